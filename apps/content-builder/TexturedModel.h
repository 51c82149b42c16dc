#pragma once
#include <string>

#include "apps/content-builder/Image.h"
#include "apps/content-builder/MeshData.h"

namespace content {

// A closed mesh with its texture; the name becomes the file stem on disk.
struct TexturedModel {
    std::string name;
    MeshData mesh;
    Image texture;
};

}  // namespace content

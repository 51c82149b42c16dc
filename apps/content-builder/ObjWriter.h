#pragma once
// Writes a textured model as Wavefront OBJ with its MTL material and PNG
// texture beside it: <name>.obj, <name>.mtl, <name>.png. Positions are written
// as they are (no change of handedness); faces keep MeshData's winding, which
// is OBJ's counter-clockwise-from-outside rule.
#include <filesystem>
#include <string>

#include "apps/content-builder/Image.h"
#include "apps/content-builder/TexturedModel.h"

namespace content {

class ObjWriter {
public:
    static std::string EncodeObj(const TexturedModel& model);
    static std::string EncodeMtl(const TexturedModel& model);

    // False (and an error in the log) when any of the three files can't be written.
    static bool Write(const TexturedModel& model, const std::filesystem::path& directory);
    static bool WritePng(const Image& image, const std::filesystem::path& path);
};

}  // namespace content

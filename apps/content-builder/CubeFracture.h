#pragma once
// The debris of a voxel: the unit cube (edge 1, centred at the origin) split
// into convex fragments by a Voronoi partition of seeded points. Each fragment
// becomes one debris piece that sits at its centre as a child of the voxel.
#include <cstdint>
#include <string>
#include <vector>

#include "apps/content-builder/MeshData.h"
#include "engine/core/Vec3.h"

namespace content {

struct CubeFragment {
    std::string name;     // "Cube_cell", "Cube_cell.001", ...
    engine::Vec3 centre;  // centroid, in the cube's frame
    // Positions relative to centre; flat shaded (vertices repeated per face);
    // uvs are the cube coordinates projected along the face's main axis, so a
    // texture runs on across the fragments of one cube face.
    MeshData mesh;
    float volume = 0.0f;
};

struct CubeFractureOptions {
    std::uint64_t seed = 0xC0BEF7AC7u;
    int pieceCount = 7;
    // Seeds are kept this far apart so no fragment is a sliver.
    float minSeedSpacing = 0.3f;
    // Lloyd steps (seed := its cell's centroid) even out the fragment sizes.
    int relaxSteps = 1;
};

class CubeFracture {
public:
    static std::vector<CubeFragment> Build(const CubeFractureOptions& options = {});

    // The Voronoi seeds that Build uses, after relaxation.
    static std::vector<engine::Vec3> Seeds(const CubeFractureOptions& options = {});

    // "Cube_cell" for 0, then "Cube_cell.001" and on.
    static std::string PieceName(int index);
};

}  // namespace content

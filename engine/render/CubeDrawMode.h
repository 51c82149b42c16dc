#pragma once

namespace engine {

enum class CubeDrawMode {
    VisibleFaces,  // unit cubes as single faces: masked, turned-away and off-screen faces skipped
    WholeCubes,    // unit cubes drawn like any other mesh
};

}  // namespace engine

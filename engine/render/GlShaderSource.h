#pragma once
#include <string>

namespace engine::GlShaderSource {

// Untextured variants skip the texture fetch, which a software rasteriser
// pays for on every pixel.
enum class Sampling { Untextured, Textured };

// Texels in one row of the 2D texture that holds the face records where
// buffer textures are missing.
inline constexpr int kFaceRecordRowTexels = 1024;

// GLSL 330 core sources of the GL device's programs.
std::string MeshVertex();
std::string MeshFragment(Sampling sampling);
std::string CubeFaceVertex();
std::string CubeFaceFragment(Sampling sampling);
std::string LineVertex();
std::string LineFragment();
std::string QuadVertex();
std::string QuadFragment();
std::string BackdropVertex();
std::string BackdropFragment();
// The pass that smooths the scene's edges where multisampling costs too much.
std::string EdgeFilterVertex();
std::string EdgeFilterFragment();

}  // namespace engine::GlShaderSource

#pragma once
#include <string>

namespace engine::GlShaderSource {

// Untextured variants skip the texture fetch, which a software rasteriser
// pays for on every pixel.
enum class Sampling { Untextured, Textured };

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

}  // namespace engine::GlShaderSource

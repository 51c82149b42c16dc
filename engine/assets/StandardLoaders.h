#pragma once

namespace engine {

// Registers the loaders of the render and audio asset types with Resources:
//   Mesh      ".mesh" ({"builtin": "cube" | "sphere" | "quad"}) or ".obj"
//   Material  ".material" ({"color": [r,g,b,a], "texture": "Textures/x",
//             "shading": "lit" | "unlit" | "rainbow", "transparent": false})
//   Texture   ".png"
//   AudioClip ".wav", ".ogg"
// and, when the physics module is built, the layer names scene files use.
// Call once at start-up, before anything loads. Built as its own library,
// engine_asset_loaders, so that engine_assets itself depends on core only.
void RegisterStandardLoaders();

}  // namespace engine

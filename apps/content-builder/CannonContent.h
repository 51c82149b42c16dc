#pragma once
// Writes the cannon's content: its mesh, palette texture and material, the
// ball's material and template, the cannon template, the preview's dot
// texture and the aiming control's template.
#include <filesystem>

namespace content {

// Component types must be registered first. False when a file can't be written.
bool WriteCannonContent(const std::filesystem::path& assets);

}  // namespace content

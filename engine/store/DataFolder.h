#pragma once
#include <filesystem>

namespace engine {

// Where the stores live when the app is not told otherwise (its --data-dir flag).
class DataFolder {
public:
    static constexpr const char* AppFolderName = "voxel-cannon";

    // $XDG_DATA_HOME/voxel-cannon, else $HOME/.local/share/voxel-cannon. A relative
    // XDG_DATA_HOME is ignored, as the base-directory convention asks. With no home
    // at all, a folder under the working directory, with a warning.
    static std::filesystem::path Default();
};

}  // namespace engine

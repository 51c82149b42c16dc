#pragma once
// Assets by resource path: "Audios/hit", "Materials/Rainbow", "Data/StageData"
// name a file under the assets folder whatever its extension. Each asset type
// has a loader registered with the extensions it reads; loaded assets are
// cached and shared, one per type and path. A missing or malformed asset is
// logged (naming the path) and the caller gets nullptr.
//
// The assets folder is, in order: the folder given to SetRoot; the
// VC_ASSETS_DIR environment variable; an "assets" folder holding content beside the
// executable or up to four folders above it; the source tree's assets/.
//
// Thread-safe: scene files are read on a loader thread and load the
// templates they nest through here. Loaders run without the cache lock, so
// a loader may load other assets.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class Resources {
public:
    // What a loader is given: the resource path it is loading and the file found for it.
    struct Source {
        std::string resourcePath;
        std::filesystem::path file;
        // The file's path relative to the assets folder, for messages ("Data/StageData.json").
        std::string displayName;
    };
    template <typename T>
    using LoadFunction = std::function<std::shared_ptr<T>(const Source&)>;

    // Registers (or replaces) the loader of T. Extensions include the dot
    // and are tried in order: {".png", ".jpg"}.
    template <typename T>
    static void RegisterLoader(std::vector<std::string> extensions, LoadFunction<T> load) {
        ErasedLoader erased;
        erased.typeName = TypeNameOf<T>();
        erased.extensions = std::move(extensions);
        erased.load = [load = std::move(load)](const Source& s) -> std::shared_ptr<void> { return load(s); };
        if constexpr (std::is_base_of_v<Asset, T>)
            erased.asAsset = [](const std::shared_ptr<void>& p) -> std::shared_ptr<Asset> {
                return std::static_pointer_cast<T>(p);
            };
        Register(std::type_index(typeid(T)), std::move(erased));
    }

    template <typename T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(std::type_index(typeid(T)), path));
    }

    // The file a resource path names for T, if there is one.
    template <typename T>
    static std::optional<std::filesystem::path> FindFile(std::string_view path) {
        return FindFileFor(std::type_index(typeid(T)), path);
    }
    // The file for a resource path with one of these extensions (tried in order).
    static std::optional<std::filesystem::path> FindFile(std::string_view path,
                                                         const std::vector<std::string>& extensions);

    // Changes the assets folder (and empties the cache). An empty path
    // returns to the automatic search.
    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path Root();
    // Forgets every cached asset; holders keep theirs.
    static void ClearCache();
    // Forgets the cached T at `path` (the next Load reads it again); holders keep theirs.
    template <typename T>
    static void Forget(std::string_view path) {
        ForgetErased(std::type_index(typeid(T)), path);
    }
    static size_t CachedCount();

    // Makes sure the built-in loaders (object templates, JSON and text data)
    // are registered and authored asset fields resolve through here. Every
    // entry point calls it; callers never need to.
    static void EnsureInstalled();

private:
    struct ErasedLoader {
        std::string typeName;
        std::vector<std::string> extensions;
        std::function<std::shared_ptr<void>(const Source&)> load;
        std::function<std::shared_ptr<Asset>(const std::shared_ptr<void>&)> asAsset;
    };

    template <typename T>
    static std::string TypeNameOf() {
        if constexpr (requires { T::kAssetTypeName; }) return T::kAssetTypeName;
        else return typeid(T).name();
    }

    struct State;
    static State& TheState();
    static void Register(std::type_index type, ErasedLoader loader);
    static void RegisterBuiltIn(std::type_index type, ErasedLoader loader);
    static void ForgetErased(std::type_index type, std::string_view path);
    static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);
    static std::shared_ptr<Asset> LoadAsAsset(std::type_index type, const std::string& path);
    static std::optional<std::filesystem::path> FindFileFor(std::type_index type, std::string_view path);
};

}  // namespace engine

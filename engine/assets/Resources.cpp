/*
 * Turns a type and a resource path into one shared object, reading the file only when the cache
 * has none. The header's templates reduce to a std::type_index and arrive at LoadErased, which
 * copies the loader and root under the state's mutex, finds the file and runs the loader unlocked,
 * then locks again to store the result or the failure. That unlocked stretch is what lets a loader
 * call back in for nested assets on the same thread. Authored asset fields arrive through
 * LoadAsAsset, which EnsureInstalled hands to Asset.
 */
#include "engine/assets/Resources.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/assets/JsonAsset.h"
#include "engine/assets/TemplateReader.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"

#ifndef VC_SOURCE_ASSETS_DIR
#define VC_SOURCE_ASSETS_DIR ""
#endif

namespace engine {

namespace fs = std::filesystem;

// Shared by all threads and touched only with the mutex held. Cache keys pair type with path, so
// one .json file can be held as a JsonAsset and as a TextAsset at once.
struct Resources::State {
    std::mutex mutex;
    std::unordered_map<std::type_index, ErasedLoader> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>, std::less<>> cache;
    // Paths that failed, with what their file looked like then: a failed
    // path stays failed (quietly) until its file changes or the cache is cleared.
    std::map<std::pair<std::type_index, std::string>, std::string, std::less<>> failed;
    // Empty means no folder was set, and the result of the search applies.
    fs::path explicitRoot;
    fs::path foundRoot;
    bool searched = false;
};

namespace {

// The loads in progress on this thread, to catch a file that contains itself.
thread_local std::vector<std::pair<std::type_index, std::string>> t_loading;

// The error_code overload makes a missing or unreadable path count as false instead of throwing.
bool IsDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// A build folder can be called "assets" too (the one of these sources):
// the real one holds content.
bool LooksLikeAssets(const fs::path& dir) {
    if (!IsDirectory(dir)) return false;
    std::error_code ec;
    // CMake puts this folder in its build directories, so its presence rules the candidate out
    // even if a content folder is there too.
    if (fs::exists(dir / "CMakeFiles", ec)) return false;
    for (const char* sub : {"scenes", "Templates", "Data", "Audios", "Materials", "Models", "Sprites", "Fonts"})
        if (IsDirectory(dir / sub)) return true;
    return false;
}

fs::path SearchRoot() {
    if (const char* env = std::getenv("VC_ASSETS_DIR"); env && *env) {
        if (IsDirectory(env)) return fs::path(env);
        Log::Warning("Resources: VC_ASSETS_DIR \"{0}\" is not a folder; looking elsewhere", env);
    }
    std::error_code ec;
    // If the link cannot be read, ec is set and the loop below is skipped.
    fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    // Step 0 is the executable's own folder: /a/b/bin/game tries /a/b/bin/assets, /a/b/assets,
    // /a/assets, then /assets.
    for (int up = 0; !ec && !dir.empty() && up <= 4; ++up) {
        if (LooksLikeAssets(dir / "assets")) return dir / "assets";
        // The filesystem root is its own parent, so climbing further would test the same folder
        // again.
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    if (*VC_SOURCE_ASSETS_DIR && IsDirectory(VC_SOURCE_ASSETS_DIR)) return fs::path(VC_SOURCE_ASSETS_DIR);
    Log::Warning("Resources: no assets folder found; using \"assets\" in the working folder");
    return fs::path("assets");
}


// The comparison is purely textual. It yields an empty path when no relative form exists, for
// instance with one path absolute and the other not, and then the full path is shown.
std::string DisplayName(const fs::path& file, const fs::path& root) {
    fs::path rel = file.lexically_relative(root);
    return rel.empty() ? file.generic_string() : rel.generic_string();
}

bool HasExtension(std::string_view path, const std::string& ext) {
    // Strictly longer, so a path that is nothing but ".json" does not count as having that
    // extension.
    return path.size() > ext.size() && path.substr(path.size() - ext.size()) == ext;
}

// With {".txt", ".json"}, "Data/a" tries Data/a.txt and then Data/a.json; the first regular file
// wins. Appended extensions go before the path as given, so "a.json" looks for a.json.txt and
// a.json.json first.
std::optional<fs::path> FindIn(const fs::path& root, std::string_view path, const std::vector<std::string>& extensions) {
    if (path.empty()) return std::nullopt;
    const fs::path base = root / fs::path(std::string(path));
    for (const std::string& ext : extensions) {
        fs::path candidate = base;
        // Appends to the file name without a separator and keeps any dot already there: "v1.2"
        // becomes "v1.2.json".
        candidate += ext;
        if (IsFile(candidate)) return candidate;
    }
    // A path that already ends in one of the extensions names its file directly.
    for (const std::string& ext : extensions)
        if (HasExtension(path, ext) && IsFile(base)) return base;
    return std::nullopt;
}

// What a load's outcome depends on: which file, its size and its time.
std::string ContentStamp(const std::optional<fs::path>& file) {
    // A fixed stamp for absence, so a file that appears later changes the stamp and is tried.
    if (!file) return "missing";
    std::error_code ec;
    const auto size = fs::file_size(*file, ec);
    // The count's type differs between libraries (a 128-bit one is ambiguous here).
    const auto time = static_cast<long long>(fs::last_write_time(*file, ec).time_since_epoch().count());
    return file->string() + "|" + std::to_string(size) + "|" + std::to_string(time);
}

std::string JoinExtensions(const std::vector<std::string>& extensions) {
    std::string out;
    for (const auto& e : extensions) out += (out.empty() ? "" : "|") + e;
    return out;
}

}  // namespace

// Authored asset fields resolve through here as soon as this module is
// linked in, even before anything calls Resources.
const bool g_installedAtStart = (Resources::EnsureInstalled(), true);

// Built on first use, so registrations made while other globals are still being constructed find
// it ready.
Resources::State& Resources::TheState() {
    static State state;
    return state;
}

namespace {
// The caller must hold the mutex, which is not recursive, so code under the lock uses this rather
// than Root(). The template parameter stands in for Resources::State, which is private and cannot
// be named here. The search runs once, until SetRoot resets `searched`.
template <typename State>
fs::path RootLocked(State& s) {
    if (!s.explicitRoot.empty()) return s.explicitRoot;
    if (!s.searched) {
        s.foundRoot = SearchRoot();
        s.searched = true;
        Log::Debug("Resources: assets folder {0}", s.foundRoot.string());
    }
    return s.foundRoot;
}
}  // namespace

void Resources::EnsureInstalled() {
    static std::once_flag once;
    std::call_once(once, [] {
        Asset::SetLoader(&Resources::LoadAsAsset);
        ErasedLoader templates;
        templates.typeName = ObjectTemplate::kAssetTypeName;
        templates.extensions = {".json"};
        // Nested templates load through Resources by default, so this call can re-enter LoadErased
        // on the same thread.
        templates.load = [](const Source& s) -> std::shared_ptr<void> {
            return TemplateReader(s.displayName).ReadFile(s.file);
        };
        // The cast must name the exact type that was erased: only then does the conversion to
        // Asset adjust the pointer correctly.
        templates.asAsset = [](const std::shared_ptr<void>& p) -> std::shared_ptr<Asset> {
            return std::static_pointer_cast<ObjectTemplate>(p);
        };
        RegisterBuiltIn(typeid(ObjectTemplate), std::move(templates));

        ErasedLoader json;
        json.typeName = JsonAsset::kAssetTypeName;
        json.extensions = {".json"};
        json.load = [](const Source& s) -> std::shared_ptr<void> { return JsonAsset::ReadFile(s.file, s.displayName); };
        json.asAsset = [](const std::shared_ptr<void>& p) -> std::shared_ptr<Asset> {
            return std::static_pointer_cast<JsonAsset>(p);
        };
        RegisterBuiltIn(typeid(JsonAsset), std::move(json));

        ErasedLoader text;
        text.typeName = TextAsset::kAssetTypeName;
        // Order matters: where both a.txt and a.json exist, "a" as text is a.txt.
        text.extensions = {".txt", ".json", ".csv", ".md"};
        text.load = [](const Source& s) -> std::shared_ptr<void> { return TextAsset::ReadFile(s.file, s.displayName); };
        text.asAsset = [](const std::shared_ptr<void>& p) -> std::shared_ptr<Asset> {
            return std::static_pointer_cast<TextAsset>(p);
        };
        RegisterBuiltIn(typeid(TextAsset), std::move(text));
    });
}

// Installing the built-ins first ensures that this assignment replaces a built-in loader of the
// same type. Cached assets stay, so the new loader serves only paths that are not cached.
void Resources::Register(std::type_index type, ErasedLoader loader) {
    EnsureInstalled();
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.loaders.insert_or_assign(type, std::move(loader));
}

// Runs inside EnsureInstalled's call_once, so it must not call EnsureInstalled itself, which would
// wait on its own flag. An existing loader is kept.
void Resources::RegisterBuiltIn(std::type_index type, ErasedLoader loader) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.loaders.try_emplace(type, std::move(loader));
}

std::optional<fs::path> Resources::FindFile(std::string_view path, const std::vector<std::string>& extensions) {
    EnsureInstalled();
    return FindIn(Root(), path, extensions);
}

std::optional<fs::path> Resources::FindFileFor(std::type_index type, std::string_view path) {
    EnsureInstalled();
    State& s = TheState();
    std::vector<std::string> extensions;
    fs::path root;
    {
        // Copies what is needed so that the disk is probed after the lock is released.
        std::lock_guard lock(s.mutex);
        auto it = s.loaders.find(type);
        if (it == s.loaders.end()) return std::nullopt;
        extensions = it->second.extensions;
        root = RootLocked(s);
    }
    return FindIn(root, path, extensions);
}

void Resources::SetRoot(fs::path root) {
    EnsureInstalled();
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.explicitRoot = std::move(root);
    s.searched = false;
    // Keys hold no root, so entries from the old folder would otherwise answer for the new one.
    s.cache.clear();
    s.failed.clear();
}

fs::path Resources::Root() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return RootLocked(s);
}

void Resources::ClearCache() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.cache.clear();
    s.failed.clear();
}

// Drops a loaded asset only; a remembered failure still waits for its file to change.
void Resources::ForgetErased(std::type_index type, std::string_view path) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.cache.erase(std::make_pair(type, std::string(path)));
}

size_t Resources::CachedCount() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.cache.size();
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path) {
    EnsureInstalled();
    State& s = TheState();
    const std::string key(path);
    // Copies, because they are used after the lock is released, when another thread may replace
    // the loader.
    std::function<std::shared_ptr<void>(const Source&)> load;
    std::function<std::shared_ptr<Asset>(const std::shared_ptr<void>&)> asAsset;
    std::string typeName;
    std::vector<std::string> extensions;
    fs::path root;
    {
        std::lock_guard lock(s.mutex);
        auto cached = s.cache.find(std::make_pair(type, key));
        // A hit never looks at the disk, so an edited file is read again only after its entry is
        // dropped.
        if (cached != s.cache.end()) return cached->second;
        auto it = s.loaders.find(type);
        if (it == s.loaders.end()) {
            Log::Error("Resources: no loader for {0} (loading \"{1}\")", type.name(), key);
            return nullptr;
        }
        load = it->second.load;
        asAsset = it->second.asAsset;
        typeName = it->second.typeName;
        extensions = it->second.extensions;
        root = RootLocked(s);
    }
    // Checked after the loader lookup so that the message can give the type's name. It is not
    // remembered, so each such call logs.
    if (key.empty()) {
        Log::Error("Resources: empty resource path for {0}", typeName);
        return nullptr;
    }
    std::optional<fs::path> file = FindIn(root, key, extensions);
    const auto cacheKey = std::make_pair(type, key);
    // Taken before loading: if the file changes during a failing load, the stored stamp no longer
    // matches and the next call tries again.
    const std::string stamp = ContentStamp(file);
    {
        std::lock_guard lock(s.mutex);
        auto failed = s.failed.find(cacheKey);
        if (failed != s.failed.end() && failed->second == stamp) return nullptr;
    }
    // Takes the lock itself, so it must be called with the mutex free.
    const auto remember = [&] {
        std::lock_guard lock(s.mutex);
        s.failed.insert_or_assign(cacheKey, stamp);
    };
    if (!file) {
        remember();
        Log::Error("Resources: asset \"{0}\" not found (no {0}{{{1}}} under {2})", key, JoinExtensions(extensions),
                   root.string());
        return nullptr;
    }
    // If A nests B and B nests A, t_loading holds A, B when A is asked for again, and the log
    // reads "A -> B -> A". Type and path must both match, and the list is per thread, so two
    // threads loading the same path are not mistaken for a cycle.
    for (size_t i = 0; i < t_loading.size(); ++i) {
        if (t_loading[i].first != type || t_loading[i].second != key) continue;
        std::string chain;
        for (size_t j = i; j < t_loading.size(); ++j) chain += t_loading[j].second + " -> ";
        Log::Error("Resources: \"{0}\" contains itself: {1}{0}", key, chain);
        return nullptr;
    }

    std::shared_ptr<void> loaded;
    t_loading.emplace_back(type, key);
    // Catching here lets the pop below run and gives a throwing loader the same outcome as one
    // that returns null.
    try {
        loaded = load(Source{key, *file, DisplayName(*file, root)});
    } catch (const std::exception& e) {
        Log::Error("Resources: loading \"{0}\" failed: {1}", key, e.what());
        loaded = nullptr;
    }
    t_loading.pop_back();
    if (!loaded) {
        Log::Error("Resources: \"{0}\" could not be loaded as {1}; using none until it changes", key, typeName);
        remember();
        return nullptr;
    }
    // Done before the asset enters the cache, so threads that get it from there see its path
    // already set. Types not derived from Asset have no asAsset and skip this.
    if (asAsset) asAsset(loaded)->SetResourcePath(key);

    std::lock_guard lock(s.mutex);
    // Another thread may have loaded it meanwhile: everyone shares the first.
    s.failed.erase(cacheKey);
    auto [it, inserted] = s.cache.emplace(cacheKey, loaded);
    return it->second;
}

// LoadErased returns only an untyped pointer, so the loader is looked up again for the conversion
// that knows the real type.
std::shared_ptr<Asset> Resources::LoadAsAsset(std::type_index type, const std::string& path) {
    std::shared_ptr<void> p = LoadErased(type, path);
    if (!p) return nullptr;
    State& s = TheState();
    std::function<std::shared_ptr<Asset>(const std::shared_ptr<void>&)> asAsset;
    {
        std::lock_guard lock(s.mutex);
        auto it = s.loaders.find(type);
        if (it != s.loaders.end()) asAsset = it->second.asAsset;
    }
    // Reached by types registered without deriving from Asset; Load<T> can still return them.
    if (!asAsset) {
        Log::Error("Resources: \"{0}\" is not an asset type that fields can hold", path);
        return nullptr;
    }
    return asAsset(p);
}

}  // namespace engine

/*
 * Forwards path-based asset loading to one process-wide loader; until SetLoader has run, a request
 * logs an error and yields null.
 */
#include "engine/core/Asset.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
// Built on first use, so static initialisers elsewhere can install a loader.
Asset::Loader& TheLoader() {
    static Asset::Loader loader;
    return loader;
}
}  // namespace

void Asset::SetLoader(Loader loader) { TheLoader() = std::move(loader); }

std::shared_ptr<Asset> Asset::LoadByPath(std::type_index type, const std::string& path) {
    if (!TheLoader()) {
        Log::Error("No asset loader installed; cannot load \"{0}\"", path);
        return nullptr;
    }
    return TheLoader()(type, path);
}

}  // namespace engine

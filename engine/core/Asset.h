#pragma once
// Base of every asset loaded by resource path (meshes, materials, textures,
// clips, templates, data). Assets are shared; the resource cache keeps them.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    const std::string& ResourcePath() const { return _resourcePath; }
    void SetResourcePath(std::string path) { _resourcePath = std::move(path); }

    // Installed by the assets module so that authored asset fields (stored
    // as resource paths) can be resolved from core code without depending on it.
    using Loader = std::function<std::shared_ptr<Asset>(std::type_index type, const std::string& path)>;
    static void SetLoader(Loader loader);
    static std::shared_ptr<Asset> LoadByPath(std::type_index type, const std::string& path);

private:
    std::string _resourcePath;
};

}  // namespace engine

#pragma once
// Who the application is: its identifier (the package name) and the host of
// the app store that lists it (settings "app.id" and "store.host").
#include <string>

namespace engine {

class ApplicationInfo {
public:
    virtual ~ApplicationInfo() = default;
    virtual std::string Identifier() const = 0;
    virtual std::string StoreHost() const = 0;
};

}  // namespace engine

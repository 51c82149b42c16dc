/*
 * Reads both values from the settings on each call, so a changed setting shows at once.
 */
#include "engine/services/DesktopApplicationInfo.h"

#include "engine/services/ServiceSettings.h"

namespace engine {

std::string DesktopApplicationInfo::Identifier() const { return _settings.GetString("app.id"); }
std::string DesktopApplicationInfo::StoreHost() const { return _settings.GetString("store.host"); }

}  // namespace engine

/*
 * Answers reachability from the settings on each call, with nothing cached, so a Toggle shows in
 * the next query. In a browser build the page's own offline state can also make the network
 * unreachable.
 */
#include "engine/services/DesktopNetwork.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"
#include "engine/services/ServiceSettings.h"

namespace engine {

Reachability DesktopNetwork::InternetReachability() const {
    if (!_settings.GetBool("net.reachable")) return Reachability::NotReachable;
#ifdef __EMSCRIPTEN__
    // In a browser, its own idea of being online counts too.
    if (EM_ASM_INT({ return navigator.onLine === false ? 0 : 1; }) == 0) return Reachability::NotReachable;
#endif
    // "carrier" must match exactly; any other kind counts as a local network.
    return _settings.GetString("net.kind") == "carrier" ? Reachability::ReachableViaCarrierDataNetwork
                                                        : Reachability::ReachableViaLocalAreaNetwork;
}

void DesktopNetwork::Toggle() {
    const bool reachable = !_settings.GetBool("net.reachable");
    std::string ignored;
    _settings.Set("net.reachable", reachable ? "true" : "false", ignored);
    Log::Info("Network {0} (net.reachable={1})", reachable ? "reachable" : "not reachable", reachable);
}

}  // namespace engine

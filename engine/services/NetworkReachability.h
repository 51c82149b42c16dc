#pragma once
// The platform's network reachability: read each frame on the main thread
// (the desktop value changes at run time from a setting or a key).
namespace engine {

enum class Reachability { NotReachable = 0, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class NetworkReachability {
public:
    virtual ~NetworkReachability() = default;
    // Reads only the platform's value; sends no request.
    virtual Reachability InternetReachability() const = 0;
};

}  // namespace engine

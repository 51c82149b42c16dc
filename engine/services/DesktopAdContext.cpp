/*
 * Decides how a simulated advert load or show ends, from settings read at the moment of the call.
 * A load passes the on/off switch, then the injected failures, then a random fill draw, and the
 * first of these to refuse supplies the error. One mutex guards the generator, the response
 * counter and the injected counters.
 */
#include "engine/services/DesktopAdContext.h"

#include <fmt/format.h>

namespace engine {

DesktopAdContext::DesktopAdContext(ServiceSettings& settings) : _settings(settings) {}

std::chrono::milliseconds DesktopAdContext::Latency() const {
    return std::chrono::milliseconds(_settings.GetInt("ads.latency_ms"));
}

// Counts the setting down by one per success: with 2 stored, two calls return true and the third
// finds 0. The lock spans the read and the write, so two callers cannot use up the same failure.
bool DesktopAdContext::TakeInjected(const std::string& name) {
    std::lock_guard lock(_mutex);
    const int left = _settings.GetInt(name);
    if (left <= 0) return false;
    std::string ignored;
    _settings.Set(name, std::to_string(left - 1), ignored);
    return true;
}

std::optional<AdError> DesktopAdContext::LoadOutcome(AdFormat format) {
    if (!_settings.GetBool("ads.enabled"))
        return AdError{1, "house", "Adverts are turned off (ads.enabled is false)"};
    // Must come before the lock below: TakeInjected locks the same mutex, which is not recursive.
    if (TakeInjected(fmt::format("ads.fail.{}.load", AdFormatKey(format))))
        return AdError{2, "house", fmt::format("Injected load failure (ads.fail.{}.load)", AdFormatKey(format))};
    const double fill = _settings.GetNumber("ads.fill");
    std::lock_guard lock(_mutex);
    const int seed = _settings.GetInt("ads.seed");
    // A changed seed restarts the sequence of draws; an unchanged one lets it run on from load to
    // load.
    if (seed != _seed) {
        _seed = seed;
        _random.seed(static_cast<unsigned>(seed));
    }
    // Drawn even when the fill is 1.0, so the sequence advances on each load that gets this far.
    // With a fill of 0.25, a draw of 0.2 fills and 0.3 gives error 3.
    const double draw = std::uniform_real_distribution<double>(0.0, 1.0)(_random);
    if (fill >= 1.0 || draw < fill) return std::nullopt;
    return AdError{3, "house", "No fill"};
}

std::optional<AdError> DesktopAdContext::ShowOutcome(AdFormat format) {
    if (TakeInjected(fmt::format("ads.fail.{}.show", AdFormatKey(format))))
        return AdError{5, "house", fmt::format("Injected failure to open (ads.fail.{}.show)", AdFormatKey(format))};
    return std::nullopt;
}

ResponseInfo DesktopAdContext::NextResponse(AdFormat format) {
    std::lock_guard lock(_mutex);
    return ResponseInfo{fmt::format("house-{0}-{1}", AdFormatKey(format), ++_responses), "house adverts"};
}

AdValue DesktopAdContext::PaidValue() const {
    return AdValue{_settings.GetInt("ads.paid_micros"), _settings.GetString("ads.currency")};
}

}  // namespace engine

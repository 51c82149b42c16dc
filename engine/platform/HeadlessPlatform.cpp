/*
 * Simulates a platform from a scripted event queue and a selectable clock. Polling drains the
 * whole queue, and state such as size, quit and pressed keys changes only at that moment, not when
 * an event is pushed.
 */
#include "engine/platform/HeadlessPlatform.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(HeadlessPlatformOptions options)
    : _size(options.size), _clock(options.clock), _start(std::chrono::steady_clock::now()) {}

bool HeadlessPlatform::PollEvents(std::vector<InputEvent>& out) {
    // Presses last for one poll, even when the next poll has no events.
    _wentDown.fill(false);
    while (!_queue.empty()) {
        const InputEvent event = _queue.front();
        _queue.pop_front();
        switch (event.type) {
            case InputEventType::KeyDown:
                // Count would index one past the end of the array; such an event is still passed
                // on below.
                if (event.key != Key::Unknown && event.key != Key::Count)
                    _wentDown[static_cast<size_t>(event.key)] = true;
                break;
            case InputEventType::Resize:
                _size = event.size;
                break;
            case InputEventType::Quit:
                _quitRequested = true;
                break;
            default:
                break;
        }
        out.push_back(event);
    }
    // Nothing resets the flag, so every poll after a Quit returns false.
    return !_quitRequested;
}

bool HeadlessPlatform::KeyWentDown(Key key) const {
    const int i = static_cast<int>(key);
    if (i <= 0 || i >= static_cast<int>(Key::Count)) return false;
    return _wentDown[static_cast<size_t>(i)];
}

double HeadlessPlatform::NowSeconds() const {
    if (_clock == HeadlessClock::Manual) return _manualSeconds;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

void HeadlessPlatform::AdvanceSeconds(double seconds) {
    // Zero, negative and NaN steps are ignored, so manual time never runs backwards.
    if (_clock == HeadlessClock::Manual && seconds > 0.0) _manualSeconds += seconds;
}

}  // namespace engine

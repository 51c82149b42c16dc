#pragma once
// The main of the benchmark programs that need more than the stock one: the
// engine's log quietened to warnings, and clean-ups that must run after the
// benchmarks but before static destruction (a GL context and its device).
#include <functional>

namespace bench {

// Runs `cleanUp` once the benchmarks are done, the last added first.
void AtEnd(std::function<void()> cleanUp);

}  // namespace bench

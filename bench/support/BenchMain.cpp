/*
 * Runs the registered benchmarks and afterwards calls, newest first, the clean-ups that AtEnd
 * stored while they ran.
 */
#include "bench/support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Log.h"

namespace bench {
namespace {
// Built on first use, so AtEnd works even when called from another file's static initialisation.
std::vector<std::function<void()>>& CleanUps() {
    static std::vector<std::function<void()>> cleanUps;
    return cleanUps;
}
}  // namespace

void AtEnd(std::function<void()> cleanUp) { CleanUps().push_back(std::move(cleanUp)); }

}  // namespace bench

int main(int argc, char** argv) {
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& cleanUps = bench::CleanUps();
    for (auto it = cleanUps.rbegin(); it != cleanUps.rend(); ++it) (*it)();
    cleanUps.clear();
    return 0;
}

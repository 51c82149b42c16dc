/*
 * Draws uniform numbers from one shared generator, so each draw affects those that follow.
 */
#include "engine/core/Random.h"

namespace engine {

Random::Random(uint64_t seed) : _gen(seed) {}
void Random::Seed(uint64_t seed) { _gen.seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(_gen);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
    return d(_gen);
}

}  // namespace engine

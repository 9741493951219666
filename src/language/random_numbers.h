// The language's one pseudo-random generator, shared by the Random function and by the icons that choose a path at
// random: 15-bit results, seeded once at start-up and again by tests that want a known sequence.
#pragma once

#include <cstdint>

namespace qs {

inline constexpr int32_t random_max = 32767;

void rnd_seed(uint32_t seed);
// The next value, 0 to random_max.
int32_t rnd_next();

}  // namespace qs

#include "language/random_numbers.h"

namespace qs {

namespace {

// A linear congruential generator modulo 2^32; its low bits are poor, so results come from bits 16 to 30.
constexpr uint32_t multiplier = 214013;
constexpr uint32_t increment = 2531011;

uint32_t state = 1;

}  // namespace

void rnd_seed(uint32_t seed) { state = seed; }

int32_t rnd_next() {
    state = state * multiplier + increment;
    return static_cast<int32_t>((state >> 16) & random_max);
}

}  // namespace qs

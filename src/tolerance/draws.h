// Random draws that are the same on every machine and thread count: each
// run of a Monte Carlo draws from a stream of its own, keyed by the seed and
// the run's index, with the program's own uniform and normal formulas (the
// standard library's distributions differ between implementations).
#pragma once

#include <cstdint>

namespace tvx {

// xoshiro256** (Blackman and Vigna), its state seeded by SplitMix64.
struct DrawStream {
    std::uint64_t s[4] = {0, 0, 0, 0};
};

// The stream of run run_index under seed: the same (seed, index) always
// gives the same stream, whatever ran before it.
DrawStream draw_stream(std::uint64_t seed, std::uint64_t run_index);

std::uint64_t next_bits(DrawStream& d);

// Uniform in [0, 1), 53 bits.
double next_uniform(DrawStream& d);

// A standard normal draw by Box-Muller (the cosine branch only, so that a
// draw never depends on an earlier one).
double next_normal(DrawStream& d);

enum class Distribution { Uniform, Normal };

// A relative deviation within [-tolerance, tolerance]: uniform over it, or
// normal with the tolerance as 3 sigma, a draw beyond it drawn again.
double next_deviation(DrawStream& d, Distribution dist, double tolerance);

} // namespace tvx

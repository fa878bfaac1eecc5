#include "tolerance/draws.h"

#include <cmath>
#include <numbers>

namespace tvx {

namespace {

std::uint64_t splitmix64(std::uint64_t& x)
{
    x += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

} // namespace

DrawStream draw_stream(std::uint64_t seed, std::uint64_t run_index)
{
    // The seed and the index mixed apart first, so that nearby seeds and
    // nearby runs start SplitMix64 far from each other.
    std::uint64_t a = seed;
    std::uint64_t x = splitmix64(a);
    std::uint64_t b = run_index ^ 0x6A09E667F3BCC909ULL;
    x ^= splitmix64(b) * 0xD1342543DE82EF95ULL;
    DrawStream d;
    for (std::uint64_t& w : d.s)
        w = splitmix64(x);
    // xoshiro's state must not be all zero.
    if ((d.s[0] | d.s[1] | d.s[2] | d.s[3]) == 0)
        d.s[0] = 1;
    return d;
}

std::uint64_t next_bits(DrawStream& d)
{
    std::uint64_t* s = d.s;
    const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

double next_uniform(DrawStream& d)
{
    return static_cast<double>(next_bits(d) >> 11) * 0x1.0p-53;
}

double next_normal(DrawStream& d)
{
    // u1 in (0, 1]: its logarithm is finite.
    const double u1 = 1.0 - next_uniform(d);
    const double u2 = next_uniform(d);
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
}

double next_deviation(DrawStream& d, Distribution dist, double tolerance)
{
    if (dist == Distribution::Uniform)
        return tolerance * (2.0 * next_uniform(d) - 1.0);
    for (;;) {
        const double z = next_normal(d);
        if (std::fabs(z) <= 3.0)
            return tolerance * z / 3.0;
    }
}

} // namespace tvx

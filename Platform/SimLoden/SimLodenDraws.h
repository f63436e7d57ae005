// Random draws of the simulated Loden back that come from a hash of a key
// (seed, frame, position) rather than from a generator that must run through
// every pixel, so that any pixel of any frame can be drawn on any thread and
// comes out the same.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace SimLodenDraws {

inline std::uint64_t Mix64(std::uint64_t z)
{
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The key of an item in a keyed family (a row of a frame, a pixel of a row).
inline std::uint64_t Key(std::uint64_t family, std::uint64_t item)
{
    return Mix64(family ^ Mix64(item + 0x632BE59BD9B4E019ull));
}

// Uniform in (0, 1], never 0, from 32 bits.
inline double Uniform(std::uint32_t bits)
{
    return (double(bits) + 1.0) * (1.0 / 4294967296.0);
}

// Two independent standard normal values from 64 hashed bits (Box-Muller):
// the tails reach beyond 6.5 standard deviations.
inline void Normals(std::uint64_t bits, double& a, double& b)
{
    constexpr double kTwoPi = 6.283185307179586;
    const double radius = std::sqrt(-2.0 * std::log(Uniform(std::uint32_t(bits >> 32))));
    const double angle = kTwoPi * Uniform(std::uint32_t(bits));
    a = radius * std::cos(angle);
    b = radius * std::sin(angle);
}

// A value of spread about 1 around 0 for fixed patterns (gains, offsets of
// single pixels, columns and rows), where bounded tails are wanted: the sum
// of four bytes, centred and scaled to unit variance.
inline float Spread(std::uint32_t h)
{
    constexpr float kScale = 1.0f / 147.8006f; // sqrt(4 * (256^2 - 1) / 12)
    const std::int32_t sum = std::int32_t((h & 0xFF) + ((h >> 8) & 0xFF) + ((h >> 16) & 0xFF) + (h >> 24));
    return float(sum - 510) * kScale;
}

// A Poisson count of the given mean. Small means are drawn exactly by
// inversion with a uniform; large ones from a standard normal value with the
// skew of the Poisson law (Cornish-Fisher), rounded to a whole count.
inline double Poisson(double mean, double normal, std::uint32_t uniformBits)
{
    if (mean <= 0)
        return 0;
    if (mean < 24) {
        const double u = Uniform(uniformBits);
        double p = std::exp(-mean);
        double cumulative = p;
        double k = 0;
        while (u > cumulative && k < 200) {
            k += 1;
            p *= mean / k;
            cumulative += p;
        }
        return k;
    }
    const double k = mean + std::sqrt(mean) * normal + (normal * normal - 1.0) / 6.0;
    return std::max(0.0, std::floor(k + 0.5));
}

// Draws from a seeded stream, for building a scene or a sensor once.
class Stream {
public:
    explicit Stream(std::uint64_t seed) : mState(seed) {}
    std::uint64_t Next() { return Mix64(mState++); }
    std::uint32_t Below(std::uint32_t n) { return n ? std::uint32_t(Next() % n) : 0; }
    double Between(double lo, double hi) { return lo + (hi - lo) * double(Next() >> 11) / 9007199254740992.0; }

private:
    std::uint64_t mState;
};

} // namespace SimLodenDraws

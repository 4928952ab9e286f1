#pragma once

#include <cstdint>

namespace ambient
{
/** The generator of all the sound code (per-note draws, wind noise and swell, built-in
    sources): 32-bit xorshift. A state of 0 stays 0, so seeds are never 0. */
constexpr uint32_t xorshift (uint32_t x) noexcept
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

/** A state's draw in [0, 1): its top 24 bits times 2^-24. */
constexpr float unitDraw (uint32_t x) noexcept
{
    return static_cast<float> (x >> 8) * (1.0f / 16777216.0f);
}

/** A state's draw in [-1, 1): twice the unit draw, less 1 (exact in float). */
constexpr float bipolarDraw (uint32_t x) noexcept
{
    return 2.0f * unitDraw (x) - 1.0f;
}
} // namespace ambient

#pragma once

#include "sources/BuiltinRecipes.h"

#include <algorithm>
#include <cmath>

namespace ambient::builtin
{
inline constexpr float pi = juce::MathConstants<float>::pi;
inline constexpr float twoPi = juce::MathConstants<float>::twoPi;

/** Frequency of a MIDI note, A4 tuned so that middle C is 261.6256 Hz. */
inline float noteFrequency (float note) noexcept
{
    return 261.6256f * std::pow (2.0f, (note - 60.0f) / 12.0f);
}

inline float clamp01 (float x) noexcept
{
    return std::clamp (x, 0.0f, 1.0f);
}

/** Constant-power pan gains for a position 0 (left) .. 1 (right). */
struct Pan
{
    float left, right;

    explicit Pan (float position) noexcept
        : left (std::cos (position * pi * 0.5f)), right (std::sin (position * pi * 0.5f))
    {
    }
};

/** The buffer being written: additions at an index outside it are dropped. */
struct Canvas
{
    float* left;
    float* right;
    int length;

    explicit Canvas (juce::AudioBuffer<float>& buffer)
        : left (buffer.getWritePointer (0)), right (buffer.getWritePointer (1)), length (buffer.getNumSamples())
    {
    }

    void add (long long index, const Pan& pan, float value) noexcept
    {
        if (index < 0 || index >= length)
            return;
        left[index] += pan.left * value;
        right[index] += pan.right * value;
    }
};

inline long long sampleIndexAt (double seconds) noexcept
{
    return static_cast<long long> (rate * seconds);
}

struct OnePoleLowPass
{
    float coefficient;
    float y = 0.0f;

    explicit OnePoleLowPass (float cutoff) noexcept
        : coefficient (1.0f - std::exp (-twoPi * cutoff / static_cast<float> (rate)))
    {
    }

    float process (float x) noexcept { return y += (x - y) * coefficient; }
};

/** Trapezoidal state-variable filter (the engine's tone filter), read at its band output. */
struct BandPass
{
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    float ic1 = 0.0f, ic2 = 0.0f;

    BandPass() = default;
    BandPass (float cutoff, float damping) noexcept { setCutoff (cutoff, damping); }

    void setCutoff (float cutoff, float damping) noexcept
    {
        const float fc = std::clamp (cutoff, 10.0f, 0.48f * static_cast<float> (rate));
        const float g = std::tan (pi * fc / static_cast<float> (rate));
        a1 = 1.0f / (1.0f + g * (g + damping));
        a2 = a1 * g;
        a3 = a2 * g;
    }

    float process (float x) noexcept
    {
        const float d = x - ic2;
        const float bp = a1 * ic1 + a2 * d;
        const float lp = ic2 + a2 * ic1 + a3 * d;
        ic1 = 2.0f * bp - ic1;
        ic2 = 2.0f * lp - ic2;
        return bp;
    }
};

/** Band-limited sawtooth at phase 0..1 advancing by `step` per sample. */
inline float polyBlepSaw (float phase, float step) noexcept
{
    float correction = 0.0f;
    if (phase < step)
    {
        const float x = phase / step;
        correction = 2.0f * x - x * x - 1.0f;
    }
    else if (phase > 1.0f - step)
    {
        const float x = (phase - 1.0f) / step;
        correction = x * x + 2.0f * x + 1.0f;
    }
    return 2.0f * phase - 1.0f - correction;
}

/** One decaying sine partial with a linear attack, as a rotating unit vector. Takes its four
    draws (amplitude factor, start vector x and y, pan jitter) in that order. */
struct Partial
{
    float frequency;
    float amplitude; // before the drawn factor
    float decayPerSample; // multiplier applied after every sample
    float attackSamples;
    float pan; // before the drawn jitter
};

inline void renderPartial (Canvas& canvas, Xorshift& rng, long long start, long long count, const Partial& partial)
{
    const float amplitude = partial.amplitude * (0.8f + 0.4f * rng.uniform());
    float x = std::cos (twoPi * rng.uniform());
    float y = std::sin (twoPi * rng.uniform());
    const Pan pan (clamp01 (partial.pan + 0.08f * rng.bipolar()));

    const float angle = twoPi * partial.frequency / static_cast<float> (rate);
    const float c = std::cos (angle), s = std::sin (angle);
    float envelope = 1.0f;

    for (long long j = 0; j < count; ++j)
    {
        const float rotatedX = x * c - y * s;
        y = x * s + y * c;
        x = rotatedX;

        // Rounding drifts the vector's length; pull it back regularly.
        if (j % 1024 == 0)
            if (const float size = std::sqrt (x * x + y * y); size > 0.0f)
            {
                x /= size;
                y /= size;
            }

        const float attack = std::min (static_cast<float> (j) / partial.attackSamples, 1.0f);
        canvas.add (start + j, pan, y * amplitude * envelope * attack);
        envelope *= partial.decayPerSample;
    }
}

/** A bank of decaying partials of a struck, slightly stiff string. */
struct PartialBank
{
    double startSeconds;
    float f0, amplitude, pan, decaySeconds;
    int count;
    float inharmonicity, brightness, attackMs, extraSeconds;
};

inline void renderPartials (Canvas& canvas, Xorshift& rng, const PartialBank& bank)
{
    const long long start = sampleIndexAt (bank.startSeconds);
    const long long n = std::min (static_cast<long long> ((1.4f * bank.decaySeconds + bank.extraSeconds) * static_cast<float> (rate)),
                                  canvas.length - start);
    if (n < 1)
        return;

    const float attack = std::max (bank.attackMs * 0.001f * static_cast<float> (rate), 1.0f);

    for (int k = 1; k <= bank.count; ++k)
    {
        const auto kf = static_cast<float> (k);
        const float frequency = kf * bank.f0 * std::sqrt (1.0f + kf * kf * bank.inharmonicity);
        if (frequency > 16000.0f)
            break;

        const float timeConstant = static_cast<float> (rate) * bank.decaySeconds
                                   / (1.0f + 0.35f * (kf - 1.0f) * (1.2f - bank.brightness));
        renderPartial (canvas, rng, start, n, { frequency, std::pow (kf, 0.9f * bank.brightness - 1.1f) * bank.amplitude, std::exp (-1.0f / timeConstant), attack, bank.pan });
    }
}
} // namespace ambient::builtin

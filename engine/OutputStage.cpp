// The last step of every sample: automatic level, air, tone filter, reverb, volume, DC blocker,
// soft clip.
#include "engine/StringEngine.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace quillane
{
namespace
{
constexpr float targetLevel = 0.09f;
constexpr float quietestLevel = 0.0001f;
constexpr float minLevelGain = 0.25f;
constexpr float maxLevelGain = 2.0f;
constexpr float stringsTrim = 0.8f;
constexpr int toneUpdateInterval = 16;
constexpr float lowestToneCutoff = 10.0f;
constexpr float highestToneFraction = 0.48f; // of the sample rate
constexpr float toneDamping = 1.6666666f; // 1 / Q with Q 0.6
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float clipKnee = 0.7f;
constexpr float clipRange = 1.0f - clipKnee;

inline float softClip (float y) noexcept
{
    const float magnitude = std::abs (y);
    if (magnitude < clipKnee)
        return y;
    return std::copysign (clipKnee + clipRange * std::tanh ((magnitude - clipKnee) / clipRange), y);
}

inline float lowPass (ToneFilter& f, float x) noexcept
{
    const float d = x - f.ic2;
    const float bp = f.a1 * f.ic1 + f.a2 * d;
    const float lp = f.ic2 + f.a2 * f.ic1 + f.a3 * d;
    f.ic1 = 2.0f * bp - f.ic1;
    f.ic2 = 2.0f * lp - f.ic2;
    return lp;
}
} // namespace

static_assert (StringEngine::maxChunk <= FdnReverb::maxBlock, "a render chunk passes the reverb in one block");

bool StringEngine::outputChunk (const float* mixL, const float* mixR, const float* excL, const float* excR, int first, int n, float* outL, float* outR) noexcept
{
    // Each stage keeps its own state from sample to sample and feeds only the next, so the chunk
    // passes through them one after another: the reverb then takes the whole chunk at once.
    float p[2][FdnReverb::maxBlock], r[2][FdnReverb::maxBlock];
    const float air = settings.air;

    for (int i = 0; i < n; ++i)
    {
        const float level = std::sqrt ((mixL[i] * mixL[i] + mixR[i] * mixR[i]) * 0.5f);
        levelFollower += (level - levelFollower) * (level > levelFollower ? followerAttack : followerRelease);

        const float wanted = std::clamp (targetLevel / std::max (levelFollower, quietestLevel), minLevelGain, maxLevelGain);
        levelGain += (wanted - levelGain) * (levelGain > wanted ? gainDown : gainUp);

        const float oL = mixL[i] * stringsTrim * levelGain + air * excL[i];
        const float oR = mixR[i] * stringsTrim * levelGain + air * excR[i];

        if ((first + i) % toneUpdateInterval == 0)
        {
            const float fc = std::min (std::max (toneCutoff, lowestToneCutoff), highestToneFraction * sampleRate);
            const float g = std::tan (pi * fc / sampleRate);
            for (auto& f : toneFilter)
            {
                f.a1 = 1.0f / (1.0f + g * (g + toneDamping));
                f.a2 = f.a1 * g;
                f.a3 = f.a2 * g;
            }
        }

        p[0][i] = lowPass (toneFilter[0], oL);
        p[1][i] = lowPass (toneFilter[1], oR);
    }

    reverb.processBlock (p[0], p[1], r[0], r[1], n);

    const float dry = 1.0f - 0.5f * reverbMix;
    float probe = 0.0f; // stays 0 while every value is finite: 0 times an infinity or a NaN is NaN
    for (int i = 0; i < n; ++i)
    {
        float y[2] = { (reverbMix * r[0][i] + dry * p[0][i]) * volumeGain, (reverbMix * r[1][i] + dry * p[1][i]) * volumeGain };

        for (int c = 0; c < 2; ++c)
        {
            dcState[c] += (y[c] - dcState[c]) * dcCoef[c];
            const float unclipped = y[c] - dcState[c];
            probe += 0.0f * unclipped;
            y[c] = softClip (unclipped);
        }

        outL[i] = y[0];
        outR[i] = y[1];
    }
    return probe == 0.0f;
}
} // namespace quillane

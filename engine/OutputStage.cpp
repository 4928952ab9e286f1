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
constexpr float toneDamping = 1.6666666f;    // 1 / Q with Q 0.6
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

void StringEngine::outputSample (float mixL, float mixR, float excL, float excR, int index, float& outL, float& outR) noexcept
{
    const float level = std::sqrt ((mixL * mixL + mixR * mixR) * 0.5f);
    levelFollower += (level - levelFollower) * (level > levelFollower ? followerAttack : followerRelease);

    const float wanted = std::clamp (targetLevel / std::max (levelFollower, quietestLevel), minLevelGain, maxLevelGain);
    levelGain += (wanted - levelGain) * (levelGain > wanted ? gainDown : gainUp);

    const float air = settings.air;
    const float oL = mixL * stringsTrim * levelGain + air * excL;
    const float oR = mixR * stringsTrim * levelGain + air * excR;

    if (index % toneUpdateInterval == 0)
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

    const float pL = lowPass (toneFilter[0], oL);
    const float pR = lowPass (toneFilter[1], oR);

    float rL, rR;
    reverb.processSample (pL, pR, rL, rR);

    const float dry = 1.0f - 0.5f * reverbMix;
    float y[2] = { (reverbMix * rL + dry * pL) * volumeGain, (reverbMix * rR + dry * pR) * volumeGain };

    for (int c = 0; c < 2; ++c)
    {
        dcState[c] += (y[c] - dcState[c]) * dcCoef[c];
        y[c] = softClip (y[c] - dcState[c]);
    }

    outL = y[0];
    outR = y[1];
}
} // namespace quillane

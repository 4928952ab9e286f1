/*
 * Sets up and clears the string engine's running state. prepare derives every per-sample
 * coefficient from the sample rate and then resets. reset silences the voices, sympathetic
 * strings, reverb and DC blocker and drops notes and sustain. clearRingingState empties only what
 * is sounding and leaves note assignments and envelopes alone.
 */
#include "engine/StringEngine.h"

#include "engine/EngineMath.h"

#include <algorithm>
#include <cmath>

namespace quillane
{
namespace
{
constexpr float followerAttackSeconds = 0.05f;
constexpr float followerReleaseSeconds = 2.0f;
constexpr float gainDownSeconds = 0.005f;
constexpr float gainUpSeconds = 0.1f;
constexpr float dcCutoffHz = 15.0f;
constexpr float energySeconds = 0.04f;
constexpr float levelGainAfterReset = 0.5f;

// One-pole step that covers about 63% of a change in the given time: 0.05 s at 48 kHz gives 1 -
// exp(-1/2400), about 0.00042.
float smoothingCoefficient (float seconds, float sampleRate)
{
    return 1.0f - std::exp (-1.0f / (seconds * sampleRate));
}
} // namespace

void StringEngine::prepare (float newSampleRate)
{
    sampleRate = newSampleRate;
    reverb.prepare (newSampleRate);

    followerAttack = smoothingCoefficient (followerAttackSeconds, sampleRate);
    followerRelease = smoothingCoefficient (followerReleaseSeconds, sampleRate);
    gainDown = smoothingCoefficient (gainDownSeconds, sampleRate);
    gainUp = smoothingCoefficient (gainUpSeconds, sampleRate);
    // The cutoff is held below half the rate; 15 Hz at 48 kHz gives about 0.002.
    const float dc = 1.0f - std::exp (-twoPi * std::min (dcCutoffHz, 0.49f * sampleRate) / sampleRate);
    dcCoef[0] = dcCoef[1] = dc;
    energyCoef = smoothingCoefficient (energySeconds, sampleRate);

    colourState[0] = colourState[1] = 0.0f;
    // On the first call, reset sees prepared still false and skips reverb.reset; the reverb has
    // just been prepared.
    reset();
    prepared = true;
}

void StringEngine::reset() noexcept
{
    for (auto& v : voices)
    {
        v.note = -1;
        v.pendingNote = -1;
        v.fadeCounter = 0;
        v.held = false;
        v.envelope = 0.0f;
        v.gate = false;
        v.energy = 0.0f;
        v.clearStrings();
    }

    levelFollower = 0.0f;
    // The level gain restarts at half, between its 0.25 and 2 limits.
    levelGain = levelGainAfterReset;

    for (auto& s : sympathetic)
    {
        s.note = -1;
        s.pendingNote = -1;
        s.level = 0.0f;
        s.target = 0.0f;
        s.string.clear();
    }

    if (prepared)
        reverb.reset();

    dcState[0] = dcState[1] = 0.0f;
    sustain = false;
}

void StringEngine::clearRingingState() noexcept
{
    for (auto& v : voices)
    {
        v.clearStrings();
        v.energy = 0.0f;
    }
    for (auto& s : sympathetic)
    {
        s.string.clear();
        s.energy = 0.0f;
    }

    reverb.reset(); // only a render calls this, and rendering needs the reverb's buffers

    colourState[0] = colourState[1] = 0.0f;
    for (auto& f : toneFilter)
        f.ic1 = f.ic2 = 0.0f;
    dcState[0] = dcState[1] = 0.0f;
    levelFollower = 0.0f;
    levelGain = levelGainAfterReset;
}
} // namespace quillane

/*
 * Derives the coefficients of one waveguide string, which its processing reads. configure maps a
 * frequency, decay, brightness and body type to a delay length, a loop polarity, feedback, input
 * gain and, for body 2 (Bar), four resonator modes. clear zeroes the write position, loss filter
 * state and mode states but keeps the coefficients. Voices and sympathetic strings call configure
 * again on a ringing string when they retune, and call clear only when they change note or body.
 */
#include "engine/WaveguideString.h"

#include "engine/EngineMath.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace quillane
{
namespace
{
constexpr float lowestFrequency = 20.0f;
constexpr float highestFrequencyFraction = 0.3f; // of the sample rate
constexpr float lossAtFullDark = 0.62f;
constexpr float minStringDecaySeconds = 0.05f;
constexpr float inputGainScale = 2.5f;
constexpr float barModeRatios[WaveguideString::numModes] = { 1.0f, 2.756f, 5.404f, 8.933f };
constexpr float sixtyDecibelsInNepers = 6.91f;
constexpr float highestModeFraction = 0.45f; // of the sample rate
} // namespace

void WaveguideString::clear() noexcept
{
    written = 0;
    std::fill (std::begin (lossState), std::end (lossState), 0.0f);
    std::memset (modeY1, 0, sizeof (modeY1));
    std::memset (modeY2, 0, sizeof (modeY2));
}

void WaveguideString::configure (float frequency, float decay, float brightness, int body, float sampleRate) noexcept
{
    isBar = body == 2;

    // Frequencies are kept between 20 Hz and 0.3 of the sample rate.
    const float fe = frequency < lowestFrequency ? lowestFrequency
                                                 : std::min (highestFrequencyFraction * sampleRate, frequency);

    lossCoef = (1.0f - brightness) * lossAtFullDark;
    // Brightness 1 gives no loss and q 0. Brightness 0 gives 0.62 and q of about 1.63 samples,
    // which is taken off the delay to keep the pitch.
    const float q = lossCoef / (1.0f - lossCoef); // the loss filter's delay at low frequencies

    float d;
    if (body == 1)
    {
        // Half-length loop with inverted feedback: rings at fe with odd harmonics only.
        polarity = -1.0f;
        d = sampleRate / (2.0f * fe) - q;
    }
    else
    {
        polarity = 1.0f;
        d = sampleRate / fe - q;
    }

    delayLength = d < minDelay ? minDelay : std::min (maxDelay, d);

    const float decaySamples = std::max (decay, minStringDecaySeconds) * sampleRate;
    // This is the loop gain for a 60 dB fall over the decay: a 109-sample loop with a 2 s decay at
    // 48000 Hz gives 10^(-3*109/96000), about 0.992.
    feedback = std::pow (10.0f, -3.0f * (q + delayLength) / decaySamples);
    // The input gain falls as feedback nears 1, so long-ringing strings are not overdriven. The
    // floor keeps it above zero.
    inputGain = inputGainScale * std::sqrt (std::max (1.0f - feedback * feedback, 0.000001f));

    if (! isBar)
        return;

    for (int m = 0; m < numModes; ++m)
    {
        // Each higher mode decays faster, and more so when the string is darker.
        const float tau = decay / (static_cast<float> (m) * 1.5f * (1.2f - brightness) + 1.0f);
        const float r = std::exp (-sixtyDecibelsInNepers / (std::max (tau, minStringDecaySeconds) * sampleRate));
        const float modeFrequency = std::min (highestModeFraction * sampleRate, fe * barModeRatios[m]);
        modeRadius[m] = r;
        modeCoef[m] = 2.0f * r * std::cos (twoPi * modeFrequency / sampleRate);
        modeGain[m] = (1.0f - r) * 4.0f / static_cast<float> (m + 1);
    }
}
} // namespace quillane

#pragma once

#include <cmath>

namespace quillane
{
/** One stereo string of the engine: left and right run the same loop on separate delay lines.
    String and Tube bodies are a fractional delay loop with a one-pole loss filter; the Bar body
    replaces the loop by four modal resonators. Fixed-size, audio thread only. */
struct WaveguideString
{
    static constexpr int lineSize = 16384;
    static constexpr int lineMask = lineSize - 1;
    static constexpr float minDelay = 2.0f;
    static constexpr float maxDelay = 16380.0f;
    static constexpr int numModes = 4;

    float line[2][lineSize] {};
    int writeIndex[2] {};
    float lossState[2] {};
    float delayLength = 100.0f; // samples
    float lossCoef = 0.3f;
    float feedback = 0.99f;
    float inputGain = 0.1f;
    float polarity = 1.0f; // -1 for the Tube body
    bool isBar = false;
    float modeRadius[numModes] {};
    float modeCoef[numModes] {};
    float modeGain[numModes] {};
    float modeY1[2][numModes] {};
    float modeY2[2][numModes] {};
    int written[2] {}; // samples written since the last clear, at most lineSize: the rest is 0


    /** Zeroes both lines and the filter and mode states; positions and coefficients stay.
        Only the samples written since the last clear are touched, so clearing a string that
        has not run costs nothing. */
    void clear() noexcept;

    /** Sets the loop (or the bar's modes) for a frequency in Hz, a 60 dB decay in seconds, a
        brightness 0..1 and a body (0 String, 1 Tube, 2 Bar). Never clears the string. */
    void configure (float frequency, float decay, float brightness, int body, float sampleRate) noexcept;

    /** Advances channel c by one sample with the excitation `drive`; `damping` scales the loop
        gain of String and Tube (bars ignore it). Returns the string's output. */
    inline float tick (int c, float drive, float damping) noexcept
    {
        if (isBar)
        {
            float sum = 0.0f;
            for (int m = 0; m < numModes; ++m)
            {
                const float v = modeCoef[m] * modeY1[c][m] + modeGain[m] * drive
                              - modeRadius[m] * modeRadius[m] * modeY2[c][m];
                modeY2[c][m] = modeY1[c][m];
                modeY1[c][m] = v;
                sum += v;
            }
            return sum;
        }

        float* const buffer = line[c];
        const int w = writeIndex[c];
        const float r = static_cast<float> (w) - delayLength;
        const float whole = std::floor (r);
        const int i0 = static_cast<int> (whole);
        const float t = r - whole;

        // Third-order Lagrange through the four neighbours of the read position.
        const float a = buffer[(i0 - 1) & lineMask];
        const float b = buffer[i0 & lineMask];
        const float c2 = buffer[(i0 + 1) & lineMask];
        const float d = buffer[(i0 + 2) & lineMask];
        const float c3 = (d - a) * (1.0f / 6.0f) + (b - c2) * 0.5f;
        const float c2p = (a + c2) * 0.5f - b;
        const float c1 = c2 - a * (1.0f / 3.0f) - b * 0.5f - d * (1.0f / 6.0f);
        const float y = ((c3 * t + c2p) * t + c1) * t + b;

        lossState[c] = (1.0f - lossCoef) * y + lossCoef * lossState[c];
        buffer[w] = polarity * damping * feedback * lossState[c] + inputGain * drive;
        writeIndex[c] = (w + 1) & lineMask;
        if (written[c] < lineSize)
            ++written[c];
        return y;
    }
};
} // namespace quillane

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
    int writeIndex[2] {}; // the two channels always advance together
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

    /** Samples written since the last clear, at most lineSize. Anything written earlier reads
        as 0: clearing is then a matter of resetting this count instead of zeroing 128 kB,
        which would not fit into a short audio block for twelve voices at once. */
    int written = 0;

    /** Silences the string: both lines read as zeros from now on, and the filter and mode
        states are zeroed; positions and coefficients stay. */
    void clear() noexcept;

    /** Sets the loop (or the bar's modes) for a frequency in Hz, a 60 dB decay in seconds, a
        brightness 0..1 and a body (0 String, 1 Tube, 2 Bar). Never clears the string. */
    void configure (float frequency, float decay, float brightness, int body, float sampleRate) noexcept;

    /** Advances both channels by one sample with the excitations driveL and driveR; `damping`
        scales the loop gain of String and Tube (bars ignore it). */
    inline void tick (float driveL, float driveR, float damping, float& outL, float& outR) noexcept
    {
        if (isBar)
        {
            outL = barTick (0, driveL);
            outR = barTick (1, driveR);
            return;
        }

        const int w = writeIndex[0];
        // Offset by a whole line so the position is positive and truncation floors it.
        const float r = static_cast<float> (w + lineSize) - delayLength;
        const int i0 = static_cast<int> (r);
        const float t = r - static_cast<float> (i0);
        const float loopGain = polarity * damping * feedback;

        if (written >= lineSize)
        {
            outL = loopTick (0, i0, t, w, driveL, loopGain, lineSize);
            outR = loopTick (1, i0, t, w, driveR, loopGain, lineSize);
        }
        else
        {
            outL = loopTick (0, i0, t, w, driveL, loopGain, written);
            outR = loopTick (1, i0, t, w, driveR, loopGain, written);
            ++written;
        }

        writeIndex[0] = writeIndex[1] = (w + 1) & lineMask;
    }

    /** `tick` over n samples with the excitations gain[i]·excL[i] and gain[i]·excR[i]; the
        outputs are added to outL and outR. The state stays in registers for the whole run. */
    inline void run (const float* gain, const float* excL, const float* excR, float damping, float* outL, float* outR, int n) noexcept
    {
        if (isBar || written < lineSize)
        {
            for (int i = 0; i < n; ++i)
            {
                float yL, yR;
                tick (gain[i] * excL[i], gain[i] * excR[i], damping, yL, yR);
                outL[i] += yL;
                outR[i] += yR;
            }
            return;
        }

        float* const left = line[0];
        float* const right = line[1];
        int w = writeIndex[0];
        float stateL = lossState[0], stateR = lossState[1];
        const float loopGain = polarity * damping * feedback;
        const float coef = lossCoef, direct = 1.0f - lossCoef, input = inputGain, delay = delayLength;

        for (int i = 0; i < n; ++i)
        {
            const float r = static_cast<float> (w + lineSize) - delay;
            const int i0 = static_cast<int> (r);
            const float t = r - static_cast<float> (i0);
            const float yL = lagrange (left, i0, t);
            const float yR = lagrange (right, i0, t);
            stateL = direct * yL + coef * stateL;
            stateR = direct * yR + coef * stateR;
            left[w] = loopGain * stateL + input * (gain[i] * excL[i]);
            right[w] = loopGain * stateR + input * (gain[i] * excR[i]);
            outL[i] += yL;
            outR[i] += yR;
            w = (w + 1) & lineMask;
        }

        lossState[0] = stateL;
        lossState[1] = stateR;
        writeIndex[0] = writeIndex[1] = w;
    }

private:
    static inline float lagrange (const float* buffer, int i0, float t) noexcept
    {
        const float a = buffer[(i0 - 1) & lineMask];
        const float b = buffer[i0 & lineMask];
        const float c2 = buffer[(i0 + 1) & lineMask];
        const float d = buffer[(i0 + 2) & lineMask];
        const float c3 = (d - a) * (1.0f / 6.0f) + (b - c2) * 0.5f;
        const float c2p = (a + c2) * 0.5f - b;
        const float c1 = c2 - a * (1.0f / 3.0f) - b * 0.5f - d * (1.0f / 6.0f);
        return ((c3 * t + c2p) * t + c1) * t + b;
    }

    inline float barTick (int c, float x) noexcept
    {
        float sum = 0.0f;
        for (int m = 0; m < numModes; ++m)
        {
            const float v = modeCoef[m] * modeY1[c][m] + modeGain[m] * x - modeRadius[m] * modeRadius[m] * modeY2[c][m];
            modeY2[c][m] = modeY1[c][m];
            modeY1[c][m] = v;
            sum += v;
        }
        return sum;
    }

    /** One channel of the delay loop; `valid` samples behind the write position count. */
    inline float loopTick (int c, int i0, float t, int w, float drive, float loopGain, int valid) noexcept
    {
        float* const buffer = line[c];
        auto at = [buffer, w, valid] (int k) {
            if (valid >= lineSize)
                return buffer[k & lineMask];
            const int age = (w - k) & lineMask; // 0 is the slot about to be written: the oldest
            return age != 0 && age <= valid ? buffer[k & lineMask] : 0.0f;
        };

        // Third-order Lagrange through the four neighbours of the read position.
        const float a = at (i0 - 1);
        const float b = at (i0);
        const float c2 = at (i0 + 1);
        const float d = at (i0 + 2);
        const float c3 = (d - a) * (1.0f / 6.0f) + (b - c2) * 0.5f;
        const float c2p = (a + c2) * 0.5f - b;
        const float c1 = c2 - a * (1.0f / 3.0f) - b * 0.5f - d * (1.0f / 6.0f);
        const float y = ((c3 * t + c2p) * t + c1) * t + b;

        lossState[c] = (1.0f - lossCoef) * y + lossCoef * lossState[c];
        buffer[w] = loopGain * lossState[c] + inputGain * drive;
        return y;
    }
};
} // namespace quillane

// Per-sample synthesis: the wind loop and its excitation, the voices, the sympathetic strings.
#include "engine/StringEngine.h"

#include "engine/EngineMath.h"
#include "processor/Xorshift.h"
#include "sources/SampleData.h"

#include <algorithm>
#include <cmath>

namespace quillane
{
namespace
{
constexpr double halfPi = juce::MathConstants<double>::halfPi;
// 0.05 s is 2400 samples at 48000 Hz.
constexpr float freeAfterSilentSeconds = 0.05f;
constexpr float sympatheticSendScale = 0.35f;
// A sympathetic string retunes only once its fade-out has reached this level, so the jump is
// inaudible.
constexpr float retuneLevel = 0.001f;
constexpr int minWindSamples = 16;
constexpr int minLoopFadeSamples = 16;

using ambient::xorshift;

/** A draw in [-1, 1). */
inline float uniform (uint32_t x) noexcept
{
    return ambient::bipolarDraw (x);
}

inline int roundHalfAway (float x) noexcept
{
    // std::lround rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
    return static_cast<int> (std::lround (x));
}
} // namespace

int StringEngine::tuningHash() const noexcept
{
    const auto& s = settings;
    auto u = [] (float x) { return static_cast<uint32_t> (roundHalfAway (x)); };
    // Each setting is quantized before mixing, so changes below half a step leave the hash
    // unchanged. For example, tune moves in 0.01-semitone steps and release in 0.05 s steps. The
    // products bind tighter than the xors.
    const uint32_t h = u (s.release * 20.0f) * 31u ^ u (s.detune * 10.0f) * 7u ^ u (s.bloom * 50.0f) * 3u
                       ^ u (s.bright * 200.0f) * 40503u ^ u (s.decay * 20.0f) * 2654435761u ^ u (s.tune * 100.0f) * 13u
                       ^ static_cast<uint32_t> (s.course) * 131u ^ static_cast<uint32_t> (s.body) * 977u;
    return static_cast<int> (h);
}

void StringEngine::prepareRender() noexcept
{
    // While variation is active, each voice with a draw rebuilds its settings from the current
    // global settings every block. Once variation stops, the voice drops its draw and is set up
    // from the global settings.
    const bool varying = vary != nullptr && vary->activeCount.load (std::memory_order_relaxed) > 0 && settingsCallback;

    for (auto& v : voices)
    {
        if (v.note < 0 || ! v.hasDraw)
            continue;

        if (varying)
        {
            v.settings = settings;
            settingsCallback (v.settings, v.draw);
        }
        else
        {
            v.hasDraw = false;
            setupVoice (v);
        }
    }

    // Any retuning setting change reconfigures every sounding voice and sympathetic string.
    const int h = tuningHash();
    if (h != settingsHash)
    {
        settingsHash = h;
        for (auto& v : voices)
            if (v.note >= 0)
                setupVoice (v);
        for (auto& s : sympathetic)
            if (s.note >= 0)
                tuneSympathetic (s);
    }

    // Color 0 gives 150 Hz and color 1 gives 15000 Hz, capped at 0.49 of the sample rate. The
    // coefficient is that of a one-pole low-pass at that cutoff.
    const float cutoff = std::min (std::max (150.0f * std::pow (100.0f, settings.color), 1.0f), 0.49f * sampleRate);
    colourCoef[0] = colourCoef[1] = 1.0f - std::exp (-twoPi * cutoff / sampleRate);

    // A new swell target is drawn every zephPeriod samples: zeph 1 gives 0.5 Hz (every 2 s) and
    // zeph 0 gives 0.15 Hz (about 6.7 s). zephCoef smooths toward the target over about one
    // period.
    zephPeriod = std::max (1, static_cast<int> (sampleRate / std::max (0.35f * settings.zeph + 0.15f, 0.01f)));
    zephCoef = 1.0f - std::exp (-1.0f / static_cast<float> (zephPeriod));
}

void StringEngine::nextWindFrame (float& left, float& right) noexcept
{
    const auto* d = wind;
    const int length = d != nullptr ? d->buffer.getNumSamples() : 0;
    // A buffer shorter than 16 frames plays as silence.
    if (length < minWindSamples)
    {
        left = right = 0.0f;
        return;
    }

    const double n = length;
    const double rate = d->sampleRate;
    const double shortest = std::min (n, 0.05 * rate);
    const double wanted = static_cast<double> (settings.length) * rate;
    // The loop is at least 50 ms of source, or the whole buffer if that is shorter. Otherwise it
    // is length seconds clamped to the buffer.
    const double loop = shortest > wanted ? shortest : std::min (n, wanted);
    // The start is clamped so the whole loop fits in the buffer, and a negative position starts at
    // 0.
    const double start = settings.position * n < 0.0 ? 0.0 : std::min (std::max (n - loop, 0.0), settings.position * n);
    // This is the source step per output sample: speed 1 with a 44100 Hz source and 48000 Hz
    // output gives 0.91875. The floor of 0.05 keeps the playhead moving.
    const double inc = std::max (static_cast<double> (std::abs (settings.speed)), 0.05) * rate / sampleRate;
    // The crossfade covers a quarter of the loop, capped at 50 ms of source. Dividing by inc turns
    // it into output samples, with at least 16.
    const double fadeSource = std::min (0.25 * loop, 0.05 * rate);
    const int fadeSamples = std::max (minLoopFadeSamples, static_cast<int> (fadeSource / inc));

    // A crossfade to the loop start begins only when none is running. It starts when the loop has
    // moved by more than one frame or when the playhead reaches the fade region before the loop
    // end.
    if (loopFadeCounter == 0
        && (std::abs (start - loopStart) > 1.0 || std::abs (loop - loopLength) > 1.0
            || playPos >= loopStart + loopLength - fadeSource))
    {
        loopStart = start;
        loopLength = loop;
        fadePos = start;
        loopFadeLength = loopFadeCounter = fadeSamples;
    }

    float o0, o1;
    d->readInterpolatedFrame (playPos, length, o0, o1);

    if (loopFadeCounter > 0)
    {
        // This is an equal-power crossfade: the new read rises as sin and the old falls as cos
        // over the same x.
        const double x = 1.0 - static_cast<double> (loopFadeCounter) / loopFadeLength;
        const auto in = static_cast<float> (std::sin (x * halfPi));
        const auto out = static_cast<float> (std::cos (x * halfPi));
        float f0, f1;
        d->readInterpolatedFrame (fadePos, length, f0, f1);
        left = f0 * in + o0 * out;
        right = f1 * in + o1 * out;
        playPos += inc;
        fadePos += inc;
        // When the fade ends, playback continues from the faded-in position.
        if (--loopFadeCounter == 0)
            playPos = fadePos;
        displayPos = fadePos;
    }
    else
    {
        left = o0;
        right = o1;
        playPos += inc;
        displayPos = playPos;
    }
}

void StringEngine::renderVoice (Voice& v, const float* exc, float* mix) noexcept
{
    float f = 1.0f;
    if (v.fadeCounter > 0)
    {
        // f runs down from 1 toward 1/fadeLength over a steal. On its last sample the voice takes
        // the pending note with cleared strings, a restarted envelope and a new setup.
        f = static_cast<float> (v.fadeCounter) / static_cast<float> (v.fadeLength);
        if (--v.fadeCounter == 0)
        {
            v.clearStrings();
            v.note = v.pendingNote;
            v.velocity = v.pendingVelocity;
            v.held = v.pendingHeld;
            v.pendingNote = -1;
            v.envelope = 0.0f;
            // The gate of the new note stays open if its key is still down or sustain holds it.
            v.gate = v.held || sustain;
            v.energy = 0.0f;
            setupVoice (v);
        }
    }

    v.envelope = v.gate ? std::min (v.envelope + v.attackRate, 1.0f) : std::max (v.envelope - v.releaseRate, 0.0f);

    const float sens = v.hasDraw ? v.settings.velsens : settings.velsens;
    // Sens 0 ignores velocity and sens 1 makes the level proportional to it: sens 0.5 with
    // velocity 0.4 gives 0.7.
    const float amp = (sens * v.velocity + 1.0f - sens) * v.envelope;
    const float damping = v.gate ? 1.0f : v.releaseDamping;

    float sumL = 0.0f, sumR = 0.0f;
    for (int j = 0; j < v.stringCount; ++j)
    {
        float yL, yR;
        v.strings[j].tick (amp * exc[0], amp * exc[1], damping, yL, yR);
        sumL += yL;
        sumR += yR;
    }

    const float vL = sumL * f, vR = sumR * f;
    mix[0] += vL;
    mix[1] += vR;
    // energy is a one-pole follower of |L|+|R| that decides when a voice can be stolen without a
    // fade and when it can be freed.
    v.energy += (std::abs (vL) + std::abs (vR) - v.energy) * energyCoef;

    // The voice is freed only after more than 0.05 s of samples that are silent, gated off and at
    // envelope 0. The count resets only on audible energy.
    if (v.pendingNote < 0 && ! v.gate && v.envelope <= 0.0f && v.energy < audibleEnergy)
    {
        if (++v.silentCount > static_cast<int> (freeAfterSilentSeconds * sampleRate))
        {
            v.note = -1;
            v.silentCount = 0;
        }
    }
    else if (v.energy >= audibleEnergy)
    {
        v.silentCount = 0;
    }
}

void StringEngine::renderSympathetic (SympatheticString& s, const float* exc, float send, float* mix) noexcept
{
    // level steps linearly toward target by the fade-in or fade-out rate and is clamped to [0, 1].
    s.level = std::clamp (s.level + (s.target > s.level ? s.fadeInRate : -s.fadeOutRate), 0.0f, 1.0f);

    if (s.pendingNote >= 0 && s.level <= retuneLevel)
    {
        s.note = s.pendingNote;
        s.pendingNote = -1;
        s.string.clear();
        tuneSympathetic (s);
        s.target = 1.0f;
    }

    // The level scales both the drive and the output, so a fading string neither takes in nor
    // gives out much.
    const float drive = send * s.level;
    float yL, yR;
    s.string.tick (exc[0] * drive, exc[1] * drive, 1.0f, yL, yR);
    yL *= s.level;
    yR *= s.level;
    mix[0] += yL;
    mix[1] += yR;
    s.energy += (std::abs (yL) + std::abs (yR) - s.energy) * energyCoef;
}

bool StringEngine::voiceNeedsSamples (const Voice& v, int n) const noexcept
{
    // The voice changes note or may end inside the chunk: sample by sample.
    const int freeAfter = static_cast<int> (freeAfterSilentSeconds * sampleRate);
    // Either the steal fade ends inside these n samples, or the silence count could pass the free
    // threshold inside them. With n 64 and a threshold of 2400, a count of 2337 or more takes the
    // sample path.
    return (v.fadeCounter > 0 && v.fadeCounter <= n) || v.silentCount + n > freeAfter;
}

void StringEngine::startVoiceChunk (Voice& v, StringChunk& chunk, int n) noexcept
{
    // Same arithmetic as renderVoice, but each string then runs through the whole chunk at once.
    const float sens = v.hasDraw ? v.settings.velsens : settings.velsens;
    const float drive = sens * v.velocity + 1.0f - sens;
    // The damping is taken once for the whole chunk.
    chunk.damping = v.gate ? 1.0f : v.releaseDamping;

    for (int i = 0; i < n; ++i)
    {
        float f = 1.0f;
        if (v.fadeCounter > 0)
        {
            f = static_cast<float> (v.fadeCounter) / static_cast<float> (v.fadeLength);
            // voiceNeedsSamples has ruled out a fade that ends in this chunk, so the counter stays
            // at 1 or above and no note switch is missed.
            --v.fadeCounter;
        }
        chunk.scale[i] = f;
        v.envelope = v.gate ? std::min (v.envelope + v.attackRate, 1.0f) : std::max (v.envelope - v.releaseRate, 0.0f);
        chunk.gain[i] = drive * v.envelope;
    }
}

void StringEngine::finishVoiceChunk (Voice& v, const StringChunk& chunk, const float* sumL, const float* sumR, float* mixL, float* mixR, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        finishVoiceSample (v, chunk, i, sumL[i], sumR[i], mixL[i], mixR[i]);
}

void StringEngine::renderVoiceBySample (Voice& v, const float* excL, const float* excR, float* mixL, float* mixR, int n) noexcept
{
    // The loop stops as soon as the voice frees itself mid-chunk.
    for (int i = 0; i < n && v.note >= 0; ++i)
    {
        const float exc[2] = { excL[i], excR[i] };
        float mix[2] = { mixL[i], mixR[i] };
        renderVoice (v, exc, mix);
        mixL[i] = mix[0];
        mixR[i] = mix[1];
    }
}

void StringEngine::renderVoiceChunk (Voice& v, const float* excL, const float* excR, float* mixL, float* mixR, int n) noexcept
{
    if (voiceNeedsSamples (v, n))
    {
        renderVoiceBySample (v, excL, excR, mixL, mixR, n);
        return;
    }

    StringChunk chunk;
    startVoiceChunk (v, chunk, n);

    float sumL[maxChunk] {}, sumR[maxChunk] {};
    for (int j = 0; j < v.stringCount; ++j)
        v.strings[j].run (chunk.gain, excL, excR, chunk.damping, sumL, sumR, n);

    finishVoiceChunk (v, chunk, sumL, sumR, mixL, mixR, n);
}

void StringEngine::startSympatheticChunk (SympatheticString& s, StringChunk& chunk, float send, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        // This is the same ramp as renderSympathetic. The chunk path runs only without a pending
        // note, so no retune can fall inside it.
        s.level = std::clamp (s.level + (s.target > s.level ? s.fadeInRate : -s.fadeOutRate), 0.0f, 1.0f);
        chunk.scale[i] = s.level;
        chunk.gain[i] = send * s.level;
    }
    chunk.damping = 1.0f;
}

void StringEngine::finishSympatheticChunk (SympatheticString& s, const StringChunk& chunk, const float* outL, const float* outR, float* mixL, float* mixR, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        finishSympatheticSample (s, chunk, i, outL[i], outR[i], mixL[i], mixR[i]);
}

void StringEngine::renderSympatheticBySample (SympatheticString& s, const float* excL, const float* excR, float send, float* mixL, float* mixR, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const float exc[2] = { excL[i], excR[i] };
        float mix[2] = { mixL[i], mixR[i] };
        renderSympathetic (s, exc, send, mix);
        mixL[i] = mix[0];
        mixR[i] = mix[1];
    }
}

void StringEngine::renderSympatheticChunk (SympatheticString& s, const float* excL, const float* excR, float send, float* mixL, float* mixR, int n) noexcept
{
    if (s.pendingNote >= 0)
    {
        // It may retune inside this chunk: sample by sample.
        renderSympatheticBySample (s, excL, excR, send, mixL, mixR, n);
        return;
    }

    StringChunk chunk;
    startSympatheticChunk (s, chunk, send, n);

    float outL[maxChunk] {}, outR[maxChunk] {};
    s.string.run (chunk.gain, excL, excR, 1.0f, outL, outR, n);

    finishSympatheticChunk (s, chunk, outL, outR, mixL, mixR, n);
}

void StringEngine::render (float* left, float* right, int count) noexcept
{
    // Settings are read once per call, so changes take effect at block boundaries.
    prepareRender();

    const float send = settings.sympathy * sympatheticSendScale;
    const float noise = settings.noise * 0.5f;
    const float zeph = settings.zeph;
    float windMeter = 0.0f;
    float outputMeter = 0.0f;

    for (int chunkStart = 0; chunkStart < count; chunkStart += maxChunk)
    {
        // The block is cut into chunks of at most maxChunk samples; only the last one may be
        // shorter.
        const int n = std::min (maxChunk, count - chunkStart);
        float excL[maxChunk], excR[maxChunk], mixL[maxChunk], mixR[maxChunk];

        for (int i = 0; i < n; ++i)
        {
            float windFrame[2];
            nextWindFrame (windFrame[0], windFrame[1]);

            // The random generator is advanced for the swell target before the two white draws.
            // Changing this order changes the noise sequence.
            if (--zephCountdown <= 0)
            {
                zephCountdown = zephPeriod;
                noiseRng = xorshift (noiseRng);
                zephTarget = uniform (noiseRng);
            }
            zephValue += (zephTarget - zephValue) * zephCoef;

            float white[2];
            noiseRng = xorshift (noiseRng);
            white[0] = uniform (noiseRng);
            noiseRng = xorshift (noiseRng);
            white[1] = uniform (noiseRng);

            // h maps the swell from [-1, 1) into [0, 1). Zeph 0 leaves the gain at 1, while zeph 1
            // with h 0.5 gives 0.25.
            const float h = 0.5f * zephValue + 0.5f;
            swellGain = 1.0f - (1.0f - h * h) * zeph;

            float exc[2];
            for (int c = 0; c < 2; ++c)
            {
                // Noise and wind pass through a one-pole low-pass per channel before the swell is
                // applied.
                colourState[c] += (white[c] * noise + windFrame[c] - colourState[c]) * colourCoef[c];
                exc[c] = colourState[c] * swellGain;
            }
            windMeter = std::max (windMeter, std::abs (exc[0]) + std::abs (exc[1]));
            excL[i] = exc[0];
            excR[i] = exc[1];
            mixL[i] = mixR[i] = 0.0f;
        }

        // Both branches mix every sounding voice and sympathetic string into mixL and mixR.
        if (laneRendering)
        {
            renderStringsInLanes (excL, excR, send, mixL, mixR, n);
        }
        else
        {
            for (auto& v : voices)
                if (v.note >= 0)
                    renderVoiceChunk (v, excL, excR, mixL, mixR, n);

            for (auto& s : sympathetic)
                if (s.note >= 0)
                    renderSympatheticChunk (s, excL, excR, send, mixL, mixR, n);
        }

        if (! outputChunk (mixL, mixR, excL, excR, chunkStart, n, left + chunkStart, right + chunkStart))
        {
            // An overflow (a wind sample of absurd values, say) must not reach the host, whose
            // mix it would poison, nor stay in the strings and filters, where it would keep
            // every later sample non-finite: silence for this chunk, and the engine rings on
            // from clean state.
            std::fill (left + chunkStart, left + chunkStart + n, 0.0f);
            std::fill (right + chunkStart, right + chunkStart + n, 0.0f);
            clearRingingState();
        }
        // The meters keep the peak over the whole block, and the output meter reads the samples
        // after any silencing.
        for (int i = chunkStart; i < chunkStart + n; ++i)
            outputMeter = std::max (outputMeter, std::max (std::abs (left[i]), std::abs (right[i])));
    }

    windPeak = windMeter;
    outputPeak = outputMeter;
}
} // namespace quillane

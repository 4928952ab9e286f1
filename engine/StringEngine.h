#pragma once

#include "engine/FdnReverb.h"
#include "engine/Settings.h"
#include "engine/StringLanes.h"
#include "engine/WaveguideString.h"
#include "processor/VaryEngine.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace ambient
{
class SampleData;
}

namespace quillane
{
/** Below this energy (a voice's or sympathetic string's smoothed |left| + |right|) a string is
    silent: the renderer frees voices by it and the note logic skips silent strings by it, so
    both read this one threshold. */
inline constexpr float audibleEnergy = 0.00001f;

/** One played note: up to three strings, its envelope and, while per-note variation is active,
    its own copy of the settings. */
struct Voice
{
    static constexpr int maxStrings = 3;

    int note = -1; // -1 = free
    int stringCount = 1;
    int silentCount = 0;
    int pendingNote = -1; // takes the voice over when the steal fade ends; -1 = none
    int fadeCounter = 0;
    int fadeLength = 1;
    int clearedBody = -1;
    bool held = false;
    bool pendingHeld = false;
    float pendingVelocity = 1.0f;
    float velocity = 1.0f;
    float energy = 0.0f;
    float releaseDamping = 1.0f;
    uint64_t serial = 0; // smaller = older
    float envelope = 0.0f;
    float attackRate = 0.001f;
    float releaseRate = 0.0001f;
    bool gate = false;
    WaveguideString strings[maxStrings];
    Settings settings;
    qm::vary::Draw draw;
    bool hasDraw = false;

    void clearStrings() noexcept
    {
        for (auto& s : strings)
            s.clear();
    }
};

/** A string that follows one of the last notes played and is driven by the wind alone. */
struct SympatheticString
{
    int note = -1; // -1 = idle
    int pendingNote = -1;
    float level = 0.0f;
    float target = 0.0f;
    float fadeInRate = 0.0001f;
    float fadeOutRate = 0.0002f;
    float energy = 0.0f;
    uint64_t serial = 0;
    WaveguideString string;
};

/** What one voice or sympathetic string does over one render chunk, worked out before its strings
    run: the drive of its strings per sample, the factor on its output per sample (a voice's
    steal fade, a sympathetic string's level) and, on the lane path, where its strings' outputs
    are. Scratch of the render call, audio thread only. */
struct StringChunk
{
    static constexpr int maxChunk = StringLanes::maxChunk;
    enum class Path
    {
        idle, // a free voice or an idle sympathetic string: nothing to do
        bySample, // changes note or may end inside the chunk
        lanes // its strings run in the lanes
    };

    Path path = Path::idle;
    float gain[maxChunk] {};
    float scale[maxChunk] {};
    float damping = 1.0f;
    int quad = 0; // on the lane path: where its strings are
    int lane = 0;
    float out[2][maxChunk] {}; // its contribution to the mix, per channel and sample
};

/** State-variable low-pass of the output's tone control. */
struct ToneFilter
{
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    float ic1 = 0.0f, ic2 = 0.0f;
};

/** The instrument's synthesis engine: 12 voices, 6 sympathetic strings, the wind loop, the
    automatic level, tone filter, reverb and meters. Fixed-size (about 5.5 MB, so never on the
    stack), owned by the processor; after construction only the audio thread touches it, and
    nothing in it allocates, locks or throws once `prepare` has run. */
struct StringEngine
{
    static constexpr int numVoices = 12;
    static constexpr int numSympathetic = 6;
    static constexpr int maxChunk = StringLanes::maxChunk; // samples rendered string by string at a time

    VaryEngine* vary = nullptr;
    std::function<void (Settings&, const qm::vary::Draw&)> settingsCallback;
    uint32_t drawRng = 0x1b873593;
    Settings settings;
    const ambient::SampleData* wind = nullptr; // borrowed for one block; null = no wind
    float sampleRate = 48000.0f;
    Voice voices[numVoices];
    SympatheticString sympathetic[numSympathetic];
    uint64_t noteCounter = 0;
    bool sustain = false;
    int settingsHash = 0;
    double playPos = 0.0;
    double fadePos = 0.0;
    double displayPos = 0.0;
    double loopStart = 0.0;
    double loopLength = 1.0;
    int loopFadeCounter = 0;
    int loopFadeLength = 0;
    float colourState[2] {};
    float colourCoef[2] { 1.0f, 1.0f };
    float dcState[2] {};
    float dcCoef[2] { 1.0f, 1.0f };
    float zephValue = 0.0f;
    float zephTarget = 0.0f;
    float zephCoef = 0.0001f;
    int zephCountdown = 0;
    int zephPeriod = 1000;
    uint32_t noiseRng = 0x7a11b100;
    float swellGain = 1.0f;
    float windPeak = 0.0f;
    float levelFollower = 0.0f;
    float levelGain = 0.5f;
    float followerAttack = 0.001f;
    float followerRelease = 0.0001f;
    float gainDown = 0.004f;
    float gainUp = 0.0002f;
    float energyCoef = 0.0005f;
    ToneFilter toneFilter[2];
    FdnReverb reverb;
    float toneCutoff = 20000.0f;
    float reverbMix = 0.3f;
    float volumeGain = 1.0f;
    float outputPeak = 0.0f;
    bool prepared = false; // the reverb has buffers: rendering is possible
    bool laneRendering = true; // strings run several at a time; false keeps the one-by-one path
    StringChunk voiceChunks[numVoices];
    StringChunk sympatheticChunks[numSympathetic];
    StringLanes lanes;

    //==============================================================================
    // Lifecycle (StringEngine.cpp).

    /** Sizes the reverb, computes the output coefficients for the rate and resets. Allocates:
        never while a block renders. */
    void prepare (float newSampleRate);

    /** Silences every voice, sympathetic string, the level stage and the reverb; tuning, filter
        states, the swell and the wind loop carry on. */
    void reset() noexcept;

    /** Empties everything that carries sound from one sample to the next: every string and its
        energy, the reverb, the colour and tone filters, the DC blocker and the level stage.
        Notes, envelopes, the pedal, tuning, the swell and the wind loop carry on, so a held note
        rings again from silence and the next note plays as usual. */
    void clearRingingState() noexcept;

    //==============================================================================
    // Note handling (StringNotes.cpp).

    /** Applies one MIDI message; reads only the bytes the message has. */
    void handleMidi (const uint8_t* data, int numBytes) noexcept;
    void noteOn (int note, float velocity) noexcept;
    void noteOff (int note) noexcept;
    void setSustain (bool down) noexcept;
    void allNotesOff() noexcept;

    /** Tunes a voice's strings for its note and settings. */
    void setupVoice (Voice& voice) noexcept;
    /** Tunes a sympathetic string for its note from the engine's settings. */
    void tuneSympathetic (SympatheticString& string) noexcept;

    //==============================================================================
    // Rendering (StringRender.cpp).

    /** Writes `count` samples of both channels, overwriting them. */
    void render (float* left, float* right, int count) noexcept;
    void nextWindFrame (float& left, float& right) noexcept;

private:
    int chooseVoice (int note) const noexcept;
    void assignSympathetic (int note) noexcept;
    void startVariation (Voice& voice) noexcept;
    void prepareRender() noexcept;
    int tuningHash() const noexcept;
    void renderVoice (Voice& voice, const float* excitation, float* mix) noexcept;
    void renderSympathetic (SympatheticString& string, const float* excitation, float send, float* mix) noexcept;
    bool voiceNeedsSamples (const Voice& voice, int n) const noexcept;
    void startVoiceChunk (Voice& voice, StringChunk& chunk, int n) noexcept;
    void finishVoiceChunk (Voice& voice, const StringChunk& chunk, const float* sumL, const float* sumR, float* mixL, float* mixR, int n) noexcept;
    void renderVoiceBySample (Voice& voice, const float* excL, const float* excR, float* mixL, float* mixR, int n) noexcept;
    void renderVoiceChunk (Voice& voice, const float* excL, const float* excR, float* mixL, float* mixR, int n) noexcept;
    void startSympatheticChunk (SympatheticString& string, StringChunk& chunk, float send, int n) noexcept;
    void finishSympatheticChunk (SympatheticString& string, const StringChunk& chunk, const float* outL, const float* outR, float* mixL, float* mixR, int n) noexcept;
    void renderSympatheticBySample (SympatheticString& string, const float* excL, const float* excR, float send, float* mixL, float* mixR, int n) noexcept;
    void renderSympatheticChunk (SympatheticString& string, const float* excL, const float* excR, float send, float* mixL, float* mixR, int n) noexcept;
    /** Sample i of a voice's chunk on the fast path, from the sums of its strings. */
    inline void finishVoiceSample (Voice& v, const StringChunk& chunk, int i, float sumL, float sumR, float& mixL, float& mixR) noexcept
    {
        const float vL = sumL * chunk.scale[i], vR = sumR * chunk.scale[i];
        mixL += vL;
        mixR += vR;
        v.energy += (std::abs (vL) + std::abs (vR) - v.energy) * energyCoef;

        if (v.pendingNote < 0 && ! v.gate && v.envelope <= 0.0f && v.energy < audibleEnergy)
            ++v.silentCount; // cannot pass the limit within this chunk
        else if (v.energy >= audibleEnergy)
            v.silentCount = 0;
    }

    /** Sample i of a sympathetic string's chunk on the fast path, from its string's output. */
    inline void finishSympatheticSample (SympatheticString& s, const StringChunk& chunk, int i, float outL, float outR, float& mixL, float& mixR) noexcept
    {
        const float yL = outL * chunk.scale[i], yR = outR * chunk.scale[i];
        mixL += yL;
        mixR += yR;
        s.energy += (std::abs (yL) + std::abs (yR) - s.energy) * energyCoef;
    }

    /** The lane path's mix when some voice or sympathetic string renders sample by sample: each
        contribution in index order. */
    void mixInOrder (const float* excL, const float* excR, float send, float* mixL, float* mixR, int n, const float (*quadOut)[2][maxChunk * StringLanes::width], int voiceQuads) noexcept;
    void renderStringsInLanes (const float* excL, const float* excR, float send, float* mixL, float* mixR, int n) noexcept;
    /** The output stage for n samples from sample `first` of the render call on; writes out[0, n).
        Returns false when a value before the soft clip was not finite (the clip would turn an
        infinity into a plausible 1): something in the engine has overflowed. */
    bool outputChunk (const float* mixL, const float* mixR, const float* excL, const float* excR, int first, int n, float* outL, float* outR) noexcept;
};
} // namespace quillane

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace qm::vary
{
static constexpr int maxParameters = 256;

/** One set of per-parameter offsets in [-1, 1), drawn at a note-on; 0 where no range is set. */
struct Draw
{
    float offsets[maxParameters] {};
};
} // namespace qm::vary

/** Per-note variation: a vary range per continuous parameter (normalised units, 0 to 0.5) and
    the draws that move values inside it.

    The table of parameters is built once on construction and only read afterwards. Ranges are
    written on the message thread (knobs, undo, presets) or a host thread (state restore) and
    read on the audio thread; shownDraw goes the other way, so all of them are atomics. */
class VaryEngine
{
public:
    static constexpr int maxParameters = qm::vary::maxParameters;
    static constexpr float maxRange = 0.5f;
    static constexpr int defaultRateIndex = 13; // "1/1"
    static constexpr int maxRateIndex = 16;

    void rebuildParameters (juce::AudioProcessor& processor);

    int indexOfParameter (const juce::String& id) const;

    /** Fills `out` (256 floats) from the caller's xorshift state; parameters without a range get
        0 and do not advance the generator. Audio thread safe. */
    void drawOffsets (float* out, uint32_t& state) const noexcept;

    /** The plain value of parameter i moved by its range times draw[i]. Audio thread safe. */
    float applyOffset (int i, float plain, const float* draw) const noexcept;
    /** The same for one offset, for callers that hold the draw as atomics. */
    float applyOneOffset (int i, float plain, float offset) const noexcept;

    void readVaryState (const juce::ValueTree& tree);
    void writeVaryState (juce::ValueTree& state) const;
    void countActive();

    int numEntries() const noexcept { return static_cast<int> (parameters.size()); }
    juce::RangedAudioParameter* parameterAt (int i) const noexcept;

    /** Reads a range; 0 outside 0..255. */
    float getRange (int i) const noexcept;
    /** Clamps to 0..maxRange and stores it for a non-empty entry; recounts when it crossed 0. */
    void setRange (int i, float range);
    float getShownOffset (int i) const noexcept;

    std::array<std::atomic<float>, maxParameters> ranges {};
    std::array<std::atomic<float>, maxParameters> shownDraw {};
    std::atomic<int> activeCount { 0 };
    std::atomic<unsigned> countTicket { 0 }; // taken by every countActive call

    /** Test seam: runs inside countActive between counting and publishing the count, on the
        counting thread. Unset in the product. */
    std::function<void()> countedForTest;
    std::atomic<int> rateIndex { defaultRateIndex };

private:
    std::vector<juce::RangedAudioParameter*> parameters; // null: an entry that cannot vary
    juce::BigInteger integerFlags;
};

#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <utility>
#include <vector>

namespace ambient
{
/** One wind sample held in memory: two channels of audio (mono material is duplicated by its
    producer), the rate it was made at, where it came from and a 2048-bin min/max overview for
    drawing.

    Filled on one thread (the loader's, or whichever generates a built-in source), then shared
    through std::shared_ptr and never written again, so any thread may read it; the audio thread
    borrows a plain pointer that the source picker keeps alive. */
class SampleData
{
public:
    static constexpr int overviewSize = 2048;

    juce::AudioBuffer<float> buffer;
    double sampleRate = 44100.0;
    juce::String path; // empty for built-in sources
    juce::String name; // file name without extension, or the built-in source's name
    std::vector<std::pair<float, float>> overview; // (minimum, maximum) of the channel mean

    /** Channel `channel` at the fractional position `position`, wrapped over `length` samples
        (normally the buffer's length), by Catmull-Rom interpolation of the four neighbours: a
        read across the end continues from the start. Whole positions return the samples
        themselves. Silence for fewer than 4 samples, for a channel that does not exist or for a
        position that is not finite. Audio thread safe: no allocation. */
    float readInterpolated (int channel, double position, int length) const noexcept;

    /** Channels 0 and 1 read as readInterpolated reads them, the position worked out once. */
    void readInterpolatedFrame (double position, int length, float& left, float& right) const noexcept;

    /** Fills `overview` with exactly `overviewSize` pairs; every bin covers at least one sample,
        so a short buffer repeats samples across neighbouring bins. Allocates on first use. */
    void buildOverview();
};
} // namespace ambient

/*
 * Builds the eight built-in sources and keeps one shared copy of each. makeBuiltinSource looks in
 * the singleton cache under its mutex, synthesises outside the lock on a miss, then stores
 * whichever record arrives first. synthesiseBuiltinSource seeds a xorshift from the index, lets
 * renderRecipe fill a cleared stereo 48 kHz buffer, then removes DC, fades both ends and
 * normalises before building the overview. Normalising last means the gain is measured on the
 * final, faded shape.
 */
#include "sources/BuiltinSources.h"

#include "sources/BuiltinRecipes.h"
#include "sources/SampleData.h"
#include "sources/SourceIds.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cmath>
#include <mutex>

namespace ambient
{
namespace
{
// The seconds column sets each buffer's length: 12 s gives 12 × 48000 = 576000 frames per channel.
constexpr std::array<BuiltinSourceInfo, numBuiltinSources> table { {
    { "Felt Piano", "Keys", 12 },
    { "Glass Choir", "Voice", 10 },
    { "Rain Garden", "Field", 12 },
    { "Nylon Phrase", "Guitar", 10 },
    { "Bowed Metal", "Metal", 12 },
    { "Breath Flute", "Wind", 10 },
    { "Tape Strings", "Strings", 12 },
    { "Music Box", "Tines", 10 },
} };

constexpr int rainGarden = 2;
constexpr double rainLevel = 0.09; // RMS target of the default wind: its bed is denser
constexpr double otherLevel = 0.12; // RMS target of every other source
constexpr float peakCeiling = 0.89f;
constexpr int maxFadeSamples = 960; // 20 ms at 48 kHz

int clampIndex (int index)
{
    return juce::jlimit (0, numBuiltinSources - 1, index);
}

void removeDc (juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        auto* samples = buffer.getWritePointer (c);
        double sum = 0.0;
        for (int i = 0; i < n; ++i)
            sum += samples[i];
        // max(n, 1) keeps an empty buffer from dividing by zero.
        const auto mean = static_cast<float> (sum / std::max (n, 1));
        for (int i = 0; i < n; ++i)
            samples[i] -= mean;
    }
}

void fadeEnds (juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    // At most a quarter of the buffer per ramp, so the head and tail ramps never overlap; at i = 0
    // the gain is 0, so the first and last samples become exactly 0.
    const int fade = std::min (n / 4, maxFadeSamples);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        auto* samples = buffer.getWritePointer (c);
        for (int i = 0; i < fade; ++i)
        {
            const float gain = static_cast<float> (i) / static_cast<float> (fade);
            samples[i] *= gain;
            samples[n - 1 - i] *= gain;
        }
    }
}

void normalise (juce::AudioBuffer<float>& buffer, double targetRms)
{
    const int n = buffer.getNumSamples();
    float peak = 0.0f;
    double rmsSum = 0.0;

    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        const auto* samples = buffer.getReadPointer (c);
        double squares = 0.0;
        for (int i = 0; i < n; ++i)
        {
            peak = std::max (peak, std::abs (samples[i]));
            squares += static_cast<double> (samples[i]) * samples[i];
        }
        // Each channel's RMS is taken separately and then averaged across channels.
        rmsSum += std::sqrt (squares / std::max (n, 1));
    }

    const double rms = rmsSum / buffer.getNumChannels();
    // A near-silent buffer is left as it is rather than being boosted by a huge gain.
    if (peak > 0.000001f && rms > 0.0000001)
        buffer.applyGain (static_cast<float> (std::min (targetRms / rms, static_cast<double> (peakCeiling / peak))));
}

/** The synthesised sources, shared by every instance. A DeletedAtShutdown singleton: JUCE's
    shutdown (the last plug-in instance going, or the end of a test run) releases the buffers
    before its leak checks run; a source asked for after that is made again. */
class Cache final : public juce::DeletedAtShutdown
{
public:
    // Clearing the instance lets a later getInstance build a fresh cache.
    ~Cache() override { clearSingletonInstance(); }

    std::mutex mutex;
    std::array<std::shared_ptr<SampleData>, numBuiltinSources> entries;

    JUCE_DECLARE_SINGLETON (Cache, false)
};

JUCE_IMPLEMENT_SINGLETON (Cache)
} // namespace

const BuiltinSourceInfo& builtinSourceInfo (int index)
{
    return table[static_cast<size_t> (clampIndex (index))];
}

std::shared_ptr<SampleData> synthesiseBuiltinSource (int index)
{
    index = clampIndex (index);
    const auto& info = table[static_cast<size_t> (index)];

    // Each index gets its own seed; the check keeps xorshift out of the all-zero state, which
    // would only ever produce 0.
    auto seed = static_cast<uint32_t> (index) * 7919u + 0x51ED0000u;
    builtin::Xorshift rng { seed != 0 ? seed : 1u };

    auto data = std::make_shared<SampleData>();
    data->buffer.setSize (2, static_cast<int> (info.seconds * builtin::rate));
    data->buffer.clear();

    builtin::renderRecipe (index, data->buffer, rng);
    removeDc (data->buffer);
    fadeEnds (data->buffer);
    normalise (data->buffer, index == rainGarden ? rainLevel : otherLevel);

    data->sampleRate = builtin::rate;
    data->name = info.name;
    data->buildOverview();
    return data;
}

std::shared_ptr<SampleData> makeBuiltinSource (int index)
{
    index = clampIndex (index);
    const auto slot = static_cast<size_t> (index);

    {
        auto& shared = *Cache::getInstance();
        const std::lock_guard<std::mutex> lock (shared.mutex);
        // A hit returns the shared record without synthesising.
        if (auto existing = shared.entries[slot])
            return existing;
    }

    // Seconds of work: never under the lock, so other sources stay available meanwhile.
    auto made = synthesiseBuiltinSource (index);

    auto& shared = *Cache::getInstance();
    const std::lock_guard<std::mutex> lock (shared.mutex);
    // Another caller may have stored its record meanwhile; keeping that one means every caller
    // shares a single record, and this one is dropped.
    if (shared.entries[slot] == nullptr)
        shared.entries[slot] = std::move (made);
    return shared.entries[slot];
}
} // namespace ambient

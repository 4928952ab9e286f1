// Prints what the string engine costs, measured through the instrument's processBlock:
//   - CPU milliseconds per second of audio (and the real-time factor) at 48 kHz, 128-sample
//     blocks, 12 voices held on the three-string course, all six sympathetic strings tuned and
//     the reverb on, for each body;
//   - the worst 32-sample block, as a fraction of the block's duration, when a 12-note chord
//     arrives in one block and when controller 120 silences 12 ringing voices.
// Goal: under 40 ms of CPU per second of audio, worst block under 25 %.
#include "engine/QuillaneProcessor.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int steadyBlock = 128;
constexpr int burstBlock = 32;
constexpr double warmUpSeconds = 2.0;
constexpr double measuredSeconds = 4.0;
constexpr int steadyRuns = 5; // the machine may be shared: the best run is the engine's own cost
constexpr int trials = 7;

double threadSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + 1.0e-9 * static_cast<double> (t.tv_nsec);
}

struct Instrument
{
    std::unique_ptr<quillane::QuillaneProcessor> processor = std::make_unique<quillane::QuillaneProcessor>();
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;

    Instrument (int blockSize, const char* body)
    {
        processor->setRateAndBufferSizeDetails (rate, blockSize);
        processor->prepareToPlay (rate, blockSize);
        buffer.setSize (2, blockSize);
        midi.ensureSize (1024);
        set ("body", body);
        set ("course", "Fifth");
        set ("space", "40");
    }

    void set (const char* id, const char* text)
    {
        auto* parameter = processor->getParameterState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->getValueForText (text));
    }

    /** One block; returns its CPU time in seconds. */
    double block()
    {
        const double start = threadSeconds();
        processor->processBlock (buffer, midi);
        const double elapsed = threadSeconds() - start;
        midi.clear();
        return elapsed;
    }

    double run (double seconds)
    {
        const int blocks = static_cast<int> (seconds * rate / buffer.getNumSamples());
        double total = 0.0;
        for (int i = 0; i < blocks; ++i)
            total += block();
        return total;
    }

    void chord (int lowest)
    {
        for (int i = 0; i < 12; ++i)
            midi.addEvent (juce::MidiMessage::noteOn (1, lowest + i * 2, static_cast<juce::uint8> (100)), i);
    }
};

/** The worst block of the 100 ms that start with the block holding the event. */
double worstBlockFraction (const char* body, bool allSoundOff)
{
    Instrument instrument (burstBlock, body);
    instrument.chord (40);
    instrument.run (warmUpSeconds);

    if (allSoundOff)
        instrument.midi.addEvent (juce::MidiMessage::allSoundOff (1), 5);
    else
        instrument.chord (65); // twelve new notes steal the twelve ringing voices

    double worst = 0.0;
    for (int i = 0; i < static_cast<int> (0.1 * rate / burstBlock); ++i)
        worst = std::max (worst, instrument.block());
    return worst / (burstBlock / rate);
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::ScopedNoDenormals noDenormals;
    const char* bodies[] = { "String", "Tube", "Bar" };

    std::printf ("48 kHz stereo, %d-sample blocks, 12 voices on the Fifth course, 6 sympathetic strings, reverb on\n",
                 steadyBlock);
    for (const char* body : bodies)
    {
        Instrument instrument (steadyBlock, body);
        instrument.chord (40);
        instrument.run (warmUpSeconds);
        std::vector<double> msPerSecond;
        for (int r = 0; r < steadyRuns; ++r)
            msPerSecond.push_back (1000.0 * instrument.run (measuredSeconds) / measuredSeconds);
        const double best = *std::min_element (msPerSecond.begin(), msPerSecond.end());
        std::printf ("  %-6s  %6.2f ms CPU per second of audio (median of %d runs %6.2f)   real-time factor %6.1f x\n",
                     body, best, steadyRuns, median (msPerSecond), 1000.0 / best);
    }

    std::printf ("worst %d-sample block within 100 ms of the event, as a fraction of the block (median and max of %d)\n",
                 burstBlock, trials);
    for (const char* body : bodies)
    {
        for (bool allSoundOff : { false, true })
        {
            std::vector<double> fractions;
            for (int t = 0; t < trials; ++t)
                fractions.push_back (worstBlockFraction (body, allSoundOff));
            std::printf ("  %-6s  %-32s  %6.1f %%   max %6.1f %%\n", body,
                         allSoundOff ? "controller 120 on 12 voices" : "12-note chord in one block", 100.0 * median (fractions),
                         100.0 * *std::max_element (fractions.begin(), fractions.end()));
        }
    }
    return 0;
}

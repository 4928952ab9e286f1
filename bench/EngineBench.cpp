// Prints what the string engine costs, measured through the instrument's processBlock:
//   - CPU milliseconds per second of audio (and the real-time factor) at 48 kHz, 128-sample
//     blocks, 1, 4 and 12 voices held on the three-string course, all six sympathetic strings
//     tuned and the reverb on, for each body, with the strings in lanes and one by one;
//   - the worst 32-sample block of every trial on a fresh instance, as a fraction of the block's
//     duration: the first 12-note chord and the seconds after it, then a 12-note chord arriving
//     in one block, or controller 120 silencing 12 ringing voices.
// Goal: under 20 ms of CPU per second of audio at 12 notes (half the cost before the strings ran
// in lanes), the worst block of every trial under 25 %.
#include "engine/QuillaneProcessor.h"

#include "ThreadTime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

struct Instrument
{
    std::unique_ptr<quillane::QuillaneProcessor> processor = std::make_unique<quillane::QuillaneProcessor>();
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;

    Instrument (int blockSize, const char* body, bool laneRendering = true)
    {
        processor->getEngine().laneRendering = laneRendering;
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
        const double start = bench::threadSeconds();
        processor->processBlock (buffer, midi);
        const double elapsed = bench::threadSeconds() - start;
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

    void chord (int lowest, int notes = 12)
    {
        for (int i = 0; i < notes; ++i)
            midi.addEvent (juce::MidiMessage::noteOn (1, lowest + i * 2, static_cast<juce::uint8> (100)), i);
    }
};

/** The worst block of a whole trial on a fresh instance, as a fraction of the block's duration:
    the first chord into the new engine, two seconds of it ringing, then the event and 100 ms
    after it. The first blocks are where memory the engine has never touched gets written. */
struct TrialWorst
{
    double firstChord = 0.0, event = 0.0;
};

TrialWorst worstBlockFractions (const char* body, bool allSoundOff)
{
    Instrument instrument (burstBlock, body);
    TrialWorst worst;
    const double blockSeconds = burstBlock / rate;

    instrument.chord (40);
    const int warmUpBlocks = static_cast<int> (warmUpSeconds * rate / burstBlock);
    for (int i = 0; i < warmUpBlocks; ++i)
        worst.firstChord = std::max (worst.firstChord, instrument.block() / blockSeconds);

    if (allSoundOff)
        instrument.midi.addEvent (juce::MidiMessage::allSoundOff (1), 5);
    else
        instrument.chord (65); // twelve new notes steal the twelve ringing voices

    for (int i = 0; i < static_cast<int> (0.1 * rate / burstBlock); ++i)
        worst.event = std::max (worst.event, instrument.block() / blockSeconds);
    return worst;
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

struct SteadyCost
{
    double best = 0.0;
    double median = 0.0;
};

/** CPU milliseconds per second of audio with `notes` held and all six sympathetic strings tuned:
    six notes released as they start (they never sound, and their voices are free again long
    before the measurement) tune the strings the held notes do not take. */
SteadyCost steadyCost (const char* body, int notes, bool laneRendering)
{
    Instrument instrument (steadyBlock, body, laneRendering);
    for (int i = 0; i < 6; ++i)
    {
        instrument.midi.addEvent (juce::MidiMessage::noteOn (1, 70 + i * 2, static_cast<juce::uint8> (100)), 0);
        instrument.midi.addEvent (juce::MidiMessage::noteOff (1, 70 + i * 2), 0);
    }
    instrument.chord (40, notes);
    instrument.run (warmUpSeconds);

    std::vector<double> msPerSecond;
    for (int r = 0; r < steadyRuns; ++r)
        msPerSecond.push_back (1000.0 * instrument.run (measuredSeconds) / measuredSeconds);
    return { *std::min_element (msPerSecond.begin(), msPerSecond.end()), median (msPerSecond) };
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::ScopedNoDenormals noDenormals;
    const char* bodies[] = { "String", "Tube", "Bar" };

    if (argc == 4)
    {
        // One steady case alone, for a profiler: BODY NOTES lanes|scalar
        const auto cost = steadyCost (argv[1], std::atoi (argv[2]), std::strcmp (argv[3], "scalar") != 0);
        std::printf ("%s, %s notes, %s: %.2f ms CPU per second of audio (median %.2f)\n", argv[1], argv[2], argv[3], cost.best, cost.median);
        return 0;
    }

    std::printf ("48 kHz stereo, %d-sample blocks, voices on the Fifth course, 6 sympathetic strings, reverb on\n",
                 steadyBlock);
    std::printf ("CPU ms per second of audio, best of %d runs (median)\n", steadyRuns);
    std::printf ("  body    notes   strings in lanes     one by one   lanes/one by one   real-time factor\n");
    for (const char* body : bodies)
    {
        for (int notes : { 1, 4, 12 })
        {
            const auto lanes = steadyCost (body, notes, true);
            const auto scalar = steadyCost (body, notes, false);
            std::printf ("  %-6s  %5d   %6.2f (%6.2f)   %6.2f (%6.2f)   %15.2f   %12.1f x\n", body, notes, lanes.best, lanes.median, scalar.best, scalar.median, lanes.best / scalar.best, 1000.0 / lanes.best);
        }
    }

    std::printf ("worst %d-sample block, as a fraction of the block, in each of %d trials on a fresh instance:\n"
                 "the first 12-note chord and the 2 s after it, then the event and the 100 ms after it\n",
                 burstBlock,
                 trials);
    double worstOfAll = 0.0;
    for (const char* body : bodies)
    {
        for (bool allSoundOff : { false, true })
        {
            std::vector<double> first, event;
            for (int t = 0; t < trials; ++t)
            {
                const auto w = worstBlockFractions (body, allSoundOff);
                first.push_back (w.firstChord);
                event.push_back (w.event);
            }
            const auto maxFirst = *std::max_element (first.begin(), first.end());
            const auto maxEvent = *std::max_element (event.begin(), event.end());
            worstOfAll = std::max ({ worstOfAll, maxFirst, maxEvent });
            std::printf ("  %-6s  first chord  median %6.1f %%  max %6.1f %%   %-32s  median %6.1f %%  max %6.1f %%\n", body, 100.0 * median (first), 100.0 * maxFirst, allSoundOff ? "controller 120 on 12 voices" : "12-note chord stealing 12 voices", 100.0 * median (event), 100.0 * maxEvent);
        }
    }
    std::printf ("worst block of every trial: %.1f %% of the block (goal: under 25 %%)\n", 100.0 * worstOfAll);
    return 0;
}

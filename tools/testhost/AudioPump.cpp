/*
 * Plays a hosted plug-in instance in real time on its own thread. start launches run, which
 * renders one block per block length against the high-resolution clock; stop, which the destructor
 * also calls, waits up to two seconds for the thread to end. For each block, renderBlock gathers
 * the script's MIDI, splitting it where the loop wraps, processes the block, and folds its peak,
 * its non-finite count and a block count into atomics that getFigures and resetFigures use from
 * another thread.
 */
#include "AudioPump.h"

#include <cmath>

namespace zeph
{
// loopSamples is never shorter than one block, so a block wraps at most once; for example, 0.005 s
// at 48 kHz with 512-sample blocks gives 512 rather than 240.
AudioPump::AudioPump (juce::AudioPluginInstance& i, double rate, int block, MidiScript s, double loopSeconds)
    : juce::Thread ("zeph-host audio"),
      instance (i),
      sampleRate (rate),
      blockSize (block),
      script (std::move (s)),
      loopSamples (juce::jmax<int64_t> (block, static_cast<int64_t> (loopSeconds * rate)))
{
}

AudioPump::~AudioPump()
{
    stop();
}

void AudioPump::start()
{
    startThread (juce::Thread::Priority::high);
}

void AudioPump::stop()
{
    stopThread (2000);
}

AudioPump::Figures AudioPump::getFigures() const
{
    return { blocks.load(), peak.load(), nonFinite.load() };
}

void AudioPump::resetFigures()
{
    blocks = 0;
    peak = 0.0f;
    nonFinite = 0;
}

void AudioPump::run()
{
    // At least two channels, so an instance that reports fewer outputs still processes a stereo
    // buffer.
    const int channels = juce::jmax (2, instance.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    wrapped.ensureSize (4096);

    const double blockMs = 1000.0 * blockSize / sampleRate;
    auto due = juce::Time::getMillisecondCounterHiRes();

    while (! threadShouldExit())
    {
        renderBlock (buffer, midi);

        due += blockMs;
        const auto now = juce::Time::getMillisecondCounterHiRes();
        // Deadlines accumulate from the start time, so the fractional milliseconds that wait drops
        // (512 samples at 48 kHz is about 10.67 ms) do not add up to drift.
        if (due > now)
            wait (static_cast<int> (due - now));
        else
            due = now; // fell behind (a loaded machine): carry on from now rather than catch up in a burst
    }
}

void AudioPump::renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    buffer.clear();
    midi.clear();

    // The script repeats: split the block where the loop wraps.
    const auto inLoop = position % loopSamples;
    // With loopSamples 1000, position 1920 and a 256-sample block: inLoop is 920 and first is 80,
    // so 80 samples take the loop's last events and the remaining 176 take its first events,
    // offset by 80.
    const auto first = static_cast<int> (juce::jmin<int64_t> (blockSize, loopSamples - inLoop));
    script.eventsInBlock (inLoop, first, sampleRate, midi);
    if (first < blockSize)
    {
        wrapped.clear();
        script.eventsInBlock (0, blockSize - first, sampleRate, wrapped);
        midi.addEvents (wrapped, 0, -1, first);
    }

    instance.processBlock (buffer, midi);
    position += blockSize;

    float blockPeak = 0.0f;
    int64_t bad = 0;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < blockSize; ++i)
        {
            const auto sample = buffer.getSample (c, i);
            // Non-finite samples are counted but kept out of the peak, so a NaN cannot hide the
            // real level.
            if (! std::isfinite (sample))
                ++bad;
            else
                blockPeak = juce::jmax (blockPeak, std::abs (sample));
        }

    if (blockPeak > peak.load (std::memory_order_relaxed))
        peak.store (blockPeak, std::memory_order_relaxed);
    nonFinite.fetch_add (bad, std::memory_order_relaxed);
    blocks.fetch_add (1, std::memory_order_relaxed);
}
} // namespace zeph

/*
 * Every 1/30 s of audio, while an editor is open, the audio thread copies the engine's ringing
 * voices, sympathetic strings and wind-loop positions into a frame. It publishes that frame
 * through the three-slot exchange. The message thread swaps in the newest frame only when the
 * fresh bit is set.
 */
#include "engine/DisplayFrame.h"

#include "engine/StringEngine.h"
#include "sources/SampleData.h"

#include <algorithm>
#include <cmath>

namespace quillane
{
void DisplayFrameBuffer::writeAfterBlock (const StringEngine& engine, int numSamples) noexcept
{
    // With no editor open, the countdown stays frozen and nothing is written.
    if (editorCount.load (std::memory_order_relaxed) <= 0)
        return;

    samplesToNextFrame -= numSamples;
    if (samplesToNextFrame > 0)
        return;

    // The countdown is reset rather than carried over, so any overshoot is dropped. At 48000 Hz it
    // is 1600 samples.
    samplesToNextFrame = static_cast<int> (frameClockRate / framesPerSecond);

    auto& frame = frameToWrite();
    frame.count = 0;

    // Entries past maxEntries are dropped, and voices are added before sympathetic strings.
    auto add = [&frame] (int note, uint8_t kind, float energy) {
        if (frame.count < DisplayFrame::maxEntries)
            frame.entries[frame.count++] = { static_cast<uint8_t> (note), kind, energy };
    };

    for (const auto& v : engine.voices)
        if (v.note >= 0)
            add (v.note, DisplayEntry::playedVoice, v.energy);

    for (const auto& s : engine.sympathetic)
        if (s.note >= 0)
            add (s.note, DisplayEntry::sympatheticString, s.energy);

    const int windLength = engine.wind != nullptr ? engine.wind->buffer.getNumSamples() : 0;
    // A floor of 1 avoids dividing by zero when there is no wind. The loop end is capped at 1.
    const double length = std::max (windLength, 1);
    frame.playPos = static_cast<float> (std::fmod (engine.displayPos, length) / length);
    frame.loopStart = static_cast<float> (engine.loopStart / length);
    frame.loopEnd = static_cast<float> (std::min ((engine.loopStart + engine.loopLength) / length, 1.0));
    frame.zephLevel = engine.swellGain;
    frame.windPeak = engine.windPeak;
    frame.outputPeak = engine.outputPeak;

    frame.sequence = ++sequence;
    publish();
}

void DisplayFrameBuffer::publish() noexcept
{
    // Release: the frame just written travels with its index. Acquire: the buffer handed back
    // is one the reader has finished with.
    writeIndex = shared.exchange (writeIndex | freshBit, std::memory_order_acq_rel) & indexMask;
}

const DisplayFrame& DisplayFrameBuffer::takeFrame() noexcept
{
    // A relaxed peek skips the exchange when nothing new is there. The exchange gives back the
    // reader's old slot with the fresh bit clear.
    if ((shared.load (std::memory_order_relaxed) & freshBit) != 0)
        readIndex = shared.exchange (readIndex, std::memory_order_acq_rel) & indexMask;

    return frames[readIndex];
}
} // namespace quillane

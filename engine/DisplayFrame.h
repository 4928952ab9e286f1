#pragma once

#include <atomic>
#include <cstdint>

namespace quillane
{
struct StringEngine;

/** One ringing string as the live views show it. */
struct DisplayEntry
{
    /** What rings (`kind`); played voices sort before sympathetic strings of the same note. */
    enum Kind : uint8_t
    {
        playedVoice = 0,
        sympatheticString = 1,
    };

    uint8_t note = 0;
    uint8_t kind = 0; // a Kind, playedVoice by default (a named initialiser makes GCC 12 reject `frame = {}`)
    float energy = 0.0f;
};

/** A picture of the engine for the editor's live views; positions are fractions of the sample. */
struct DisplayFrame
{
    static constexpr int maxEntries = 42;

    uint64_t sequence = 0; // 1 for the first frame written, never 0 once written
    int count = 0;
    DisplayEntry entries[maxEntries] {};
    float playPos = 0.0f;
    float loopStart = 0.0f;
    float loopEnd = 0.0f;
    float zephLevel = 0.0f;
    float windPeak = 0.0f;
    float outputPeak = 0.0f;
};

/** Lock-free triple buffer from the audio thread (one writer) to the message thread (the
    views). `shared` holds the middle buffer's index in its low two bits and `freshBit` while it
    holds a frame the reader has not taken; writeIndex belongs to the writer, readIndex to the
    readers. Both exchanges are acquire-release, so a frame's contents travel with its index
    whichever way the buffer goes. */
struct DisplayFrameBuffer
{
    static constexpr int freshBit = 4;
    static constexpr int indexMask = 3;
    static constexpr int framesPerSecond = 30;

    DisplayFrame frames[3] {};
    std::atomic<int> shared { 1 };
    int writeIndex = 0;
    int readIndex = 2;
    std::atomic<int> editorCount { 0 }; // raised and lowered by editors on the message thread
    int samplesToNextFrame = 0;
    uint64_t sequence = 0;
    double frameClockRate = 48000.0;

    /** Audio thread, after a block of `numSamples`: publishes a picture of the engine when one
        is due and an editor is open. */
    void writeAfterBlock (const StringEngine& engine, int numSamples) noexcept;

    /** Writer side: the buffer to fill next, then publish it. */
    DisplayFrame& frameToWrite() noexcept { return frames[writeIndex]; }
    void publish() noexcept;

    /** Reader side (message thread): the newest published frame; the same one again when
        nothing new arrived. */
    const DisplayFrame& takeFrame() noexcept;
};
} // namespace quillane

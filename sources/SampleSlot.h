#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <vector>

namespace ambient
{
class SampleData;

/** A sample taken out of the slot, kept alive until no audio block can still be reading it. */
struct RetiredSample
{
    std::shared_ptr<SampleData> data;
    juce::uint32 retiredAtMs = 0;
    juce::uint64 blockCountAtRetire = 0;
};

/** The published sample. The audio thread adds one to `blockCounter` at the start of each block
    and then loads `audioData` once for the whole block; it never frees a sample. `set` and the
    owning members belong to the message thread, which alone frees replaced samples. */
struct SampleSlot
{
    /** Milliseconds since which a replaced sample must have been retired, as well as two blocks
        begun, before it may be freed: the block that held the old pointer has ended by then. */
    static constexpr juce::uint32 retireAfterMs = 3000;
    static constexpr juce::uint64 retireAfterBlocks = 2;

    std::atomic<const SampleData*> audioData { nullptr }; // release store here, acquire load on the audio thread
    std::atomic<juce::uint64> blockCounter { 0 };
    std::shared_ptr<SampleData> current;
    std::vector<RetiredSample> retired;

    /** The millisecond clock of the retirement rule; tests may replace it. */
    juce::uint32 (*clock)() = &juce::Time::getMillisecondCounter;

    /** Publishes `data` (null for no sample), retires the previous one and frees the retired
        samples that the rule allows. Message thread. */
    void set (std::shared_ptr<SampleData> data);

    /** The audio thread's per-block read: counts the block, then returns the pointer to use. */
    const SampleData* beginBlock() noexcept
    {
        blockCounter.fetch_add (1, std::memory_order_acq_rel);
        return audioData.load (std::memory_order_acquire);
    }
};
} // namespace ambient

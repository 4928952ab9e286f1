/*
 * Publishes a new sample to the audio thread and frees a replaced sample only after both the time
 * rule and the block-count rule show that no audio block can still hold its pointer.
 */
#include "sources/SampleSlot.h"

#include "sources/SampleData.h"

#include <algorithm>

namespace ambient
{
void SampleSlot::set (std::shared_ptr<SampleData> data)
{
    const auto now = clock();
    const auto blocks = blockCounter.load (std::memory_order_acquire);

    // A null current is not retired. Each entry records the clock and the block count taken before
    // the new pointer was stored.
    if (current != nullptr)
        retired.push_back ({ std::move (current), now, blocks });

    current = std::move (data);
    audioData.store (current.get(), std::memory_order_release);

    // Sampled after the store: blocks counted from here on began with the new pointer in place.
    const auto now2 = clock();
    const auto blocks2 = blockCounter.load (std::memory_order_acquire);

    retired.erase (std::remove_if (retired.begin(), retired.end(), [now2, blocks2] (const RetiredSample& r) {
                       // The unsigned subtraction keeps the age right across a wrap of the
                       // counter. For example, a sample retired at 1000 ms and block 10 is freed
                       // at 4001 ms and block 12.
                       return static_cast<juce::uint32> (now2 - r.retiredAtMs) > retireAfterMs
                              && blocks2 - r.blockCountAtRetire >= retireAfterBlocks;
                   }),
                   retired.end());
}
} // namespace ambient

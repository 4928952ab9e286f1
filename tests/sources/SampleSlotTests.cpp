#include "FakeClock.h"

#include "sources/SampleData.h"
#include "sources/SampleSlot.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace ambient;

using fixtures::fakeClock;
using fixtures::fakeNow;

std::shared_ptr<SampleData> sample (float value)
{
    auto data = std::make_shared<SampleData>();
    data->buffer.setSize (2, 16);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (data->buffer.getWritePointer (c), value, 16);
    return data;
}

struct SlotFixture : ::testing::Test
{
    SampleSlot slot;
    SlotFixture()
    {
        slot.clock = &fakeClock;
        fakeNow = 1000;
    }
};

TEST_F (SlotFixture, PublishesThePointerAndKeepsReplacedSamplesUntilTimeAndBlocksHavePassed)
{
    auto first = sample (1.0f);
    std::weak_ptr<SampleData> firstAlive = first;
    slot.set (std::move (first));
    EXPECT_EQ (slot.beginBlock(), firstAlive.lock().get());

    slot.set (sample (2.0f)); // replaces the first at t = 1000, block 1
    ASSERT_EQ (slot.retired.size(), 1u);

    struct Step
    {
        juce::uint32 advanceMs;
        int blocks;
        bool firstFreed;
    };
    const Step steps[] = {
        { 3001, 0, false }, // old enough in time, but no block has begun since
        { 0, 1, false }, // one block only
        { 0, 1, true }, // two blocks and over 3000 ms: freed
    };
    for (const auto& s : steps)
    {
        fakeNow += s.advanceMs;
        for (int b = 0; b < s.blocks; ++b)
            slot.beginBlock();
        slot.set (slot.current); // republishing is the only moment retired samples are purged
        EXPECT_EQ (firstAlive.expired(), s.firstFreed);
    }
}

TEST_F (SlotFixture, ExactlyThreeSecondsIsNotEnoughAndTheClockMayWrap)
{
    fakeNow = 0xffffff00u; // just before the 32-bit millisecond counter wraps
    auto first = sample (1.0f);
    std::weak_ptr<SampleData> firstAlive = first;
    slot.set (std::move (first));
    slot.set (sample (2.0f));
    slot.beginBlock();
    slot.beginBlock();

    fakeNow += 3000;
    slot.set (slot.current);
    EXPECT_FALSE (firstAlive.expired());

    fakeNow += 1;
    slot.set (slot.current);
    EXPECT_TRUE (firstAlive.expired());
}

TEST_F (SlotFixture, TwoReplacementsWithinTheWindowKeepBothOldSamples)
{
    slot.set (sample (1.0f));
    slot.set (sample (2.0f));
    fakeNow += 1000;
    slot.set (sample (3.0f));
    EXPECT_EQ (slot.retired.size(), 2u);

    slot.beginBlock();
    slot.beginBlock();
    fakeNow += 2500; // the first is 3500 ms old, the second 2500 ms
    slot.set (sample (4.0f));
    ASSERT_EQ (slot.retired.size(), 2u);
    EXPECT_EQ (slot.retired[0].data->buffer.getSample (0, 0), 2.0f);
    EXPECT_EQ (slot.retired[1].data->buffer.getSample (0, 0), 3.0f);
}

TEST (SampleSlot, AnAudioThreadNeverReadsAFreedSample)
{
    // A block of the audio thread holds its pointer for a while; the message thread swaps
    // samples as fast as the audio thread begins blocks, its clock moving 5 ms a swap. Every
    // value read must be from a live sample, and only the samples replaced in the last 3000 ms
    // may be left once the swaps are done.
    SampleSlot slot;
    slot.clock = &fakeClock;
    fakeNow = 1000;
    std::atomic<bool> running { true };
    std::atomic<int> badReads { 0 };

    slot.set (sample (1.0f));
    std::thread audio ([&] {
        while (running)
        {
            if (const auto* data = slot.beginBlock())
                for (int i = 0; i < 200; ++i)
                    if (data->buffer.getNumChannels() != 2 || data->buffer.getSample (1, i % 16) < 1.0f)
                        badReads++;
        }
    });

    constexpr int swaps = 1000;
    constexpr juce::uint32 msPerSwap = 5;
    for (int i = 0; i < swaps; ++i)
    {
        fakeNow += msPerSwap;
        slot.set (sample (2.0f + static_cast<float> (i)));

        // However busy the machine, a block begins with this sample before the next swap.
        const auto blocks = slot.blockCounter.load();
        while (slot.blockCounter.load() == blocks)
            std::this_thread::yield();
    }
    running = false;
    audio.join();

    EXPECT_EQ (badReads.load(), 0);
    EXPECT_EQ (slot.retired.size(), static_cast<size_t> (SampleSlot::retireAfterMs / msPerSwap + 1))
        << "the samples replaced within the last 3000 ms are kept, every older one is freed";
}
} // namespace

// The count of active vary ranges when a knob's edit on the message thread and a state restore on
// a host thread recount at the same time.
#include "processor/BaseProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
struct ManyRangesProcessor : ambient::BaseProcessor
{
    static constexpr int numFloats = 200;

    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        for (int i = 0; i < numFloats; ++i)
            l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "p" + juce::String (i), 1 }, "P", 0.0f, 1.0f, 0.5f));
        return l;
    }

    ManyRangesProcessor() : BaseProcessor (layout(), "tagline", 0xff000000, {}, 1.0) {}
    void prepareToPlay (double, int) override {}
    void renderBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
};

int actualCount (const VaryEngine& vary)
{
    int active = 0;
    for (int i = 0; i < vary.numEntries(); ++i)
        active += vary.getRange (i) > 0.0f ? 1 : 0;
    return active;
}

// Both threads wait here, then start their step together.
struct StartLine
{
    std::atomic<int> round { 0 }, arrived { 0 };

    void meet (int r, int parties)
    {
        if (arrived.fetch_add (1) + 1 == parties * (r + 1))
            round.store (r + 1);
        while (round.load() <= r)
            std::this_thread::yield();
    }
};

TEST (VaryActiveCount, ACountOvertakenByARestoreIsDoneAgain)
{
    // The knob's count has read the ranges and is about to publish when a host thread restores a
    // state and publishes its own count: the knob's stale count must not be the one left.
    ManyRangesProcessor processor;
    auto& vary = processor.getVary();
    juce::ValueTree full ("VARY");
    for (int i = 1; i < ManyRangesProcessor::numFloats; ++i)
        full.setProperty ("p" + juce::String (i), 0.25, nullptr);

    std::atomic<bool> knobCounted { false }, restored { false };
    const auto knobThread = std::this_thread::get_id();
    vary.countedForTest = [&] {
        if (std::this_thread::get_id() == knobThread && ! knobCounted.exchange (true))
            while (! restored.load())
                std::this_thread::yield();
    };

    std::thread host ([&] {
        while (! knobCounted.load())
            std::this_thread::yield();
        vary.readVaryState (full);
        restored.store (true);
    });

    vary.setRange (0, 0.3f); // crosses zero: counts 1 before the restore lands
    host.join();
    vary.countedForTest = nullptr;

    EXPECT_EQ (actualCount (vary), ManyRangesProcessor::numFloats - 1);
    EXPECT_EQ (vary.activeCount.load(), actualCount (vary));
}

TEST (VaryActiveCount, AKnobEditRacingAStateRestoreLeavesTheRightCount)
{
    ManyRangesProcessor processor;
    auto& vary = processor.getVary();

    // The host alternates between a state with every range set but the first and one with none.
    juce::ValueTree full ("VARY"), empty ("VARY");
    for (int i = 1; i < ManyRangesProcessor::numFloats; ++i)
        full.setProperty ("p" + juce::String (i), 0.25, nullptr);

    constexpr int rounds = 5000;
    StartLine start, finish;
    int wrong = 0;

    std::thread host ([&] {
        for (int r = 0; r < rounds; ++r)
        {
            start.meet (r, 2);
            vary.readVaryState (r % 2 == 0 ? full : empty);
            finish.meet (r, 2);
        }
    });

    for (int r = 0; r < rounds; ++r)
    {
        start.meet (r, 2);
        vary.setRange (0, (r / 2) % 2 == 0 ? 0.3f : 0.0f); // the first range crosses zero each time it changes
        finish.meet (r, 2);
        if (vary.activeCount.load() != actualCount (vary))
            ++wrong;
    }
    host.join();

    EXPECT_EQ (wrong, 0) << "of " << rounds << " rounds";
}
} // namespace

// When the processor's notifications reach the host. On the message thread never from inside a
// call the host is making (a host may hold a lock across its call that its own handler of the
// notification takes again), but once the call has returned, with the flags of what changed. On
// a host's own thread at once, on that thread: JUCE's message thread is then its own, not one the
// host owns.
#include "processor/ProcessorTestSupport.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace
{
/** The host's side of JUCE's client: every audioProcessorChanged, the thread it came on, and how
    many came while the host's own call was still running. */
struct HostSide : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (insideHostCall)
            ++arrivedInside;
        arrived.push_back (details);
        arrivedOn.push_back (std::this_thread::get_id());
    }

    template <typename Call>
    void calls (Call&& call)
    {
        insideHostCall = true;
        call();
        insideHostCall = false;
    }

    std::atomic<bool> insideHostCall { false };
    std::atomic<int> arrivedInside { 0 };
    // Written by whichever thread notifies, read once it has finished (a host thread is joined).
    std::vector<ChangeDetails> arrived;
    std::vector<std::thread::id> arrivedOn;
};
} // namespace

TEST (HostNotifications, AProgramTheHostChoosesIsAnnouncedOnlyAfterItsCallHasReturned)
{
    quillane::QuillaneProcessor p;
    HostSide host;
    p.addListener (&host);
    messageloop::deliverPosted(); // the instance's start-up: nothing for the host
    ASSERT_TRUE (host.arrived.empty());

    for (int program = p.getNumPrograms(); --program >= 0;) // from the last, so each one is a change
    {
        SCOPED_TRACE (p.getProgramName (program));
        host.arrived.clear();
        host.arrivedInside = 0;

        host.calls ([&] { p.setCurrentProgram (program); });
        EXPECT_EQ (host.arrivedInside.load(), 0);
        EXPECT_TRUE (host.arrived.empty());

        messageloop::deliverPosted();
        ASSERT_EQ (host.arrived.size(), 1u);
        EXPECT_TRUE (host.arrived[0].programChanged);
        EXPECT_EQ (p.getCurrentProgram(), program);
    }

    for (const auto& thread : host.arrivedOn)
        EXPECT_EQ (thread, std::this_thread::get_id()) << "a notification on another thread than the message thread";

    // A host that chooses on a thread of its own (no editor attached, so JUCE's message thread
    // is not the host's) hears at once, on that thread, and nothing is left for the message
    // thread to deliver afterwards.
    host.arrived.clear();
    host.arrivedOn.clear();
    host.arrivedInside = 0;
    std::thread::id hostThread;
    testsupport::onHostThread ([&] {
        hostThread = std::this_thread::get_id();
        host.calls ([&] { p.setCurrentProgram (5); });
    });
    // Each notification on its own there (the program, and the undoable step's mark): nothing
    // gathers them, as nothing posts them.
    ASSERT_FALSE (host.arrived.empty());
    EXPECT_TRUE (std::any_of (host.arrived.begin(), host.arrived.end(), [] (const auto& details) { return details.programChanged; }));
    EXPECT_EQ (host.arrivedInside.load(), static_cast<int> (host.arrived.size()));
    for (const auto& thread : host.arrivedOn)
        EXPECT_EQ (thread, hostThread);

    const auto heardDuringTheCall = host.arrived.size();
    messageloop::deliverPosted();
    EXPECT_EQ (host.arrived.size(), heardDuringTheCall) << "a notification was posted all the same";
    EXPECT_EQ (p.getCurrentProgram(), 5);

    p.removeListener (&host);
}

TEST (HostNotifications, ARestoreAnnouncesNothingEitherDuringItsCallOrAfter)
{
    quillane::QuillaneProcessor source;
    source.setCurrentProgram (7);
    source.getSourcePicker().setInternal ("builtin:4");
    source.setRandomAmount (0.9f);
    const auto saved = testsupport::hostState (source);

    quillane::QuillaneProcessor p;
    HostSide host;
    p.addListener (&host);
    messageloop::deliverPosted();

    host.calls ([&] { testsupport::restore (p, saved); });
    messageloop::deliverPosted(); // the posted undo-history reset, and whatever it posts
    messageloop::deliverPosted();

    EXPECT_EQ (p.getCurrentProgram(), 7);
    EXPECT_EQ (p.getSourcePicker().getCurrentId(), "builtin:4");
    EXPECT_EQ (host.arrivedInside.load(), 0);
    EXPECT_TRUE (host.arrived.empty());
    p.removeListener (&host);
}

TEST (HostNotifications, WhatChangedBeforeTheDeliveryArrivesAsOneNotificationAndNothingReachesAProcessorThatIsGone)
{
    HostSide host;
    {
        quillane::QuillaneProcessor p;
        p.addListener (&host);
        messageloop::deliverPosted();

        p.setCurrentProgram (3);
        p.setRandomAmount (0.55f);
        messageloop::deliverPosted();
        ASSERT_EQ (host.arrived.size(), 1u);
        EXPECT_TRUE (host.arrived[0].programChanged);
        EXPECT_TRUE (host.arrived[0].nonParameterStateChanged);

        // Still pending when the host deletes the instance, whose listener the host keeps.
        host.arrived.clear();
        p.setCurrentProgram (4);
    }
    messageloop::deliverPosted();
    EXPECT_TRUE (host.arrived.empty());
}

// When the processor's notifications reach the host: never from inside a call the host is making
// (a host may hold a lock across its call that its own handler of the notification takes again),
// but on the message thread once the call has returned, with the flags of what changed.
#include "processor/ProcessorTestSupport.h"

#include <vector>

namespace
{
/** The host's side of JUCE's client: every audioProcessorChanged, and how many came while the
    host's own call was still running. */
struct HostSide : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (insideHostCall)
            ++arrivedInside;
        arrived.push_back (details);
        onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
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
    std::vector<ChangeDetails> arrived; // message thread only, as asserted by onMessageThread
    bool onMessageThread = true;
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

    // A host that chooses on a thread of its own hears on the message thread.
    host.arrived.clear();
    testsupport::onHostThread ([&] { host.calls ([&] { p.setCurrentProgram (5); }); });
    messageloop::deliverPosted();
    EXPECT_EQ (host.arrivedInside.load(), 0);
    ASSERT_EQ (host.arrived.size(), 1u);
    EXPECT_TRUE (host.arrived[0].programChanged);
    EXPECT_TRUE (host.onMessageThread);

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

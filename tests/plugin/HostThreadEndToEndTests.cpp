// On which thread the plug-in's calls reach the host, and when. A host calls into the plug-in from
// threads it owns and uses the instance on them; an edit (beginEdit, performEdit, endEdit) sent
// back from a thread of the plug-in's own races with that use. With no editor open, JUCE's
// message thread is the plug-in's own, so nothing of ours may reach the host from it; with the
// editor open it is the host's, and a program's notification must still wait until the host's
// call has returned (a host may hold a lock across its call that its handler takes again).
#include "HostRunner.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
/** One line of the test host's "host-calls" report: how often the host heard one kind of call. */
struct HostCallCounts
{
    int all = -1;
    int offHostThread = -1;
    int insideHostCall = -1;
    int whileUnloading = -1;
};

HostCallCounts hostCallCounts (const HostRun& run, const juce::String& call)
{
    // "host-calls|<call>|<all>|<off the host's thread>|<inside a host call>|<while unloading>"
    const auto fields = run.fields ("host-calls|" + call);
    if (fields.size() != 5)
    {
        ADD_FAILURE() << "the host printed no count of " << call;
        return {};
    }

    return { fields[1].getIntValue(), fields[2].getIntValue(), fields[3].getIntValue(), fields[4].getIntValue() };
}

// What JUCE's VST3 hosting makes of the plug-in's beginEdit, performEdit and endEdit.
const char* const pluginEdits[] = { "begin-edit", "perform-edit", "end-edit" };

/** `times` rounds of the command lines that `linesFor` gives for each round. */
juce::StringArray repeatedLines (int times, const std::function<juce::StringArray (int)>& linesFor)
{
    juce::StringArray lines;
    for (int i = 0; i < times; ++i)
        lines.addArray (linesFor (i));
    return lines;
}

/** Command lines as the words of one command line (no word holds a space). */
juce::StringArray asWords (const juce::StringArray& lines)
{
    juce::StringArray words;
    for (const auto& line : lines)
        words.addTokens (line, " ", "");
    return words;
}
} // namespace

TEST (EndToEndHostThreads, EveryEditOfAProgramReachesTheHostOnTheThreadThatChoseIt)
{
    ScratchFolder scratch;
    const auto saved = scratch.file ("program-7.state").getFullPathName();
    ASSERT_EQ (runHost ({ "program", "7", "save-state", saved }).exitCode, 0);

    // Each case leaves a program change's notification on its way, then waits for its dirty mark,
    // which comes after the program's edits.
    const struct
    {
        const char* what;
        bool editorOpen;
        juce::StringArray lines; // one command a line
    } cases[] = {
        { "programs chosen one after another, no editor", false, repeatedLines (100, [] (int i) { return juce::StringArray { "program " + juce::String (i % 10) }; }) },
        { "a program, then at once a restore, no editor", false, repeatedLines (30, [&] (int i) { return juce::StringArray { "program " + juce::String (i % 7), "load-state " + saved }; }) },
        // With the audio stopped, what the host hears comes from the program alone.
        { "a program with the editor open", true, { "stop-audio", "program 6" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto lines = c.lines;
        lines.addArray ({ "await-dirty-marks 1", "host-calls" });
        const auto run = c.editorOpen ? runHostWithEditor (lines, scratch) : runHost (asWords (lines));
        ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");

        for (const auto* edit : pluginEdits)
        {
            const auto counts = hostCallCounts (run, edit);
            EXPECT_GT (counts.all, 0) << edit << ": the program's values never reached the host";
            EXPECT_EQ (counts.offHostThread, 0) << edit << " reached the host from a thread it does not own";
        }

        if (c.editorOpen)
        {
            // The program's notification reaches the host as its dirty mark, posted on the
            // message thread that is the host's while the editor is open.
            const auto dirty = hostCallCounts (run, "dirty");
            EXPECT_GE (dirty.all, 1);
            EXPECT_EQ (dirty.insideHostCall, 0) << "the notification came while the host's call was still running";
            EXPECT_EQ (dirty.offHostThread, 0);
        }
    }
}

TEST (EndToEndHostThreads, AnInstanceUnloadedRightAfterAProgramChangeSendsTheHostNoEditWhileItGoes)
{
    // A DAW's user picks a preset and removes the track at once, over and over. JUCE's client may
    // still hand the host the dirty flag from its own message thread while the instance goes (its
    // own hand-off); an edit then would be a call into a host that is deleting the instance.
    auto lines = repeatedLines (40, [] (int i) { return juce::StringArray { "program " + juce::String (i % 9 + 1), "reload" }; });
    lines.add ("host-calls");
    const auto run = runHost (asWords (lines));
    ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");

    for (const auto* edit : pluginEdits)
    {
        const auto counts = hostCallCounts (run, edit);
        EXPECT_GT (counts.all, 0) << edit;
        EXPECT_EQ (counts.whileUnloading, 0) << edit << " reached the host while it was deleting the instance";
        EXPECT_EQ (counts.offHostThread, 0) << edit << " reached the host from a thread it does not own";
    }
}

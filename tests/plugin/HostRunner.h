#pragma once

#include <juce_core/juce_core.h>

/** Runs the test host on the built .vst3 bundle and collects its output lines. */
struct HostRun
{
    int exitCode = -1;
    juce::StringArray lines;

    /** The fields of the first line starting with "key|", without the key. */
    juce::StringArray fields (const juce::String& key) const
    {
        for (const auto& line : lines)
            if (line.startsWith (key + "|"))
                return juce::StringArray::fromTokens (line.fromFirstOccurrenceOf ("|", false, false), "|", "");
        return {};
    }

    juce::String value (const juce::String& key) const { return fields (key)[0]; }

    /** The first field of every line starting with "key|", in order. */
    juce::StringArray values (const juce::String& key) const
    {
        juce::StringArray found;
        for (const auto& line : lines)
            if (line.startsWith (key + "|"))
                found.add (line.fromFirstOccurrenceOf ("|", false, false).upToFirstOccurrenceOf ("|", false, false));
        return found;
    }
};

inline juce::File bundlePath()
{
    return juce::File (ZEPH_BUNDLE_PATH);
}

/** Runs a command line to its end and keeps what it printed, one entry a non-empty line. */
inline HostRun runProcess (const juce::StringArray& args)
{
    juce::ChildProcess process;
    HostRun run;
    if (! process.start (args, juce::ChildProcess::wantStdOut))
        return run;

    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    run.exitCode = static_cast<int> (process.getExitCode());
    run.lines.addLines (output);
    run.lines.removeEmptyStrings();
    return run;
}

inline HostRun runHost (const juce::StringArray& commands, const juce::StringArray& options = {})
{
    juce::StringArray args { ZEPH_HOST_PATH, bundlePath().getFullPathName() };
    args.addArray (options);
    args.addArray (commands);
    return runProcess (args);
}

/** A scratch folder removed when the test ends. */
struct ScratchFolder
{
    juce::File folder = juce::File::createTempFile ("zeph-test");
    ScratchFolder() { folder.createDirectory(); }
    ~ScratchFolder() { folder.deleteRecursively(); }
    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }
};

/** The test host with the editor open in a window on an X server of its own, its message loop
    running as a host's does, given `commands` on its standard input. */
inline HostRun runHostWithEditor (const juce::StringArray& commands, const ScratchFolder& scratch)
{
    const auto script = scratch.file ("silence.midi");
    script.replaceWithText ("");
    const auto input = scratch.file ("commands.txt");
    input.replaceWithText (commands.joinIntoString ("\n") + "\nquit\n");

    return runProcess ({ "/bin/sh", "-c", "exec \"$0\" \"$1\" \"$2\" window \"$3\" 2 < \"$4\"", ZEPH_OWN_DISPLAY, ZEPH_HOST_PATH, bundlePath().getFullPathName(), script.getFullPathName(), input.getFullPathName() });
}

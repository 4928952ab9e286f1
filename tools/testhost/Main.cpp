// zeph-host: a console VST3 host for the end-to-end tests and the demo render.
//
//   zeph-host <bundle.vst3> [--rate R] [--block B] [--instances N] COMMAND...
//
// Commands run in order on one plug-in instance (with --instances, on each of N instances in this
// process; only with "window"):
//   info                      description, buses, automatable parameters and programs
//   set <name> <text|=norm>   set a parameter by its value text, or "=0.5" normalised
//   program <index>           select a program
//   fuzz <seed>               set every automatable parameter but the bypass to a random value,
//                             in the host's order (the program parameter last), as a validator does
//   render <script> <seconds> <out.wav>
//                             play a MIDI script and write 24-bit stereo WAV, printing the peak
//                             and the count of non-finite samples; script lines:
//                             "<seconds> on <channel> <note> <velocity>",
//                             "<seconds> off <channel> <note>", "<seconds> cc <channel> <cc> <value>"
//   save-state <file>         write the host state blob
//   load-state <file>         restore a state blob
//   reload                    replace the instance by a fresh one (state is not carried over)
//   state-xml                 print the XML inside the state blob
//   params                    print the host's own view of every automatable parameter:
//                             "host-param|<name>|<normalised>|<text>", then "host-program|<index>"
//   wait <ms>                 run the message loop for a while (lets background loads finish)
//   dirty-marks               print "dirty-marks|<n>": how often the plug-in has flagged its state
//                             as changed where no parameter shows it, since the host started
//   await-dirty-marks <n>     run the message loop until there are n such marks (fails after 30 s)
//   host-calls                for each kind of call the plug-in makes into the host, print
//                             "host-calls|<kind>|<all>|<off the host's thread>|<inside a host
//                             call>|<while unloading>"
//
//   window <script> <loop seconds>
//                             last: open the editor in a window, play the script in real time
//                             (repeating) and read further commands from standard input, one a
//                             line: any command above but render and reload, and
//                             geometry | resize <w> <h> | open-editor | close-editor |
//                             cycle-editor <times> | automate <ms> <period ms> | audio |
//                             reset-audio | stop-audio | start-audio | sleep <ms> |
//                             x-errors | churn-focus <ms> | destroy-embedding | quit
//                             (x-errors: the X errors of the plug-in's connections that reached
//                             the host's handler; churn-focus: windows take the focus and vanish
//                             while the editor is sent XEmbed focus messages; destroy-embedding:
//                             the window the editor is embedded in is destroyed)
//                             each answered by "done|<command>" or "error|..."; with N
//                             instances each has its editor in a window of its own, side by
//                             side, and its own audio, and "@<n> <command>" runs a command on
//                             the n-th (a DAW's several tracks of the plug-in in one process)
//
//   zeph-host <bundle.vst3> factory   the module's exports and VST3 factory/class descriptions
#include "FactoryInfo.h"
#include "EditorWindow.h"
#include "HostSession.h"
#include "XErrorCounter.h"

#include <X11/Xlib.h>

#include <iostream>
#include <memory>
#include <vector>

namespace
{
int usage()
{
    std::cerr << "usage: zeph-host <bundle.vst3> [--rate R] [--block B] [--instances N] COMMAND...\n";
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    // JUCE sets these up only inside a JUCEApplication; Xlib aborts without them when an editor opens.
    XInitThreads();
    zeph::xerrors::install();

    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    if (args.isEmpty())
        return usage();

    zeph::HostSettings settings;
    int instances = 1;
    settings.bundle = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    args.remove (0);

    while (args.size() >= 2 && args[0].startsWith ("--"))
    {
        if (args[0] == "--rate")
            settings.sampleRate = args[1].getDoubleValue();
        else if (args[0] == "--block")
            settings.blockSize = args[1].getIntValue();
        else if (args[0] == "--instances")
            instances = args[1].getIntValue();
        else
            return usage();
        args.removeRange (0, 2);
    }

    if (args == juce::StringArray { "factory" })
        return zeph::printFactoryInfo (settings.bundle) ? 0 : 1;

    // "window <script> <loop seconds>" ends the command line: what comes before runs first.
    juce::StringArray windowArgs;
    if (const auto at = args.indexOf ("window"); at >= 0)
    {
        if (args.size() != at + 3)
            return usage();
        windowArgs = juce::StringArray (args.strings.begin() + at + 1, 2);
        args.removeRange (at, 3);
    }

    if (instances < 1 || (instances > 1 && windowArgs.isEmpty()))
        return usage();

    std::vector<std::unique_ptr<zeph::HostSession>> sessions;
    for (int i = 0; i < instances; ++i)
    {
        sessions.push_back (std::make_unique<zeph::HostSession> (settings));
        if (! sessions.back()->load() || ! sessions.back()->run (args))
            return 1;
    }

    if (windowArgs.isEmpty())
        return 0;

    zeph::MidiScript script;
    if (! script.parse (juce::File::getCurrentWorkingDirectory().getChildFile (windowArgs[0]).loadFileAsString()))
    {
        std::cerr << "zeph-host: bad MIDI script: " << script.getError() << std::endl;
        return 1;
    }

    const auto loopSeconds = windowArgs[1].getDoubleValue();
    // Declared before the first instance's session, so they outlive the line reader it owns.
    std::vector<std::unique_ptr<zeph::EditorWindowSession>> further;
    std::vector<zeph::EditorWindowSession*> furtherPointers;
    for (int i = 1; i < instances; ++i)
    {
        further.push_back (std::make_unique<zeph::EditorWindowSession> (*sessions[static_cast<size_t> (i)], settings, script, loopSeconds, i));
        furtherPointers.push_back (further.back().get());
    }

    zeph::EditorWindowSession window (*sessions[0], settings, std::move (script), loopSeconds);
    return window.run (furtherPointers) ? 0 : 1;
}

// Host state and factory programs of the real .vst3, seen through the test host.
#include "HostRunner.h"
#include "support/StateBlob.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace
{
// Every parameter's default plain value.
const std::map<juce::String, double> defaults {
    { "body", 0 },
    { "course", 1 },
    { "decay", 8 },
    { "bright", 60 },
    { "bloom", 1.5 },
    { "position", 20 },
    { "length", 4 },
    { "speed", 1 },
    { "color", 60 },
    { "noise", 10 },
    { "zeph", 40 },
    { "sympathy", 30 },
    { "air", 15 },
    { "release", 3 },
    { "detune", 6 },
    { "velsens", 50 },
    { "tune", 0 },
    { "tone", 85 },
    { "space", 30 },
    { "size", 60 },
    { "volume", 0 },
};

struct ProgramRow
{
    int program;
    const char* name;
    int builtinSource;
    std::vector<std::pair<const char*, double>> values;
};

// The shipped programs: name, built-in wind source and the values that differ from the defaults.
const ProgramRow programs[] = {
    { 0, "Init", 2, {} },
    { 1, "Rain Harp", 2, { { "volume", 3 }, { "course", 1 }, { "decay", 9 }, { "bright", 60 }, { "bloom", 1.5 }, { "zeph", 45 }, { "sympathy", 35 }, { "air", 12 }, { "space", 35 } } },
    { 2, "Hollow Drone", 5, { { "volume", -1 }, { "body", 1 }, { "course", 2 }, { "decay", 25 }, { "bright", 35 }, { "bloom", 5 }, { "release", 9 }, { "zeph", 25 }, { "color", 40 }, { "sympathy", 50 }, { "air", 5 }, { "space", 55 }, { "size", 85 } } },
    { 3, "Breath Strings", 5, { { "volume", -5 }, { "course", 1 }, { "detune", 12 }, { "decay", 5 }, { "bright", 75 }, { "bloom", 0.8 }, { "zeph", 60 }, { "air", 35 }, { "noise", 20 }, { "sympathy", 25 }, { "space", 30 } } },
    { 4, "Slow Aurora", 2, { { "volume", 3 }, { "course", 3 }, { "decay", 14 }, { "bright", 50 }, { "bloom", 4 }, { "release", 8 }, { "zeph", 70 }, { "length", 8 }, { "speed", 0.6 }, { "sympathy", 45 }, { "space", 60 }, { "size", 90 }, { "tone", 75 } } },
    { 5, "Bell Garden", 4, { { "volume", -5 }, { "body", 2 }, { "course", 0 }, { "decay", 7 }, { "bright", 70 }, { "bloom", 0.2 }, { "zeph", 30 }, { "sympathy", 30 }, { "air", 8 }, { "space", 45 } } },
    { 6, "Distant Choir Loft", 0, { { "volume", -10 }, { "course", 2 }, { "decay", 18 }, { "bright", 30 }, { "bloom", 3 }, { "release", 10 }, { "color", 35 }, { "zeph", 50 }, { "sympathy", 55 }, { "air", 6 }, { "space", 75 }, { "size", 100 }, { "tone", 60 } } },
    { 7, "Aeolian Memory", 2, { { "volume", 6 }, { "course", 1 }, { "decay", 20 }, { "bright", 55 }, { "bloom", 2 }, { "release", 1 }, { "zeph", 80 }, { "sympathy", 90 }, { "air", 10 }, { "space", 50 }, { "size", 80 } } },
    { 8, "Glass Tubes", 3, { { "volume", -4 }, { "body", 1 }, { "course", 3 }, { "decay", 2.5 }, { "bright", 90 }, { "bloom", 0.05 }, { "speed", 1.8 }, { "length", 1 }, { "color", 85 }, { "zeph", 10 }, { "sympathy", 20 }, { "air", 20 }, { "space", 25 } } },
    { 9, "Halo Strings", 6, { { "volume", -8 }, { "course", 1 }, { "detune", 4 }, { "decay", 12 }, { "bright", 45 }, { "bloom", 2.5 }, { "zeph", 35 }, { "color", 50 }, { "sympathy", 40 }, { "air", 25 }, { "space", 50 } } },
};

/** Every state the host printed, in order. */
std::vector<std::unique_ptr<juce::XmlElement>> printedStates (const HostRun& run)
{
    std::vector<std::unique_ptr<juce::XmlElement>> states;
    for (const auto& line : run.lines)
        if (line.startsWith ("state|"))
            states.push_back (juce::parseXML (line.fromFirstOccurrenceOf ("|", false, false)));
    return states;
}

double paramValue (const juce::XmlElement& state, const char* id)
{
    const auto* child = state.getChildByAttribute ("id", id);
    return child != nullptr ? child->getDoubleAttribute ("value") : std::nan ("");
}

const char* const craftedState =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMS randomAmount=\"0.75\" preset=\"3\" presetName=\"Crafted &amp; kept\">"
    "<PARAM id=\"body\" value=\"2.0\"/><PARAM id=\"course\" value=\"3.0\"/><PARAM id=\"decay\" value=\"17.5\"/>"
    "<PARAM id=\"bright\" value=\"12.5\"/><PARAM id=\"bloom\" value=\"6.0\"/><PARAM id=\"position\" value=\"70.0\"/>"
    "<PARAM id=\"length\" value=\"9.0\"/><PARAM id=\"speed\" value=\"1.75\"/><PARAM id=\"color\" value=\"5.0\"/>"
    "<PARAM id=\"noise\" value=\"45.0\"/><PARAM id=\"zeph\" value=\"95.0\"/><PARAM id=\"sympathy\" value=\"2.0\"/>"
    "<PARAM id=\"air\" value=\"66.0\"/><PARAM id=\"release\" value=\"12.0\"/><PARAM id=\"detune\" value=\"22.0\"/>"
    "<PARAM id=\"velsens\" value=\"10.0\"/><PARAM id=\"tune\" value=\"-7.0\"/><PARAM id=\"tone\" value=\"33.0\"/>"
    "<PARAM id=\"space\" value=\"81.0\"/><PARAM id=\"size\" value=\"14.0\"/><PARAM id=\"volume\" value=\"-20.0\"/>"
    "<EXTRA source=\"builtin:6\"/><VARY decay=\"0.25\" air=\"0.125\" qm_rate=\"5\"/></PARAMS>";
} // namespace

TEST (EndToEndState, ACraftedStateComesBackWholeInAFreshInstanceAndResavesTheSameBytes)
{
    ScratchFolder scratch;
    const auto crafted = scratch.file ("crafted.state");
    const auto first = scratch.file ("first.state");
    const auto second = scratch.file ("second.state");
    stateblob::writeHostStateFile (crafted, stateblob::around (craftedState));

    const auto loaded = runHost ({ "load-state", crafted.getFullPathName(), "state-xml", "save-state", first.getFullPathName() });
    ASSERT_EQ (loaded.exitCode, 0) << loaded.lines.joinIntoString ("\n");

    const auto restored = runHost ({ "load-state", first.getFullPathName(), "state-xml", "save-state", second.getFullPathName() });
    ASSERT_EQ (restored.exitCode, 0) << restored.lines.joinIntoString ("\n");
    EXPECT_EQ (loaded.value ("state"), restored.value ("state"));
    EXPECT_EQ (first.loadFileAsString(), second.loadFileAsString());

    const auto states = printedStates (restored);
    ASSERT_EQ (states.size(), 1u);
    ASSERT_NE (states[0], nullptr);
    const auto& state = *states[0];
    const auto expected = juce::parseXML (craftedState);

    for (const auto& [id, defaultValue] : defaults)
        EXPECT_NEAR (paramValue (state, id.toRawUTF8()), paramValue (*expected, id.toRawUTF8()), 1e-4) << id;

    EXPECT_EQ (state.getChildByName ("EXTRA")->getStringAttribute ("source"), "builtin:6");
    const auto* vary = state.getChildByName ("VARY");
    EXPECT_DOUBLE_EQ (vary->getDoubleAttribute ("decay"), 0.25);
    EXPECT_DOUBLE_EQ (vary->getDoubleAttribute ("air"), 0.125);
    EXPECT_EQ (vary->getIntAttribute ("qm_rate"), 5);
    EXPECT_EQ (vary->getNumAttributes(), 3);
    EXPECT_EQ (state.getIntAttribute ("preset"), 3);
    EXPECT_EQ (state.getStringAttribute ("presetName"), "Crafted & kept");
    EXPECT_DOUBLE_EQ (state.getDoubleAttribute ("randomAmount"), 0.75);
}

TEST (EndToEndState, AProgramIndexPastTheListKeepsTheRestoredSound)
{
    // JUCE's VST3 client sets its program parameter from the restored index; an index past the
    // list would make it select the last program over the sound that was just restored.
    ScratchFolder scratch;
    const auto file = scratch.file ("far.state");
    stateblob::writeHostStateFile (file, stateblob::around (juce::String (craftedState).replace ("preset=\"3\"", "preset=\"42\"")));

    const auto run = runHost ({ "load-state", file.getFullPathName(), "state-xml", "info" });
    ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");

    const auto states = printedStates (run);
    ASSERT_EQ (states.size(), 1u);
    ASSERT_NE (states[0], nullptr);
    EXPECT_EQ (states[0]->getIntAttribute ("preset"), 0);
    EXPECT_EQ (states[0]->getStringAttribute ("presetName"), "Crafted & kept");
    EXPECT_NEAR (paramValue (*states[0], "decay"), 17.5, 1e-4);
    EXPECT_NEAR (paramValue (*states[0], "volume"), -20.0, 1e-4);
    EXPECT_EQ (states[0]->getChildByName ("EXTRA")->getStringAttribute ("source"), "builtin:6");
    EXPECT_EQ (run.value ("current-program"), "0");
}

TEST (EndToEndState, AReopenedProjectIsNotMarkedModifiedAndAProgramChosenAfterwardsIs)
{
    // The crafted state names another source, vary ranges and an amount, none of which a host
    // sees as parameters: only the plug-in's dirty flag would mark the project modified. The
    // program's mark may come on the plug-in's own thread, as late as a slow build makes it: the
    // host waits for it with a deadline.
    ScratchFolder scratch;
    const auto file = scratch.file ("crafted.state");
    stateblob::writeHostStateFile (file, stateblob::around (craftedState));

    const auto run = runHost ({ "load-state", file.getFullPathName(), "wait", "300", "dirty-marks", "program", "4", "await-dirty-marks", "1" });
    ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");

    const auto marks = run.values ("dirty-marks");
    ASSERT_EQ (marks.size(), 2);
    EXPECT_EQ (marks[0], "0") << "the restore marked the project modified";
    EXPECT_GE (marks[1].getIntValue(), 1) << "a program change is an edit of the project";
}

TEST (EndToEndState, DamagedStatesChangeNothing)
{
    ScratchFolder scratch;
    const auto whole = stateblob::around (craftedState);
    const struct
    {
        const char* what;
        juce::MemoryBlock component;
    } cases[] = {
        { "truncated", juce::MemoryBlock (whole.getData(), whole.getSize() / 3) },
        { "not XML", stateblob::around ("preset = 3; decay = 17.5") },
        { "another root", stateblob::around (juce::String (craftedState).replace ("PARAMS", "OTHER")) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = scratch.file ("damaged.state");
        stateblob::writeHostStateFile (file, c.component);

        const auto run = runHost ({ "program", "4", "set", "Decay", "12.5", "state-xml", "load-state", file.getFullPathName(), "state-xml" });
        ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");

        juce::StringArray states;
        for (const auto& line : run.lines)
            if (line.startsWith ("state|"))
                states.add (line);
        ASSERT_EQ (states.size(), 2);
        EXPECT_EQ (states[0], states[1]);
        EXPECT_TRUE (states[1].contains ("presetName=\"Slow Aurora\""));
    }
}

TEST (EndToEndState, EachProgramSetsExactlyItsValuesAndItsBuiltInSource)
{
    juce::StringArray commands { "info", "set", "Tune", "5", "set", "Body", "Bar" };
    for (const auto& row : programs)
        if (row.program != 0)
            commands.addArray ({ "program", juce::String (row.program), "state-xml" });
    commands.addArray ({ "program", "0", "state-xml" }); // Init last: back from the last row's values

    const auto run = runHost (commands);
    ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");

    juce::StringArray listed;
    for (const auto& line : run.lines)
        if (line.startsWith ("program|"))
            listed.add (line.fromLastOccurrenceOf ("|", false, false));
    ASSERT_EQ (listed.size(), 10);

    const auto states = printedStates (run);
    ASSERT_EQ (states.size(), std::size (programs));

    for (size_t i = 0; i < states.size(); ++i)
    {
        const auto& row = programs[(i + 1) % std::size (programs)];
        SCOPED_TRACE (row.name);
        ASSERT_NE (states[i], nullptr);
        const auto& state = *states[i];

        EXPECT_EQ (listed[row.program], row.name);
        EXPECT_EQ (state.getIntAttribute ("preset"), row.program);
        EXPECT_EQ (state.getStringAttribute ("presetName"), row.name);
        EXPECT_EQ (state.getChildByName ("EXTRA")->getStringAttribute ("source"), "builtin:" + juce::String (row.builtinSource));
        EXPECT_EQ (state.getChildByName ("VARY")->getNumAttributes(), 0);

        auto expected = defaults;
        for (const auto& [id, value] : row.values)
            expected[id] = value;

        for (const auto& [id, value] : expected)
            EXPECT_NEAR (paramValue (state, id.toRawUTF8()), value, std::max (1.0, std::abs (value)) * 1e-6) << id;
    }
}

namespace
{
// The parameters in the order the host lists them.
const char* const layoutOrder[] = { "body", "course", "decay", "bright", "bloom", "position", "length", "speed", "color", "noise", "zeph", "sympathy", "air", "release", "detune", "velsens", "tune", "tone", "space", "size", "volume" };

/** The plain value the host shows for a parameter: a choice's index, else the number its text
    starts with. */
double plainFromHostText (const char* id, const juce::String& text)
{
    if (juce::String (id) == "body")
        return juce::StringArray { "String", "Tube", "Bar" }.indexOf (text);
    if (juce::String (id) == "course")
        return juce::StringArray { "Single", "Unison", "Octave", "Fifth" }.indexOf (text);
    return text.getDoubleValue();
}

/** The host-side lines of the given "params" print (0 = the first), one per parameter. */
juce::StringArray hostLinesOf (const HostRun& run, size_t print)
{
    juce::StringArray hostLines;
    size_t seen = 0;
    for (const auto& line : run.lines)
    {
        if (line.startsWith ("host-program|") && seen++ == print)
            break;
        if (line.startsWith ("host-program|"))
            hostLines.clear();
        else if (line.startsWith ("host-param|"))
            hostLines.add (line);
    }
    return hostLines;
}

/** The program the host shows in the given "params" print, or -1. */
int hostProgramOf (const HostRun& run, size_t print)
{
    size_t seen = 0;
    for (const auto& line : run.lines)
        if (line.startsWith ("host-program|") && seen++ == print)
            return line.fromFirstOccurrenceOf ("|", false, false).getIntValue();
    return -1;
}

/** Every host-side value of the given "params" print against the plain value `expected` gives
    for its id. The texts carry 2 decimals below 10, 1 below 100, none above. */
void expectHostShows (const HostRun& run, size_t print, const std::function<double (const char*)>& expected)
{
    const auto hostLines = hostLinesOf (run, print);
    ASSERT_GE (hostLines.size(), static_cast<int> (std::size (layoutOrder)));
    for (size_t i = 0; i < std::size (layoutOrder); ++i)
    {
        const auto fields = juce::StringArray::fromTokens (hostLines[static_cast<int> (i)], "|", "");
        const auto shown = plainFromHostText (layoutOrder[i], fields[3]);
        const auto wanted = expected (layoutOrder[i]);
        EXPECT_NEAR (shown, wanted, std::max (0.0051, std::abs (wanted) * 0.0051)) << layoutOrder[i] << " shows " << fields[3];
    }
}

/** Every host-side value of the given "params" print against the state the plug-in printed. */
void expectHostShowsThePlugInsValues (const HostRun& run, size_t print, const juce::XmlElement& state)
{
    expectHostShows (run, print, [&state] (const char* id) { return paramValue (state, id); });
}

/** Every host-side value of the given "params" print against a factory program's values. */
void expectHostShowsTheProgram (const HostRun& run, size_t print, int program)
{
    auto expected = defaults;
    for (const auto& row : programs)
        if (row.program == program)
            for (const auto& [id, value] : row.values)
                expected[id] = value;

    expectHostShows (run, print, [&expected] (const char* id) { return expected.at (id); });
}
} // namespace

TEST (EndToEndState, AProgramSetThroughTheHostsProgramParameterReachesTheHostsValues)
{
    ScratchFolder scratch;
    const auto before = scratch.file ("before.state");
    // "Slow Aurora" is program 4 of 9 steps on the program parameter. With the editor open the
    // plug-in's message thread is the host's, as in a host with its window showing.
    const auto run = runHostWithEditor ({ "set Body Bar", "set Decay 20", "save-state " + before.getFullPathName(), "set Program =" + juce::String (4.0 / 9.0, 8), "sleep 300", "params", "state-xml", "load-state " + before.getFullPathName(), "sleep 300", "params", "state-xml" },
                                        scratch);
    ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");

    const auto states = printedStates (run);
    ASSERT_EQ (states.size(), 2u);
    ASSERT_NE (states[0], nullptr);
    ASSERT_NE (states[1], nullptr);
    EXPECT_EQ (states[0]->getStringAttribute ("presetName"), "Slow Aurora");
    EXPECT_NEAR (paramValue (*states[0], "decay"), 14.0, 1e-4);
    EXPECT_NEAR (paramValue (*states[1], "decay"), 20.0, 1e-4) << "the restore brings the earlier sound back";
    EXPECT_NEAR (paramValue (*states[1], "body"), 2.0, 1e-4);

    {
        SCOPED_TRACE ("after the program change");
        expectHostShowsThePlugInsValues (run, 0, *states[0]);
    }
    {
        SCOPED_TRACE ("after the following restore");
        expectHostShowsThePlugInsValues (run, 1, *states[1]);
    }
}

namespace
{
/** Chooses every program in turn through the host's program parameter, as a validator's fuzz
    does, and has the host print its values and the plug-in its state after each, with no
    process call in between. */
juce::StringArray everyProgramThroughTheProgramParameter()
{
    juce::StringArray commands { "set Body Bar", "set Decay 20" };
    for (int program : { 1, 2, 3, 4, 5, 6, 7, 8, 9, 0 })
        commands.addArray ({ "set Program =" + juce::String (program / 9.0, 8), "params", "state-xml" });
    return commands;
}

void expectEveryProgramReachedTheHost (const HostRun& run)
{
    const auto states = printedStates (run);
    ASSERT_EQ (states.size(), 10u);

    for (size_t i = 0; i < states.size(); ++i)
    {
        const int program = static_cast<int> ((i + 1) % 10);
        SCOPED_TRACE (programs[program].name);
        ASSERT_NE (states[i], nullptr);
        EXPECT_EQ (states[i]->getIntAttribute ("preset"), program);
        EXPECT_EQ (hostProgramOf (run, i), program);
        expectHostShowsTheProgram (run, i, program);
        expectHostShowsThePlugInsValues (run, i, *states[i]);
    }
}
} // namespace

TEST (EndToEndState, EveryProgramChosenThroughTheHostsProgramParameterReachesTheHostsValuesBeforeItProcesses)
{
    // Without an editor JUCE's client on Linux runs a message thread of its own, so the host's
    // thread that sets the program is not the plug-in's message thread.
    juce::StringArray commands;
    for (const auto& line : everyProgramThroughTheProgramParameter())
        commands.addTokens (line, " ", "");

    const auto run = runHost (commands);
    ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");
    expectEveryProgramReachedTheHost (run);
}

TEST (EndToEndState, EveryProgramChosenThroughTheHostsProgramParameterReachesTheHostsValuesWithTheEditorOpen)
{
    // With the editor attached the host's message thread is the plug-in's; the audio is stopped
    // first so that no process call carries the values to the host instead.
    ScratchFolder scratch;
    auto commands = everyProgramThroughTheProgramParameter();
    commands.insert (0, "stop-audio");

    const auto run = runHostWithEditor (commands, scratch);
    ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");
    expectEveryProgramReachedTheHost (run);
}

TEST (EndToEndState, AfterAFuzzThatEndsWithTheProgramARestoredStateGivesBackWhatTheHostRead)
{
    // A validator's order: fuzz every parameter (the program last), read the host's values, save
    // the state, fuzz again, restore, and read again, all without processing. What the host read
    // first must be the chosen program, and the restore must give back exactly that.
    const struct
    {
        int seed;
        double rate;
        int block;
    } cases[] = { { 7, 44100.0, 1 }, { 12, 48000.0, 64 }, { 20261216, 96000.0, 1024 }, { 424242, 48000.0, 512 }, { 33, 44100.0, 333 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("seed " + juce::String (c.seed) + ", " + juce::String (c.rate) + " Hz, block " + juce::String (c.block));
        ScratchFolder scratch;
        const auto saved = scratch.file ("fuzzed.state");
        const auto run = runHost ({ "fuzz", juce::String (c.seed), "params", "state-xml", "save-state", saved.getFullPathName(), "fuzz", juce::String (c.seed + 1), "load-state", saved.getFullPathName(), "params", "state-xml" },
                                  { "--rate", juce::String (c.rate), "--block", juce::String (c.block) });
        ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");

        const auto states = printedStates (run);
        ASSERT_EQ (states.size(), 2u);
        ASSERT_NE (states[0], nullptr);
        ASSERT_NE (states[1], nullptr);

        const int program = hostProgramOf (run, 0);
        ASSERT_GT (program, 0) << "the seed must choose a program other than the current one";
        EXPECT_EQ (states[0]->getIntAttribute ("preset"), program);
        {
            SCOPED_TRACE ("after the fuzz");
            expectHostShowsTheProgram (run, 0, program);
            expectHostShowsThePlugInsValues (run, 0, *states[0]);
        }
        {
            SCOPED_TRACE ("after the restore");
            EXPECT_EQ (hostProgramOf (run, 1), program);
            expectHostShowsTheProgram (run, 1, program);
            expectHostShowsThePlugInsValues (run, 1, *states[1]);
        }
    }
}

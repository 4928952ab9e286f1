// The real .vst3 bundle, loaded by the test host exactly as a DAW loads it.
#include "HostRunner.h"

#include <gtest/gtest.h>

namespace
{
// One parameter as the host prints it: its name and its display texts at the default and at
// normalised 0, 0.5 and 1.
struct ParameterRow
{
    const char* name;
    const char* defaultText;
    const char* minimumText;
    // On a skewed range this is not the midpoint: Decay shows 5.00 s at 0.5, where a linear 0.30
    // to 30.0 s range would give 15.15 s.
    const char* centreText;
    const char* maximumText;
};

// Texts at the default, at normalised 0, 0.5 and 1: the centre text shows the skew.
const ParameterRow expectedParameters[] = {
    { "Body", "String", "String", "Tube", "Bar" },
    { "Course", "Unison", "Single", "Octave", "Fifth" },
    { "Decay", "8.00 s", "0.30 s", "5.00 s", "30.0 s" },
    { "Brightness", "60.0 %", "0.00 %", "50.0 %", "100 %" },
    { "Bloom", "1.50 s", "0.01 s", "1.50 s", "10.0 s" },
    { "Position", "20.0 %", "0.00 %", "50.0 %", "100 %" },
    { "Length", "4.00 s", "0.05 s", "2.00 s", "10.0 s" },
    { "Speed", "1.00 x", "0.25 x", "1.00 x", "2.00 x" },
    { "Color", "60.0 %", "0.00 %", "50.0 %", "100 %" },
    { "Noise", "10.0 %", "0.00 %", "50.0 %", "100 %" },
    { "Zeph", "40.0 %", "0.00 %", "50.0 %", "100 %" },
    { "Sympathy", "30.0 %", "0.00 %", "50.0 %", "100 %" },
    { "Air", "15.0 %", "0.00 %", "50.0 %", "100 %" },
    { "Release", "3.00 s", "0.05 s", "2.00 s", "15.0 s" },
    { "Detune", "6.00 ct", "0.00 ct", "15.0 ct", "30.0 ct" },
    { "Velocity", "50.0 %", "0.00 %", "50.0 %", "100 %" },
    { "Tune", "0.00 st", "-12.0 st", "-1.00 st", "12.0 st" },
    { "Tone", "85.0 %", "0.00 %", "50.0 %", "100 %" },
    { "Space", "30.0 %", "0.00 %", "50.0 %", "100 %" },
    { "Size", "60.0 %", "0.00 %", "50.0 %", "100 %" },
    { "Volume", "0.00 dB", "-36.0 dB", "-1.00 dB", "6.00 dB" },
};

juce::MemoryBlock componentState (const HostRun& run)
{
    // state-xml prints the component's own blob size and magic; the saved file holds JUCE's
    // host-side wrapper, so compare what the plug-in wrote through state-xml.
    juce::MemoryBlock block;
    // getNumBytesAsUTF8 leaves out the terminating null, so the block holds exactly the text's
    // bytes and two runs compare byte for byte.
    block.append (run.value ("state").toRawUTF8(), run.value ("state").getNumBytesAsUTF8());
    return block;
}
} // namespace

TEST (EndToEnd, DescribesItselfAsTheInstrument)
{
    const auto run = runHost ({ "info" });
    // On failure, every line the host printed is shown.
    ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");

    EXPECT_EQ (run.value ("name"), "Tamsor Zeph");
    EXPECT_EQ (run.value ("vendor"), "Tamsor Audio");
    EXPECT_EQ (run.value ("version"), "1.0.0");
    EXPECT_EQ (run.value ("category"), "Instrument");
    EXPECT_EQ (run.value ("instrument"), "yes");
    EXPECT_EQ (run.value ("accepts-midi"), "yes");
    EXPECT_EQ (run.value ("produces-midi"), "no");
    EXPECT_EQ (run.value ("tail"), "30.000");

    EXPECT_EQ (run.value ("inputs"), "0");
    EXPECT_EQ (run.value ("outputs"), "1");
    // fields returns everything after the key, so the whole output-bus line is compared at once.
    EXPECT_EQ (run.fields ("output-bus"), juce::StringArray ({ "Output", "2", "enabled" }));
}

TEST (EndToEnd, ExposesTheParametersInLayoutOrderWithTheirTexts)
{
    const auto run = runHost ({ "info" });
    ASSERT_EQ (run.exitCode, 0);

    juce::Array<juce::StringArray> parameters;
    for (const auto& line : run.lines)
        if (line.startsWith ("param|"))
            parameters.add (juce::StringArray::fromTokens (line, "|", ""));

    // The count comes from the table, so adding a row there raises the expected total.
    constexpr int numInstrumentParameters = static_cast<int> (std::size (expectedParameters));
    // The two parameters after the instrument's own are checked by name below.
    ASSERT_EQ (parameters.size(), numInstrumentParameters + 2) << "21 parameters, Bypass and Program";

    for (int i = 0; i < numInstrumentParameters; ++i)
    {
        const auto& expected = expectedParameters[i];
        const auto& seen = parameters.getReference (i);
        SCOPED_TRACE (expected.name);
        EXPECT_EQ (seen[2], expected.name);
        EXPECT_EQ (seen[3], expected.defaultText);
        EXPECT_EQ (seen[4], expected.minimumText);
        EXPECT_EQ (seen[5], expected.centreText);
        EXPECT_EQ (seen[6], expected.maximumText);
    }

    EXPECT_EQ (parameters.getReference (numInstrumentParameters)[2], "Bypass");
    EXPECT_EQ (parameters.getReference (numInstrumentParameters + 1)[2], "Program");
}

TEST (EndToEnd, ListsTheProgramsStartingWithInit)
{
    const auto run = runHost ({ "info" });
    ASSERT_EQ (run.exitCode, 0);
    EXPECT_EQ (run.value ("programs"), "10");
    // fields reads only the first "program" line, so this pins which program comes first, not the
    // whole list.
    EXPECT_EQ (run.fields ("program"), juce::StringArray ({ "0", "Init" }));
    EXPECT_EQ (run.value ("current-program"), "0");
}

TEST (EndToEnd, StateIsXmlWithRootParamsInsideJuceWrapper)
{
    const auto run = runHost ({ "state-xml" });
    ASSERT_EQ (run.exitCode, 0);
    EXPECT_EQ (run.value ("component-magic"), "VC2!");

    auto xml = juce::parseXML (run.value ("state"));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PARAMS");
    // 21 + 2 children are expected under the PARAMS root.
    EXPECT_EQ (xml->getNumChildElements(), 21 + 2) << "one PARAM per parameter, EXTRA and VARY";
}

TEST (EndToEnd, StateRestoredIntoAFreshInstanceResavesTheSameBytes)
{
    ScratchFolder scratch;
    const auto first = scratch.file ("first.state");
    const auto second = scratch.file ("second.state");

    // All of these commands run in order inside one host process: select program 4, set two
    // parameters by their texts, print the state and save it.
    const auto saved = runHost ({ "program", "4", "set", "Decay", "12.5", "set", "Body", "Tube", "state-xml", "save-state", first.getFullPathName() });
    ASSERT_EQ (saved.exitCode, 0) << saved.lines.joinIntoString ("\n");

    // A second, separate process starts fresh from the saved file and saves again, so nothing
    // carries over except the file.
    const auto restored = runHost ({ "load-state", first.getFullPathName(), "state-xml", "save-state", second.getFullPathName() });
    ASSERT_EQ (restored.exitCode, 0) << restored.lines.joinIntoString ("\n");

    // Both the plug-in's own XML and the host-side saved files must match byte for byte.
    EXPECT_EQ (componentState (saved), componentState (restored));
    EXPECT_EQ (first.loadFileAsString(), second.loadFileAsString());

    auto xml = juce::parseXML (restored.value ("state"));
    ASSERT_NE (xml, nullptr);
    // The preset's name and index, from program 4, survive the reload.
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Slow Aurora");
    EXPECT_EQ (xml->getIntAttribute ("preset"), 4);
    EXPECT_NEAR (xml->getChildByAttribute ("id", "decay")->getDoubleAttribute ("value"), 12.5, 1e-4);
    // The choice "Tube" is stored as its index 1, not as the normalised 0.5 at which it shows.
    EXPECT_EQ (xml->getChildByAttribute ("id", "body")->getDoubleAttribute ("value"), 1.0);
}

TEST (EndToEnd, ModuleFactoryCarriesThePluginIdentity)
{
    const auto run = runHost ({ "factory" });
    ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");

    // Each entry point must be reported as exported.
    for (auto* entry : { "GetPluginFactory", "ModuleEntry", "ModuleExit" })
        EXPECT_TRUE (run.lines.contains (juce::String ("export|") + entry + "|yes")) << entry;

    EXPECT_EQ (run.fields ("factory"), juce::StringArray ({ "Tamsor Audio", "", "", "16" }));

    juce::StringArray classes;
    // Whole lines are kept, prefix included, and compared against the table below in order.
    for (const auto& line : run.lines)
        if (line.startsWith ("class|"))
            classes.add (line);

    // category | name | class id | cardinality (many instances) | flags (simple mode) | sub-category |
    // version | SDK version | vendor
    EXPECT_EQ (classes, juce::StringArray ({
                            "class|Audio Module Class|Tamsor Zeph|ABCDEF01 9182FAEB 4F737472 516C6E65|2147483647|2|Instrument|1.0.0|VST 3.8.0|Tamsor Audio",
                            "class|Component Controller Class|Tamsor Zeph|ABCDEF01 1234ABCD 4F737472 516C6E65|2147483647|2|Instrument|1.0.0|VST 3.8.0|Tamsor Audio",
                        }));
}

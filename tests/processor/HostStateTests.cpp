// The host state blob: a save restores into a fresh instance exactly, and damaged or foreign
// blobs change nothing.
#include "processor/ProcessorTestSupport.h"

#include <atomic>
#include <thread>

using namespace testsupport;

namespace
{
/** A processor with a sound far from the defaults in every part of the state. */
void shapeASound (quillane::QuillaneProcessor& p)
{
    // The program is chosen before the single values are set, and every later call moves one more
    // part of the state (parameters, vary ranges, rate, source, preset name, random amount) away
    // from a fresh instance's. The preset name holds <, &, and double quotes, so saving has to
    // escape them and restoring has to turn them back, as the round-trip test checks.
    p.setCurrentProgram (6);
    setPlain (p, "decay", 21.5f);
    setPlain (p, "body", 2.0f);
    setPlain (p, "tune", -3.25f);
    setVaryRange (p, "bright", 0.25f);
    setVaryRange (p, "space", 0.5f);
    p.getVary().rateIndex = 4;
    p.getSourcePicker().setInternal ("builtin:7");
    p.setCurrentPresetName ("Evening <Harp> & \"Drone\"");
    p.setRandomAmount (0.65f);
}

// A snapshot of every part of the state that a restore can touch. It is compared with the
// defaulted ==, so one assertion catches a change in any field. historySize is included so that a
// refused blob which still pushed or reset undo steps is noticed.
struct Observed
{
    std::map<juce::String, float> values, ranges;
    int rate = 0, program = 0;
    juce::String source, presetName;
    float randomAmount = 0.0f;
    size_t historySize = 0;

    bool operator== (const Observed&) const = default;
};

// Reads each field through the processor's public getters. rateIndex is atomic, so it is loaded
// explicitly.
Observed observe (quillane::QuillaneProcessor& p)
{
    Observed o;
    o.values = normalisedValues (p);
    o.ranges = varyRanges (p);
    o.rate = p.getVary().rateIndex.load();
    o.program = p.getCurrentProgram();
    o.source = p.getSourcePicker().getCurrentId();
    o.presetName = p.getCurrentPresetName();
    o.randomAmount = p.getRandomAmount();
    o.historySize = p.getHistory().size();
    return o;
}

// Builds state text the way the processor writes it: the declaration and the root on one line,
// separated by a single space. The format test checks the same prefix.
juce::String paramsXml (const juce::String& attributes, const juce::String& children)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMS " + attributes + ">" + children + "</PARAMS>";
}
} // namespace

TEST (HostState, RestoresEveryPartOfTheSoundIntoAFreshInstanceAndResavesTheSameBytes)
{
    quillane::QuillaneProcessor original;
    shapeASound (original);
    const auto saved = hostState (original);

    quillane::QuillaneProcessor fresh;
    restore (fresh, saved);

    EXPECT_EQ (normalisedValues (fresh), normalisedValues (original));
    EXPECT_EQ (varyRanges (fresh), varyRanges (original));
    // Only bright and space were given a vary range in shapeASound, so the restored count of
    // active ranges is 2.
    EXPECT_EQ (fresh.getVary().rateIndex.load(), 4);
    EXPECT_EQ (fresh.getVary().activeCount.load(), 2);
    EXPECT_EQ (fresh.getSourcePicker().getCurrentId(), "builtin:7");
    EXPECT_EQ (fresh.getCurrentProgram(), 6);
    EXPECT_EQ (fresh.getCurrentPresetName(), "Evening <Harp> & \"Drone\"");
    EXPECT_FLOAT_EQ (fresh.getRandomAmount(), 0.65f);
    // Saving the restored instance again gives identical bytes, so nothing is lost, reordered or
    // re-escaped in the round trip.
    EXPECT_EQ (hostState (fresh), saved);
}

TEST (HostState, TheBlobIsTheSingleLineXmlInJucesWrapper)
{
    quillane::QuillaneProcessor processor;
    const auto blob = hostState (processor);
    const auto* bytes = static_cast<const uint8_t*> (blob.getData());

    // The blob has a 4-byte magic, a 4-byte little-endian length and the text, with one zero byte
    // after it. The 9 bytes of overhead mean a 100-byte text gives a 109-byte blob whose length
    // word reads 100.
    ASSERT_GT (blob.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (blob.getData()), 4), "VC2!");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    // The text starts after the 8-byte header and stops before the trailing zero.
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, static_cast<int> (blob.getSize() - 9));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMS "));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    // These are the values of an untouched instance: random amount 0.3, program 0 named Init, and
    // source builtin:2. VARY has no attributes because no range is set.
    EXPECT_NEAR (xml->getDoubleAttribute ("randomAmount"), 0.3, 1e-7);
    EXPECT_EQ (xml->getIntAttribute ("preset", -1), 0);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Init");
    EXPECT_EQ (xml->getChildByName ("EXTRA")->getStringAttribute ("source"), "builtin:2");
    EXPECT_EQ (xml->getChildByName ("VARY")->getNumAttributes(), 0);
}

TEST (HostState, BlobsThatAreNotAStateChangeNothing)
{
    const auto valid = paramsXml ("presetName=\"Other\" randomAmount=\"0.9\"",
                                  "<PARAM id=\"decay\" value=\"2\"/><EXTRA source=\"builtin:0\"/><VARY decay=\"0.4\"/>");
    // writeInt stores the magic and length in little-endian order, as the real header does. This
    // lets a case damage only one of them while the text stays valid.
    auto withHeader = [] (uint32_t magic, int32_t length, const juce::String& text) {
        juce::MemoryOutputStream out;
        out.writeInt (static_cast<int> (magic));
        out.writeInt (length);
        out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        return out.getMemoryBlock();
    };
    // Every value in the valid text differs from shapeASound's, so even a partial apply of a
    // refused blob would show in observe.
    const auto good = blobAround (valid);

    const struct
    {
        const char* what;
        juce::MemoryBlock blob;
    } cases[] = {
        { "empty", {} },
        { "only a header", juce::MemoryBlock (good.getData(), 8) },
        { "another magic", withHeader (0x21324357, 200, valid) },
        { "a length of 0", withHeader (0x21324356, 0, valid) },
        { "a length with the top bit set", withHeader (0x21324356, static_cast<int32_t> (0x80000010u), valid) },
        { "truncated inside the XML", juce::MemoryBlock (good.getData(), good.getSize() / 2) },
        { "text that is not XML", blobAround ("{ \"preset\": 3, \"decay\": 2 }") },
        { "binary junk", blobAround (juce::String::fromUTF8 ("\x01\x02\x03<\x7f", 5)) },
        { "another root", blobAround (paramsXml ("", "").replace ("PARAMS", "SETTINGS")) },
        { "a root that only starts like the state", blobAround (paramsXml ("", "").replace ("PARAMS", "PARAMSX")) },
        { "an unclosed root", blobAround ("<PARAMS presetName=\"Other\"><PARAM id=\"decay\" value=\"2\"/>") },
    };

    // Each case gets a fresh instance. Messages are delivered before the snapshot so that work
    // posted by shapeASound cannot change historySize between the snapshot and the check.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        quillane::QuillaneProcessor processor;
        shapeASound (processor);
        letMessagesArrive();
        const auto before = observe (processor);
        const auto blobBefore = hostState (processor);

        restore (processor, c.blob);
        // A null pointer with a nonzero size must be refused in the same way as the damaged blobs.
        processor.setStateInformation (nullptr, 100);
        // Any undo-history reset that a refused restore had posted would run here and show up in
        // historySize.
        letMessagesArrive();

        EXPECT_TRUE (observe (processor) == before);
        EXPECT_EQ (hostState (processor), blobBefore);
    }
}

TEST (HostState, ValidStatesApplyWhatTheyHoldAndDefaultTheRest)
{
    const struct
    {
        const char* what;
        juce::String xml;
        // Given in plain units and turned into the 0..1 scale below. For example, decay 500 and
        // 1e300 both come back as 30, and bright -40 as 0, which is the end of each range.
        std::map<juce::String, float> plainExpected; // unlisted parameters must be at their defaults
        float randomAmount;
        int program;
        juce::String presetName;
    } cases[] = {
        { "no PARAM children at all", paramsXml ("", ""), {}, 0.3f, 0, "Init" },
        { "some parameters missing", paramsXml ("preset=\"2\" presetName=\"Old\"", "<PARAM id=\"decay\" value=\"12\"/>"), { { "decay", 12.0f } }, 0.3f, 2, "Old" },
        { "parameters this version does not know, and unknown children",
          paramsXml ("", "<PARAM id=\"warp\" value=\"3\"/><PARAM id=\"size\" value=\"90\"/><MIDI learn=\"1\"><X/></MIDI>"),
          { { "size", 90.0f } },
          0.3f,
          0,
          "Init" },
        { "a root in other letter case", paramsXml ("", "<PARAM id=\"air\" value=\"70\"/>").replace ("PARAMS", "params"), { { "air", 70.0f } }, 0.3f, 0, "Init" },
        { "values outside their range", paramsXml ("", "<PARAM id=\"decay\" value=\"500\"/><PARAM id=\"bright\" value=\"-40\"/>"), { { "decay", 30.0f }, { "bright", 0.0f } }, 0.3f, 0, "Init" },
        { "values that are not finite numbers count as absent",
          paramsXml ("", "<PARAM id=\"decay\" value=\"nan\"/><PARAM id=\"bright\" value=\"inf\"/>"
                         "<PARAM id=\"space\" value=\"-inf\"/><PARAM id=\"size\" value=\"80\"/>"),
          { { "size", 80.0f } },
          0.3f,
          0,
          "Init" },
        { "a program index past the list selects program 0 and keeps its name",
          paramsXml ("preset=\"42\" presetName=\"Kept\"", "<PARAM id=\"zeph\" value=\"90\"/>"),
          { { "zeph", 90.0f } },
          0.3f,
          0,
          "Kept" },
        { "a negative program index", paramsXml ("preset=\"-3\" presetName=\"Kept\"", ""), {}, 0.3f, 0, "Kept" },
        { "a program index too large for an int", paramsXml ("preset=\"1e12\" presetName=\"Kept\"", ""), {}, 0.3f, 0, "Kept" },
        { "a program index that is not a number", paramsXml ("preset=\"nan\" presetName=\"Kept\"", ""), {}, 0.3f, 0, "Kept" },
        { "a value too large for a float", paramsXml ("", "<PARAM id=\"decay\" value=\"1e300\"/>"), { { "decay", 30.0f } }, 0.3f, 0, "Init" },
        { "a random amount above 1", paramsXml ("randomAmount=\"5\"", ""), {}, 1.0f, 0, "Init" },
        { "a random amount below 0", paramsXml ("randomAmount=\"-2\"", ""), {}, 0.0f, 0, "Init" },
        { "a random amount too large for a float", paramsXml ("randomAmount=\"1e300\"", ""), {}, 1.0f, 0, "Init" },
        { "a random amount that is not a number", paramsXml ("randomAmount=\"nan\"", ""), {}, 0.3f, 0, "Init" },
        { "an infinite random amount", paramsXml ("randomAmount=\"inf\"", ""), {}, 0.3f, 0, "Init" },
        { "a random amount in range", paramsXml ("randomAmount=\"0.8\"", ""), {}, 0.8f, 0, "Init" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        quillane::QuillaneProcessor processor;
        shapeASound (processor);

        restore (processor, blobAround (c.xml));

        // Every parameter is checked, not only the listed ones, so a value left over from
        // shapeASound shows as a mismatch against the default.
        for (auto* p : processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            const auto id = ranged->getParameterID();
            SCOPED_TRACE (id);
            const auto expected = c.plainExpected.count (id) > 0 ? ranged->convertTo0to1 (c.plainExpected.at (id))
                                                                 : ranged->getDefaultValue();
            EXPECT_NEAR (ranged->getValue(), expected, 1e-6f);
        }

        EXPECT_FLOAT_EQ (processor.getRandomAmount(), c.randomAmount);
        EXPECT_EQ (processor.getCurrentProgram(), c.program);
        EXPECT_EQ (processor.getCurrentPresetName(), c.presetName);

        // What the host saves next is what the processor now holds, not the damaged original.
        auto xml = juce::parseXML (stateXmlText (processor));
        ASSERT_NE (xml, nullptr);
        // The root is written as PARAMS even when the restored text used another letter case, and
        // the program index saved is the corrected one.
        EXPECT_EQ (xml->getTagName(), "PARAMS");
        EXPECT_EQ (xml->getIntAttribute ("preset"), c.program);
        EXPECT_NEAR (xml->getDoubleAttribute ("randomAmount"), c.randomAmount, 1e-6);
    }
}

TEST (HostState, VaryRangesAndSourceComeFromTheStateAndBadRangesCountAsAbsent)
{
    quillane::QuillaneProcessor processor;
    shapeASound (processor);

    // Each non-finite range counts as absent and comes back as 0. The oversized size range is
    // clamped, and qm_rate sets the rate index.
    restore (processor, blobAround (paramsXml ("", "<EXTRA source=\"builtin:3\"/>"
                                                   "<VARY decay=\"0.2\" bright=\"nan\" space=\"inf\" size=\"9\" qm_rate=\"2\"/>")));

    auto ranges = varyRanges (processor);
    EXPECT_FLOAT_EQ (ranges["decay"], 0.2f);
    EXPECT_EQ (ranges["bright"], 0.0f);
    EXPECT_EQ (ranges["space"], 0.0f);
    EXPECT_FLOAT_EQ (ranges["size"], 0.5f) << "clamped to the largest range";
    EXPECT_EQ (processor.getVary().rateIndex.load(), 2);
    EXPECT_EQ (processor.getSourcePicker().getCurrentId(), "builtin:3");

    // A state with no VARY or EXTRA child resets every range to 0 and puts the rate back at the
    // value a state without qm_rate gives. The active count drops to 0.
    restore (processor, blobAround (paramsXml ("", "")));
    for (const auto& [id, range] : varyRanges (processor))
        EXPECT_EQ (range, 0.0f) << id;
    EXPECT_EQ (processor.getVary().rateIndex.load(), 13);
    EXPECT_EQ (processor.getVary().activeCount.load(), 0);
}

TEST (HostState, ALengthWordPastTheDataIsReadToTheEnd)
{
    const auto text = paramsXml ("presetName=\"Long\"", "<PARAM id=\"decay\" value=\"3\"/>");
    auto blob = blobAround (text);
    // The length word is stored little-endian like the real header, and memcpy overwrites only
    // bytes 4 to 7. The restore still applies the text by reading up to the end of the block.
    const auto huge = juce::ByteOrder::swapIfBigEndian (static_cast<uint32_t> (0x7fffffff));
    std::memcpy (static_cast<char*> (blob.getData()) + 4, &huge, 4);

    quillane::QuillaneProcessor processor;
    restore (processor, blob);

    EXPECT_EQ (processor.getCurrentPresetName(), "Long");
    EXPECT_FLOAT_EQ (plainValue (processor, "decay"), 3.0f);
}

TEST (HostState, ARestoreRestartsTheUndoHistoryOnTheMessageThread)
{
    quillane::QuillaneProcessor processor;
    // Two program changes leave more than one undo step, so a reset to a single entry can be seen.
    processor.setCurrentProgram (2);
    processor.setCurrentProgram (3);
    ASSERT_GT (processor.getHistory().size(), 1u);

    quillane::QuillaneProcessor source;
    source.setCurrentProgram (5);
    restore (processor, hostState (source));
    // The history restart is posted, so it is only seen after messages are delivered.
    letMessagesArrive();

    ASSERT_EQ (processor.getHistory().size(), 1u);
    EXPECT_EQ (processor.getHistoryIndex(), 0);
    EXPECT_FALSE (processor.canUndo());
    EXPECT_FALSE (processor.canRedo());
}

TEST (HostState, ARestoreWhoseProcessorIsGoneBeforeTheHandOverIsHarmless)
{
    quillane::QuillaneProcessor source;
    setPlain (source, "decay", 21.0f);
    const auto blob = hostState (source);
    quillane::QuillaneProcessor survivor;
    survivor.setCurrentProgram (3); // two entries of its own before the restore
    {
        quillane::QuillaneProcessor doomed;
        restore (doomed, blob);
        // Both restores post a restart. The doomed instance is destroyed at the end of this block
        // while its restart is still queued.
        restore (survivor, blob);
    }
    // The doomed processor's posted restart must touch nothing (a sanitizer build sees any use
    // of it); the survivor's runs as usual.
    letMessagesArrive();
    // The survivor's own two steps are replaced by the single restored one at index 0.
    ASSERT_EQ (survivor.getHistory().size(), 1u);
    EXPECT_EQ (survivor.getHistoryIndex(), 0);
    EXPECT_FLOAT_EQ (plainValue (survivor, "decay"), 21.0f);
    EXPECT_FALSE (survivor.canUndo());
}

TEST (HostState, HostSavesOnAnotherThreadNeverSeeAHalfWrittenNameOrSource)
{
    // The host may save from its own thread while the editor renames the preset or changes the
    // source; every saved name and source must be one that was actually written. (Under
    // ThreadSanitizer this also shows any unguarded access.)
    quillane::QuillaneProcessor processor;
    // The names and sources differ in length, and one of each needs its own heap block, so a torn
    // read would produce a string in neither list.
    const juce::StringArray names { "Init", "A", "A much longer preset name that needs its own heap block", "Pad 7" };
    const juce::StringArray sources { "builtin:2", "builtin:1", "/a/longer/path/to/a/file/for/the/wind/source.wav", "none" };
    std::atomic<bool> stop { false };
    std::atomic<int> saves { 0 }, bad { 0 };

    std::thread host ([&] {
        while (! stop)
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
            const auto* extra = xml != nullptr ? xml->getChildByName ("EXTRA") : nullptr;
            // A save counts as good only if it decodes and both its name and its source are one of
            // the written strings.
            const auto ok = extra != nullptr && names.contains (xml->getStringAttribute ("presetName"))
                            && sources.contains (extra->getStringAttribute ("source"));
            bad += ok ? 0 : 1;
            ++saves;
        }
    });

    // The loop runs at least 20000 times, and keeps going until the host has saved 200 times, so
    // the two threads overlap even when the host thread starts late.
    for (int i = 0; i < 20000 || saves < 200; ++i)
    {
        processor.setCurrentPresetName (names[i % names.size()]);
        processor.getSourcePicker().setInternal (sources[i % sources.size()]);
    }

    stop = true;
    host.join();
    EXPECT_EQ (bad.load(), 0);
}

TEST (HostState, APartlyRestoredStateKeepsEveryOtherParameterAtItsDefaultThroughUndoAndPresets)
{
    // An older or hand-made state naming one parameter: the others come back at their defaults,
    // and must stay there whatever later copies the live state.
    const auto partial = blobAround (paramsXml ("", "<PARAM id=\"bright\" value=\"72\"/>"));
    // The expected result is a fresh instance's values with only bright moved to 72, which is what
    // a partial state should leave.
    const auto restoredValues = [] (quillane::QuillaneProcessor& p) {
        auto values = normalisedValues (p);
        values["bright"] = parameter (p, "bright").convertTo0to1 (72.0f);
        return values;
    };

    {
        quillane::QuillaneProcessor processor;
        shapeASound (processor);
        restore (processor, partial);
        letMessagesArrive();
        const auto afterRestore = normalisedValues (processor);

        quillane::QuillaneProcessor reference;
        EXPECT_EQ (afterRestore, restoredValues (reference));

        // Each parameter entry in the captured state carries an explicit value, so defaulted
        // parameters are written down. Undo steps and presets copied from it then keep those
        // defaults.
        for (const auto& child : processor.captureState())
        {
            if (child.hasProperty ("id"))
            {
                EXPECT_TRUE (child.hasProperty ("value")) << child.getProperty ("id").toString() << " has no value";
            }
        }

        setPlain (processor, "tone", 20.0f);
        // Undo returns to the restored sound, and redo brings back only the tone change.
        processor.undo();
        EXPECT_EQ (normalisedValues (processor), afterRestore) << "undo returns to the restored sound";
        processor.redo();
        auto turned = afterRestore;
        turned["tone"] = parameter (processor, "tone").convertTo0to1 (20.0f);
        EXPECT_EQ (normalisedValues (processor), turned);
    }

    {
        quillane::QuillaneProcessor processor;
        restore (processor, partial);
        letMessagesArrive();
        const auto preset = juce::File::createTempFile (".qmpreset");
        ASSERT_TRUE (processor.captureState().createXml()->writeTo (preset));

        quillane::QuillaneProcessor fresh;
        ASSERT_TRUE (fresh.loadUserPreset (preset));
        preset.deleteFile();
        EXPECT_EQ (normalisedValues (fresh), restoredValues (fresh)) << "a preset saved after the restore";
        // decay was not in the partial state, so the preset carries its default of 8. A preset
        // that dropped it would leave the fresh instance at whatever it held.
        EXPECT_FLOAT_EQ (plainValue (fresh, "decay"), 8.0f);
        EXPECT_EQ (plainValue (fresh, "course"), 1.0f);
    }
}

TEST (HostState, EntriesWithoutAValueCountAsAbsent)
{
    quillane::QuillaneProcessor processor;
    shapeASound (processor);
    restore (processor, blobAround (paramsXml ("", "<PARAM id=\"decay\"/><PARAM id=\"size\" value=\"90\"/>")));
    // A PARAM with an id but no value resets decay to its default of 8, not shapeASound's 21.5.
    EXPECT_FLOAT_EQ (plainValue (processor, "decay"), 8.0f) << "restored from the host";
    EXPECT_FLOAT_EQ (plainValue (processor, "size"), 90.0f);

    setPlain (processor, "decay", 20.0f);
    // The same rule holds for applyState, the path used by snapshots and presets. decay returns to
    // 8 from 20, and bloom takes its default.
    processor.applyState (juce::ValueTree::fromXml (paramsXml ("", "<PARAM id=\"decay\"/><PARAM id=\"bloom\"/>")));
    EXPECT_FLOAT_EQ (plainValue (processor, "decay"), 8.0f) << "applied from a snapshot or preset";
    EXPECT_FLOAT_EQ (plainValue (processor, "bloom"), 1.5f);
}

// The wind source through the real .vst3: a restored state's "EXTRA" names the source file.
#include "HostRunner.h"
#include "support/ScratchHome.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace
{
// The hosted plug-in scans its sample library under Documents: keep it off the real one.
const ScratchHome scratchHome;

// JUCE's binary XML, as AudioProcessor::copyXmlToBinary writes it: magic, length, UTF-8 text.
constexpr juce::uint32 binaryXmlMagic = 0x21324356;

std::unique_ptr<juce::XmlElement> xmlFromBinary (const juce::MemoryBlock& block)
{
    juce::MemoryInputStream in (block, false);
    if (static_cast<juce::uint32> (in.readInt()) != binaryXmlMagic)
        return nullptr;
    const int size = in.readInt();
    return juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, juce::jmax (0, size - 1)));
}

juce::MemoryBlock binaryFromXml (const juce::XmlElement& xml)
{
    const auto text = xml.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    juce::MemoryOutputStream out;
    out.writeInt (static_cast<int> (binaryXmlMagic));
    out.writeInt (static_cast<int> (text.getNumBytesAsUTF8() + 1));
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
    return out.getMemoryBlock();
}

/** A host state file like `saved`, with the plug-in's "EXTRA" source replaced. */
bool writeStateWithSource (const juce::File& saved, const juce::File& edited, const juce::String& source)
{
    juce::MemoryBlock hostBlob;
    if (! saved.loadFileAsData (hostBlob))
        return false;

    auto host = xmlFromBinary (hostBlob);
    auto* component = host != nullptr ? host->getChildByName ("IComponent") : nullptr;
    juce::MemoryBlock pluginBlob;
    if (component == nullptr || ! pluginBlob.fromBase64Encoding (component->getAllSubText()))
        return false;

    auto plugin = xmlFromBinary (pluginBlob);
    if (plugin == nullptr)
        return false;
    auto* extra = plugin->getChildByName ("EXTRA");
    if (extra == nullptr)
        extra = plugin->createNewChildElement ("EXTRA");
    extra->setAttribute ("source", source);

    component->deleteAllChildElements();
    component->addTextElement (binaryFromXml (*plugin).toBase64Encoding());
    const auto out = binaryFromXml (*host);
    return edited.replaceWithData (out.getData(), out.getSize());
}

juce::String savedSource (const HostRun& run)
{
    auto xml = juce::parseXML (run.value ("state"));
    auto* extra = xml != nullptr ? xml->getChildByName ("EXTRA") : nullptr;
    return extra != nullptr ? extra->getStringAttribute ("source") : juce::String ("<no EXTRA>");
}

TEST (SourceEndToEnd, ARestoredStateNamingAFileLoadsItAndAMissingOneFallsBack)
{
    ScratchFolder scratch;
    const auto wind = scratch.file ("Gale.wav");
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (wind.createOutputStream().release(), 44100, 2, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        juce::AudioBuffer<float> noise (2, 44100);
        juce::Random random (7);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < noise.getNumSamples(); ++i)
                noise.setSample (c, i, 0.3f * (random.nextFloat() * 2.0f - 1.0f));
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (noise, 0, noise.getNumSamples()));
    }

    const auto base = scratch.file ("base.state");
    const auto saved = runHost ({ "state-xml", "save-state", base.getFullPathName() });
    ASSERT_EQ (saved.exitCode, 0) << saved.lines.joinIntoString ("\n");
    EXPECT_EQ (savedSource (saved), "builtin:2");

    for (const auto& source : { wind.getFullPathName(), scratch.file ("Gone.wav").getFullPathName() })
    {
        SCOPED_TRACE (source);
        const auto edited = scratch.file ("edited.state");
        ASSERT_TRUE (writeStateWithSource (base, edited, source));

        // Wait for the loader, save again, then let the module unload with its loader thread.
        const auto run = runHost ({ "load-state", edited.getFullPathName(), "wait", "1000", "state-xml" });
        ASSERT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");
        EXPECT_EQ (savedSource (run), source) << "the chosen file stays the source, found or missing";
    }
}
} // namespace

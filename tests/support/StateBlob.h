#pragma once

#include <juce_core/juce_core.h>

/** JUCE's binary XML as the plug-in's state uses it: magic "VC2!", a length word, the UTF-8 text
    and a zero byte. Written by hand so tests can build damaged or foreign states too. */
namespace stateblob
{
constexpr juce::uint32 magic = 0x21324356;

inline juce::MemoryBlock around (const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (static_cast<int> (magic));
    out.writeInt (static_cast<int> (text.getNumBytesAsUTF8() + 1));
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    return out.getMemoryBlock();
}

inline juce::MemoryBlock fromXml (const juce::XmlElement& xml)
{
    return around (xml.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
}

inline std::unique_ptr<juce::XmlElement> toXml (const juce::MemoryBlock& block)
{
    if (block.getSize() <= 8)
        return nullptr;

    juce::MemoryInputStream in (block, false);
    if (static_cast<juce::uint32> (in.readInt()) != magic)
        return nullptr;

    const auto length = juce::jmin (static_cast<size_t> (juce::jmax (0, in.readInt())), block.getSize() - 8);
    return juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, static_cast<int> (length)));
}

/** A state file as the test host writes it: JUCE's VST3 hosting wrapper with the component's
    own blob in base64. */
inline bool writeHostStateFile (const juce::File& file, const juce::MemoryBlock& componentState)
{
    juce::XmlElement wrapper ("VST3PluginState");
    wrapper.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());
    const auto blob = fromXml (wrapper);
    return file.replaceWithData (blob.getData(), blob.getSize());
}

/** The component's own blob inside a host state file; empty when there is none. */
inline juce::MemoryBlock readComponentState (const juce::File& file)
{
    juce::MemoryBlock hostBlob, componentState;
    if (! file.loadFileAsData (hostBlob))
        return {};

    auto host = toXml (hostBlob);
    auto* component = host != nullptr ? host->getChildByName ("IComponent") : nullptr;
    if (component == nullptr || ! componentState.fromBase64Encoding (component->getAllSubText()))
        return {};
    return componentState;
}
} // namespace stateblob

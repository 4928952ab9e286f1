// The state tree, the host blob and the random amount of BaseProcessor.
#include "processor/BaseProcessor.h"

#include "processor/ParameterGesture.h"
#include "processor/StateIds.h"
#include "processor/XmlReader.h"

#include <cmath>

namespace ambient
{
namespace
{
const auto& extraType = stateIds::extra;
const auto& varyType = stateIds::vary;
const auto& paramType = stateIds::param;
const auto& idProperty = stateIds::id;
const auto& valueProperty = stateIds::value;
const auto& randomAmountProperty = stateIds::randomAmount;
const auto& presetProperty = stateIds::preset;
const auto& presetNameProperty = stateIds::presetName;
constexpr uint32_t blobMagic = 0x21324356; // "VC2!"
constexpr int blobHeaderSize = 8;

juce::ValueTree findChildWithId (const juce::ValueTree& tree, const juce::String& id)
{
    for (const auto& child : tree)
        if (child.getProperty (idProperty).toString() == id)
            return child;

    return {};
}

/** A PARAM entry without a value, or with one that is not a finite number, counts as absent:
    read as 0 it would set its parameter to the minimum. */
bool hasFiniteValue (const juce::ValueTree& child)
{
    return child.hasProperty (valueProperty) && std::isfinite (static_cast<double> (child.getProperty (valueProperty)));
}

void removeUnusableValues (juce::ValueTree& tree)
{
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (auto child = tree.getChild (i); child.hasProperty (idProperty) && ! hasFiniteValue (child))
            tree.removeChild (i, nullptr);
}

/** The amount randomisation may use: clamped to 0..1, and the default for anything that is not
    a finite number. Read as double so that a huge stored value clamps instead of overflowing. */
float usableRandomAmount (double amount)
{
    return std::isfinite (amount) ? static_cast<float> (juce::jlimit (0.0, 1.0, amount)) : BaseProcessor::defaultRandomAmount;
}
} // namespace

void BaseProcessor::replaceStateChildren (juce::ValueTree& copy)
{
    if (auto old = copy.getChildWithName (extraType); old.isValid())
        copy.removeChild (old, nullptr);

    juce::ValueTree extra (extraType);
    writeExtra (extra);
    copy.appendChild (extra, nullptr);

    vary.writeVaryState (copy);
}

juce::ValueTree BaseProcessor::captureState()
{
    auto copy = parameterState.copyState();
    copy.removeProperty (randomAmountProperty, nullptr);
    copy.removeProperty (presetNameProperty, nullptr);
    replaceStateChildren (copy);
    return copy;
}

void BaseProcessor::applyState (const juce::ValueTree& tree)
{
    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const auto child = findChildWithId (tree, ranged->getParameterID());

        if (child.isValid() && hasFiniteValue (child))
        {
            const auto& range = ranged->getNormalisableRange();
            // Clamp as a double first: a finite value beyond float's range must not overflow.
            const auto stored = static_cast<double> (child.getProperty (valueProperty, 0.0));
            const auto value = static_cast<float> (juce::jlimit (static_cast<double> (range.start), static_cast<double> (range.end), stored));
            setWithGesture (*ranged, range.convertTo0to1 (range.snapToLegalValue (value)));
        }
        else if (ranged->getValue() != ranged->getDefaultValue())
        {
            setWithGesture (*ranged, ranged->getDefaultValue());
        }
    }

    readExtra (tree.getChildWithName (extraType));
    vary.readVaryState (tree.getChildWithName (varyType));
}

float BaseProcessor::getRandomAmount() const
{
    const auto& state = parameterState.state;
    if (! state.hasProperty (randomAmountProperty))
        return BaseProcessor::defaultRandomAmount;

    // A restored amount may be anything; randomisation only ever sees 0..1.
    return usableRandomAmount (state.getProperty (randomAmountProperty));
}

void BaseProcessor::setRandomAmount (float amount)
{
    const juce::var stored (static_cast<double> (usableRandomAmount (amount)));
    if (parameterState.state.getProperty (randomAmountProperty) == stored)
        return;

    parameterState.state.setProperty (randomAmountProperty, stored, nullptr);
    markStateEdited();
}

void BaseProcessor::excludeFromRandom (std::initializer_list<const char*> ids)
{
    for (auto* id : ids)
        randomExclusions.insert (juce::String (id));
}

bool BaseProcessor::isRandomizable (const juce::String& id) const
{
    return randomExclusions.find (id) == randomExclusions.end();
}

//==============================================================================
void BaseProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    auto copy = parameterState.copyState();
    copy.setProperty (presetProperty, currentProgram.load(), nullptr);
    copy.setProperty (presetNameProperty, getCurrentPresetName(), nullptr);
    replaceStateChildren (copy);

    if (auto xml = copy.createXml())
        copyXmlToBinary (*xml, destination);
}

void BaseProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= blobHeaderSize)
        return;

    const auto* bytes = static_cast<const uint8_t*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != blobMagic)
        return;

    const auto length = static_cast<int32_t> (juce::ByteOrder::littleEndianInt (bytes + 4));
    if (length <= 0)
        return;

    const auto textSize = juce::jmin (static_cast<size_t> (sizeInBytes - blobHeaderSize), static_cast<size_t> (length));
    const std::string_view text (reinterpret_cast<const char*> (bytes + blobHeaderSize), textSize);

    // The state is text from a project file, maybe someone else's: it goes through the reader
    // that refuses what could crash or stall the parser. The root's name is compared ignoring
    // case, and the tree then takes the live state's own type, so a later save writes the
    // usual root.
    const auto xml = readXmlText (text);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (parameterState.state.getType().toString()))
        return;

    const auto restored = juce::ValueTree::fromXml (*xml);
    if (! restored.isValid())
        return;

    juce::ValueTree tree (parameterState.state.getType());
    tree.copyPropertiesAndChildrenFrom (restored, nullptr);

    removeUnusableValues (tree);

    // A parameter the state does not hold returns to its default. Its entry is added here with
    // that value: the parameter state would add one without a value, and every later snapshot
    // and preset would copy it.
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (! findChildWithId (tree, ranged->getParameterID()).isValid())
                tree.appendChild (juce::ValueTree (paramType, { { idProperty, ranged->getParameterID() }, { valueProperty, static_cast<double> (ranged->convertFrom0to1 (ranged->getDefaultValue())) } }),
                                  nullptr);

    parameterState.replaceState (tree);

    // An index outside the program list would make JUCE's VST3 client apply another program
    // over the restored sound; such a state keeps its own name and selects program 0.
    // Read as a double so that a huge or non-finite index is compared, never cast.
    const auto program = static_cast<double> (tree.getProperty (presetProperty, 0));
    currentProgram = program >= 0.0 && program < static_cast<double> (getNumPrograms()) ? static_cast<int> (program) : 0;
    setCurrentPresetName (tree.getProperty (presetNameProperty, "Init").toString());

    // The amount comes back as the user left it, but never outside 0..1: a foreign or damaged
    // value must not reach randomisation or the random bar's display.
    const auto restoredAmount = parameterState.state.getProperty (randomAmountProperty, static_cast<double> (BaseProcessor::defaultRandomAmount));
    parameterState.state.setProperty (randomAmountProperty, static_cast<double> (usableRandomAmount (restoredAmount)), nullptr);

    readExtra (tree.getChildWithName (extraType));
    vary.readVaryState (tree.getChildWithName (varyType));

    juce::MessageManager::callAsync ([weak = juce::WeakReference<BaseProcessor> (this)] {
        if (auto* processor = weak.get())
            processor->resetHistory();
    });
}
} // namespace ambient

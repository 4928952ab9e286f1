// Randomisation of BaseProcessor: "Random", the section dice and the source dice.
#include "processor/Randomize.h"

#include "processor/BaseProcessor.h"
#include "processor/ParameterGesture.h"

namespace ambient
{
namespace
{
constexpr float switchChanceFactor = 0.5f;
} // namespace

void randomizeParameter (juce::RangedAudioParameter& parameter, float amount, juce::Random& random)
{
    const auto r = random.nextFloat();

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
    {
        // The amount is the chance of a re-draw; the new choice may be the current one.
        if (amount > r)
        {
            const auto k = static_cast<float> (random.nextInt (choice->choices.size()));
            const auto& range = choice->getNormalisableRange();
            setWithGesture (*choice, range.convertTo0to1 (range.snapToLegalValue (k)));
        }
        return;
    }

    if (dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr)
    {
        if (r < amount * switchChanceFactor)
            setWithGesture (parameter, parameter.getValue() > 0.5f ? 0.0f : 1.0f);
        return;
    }

    const auto moved = parameter.getValue() + (2.0f * r - 1.0f) * amount;
    setWithGesture (parameter, juce::jlimit (0.0f, 1.0f, moved));
}

void BaseProcessor::randomize()
{
    const auto amount = getRandomAmount();

    undoable ([this, amount] {
        for (auto* parameter : getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                if (isRandomizable (ranged->getParameterID()))
                    randomizeParameter (*ranged, amount, random);
    });
}

void BaseProcessor::randomizeSection (const juce::StringArray& ids)
{
    const auto amount = getRandomAmount();

    // Visited in the processor's order, not the list's, so the draws do not depend on how the
    // section happens to list its controls.
    undoable ([this, amount, &ids] {
        for (auto* parameter : getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                if (const auto& id = ranged->getParameterID(); ids.contains (id) && isRandomizable (id))
                    randomizeParameter (*ranged, amount, random);
    });
}

void BaseProcessor::diceSource (int slot)
{
    undoable ([this, slot] { randomizeSource (slot, random); });
}
} // namespace ambient

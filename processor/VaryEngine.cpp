#include "processor/VaryEngine.h"

#include "processor/StateIds.h"
#include "processor/Xorshift.h"

#include <cmath>

namespace
{
const auto& rateProperty = ambient::stateIds::varyRate;

juce::String idOf (const juce::RangedAudioParameter& parameter)
{
    return parameter.getParameterID();
}

// Clamped as a double first: converting a value beyond int's range (or a NaN) straight to int is
// undefined, and a stored 1e12 should mean "the highest rate", not whatever the cast produces.
int readRateIndex (const juce::var& stored)
{
    const auto value = static_cast<double> (stored);
    if (! std::isfinite (value))
        return VaryEngine::defaultRateIndex;

    return static_cast<int> (juce::jlimit (0.0, static_cast<double> (VaryEngine::maxRateIndex), value));
}
} // namespace

void VaryEngine::rebuildParameters (juce::AudioProcessor& processor)
{
    parameters.clear();
    integerFlags.clear();

    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        if (ranged != nullptr && parameters.size() < static_cast<size_t> (maxParameters))
        {
            const bool cannotVary = dynamic_cast<juce::AudioParameterBool*> (ranged) != nullptr
                                    || dynamic_cast<juce::AudioParameterChoice*> (ranged) != nullptr;
            parameters.push_back (cannotVary ? nullptr : ranged);
            integerFlags.setBit (static_cast<int> (parameters.size()) - 1,
                                 dynamic_cast<juce::AudioParameterInt*> (ranged) != nullptr);
        }
        else
        {
            parameters.push_back (nullptr);
        }
    }

    for (auto& r : ranges)
        r.store (0.0f);
    for (auto& s : shownDraw)
        s.store (0.0f);
    activeCount.store (0);
}

juce::RangedAudioParameter* VaryEngine::parameterAt (int i) const noexcept
{
    return i >= 0 && i < numEntries() ? parameters[static_cast<size_t> (i)] : nullptr;
}

int VaryEngine::indexOfParameter (const juce::String& id) const
{
    for (int i = 0; i < numEntries(); ++i)
        if (auto* p = parameters[static_cast<size_t> (i)]; p != nullptr && idOf (*p) == id)
            return i;

    return -1;
}

void VaryEngine::drawOffsets (float* out, uint32_t& state) const noexcept
{
    const int count = juce::jmin (maxParameters, numEntries());

    for (int i = 0; i < count; ++i)
    {
        if (ranges[static_cast<size_t> (i)].load (std::memory_order_relaxed) > 0.0f)
        {
            state = ambient::xorshift (state);
            out[i] = ambient::bipolarDraw (state); // [-1, 1) in steps of 2^-23
        }
        else
        {
            out[i] = 0.0f;
        }
    }
}

float VaryEngine::applyOffset (int i, float plain, const float* draw) const noexcept
{
    if (i < 0 || i >= maxParameters)
        return plain;

    return applyOneOffset (i, plain, draw[i]);
}

float VaryEngine::applyOneOffset (int i, float plain, float offset) const noexcept
{
    if (i < 0 || i >= maxParameters || i >= numEntries())
        return plain;

    const auto range = ranges[static_cast<size_t> (i)].load (std::memory_order_relaxed);
    auto* parameter = parameters[static_cast<size_t> (i)];

    if (range <= 0.0f || offset == 0.0f || parameter == nullptr)
        return plain;

    const auto& r = parameter->getNormalisableRange();
    auto n = r.convertTo0to1 (r.snapToLegalValue (plain)) + offset * range;
    n = juce::jlimit (0.0f, 1.0f, n);
    const auto v = r.snapToLegalValue (r.convertFrom0to1 (n));

    return integerFlags[i] ? std::round (v) : v;
}

void VaryEngine::readVaryState (const juce::ValueTree& tree)
{
    const int count = juce::jmin (maxParameters, numEntries());

    for (int i = 0; i < count; ++i)
    {
        float value = 0.0f;

        if (auto* p = parameters[static_cast<size_t> (i)]; p != nullptr && tree.isValid())
        {
            // Read as double and clamped before narrowing: a range that is not a finite number
            // counts as absent, while a huge finite one is simply the largest range.
            const auto stored = static_cast<double> (tree.getProperty (juce::Identifier (idOf (*p)), 0.0));
            value = std::isfinite (stored) ? static_cast<float> (juce::jlimit (0.0, static_cast<double> (maxRange), stored))
                                           : 0.0f;
        }

        ranges[static_cast<size_t> (i)].store (value);
    }

    rateIndex.store (tree.isValid() ? readRateIndex (tree.getProperty (rateProperty, defaultRateIndex)) : defaultRateIndex);

    countActive();
}

void VaryEngine::writeVaryState (juce::ValueTree& state) const
{
    const auto& varyType = ambient::stateIds::vary;

    if (auto old = state.getChildWithName (varyType); old.isValid())
        state.removeChild (old, nullptr);

    juce::ValueTree vary (varyType);
    const int count = juce::jmin (maxParameters, numEntries());

    for (int i = 0; i < count; ++i)
    {
        const auto range = ranges[static_cast<size_t> (i)].load();
        if (auto* p = parameters[static_cast<size_t> (i)]; p != nullptr && range > 0.0f)
            vary.setProperty (juce::Identifier (idOf (*p)), static_cast<double> (range), nullptr);
    }

    if (const auto rate = rateIndex.load(); rate != defaultRateIndex)
        vary.setProperty (rateProperty, rate, nullptr);

    state.appendChild (vary, nullptr);
}

void VaryEngine::countActive()
{
    // Two threads may count at once (a knob's edit on the message thread, a state restore on a
    // host thread), and the one that read the ranges first may store last. Each count takes a
    // ticket; a counter that finds a later ticket taken after its store counts again, so the last
    // store made is always from a count that began after every range write before it.
    const int count = juce::jmin (maxParameters, numEntries());

    for (auto ticket = ++countTicket;; ticket = countTicket.load())
    {
        int active = 0;
        for (int i = 0; i < count; ++i)
            if (ranges[static_cast<size_t> (i)].load() > 0.0f)
                ++active;

        if (countedForTest)
            countedForTest();

        activeCount.store (active);

        if (countTicket.load() == ticket)
            return;
    }
}

float VaryEngine::getRange (int i) const noexcept
{
    return i >= 0 && i < maxParameters ? ranges[static_cast<size_t> (i)].load() : 0.0f;
}

void VaryEngine::setRange (int i, float range)
{
    if (parameterAt (i) == nullptr || i >= maxParameters)
        return;

    const auto clamped = std::isfinite (range) ? juce::jlimit (0.0f, maxRange, range) : 0.0f;
    const auto previous = ranges[static_cast<size_t> (i)].exchange (clamped);

    if ((previous > 0.0f) != (clamped > 0.0f))
        countActive();
}

float VaryEngine::getShownOffset (int i) const noexcept
{
    return i >= 0 && i < maxParameters ? shownDraw[static_cast<size_t> (i)].load (std::memory_order_relaxed) : 0.0f;
}

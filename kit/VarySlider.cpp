/*
 * Routes Alt-modified mouse gestures to the vary-range callbacks and passes every other gesture to
 * juce::Slider. mouseDown snapshots the start range and pointer height, mouseDrag recomputes the
 * range from that snapshot on every move, and mouseUp ends the gesture, with onVaryStart and
 * onVaryEnd bracketing each edit. Both kinds of edit go through storeRange, which updates the
 * owner and the drawn property together, while timerCallback picks up changes made elsewhere.
 */
#include "kit/VarySlider.h"

namespace qm
{
namespace
{
const juce::Identifier rangeProperty { "qmVaryRange" };
const juce::Identifier liveProperty { "qmVaryLive" };

float storedFloat (const juce::NamedValueSet& properties, const juce::Identifier& id)
{
    // A missing property reads as 0, so an unset range or live offset only counts as stale once
    // its current value is not 0.
    return static_cast<float> (static_cast<double> (properties.getWithDefault (id, 0.0)));
}
} // namespace

VarySlider::~VarySlider()
{
    stopTimer();
}

juce::String VarySlider::getVaryText() const
{
    const auto range = isVaryCapable() ? getVaryRange() : 0.0f;
    return juce::String::fromUTF8 ("Vary \xc2\xb1") + juce::String (juce::roundToInt (range * 100.0f)) + " %";
}

void VarySlider::storeRange (float range)
{
    setVaryRange (range);
    getProperties().set (rangeProperty, static_cast<double> (range));
}

void VarySlider::repaintWithParent()
{
    repaint();
    // The knob widget around the slider draws text that follows the range.
    if (auto* parent = getParentComponent())
        parent->repaint();
}

void VarySlider::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isAltDown() && isVaryCapable() && isEnabled())
    {
        varyDragging = true;
        // Each move derives the range from this snapshot rather than adding to the last value, so
        // the result depends only on the total distance since the press.
        dragStartRange = getVaryRange();
        dragStartY = e.position.y;
        if (onVaryStart)
            onVaryStart();
        repaint();
        return;
    }

    juce::Slider::mouseDown (e);
}

void VarySlider::mouseDrag (const juce::MouseEvent& e)
{
    if (varyDragging)
    {
        const auto factor = e.mods.isShiftDown() ? fineFactor : 1.0f;
        // Dragging up raises the range: from 0.1, moving 40 px up gives 0.1 + 40 / 400 = 0.2, or
        // 0.12 with Shift held.
        const auto range = dragStartRange + (dragStartY - e.position.y) / pixelsPerUnit * factor;
        storeRange (juce::jlimit (0.0f, maxRange, range));
        repaintWithParent();
        return;
    }

    if (isEnabled())
        juce::Slider::mouseDrag (e);
}

void VarySlider::mouseUp (const juce::MouseEvent& e)
{
    if (varyDragging)
    {
        varyDragging = false;
        if (onVaryEnd)
            onVaryEnd();
        repaintWithParent();
        return;
    }

    juce::Slider::mouseUp (e);
}

void VarySlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Clearing works on a disabled knob too: a range left on a control the user cannot turn
    // should still be removable.
    if (e.mods.isAltDown() && isVaryCapable())
    {
        if (onVaryStart)
            onVaryStart();
        storeRange (0.0f);
        if (onVaryEnd)
            onVaryEnd();
        repaint();
        return;
    }

    if (isEnabled())
        juce::Slider::mouseDoubleClick (e);
}

void VarySlider::timerCallback()
{
    if (! isVaryCapable())
        return;

    const auto range = getVaryRange();
    const auto live = getVaryLive ? getVaryLive() : 0.0f;
    const auto& stored = getProperties();

    // != is true for a NaN on either side, which counts as stale.
    const bool stale = range != storedFloat (stored, rangeProperty) || live != storedFloat (stored, liveProperty);
    // Writing both values below makes later ticks return here until one of them changes, so this
    // repaints only on a change.
    if (! stale)
        return;

    getProperties().set (rangeProperty, static_cast<double> (range));
    getProperties().set (liveProperty, static_cast<double> (live));
    repaint();
}
} // namespace qm

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kittest
{
/** The modifier keys tests send with their mouse events. */
inline const juce::ModifierKeys noModifiers, altKey (juce::ModifierKeys::altModifier),
    altShiftKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier);

/** A mouse event as the main mouse source would deliver it to `component`, in its coordinates.
    Window managers take real Alt-drags for themselves, so tests send events with modifiers. */
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods, juce::Point<float> downPosition, int clicks = 1, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &component, &component, now, downPosition, now, clicks, dragged };
}

/** A press at `from`, drags to each point of `path` and a release at its last point. */
template <typename Target>
void drag (Target& target, juce::Point<float> from, std::initializer_list<juce::Point<float>> path, juce::ModifierKeys mods)
{
    const auto buttons = mods.withFlags (juce::ModifierKeys::leftButtonModifier);
    target.mouseDown (mouseEvent (target, from, buttons, from));
    auto last = from;
    for (auto p : path)
    {
        target.mouseDrag (mouseEvent (target, p, buttons, from, 1, true));
        last = p;
    }
    target.mouseUp (mouseEvent (target, last, mods, from, 1, last != from));
}

inline void doubleClick (juce::Component& target, juce::Point<float> at, juce::ModifierKeys mods)
{
    target.mouseDoubleClick (mouseEvent (target, at, mods.withFlags (juce::ModifierKeys::leftButtonModifier), at, 2));
}
} // namespace kittest

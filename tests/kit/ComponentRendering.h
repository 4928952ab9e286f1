#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <memory>

namespace kittest
{
/** Paints a component as its parent would, over a plain background, into an image of its size
    times `deviceScale`. */
inline juce::Image paintComponent (juce::Component& component, juce::Colour background, float deviceScale = 1.0f)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (component.getWidth()) * deviceScale),
                       juce::roundToInt (static_cast<float> (component.getHeight()) * deviceScale), true);
    juce::Graphics g (image);
    g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (deviceScale));
    component.paintEntireComponent (g, false);
    return image;
}

/** Whether two colours agree within `tolerance` in each of red, green and blue. */
inline bool near (juce::Colour actual, juce::Colour expected, int tolerance)
{
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance
           && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
           && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance;
}

/** A top-level window on the (virtual) display holding one component, so that the component can
    take the keyboard focus. */
struct FocusHost
{
    explicit FocusHost (juce::Component& child)
    {
        window.setBounds (child.getBounds().withPosition (20, 20).expanded (8));
        child.setTopLeftPosition (8, 8);
        window.addAndMakeVisible (child);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    ~FocusHost() { window.removeAllChildren(); }

    /** Gives the child the focus; false when the display refused it. */
    bool focus (juce::Component& child)
    {
        child.setWantsKeyboardFocus (true);
        for (int attempt = 0; attempt < 20 && ! child.hasKeyboardFocus (false); ++attempt)
        {
            window.toFront (true);
            child.grabKeyboardFocus();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }
        return child.hasKeyboardFocus (false);
    }

    juce::Component window;
};
} // namespace kittest

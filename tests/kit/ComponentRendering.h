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
    take the keyboard focus and be under the mouse. */
struct DesktopHost
{
    explicit DesktopHost (juce::Component& child)
    {
        window.setBounds (child.getBounds().withPosition (20, 20).expanded (8));
        child.setTopLeftPosition (8, 8);
        window.addAndMakeVisible (child);
        window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window.setVisible (true);
        pump (100);
    }

    ~DesktopHost()
    {
        window.removeFromDesktop();
        window.removeAllChildren();
    }

    static void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    /** Gives the child the focus; false when the display refused it. */
    bool focus (juce::Component& child)
    {
        child.setWantsKeyboardFocus (true);
        for (int attempt = 0; attempt < 20 && ! child.hasKeyboardFocus (false); ++attempt)
        {
            window.toFront (true);
            child.grabKeyboardFocus();
            pump (20);
        }
        return child.hasKeyboardFocus (false);
    }

    /** Moves the main mouse to a point of the window, as the display would report it. The
        pointer itself moves too: on Linux JUCE asks the display where it is. */
    void moveMouseTo (juce::Point<float> inWindow)
    {
        juce::Desktop::setMousePosition (window.localPointToGlobal (inWindow).roundToInt());
        if (auto* peer = window.getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inWindow, juce::ModifierKeys(),
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
        pump (20);
    }

    juce::Component window;
};
} // namespace kittest

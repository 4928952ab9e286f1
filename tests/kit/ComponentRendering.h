#pragma once

#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <memory>
#include <optional>

namespace kittest
{
/** A mid grey to paint components over: darker and lighter layers both stand out from it. */
inline const juce::Colour midGrey (0xff606060);

/** Paints a component as its parent would, over a plain background, into an image of its size
    times `deviceScale`. */
inline juce::Image paintComponent (juce::Component& component, juce::Colour background, float deviceScale = 1.0f)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (component.getWidth()) * deviceScale), juce::roundToInt (static_cast<float> (component.getHeight()) * deviceScale), true);
    juce::Graphics g (image);
    g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (deviceScale));
    component.paintEntireComponent (g, false);
    return image;
}

/** The component with its children as it shows on screen, at a device scale of 1. */
inline juce::Image snapshot (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

/** Whether two colours agree within `tolerance` in each of red, green and blue. */
inline bool near (juce::Colour actual, juce::Colour expected, int tolerance)
{
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance
           && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
           && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance;
}

/** The most opaque pixel of an image: the core of a glyph stroke. */
inline juce::Colour strongestPixel (const juce::Image& image)
{
    juce::Colour best (0x00000000);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > best.getAlpha())
                best = image.getPixelAt (x, y);
    return best;
}

/** Opens a pop-up menu on the display, paints its window as JUCE shows it, at a device scale,
    and closes it again. An invalid image when no menu window opened. */
inline juce::Image paintOpenMenu (juce::PopupMenu& menu, float deviceScale = 1.0f)
{
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ 200, 200, 1, 1 }));

    juce::Image image;
    if (auto* window = juce::Component::getCurrentlyModalComponent())
        image = window->createComponentSnapshot (window->getLocalBounds(), true, deviceScale);

    juce::PopupMenu::dismissAllActiveMenus();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20); // lets the window go
    return image;
}

/** A top-level window on the (virtual) display holding one component, so that the component can
    take the keyboard focus and be under the mouse. */
struct DesktopHost
{
    explicit DesktopHost (juce::Component& child)
    {
        // Always the same place, so a run can be repeated exactly: under ctest each test process
        // has a display of its own (tests/support/own-display.sh), so no other process's window
        // or pointer is there.
        window.setBounds (child.getBounds().withPosition (100, 100).expanded (8));
        child.setTopLeftPosition (8, 8);
        window.addAndMakeVisible (child);
        window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window.setVisible (true);
        pump (100);
        // The mouse starts on the window's margin, off the child. JUCE remembers where the main
        // mouse was last seen, perhaps over an earlier test's window at this place, and sooner or
        // later (as the message loop gets round to it) would show the child hovered.
        moveMouseTo ({ 2.0f, 2.0f }, window);
    }

    ~DesktopHost()
    {
        restorePointer();
        window.removeFromDesktop();
        window.removeAllChildren();
    }

    static void pump (int ms) { messageloop::runFor (ms); }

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

    /** Moves the main mouse over a point of the window, as the display would report it, until
        `target` is under it; false if that never happened. The pointer itself moves too: on Linux
        JUCE asks the display where it is, and another test process may move it meanwhile. The
        pointer goes back where it was when the host closes, or with `restorePointer`: test
        processes share the display's one pointer, so keep it away only briefly. */
    bool moveMouseTo (juce::Point<float> inWindow, juce::Component& target)
    {
        if (! pointerToRestore.has_value())
            pointerToRestore = juce::Desktop::getMousePosition();

        for (int attempt = 0; attempt < 10; ++attempt)
        {
            juce::Desktop::setMousePosition (window.localPointToGlobal (inWindow).roundToInt());
            if (auto* peer = window.getPeer())
                peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inWindow, juce::ModifierKeys(), juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
            pump (20);
            if (target.isMouseOver (true))
                return true;
        }
        return false;
    }

    void restorePointer()
    {
        if (pointerToRestore.has_value())
            juce::Desktop::setMousePosition (*pointerToRestore);
        pointerToRestore.reset();
    }

    juce::Component window;
    std::optional<juce::Point<int>> pointerToRestore;
};
} // namespace kittest

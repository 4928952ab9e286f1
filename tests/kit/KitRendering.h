#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace kittest
{
/** Paints into a fresh opaque image of width x height design units on a plain background; with a
    device scale of 2 the image has twice the pixels and the context reports a physical pixel scale
    of 2, as on a high-density display. */
inline juce::Image render (int width, int height, juce::Colour background, float deviceScale, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (width) * deviceScale), juce::roundToInt (static_cast<float> (height) * deviceScale), true);
    juce::Graphics g (image);
    g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (deviceScale));
    paint (g);
    return image;
}

/** How many pixels differ from the background in any channel. */
inline int countChangedPixels (const juce::Image& image, juce::Colour background)
{
    int changed = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != background)
                ++changed;
    return changed;
}

/** The left-most column that holds a changed pixel, or -1. */
inline int firstChangedColumn (const juce::Image& image, juce::Colour background)
{
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (x, y) != background)
                return x;
    return -1;
}

inline int brightness (juce::Colour c) { return (c.getRed() + c.getGreen() + c.getBlue()) / 3; }
} // namespace kittest

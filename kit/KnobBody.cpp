/*
 * Hands out knob body images from one process-wide cache and paints a whole knob body around them.
 * A request is clamped to 8..1024 device pixels and served from the map when present. Otherwise it
 * is derived from a source picture by halvings and one final resample, or painted by
 * renderKnobBody, and then stored. The map is emptied once it has grown past 48 entries.
 * drawKnobBody asks for the image at the graphics context's physical pixel scale, then draws a
 * shadow, bevels, the rim and the cap over it, every length a multiple of u. All of this goes
 * through one static cache with no lock.
 */
#include "kit/KnobBody.h"

#include "kit/KnobBodyArt.h"
#include "kit/Palette.h"

#include <DirectResourceData.h>

namespace qm
{
namespace
{
// Integer halving, so an odd side drops its last pixel: 75 becomes 37.
juce::Image halved (const juce::Image& image)
{
    return image.rescaled (image.getWidth() / 2, image.getHeight() / 2, juce::Graphics::highResamplingQuality);
}

juce::Rectangle<float> circleOfRadius (juce::Point<float> centre, float radius)
{
    return { centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius };
}

float physicalPixelScale (juce::Graphics& g)
{
    return g.getInternalContext().getPhysicalPixelScaleFactor();
}
} // namespace

KnobBodyCache::KnobBodyCache (juce::Image small, juce::Image large)
    : source256 (std::move (small)), source512 (std::move (large))
{
}

// Clamping comes first, so requests for 0 and for 5 both land on the 8 px entry, and map keys are
// always clamped sizes.
juce::Image KnobBodyCache::get (int size)
{
    const auto d = juce::jlimit (minimumSize, maximumSize, size);

    if (auto found = images.find (d); found != images.end())
        return found->second;

    // The check runs before the insert, so the map peaks at 49 entries and then restarts from one.
    if (images.size() > clearAbove)
        images.clear();

    // Sizes up to 96 use the 256 source when it decoded. Larger sizes, or a small source that
    // failed, take the 512 one, even when that one is invalid and gets painted instead.
    const auto& source = d <= largestFromSmallSource && source256.isValid() ? source256 : source512;

    juce::Image image;
    // With no usable source, the body is painted directly at the requested side.
    if (! source.isValid())
    {
        image = renderKnobBody (d);
    }
    else
    {
        image = source;
        // This stops as soon as one more halving would go below d. For d = 60 from the 256 source:
        // 256 becomes 128, 128 becomes 64, and 64 < 120 ends the loop.
        while (image.getWidth() >= 2 * d)
            image = halved (image);
        // Only a side that halving did not hit exactly is resampled: 64 becomes 60 here, while a
        // request for 64 skips this step.
        if (image.getWidth() != d)
            image = image.rescaled (d, d, juce::Graphics::highResamplingQuality);
    }

    images.emplace (d, image);
    return image;
}

KnobBodyCache& sharedKnobBodyCache()
{
    // Decoded once, on first use, and kept until the module unloads. Not through juce::ImageCache:
    // its purge timer would still be running when a host unloads the plug-in, and JUCE's shutdown
    // then deletes it away from the plug-in's message thread.
    static KnobBodyCache cache (juce::ImageFileFormat::loadFrom (DirectResourceData::knobbody_png,
                                                                 DirectResourceData::knobbody_pngSize),
                                juce::ImageFileFormat::loadFrom (DirectResourceData::knobbodysmall_png,
                                                                 DirectResourceData::knobbodysmall_pngSize));
    return cache;
}

juce::Image knobBodyImage (int size)
{
    return sharedKnobBodyCache().get (size);
}

void drawKnobBody (juce::Graphics& g, juce::Point<float> centre, float u, bool lit)
{
    const auto cx = centre.x, cy = centre.y;
    const auto r = 20.7f * u; // the cap
    // True when the body radius is under 13 px. A 34 px square gives u = 0.567 and 12.75 (small);
    // a 46 px square gives 17.25 (not small).
    const bool small = 22.5f * u < 13.0f;
    const auto black = juce::Colours::black;
    const auto white = juce::Colours::white;

    // The image is sized in device pixels: u = 1 on a 2x display asks for 120 px, which is then
    // drawn into the 60u square.
    const auto image = knobBodyImage (juce::roundToInt (60.0f * u * physicalPixelScale (g)));

    g.setColour (black.withAlpha (static_cast<juce::uint8> (166)));
    // Drawn before the image, with radius 23.4u against the body's 22.5u and shifted down 1.3u, so
    // only a dark rim shows below the body.
    g.fillEllipse (circleOfRadius ({ cx, cy + 1.3f * u }, 23.4f * u));

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.setOpacity (1.0f);
    if (image.isValid())
        g.drawImage (image, { cx - 30.0f * u, cy - 30.0f * u, 60.0f * u, 60.0f * u }, juce::RectanglePlacement::stretchToFit);

    // 22.5u is the body disc of the image: renderKnobBody uses radius 0.375 of the side, and 0.375
    // × 60u = 22.5u.
    const auto outer = circleOfRadius (centre, 22.5f * u);

    // Bevel: lit from the top left, shaded towards the bottom right.
    g.setGradientFill ({ juce::Colour (0xe66a625au), cx - 15.75f * u, cy - 15.75f * u, juce::Colour (0xcc000000u), cx + 15.75f * u, cy + 15.75f * u, false });
    // Each stroke width has a floor in pixels so it stays visible on tiny knobs: at u = 0.5, 1.3u
    // = 0.65 is raised to 0.9.
    g.drawEllipse (outer.reduced (0.6f * u), std::max (1.3f * u, 0.9f));

    g.setGradientFill ({ black.withAlpha (static_cast<juce::uint8> (0)), cx - 4.5f * u, cy - 4.5f * u, black.withAlpha (static_cast<juce::uint8> (235)), cx + 13.5f * u, cy + 13.5f * u, false });
    g.drawEllipse (outer.reduced (0.9f * u), std::max (1.8f * u, 1.0f));

    // The lower rim darkens towards its middle, in twelve steps from 0.4 pi to 1.45 pi.
    constexpr int rimSteps = 12;
    const juce::PathStrokeType rimStroke (std::max (2.4f * u, 1.2f), juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    for (int i = 0; i < rimSteps; ++i)
    {
        const auto step = static_cast<float> (i);
        const auto from = (0.4f + 1.05f * step / rimSteps) * juce::MathConstants<float>::pi;
        const auto to = (0.4f + 1.05f * (step + 1.0f) / rimSteps) * juce::MathConstants<float>::pi;
        juce::Path arc;
        arc.addCentredArc (cx, cy, 21.6f * u, 21.6f * u, 0.0f, from, to, true);
        // The alpha peaks mid-rim. Step 0 gives 0.35 + 0.6·sin(π/24) ≈ 0.43, and steps 5 and 6
        // give ≈ 0.94. The clamp keeps it within 0..1.
        const auto alpha = juce::jlimit (0.0f, 1.0f, 0.35f + 0.6f * std::sin ((step + 0.5f) * juce::MathConstants<float>::pi / rimSteps));
        g.setColour (black.withAlpha (alpha));
        g.strokePath (arc, rimStroke);
    }

    g.setGradientFill ({ Palette::colour (6).interpolatedWith (white, 0.4f).withAlpha (small ? 0.85f : 0.7f),
                         cx - 15.75f * u,
                         cy - 15.75f * u,
                         white.withAlpha (static_cast<juce::uint8> (0)),
                         cx + 3.375f * u,
                         cy + 3.375f * u,
                         false });
    g.drawEllipse (outer.reduced (0.3f * u), std::max (0.7f * u, 0.7f));

    // r = 20.7u is 0.92 × 22.5u, the cap-to-body ratio renderKnobBody paints, so these layers land
    // on the image's own cap.
    const auto cap = circleOfRadius (centre, r);
    {
        // The saved state restores the clip region when this block ends, so only the shine, the
        // shading and the glint are confined to the cap.
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path capPath;
        capPath.addEllipse (cap);
        g.reduceClipRegion (capPath);

        // A radial gradient centred up and to the left of the middle, fading out 1.45r away, with
        // one middle stop at 0.45.
        juce::ColourGradient shine { juce::Colour (0xff3d3a37u).withAlpha (small ? 0.95f : 0.85f), cx - 0.4f * r, cy - 0.5f * r, juce::Colour (0x000e0d0du), cx - 0.4f * r + 1.45f * r, cy - 0.5f * r, true };
        shine.addColour (0.45, juce::Colour (0x732a2826u));
        g.setGradientFill (shine);
        g.fillEllipse (cap);

        g.setGradientFill ({ black.withAlpha (static_cast<juce::uint8> (0)), cx, cy, juce::Colour (0x8c000000u), cx + 0.35f * r, cy + r, false });
        g.fillEllipse (cap);

        if (small)
        {
            juce::Path glint;
            glint.addCentredArc (cx, cy, 0.82f * r, 0.82f * r, 0.0f, -2.3f, -0.35f, true);
            g.setColour (white.withAlpha (static_cast<juce::uint8> (64)));
            g.strokePath (glint, juce::PathStrokeType (std::max (0.16f * r, 0.8f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    }

    // Drawn after the clip is restored, but it fills only the cap ellipse.
    if (lit)
    {
        g.setColour (white.withAlpha (static_cast<juce::uint8> (13)));
        g.fillEllipse (cap);
    }
}
} // namespace qm

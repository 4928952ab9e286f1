#include "KitRendering.h"

#include "kit/KnobBody.h"
#include "kit/KnobBodyArt.h"

#include <gtest/gtest.h>

namespace
{
const juce::Colour smallColour { 0xffff0000 }, largeColour { 0xff0000ff };

juce::Image solid (int size, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, size, size, false);
    image.clear (image.getBounds(), colour);
    return image;
}

enum class Made
{
    fromSmall,
    fromLarge,
    painted
};

// The stand-in sources are opaque single colours; a painted body has transparent corners.
Made howMade (const juce::Image& image)
{
    const auto corner = image.getPixelAt (0, 0);
    if (corner.getAlpha() == 0)
        return Made::painted;
    return corner.getRed() > corner.getBlue() ? Made::fromSmall : Made::fromLarge;
}

TEST (KnobBodyCache, SizesAreClampedAndTakenFromTheSourceOfTheirSize)
{
    qm::KnobBodyCache cache (solid (256, smallColour), solid (512, largeColour));

    const struct
    {
        int request, size;
        Made made;
    } cases[] {
        { 4, 8, Made::fromSmall },
        { 8, 8, Made::fromSmall },
        { 60, 60, Made::fromSmall },
        { 96, 96, Made::fromSmall },
        { 97, 97, Made::fromLarge },
        { 128, 128, Made::fromLarge },
        { 256, 256, Made::fromLarge },
        { 300, 300, Made::fromLarge },
        { 512, 512, Made::fromLarge },
        { 5000, 1024, Made::fromLarge },
    };

    for (const auto& c : cases)
    {
        const auto image = cache.get (c.request);
        EXPECT_EQ (image.getWidth(), c.size) << c.request;
        EXPECT_EQ (image.getHeight(), c.size) << c.request;
        EXPECT_TRUE (howMade (image) == c.made) << c.request;
    }
}

// A source of one-pixel black and white squares: every exact halving averages each 2 x 2 block
// to the same grey, while a single resample by any other factor samples the squares at drifting
// phases and shows them as stripes and moire.
juce::Image checkerboard (int size)
{
    juce::Image image (juce::Image::ARGB, size, size, false);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixelAt (x, y, (x + y) % 2 == 0 ? juce::Colours::black : juce::Colours::white);
    return image;
}

// The range of brightness inside an image, its outermost two pixels left out (the resampler
// blends those with what lies beyond the edge).
int brightnessSpread (const juce::Image& image)
{
    int lowest = 255, highest = 0;
    for (int y = 2; y < image.getHeight() - 2; ++y)
        for (int x = 2; x < image.getWidth() - 2; ++x)
        {
            const auto b = kittest::brightness (image.getPixelAt (x, y));
            lowest = std::min (lowest, b);
            highest = std::max (highest, b);
        }
    return highest - lowest;
}

TEST (KnobBodyCache, LargeSourcesAreHalvedStepByStepBeforeTheOneFinalResample)
{
    const auto small = checkerboard (256), large = checkerboard (512);
    qm::KnobBodyCache cache (small, large);

    // The measure sees aliasing: one resample straight from the source is far from uniform.
    ASSERT_GT (brightnessSpread (small.rescaled (60, 60, juce::Graphics::highResamplingQuality)), 100);
    ASSERT_GT (brightnessSpread (large.rescaled (97, 97, juce::Graphics::highResamplingQuality)), 100);

    const struct
    {
        int size;
        bool halvedFirst; // at least one halving comes before anything else touches the squares
    } cases[] {
        { 8, true }, // 256 -> 128 -> 64 -> 32 -> 16 -> 8
        { 60, true }, // 256 -> 128 -> 64, then 60
        { 96, true }, // 256 -> 128, then 96
        { 97, true }, // 512 -> 256 -> 128, then 97
        { 128, true }, // 512 -> 256 -> 128
        { 256, true }, // 512 -> 256
        { 300, false }, // 512, then 300: less than half, so no halving
        { 1024, false }, // 512 scaled up
    };

    for (const auto& c : cases)
    {
        const auto image = cache.get (c.size);
        ASSERT_EQ (image.getWidth(), c.size);
        const auto spread = brightnessSpread (image);
        if (c.halvedFirst)
        {
            EXPECT_LE (spread, 2) << c.size;
            EXPECT_NEAR (kittest::brightness (image.getPixelAt (c.size / 2, c.size / 2)), 128, 2) << c.size;
        }
        else
        {
            EXPECT_GT (spread, 40) << c.size;
        }
    }
}

TEST (KnobBodyCache, AMissingSourceFallsBackToTheOtherOrToAPaintedBody)
{
    const struct
    {
        bool smallDecodes, largeDecodes;
        int size;
        Made made;
    } cases[] {
        { false, true, 50, Made::fromLarge },
        { false, true, 200, Made::fromLarge },
        { true, false, 50, Made::fromSmall },
        { true, false, 200, Made::painted }, // the small picture never serves large sizes
        { false, false, 50, Made::painted },
        { false, false, 200, Made::painted },
    };

    for (const auto& c : cases)
    {
        qm::KnobBodyCache cache (c.smallDecodes ? solid (256, smallColour) : juce::Image(),
                                 c.largeDecodes ? solid (512, largeColour) : juce::Image());
        const auto image = cache.get (c.size);
        const auto where = std::to_string (c.size) + (c.smallDecodes ? "" : " no small") + (c.largeDecodes ? "" : " no large");
        EXPECT_EQ (image.getWidth(), c.size) << where;
        EXPECT_TRUE (howMade (image) == c.made) << where;
    }
}

TEST (KnobBodyCache, TheFiftiethSizeClearsTheCacheAndImagesHandedOutStayValid)
{
    qm::KnobBodyCache cache (solid (256, smallColour), solid (512, largeColour));

    const auto first = cache.get (10);
    for (int size = 11; size < 10 + 49; ++size)
        cache.get (size);
    EXPECT_EQ (cache.numEntries(), 49u);

    // A size already held is the same picture again, not a new copy.
    EXPECT_TRUE (cache.get (30) == cache.get (30));
    EXPECT_EQ (cache.numEntries(), 49u);

    const auto fiftieth = cache.get (200);
    EXPECT_EQ (cache.numEntries(), 1u);
    EXPECT_TRUE (cache.contains (200));
    EXPECT_FALSE (cache.contains (10));

    // The image taken before the clear is still a whole picture.
    ASSERT_TRUE (first.isValid());
    EXPECT_EQ (first.getWidth(), 10);
    EXPECT_TRUE (howMade (first) == Made::fromSmall);
    EXPECT_EQ (fiftieth.getWidth(), 200);
}

TEST (KnobBodyPictures, TheEmbeddedPicturesDecodeAndAreTheKitsOwnPaintedBody)
{
    auto& shared = qm::sharedKnobBodyCache();
    const struct
    {
        const juce::Image& picture;
        int size;
    } pictures[] { { shared.smallSource(), 256 }, { shared.largeSource(), 512 } };

    for (const auto& p : pictures)
    {
        ASSERT_TRUE (p.picture.isValid()) << p.size;
        EXPECT_EQ (p.picture.getWidth(), p.size);
        EXPECT_EQ (p.picture.getHeight(), p.size);
        EXPECT_TRUE (p.picture.hasAlphaChannel());
        EXPECT_EQ (p.picture.getPixelAt (0, 0).getAlpha(), 0);
        EXPECT_EQ (p.picture.getPixelAt (p.size - 1, p.size - 1).getAlpha(), 0);

        // Overlays are drawn at fixed radii over the picture: its geometry must be the painted
        // body's. PNG stores straight alpha, so allow the rounding of a round trip.
        const auto painted = qm::renderKnobBody (p.size);
        int worst = 0;
        for (int y = 0; y < p.size; y += 3)
            for (int x = 0; x < p.size; x += 3)
            {
                const auto a = p.picture.getPixelAt (x, y), b = painted.getPixelAt (x, y);
                worst = std::max ({ worst, std::abs (a.getAlpha() - b.getAlpha()), std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()) });
            }
        EXPECT_LE (worst, 3) << "resources/knob-body pictures are stale: run tools/make-knob-body.sh";
    }
}

TEST (KnobBodyPictures, APaintedBodyIsADarkDiscOnATransparentSquare)
{
    const auto body = qm::renderKnobBody (200);
    ASSERT_EQ (body.getWidth(), 200);
    EXPECT_EQ (body.getPixelAt (2, 2).getAlpha(), 0);
    EXPECT_EQ (body.getPixelAt (100, 100).getAlpha(), 255);
    EXPECT_LT (kittest::brightness (body.getPixelAt (100, 100)), 60);
    // Radius 75: opaque just inside, only the faint shadow just outside at the top.
    EXPECT_EQ (body.getPixelAt (100, 28).getAlpha(), 255);
    EXPECT_LT (body.getPixelAt (100, 22).getAlpha(), 40);
}

TEST (KnobBodyDrawing, TheBodyIsRequestedAtTheDevicePixelSize)
{
    const struct
    {
        float deviceScale;
        int size;
    } cases[] { { 1.0f, 60 }, { 2.0f, 120 }, { 1.5f, 90 } };
    for (const auto& c : cases)
    {
        kittest::render (80, 80, juce::Colours::black, c.deviceScale, [] (juce::Graphics& g) {
            qm::drawKnobBody (g, { 40, 40 }, 1.0f, false);
        });
        EXPECT_TRUE (qm::sharedKnobBodyCache().contains (c.size)) << c.deviceScale;
    }
}

// The cap's glint: an arc at 0.82 of the cap radius over its upper left, only on small bodies.
int glintBrightness (float outerRadius)
{
    constexpr float deviceScale = 8.0f;
    const auto u = outerRadius / 22.5f;
    const auto image = kittest::render (40, 40, juce::Colours::black, deviceScale, [u] (juce::Graphics& g) {
        qm::drawKnobBody (g, { 20, 20 }, u, false);
    });
    const auto r = 0.82f * 20.7f * u * deviceScale;
    const auto angle = -1.3f;
    return kittest::brightness (image.getPixelAt (juce::roundToInt (20 * deviceScale + r * std::sin (angle)),
                                                  juce::roundToInt (20 * deviceScale - r * std::cos (angle))));
}

TEST (KnobBodyDrawing, BodiesUnderThirteenPixelsGetTheCapGlint)
{
    const auto small = glintBrightness (12.9f), regular = glintBrightness (13.0f);
    EXPECT_GT (small, regular + 20) << small << " vs " << regular;
}

TEST (KnobBodyDrawing, HoverLightsTheCap)
{
    const auto paint = [] (bool lit) {
        return kittest::render (60, 60, juce::Colours::black, 1.0f, [lit] (juce::Graphics& g) {
            qm::drawKnobBody (g, { 30, 30 }, 1.0f, lit);
        });
    };
    const auto plain = paint (false), lit = paint (true);
    EXPECT_GT (kittest::brightness (lit.getPixelAt (30, 30)), kittest::brightness (plain.getPixelAt (30, 30)));
    EXPECT_EQ (lit.getPixelAt (2, 2), plain.getPixelAt (2, 2)); // outside the cap nothing changes
}
} // namespace

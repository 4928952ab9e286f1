/*
 * Checks the embedded-resource lookup and the backdrop image it serves. Only the exact name
 * "backdrop_jpg" returns data, and every near miss gets null with a zero size. The name hash is a
 * running times-31 sum over signed bytes. The backdrop bytes decode through JUCE's image loader to
 * 1536 by 1024, and the raw JPEG frame header is scanned to confirm progressive coding with three
 * components, before sampled pixels check a dark, warm tone.
 */
#include "kit/NamedResources.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace
{
TEST (NamedResources, OnlyTheBackdropIsReachableByName)
{
    int size = -1;
    const auto* data = BinaryData::getNamedResource ("backdrop_jpg", size);
    ASSERT_NE (data, nullptr);
    EXPECT_GT (size, 10000);

    // Near misses: the dotted file name, empty, null, the wrong case, other asset names and a
    // trailing space. Each starts with size -1, so the check that it becomes 0 proves the lookup
    // writes the size even on failure.
    const char* others[] { "backdrop.jpg", "", nullptr, "Backdrop_jpg", "SoraLight_ttf", "knob-body.png", "knob_body_png", "backdrop_jpg " };
    for (const auto* name : others)
    {
        int otherSize = -1;
        EXPECT_EQ (BinaryData::getNamedResource (name, otherSize), nullptr) << (name ? name : "null");
        EXPECT_EQ (otherSize, 0);
    }
}

TEST (NamedResources, HashIsThirtyOneTimesOverSignedBytes)
{
    EXPECT_EQ (BinaryData::resourceNameHash ("backdrop_jpg"), 0xb3e71878u);
    EXPECT_EQ (BinaryData::resourceNameHash (""), 0u);
    EXPECT_EQ (BinaryData::resourceNameHash (nullptr), 0u);
    EXPECT_EQ (BinaryData::resourceNameHash ("a"), 97u);
    // Each byte is folded in as hash * 31 + byte, so "ab" gives 97 * 31 + 98 = 3105.
    EXPECT_EQ (BinaryData::resourceNameHash ("ab"), 97u * 31u + 98u);
    // Bytes above 127 count as negative.
    EXPECT_EQ (BinaryData::resourceNameHash ("\xc3"), static_cast<juce::uint32> (-61));
}

TEST (NamedResources, BackdropIsAProgressiveColourJpegOf1536By1024)
{
    int size = 0;
    const auto* data = reinterpret_cast<const juce::uint8*> (BinaryData::getNamedResource ("backdrop_jpg", size));
    ASSERT_NE (data, nullptr);

    const auto image = juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (size));
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 1536);
    EXPECT_EQ (image.getHeight(), 1024);

    // The frame header: SOF2 (progressive), 8 bits, height, width, three components.
    int frame = -1;
    // The scan starts at 2 to step past the two start-of-image bytes. The bound i + 9 < size keeps
    // the reads of data[i + 5] through data[i + 9] inside the buffer.
    for (int i = 2; i + 9 < size; ++i)
        if (data[i] == 0xff && data[i + 1] == 0xc2)
        {
            frame = i;
            break;
        }
    ASSERT_GE (frame, 0) << "not a progressive JPEG";
    // After the two marker bytes come a two-byte length and a one-byte precision. Height is
    // therefore big-endian at +5 and +6, width at +7 and +8, and the component count at +9.
    EXPECT_EQ ((data[frame + 5] << 8) | data[frame + 6], 1024);
    EXPECT_EQ ((data[frame + 7] << 8) | data[frame + 8], 1536);
    EXPECT_EQ (data[frame + 9], 3);

    // Dark and warm: red above blue on average, nothing near white.
    double red = 0, blue = 0;
    int brightest = 0;
    // Every eighth pixel in each direction is sampled, 192 by 128 samples in all. `brightest`
    // tracks the red channel only.
    for (int y = 0; y < image.getHeight(); y += 8)
        for (int x = 0; x < image.getWidth(); x += 8)
        {
            const auto c = image.getPixelAt (x, y);
            red += c.getRed();
            blue += c.getBlue();
            brightest = std::max (brightest, (int) c.getRed());
        }
    EXPECT_GT (red, 1.2 * blue);
    EXPECT_LT (brightest, 160);
}
} // namespace

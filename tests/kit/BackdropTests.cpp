#include "kit/Backdrop.h"
#include "kit/NamedResources.h"

#include <gtest/gtest.h>

namespace
{
juce::Image decodedBackdrop()
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource ("backdrop_jpg", size);
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}

TEST (Backdrop, EverySizeComesOutExactlyAndBadSizesAreInvalid)
{
    const struct
    {
        int width, height;
        bool valid;
    } cases[] {
        { 752, 632, true },
        { 300, 200, true },
        { 1536, 1024, true },
        { 3000, 400, true },
        { 1, 1, true },
        { 0, 100, false },
        { 100, 0, false },
        { -5, 100, false },
    };
    for (const auto& c : cases)
    {
        const auto& image = qm::backdropImage (c.width, c.height);
        EXPECT_EQ (image.isValid(), c.valid) << c.width << " x " << c.height;
        if (c.valid)
        {
            EXPECT_EQ (image.getWidth(), c.width);
            EXPECT_EQ (image.getHeight(), c.height);
        }
    }
}

TEST (Backdrop, CropsAroundTheCentre)
{
    const auto source = decodedBackdrop();
    ASSERT_TRUE (source.isValid());

    // A wide target keeps the full width and the middle 512 rows; a tall one the middle columns.
    const auto wide = qm::backdropImage (1536, 512);
    const auto tall = qm::backdropImage (512, 1024);
    for (int i = 0; i < 512; i += 37)
    {
        EXPECT_EQ (wide.getPixelAt (i * 3, i), source.getPixelAt (i * 3, 256 + i));
        EXPECT_EQ (tall.getPixelAt (i, i * 2), source.getPixelAt (512 + i, i * 2));
    }

    // A downscale keeps the picture: the centre stays as bright as the source's centre.
    const auto small = qm::backdropImage (300, 200);
    const auto a = small.getPixelAt (150, 100), b = source.getPixelAt (768, 512);
    EXPECT_NEAR (a.getRed(), b.getRed(), 12);
    EXPECT_NEAR (a.getBlue(), b.getBlue(), 12);
}

TEST (Backdrop, KeepsTheLast25SizesAndDropsTheOldestFirst)
{
    // From an empty cache, whatever other tests asked for. A cached copy comes back with the
    // same pixel data.
    qm::clearBackdropCache();
    std::vector<juce::Image> first;
    const auto sizeOf = [] (int i) { return std::pair { 401 + i, 203 + i }; };
    for (int i = 0; i < 26; ++i)
        first.push_back (qm::backdropImage (sizeOf (i).first, sizeOf (i).second));

    const auto isCached = [&] (int i) {
        const auto& again = qm::backdropImage (sizeOf (i).first, sizeOf (i).second);
        return again.getPixelData() == first[(size_t) i].getPixelData();
    };
    for (int i = 1; i < 26; ++i)
        EXPECT_TRUE (isCached (i)) << i;

    EXPECT_FALSE (isCached (0)) << "the oldest of 26 was dropped";
    // Asking for it again made a new copy and dropped the oldest remaining entry.
    EXPECT_FALSE (isCached (1));
    EXPECT_TRUE (isCached (25));
}
} // namespace

#include "kit/Backdrop.h"

#include "kit/NamedResources.h"

#include <cmath>
#include <deque>
#include <map>

namespace qm
{
namespace
{
constexpr const char* backdropName = "backdrop_jpg";
constexpr size_t maxScaledCopies = 25;

struct ScaledCopy
{
    juce::String name;
    int width, height;
    juce::Image image;
};

// Decoded once per name, valid or not, and kept until the module unloads.
const juce::Image& decodedResource (const char* name)
{
    static std::map<juce::String, juce::Image> decoded;

    auto found = decoded.find (name);
    if (found == decoded.end())
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (name, size);
        auto image = data != nullptr ? juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (size)) : juce::Image();
        found = decoded.emplace (name, image).first;
    }
    return found->second;
}

// Cover the target: cut the excess equally from both sides, halve while the copy is at least
// twice the target's width (one high-quality resample over a large ratio would alias), then
// resample to the exact size.
juce::Image coverScaled (const juce::Image& source, int width, int height)
{
    const auto sw = source.getWidth(), sh = source.getHeight();
    const auto s = std::max (static_cast<float> (height) / static_cast<float> (sh),
                             static_cast<float> (width) / static_cast<float> (sw));
    // The default rounding mode takes halves to even.
    const auto cw = static_cast<int> (std::nearbyint (static_cast<float> (width) / s));
    const auto ch = static_cast<int> (std::nearbyint (static_cast<float> (height) / s));

    auto image = source.getClippedImage ({ (sw - cw) / 2, (sh - ch) / 2, cw, ch });
    while (image.getWidth() >= 2 * width)
        image = image.rescaled (image.getWidth() / 2, image.getHeight() / 2, juce::Graphics::highResamplingQuality);
    return image.rescaled (width, height, juce::Graphics::highResamplingQuality);
}
} // namespace

const juce::Image& backdropImage (int width, int height)
{
    // A deque, so appending keeps the reference handed out by the previous call valid.
    static std::deque<ScaledCopy> scaled;

    for (const auto& copy : scaled)
        if (copy.name == backdropName && copy.width == width && copy.height == height)
            return copy.image;

    if (scaled.size() >= maxScaledCopies)
        scaled.pop_front();

    const auto& source = decodedResource (backdropName);
    juce::Image image;
    if (source.isValid() && width > 0 && height > 0)
        image = coverScaled (source, width, height);

    scaled.push_back ({ backdropName, width, height, image });
    return scaled.back().image;
}
} // namespace qm

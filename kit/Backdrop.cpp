#include "kit/Backdrop.h"

#include "kit/NamedResources.h"

#include <juce_events/juce_events.h>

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

/** The decoded backdrop and its scaled copies. A DeletedAtShutdown singleton: JUCE's shutdown
    (the last plug-in instance going, or the end of a test run) releases the images before its
    leak checks run. Message thread only. */
class BackdropCache final : public juce::DeletedAtShutdown
{
public:
    ~BackdropCache() override { clearSingletonInstance(); }

    juce::Image get (int width, int height)
    {
        for (const auto& copy : scaled)
            if (copy.name == backdropName && copy.width == width && copy.height == height)
                return copy.image;

        if (scaled.size() >= maxScaledCopies)
            scaled.pop_front();

        const auto& source = decoded (backdropName);
        juce::Image image;
        if (source.isValid() && width > 0 && height > 0)
            image = coverScaled (source, width, height);

        scaled.push_back ({ backdropName, width, height, image });
        return image;
    }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (BackdropCache)

private:
    // Decoded once per name, valid or not.
    const juce::Image& decoded (const char* name)
    {
        auto found = decodedResources.find (name);
        if (found == decodedResources.end())
        {
            int size = 0;
            const auto* data = BinaryData::getNamedResource (name, size);
            auto image = data != nullptr ? juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (size)) : juce::Image();
            found = decodedResources.emplace (name, image).first;
        }
        return found->second;
    }

    std::map<juce::String, juce::Image> decodedResources;
    std::deque<ScaledCopy> scaled;
};

JUCE_IMPLEMENT_SINGLETON (BackdropCache)
} // namespace

juce::Image backdropImage (int width, int height)
{
    return BackdropCache::getInstance()->get (width, height);
}

void clearBackdropCache()
{
    BackdropCache::deleteInstance();
}
} // namespace qm

#include "kit/NamedResources.h"

#include <NamedResourceData.h>

namespace BinaryData
{
namespace
{
constexpr juce::uint32 backdropHash = 0xb3e71878; // resourceNameHash ("backdrop_jpg")
}

juce::uint32 resourceNameHash (const char* resourceNameUTF8)
{
    juce::uint32 hash = 0;
    if (resourceNameUTF8 != nullptr)
        for (auto* c = resourceNameUTF8; *c != 0; ++c)
            hash = 31u * hash + static_cast<juce::uint32> (static_cast<signed char> (*c));
    return hash;
}

const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes)
{
    // A null name hashes to 0, which names nothing: no separate test needed.
    if (resourceNameHash (resourceNameUTF8) == backdropHash)
    {
        dataSizeInBytes = NamedResourceData::backdrop_jpgSize;
        return NamedResourceData::backdrop_jpg;
    }

    dataSizeInBytes = 0;
    return nullptr;
}
} // namespace BinaryData

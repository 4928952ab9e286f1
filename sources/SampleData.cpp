#include "sources/SampleData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ambient
{
namespace
{
constexpr int interpolationPoints = 4;

int wrapIndex (int k, int length) noexcept
{
    return ((k % length) + length) % length;
}

/** Where a read at `position` lands: the whole sample i and the fraction t, wrapped over
    `length` samples; false where the read gives silence. */
bool locate (double position, int length, int& i, float& t) noexcept
{
    if (length < interpolationPoints || ! std::isfinite (position))
        return false;

    // A position inside the sample, the usual case, needs no wrapping: fmod would return it as it
    // is, and the four neighbours are found without the divisions of wrapIndex.
    double p = position;
    if (p < 0.0 || p >= length)
    {
        p = std::fmod (position, static_cast<double> (length));
        if (p < 0.0)
            p += length;
    }

    i = static_cast<int> (p);
    t = static_cast<float> (p - i);
    return true;
}

float catmullRom (const float* data, int i, float t, int length) noexcept
{
    const bool inside = i >= 1 && i + 2 < length;
    const float y0 = data[inside ? i - 1 : wrapIndex (i - 1, length)];
    const float y1 = data[inside ? i : wrapIndex (i, length)];
    const float y2 = data[inside ? i + 1 : wrapIndex (i + 1, length)];
    const float y3 = data[inside ? i + 2 : wrapIndex (i + 2, length)];

    return ((y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3 + (1.5f * (y1 - y2) + 0.5f * (y3 - y0)) * t) * t
            + 0.5f * (y2 - y0))
               * t
           + y1;
}
} // namespace

float SampleData::readInterpolated (int channel, double position, int length) const noexcept
{
    // A length beyond the buffer would read past its end: wrap over what is really there.
    length = std::min (length, buffer.getNumSamples());
    int i = 0;
    float t = 0.0f;
    if (channel < 0 || channel >= buffer.getNumChannels() || ! locate (position, length, i, t))
        return 0.0f;
    return catmullRom (buffer.getReadPointer (channel), i, t, length);
}

void SampleData::readInterpolatedFrame (double position, int length, float& left, float& right) const noexcept
{
    length = std::min (length, buffer.getNumSamples());
    int i = 0;
    float t = 0.0f;
    const int channels = buffer.getNumChannels();
    const bool found = channels > 0 && locate (position, length, i, t);
    left = found ? catmullRom (buffer.getReadPointer (0), i, t, length) : 0.0f;
    right = found && channels > 1 ? catmullRom (buffer.getReadPointer (1), i, t, length) : 0.0f;
}

void SampleData::buildOverview()
{
    overview.assign (static_cast<size_t> (overviewSize), { 0.0f, 0.0f });

    const int numChannels = buffer.getNumChannels();
    if (numChannels < 1)
        return;

    const int64_t n = buffer.getNumSamples();
    const float* left = buffer.getReadPointer (0);
    const float* right = buffer.getReadPointer (numChannels > 1 ? 1 : 0);

    for (int64_t b = 0; b < overviewSize; ++b)
    {
        const int64_t first = n * b / overviewSize;
        const int64_t last = std::max (first + 1, n * (b + 1) / overviewSize);

        // Both start at 0, so every bin spans the zero line.
        float minimum = 0.0f, maximum = 0.0f;
        for (int64_t k = first; k < last && k < n; ++k)
        {
            const float v = (left[k] + right[k]) / 2.0f;
            minimum = std::min (minimum, v);
            maximum = std::max (maximum, v);
        }
        overview[static_cast<size_t> (b)] = { minimum, maximum };
    }
}
} // namespace ambient

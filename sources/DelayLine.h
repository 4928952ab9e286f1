#pragma once

#include <algorithm>
#include <vector>

namespace quillane
{
/** The smallest power of two that is at least `n` (1 for n <= 1). */
inline int nextPowerOfTwo (int n) noexcept
{
    int size = 1;
    while (size < n)
        size <<= 1;
    return size;
}

/** A power-of-two ring buffer of floats: written one sample at a time, read back at a
    fractional delay with linear interpolation. Sized once by `prepare` (message thread, before
    rendering); `write`, `read` and `clear` allocate nothing and are safe on the audio thread.
    Used by the reverb and by the tape stage of the built-in sources. */
struct DelayLine
{
    std::vector<float> buffer;
    int mask = 0;
    int writeIndex = 0;

    /** Sizes the buffer to the smallest power of two holding `minimumSize` samples, all 0, and
        rewinds the write position. Allocates. */
    void prepare (int minimumSize)
    {
        buffer.assign (static_cast<size_t> (nextPowerOfTwo (std::max (1, minimumSize))), 0.0f);
        mask = static_cast<int> (buffer.size()) - 1;
        writeIndex = 0;
    }

    bool isPrepared() const noexcept { return ! buffer.empty(); }

    /** Zeroes the content; the write position stays. */
    void clear() noexcept { std::fill (buffer.begin(), buffer.end(), 0.0f); }

    /** Stores one sample at the write position and advances it. */
    void write (float x) noexcept
    {
        buffer[static_cast<size_t> (writeIndex)] = x;
        writeIndex = (writeIndex + 1) & mask;
    }

    /** The value at position (writeIndex - 1) - delay, linearly interpolated: a delay of 0 is the
        sample written last, 1.5 lies halfway between the two before it. Negative delays read as
        0 (a NaN too, so a bad delay can never index outside the buffer). The whole and fractional parts are split before the position is formed, so precision
        does not depend on where the write position happens to be. */
    float read (float delay) const noexcept
    {
        if (! (delay > 0.0f))
            delay = 0.0f;
        const int whole = static_cast<int> (delay);
        const float fraction = delay - static_cast<float> (whole);
        const float newer = buffer[static_cast<size_t> ((writeIndex - 1 - whole) & mask)];
        const float older = buffer[static_cast<size_t> ((writeIndex - 2 - whole) & mask)];
        return newer + (older - newer) * fraction;
    }
};
} // namespace quillane

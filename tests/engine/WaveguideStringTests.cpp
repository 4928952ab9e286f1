// A cleared string forgets its lines without zeroing them: it must sound exactly like a string
// whose lines really were zeroed.
#include "engine/WaveguideString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using quillane::WaveguideString;

namespace
{
float drive (int i)
{
    return static_cast<float> ((i * 7919) % 200 - 100) * 0.001f;
}

void run (WaveguideString& s, int from, int count, float* outL = nullptr, float* outR = nullptr)
{
    for (int i = 0; i < count; ++i)
    {
        float l, r;
        s.tick (drive (from + i), -drive (from + i), 1.0f, l, r);
        if (outL != nullptr)
        {
            outL[i] = l;
            outR[i] = r;
        }
    }
}

/** What clear means: every sample of both lines zero. */
void zeroLines (WaveguideString& s)
{
    std::memset (s.line, 0, sizeof (s.line));
    s.lossState[0] = s.lossState[1] = 0.0f;
    s.written = WaveguideString::lineSize;
}
} // namespace

TEST (WaveguideString, AClearedStringSoundsLikeOneWithZeroedLines)
{
    // Ringing shorter and longer than a line; after the clear the delay grows so the read
    // position reaches back past everything written since.
    for (int ringing : { 300, 5000, 40000 })
    {
        SCOPED_TRACE (ringing);
        auto cleared = std::make_unique<WaveguideString>();
        cleared->configure (220.0f, 8.0f, 0.6f, 0, 48000.0f);
        run (*cleared, 0, ringing);

        auto zeroed = std::make_unique<WaveguideString>();
        std::memcpy (zeroed.get(), cleared.get(), sizeof (WaveguideString));
        const int delayBefore = static_cast<int> (cleared->delayLength);
        const int writeBefore = cleared->writeIndex[0];

        cleared->clear();
        zeroLines (*zeroed);
        EXPECT_EQ (static_cast<int> (cleared->delayLength), delayBefore);
        EXPECT_EQ (cleared->writeIndex[0], writeBefore);

        constexpr int after = 20000;
        std::vector<float> aL (after), aR (after), bL (after), bR (after);
        run (*cleared, ringing, 100, aL.data(), aR.data());
        run (*zeroed, ringing, 100, bL.data(), bR.data());
        EXPECT_EQ (aL[0], 0.0f) << "the first sample after a clear is silent";

        cleared->configure (30.0f, 8.0f, 0.6f, 0, 48000.0f);
        zeroed->configure (30.0f, 8.0f, 0.6f, 0, 48000.0f);
        run (*cleared, ringing + 100, after - 100, aL.data() + 100, aR.data() + 100);
        run (*zeroed, ringing + 100, after - 100, bL.data() + 100, bR.data() + 100);

        for (int i = 0; i < after; ++i)
        {
            ASSERT_EQ (aL[static_cast<size_t> (i)], bL[static_cast<size_t> (i)]) << "sample " << i;
            ASSERT_EQ (aR[static_cast<size_t> (i)], bR[static_cast<size_t> (i)]) << "sample " << i;
        }
    }
}

// The plain four-lane type against the SSE2 one: each operation must give the same bits, on values
// that tell implementations apart (signed zeros, NaN, infinities, subnormals, rounding cases), so
// that a processor without SSE2 renders what this one does.
#include "engine/Float4.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#if ZEPH_FLOAT4_SSE2
namespace
{
namespace fast = quillane::simd::sse2;
namespace plain = quillane::simd::portable;

constexpr float infinity = std::numeric_limits<float>::infinity();
const float quietNaN = std::numeric_limits<float>::quiet_NaN();
// A subnormal input, where a path that flushes subnormals to zero would part from one that keeps
// them.
const float subnormal = std::numeric_limits<float>::denorm_min() * 3.0f;

/** Rows of four lanes, each row combined with every other. */
std::vector<std::array<float, 4>> rows()
{
    // Zeros of both signs meet in both orders, each NaN or infinity meets every other value, and
    // ±3.4e38 overflow to infinity when added to or multiplied by themselves. Each of the five
    // rows is paired with every row, itself included, for 25 pairs.
    return { { 0.0f, -0.0f, 1.0f, -1.0f }, { quietNaN, infinity, -infinity, subnormal }, { 1.0e-30f, -1.0e-30f, 3.4e38f, -3.4e38f }, { 0.1f, 1.0f / 3.0f, 16383.5f, 16384.0f - 1.0e-3f }, { -0.0f, 0.0f, -subnormal, 2.0f } };
}

template <typename F4>
std::array<float, 4> lanesOf (F4 x)
{
    // Aligned to 16 bytes so that whichever store the lane type picks can write into it.
    alignas (16) float out[4];
    if constexpr (std::is_same_v<F4, fast::Float4>)
        fast::store (out, x);
    else
        plain::store (out, x);
    return { out[0], out[1], out[2], out[3] };
}

template <typename I4>
std::array<int32_t, 4> intsOf (I4 x)
{
    alignas (16) int32_t out[4];
    if constexpr (std::is_same_v<I4, fast::Int4>)
        fast::store (out, x);
    else
        plain::store (out, x);
    return { out[0], out[1], out[2], out[3] };
}

// memcmp rather than ==, because NaN never equals itself and 0.0f equals -0.0f, so == would hide
// exactly the differences these rows are chosen to expose.
void expectSameBits (const std::array<float, 4>& a, const std::array<float, 4>& b, const char* what)
{
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ (0, std::memcmp (&a[k], &b[k], sizeof (float))) << what << " lane " << k << ": " << a[k] << " vs " << b[k];
}

TEST (Float4, EveryOperationGivesTheSameBitsWithAndWithoutSse2)
{
    for (const auto& x : rows())
    {
        for (const auto& y : rows())
        {
            alignas (16) float xs[4] = { x[0], x[1], x[2], x[3] };
            alignas (16) float ys[4] = { y[0], y[1], y[2], y[3] };
            const auto fx = fast::load (xs), fy = fast::load (ys);
            const auto px = plain::load (xs), py = plain::load (ys);

            expectSameBits (lanesOf (fx + fy), lanesOf (px + py), "+");
            expectSameBits (lanesOf (fx - fy), lanesOf (px - py), "-");
            expectSameBits (lanesOf (fx * fy), lanesOf (px * py), "*");
            expectSameBits (lanesOf (fast::abs (fx)), lanesOf (plain::abs (px)), "abs");
            // Any comparison with a NaN lane is false, so this masks some lanes off wherever x or
            // y holds NaN.
            expectSameBits (lanesOf (fast::keep (fx, fast::lessThan (fx, fy))),
                            lanesOf (plain::keep (px, plain::lessThan (px, py))),
                            "keep where less");
            // The masks are compared as integer lanes, so their bits must match and not only what
            // they do when applied.
            EXPECT_EQ (intsOf (fast::lessThan (fx, fy)), intsOf (plain::lessThan (px, py)));
            EXPECT_EQ (intsOf (fast::atLeast (fx, fy)), intsOf (plain::atLeast (px, py)));
            EXPECT_EQ (intsOf (fast::isNaN (fx)), intsOf (plain::isNaN (px)));
        }
    }
}

TEST (Float4, ConversionsIntegersAndTransposeMatch)
{
    // Truncation toward zero and exact conversion for the positions the lanes work with.
    alignas (16) float positions[4] = { 16383.999f, 2.5f, 0.75f, 32765.25f };
    // Expected per lane: 16383.999 gives 16383, 32765.25 gives 32765, 2.5 gives 2, 0.75 gives 0.
    // The lanes are converted back to floats so expectSameBits can compare them.
    expectSameBits (lanesOf (fast::toFloat (fast::truncate (fast::load (positions)))),
                    lanesOf (plain::toFloat (plain::truncate (plain::load (positions)))),
                    "truncate");

    // Sums masked to 14 bits: 16383+1=16384 wraps to 0, -1+16383 gives 16382, 7-8=-1 gives 16383,
    // and (1<<20)+5 gives 5, since 1<<20 is a multiple of 16384.
    alignas (16) int32_t a[4] = { 16383, -1, 7, 1 << 20 }, b[4] = { 1, 16383, -8, 5 };
    const auto fa = fast::load (a), fb = fast::load (b);
    const auto pa = plain::load (a), pb = plain::load (b);
    EXPECT_EQ (intsOf ((fa + fb) & fast::broadcast (int32_t { 16383 })),
               intsOf ((pa + pb) & plain::broadcast (int32_t { 16383 })));
    // Both paths must agree on which operand andNot complements.
    EXPECT_EQ (intsOf (fast::andNot (fa, fb) | fb), intsOf (plain::andNot (pa, pb) | pb));

    alignas (16) float m[4][4];
    // Row r holds 10r+c. After the transpose, row r holds column r, so lane 1 of row r is 10*1+r.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = static_cast<float> (10 * r + c);
    fast::Float4 f[4] = { fast::load (m[0]), fast::load (m[1]), fast::load (m[2]), fast::load (m[3]) };
    plain::Float4 p[4] = { plain::load (m[0]), plain::load (m[1]), plain::load (m[2]), plain::load (m[3]) };
    fast::transpose (f[0], f[1], f[2], f[3]);
    plain::transpose (p[0], p[1], p[2], p[3]);
    for (int r = 0; r < 4; ++r)
    {
        expectSameBits (lanesOf (f[r]), lanesOf (p[r]), "transpose");
        EXPECT_EQ (lanesOf (p[r])[1], static_cast<float> (10 + r)) << "row " << r << " holds column " << r;
    }
}
} // namespace
#endif

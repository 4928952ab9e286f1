#pragma once

// Four floats (or ints) worked on at once: SSE2 on x86-64, where it is the baseline and needs no
// compiler flag, and plain arrays elsewhere. Every operation is the single IEEE operation a
// scalar line of code would do, per lane, so results match the scalar code bit for bit.
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
 #define ZEPH_FLOAT4_SSE2 1
 #include <emmintrin.h>
#else
 #define ZEPH_FLOAT4_SSE2 0
#endif

#include <cmath>
#include <cstdint>

// On a function: where the compiler can build a second copy for processors with AVX, the loader
// picks it. The same operations in the three-operand encoding, which saves the register copies
// SSE2 needs; the results are the same bit for bit (AVX alone brings no fused multiply-add).
// What such a function calls must be inlined into it to share its copies: ZEPH_SIMD_INLINE.
// Not under ThreadSanitizer: the loader runs GCC's resolvers before the sanitizer's runtime has
// started, and they crash there.
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && defined(__linux__) && ! defined(__SANITIZE_THREAD__)
 #define ZEPH_SIMD_CLONES __attribute__ ((target_clones ("avx", "default")))
 #define ZEPH_SIMD_INLINE inline __attribute__ ((always_inline))
#else
 #define ZEPH_SIMD_CLONES
 #define ZEPH_SIMD_INLINE inline
#endif

namespace quillane::simd
{
/** Plain arrays, for processors without SSE2; always built, so that tests can hold every
    operation against the SSE2 one. */
namespace portable
{
struct Float4
{
    float v[4];
};

struct Int4
{
    int32_t v[4];
};

template <typename T, typename Op>
inline T perLane (T a, T b, Op op) noexcept
{
    T r;
    for (int k = 0; k < 4; ++k)
        r.v[k] = op (a.v[k], b.v[k]);
    return r;
}

inline Float4 load (const float* p) noexcept { return { { p[0], p[1], p[2], p[3] } }; }
inline Float4 loadUnaligned (const float* p) noexcept { return load (p); }
inline void store (float* p, Float4 x) noexcept
{
    for (int k = 0; k < 4; ++k)
        p[k] = x.v[k];
}
inline void storeUnaligned (float* p, Float4 x) noexcept { store (p, x); }
inline Float4 broadcast (float x) noexcept { return { { x, x, x, x } }; }
inline Float4 operator+ (Float4 a, Float4 b) noexcept
{
    return perLane (a, b, [] (float x, float y) { return x + y; });
}
inline Float4 operator- (Float4 a, Float4 b) noexcept
{
    return perLane (a, b, [] (float x, float y) { return x - y; });
}
inline Float4 operator* (Float4 a, Float4 b) noexcept
{
    return perLane (a, b, [] (float x, float y) { return x * y; });
}

inline Int4 load (const int32_t* p) noexcept { return { { p[0], p[1], p[2], p[3] } }; }
inline void store (int32_t* p, Int4 x) noexcept
{
    for (int k = 0; k < 4; ++k)
        p[k] = x.v[k];
}
inline Int4 broadcast (int32_t x) noexcept { return { { x, x, x, x } }; }
inline Int4 operator+ (Int4 a, Int4 b) noexcept
{
    return perLane (a, b, [] (int32_t x, int32_t y) { return x + y; });
}
inline Int4 operator& (Int4 a, Int4 b) noexcept
{
    return perLane (a, b, [] (int32_t x, int32_t y) { return x & y; });
}
inline Int4 operator| (Int4 a, Int4 b) noexcept
{
    return perLane (a, b, [] (int32_t x, int32_t y) { return x | y; });
}
inline Int4 andNot (Int4 a, Int4 b) noexcept
{
    return perLane (a, b, [] (int32_t x, int32_t y) { return x & ~y; });
}

inline Float4 abs (Float4 x) noexcept
{
    Float4 r;
    for (int k = 0; k < 4; ++k)
        r.v[k] = std::fabs (x.v[k]);
    return r;
}

inline Int4 lessThan (Float4 a, Float4 b) noexcept
{
    Int4 r;
    for (int k = 0; k < 4; ++k)
        r.v[k] = a.v[k] < b.v[k] ? -1 : 0;
    return r;
}

inline Int4 isNaN (Float4 x) noexcept
{
    Int4 r;
    for (int k = 0; k < 4; ++k)
        r.v[k] = x.v[k] != x.v[k] ? -1 : 0;
    return r;
}

inline Int4 atLeast (Float4 a, Float4 b) noexcept
{
    Int4 r;
    for (int k = 0; k < 4; ++k)
        r.v[k] = a.v[k] >= b.v[k] ? -1 : 0;
    return r;
}

inline Float4 keep (Float4 x, Int4 mask) noexcept
{
    Float4 r;
    for (int k = 0; k < 4; ++k)
        r.v[k] = mask.v[k] != 0 ? x.v[k] : 0.0f;
    return r;
}

inline Float4 toFloat (Int4 x) noexcept
{
    Float4 r;
    for (int k = 0; k < 4; ++k)
        r.v[k] = static_cast<float> (x.v[k]);
    return r;
}

inline Int4 truncate (Float4 x) noexcept
{
    Int4 r;
    for (int k = 0; k < 4; ++k)
        r.v[k] = static_cast<int32_t> (x.v[k]);
    return r;
}

inline void transpose (Float4& r0, Float4& r1, Float4& r2, Float4& r3) noexcept
{
    Float4* rows[4] = { &r0, &r1, &r2, &r3 };
    float m[4][4];
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            m[i][k] = rows[i]->v[k];
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            rows[i]->v[k] = m[k][i];
}
} // namespace portable

#if ZEPH_FLOAT4_SSE2
namespace sse2
{
struct Float4
{
    __m128 v;
};

struct Int4
{
    __m128i v;
};

inline Float4 load (const float* p) noexcept { return { _mm_load_ps (p) }; } // 16-byte aligned
inline Float4 loadUnaligned (const float* p) noexcept { return { _mm_loadu_ps (p) }; }
inline void store (float* p, Float4 x) noexcept { _mm_store_ps (p, x.v); } // 16-byte aligned
inline void storeUnaligned (float* p, Float4 x) noexcept { _mm_storeu_ps (p, x.v); }
inline Float4 broadcast (float x) noexcept { return { _mm_set1_ps (x) }; }
inline Float4 operator+ (Float4 a, Float4 b) noexcept { return { _mm_add_ps (a.v, b.v) }; }
inline Float4 operator- (Float4 a, Float4 b) noexcept { return { _mm_sub_ps (a.v, b.v) }; }
inline Float4 operator* (Float4 a, Float4 b) noexcept { return { _mm_mul_ps (a.v, b.v) }; }

inline Int4 load (const int32_t* p) noexcept { return { _mm_load_si128 (reinterpret_cast<const __m128i*> (p)) }; }
inline void store (int32_t* p, Int4 x) noexcept { _mm_store_si128 (reinterpret_cast<__m128i*> (p), x.v); }
inline Int4 broadcast (int32_t x) noexcept { return { _mm_set1_epi32 (x) }; }
inline Int4 operator+ (Int4 a, Int4 b) noexcept { return { _mm_add_epi32 (a.v, b.v) }; }
inline Int4 operator& (Int4 a, Int4 b) noexcept { return { _mm_and_si128 (a.v, b.v) }; }
inline Int4 operator| (Int4 a, Int4 b) noexcept { return { _mm_or_si128 (a.v, b.v) }; }
/** a & ~b */
inline Int4 andNot (Int4 a, Int4 b) noexcept { return { _mm_andnot_si128 (b.v, a.v) }; }

/** std::abs per lane: the sign bit cleared. */
inline Float4 abs (Float4 x) noexcept { return { _mm_andnot_ps (_mm_set1_ps (-0.0f), x.v) }; }
/** All bits set in the lanes where a < b, none elsewhere. */
inline Int4 lessThan (Float4 a, Float4 b) noexcept { return { _mm_castps_si128 (_mm_cmplt_ps (a.v, b.v)) }; }
/** All bits set in the lanes that hold NaN. */
inline Int4 isNaN (Float4 x) noexcept { return { _mm_castps_si128 (_mm_cmpunord_ps (x.v, x.v)) }; }
/** All bits set in the lanes where a >= b, none elsewhere (nor where either is NaN). */
inline Int4 atLeast (Float4 a, Float4 b) noexcept { return { _mm_castps_si128 (_mm_cmpge_ps (a.v, b.v)) }; }

/** x in the lanes where the mask is set, +0 elsewhere. */
inline Float4 keep (Float4 x, Int4 mask) noexcept { return { _mm_and_ps (x.v, _mm_castsi128_ps (mask.v)) }; }

/** static_cast<float> per lane. */
inline Float4 toFloat (Int4 x) noexcept { return { _mm_cvtepi32_ps (x.v) }; }
/** static_cast<int> per lane: truncation toward zero. */
inline Int4 truncate (Float4 x) noexcept { return { _mm_cvttps_epi32 (x.v) }; }

/** Rows become columns: lane k of the results holds row k's values. */
inline void transpose (Float4& r0, Float4& r1, Float4& r2, Float4& r3) noexcept
{
    _MM_TRANSPOSE4_PS (r0.v, r1.v, r2.v, r3.v);
}
} // namespace sse2

using namespace sse2;
#else
using namespace portable;
#endif
} // namespace quillane::simd

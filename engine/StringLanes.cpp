#include "engine/StringLanes.h"

#include "engine/Float4.h"

#include <algorithm>
#include <cstdint>

namespace quillane
{
namespace
{
using simd::Float4;
using simd::Int4;

constexpr int lanesPerGroup = StringLanes::width; // the lanes of a group, run side by side
constexpr int lineSize = WaveguideString::lineSize;
constexpr int lineMask = WaveguideString::lineMask;
constexpr int lastContiguousStart = lineSize - 4; // four taps from here on still fit before the end

/** Third-order Lagrange through a, b, c2, d at fraction t, as WaveguideString computes it. */
inline Float4 lagrange (Float4 a, Float4 b, Float4 c2, Float4 d, Float4 t) noexcept
{
    const Float4 sixth = simd::broadcast (1.0f / 6.0f);
    const Float4 half = simd::broadcast (0.5f);
    const Float4 third = simd::broadcast (1.0f / 3.0f);
    const Float4 c3 = (d - a) * sixth + (b - c2) * half;
    const Float4 c2p = (a + c2) * half - b;
    const Float4 c1 = c2 - a * third - b * half - d * sixth;
    return ((c3 * t + c2p) * t + c1) * t + b;
}

/** The four taps from `first` on (indices masked), reading anything older than `written`
    samples behind the write position w as 0, as a freshly cleared string does. */
template <bool mayBeFresh>
inline Float4 taps (const float* line, int first, int w, int written) noexcept
{
    if (! mayBeFresh || written >= lineSize)
    {
        const int start = first & lineMask;
        if (start <= lastContiguousStart)
            return simd::loadUnaligned (line + start);
    }

    alignas (16) float t[4];
    for (int k = 0; k < 4; ++k)
    {
        const int index = (first + k) & lineMask;
        const int age = (w - index) & lineMask; // 0 is the slot about to be written: the oldest
        t[k] = ! mayBeFresh || written >= lineSize || (age != 0 && age <= written) ? line[index] : 0.0f;
    }
    return simd::load (t);
}

/** Up to four String or Tube strings through n samples. An empty lane runs on `spare`, a line of
    zeros that its masked writes keep at zero, so that every lane takes the same steps. */
template <bool mayBeFresh>
ZEPH_SIMD_INLINE void runLoops (StringLanes::Group& g, float* spare, const float* excL, const float* excR, int n) noexcept
{
    alignas (16) float delay[lanesPerGroup] {}, direct[lanesPerGroup] {}, coef[lanesPerGroup] {}, input[lanesPerGroup] {}, loopGain[lanesPerGroup] {};
    alignas (16) float stateL[lanesPerGroup] {}, stateR[lanesPerGroup] {};
    alignas (16) int32_t w[lanesPerGroup] {}, occupied[lanesPerGroup] {};
    int written[lanesPerGroup];
    float* left[lanesPerGroup];
    float* right[lanesPerGroup];

    for (int l = 0; l < lanesPerGroup; ++l)
    {
        written[l] = lineSize;
        left[l] = right[l] = spare;
        // An empty lane reads half a line behind where it writes: far from its own recent
        // writes, which the processor would otherwise have to wait for at every read.
        w[l] = l;
        delay[l] = 0.5f * lineSize;
        if (g.strings[l] == nullptr)
            continue;

        auto& s = *g.strings[l];
        delay[l] = s.delayLength;
        direct[l] = 1.0f - s.lossCoef;
        coef[l] = s.lossCoef;
        input[l] = s.inputGain;
        loopGain[l] = s.polarity * g.damping[l] * s.feedback;
        stateL[l] = s.lossState[0];
        stateR[l] = s.lossState[1];
        w[l] = s.writeIndex[0];
        written[l] = s.written;
        left[l] = s.line[0];
        right[l] = s.line[1];
        occupied[l] = -1;
    }

    const Float4 delayV = simd::load (delay), directV = simd::load (direct), coefV = simd::load (coef);
    const Float4 inputV = simd::load (input), loopGainV = simd::load (loopGain);
    const Int4 occupiedV = simd::load (occupied);
    Float4 sL = simd::load (stateL), sR = simd::load (stateR);
    Int4 wV = simd::load (w);
    const Int4 lineSizeV = simd::broadcast (static_cast<int32_t> (lineSize));
    const Int4 maskV = simd::broadcast (static_cast<int32_t> (lineMask));
    const Int4 oneV = simd::broadcast (static_cast<int32_t> (1));

    // Read positions for the whole chunk first: they depend on nothing the loop computes, and
    // with them at hand the loop's reads need not wait for its arithmetic.
    alignas (16) int32_t firstTaps[StringLanes::maxChunk][lanesPerGroup];
    alignas (16) int32_t writes[StringLanes::maxChunk][lanesPerGroup];
    alignas (16) float fractions[StringLanes::maxChunk][lanesPerGroup];
    for (int i = 0; i < n; ++i)
    {
        // Offset by a whole line so the position is positive and truncation floors it.
        const Float4 r = simd::toFloat (wV + lineSizeV) - delayV;
        const Int4 i0 = simd::truncate (r);
        simd::store (fractions[i], r - simd::toFloat (i0));
        simd::store (firstTaps[i], i0 + simd::broadcast (static_cast<int32_t> (-1)));
        simd::store (writes[i], wV);
        wV = (wV + oneV) & maskV;
    }

    for (int i = 0; i < n; ++i)
    {
        const Float4 t = simd::load (fractions[i]);
        const int32_t* const first = firstTaps[i];
        const int32_t* const at = writes[i];

        // Row l holds lane l's four taps; transposed, row k holds tap k of every lane.
        Float4 rowL[lanesPerGroup], rowR[lanesPerGroup];
        for (int l = 0; l < lanesPerGroup; ++l)
        {
            rowL[l] = taps<mayBeFresh> (left[l], first[l], at[l], written[l]);
            rowR[l] = taps<mayBeFresh> (right[l], first[l], at[l], written[l]);
        }
        simd::transpose (rowL[0], rowL[1], rowL[2], rowL[3]);
        simd::transpose (rowR[0], rowR[1], rowR[2], rowR[3]);

        const Float4 yL = lagrange (rowL[0], rowL[1], rowL[2], rowL[3], t);
        const Float4 yR = lagrange (rowR[0], rowR[1], rowR[2], rowR[3], t);
        sL = directV * yL + coefV * sL;
        sR = directV * yR + coefV * sR;
        const Float4 gain = simd::loadUnaligned (g.gain + i * lanesPerGroup);
        const Float4 writeL = simd::keep (loopGainV * sL + inputV * (gain * simd::broadcast (excL[i])), occupiedV);
        const Float4 writeR = simd::keep (loopGainV * sR + inputV * (gain * simd::broadcast (excR[i])), occupiedV);

        alignas (16) float valueL[lanesPerGroup], valueR[lanesPerGroup];
        simd::store (valueL, writeL);
        simd::store (valueR, writeR);
        for (int l = 0; l < lanesPerGroup; ++l)
        {
            left[l][at[l]] = valueL[l];
            right[l][at[l]] = valueR[l];
            if (mayBeFresh && written[l] < lineSize)
                ++written[l];
        }

        simd::storeUnaligned (g.out[0] + i * lanesPerGroup, yL);
        simd::storeUnaligned (g.out[1] + i * lanesPerGroup, yR);
    }

    simd::store (stateL, sL);
    simd::store (stateR, sR);
    simd::store (w, wV);
    for (int l = 0; l < lanesPerGroup; ++l)
    {
        if (g.strings[l] == nullptr)
            continue;
        auto& s = *g.strings[l];
        s.lossState[0] = stateL[l];
        s.lossState[1] = stateR[l];
        s.writeIndex[0] = s.writeIndex[1] = w[l];
        s.written = written[l];
    }
}

/** One Bar string through n samples, its four modes in the lanes; `lane` picks its gains and
    outputs within the group. */
ZEPH_SIMD_INLINE void runBar (StringLanes::Group& g, int lane, const float* excL, const float* excR, int n) noexcept
{
    auto& s = *g.strings[lane];
    const Float4 coefV = simd::loadUnaligned (s.modeCoef);
    const Float4 gainV = simd::loadUnaligned (s.modeGain);
    const Float4 radius = simd::loadUnaligned (s.modeRadius);
    const Float4 radiusSquared = radius * radius;
    Float4 y1[2] = { simd::loadUnaligned (s.modeY1[0]), simd::loadUnaligned (s.modeY1[1]) };
    Float4 y2[2] = { simd::loadUnaligned (s.modeY2[0]), simd::loadUnaligned (s.modeY2[1]) };
    const float* exc[2] = { excL, excR };

    for (int i = 0; i < n; ++i)
    {
        const float gain = g.gain[i * lanesPerGroup + lane];
        for (int c = 0; c < 2; ++c)
        {
            const Float4 x = simd::broadcast (gain * exc[c][i]);
            const Float4 v = coefV * y1[c] + gainV * x - radiusSquared * y2[c];
            y2[c] = y1[c];
            y1[c] = v;

            alignas (16) float modes[4];
            simd::store (modes, v);
            float sum = 0.0f;
            for (float m : modes)
                sum += m;
            g.out[c][i * lanesPerGroup + lane] = sum;
        }
    }

    for (int c = 0; c < 2; ++c)
    {
        simd::storeUnaligned (s.modeY1[c], y1[c]);
        simd::storeUnaligned (s.modeY2[c], y2[c]);
    }
}

bool allZero (const float* x, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        if (x[i] != 0.0f)
            return false;
    return true;
}

bool atRest (const WaveguideString& s) noexcept
{
    if (! s.isBar)
        return s.written == 0 && s.lossState[0] == 0.0f && s.lossState[1] == 0.0f;

    for (int c = 0; c < 2; ++c)
        for (int m = 0; m < WaveguideString::numModes; ++m)
            if (s.modeY1[c][m] != 0.0f || s.modeY2[c][m] != 0.0f)
                return false;
    return true;
}
} // namespace

static_assert (WaveguideString::numModes == StringLanes::width, "a bar's modes fill the lanes");

void StringLanes::begin (const float* excitationLeft, const float* excitationRight, int n) noexcept
{
    excL = excitationLeft;
    excR = excitationRight;
    length = n;
    excitationSilent = allZero (excL, n) && allZero (excR, n);
    numGroups = 0;
    numQuads = 0;
}

int StringLanes::startQuad() noexcept
{
    auto& q = quads[numQuads];
    for (auto& column : q.groups)
        column[0] = column[1] = -1;
    q.members = 0;
    return numQuads++;
}

int StringLanes::join (int quad, int owner, const float* gain, const float* scale) noexcept
{
    auto& q = quads[quad];
    const int lane = q.members++;
    q.owner[lane] = owner;
    q.undriven[lane] = excitationSilent || allZero (gain, length);
    for (int i = 0; i < length; ++i)
    {
        q.gain[i * width + lane] = gain[i];
        q.scale[i * width + lane] = scale[i];
    }
    return lane;
}

void StringLanes::add (int quad, int lane, int column, WaveguideString& string, float damping) noexcept
{
    if (atRest (string) && quads[quad].undriven[lane])
    {
        // Running it would write zeros into lines that read as zeros anyway.
        if (! string.isBar)
            string.writeIndex[0] = string.writeIndex[1] = (string.writeIndex[0] + length) & lineMask;
        return;
    }

    int& index = quads[quad].groups[column][string.isBar ? 1 : 0];
    if (index < 0)
    {
        index = numGroups++;
        auto& fresh = groups[index];
        for (auto*& s : fresh.strings)
            s = nullptr;
        fresh.bars = string.isBar;
        fresh.gain = quads[quad].gain; // an empty lane's writes are masked: its drive does not matter
    }

    auto& g = groups[index];
    g.strings[lane] = &string;
    g.damping[lane] = damping;
}

ZEPH_SIMD_CLONES void StringLanes::run() noexcept
{
    for (int k = 0; k < numQuads; ++k)
    {
        auto& q = quads[k];
        q.numOrdered = 0;
        for (const auto& column : q.groups)
            for (int index : column)
                if (index >= 0)
                    q.ordered[q.numOrdered++] = index;
    }

    for (int k = 0; k < numGroups; ++k)
    {
        auto& g = groups[k];
        if (g.bars)
        {
            for (int lane = 0; lane < width; ++lane)
            {
                if (g.strings[lane] != nullptr)
                    runBar (g, lane, excL, excR, length);
                else
                    for (int i = 0; i < length; ++i)
                        g.out[0][i * width + lane] = g.out[1][i * width + lane] = 0.0f;
            }
            continue;
        }

        bool mayBeFresh = false;
        for (auto* s : g.strings)
            mayBeFresh = mayBeFresh || (s != nullptr && s->written < lineSize);

        if (mayBeFresh)
            runLoops<true> (g, spareLine, excL, excR, length);
        else
            runLoops<false> (g, spareLine, excL, excR, length);
    }
}
} // namespace quillane

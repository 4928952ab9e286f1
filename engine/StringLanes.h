#pragma once

#include "engine/Float4.h"
#include "engine/WaveguideString.h"

namespace quillane
{
/** The strings of one render chunk, run side by side in the lanes of `simd::Float4`.

    Voices (and sympathetic strings) are taken four at a time into a quad; member l of a quad is
    lane l of every group the quad owns, and the quad's column j holds the j-th string of each
    member. String and Tube strings of a column share a group: their delay reads differ per lane
    and are gathered lane by lane, the filter arithmetic runs in the lanes. A Bar string runs its
    four modes in the lanes instead, one string at a time, in a group of its own kind. Summing a
    quad's columns in order then gives each member's string sum in one lane, ready for the voice
    arithmetic that follows, four voices at once.

    Each lane computes exactly what `WaveguideString::run` would, in the same order of operations,
    so the output does not depend on the path. A string that has been cleared and gets no drive in
    the chunk would only write zeros: it is packed out and just moves its write position on; so is
    a string its voice does not use. Its lane then reads 0.

    Scratch state of the engine's render call: audio thread only, filled and used within one
    chunk. */
struct StringLanes
{
    static constexpr int width = 4;
    static constexpr int maxChunk = 64;
    static constexpr int maxColumns = 3; // strings per voice
    static constexpr int maxQuads = 3 + 2; // 12 voices and 6 sympathetic strings
    static constexpr int maxGroups = maxQuads * maxColumns * 2; // a column may hold both kinds

    struct Group
    {
        WaveguideString* strings[width] {}; // null: an empty lane
        float damping[width] {};
        bool bars = false;
        const float* gain = nullptr; // the quad's: per sample, then lane
        float out[2][maxChunk * width] {}; // per channel, then sample, then lane
    };

    struct Quad
    {
        int groups[maxColumns][2] {}; // per column: the String/Tube group, the Bar group; -1 none
        int ordered[maxColumns * 2] {}; // the groups above in column order, after `run`
        int numOrdered = 0;
        int members = 0;
        int owner[width] {}; // the engine's index of each member
        bool undriven[width] {}; // its drive is 0 for the whole chunk
        float gain[maxChunk * width] {}; // per sample, then lane: the drive is gain times excitation
        float scale[maxChunk * width] {}; // per sample, then lane: the factor on each member's output
    };

    /** Starts a chunk of n samples with its excitation (which must stay valid until `run`). */
    void begin (const float* excitationLeft, const float* excitationRight, int n) noexcept;

    /** Opens a quad for up to four members; returns its index. */
    int startQuad() noexcept;

    /** Makes `owner` (an index of the caller's) the next member of the quad, whose strings are
        driven by gain[i] times the excitation and whose output is scaled by scale[i]. Returns
        its lane. */
    int join (int quad, int owner, const float* gain, const float* scale) noexcept;

    /** Packs `string` as column `column` of member `lane` of quad `quad`, its loop gain scaled by
        `damping` (String and Tube only). A string that has been cleared and gets no drive is
        packed out (its lane reads 0). */
    void add (int quad, int lane, int column, WaveguideString& string, float damping) noexcept;

    /** Runs every packed string through the chunk. */
    void run() noexcept;

    /** Each member's strings at sample i, added in column order to a sum that starts at 0. */
    simd::Float4 sum (int quad, int channel, int i) const noexcept
    {
        simd::Float4 total = simd::broadcast (0.0f);
        const auto& q = quads[quad];
        for (int k = 0; k < q.numOrdered; ++k)
            total = total + simd::loadUnaligned (groups[q.ordered[k]].out[channel] + i * width);
        return total;
    }

    Group groups[maxGroups];
    Quad quads[maxQuads];
    int numGroups = 0;
    int numQuads = 0;
    float spareLine[WaveguideString::lineSize] {}; // the line of every empty String/Tube lane: zeros

private:
    const float* excL = nullptr;
    const float* excR = nullptr;
    int length = 0;
    bool excitationSilent = false;
};
} // namespace quillane

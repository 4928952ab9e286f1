// The strings of every voice and sympathetic string rendered together in lanes: each voice and
// sympathetic string is worked out for the chunk first, then all their strings run at once, then
// their outputs, energies and silence counts are computed four at a time and mixed in the order
// of the one-by-one path.
#include "engine/StringEngine.h"

namespace quillane
{
namespace
{
using simd::Float4;
using simd::Int4;
constexpr int lanesPerQuad = StringLanes::width;
} // namespace

ZEPH_SIMD_CLONES void StringEngine::mixInOrder (const float* excL, const float* excR, float send, float* mixL, float* mixR, int n, const float (*quadOut)[2][maxChunk * StringLanes::width], int voiceQuads) noexcept
{
    const int numQuads = lanes.numQuads;
    for (int q = 0; q < numQuads; ++q)
    {
        // Per member: four samples at a time turned from lanes into a row of its own.
        const auto& members = lanes.quads[q];
        StringChunk* owners[lanesPerQuad] {};
        for (int l = 0; l < members.members; ++l)
            owners[l] = q < voiceQuads ? &voiceChunks[members.owner[l]] : &sympatheticChunks[members.owner[l]];

        for (int c = 0; c < 2; ++c)
        {
            const float* const lanesOut = quadOut[q][c];
            int i = 0;
            for (; i + lanesPerQuad <= n; i += lanesPerQuad)
            {
                Float4 rows[lanesPerQuad];
                for (int k = 0; k < lanesPerQuad; ++k)
                    rows[k] = simd::load (lanesOut + (i + k) * lanesPerQuad);
                simd::transpose (rows[0], rows[1], rows[2], rows[3]);
                for (int l = 0; l < members.members; ++l)
                    simd::storeUnaligned (owners[l]->out[c] + i, rows[l]);
            }
            for (; i < n; ++i)
                for (int l = 0; l < members.members; ++l)
                    owners[l]->out[c][i] = lanesOut[i * lanesPerQuad + l];
        }
    }

    // What the voices and sympathetic strings that change inside the chunk add, sample by sample.
    StringChunk* order[numVoices + numSympathetic];
    int numOrdered = 0;
    for (int k = 0; k < numVoices; ++k)
    {
        auto& chunk = voiceChunks[k];
        if (chunk.path == StringChunk::Path::bySample)
        {
            auto& v = voices[k];
            for (int i = 0; i < n; ++i)
            {
                float mix[2] = { 0.0f, 0.0f };
                if (v.note >= 0)
                {
                    const float exc[2] = { excL[i], excR[i] };
                    renderVoice (v, exc, mix);
                }
                chunk.out[0][i] = mix[0];
                chunk.out[1][i] = mix[1];
            }
        }
        if (chunk.path != StringChunk::Path::idle)
            order[numOrdered++] = &chunk;
    }

    for (int k = 0; k < numSympathetic; ++k)
    {
        auto& chunk = sympatheticChunks[k];
        if (chunk.path == StringChunk::Path::bySample)
        {
            for (int i = 0; i < n; ++i)
            {
                float mix[2] = { 0.0f, 0.0f };
                const float exc[2] = { excL[i], excR[i] };
                renderSympathetic (sympathetic[k], exc, send, mix);
                chunk.out[0][i] = mix[0];
                chunk.out[1][i] = mix[1];
            }
        }
        if (chunk.path != StringChunk::Path::idle)
            order[numOrdered++] = &chunk;
    }

    // The mix takes every contribution in index order, voices first, as on the one-by-one path.
    // A contribution made from 0 + y adds exactly what y would: the mix starts at +0 and so never
    // holds -0, the only value for which the two could differ.
    for (int c = 0; c < 2; ++c)
    {
        float* const mix = c == 0 ? mixL : mixR;
        int i = 0;
        for (; i + lanesPerQuad <= n; i += lanesPerQuad)
        {
            Float4 m = simd::loadUnaligned (mix + i);
            for (int k = 0; k < numOrdered; ++k)
                m = m + simd::loadUnaligned (order[k]->out[c] + i);
            simd::storeUnaligned (mix + i, m);
        }
        for (; i < n; ++i)
            for (int k = 0; k < numOrdered; ++k)
                mix[i] += order[k]->out[c][i];
    }
}

ZEPH_SIMD_CLONES void StringEngine::renderStringsInLanes (const float* excL, const float* excR, float send, float* mixL, float* mixR, int n) noexcept
{
    lanes.begin (excL, excR, n);

    // Members of a quad in index order: voices first, then sympathetic strings, never mixed.
    int quad = -1;
    auto join = [this, &quad] (StringChunk& chunk, int owner) {
        if (quad < 0 || lanes.quads[quad].members == lanesPerQuad)
            quad = lanes.startQuad();
        chunk.quad = quad;
        chunk.lane = lanes.join (quad, owner, chunk.gain, chunk.scale);
    };

    for (int k = 0; k < numVoices; ++k)
    {
        auto& v = voices[k];
        auto& chunk = voiceChunks[k];
        chunk.path = v.note < 0                 ? StringChunk::Path::idle
                     : voiceNeedsSamples (v, n) ? StringChunk::Path::bySample
                                                : StringChunk::Path::lanes;
        if (chunk.path != StringChunk::Path::lanes)
            continue;

        startVoiceChunk (v, chunk, n);
        join (chunk, k);
        for (int j = 0; j < v.stringCount; ++j)
            lanes.add (chunk.quad, chunk.lane, j, v.strings[j], chunk.damping);
    }

    const int voiceQuads = lanes.numQuads;
    quad = -1;

    for (int k = 0; k < numSympathetic; ++k)
    {
        auto& s = sympathetic[k];
        auto& chunk = sympatheticChunks[k];
        chunk.path = s.note < 0           ? StringChunk::Path::idle
                     : s.pendingNote >= 0 ? StringChunk::Path::bySample // may retune inside the chunk
                                          : StringChunk::Path::lanes;
        if (chunk.path != StringChunk::Path::lanes)
            continue;

        startSympatheticChunk (s, chunk, send, n);
        join (chunk, k);
        lanes.add (chunk.quad, chunk.lane, 0, s.string, chunk.damping);
    }

    const int numQuads = lanes.numQuads;
    lanes.run();

    // Four members at a time, the arithmetic of finishVoiceSample and finishSympatheticSample:
    // energy followers and, for voices, the count of silent samples.
    Float4 energy[StringLanes::maxQuads];
    Int4 silentCount[StringLanes::maxQuads];
    Int4 silentStep[StringLanes::maxQuads]; // 1 where the member is released and its drive is over
    for (int q = 0; q < numQuads; ++q)
    {
        alignas (16) float e[lanesPerQuad] {};
        alignas (16) int32_t count[lanesPerQuad] {}, step[lanesPerQuad] {};
        const auto& members = lanes.quads[q];
        for (int l = 0; l < members.members; ++l)
        {
            if (q < voiceQuads)
            {
                const auto& v = voices[members.owner[l]];
                e[l] = v.energy;
                count[l] = v.silentCount;
                step[l] = v.pendingNote < 0 && ! v.gate && v.envelope <= 0.0f ? 1 : 0;
            }
            else
            {
                e[l] = sympathetic[members.owner[l]].energy;
            }
        }
        energy[q] = simd::load (e);
        silentCount[q] = simd::load (count);
        silentStep[q] = simd::load (step);
    }

    const Float4 coef = simd::broadcast (energyCoef);
    const Float4 audible = simd::broadcast (audibleEnergy);
    alignas (16) float quadOut[StringLanes::maxQuads][2][maxChunk * lanesPerQuad];

    // Sample by sample across the quads: their energy followers are independent chains.
    for (int i = 0; i < n; ++i)
    {
        for (int q = 0; q < numQuads; ++q)
        {
            const Float4 scale = simd::loadUnaligned (lanes.quads[q].scale + i * lanesPerQuad);
            const Float4 yL = lanes.sum (q, 0, i) * scale;
            const Float4 yR = lanes.sum (q, 1, i) * scale;
            energy[q] = energy[q] + (simd::abs (yL) + simd::abs (yR) - energy[q]) * coef;
            simd::store (quadOut[q][0] + i * lanesPerQuad, yL);
            simd::store (quadOut[q][1] + i * lanesPerQuad, yR);

            if (q < voiceQuads)
            {
                // Released and quiet: one more silent sample; loud again: none; otherwise as it was.
                const Int4 quiet = simd::lessThan (energy[q], audible);
                const Int4 loud = simd::atLeast (energy[q], audible);
                silentCount[q] = ((silentCount[q] + silentStep[q]) & quiet) | andNot (silentCount[q], quiet | loud);
            }
        }
    }

    bool anyBySample = false;
    for (const auto& chunk : voiceChunks)
        anyBySample = anyBySample || chunk.path == StringChunk::Path::bySample;
    for (const auto& chunk : sympatheticChunks)
        anyBySample = anyBySample || chunk.path == StringChunk::Path::bySample;

    if (! anyBySample)
    {
        // Every contribution is in the quads, which hold their members in index order, voices
        // first: the mix takes them straight from there, four samples at a time. A contribution
        // made from 0 + y adds exactly what y would: the mix starts at +0 and so never holds -0,
        // the only value for which the two could differ.
        for (int c = 0; c < 2; ++c)
        {
            float* const mix = c == 0 ? mixL : mixR;
            int i = 0;
            for (; i + lanesPerQuad <= n; i += lanesPerQuad)
            {
                Float4 m = simd::loadUnaligned (mix + i);
                for (int q = 0; q < numQuads; ++q)
                {
                    Float4 rows[lanesPerQuad];
                    for (int k = 0; k < lanesPerQuad; ++k)
                        rows[k] = simd::load (quadOut[q][c] + (i + k) * lanesPerQuad);
                    simd::transpose (rows[0], rows[1], rows[2], rows[3]);
                    for (int l = 0; l < lanes.quads[q].members; ++l)
                        m = m + rows[l];
                }
                simd::storeUnaligned (mix + i, m);
            }
            for (; i < n; ++i)
                for (int q = 0; q < numQuads; ++q)
                    for (int l = 0; l < lanes.quads[q].members; ++l)
                        mix[i] += quadOut[q][c][i * lanesPerQuad + l];
        }
    }
    else
    {
        mixInOrder (excL, excR, send, mixL, mixR, n, quadOut, voiceQuads);
    }
    for (int q = 0; q < numQuads; ++q)
    {
        alignas (16) float e[lanesPerQuad];
        alignas (16) int32_t count[lanesPerQuad];
        simd::store (e, energy[q]);
        simd::store (count, silentCount[q]);
        const auto& members = lanes.quads[q];
        for (int l = 0; l < members.members; ++l)
        {
            if (q < voiceQuads)
            {
                voices[members.owner[l]].energy = e[l];
                voices[members.owner[l]].silentCount = count[l];
            }
            else
            {
                sympathetic[members.owner[l]].energy = e[l];
            }
        }
    }
}
} // namespace quillane

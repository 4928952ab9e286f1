/*
 * Renders eight fixed sound recipes into a stereo buffer, each built from the small oscillators,
 * filters and partial renderers of the DSP header. renderRecipe wraps the buffer in a Canvas and
 * calls one recipe by index. Most recipes add into the buffer through Canvas::add, which drops
 * samples past either end. rainGarden, the nylonPhrase body filter and the tapeStrings tape pass
 * instead write the channels directly over the whole length. Every random choice comes from the
 * caller's rng in a fixed order, so reordering draws or loops changes the sound.
 */
#include "sources/BuiltinRecipes.h"

#include "sources/DelayLine.h"
#include "sources/BuiltinDsp.h"

#include <array>
#include <vector>

namespace ambient::builtin
{
namespace
{
// The sample rate as a float, for per-sample time and phase steps.
constexpr float sr = static_cast<float> (rate);

// Wraps a phase into [0, 1); floor also handles negatives, e.g. -0.25 becomes 0.75.
float fraction (float x) noexcept
{
    return x - std::floor (x);
}

// Fifteen notes at fixed times, each a bank of 14 string partials followed by a short burst of
// low-passed noise for the hammer.
void feltPiano (Canvas& canvas, Xorshift& rng)
{
    constexpr std::array<int, 15> notes { 48, 55, 64, 62, 59, 67, 60, 64, 69, 57, 64, 72, 67, 62, 55 };
    constexpr std::array<double, 15> times { 0, 0.55, 1.2, 2.0, 2.6, 3.3, 4.1, 4.8, 5.6, 6.3, 7.0, 7.9, 8.7, 9.5, 10.2 };
    constexpr int thumpSamples = 900;

    for (size_t i = 0; i < notes.size(); ++i)
    {
        const auto k = static_cast<float> (notes[i]);
        const float velocity = 0.45f + 0.35f * rng.uniform();
        // Pan follows pitch: note 48 gives (48 - 60) / 40 + 0.5 = 0.2 and note 72 gives 0.8, kept
        // within 0.1..0.9.
        const float pan = std::clamp ((k - 60.0f) / 40.0f + 0.5f, 0.1f, 0.9f);
        // Fields in bank order: start, f0, amplitude, pan, decay (3.5 s at note 48 down to 2.3 s
        // at note 72), 14 partials, inharmonicity, brightness, 6 ms attack, 0.5 s extra tail.
        renderPartials (canvas, rng, { times[i], noteFrequency (k), velocity, pan, 3.5f - 0.05f * (k - 48.0f), 14, 0.0004f, 0.35f, 6.0f, 0.5f });

        const Pan gains (pan);
        const auto start = sampleIndexAt (times[i]);
        float lp = 0.0f;
        // The thump: 900 samples of noise through a one-pole with coefficient 0.05, fading by 1/e
        // every 160 samples; its draws follow the bank's draws.
        for (int j = 0; j < thumpSamples; ++j)
        {
            lp += (rng.bipolar() - lp) * 0.05f;
            canvas.add (start + j, gains, lp * velocity * 0.6f * std::exp (static_cast<float> (-j) / 160.0f));
        }
    }
}

// Five sawtooth voices, each smoothed and sent through three drifting vowel formants.
void glassChoir (Canvas& canvas, Xorshift& rng)
{
    constexpr std::array<int, 5> notes { 48, 55, 60, 64, 67 };
    // The same form as OnePoleLowPass with cutoff at one eighth of the rate: 1 - exp(-pi/4) is
    // about 0.544.
    const float smoothing = 1.0f - std::exp (-pi / 4.0f);

    for (size_t i = 0; i < notes.size(); ++i)
    {
        const auto fi = static_cast<float> (i);
        float phase = rng.uniform();
        const float vibratoPhase = twoPi * rng.uniform();
        const float vibratoRate = 4.6f + 1.2f * rng.uniform();
        // Voices enter 0.45 s apart (0.3 s up to 2.1 s) and pan from 0.15 to 0.85; before its
        // onset a voice runs but fadeIn keeps it silent.
        const float onset = 0.3f + 0.45f * fi;
        const Pan pan (0.15f + 0.175f * fi);
        const float f = noteFrequency (static_cast<float> (notes[i]));

        float x = 0.0f;
        BandPass formant1, formant2, formant3;

        for (int j = 0; j < canvas.length; ++j)
        {
            const float t = static_cast<float> (j) / sr;
            const float tau = t - onset;
            // Vibrato of 0.4% of the frequency, faded in over the first second after onset; a
            // negative tau clamps to 0, so there is none before it.
            const float step = f * (1.0f + 0.004f * std::sin (twoPi * vibratoRate * t + vibratoPhase) * std::clamp (tau, 0.0f, 1.0f)) / sr;
            phase = fraction (phase + step);
            x += (0.8f * polyBlepSaw (phase, step) - x) * smoothing;

            // Cutoffs are recomputed every 64 samples rather than every sample; at m = 1 the first
            // formant moves from 730 Hz to 500 Hz.
            if (j % 64 == 0)
            {
                // The vowel drifts over a 9 s cycle.
                const float m = 0.5f - 0.5f * std::cos (twoPi * t / 9.0f);
                formant1.setCutoff (730.0f - 230.0f * m, 1.0f / 6.0f);
                formant2.setCutoff (1090.0f - 240.0f * m, 1.0f / 8.0f);
                formant3.setCutoff (2440.0f - 140.0f * m, 1.0f / 10.0f);
            }

            const float b1 = formant1.process (x), b2 = formant2.process (x), b3 = formant3.process (x);
            const float noise = rng.bipolar();
            const float fadeIn = clamp01 (tau / 1.6f);
            // A linear fade over the last 38400 samples of the buffer.
            const float fadeOut = clamp01 (static_cast<float> (canvas.length - j) / 38400.0f);
            canvas.add (j, pan, 0.25f * fadeIn * fadeOut * (b1 + 0.6f * b2 + 0.25f * b3 + 0.02f * noise));
        }
    }
}

// Stereo noise shaped by slowly wandering density, then scattered falling-pitch drops.
void rainGarden (Canvas& canvas, Xorshift& rng)
{
    constexpr int driftPeriod = 192000;
    const float drift = 1.0f - std::exp (-1.0f / static_cast<float> (driftPeriod));
    OnePoleLowPass lowL (900.0f), lowR (900.0f), highL (6000.0f), highR (6000.0f);
    BandPass bandL, bandR;
    float control = 0.0f, target = 0.0f;

    for (int j = 0; j < canvas.length; ++j)
    {
        // A new target every 192000 samples; control follows it with the same time constant,
        // starting from 0, i.e. density 0.5.
        if (j % driftPeriod == 0)
            target = rng.bipolar();
        control += (target - control) * drift;
        const float density = 0.5f * control + 0.5f;

        if (j % 64 == 0)
        {
            bandL.setCutoff (250.0f + 500.0f * density, 0.8333333f);
            bandR.setCutoff (270.0f + 520.0f * density, 0.8333333f);
        }

        const float nL = rng.bipolar(), nR = rng.bipolar();
        // Noise minus its 6 kHz low-pass is its high part; the band part grows with density.
        canvas.left[j] += 0.35f * (0.12f * (nL - highL.process (nL)) + 0.5f * lowL.process (nL) + 0.9f * density * bandL.process (nL));
        canvas.right[j] += 0.35f * (0.12f * (nR - highR.process (nR)) + 0.5f * lowR.process (nR) + 0.9f * density * bandR.process (nR));
    }

    // Fourteen drops per second of buffer, e.g. 140 for 10 s; an empty buffer gives 0, so the
    // modulo below never runs.
    const auto drops = static_cast<long long> (static_cast<double> (canvas.length) / rate * 14.0);
    for (long long d = 0; d < drops; ++d)
    {
        // Drops start anywhere in the buffer; tails past the end are dropped by Canvas::add.
        const long long start = rng.next() % static_cast<uint32_t> (canvas.length);
        const float u1 = rng.uniform(), u2 = rng.uniform(), u3 = rng.uniform(), u4 = rng.uniform();
        // A product of two draws favours the low end: 1400 Hz up to 5000 Hz, amplitude 0.08 up to
        // 0.43.
        const float f0 = 1400.0f + 3600.0f * u1 * u2;
        const float amplitude = 0.08f + 0.35f * u3 * u4;
        const Pan pan (rng.uniform());
        // Each drop lasts 1440 to 3840 samples and decays by 1/e every 384 samples.
        const int length = static_cast<int> (1440.0f + 2400.0f * rng.uniform());

        float phase = 0.0f;
        for (int j = 0; j < length; ++j)
        {
            // The drop's pitch falls by 35% over its length.
            phase += f0 * (1.0f - 0.35f * static_cast<float> (j) / static_cast<float> (length)) / sr;
            canvas.add (start + j, pan, amplitude * std::sin (twoPi * phase) * std::exp (static_cast<float> (-j) / 384.0f));
        }
    }
}

// A random walk over an eleven-note scale, each note a plucked string made of one period of noise
// circulating in a ring, then a body resonance over the whole buffer.
void nylonPhrase (Canvas& canvas, Xorshift& rng)
{
    constexpr std::array<int, 11> scale { 48, 50, 52, 55, 57, 60, 62, 64, 67, 69, 72 };
    constexpr long long maxPluckSamples = 192000;
    int position = 5;
    double t = 0.1;
    // The last pluck starts at least 1.5 s before the end; a buffer of 1.6 s or less gets no
    // plucks, only the body filter.
    const double end = static_cast<double> (canvas.length) / rate - 1.5;
    std::vector<float> ring;

    while (t < end)
    {
        // next() % 5 gives a step of -2..+2; the clamp keeps the index inside the scale.
        position = std::clamp (position + static_cast<int> (rng.next() % 5) - 2, 0, 10);
        const float f = noteFrequency (static_cast<float> (scale[static_cast<size_t> (position)]));
        // Samples per cycle, at least 2 so the ring is never empty.
        const int period = std::max (2, static_cast<int> (sr / f));

        ring.assign (static_cast<size_t> (period), 0.0f);
        float lp = 0.0f;
        // The pluck's noise is low-passed (coefficient 0.6) as it fills the ring, softening the
        // attack.
        for (auto& value : ring)
            value = lp += (rng.bipolar() - lp) * 0.6f;

        const float amplitude = 0.4f + 0.5f * rng.uniform();
        const Pan pan (0.3f + 0.4f * rng.uniform());
        const auto start = sampleIndexAt (t);
        // Capped at 192000 samples; a start at or past the end leaves count at or below 0 and
        // nothing is written.
        const long long count = std::min (canvas.length - start, maxPluckSamples);

        size_t r = 0;
        float previous = 0.0f;
        for (long long j = 0; j < count; ++j)
        {
            const float y = ring[r];
            // Averaging each slot with the one before, scaled by 0.498 rather than 0.5, loses a
            // little level per pass, so the string dies away.
            ring[r] = 0.498f * (y + previous);
            previous = y;
            r = (r + 1) % ring.size();
            canvas.add (start + j, pan, 0.7f * amplitude * y);
        }

        const float u = rng.uniform();
        // The next pluck comes 0.18 s later with a 25% chance, else 0.42 s, plus up to 0.5 s more.
        t += (u < 0.25f ? 0.18 : 0.42) + 0.5 * static_cast<double> (rng.uniform());
    }

    // Adds resonant peaks at 110 Hz and 220 Hz in place, with fresh filters per channel.
    for (float* channel : { canvas.left, canvas.right })
    {
        BandPass low (110.0f, 0.5f), high (220.0f, 1.0f / 3.0f);
        for (int j = 0; j < canvas.length; ++j)
        {
            const float x = channel[j];
            channel[j] = x + 0.25f * low.process (x) + 0.15f * high.process (x);
        }
    }
}

// Three bars, each five narrow band-pass modes at inharmonic ratios, excited by low-passed noise
// whose level swells and fades.
void bowedMetal (Canvas& canvas, Xorshift& rng)
{
    constexpr std::array<float, 3> bars { 130.8128f, 195.9977f, 261.6256f };
    constexpr std::array<float, 5> modeRatios { 1.0f, 2.756f, 5.404f, 8.933f, 13.34f };

    for (size_t i = 0; i < bars.size(); ++i)
    {
        const auto fi = static_cast<float> (i);
        std::array<BandPass, 5> modes;
        for (size_t m = 0; m < modes.size(); ++m)
            modes[m].setCutoff (bars[i] * modeRatios[m], 1.0f / (60.0f + 30.0f * static_cast<float> (m)));

        const Pan pan (0.2f + 0.3f * fi);
        OnePoleLowPass bowNoise (3000.0f);

        for (int j = 0; j < canvas.length; ++j)
        {
            const float excitation = bowNoise.process (rng.bipolar());
            // The swell period is 3 s for bar 0 and 6.4 s for bar 2, shifted by 1.1 s per bar;
            // squaring it sharpens the swell.
            const float swell = 0.5f - 0.5f * std::cos (twoPi * (static_cast<float> (j) / sr + 1.1f * fi) / (3.0f + 1.7f * fi));
            const float w = swell * swell;

            float sum = 0.0f;
            for (size_t m = 0; m < modes.size(); ++m)
                sum += modes[m].process (w * excitation) / (1.0f + 0.6f * static_cast<float> (m));
            canvas.add (j, pan, 0.9f * sum);
        }
    }
}

// Five overlapping breathy notes: a quiet sine plus noise through narrow band-passes at the first
// four harmonics.
void breathFlute (Canvas& canvas, Xorshift& rng)
{
    struct Note
    {
        double start, duration;
        int note;
        float pan;
    };
    constexpr std::array<Note, 5> notes { { { 0.2, 3.2, 60, 0.45f }, { 2.6, 3.0, 67, 0.6f }, { 5.0, 2.8, 64, 0.4f }, { 6.8, 3.0, 72, 0.55f }, { 7.6, 2.2, 55, 0.35f } } };

    for (const auto& note : notes)
    {
        const float f = noteFrequency (static_cast<float> (note.note));
        std::array<BandPass, 4> harmonics;
        for (size_t h = 0; h < harmonics.size(); ++h)
            harmonics[h].setCutoff (static_cast<float> (h + 1) * f, 1.0f / 90.0f);

        float phase = rng.uniform();
        OnePoleLowPass breath (5000.0f);
        const Pan pan (note.pan);
        const auto start = sampleIndexAt (note.start);
        const auto length = static_cast<long long> (note.duration * rate);
        const auto duration = static_cast<float> (note.duration);

        // Stops at the note's end or the buffer's end, whichever comes first.
        for (long long j = 0; j < length && start + j < canvas.length; ++j)
        {
            const float t = static_cast<float> (j) / sr;
            const float attack = clamp01 (t / 0.35f);
            // A 0.35 s attack and a 0.6 s release ending at the note's end.
            const float release = clamp01 ((duration - t) / 0.6f);
            const float n = rng.bipolar();
            phase = fraction (phase + f / sr);
            const float air = breath.process (n);
            const float b1 = harmonics[0].process (n), b2 = harmonics[1].process (n);
            const float b3 = harmonics[2].process (n), b4 = harmonics[3].process (n);
            canvas.add (start + j, pan, 0.6f * attack * release * (0.25f * std::sin (twoPi * phase) + 1.2f * b1 + 0.6f * b2 + 0.4f * b3 + 0.3f * b4 + 0.12f * air));
        }
    }
}

// Three chords, each holding a third of the buffer plus 1.2 s of overlap, each note as three saws
// detuned by -7, 0 and +7 cents, then a wobbling tape pass.
void tapeStrings (Canvas& canvas, Xorshift& rng)
{
    constexpr std::array<std::array<int, 5>, 3> chords { { { 48, 55, 64, 67, 71 }, { 45, 52, 60, 64, 71 }, { 41, 48, 57, 64, 67 } } };
    const double segment = static_cast<double> (canvas.length) / rate / 3.0;

    for (size_t c = 0; c < chords.size(); ++c)
    {
        const auto start = sampleIndexAt (static_cast<double> (c) * segment);
        const double duration = segment + 1.2;
        const long long length = std::min (static_cast<long long> (duration * rate), canvas.length - start);
        const auto durationF = static_cast<float> (duration);

        for (const int note : chords[c])
            for (int detune = -1; detune <= 1; ++detune)
            {
                const float step = noteFrequency (static_cast<float> (note)) * std::pow (2.0f, 0.07f * static_cast<float> (detune) / 12.0f) / sr;
                const Pan pan (0.2f + 0.6f * rng.uniform());
                float phase = rng.uniform();

                for (long long j = 0; j < length; ++j)
                {
                    const float t = static_cast<float> (j) / sr;
                    phase += step;
                    if (phase >= 1.0f)
                        phase -= 1.0f;
                    // 1.4 s fades at both ends of each chord.
                    canvas.add (start + j, pan, 0.05f * clamp01 (t / 1.4f) * clamp01 ((durationF - t) / 1.4f) * polyBlepSaw (phase, step));
                }
            }
    }

    // The tape: a slowly wobbling delay, then a gentle low-pass, per channel.
    constexpr int wowPeriod = 80000;
    // The delay wanders between 384 and 768 samples, with a new target every 80000 samples.
    const float wowSmoothing = 1.0f - std::exp (-1.0f / static_cast<float> (wowPeriod));
    quillane::DelayLine lineL, lineR;
    lineL.prepare (4096);
    lineR.prepare (4096);
    // Slightly different cutoffs per channel make the two sides differ a little.
    OnePoleLowPass toneL (3200.0f), toneR (3000.0f);
    float wow = 0.0f, target = 0.0f;

    for (int j = 0; j < canvas.length; ++j)
    {
        if (j % wowPeriod == 0)
            target = rng.bipolar();
        wow += (target - wow) * wowSmoothing;
        const float delay = 576.0f + 192.0f * wow;

        lineL.write (canvas.left[j]);
        canvas.left[j] = toneL.process (lineL.read (delay));
        lineR.write (canvas.right[j]);
        canvas.right[j] = toneR.process (lineR.read (delay));
    }
}

// Sixteen notes 0.58 s apart with up to 0.06 s of jitter, each a fundamental, an inharmonic tine
// and an octave.
void musicBox (Canvas& canvas, Xorshift& rng)
{
    constexpr std::array<int, 16> notes { 72, 76, 79, 84, 83, 79, 76, 74, 72, 67, 71, 74, 79, 76, 72, 64 };
    // Turns a decay time into a per-sample multiplier that reaches 1/e after that many seconds.
    auto decay = [] (float seconds) { return std::exp (-1.0f / (sr * seconds)); };

    for (size_t i = 0; i < notes.size(); ++i)
    {
        const double time = 0.1 + 0.58 * static_cast<double> (i) + 0.06 * static_cast<double> (rng.bipolar());
        const float pan = 0.3f + 0.4f * rng.uniform();
        const float loudness = 0.5f + 0.3f * rng.uniform();
        const float f = noteFrequency (static_cast<float> (notes[i]));
        const auto start = sampleIndexAt (time);
        // Caps a partial's length at the buffer's end; a start past it gives a count of 0 or less
        // and renderPartial writes nothing.
        auto lengthUpTo = [&] (long long most) { return std::min (most, canvas.length - start); };

        renderPartial (canvas, rng, start, lengthUpTo (175680), { f, loudness, decay (2.4f), 48.0f, pan });
        renderPartial (canvas, rng, start, lengthUpTo (38400), { 5.4f * f, 0.12f, decay (0.5f), 24.0f, pan }); // the tine
        renderPartial (canvas, rng, start, lengthUpTo (85440), { 2.0f * f, 0.15f, decay (1.2f), 24.0f, pan });
    }
}
} // namespace

// Index 0 to 7 picks a recipe; any other leaves the buffer as it was. The buffer needs two
// channels, since Canvas takes write pointers for channels 0 and 1.
void renderRecipe (int index, juce::AudioBuffer<float>& buffer, Xorshift& rng)
{
    Canvas canvas (buffer);
    switch (index)
    {
        case 0:
            feltPiano (canvas, rng);
            break;
        case 1:
            glassChoir (canvas, rng);
            break;
        case 2:
            rainGarden (canvas, rng);
            break;
        case 3:
            nylonPhrase (canvas, rng);
            break;
        case 4:
            bowedMetal (canvas, rng);
            break;
        case 5:
            breathFlute (canvas, rng);
            break;
        case 6:
            tapeStrings (canvas, rng);
            break;
        case 7:
            musicBox (canvas, rng);
            break;
        default:
            break;
    }
}
} // namespace ambient::builtin

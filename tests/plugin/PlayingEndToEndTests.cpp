// Notes played through the real .vst3 in the test host: what a host hears.
#include "HostRunner.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The analyses below turn seconds into sample indices and lags into hertz with this rate, so they
// assume the rendered WAV was written at 48 kHz.
constexpr double rate = 48000.0;
constexpr double pi = 3.14159265358979323846;

double noteHz (double note)
{
    // Equal-tempered MIDI note to hertz with note 69 at 440 Hz: note 57 gives 440 · 2^(−12/12) =
    // 220 Hz, and note 64 gives about 329.6 Hz.
    return 440.0 * std::pow (2.0, (note - 69.0) / 12.0);
}

/** Renders `script` (MIDI script text) for `seconds` after the `setup` commands and reads the
    WAV back. */
juce::AudioBuffer<float> play (const juce::StringArray& setup, const juce::String& script, double seconds, const juce::StringArray& options = {})
{
    // The scratch files live only for this call, so the WAV is read into memory before returning.
    ScratchFolder scratch;
    const auto scriptFile = scratch.file ("notes.txt");
    const auto wavFile = scratch.file ("out.wav");
    scriptFile.replaceWithText (script);

    auto commands = setup;
    commands.addArray ({ "render", scriptFile.getFullPathName(), juce::String (seconds), wavFile.getFullPathName() });
    const auto run = runHost (commands, options);
    // EXPECT rather than ASSERT because the function returns a value; after a failed run it still
    // tries the WAV and reports a missing file separately.
    EXPECT_EQ (run.exitCode, 0) << run.lines.joinIntoString ("\n");

    juce::AudioBuffer<float> audio;
    juce::WavAudioFormat wav;
    // Passing true hands the input stream to the reader, which deletes it along with itself.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (wavFile.createInputStream().release(), true));
    if (reader == nullptr)
    {
        ADD_FAILURE() << "no WAV written";
        return audio;
    }

    audio.setSize (2, static_cast<int> (reader->lengthInSamples));
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

/** The mid signal of [from, to) seconds, its mean removed. */
std::vector<double> mid (const juce::AudioBuffer<float>& audio, double from, double to)
{
    // The start index truncates and is not clamped; a start past the end leaves the vector empty,
    // and the max with 1 below keeps the mean from dividing by zero.
    const int start = static_cast<int> (from * rate);
    const int end = std::min (audio.getNumSamples(), static_cast<int> (to * rate));
    std::vector<double> x;
    for (int i = start; i < end; ++i)
        x.push_back (0.5 * (audio.getSample (0, i) + audio.getSample (1, i)));
    double mean = 0.0;
    for (double v : x)
        mean += v;
    mean /= std::max<size_t> (x.size(), 1);
    for (double& v : x)
        v -= mean;
    return x;
}

/** Fundamental by normalised autocorrelation: the shortest lag that comes within 10 % of the best
    (so a period's multiples do not win), refined by a parabola. */
double fundamental (const std::vector<double>& x, double lowestHz = 50.0, double highestHz = 1500.0)
{
    // At 48 kHz these are lags 32 to 960. Every lag sums over the same n samples, so i + lag stays
    // inside x up to maxLag + 1.
    const int minLag = static_cast<int> (rate / highestHz);
    const int maxLag = static_cast<int> (rate / lowestHz);
    const int n = static_cast<int> (x.size()) - maxLag - 1;
    std::vector<double> r (static_cast<size_t> (maxLag + 2), 0.0);

    // One lag beyond each end is computed so the parabola step always has both neighbours of every
    // candidate lag.
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag)
    {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (int i = 0; i < n; ++i)
        {
            xy += x[static_cast<size_t> (i)] * x[static_cast<size_t> (i + lag)];
            xx += x[static_cast<size_t> (i)] * x[static_cast<size_t> (i)];
            yy += x[static_cast<size_t> (i + lag)] * x[static_cast<size_t> (i + lag)];
        }
        // Normalised correlation lies in [−1, 1]; the floor keeps silence from dividing by zero.
        r[static_cast<size_t> (lag)] = xy / std::sqrt (std::max (xx * yy, 1e-30));
    }

    double best = 0.0;
    for (int lag = minLag; lag <= maxLag; ++lag)
        best = std::max (best, r[static_cast<size_t> (lag)]);

    for (int lag = minLag; lag <= maxLag; ++lag)
    {
        const double a = r[static_cast<size_t> (lag - 1)], b = r[static_cast<size_t> (lag)], c = r[static_cast<size_t> (lag + 1)];
        // The first local peak within 90 % of the best wins. For 220 Hz the period is about 218.2
        // samples: lags 218 and 436 both correlate near 1, and the shorter one is taken so the
        // octave below is not reported.
        if (b >= 0.9 * best && b >= a && b >= c)
        {
            const double curvature = a - 2.0 * b + c;
            // Vertex of the parabola through the three correlations, a fraction of a sample either
            // side of the peak lag, giving a fractional period and so a frequency finer than whole
            // lags allow.
            const double offset = curvature != 0.0 ? 0.5 * (a - c) / curvature : 0.0;
            return rate / (lag + offset);
        }
    }
    // Reached only when no lag in range is a qualifying peak.
    return 0.0;
}

/** Hann-windowed magnitude of one frequency. */
double level (const std::vector<double>& x, double hz)
{
    // A single DFT bin at an arbitrary frequency under a Hann window; dividing by the length lets
    // ratios between frequencies of one signal be compared across tests.
    double re = 0.0, im = 0.0;
    const double n = static_cast<double> (x.size());
    for (size_t i = 0; i < x.size(); ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * pi * static_cast<double> (i) / n);
        const double phase = 2.0 * pi * hz * static_cast<double> (i) / rate;
        re += w * x[i] * std::cos (phase);
        im += w * x[i] * std::sin (phase);
    }
    return std::sqrt (re * re + im * im) / n;
}

/** A clean string: no dry wind, no reverb, noise exciting the strings. */
juce::StringArray cleanString (const juce::StringArray& extra)
{
    // Parameter names and values in pairs, each following a "set" word; extra commands come after
    // these, so they can override them.
    juce::StringArray commands { "set", "Air", "0", "set", "Space", "0", "set", "Noise", "50", "set", "Bloom", "0.05" };
    commands.addArray (extra);
    return commands;
}

// At time 0, note 57 on channel 1 at velocity 100, with no note-off, so the note is still held
// when the analysed window starts.
const juce::String heldA3 = "0 on 1 57 100\n";
} // namespace

struct PitchCase
{
    const char* body;
    const char* course;
    const char* tune;
    double expectedNote;
};

// Gives gtest a readable form of each case in its failure messages.
void PrintTo (const PitchCase& c, std::ostream* out)
{
    *out << c.body << " " << c.course << " tune " << c.tune;
}

class HeldNotePitch : public ::testing::TestWithParam<PitchCase>
{
};

TEST_P (HeldNotePitch, SoundsAtTheNotesFrequency)
{
    const auto& c = GetParam();
    const auto audio = play (cleanString ({ "set", "Body", c.body, "set", "Course", c.course, "set", "Tune", c.tune }),
                             heldA3,
                             1.6);
    const double expected = noteHz (c.expectedNote);
    // Only 0.8–1.6 s is analysed, past the attack. The 0.4 % tolerance is about 7 cents.
    const double found = fundamental (mid (audio, 0.8, 1.6));
    EXPECT_NEAR (found, expected, expected * 0.004) << c.body << " " << c.course << " tune " << c.tune;
}

// Tune shifts the sounding note by semitones: +7 expects 57 + 7 = 64, −12 expects 45.
INSTANTIATE_TEST_SUITE_P (EndToEnd, HeldNotePitch, ::testing::Values (PitchCase { "String", "Single", "0", 57.0 }, PitchCase { "String", "Single", "7", 64.0 }, PitchCase { "String", "Single", "-12", 45.0 }, PitchCase { "Tube", "Single", "0", 57.0 },
                                                                      // The octave string adds harmonics of the same fundamental.
                                                                      PitchCase { "String", "Octave", "0", 57.0 }),
                          [] (const auto& test) {
                              const auto& c = test.param;
                              // Test names may hold only letters, digits and underscores, so "-12"
                              // becomes "String_Single_tune_minus12".
                              const std::string tune = c.tune[0] == '-' ? std::string ("minus") + (c.tune + 1) : std::string (c.tune);
                              return std::string (c.body) + "_" + c.course + "_tune_" + tune;
                          });

TEST (EndToEnd, CoursesAddTheirIntervals)
{
    // Each render's level at 1.5 f0 is compared relative to its own level at f0, so loudness
    // differences between courses cancel.
    const auto single = mid (play (cleanString ({ "set", "Course", "Single" }), heldA3, 2.0), 0.8, 2.0);
    const auto fifth = mid (play (cleanString ({ "set", "Course", "Fifth" }), heldA3, 2.0), 0.8, 2.0);
    const double f0 = noteHz (57.0);

    // Fifth: a string a fifth up sounds at 1.5 f0, which no harmonic of the single string reaches.
    EXPECT_GT (level (fifth, 1.5 * f0) / level (fifth, f0), 10.0 * level (single, 1.5 * f0) / level (single, f0));
}

TEST (EndToEnd, UnisonDetuneSplitsTheNoteIntoTwoStrings)
{
    // 30 cents either side of A3 lie 3.8 Hz from it: 4 s resolve the two peaks and the dip between.
    const auto unison = mid (play (cleanString ({ "set", "Course", "Unison", "set", "Detune", "30" }), heldA3, 5.0), 1.0, 5.0);
    const auto single = mid (play (cleanString ({ "set", "Course", "Single" }), heldA3, 5.0), 1.0, 5.0);
    const double f0 = noteHz (57.0);
    // f0 · 2^(∓0.3/12): about 216.2 Hz and 223.8 Hz for A3.
    const double below = f0 * std::pow (2.0, -0.3 / 12.0), above = f0 * std::pow (2.0, 0.3 / 12.0);

    // The two detuned strings show as peaks with a dip at f0, while the single-string control puts
    // its energy at f0 and not at the lower frequency.
    EXPECT_GT (level (unison, below), 3.0 * level (unison, f0));
    EXPECT_GT (level (unison, above), 3.0 * level (unison, f0));
    EXPECT_GT (level (single, f0), 3.0 * level (single, below));
}

TEST (EndToEnd, EveryMidiChannelPlaysTheSame)
{
    // The same script on channel 1 and on channel 16; the outputs must match sample for sample.
    const auto first = play ({}, "0 on 1 60 90\n0.3 on 1 64 70\n0.6 off 1 60\n", 1.0);
    const auto last = play ({}, "0 on 16 60 90\n0.3 on 16 64 70\n0.6 off 16 60\n", 1.0);

    ASSERT_EQ (first.getNumSamples(), last.getNumSamples());
    // Guards against passing because both renders are silent.
    ASSERT_GT (first.getMagnitude (0, first.getNumSamples()), 0.001f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < first.getNumSamples(); ++i)
            ASSERT_EQ (first.getSample (c, i), last.getSample (c, i)) << "channel " << c << " sample " << i;
}

TEST (EndToEnd, AnEventChangesNothingBeforeItsSamplePosition)
{
    // 30001 lies inside a 512-sample block, so the engine must split the block there.
    constexpr int eventPosition = 30001;
    // Lines starting with "@" place events at sample positions, the same positions eventPosition
    // compares against.
    const auto before = play ({}, "@0 on 1 60 100\n", 1.0);
    const auto with = play ({}, "@0 on 1 60 100\n@30001 on 1 67 127\n@30001 cc 1 64 127\n", 1.0);

    for (int c = 0; c < 2; ++c)
    {
        // Every sample before the event must be identical in both renders on both channels.
        for (int i = 0; i < eventPosition; ++i)
            ASSERT_EQ (before.getSample (c, i), with.getSample (c, i)) << "channel " << c << " sample " << i;

        bool changed = false;
        // The event must change something within 4800 samples, a tenth of a second at 48 kHz.
        for (int i = eventPosition; i < eventPosition + 4800 && ! changed; ++i)
            changed = before.getSample (c, i) != with.getSample (c, i);
        EXPECT_TRUE (changed) << "the note at " << eventPosition << " is heard";
    }
}

TEST (EndToEnd, TheHostsBlockSizeChangesNoSample)
{
    // The demo as tools/demo.sh plays it, at block sizes from one sample up, odd ones included.
    const auto demo = juce::File (ZEPH_DEMO_SCRIPT).loadFileAsString();
    // ZEPH_DEMO_SCRIPT is a build-time path; an empty file would make every comparison trivial.
    ASSERT_TRUE (demo.isNotEmpty());
    const juce::StringArray setup { "program", "1", "wait", "300" };
    const auto reference = play (setup, demo, 6.0, { "--block", "512" });
    ASSERT_GT (reference.getMagnitude (0, reference.getNumSamples()), 0.01f) << "the demo must sound";

    // Odd sizes such as 1 and 100 never line up with the 512-sample reference blocks, so their
    // renders must agree exactly with the reference.
    for (const auto* block : { "1", "32", "64", "100", "1024" })
    {
        SCOPED_TRACE (block);
        const auto other = play (setup, demo, 6.0, { "--block", block });
        ASSERT_EQ (other.getNumSamples(), reference.getNumSamples());
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < reference.getNumSamples(); ++i)
                ASSERT_EQ (other.getSample (c, i), reference.getSample (c, i)) << "channel " << c << " sample " << i;
    }
}

// Writes the engine's test renderings (tests/engine/RenderCases.h) as raw 32-bit float files,
// left channel then right, one file per case; with a reference folder from an earlier build it
// also prints how far each rendering moved from that one.
//   zeph_render_cases OUT_FOLDER [REFERENCE_FOLDER] [--scalar]
#include "engine/RenderCases.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Appends each channel's samples in turn, channel 0 first, so a stereo render of N samples becomes
// 2·N floats, or 8·N bytes.
juce::MemoryBlock samplesOf (const juce::AudioBuffer<float>& audio)
{
    juce::MemoryBlock block;
    for (int c = 0; c < audio.getNumChannels(); ++c)
        block.append (audio.getReadPointer (c), sizeof (float) * static_cast<size_t> (audio.getNumSamples()));
    return block;
}

/** Largest difference and count of samples that are not bit for bit the same. */
bool compare (const juce::MemoryBlock& now, const juce::MemoryBlock& before, double& largest, int64_t& differing)
{
    // Both outputs are reset first, so the caller sees zeros when the sizes differ and false comes
    // back.
    largest = 0.0;
    differing = 0;
    // Blocks of different lengths cannot be compared sample by sample; the caller reports this as
    // having no reference of the same length.
    if (now.getSize() != before.getSize())
        return false;
    const auto* a = static_cast<const float*> (now.getData());
    const auto* b = static_cast<const float*> (before.getData());
    const auto count = now.getSize() / sizeof (float);
    for (size_t i = 0; i < count; ++i)
    {
        // Compares bit patterns rather than values, so 0.0 against -0.0 counts as differing even
        // though their difference is zero.
        if (std::memcmp (a + i, b + i, sizeof (float)) != 0)
            ++differing;
        // If either sample is NaN the difference is NaN, and std::max with largest as its first
        // argument then leaves largest unchanged.
        largest = std::max (largest, std::abs (static_cast<double> (a[i]) - static_cast<double> (b[i])));
    }
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);
    // --scalar may appear in any position; removing it leaves only the positional folders in args.
    const bool scalar = args.contains ("--scalar");
    args.removeString ("--scalar");
    if (args.isEmpty())
    {
        std::fprintf (stderr, "usage: zeph_render_cases OUT_FOLDER [REFERENCE_FOLDER] [--scalar]\n");
        return 2;
    }

    const juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    // A default-constructed File marks that no reference folder was given; the loop tests for it
    // to choose between the size-only and comparing modes.
    const juce::File reference = args.size() > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (args[1])
                                                 : juce::File();
    out.createDirectory();
    int failures = 0;

    for (const auto& c : enginetest::renderCases())
    {
        // The second argument is the inverse of --scalar, so it is true unless that flag was
        // given.
        const auto samples = samplesOf (enginetest::renderCase (c, ! scalar));
        const auto file = out.getChildFile (c.name + ".f32");
        // A write failure ends the run at once with status 1; files written for earlier cases are
        // left in place.
        if (! file.replaceWithData (samples.getData(), samples.getSize()))
        {
            std::fprintf (stderr, "cannot write %s\n", file.getFullPathName().toRawUTF8());
            return 1;
        }

        if (reference == juce::File())
        {
            std::printf ("%-18s %zu bytes\n", c.name.c_str(), samples.getSize());
            continue;
        }

        juce::MemoryBlock before;
        double largest = 0.0;
        int64_t differing = 0;
        // A missing reference file and a length mismatch each count as one failure, and the loop
        // moves on to the next case.
        if (! reference.getChildFile (c.name + ".f32").loadFileAsData (before) || ! compare (samples, before, largest, differing))
        {
            std::printf ("%-18s no reference of the same length\n", c.name.c_str());
            ++failures;
            continue;
        }
        std::printf ("%-18s %s  samples differing %lld  largest difference %.3g\n", c.name.c_str(), differing == 0 ? "bit for bit" : "DIFFERENT  ", static_cast<long long> (differing), largest);
        // Each case adds at most one failure, however many of its samples differ; with a
        // reference, the exit status is 0 only when every case matched bit for bit.
        failures += differing > 0 ? 1 : 0;
    }
    return failures == 0 ? 0 : 1;
}

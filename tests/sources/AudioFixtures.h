#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <vector>

/** Audio files made at test time: written through JUCE's own writers (WAV, FLAC, Ogg), MP3
    through lame, and hand-made headers for the hostile cases. */
namespace fixtures
{
using Signal = std::function<float (int channel, int frame)>;

inline float tone (int channel, int frame)
{
    return 0.5f * std::sin (0.05f * static_cast<float> (frame) * static_cast<float> (channel + 1));
}

/** A calm wind: a sine tone at 0.3 on each side, 220 Hz left and 330 Hz right at 48 kHz. */
inline float twoTones (int channel, int frame)
{
    const float hz = channel == 0 ? 220.0f : 330.0f;
    return 0.3f * std::sin (2.0f * juce::MathConstants<float>::pi * hz * static_cast<float> (frame) / 48000.0f);
}

/** `signal` with `count` frames from `first` on holding `value`: the click of a damaged float
    file. */
inline Signal withClick (Signal signal, int first, int count, float value)
{
    return [signal = std::move (signal), first, count, value] (int channel, int frame) {
        return frame >= first && frame < first + count ? value : signal (channel, frame);
    };
}

struct NamedSignal
{
    const char* name;
    Signal signal;
};

/** Two seconds of float wind (96000 frames of `twoTones`) damaged as a user may be handed it:
    a click of absurd values, or nothing but a huge value. */
inline std::vector<NamedSignal> damagedFloatWinds()
{
    return {
        { "click-1e20", withClick (twoTones, 1000, 10, 1.0e20f) },
        { "click-max", withClick (twoTones, 1000, 10, 3.4e38f) },
        { "click-minus-1e20", withClick (twoTones, 1000, 10, -1.0e20f) },
        { "click-1e10", withClick (twoTones, 1000, 10, 1.0e10f) },
        { "all-1e6", [] (int, int) { return 1.0e6f; } },
    };
}

inline bool write (juce::AudioFormat& format, const juce::File& file, double rate, int channels, int frames, int bits, const Signal& signal = tone)
{
    file.deleteFile();
    file.getParentDirectory().createDirectory();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;

    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), rate, static_cast<unsigned int> (channels), bits, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now

    juce::AudioBuffer<float> buffer (channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (c, i, signal (c, i));
    return writer->writeFromAudioSampleBuffer (buffer, 0, frames);
}

inline bool writeWav (const juce::File& file, double rate, int channels, int frames, int bits = 16, const Signal& signal = tone)
{
    juce::WavAudioFormat wav;
    return write (wav, file, rate, channels, frames, bits, signal);
}

inline bool writeFlac (const juce::File& file, double rate, int channels, int frames)
{
    juce::FlacAudioFormat flac;
    return write (flac, file, rate, channels, frames, 24);
}

inline bool writeOgg (const juce::File& file, double rate, int channels, int frames)
{
    juce::OggVorbisAudioFormat ogg;
    return write (ogg, file, rate, channels, frames, 32);
}

inline bool encodeMp3 (const juce::File& wav, const juce::File& mp3)
{
    juce::ChildProcess lame;
    if (! lame.start (juce::StringArray { "lame", "--quiet", "-b", "128", wav.getFullPathName(), mp3.getFullPathName() }))
        return false;
    lame.waitForProcessToFinish (30000);
    return lame.getExitCode() == 0 && mp3.existsAsFile();
}

/** A canonical 44-byte-header PCM WAV whose header fields are whatever the test asks for. */
inline void writeRawWav (const juce::File& file, juce::uint32 rate, juce::uint16 channels, juce::uint16 bits, juce::uint32 claimedDataBytes, int actualDataBytes)
{
    juce::MemoryOutputStream out;
    const auto blockAlign = static_cast<juce::uint16> (channels * ((bits + 7) / 8));
    out.write ("RIFF", 4);
    out.writeInt (static_cast<int> (36 + claimedDataBytes));
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1); // PCM
    out.writeShort (static_cast<short> (channels));
    out.writeInt (static_cast<int> (rate));
    out.writeInt (static_cast<int> (rate * blockAlign));
    out.writeShort (static_cast<short> (blockAlign));
    out.writeShort (static_cast<short> (bits));
    out.write ("data", 4);
    out.writeInt (static_cast<int> (claimedDataBytes));
    for (int i = 0; i < actualDataBytes; ++i)
        out.writeByte (static_cast<char> (i * 7));
    file.replaceWithData (out.getData(), out.getDataSize());
}

/** An AIFF whose 80-bit sample rate field holds the given raw bytes (for NaN and infinity). */
inline void writeRawAiff (const juce::File& file, const juce::uint8 (&rate)[10], int frames)
{
    juce::MemoryOutputStream out;
    const int soundBytes = 8 + frames * 2;
    out.write ("FORM", 4);
    out.writeIntBigEndian (4 + 26 + 8 + soundBytes);
    out.write ("AIFF", 4);
    out.write ("COMM", 4);
    out.writeIntBigEndian (18);
    out.writeShortBigEndian (1); // channels
    out.writeIntBigEndian (frames); // frames
    out.writeShortBigEndian (16); // bits
    out.write (rate, 10);
    out.write ("SSND", 4);
    out.writeIntBigEndian (soundBytes);
    out.writeIntBigEndian (0);
    out.writeIntBigEndian (0);
    for (int i = 0; i < frames; ++i)
        out.writeShortBigEndian (static_cast<short> (i * 100));
    file.replaceWithData (out.getData(), out.getDataSize());
}
} // namespace fixtures

#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace zeph
{
/** A timed list of MIDI events read from a text script, one event a line:
    "<seconds> on <channel> <note> <velocity>", "<seconds> off <channel> <note>",
    "<seconds> cc <channel> <controller> <value>"; channels 1..16; '#' starts a comment.
    A time written "@<sample>" is an exact sample position. */
class MidiScript
{
public:
    bool parse (const juce::String& text);
    const juce::String& getError() const { return error; }

    /** Adds the events of samples [start, start + length) at their positions in the block. */
    void eventsInBlock (int64_t start, int length, double sampleRate, juce::MidiBuffer& out) const;

private:
    struct Event
    {
        double seconds = 0.0;
        int64_t samplePosition = -1; // used instead of seconds when not negative
        juce::MidiMessage message;
    };

    std::vector<Event> events;
    juce::String error;
};
} // namespace zeph

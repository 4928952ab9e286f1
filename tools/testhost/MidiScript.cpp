/*
 * Turns script text into a list of timed MIDI events, then gives each audio block the events whose
 * sample position falls inside it; a failed parse returns false with the reason in error and keeps
 * the events read so far.
 */
#include "MidiScript.h"

namespace zeph
{
bool MidiScript::parse (const juce::String& text)
{
    // Clearing first makes a second parse replace the earlier events rather than add to them.
    events.clear();
    juce::StringArray lines;
    lines.addLines (text);

    for (auto line : lines)
    {
        line = line.upToFirstOccurrenceOf ("#", false, false).trim();
        if (line.isEmpty())
            continue;

        auto words = juce::StringArray::fromTokens (line, " \t", "");
        words.removeEmptyStrings();
        if (words.size() < 4)
        {
            error = "too few fields: " + line;
            return false;
        }

        Event event;
        // "@960" sets samplePosition to 960, which eventsInBlock then uses in place of seconds.
        if (words[0].startsWith ("@"))
            event.samplePosition = words[0].substring (1).getLargeIntValue();
        else
            event.seconds = words[0].getDoubleValue();

        const int channel = words[2].getIntValue();
        const int a = words[3].getIntValue();
        const int b = words.size() > 4 ? words[4].getIntValue() : 0;

        if (channel < 1 || channel > 16)
        {
            error = "channel out of range: " + line;
            return false;
        }

        if (words[1] == "on")
            event.message = juce::MidiMessage::noteOn (channel, a, static_cast<juce::uint8> (b));
        else if (words[1] == "off")
            event.message = juce::MidiMessage::noteOff (channel, a);
        else if (words[1] == "cc")
            event.message = juce::MidiMessage::controllerEvent (channel, a, b);
        else
        {
            error = "unknown event: " + line;
            return false;
        }

        events.push_back (event);
    }

    return true;
}

void MidiScript::eventsInBlock (int64_t start, int length, double sampleRate, juce::MidiBuffer& out) const
{
    // Every event is checked on every block, so the script's lines need not be in time order.
    for (const auto& event : events)
    {
        // At 48000 Hz, 0.5 s rounds to sample 24000; a block starting at 23552 with length 512
        // holds it at offset 448.
        const auto position = event.samplePosition >= 0 ? event.samplePosition
                                                        : static_cast<int64_t> (std::llround (event.seconds * sampleRate));
        if (position >= start && position < start + length)
            out.addEvent (event.message, static_cast<int> (position - start));
    }
}
} // namespace zeph

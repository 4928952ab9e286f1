#pragma once

// Renderings that exercise every path of the string engine: each body with each course, the
// demo's notes, a 12-note chord under automation of every parameter, and chords stealing every
// voice in blocks of an odd size. The lane-rendering tests compare the
// engine's two string paths on them; tools/rendercases writes them to files, so a change can be
// compared with an earlier build's output.
#include "PlayingProcessor.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace enginetest
{
struct ParameterChange
{
    int64_t position;
    const char* id;
    float value;
};

struct RenderCase
{
    std::string name;
    const char* body = nullptr; // parameter text, or null for the program's own
    const char* course = nullptr; // parameter text, or null for the program's own
    int program = -1; // factory program to select first; -1 keeps "Init"
    const char* source = nullptr; // source id, or null for the default wind
    double sampleRate = 48000.0;
    double seconds = 3.0;
    int blockSize = 128;
    std::vector<ParameterChange> changes; // plain parameter values, set before the block they fall in
    std::vector<TimedEvent> events;
    bool automateAll = false; // every parameter moves at every block
};

/** How test output names a case (instead of its bytes). */
inline void PrintTo (const RenderCase& c, std::ostream* out)
{
    *out << c.name;
}

/** A phrase that starts, repeats, steals and releases notes, with the pedal in between. */
inline std::vector<TimedEvent> phrase()
{
    return { on (0, 48), on (3000, 55, 70), on (6100, 60, 120), on (9000, 64, 40), off (24000, 48), cc (26000, 64, 127), off (27000, 55), on (30000, 48, 100), on (30001, 67), cc (48000, 64, 0), off (50000, 60), off (50000, 64), on (60000, 72, 127), off (62000, 72), off (70000, 48), off (70000, 67) };
}

/** Twelve held notes a whole tone apart, as at full load. */
inline std::vector<TimedEvent> chord (int64_t position, int lowest = 40)
{
    std::vector<TimedEvent> events;
    for (int i = 0; i < 12; ++i)
        events.push_back (on (position + i, lowest + 2 * i, 60 + 5 * i));
    return events;
}

inline std::vector<RenderCase> renderCases()
{
    std::vector<RenderCase> cases;

    for (const char* body : { "String", "Tube", "Bar" })
        for (const char* course : { "Single", "Unison", "Octave", "Fifth" })
        {
            RenderCase c;
            c.name = std::string (body) + "-" + course;
            c.body = body;
            c.course = course;
            c.events = phrase();
            cases.push_back (c);
        }

    RenderCase demo;
    demo.name = "demo";
    demo.program = 1;
    demo.seconds = 10.0;
    demo.blockSize = 512;
    auto at = [] (double seconds) { return static_cast<int64_t> (seconds * 48000.0); };
    demo.events = { on (at (0.0), 50, 90), on (at (0.5), 57, 80), on (at (1.0), 62, 85), on (at (2.0), 69, 100), off (at (4.0), 69), on (at (4.0), 67, 95), off (at (6.0), 67), on (at (6.0), 66, 90), off (at (8.0), 50), off (at (8.0), 57), off (at (8.0), 62), off (at (8.0), 66) };
    cases.push_back (demo);

    RenderCase automated;
    automated.name = "chord-automated";
    automated.seconds = 6.0;
    automated.blockSize = 100;
    automated.events = chord (0);
    for (const auto& e : chord (150000, 59))
        automated.events.push_back (e); // thirteen and more notes: every voice is stolen
    automated.events.push_back (cc (200000, 123, 0));
    automated.automateAll = true;
    cases.push_back (automated);

    // High notes on the Tube reach the shortest delay lines, whose reads touch what was just
    // written and wrap around the line's end.
    RenderCase high;
    high.name = "tube-high-96k";
    high.body = "Tube";
    high.course = "Fifth";
    high.sampleRate = 96000.0;
    high.seconds = 2.0;
    high.changes = { { 0, "tune", 12.0f } };
    high.events = { on (0, 100), on (10, 115), on (20, 127), off (96000, 127), on (100000, 90) };
    cases.push_back (high);

    // Without a wind and with noise 0 the strings get no drive until the noise comes up: cleared
    // strings then stay silent, and a note released as it starts never sounds.
    RenderCase windless;
    windless.name = "windless";
    windless.source = "none";
    windless.seconds = 3.0;
    windless.changes = { { 0, "noise", 0.0f }, { 96000, "noise", 30.0f } };
    windless.events = chord (0);
    windless.events.push_back (on (30000, 90));
    windless.events.push_back (off (30000, 90));
    cases.push_back (windless);

    // The same on the Bar, whose modes stand still while undriven; released early, the first
    // notes ring out to silence before the noise comes up.
    RenderCase windlessBar = windless;
    windlessBar.name = "windless-bar";
    windlessBar.body = "Bar";
    windlessBar.events.push_back (off (48000, 40));
    windlessBar.events.push_back (off (48000, 42));
    cases.push_back (windlessBar);

    RenderCase stolen;
    stolen.name = "chords-odd-blocks";
    stolen.seconds = 4.0;
    stolen.blockSize = 77;
    stolen.events = chord (0);
    for (const auto& e : chord (96000, 41))
        stolen.events.push_back (e);
    stolen.events.push_back (cc (150000, 120, 0));
    for (const auto& e : chord (150001, 52))
        stolen.events.push_back (e);
    cases.push_back (stolen);

    return cases;
}

/** Renders one case at 48 kHz from a fresh processor. `laneRendering` picks the engine's string
    path. */
inline juce::AudioBuffer<float> renderCase (const RenderCase& c, bool laneRendering)
{
    PlayingProcessor p (c.sampleRate, c.blockSize);
    p.engine().laneRendering = laneRendering;
    auto& processor = *p.processor;

    if (c.program >= 0)
        processor.setCurrentProgram (c.program);
    if (c.source != nullptr)
        processor.getSourcePicker().setInternal (c.source);

    auto setText = [&processor] (const char* id, const char* text) {
        auto* parameter = processor.getParameterState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->getValueForText (text));
    };
    if (c.body != nullptr)
        setText ("body", c.body);
    if (c.course != nullptr)
        setText ("course", c.course);

    const auto total = static_cast<int64_t> (c.seconds * p.sampleRate);
    juce::AudioBuffer<float> out (2, static_cast<int> (total)); // every sample is written below

    const auto& parameters = processor.getParameters();

    while (p.now < total)
    {
        const int64_t blockEnd = p.now + c.blockSize;
        for (const auto& change : c.changes)
            if (change.position >= p.now && change.position < blockEnd)
                p.set (change.id, change.value);

        if (c.automateAll)
        {
            // Each parameter follows its own slow sine over its whole range.
            const double t = static_cast<double> (p.now) / p.sampleRate;
            for (int i = 0; i < parameters.size(); ++i)
            {
                const double cycle = t / (1.3 + 0.37 * i) + 0.11 * i;
                const auto value = static_cast<float> (0.5 + 0.5 * std::sin (6.283185307179586 * cycle));
                parameters[i]->setValueNotifyingHost (value);
            }
        }
        p.renderInto (out, static_cast<int> (p.now), std::min<int64_t> (c.blockSize, total - p.now), c.events);
    }

    return out;
}
} // namespace enginetest

// Every parameter feeds exactly its own setting or block value, whatever its place in the layout.
#include "PlayingProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using enginetest::PlayingProcessor;

/** What a parameter should move, written out here independently of the instrument's table.
    "size" shapes the reverb, which shows no single number; the renders cover it. */
struct Wire
{
    const char* id;
    float plain; // a value away from the default
    std::function<float (const quillane::Settings&)> setting; // null for block values
    float expected; // the setting, or the engine's block value
    std::function<float (quillane::StringEngine&)> block;
};

const Wire wires[] = {
    { "body", 2.0f, [] (const auto& s) { return static_cast<float> (s.body); }, 2.0f, {} },
    { "course", 3.0f, [] (const auto& s) { return static_cast<float> (s.course); }, 3.0f, {} },
    { "decay", 20.0f, [] (const auto& s) { return s.decay; }, 20.0f, {} },
    { "bright", 90.0f, [] (const auto& s) { return s.bright; }, 0.9f, {} },
    { "bloom", 4.0f, [] (const auto& s) { return s.bloom; }, 4.0f, {} },
    { "position", 70.0f, [] (const auto& s) { return s.position; }, 0.7f, {} },
    { "length", 8.0f, [] (const auto& s) { return s.length; }, 8.0f, {} },
    { "speed", 1.75f, [] (const auto& s) { return s.speed; }, 1.75f, {} },
    { "color", 5.0f, [] (const auto& s) { return s.color; }, 0.05f, {} },
    { "noise", 45.0f, [] (const auto& s) { return s.noise; }, 0.45f, {} },
    { "zeph", 95.0f, [] (const auto& s) { return s.zeph; }, 0.95f, {} },
    { "sympathy", 2.0f, [] (const auto& s) { return s.sympathy; }, 0.02f, {} },
    { "air", 66.0f, [] (const auto& s) { return s.air; }, 0.66f, {} },
    { "release", 12.0f, [] (const auto& s) { return s.release; }, 12.0f, {} },
    { "detune", 22.0f, [] (const auto& s) { return s.detune; }, 22.0f, {} },
    { "velsens", 10.0f, [] (const auto& s) { return s.velsens; }, 0.1f, {} },
    { "tune", -7.0f, [] (const auto& s) { return s.tune; }, -7.0f, {} },
    { "tone", 0.0f, {}, 400.0f, [] (auto& e) { return e.toneCutoff; } },
    { "space", 80.0f, {}, 0.8f, [] (auto& e) { return e.reverbMix; } },
    { "volume", -20.0f, {}, 0.1f, [] (auto& e) { return e.volumeGain; } },
};

/** Every setting and block value the engine reads, in one list. */
std::vector<float> everything (quillane::StringEngine& engine)
{
    const auto& s = engine.settings;
    return { s.position, s.length, s.speed, s.color, s.noise, s.zeph, static_cast<float> (s.body), static_cast<float> (s.course), s.decay, s.bright, s.detune, s.bloom, s.release, s.velsens, s.tune, s.sympathy, s.air, engine.toneCutoff, engine.reverbMix, engine.volumeGain };
}
} // namespace

TEST (ParameterWiring, EachParameterMovesItsOwnSettingAndNothingElse)
{
    PlayingProcessor reference;
    reference.render (reference.blockSize);
    const auto defaults = everything (reference.engine());

    for (const auto& wire : wires)
    {
        SCOPED_TRACE (wire.id);
        PlayingProcessor playing;
        playing.set (wire.id, wire.plain);
        playing.render (playing.blockSize);

        auto& engine = playing.engine();
        const auto got = wire.setting ? wire.setting (engine.settings) : wire.block (engine);
        EXPECT_NEAR (got, wire.expected, std::abs (wire.expected) * 1e-5f + 1e-6f);

        const auto now = everything (engine);
        int moved = 0;
        for (size_t i = 0; i < now.size(); ++i)
            moved += now[i] != defaults[i] ? 1 : 0;
        EXPECT_EQ (moved, 1) << "one setting moves, no other";
    }
}

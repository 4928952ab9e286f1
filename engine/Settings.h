#pragma once

namespace quillane
{
/** The sound settings the string engine reads: percentages as fractions, detune in cents,
    tune in semitones, times in seconds. One copy per block, one per varied note. Filled from the
    parameter table (engine/ParameterLayout.h), which also holds their defaults
    (`defaultSettings`). */
struct Settings
{
    float position = 0.0f;
    float length = 0.0f;
    float speed = 0.0f;
    float color = 0.0f;
    float noise = 0.0f;
    float zeph = 0.0f;
    int body = 0; // 0 String, 1 Tube, 2 Bar
    int course = 0; // 0 Single, 1 Unison, 2 Octave, 3 Fifth
    float decay = 0.0f;
    float bright = 0.0f;
    float detune = 0.0f;
    float bloom = 0.0f;
    float release = 0.0f;
    float velsens = 0.0f;
    float tune = 0.0f;
    float sympathy = 0.0f;
    float air = 0.0f;
};
} // namespace quillane

#pragma once

namespace quillane
{
/** The sound settings the string engine reads: percentages as fractions, detune in cents,
    tune in semitones, times in seconds. One copy per block, one per varied note. */
struct Settings
{
    float position = 0.2f;
    float length = 4.0f;
    float speed = 1.0f;
    float color = 0.6f;
    float noise = 0.1f;
    float zeph = 0.4f;
    int body = 0;   // 0 String, 1 Tube, 2 Bar
    int course = 1; // 0 Single, 1 Unison, 2 Octave, 3 Fifth
    float decay = 8.0f;
    float bright = 0.6f;
    float detune = 6.0f;
    float bloom = 1.5f;
    float release = 3.0f;
    float velsens = 0.5f;
    float tune = 0.0f;
    float sympathy = 0.3f;
    float air = 0.15f;
};
} // namespace quillane

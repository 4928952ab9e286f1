// Note handling of the string engine: MIDI messages, voice choice, stealing and tuning.
#include "engine/StringEngine.h"

#include <algorithm>
#include <cmath>

namespace quillane
{
namespace
{
// These are compared with the high four bits of the status byte, so every MIDI channel is handled
// the same way.
constexpr uint8_t noteOffStatus = 0x8;
constexpr uint8_t noteOnStatus = 0x9;
constexpr uint8_t controllerStatus = 0xB;
constexpr int sustainController = 64;
constexpr int allSoundOffController = 120;
constexpr int allNotesOffController = 123;
// Sustain values from 64 to 127 count as pedal down.
constexpr int pedalDownThreshold = 64;
constexpr float maxVelocity = 127.0f;
// At 48000 Hz this gives a 480-sample fade.
constexpr float stealFadeSeconds = 0.01f;

// Only the first count offsets are used; the rest are zero.
struct CourseShape
{
    int count;
    float offsets[Voice::maxStrings];
};

/** Strings per note and their offsets in semitones; Unison's spread is scaled by detune. */
CourseShape courseShape (int course, float detuneCents) noexcept
{
    // Course 1 spreads two strings evenly about the note: detune 10 cents gives offsets of -0.1
    // and +0.1 semitone. Course 2 is a unison and octave, course 3 is a root, fifth and octave,
    // and any other value is one string.
    switch (course)
    {
        case 1:
            return { 2, { -detuneCents / 100.0f, detuneCents / 100.0f, 0.0f } };
        case 2:
            return { 2, { 0.0f, 12.0f, 0.0f } };
        case 3:
            return { 3, { 0.0f, 7.0f, 12.0f } };
        default:
            return { 1, { 0.0f, 0.0f, 0.0f } };
    }
}

float noteFrequency (float note) noexcept
{
    // Equal temperament with note 69 at 440 Hz, so 81 gives 880 Hz. The note may be fractional
    // because of tune and course offsets.
    return 440.0f * std::pow (2.0f, (note - 69.0f) / 12.0f);
}
} // namespace

void StringEngine::handleMidi (const uint8_t* data, int numBytes) noexcept
{
    if (data == nullptr || numBytes < 1)
        return;

    const int kind = data[0] >> 4;

    if (kind == noteOnStatus && numBytes >= 3)
    {
        // A note-on with velocity 0 is a note-off, as MIDI defines. Velocity 127 maps to 1.0.
        if (data[2] != 0)
            noteOn (data[1], static_cast<float> (data[2]) / maxVelocity);
        else
            noteOff (data[1]);
    }
    else if (kind == noteOffStatus && numBytes >= 2)
    {
        noteOff (data[1]);
    }
    else if (kind == controllerStatus && numBytes >= 3)
    {
        // Any other controller is ignored.
        if (data[1] == sustainController)
            setSustain (data[2] >= pedalDownThreshold);
        else if (data[1] == allSoundOffController)
            reset();
        else if (data[1] == allNotesOffController)
            allNotesOff();
    }
}

int StringEngine::chooseVoice (int note) const noexcept
{
    // A voice about to take over `note` already holds it; a voice fading `note` out for another
    // note does not, or the new note would be overwritten when the fade ends.
    for (int i = 0; i < numVoices; ++i)
    {
        const auto& v = voices[i];
        if (v.pendingNote == note || (v.note == note && v.pendingNote < 0))
            return i;
    }

    // Next choice is an idle voice.
    for (int i = 0; i < numVoices; ++i)
        if (voices[i].note < 0)
            return i;

    // serial grows with every note-on, so the smallest serial is the oldest note.
    auto oldest = [this] (bool releasedOnly) {
        int best = -1;
        for (int i = 0; i < numVoices; ++i)
        {
            if (releasedOnly && voices[i].held)
                continue;
            if (best < 0 || voices[i].serial < voices[best].serial)
                best = i;
        }
        return best;
    };

    // The oldest released voice is preferred. Only when every voice is held is a held voice
    // stolen.
    const int released = oldest (true);
    return released >= 0 ? released : oldest (false);
}

void StringEngine::startVariation (Voice& voice) noexcept
{
    // Without an active variation engine and a callback, the voice uses the global settings.
    if (vary == nullptr || vary->activeCount.load (std::memory_order_relaxed) <= 0 || ! settingsCallback)
    {
        voice.hasDraw = false;
        return;
    }

    voice.hasDraw = true;
    vary->drawOffsets (voice.draw.offsets, drawRng);

    // Only the first maxParameters draws are published for display.
    const int shown = std::min (vary->numEntries(), VaryEngine::maxParameters);
    for (int i = 0; i < shown; ++i)
        vary->shownDraw[static_cast<size_t> (i)].store (voice.draw.offsets[i], std::memory_order_relaxed);

    voice.settings = settings;
    settingsCallback (voice.settings, voice.draw);
}

void StringEngine::assignSympathetic (int note) noexcept
{
    // A string already on this note, or fading toward it, is only marked newest, so it is the last
    // to be taken.
    for (auto& s : sympathetic)
    {
        if (s.note == note || s.pendingNote == note)
        {
            s.serial = ++noteCounter;
            return;
        }
    }

    SympatheticString* chosen = nullptr;
    for (auto& s : sympathetic)
    {
        if (s.note < 0 && s.pendingNote < 0)
        {
            chosen = &s;
            break;
        }
    }

    // With no idle string, the oldest string that is not already fading toward another note is
    // taken.
    if (chosen == nullptr)
        for (auto& s : sympathetic)
            if (s.pendingNote < 0 && (chosen == nullptr || s.serial < chosen->serial))
                chosen = &s;

    if (chosen == nullptr)
        return; // every string is already on its way to another note

    chosen->serial = ++noteCounter;

    // An idle string is tuned at once and fades in from level 0.
    if (chosen->note < 0)
    {
        chosen->note = note;
        chosen->string.clear();
        tuneSympathetic (*chosen);
        chosen->level = 0.0f;
        chosen->target = 1.0f;
    }
    else
    {
        // It fades out, then render retunes it.
        chosen->pendingNote = note;
        chosen->target = 0.0f;
    }
}

void StringEngine::noteOn (int note, float velocity) noexcept
{
    auto& v = voices[chooseVoice (note)];

    // The serial is renewed even when the voice keeps its note, so a restruck note counts as the
    // newest.
    v.serial = ++noteCounter;
    startVariation (v);
    assignSympathetic (note);

    if (v.pendingNote == note)
    {
        // Already waiting to take this voice over: the fade runs on with the new key press.
        v.pendingVelocity = velocity;
        v.pendingHeld = true;
        return;
    }

    // Only an audible voice is faded out first. A near-silent voice switches to the new note at
    // once.
    if (v.note >= 0 && v.note != note && v.energy > audibleEnergy)
    {
        v.pendingNote = note;
        v.pendingVelocity = velocity;
        v.pendingHeld = true;
        v.fadeLength = v.fadeCounter = std::max (1, static_cast<int> (stealFadeSeconds * sampleRate));
        return;
    }

    // Started here and now: a steal still pending on this voice would overwrite the note.
    v.pendingNote = -1;
    v.fadeCounter = 0;

    // Restriking the same note keeps the strings ringing and the envelope where it is.
    if (v.note != note)
    {
        v.clearStrings();
        v.envelope = 0.0f;
    }

    v.note = note;
    v.held = true;
    v.velocity = velocity;
    v.gate = true;
    setupVoice (v);
}

void StringEngine::noteOff (int note) noexcept
{
    for (auto& v : voices)
    {
        if (v.pendingNote == note)
            v.pendingHeld = false;

        // A voice that is fading out for another note keeps its state. At the end of the fade the
        // pending note's held state replaces it.
        if (v.note == note && v.held && v.pendingNote < 0)
        {
            v.held = false;
            if (! sustain)
                v.gate = false;
        }
    }
}

void StringEngine::setSustain (bool down) noexcept
{
    sustain = down;
    if (down)
        return;

    // Releasing the pedal closes the gate of every sounding voice whose key is already up.
    for (auto& v : voices)
        if (v.note >= 0 && ! v.held)
            v.gate = false;
}

void StringEngine::allNotesOff() noexcept
{
    // Pending steals still go ahead, but their gate will then open only if sustain is down.
    for (auto& v : voices)
    {
        v.held = false;
        v.pendingHeld = false;
        v.gate = false;
    }
}

void StringEngine::setupVoice (Voice& voice) noexcept
{
    const Settings& s = voice.hasDraw ? voice.settings : settings;

    // These are linear per-sample rates: bloom 0.5 s at 48000 Hz gives 1/24000. The floor of one
    // sample keeps a zero time from dividing by zero.
    voice.attackRate = 1.0f / std::max (sampleRate * s.bloom, 1.0f);
    voice.releaseRate = 1.0f / std::max (sampleRate * s.release, 1.0f);

    // A body change alters the delay and polarity, so the old contents of the line are dropped.
    if (s.body != voice.clearedBody)
    {
        voice.clearStrings();
        voice.clearedBody = s.body;
    }

    const float m = static_cast<float> (voice.note) + s.tune;
    const auto shape = courseShape (s.course, s.detune);

    // Strings added by a larger course start from silence. Strings beyond the count are not run.
    for (int j = voice.stringCount; j < shape.count; ++j)
        voice.strings[j].clear();
    voice.stringCount = shape.count;

    for (int j = 0; j < shape.count; ++j)
        voice.strings[j].configure (noteFrequency (m + shape.offsets[j]), j == 0 ? s.decay : 0.8f * s.decay, s.bright, s.body, sampleRate);

    // While the gate is closed a non-Bar string loses 60 dB in about d seconds.
    const float d = std::min (std::max (s.decay, 0.05f), s.release);
    const float first = voice.strings[0].feedback;
    if (first > 0.0f)
    {
        // g is the loop gain per period that gives 60 dB over d seconds: 440 Hz and d 0.5 give
        // 10^(-3/220), about 0.969. Dividing by the configured feedback gives the extra damping,
        // and the cap of 1 means release never rings longer.
        const float g = std::pow (10.0f, -3.0f / (noteFrequency (m) * std::max (d, 0.05f)));
        voice.releaseDamping = std::min (g / first, 1.0f);
    }
    else
    {
        voice.releaseDamping = 1.0f;
    }
}

void StringEngine::tuneSympathetic (SympatheticString& s) noexcept
{
    // Sympathetic strings always use the global settings, never a voice's draw. They fade in over
    // 2 s and fade out over 0.3 s.
    s.string.configure (noteFrequency (static_cast<float> (s.note) + settings.tune), 1.5f * settings.decay, 0.8f * settings.bright, settings.body, sampleRate);
    s.fadeInRate = 1.0f / (2.0f * sampleRate);
    s.fadeOutRate = 1.0f / (0.3f * sampleRate);
}
} // namespace quillane

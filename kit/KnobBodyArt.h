#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qm
{
/** A knob body painted from scratch: a size x size ARGB image, transparent around a disc of
    radius 0.375 x size (shadow, shaded body, lit top rim, cap with its shadow and rim). It is the
    artwork of the two embedded body images (tools/make-knob-body.sh renders them with it) and the
    stand-in when neither decodes. Any thread: it touches no shared state. */
juce::Image renderKnobBody (int size);
} // namespace qm

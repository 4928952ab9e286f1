// The creation function JUCE's plug-in client calls when a host creates the audio component.
#include "engine/QuillaneProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new quillane::QuillaneProcessor();
}

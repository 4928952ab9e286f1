#pragma once

#include <juce_core/juce_core.h>

namespace ambient
{
/** The maker's folder under the user's Documents folder ("Ostrel"), the common root of the
    user presets and the sample library. Computed on every call, so a changed home folder is
    seen at once. An invalid File when the system gives no Documents folder. Any thread. */
juce::File documentsMakerFolder();
} // namespace ambient

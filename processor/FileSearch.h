#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace ambient
{
/** Every file below `root` (hidden ones included) that `wanted` accepts, in directory order.
    Folders reached again through a symbolic link are entered once only: the check compares
    fully resolved paths, because JUCE's own cycle guard compares unresolved link targets and
    misses relative links. Callers filter extensions in `wanted`, since JUCE's wildcards are
    case-sensitive on some systems. */
std::vector<juce::File> findFilesBelow (const juce::File& root, const std::function<bool (const juce::File&)>& wanted);

/** True when the path names a regular file once every link is resolved. A named pipe, device
    or socket is not one: opening or reading it may block for good. Any thread. */
bool isRegularFile (const juce::File& file);
} // namespace ambient

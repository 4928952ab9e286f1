// The test host's own JUCE display is reached through JUCE's X11 internals, declared only when
// this is defined before JUCE's GUI header (so this file builds without the precompiled header).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "XErrorCounter.h"

#include <array>
#include <atomic>

namespace zeph::xerrors
{
namespace
{
std::atomic<int> pluginErrors { 0 };
// The handler runs inside Xlib, on whichever thread read the error: slots, not a locked list.
std::array<std::atomic<Display*>, 4> ownConnections {};

bool isOwnConnection (Display* display)
{
    if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating())
        if (windowSystem->getDisplay() == display)
            return true;

    for (auto& own : ownConnections)
        if (own.load() == display)
            return true;
    return false;
}

int countError (Display* display, XErrorEvent*)
{
    if (! isOwnConnection (display))
        ++pluginErrors;
    return 0;
}
} // namespace

void install()
{
    XSetErrorHandler (countError);
}

int countFromPlugin()
{
    return pluginErrors.load();
}

OwnConnection::OwnConnection (Display* display)
{
    for (int i = 0; i < static_cast<int> (ownConnections.size()); ++i)
    {
        Display* empty = nullptr;
        if (ownConnections[static_cast<size_t> (i)].compare_exchange_strong (empty, display))
        {
            slot = i;
            return;
        }
    }
    jassertfalse; // more connections of the test host's own open at once than there are slots
}

OwnConnection::~OwnConnection()
{
    if (slot >= 0)
        ownConnections[static_cast<size_t> (slot)].store (nullptr);
}
} // namespace zeph::xerrors

#pragma once

#include <X11/Xlib.h>

namespace zeph
{
/** The test host's X error handler, for the whole process: it keeps the host alive where Xlib's
    default would end it, and counts the errors that reach it from X connections other than the
    test host's own, which in this process means the hosted plug-in's. A DAW's toolkit handler
    ends the DAW on such an error (GTK's does), so every one counted would have ended a real host.

    The connections the test host opens to provoke faults are its own too: declare each with a
    `OwnConnection` while it is open. */
namespace xerrors
{
/** Installs the handler; at the top of main, before JUCE opens its display. */
void install();

/** The errors from the hosted plug-in's X connections since `install`. */
int countFromPlugin();

/** While alive, errors on `display` (one of the test host's own connections) are not counted. */
class OwnConnection
{
public:
    explicit OwnConnection (Display* display);
    ~OwnConnection();

private:
    int slot = -1;
};
} // namespace xerrors
} // namespace zeph

#pragma once

// Compiled into JUCE's VST3 client (cmake/MendPluginClient.cmake includes it there), where JUCE's
// X11 internals are declared: nothing else includes this header.
#if JUCE_LINUX || JUCE_BSD

 #include <utility>

namespace ambient
{
/** Keeps X errors of the plug-in's own X connection away from the host while it is in scope.

    Xlib has one error handler per process, and JUCE installs its own only in a standalone app: in
    a plug-in an error on JUCE's display reaches the host's handler, and GTK's (Ardour's) ends the
    host. JUCE asks the server about windows that can vanish under it (on an XEmbed focus-out it
    walks up from the focused window with XQueryTree while a window manager destroys a closing
    window's frame; it repaints and destroys its window after the host has destroyed the window it
    is embedded in), so such errors come in the normal course of closing an editor.

    While a trap is in place, an error on JUCE's display is dropped and one on any other display
    (the host's) goes on to the handler installed before. When it ends, XSync on JUCE's display
    brings in the errors of every request made meanwhile, the events that read pulls in are
    dispatched (the connection's descriptor will not wake the host's run loop for them), and the
    previous handler is put back: no handler of the plug-in outlives the host's call, so the module
    can be unloaded. A trap inside a trap does nothing.

    Only on the thread that runs JUCE's message loop for the host: its run loop's descriptor
    callbacks and its calls into the editor's view. */
class ScopedXErrorTrap
{
public:
    ScopedXErrorTrap()
    {
        if (depth()++ == 0)
        {
            previousHandler() = juce::X11Symbols::getInstance()->xSetErrorHandler (dropJuceDisplayErrors);
            requestsAtStart = nextRequest (juceDisplay());
        }
    }

    ~ScopedXErrorTrap()
    {
        if (depth() == 1)
            collectErrorsAndEvents (requestsAtStart);

        if (--depth() == 0)
            juce::X11Symbols::getInstance()->xSetErrorHandler (std::exchange (previousHandler(), nullptr));
    }

private:
    using ErrorHandler = int (*) (::Display*, XErrorEvent*);

    unsigned long requestsAtStart = 0;

    static int& depth()
    {
        static int traps = 0;
        return traps;
    }

    static ErrorHandler& previousHandler()
    {
        static ErrorHandler handler = nullptr;
        return handler;
    }

    // JUCE's display may be opened or closed inside a trap (the first editor opens it): looked up
    // each time, never kept.
    static ::Display* juceDisplay()
    {
        if (auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating())
            return windowSystem->getDisplay();
        return nullptr;
    }

    // The serial of the next request on `display`: unchanged, no request was made meanwhile. 0
    // without a display.
    static unsigned long nextRequest (::Display* display)
    {
        if (display == nullptr)
            return 0;
        juce::XWindowSystemUtilities::ScopedXLock lock;
        return NextRequest (display);
    }

    static int dropJuceDisplayErrors (::Display* display, XErrorEvent* error)
    {
        if (display == juceDisplay())
            return 0;
        if (auto* handler = previousHandler())
            return handler (display, error);
        return 0;
    }

    static void collectErrorsAndEvents (unsigned long requestsBefore)
    {
        // Most calls make requests (a repaint, a timer that moves something), but a call that
        // made none has nothing to collect: it saves a round trip to the server.
        auto* display = juceDisplay();
        if (display == nullptr || nextRequest (display) == requestsBefore)
            return;

        auto* x = juce::X11Symbols::getInstance();
        // Dispatching may make requests of its own, whose answers bring more events: a few rounds
        // settle it. The last round only collects errors; an event it leaves queued is dispatched
        // with the next ones to arrive (a repaint's completion, say), since errors end a host
        // while a late event does not.
        constexpr int rounds = 4;
        for (int round = 1;; ++round)
        {
            {
                juce::XWindowSystemUtilities::ScopedXLock lock;
                x->xSync (display, False);
                if (x->xPending (display) == 0 || round == rounds)
                    return;
            }
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (x->xConnectionNumber (display));
        }
    }
};
} // namespace ambient

#endif

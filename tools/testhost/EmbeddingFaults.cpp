#include "EmbeddingFaults.h"

#include <juce_gui_extra/juce_gui_extra.h>

// Xlib's macros (KeyPress, None...) come after every JUCE header.
#include "XErrorCounter.h"

#include <X11/Xlib.h>

#include <chrono>
#include <vector>

namespace zeph::embedding
{
namespace
{
// Each window of the chain is one more round trip in the editor's walk up the tree.
constexpr int chainDepth = 32;
// XEmbed's messages (XEmbed protocol 0): data.l[1] of an "_XEMBED" client message.
constexpr long xembedFocusIn = 4, xembedFocusOut = 5;

/** An X connection of the test host's own, whose errors are not counted as the plug-in's. */
class OwnDisplay
{
public:
    OwnDisplay() : display (XOpenDisplay (nullptr)), own (display) {}
    ~OwnDisplay()
    {
        if (display != nullptr)
        {
            XSync (display, False);
            XCloseDisplay (display);
        }
    }

    Display* get() const { return display; }

private:
    Display* display;
    xerrors::OwnConnection own;
};

::Window firstChildOf (Display* display, ::Window window)
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return 0;
    const auto child = count > 0 ? children[0] : 0;
    if (children != nullptr)
        XFree (children);
    return child;
}

void sendXEmbed (Display* display, ::Window window, Atom xembed, long message)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = xembed;
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = message;
    XSendEvent (display, window, False, NoEventMask, &event);
}

::Window buildFocusedChain (Display* display)
{
    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;
    auto parent = DefaultRootWindow (display);
    ::Window outermost = 0;
    for (int i = 0; i < chainDepth; ++i)
    {
        const auto size = static_cast<unsigned int> (2 * (chainDepth - i) + 2);
        parent = XCreateWindow (display, parent, 1, 1, size, size, 0, CopyFromParent, InputOutput, nullptr, CWOverrideRedirect, &attributes);
        // Mapped at once, inside a mapped parent: the innermost must be viewable to take the focus.
        XMapWindow (display, parent);
        if (i == 0)
            outermost = parent;
    }
    XSetInputFocus (display, parent, RevertToParent, CurrentTime);
    return outermost;
}
} // namespace

unsigned long findEmbeddingWindow (juce::Component& hostEditor)
{
    if (auto* embedding = dynamic_cast<juce::XEmbedComponent*> (&hostEditor))
        return embedding->getHostWindowID();

    for (auto* child : hostEditor.getChildren())
        if (const auto window = findEmbeddingWindow (*child); window != 0)
            return window;
    return 0;
}

bool destroyWindow (unsigned long window)
{
    const OwnDisplay display;
    if (display.get() == nullptr || window == 0)
        return false;
    XDestroyWindow (display.get(), window);
    return true;
}

FocusChurn::FocusChurn (unsigned long embeddingWindow, int milliseconds)
    : thread ([this, embeddingWindow, milliseconds] { run (embeddingWindow, milliseconds); })
{
}

FocusChurn::~FocusChurn()
{
    thread.join();
}

void FocusChurn::run (unsigned long embeddingWindow, int milliseconds)
{
    {
        const OwnDisplay display;
        const auto editorWindow = display.get() != nullptr ? firstChildOf (display.get(), embeddingWindow) : 0;
        if (editorWindow == 0)
            rounds = -1;
        // Asked once: each lookup is a round trip that would slow the churn.
        const auto xembed = editorWindow != 0 ? XInternAtom (display.get(), "_XEMBED", False) : Atom {};

        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);
        while (editorWindow != 0 && std::chrono::steady_clock::now() < until)
        {
            const auto chain = buildFocusedChain (display.get());
            // The chain lives for a few focus messages, a different number each round, so that
            // the editor's walk up from the focused window meets it at every stage of its life.
            for (int message = 0; message <= rounds % 8; ++message)
            {
                sendXEmbed (display.get(), editorWindow, xembed, xembedFocusOut);
                sendXEmbed (display.get(), editorWindow, xembed, xembedFocusIn);
                XFlush (display.get());
                std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
            XDestroyWindow (display.get(), chain);
            XSync (display.get(), False);
            ++rounds;
        }

        if (display.get() != nullptr)
            XSetInputFocus (display.get(), PointerRoot, RevertToPointerRoot, CurrentTime);
    }
    done = true;
}
} // namespace zeph::embedding

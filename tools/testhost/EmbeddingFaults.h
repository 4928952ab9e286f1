#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <thread>

namespace zeph
{
/** Faults that other X clients (a window manager, the host's toolkit) bring on a hosted editor's
    embedded window, made from X connections of the test host's own, for finding out whether the
    plug-in's X errors reach the host.

    The hosted editor's window is a child of the window of the host's XEmbedComponent, which
    `findEmbeddingWindow` finds in the host's editor window. */
namespace embedding
{
/** The X window the hosted editor is embedded in, or 0. */
unsigned long findEmbeddingWindow (juce::Component& hostEditor);

/** Destroys an X window, and with it the windows inside it, as its owner would. */
bool destroyWindow (unsigned long window);

/** On a thread with a connection of its own, over and over: builds a chain of nested
        override-redirect windows, puts the keyboard focus on the innermost, sends the embedded
        editor's window an XEmbed focus-out and a focus-in, and destroys the chain. The editor
        asks the server who holds the focus and walks up the window tree from there while the
        chain disappears, as when a window manager destroys a closing window's frame. */
class FocusChurn
{
public:
    FocusChurn (unsigned long embeddingWindow, int milliseconds);
    ~FocusChurn();

    bool isDone() const { return done.load(); }
    /** The chains built and destroyed; -1 when there was no X connection or no editor window. */
    int getRounds() const { return rounds.load(); }

private:
    void run (unsigned long embeddingWindow, int milliseconds);

    std::atomic<bool> done { false };
    std::atomic<int> rounds { 0 };
    std::thread thread;
};
} // namespace embedding
} // namespace zeph

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#if JUCE_LINUX
 #include <X11/Xlib.h> // last: its macros clash with names in other headers
#endif

int main (int argc, char** argv)
{
#if JUCE_LINUX
    // JUCE sets these up only inside a JUCEApplication. Without them Xlib aborts the run on the first
    // error of a test window put on the desktop (a bare X server without a window manager refuses
    // some of the window properties JUCE sets).
    XInitThreads();
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
#endif
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}

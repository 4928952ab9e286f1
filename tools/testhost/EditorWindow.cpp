#include "EditorWindow.h"

#include "OutputLine.h"
#include "XErrorCounter.h"

namespace zeph
{
namespace
{
constexpr int windowLeft = 40, windowTop = 40; // fixed, so screenshots and clicks can find it
constexpr int windowStep = 800; // between instances' windows: an editor at its design size and a margin
} // namespace

/** A bare top-level window that holds the hosted editor and follows its size. */
class EditorWindowSession::HostWindow : public juce::Component
{
public:
    HostWindow (std::unique_ptr<juce::AudioProcessorEditor> e, int left) : editor (std::move (e))
    {
        addAndMakeVisible (*editor);
        setSize (editor->getWidth(), editor->getHeight());
        setTopLeftPosition (left, windowTop);
        addToDesktop (0);
        setVisible (true);
    }

    juce::AudioProcessorEditor& getEditor() { return *editor; }

    void childBoundsChanged (juce::Component* child) override
    {
        if (child == editor.get())
            setSize (editor->getWidth(), editor->getHeight());
    }

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

/** Reads standard input on its own thread and posts each line to the message thread. */
class EditorWindowSession::LineReader : private juce::Thread
{
public:
    LineReader (std::function<void (juce::String)> onLine) : juce::Thread ("zeph-host input"), deliver (std::move (onLine))
    {
        startThread();
    }

    ~LineReader() override
    {
        // A read that blocks on a terminal cannot be interrupted: the thread ends by itself at
        // "quit" or end of input, which is how every session ends.
        stopThread (200);
    }

private:
    void run() override
    {
        std::string line;
        while (! threadShouldExit() && std::getline (std::cin, line))
        {
            const auto text = juce::String::fromUTF8 (line.c_str()).trim();
            juce::MessageManager::callAsync ([deliver = deliver, text] { deliver (text); });
            if (text == "quit")
                return;
        }
        juce::MessageManager::callAsync ([deliver = deliver] { deliver ("quit"); });
    }

    std::function<void (juce::String)> deliver;
};

EditorWindowSession::EditorWindowSession (HostSession& s, HostSettings hs, MidiScript script, double loopSeconds, int p)
    : session (s),
      instance (s.getInstance()),
      settings (std::move (hs)),
      place (p),
      pump (instance, settings.sampleRate, settings.blockSize, std::move (script), loopSeconds)
{
}

EditorWindowSession::~EditorWindowSession()
{
    *alive = false;
    reader = nullptr;
    stepper = nullptr;
    focusChurn = nullptr;
    closeEditor();
    pump.stop();
}

bool EditorWindowSession::start()
{
    if (! openEditor())
        return false;

    pump.start();
    return true;
}

bool EditorWindowSession::run (const std::vector<EditorWindowSession*>& further)
{
    if (! start())
        return false;
    for (auto* other : further)
        if (! other->start())
            return false;

    printGeometry();
    print ("ready");

    std::weak_ptr<bool> token = alive;
    reader = std::make_unique<LineReader> ([this, token, further] (juce::String line) {
        if (token.lock() == nullptr)
            return;

        // The other instances answer on the same output: the driver sends one line at a time.
        auto* target = this;
        if (line.startsWithChar ('@'))
        {
            const auto number = line.substring (1).getIntValue();
            if (number < 1 || number > static_cast<int> (further.size()) + 1)
            {
                print ("error|no instance " + juce::String (number));
                return;
            }
            if (number > 1)
                target = further[static_cast<size_t> (number - 2)];
            line = line.fromFirstOccurrenceOf (" ", false, false).trim();
        }
        target->enqueue (line);
    });

    juce::MessageManager::getInstance()->runDispatchLoop();
    pump.stop();
    closeEditor();
    return true;
}

void EditorWindowSession::enqueue (const juce::String& line)
{
    if (line.isNotEmpty())
        pending.push_back (line);
    runNextCommand();
}

void EditorWindowSession::finish (const juce::String& command, bool ok)
{
    print (ok ? "done|" + command : "error|" + command);
    busy = false;
    runNextCommand();
}

void EditorWindowSession::after (int milliseconds, std::function<void()> then)
{
    std::weak_ptr<bool> token = alive;
    juce::Timer::callAfterDelay (juce::jmax (1, milliseconds), [token, then] {
        if (token.lock() != nullptr)
            then();
    });
}

void EditorWindowSession::runNextCommand()
{
    if (busy || pending.empty())
        return;

    const auto line = pending.front();
    pending.pop_front();
    busy = true;

    auto words = juce::StringArray::fromTokens (line, " ", "\"");
    words.trim();
    words.removeEmptyStrings();
    for (auto& word : words)
        word = word.unquoted();
    const auto command = words[0];

    if (command == "quit")
    {
        print ("done|quit");
        juce::MessageManager::getInstance()->stopDispatchLoop();
        return;
    }

    if (command == "geometry")
    {
        printGeometry();
        return finish (command, true);
    }

    if (command == "resize" && words.size() == 3 && window != nullptr)
    {
        // What a host does when the user drags its window's corner: ask the editor for that
        // size; the plug-in's constraints decide what it becomes.
        window->getEditor().setSize (words[1].getIntValue(), words[2].getIntValue());
        return after (200, [this, command] {
            printGeometry();
            finish (command, true);
        });
    }

    if (command == "sleep" && words.size() == 2)
        return after (words[1].getIntValue(), [this, command] { finish (command, true); });

    if (command == "close-editor")
    {
        closeEditor();
        return finish (command, true);
    }

    if (command == "open-editor")
    {
        const bool ok = window != nullptr || openEditor();
        if (ok)
            printGeometry();
        return finish (command, ok);
    }

    if (command == "cycle-editor" && words.size() == 2)
        return cycleEditor (words[1].getIntValue());

    if (command == "x-errors")
    {
        print ("x-errors|" + juce::String (xerrors::countFromPlugin()));
        return finish (command, true);
    }

    if (command == "churn-focus" && words.size() == 2 && window != nullptr)
        return churnFocus (words[1].getIntValue());

    if (command == "destroy-embedding" && window != nullptr)
        return finish (command, embedding::destroyWindow (embedding::findEmbeddingWindow (window->getEditor())));

    if (command == "automate" && words.size() == 3)
        return automate (words[1].getIntValue(), words[2].getIntValue());

    if (command == "audio")
    {
        const auto figures = pump.getFigures();
        print ("audio|blocks|" + juce::String (figures.blocks) + "|peak|" + juce::String (figures.peak, 6) + "|non-finite|"
               + juce::String (figures.nonFinite));
        return finish (command, true);
    }

    // With the audio stopped, what the host reads after a command comes from that command alone,
    // not from the output of a process call in between.
    if (command == "stop-audio" || command == "start-audio")
    {
        if (command == "stop-audio")
            pump.stop();
        else
            pump.start();
        return finish (command, true);
    }

    if (command == "reset-audio")
    {
        pump.resetFigures();
        return finish (command, true);
    }

    // Everything else is a plain host command that does not render; rendering and reloading
    // belong to the audio thread and the instance's lifetime, which this mode owns.
    if (command == "render" || command == "reload")
    {
        print ("error|" + command + " is not available while the editor window runs");
        busy = false;
        return runNextCommand();
    }

    finish (command, session.run (words));
}

bool EditorWindowSession::openEditor()
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
    if (editor == nullptr)
    {
        print ("error|the plug-in has no editor");
        return false;
    }

    window = std::make_unique<HostWindow> (std::move (editor), windowLeft + place * windowStep);
    return true;
}

void EditorWindowSession::closeEditor()
{
    window = nullptr;
}

void EditorWindowSession::printGeometry()
{
    if (window == nullptr)
    {
        print ("geometry|closed");
        return;
    }

    const auto bounds = window->getEditor().getScreenBounds();
    print ("geometry|" + juce::String (bounds.getX()) + "|" + juce::String (bounds.getY()) + "|"
           + juce::String (bounds.getWidth()) + "|" + juce::String (bounds.getHeight()));
}

/** Calls a step every period on the message thread until the step returns false. */
class EditorWindowSession::Stepper : private juce::Timer
{
public:
    Stepper (int periodMs, std::function<bool()> s) : step (std::move (s)) { startTimer (juce::jmax (1, periodMs)); }

private:
    void timerCallback() override
    {
        if (! step())
            stopTimer();
    }

    std::function<bool()> step;
};

void EditorWindowSession::automate (int milliseconds, int periodMs)
{
    // Every automatable parameter but the wrapper's bypass and program moves to a new value at
    // every step, the way a host plays back dense automation lanes.
    juce::Array<juce::AudioProcessorParameter*> targets;
    for (auto* parameter : instance.getParameters())
        if (parameter->isAutomatable() && parameter != instance.getBypassParameter() && parameter->getName (64) != "Program")
            targets.add (parameter);

    // The run lasts the given time: a slow build (a sanitized one, say) makes fewer steps.
    const auto until = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    stepper = std::make_unique<Stepper> (periodMs, [this, targets, until, done = 0]() mutable {
        for (auto* parameter : targets)
        {
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (random.nextFloat());
            parameter->endChangeGesture();
        }

        ++done;
        if (juce::Time::getMillisecondCounterHiRes() < until)
            return true;

        print ("automated|" + juce::String (done) + "|steps|" + juce::String (targets.size()) + "|parameters");
        juce::MessageManager::callAsync ([this, token = std::weak_ptr<bool> (alive)] {
            if (token.lock() != nullptr)
                finish ("automate", true);
        });
        return false;
    });
}

void EditorWindowSession::cycleEditor (int times)
{
    // Open and close the editor repeatedly while the audio runs, giving each window a moment on
    // screen, the way a user (or a validator) flips a plug-in's window.
    closeEditor();
    stepper = std::make_unique<Stepper> (25, [this, times, done = 0]() mutable {
        if (window != nullptr)
        {
            closeEditor();
            ++done;
            return true;
        }

        const bool opened = openEditor();
        if (opened && done < times)
            return true;

        juce::MessageManager::callAsync ([this, opened, token = std::weak_ptr<bool> (alive)] {
            if (token.lock() != nullptr)
                finish ("cycle-editor", opened);
        });
        return false;
    });
}

void EditorWindowSession::churnFocus (int milliseconds)
{
    focusChurn = std::make_unique<embedding::FocusChurn> (embedding::findEmbeddingWindow (window->getEditor()), milliseconds);
    // The message loop runs meanwhile: the editor answers the focus messages as they come.
    stepper = std::make_unique<Stepper> (20, [this] {
        if (! focusChurn->isDone())
            return true;

        const auto rounds = focusChurn->getRounds();
        focusChurn = nullptr;
        print ("churn-focus|" + juce::String (rounds) + "|rounds");
        juce::MessageManager::callAsync ([this, rounds, token = std::weak_ptr<bool> (alive)] {
            if (token.lock() != nullptr)
                finish ("churn-focus", rounds > 0);
        });
        return false;
    });
}
} // namespace zeph

// The windows the instrument's editor opens of its own, as a user sees them: the preset menu, the
// source menu (each with a sub-menu) and the save dialog are desktop windows apart from the
// editor. Each is opened through the click that opens it, on an editor shown on the display, then
// found among the desktop's windows and painted: its background and highlighted item must be the
// kit's colours, not JUCE's default ones. Pictures of each over the editor are written for a
// reviewer.
#include "EditorTestSupport.h"
#include "support/MessageLoop.h"
#include "support/Pictures.h"

#include "editor/QuillaneEditor.h"
#include "engine/QuillaneProcessor.h"
#include "sources/SampleLoader.h"

#include <functional>

namespace
{
// The kit's colours for these windows, and JUCE's default ones that they must not show.
constexpr juce::uint32 kitMenuBackground = 0xff18191d, kitMenuHighlight = 0xffc9783f;
constexpr juce::uint32 kitDialogBackground = 0xff17181c;
constexpr juce::uint32 defaultMenuBackground = 0xff323e44, defaultMenuHighlight = 0xff181f22;
constexpr juce::uint32 defaultDialogBackground = 0xff263238;

/** Runs the message loop in small steps until `found` gives a window, for at most `timeoutMs`. */
juce::Component* waitForWindow (const std::function<juce::Component*()>& found, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    for (;;)
    {
        if (auto* window = found())
            return window;
        if (juce::Time::getMillisecondCounter() > end)
            return nullptr;
        messageloop::runFor (5);
    }
}

/** A visible pop-up menu window on the desktop other than `except`, or null. */
juce::Component* menuWindowOtherThan (const juce::Component* except)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != except && c->getName() == "menu" && c->isVisible())
            return c;
    return nullptr;
}

juce::AlertWindow* alertWindowOnDesktop()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)); alert != nullptr && alert->isVisible())
            return alert;
    return nullptr;
}

juce::Image paintWindow (juce::Component& window)
{
    return window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
}

/** The share of an image's pixels within 2 of a colour in each channel. */
float shareNear (const juce::Image& image, juce::uint32 argb)
{
    const juce::Colour target (argb);
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (std::abs (c.getRed() - target.getRed()) <= 2 && std::abs (c.getGreen() - target.getGreen()) <= 2 && std::abs (c.getBlue() - target.getBlue()) <= 2)
                ++count;
        }
    return static_cast<float> (count) / static_cast<float> (juce::jmax (1, image.getWidth() * image.getHeight()));
}

/** The editor and the windows over it, each painted where it sits on the screen. */
juce::Image screenPicture (juce::Component& editor, std::initializer_list<juce::Component*> windows)
{
    auto area = editor.getScreenBounds();
    for (auto* window : windows)
        area = area.getUnion (window->getScreenBounds());

    juce::Image sheet (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff3a3a3a)); // the screen around the editor
    for (auto* c : std::initializer_list<juce::Component*> { &editor })
        g.drawImageAt (paintWindow (*c), c->getScreenX() - area.getX(), c->getScreenY() - area.getY());
    for (auto* c : windows)
        g.drawImageAt (paintWindow (*c), c->getScreenX() - area.getX(), c->getScreenY() - area.getY());
    return sheet;
}

struct EditorOnScreen : ::testing::Test
{
    void SetUp() override
    {
        editor = std::make_unique<quillane::QuillaneEditor> (processor);
        editor->addToDesktop (0);
        editor->setTopLeftPosition (100, 100);
        editor->setVisible (true);

        // A menu closes when no window of the process has the focus: give the editor's window it.
        for (int attempt = 0; attempt < 50 && ! (editor->getPeer() != nullptr && editor->getPeer()->isFocused()); ++attempt)
        {
            editor->toFront (true);
            messageloop::runFor (20);
        }
        // Keep the pointer off every menu, so no hover changes the highlighted item.
        juce::Desktop::setMousePosition ({ 1900, 1060 });
        messageloop::runFor (50);
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        if (auto* alert = alertWindowOnDesktop())
            alert->exitModalState (0);
        messageloop::runFor (50);
        editor.reset();
        ambient::waitForSampleLoader (10000);
        messageloop::runFor (20);
    }

    /** Opens a menu with `click`, highlights its first item and then the first item of that
        item's sub-menu, as the arrow keys do; checks both windows' colours and returns them. */
    std::pair<juce::Component*, juce::Component*> openMenuAndSubMenu (const std::function<void()>& click)
    {
        click();
        auto* menu = waitForWindow ([] { return menuWindowOtherThan (nullptr); });
        if (menu == nullptr)
        {
            ADD_FAILURE() << "no menu window opened";
            return {};
        }

        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey)); // the first item: a sub-menu
        menu->keyPressed (juce::KeyPress (juce::KeyPress::rightKey)); // opens it, its first item lit
        auto* subMenu = waitForWindow ([menu] { return menuWindowOtherThan (menu); });
        if (subMenu == nullptr)
        {
            ADD_FAILURE() << "no sub-menu window opened";
            return { menu, nullptr };
        }

        for (auto* window : { menu, subMenu })
        {
            SCOPED_TRACE (window == menu ? "menu" : "sub-menu");
            EXPECT_EQ (&window->getLookAndFeel(), static_cast<juce::LookAndFeel*> (&editor->getEditorLookAndFeel()));

            const auto image = paintWindow (*window);
            EXPECT_GT (shareNear (image, kitMenuBackground), 0.3f);
            EXPECT_GT (shareNear (image, kitMenuHighlight), 0.04f); // the lit row
            EXPECT_LT (shareNear (image, defaultMenuBackground), 0.01f);
            EXPECT_LT (shareNear (image, defaultMenuHighlight), 0.01f);
        }
        return { menu, subMenu };
    }

    quillane::QuillaneProcessor processor;
    std::unique_ptr<quillane::QuillaneEditor> editor;
};
} // namespace

TEST_F (EditorOnScreen, ThePresetMenuAndItsSubMenuWearTheKitsLook)
{
    const auto [menu, subMenu] = openMenuAndSubMenu ([this] { editor->getPresetBar().getNameButton().triggerClick(); });
    ASSERT_NE (subMenu, nullptr);
    EXPECT_TRUE (pictures::write (screenPicture (*editor, { menu, subMenu }), "preset-menu.png"));
}

TEST_F (EditorOnScreen, TheSourceMenuAndItsSubMenuWearTheKitsLook)
{
    auto* nameButton = dynamic_cast<juce::Button*> (editor->getSourceBar().getItemComponent ("src-name"));
    ASSERT_NE (nameButton, nullptr);

    const auto [menu, subMenu] = openMenuAndSubMenu ([nameButton] { nameButton->triggerClick(); });
    ASSERT_NE (subMenu, nullptr);
    EXPECT_TRUE (pictures::write (screenPicture (*editor, { menu, subMenu }), "source-menu.png"));
}

TEST_F (EditorOnScreen, TheSaveDialogWearsTheKitsLookOverTheEditor)
{
    editor->getPresetBar().getSaveButton().triggerClick();
    auto* dialog = dynamic_cast<juce::AlertWindow*> (waitForWindow ([] { return alertWindowOnDesktop(); }));
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Save preset");
    EXPECT_EQ (&dialog->getLookAndFeel(), static_cast<juce::LookAndFeel*> (&editor->getEditorLookAndFeel()));

    const auto image = paintWindow (*dialog);
    EXPECT_GT (shareNear (image, kitDialogBackground), 0.4f);
    EXPECT_LT (shareNear (image, defaultDialogBackground), 0.01f);

    // Centred over the editor, not over the screen.
    const auto editorArea = editor->getScreenBounds();
    const auto dialogArea = dialog->getScreenBounds();
    EXPECT_TRUE (editorArea.contains (dialogArea)) << dialogArea.toString() << " over " << editorArea.toString();
    EXPECT_LE (dialogArea.getCentre().getDistanceFrom (editorArea.getCentre()), 2);

    EXPECT_TRUE (pictures::write (screenPicture (*editor, { dialog }), "save-dialog.png"));
}

TEST_F (EditorOnScreen, ClosingTheEditorWhileItsMenuIsOpenLeavesTheMenuJucesOwnLook)
{
    // The menu borrows the editor's look-and-feel, which goes with the editor: the menu must let
    // go of it first (a debug build asserts when a look-and-feel dies while a window uses it).
    editor->getPresetBar().getNameButton().triggerClick();
    juce::Component::SafePointer<juce::Component> menu (waitForWindow ([] { return menuWindowOtherThan (nullptr); }));
    ASSERT_NE (menu.getComponent(), nullptr);

    editor.reset();
    ASSERT_NE (menu.getComponent(), nullptr); // closes later, when the display is asked
    EXPECT_EQ (&menu->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
}

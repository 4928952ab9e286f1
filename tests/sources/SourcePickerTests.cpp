/*
 * Drives the SourcePicker inside a real QuillaneProcessor: built-ins switch at once, files decode
 * on the sample loader and their result is posted to the message thread, and each replaced sample
 * waits in the SampleSlot's retired list until enough time and audio blocks have passed. The
 * fixture writes audio files into a scratch folder and starts every test with no library folder.
 * After any file choice a test calls settle(), which waits for the loader and then runs the
 * message loop so the posted result is applied. Host-side calls made on other threads are checked
 * to reach the message thread while getCurrentId stays consistent for saving.
 */
#include "AudioFixtures.h"
#include "FakeClock.h"

#include "engine/QuillaneProcessor.h"
#include "sources/BuiltinSources.h"
#include "sources/LibraryFolder.h"
#include "sources/SampleData.h"
#include "sources/SampleLoader.h"
#include "sources/SourceIds.h"
#include "sources/SourceMenu.h"

#include <gtest/gtest.h>

#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using namespace ambient;
using fixtures::fakeClock;
using fixtures::fakeNow;

// A failed wait ends only this helper, not the calling test; the 30 ms dispatch delivers the
// result the loader posted.
void settle()
{
    ASSERT_TRUE (waitForSampleLoader (10000));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

struct PickerFixture : ::testing::Test
{
    juce::File library = LibraryFolder::defaultFolder();
    juce::File scratch = juce::File::createTempFile ("picker");
    std::unique_ptr<quillane::QuillaneProcessor> processor;

    PickerFixture()
    {
        // With the library deleted, listSourceIds holds only the eight built-ins until a test
        // writes library files.
        library.deleteRecursively();
        scratch.createDirectory();
        fixtures::writeWav (scratch.getChildFile ("Gust.wav"), 44100, 1, 22050);
        fixtures::writeWav (scratch.getChildFile ("Squall.wav"), 32000, 2, 16000);
        // "three.wav" and the text file named ".wav" are expected to fall back as missing, like an
        // absent file.
        fixtures::writeWav (scratch.getChildFile ("three.wav"), 44100, 2, 3);
        scratch.getChildFile ("text.wav").replaceWithText ("no audio in here");
        processor = std::make_unique<quillane::QuillaneProcessor>();
    }

    // The processor goes first, then settle drains whatever the loader posted for it, before the
    // files it may still be reading are deleted.
    ~PickerFixture() override
    {
        processor.reset();
        settle();
        scratch.deleteRecursively();
        library.deleteRecursively();
    }

    SourcePicker& picker() { return processor->getSourcePicker(); }
    juce::String path (const char* name) const { return scratch.getChildFile (name).getFullPathName(); }
    // Reads the pointer the audio thread would take, rather than the picker's own shared_ptr.
    const SampleData* playing() { return picker().sampleSlot.audioData.load(); }
    // Compared by address, so these tests rely on makeBuiltinSource handing back the same object
    // for an index every time.
    const SampleData* builtin (int i) { return makeBuiltinSource (i).get(); }
};

TEST_F (PickerFixture, StartsOnRainGardenAndSwitchesAmongBuiltinsAtOnce)
{
    // A new processor starts on "builtin:2", which is also the fallback for anything missing.
    EXPECT_EQ (picker().getCurrentId(), "builtin:2");
    EXPECT_EQ (playing(), builtin (2));
    EXPECT_EQ (picker().getDisplayName(), "Rain Garden");

    picker().setInternal ("builtin:6");
    EXPECT_EQ (playing(), builtin (6));
    EXPECT_EQ (picker().getDisplayName(), "Tape Strings");

    picker().setInternal ("none");
    EXPECT_EQ (playing(), nullptr);
    EXPECT_EQ (picker().getDisplayName(), "Empty - drop audio here");
    EXPECT_EQ (picker().getCurrentSample(), nullptr);
}

TEST_F (PickerFixture, UnusableOrUnreadableFilesPlayTheDefaultMarkedMissing)
{
    scratch.getChildFile ("folder.wav").createDirectory();
    fixtures::writeWav (scratch.getChildFile ("wave.txt"), 44100, 2, 1000);

    // Only regular files count, after links: a pipe or a device would block the loader.
    ASSERT_EQ (::mkfifo (path ("pipe.wav").toRawUTF8(), 0600), 0);
    ASSERT_EQ (::symlink (path ("pipe.wav").toRawUTF8(), path ("link-to-pipe.wav").toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("/dev/zero", path ("device.wav").toRawUTF8()), 0);
    ASSERT_EQ (::symlink (path ("absent.wav").toRawUTF8(), path ("dangling.wav").toRawUTF8()), 0);

    // "builtin" has no colon, so it is not a built-in id and is judged as a path like the rest.
    const char* ids[] = { "builtin", "", "relative.wav" };
    const char* files[] = { "three.wav", "text.wav", "folder.wav", "wave.txt", "absent.wav", "pipe.wav", "link-to-pipe.wav", "device.wav", "dangling.wav" };

    juce::StringArray cases (ids, 3);
    for (const auto* f : files)
        cases.add (path (f));

    for (const auto& id : cases)
    {
        SCOPED_TRACE (id.toStdString());
        // Going to builtin:0 first makes each case a real change and makes the fallback to
        // builtin:2 visible.
        picker().setInternal ("builtin:0");
        picker().setInternal (id);
        settle();
        EXPECT_TRUE (picker().isMissing());
        EXPECT_FALSE (picker().isLoading());
        // A missing source keeps the chosen id so a save names the file again, while the default
        // plays.
        EXPECT_EQ (picker().getCurrentId(), id) << "the id is kept for the state";
        EXPECT_EQ (playing(), builtin (2));
        EXPECT_TRUE (picker().getDisplayName().endsWith (" (missing)"));
    }
}

TEST_F (PickerFixture, AFileDecodesInTheBackgroundWhileThePreviousSourcePlays)
{
    picker().setInternal ("builtin:4");
    picker().setInternal (path ("Gust.wav"));
    // Until the decode finishes, the name gains " (loading)" and the previous built-in keeps
    // playing.
    EXPECT_TRUE (picker().isLoading());
    EXPECT_EQ (picker().getDisplayName(), "Gust (loading)");
    EXPECT_EQ (playing(), builtin (4));

    settle();
    EXPECT_FALSE (picker().isLoading());
    EXPECT_FALSE (picker().isMissing());
    ASSERT_NE (playing(), nullptr);
    EXPECT_EQ (playing()->path, path ("Gust.wav"));
    EXPECT_EQ (playing()->sampleRate, 44100.0);
    EXPECT_EQ (picker().getDisplayName(), "Gust");

    // A link to a regular file is that file.
    ASSERT_EQ (::symlink (path ("Squall.wav").toRawUTF8(), path ("linked.wav").toRawUTF8()), 0);
    // Squall was written at 32000 Hz, so that sample rate proves the link's target was decoded.
    picker().setInternal (path ("linked.wav"));
    settle();
    EXPECT_FALSE (picker().isMissing());
    ASSERT_NE (playing(), nullptr);
    EXPECT_EQ (playing()->sampleRate, 32000.0);
}

TEST_F (PickerFixture, AStaleResultIsDropped)
{
    // Each choice supersedes a pending load: when the earlier file's result arrives it no longer
    // matches the current id and is dropped, whether the later choice is a built-in, another file
    // or "none".
    picker().setInternal (path ("Gust.wav"));
    picker().setInternal ("builtin:1"); // chosen before the file has decoded
    settle();
    EXPECT_EQ (picker().getCurrentId(), "builtin:1");
    EXPECT_EQ (playing(), builtin (1));
    EXPECT_FALSE (picker().isLoading());

    picker().setInternal (path ("Gust.wav"));
    picker().setInternal (path ("Squall.wav"));
    settle();
    ASSERT_NE (playing(), nullptr);
    EXPECT_EQ (playing()->path, path ("Squall.wav"));

    picker().setInternal (path ("Gust.wav"));
    picker().setInternal ("none");
    EXPECT_EQ (picker().getDisplayName(), "Empty - drop audio here");
    settle();
    EXPECT_EQ (playing(), nullptr);
}

TEST_F (PickerFixture, AResultArrivingAfterTheProcessorIsGoneDoesNothing)
{
    picker().setInternal (path ("Squall.wav"));
    // Once the loader is idle the result is queued but not delivered; destroying the processor
    // before dispatching checks that the late delivery touches nothing.
    ASSERT_TRUE (waitForSampleLoader (10000)); // the result is now waiting in the message queue
    processor.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);

    // A new processor is unaffected by the old one's late result.
    processor = std::make_unique<quillane::QuillaneProcessor>();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (playing(), builtin (2));
}

TEST_F (PickerFixture, AReplacedSampleIsFreedOnlyAfterThreeSecondsAndTwoBlocks)
{
    // The fake clock goes in before any load, so retirement times are taken from fakeNow.
    auto& slot = picker().sampleSlot;
    slot.clock = &fakeClock;
    fakeNow = 5000;

    picker().setInternal (path ("Gust.wav"));
    settle();
    std::weak_ptr<SampleData> gust = picker().getCurrentSample();
    ASSERT_FALSE (gust.expired());

    // The audio thread runs blocks throughout; the message thread replaces the file.
    std::atomic<bool> running { true };
    // Begins a block about every 200 µs, each one bumping blockCounter.
    std::thread audio ([&] {
        while (running)
        {
            slot.beginBlock();
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    // Gust is retired here at fakeNow 5000.
    picker().setInternal ("builtin:3");
    EXPECT_FALSE (gust.expired()) << "just replaced: a block may still hold it";
    // Two blocks begin after the replacement, however long the audio thread waits for the cores.
    const auto blocksAtReplace = slot.blockCounter.load();
    // Polling the counter rather than sleeping makes sure retireAfterBlocks blocks really began
    // after the replacement, however slow the machine.
    while (slot.blockCounter.load() < blocksAtReplace + SampleSlot::retireAfterBlocks)
        std::this_thread::yield();
    fakeNow += 3000;
    // Each later setInternal republishes the slot, which is when old samples are purged: 3000 ms
    // after retirement Gust stays, at 3001 ms it is freed.
    picker().setInternal ("builtin:5");
    EXPECT_FALSE (gust.expired()) << "3000 ms is not more than 3000 ms";
    fakeNow += 1;
    picker().setInternal ("builtin:6");
    EXPECT_TRUE (gust.expired());

    running = false;
    audio.join();
}

TEST_F (PickerFixture, ChoosingIsUndoableAndRetriesOnlyAMissingFile)
{
    const auto historyBefore = processor->getHistory().size();
    // Choosing the current, non-missing id adds no undo step.
    picker().choose ("builtin:2"); // already current: nothing happens
    EXPECT_EQ (processor->getHistory().size(), historyBefore);

    picker().choose ("builtin:5");
    EXPECT_EQ (picker().getCurrentId(), "builtin:5");
    processor->undo();
    EXPECT_EQ (picker().getCurrentId(), "builtin:2");
    processor->redo();
    EXPECT_EQ (picker().getCurrentId(), "builtin:5");

    const auto later = scratch.getChildFile ("later.wav");
    picker().choose (later.getFullPathName());
    settle();
    EXPECT_TRUE (picker().isMissing());

    fixtures::writeWav (later, 44100, 2, 1000);
    // The same id is loaded again because it is missing; a current id that plays is not reloaded.
    picker().choose (later.getFullPathName()); // the same id, but missing: try again
    settle();
    EXPECT_FALSE (picker().isMissing());
    ASSERT_NE (playing(), nullptr);
    EXPECT_EQ (playing()->path, later.getFullPathName());
}

TEST_F (PickerFixture, SteppingWrapsThroughBuiltinsAndTheLibrary)
{
    picker().setInternal ("none");
    // "none" is not in the list, so stepping back lands on the last entry and stepping forward on
    // the first; both ends wrap.
    picker().step (-1);
    EXPECT_EQ (picker().getCurrentId(), "builtin:7") << "empty library: previous from outside the list is the last built-in";

    picker().setInternal ("none");
    picker().step (+1);
    EXPECT_EQ (picker().getCurrentId(), "builtin:0");

    library.createDirectory();
    fixtures::writeWav (library.getChildFile ("Pads/warm.wav"), 44100, 2, 1000);
    fixtures::writeWav (library.getChildFile ("airy.wav"), 44100, 2, 1000);
    picker().rescanLibrary();
    EXPECT_EQ (picker().listSourceIds().size(), 10);
    // The list is the eight built-ins followed by the library files, here airy.wav at index 8 and
    // Pads/warm.wav last at 9.
    EXPECT_EQ (picker().listSourceIds()[8], library.getChildFile ("airy.wav").getFullPathName());

    picker().setInternal ("none");
    picker().step (-1);
    EXPECT_EQ (picker().getCurrentId(), library.getChildFile ("Pads/warm.wav").getFullPathName());
    picker().step (+1);
    EXPECT_EQ (picker().getCurrentId(), "builtin:0");
    picker().step (-1);
    EXPECT_EQ (picker().getCurrentId(), library.getChildFile ("Pads/warm.wav").getFullPathName());
    // The last step chose a library file, so its load is drained before the fixture deletes the
    // library.
    settle();
}

TEST_F (PickerFixture, MenuResultsChooseSourcesFromTheListAsShown)
{
    library.createDirectory();
    fixtures::writeWav (library.getChildFile ("Drums/kick.wav"), 44100, 2, 1000);
    picker().rescanLibrary();
    const auto shown = picker().getLibrary().files;

    bool loadFileRan = false;
    const std::function<void()> loadFile = [&] { loadFileRan = true; };

    // Menu result 4 chooses builtin:3, so built-in items are numbered from 1. Results from
    // firstLibraryFile index the list as shown; one past its end, 0 and -1 change nothing, empty
    // chooses "none", and loadFile runs the callback, with a null callback tolerated.
    picker().handleMenuResult (4, shown, loadFile);
    EXPECT_EQ (picker().getCurrentId(), "builtin:3");
    picker().handleMenuResult (sourceMenuIds::firstLibraryFile, shown, loadFile);
    EXPECT_EQ (picker().getCurrentId(), shown[0].getFullPathName());
    picker().handleMenuResult (sourceMenuIds::firstLibraryFile + 1, shown, loadFile); // beyond the list: nothing
    picker().handleMenuResult (0, shown, loadFile);
    picker().handleMenuResult (-1, shown, loadFile);
    EXPECT_EQ (picker().getCurrentId(), shown[0].getFullPathName());
    picker().handleMenuResult (sourceMenuIds::empty, shown, loadFile);
    EXPECT_EQ (picker().getCurrentId(), "none");
    picker().handleMenuResult (sourceMenuIds::loadFile, shown, loadFile);
    EXPECT_TRUE (loadFileRan);
    picker().handleMenuResult (sourceMenuIds::loadFile, shown, nullptr);
    settle();
}

// A void source leaves the property out, to test a tree with no saved source.
juce::ValueTree extraWith (const juce::var& source)
{
    juce::ValueTree extra ("EXTRA");
    if (! source.isVoid())
        extra.setProperty ("source", source, nullptr);
    return extra;
}

TEST_F (PickerFixture, ReadingAStateTreeOnTheMessageThread)
{
    // The retired count shows whether anything was republished: every reload retires the sample
    // playing before it.
    const auto retiredBefore = picker().sampleSlot.retired.size();
    picker().read (extraWith ("builtin:2"), "source");
    EXPECT_EQ (picker().sampleSlot.retired.size(), retiredBefore) << "the current source, not missing: nothing reloads";

    // An invalid tree changes nothing, whereas a valid EXTRA without a source resets to the
    // default.
    picker().read (juce::ValueTree(), "source");
    EXPECT_EQ (picker().getCurrentId(), "builtin:2");

    picker().read (extraWith ("builtin:7"), "source");
    EXPECT_EQ (picker().getCurrentId(), "builtin:7");
    picker().read (extraWith ({}), "source");
    EXPECT_EQ (picker().getCurrentId(), "builtin:2") << "no source property: the default";

    picker().read (extraWith (path ("absent.wav")), "source");
    EXPECT_TRUE (picker().isMissing());
    const auto retiredMissing = picker().sampleSlot.retired.size();
    picker().read (extraWith (path ("absent.wav")), "source");
    EXPECT_GT (picker().sampleSlot.retired.size(), retiredMissing) << "a missing source is retried";
}

TEST_F (PickerFixture, HostRestoresAndProgramChangesOnAnotherThreadReachTheMessageThread)
{
    juce::MemoryBlock state;
    picker().setInternal (path ("Squall.wav"));
    settle();
    // Saved while Squall plays; moving to builtin:0 makes the restore a real change.
    processor->getStateInformation (state);
    picker().setInternal ("builtin:0");

    juce::MemoryBlock savedRightAfter;
    std::thread host ([&] {
        // On a non-message thread the restore sets the saved id at once but only posts the change,
        // so a save right after still names Squall.
        processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        processor->getStateInformation (savedRightAfter);
    });
    host.join();
    EXPECT_EQ (playing(), builtin (0)) << "the sound changes only on the message thread";
    EXPECT_FALSE (picker().isLoading());
    auto resaved = juce::AudioProcessor::getXmlFromBinary (savedRightAfter.getData(), static_cast<int> (savedRightAfter.getSize()));
    ASSERT_NE (resaved, nullptr);
    EXPECT_EQ (resaved->getChildByName ("EXTRA")->getStringAttribute ("source"), path ("Squall.wav")) << "a save right after names it";
    // One settle delivers the posted change, which starts the decode, and the second delivers the
    // decoded result.
    settle();
    settle();
    EXPECT_EQ (picker().getCurrentId(), path ("Squall.wav"));
    ASSERT_NE (playing(), nullptr);
    EXPECT_EQ (playing()->path, path ("Squall.wav"));

    // A program change from another thread sets the id to the default at once, but the sound
    // changes only once the message loop runs.
    std::thread programChange ([&] { processor->setCurrentProgram (0); });
    programChange.join();
    EXPECT_EQ (picker().getCurrentId(), "builtin:2");
    EXPECT_NE (playing(), builtin (2));
    settle();
    EXPECT_EQ (picker().getCurrentId(), "builtin:2");
    EXPECT_EQ (playing(), builtin (2));
}

TEST_F (PickerFixture, HostChangesRacingTheMessageThreadEndOnTheLastOne)
{
    std::atomic<bool> done { false };
    std::thread host ([&] {
        // 300 changes are posted from another thread while the message thread runs them as they
        // arrive; both the saved id and the playing sample must end on the last one.
        for (int i = 0; i < 300; ++i)
            picker().setInternal (makeBuiltinId (i % 8));
        picker().setInternal ("builtin:6");
        done = true;
    });
    while (! done) // the message thread runs the posted changes while more arrive
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    host.join();
    settle();

    EXPECT_EQ (picker().getCurrentId(), "builtin:6");
    EXPECT_EQ (playing(), builtin (6)) << "what is saved is what plays";
}

TEST_F (PickerFixture, AHostSaveOnAnotherThreadNeverSeesAHalfWrittenId)
{
    // A long id makes a torn read show up as a string that was never written; "builtin:2" is
    // allowed because it is the id before the first change.
    const juce::String a = scratch.getChildFile ("absent-" + juce::String::repeatedString ("a", 200) + ".wav").getFullPathName();
    const juce::String b = "builtin:3";
    std::atomic<bool> running { true };
    std::atomic<int> strange { 0 };

    std::thread host ([&] {
        while (running)
        {
            const auto id = picker().getCurrentId();
            if (id != a && id != b && id != "builtin:2")
                ++strange;
        }
    });

    for (int i = 0; i < 2000; ++i)
        picker().setInternal ((i & 1) != 0 ? a : b);

    running = false;
    host.join();
    EXPECT_EQ (strange.load(), 0);
}

TEST_F (PickerFixture, ARestoredStateNamingAFilePlaysItOrFallsBackMissing)
{
    // The host-facing path: a full state whose "EXTRA" names the source.
    auto restore = [&] (const juce::String& source) {
        // Only the EXTRA source of the current full state is replaced, then it is serialised the
        // way a host would hand it back.
        auto tree = processor->captureState();
        tree.getOrCreateChildWithName ("EXTRA", nullptr).setProperty ("source", source, nullptr);
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), blob);
        processor->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
        settle();
    };

    restore (path ("Gust.wav"));
    EXPECT_FALSE (picker().isMissing());
    ASSERT_NE (playing(), nullptr);
    EXPECT_EQ (playing()->name, "Gust");

    restore (path ("gone.wav"));
    EXPECT_TRUE (picker().isMissing());
    EXPECT_EQ (playing(), builtin (2));
    auto saved = processor->captureState();
    // The fallback plays, but the state still saves the missing file's id, not the default's.
    EXPECT_EQ (saved.getChildWithName ("EXTRA")["source"].toString(), path ("gone.wav")) << "the missing file's id is saved again";
}
} // namespace

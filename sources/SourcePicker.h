#pragma once

#include "sources/LibraryFolder.h"
#include "sources/SampleSlot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace ambient
{
class BaseProcessor;
class SampleData;

/** The instrument's wind source, chosen by source id: "none", "builtin:N" or the full path of
    an audio file. It publishes the sample to the audio thread through `sampleSlot`, decodes
    files on the loader thread and keeps the user's sample library.

    A message-thread object. Two entries may arrive on a host thread: `read` (state restore) and
    `setInternal` (program change); both take the new id at once, for a save that follows on the
    same thread, and hand the source change itself to the message thread. `getCurrentId` may be
    called from any thread (host saves). The audio thread touches only `sampleSlot`'s
    `blockCounter` and `audioData`. */
class SourcePicker
{
public:
    SourcePicker (BaseProcessor& owner, int defaultBuiltinIndex);
    ~SourcePicker();

    /** Makes `id` the current source at once, without undo. Off the message thread only the id
        changes at once; loading and publishing are posted to the message thread. */
    void setInternal (const juce::String& id);
    /** The user's choice: one undoable step, unless `id` is already current and playing. */
    void choose (const juce::String& id);
    /** The previous (-1) or next (+1) source in `listSourceIds` order. */
    void step (int delta);
    void clear();
    /** The eight built-in ids, then every library file's full path. */
    juce::StringArray listSourceIds() const;
    void rescanLibrary();
    /** Takes the source from a state tree; the id defaults to the default built-in source. */
    void read (const juce::ValueTree& tree, const juce::Identifier& property);

    juce::String getCurrentId() const;
    juce::String getDisplayName() const;
    bool isMissing() const noexcept { return missing; }
    bool isLoading() const noexcept { return loading; }
    int getDefaultBuiltin() const noexcept { return defaultBuiltin; }
    /** The published sample, for drawing; null for "none". */
    std::shared_ptr<SampleData> getCurrentSample() const { return sampleSlot.current; }
    const LibraryFolder& getLibrary() const noexcept { return libraryFolder; }

    /** Opens the file dialog; a chosen file becomes the source. */
    void browse();
    /** Shows the source menu at `target`; `loadFile` runs for "Load file...". */
    void showMenu (juce::Component& target, std::function<void()> loadFile);
    /** Acts on the menu entry `result`, `files` being the library as the menu showed it. */
    void handleMenuResult (int result, const std::vector<juce::File>& files, const std::function<void()>& loadFile);

    SampleSlot sampleSlot;

private:
    void apply (const juce::String& id);
    void completeLoad (int requestGeneration, std::shared_ptr<SampleData> data);
    /** Sets the id and returns the number of this change; any thread. */
    juce::uint32 setCurrentId (const juce::String& id);
    bool isLatestIdChange (juce::uint32 change) const;
    void applyFromHostThread (const juce::String& id);
    /** Runs `action` on the message thread now, or later through the queue while the picker lives. */
    void onMessageThread (std::function<void (SourcePicker&)> action);

    BaseProcessor& processor;
    int defaultBuiltin;
    LibraryFolder libraryFolder;
    juce::String currentId;
    juce::uint32 idChanges = 0; // counts assignments of currentId, under the same lock
    mutable juce::SpinLock currentIdLock; // host saves read the id on their own thread
    bool missing = false;
    bool loading = false;
    int generation = 0;
    juce::uint32 lastScanMs = 0;
    std::unique_ptr<juce::FileChooser> fileChooser;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (SourcePicker)
};
} // namespace ambient

#include "sources/SourcePicker.h"

#include "processor/BaseProcessor.h"
#include "sources/BuiltinSources.h"
#include "sources/SampleData.h"
#include "sources/SampleLoader.h"
#include "sources/SourceIds.h"

namespace ambient
{
namespace
{
constexpr juce::uint32 rescanAfterMs = 3000;
}

SourcePicker::SourcePicker (BaseProcessor& owner, int defaultBuiltinIndex)
    : processor (owner), defaultBuiltin (defaultBuiltinIndex)
{
    libraryFolder.folder = LibraryFolder::defaultFolder();
    libraryFolder.rescan();
    // Directly, whatever the thread: nothing else can reach the picker before it is built.
    apply (makeBuiltinId (defaultBuiltin));
}

SourcePicker::~SourcePicker()
{
    *alive = false;
    alive.reset();
    fileChooser.reset();

    // The results would be dropped anyway; a module unloading after this need not wait for them.
    if (loading)
        cancelSampleLoads (this);
}

void SourcePicker::onMessageThread (std::function<void (SourcePicker&)> action)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        action (*this);
        return;
    }

    juce::MessageManager::callAsync ([this, token = std::weak_ptr<bool> (alive), action = std::move (action)] {
        if (const auto isAlive = token.lock(); isAlive != nullptr && *isAlive)
            action (*this);
    });
}

void SourcePicker::setInternal (const juce::String& id)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        apply (id);
    else
        applyFromHostThread (id);
}

void SourcePicker::applyFromHostThread (const juce::String& id)
{
    // A host that changes the program or restores a state and then saves, all on its own thread,
    // must save the new source: the id is taken at once, the sound follows on the message thread.
    // It is applied there only while no later change of the id has happened, so a request that
    // runs late cannot leave the saved id and the sound apart.
    const auto change = setCurrentId (id);
    onMessageThread ([id, change] (SourcePicker& picker) {
        if (picker.isLatestIdChange (change))
            picker.apply (id);
    });
}

juce::uint32 SourcePicker::setCurrentId (const juce::String& id)
{
    const juce::SpinLock::ScopedLockType lock (currentIdLock);
    currentId = id;
    return ++idChanges;
}

bool SourcePicker::isLatestIdChange (juce::uint32 change) const
{
    const juce::SpinLock::ScopedLockType lock (currentIdLock);
    return change == idChanges;
}

juce::String SourcePicker::getCurrentId() const
{
    const juce::SpinLock::ScopedLockType lock (currentIdLock);
    return currentId;
}

void SourcePicker::apply (const juce::String& id)
{
    setCurrentId (id);
    missing = false;
    ++generation; // supersedes any load still running

    // A decode still running for this picker is of no use now: stop it rather than wait for it.
    // A new file load abandons it by itself.
    if (loading && (isNoneId (id) || isBuiltinId (id) || ! isUsableAudioFile (id)))
        cancelSampleLoads (this);

    if (isNoneId (id))
    {
        loading = false;
        sampleSlot.set (nullptr);
    }
    else if (isBuiltinId (id))
    {
        loading = false;
        sampleSlot.set (makeBuiltinSource (builtinIndexFromId (id)));
    }
    else if (! isUsableAudioFile (id))
    {
        missing = true;
        loading = false;
        sampleSlot.set (makeBuiltinSource (defaultBuiltin));
    }
    else
    {
        // The previous source keeps playing while the file decodes.
        loading = true;
        queueSampleLoad (id, this, [this, token = std::weak_ptr<bool> (alive), request = generation] (std::shared_ptr<SampleData> data) {
            if (const auto isAlive = token.lock(); isAlive != nullptr && *isAlive)
                completeLoad (request, std::move (data));
        });
    }

    processor.sendChangeMessage();
}

void SourcePicker::completeLoad (int requestGeneration, std::shared_ptr<SampleData> data)
{
    if (requestGeneration != generation)
        return;

    loading = false;
    if (data != nullptr)
        sampleSlot.set (std::move (data));
    else
    {
        missing = true;
        sampleSlot.set (makeBuiltinSource (defaultBuiltin));
    }
    processor.sendChangeMessage();
}

void SourcePicker::choose (const juce::String& id)
{
    if (id == getCurrentId() && ! missing)
        return;

    processor.undoable ([this, id] { apply (id); });
}

void SourcePicker::step (int delta)
{
    if (juce::Time::getMillisecondCounter() - lastScanMs > rescanAfterMs)
        rescanLibrary();

    const auto ids = listSourceIds();
    const int n = ids.size();
    int position = ids.indexOf (getCurrentId());
    if (position < 0)
        position = delta > 0 ? -1 : 0;

    choose (ids[((position + delta) % n + n) % n]);
}

void SourcePicker::clear()
{
    choose (noneId);
}

juce::StringArray SourcePicker::listSourceIds() const
{
    juce::StringArray ids;
    for (int i = 0; i < numBuiltinSources; ++i)
        ids.add (makeBuiltinId (i));
    for (const auto& file : libraryFolder.files)
        ids.add (file.getFullPathName());
    return ids;
}

void SourcePicker::rescanLibrary()
{
    libraryFolder.rescan();
    lastScanMs = juce::Time::getMillisecondCounter();
}

void SourcePicker::read (const juce::ValueTree& tree, const juce::Identifier& property)
{
    if (! tree.isValid())
        return;

    const auto id = tree.getProperty (property, makeBuiltinId (defaultBuiltin)).toString();

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        if (id != getCurrentId() || missing)
            apply (id);
        return;
    }

    applyFromHostThread (id);
}

juce::String SourcePicker::getDisplayName() const
{
    const auto id = getCurrentId();
    if (isNoneId (id))
        return "Empty - drop audio here";

    auto name = isBuiltinId (id) ? juce::String (builtinSourceInfo (builtinIndexFromId (id)).name) : displayNameOfPath (id);
    if (loading)
        name << " (loading)";
    if (missing)
        name << " (missing)";
    return name;
}
} // namespace ambient

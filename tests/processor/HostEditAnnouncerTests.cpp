// The edits the processor announces to a VST3 host's component handler when a program is chosen
// on a thread that is not JUCE's message thread.
#include "processor/ProcessorTestSupport.h"

#include "processor/HostEditAnnouncer.h"

// Silences the warnings the VST3 SDK header raises under GCC-like compilers, so the test builds
// without noise.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wshadow", "-Wunused-parameter", "-Wextra-semi")
#include <pluginterfaces/vst/ivsteditcontroller.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <cstring>
#include <mutex>
#include <set>
#include <thread>

namespace
{
using namespace Steinberg;

/** A host's component handler that records every edit with the thread it came on. */
class RecordingHandler : public Vst::IComponentHandler
{
public:
    struct Edit
    {
        char kind; // 'b'egin, 'p'erform, 'e'nd
        Vst::ParamID id;
        double value;
        std::thread::id thread;
    };

    tresult PLUGIN_API beginEdit (Vst::ParamID id) override { return record ('b', id, 0.0); }
    tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue value) override { return record ('p', id, value); }
    tresult PLUGIN_API endEdit (Vst::ParamID id) override { return record ('e', id, 0.0); }
    // Accepted but not recorded, because the tests only check edit calls.
    tresult PLUGIN_API restartComponent (int32) override { return kResultOk; }

    // Answers only the handler and base interface ids and adds a reference on success. The
    // announcer can therefore hold this object, while OtherHostObject is refused.
    tresult PLUGIN_API queryInterface (const TUID wanted, void** obj) override
    {
        if (std::memcmp (wanted, INLINE_UID_OF (Vst::IComponentHandler), sizeof (TUID)) == 0
            || std::memcmp (wanted, INLINE_UID_OF (FUnknown), sizeof (TUID)) == 0)
        {
            addRef();
            *obj = this;
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }

    // The tests read this count to check that the announcer takes and drops exactly one reference.
    uint32 PLUGIN_API addRef() override { return ++references; }
    uint32 PLUGIN_API release() override { return --references; }

    // Returns a copy made under the lock, so a reader never sees a vector that another thread is
    // still appending to.
    std::vector<Edit> edits() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return recorded;
    }

    std::atomic<uint32> references { 1 }; // the test's own

private:
    // Stores the calling thread with each edit, so a test can prove the edits arrived on the
    // thread that chose the program.
    tresult record (char kind, Vst::ParamID id, double value)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        recorded.push_back ({ kind, id, value, std::this_thread::get_id() });
        return kResultOk;
    }

    // Mutable so that the const edits() can still take the lock.
    mutable std::mutex mutex;
    std::vector<Edit> recorded;
};

/** A host object without a component handler. */
class OtherHostObject : public FUnknown
{
public:
    // Refuses every interface, and addRef and release return fixed numbers without counting
    // anything.
    tresult PLUGIN_API queryInterface (const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 2; }
    uint32 PLUGIN_API release() override { return 1; }
};

using testsupport::onHostThread;
} // namespace

TEST (HostEditAnnouncer, AProgramChosenOnAHostThreadAnnouncesEveryParametersNewValueOnThatThread)
{
    // Declared before the processor so that it is destroyed after it, while the processor may
    // still release it.
    RecordingHandler handler; // the host's handler outlives the processor that holds it
    quillane::QuillaneProcessor p;
    p.setIComponentHandler (&handler);
    testsupport::setPlain (p, "decay", 20.0f);

    std::thread::id hostThread;
    onHostThread ([&] {
        hostThread = std::this_thread::get_id();
        p.setCurrentProgram (8); // "Glass Tubes"
    });

    const auto edits = handler.edits();
    const auto& parameters = p.getParameters();
    // One begin, perform and end triple per parameter: n parameters give 3n edits, in parameter
    // order.
    ASSERT_EQ (edits.size(), 3u * static_cast<size_t> (parameters.size()));

    std::set<Vst::ParamID> ids;
    for (int i = 0; i < parameters.size(); ++i)
    {
        // The triple for parameter i starts at edit 3 * i.
        const auto* begin = &edits[3 * static_cast<size_t> (i)];
        SCOPED_TRACE (parameters[i]->getName (32));
        EXPECT_EQ (begin[0].kind, 'b');
        EXPECT_EQ (begin[1].kind, 'p');
        EXPECT_EQ (begin[2].kind, 'e');
        EXPECT_TRUE (begin[0].id == begin[1].id && begin[1].id == begin[2].id);
        // The performed value must be the parameter's normalized value after the program has been
        // applied.
        EXPECT_EQ (begin[1].value, static_cast<double> (parameters[i]->getValue()));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ (begin[k].thread, hostThread);
        EXPECT_LT (begin[1].id, 0x80000000u) << "JUCE's client keeps ids positive";
        ids.insert (begin[1].id);
    }
    // As many distinct ids as parameters, so no two parameters share an id.
    EXPECT_EQ (ids.size(), static_cast<size_t> (parameters.size()));

    // The announced values are the program's, not what was there before.
    EXPECT_FLOAT_EQ (testsupport::plainValue (p, "decay"), 2.5f);
    EXPECT_FLOAT_EQ (testsupport::plainValue (p, "body"), 1.0f);
}

TEST (HostEditAnnouncer, NothingIsAnnouncedOnTheMessageThreadWithoutAHandlerOrForAnIndexOutsideTheList)
{
    RecordingHandler handler;
    {
        quillane::QuillaneProcessor p;
        p.setIComponentHandler (&handler);
        p.setCurrentProgram (3); // the message thread: JUCE's client tells the host itself
        onHostThread ([&] {
            // Indices -1 and one past the end are ignored, so they announce nothing even off the
            // message thread.
            p.setCurrentProgram (-1);
            p.setCurrentProgram (p.getNumPrograms());
        });
        EXPECT_TRUE (handler.edits().empty());
    }
    {
        quillane::QuillaneProcessor p;
        p.setIComponentHandler (&handler);
        // Clearing the handler with nullptr leaves nothing to announce to, but the program still
        // applies.
        p.setIComponentHandler (nullptr);
        onHostThread ([&] { p.setCurrentProgram (3); });
        EXPECT_TRUE (handler.edits().empty());
        EXPECT_FLOAT_EQ (testsupport::plainValue (p, "detune"), 12.0f) << "the program is applied all the same";
    }
}

TEST (HostEditAnnouncer, AProcessCallIsNeverAnnouncedFrom)
{
    quillane::QuillaneProcessor p;
    RecordingHandler handler;
    ambient::HostEditAnnouncer announcer;
    announcer.setComponentHandler (&handler);

    onHostThread ([&] {
        {
            // While this object lives, the thread counts as being inside a process call and
            // announcements are dropped.
            const ambient::HostEditAnnouncer::AudioCallback audio (announcer);
            announcer.announceOffMessageThread (p.getParameters());
        }
        EXPECT_TRUE (handler.edits().empty()) << "inside the process call";
        // The same call after the scope ends is expected to reach the handler, giving three edits
        // per parameter.
        announcer.announceOffMessageThread (p.getParameters());
    });

    EXPECT_EQ (handler.edits().size(), 3u * static_cast<size_t> (p.getParameters().size())) << "after it";
}

TEST (HostEditAnnouncer, TheHandlerIsHeldOnceAndReleasedWhenReplacedOrDestroyed)
{
    RecordingHandler first, second;
    OtherHostObject other;
    {
        ambient::HostEditAnnouncer announcer;
        announcer.setComponentHandler (&first);
        // 2 means the test's own reference plus the single one the announcer holds.
        EXPECT_EQ (first.references.load(), 2u);
        EXPECT_TRUE (announcer.hasComponentHandler());

        announcer.setComponentHandler (&second);
        EXPECT_EQ (first.references.load(), 1u);
        EXPECT_EQ (second.references.load(), 2u);

        // Replacing the handler releases the second one even though the new object offers no
        // handler interface.
        announcer.setComponentHandler (&other);
        EXPECT_EQ (second.references.load(), 1u);
        EXPECT_FALSE (announcer.hasComponentHandler()) << "a host object without the interface";

        announcer.setComponentHandler (&first);
    }
    // Re-setting the first handler and then destroying the announcer drops its count back to the
    // test's own 1.
    EXPECT_EQ (first.references.load(), 1u) << "released with the processor";
}

#pragma once

#include "engine/Settings.h"
#include "processor/VaryEngine.h"

#include <functional>

namespace ambient
{
class SampleData;
}

namespace quillane
{
/** The instrument's synthesis engine. Owned by the processor, allocated once, touched only by
    the audio thread after construction. (Synthesis not yet in place: renders silence.) */
struct StringEngine
{
    VaryEngine* vary = nullptr;
    std::function<void (Settings&, const qm::vary::Draw&)> settingsCallback;
    Settings settings;
    const ambient::SampleData* wind = nullptr;
    float sampleRate = 48000.0f;

    void reset() noexcept {}
};
} // namespace quillane

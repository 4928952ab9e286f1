#pragma once

#include "engine/FdnReverb.h"

namespace quillane
{
/** The reverb as the instrument sets it at every block from its "size" parameter (a fraction
    0..1): the room grows from 0.4 to 2.8 times the base line times and rings from 1.5 to
    10.5 seconds; the rest of its voicing stays put. Audio thread, no state. */
inline ReverbSettings roomReverbSettings (float size) noexcept
{
    return {
        .size = 0.4f + 2.4f * size,
        .decaySeconds = 1.5f + 9.0f * size,
        .dampingHz = 6500.0f,
        .modulation = 0.4f,
        .diffusion = 0.75f,
        .lowCutHz = 60.0f,
        .predelayMs = 20.0f,
    };
}
} // namespace quillane

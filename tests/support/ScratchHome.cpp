/*
 * Defines the single ScratchHome instance, so HOME is redirected during static initialisation.
 */
#include "support/ScratchHome.h"

namespace
{
const ScratchHome scratchHome;
}

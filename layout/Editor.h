#pragma once

#include "layout/Result.h"

#include <functional>

namespace qm::layout
{
/** An editor that owns a solved layout for its whole life. Message thread. */
class Editor
{
public:
    virtual ~Editor() = default;

    /** The editor's layout, read-only. */
    virtual const Result& getLayout() const = 0;

    /** Calls the action at once; an empty one throws std::bad_function_call. */
    virtual void perform (std::function<void()> action) { action(); }
};
} // namespace qm::layout

/*
 * Counts each host callback under the places where it arrived, and formats those counts into
 * report lines.
 */
#include "HostCallLog.h"

namespace zeph
{
namespace
{
const char* nameOf (HostCallLog::Call call)
{
    switch (call)
    {
        case HostCallLog::Call::beginEdit:
            return "begin-edit";
        case HostCallLog::Call::performEdit:
            return "perform-edit";
        case HostCallLog::Call::endEdit:
            return "end-edit";
        case HostCallLog::Call::restart:
            return "restart";
        case HostCallLog::Call::dirty:
            return "dirty";
    }
    return "";
}
} // namespace

void HostCallLog::record (Call call)
{
    auto& found = countsOf (call);
    // A call counts once in `all` and once more in each place that applies. For example, a
    // performEdit from another thread during setStateInformation adds one each to all,
    // offHostThread and insideCall.
    ++found[all];
    if (std::this_thread::get_id() != hostThread)
        ++found[offHostThread];
    if (insideHostCall)
        ++found[insideCall];
    if (unloading)
        ++found[whileUnloading];
}

juce::StringArray HostCallLog::report() const
{
    juce::StringArray lines;
    // The calls are listed in the enum's order. The columns of each line follow the Place order,
    // which is the order the header documents.
    for (auto call : { Call::beginEdit, Call::performEdit, Call::endEdit, Call::restart, Call::dirty })
    {
        juce::String line ("host-calls|");
        line << nameOf (call);
        for (const auto& placed : countsOf (call))
            line << "|" << placed.load();
        lines.add (line);
    }
    return lines;
}
} // namespace zeph

#pragma once

#include <cctype>
#include <string>

namespace testnames
{
/** A parameterised test's name made from a case's description: gtest takes only letters, digits
    and underscores, so every other run of characters becomes one underscore. */
inline std::string fromText (const std::string& text)
{
    std::string name;
    for (const char ch : text)
    {
        if (std::isalnum (static_cast<unsigned char> (ch)))
            name += ch;
        else if (! name.empty() && name.back() != '_')
            name += '_';
    }
    while (! name.empty() && name.back() == '_')
        name.pop_back();
    return name;
}
} // namespace testnames

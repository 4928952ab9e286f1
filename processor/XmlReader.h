#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string_view>

namespace ambient
{
/** The one way the plug-in reads XML that comes from outside: host states and preset files,
    which may have been written by anyone.

    JUCE's parser, and juce::ValueTree::fromXml after it, recurse once per level of nesting, so
    a document nested tens of thousands of levels deep overflows the stack and kills the host;
    shallower ones still take seconds, quadratic in the depth. Every text is therefore scanned
    first, in one linear pass, and refused unless its elements nest at most maxXmlDepth deep.
    The scan accepts only the plain XML that JUCE's parser reads exactly as the scan does; text
    outside that subset is refused rather than risked. Pure functions; any thread. */

/** How deep elements may nest. A state is three levels deep (PARAMS, its children, nothing
    below), so this leaves room for anything a later version might add. */
inline constexpr int maxXmlDepth = 64;

/** True when the UTF-8 text, up to its first zero byte, is one XML document that JUCE's parser reads with its elements nested at most
    maxDepth deep. It must be valid UTF-8; before the root element only white space, comments,
    processing instructions and a document type without an internal subset may come, and
    inside it no processing instruction (the parser can loop for ever on one); tags hold
    ASCII names and quoted attribute values; entity references are of the forms &name;, &#123;
    and &#x1F; (none can expand to markup, since no internal subset is allowed). Anything after
    the root element is ignored, as the parser ignores it. */
bool isShallowXmlDocument (std::string_view utf8, int maxDepth = maxXmlDepth);

/** The document element of the UTF-8 text (up to its first zero byte), or nullptr when the text
    is refused by isShallowXmlDocument or does not parse. Nothing the document refers to (a DTD, an entity file) is ever opened. */
std::unique_ptr<juce::XmlElement> readXmlText (std::string_view utf8);

/** The document element of a file's text (see readXmlText), or nullptr when the file is not a
    regular file once links are resolved, is longer than maxBytes, or cannot be read. A named
    pipe or a device is never opened: opening one may block for good. */
std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file, juce::int64 maxBytes);
} // namespace ambient

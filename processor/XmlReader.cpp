#include "processor/XmlReader.h"

#include "processor/FileSearch.h"

#include <string_view>

namespace ambient
{
namespace
{
constexpr juce::uint32 largestCodePoint = 0x10ffff;
constexpr size_t maxDecimalDigits = 12; // JUCE's parser reads at most this many
constexpr size_t maxHexDigits = 8; // and at most this many after "&#x"

/** Well-formed UTF-8 only. JUCE's string iterator steps over as many bytes as a lead byte
    announces without checking them, so a broken sequence could hide a '<' from the parser that
    the scan sees, or the other way round. */
bool isValidUtf8 (std::string_view text)
{
    for (size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char> (text[i]);
        size_t extra = 0;

        if (lead < 0x80)
            extra = 0;
        else if (lead >= 0xc2 && lead <= 0xdf)
            extra = 1;
        else if (lead >= 0xe0 && lead <= 0xef)
            extra = 2;
        else if (lead >= 0xf0 && lead <= 0xf4)
            extra = 3;
        else
            return false;

        if (extra >= text.size() - i)
            return false;

        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char> (text[i + k]) & 0xc0) != 0x80)
                return false;

        i += extra + 1;
    }

    return true;
}

/** The text as a juce::String holds it, and as the parser reads it: up to the first zero byte. */
std::string_view upToFirstZero (std::string_view utf8)
{
    return utf8.substr (0, utf8.find ('\0'));
}

/** The characters JUCE's parser takes into a tag or attribute name, restricted to ASCII. */
bool isNameCharacter (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ':' || c == '.';
}

/** The characters a tag or attribute name may start with (JUCE asserts on any other), ASCII only. */
bool isNameStartCharacter (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

/** White space that JUCE's parser skips too (it skips more, which this scan then refuses). */
bool isSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int digitValue (char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/** One pass over a document, following JUCE's parser step for step where the two agree and
    refusing wherever they might not. Every position is visited once: searches for a closing
    marker start after the opening one and the scan continues behind what they find. */
class NestingScan
{
public:
    NestingScan (std::string_view textToScan, int maxDepthAllowed) : text (textToScan), maxDepth (maxDepthAllowed) {}

    bool accepts()
    {
        if (! isValidUtf8 (text) || ! skipMisc())
            return false;

        if (startsWith ("<!DOCTYPE") && ! (skipDocumentType() && skipMisc()))
            return false;

        while (pos < text.size())
        {
            const auto c = text[pos];

            if (depth == 0 && c != '<')
                return false; // text outside the root element: no document

            if (c == '&')
            {
                if (! skipReference())
                    return false;
            }
            else if (c != '<')
            {
                ++pos;
            }
            else if (startsWith ("<!--"))
            {
                if (! skipPast ("-->", pos + 4))
                    return false;
            }
            else if (startsWith ("<?"))
            {
                // Inside an element JUCE's parser skips a processing instruction, meets text,
                // steps back to before the instruction to read the text and meets it again:
                // it loops for ever. Before the root it is harmless (see skipMisc).
                return false;
            }
            else if (depth > 0 && startsWith ("<![CDATA["))
            {
                if (! skipPast ("]]>", pos + 9))
                    return false;
            }
            else if (startsWith ("</"))
            {
                // The parser takes any "</...>" as the close of the innermost element.
                if (depth == 0 || ! skipPast (">", pos + 2))
                    return false;
                if (--depth == 0)
                    return true; // the root is closed; the parser reads no further
            }
            else
            {
                bool selfClosing = false;
                if (! skipTag (selfClosing))
                    return false;
                if (selfClosing && depth == 0)
                    return true;
                if (! selfClosing && ++depth > maxDepth)
                    return false;
            }
        }

        return false; // the text ended inside the root element, or before it
    }

private:
    std::string_view text;
    int maxDepth;
    size_t pos = 0;
    int depth = 0;

    char peek (size_t ahead = 0) const { return pos + ahead < text.size() ? text[pos + ahead] : '\0'; }
    bool startsWith (std::string_view marker) const { return text.substr (pos, marker.size()) == marker; }

    bool skipPast (std::string_view marker, size_t from)
    {
        const auto found = text.find (marker, from);
        if (found == std::string_view::npos)
            return false;

        pos = found + marker.size();
        return true;
    }

    void skipSpaces()
    {
        while (isSpace (peek()))
            ++pos;
    }

    void skipName()
    {
        while (isNameCharacter (peek()))
            ++pos;
    }

    /** White space, comments and processing instructions (the XML declaration among them). */
    bool skipMisc()
    {
        for (;;)
        {
            skipSpaces();

            if (startsWith ("<!--"))
            {
                if (! skipPast ("-->", pos + 4))
                    return false;
            }
            else if (startsWith ("<?"))
            {
                if (! skipPast ("?>", pos + 2))
                    return false;
            }
            else
            {
                return true;
            }
        }
    }

    /** A document type naming at most an outside file, which is never opened. An internal
        subset could define entities that expand to elements the scan cannot see. */
    bool skipDocumentType()
    {
        const auto start = pos + 9;
        const auto end = text.find ('>', start);
        if (end == std::string_view::npos)
            return false;

        const auto body = text.substr (start, end - start);
        if (body.find_first_of ("<[") != std::string_view::npos)
            return false;

        pos = end + 1;
        return true;
    }

    /** "&name;", "&#123;" or "&#x1F;", each ending where the parser's entity reader ends. */
    bool skipReference()
    {
        auto i = pos + 1;

        if (i < text.size() && text[i] == '#')
        {
            ++i;
            const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
            if (hex)
                ++i;

            const auto first = i;
            juce::uint32 value = 0;
            for (int d; i < text.size() && (d = digitValue (text[i], hex)) >= 0; ++i)
                if ((value = value * (hex ? 16u : 10u) + static_cast<juce::uint32> (d)) > largestCodePoint)
                    return false;

            const auto digits = i - first;
            if (digits == 0 || digits > (hex ? maxHexDigits : maxDecimalDigits) || value == 0)
                return false;
        }
        else
        {
            const auto first = i;
            while (i < text.size() && isNameCharacter (text[i]))
                ++i;
            if (i == first)
                return false;
        }

        if (i >= text.size() || text[i] != ';')
            return false;

        pos = i + 1;
        return true;
    }

    /** An opening or empty tag: a name, then name="value" pairs, then ">" or "/>". */
    bool skipTag (bool& selfClosing)
    {
        ++pos; // '<'
        if (! isNameStartCharacter (peek()))
            return false;
        skipName();

        for (;;)
        {
            skipSpaces();

            if (peek() == '/' && peek (1) == '>')
            {
                pos += 2;
                selfClosing = true;
                return true;
            }

            if (peek() == '>')
            {
                ++pos;
                selfClosing = false;
                return true;
            }

            if (! isNameStartCharacter (peek()))
                return false;
            skipName();
            skipSpaces();

            if (peek() != '=')
                return false;
            ++pos;
            skipSpaces();

            if (! skipQuotedValue())
                return false;
        }
    }

    bool skipQuotedValue()
    {
        const auto quote = peek();
        if (quote != '"' && quote != '\'')
            return false;

        for (++pos; pos < text.size();)
        {
            const auto c = text[pos];

            if (c == quote)
            {
                ++pos;
                return true;
            }

            if (c == '&')
            {
                if (! skipReference())
                    return false;
            }
            else
            {
                ++pos;
            }
        }

        return false;
    }
};
} // namespace

bool isShallowXmlDocument (std::string_view utf8, int maxDepth)
{
    return NestingScan (upToFirstZero (utf8), maxDepth).accepts();
}

std::unique_ptr<juce::XmlElement> readXmlText (std::string_view utf8)
{
    const auto text = upToFirstZero (utf8);
    if (! isShallowXmlDocument (text))
        return {};

    // Parsing text, not a file, leaves the parser nothing to open a DTD or entity file from.
    const auto decoded = juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
    return juce::XmlDocument (decoded).getDocumentElement();
}

std::unique_ptr<juce::XmlElement> readXmlFile (const juce::File& file, juce::int64 maxBytes)
{
    if (! isRegularFile (file))
        return {};

    juce::FileInputStream in (file);
    if (! in.openedOk() || in.getTotalLength() > maxBytes)
        return {};

    juce::MemoryBlock bytes;
    if (in.readIntoMemoryBlock (bytes, static_cast<ssize_t> (maxBytes + 1)) > static_cast<size_t> (maxBytes))
        return {};

    return readXmlText (std::string_view (static_cast<const char*> (bytes.getData()), bytes.getSize()));
}
} // namespace ambient

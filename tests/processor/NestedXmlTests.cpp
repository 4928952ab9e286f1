// XML from outside (host states, preset files) nested too deep for JUCE's recursive parser is
// refused before it is parsed, so a shared project or preset can neither crash nor stall the
// host. The deep cases run in a child process, where a stack overflow shows as a failure.
#include "processor/ProcessorTestSupport.h"

#include "processor/XmlReader.h"
#include "support/MessageLoop.h"

#include <cstdlib>
#include <iostream>
#include <iterator>

using namespace testsupport;

namespace
{
juce::String nestedElements (int depth)
{
    return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
}

/** A state that sets decay, the source and a vary range, and carries `depth` nested elements
    either inside its VARY child or inside an element no reader knows. */
juce::String stateWithNesting (int depth, bool insideVary)
{
    const juce::String params ("<PARAM id=\"decay\" value=\"17\"/><EXTRA source=\"builtin:5\"/>");
    const auto deep = nestedElements (depth);
    const auto body = insideVary ? params + "<VARY air=\"0.4\">" + deep + "</VARY>"
                                 : params + "<VARY air=\"0.4\"/><NOTES>" + deep + "</NOTES>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PARAMS>" + body + "</PARAMS>";
}

struct Sound
{
    float decay = 0.0f, airRange = 0.0f;
    juce::String source, presetName;
    size_t historySize = 0;

    bool operator== (const Sound&) const = default;
};

Sound observeSound (quillane::QuillaneProcessor& p)
{
    return { plainValue (p, "decay"), varyRanges (p)["air"], p.getSourcePicker().getCurrentId(), p.getCurrentPresetName(), p.getHistory().size() };
}

std::ostream& operator<< (std::ostream& out, const Sound& s)
{
    return out << "decay " << s.decay << ", air range " << s.airRange << ", source " << s.source << ", name " << s.presetName << ", history " << s.historySize;
}

enum class Route
{
    hostState,
    presetFile
};

/** Runs in the child process: hands the text to a fresh instance by the route, lets posted calls
    arrive, and exits 0 when the sound was applied exactly when `expectApplied` says so. */
[[noreturn]] void loadAndExit (Route route, const juce::String& text, bool expectApplied)
{
    quillane::QuillaneProcessor p;
    setPlain (p, "decay", 3.0f);
    p.setCurrentPresetName ("Before");
    messageloop::deliverPosted();
    const auto before = observeSound (p);

    bool answeredLoaded = false; // a host state has no answer
    if (route == Route::hostState)
    {
        restore (p, blobAround (text));
    }
    else
    {
        const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("nested", ".qmpreset");
        file.replaceWithText (text);
        answeredLoaded = p.loadUserPreset (file);
        file.deleteFile();
    }
    messageloop::deliverPosted();
    const auto after = observeSound (p);

    const bool applied = after.decay == 17.0f && after.source == "builtin:5" && after.airRange > 0.39f
                         && (route == Route::hostState || answeredLoaded);
    const bool unchanged = after == before && ! answeredLoaded;
    if (expectApplied ? applied : unchanged)
        std::_Exit (0);

    std::cerr << "before: " << before << "\nafter:  " << after << "\nloadUserPreset: " << answeredLoaded << std::endl;
    std::_Exit (1);
}
} // namespace

TEST (NestedXml, DeeplyNestedStatesAndPresetsAreRefusedWithNothingApplied)
{
    // The child runs this binary afresh up to the case, so JUCE starts cleanly there too.
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    const struct
    {
        int depth;
        bool applied;
    } depths[] = { { 10, true }, { 20000, false }, { 200000, false } };

    for (const auto route : { Route::hostState, Route::presetFile })
        for (const bool insideVary : { true, false })
            for (const auto& d : depths)
            {
                SCOPED_TRACE (juce::String (route == Route::hostState ? "host state" : "preset file") + (insideVary ? ", inside VARY" : ", inside an unknown element")
                              + ", nested " + juce::String (d.depth));
                const auto text = stateWithNesting (d.depth, insideVary);
                EXPECT_EXIT (loadAndExit (route, text, d.applied), ::testing::ExitedWithCode (0), "");
            }
}

TEST (NestedXml, TheScanAcceptsWhatTheStateHoldsAndRefusesWhatItCannotFollow)
{
    quillane::QuillaneProcessor p;
    setVaryRange (p, "air", 0.3f);
    p.getSourcePicker().setInternal (juce::String::fromUTF8 ("/home/\xc3\xa9t\xc3\xa9/a \"quoted\" <path> & more.wav"));
    const auto hostText = stateXmlText (p);
    const auto presetText = p.captureState().createXml()->toString(); // CR LF, wrapped attributes

    const auto deep = [] (int depth) { return "<PARAMS>" + nestedElements (depth - 1) + "</PARAMS>"; };

    const struct
    {
        const char* what;
        std::string text;
        bool accepted;
    } cases[] = {
        { "the host state", hostText.toStdString(), true },
        { "a preset file", presetText.toStdString(), true },
        { "exactly the deepest allowed", deep (ambient::maxXmlDepth).toStdString(), true },
        { "one level deeper", deep (ambient::maxXmlDepth + 1).toStdString(), false },
        { "markup inside a comment, CDATA, a processing instruction and quotes",
          "<!-- <a><a> --><?pi <a><a> ?><PARAMS x='<a><a>' y=\"&lt;a>\"><![CDATA[<a><a>]]><!-- </PARAMS> --></PARAMS>",
          true },
        { "references of every form", "<PARAMS a=\"&amp;&#60;&#x3C;&custom;\">&gt;&#8364;</PARAMS>", true },
        { "a document type naming an outside file", "<!DOCTYPE PARAMS SYSTEM \"x.dtd\"><PARAMS/>", true },
        { "text after the root, which the parser never reads", "<PARAMS/><a><a><a>", true },
        { "a document type with an internal subset", "<!DOCTYPE PARAMS [<!ENTITY e \"<a><a>\">]><PARAMS>&e;</PARAMS>", false },
        { "an unclosed root", "<PARAMS><PARAM/>", false },
        { "a close with nothing open", "</PARAMS>", false },
        { "text before the root", "x<PARAMS/>", false },
        { "an unquoted attribute value", "<PARAMS><a b=c \"<a><a>\"></a></PARAMS>", false },
        { "an attribute without a value", "<PARAMS><a b></a></PARAMS>", false },
        { "a tag name that cannot start a name, which the parser asserts on", "<PARAMS><--></--></PARAMS>", false },
        { "an attribute name that cannot start a name", "<PARAMS><a .b=\"x\"/></PARAMS>", false },
        { "a tag holding a comment", "<PARAMS><a <!-- x -->></a></PARAMS>", false },
        { "a reference running past a quote", "<PARAMS a=\"&x\" b=\"y;\"/>", false },
        { "a numeric reference too long for the parser", "<PARAMS>&#1234567890123;</PARAMS>", false },
        { "a character that is not one", "<PARAMS>&#x110000;</PARAMS>", false },
        { "a processing instruction followed by text inside an element, on which the parser loops for ever", "<PARAMS><?x?>y</PARAMS>", false },
        { "an unterminated comment", "<PARAMS><!-- </PARAMS>", false },
        { "an unterminated CDATA section", "<PARAMS><![CDATA[ </PARAMS>", false },
        { "a broken UTF-8 sequence that would hide a close", "<PARAMS><a>\xf0</a></a></PARAMS>", false },
        { "a lone continuation byte", "<PARAMS a=\"\x80\"/>", false },
        { "empty", "", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ambient::isShallowXmlDocument (c.text), c.accepted) << c.what;

    EXPECT_FALSE (ambient::isShallowXmlDocument (std::string ("<PARAMS>\0</PARAMS>", 18))) << "the text ends at its first zero byte, as the parser's does";
}

TEST (NestedXml, WhateverTheScanAcceptsParsesNoDeeperThanItsBound)
{
    // Random documents from pieces that change the parser's course; every one the scan accepts
    // must come out of JUCE's parser (when it parses) no deeper than the bound.
    const char* pieces[] = { "<a>", "</a>", "<a/>", "<a b=\"", "\"", "'", "=", " c", "&amp;", "&#60;", "&x;", "&", ";", "<!--", "-->", "<![CDATA[", "]]>", "<?", "?>", ">", "<", "/", "x", " ", "\xc3\xa9", "\xf0", "<!DOCTYPE a>", "<!DOCTYPE a [", " b='v'", "<?x?>" };
    constexpr int bound = 3;
    constexpr int documents = 200000;

    const auto depthOf = [] (const juce::XmlElement& e, const auto& self) -> int {
        int deepest = 0;
        for (auto* child : e.getChildIterator())
            if (! child->isTextElement())
                deepest = juce::jmax (deepest, self (*child, self));
        return deepest + 1;
    };

    juce::Random random (20240611);
    int accepted = 0;
    for (int n = 0; n < documents; ++n)
    {
        std::string text = "<r>";
        for (int i = random.nextInt (40); --i >= 0;)
            text += pieces[random.nextInt (static_cast<int> (std::size (pieces)))];
        text += "</r>";

        if (! ambient::isShallowXmlDocument (text, bound))
            continue;

        ++accepted;
        if (auto xml = juce::parseXML (juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()))))
        {
            ASSERT_LE (depthOf (*xml, depthOf), bound) << text;
        }
    }

    EXPECT_GT (accepted, documents / 20) << "the pieces must reach the parser often enough to test it";
}

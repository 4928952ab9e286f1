/*
 * Checks the free functions that read, build and judge source ids and paths: the built-in index
 * parser, the "builtin:" and "none" tests, the audio-file filter and display names. Most checks
 * are tables of input and expected result, looped over with the input streamed as the failure
 * message so a failing row names itself.
 */
#include "sources/SourceIds.h"

#include <gtest/gtest.h>

namespace
{
using namespace ambient;

TEST (SourceIds, BuiltinIndexReadsLikeAtoiAndClamps)
{
    // The index is read like atoi from the text after the first colon, then clamped to 0..7: "9"
    // and the overflowing digit string give 7, "-3" gives 0, non-digits or nothing give 0, a
    // leading space or plus sign is skipped and digits stop at "x". With no colon the result is 0,
    // and "a:3:5" gives 3 because only the text after the first colon is read.
    const std::pair<const char*, int> cases[] = {
        { "builtin:0", 0 },
        { "builtin:5", 5 },
        { "builtin:9", 7 },
        { "builtin:-3", 0 },
        { "builtin:abc", 0 },
        { "builtin:", 0 },
        { "builtin: 4x", 4 },
        { "builtin:+6", 6 },
        { "builtin:99999999999999999999", 7 },
        { "nocolon", 0 },
        { "a:3:5", 3 },
    };
    for (const auto& [id, expected] : cases)
        EXPECT_EQ (builtinIndexFromId (id), expected) << id;

    EXPECT_EQ (makeBuiltinId (2), "builtin:2");
    // The prefix test needs the colon and is case-sensitive, and "none" must match exactly, so
    // "None" is not the empty source.
    EXPECT_TRUE (isBuiltinId ("builtin:x"));
    EXPECT_FALSE (isBuiltinId ("builtin"));
    EXPECT_FALSE (isBuiltinId ("Builtin:1"));
    EXPECT_TRUE (isNoneId ("none"));
    EXPECT_FALSE (isNoneId ("None"));
}

TEST (SourceIds, UsableFilesNeedAnExistingFileWithAnAudioExtensionInAnyCase)
{
    // createTempFile only names a fresh path; createDirectory turns it into the folder the cases
    // live in.
    const auto folder = juce::File::createTempFile ("ids");
    ASSERT_TRUE (folder.createDirectory());
    for (const auto* name : { "a.wav", "b.WAV", "c.Flac", "d.aif", "e.AIFF", "f.ogg", "g.Mp3", "h.txt", "noext", "i.wav.bak" })
        folder.getChildFile (name).replaceWithText ("x");
    folder.getChildFile ("dir.wav").createDirectory();

    // The extension is matched case-insensitively against wav, flac, aif, aiff, ogg and mp3, and
    // only the last extension counts. The file must exist as a regular file, so a directory named
    // "dir.wav", an absent file, an empty path and a relative path are all rejected.
    const std::pair<juce::String, bool> cases[] = {
        { folder.getChildFile ("a.wav").getFullPathName(), true },
        { folder.getChildFile ("b.WAV").getFullPathName(), true },
        { folder.getChildFile ("c.Flac").getFullPathName(), true },
        { folder.getChildFile ("d.aif").getFullPathName(), true },
        { folder.getChildFile ("e.AIFF").getFullPathName(), true },
        { folder.getChildFile ("f.ogg").getFullPathName(), true },
        { folder.getChildFile ("g.Mp3").getFullPathName(), true },
        { folder.getChildFile ("h.txt").getFullPathName(), false },
        { folder.getChildFile ("noext").getFullPathName(), false },
        { folder.getChildFile ("i.wav.bak").getFullPathName(), false },
        { folder.getChildFile ("dir.wav").getFullPathName(), false },
        { folder.getChildFile ("absent.wav").getFullPathName(), false },
        { "", false },
        { "relative.wav", false },
    };
    for (const auto& [path, usable] : cases)
        EXPECT_EQ (isUsableAudioFile (path), usable) << path;

    folder.deleteRecursively();
}

TEST (SourceIds, DisplayNameDropsFolderAndLastExtension)
{
    // Only the part after the last dot of the file name is dropped, a backslash also separates
    // folders, and a dot in a folder name is ignored.
    EXPECT_EQ (displayNameOfPath ("/x/y/Gale.take2.wav"), "Gale.take2");
    EXPECT_EQ (displayNameOfPath ("/x/y/Gale"), "Gale");
    EXPECT_EQ (displayNameOfPath ("C:\\Samples\\Wind.flac"), "Wind");
    EXPECT_EQ (displayNameOfPath ("/x.d/Gale"), "Gale");
}
} // namespace

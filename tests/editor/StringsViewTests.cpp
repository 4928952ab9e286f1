// The strings view: its rows as numbers, their order and names, the energy thresholds of the
// arcs and halo, the idle lines and its repaints, against frames published through the real
// instrument's buffer.
#include "ViewFixtures.h"

#include "editor/StringsView.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using quillane::DisplayEntry;
using quillane::StringsView;
using viewtest::LiveProcessor;

// The view is declared after the live processor so it is built from an already existing processor
// and its frame buffer.
struct StringsFixture
{
    LiveProcessor live;
    StringsView view { *live.processor };

    // Sizes are given in units and multiplied by the scale, then rounded to whole pixels.
    StringsFixture (float scale = 1.0f, int width = 260, int height = 154)
    {
        view.scale = scale;
        view.setSize (juce::roundToInt ((float) width * scale), juce::roundToInt ((float) height * scale));
    }

    // Publishes the entries as one frame and ticks the view by a sixtieth of a second so it reads
    // that frame; a given count overrides the frame's entry count.
    std::vector<StringsView::Row> show (const std::vector<DisplayEntry>& entries, std::optional<int> count = {})
    {
        viewtest::publish (live.frames(), entries, count);
        view.tick (1.0 / 60.0);
        return view.getRows();
    }
};

// Gives n entries on rising notes from 40, the first twelve of kind 0 and the rest of kind 1, all
// at energy 0.5.
std::vector<DisplayEntry> distinctNotes (int n)
{
    std::vector<DisplayEntry> entries;
    for (int i = 0; i < n; ++i)
        entries.push_back ({ static_cast<uint8_t> (40 + i), static_cast<uint8_t> (i < 12 ? 0 : 1), 0.5f });
    return entries;
}

// Rows stay at 18u until that would overflow the 140u area and are then squeezed to fill it; names
// are kept at 140/15 ≈ 9.33u but dropped at 140/18 ≈ 7.78u.
TEST (StringsView, RowsAreAtMostEighteenUnitsHighAndCentred)
{
    struct Case
    {
        const char* what;
        float scale;
        int entries;
        float rowHeight, firstTop; // units
        bool named;
    };
    // Strings area: 7u down, 140u high in a 154u view.
    const Case cases[] {
        { "one entry fills one row", 1.0f, 1, 18.0f, 7.0f + (140.0f - 18.0f) / 2.0f, true },
        { "one entry at scale 2", 2.0f, 1, 18.0f, 7.0f + (140.0f - 18.0f) / 2.0f, true },
        { "seven entries of 18u", 1.0f, 7, 18.0f, 7.0f + (140.0f - 126.0f) / 2.0f, true },
        { "fifteen entries of 9.33u keep their names", 1.0f, 15, 140.0f / 15.0f, 7.0f, true },
        { "eighteen entries are too low for names", 1.0f, 18, 140.0f / 18.0f, 7.0f, false },
        { "eighteen entries at scale 2", 2.0f, 18, 140.0f / 18.0f, 7.0f, false },
    };

    for (const auto& c : cases)
    {
        // A fresh fixture per case, so neither the scale nor an earlier frame carries over.
        StringsFixture f (c.scale);
        const auto rows = f.show (distinctNotes (c.entries));
        ASSERT_EQ ((int) rows.size(), c.entries) << c.what;
        for (size_t i = 0; i < rows.size(); ++i)
        {
            // Expected values are in units and are scaled here, so at scale 2 every height and top
            // doubles.
            EXPECT_NEAR (rows[i].height, c.rowHeight * c.scale, 1e-3) << c.what;
            EXPECT_NEAR (rows[i].top, (c.firstTop + (float) i * c.rowHeight) * c.scale, 1e-3) << c.what << ", row " << i;
            EXPECT_NEAR (rows[i].centreY, rows[i].top + rows[i].height / 2, 1e-4) << c.what;
            EXPECT_EQ (rows[i].named, c.named) << c.what << ", row " << i;
        }
    }
}

// Twelve notes, 48 to 59, start 64 samples apart and are rendered over eight frames; the resulting
// 18 rows exceed the twelve notes played.
TEST (StringsView, TwelveHeldNotesAndTheirSympatheticStringsMakeEighteenUnnamedRows)
{
    StringsFixture f;
    std::vector<enginetest::TimedEvent> notes;
    for (int i = 0; i < 12; ++i)
        notes.push_back (enginetest::on (i * 64, 48 + i, 100));
    f.live.renderFrames (8, notes);
    f.view.tick (1.0 / 60.0);

    const auto rows = f.view.getRows();
    ASSERT_EQ (rows.size(), 18u);
    for (const auto& row : rows)
    {
        // 18 rows squeezed into 140u are 7.78u each, too low for names.
        EXPECT_NEAR (row.height, 140.0f / 18.0f, 1e-4);
        EXPECT_FALSE (row.named);
    }
    EXPECT_NEAR (rows.front().top, 7.0f, 1e-4);
    // Rows run from high to low pitch, so the top row is the highest note played, 59, and the
    // bottom row the lowest, 48.
    EXPECT_EQ (rows.front().entry.note, 59);
    EXPECT_EQ (rows.front().entry.kind, 0);
    EXPECT_EQ (rows.back().entry.note, 48);
}

TEST (StringsView, NamesItsHelp)
{
    StringsFixture f;
    EXPECT_EQ (f.view.getProperties()["qmHelpName"].toString(), "Strings");
    EXPECT_TRUE (f.view.getProperties()["qmHelpText"].toString().startsWith ("Every string that rings, by pitch"));
}

TEST (StringsView, GeometryOfTheNameColumnAndTheStrings)
{
    StringsFixture f (1.0f);
    const auto geo = f.view.getGeometry();
    EXPECT_FLOAT_EQ (geo.nameX, 8.0f);
    EXPECT_FLOAT_EQ (geo.nameWidth, 28.0f);
    EXPECT_FLOAT_EQ (geo.stringsX, 40.0f);
    // 260 less 16 of outer margins, 28 of name column and two gaps of 4 leaves 208u of string.
    EXPECT_FLOAT_EQ (geo.stringsLength, 260.0f - 16.0f - 28.0f - 4.0f - 4.0f);
    EXPECT_FLOAT_EQ (geo.top, 7.0f);
    EXPECT_FLOAT_EQ (geo.height, 140.0f);

    // A view narrower than its margins has no strings at all, and nothing negative.
    StringsFixture narrow (1.0f, 20, 10);
    // At 20 by 10 the name column shrinks to 4 and the lengths clamp at zero instead of going
    // negative.
    const auto small = narrow.view.getGeometry();
    EXPECT_FLOAT_EQ (small.nameWidth, 4.0f);
    EXPECT_FLOAT_EQ (small.stringsLength, 0.0f);
    EXPECT_FLOAT_EQ (small.height, 0.0f);
}

TEST (StringsView, SamePitchPlayedComesFirstAndTheNoteIsNamedOnce)
{
    StringsFixture f;
    // Rows are sorted by descending pitch, with the played kind 0 before the kind 1 of the same
    // pitch; only the first row of a pitch gets a name, so the second 60 is unnamed.
    const auto rows = f.show ({ { 60, 1, 0.3f }, { 64, 0, 0.5f }, { 60, 0, 0.8f }, { 67, 1, 0.2f } });

    ASSERT_EQ (rows.size(), 4u);
    const std::pair<int, int> order[] { { 67, 1 }, { 64, 0 }, { 60, 0 }, { 60, 1 } };
    const bool named[] { true, true, true, false };
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (rows[i].entry.note, order[i].first) << "row " << i;
        EXPECT_EQ (rows[i].entry.kind, order[i].second) << "row " << i;
        EXPECT_EQ (rows[i].named, named[i]) << "row " << i;
    }

    // The picture agrees: text in the name column beside the third row, none beside the fourth.
    const auto image = viewtest::snapshot (f.view);
    const auto geo = f.view.getGeometry();
    // Counts bright pixels in a 12-pixel band around the row's centre, inside the name column
    // only.
    const auto textPixels = [&] (const StringsView::Row& row) {
        int n = 0;
        for (int y = (int) (row.centreY - 6); y < (int) (row.centreY + 6); ++y)
            for (int x = (int) geo.nameX; x < (int) (geo.nameX + geo.nameWidth); ++x)
                n += image.getPixelAt (x, y).getBrightness() > 0.45f ? 1 : 0;
        return n;
    };
    EXPECT_GT (textPixels (rows[2]), 10);
    EXPECT_EQ (textPixels (rows[3]), 0);
}

// Each level is the energy divided by the loudest; the core is 0.8u plus 0.7 times the level to
// the power 0.75, so 2 % gives 0.8 + 0.7 × 0.053 ≈ 0.837u.
TEST (StringsView, ArcsAndHaloFollowTheEnergyRelativeToTheLoudest)
{
    struct Case
    {
        const char* what;
        DisplayEntry entry;
        bool arcs, halo;
        float coreHeight; // units
    };
    // Rows are 18u high; the loudest string (energy 1) sets the scale.
    const Case cases[] {
        { "the loudest", { 50, 0, 1.0f }, true, true, 1.5f },
        { "2 % of the loudest: swing 0.40u", { 49, 0, 0.02f }, true, true, 0.7f * std::pow (0.02f, 0.75f) + 0.8f },
        { "2 %, sympathetic: swing 0.28u, halo only", { 48, 1, 0.02f }, false, true, 0.7f * std::pow (0.02f, 0.75f) + 0.8f },
        { "1 %: swing 0.24u, rest line and core only", { 47, 0, 0.01f }, false, false, 0.7f * std::pow (0.01f, 0.75f) + 0.8f },
        { "silent", { 46, 0, 0.0f }, false, false, 0.8f },
        { "an energy that is not a number counts as silent", { 45, 0, std::numeric_limits<float>::quiet_NaN() }, false, false, 0.8f },
        { "an infinite energy too", { 44, 0, std::numeric_limits<float>::infinity() }, false, false, 0.8f },
    };

    std::vector<DisplayEntry> entries;
    for (const auto& c : cases)
        entries.push_back (c.entry);

    StringsFixture f (1.0f, 260, 154 + 18 * 2); // room for seven rows of 18u
    const auto rows = f.show (entries);
    ASSERT_EQ (rows.size(), std::size (cases));
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& c = cases[i];
        ASSERT_EQ (rows[i].entry.note, c.entry.note);
        EXPECT_FLOAT_EQ (rows[i].height, 18.0f) << c.what;
        EXPECT_EQ (rows[i].arcs, c.arcs) << c.what << ", swing " << rows[i].swing;
        EXPECT_EQ (rows[i].halo, c.halo) << c.what << ", level " << rows[i].level;
        EXPECT_NEAR (rows[i].coreHeight, c.coreHeight, 1e-4) << c.what;
    }
    // NaN and infinity are left out of the maximum, so the energy of 1 still sets the scale and
    // gets level 1.
    EXPECT_FLOAT_EQ (rows[0].level, 1.0f); // the non-finite entries did not spoil the loudest
}

TEST (StringsView, AFrameCountBeyondItsEntriesIsClamped)
{
    StringsFixture f;
    // A count of 1000 is clamped to the frame's capacity rather than to the four entries
    // published, while a negative count clamps to no rows.
    EXPECT_EQ (f.show (distinctNotes (4), 1000).size(), (size_t) quillane::DisplayFrame::maxEntries);
    EXPECT_TRUE (f.show (distinctNotes (4), -7).empty());
}

TEST (StringsView, AnEmptyFrameShowsSixEvenIdleLines)
{
    StringsFixture f;
    // One render with no notes publishes a single frame whose count is zero.
    f.live.renderFrames (1); // nothing played: a frame without entries
    f.view.tick (1.0 / 60.0);
    ASSERT_EQ (f.view.getShownFrame().sequence, 1u);
    ASSERT_EQ (f.view.getShownFrame().count, 0);

    const auto image = viewtest::snapshot (f.view);
    const auto geo = f.view.getGeometry();
    const int column = (int) (geo.stringsX + geo.stringsLength / 2);
    // Six lines share the area evenly: at 140u each band is 23.3u, and the first line sits at 7 +
    // 11.7 ≈ 18.7u.
    const float spacing = geo.height / 6;
    for (int j = 0; j < 6; ++j)
    {
        const float y = geo.top + ((float) j + 0.5f) * spacing;
        const auto on = image.getPixelAt (column, (int) y);
        const auto between = image.getPixelAt (column, (int) (y + spacing / 2));
        // Each line must be at least 8 levels greener than the point halfway to the next line.
        EXPECT_GE (on.getGreen() - between.getGreen(), 8) << "line " << j << ": " << on.toDisplayString (true)
                                                          << " against " << between.toDisplayString (true);
    }
}

TEST (StringsView, ReadsNoFramesWithoutAnOpenEditor)
{
    StringsFixture f;
    viewtest::publish (f.live.frames(), distinctNotes (3));
    // With no editor counted, the view skips reading frames, so its shown frame keeps sequence 0.
    f.live.frames().editorCount.store (0);
    f.view.tick (1.0 / 60.0);
    EXPECT_EQ (f.view.getShownFrame().sequence, 0u);

    f.live.frames().editorCount.store (1);
    f.view.tick (1.0 / 60.0);
    // Once an editor counts again, the next tick reads the three published entries.
    EXPECT_EQ (f.view.getShownFrame().count, 3);
}
} // namespace

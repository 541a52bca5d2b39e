// Section captions of furnace survey reports: where the caption and its
// correction and rounding notes go, and what the correction note says.
#include "kalvix/reports/printview/section_caption.h"

#include "kalvix/foundation/string_table.h"

#include <gtest/gtest.h>

namespace section_caption_test {

// Checks the notes printed under a section caption: the wording FormatCorrectionNote builds and
// the rectangles LayoutSectionCaption assigns. Both tests first install the texts below through a
// CScopedStringTable, so the expected words come from this table. The layout test reuses one notes
// object and changes it step by step, so each of its blocks depends on the fields the earlier ones
// left behind.
CStringTable::Texts CaptionTexts()
{
    CStringTable::Texts texts;
    texts[24076] = "Logger offsets";
    // The placeholders follow the words without a space, because the inserted part brings its own
    // space and brackets: "Probe offsets%1" with "1-3" becomes "Probe offsets (1-3)".
    texts[24089] = "Probe offsets%1 and logger offsets%2";
    texts[33897] = "Probe offsets";
    texts[24107] = "Rounded";
    return texts;
}

TEST(SectionCaption, CorrectionNoteOfEachCombination)
{
    CScopedStringTable table(CaptionTexts());
    struct SCase
    {
        int probes;
        int loggers;
        const char* expected;
    };
    for (const SCase& c : {SCase{0, 0, ""}, SCase{2, 0, "Probe offsets (1-3)"}, SCase{0, 1, "Logger offsets (5)"},
                           SCase{1, 3, "Probe offsets (1-3) and logger offsets (5)"}}) {
        SCaptionNotes notes;
        notes.probeCalibrationCount = c.probes;
        notes.loggerMeasurementCount = c.loggers;
        // Both lists are filled in every case, so a count of 0 alone has to keep its list out of
        // the note.
        notes.probeCalibrationText = "1-3";
        notes.loggerMeasurementText = "5";
        EXPECT_EQ(FormatCorrectionNote(notes), c.expected) << c.probes << "/" << c.loggers;
    }
    // A probe list that itself reads like a placeholder stays as it is.
    SCaptionNotes notes;
    notes.probeCalibrationCount = notes.loggerMeasurementCount = 1;
    // Filling %1 first and then searching the result for %2 would put the logger list inside the
    // probe brackets.
    notes.probeCalibrationText = "%2";
    notes.loggerMeasurementText = "7";
    EXPECT_EQ(FormatCorrectionNote(notes), "Probe offsets (%2) and logger offsets (7)");
}

TEST(SectionCaption, NotesShareTheLineUnderTheCaption)
{
    CScopedStringTable table(CaptionTexts());
    const CRect band(100, 1000, 1100, 1200);   // 200 high
    SCaptionNotes notes;
    SSectionCaptionLayout layout = LayoutSectionCaption(band, notes);
    EXPECT_EQ(layout.caption, band) << "a caption alone fills the band";
    EXPECT_TRUE(layout.correctionRect.IsRectEmpty());
    EXPECT_TRUE(layout.roundedRect.IsRectEmpty());

    notes.probeCalibrationCount = 1;
    notes.probeCalibrationText = "1";
    notes.roundedNote = true;
    layout = LayoutSectionCaption(band, notes);
    // The caption keeps 138 of the 200 units while the note line starts at 125, so the two overlap
    // by 13. The notes end at 1199, one unit above the band's bottom.
    EXPECT_EQ(layout.caption, CRect(100, 1000, 1100, 1138));
    EXPECT_EQ(layout.correctionRect, CRect(100, 1125, 600, 1199)) << "left half";
    EXPECT_EQ(layout.roundedRect, CRect(600, 1125, 1100, 1199)) << "right half";
    EXPECT_EQ(layout.correctionText, "Probe offsets (1)");
    EXPECT_EQ(layout.roundedText, "Rounded");

    notes.roundedNote = false;
    layout = LayoutSectionCaption(band, notes);
    EXPECT_EQ(layout.correctionRect, CRect(100, 1125, 1100, 1199)) << "one note takes the whole line";
    EXPECT_TRUE(layout.roundedRect.IsRectEmpty());

    // The probe text is still "1" here; the zero count is what removes the correction note.
    notes.probeCalibrationCount = 0;
    notes.roundedNote = true;
    layout = LayoutSectionCaption(band, notes);
    EXPECT_TRUE(layout.correctionRect.IsRectEmpty());
    EXPECT_EQ(layout.roundedRect, CRect(100, 1125, 1100, 1199));
}

} // namespace section_caption_test

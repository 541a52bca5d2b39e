/*
 * Builds the wording and the rectangles of the notes that go with a section caption, and draws
 * nothing. The layout asks for the correction wording itself, so a caller passes the counts and
 * texts once and gets rectangles and strings back together. The results window note is separate:
 * it compares the window the run is shown in with its full zoom and is empty when there is nothing
 * to say.
 */
#include "kalvix/reports/printview/section_caption.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/vekfile.h"

namespace {

constexpr unsigned kCaptionLoggerOffsetsNote = 24076;
constexpr unsigned kCaptionBothOffsetsNote = 24089;
constexpr unsigned kCaptionProbeOffsetsNote = 33897;
constexpr unsigned kCaptionRoundedNote = 24107;
constexpr unsigned kResultsWindowNote = 45887;
constexpr unsigned kResultsWindowLabel = 45888;

std::string CaptionNoteInBrackets(const std::string& text)
{
    return " (" + text + ")";
}

// Changes the first occurrence only and leaves the text as it is when there is none. The
// placeholder must be two characters long, since that many are replaced.
void ReplaceCaptionPlaceholder(std::string& text, const char* placeholder, const std::string& value)
{
    const std::size_t at = text.find(placeholder);
    if (at != std::string::npos)
        text.replace(at, 2, value);
}

} // namespace

std::string FormatCorrectionNote(const SCaptionNotes& notes)
{
    const bool probes = notes.probeCalibrationCount > 0;
    const bool loggers = notes.loggerMeasurementCount > 0;
    if (probes && loggers) {
        std::string text = LoadStringText(kCaptionBothOffsetsNote);
        // %2 first: the first value must not be searched for a placeholder.
        ReplaceCaptionPlaceholder(text, "%2", CaptionNoteInBrackets(notes.loggerMeasurementText));
        ReplaceCaptionPlaceholder(text, "%1", CaptionNoteInBrackets(notes.probeCalibrationText));
        return text;
    }
    if (loggers)
        return LoadStringText(kCaptionLoggerOffsetsNote) + CaptionNoteInBrackets(notes.loggerMeasurementText);
    if (probes)
        return LoadStringText(kCaptionProbeOffsetsNote) + CaptionNoteInBrackets(notes.probeCalibrationText);
    return {};
}

SSectionCaptionLayout LayoutSectionCaption(const CRect& rect, const SCaptionNotes& notes)
{
    SSectionCaptionLayout layout;
    // Must agree with the counts FormatCorrectionNote tests; otherwise part of the line could be
    // kept for an empty note.
    const bool correction = notes.probeCalibrationCount > 0 || notes.loggerMeasurementCount > 0;
    if (!correction && !notes.roundedNote) {
        layout.caption = rect;
        return layout;
    }
    const int height = rect.Height();
    layout.caption = CRect(rect.left, rect.top, rect.right, rect.top + static_cast<int>(0.69 * height));
    const CRect line(rect.left, rect.bottom - static_cast<int>(0.37 * height) - 1, rect.right, rect.bottom - 1);
    const int split = rect.left + static_cast<int>(0.5 * (rect.right - rect.left));
    if (correction) {
        layout.correctionText = FormatCorrectionNote(notes);
        layout.correctionRect = line;
        if (notes.roundedNote)
            layout.correctionRect.right = split;
    }
    if (notes.roundedNote) {
        layout.roundedText = LoadStringText(kCaptionRoundedNote);
        layout.roundedRect = line;
        if (correction)
            layout.roundedRect.left = split;
    }
    return layout;
}

std::string FormatResultsWindowNote(const CVekfile& run, const CUnitsFormatter& units)
{
    const CZoom* shown = run.GetStoredWindow(run.GetZoomMode());
    const CZoom& full = run.GetFullZoom();
    // Both ends must reach those of the full zoom for the note to drop out: with a full zoom of 0
    // to 600, a window of 0 to 300 still gets one. A missing, empty or reversed window gets none.
    if (shown == nullptr || shown->GetEndTime() <= shown->GetStartTime() ||
        (shown->GetStartTime() <= full.GetStartTime() && shown->GetEndTime() >= full.GetEndTime()))
        return {};
    std::string pattern = LoadStringText(kResultsWindowNote);
    if (pattern.empty())
        pattern = "the part of the run zoomed on the graph: %1 to %2 (%3)";
    return FormatMessageText(pattern, {units.FormatTime(shown->GetStartTime()), units.FormatTime(shown->GetEndTime()),
                                       TimeUnitLabel(units)});
}

std::string ResultsWindowLabel()
{
    const std::string label = LoadStringText(kResultsWindowLabel);
    return label.empty() ? std::string("Results over") : label;
}

/*
 * Builds two printed tables: the list of runs chosen for an SPC, a row each with date and status,
 * and the loggers of a survey, a block of five rows each. Both functions work out the row count
 * first, size the grid, fill it by row number and hand it to the caller. Column 0 is hidden in
 * both, so the visible columns count from 1. The results of SpcFileListImage are positions in
 * kSpcListImages, so the pictures have to be added to the grid in that order.
 */
#include "kalvix/reports/ui/printview/grids/file_list_report_grids.h"

#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/reports/multiple_logger_print_data.h"
#include "kalvix/spc/file_object.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>

namespace file_list_report_grids {

constexpr UINT kSpcListImages[5] = {154, 155, 156, 157, 160};
constexpr UINT kSpcListHeadings[3] = {33434, 412, 2795};
// COLORREF keeps blue in the high byte: red 0xF1, green 0xEB, blue 0xDD.
constexpr COLORREF kSpcListImageBackground = 0xDDEBF1;
constexpr UINT kSurveyCorrectionCaption = 962;
constexpr UINT kSurveyProbeSetCaption = 2391;
constexpr UINT kSurveyNoCorrectionFile = 2078;
constexpr UINT kSurveyProbeTypeCaption = 2488;
constexpr UINT kSurveyLoggerTitle = 1528;
constexpr UINT kSurveyLoggerType = 710;
constexpr UINT kSurveyLoggerSerial = 414;
constexpr UINT kSurveyLoggerProbes = 2475;
constexpr UINT kSurveyLoggerOffsets = 2422;
constexpr UINT kSurveyLoggerNoOffsets = 2505;

constexpr int kListCentredWrapped = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
constexpr int kListLeftLine = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr int kListCentredLine = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr int kListWrappedCentred = DT_LEFT | DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX;

// The fallback, empty unless given, stands in only when the string table yields no text.
CString ListText(UINT id, const char* fallback = "")
{
    const std::string text = LoadStringText(id);
    return CString(text.empty() ? fallback : text.c_str());
}

// No correction and a correction without a path read the same: both print the text of id `none`.
CString FileNameOrNone(const CMeasurementCorrection* correction, UINT none)
{
    if (correction == nullptr || correction->GetFilePath().IsEmpty())
        return ListText(none);
    return GetFileNameFromPath(correction->GetFilePath());
}

} // namespace file_list_report_grids

// For kind 2 the best state has the first picture, for other kinds the last: state 2 gives 0 or 4.
// State 1 gives the warning picture 1 for kind 2, but 3, the same as out, for the others.
int SpcFileListImage(int kind, int state)
{
    using namespace file_list_report_grids;
    if (kind == 2)
        return state == 2 ? 0 : state == 1 ? 1 : 2;
    return state == 2 ? 4 : 3;
}

std::unique_ptr<CReportGrid> BuildSpcFileListGrid(CDC* dc, const std::vector<SFileObject*>* files,
                                                  const CUnitsFormatter* units, const SListGridFonts& fonts,
                                                  bool monochrome)
{
    using namespace file_list_report_grids;
    if (files == nullptr || units == nullptr)
        return nullptr;
    // An empty list still gives a table, of the heading row alone.
    const int count = static_cast<int>(files->size());
    auto grid = std::make_unique<CReportGrid>(dc);
    grid->SetSize(count + 1, 4);
    grid->SetHeaderRowCount(1);
    grid->SetDrawFrame(1);
    grid->SetNormalFont(fonts.text);
    grid->SetBoldFont(fonts.bold);
    grid->SetAlternateFont(fonts.title);
    grid->SetMonochrome(monochrome ? 1 : 0);
    grid->HideColumns(0, 0, 1);
    for (int c = 0; c < 3; ++c) {
        grid->SetCellAlternateFont(0, 1 + c, 1);
        grid->SetCellText(0, 1 + c, ListText(kSpcListHeadings[c]), 1, kListCentredWrapped);
    }
    // A picture that does not load keeps its place: the others keep theirs.
    if (!monochrome)
        for (UINT id : kSpcListImages) {
            // A loaded picture is released to the grid; one that fails is deleted here and a null
            // takes its index.
            auto picture = std::make_unique<CBitmap>();
            grid->AddBitmap(LoadMappedBitmap(picture.get(), id) ? picture.release() : nullptr);
        }
    for (int i = 0; i < count; ++i) {
        const SFileObject* file = (*files)[static_cast<std::size_t>(i)];
        // The row stays blank but is kept: with the second of three files null, the third is still
        // in row 3.
        if (file == nullptr)
            continue;
        const int row = i + 1;
        const CString name = file->m_strDisplayText.IsEmpty() ? GetFileNameFromPath(file->m_strPath)
                                                              : file->m_strDisplayText;
        grid->SetCellText(row, 1, name + " ", 1, kListLeftLine);
        CString date;
        // A date that is null or invalid leaves the cell with just a blank.
        if (file->m_date.GetStatus() == COleDateTime::valid)
            date = CString((units->FormatDate(file->m_date) + " " + units->FormatClockTime(file->m_date, false)).c_str());
        grid->SetCellText(row, 2, date + " ", 1, kListLeftLine);
        // No pictures were added in monochrome, so the indexes of SpcFileListImage would have
        // nothing to point at.
        if (monochrome) {
            grid->SetCellIndicator(row, 3, file->m_nToleranceBandKind == 1 ? 2 : 3, file->m_nAlarmState);
        } else {
            grid->SetCellBitmap(row, 3, SpcFileListImage(file->m_nToleranceBandKind, file->m_nAlarmState));
            grid->SetCellBackColour(row, 3, kSpcListImageBackground);
        }
    }
    grid->SetFirstRow(0);
    grid->SetFirstColumn(0);
    grid->SetLastRow(count);
    grid->SetLastColumn(3);
    return grid;
}

std::unique_ptr<CReportGrid> BuildSurveyLoggerGrid(CDC* dc, const CMultipleLoggerPrintData* loggers,
                                                   const SListGridFonts& fonts, int width)
{
    using namespace file_list_report_grids;
    if (loggers == nullptr)
        return nullptr;
    const CMeasurementCorrection* survey = loggers->GetProbeCalibration();
    // Null loggers are left out of the count just as the filling loop below skips them; otherwise
    // the grid would end with empty blocks.
    int present = 0;
    for (int i = 0; i < loggers->GetLoggerCount(); ++i)
        present += loggers->GetLogger(i) != nullptr ? 1 : 0;
    // Row 0 is the hidden heading, the survey's correction takes up to four rows and a logger
    // five: two loggers need 15 rows with a correction and 11 without.
    const int rows = 5 * present + 5 - (survey == nullptr ? 4 : 0);
    auto grid = std::make_unique<CReportGrid>(dc);
    grid->SetSize(rows, 3);
    grid->SetHeaderRowCount(1);
    grid->SetDrawFrame(0);
    grid->SetNormalFont(fonts.text);
    grid->SetBoldFont(fonts.title);
    grid->HideColumns(0, 0, 1);
    grid->HideRows(0, 0, 1);
    grid->SetColumnWidth(1, width / 2, 0);
    grid->SetColumnWidth(2, width / 2, 0);
    auto title = [&grid](int row, const CString& text) {
        grid->MergeCells(row, 1, row, 2);
        grid->SetCellText(row, 1, text, 0, kListCentredLine);
        grid->SetCellBold(row, 1, 1);
    };
    auto line = [&grid](int row, const CString& caption, const CString& value) {
        grid->SetCellText(row, 1, caption, 0, kListWrappedCentred);
        grid->SetCellText(row, 2, value, 0, kListWrappedCentred);
    };
    int block = 1;
    if (survey != nullptr) {
        title(1, ListText(kSurveyCorrectionCaption));
        const CMeasurementCorrectionProbes* probes =
            survey->GetCorrectionProbesCount() > 0 ? survey->GetCorrectionProbes(0) : nullptr;
        // Without a probe set its row is left out and the rows below move up: the first logger
        // block then starts at row 4 instead of 5.
        int fileRow = 2;
        if (probes != nullptr) {
            line(2, ListText(kSurveyProbeSetCaption), probes->m_strGroupText);
            fileRow = 3;
        }
        line(fileRow, ListText(kSurveyCorrectionCaption), FileNameOrNone(survey, kSurveyNoCorrectionFile));
        line(fileRow + 1, ListText(kSurveyProbeTypeCaption), probes != nullptr ? probes->m_strProbeType : CString());
        block = fileRow + 2;
    }
    // Counts the loggers printed, not their index: when logger 0 is null, logger 1 is headed as
    // number 1.
    int number = 0;
    for (int i = 0; i < loggers->GetLoggerCount(); ++i) {
        const CMultipleLoggerData* logger = loggers->GetLogger(i);
        if (logger == nullptr)
            continue;
        CString heading;
        // The loaded text is used as the format, so it must hold one integer placeholder such as
        // %d.
        heading.Format(ListText(kSurveyLoggerTitle, "Logger %d"), ++number);
        title(block, heading);
        line(block + 1, ListText(kSurveyLoggerType), CString(GetLoggerTypeName(logger->m_nLoggerType).c_str()));
        line(block + 2, ListText(kSurveyLoggerSerial), logger->m_strSerial);
        CString ranges;
        // Ranges are stored as pairs of first and last probe: 1, 4, 9, 12 prints as "#1 - #4, #9 -
        // #12". Testing p + 1 drops an unpaired last number and copes with an empty list.
        for (std::size_t p = 0; p + 1 < logger->m_probeRanges.size(); p += 2) {
            CString range;
            range.Format("#%d - #%d", static_cast<int>(logger->m_probeRanges[p]),
                         static_cast<int>(logger->m_probeRanges[p + 1]));
            ranges += (ranges.IsEmpty() ? "" : ", ") + range;
        }
        line(block + 3, ListText(kSurveyLoggerProbes), ranges);
        line(block + 4, ListText(kSurveyLoggerOffsets),
             FileNameOrNone(logger->GetMeasurementOffsets(), kSurveyLoggerNoOffsets));
        // Must equal the five rows a logger has in the row count above.
        block += 5;
    }
    // Rows grow to their wrapped texts.
    grid->SetColumnWidth(1, width / 2, 1);
    grid->SetColumnWidth(2, width / 2, 1);
    grid->SetFirstRow(0);
    grid->SetFirstColumn(0);
    grid->SetLastRow(rows - 1);
    grid->SetLastColumn(2);
    return grid;
}

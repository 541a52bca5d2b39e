/*
 * Lays out and fills a grid that shows, for a run and its overlays, the blocks of equal probe
 * types followed by rows for calibration, correction file, expiry and usage. InitialUpdate settles
 * the columns from the first correction and has to run before Refresh, which creates the rows and
 * records their numbers in m_rows. The fill methods then write only into recorded rows and hide
 * those without content. The corrections sit in a vector that the grid reaches through a pointer,
 * indexed by run part, and a changed entry becomes visible through UpdateLoggerRows. Clicks on a
 * file button leave the grid as a signal carrying the part number.
 */
#include "kalvix/logger/ui/correction_factor_grids.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/correction_expiry.h"
#include "kalvix/logger/logger_capacity.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/program_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/path_functions.h"

#include <algorithm>
#include <string>

namespace correction_factor_grids {

// The placeholders of the two block texts differ by one place: the logger name is %1 here, but %2
// in the next text, where the certificate number comes first.
constexpr UINT kBlockText = 2833;          // logger, probe count, type
constexpr UINT kCfgCertificateBlockText = 2832;   // certificate, logger, probe count, type
constexpr UINT kCfgChooseButtonText = 1278;
constexpr UINT kCfgClearButtonText = 892;
constexpr UINT kCfgUsageHeaderProbe = 2009;
constexpr UINT kCfgUsageHeaderIdentifier = 701;
constexpr UINT kCfgUsageHeaderTime = 2010;
constexpr UINT kCfgColumnWidthsList = 1486;
constexpr int kCfgCertificateLoggerType = 19;
constexpr UINT kProbeLabelText = 433;
constexpr UINT kCalibrationLabelText = 41210;
constexpr UINT kFileLabelText = 2392;
constexpr UINT kPlaceholderText = 2078;
constexpr UINT kNoCalibrationText = 1060;
constexpr UINT kUnnamedFileText = 2504;
constexpr UINT kExpiredText = 912;
constexpr UINT kFirstUseText = 1977;
constexpr UINT kUsageText = 1860;
constexpr int kBuiltInSensorType = 7;
constexpr COLORREF kExpiredColour = RGB(255, 0, 0);

CString GridText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

// The name without folder and extension, which is what HasDuplicateCorrectionFiles compares.
CString FileTitle(const CString& path)
{
    return RemoveFileExtension(GetFileNameFromPath(path));
}

// A block of probe 5 alone gives the probe label followed by 5; a block from 1 to 12 gives "1-12"
// without the label.
CString ProbeRange(const SProbeTypeBlock& block)
{
    CString text;
    if (block.first == block.last)
        text.Format("%s%d", GridText(kProbeLabelText).GetString(), block.first);
    else
        text.Format("%d-%d", block.first, block.last);
    return text;
}

}  // namespace correction_factor_grids

namespace correction_factor_grids {

// The blocks of the probes numbered first..last (all when last is 0).
std::vector<SProbeTypeBlock> ProbeBlocksInRange(CVekfile& run, int first, int last)
{
    std::vector<SProbeTypeBlock> blocks;
    const int count = run.GetProbeCount();
    for (int i = 0; i < count; ++i) {
        const CProbeResult* probe = run.GetProbeResult(i);
        // A skipped entry does not end a block by itself; the next probe still joins if its number
        // follows on.
        if (probe == nullptr || probe->GetProbeType() == kBuiltInSensorType)
            continue;
        const int number = probe->GetProbeNumber();
        if (last > 0 && (number < first || number > last))
            continue;
        const int code = GetThermocoupleTypeCode(probe->GetProbeType(), probe->GetMeasurementType());
        // A block grows only while the type code stays the same and the number is exactly one
        // higher. Probes 1, 2, 3 and 5 of one code give the blocks 1-3 and 5-5, because the gap
        // ends the first one.
        if (!blocks.empty() && blocks.back().thermocoupleCode == code && blocks.back().last + 1 == number) {
            blocks.back().last = number;
            continue;
        }
        blocks.push_back({probe->GetProbeType(), number, number, code});
    }
    return blocks;
}

bool CorrectionGridHasCertificates(const CVekfile& run)
{
    // The logger type alone is not enough. The test for a first certificate also ensures that the
    // certificate loop in Refresh runs at least once, as the run would get no rows otherwise.
    return run.GetLoggerType() == kCfgCertificateLoggerType && run.GetCalCertInfo(0) != nullptr;
}

COLORREF CorrectionGridLoggerColour(int part)
{
    // Parts count from 0 while the colours are asked for from 1, so the run itself gets logger
    // colour 1. Without configured colours a default CLoggerColors supplies them.
    const CGlobalOptions* options = GetProgramOptions();
    if (options != nullptr && options->GetLoggerColors() != nullptr)
        return options->GetLoggerColors()->GetLoggerColour(part + 1);
    return CLoggerColors().GetLoggerColour(part + 1);
}

}  // namespace correction_factor_grids

std::vector<SProbeTypeBlock> GetProbeTypeBlocks(CVekfile& run)
{
    // A last probe of 0 turns the range test off, so the blocks cover the whole run.
    return correction_factor_grids::ProbeBlocksInRange(run, 0, 0);
}

// Takes the first letter of each group's type and drops it if it is empty or equals the letter
// before. K, K, T becomes "K, T", but K, T, K stays "K, T, K", since only neighbours are compared.
CString GetCorrectionProbeTypeSummary(const CMeasurementCorrection& correction)
{
    CString summary;
    char previous = '\0';
    for (int i = 0; i < correction.GetCorrectionProbesCount(); ++i) {
        CString type = correction.GetCorrectionProbes(i)->m_strProbeType;
        type.Trim();
        if (type.IsEmpty() || type[0] == previous)
            continue;
        previous = type[0];
        if (!summary.IsEmpty())
            summary += ", ";
        summary += CString(std::string(1, previous).c_str());
    }
    return summary;
}

CMeasurementCorrectionGrid::CMeasurementCorrectionGrid(CVekfile* run, const CUnitsFormatter* units, int layout,
                                                       QWidget* parent)
    : CGXGrid(parent), m_run(run), m_units(units), m_nLayout(layout)
{
    // Read at construction because InitialUpdate derives the number of columns from it.
    if (const CGlobalOptions* options = GetProgramOptions())
        m_bUsageOption = options->GetStoreThermocoupleTotalInOffsets() != 0;
}

// Null stands for a missing vector, an index out of range or an empty entry; FillLoggerRows treats
// them alike and shows placeholders.
CMeasurementCorrection* CMeasurementCorrectionGrid::GetCorrection(int i) const
{
    if (m_corrections == nullptr || i < 0 || i >= static_cast<int>(m_corrections->size()))
        return nullptr;
    return (*m_corrections)[static_cast<size_t>(i)];
}

// On success the entry takes over the correction and the previous one is deleted, so pointers
// obtained earlier for this index must no longer be used. Null empties the entry. On false the
// caller keeps ownership. The rows are not touched here; UpdateLoggerRows shows the change.
bool CMeasurementCorrectionGrid::SetCorrection(int i, CMeasurementCorrection* correction)
{
    if (m_corrections == nullptr || i < 0 || i >= static_cast<int>(m_corrections->size()))
        return false;
    CMeasurementCorrection*& entry = (*m_corrections)[static_cast<size_t>(i)];
    // Storing the pointer that is already there must not delete it, or the entry would point to a
    // destroyed object.
    if (entry != correction)
        delete entry;
    entry = correction;
    return true;
}

bool CMeasurementCorrectionGrid::HasDuplicateCorrectionFiles() const
{
    if (m_corrections == nullptr)
        return false;
    for (size_t i = 0; i < m_corrections->size(); ++i)
        for (size_t j = i + 1; j < m_corrections->size(); ++j) {
            const CMeasurementCorrection* a = (*m_corrections)[i];
            const CMeasurementCorrection* b = (*m_corrections)[j];
            if (a != nullptr && b != nullptr &&
                correction_factor_grids::FileTitle(a->GetFilePath())
                        .CompareNoCase(correction_factor_grids::FileTitle(b->GetFilePath())) == 0)
                return true;
        }
    return false;
}

// Part 0 is the run itself and part n its overlay n - 1, so part 2 asks for overlay 1.
CVekfile* CMeasurementCorrectionGrid::GetRunPart(int part) const
{
    if (m_run == nullptr || part < 0)
        return nullptr;
    return part == 0 ? m_run : m_run->GetOverlay(part - 1);
}

void CMeasurementCorrectionGrid::InitialUpdate()
{
    using namespace correction_factor_grids;
    const CMeasurementCorrection* first = GetCorrection(0);
    // Usage per probe needs the option, one of two run types and a first correction that keeps
    // usage per group. The corrections therefore have to be in place before this call; the result
    // selects the column layout for all rows.
    m_bUsagePerProbe = m_bUsageOption && m_run != nullptr && (m_run->GetRunType() == 6 || m_run->GetRunType() == 7) &&
                       first != nullptr && first->m_nUsagePerGroup != 0;
    Initialize();
    const ROWCOL columns = m_bUsagePerProbe ? 5 : 4;
    SetColCount(columns);
    SetRowCount(0);
    // The width list holds both layouts one after the other: entries 0 to 3 for four columns and 4
    // to 8 for five. A missing or non-positive entry leaves the column at its present width.
    const int offset = m_bUsagePerProbe ? 4 : 0;
    for (ROWCOL col = 1; col <= columns; ++col) {
        int width = 0;
        if (GetResourceListInt(offset + static_cast<int>(col) - 1, kCfgColumnWidthsList, &width) && width > 0)
            SetColWidth(col, col, width);
    }
    EnableRowSizing(FALSE);
    EnableColSizing(FALSE);
    EnableCellSelection(FALSE);
    // The file rows name their file's whole path in a tooltip.
    EnableGridTooltips(TRUE);
    // Row and column 0 are the grid's own headers; the content starts at 1.
    HideRows(0, 0);
    HideCols(0, 0);
}

// Rebuilds the grid from nothing. m_rows is emptied together with the rows, because it holds row
// numbers that mean nothing after SetRowCount(0). The steps depend on each other: lay out the
// rows, disable the cells, enable the buttons again, then fill.
void CMeasurementCorrectionGrid::Refresh()
{
    using namespace correction_factor_grids;
    m_rows.clear();
    SetRowCount(0);
    if (m_run == nullptr)
        return;
    std::vector<CVekfile*> parts{m_run};
    for (int i = 0; i < m_run->GetOverlayCount(); ++i)
        if (CVekfile* overlay = m_run->GetOverlay(i))
            parts.push_back(overlay);
    const ROWCOL lastCol = GetButtonColumn();
    // The column that takes the values. FillLoggerRows and ShowClearedRows make the same choice,
    // and the three have to agree or the placeholders would not be overwritten.
    const ROWCOL textCol = m_bUsagePerProbe ? 3 : 2;
    auto addRow = [this]() {
        const ROWCOL row = static_cast<ROWCOL>(GetRowCount()) + 1;
        SetRowCount(row);
        return row;
    };
    // Writes one row per probe block. certificate is the index from 0, or -1 for a run shown
    // without certificates, and also selects the text; first and last limit the probe numbers.
    auto addBlocks = [&](CVekfile& run, int part, int certificate, int first, int last, bool firstOfPart) {
        std::vector<SProbeTypeBlock> blocks = ProbeBlocksInRange(run, first, last);
        // A range without probes still gets one row, so that the logger is named.
        if (blocks.empty())
            blocks.push_back({});
        for (const SProbeTypeBlock& block : blocks) {
            const ROWCOL row = addRow();
            CString text = GridText(certificate >= 0 ? kCfgCertificateBlockText : kBlockText);
            // Both ends belong to the block, so probes 5 to 8 give 8 - 5 + 1 = 4.
            const CString count(std::to_string(block.first > 0 ? block.last - block.first + 1 : 0).c_str());
            // A type name given for the part replaces the letter derived from the block's code, in
            // each block of that part.
            const CString named =
                part < static_cast<int>(m_types.size()) ? m_types[static_cast<size_t>(part)] : CString();
            const CString letter = named.IsEmpty() ? GetThermocoupleTypeLetter(block.thermocoupleCode) : named;
            if (certificate >= 0) {
                text.Replace("%1", CString(std::to_string(certificate + 1).c_str()));
                text.Replace("%2", run.GetLoggerName());
                text.Replace("%3", count);
                text.Replace("%4", letter);
            } else {
                text.Replace("%1", run.GetLoggerName());
                text.Replace("%2", count);
                text.Replace("%3", letter);
            }
            if (firstOfPart && parts.size() > 1)
                text = CString(std::to_string(part + 1).c_str()) + "  " + text;
            SetCoveredCellsRowCol(row, 1, row, textCol);
            SetValueRange(CGXRange(row, 1), text);
            if (firstOfPart && parts.size() > 1)
                SetStyleRange(CGXRange(row, 1), CGXStyle().SetInterior(CorrectionGridLoggerColour(part)));
            // Only the first row of a part carries the part number and the logger colour, and only
            // if there is more than one part; clearing the flag leaves the following blocks plain.
            firstOfPart = false;
            if (block.first > 0) {
                const COLORREF colour = CThermocoupleTypeColors::GetDefaultTypeColour(block.thermocoupleCode);
                CGXStyle marker;
                marker.SetInterior(colour);
                // A white marker would not stand out on a light cell, so it gets a black outline.
                if (colour == RGB(255, 255, 255))
                    marker.SetBorders(gxBorderAll, CGXPen(0, 1, RGB(0, 0, 0)));
                SetStyleRange(CGXRange(row, GetMarkerColumn()), marker);
                SetValueRange(CGXRange(row, lastCol), ProbeRange(block));
            }
        }
    };
    // Reserves the rows below the blocks and records their numbers. Expiry comes first among the
    // optional rows and usage last, because they are hidden as one range from expiry down.
    auto addLoggerRows = [&](const CVekfile& run, int part, int first, int last) {
        SLoggerRows rows;
        rows.part = part;
        rows.firstProbe = first;
        rows.lastProbe = last;
        rows.calibration = addRow();
        SetValueRange(CGXRange(rows.calibration, 1), GridText(kCalibrationLabelText));
        SetValueRange(CGXRange(rows.calibration, textCol), GridText(kPlaceholderText));
        rows.file = addRow();
        SetValueRange(CGXRange(rows.file, 1), GridText(kFileLabelText));
        SetValueRange(CGXRange(rows.file, textCol), GridText(kPlaceholderText));
        if (m_nAction != ShowOnly) {
            CGXStyle button;
            button.SetControl(GX_IDS_CTRL_PUSHBTN);
            button.SetChoiceList(GridText(m_nAction == ChooseFiles ? kCfgChooseButtonText : kCfgClearButtonText));
            button.SetEnabled(TRUE);
            SetStyleRange(CGXRange(rows.file, lastCol), button);
        }
        rows.expiry = addRow();
        SetCoveredCellsRowCol(rows.expiry, 1, rows.expiry, lastCol);
        if (m_bUsagePerProbe) {
            rows.usageHeader = addRow();
            SetValueRange(CGXRange(rows.usageHeader, 1), GridText(kCfgUsageHeaderProbe));
            SetValueRange(CGXRange(rows.usageHeader, 2), GridText(kCfgUsageHeaderIdentifier));
            CString time = GridText(kCfgUsageHeaderTime);
            time.Replace("%1", m_units != nullptr ? CString(TimeUnitLabel(*m_units).c_str()) : CString());
            SetValueRange(CGXRange(rows.usageHeader, 3), time);
            SetValueRange(CGXRange(rows.usageHeader, 4), GridText(kFirstUseText));
            // At least one row is reserved, so usageLast is set even for a run without probes. The
            // other methods take a non-zero usageLast as the sign of this layout when they hide
            // the range.
            const int probes = std::max(1, const_cast<CVekfile&>(run).GetProbeCount());
            for (int i = 0; i < probes; ++i)
                rows.usageLast = addRow();
            // The optional rows start hidden; FillLoggerRows shows those that have content.
            HideRows(rows.expiry, rows.usageLast);
        } else {
            rows.firstUse = addRow();
            rows.usage = addRow();
            HideRows(rows.expiry, rows.usage);
        }
        m_rows.push_back(rows);
    };
    for (size_t p = 0; p < parts.size(); ++p) {
        CVekfile* run = parts[p];
        const int part = static_cast<int>(p);
        if (CorrectionGridHasCertificates(*run)) {
            // The certificates share out the probe numbers in sequence: counts of 12 and 4 give
            // the ranges 1-12 and 13-16. A count of 0 is taken as 1, so that each certificate has
            // a range of its own.
            int first = 1;
            for (int c = 0; run->GetCalCertInfo(c) != nullptr; ++c) {
                const int probes = run->GetCalCertInfo(c)->GetNumberOfProbes();
                const int last = first + std::max(probes, 1) - 1;
                if (c > 0) {
                    // The button in this separator row is not recorded in m_rows, so
                    // GetButtonLogger answers -1 for it and a click sends no signal.
                    const ROWCOL separator = addRow();
                    SetStyleRange(CGXRange(separator, lastCol), CGXStyle().SetControl(GX_IDS_CTRL_PUSHBTN));
                }
                addBlocks(*run, part, c, first, last, c == 0);
                addLoggerRows(*run, part, first, last);
                first = last + 1;
            }
        } else {
            // The range 0, 0 stands for all probes. Recorded as lastProbe 0, it later tells
            // FillLoggerRows to describe the whole correction and not a single group.
            addBlocks(*run, part, -1, 0, 0, true);
            addLoggerRows(*run, part, 0, 0);
        }
        if (p + 1 < parts.size())
            addRow();
    }
    // Text only: no cell takes the focus or input, the push buttons (probe
    // ranges, choose and clear) stay pressable; an expiry warning keeps its
    // red (FillLoggerRows).
    EnableAllCells(FALSE);
    const ROWCOL buttons = GetButtonColumn();
    for (int row = 1; row <= GetRowCount(); ++row)
        if (LookupStyleRowCol(row, buttons).GetControl() == GX_IDS_CTRL_PUSHBTN)
            EnableCells(static_cast<DWORD>(row), static_cast<DWORD>(buttons), static_cast<DWORD>(row),
                        static_cast<DWORD>(buttons), TRUE);
    // Has to follow EnableAllCells, because FillLoggerRows enables the expiry row itself when
    // there is a warning and that would be undone.
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
        FillLoggerRows(i, GetCorrection(m_rows[static_cast<size_t>(i)].part));
    // The labels of the logger rows whole: the listed width was measured
    // for another font.
    GrowGridColumnsToText(this, 1, 1);
    SetReadOnly(TRUE);
}

// Finds the part whose file row was hit, or -1 for other cells and when no action is offered. With
// several certificates each file row of a logger gives the same part, since the correction belongs
// to the logger.
int CMeasurementCorrectionGrid::GetButtonLogger(ROWCOL row, ROWCOL col) const
{
    if (m_nAction == ShowOnly || col != GetButtonColumn())
        return -1;
    for (const SLoggerRows& rows : m_rows)
        if (rows.file == row)
            return rows.part;
    return -1;
}

BOOL CMeasurementCorrectionGrid::OnClickedButtonRowCol(ROWCOL row, ROWCOL col)
{
    const int logger = GetButtonLogger(row, col);
    if (logger >= 0)
        Q_EMIT FileButtonClicked(logger);
    return TRUE;
}

// Hidden rows do not count, so the result changes when expiry or usage rows appear or vanish and
// has to be asked for again after an update.
int CMeasurementCorrectionGrid::GetRowsHeight() const
{
    int height = 0;
    for (ROWCOL row = 1; row <= static_cast<ROWCOL>(GetRowCount()); ++row)
        if (!IsRowHidden(row))
            height += GetRowHeight(row);
    return height;
}

int CMeasurementCorrectionGrid::GetColumnsWidth() const
{
    int width = 0;
    for (ROWCOL col = 1; col <= static_cast<ROWCOL>(GetColCount()); ++col)
        width += GetColWidth(col);
    return width;
}

// The index is a position in m_rows and not a part number, and it must be valid; UpdateLoggerRows
// passes only positions from its own loop.
void CMeasurementCorrectionGrid::ShowClearedRows(int index)
{
    using namespace correction_factor_grids;
    const SLoggerRows& rows = m_rows[static_cast<size_t>(index)];
    const ROWCOL textCol = m_bUsagePerProbe ? 3 : 2;
    const ROWCOL lastCol = GetButtonColumn();
    for (const ROWCOL row : {rows.calibration, rows.file}) {
        SetValueRange(CGXRange(row, textCol), GridText(kNoCalibrationText));
        SetStyleRange(CGXRange(row, textCol), CGXStyle().SetUserAttribute(GX_IDS_UA_TOOLTIPTEXT, GridText(kNoCalibrationText)));
    }
    // The button becomes a plain cell, and the value cell then spreads over its column, so the
    // cleared file cannot be cleared a second time.
    SetStyleRange(CGXRange(rows.file, lastCol), CGXStyle().SetControl(GX_IDS_CTRL_STATIC).SetChoiceList(CString()));
    SetCoveredCellsRowCol(rows.file, textCol, rows.file, lastCol);
    HideRows(rows.expiry, rows.usageLast != 0 ? rows.usageLast : rows.usage);
}

// Goes through all entries instead of stopping at the first match, because a part with several
// certificates has one entry for each. When clearing, the rows change without a look at the stored
// correction.
void CMeasurementCorrectionGrid::UpdateLoggerRows(int logger)
{
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        if (m_rows[static_cast<size_t>(i)].part != logger)
            continue;
        if (m_nAction == ClearFiles) {
            ShowClearedRows(i);
            continue;
        }
        CMeasurementCorrection* correction = GetCorrection(logger);
        if (correction != nullptr && m_nLayout == 1)
            if (const CVekfile* run = GetRunPart(logger)) {
                // Moves the correction onto the probe numbers of the run, changing the correction
                // object itself. With a lowest probe of 1 and a smallest run probe of 13, each
                // group moves by 12. Once both agree nothing is moved, and a number of 0 or less
                // on either side prevents the shift.
                const int lowest = static_cast<int>(correction->GetLowestProbe());
                const int target = run->GetSmallestProbeNumber(false);
                if (lowest > 0 && target > 0 && lowest != target)
                    for (int g = 0; g < correction->GetCorrectionProbesCount(); ++g)
                        correction->GetCorrectionProbes(g)->OffsetProbeNumbers(target - lowest);
            }
        FillLoggerRows(i, correction);
    }
    Redraw();
}

// Writes one entry of m_rows from a correction. Null or a correction without groups puts the
// placeholders back and hides the optional rows, so the code below can rely on group 0.
void CMeasurementCorrectionGrid::FillLoggerRows(int index, const CMeasurementCorrection* correction)
{
    using namespace correction_factor_grids;
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return;
    const SLoggerRows& rows = m_rows[static_cast<size_t>(index)];
    const ROWCOL textCol = m_bUsagePerProbe ? 3 : 2;
    if (correction == nullptr || correction->GetCorrectionProbesCount() == 0) {
        SetValueRange(CGXRange(rows.calibration, textCol), GridText(kPlaceholderText));
        SetValueRange(CGXRange(rows.file, textCol), GridText(kPlaceholderText));
        HideRows(rows.expiry, rows.usageLast != 0 ? rows.usageLast : rows.usage);
        return;
    }
    // A logger correction of a run with certificates: the group of the
    // certificate's probes, named after its source file.
    int group = 0;
    bool ownFile = true;
    if (m_nLayout == 1 && rows.lastProbe > 0) {
        // On success group holds the index of the group that covers the certificate's probes. If
        // none does, the rows keep what they show.
        if (!correction->FindCorrectionProbesForProbeRange(static_cast<unsigned>(rows.firstProbe),
                                                           static_cast<unsigned>(rows.lastProbe), group))
            return;
        ownFile = false;
    }
    const CMeasurementCorrectionProbes* probes = correction->GetCorrectionProbes(group);
    SetValueRange(CGXRange(rows.calibration, textCol),
                  probes->m_strLoggerText.IsEmpty() ? GridText(kNoCalibrationText) : probes->m_strLoggerText);
    const CString path = ownFile ? correction->GetFilePath() : correction->GetSourceName(probes->m_nSourceIndex);
    // The file's whole name, wrapped where the column ends; its folder in
    // the tooltip.
    CString file = GetFileNameFromPath(path);
    if (file.IsEmpty())
        file = GridText(kUnnamedFileText);
    // The summary covers the types of the whole correction, so it is left out where the row
    // describes only the group of one certificate.
    const CString summary = ownFile ? GetCorrectionProbeTypeSummary(*correction) : CString();
    if (!summary.IsEmpty())
        file += ", " + summary;
    SetValueRange(CGXRange(rows.file, textCol), file);
    SetStyleRange(CGXRange(rows.file, textCol),
                  CGXStyle()
                      .SetWrapText(TRUE)
                      .SetUserAttribute(GX_IDS_UA_TOOLTIPTEXT, path.IsEmpty() ? GridText(kUnnamedFileText) : path));
    // Comes after the text and the wrapping are set, because the height depends on both.
    GrowRowHeightToFitText(rows.file);

    // Expiry is judged against the start of this part's run and not against today, so an old run
    // keeps its result whenever it is opened.
    const CVekfile* run = GetRunPart(rows.part);
    const COleDateTime start = run != nullptr ? run->GetStartDateTime() : COleDateTime(0.0);
    const bool expired = IsCorrectionExpired(probes->m_expiryDate, start);
    if (expired) {
        CString text = GridText(kExpiredText);
        text.Replace("%1", m_units != nullptr ? CString(m_units->FormatDate(probes->m_expiryDate).c_str())
                                              : probes->m_expiryDate.Format("%x"));
        SetValueRange(CGXRange(rows.expiry, 1), text);
        SetStyleRange(CGXRange(rows.expiry, 1, rows.expiry, GetButtonColumn()),
                      CGXStyle().SetTextColor(kExpiredColour));
    }
    // Set in both directions, so that a valid correction hides the warning left by an expired one.
    // The cells are enabled under the same condition.
    HideRows(rows.expiry, rows.expiry, expired ? FALSE : TRUE);
    EnableCells(static_cast<DWORD>(rows.expiry), DWORD{1}, static_cast<DWORD>(rows.expiry),
                static_cast<DWORD>(GetButtonColumn()), expired ? TRUE : FALSE);
    FillUsageRows(rows, correction, run);
}

// correction must not be null, which FillLoggerRows has ensured; run may be null, and then the
// usage rows per probe stay hidden.
void CMeasurementCorrectionGrid::FillUsageRows(const SLoggerRows& rows, const CMeasurementCorrection* correction,
                                               const CVekfile* run)
{
    using namespace correction_factor_grids;
    // A use count of 3 adds " [3]" after the time; a count of 0 adds nothing.
    const auto usageText = [this](const CMilliseconds& time, int count) {
        CString usage = m_units != nullptr ? CString(m_units->FormatTime(time.GetMilliseconds()).c_str()) : CString();
        if (count > 0) {
            CString suffix;
            suffix.Format(" [%d]", count);
            usage += suffix;
        }
        return usage;
    };
    const auto dateText = [this](const COleDateTime& date) {
        // COleDateTime regards 0.0 as a valid date, but here it means that no first use was
        // recorded and gives an empty text.
        const bool set = date.GetStatus() == COleDateTime::valid && date.m_dt != 0.0;
        return set && m_units != nullptr ? CString(m_units->FormatDate(date).c_str()) : CString();
    };
    if (m_bUsagePerProbe) {
        // Everything is hidden first and shown again row by row, so no row of a previous
        // correction with more probes remains visible.
        HideRows(rows.usageHeader, rows.usageLast);
        if (!m_bUsageOption || run == nullptr)
            return;
        ROWCOL row = rows.usageHeader;
        int shown = 0;
        // Group g is paired with probe result g and shown only if its first probe number is that
        // of the probe. The test against usageLast keeps the loop within the reserved rows: with
        // the header in row 10 and three probes it fills rows 11 to 13 at most.
        for (int g = 0; g < correction->GetCorrectionProbesCount() && row < rows.usageLast; ++g) {
            const CMeasurementCorrectionProbes* probes = correction->GetCorrectionProbes(g);
            const CProbeResult* probe = const_cast<CVekfile*>(run)->GetProbeResult(g);
            if (probes->GetProbeCount() == 0 || probe == nullptr ||
                static_cast<int>(probes->GetProbe(0)) != probe->GetProbeNumber())
                continue;
            // The row advances only for a matching group, so skipped ones leave no gaps.
            ++row;
            ++shown;
            CString number;
            number.Format("%d", probe->GetProbeNumber());
            SetValueRange(CGXRange(row, 1), number);
            SetValueRange(CGXRange(row, 2), probes->m_strProbeIdentifier);
            // The time cell needs both a count and a time; the identifier is written regardless.
            const bool used = probes->m_nUseCount > 0 && probes->m_usageTime.GetMilliseconds() != 0;
            SetValueRange(CGXRange(row, 3), used ? usageText(probes->m_usageTime, probes->m_nUseCount) : CString());
            SetValueRange(CGXRange(row, 4), dateText(probes->m_firstUseDate));
            HideRows(row, row, FALSE);
        }
        if (shown > 0)
            HideRows(rows.usageHeader, rows.usageHeader, FALSE);
        return;
    }
    // In this layout the figures are those of the whole correction and the time alone decides:
    // without any time both rows are hidden, even if a use count exists.
    const bool used = m_bUsageOption && correction->m_usageTime.GetMilliseconds() != 0;
    if (used) {
        SetValueRange(CGXRange(rows.firstUse, 1), GridText(kFirstUseText) + " " + dateText(correction->m_firstUseDate));
        CString label = GridText(kUsageText);
        if (m_units != nullptr)
            label += CString(" (") + CString(TimeUnitLabel(*m_units).c_str()) + ")";
        SetValueRange(CGXRange(rows.usage, 1), label);
        SetValueRange(CGXRange(rows.usage, 2), usageText(correction->m_usageTime, correction->m_nUseCount));
    }
    HideRows(rows.firstUse, rows.usage, used ? FALSE : TRUE);
}

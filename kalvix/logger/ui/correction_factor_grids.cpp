#include "kalvix/logger/ui/correction_factor_grids.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/correction_expiry.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/program_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/path_functions.h"

#include <string>

namespace correction_factor_grids {

constexpr UINT kBlockText = 2833;          // logger, probe count, type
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

CString FileTitle(const CString& path)
{
    return RemoveFileExtension(GetFileNameFromPath(path));
}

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

std::vector<SProbeTypeBlock> GetProbeTypeBlocks(CVekfile& run)
{
    std::vector<SProbeTypeBlock> blocks;
    const int count = run.GetProbeCount();
    for (int i = 0; i < count; ++i) {
        const CProbeResult* probe = run.GetProbeResult(i);
        if (probe == nullptr || probe->GetProbeType() == correction_factor_grids::kBuiltInSensorType)
            continue;
        const int number = probe->GetProbeNumber();
        if (!blocks.empty() && blocks.back().probeType == probe->GetProbeType() && blocks.back().last + 1 == number) {
            blocks.back().last = number;
            continue;
        }
        blocks.push_back({probe->GetProbeType(), number, number});
    }
    return blocks;
}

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
    if (const CGlobalOptions* options = GetProgramOptions())
        m_bUsageOption = options->GetStoreThermocoupleTotalInOffsets() != 0;
}

CMeasurementCorrection* CMeasurementCorrectionGrid::GetCorrection(int i) const
{
    if (m_corrections == nullptr || i < 0 || i >= static_cast<int>(m_corrections->size()))
        return nullptr;
    return (*m_corrections)[static_cast<size_t>(i)];
}

bool CMeasurementCorrectionGrid::SetCorrection(int i, CMeasurementCorrection* correction)
{
    if (m_corrections == nullptr || i < 0 || i >= static_cast<int>(m_corrections->size()))
        return false;
    CMeasurementCorrection*& entry = (*m_corrections)[static_cast<size_t>(i)];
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

void CMeasurementCorrectionGrid::InitialUpdate()
{
    Initialize();
    SetColCount(4);
    SetRowCount(0);
    EnableRowSizing(FALSE);
    EnableColSizing(FALSE);
    EnableCellSelection(FALSE);
    HideRows(0, 0);
    HideCols(0, 0);
}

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
    auto addRow = [this]() {
        const ROWCOL row = static_cast<ROWCOL>(GetRowCount()) + 1;
        SetRowCount(row);
        return row;
    };
    for (size_t part = 0; part < parts.size(); ++part) {
        CVekfile* run = parts[part];
        std::vector<SProbeTypeBlock> blocks = GetProbeTypeBlocks(*run);
        if (blocks.empty())
            blocks.push_back({});
        for (const SProbeTypeBlock& block : blocks) {
            const ROWCOL row = addRow();
            CString text = GridText(kBlockText);
            text.Replace("%1", run->GetLoggerName());
            text.Replace("%2", CString(std::to_string(block.first > 0 ? block.last - block.first + 1 : 0).c_str()));
            text.Replace("%3", GetThermocoupleTypeLetter(block.probeType));
            SetValueRange(CGXRange(row, 1), text);
            if (block.first > 0)
                SetValueRange(CGXRange(row, 4), ProbeRange(block));
        }
        SLoggerRows rows;
        rows.calibration = addRow();
        SetValueRange(CGXRange(rows.calibration, 1), GridText(kCalibrationLabelText));
        SetValueRange(CGXRange(rows.calibration, 2), GridText(kPlaceholderText));
        rows.file = addRow();
        SetValueRange(CGXRange(rows.file, 1), GridText(kFileLabelText));
        SetValueRange(CGXRange(rows.file, 2), GridText(kPlaceholderText));
        rows.expiry = addRow();
        rows.firstUse = addRow();
        rows.usage = addRow();
        HideRows(rows.expiry, rows.usage);
        m_rows.push_back(rows);
        if (part + 1 < parts.size())
            addRow();
        FillLoggerRows(static_cast<int>(part), GetCorrection(static_cast<int>(part)));
    }
    SetReadOnly(TRUE);
}

void CMeasurementCorrectionGrid::FillLoggerRows(int logger, const CMeasurementCorrection* correction)
{
    using namespace correction_factor_grids;
    if (logger < 0 || logger >= static_cast<int>(m_rows.size()) || correction == nullptr ||
        correction->GetCorrectionProbesCount() == 0)
        return;
    const SLoggerRows& rows = m_rows[static_cast<size_t>(logger)];
    const CMeasurementCorrectionProbes* first = correction->GetCorrectionProbes(0);
    SetValueRange(CGXRange(rows.calibration, 2),
                  first->m_strLoggerText.IsEmpty() ? GridText(kNoCalibrationText) : first->m_strLoggerText);
    CString file = FileTitle(correction->GetFilePath());
    if (file.IsEmpty())
        file = GridText(kUnnamedFileText);
    const CString summary = GetCorrectionProbeTypeSummary(*correction);
    if (!summary.IsEmpty())
        file += ", " + summary;
    SetValueRange(CGXRange(rows.file, 2), file);

    CVekfile* run = logger == 0 ? m_run : m_run->GetOverlay(logger - 1);
    const COleDateTime start = run != nullptr ? run->GetStartDateTime() : COleDateTime(0.0);
    const bool expired = IsCorrectionExpired(first->m_expiryDate, start);
    if (expired) {
        CString text = GridText(kExpiredText);
        text.Replace("%1", m_units != nullptr ? CString(m_units->FormatDate(first->m_expiryDate).c_str())
                                              : first->m_expiryDate.Format("%x"));
        SetValueRange(CGXRange(rows.expiry, 1), text);
        SetStyleRange(CGXRange(rows.expiry, 1, rows.expiry, 4), CGXStyle().SetTextColor(kExpiredColour));
    }
    HideRows(rows.expiry, rows.expiry, expired ? FALSE : TRUE);

    const bool used = m_bUsageOption && correction->m_usageTime.GetMilliseconds() != 0;
    if (used) {
        SetValueRange(CGXRange(rows.firstUse, 1), GridText(kFirstUseText));
        if (m_units != nullptr)
            SetValueRange(CGXRange(rows.firstUse, 2), CString(m_units->FormatDate(correction->m_firstUseDate).c_str()));
        SetValueRange(CGXRange(rows.usage, 1), GridText(kUsageText));
        CString usage = m_units != nullptr ? CString(m_units->FormatTime(correction->m_usageTime.GetMilliseconds()).c_str())
                                           : CString();
        if (correction->m_nUseCount > 0) {
            CString count;
            count.Format(" [%d]", correction->m_nUseCount);
            usage += count;
        }
        SetValueRange(CGXRange(rows.usage, 2), usage);
    }
    HideRows(rows.firstUse, rows.usage, used ? FALSE : TRUE);
}

#include "kalvix/spc/ui/spc_limits_grid.h"

#include "kalvix/controls/ui/grid_text_measure.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/spc/spc_selections.h"
#include "kalvix/spc/ui/spc_wizard_pages.h"
#include "platform/ui/message_box.h"

#include <cmath>

namespace spc_limits_grid {
constexpr UINT kOneSetRowTexts[3] = {702, 707, 705};
constexpr UINT kTwoSetRowTexts[5] = {709, 711, 707, 713, 715};
constexpr UINT kTwoSetDisorderTexts[4] = {767, 769, 773, 775};
constexpr UINT kOneSetDisorderTexts[2] = {777, 779};
constexpr UINT kColumnWidthList = 766;
constexpr double kNotSetBound = kUnsetValue;

CString LimitsText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

constexpr UINT kZavTemperatureHeader = 24060;
constexpr UINT kZavTimeHeader = 33479;
constexpr UINT kZavColumnDisorder[2] = {1334, 1336};
constexpr int kZavHeaderHeight = 40;
// Room beside the widest limit name.
constexpr int kLimitNameMargin = 30;

// A format of one %s filled with the text.
CString FormatLimitsHeader(UINT id, const std::string& text)
{
    QString format = QString::fromUtf8(LimitsText(id).GetString());
    format.replace(QStringLiteral("%s"), QString::fromStdString(text));
    return CString(format.toUtf8().constData());
}

bool IsSlopeKind(int kind)
{
    return kind == 3 || kind == 4;
}
} // namespace spc_limits_grid

CSPCLimitsGrid::CSPCLimitsGrid(QWidget* parent) : CGXGrid(parent) {}

void CSPCLimitsGrid::SetInitialValue(int index, double value)
{
    if (index >= 0 && index < static_cast<int>(m_initialOneSet.size()))
        m_initialOneSet[static_cast<size_t>(index)] = value;
}

void CSPCLimitsGrid::SetInitialValueTwoSets(int index, double value)
{
    if (index >= 0 && index < static_cast<int>(m_initialTwoSets.size()))
        m_initialTwoSets[static_cast<size_t>(index)] = value;
}

std::vector<double> CSPCLimitsGrid::DefaultValues(int valueKind, bool twoSets)
{
    std::vector<double> five;
    switch (valueKind) {
    case 0: five = {140, 120, 100, 80, 60}; break;
    case 1: five = {20, 10, 0, 0, 0}; break;
    case 2: five = {3600000, 2400000, 1800000, 1200000, 600000}; break;
    case 3:
    case 4: five = {0.015, 0.01, 0.005, 0.003, 0.001}; break;
    case 5: five = {0.01, 0.008, 0.004, 0.002, 0.001}; break;
    case 6: five = {2000, 1800, 1500, 1300, 1000}; break;
    case 7:
    case 8: five = {200, 150, 100, 75, 50}; break;
    default: five = {20000, 15000, 10000, 7500, 5000}; break;
    }
    if (twoSets)
        return five;
    return {five[1], five[2], five[3]};
}

double CSPCLimitsGrid::GetValueUpperBound() const
{
    if (m_pUnits == nullptr)
        return spc_limits_grid::kNotSetBound;
    if (m_nValueKind == 7)
        return 1e4;
    if (m_nValueKind == 8 || m_nValueKind == 9)
        return 1e6;
    return spc_limits_grid::kNotSetBound;
}

CString CSPCLimitsGrid::GetUnitSuffix(int valueKind) const
{
    if (m_pUnits == nullptr || valueKind == 7 || valueKind == 8)
        return CString();
    return CString((" (" + GetSelectionValueKindUnit(*m_pUnits, valueKind) + ")").c_str());
}

CString CSPCLimitsGrid::FormatForCell(double value, bool round) const
{
    const CUnitsFormatter& units = *m_pUnits;
    if (m_nValueKind == 2) {
        auto milliseconds = static_cast<std::int64_t>(std::llround(value));
        if (round && milliseconds > 999)
            milliseconds = (milliseconds + 500) / 1000 * 1000;
        return CString(units.FormatTime(milliseconds).c_str());
    }
    double shown = value;
    int decimals = 0;
    if (m_nValueKind == 0 || m_nValueKind == 1) {
        shown = CSPCWizSelectLimits::ToDisplay(m_nValueKind, value, &units);
        decimals = round ? 0 : std::max(0, units.GetTemperatureDecimals());
        if (round)
            shown = std::round(shown);
    } else if (spc_limits_grid::IsSlopeKind(m_nValueKind)) {
        shown = units.ConvertSlopeForDisplay(value, false, 0, false, 0);
        if (m_nValueKind == 4 && shown > 0)
            shown = -shown;
        decimals = 2;
        // Slopes per minute and per hour read whole.
        if (round && (units.GetSlopeTimeBase() == 2 || units.GetSlopeTimeBase() == 3))
            shown = std::round(shown);
    } else if (m_nValueKind == 9) {
        decimals = 2;
    }
    return CString(QString::number(shown, 'f', decimals).toUtf8().constData());
}

void CSPCLimitsGrid::SetUpGrid(bool round)
{
    using namespace spc_limits_grid;
    if (m_pUnits == nullptr)
        return;
    const BOOL locked = LockUpdate(TRUE);
    if (GetRowCount() > 0)
        DeleteRows(1, static_cast<ROWCOL>(GetRowCount()));
    const int rows = RowCount();
    SetRowCount(static_cast<ROWCOL>(rows));
    SetColCount(1);
    EnableHeaders(TRUE, FALSE);
    int width0 = 0;
    int width1 = 0;
    GetResourceListInt(0, kColumnWidthList, &width0);
    if (!GetResourceListInt(1, kColumnWidthList, &width1))
        width1 = width0;
    if (width1 > 0)
        SetColWidth(1, 1, width1);
    const std::vector<double>& initial = m_bTwoSets ? m_initialTwoSets : m_initialOneSet;
    const std::vector<double> values =
        static_cast<int>(initial.size()) >= rows ? initial : DefaultValues(m_nValueKind, m_bTwoSets != 0);
    const CString suffix = GetUnitSuffix(m_nValueKind);
    for (int row = 1; row <= rows; ++row) {
        const UINT textId = m_bTwoSets ? kTwoSetRowTexts[row - 1] : kOneSetRowTexts[row - 1];
        SetValueRange(CGXRange(static_cast<ROWCOL>(row), 0), LimitsText(textId) + suffix);
        SetValueRange(CGXRange(static_cast<ROWCOL>(row), 1), FormatForCell(values[static_cast<size_t>(row - 1)], round));
    }
    // The limit names show whole, with their units.
    SetColWidth(0, 0, CalcGridColumnTextWidth(this, 0) + kLimitNameMargin);
    EnableRowSizing(FALSE);
    EnableColSizing(FALSE);
    LockUpdate(locked);
    Redraw();
}

bool CSPCLimitsGrid::ReadCell(int row, double& value) const
{
    const CUnitsFormatter& units = *m_pUnits;
    const std::string text = GetCellText(row, 1).GetString();
    if (m_nValueKind == 2) {
        std::int64_t milliseconds = 0;
        if (!units.ParseTimeText(text, milliseconds, true, 0))
            return false;
        value = static_cast<double>(milliseconds);
        return true;
    }
    double shown = 0;
    if (!units.ParseDouble(text, shown))
        return false;
    if (m_nValueKind == 0 || m_nValueKind == 1)
        value = CSPCWizSelectLimits::FromDisplay(m_nValueKind, shown, &units);
    else if (spc_limits_grid::IsSlopeKind(m_nValueKind))
        value = units.ConvertSlopeFromDisplay(m_nValueKind == 4 && shown > 0 ? -shown : shown, false, 0);
    else if (m_nValueKind == 9)
        value = shown * 60000.0;
    else
        value = shown;
    return true;
}

void CSPCLimitsGrid::ReadValues()
{
    TransferCurrentCell();
    m_results.clear();
    if (m_pUnits == nullptr)
        return;
    for (int row = 1; row <= std::min(RowCount(), GetRowCount()); ++row) {
        double value = 0;
        if (!ReadCell(row, value)) {
            m_results.clear();
            return;
        }
        m_results.push_back(value);
    }
}

int CSPCLimitsGrid::FindValueDisorder() const
{
    const int rows = RowCount();
    if (static_cast<int>(m_results.size()) < rows)
        return -2;
    double limits[5];
    for (int i = 0; i < 5; ++i) {
        // One set sits in the outer and target slots.
        const int from = m_bTwoSets ? i : (i == 0 ? 0 : i == 4 ? 2 : i == 2 ? 1 : 0);
        const double value = m_results[static_cast<size_t>(from)];
        limits[i] = m_nValueKind == 4 ? std::fabs(value) : value;
    }
    if (!m_bTwoSets) {
        limits[1] = limits[0];
        limits[3] = limits[4];
    }
    return CSPCWizSelectLimits::FindDisorder(limits, !m_bTwoSets);
}

bool CSPCLimitsGrid::ValidateValues()
{
    using namespace spc_limits_grid;
    const int pair = FindValueDisorder();
    if (pair == -2)
        return false;
    if (pair < 0)
        return true;
    AfxMessageBox(LimitsText(m_bTwoSets ? kTwoSetDisorderTexts[pair] : kOneSetDisorderTexts[pair]),
                  MB_OK | MB_ICONEXCLAMATION);
    return false;
}

double CSPCLimitsGrid::GetValue(int index) const
{
    return index >= 0 && index < static_cast<int>(m_results.size()) ? m_results[static_cast<size_t>(index)] : 0.0;
}

// ---------------------------------------------------------------- ZAV

CSPCLimitsGridZAV::CSPCLimitsGridZAV(QWidget* parent) : CGXGrid(parent) {}

void CSPCLimitsGridZAV::SetInitialTemperature(int index, double value)
{
    if (index >= 0 && index < static_cast<int>(m_initialTemperatures.size()))
        m_initialTemperatures[static_cast<size_t>(index)] = value;
}

void CSPCLimitsGridZAV::SetInitialTime(int index, double value)
{
    if (index >= 0 && index < static_cast<int>(m_initialTimes.size()))
        m_initialTimes[static_cast<size_t>(index)] = value;
}

void CSPCLimitsGridZAV::SetUpGrid(bool round)
{
    using namespace spc_limits_grid;
    if (m_pUnits == nullptr)
        return;
    const CUnitsFormatter& units = *m_pUnits;
    const BOOL locked = LockUpdate(TRUE);
    if (GetRowCount() > 0)
        DeleteRows(1, static_cast<ROWCOL>(GetRowCount()));
    SetRowCount(5);
    SetColCount(2);
    EnableHeaders(TRUE, TRUE);
    SetRowHeight(0, kZavHeaderHeight);
    const std::string unit = units.GetTemperatureUnitText();
    SetValueRange(CGXRange(0, 0), CString());
    SetValueRange(CGXRange(0, 1), FormatLimitsHeader(kZavTemperatureHeader, unit));
    SetValueRange(CGXRange(0, 2),
                  FormatLimitsHeader(kZavTimeHeader, units.FormatTemperature(m_referenceTemperature) + unit));
    int width = 0;
    if (GetResourceListInt(3, kColumnWidthList, &width) || GetResourceListInt(0, kColumnWidthList, &width))
        SetColWidth(1, 2, width);
    const int decimals = round ? 0 : std::max(0, units.GetTemperatureDecimals());
    for (int row = 1; row <= 5; ++row) {
        const size_t index = static_cast<size_t>(row - 1);
        SetValueRange(CGXRange(static_cast<ROWCOL>(row), 0), LimitsText(kTwoSetRowTexts[row - 1]));
        double shown = units.ConvertTemperatureForDisplay(
            index < m_initialTemperatures.size() ? m_initialTemperatures[index] : 0.0);
        if (round)
            shown = std::round(shown);
        SetValueRange(CGXRange(static_cast<ROWCOL>(row), 1),
                      CString(QString::number(shown, 'f', decimals).toUtf8().constData()));
        auto milliseconds =
            static_cast<std::int64_t>(std::llround(index < m_initialTimes.size() ? m_initialTimes[index] : 0.0));
        if (round && milliseconds > 999)
            milliseconds = (milliseconds + 500) / 1000 * 1000;
        SetValueRange(CGXRange(static_cast<ROWCOL>(row), 2), CString(units.FormatTime(milliseconds).c_str()));
    }
    SetColWidth(0, 0, CalcGridColumnTextWidth(this, 0) + kLimitNameMargin);
    EnableRowSizing(FALSE);
    EnableColSizing(FALSE);
    LockUpdate(locked);
    Redraw();
}

void CSPCLimitsGridZAV::ReadValues()
{
    TransferCurrentCell();
    m_resultTemperatures.clear();
    m_resultTimes.clear();
    if (m_pUnits == nullptr || GetRowCount() < 5)
        return;
    std::vector<double> temperatures, times;
    for (int row = 1; row <= 5; ++row) {
        double shown = 0;
        std::int64_t milliseconds = 0;
        if (!m_pUnits->ParseDouble(GetCellText(row, 1).GetString(), shown)
            || !m_pUnits->ParseTimeText(GetCellText(row, 2).GetString(), milliseconds, true, 0))
            return;
        temperatures.push_back(m_pUnits->ConvertTemperatureFromDisplay(shown));
        times.push_back(static_cast<double>(milliseconds));
    }
    m_resultTemperatures = std::move(temperatures);
    m_resultTimes = std::move(times);
}

std::pair<int, int> CSPCLimitsGridZAV::FindDisorder() const
{
    if (m_resultTemperatures.size() < 5 || m_resultTimes.size() < 5)
        return {-2, -2};
    for (int column = 0; column < 2; ++column) {
        const std::vector<double>& values = column == 0 ? m_resultTemperatures : m_resultTimes;
        for (int pair = 0; pair < 4; ++pair)
            if (values[static_cast<size_t>(pair) + 1] > values[static_cast<size_t>(pair)])
                return {column, pair};
    }
    return {-1, -1};
}

bool CSPCLimitsGridZAV::ValidateValues()
{
    using namespace spc_limits_grid;
    const std::pair<int, int> disorder = FindDisorder();
    if (disorder.first == -2)
        return false;
    if (disorder.first < 0)
        return true;
    AfxMessageBox(LimitsText(kZavColumnDisorder[disorder.first]) + LimitsText(kTwoSetDisorderTexts[disorder.second]),
                  MB_OK | MB_ICONEXCLAMATION);
    setFocus();
    SetCurrentCell(static_cast<ROWCOL>(disorder.second + 2), static_cast<ROWCOL>(disorder.first + 1));
    return false;
}

double CSPCLimitsGridZAV::GetTemperature(int index) const
{
    return index >= 0 && index < static_cast<int>(m_resultTemperatures.size())
               ? m_resultTemperatures[static_cast<size_t>(index)]
               : 0.0;
}

double CSPCLimitsGridZAV::GetTime(int index) const
{
    return index >= 0 && index < static_cast<int>(m_resultTimes.size()) ? m_resultTimes[static_cast<size_t>(index)]
                                                                         : 0.0;
}

#include "kalvix/comms/ui/logger_statistics_dlg.h"

#include "grid/grid.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_statistics.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace logger_statistics_dlg {

CString Temperature(const CUnitsFormatter* units, const CDegreesC& value)
{
    if (!units)
        return CString(std::to_string(value.GetValue(0)));
    return CString(units->FormatDegreesC(value) + " " + units->GetTemperatureUnitText());
}

CString Duration(const CUnitsFormatter* units, const CMilliseconds& value)
{
    return units ? CString(units->FormatTime(value)) : CString(std::to_string(value.GetMilliseconds()));
}

}  // namespace logger_statistics_dlg

CLoggerStatisticsDlg::CLoggerStatisticsDlg(const CLoggerStatistics& statistics, const CUnitsFormatter* units,
                                           QWidget* parent)
    : CDialog(IDD, parent), m_statistics(statistics), m_units(units)
{
    setWindowTitle(QStringLiteral("Logger Statistics"));
    auto* layout = new QVBoxLayout(this);
    m_grid = new CGXGrid(this);
    AddControl(m_grid, IDC_GRID);
    layout->addWidget(m_grid, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    resize(480, 420);
}

BOOL CLoggerStatisticsDlg::OnInitDialog()
{
    using namespace logger_statistics_dlg;
    CDialog::OnInitDialog();
    m_grid->Initialize();
    m_grid->SetRowCount(kRows);
    m_grid->SetColCount(3);
    m_grid->SetValueRange(CGXRange(0, 1), CString("Period 1"));
    m_grid->SetValueRange(CGXRange(0, 2), CString("Period 2"));
    m_grid->SetValueRange(CGXRange(0, 3), CString("Total"));
    m_grid->SetValueRange(CGXRange(1, 0), CString("Temperature"));
    for (int n = 1; n <= CLoggerStatistics::kCounterCount; ++n)
        m_grid->SetValueRange(CGXRange(static_cast<ROWCOL>(n + 1), 0), CString("Counter " + std::to_string(n)));
    m_grid->SetValueRange(CGXRange(kRows - 1, 0), CString("Duration 1"));
    m_grid->SetValueRange(CGXRange(kRows, 0), CString("Duration 2"));
    for (int column = 0; column < 3; ++column) {
        const ROWCOL c = static_cast<ROWCOL>(column + 1);
        m_grid->SetValueRange(CGXRange(1, c), Temperature(m_units, m_statistics.GetTemperature(column)));
        m_grid->SetValueRange(CGXRange(kRows, c), Duration(m_units, m_statistics.GetSecondDuration(column)));
        if (column == 2)
            continue;
        for (int n = 1; n <= CLoggerStatistics::kCounterCount; ++n)
            m_grid->SetValueRange(CGXRange(static_cast<ROWCOL>(n + 1), c),
                                  CString(std::to_string(m_statistics.GetCounter(n, column))));
        m_grid->SetValueRange(CGXRange(kRows - 1, c), Duration(m_units, m_statistics.GetFirstDuration(column)));
    }
    m_grid->EnableCellSelection(FALSE);
    m_grid->SetReadOnly(TRUE);
    return TRUE;
}

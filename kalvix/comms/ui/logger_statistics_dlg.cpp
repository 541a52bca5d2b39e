/*
 * Shows a logger's statistics as a read-only grid of twelve rows and three value columns that can
 * be copied to the clipboard. The constructor creates the widgets only; OnInitDialog fills the
 * cells and then sizes the grid and the dialog to the result. The statistics and the formatter are
 * held by pointer and read in OnInitDialog, so they have to stay alive at least until it has run.
 * Either may be null: the table then stays empty, or its values appear without units.
 */
#include "kalvix/comms/ui/logger_statistics_dlg.h"

#include "grid/grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_statistics.h"
#include "platform/gridkit/gx_clipboard.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace logger_statistics_dlg {

// The three headers are fetched as this id plus the column index, 40614 to 40616, so their strings
// have to stay consecutive.
constexpr UINT kFirstHeaderText = 40614;   // three column headers
constexpr UINT kTemperatureRowText = 413;
constexpr UINT kCounterRowText = 40617;    // "... %d"
constexpr UINT kFirstDurationText = 40618;
constexpr UINT kSecondDurationText = 40619;
constexpr UINT kCopyText = 40620;
constexpr UINT kTitleText = 40621;
constexpr UINT kColumnWidthsText = 40622;
constexpr UINT kGridFaceText = 510;

CString StatisticsText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

// Without a formatter the bare Celsius number is shown. With one, the unit text is appended here
// because the temperature is formatted apart from its unit.
CString Temperature(const CUnitsFormatter* units, const CDegreesC& value)
{
    if (!units)
        return CString(std::to_string(value.GetValue(0)));
    return CString(units->FormatDegreesC(value) + units->GetTemperatureUnitText());
}

// Without a formatter the raw count of milliseconds is shown.
CString Duration(const CUnitsFormatter* units, const CMilliseconds& value)
{
    return units ? CString(units->FormatTime(value)) : CString(std::to_string(value.GetMilliseconds()));
}

}  // namespace logger_statistics_dlg

CLoggerStatisticsDlg::CLoggerStatisticsDlg(const CLoggerStatistics* statistics, const CUnitsFormatter* units,
                                           QWidget* parent)
    : CDialog(IDD, parent), m_statistics(statistics), m_units(units)
{
    using namespace logger_statistics_dlg;
    setWindowTitle(kalvix::ui::ToQString(StatisticsText(kTitleText)));
    auto* layout = new QVBoxLayout(this);
    m_grid = new CGXGrid(this);
    AddControl(m_grid, IDC_GRID);
    layout->addWidget(m_grid, 1);
    auto* row = new QHBoxLayout;
    auto* copy = new QPushButton(kalvix::ui::ToQString(StatisticsText(kCopyText)), this);
    AddControl(copy, IDC_COPY);
    row->addWidget(copy);
    row->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    row->addWidget(buttons);
    layout->addLayout(row);
    connect(copy, &QPushButton::clicked, this, [this] { OnCopy(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
}

BOOL CLoggerStatisticsDlg::OnInitDialog()
{
    using namespace logger_statistics_dlg;
    CDialog::OnInitDialog();
    m_grid->Initialize();
    m_grid->SetRowCount(kRows);
    m_grid->SetColCount(3);
    m_grid->EnableRowSizing(FALSE);
    m_grid->EnableColSizing(FALSE);
    m_grid->EnableCellSelection(FALSE);
    m_grid->SetReadOnly(TRUE);
    ApplyOptionsGridFont(m_grid, kGridFaceText, FALSE);
    // Only the filling depends on the statistics. The sizing below runs for an empty grid too.
    if (m_statistics != nullptr) {
        for (int column = 0; column < 3; ++column)
            m_grid->SetValueRange(CGXRange(0, static_cast<ROWCOL>(column + 1)),
                                  StatisticsText(kFirstHeaderText + static_cast<UINT>(column)));
        m_grid->SetValueRange(CGXRange(1, 0), StatisticsText(kTemperatureRowText));
        // Row 1 is the temperature, so counter n stands in row n + 1: counter 1 in row 2 and
        // counter 9 in row 10, which leaves rows 11 and 12 for the durations.
        for (int n = 1; n <= CLoggerStatistics::kCounterCount; ++n) {
            CString label;
            label.Format(StatisticsText(kCounterRowText).GetString(), n);
            m_grid->SetValueRange(CGXRange(static_cast<ROWCOL>(n + 1), 0), label);
        }
        m_grid->SetValueRange(CGXRange(kRows - 1, 0), StatisticsText(kFirstDurationText));
        m_grid->SetValueRange(CGXRange(kRows, 0), StatisticsText(kSecondDurationText));
        for (int column = 0; column < 3; ++column) {
            const ROWCOL c = static_cast<ROWCOL>(column + 1);
            m_grid->SetValueRange(CGXRange(1, c), Temperature(m_units, m_statistics->GetTemperature(column)));
            m_grid->SetValueRange(CGXRange(kRows, c), Duration(m_units, m_statistics->GetSecondDuration(column)));
            // The third column has no counters and no first duration, so its rows 2 to 11 stay
            // blank.
            if (column == 2)
                continue;
            for (int n = 1; n <= CLoggerStatistics::kCounterCount; ++n)
                m_grid->SetValueRange(CGXRange(static_cast<ROWCOL>(n + 1), c),
                                      CString(std::to_string(m_statistics->GetCounter(n, column))));
            m_grid->SetValueRange(CGXRange(kRows - 1, c),
                                  Duration(m_units, m_statistics->GetFirstDuration(column)));
        }
    }
    // All four widths, row headings included, come from one string resource, picked by column
    // index. A missing or non-positive entry keeps the grid's own width.
    for (int column = 0; column <= 3; ++column) {
        int width = 0;
        if (GetResourceListInt(column, kColumnWidthsText, &width) && width > 0)
            m_grid->SetColWidth(static_cast<ROWCOL>(column), static_cast<ROWCOL>(column), width);
    }
    // A heading wider than its column ("Since the last service") wraps, and
    // the heading row grows to its lines.
    m_grid->SetStyleRange(CGXRange(0, 1, 0, 3), CGXStyle().SetWrapText(TRUE));
    // The order matters from here on: wrapping and column widths decide the height of the heading
    // row, that height goes into the fitted size, and the fitted size is then fixed for adjustSize
    // to build the dialog around.
    m_grid->GrowRowHeightToFitText(0);
    m_grid->ResizeToFit(kRows, 3);
    // The dialog is sized around the fitted table: no column cut off behind
    // a scroll bar, no empty grid below the last row.
    m_grid->setFixedSize(m_grid->size());
    adjustSize();
    return TRUE;
}

void CLoggerStatisticsDlg::OnCopy()
{
    if (m_grid != nullptr)
        GXCopyRangeToClipboard(*m_grid, CGXRange(0, 0, kRows, 3));
}

/*
 * Lists the loggers whose calibration has expired or soon will, one grid row each with the name,
 * the expiry date and the days left. The constructor makes the grid and the buttons; OnInitDialog
 * takes headers and sizes from string resources and then adds the rows. It reads m_loggers and
 * m_now once, so both must be set before the dialog is initialised; without loggers the grid shows
 * its header alone.
 */
#include "kalvix/logger/ui/logger_calibration_expiry_warning_dlg.h"

#include "grid/grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_information.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

#include <string>

namespace logger_calibration_expiry_warning_dlg {

constexpr UINT kLoggerHeaderText = 1448;
constexpr UINT kExpiryHeaderText = 1452;
constexpr UINT kDaysHeaderText = 1474;
constexpr UINT kExpiredText = 1475;
constexpr UINT kExpiryColumnWidthsText = 1477;
constexpr UINT kExpiryHeaderHeightText = 1479;
constexpr UINT kExpiryTitleText = 41200;
constexpr int kExpiryGridFaceText = 510;

CString ExpiryText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

}  // namespace logger_calibration_expiry_warning_dlg

CLoggerCalibrationExpiryWarningDlg::CLoggerCalibrationExpiryWarningDlg(QWidget* parent, const CUnitsFormatter* units)
    : CDialog(IDD, parent), m_units(units)
{
    using namespace logger_calibration_expiry_warning_dlg;
    setWindowTitle(kalvix::ui::ToQString(ExpiryText(kExpiryTitleText)));
    auto* layout = new QVBoxLayout(this);
    m_grid = new CGXGrid(this);
    AddControl(m_grid, IDC_GRID);
    layout->addWidget(m_grid, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Help, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] {
        // Without application services the Help button does nothing.
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(IDD);
    });
}

BOOL CLoggerCalibrationExpiryWarningDlg::OnInitDialog()
{
    using namespace logger_calibration_expiry_warning_dlg;
    CDialog::OnInitDialog();
    m_grid->Initialize();
    // Row 0 is the header and does not count, so the list starts empty and grows by a row for each
    // logger that passes the test below.
    m_grid->SetRowCount(0);
    m_grid->SetColCount(3);
    ApplyOptionsGridFont(m_grid, kExpiryGridFaceText, FALSE);
    m_grid->SetValueRange(CGXRange(0, 1), ExpiryText(kLoggerHeaderText));
    m_grid->SetValueRange(CGXRange(0, 2), ExpiryText(kExpiryHeaderText));
    m_grid->SetValueRange(CGXRange(0, 3), ExpiryText(kDaysHeaderText));
    for (int column = 0; column <= 3; ++column) {
        int width = 0;
        // A missing or non-positive entry leaves the grid's own width in place.
        if (GetResourceListInt(column, kExpiryColumnWidthsText, &width) && width > 0)
            m_grid->SetColWidth(static_cast<ROWCOL>(column), static_cast<ROWCOL>(column), width);
    }
    int headerHeight = 0;
    if (GetResourceListInt(0, kExpiryHeaderHeightText, &headerHeight) && headerHeight > 0)
        m_grid->SetRowHeight(0, 0, headerHeight);

    // One moment serves the whole list, so the expiry test and the day count of a row cannot
    // disagree because time passed between them.
    const COleDateTime now = m_hasNow ? m_now : COleDateTime::GetCurrentTime();
    if (m_loggers != nullptr) {
        const int warningDays = m_loggers->GetDaysBeforeExpiryWarning();
        for (int i = 0; i < m_loggers->GetCount(); ++i) {
            const CLoggerInformation* logger = m_loggers->GetAt(i);
            if (logger == nullptr || !logger->IsExpiring(warningDays, &now))
                continue;
            const ROWCOL row = m_grid->GetRowCount() + 1;
            m_grid->SetRowCount(row);
            m_grid->SetValueRange(CGXRange(row, 1), CString(logger->GetLoggerName().c_str()));
            // Without a units formatter the date takes the default format of COleDateTime.
            const std::string date = m_units ? m_units->FormatDate(logger->GetExpiryDateTime())
                                             : std::string(logger->GetExpiryDateTime().Format().GetString());
            m_grid->SetValueRange(CGXRange(row, 2), CString(date.c_str()));
            const int days = logger->GetDaysToExpiry(warningDays, &now);
            // -1 marks an expired logger: a text replaces the number and columns 1 to 3 turn red.
            // 0 days left is still shown as a number in the normal colour.
            if (days == -1) {
                m_grid->SetValueRange(CGXRange(row, 3), ExpiryText(kExpiredText));
                m_grid->SetStyleRange(CGXRange(row, 1, row, 3), CGXStyle().SetTextColor(RGB(255, 0, 0)));
            } else {
                m_grid->SetValueRange(CGXRange(row, 3), CString(std::to_string(days).c_str()));
            }
        }
    }
    // Locked only after the last cell is written, since a read-only grid may refuse changes.
    m_grid->SetReadOnly(TRUE);
    m_grid->EnableRowSizing(FALSE);
    m_grid->EnableColSizing(FALSE);
    m_grid->EnableCellSelection(FALSE);
    m_grid->ResizeToFit(3, 3);
    return TRUE;
}

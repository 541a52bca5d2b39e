#include "kalvix/dialogs/ui/runfile/alarms_alerts_dlg.h"

#include "grid/grid.h"
#include "kalvix/comms/ui/live/run_alarm_alerts_grid.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/qt_convert.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <string>

namespace alarms_alerts_dlg_local {

constexpr UINT kShowEntriesText = 1727;
constexpr UINT kHideEntriesText = 1728;
constexpr UINT kF0LabelText = 33512;
constexpr UINT kPuLabelText = 33907;
constexpr UINT kEntryColumnTitles[] = {33713, 33661, 33711};
constexpr UINT kEntryColumnWidths = 33712;
constexpr UINT kEntriesCaptionText = 40001;
constexpr UINT kCloseText = 40002;
// The place of the alerts grid in the dialog.
constexpr int kAlertsLeft = 10;
constexpr int kAlertsTop = 10;
constexpr int kAlertsWidth = 560;
constexpr int kAlertsHeight = 160;
constexpr int kAlarmsButtonWidth = 120;
constexpr int kAlarmsButtonHeight = 24;
constexpr int kWidenByPixels = 40;

RunAlarmRowsFiller& AlarmRowsFiller()
{
    static RunAlarmRowsFiller filler;
    return filler;
}

QString AlarmsDlgText(UINT id)
{
    return kalvix::ui::ToQString(std::string_view(LoadStringText(id)));
}

void PlaceAt(QWidget* widget, int x, int y)
{
    widget->move(x, y);
}

// A button as wide and high as the longest of its captions needs in its
// font (the desktop's may be larger than the one the sizes were made for),
// and never smaller than the template's size.
void FitButtonToCaptions(QPushButton* button, const QStringList& captions)
{
    const QString shown = button->text();
    QSize size(kAlarmsButtonWidth, kAlarmsButtonHeight);
    for (const QString& caption : captions) {
        button->setText(caption);
        size = size.expandedTo(button->sizeHint());
    }
    button->setText(shown);
    button->resize(size);
}

}  // namespace alarms_alerts_dlg_local

CAlarmsAlertsDlg::CAlarmsAlertsDlg(QWidget* parent, CVekfile* run) : CDialog(IDD, parent), m_run(run)
{
    using namespace alarms_alerts_dlg_local;
    setWindowTitle(QStringLiteral("Alarms and Alerts"));
    m_placeholder = AddControl(new QWidget(this), IDC_ALERTS_PLACE);
    m_placeholder->setGeometry(kAlertsLeft, kAlertsTop, kAlertsWidth, kAlertsHeight);
    m_placeholder->hide();
    m_caption = new QLabel(AlarmsDlgText(kEntriesCaptionText), this);
    AddControl(m_caption, IDC_ENTRIES_CAPTION);
    m_caption->adjustSize();
    m_separator = new QFrame(this);
    m_separator->setFrameShape(QFrame::HLine);
    AddControl(m_separator, IDC_SEPARATOR);
    m_toggle = new QPushButton(AlarmsDlgText(kShowEntriesText), this);
    AddControl(m_toggle, IDC_TOGGLE);
    FitButtonToCaptions(m_toggle, {AlarmsDlgText(kShowEntriesText), AlarmsDlgText(kHideEntriesText)});
    m_cancel = new QPushButton(AlarmsDlgText(kCloseText), this);
    AddControl(m_cancel, IDCANCEL);
    FitButtonToCaptions(m_cancel, {m_cancel->text()});
    connect(m_toggle, &QPushButton::clicked, this, [this] { OnToggle(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CAlarmsAlertsDlg::~CAlarmsAlertsDlg() = default;

int CAlarmsAlertsDlg::FillRunAlarmRows(const SRunAlarmRowsRequest& request)
{
    const RunAlarmRowsFiller& filler = alarms_alerts_dlg_local::AlarmRowsFiller();
    return filler ? filler(request) : -1;
}

RunAlarmRowsFiller CAlarmsAlertsDlg::SetRunAlarmRowsFiller(RunAlarmRowsFiller filler)
{
    RunAlarmRowsFiller previous = std::move(alarms_alerts_dlg_local::AlarmRowsFiller());
    alarms_alerts_dlg_local::AlarmRowsFiller() = std::move(filler);
    return previous;
}

BOOL CAlarmsAlertsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    IAppServices* services = GetAppServices();
    CUnitsFormatter* units = services ? services->GetUnitsFormatter() : nullptr;
    CGlobalOptions* options = services ? services->GetGlobalOptions() : nullptr;
    if (units == nullptr || options == nullptr || options->GetLoggerColors() == nullptr || m_run == nullptr)
        return FALSE;
    m_alertsGrid = new CRunAlarmAlertsGrid(m_run, this);
    AddControl(m_alertsGrid, IDC_ALERTS_GRID);
    m_alertsGrid->setGeometry(m_placeholder->geometry());
    m_alertsGrid->Initialize();
    m_alertsGrid->SetLoggerColors(options->GetLoggerColors());
    m_alertsGrid->SetUnitsFormatter(units);
    ApplyOptionsGridFont(m_alertsGrid, -1, FALSE);
    m_alertsGrid->FillGrid();
    m_alertsGrid->show();

    m_entriesGrid = new CGXGrid(this);
    AddControl(m_entriesGrid, IDC_ENTRIES_GRID);
    m_entriesGrid->setGeometry(0, 0, 0, 0);
    m_entriesGrid->Initialize();
    ApplyOptionsGridFont(m_entriesGrid, -1, FALSE);
    FillEntries();

    m_toggleState = 0;
    OnToggle();
    return TRUE;
}

void CAlarmsAlertsDlg::FillEntries()
{
    using namespace alarms_alerts_dlg_local;
    const int entries = m_run->GetAlarmCount(true);
    const int kindOne = m_run->CountKindOneAlarms(true);
    const RunAlarmRowsFiller& filler = AlarmRowsFiller();
    if (entries <= 0 || entries == kindOne || !filler) {
        m_toggle->hide();
        m_entriesGrid->hide();
        return;
    }
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services->GetGlobalOptions();
    CGXGrid* grid = m_entriesGrid;
    grid->SetColCount(3);
    grid->SetRowCount(0);
    for (int c = 0; c < 3; ++c)
        grid->SetValueRange(CGXRange(0, static_cast<ROWCOL>(c + 1)), CString(LoadStringText(kEntryColumnTitles[c])));
    for (int c = 0; c <= 3; ++c) {
        int width = 0;
        if (GetResourceListInt(c, kEntryColumnWidths, &width) && width > 0)
            grid->SetColWidth(c, width);
    }
    SRunAlarmRowsRequest request;
    request.run = m_run;
    request.grid = grid;
    request.label = CString(LoadStringText(options->GetShowPuForFo() ? kPuLabelText : kF0LabelText));
    request.formatter = services->GetUnitsFormatter();
    request.probeColours = options->GetProbeColors();
    request.loggerColours = options->GetLoggerColors();
    request.customerExport = options->GetBrenholdExport() != 0;
    m_entryRows = std::max(0, filler(request));
    for (const DWORD column : {1u, 3u})
        grid->SetColWidth(static_cast<int>(column), CalcGridColumnTextWidth(grid, column) + kWidenByPixels);
    grid->SetStyleRange(CGXRange().SetTable(), CGXStyle().SetEnabled(FALSE).SetReadOnly(TRUE));
    grid->SetReadOnly(TRUE);
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
    grid->EnableCellSelection(FALSE);
    grid->ResizeToFit(static_cast<DWORD>(std::min(m_entryRows, kMaxEntryRows)), 3);
    grid->hide();
}

void CAlarmsAlertsDlg::OnToggle()
{
    using namespace alarms_alerts_dlg_local;
    if (m_alertsGrid == nullptr || m_entriesGrid == nullptr)
        return;
    const QRect alerts = m_alertsGrid->geometry();
    const int x0 = alerts.left();
    const int buttonHeight = m_toggle->height();
    // The two buttons side by side, a gap between them, however wide their
    // captions made them.
    const int buttonsWidth = m_toggle->width() + kAlertsLeft + m_cancel->width();
    if (m_toggleState == 1) {
        PlaceAt(m_caption, x0, alerts.bottom() + 1 + 10);
        m_caption->show();
        PlaceAt(m_entriesGrid, x0, m_caption->geometry().bottom() + 1 + 10);
        m_entriesGrid->show();
        const int w = std::max({alerts.width(), m_entriesGrid->width(), buttonsWidth});
        m_separator->setGeometry(x0, m_entriesGrid->geometry().bottom() + 1 + 12, w, 2);
        const int separatorTop = m_separator->y();
        PlaceAt(m_toggle, x0, separatorTop + 10);
        m_toggle->setText(AlarmsDlgText(kHideEntriesText));
        PlaceAt(m_cancel, x0 + w - m_cancel->width(), separatorTop + 10);
        resize(w + 2 * x0, separatorTop + buttonHeight + 18);
    } else {
        m_caption->hide();
        m_entriesGrid->hide();
        const int w = std::max(alerts.width(), buttonsWidth);
        m_separator->setGeometry(x0, alerts.bottom() + 1 + 12, w, 2);
        PlaceAt(m_toggle, x0, alerts.bottom() + 1 + 22);
        m_toggle->setText(AlarmsDlgText(kShowEntriesText));
        PlaceAt(m_cancel, x0 + w - m_cancel->width(), alerts.bottom() + 1 + 22);
        resize(x0 + w + x0, alerts.bottom() + 1 + buttonHeight + 30);
    }
    m_toggleState = m_toggleState == 1 ? 0 : 1;
}

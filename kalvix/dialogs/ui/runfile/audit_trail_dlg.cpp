#include "kalvix/dialogs/ui/runfile/audit_trail_dlg.h"

#include "kalvix/controls/probe_colors.h"

#include "grid/grid.h"
#include "kalvix/dialogs/runfile/audit_trail_rows.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The language pack's list of the column widths (columns 0 to 4), and the
// widths where it has none.
constexpr UINT kColumnWidthList = 1509;
// The note under the grid.
constexpr UINT kNoteText = 41407;
constexpr int kColumnWidths[5] = {20, 45, 140, 100, 300};
// The widest the description column grows to; a longer entry wraps.
constexpr int kWidestDescription = 560;
}  // namespace

CAuditTrailDlg::CAuditTrailDlg(CVekfile* run, QWidget* parent) : CDialog(IDD, parent), m_run(run)
{
    setWindowTitle(QStringLiteral("Audit Trail"));
    auto* layout = new QVBoxLayout(this);
    m_grid = new CGXGrid(this);
    AddControl(m_grid, IDC_GRID);
    layout->addWidget(m_grid, 1);
    m_noEntries = new QLabel(kalvix::ui::ToQString(std::string_view(LoadStringText(3608))), this);
    AddControl(m_noEntries, IDC_NO_ENTRIES);
    m_noEntries->hide();
    layout->addWidget(m_noEntries);
    m_note = new QLabel(kalvix::ui::ToQString(std::string_view(LoadStringText(kNoteText))), this);
    m_note->setWordWrap(true);
    AddControl(m_note, IDC_NOTE);
    layout->addWidget(m_note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Help, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] {
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(IDD);
    });
}

CAuditTrailDlg::~CAuditTrailDlg() = default;

bool CAuditTrailDlg::IsNoEntriesTextShown() const
{
    return !m_noEntries->isHidden();
}

BOOL CAuditTrailDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_grid->Initialize();
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services ? services->GetGlobalOptions() : nullptr;
    CUnitsFormatter* units = services ? services->GetUnitsFormatter() : nullptr;
    if (!m_run || !units)
        return TRUE;
    const std::vector<SAuditTrailRow> rows = BuildAuditTrailRows(*m_run, *units);
    if (rows.empty()) {
        m_grid->hide();
        m_noEntries->show();
        return TRUE;
    }
    const bool severalLoggers = AuditTrailRuns(*m_run).size() > 1;
    m_grid->SetRowCount(static_cast<ROWCOL>(rows.size()));
    m_grid->SetColCount(4);
    ApplyOptionsGridFont(m_grid, 510, FALSE);
    const bool operatorShown = options && options->GetShowOperatorColumnInAuditTrail() != 0;
    m_grid->HideCols(3, 3, operatorShown ? FALSE : TRUE);
    const unsigned titles[] = {1505, 1507, 2395, 458};
    for (int c = 0; c < 4; ++c)
        m_grid->SetStyleRange(CGXRange(0, static_cast<ROWCOL>(c + 1)),
                              CGXStyle().SetValue(CString(LoadStringText(titles[c]))).SetHorizontalAlignment(GX_CENTER));
    // The widths of the language pack's list; the date column as wide as a
    // date and time of today with room to spare, the description taking the
    // operator's room when that column is hidden.
    int widths[5] = {kColumnWidths[0], kColumnWidths[1], kColumnWidths[2], kColumnWidths[3], kColumnWidths[4]};
    for (int c = 0; c < 5; ++c)
        if (int listed = 0; GetResourceListInt(c, kColumnWidthList, &listed) && listed > 0)
            widths[c] = listed;
    if (severalLoggers)
        widths[1] += 20;
    const COleDateTime now = COleDateTime::GetCurrentTime();
    const CString sample(units->FormatDate(now) + " " + units->FormatClockTime(now, false));
    widths[2] = std::max(widths[2], static_cast<int>(m_grid->GetTextExtentInStyle(sample, m_grid->LookupStyleRowCol(1, 2)).cx) + 20);
    if (!operatorShown)
        widths[4] += widths[3];
    for (int c = 0; c < 5; ++c)
        m_grid->SetColWidth(static_cast<ROWCOL>(c), static_cast<ROWCOL>(c), widths[c]);
    for (const SAuditTrailRow& row : rows) {
        const ROWCOL r = static_cast<ROWCOL>(row.number);
        CString number(std::to_string(row.number));
        if (severalLoggers) {
            // The logger's number on the logger's colour.
            number = CString("[" + std::to_string(row.logger + 1) + "] ") + number;
            CGXStyle badge;
            badge.SetValue(number);
            if (const CLoggerColors* colours = options ? options->GetLoggerColors() : nullptr)
                badge.SetInterior(colours->GetLoggerColour(row.logger));
            m_grid->SetStyleRange(CGXRange(r, 1), badge);
        } else {
            m_grid->SetValueRange(CGXRange(r, 1), number);
        }
        m_grid->SetValueRange(CGXRange(r, 2), row.when);
        m_grid->SetValueRange(CGXRange(r, 3), row.user);
        m_grid->SetValueRange(CGXRange(r, 4), row.what);
    }
    // No title or entry is cut: a column narrower than its widest text
    // grows to it; a long description wraps within its column, its row as
    // tall as its lines.
    GrowGridColumnsToText(m_grid, 1, 3);
    m_grid->SetColWidth(4, 4, std::max(widths[4], std::min(CalcGridColumnTextWidth(m_grid, 4) + 12, kWidestDescription)));
    m_grid->SetStyleRange(CGXRange(1, 4, static_cast<ROWCOL>(rows.size()), 4), CGXStyle().SetWrapText(TRUE));
    for (ROWCOL r = 1; r <= static_cast<ROWCOL>(rows.size()); ++r)
        m_grid->GrowRowHeightToFitText(r);
    m_grid->SetStyleRange(CGXRange(1, 1, static_cast<ROWCOL>(rows.size()), 3),
                          CGXStyle().SetVerticalAlignment(GX_VCENTER));
    m_grid->EnableCellSelection(FALSE);
    m_grid->EnableColSizing(FALSE);
    m_grid->EnableRowSizing(FALSE);
    m_grid->SetReadOnly(TRUE);
    m_visibleRows = std::min(static_cast<int>(rows.size()), kVisibleRows);
    m_grid->ResizeToFitApplyTheme(static_cast<DWORD>(m_visibleRows), 4, 24);
    // The dialog as wide as its columns (the grid's layout would keep it
    // at its first size and cut the description at its edge), as far as
    // the screen allows.
    const QScreen* screen = this->screen();
    const int room = screen != nullptr ? screen->availableGeometry().width() * 9 / 10 : m_grid->width();
    m_grid->setMinimumSize(std::min(m_grid->width(), room), m_grid->height());
    return TRUE;
}

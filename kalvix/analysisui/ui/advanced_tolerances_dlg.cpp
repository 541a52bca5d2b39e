/*
 * Shows the band widths of an oven's zones in a grid and writes accepted edits straight into the
 * opener's arrays. The constructor builds the controls and connects them; OnInitDialog makes the
 * rows, so the opener has to set the oven, the arrays and the options between the two. An edit
 * arrives as a style change from the grid, passes through OnCellChanged, and may move the paired
 * width of the other band as well. m_bFilling mutes that path while the code itself writes cells.
 * Widths are kept in Celsius and turned into the user's unit just for display and range checks.
 */
#include "kalvix/analysisui/ui/advanced_tolerances_dlg.h"

#include "grid/grid.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "platform/gridkit/gx_range.h"
#include "platform/gridkit/gx_style.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/registered_message.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

#include <algorithm>
#include <string>

namespace advanced_tolerances_local {
// The message number comes from registering this string, so a receiver gets the same number only
// by registering exactly the same text.
constexpr const char* kApplyMessageName = "Reflow Marquon Wizard: Create Advanced TolCurve";
constexpr UINT kZoneHeader = 354;
constexpr UINT kNameHeader = 355;
constexpr UINT kInnerTitle = 1312;
constexpr UINT kOuterTitle = 1311;
constexpr UINT kAlternativeInner = 1823;
constexpr UINT kAlternativeOuter = 1824;
constexpr UINT kAlternativeCaption = 1821;
constexpr UINT kAlternativeNote = 1822;
constexpr UINT kLowerHeader = 1749;
constexpr UINT kUpperHeader = 1750;
constexpr UINT kOneBandLower = 5466;
constexpr UINT kOneBandUpper = 5467;
// One Fahrenheit degree expressed in Celsius. It lets the one-degree gap between the bands be one
// degree of the user's unit although the arrays hold Celsius.
constexpr double kFahrenheitDegree = 5.0 / 9.0;
// The column widths, in the pack: columns 0 to 5 of the two-band layout,
// then those of the one-band layout.
constexpr UINT kColumnWidths = 1748;
// Offset of the one-band entries in the width list: column 4 reads entry 4 in the two-band layout
// and entry 10 in the one-band layout.
constexpr int kOneBandWidths = 6;
constexpr int kTitleMargin = 10;
// The uncentred dialog's lower right corner lies this far inside the main
// window's.
constexpr int kCornerInset = 14;

// A column's width from the pack; the grid's own where the pack has none.
int PackColumnWidth(int index, int fallback)
{
    return GetResourceListWidth(index, kColumnWidths, fallback);
}

// Takes the first visible main window that is not the dialog itself. Failing that it falls back to
// the window that holds the dialog's parent, and gives null when there is no parent, which Place
// has to check.
QWidget* MainWindowOf(const QWidget* dialog)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != dialog && top->isVisible() && qobject_cast<QMainWindow*>(top) != nullptr)
            return top;
    return dialog->parentWidget() != nullptr ? dialog->parentWidget()->window() : nullptr;
}

const CUnitsFormatter& AdvancedFormatter()
{
    return CUnitsExchange::Formatter();
}

// Unit 1 is Fahrenheit; every other value is handled as Celsius by OnCellChanged.
bool ShowsFahrenheit()
{
    return AdvancedFormatter().GetTemperatureUnit() == 1;
}
} // namespace advanced_tolerances_local

// The parent doubles as the owner that Apply notifies until the opener sets another one. No rows
// are made here, because the oven and the arrays are fields that can only be set once the object
// exists.
CAdvancedTolerancesDlg::CAdvancedTolerancesDlg(QWidget* parent) : CDialog(IDD, parent), m_pOwner(parent)
{
    auto* layout = new QGridLayout(this);
    layout->addWidget(AddControl(new QLabel, IDC_NOTE), 0, 0, 1, 5);
    m_pGrid = new CGXGrid;
    m_pGrid->Initialize();
    // Typed widths reach the zones through the cell-stored notification.
    m_pGrid->EnableNotification(GXNB_STYLECHANGED, TRUE);
    // Its columns and rows keep their sizes; cells are typed into, not
    // selected.
    m_pGrid->EnableColSizing(FALSE);
    m_pGrid->EnableRowSizing(FALSE);
    m_pGrid->EnableCellSelection(FALSE);
    layout->addWidget(AddControl(m_pGrid, IDC_GRID), 1, 0, 1, 5);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* apply = new QPushButton(QStringLiteral("Apply"));
    auto* help = new QPushButton(QStringLiteral("Help"));
    layout->addWidget(AddControl(ok, IDOK), 2, 1);
    layout->addWidget(AddControl(cancel, IDCANCEL), 2, 2);
    layout->addWidget(AddControl(help, IDC_HELP_BUTTON), 2, 3);
    layout->addWidget(AddControl(apply, IDC_APPLY), 2, 4);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
    // Changes made while m_bFilling is set are dropped. Without that test, filling the grid would
    // parse the formatted text back and replace the exact widths in the arrays with their
    // displayed form.
    connect(m_pGrid, &CGXGrid::styleChangeNotification, this,
            [this](UINT, WPARAM, GX_STYLECHANGE* record, LRESULT*) {
                if (record != nullptr && !m_bFilling)
                    OnCellChanged(static_cast<int>(record->nRow), static_cast<int>(record->nCol));
            });
}

// The child widgets go with the dialog. The oven and the four arrays are plain pointers to the
// opener's objects and are not deleted here, so they must outlive the dialog.
CAdvancedTolerancesDlg::~CAdvancedTolerancesDlg() = default;

// Maps a grid column to its array. Columns 0 and 1, the zone's number and name, give null, and so
// does a width column whose array the opener did not set.
std::vector<double>* CAdvancedTolerancesDlg::ArrayOfColumn(int column) const
{
    switch (column) {
    case kColumnInnerMinus: return m_pInnerMinus;
    case kColumnInnerPlus: return m_pInnerPlus;
    case kColumnOuterMinus: return m_pOuterMinus;
    case kColumnOuterPlus: return m_pOuterPlus;
    default: return nullptr;
    }
}

// All four arrays must hold the zone, because an edit in one band can also read and write the
// other band at the same index. With sizes 10, 10, 10 and 8, zones 8 and 9 are not editable in any
// column.
bool CAdvancedTolerancesDlg::IsZoneEditable(int zone) const
{
    if (zone < 0)
        return false;
    for (int column = kColumnInnerMinus; column <= kColumnOuterPlus; ++column) {
        const std::vector<double>* values = ArrayOfColumn(column);
        if (values == nullptr || zone >= static_cast<int>(values->size()))
            return false;
    }
    return true;
}

// Leaves m_bFilling at 0 rather than at its former value. A caller in the middle of a longer fill
// has to set the flag again before its next write.
void CAdvancedTolerancesDlg::ShowValue(int row, int column, double celsius)
{
    m_bFilling = 1;
    m_pGrid->SetValueRange(CGXRange(row, column),
                           CString(advanced_tolerances_local::AdvancedFormatter().FormatTemperatureDifference(celsius).c_str()));
    m_bFilling = 0;
}

BOOL CAdvancedTolerancesDlg::OnInitDialog()
{
    using namespace advanced_tolerances_local;
    CDialog::OnInitDialog();
    // The opener names the topic after construction.
    ConnectDialogHelp(this, GetDlgItemAs<QAbstractButton>(IDC_HELP_BUTTON), m_nHelpTopic);
    IAppServices* app = GetAppServices();
    // Without an oven or a units formatter there is nothing to list or to format with: the dialog
    // still opens, but the grid gets no zone rows and Place is not reached.
    if (m_pOven == nullptr || app == nullptr || app->GetUnitsFormatter() == nullptr)
        return TRUE;
    if (m_bAlternativeTexts) {
        setWindowTitle(QString::fromLocal8Bit(LoadWizardString(kAlternativeCaption).GetString()));
        SetDlgItemText(IDC_NOTE, LoadWizardString(kAlternativeNote));
    }
    GetDlgItem(IDC_APPLY)->setVisible(m_bShowApply != 0);
    const int zones = m_pOven->GetZoneCount();
    m_bFilling = 1;
    // Row 0 is not part of the count, but the second header row is. Ten zones give a count of 11,
    // and the last zone stands in row 11.
    m_pGrid->SetRowCount(static_cast<ROWCOL>(zones + 1));
    m_pGrid->SetColCount(5);
    const CString unit(AdvancedFormatter().GetTemperatureUnitText().c_str());
    // Two header rows: the zone's number and name cover both, the bands'
    // titles stand over their lower and upper columns.
    m_pGrid->SetValueRange(CGXRange(0, 0), LoadWizardString(kZoneHeader));
    m_pGrid->SetValueRange(CGXRange(0, 1), LoadWizardString(kNameHeader));
    m_pGrid->SetCoveredCellsRowCol(0, 0, 1, 0);
    m_pGrid->SetCoveredCellsRowCol(0, 1, 1, 1);
    // Both layouts keep the same column numbers, so ArrayOfColumn serves either; just the place in
    // the width list differs.
    const int firstWidth = m_bOneBand ? kOneBandWidths : 0;
    for (int column = 0; column <= kColumnOuterPlus; ++column)
        m_pGrid->SetColWidth(static_cast<ROWCOL>(column), static_cast<ROWCOL>(column),
                             PackColumnWidth(firstWidth + column, m_pGrid->GetColWidth(static_cast<ROWCOL>(column))));
    if (!m_bOneBand) {
        m_pGrid->SetValueRange(CGXRange(0, 2),
                               LoadWizardString(m_bAlternativeTexts ? kAlternativeInner : kInnerTitle) + " " + unit);
        m_pGrid->SetValueRange(CGXRange(0, 4),
                               LoadWizardString(m_bAlternativeTexts ? kAlternativeOuter : kOuterTitle) + " " + unit);
        for (int column : {2, 4}) {
            m_pGrid->SetCoveredCellsRowCol(0, static_cast<ROWCOL>(column), 0, static_cast<ROWCOL>(column + 1));
            m_pGrid->SetValueRange(CGXRange(1, column), LoadWizardString(kLowerHeader));
            m_pGrid->SetValueRange(CGXRange(1, column + 1), LoadWizardString(kUpperHeader));
            m_pGrid->SetStyleRange(CGXRange(1, column, 1, column + 1), CGXStyle().SetHorizontalAlignment(GX_CENTER));
            // The alternative titles are longer: their pair of columns
            // widens to hold them.
            if (m_bAlternativeTexts) {
                const auto left = static_cast<ROWCOL>(column), right = static_cast<ROWCOL>(column + 1);
                // The title covers two columns, so its text is compared with their sum. If 181 is
                // needed and the columns are 70 and 70 wide, each becomes 91, half of it rounded
                // up. With 100 and 70, the left one stays at 100 and the right one grows to 91.
                const int needed = m_pGrid->GetTextExtentInStyle(m_pGrid->GetValueRowCol(0, left),
                                                                 m_pGrid->LookupStyleRowCol(0, left)).cx
                                   + m_pGrid->GetTextExtentInStyle(m_pGrid->GetValueRowCol(0, right),
                                                                   m_pGrid->LookupStyleRowCol(0, right)).cx
                                   + kTitleMargin;
                if (needed > m_pGrid->GetColWidth(left) + m_pGrid->GetColWidth(right))
                    for (const ROWCOL each : {left, right})
                        m_pGrid->SetColWidth(each, each, std::max(m_pGrid->GetColWidth(each), (needed + 1) / 2));
            }
        }
    } else {
        // The inner columns are hidden, not removed, so the outer band keeps columns 4 and 5.
        // There is no band title here, and each remaining header therefore covers both header
        // rows.
        m_pGrid->HideCols(2, 3, TRUE);
        m_pGrid->SetValueRange(CGXRange(0, 4), FillWizardFormat(LoadWizardString(kOneBandLower), {unit}));
        m_pGrid->SetValueRange(CGXRange(0, 5), FillWizardFormat(LoadWizardString(kOneBandUpper), {unit}));
        m_pGrid->SetCoveredCellsRowCol(0, 4, 1, 4);
        m_pGrid->SetCoveredCellsRowCol(0, 5, 1, 5);
    }
    for (int zone = 0; zone < zones; ++zone) {
        const int row = kFirstZoneRow + zone;
        m_pGrid->SetValueRange(CGXRange(row, 0), CString(std::to_string(zone + 1).c_str()));
        const CZone* entry = m_pOven->GetZone(zone);
        m_pGrid->SetValueRange(CGXRange(row, 1), entry ? entry->GetName() : CString());
        // A zone the arrays do not hold shows empty, read-only cells: no
        // value of it can be written past the arrays' ends.
        const bool editable = IsZoneEditable(zone);
        for (int column = kColumnInnerMinus; column <= kColumnOuterPlus; ++column) {
            const std::vector<double>* values = ArrayOfColumn(column);
            if (editable)
                ShowValue(row, column, (*values)[static_cast<std::size_t>(zone)]);
            m_pGrid->SetStyleRange(CGXRange(row, column), CGXStyle().SetReadOnly(editable ? FALSE : TRUE));
        }
        // ShowValue has cleared the flag, so it is raised again for the rest of the row and for
        // the start of the next.
        m_bFilling = 1;
        m_pGrid->SetStyleRange(CGXRange(row, 0, row, 1), CGXStyle().SetReadOnly(TRUE));
    }
    m_pGrid->SetStyleRange(CGXRange(0, 0, 1, 5), CGXStyle().SetReadOnly(TRUE));
    m_pGrid->EnableSelection(FALSE);
    // The grid is fitted to at most kMaximumShownRows: 15 zones give min(16, 10), so 10. This has
    // to come before Place, which measures the finished dialog.
    m_pGrid->ResizeToFit(static_cast<DWORD>(std::min(zones + 1, static_cast<int>(kMaximumShownRows))), 5);
    m_bFilling = 0;
    Place();
    return TRUE;
}

void CAdvancedTolerancesDlg::Place()
{
    // Shown, a dialog its code has not moved is centred over its owner.
    if (m_bCentred)
        return;
    const QWidget* main = advanced_tolerances_local::MainWindowOf(this);
    if (main == nullptr)
        return;
    // Brings the size up to date with the fitted grid, because the position below is worked out
    // from the lower right corner.
    adjustSize();
    // The dialog's frame, not drawn yet, is as wide as the main window's.
    const QRect outer = main->frameGeometry(), inner = main->geometry();
    const QSize frame = size() + QSize(outer.width() - inner.width(), outer.height() - inner.height());
    const int inset = advanced_tolerances_local::kCornerInset;
    // QRect::right() is the last pixel inside the rectangle, hence the 1 added. For a main window
    // from 0 with a width of 1000 and a dialog frame of 400, the left edge is 999 + 1 - 14 - 400 =
    // 586.
    move(outer.right() + 1 - inset - frame.width(), outer.bottom() + 1 - inset - frame.height());
}

// Reached from the grid for a change that the code did not make itself. Header rows, the number
// and name columns and zones outside the arrays are turned away before anything is read.
void CAdvancedTolerancesDlg::OnCellChanged(int row, int column)
{
    using namespace advanced_tolerances_local;
    const int zone = row - kFirstZoneRow;
    std::vector<double>* values = ArrayOfColumn(column);
    if (row < kFirstZoneRow || column < 1 || values == nullptr || !IsZoneEditable(zone))
        return;
    double celsius = 0.0;
    const CString text = m_pGrid->GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column));
    // Text that cannot be parsed changes neither the array nor the cell.
    if (!AdvancedFormatter().ParseTemperature(text.GetString(), celsius, true))
        return;
    // Size in Celsius of one degree in the user's unit. It serves both to turn the width back into
    // the typed number and as the gap set between the bands.
    const double degree = ShowsFahrenheit() ? kFahrenheitDegree : 1.0;
    const auto at = static_cast<std::size_t>(zone);
    // A width from 0 to the product's maximum temperature, as typed in the
    // user's unit; anything else leaves the kept width.
    const CProductLimits* limits = AdvancedFormatter().GetProductLimits();
    // A width of 5 Celsius with a degree of 5/9 gives 9, the number seen in a Fahrenheit cell.
    // Checking this number keeps both sides of the comparison in the user's unit.
    const double typed = celsius / degree;
    if (typed < 0.0 || (limits != nullptr && typed > AdvancedFormatter().ConvertTemperatureForDisplay(
                                                          limits->GetMaximumTemperature()))) {
        ShowValue(row, column, (*values)[at]);
        return;
    }
    (*values)[at] = celsius;
    switch (column) {
    case kColumnInnerMinus:
    case kColumnInnerPlus: {
        std::vector<double>& outer = column == kColumnInnerMinus ? *m_pOuterMinus : *m_pOuterPlus;
        // Equal widths are allowed, so nothing moves at 10 and 10. In Celsius, an inner width of
        // 12 typed against an outer one of 10 moves the outer to 13. The paired cell lies two
        // columns to the right.
        if (celsius > outer[at]) {
            outer[at] = celsius + degree;
            ShowValue(row, column + 2, outer[at]);
        }
        break;
    }
    case kColumnOuterMinus:
    case kColumnOuterPlus: {
        // The inner band is hidden in this layout, so its arrays are left as they are instead of
        // changing unseen.
        if (m_bOneBand)
            break;
        std::vector<double>& inner = column == kColumnOuterMinus ? *m_pInnerMinus : *m_pInnerPlus;
        if (celsius < inner[at]) {
            // In Celsius, an outer width of 0.5 typed below an inner one of 3 would give -0.5; the
            // inner width stops at 0 instead.
            inner[at] = std::max(0.0, celsius - degree);
            ShowValue(row, column - 2, inner[at]);
        }
        break;
    }
    default: break;
    }
}

void CAdvancedTolerancesDlg::OnApply()
{
    // Runs DoDataExchange in its saving direction first, so that a width still being typed is in
    // its array before the owner draws from the arrays.
    UpdateData(TRUE);
    static const UINT message = RegisterWindowMessage(advanced_tolerances_local::kApplyMessageName);
    // An owner set to null falls back to the parent; with neither, Apply sends nothing.
    QObject* owner = m_pOwner != nullptr ? m_pOwner : parent();
    if (owner != nullptr)
        SendMessage(owner, message);
}

void CAdvancedTolerancesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // A width still being typed goes into its array as if its cell had
    // been left.
    if (pDX->m_bSaveAndValidate && m_pGrid != nullptr)
        DDV_Grid(pDX, m_pGrid);
}

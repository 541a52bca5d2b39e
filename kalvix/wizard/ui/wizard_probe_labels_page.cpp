/*
 * Shows a grid with one row per probe, fills it from the program options when the page opens and
 * writes it back when the user goes on. Row 0 and column 0 are the headers, so grid rows count
 * probes from 1 while the options count labels from 0: row 3 holds label 2. OnInitDialog sets the
 * grid up once, and OnActivatePage does both the filling and the saving. m_bFilled links the two,
 * as nothing is saved before a fill has been completed.
 */
#include "kalvix/wizard/ui/wizard_probe_labels_page.h"

#include "grid/grid.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/logger_step_message.h"
#include "kalvix/options/program_options.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>

namespace {

constexpr UINT IDS_PROBE_WORD = 433;
constexpr UINT IDS_LABELS_HEADER_LABEL = 1562;
constexpr UINT IDS_LABELS_HEADER_PROBE = 1564;
constexpr UINT IDS_LABELS_COLUMN_WIDTHS = 1565;
constexpr UINT IDS_LABELS_TITLE = 2608;

} // namespace

CWizardProbeLabelsDlg::CWizardProbeLabelsDlg(CWizard* wizard, ICommsLink* comms, int pictureId)
    : CWizardDlgBase(IDD_WIZARD_PROBE_LABELS, wizard), m_pComms(comms), m_nPictureId(pictureId)
{
    m_pGrid = new CGXGrid(this);
    AddControl(m_pGrid, IDC_PROBE_LABELS_GRID);
}

CString CWizardProbeLabelsDlg::GetPageTitle()
{
    return LoadWizardString(IDS_LABELS_TITLE);
}

BOOL CWizardProbeLabelsDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    CGXGrid* grid = m_pGrid;
    grid->Initialize();
    grid->SetRowCount(kProbeLabelRows);
    grid->SetColCount(1);
    ApplyOptionsGridFont(grid, IDS_GRID_FACE_NAME, FALSE);
    CGlobalOptions* options = GetProgramOptions();
    const CString probeWord = LoadWizardString(IDS_PROBE_WORD);
    for (int row = 1; row <= kProbeLabelRows; ++row) {
        CString header;
        header.Format("%s%d", probeWord.GetString(), row);
        CGXStyle style;
        style.SetValue(header).SetHorizontalAlignment(GX_CENTER).SetReadOnly(TRUE);
        if (options)
            style.SetTextColor(GetProbeColourByIndex(row - 1));
        grid->SetStyleRange(CGXRange(static_cast<ROWCOL>(row), 0), style);
        grid->SetStyleRange(CGXRange(static_cast<ROWCOL>(row), 1),
                            CGXStyle().SetMaxLength(kProbeLabelMaxChars).SetReadOnly(FALSE));
    }
    int width = 40;
    // The width is set again on failure, so column 0 falls back to 40 and column 1 to 135 whatever
    // the call leaves in the variable.
    if (!GetResourceListInt(0, IDS_LABELS_COLUMN_WIDTHS, &width))
        width = 40;
    grid->SetColWidth(0, width);
    if (!GetResourceListInt(1, IDS_LABELS_COLUMN_WIDTHS, &width))
        width = 135;
    grid->SetColWidth(1, width);
    grid->SetValueRange(CGXRange(0, 0), LoadWizardString(IDS_LABELS_HEADER_PROBE));
    grid->SetValueRange(CGXRange(0, 1), LoadWizardString(IDS_LABELS_HEADER_LABEL));
    grid->EnableCellSelection(FALSE);
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
    return TRUE;
}

void CWizardProbeLabelsDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    CGlobalOptions* options = GetProgramOptions();
    if (!options)
        return;
    CGXGrid* grid = m_pGrid;
    if (activate) {
        ILoggerLink* logger = m_pComms ? m_pComms->GetLogger() : nullptr;
        if (!logger)
            return;
        const int probes = logger->GetProbeCount();
        // Rows 9 and 10 are hidden or shown together: a logger with 4 probes shows rows 1 to 8,
        // one with 10 shows all ten. This must come before the fill, which skips hidden rows.
        grid->HideRows(kProbeLabelRows - 1, kProbeLabelRows, probes < kProbeLabelRows);
        // Every row shown holds its stored label, also the rows above the
        // logger's probe count: they are saved as they stand, so a label
        // kept for a larger logger is never lost.
        for (int row = 1; row <= kProbeLabelRows; ++row)
            if (!grid->IsRowHidden(static_cast<ROWCOL>(row)))
                grid->SetValueRange(CGXRange(static_cast<ROWCOL>(row), 1), options->GetProbeLabel(row - 1));
        // The grid keeps its top left corner and reaches to 10 pixels from the page's right and
        // lower edges; the max keeps a small page from giving a negative size.
        const QRect place = grid->geometry();
        grid->setGeometry(place.left(), place.top(), std::max(0, width() - 10 - place.left()),
                          std::max(0, height() - 10 - place.top()));
        m_bFilled = true;
        return;
    }
    // Cells never filled from the options would write blanks over the
    // stored labels.
    if (!forward || !m_bFilled)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Commits the cell still being edited, which the loop would otherwise read with its old value.
    grid->TransferCurrentCell(TRUE);
    // Hidden rows are skipped, so the stored labels of rows 9 and 10 survive a run with a smaller
    // logger.
    for (int row = 1; row <= kProbeLabelRows; ++row)
        if (!grid->IsRowHidden(static_cast<ROWCOL>(row)))
            options->SetProbeLabel(row - 1, grid->GetValueRowCol(static_cast<ROWCOL>(row), 1));
    options->Save();
    QApplication::restoreOverrideCursor();
}

#include "kalvix/analysisui/ui/bakechart/iso_cure_dlg.h"

#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_grid.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "platform/ui/data_exchange.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace iso_cure_dlg_local {
constexpr UINT kTextIsoCureGridFace = 33939;
constexpr int kIsoCureHeaderRows = 2;
} // namespace iso_cure_dlg_local

CIsoCureDlg::CIsoCureDlg(QWidget* parent, BOOL autoClose) : CDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Iso-Cure Schedule"));
    if (autoClose)
        m_timer = StartExpiryTimer(this, kAutoCloseMs, [this] { OnAutoClose(); });
}

CIsoCureDlg::~CIsoCureDlg()
{
    if (m_timer)
        m_timer->DestroyWindow();
}

BOOL CIsoCureDlg::OnInitDialog()
{
    using namespace iso_cure_dlg_local;
    auto* layout = new QVBoxLayout(this);
    auto* place = new QWidget(this);
    place->setMinimumSize(640, 90);
    layout->addWidget(place, 1);
    layout->addWidget(AddControl(new QLabel(QStringLiteral("The cure schedule cannot be changed now.")),
                                 IDC_READ_ONLY_NOTE));
    layout->addWidget(CreateDialogButtons(this, IDD));
    CDialog::OnInitDialog();
    GetDlgItem(IDC_READ_ONLY_NOTE)->setVisible(!m_bEditable);
    if (m_pUnitsFormatter == nullptr || m_pSource == nullptr)
        return TRUE;

    m_working = std::make_unique<CVantrelValueAnalysisParameters>();
    m_working->CopyFrom(m_pSource);
    for (int i = m_working->GetCureScheduleCount() - 1; i >= 1; --i)
        m_working->RemoveCureSchedule(i);
    if (m_working->GetCureScheduleCount() == 0) {
        m_working->AddCureSchedule(CCureSchedule(m_pUnitsFormatter->GetTemperatureUnit() == 1 ? 0 : 1));
        m_working->SetSelectedCureSchedule(0);
    }

    m_grid = std::make_unique<CCureScheduleGrid>();
    m_grid->setParent(place);
    m_grid->Initialize();
    m_grid->resize(640, 90);
    if (m_nGridFontHeight > 0)
        SetGridFont(m_grid.get(), kTextIsoCureGridFace, m_nGridFontHeight, FALSE);
    m_grid->m_pUnitsFormatter = m_pUnitsFormatter;
    m_grid->m_pCureParameters = m_working.get();
    m_grid->m_nMaxScheduleRows = 1;
    m_grid->m_bEditable = m_bEditable;
    m_grid->m_bShowPointFlags = 0;
    m_grid->m_clrEditor = m_clrGrid;
    m_grid->FillSchedules();
    CCureScheduleGrid* grid = m_grid.get();
    connect(grid, &CGXGrid::buttonNotification, this, [grid](UINT, WPARAM, GX_BUTTON* button, LRESULT* result) {
        if (button == nullptr || static_cast<int>(button->nCol) != grid->GetEditButtonColumn()
            || static_cast<int>(button->nRow) <= kIsoCureHeaderRows)
            return;
        grid->EditScheduleRow(static_cast<int>(button->nRow));
        if (result != nullptr)
            *result = 1;
    });
    return TRUE;
}

void CIsoCureDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate || !m_grid || !m_bEditable)
        return;
    DDV_Grid(pDX, m_grid.get());
    m_grid->StoreSchedules();
    if (!m_grid->ValidateSchedules())
        pDX->Fail();
}

void CIsoCureDlg::OnOK()
{
    if (m_bEditable && m_working) {
        if (!UpdateData(TRUE))
            return;
        CCureSchedule* target = m_pSource->GetCureSchedule(0);
        const CCureSchedule* edited = m_working->GetCureSchedule(0);
        if (edited != nullptr) {
            if (target != nullptr)
                *target = *edited;
            else
                m_pSource->AddCureSchedule(*edited);
        }
    }
    EndDialog(IDOK);
}

void CIsoCureDlg::OnAutoClose()
{
    if (m_timer)
        m_timer->Stop();
    EndDialog(IDCANCEL);
}

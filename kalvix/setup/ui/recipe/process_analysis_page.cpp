/*
 * Holds what the analysis pages share: embedding as a child widget, captioned edits, the alarm
 * grid's set-up and the alarm buttons. The button handlers fix the order of steps and leave the
 * particulars to virtual methods, so a page gets working buttons by returning its grid from
 * ButtonGrid and overriding the layout hooks. A page with controls of its own can override the
 * handlers instead, as the maximum/minimum page does.
 */
#include "kalvix/setup/ui/recipe/process_analysis_page.h"

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/options/global_options.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

CPPageProcessAnalysisDlg::CPPageProcessAnalysisDlg(UINT templateId, QWidget* parent) : CDialog(templateId, parent)
{
    // Qt::Widget drops the window type, so a page with a parent appears inside it instead of as a
    // separate window.
    setWindowFlags(Qt::Widget);
}

CPPageProcessAnalysisDlg::~CPPageProcessAnalysisDlg() = default;

QHBoxLayout* CPPageProcessAnalysisDlg::CaptionedEdit(const char* caption, int editId, int unitId)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromLatin1(caption)));
    row->addWidget(AddControl(new QLineEdit, editId), 1);
    if (unitId != 0)
        row->addWidget(AddControl(new QLabel, unitId));
    return row;
}

bool CPPageProcessAnalysisDlg::ConfigureAlarmGrid(CAlarmGrid* grid, CAnalysisParameters* parameters, CVekfile* run,
                                                  CProduct* product, int& probeCount) const
{
    const IAppServices* app = GetAppServices();
    CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    CUnitsFormatter* formatter = app ? app->GetUnitsFormatter() : nullptr;
    // The test comes before the first assignment, so a grid is either set up completely or not
    // touched.
    if (grid == nullptr || options == nullptr || formatter == nullptr)
        return false;
    // probeCount is a reference to the caller's count: with 0 given and a default of 6, the caller
    // keeps 6 and later shows no longer ask the options.
    if (probeCount == 0)
        probeCount = options->GetDefaultNumberOfProbes();
    grid->m_pUnitsFormatter = formatter;
    grid->m_nProbeCount = probeCount;
    grid->m_pProbeColours = options->GetProbeColors();
    grid->m_pAnalysisParameters = parameters;
    grid->SetVekfile(run);
    grid->SetProduct(product);
    grid->m_bEditable = m_bEditable ? 1 : 0;
    return true;
}

void CPPageProcessAnalysisDlg::AddAlarmButtons(QGridLayout* layout, int row, bool withSwitch)
{
    auto* line = new QHBoxLayout;
    if (withSwitch) {
        // The switch has no text until ShowAlarmButtons gives it the caption for the current
        // layout.
        line->addWidget(AddControl(new QPushButton, IDC_CONDITIONAL_ALARMS));
        connect(GetDlgItemAs<QPushButton>(IDC_CONDITIONAL_ALARMS), &QPushButton::clicked, this,
                [this] { OnConditionalAlarms(); });
    }
    for (auto [id, text] : {std::pair{IDC_ADD_ALARM_BUTTON, "Add"}, std::pair{IDC_DELETE_ALARM_BUTTON, "Delete"}})
        line->addWidget(AddControl(new QPushButton(QString::fromLatin1(text)), id));
    line->addStretch(1);
    // A column span of -1 stretches the line to the layout's last column.
    layout->addLayout(line, row, 0, 1, -1);
    connect(GetDlgItemAs<QPushButton>(IDC_ADD_ALARM_BUTTON), &QPushButton::clicked, this, [this] { OnAddAlarm(); });
    connect(GetDlgItemAs<QPushButton>(IDC_DELETE_ALARM_BUTTON), &QPushButton::clicked, this,
            [this] { OnDeleteAlarm(); });
}

void CPPageProcessAnalysisDlg::ShowAlarmButtons(bool conditional, bool deletable)
{
    constexpr UINT kConditionalOnCaption = 33538;
    constexpr UINT kConditionalOffCaption = 33539;
    // A page built without the switch returns here, so its add and delete buttons stay visible and
    // are not enabled or disabled by this method.
    if (GetDlgItem(IDC_CONDITIONAL_ALARMS) == nullptr)
        return;
    GetDlgItem(IDC_ADD_ALARM_BUTTON)->setVisible(conditional);
    GetDlgItem(IDC_DELETE_ALARM_BUTTON)->setVisible(conditional);
    EnableDlgItem(IDC_CONDITIONAL_ALARMS, m_bEditable);
    EnableDlgItem(IDC_ADD_ALARM_BUTTON, m_bEditable);
    EnableDlgItem(IDC_DELETE_ALARM_BUTTON, m_bEditable && deletable);
    SetDlgItemText(IDC_CONDITIONAL_ALARMS,
                   CString(LoadStringText(conditional ? kConditionalOnCaption : kConditionalOffCaption).c_str()));
}

void CPPageProcessAnalysisDlg::OnConditionalAlarms()
{
    CAlarmGrid* grid = ButtonGrid();
    if (grid == nullptr || !m_bEditable)
        return;
    // The layout is read once, before any change, because it decides both which branch runs and
    // which layout follows.
    const bool conditional = IsConditionalLayout();
    if (conditional)
        ResetDefaultAlarms();
    else
        grid->StoreGrid();
    // FillGrid needs the new layout in place, and AfterAlarmChange comes last so that it finds the
    // refilled grid.
    SetConditionalLayout(!conditional);
    grid->FillGrid();
    AfterAlarmChange();
}

void CPPageProcessAnalysisDlg::OnAddAlarm()
{
    CAlarmGrid* grid = ButtonGrid();
    if (grid == nullptr || !m_bEditable || !CanAddAlarm())
        return;
    grid->AddAlarm();
    AfterAlarmChange();
}

void CPPageProcessAnalysisDlg::OnDeleteAlarm()
{
    CAlarmGrid* grid = ButtonGrid();
    if (grid == nullptr || !m_bEditable)
        return;
    grid->DeleteCurrentAlarm(FALSE);
    AfterAlarmChange();
}

void CPPageProcessAnalysisDlg::FillNumberedCombo(int comboId, int count, bool conditional,
                                                 const std::function<void(int)>& rowChoices)
{
    auto* combo = GetDlgItemAs<QComboBox>(comboId);
    if (combo == nullptr)
        return;
    // Read before clear(), which resets the index to -1.
    const int previous = combo->currentIndex();
    combo->clear();
    if (conditional) {
        if (rowChoices)
            rowChoices(count);
        return;
    }
    for (int i = 1; i <= count; ++i)
        combo->addItem(QString::asprintf("%d", i));
    // With the fifth entry chosen (index 4) and count now 3, the index becomes 2, entry "3"; with
    // nothing chosen, -1 becomes 0, entry "1". A count of 0 is left out because std::clamp must
    // not get an upper bound below its lower one.
    if (count > 0)
        combo->setCurrentIndex(std::clamp(previous, 0, count - 1));
}

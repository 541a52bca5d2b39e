#include "kalvix/spc/ui/spc_wizard_pages.h"

#include "kalvix/options/global_options.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/spc/spc_limit_proposal.h"
#include "kalvix/spc/spc_selections.h"
#include "kalvix/spc/ui/spc_wizard.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace spc_wizard_pages {
// Texts of the result names when the language pack has none.
struct SSelectionName
{
    int id;
    const char* name;
};
constexpr SSelectionName kNames[] = {
    {33439, "Maximum temperature"},        {33440, "Minimum temperature"},
    {33441, "Temperature difference"},     {33442, "Time above temperature"},
    {33443, "Time below temperature"},     {33444, "Rise time between temperatures"},
    {33445, "Fall time between temperatures"}, {33446, "Maximum rising slope"},
    {33447, "Maximum falling slope"},      {33448, "Peak difference"},
    {33461, "Heat work index"},            {33465, "Time above liquidus"},
    {33481, "Area under the curve"},       {33591, "Mean slope to peak"},
    {33592, "Mean slope from liquidus to peak"}, {33451, "F0 value"},
};

CString SelectionName(int id)
{
    CString text = LoadWizardString(static_cast<UINT>(id));
    if (!text.IsEmpty())
        return text;
    for (const SSelectionName& name : kNames)
        if (name.id == id)
            return name.name;
    return CString();
}

constexpr const char* kLimitLabels[5] = {"Upper limit", "Upper warning limit", "Target", "Lower warning limit",
                                         "Lower limit"};

} // namespace spc_wizard_pages

CSPCWizardPage::CSPCWizardPage(UINT templateId, const char* title, CSPCWizard* wizard)
    : CWizardDlgBase(templateId, wizard), m_pSpc(wizard), m_title(title)
{
}

// ---------------------------------------------------------------- runs

CSPCWizFileSelectionDlg::CSPCWizFileSelectionDlg(CSPCWizard* wizard)
    : CSPCWizardPage(IDD_SPC_RUN_PAGE, "Choose the runs", wizard)
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_folder = new QLineEdit(this);
    AddControl(m_folder, IDC_SPC_FOLDER);
    form->addRow(QStringLiteral("Folder of the runs:"), m_folder);
    auto* sub = new QCheckBox(QStringLiteral("Include its sub-folders"), this);
    AddControl(sub, IDC_SPC_SUBFOLDERS);
    form->addRow(QString(), sub);
    layout->addLayout(form);
    auto* all = new QRadioButton(QStringLiteral("All dates"), this);
    AddControl(all, IDC_SPC_ALL_DATES);
    layout->addWidget(all);
    auto* periodRow = new QHBoxLayout;
    auto* last = new QRadioButton(QStringLiteral("The last"), this);
    AddControl(last, IDC_SPC_LAST_PERIOD);
    m_count = new QLineEdit(QStringLiteral("1"), this);
    m_count->setMaximumWidth(60);
    AddControl(m_count, IDC_SPC_PERIOD_COUNT);
    m_unit = new QComboBox(this);
    m_unit->addItems({QStringLiteral("days"), QStringLiteral("weeks"), QStringLiteral("months"), QStringLiteral("years"),
                      QStringLiteral("runs")});
    AddControl(m_unit, IDC_SPC_PERIOD_UNIT);
    periodRow->addWidget(last);
    periodRow->addWidget(m_count);
    periodRow->addWidget(m_unit);
    periodRow->addStretch();
    layout->addLayout(periodRow);
    auto* search = new QPushButton(QStringLiteral("Search"), this);
    AddControl(search, IDC_SPC_SEARCH);
    layout->addWidget(search);
    m_list = new QListWidget(this);
    AddControl(m_list, IDC_SPC_RUN_LIST);
    layout->addWidget(m_list, 1);
    connect(search, &QPushButton::clicked, this, [this] { Search(); });

    const CSPCFileSearch& criteria = wizard->GetSearch();
    CString folder = criteria.m_strFolder;
    if (folder.IsEmpty() && wizard->GetOptions() != nullptr)
        folder = wizard->GetOptions()->GetVekfileDir();
    m_folder->setText(QString::fromLocal8Bit(folder.GetString()));
    sub->setChecked(criteria.m_bIncludeSubFolders != 0);
    (criteria.m_nDateRestriction == CSPCFileSearch::kLastPeriod ? last : all)->setChecked(true);
}

int CSPCWizFileSelectionDlg::Search()
{
    CSPCFileSearch& criteria = m_pSpc->GetSearch();
    criteria.m_strFolder = CString(m_folder->text().toLocal8Bit().constData());
    criteria.m_bIncludeSubFolders = IsDlgButtonChecked(IDC_SPC_SUBFOLDERS) ? 1 : 0;
    const bool last = IsDlgButtonChecked(IDC_SPC_LAST_PERIOD) != 0;
    bool number = false;
    const int count = m_count->text().toInt(&number);
    if (last && (!number || count < 1 || count > 365)) {
        AfxMessageBox("Give a number of 1 to 365.", MB_OK | MB_ICONEXCLAMATION);
        m_count->setFocus();
        return -1;
    }
    criteria.m_nDateRestriction = last ? CSPCFileSearch::kLastPeriod : CSPCFileSearch::kAllDates;
    criteria.m_nPeriodCount = last ? count : 0;
    criteria.m_nPeriodUnit = m_unit->currentIndex();
    m_pSpc->ClearRuns();
    m_list->clear();
    for (const SFileObject& run : criteria.FindRuns(COleDateTime::GetCurrentTime())) {
        m_pSpc->AddRun(run);
        const CString when = run.m_date.Format("%Y-%m-%d %H:%M");
        m_list->addItem(QString::fromLocal8Bit((when + "   " + run.m_strPath).GetString()));
    }
    return m_pSpc->GetRunCount();
}

int CSPCWizFileSelectionDlg::IsPageComplete(BOOL isCurrent)
{
    if (m_pSpc->GetRunCount() == 0 && m_pSpc->GetMode() != 9) {
        if (isCurrent)
            AfxMessageBox("Search for the runs first: no run is chosen.", MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    return 1;
}

void CSPCWizFileSelectionDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    if (activate || !forward)
        return;
    m_pSpc->LoadSampleRun();
    if (m_pSpc->GetMode() == 1 || m_pSpc->GetMode() == 7)
        m_pSpc->ApplyToTrendAnalysis();
}

// ---------------------------------------------------------------- the result

CSPCWizSelectAnalysis::CSPCWizSelectAnalysis(CSPCWizard* wizard)
    : CSPCWizardPage(IDD_SPC_ANALYSIS_PAGE, "Choose the result to follow", wizard)
{
    using namespace spc_wizard_pages;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("The result every run gives to the trend:"), this));
    m_selection = new QComboBox(this);
    AddControl(m_selection, IDC_SPC_SELECTION);
    for (const SSelectionName& name : kNames)
        m_selection->addItem(QString::fromLocal8Bit(SelectionName(name.id).GetString()), name.id);
    layout->addWidget(m_selection);
    layout->addStretch();
    const int index = m_selection->findData(wizard->m_nSelectionId);
    m_selection->setCurrentIndex(std::max(0, index));
}

void CSPCWizSelectAnalysis::OnActivatePage(BOOL activate, BOOL forward)
{
    if (!activate && forward)
        m_pSpc->m_nSelectionId = m_selection->currentData().toInt();
}

// ---------------------------------------------------------------- limits

CSPCWizSelectLimits::CSPCWizSelectLimits(CSPCWizard* wizard)
    : CSPCWizardPage(IDD_SPC_LIMITS_PAGE, "Set the limits", wizard)
{
    using namespace spc_wizard_pages;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Proposed from the runs chosen; change them as needed."), this));
    auto* form = new QFormLayout;
    for (int i = 0; i < 5; ++i) {
        m_edits[i] = new QLineEdit(this);
        AddControl(m_edits[i], IDC_SPC_LIMIT_FIRST + i);
        form->addRow(QString::fromLatin1(kLimitLabels[i]), m_edits[i]);
    }
    layout->addLayout(form);
    auto* one = new QCheckBox(QStringLiteral("One set of limits (no warning limits)"), this);
    AddControl(one, IDC_SPC_ONE_SET);
    layout->addWidget(one);
    layout->addStretch();
}

bool CSPCWizSelectLimits::ProposeLimits(int selectionId, const std::vector<double>& values, double limits[5])
{
    return GetFixedSpcLimits(selectionId, false, limits) || ProposeSpcLimits(selectionId, values, limits);
}

bool CSPCWizSelectLimits::KeepsExistingLimits() const
{
    const int mode = m_pSpc->GetMode();
    const CSimpleTrendAnalysis* trend = m_pSpc->GetTrendAnalysis();
    return (mode == 2 || mode == 8) && trend != nullptr && trend->GetParameters(0) != nullptr
           && GetTrendSelectionId(trend) == m_pSpc->m_nSelectionId;
}

void CSPCWizSelectLimits::OnActivatePage(BOOL activate, BOOL forward)
{
    using namespace spc_wizard_pages;
    if (activate && forward) {
        CSPCWizard* wizard = m_pSpc;
        const int selection = wizard->m_nSelectionId;
        double limits[5] = {0, 0, 0, 0, 0};
        int oneSet = 0;
        bool proposed = false;
        CGlobalOptions* options = wizard->GetOptions();
        if (KeepsExistingLimits()) {
            // The limits of the trend being edited stay as they are.
            const CTrendAnalysisParameters* item = wizard->GetTrendAnalysis()->GetParameters(0);
            int rows = 0, columns = 0;
            item->GetLimitDimensions(rows, columns);
            limits[2] = item->GetTarget(0);
            if (columns == 4) {
                limits[0] = item->GetLimit(3, 0);
                limits[1] = item->GetLimit(1, 0);
                limits[3] = item->GetLimit(0, 0);
                limits[4] = item->GetLimit(2, 0);
            } else {
                oneSet = 1;
                limits[0] = item->GetLimit(1, 0);
                limits[4] = item->GetLimit(0, 0);
                limits[1] = (limits[0] + limits[2]) / 2;
                limits[3] = (limits[2] + limits[4]) / 2;
            }
            proposed = true;
        } else if (options != nullptr && options->GetRememberSPCLimits()
                   && options->LoadSPCLimits(selection, oneSet, limits[0], limits[1], limits[2], limits[3], limits[4])) {
            proposed = true;
        } else {
            // The values the sample run gives per probe for the result.
            std::vector<double> values;
            if (wizard->LoadSampleRun()) {
                CSimpleTrendAnalysis sample;
                const int type = GetSelectionAnalysisType(selection) & 0xFFFF;
                const bool repeat = options != nullptr && options->GetRepeatLastValidTempForTimeAboveCalcs();
                sample.AddAnalysis(type, GetSelectionResultItem(selection, repeat), nullptr, 0, 0, true, nullptr);
                sample.AddFile(wizard->GetSampleRun()->GetFilename());
                // One run gives no statistics, but its values are in place.
                sample.Compute(0);
                for (int p = 0; p < sample.GetProbeCount(); ++p)
                    if (const CTrendAnalysisResult* result = sample.GetResult(0, p); result != nullptr && result->IsUsed())
                        values.insert(values.end(), result->GetValues().begin(), result->GetValues().end());
            }
            proposed = ProposeLimits(selection, values, limits);
        }
        CheckDlgButton(IDC_SPC_ONE_SET, oneSet ? 1 : 0);
        for (int i = 0; i < 5; ++i)
            m_edits[i]->setText(proposed ? QString::number(limits[i], 'g', 10) : QString());
        return;
    }
    if (!activate && forward) {
        for (int i = 0; i < 5; ++i)
            m_pSpc->m_limits[i] = m_edits[i]->text().toDouble();
        m_pSpc->m_bOneLimitSet = IsDlgButtonChecked(IDC_SPC_ONE_SET) ? 1 : 0;
        m_pSpc->m_bLimitsChosen = 1;
        if (CGlobalOptions* options = m_pSpc->GetOptions(); options != nullptr && options->GetRememberSPCLimits())
            options->SaveSPCLimits(m_pSpc->m_nSelectionId, m_pSpc->m_bOneLimitSet, m_pSpc->m_limits[0], m_pSpc->m_limits[1],
                                   m_pSpc->m_limits[2], m_pSpc->m_limits[3], m_pSpc->m_limits[4]);
        m_pSpc->ApplyToTrendAnalysis();
    }
}

int CSPCWizSelectLimits::IsPageComplete(BOOL isCurrent)
{
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        m_edits[i]->text().toDouble(&ok);
        if (!ok) {
            if (isCurrent) {
                AfxMessageBox("Give every limit as a number.", MB_OK | MB_ICONEXCLAMATION);
                m_edits[i]->setFocus();
            }
            return 0;
        }
    }
    return 1;
}

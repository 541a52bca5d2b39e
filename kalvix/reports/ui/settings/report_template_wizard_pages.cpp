/*
 * Builds the pages on which the print settings of a report template are edited; each page works
 * directly on the CPrintOptions object it is given, and that pointer may be null. The shared base
 * page supplies the body layout, the Preview link and the optional sort order radios, and the
 * derived pages add their controls to the body. Values travel through DoDataExchange: a load
 * copies settings into controls, a save copies them back, and entering a page forward starts a
 * load. The stored report type steers the later steps, such as the successor page, the margins
 * layout and the visible options, so the type page has to be saved before those are asked for.
 */
#include "kalvix/reports/ui/settings/report_template_wizard_pages.h"

#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/dialogs/ui/selection/setup_notes_dlg.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/ui/settings/print_options_layout_dlg.h"
#include "kalvix/reports/ui/settings/report_template_wizard.h"
#include "kalvix/reports/ui/settings/report_wizard.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kTemplatePageWidth = 460;
constexpr int kTemplatePageHeight = 330;
// Caption of the disabled placeholder row that Fill adds when there is no set to list.
constexpr UINT kTemplatePageNoSets = 1060;
constexpr UINT kTemplatePageTypeHeader = 1805;
constexpr UINT kTemplatePageViewDataHeader = 1797;
constexpr UINT kTemplatePageBakeChartHeader = 605;
constexpr UINT kTemplatePageShrinkLogo = 1598;
constexpr UINT kTemplatePageLogoFilter = 515;
constexpr int kTemplatePageFeatureNotes = 368;
// In pixels: a logo at least this wide or this high brings up the offer to reduce it, and the
// reduced picture fits a square of this size.
constexpr int kTemplatePageLogoLimit = 400;

QString TemplatePageText(UINT id)
{
    return kalvix::ui::ToQString(ReportTemplateWizardText(id));
}

// The caption and description of a report item.
struct STemplateItemText
{
    // A bit of ItemsToInclude; OnInitDialog matches it against the items the page was given.
    unsigned bit;
    UINT caption;
    UINT description;   // 0: none
};

// The order here is the order of the check boxes on a page, whatever the order of the items handed
// to it. An item without a row here gets no check box. The captions of 0x8 and 0x400 can be
// replaced in OnInitDialog.
constexpr STemplateItemText kTemplateItemTexts[] = {
    {0x1, 1806, 1807},      {0x2, 1808, 0},      {0x4, 990, 1809},      {0x8, 2242, 1810},
    {0x400, 2846, 2848},    {0x10, 163, 1811},   {0x10000, 1837, 1883}, {0x40, 2499, 1812},
    {0x800, 1813, 1814},    {0x4000, 2824, 1815}, {0x20000, 24147, 0},  {0x200000, 2392, 0},
    {0x400000, 1860, 0},    {0x2000000, 2924, 0},
};

// The print options below the margins: their text and what they set (bit
// 0: the probe memos).
struct STemplateOptionRow
{
    UINT text;
    unsigned bit;
};

// The row with bit 0 stands for PrintProbeMemos, not for a bit of ItemsToInclude. It has to stay
// at index 4, because OnPrepareLayout shows and hides that index by a rule of its own.
constexpr STemplateOptionRow kTemplateOptionRows[5] = {
    {2025, 0x40000}, {2035, 0x1000000}, {2024, 0x800000}, {2026, 0x80000}, {2023, 0},
};

// The label has no parent yet; the caller has to add it to a layout, which hands it to the page.
// The left margin of 18 indents it below the button it describes.
QLabel* TemplateDescription(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setContentsMargins(18, 0, 0, 4);
    return label;
}

} // namespace

// --- the shared page ---

CReportTemplateWizardPage::CReportTemplateWizardPage(UINT pageId, CReportWizard* wizard, CPrintOptions* settings)
    : CWizardDlgBase(pageId, wizard), m_pReportWizard(wizard), m_pSettings(settings)
{
    resize(kTemplatePageWidth, kTemplatePageHeight);
    auto* outer = new QVBoxLayout(this);
    // Derived pages add their controls here. The body takes the spare height, which keeps the
    // Preview link at the bottom.
    m_pBody = new QVBoxLayout;
    outer->addLayout(m_pBody, 1);
    auto* preview = new QPushButton(QStringLiteral("Preview"));
    preview->setFlat(true);
    outer->addWidget(AddControl(preview, kPreviewLink), 0, Qt::AlignLeft);
    connect(preview, &QPushButton::clicked, this, [this] { OnPreview(); });
}

const SReportWizardInstallation& CReportTemplateWizardPage::Installation() const
{
    return m_pReportWizard->GetInstallation();
}

// A page that sets no title of its own goes by its heading.
CString CReportTemplateWizardPage::GetPageTitle()
{
    return m_strTitle.IsEmpty() ? m_strHeading : m_strTitle;
}

int CReportTemplateWizardPage::OnHelp()
{
    if (IAppServices* services = GetAppServices())
        services->ShowDialogHelp(m_nHelpId);
    return 1;
}

// Only a forward step loads the controls from the settings, which earlier pages may have changed.
// On a step back the controls stay as they were left.
int CReportTemplateWizardPage::OnEnterPage(BOOL forward)
{
    if (forward)
        UpdateData(FALSE);
    return 0;
}

// The page is saved first, so that the preview includes what has just been entered; if the save
// fails there is no preview.
void CReportTemplateWizardPage::OnPreview()
{
    if (UpdateData(TRUE))
        m_pReportWizard->Preview();
}

void CReportTemplateWizardPage::AddSortControls()
{
    auto* row = new QHBoxLayout;
    row->addWidget(AddControl(new QRadioButton(QStringLiteral("Sort probes together")), kSortTogetherRadio));
    row->addWidget(AddControl(new QRadioButton(QStringLiteral("Sort by run")), kSortByRunRadio));
    row->addStretch(1);
    m_pBody->addLayout(row);
}

// Can be called by a page that never added the sort radios: the lookups then give null and nothing
// is exchanged.
void CReportTemplateWizardPage::ExchangeSortOrder(CDataExchange* pDX)
{
    auto* byRun = GetDlgItemAs<QRadioButton>(kSortByRunRadio);
    auto* together = GetDlgItemAs<QRadioButton>(kSortTogetherRadio);
    if (byRun == nullptr || together == nullptr || m_pSettings == nullptr)
        return;
    // SortBy is stored as 1 for by run and 0 for together. On loading, a value other than 1 shows
    // as together, so exactly one radio is asked to be checked.
    if (pDX->m_bSaveAndValidate) {
        m_pSettings->SortBy = byRun->isChecked() ? 1 : 0;
    } else {
        byRun->setChecked(m_pSettings->SortBy == 1);
        together->setChecked(m_pSettings->SortBy != 1);
    }
}

// --- report type ---

CReportTemplateWizardSelectReportType::CReportTemplateWizardSelectReportType(CReportWizard* wizard,
                                                                             CPrintOptions* settings)
    : CReportTemplateWizardPage(kPageId, wizard, settings)
{
}

BOOL CReportTemplateWizardSelectReportType::OnInitDialog()
{
    SetHeaderText(ReportTemplateWizardText(kTemplatePageTypeHeader), FALSE);
    if (m_pSettings != nullptr) {
        // A type takes two control ids, the radio's and the one after it for its description: the
        // third type has kFirstRadio + 4 and kFirstRadio + 5.
        int id = kFirstRadio;
        for (const SReportTemplateType& type : ReportTemplateTypes(Installation())) {
            auto* radio = new QRadioButton(TemplatePageText(type.caption));
            m_pBody->addWidget(AddControl(radio, id));
            m_pBody->addWidget(AddControl(TemplateDescription(TemplatePageText(type.description)), id + 1));
            id += 2;
            // m_codes and m_radios run in parallel: the same index gives a type's code and its
            // radio, which ChooseType and DoDataExchange rely on.
            m_codes.push_back(type.code);
            m_radios.push_back(radio);
        }
        m_pBody->addStretch(1);
    }
    // The base class comes last, so that the radios already exist for whatever it does with the
    // page's controls.
    return CReportTemplateWizardPage::OnInitDialog();
}

// Checks the radio of this code. The settings are not touched here; they change when the page is
// saved.
void CReportTemplateWizardSelectReportType::ChooseType(int code)
{
    for (std::size_t i = 0; i < m_codes.size(); ++i)
        m_radios[i]->setChecked(m_codes[i] == code);
}

void CReportTemplateWizardSelectReportType::DoDataExchange(CDataExchange* pDX)
{
    CReportTemplateWizardPage::DoDataExchange(pDX);
    if (m_pSettings == nullptr || m_radios.empty())
        return;
    CPrintOptions& o = *m_pSettings;
    if (!pDX->m_bSaveAndValidate) {
        // The graph-only bake chart is not a choice of its own here; it shows as the bake chart,
        // and the bake chart page tells the two apart.
        const int shown = o.ReportType == CPrintOptions::ReportTypeBakeChartGraph ? CPrintOptions::ReportTypeBakeChart
                                                                                  : o.ReportType;
        // A report type the installation does not offer falls back to the first radio. Index 0
        // exists because an empty list has returned above.
        std::size_t checked = 0;
        for (std::size_t i = 0; i < m_codes.size(); ++i)
            if (m_codes[i] == shown) {
                checked = i;
                break;
            }
        ChooseType(m_codes[checked]);
        return;
    }
    // Stays 0 when no radio is checked, and 0 is then set as the report type.
    int chosen = 0;
    for (std::size_t i = 0; i < m_codes.size(); ++i)
        if (m_radios[i]->isChecked()) {
            chosen = m_codes[i];
            break;
        }
    // Keeps the graph-only variant when the user leaves the bake chart radio checked. Without this
    // return, passing through the page would turn ReportTypeBakeChartGraph into
    // ReportTypeBakeChart and lose the choice made on the bake chart page.
    if (o.ReportType == CPrintOptions::ReportTypeBakeChartGraph && chosen == CPrintOptions::ReportTypeBakeChart)
        return;
    o.SetReportType(chosen);
}

// Reads the stored type, not the radios, so the page has to be saved before this gives the
// successor of a new choice.
int CReportTemplateWizardSelectReportType::GetNextChoice()
{
    return m_pSettings != nullptr ? ReportTemplateTypeNextChoice(m_pSettings->ReportType, Installation()) : 0;
}

// --- analyses ---

namespace {

// The type of a set's first analysis (99: none) and whether the page lists
// the set (survey, second lethality and temperature-difference sets print in
// sections of their own).
bool TemplatePageListsSet(const CResultsSet& set, int& analysisType)
{
    // The type is filled in even when the result is false, and the save in DoDataExchange calls
    // this for the type alone.
    analysisType = 99;
    if (set.GetAnalysisCount() > 0 && set.GetAnalysis(0) != nullptr)
        analysisType = set.GetAnalysis(0)->GetType();
    // Only sets of kind 0 can be left out: kind 0 with type 24 is not listed, kind 1 with type 24
    // is. An empty set has type 99 and is therefore listed.
    return set.GetKind() != 0 || (analysisType != 18 && analysisType != 24 && analysisType != 25);
}

} // namespace

CReportTemplateWizardSelectAnalysis::CReportTemplateWizardSelectAnalysis(CReportWizard* wizard,
                                                                         CPrintOptions* settings)
    : CReportTemplateWizardPage(kPageId, wizard, settings)
{
    SetHeaderText(CString("Analyses to print"), FALSE);
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    auto* rows = new QWidget;
    // The rows are not made here; each load has Fill put them into this layout.
    m_pRows = new QVBoxLayout(rows);
    area->setWidget(rows);
    m_pBody->addWidget(area, 1);
    AddSortControls();
}

QCheckBox* CReportTemplateWizardSelectAnalysis::GetRow(int row) const
{
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<std::size_t>(row)] : nullptr;
}

// Rebuilds the rows from scratch. Needs m_pSettings, which DoDataExchange has checked. m_rows and
// m_rowSets must stay the same length: for a row the latter holds the index into the
// installation's results sets, or -1 for the placeholder.
void CReportTemplateWizardSelectAnalysis::Fill()
{
    // Deleting a check box also takes it out of its parent and its layout, so the old rows do not
    // linger above the new ones.
    for (QCheckBox* row : m_rows)
        delete row;
    m_rows.clear();
    m_rowSets.clear();
    const SReportWizardInstallation& installation = Installation();
    for (std::size_t i = 0; i < installation.resultsSets.size(); ++i) {
        const CResultsSet* set = installation.resultsSets[i];
        if (set == nullptr)
            continue;
        int type = 99;
        if (!TemplatePageListsSet(*set, type))
            continue;
        // With a run at hand, a set is listed only if the run has one of the same kind, category
        // and type, and the name shown is taken from the run's set.
        if (installation.run != nullptr) {
            const CResultsSet* own = installation.run->FindResultsSet(set->GetKind(), set->GetCategory(), type);
            if (own == nullptr)
                continue;
            set = own;
        }
        CString name = set->GetName();
        // Sets of kind 1 keep their own name. Others go by the name of their first analysis,
        // unless there is none or its name is empty.
        if (set->GetKind() != 1 && set->GetAnalysisCount() > 0 && set->GetAnalysis(0) != nullptr &&
            !set->GetAnalysis(0)->GetName().IsEmpty())
            name = set->GetAnalysis(0)->GetName();
        auto* check = new QCheckBox(kalvix::ui::ToQString(name));
        check->setChecked(IsResultsSetOptionOn(&m_pSettings->ResultsSetOptions, set->GetKind(), set->GetCategory(),
                                               type) != 0);
        m_pRows->addWidget(check);
        m_rows.push_back(check);
        // The index into the installation's list, not the row number: when the sets at 0 and 2 are
        // listed and the one at 1 is skipped, m_rowSets is {0, 2}.
        m_rowSets.push_back(static_cast<int>(i));
    }
    if (m_rows.empty()) {
        auto* none = new QCheckBox(TemplatePageText(kTemplatePageNoSets));
        none->setEnabled(false);
        m_pRows->addWidget(none);
        m_rows.push_back(none);
        // The mark -1 tells the save that no results set stands behind this row.
        m_rowSets.push_back(-1);
    }
}

void CReportTemplateWizardSelectAnalysis::DoDataExchange(CDataExchange* pDX)
{
    CReportTemplateWizardPage::DoDataExchange(pDX);
    if (m_pSettings == nullptr)
        return;
    // A load discards the present rows and their check marks and takes the state from
    // ResultsSetOptions again, so unsaved ticks do not survive it.
    if (!pDX->m_bSaveAndValidate) {
        Fill();
    } else {
        const SReportWizardInstallation& installation = Installation();
        for (std::size_t r = 0; r < m_rows.size(); ++r) {
            if (m_rowSets[r] < 0)
                continue;
            const CResultsSet* set = installation.resultsSets[static_cast<std::size_t>(m_rowSets[r])];
            int type = 99;
            // Called for the type only, since kind, category and type together pick the option to
            // set. The row has already passed the listing test in Fill.
            TemplatePageListsSet(*set, type);
            SetResultsSetOptionOn(&m_pSettings->ResultsSetOptions, set->GetKind(), set->GetCategory(), type,
                                  m_rows[r]->isChecked() ? 1 : 0);
        }
    }
    ExchangeSortOrder(pDX);
}

// Report type 19 takes the second successor of this page, the other types the first.
int CReportTemplateWizardSelectAnalysis::GetNextChoice()
{
    return m_pSettings != nullptr && m_pSettings->ReportType == 19 ? 1 : 0;
}

// --- report items ---

CReportTemplateWizardAdditionalInformation::CReportTemplateWizardAdditionalInformation(CReportWizard* wizard,
                                                                                       CPrintOptions* settings,
                                                                                       std::vector<unsigned> items,
                                                                                       bool withSortControls)
    : CReportTemplateWizardPage(kPageId, wizard, settings), m_items(std::move(items)), m_bWithSort(withSortControls)
{
}

BOOL CReportTemplateWizardAdditionalInformation::OnInitDialog()
{
    SetHeaderText(m_strHeaderOverride.IsEmpty() ? CString("Report items") : m_strHeaderOverride, FALSE);
    if (!m_strExplanation.IsEmpty())
        m_pBody->addWidget(AddControl(TemplateDescription(kalvix::ui::ToQString(m_strExplanation)), kExplanation));
    const bool pu = Installation().showPuForFo;
    // Ids are handed out in sequence, so they depend on what is offered. With 0x1, 0x2 and 0x4
    // offered, 0x1 takes 10000 and 10001 for its description, 0x2 has an id of its own, and 0x4
    // takes 10002 and 10003. A check box is therefore found by its reportItem property, not by id.
    int id = 10000;
    for (const STemplateItemText& text : kTemplateItemTexts) {
        bool offered = false;
        for (unsigned bit : m_items)
            offered = offered || bit == text.bit;
        if (!offered || m_pSettings == nullptr)
            continue;
        // With showPuForFo set, item 0x400 has another caption here and a matching description
        // below; the two must be switched together.
        UINT caption = text.bit == 0x400 && pu ? 579 : text.caption;
        // The product picture is named as the installation's industry names
        // its products.
        if (text.bit == 0x8 && !LoadStringText(static_cast<UINT>(GetIndustryResourceId(2242, kIndustryResourceText))).empty())
            caption = static_cast<UINT>(GetIndustryResourceId(2242, kIndustryResourceText));
        const UINT description = text.bit == 0x400 && pu ? 2847 : text.description;
        auto* check = new QCheckBox(TemplatePageText(caption));
        // The check marks are set once, when the row is made; DoDataExchange does not load them
        // again.
        check->setChecked((m_pSettings->ItemsToInclude & text.bit) != 0);
        check->setProperty("reportItem", text.bit);
        // The notes item shares its line with a button that opens the notes dialog.
        if (text.bit == 0x2) {
            auto* row = new QHBoxLayout;
            row->addWidget(AddControl(check, kNotesCheck));
            auto* notes = new QPushButton(QStringLiteral("Notes..."));
            row->addWidget(AddControl(notes, kNotesButton));
            row->addStretch(1);
            m_pBody->addLayout(row);
            notes->setVisible(Installation().IsFeatureShown(kTemplatePageFeatureNotes));
            // Set by hand once, because the check box got its state before the signal was
            // connected; from then on the button follows the toggles.
            notes->setEnabled(check->isChecked());
            connect(check, &QCheckBox::toggled, notes, &QWidget::setEnabled);
            connect(notes, &QPushButton::clicked, this, [this] { OnNotes(); });
        } else {
            m_pBody->addWidget(AddControl(check, id++));
        }
        if (description != 0)
            m_pBody->addWidget(AddControl(TemplateDescription(TemplatePageText(description)), id++));
        m_checks.push_back(check);
    }
    m_pBody->addStretch(1);
    if (m_bWithSort)
        AddSortControls();
    return CReportTemplateWizardPage::OnInitDialog();
}

// Null when the item is not offered on this page.
QCheckBox* CReportTemplateWizardAdditionalInformation::GetItemCheck(unsigned bit) const
{
    for (QCheckBox* check : m_checks)
        if (check->property("reportItem").toUInt() == bit)
            return check;
    return nullptr;
}

// The dialog is given the same settings object as the page.
void CReportTemplateWizardAdditionalInformation::OnNotes()
{
    CSetupNotesDlg dialog(this, m_pSettings);
    dialog.DoModal();
}

void CReportTemplateWizardAdditionalInformation::DoDataExchange(CDataExchange* pDX)
{
    CReportTemplateWizardPage::DoDataExchange(pDX);
    if (m_pSettings == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
        for (QCheckBox* check : m_checks) {
            // Only the bits offered on this page are changed, so items of another page survive.
            // With 0x1 and 0x4 offered and ItemsToInclude at 0x8005, clearing the check of 0x4
            // leaves 0x8001.
            const unsigned bit = check->property("reportItem").toUInt();
            if (check->isChecked())
                m_pSettings->ItemsToInclude |= bit;
            else
                m_pSettings->ItemsToInclude &= ~bit;
        }
    ExchangeSortOrder(pDX);
}

// --- view data ---

CReportTemplateWizardViewData::CReportTemplateWizardViewData(CReportWizard* wizard, CPrintOptions* settings)
    : CReportTemplateWizardPage(kPageId, wizard, settings)
{
    SetHeaderText(ReportTemplateWizardText(kTemplatePageViewDataHeader), FALSE);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Print every n-th reading")));
    row->addWidget(AddControl(new QLineEdit, kEveryNEdit));
    row->addStretch(1);
    m_pBody->addLayout(row);
    m_pBody->addWidget(AddControl(new QCheckBox(QStringLiteral("Hide blank lines")), kHideBlankLinesCheck));
    m_pBody->addStretch(1);
    AddSortControls();
}

void CReportTemplateWizardViewData::DoDataExchange(CDataExchange* pDX)
{
    CReportTemplateWizardPage::DoDataExchange(pDX);
    if (m_pSettings == nullptr)
        return;
    // The exchange runs on local copies, and the settings are written only when saving, after the
    // range check of 1 to 32767.
    int everyN = m_pSettings->ViewDataEveryN;
    int hide = m_pSettings->ViewDataHideBlankLines;
    DDX_Text(pDX, kEveryNEdit, everyN);
    DDV_MinMaxInt(pDX, everyN, 1, 32767);
    DDX_Check(pDX, kHideBlankLinesCheck, hide);
    if (pDX->m_bSaveAndValidate) {
        m_pSettings->ViewDataEveryN = everyN;
        m_pSettings->ViewDataHideBlankLines = hide;
    }
    ExchangeSortOrder(pDX);
}

// --- title and margins ---

CReportTemplateWizardTitleAndMargins::CReportTemplateWizardTitleAndMargins(CReportWizard* wizard,
                                                                           CPrintOptions* settings)
    : CReportTemplateWizardPage(kPageId, wizard, settings)
{
    m_strTitle = "Title and margins";
    SetHeaderText(m_strTitle, FALSE);
    auto* footer = new QHBoxLayout;
    // The label has an id derived from the edit's, so that OnPrepareLayout can hide the two
    // together.
    footer->addWidget(AddControl(new QLabel(QStringLiteral("Footer")), kFooterEdit + 10000));
    footer->addWidget(AddControl(new QLineEdit, kFooterEdit), 1);
    m_pBody->addLayout(footer);
    for (int row = 0; row < 5; ++row) {
        m_options[row] = new QCheckBox(TemplatePageText(kTemplateOptionRows[row].text));
        m_pBody->addWidget(AddControl(m_options[row], kFirstOptionCheck + row));
    }
    m_pBody->addStretch(1);
    // The layout part is made now for the present type; OnPrepareLayout exchanges it if another
    // type needs the other form.
    MakeLayout(settings != nullptr ? settings->ReportType : 0);
}

// There are two forms of the layout part: report types 2, 4 and 6 have one without a title, the
// others one with it. Going from type 2 to 4 keeps the present part, going from 2 to 0 replaces
// it.
void CReportTemplateWizardTitleAndMargins::MakeLayout(int reportType)
{
    const bool noTitle = reportType == 2 || reportType == 4 || reportType == 6;
    const int layoutType = noTitle ? 1 : 0;
    if (m_pLayout != nullptr && m_nLayoutType == layoutType)
        return;
    // Moves what was entered in the old part into the settings before it is deleted; the new part
    // works on the same settings.
    if (m_pLayout != nullptr && m_pSettings != nullptr)
        m_pLayout->UpdateData(TRUE);
    delete m_pLayout;
    m_pLayout = new CPrintOptionsLayoutDlg(m_pSettings, CPrintOptionsLayoutDlg::kRunReportTemplate, true, noTitle,
                                           GetAppServices() != nullptr ? GetAppServices()->GetUnitsFormatter()
                                                                       : nullptr);
    m_nLayoutType = layoutType;
    // Index 0 keeps the part above the footer and the options, which are already in the body on
    // later calls. Adding it to the layout also makes the page its parent.
    m_pBody->insertWidget(0, m_pLayout);
    m_pLayout->OnInitDialog();
}

// The report type can have changed since this page was made, so the layout and the visible
// controls are worked out anew on each forward step.
int CReportTemplateWizardTitleAndMargins::OnPrepareLayout(BOOL forward)
{
    if (!forward || m_pSettings == nullptr)
        return 0;
    const int t = m_pSettings->ReportType;
    MakeLayout(t);
    // Three traces: type 1 shows the footer and all five options; type 6 has no footer and shows
    // only the last option; type 8 shows neither footer nor options.
    const bool title = t != 2 && t != 4 && t != 6;
    const bool footer = title && (t == 0 || t == 1 || t == 11 || t == 13);
    const bool memos = t != 2 && t != 4 && t != 8 && t != 9 && t != 19;
    GetDlgItem(kFooterEdit)->setVisible(footer);
    GetDlgItem(kFooterEdit + 10000)->setVisible(footer);
    // The furnace survey report's layout keeps only the probe memos.
    for (int row = 0; row < 4; ++row)
        m_options[row]->setVisible(t != 6 && memos);
    m_options[4]->setVisible(memos);
    return 0;
}

// Asking for the title also updates the page's heading, so the two agree. Types 2, 4 and 6 say
// "Margins" because their layout part has no title.
CString CReportTemplateWizardTitleAndMargins::GetPageTitle()
{
    const int t = m_pSettings != nullptr ? m_pSettings->ReportType : 0;
    const CString title = t == 2 || t == 4 || t == 6 ? CString("Margins") : m_strTitle;
    SetHeaderText(title, FALSE);
    return title;
}

void CReportTemplateWizardTitleAndMargins::DoDataExchange(CDataExchange* pDX)
{
    CReportTemplateWizardPage::DoDataExchange(pDX);
    if (m_pSettings == nullptr || m_pLayout == nullptr)
        return;
    CPrintOptions& o = *m_pSettings;
    if (!pDX->m_bSaveAndValidate) {
        // The layout part is a dialog with an exchange of its own, so it has to be loaded and
        // saved explicitly along with the page.
        m_pLayout->UpdateData(FALSE);
        CString footer(o.UserFooter.c_str());
        DDX_Text(pDX, kFooterEdit, footer);
        for (int row = 0; row < 5; ++row) {
            const unsigned bit = kTemplateOptionRows[row].bit;
            // Bit 0 cannot be tested in ItemsToInclude, as the result would always be off; that
            // row reads PrintProbeMemos.
            m_options[row]->setChecked(bit != 0 ? (o.ItemsToInclude & bit) != 0 : o.PrintProbeMemos != 0);
        }
        return;
    }
    // A value the layout part rejects makes the whole page's exchange fail too.
    if (!m_pLayout->UpdateData(TRUE))
        pDX->Fail();
    CString footer;
    DDX_Text(pDX, kFooterEdit, footer);
    o.UserFooter = static_cast<const char*>(footer);
    // Runs over all five rows, hidden ones included; a hidden row is stored with the state its
    // check box holds.
    for (int row = 0; row < 5; ++row) {
        const unsigned bit = kTemplateOptionRows[row].bit;
        const bool on = m_options[row]->isChecked();
        if (bit == 0)
            o.PrintProbeMemos = on ? 1 : 0;
        else if (on)
            o.ItemsToInclude |= bit;
        else
            o.ItemsToInclude &= ~bit;
    }
}

// --- bake chart ---

CReportTemplateWizardBakeChart::CReportTemplateWizardBakeChart(CReportWizard* wizard, CPrintOptions* settings)
    : CReportTemplateWizardPage(kPageId, wizard, settings)
{
    SetHeaderText(ReportTemplateWizardText(kTemplatePageBakeChartHeader), FALSE);
    auto* graphOnly = new QCheckBox(QStringLiteral("Graph only"));
    m_pBody->addWidget(AddControl(graphOnly, kGraphOnlyCheck));
    m_pBody->addWidget(AddControl(new QCheckBox(QStringLiteral("Print the bake chart summary")), kSummaryCheck));
    auto* buttons = new QHBoxLayout;
    auto* choose = new QPushButton(QStringLiteral("Company logo..."));
    auto* remove = new QPushButton(QStringLiteral("Remove logo"));
    buttons->addWidget(AddControl(choose, kChooseLogoButton));
    buttons->addWidget(AddControl(remove, kRemoveLogoButton));
    buttons->addStretch(1);
    m_pBody->addLayout(buttons);
    auto* picture = new QLabel;
    picture->setFixedSize(160, 100);
    picture->setFrameShape(QFrame::Box);
    picture->setAlignment(Qt::AlignCenter);
    m_pBody->addWidget(AddControl(picture, kLogoPicture));
    m_pBody->addStretch(1);
    AddSortControls();
    connect(graphOnly, &QCheckBox::toggled, this, [this] { OnGraphOnly(); });
    connect(choose, &QPushButton::clicked, this, [this] { OnChooseLogo(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnRemoveLogo(); });
}

BOOL CReportTemplateWizardBakeChart::OnInitDialog()
{
    // Kept for the save as well: while the summary box is hidden, its bit must not be changed from
    // it.
    m_bSummaryShown = Installation().FeatureEntry(33918) == 1;
    GetDlgItem(kSummaryCheck)->setVisible(m_bSummaryShown);
    if (m_pSettings != nullptr) {
        GetDlgItem(kRemoveLogoButton)->setEnabled(!m_pSettings->CompanyLogo.empty());
        // The stored logo is only shown; the offer to reduce it is made when a logo is chosen.
        LoadLogo(false);
    }
    return CReportTemplateWizardPage::OnInitDialog();
}

// The summary box is disabled while only the graph is to be printed, but keeps its check mark.
void CReportTemplateWizardBakeChart::OnGraphOnly()
{
    GetDlgItem(kSummaryCheck)->setEnabled(!IsDlgButtonChecked(kGraphOnlyCheck));
}

// Reads the picture from the path in CompanyLogo, so that has to be set first. With no path, or a
// file that does not load, the image stays null, no question is asked and the picture is cleared.
void CReportTemplateWizardBakeChart::LoadLogo(bool offerToReduce)
{
    m_logo = QImage();
    if (m_pSettings == nullptr || m_pSettings->CompanyLogo.empty())
        return ShowLogo();
    m_logo.load(QString::fromLocal8Bit(m_pSettings->CompanyLogo.c_str()));
    // Scaling keeps the proportions: an 800 by 600 picture becomes 400 by 300, and one of 399 by
    // 399 raises no question.
    if (offerToReduce && !m_logo.isNull() &&
        (m_logo.width() >= kTemplatePageLogoLimit || m_logo.height() >= kTemplatePageLogoLimit) &&
        AfxMessageBox(kTemplatePageShrinkLogo, MB_YESNO | MB_ICONQUESTION) == IDYES)
        m_logo = m_logo.scaled(kTemplatePageLogoLimit, kTemplatePageLogoLimit, Qt::KeepAspectRatio,
                               Qt::SmoothTransformation);
    ShowLogo();
}

void CReportTemplateWizardBakeChart::ShowLogo()
{
    auto* picture = GetDlgItemAs<QLabel>(kLogoPicture);
    if (picture == nullptr)
        return;
    if (m_logo.isNull()) {
        picture->setPixmap(QPixmap());
        return;
    }
    // The label is 160 by 100 and two pixels are left for its frame, so the picture has to fit 158
    // by 98; a 400 by 400 logo shows as 98 by 98. m_logo itself is not scaled.
    picture->setPixmap(QPixmap::fromImage(m_logo).scaled(picture->size() - QSize(2, 2), Qt::KeepAspectRatio,
                                                         Qt::SmoothTransformation));
}

void CReportTemplateWizardBakeChart::OnChooseLogo()
{
    const SReportWizardActions& actions = m_pReportWizard->GetActions();
    if (m_pSettings == nullptr || !actions.promptFile)
        return;
    const CString path = actions.promptFile(kTemplatePageLogoFilter, 0, 1, Installation().productDir, CString());
    // An empty path leaves the present logo as it is.
    if (path.IsEmpty())
        return;
    m_pSettings->CompanyLogo = static_cast<const char*>(path);
    GetDlgItem(kRemoveLogoButton)->setEnabled(true);
    LoadLogo(true);
}

void CReportTemplateWizardBakeChart::OnRemoveLogo()
{
    if (m_pSettings == nullptr)
        return;
    m_pSettings->CompanyLogo.clear();
    // Path and image are cleared together, so the preview cannot show a logo the settings no
    // longer name.
    m_logo = QImage();
    ShowLogo();
    GetDlgItem(kRemoveLogoButton)->setEnabled(false);
}

void CReportTemplateWizardBakeChart::DoDataExchange(CDataExchange* pDX)
{
    CReportTemplateWizardPage::DoDataExchange(pDX);
    if (m_pSettings == nullptr)
        return;
    CPrintOptions& o = *m_pSettings;
    if (!pDX->m_bSaveAndValidate) {
        CheckDlgButton(kGraphOnlyCheck, o.ReportType == CPrintOptions::ReportTypeBakeChartGraph ? 1 : 0);
        CheckDlgButton(kSummaryCheck, (o.ItemsToInclude & 0x8000) != 0 ? 1 : 0);
        // Called directly because toggled fires only on a change: if the box already had the
        // loaded state, the summary box would not be brought into line.
        OnGraphOnly();
    } else {
        const bool graphOnly = IsDlgButtonChecked(kGraphOnlyCheck) != 0;
        // This is where bake chart and graph only are told apart in the stored type; the type page
        // then leaves the graph-only variant alone.
        o.SetReportType(graphOnly ? CPrintOptions::ReportTypeBakeChartGraph : CPrintOptions::ReportTypeBakeChart);
        // The summary bit is changed only when its box is shown and applies. Saving with graph
        // only checked keeps the earlier 0x8000, so the choice is back when the full chart is
        // selected again.
        if (!graphOnly && m_bSummaryShown) {
            if (IsDlgButtonChecked(kSummaryCheck))
                o.ItemsToInclude |= 0x8000;
            else
                o.ItemsToInclude &= ~0x8000u;
        }
    }
    ExchangeSortOrder(pDX);
}

/*
 * Builds the wizard that makes or edits a report template: it decides which report types and items
 * the installation offers, creates ten pages and writes the result to a file. The settings pages
 * are all given one print-options object, which SaveTemplate finally stores. The type chosen on
 * page 2 is turned by ReportTemplateTypeNextChoice into a branch number, and DefineSequence maps
 * that number to the next page. CreatePages has to run before DefineSequence, which relies on the
 * page order and on m_nItemPages. Saving goes through a callback shared by the whole save-page
 * class, so the wizard installs it again before finishing and clears it on destruction.
 */
#include "kalvix/reports/ui/settings/report_template_wizard.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/ui/settings/report_template_wizard_pages.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/wizard/ui/wizard_instructions_dlg.h"
#include "kalvix/wizard/ui/wizard_save_dlg.h"

#include <algorithm>

namespace {

constexpr UINT kTemplateWizardCaption = 1784;
constexpr UINT kTemplateWizardPicture = 3076;
constexpr UINT kTemplateInstructionsHeader = 1140;
constexpr UINT kTemplateInstructionsText = 1785;
constexpr UINT kTemplateInstructionsMore = 1786;
constexpr UINT kTemplateSaveHeader = 1787;
constexpr UINT kTemplateSaveLabel1 = 1788;
constexpr UINT kTemplateSaveLabel2 = 1789;
constexpr UINT kTemplateFileFilter = 1783;
constexpr UINT kTemplateFileExtension = 1782;
constexpr UINT kTemplateFileTitle = 1792;
constexpr UINT kTemplateReflowItemsHeader = 1411;
constexpr UINT kTemplatePuItemsHeader = 577;
constexpr UINT kTemplateF0ItemsHeader = 1802;
constexpr UINT kTemplateItemsExplanation = 2849;
constexpr int kTemplateFeatureNotes = 368;
constexpr int kTemplateFeatureCorrections = 962;
constexpr int kTemplateFeatureOffsets = 2422;
// Equals the number of candidates in ReportTemplateOfferedItems. A thirteenth candidate could be
// dropped without notice unless this grows with it.
constexpr std::size_t kTemplateMaxItems = 12;
constexpr std::size_t kTemplateFirstPageItems = 5;

// The kiln and solar families: the audit trail and a few items are theirs
// to leave out.
constexpr int kTemplateFamilyKiln = 4;
constexpr int kTemplateFamilySolar = 10;

// The wizard's texts where the language pack has none.
struct STemplateWizardFallback
{
    UINT id;
    const char* text;
};

// Searched from the top by id, so the order is free, but with a repeated id only the first entry
// would ever be used.
constexpr STemplateWizardFallback kTemplateWizardFallbacks[] = {
    {1785, "This wizard builds a report template: the kind of report, the analyses and items it prints, its "
           "title, footer and margins. The template is saved to a file of its own and can be loaded into the "
           "print settings whenever a run is printed."},
    {1786, "A password keeps the template from being changed by others: it is asked for before the template's "
           "settings can be edited."},
    {1787, "Save the template"},
    {1788, "Where the template is saved and its name, then comments"},
    {1789, "Password (optional) and its confirmation"},
    {1793, "Standard report"},
    {1794, "The run details, the graph and the results of the analyses you choose."},
    {1795, "Graph only"},
    {1796, "The graph of the run on a page of its own."},
    {1797, "View data"},
    {1798, "The readings of every probe as a table."},
    {1799, "Every change made to the run, with who made it and when."},
    {1800, "The reflow survey of the run with its results."},
    {1801, "The bake chart of the run, with or without its table."},
    {1802, "F0 report"},
    {1803, "The F0 values of the run with their parameters."},
    {1804, "The PU values of the run with their parameters."},
    {1805, "Choose the kind of report"},
    {1807, "The logger, the run's times and its set-up."},
    {1808, "Notes"},
    {1809, "The probe map of the product."},
    {1810, "The picture of the product."},
    {1811, "The alarms raised during the run."},
    {1812, "Every change made to the run."},
    {1813, "Signature line"},
    {1814, "Room for the names and signatures of those who checked the report."},
    {1815, "The pass/fail limits the run was checked against."},
    {1839, "Results"},
    {1840, "The results of the analyses you choose, without the graph."},
    {1883, "The alarm limits of every probe."},
    {2023, "Probe memos"},
    {2024, "Graph per set point"},
    {2025, "Survey graph"},
    {2026, "Leave out the print time"},
    {2035, "Sign-off block"},
    {2242, "Product picture"},
    {2846, "F0 data pages"},
    {2847, "The PU values over the run, page after page, beside the PU parameters the report always prints."},
    {2848, "The F0 values over the run, page after page, beside the F0 parameters the report always prints."},
    {2849, "Choose what the report prints beside its main table."},
    {2924, "Graph legend"},
    {577, "PU report"},
    {579, "PU data pages"},
};

CString TemplateWizardText(UINT id)
{
    return ReportTemplateWizardText(id);
}

} // namespace

// The language pack wins and the table above fills its gaps. An id found in neither gives an empty
// string, so a new id needs an entry in one of them to show up.
CString ReportTemplateWizardText(UINT id)
{
    const std::string text = LoadStringText(id);
    // A text that is present but blank counts as missing, so a language pack cannot blank out a
    // text that has a fallback.
    if (!text.empty())
        return CString(text.c_str());
    for (const STemplateWizardFallback& fallback : kTemplateWizardFallbacks)
        if (fallback.id == id)
            return CString(fallback.text);
    return CString();
}

std::vector<SReportTemplateType> ReportTemplateTypes(const SReportWizardInstallation& installation)
{
    // Each entry holds the report type, then the text ids of its name and its description. These
    // four are offered to every family; the rest depend on the checks below.
    std::vector<SReportTemplateType> types = {{0, 1793, 1794}, {1, 1795, 1796}, {2, 1797, 1798}, {19, 1839, 1840}};
    const int family = installation.family;
    // Only the reflow and solar families lose the audit trail type; the kiln family still gets it.
    if (family != CPrintOptions::kFamilyReflow && family != kTemplateFamilySolar)
        types.push_back({4, 2499, 1799});
    if (family == CPrintOptions::kFamilyReflow)
        types.push_back({13, 1417, 1800});
    // Both conditions are needed: an oven installation whose customisation hides analysis type 11
    // gets no bake chart report.
    if (family == CPrintOptions::kFamilyOven && installation.IsAnalysisShown(0, 0, 11))
        types.push_back({9, 605, 1801});
    if (family == CPrintOptions::kFamilyFood && installation.IsAnalysisShown(0, 0, 10)) {
        // PU and F0 are two titles for the same report type 8, each with its own feature entry.
        // With showPuForFo set, entry 33902 decides and texts 577 and 1804 are used; otherwise
        // entry 33996 decides with texts 1802 and 1803. An entry of 0 leaves the report out.
        const int entry = installation.FeatureEntry(installation.showPuForFo ? 33902 : 33996);
        if (entry != 0)
            types.push_back({8, installation.showPuForFo ? 577u : 1802u, installation.showPuForFo ? 1804u : 1803u});
    }
    return types;
}

// Gives the branch taken after the type page, as a position from 0 in the five targets
// DefineSequence sets for page 2. Choice 2, for example, leads to page 6, the view data page. The
// two lists must be changed together.
int ReportTemplateTypeNextChoice(int reportType, const SReportWizardInstallation& installation)
{
    switch (reportType) {
    case CPrintOptions::ReportTypeStandard:
    case 19: return 1;
    case CPrintOptions::ReportTypeViewData: return 2;
    case CPrintOptions::ReportTypeBakeChart:
    case CPrintOptions::ReportTypeBakeChartGraph: return 3;
    case CPrintOptions::ReportTypeF0: return 4;
    // The survey stops at the extra items page only when its single item, the thermocouple usage
    // totals, can apply. If any of the three conditions fails it goes straight to the title page.
    case CPrintOptions::ReportTypeReflowSurvey:
        return installation.family == CPrintOptions::kFamilyReflow &&
                       installation.IsFeatureShown(kTemplateFeatureCorrections) &&
                       installation.thermocoupleTotalInOffsets
                   ? 4
                   : 0;
    // Types without a page of their own, and unknown ones, go on to the title and margins page.
    default: return 0;
    }
}

std::vector<unsigned> ReportTemplateOfferedItems(const SReportWizardInstallation& installation)
{
    // One feature switches three items together: 0x4, 0x8 and 0x10000.
    const bool notes = installation.IsFeatureShown(kTemplateFeatureNotes);
    const bool oven = installation.family == CPrintOptions::kFamilyOven;
    // The order here is the order on the pages, because CreatePages puts the first five offered
    // items on the first one. With notes shown that page gets 0x1, 0x2, 0x4, 0x8 and 0x10; without
    // them 0x40 and 0x800 move up into the free places.
    const struct
    {
        unsigned bit;
        bool offered;
    } candidates[] = {
        {0x1, true},
        {0x2, true},
        {0x4, notes},
        {0x8, notes},
        {0x10, true},
        {0x10000, notes},
        {0x40, true},
        {0x800, true},
        {0x4000, oven},
        {0x20000, oven && installation.IsAnalysisShown(0, 0, 25)},
        {0x200000, (installation.IsFeatureShown(kTemplateFeatureCorrections) ||
                    installation.IsFeatureShown(kTemplateFeatureOffsets)) &&
                       installation.family != kTemplateFamilyKiln},
        {0x2000000, true},
    };
    std::vector<unsigned> items;
    for (const auto& candidate : candidates)
        if (candidate.offered && items.size() < kTemplateMaxItems)
            items.push_back(candidate.bit);
    return items;
}

// programSettings is kept as a plain pointer and read only in CreatePages, when the wizard has no
// settings yet, so it must stay valid until then. The installation is moved into the base class;
// later code gets it through GetInstallation.
CReportTemplateWizard::CReportTemplateWizard(QWidget* parent, const CPrintOptions* settings,
                                             const CPrintOptions* programSettings,
                                             SReportWizardInstallation installation, SReportWizardActions actions)
    : CReportWizard(kTemplate, parent, settings, std::move(installation), std::move(actions)),
      m_pProgramSettings(programSettings)
{
    SetTitlePrefix(TemplateWizardText(kTemplateWizardCaption));
    SetDefaultPicture(static_cast<int>(kTemplateWizardPicture));
    SetShowSequenceNumber(0);
    m_bSizeToPage = 1;
}

CReportTemplateWizard::~CReportTemplateWizard()
{
    // The save page's callback is the class's: it must not outlive us.
    CWizardSaveDlg::SetSaveCallback(nullptr);
}

// Returns 0 without adding a page when there are neither template settings nor program settings to
// copy, and 1 otherwise. Pages are created even for report types that will not visit them, as the
// type can still change while the wizard runs.
int CReportTemplateWizard::CreatePages()
{
    const SReportWizardInstallation& installation = GetInstallation();
    if (GetPrintOptions() == nullptr) {
        if (m_pProgramSettings == nullptr)
            return 0;
        auto copy = std::make_unique<CPrintOptions>(*m_pProgramSettings);
        // An empty path marks a new template. If the path of a template loaded in the program
        // settings stayed in the copy, the save page below would be set up to edit that existing
        // file.
        copy->ReportTemplateFilePath.clear();
        SetPrintOptions(std::move(copy));
    }
    // Fetched after SetPrintOptions, which has taken over the copy. The pages below are handed
    // this pointer, so the options object must not be replaced once they exist.
    CPrintOptions* settings = GetPrintOptions();
    // The analyses chosen before stay; sets new to the document are chosen.
    RebuildResultsSetOptions(&installation.resultsSets, &settings->ResultsSetOptions, true);
    // Clears one bit and leaves the other chosen items as they were.
    if (installation.family == CPrintOptions::kFamilyReflow || installation.family == kTemplateFamilySolar)
        settings->ItemsToInclude &= ~0x40u;

    auto* instructions = new CWizardInstructionsDlg(this);
    instructions->SetHeaderText(TemplateWizardText(kTemplateInstructionsHeader), FALSE);
    instructions->m_strTitle = TemplateWizardText(kTemplateInstructionsHeader);
    instructions->m_strIntroduction =
        TemplateWizardText(kTemplateInstructionsText) + "\r\n\r\n" + TemplateWizardText(kTemplateInstructionsMore);
    instructions->m_nHelpId = kInstructionsPage;

    auto* type = new CReportTemplateWizardSelectReportType(this, settings);
    auto* analyses = new CReportTemplateWizardSelectAnalysis(this, settings);

    const std::vector<unsigned> items = ReportTemplateOfferedItems(installation);
    // Bounding the split by the list size keeps the iterators below in range. Six offered items
    // give pages of five and one; all twelve give five and seven.
    const std::size_t split = std::min(items.size(), kTemplateFirstPageItems);
    m_nItemPages = items.size() <= kTemplateFirstPageItems ? 1 : 2;
    auto* items1 = new CReportTemplateWizardAdditionalInformation(
        this, settings, std::vector<unsigned>(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(split)));
    items1->m_nHelpId = 114;
    auto* items2 = new CReportTemplateWizardAdditionalInformation(
        this, settings, std::vector<unsigned>(items.begin() + static_cast<std::ptrdiff_t>(split), items.end()));
    items2->m_nHelpId = 115;

    auto* viewData = new CReportTemplateWizardViewData(this, settings);
    auto* title = new CReportTemplateWizardTitleAndMargins(this, settings);
    auto* bakeChart = new CReportTemplateWizardBakeChart(this, settings);

    // One page position serves two reports: the reflow survey in the reflow family, and the F0 or
    // PU report otherwise. Families that offer neither still get the page, which keeps the page
    // numbers fixed.
    CReportTemplateWizardAdditionalInformation* extra = nullptr;
    if (installation.family == CPrintOptions::kFamilyReflow) {
        extra = new CReportTemplateWizardAdditionalInformation(this, settings, {0x400000}, false);
        extra->m_nHelpId = 114;
        extra->SetHeaderOverride(TemplateWizardText(kTemplateReflowItemsHeader));
    } else {
        extra = new CReportTemplateWizardAdditionalInformation(this, settings, {0x400, 0x10}, true);
        extra->m_nHelpId = 116;
        extra->SetHeaderOverride(
            TemplateWizardText(installation.showPuForFo ? kTemplatePuItemsHeader : kTemplateF0ItemsHeader));
    }
    extra->SetExplanation(TemplateWizardText(kTemplateItemsExplanation));

    auto* save = new CWizardSaveDlg(this);
    save->m_nHelpId = 117;
    save->SetHeaderText(TemplateWizardText(kTemplateSaveHeader), FALSE);
    save->m_strTitle = TemplateWizardText(kTemplateSaveHeader);
    save->m_strLabel1 = TemplateWizardText(kTemplateSaveLabel1);
    save->m_strLabel2 = TemplateWizardText(kTemplateSaveLabel2);
    save->m_nFilterId = kTemplateFileFilter;
    save->m_nExtensionId = kTemplateFileExtension;
    save->m_nTitleId = kTemplateFileTitle;
    save->m_bListMode = 0;
    CString folder = installation.reportsDir;
    // "C:/reports" becomes "C:/reports/", while a folder already ending in either slash is left
    // alone. An empty folder stays empty; adding a slash would turn it into the root.
    if (!folder.IsEmpty() && folder.Right(1) != "/" && folder.Right(1) != "\\")
        folder += "/";
    save->m_strFolder = folder;
    // Editing a stored template: its own folder replaces the reports folder set just above, and
    // its name and comments are filled in.
    if (!settings->ReportTemplateFilePath.empty()) {
        const CString path(settings->ReportTemplateFilePath.c_str());
        save->m_bEditingExisting = true;
        save->m_strExistingPath = path;
        save->m_strFileName = GetFileNameFromPath(path);
        save->m_strFolder = GetDirectoryFromPath(path);
        save->m_strDescription = CString(settings->ReportTemplateComments.c_str());
    }
    UseSaveCallback();

    // The order of these calls gives the pages the numbers 1 to 10 used in DefineSequence, so a
    // page inserted here shifts every later number there. The additional information class is
    // added three times under one page id, told apart by the last argument.
    AddPage(instructions, kInstructionsPage);
    AddPage(type, CReportTemplateWizardSelectReportType::kPageId);
    AddPage(analyses, CReportTemplateWizardSelectAnalysis::kPageId);
    AddPage(items1, CReportTemplateWizardAdditionalInformation::kPageId, 1);
    AddPage(items2, CReportTemplateWizardAdditionalInformation::kPageId, 2);
    AddPage(viewData, CReportTemplateWizardViewData::kPageId);
    AddPage(title, CReportTemplateWizardTitleAndMargins::kPageId);
    AddPage(bakeChart, CReportTemplateWizardBakeChart::kPageId);
    AddPage(extra, CReportTemplateWizardAdditionalInformation::kPageId, 3);
    AddPage(save, kSavePage);
    return 1;
}

void CReportTemplateWizard::UseSaveCallback()
{
    // The save page's callbacks are its class's: this wizard's go in again
    // whenever it may save.
    CWizardSaveDlg::SetNameProvider(nullptr);
    CWizardSaveDlg::SetSaveCallback(
        [this](const CString& path, const CString& comments, const CString& password, const CString& confirmation) {
            return SaveTemplate(path, comments, password, confirmation);
        });
}

void CReportTemplateWizard::OnFinish()
{
    // Has to come before the base class finishes. Another wizard opened in the meantime may have
    // put in its own callback, or cleared this one in its destructor.
    UseSaveCallback();
    CReportWizard::OnFinish();
}

// A standard report runs through pages 1, 2, 3, 4, 5, 7 and 10 when page 3 leads to the items;
// view data takes 1, 2, 6, 7 and 10. Every route meets at page 7, the title and margins, and then
// ends at the save page, where -1 means no next page.
int CReportTemplateWizard::DefineSequence()
{
    SetNextPage(1, 2);
    // The five targets stand for choices 0 to 4: title, analyses, view data, bake chart and extra
    // items.
    SetNextPages5(2, 7, 3, 6, 8, 9);
    SetNextPages2(3, 4, 7);
    SetNextPage(4, m_nItemPages == 2 ? 5 : 7);
    if (m_nItemPages == 2)
        SetNextPage(5, 7);
    SetNextPage(6, 7);
    SetNextPage(7, 10);
    SetNextPage(8, 7);
    SetNextPage(9, 7);
    SetNextPage(10, -1);
    return 1;
}

int CReportTemplateWizard::SaveTemplate(const CString& path, const CString& comments, const CString& password,
                                        const CString& confirmation)
{
    CPrintOptions* settings = GetPrintOptions();
    if (settings == nullptr)
        return 0;
    // Path and comments go into the settings first because that object is what gets written. They
    // stay there whatever the save returns.
    settings->ReportTemplateFilePath = static_cast<const char*>(path);
    settings->ReportTemplateComments = static_cast<const char*>(comments);
    // With both fields empty the password is not touched, so saving an edited template again
    // without typing one leaves its password setting as it was.
    if (!password.IsEmpty() || !confirmation.IsEmpty())
        settings->SetReportTemplatePassword(static_cast<const char*>(password),
                                            static_cast<const char*>(confirmation));
    CString extension = TemplateWizardText(kTemplateFileExtension);
    // The text may be written as a file pattern: "*.abc" would become ".abc".
    extension.Remove('*');
    return SaveStoredObject(settings, path, extension, "PrintOptions");
}

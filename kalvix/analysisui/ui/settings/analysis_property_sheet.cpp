/*
 * Builds and runs the settings dialog of an analysis view page. OpenAnalysisPropertySheet picks
 * the sheet class, hands it the results set and trend, has BuildPages fill it, runs it modally
 * and, on OK, stores the colours in the view's options. BuildPages chooses pages by the set's
 * kind, category and analysis types, and skips those the owner page hides. When parameter tracking
 * is on, DoModal clones the recipe's parameters beforehand and compares them after OK to learn
 * whether anything changed. The sheet owns its pages and the working copies they point to, so
 * pages must be destroyed first.
 */
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_bake_chart_colors.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_bake_chart_main.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_color.h"
#include "kalvix/analysisui/ui/settings/f0_analysis_property_sheet.h"
#include "kalvix/analysisui/ui/settings/view_data_property_sheet.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_f0.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_general.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_humidity.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_lite.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_maximum_minimum.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_peak_difference.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_qi.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_reflow.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_ramp_up.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_rise_fall.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_slope.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_solar.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_survey.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_temperature_difference.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_time_at_measurement.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_trend_analysis.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_vekfile_viewer.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_vantrel_value.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_wave_solder.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "platform/ui/kit_text.h"

#include <QDialogButtonBox>
#include <QShortcut>
#include <QPushButton>

namespace analysis_property_sheet {

// Analysis types, instances, categories and set kinds are separate number ranges that overlap: 3
// is a type in kTimeAtType, an instance in kHumidityInstance and a category in kChillCategory.
// Several switches below spell the same type codes as plain literals, so a changed constant has to
// be changed there too.
constexpr int kMaxMinType = 2;
constexpr int kSlopeType = 5;
constexpr int kRiseFallType = 4;
constexpr int kVantrelValueType = 7;
constexpr int kF0Type = 10;
constexpr int kQIType = 9;
constexpr int kHWIType = 8;
constexpr int kCookValueType = 24;
constexpr int kRampUpType = 26;
constexpr int kTemperatureDifferenceAnalysisType = 25;
constexpr int kPeakDifferenceType = 6;
constexpr int kFurnaceSurveyType = 18;
constexpr int kHumidityType = 19;
constexpr int kSolarType = 28;
constexpr int kTimeAtType = 3;
constexpr int kHumidityInstance = 3;
constexpr int kReflowCategory = 1;
constexpr int kViewerKind = 2;
constexpr int kMaxMinLiteType = 20;
constexpr int kTimeAtLiteType = 21;
constexpr int kVantrelValueLiteType = 22;
constexpr int kSimpleReflowCategory = 5;
constexpr int kChillCategory = 3;

// The recipe instance a type's parameters are kept under: the analysis's
// own for the kinds with several instances, else 0.
bool UsesAnalysisInstance(int type)
{
    // Example: an analysis of type 3 with instance 2 looks up parameters (3, 2), while one of type
    // 5 with instance 2 looks up (5, 0). A type missing from this list therefore shares a single
    // parameter set among its analyses.
    switch (type) {
    case 2: case 3: case 7: case 11: case 20: case 21: case 22:
        return true;
    default:
        return false;
    }
}

// The kinds whose parameters the sheet copies before the dialog.
bool IsCopiedType(int type)
{
    // Types 18 and 19 are left out. Humidity (19) is tracked through two parameter sets of other
    // types, which TakeParameterCopies clones separately; for type 18 a change is not tracked at
    // all.
    switch (type) {
    case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11:
    case 20: case 21: case 22: case 23: case 24: case 25: case 26: case 28:
        return true;
    default:
        return false;
    }
}

// Null at any step of run, process file, recipe gives null, so callers need one test for the whole
// chain.
CRecipe* RunRecipe(const CVekfile* run)
{
    const CProcessFile* file = run != nullptr ? run->GetProcessFile() : nullptr;
    return file != nullptr ? file->GetRecipe() : nullptr;
}

// Returns the recipe's live object, not a copy. CompareParameterCopies relies on this: it looks
// the parameters up again after the dialog and sees what the pages wrote.
CAnalysisParameters* FindRecipeParameters(const CAnalysis* analysis, int type)
{
    CRecipe* recipe = analysis != nullptr ? RunRecipe(analysis->GetVekfile()) : nullptr;
    if (recipe == nullptr)
        return nullptr;
    return recipe->FindAnalysisParameters(type, UsesAnalysisInstance(type) ? analysis->GetInstance() : 0);
}

// Clone keeps the concrete parameter class behind the base pointer, and the returned unique_ptr
// owns the result. Null in gives null out, which later reads as "nothing to compare".
std::unique_ptr<CAnalysisParameters> CopyOf(const CAnalysisParameters* parameters)
{
    return parameters != nullptr ? std::unique_ptr<CAnalysisParameters>(parameters->Clone()) : nullptr;
}

// A missing side counts as no difference: parameters that did not exist before the dialog, or are
// gone after it, do not raise the changed flag.
bool Differs(const std::unique_ptr<CAnalysisParameters>& copy, const CAnalysisParameters* now)
{
    return copy != nullptr && now != nullptr && copy->IsDifferent(now);
}

// Gives the help topic for a set of kind 0. The lite types 20, 21 and 22 share the topics of 2, 3
// and 7; a type without a case falls back to the general topic 24058.
UINT KindZeroTopic(int type, const CResultsSet* set)
{
    switch (type) {
    case 2: case 20: return 24051;
    case 3: case 21: return 24052;
    case 4: return 24053;
    case 5: return 24054;
    case 6: return 24055;
    case 7: case 22: return 24086;
    case 8: return 24097;
    case 9: return 24096;
    case 10: return 24087;
    case 11: return 24099;
    case 18: return 24082;
    case 19: return 24089;
    // The topic is the template id of the wave-solder page itself, so this choice has to follow
    // the same recipe test as MakeAnalysisPage. With no run, file or recipe both settle on the
    // pallet page.
    case 23: {
        const CRecipe* recipe = RunRecipe(set != nullptr ? set->GetVekfile() : nullptr);
        return recipe != nullptr && recipe->GetRecipeType() == kWaveSolderNoPalletLayout ? IDD_WAVE_SOLDER_NO_PALLET_PAGE
                                                                                         : IDD_WAVE_SOLDER_PAGE;
    }
    case 24: return 24130;
    case 25: return 24132;
    case 26: return 24137;
    // The topic depends on the oven. Without a run or an oven the code 7 is assumed, giving 24141;
    // code 6 gives 24142, 10 gives 24140 and other codes 24139.
    case kSolarType: {
        const CVekfile* run = set != nullptr ? set->GetVekfile() : nullptr;
        const COven* oven = run != nullptr ? run->GetOven() : nullptr;
        const int ovenType = oven != nullptr ? oven->GetOvenTypeCode() : 7;
        return ovenType == 6 ? 24142 : ovenType == 7 ? 24141 : ovenType == 10 ? 24140 : 24139;
    }
    default:
        return 24058;
    }
}

} // namespace analysis_property_sheet

using namespace analysis_property_sheet;

CAnalysisPropertySheet::CAnalysisPropertySheet(UINT captionId, QWidget* parent, UINT firstPage, CHelpUtility* help,
                                               int autoCancel)
    : CResizingPropertySheet(captionId, parent, firstPage), m_pHelpUtility(help), m_bAutoCancel(autoCancel)
{
    Setup(parent);
}

CAnalysisPropertySheet::CAnalysisPropertySheet(const CString& caption, QWidget* parent, UINT firstPage,
                                               CHelpUtility* help, int autoCancel)
    : CResizingPropertySheet(caption, parent, firstPage), m_pHelpUtility(help), m_bAutoCancel(autoCancel)
{
    Setup(parent);
}

// Shared tail of both constructors. A parent that is not a CAnalysisViewPage leaves m_pOwnerPage
// null; the view, its options and the probe colours are then null as well, and BuildPages returns
// 0.
void CAnalysisPropertySheet::Setup(QWidget* parent)
{
    m_pOwnerPage = qobject_cast<CAnalysisViewPage*>(parent);
    if (m_bAutoCancel) {
        m_pAutoCancel = std::make_unique<CTimer>();
        m_pAutoCancel->CreateTimerWindow(this);
        // The callback captures the sheet, so the timer must not outlive it; the destructor tears
        // it down first. The interval starts here, at construction, and not when the dialog is
        // shown.
        m_pAutoCancel->SetCallback([this](const STimerTick&) { return OnAutoCancel(); });
        m_pAutoCancel->SetInterval(kAnalysisSheetAutoCancelMs);
        m_pAutoCancel->Start();
    }
}

CAnalysisPropertySheet::~CAnalysisPropertySheet()
{
    if (m_pAutoCancel)
        m_pAutoCancel->DestroyWindow();
    // Runs in the destructor body, while the members are still alive: the bake chart pages hold a
    // raw pointer to m_pBakeChartOptions, which is freed only after this body ends.
    RemoveAnalysisPages();
}

// The first non-null set wins and later calls are ignored, so a sheet cannot be switched to
// another set once its pages may refer to the first.
void CAnalysisPropertySheet::SetResultsSet(CResultsSet* set)
{
    if (m_pResultsSet == nullptr)
        m_pResultsSet = set;
}

// The index counts pages added, not analyses. If the second of three analyses is hidden, page 1
// belongs to the third; a bake chart takes two places. An index out of range gives null.
CPropertyPage* CAnalysisPropertySheet::GetAnalysisPage(int index) const
{
    return index >= 0 && index < GetAnalysisPageCount() ? m_analysisPages[static_cast<size_t>(index)] : nullptr;
}

CAnalysisView* CAnalysisPropertySheet::GetAnalysisView() const
{
    return m_pOwnerPage != nullptr ? m_pOwnerPage->GetAnalysisView() : nullptr;
}

CAnalysisViewOptions* CAnalysisPropertySheet::GetViewOptions() const
{
    const CAnalysisView* view = GetAnalysisView();
    return view != nullptr ? view->GetViewOptions() : nullptr;
}

const CProbeColors* CAnalysisPropertySheet::GetProbeColours() const
{
    const CAnalysisView* view = GetAnalysisView();
    return view != nullptr ? view->GetProbeColours() : nullptr;
}

// Locked means password protected and not unlocked at present. A run without a process file counts
// as editable, as does a null run.
bool CAnalysisPropertySheet::IsRunProcessFileEditable(const CVekfile* run)
{
    const CProcessFile* file = run != nullptr ? run->GetProcessFile() : nullptr;
    return file == nullptr || !file->IsPasswordProtected() || file->IsUnlocked();
}

bool CAnalysisPropertySheet::IsProcessFileEditable() const
{
    return m_pResultsSet == nullptr || IsRunProcessFileEditable(m_pResultsSet->GetVekfile());
}

// Deletes the general, analysis and colour pages and clears the pointers to them, so it can be
// called again: BuildPages uses it to start afresh and the destructor to clean up.
void CAnalysisPropertySheet::RemoveAnalysisPages()
{
    auto drop = [this](CPropertyPage* page) {
        if (page == nullptr)
            return;
        // A page is taken out of the sheet before it is deleted, so the sheet is not left with a
        // dangling entry. The index test covers a page that is not in the sheet at the moment.
        if (GetPageIndex(page) >= 0)
            RemovePage(page);
        delete page;
    };
    drop(m_pGeneralPage);
    m_pGeneralPage = nullptr;
    for (CPropertyPage* page : m_analysisPages)
        drop(page);
    m_analysisPages.clear();
    drop(m_pColourPage);
    m_pColourPage = nullptr;
}

// Takes ownership of the page; RemoveAnalysisPages deletes it later. Null is accepted and ignored,
// which lets MakeAnalysisPage answer null for an analysis that has no page.
void CAnalysisPropertySheet::AddAnalysisPage(CPropertyPage* page)
{
    if (page == nullptr)
        return;
    m_analysisPages.push_back(page);
    AddPage(page);
}

// The page receives the view's colours by value through its setters. Edits stay in the page until
// StoreColours reads them back after OK, so cancelling leaves the view's options as they were.
void CAnalysisPropertySheet::AddColourPage(bool showWarning)
{
    const CAnalysisViewOptions* options = GetViewOptions();
    m_pColourPage = new CAnalysisPropertyPageColor;
    if (options != nullptr) {
        m_pColourPage->SetPassColour(options->GetPassColour());
        m_pColourPage->SetWarningColour(options->GetWarningColour());
        m_pColourPage->SetFailColour(options->GetFailColour());
        m_pColourPage->SetColoursEditable(options->m_bColoursEditable);
    }
    m_pColourPage->m_bShowWarningColour = showWarning ? 1 : 0;
    AddPage(m_pColourPage);
}

// Returns a new page for the caller to add, or null when the analysis has none. noColourPage is
// only ever set to true here, so one analysis that asks for it removes the colour page from the
// whole sheet, whatever the other analyses need. The results set must not be null.
CPropertyPage* CAnalysisPropertySheet::MakeAnalysisPage(int index, bool& noColourPage)
{
    CAnalysis* analysis = m_pResultsSet->GetAnalysis(index);
    if (analysis == nullptr)
        return nullptr;
    switch (analysis->GetType()) {
    case kMaxMinType:
        return new CAnalysisPropertyPageMaximumMinimum(analysis);
    case kSlopeType:
        return new CAnalysisPropertyPageSlope(analysis);
    case kF0Type: {
        const CAnalysisViewOptions* options = GetViewOptions();
        return new CAnalysisPropertyPageF0(analysis, options != nullptr && options->m_bShowPuForFo
                                                         ? IDS_PU_PAGE_CAPTION
                                                         : IDS_F0_PAGE_CAPTION);
    }
    case kCookValueType:
        // The cook value page exists only when bit 0 of the analysis flags is set; flags of 2, for
        // instance, give no page.
        return (analysis->GetFlags() & 1u) != 0 ? new CAnalysisPropertyPageF0Cook(analysis) : nullptr;
    case kVantrelValueType:
        return new CAnalysisPropertyPageVantrelValue(analysis);
    case kHumidityType:
        return new CAnalysisPropertyPageHumidityMaxMin(analysis);
    case kQIType:
        return new CAnalysisPropertyPageQI(analysis);
    case kHWIType:
        return new CAnalysisPropertyPageHWI(analysis);
    case kRiseFallType:
        return new CAnalysisPropertyPageRiseFall(analysis);
    case kTimeAtType:
        return new CAnalysisPropertyPageTimeAtMeasurement(analysis);
    case kRampUpType:
        return new CAnalysisPropertyPageRampUp(analysis);
    case kTemperatureDifferenceAnalysisType:
        return new CAnalysisPropertyPageTemperatureDifference(analysis);
    case kMaxMinLiteType:
        noColourPage = true;
        return new CAnalysisPropertyPageMaximumMinimumLite(analysis);
    case kTimeAtLiteType:
        noColourPage = true;
        return new CAnalysisPropertyPageTimeAtMeasurementLite(analysis);
    case kVantrelValueLiteType:
        noColourPage = true;
        return new CAnalysisPropertyPageVantrelValueLite(analysis);
    case CBakeChartAnalysisParameters::kTypeCode: {
        // The bake chart shows its own colours: a main page over the
        // sheet's working copy, then its colours page.
        noColourPage = true;
        // Both bake chart pages get this same object, so an edit on one is visible to the other.
        // It is a copy of the analysis's own display options, or the defaults if it has none.
        m_pBakeChartOptions = std::make_unique<CBakeChartAnalysisDisplayOptions>();
        if (const CAnalysisDisplayOptions* own = analysis->GetDisplayOptions())
            own->CopyTo(m_pBakeChartOptions.get());
        const auto* target = dynamic_cast<const CBakeChartAnalysisParameters*>(
            FindRecipeParameters(analysis, CBakeChartAnalysisParameters::kTypeCode));
        // The recipe's parameters are copied as well. The copy is null when the recipe holds none,
        // or when the object found is of another class and the cast fails.
        m_pBakeChartCopy = target != nullptr ? std::make_unique<CBakeChartAnalysisParameters>(*target) : nullptr;
        // This page is added here while the colours page is returned. The caller adds the returned
        // one afterwards, which puts the main page first.
        AddAnalysisPage(new CAnalysisPropertyPageBakeChartMainDlg(analysis, m_pBakeChartOptions.get(), m_pHelpUtility));
        return new CAnalysisPropertyPageBakeChartColors(analysis, m_pBakeChartOptions.get());
    }
    case kFurnaceSurveyType: {
        // Not while the run is recorded, nor when the view keeps the survey
        // fixed or the recipe has no survey.
        const CAnalysisViewOptions* options = GetViewOptions();
        const CVekfile* run = analysis->GetVekfile();
        if (run == nullptr || run->IsRealTimeRun() || (options != nullptr && !options->m_bFurnaceSurveyEditable)
            || analysis->GetFlags() == 0 || FindRecipeParameters(analysis, kFurnaceSurveyType) == nullptr)
            return nullptr;
        return new CAnalysisPropertyPageSurveyDisplayOptions(analysis);
    }
    case CWaveSolderAnalysisParameters::kTypeCode: {
        // Without a process file or recipe: the pallet layout.
        const CAnalysisView* view = GetAnalysisView();
        const CProbeColors* colours = view != nullptr ? view->GetProbeColours() : nullptr;
        // The page is handed the probe colours by pointer, so without a view to supply them no
        // page is made.
        if (colours == nullptr)
            return nullptr;
        const CRecipe* recipe = RunRecipe(analysis->GetVekfile());
        // The layout and the template must agree, as the page decides by its layout whether it has
        // pallet data. Any recipe type other than the no-pallet one, and a missing recipe, gives
        // the pallet layout.
        const int layout = recipe != nullptr && recipe->GetRecipeType() == kWaveSolderNoPalletLayout
                               ? kWaveSolderNoPalletLayout
                               : kWaveSolderPalletLayout;
        return new CAnalysisPropertyPageWaveSolder(analysis,
                                                   layout == kWaveSolderNoPalletLayout ? IDD_WAVE_SOLDER_NO_PALLET_PAGE
                                                                                       : IDD_WAVE_SOLDER_PAGE,
                                                   layout, colours);
    }
    case kSolarType:
        return new CAnalysisPropertyPageSolar(analysis);
    case kPeakDifferenceType:
        m_bPeakDifferenceShown = 1;
        return new CAnalysisPropertyPagePeakDifference(analysis);
    default:
        return nullptr;
    }
}

// Returns 0 only when the owner page, its view or the view's options are missing; a sheet that
// ends up with few pages or none still returns 1. It must run before DoModal, since OnInitDialog
// reads the m_bHasHelp set here.
int CAnalysisPropertySheet::BuildPages()
{
    CAnalysisViewOptions* options = GetViewOptions();
    if (m_pOwnerPage == nullptr || GetAnalysisView() == nullptr || options == nullptr)
        return 0;
    m_bUseDialogFont = options->m_bForceDialogFont;
    m_nFontHeight = options->m_nDialogFontHeight;
    RemoveAnalysisPages();
    m_bPeakDifferenceShown = 0;

    // Hidden pages are numbered by position: 0 is the general page, i + 1 is analysis i, and the
    // colour page follows the last analysis. With three analyses they are 1 to 3 and the colour
    // page is 4; for other kinds of set the colour page is 1.
    if (!m_pOwnerPage->IsPageHidden(0)) {
        m_pGeneralPage = new CAnalysisPropertyPageGeneral(m_pResultsSet);
        AddPage(m_pGeneralPage);
    }
    bool noColourPage = false;
    int colourIndex = 1;
    if (m_pResultsSet != nullptr && m_pResultsSet->GetKind() == 0) {
        const int count = m_pResultsSet->GetAnalysisCount();
        for (int i = 0; i < count; ++i) {
            if (m_pOwnerPage->IsPageHidden(i + 1))
                continue;
            // GetHelpTopic uses this type later. It ends as that of the last analysis not hidden,
            // even if that analysis gave no page.
            if (const CAnalysis* analysis = m_pResultsSet->GetAnalysis(i))
                m_nCurrentAnalysisType = analysis->GetType();
            // MakeAnalysisPage finishes before its result is added, so a page it adds itself comes
            // ahead of the one it returns.
            AddAnalysisPage(MakeAnalysisPage(i, noColourPage));
        }
        colourIndex = count + 1;
    } else if (m_pResultsSet != nullptr && m_pResultsSet->GetKind() == kViewerKind) {
        if (CAnalysis* levels = m_pResultsSet->FindAnalysis(kTimeAtType, 0)) {
            AddAnalysisPage(new CAnalysisPropertyPageVekfileViewer(levels));
            // Clears the help flag for the viewer's sheet; OnInitDialog then hides the Help button
            // and replaces the title.
            m_bHasHelp = 0;
        }
    } else if (m_pResultsSet != nullptr && m_pResultsSet->GetKind() == 1) {
        switch (m_pResultsSet->GetCategory()) {
        case kReflowCategory:
            AddAnalysisPage(new CAnalysisPropertyPageReflowResultsSet(m_pResultsSet));
            break;
        case kSimpleReflowCategory:
            AddAnalysisPage(new CAnalysisPropertyPageDuvozuZidi(m_pResultsSet));
            noColourPage = true;
            break;
        case kChillCategory: {
            CAnalysis* riseFall = m_pResultsSet->FindAnalysis(kRiseFallType, 0);
            CAnalysisDisplayOptions* options = m_pResultsSet->GetDisplayOptions(-1);
            if (riseFall != nullptr && options != nullptr)
                AddAnalysisPage(new CAnalysisPropertyPageRiseFallChill(riseFall, options));
            break;
        }
        default:
            break;
        }
    }
    // Independent of the results set: a trend page can follow the set's pages, or stand without a
    // set at all.
    if (m_pTrendAnalysis != nullptr && m_pTrendAnalysis->GetDisplayOptions() != nullptr)
        AddAnalysisPage(new CAnalysisPropertyPageTrendAnalysis(m_pTrendAnalysis));
    if (!noColourPage && !m_pOwnerPage->IsPageHidden(colourIndex))
        AddColourPage(true);
    return 1;
}

// Must run before the pages can write to the recipe, or the copies would already hold the new
// values. Copies from an earlier run are dropped first, so a set of another kind leaves nothing to
// compare.
void CAnalysisPropertySheet::TakeParameterCopies()
{
    m_parameterCopies.clear();
    m_pHumidityMaxMinCopy.reset();
    m_pHumidityTimeAtCopy.reset();
    if (m_pResultsSet == nullptr || m_pResultsSet->GetKind() != 0)
        return;
    const int count = m_pResultsSet->GetAnalysisCount();
    // The vector runs parallel to the analyses: slot i belongs to analysis i. Slots stay null for
    // a missing analysis, for humidity and for types that are not copied, and Differs passes over
    // them.
    m_parameterCopies.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const CAnalysis* analysis = m_pResultsSet->GetAnalysis(i);
        if (analysis == nullptr)
            continue;
        const int type = analysis->GetType();
        if (type == kHumidityType) {
            if (CRecipe* recipe = RunRecipe(analysis->GetVekfile())) {
                // A humidity analysis has its limits in two sets of the recipe, (type 2, instance
                // 3) and (type 3, instance 3), so both are cloned into members of their own
                // instead of the analysis's slot.
                m_pHumidityMaxMinCopy = CopyOf(recipe->FindAnalysisParameters(kMaxMinType, kHumidityInstance));
                m_pHumidityTimeAtCopy = CopyOf(recipe->FindAnalysisParameters(kTimeAtType, kHumidityInstance));
            }
        } else if (IsCopiedType(type)) {
            m_parameterCopies[static_cast<size_t>(i)] = CopyOf(FindRecipeParameters(analysis, type));
        }
    }
}

// Mirrors TakeParameterCopies and has to use the same types and instances, or a copy would be
// compared with the wrong set. It raises m_bParametersChanged and does not clear it.
void CAnalysisPropertySheet::CompareParameterCopies()
{
    const int count = static_cast<int>(m_parameterCopies.size());
    for (int i = 0; i < count && m_pResultsSet != nullptr; ++i) {
        const CAnalysis* analysis = m_pResultsSet->GetAnalysis(i);
        if (analysis == nullptr)
            continue;
        const int type = analysis->GetType();
        if (type == kHumidityType) {
            if (CRecipe* recipe = RunRecipe(analysis->GetVekfile())) {
                if (Differs(m_pHumidityMaxMinCopy, recipe->FindAnalysisParameters(kMaxMinType, kHumidityInstance))
                    || Differs(m_pHumidityTimeAtCopy, recipe->FindAnalysisParameters(kTimeAtType, kHumidityInstance)))
                    m_bParametersChanged = 1;
            }
        } else if (Differs(m_parameterCopies[static_cast<size_t>(i)], FindRecipeParameters(analysis, type))) {
            m_bParametersChanged = 1;
        }
    }
}

// Wraps the base dialog in the before and after snapshots. The comparison runs on OK only, as
// cancelling, by the user or by the timer, is not treated as a change.
INT_PTR CAnalysisPropertySheet::DoModal()
{
    if (m_bTrackParameters)
        TakeParameterCopies();
    const INT_PTR result = CResizingPropertySheet::DoModal();
    // Once the dialog has closed, a late tick would call OnCancel on a sheet that is no longer
    // running.
    if (m_pAutoCancel)
        m_pAutoCancel->Stop();
    if (!m_bTrackParameters || result != IDOK || m_pResultsSet == nullptr || m_pResultsSet->GetKind() != 0)
        return result;
    CompareParameterCopies();
    return result;
}

BOOL CAnalysisPropertySheet::OnInitDialog()
{
    const BOOL result = CResizingPropertySheet::OnInitDialog();
    // The sheet never offers Apply: every page writes back on OK only.
    if (QPushButton* apply = GetApplyButton())
        apply->hide();
    for (auto* box : findChildren<QDialogButtonBox*>()) {
        if (QPushButton* help = box->button(QDialogButtonBox::Help)) {
            // The button is hidden rather than removed, and is connected either way. OnHelp and
            // the F1 shortcut take different routes: F1 asks GetHelpKeyTopic, which has a topic of
            // its own for the colour page.
            help->setVisible(m_bHasHelp != 0);
            connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
        }
    }
    // The run viewer's sheet has no help and a caption of its own (the one
    // given is kept when the pack lacks it).
    if (m_bHasHelp == 0) {
        const CString caption = kalvix::ui::LoadKitString(IDS_RUN_VIEWER_SETTINGS_CAPTION);
        if (!caption.IsEmpty())
            SetTitle(caption);
    }
    if (auto* f1 = new QShortcut(QKeySequence::HelpContents, this))
        connect(f1, &QShortcut::activated, this, [this] { ShowHelpTopic(GetHelpKeyTopic()); });
    return result;
}

// To be called after OK while the sheet still exists, because the colours are read from the page.
// A sheet without a colour page changes nothing and still returns 1.
int CAnalysisPropertySheet::StoreColours()
{
    CAnalysisViewOptions* options = GetViewOptions();
    if (m_pColourPage != nullptr && options != nullptr) {
        options->SetPassColour(m_pColourPage->GetPassColour());
        options->m_resultColours[2] = m_pColourPage->GetWarningColour();
        options->SetAlarmColour(m_pColourPage->GetFailColour());
    }
    return 1;
}

// Order matters: the active bake chart colours page is tested before the set, then a sheet without
// a set falls to the trend topic 24107 or the general 24058. Zero, given for a category of kind 1
// without a topic, makes ShowHelpTopic do nothing.
UINT CAnalysisPropertySheet::GetHelpTopic() const
{
    // The bake chart's colours page has a topic of its own.
    if (dynamic_cast<const CAnalysisPropertyPageBakeChartColors*>(GetActivePage()) != nullptr)
        return IDD_BAKE_CHART_COLOURS_PAGE;
    if (m_pResultsSet == nullptr)
        return m_pTrendAnalysis != nullptr ? 24107 : 24058;
    switch (m_pResultsSet->GetKind()) {
    case 0:
        return KindZeroTopic(m_nCurrentAnalysisType, m_pResultsSet);
    case 1:
        switch (m_pResultsSet->GetCategory()) {
        case 1: case 5: return 24056;
        case 3: return 24093;
        case 6: case 7: return 24057;
        default: return 0;
        }
    default:
        return 24058;
    }
}

UINT CAnalysisPropertySheet::GetHelpKeyTopic() const
{
    if (m_pColourPage != nullptr && GetActivePage() == m_pColourPage)
        return IDD_ANALYSIS_COLOUR_PAGE;
    return GetHelpTopic();
}

void CAnalysisPropertySheet::OnHelp()
{
    ShowHelpTopic(GetHelpTopic());
}

// m_pHelpUtility only decides whether help is available; the topic itself is opened through the
// application services, and nothing happens if those are absent.
void CAnalysisPropertySheet::ShowHelpTopic(UINT topic)
{
    if (m_pHelpUtility == nullptr || topic == 0)
        return;
    if (IAppServices* services = GetAppServices())
        services->ShowDialogHelp(topic);
}

// The timer is stopped before the dialog is cancelled so that it cannot fire a second time during
// the closing.
int CAnalysisPropertySheet::OnAutoCancel()
{
    if (m_pAutoCancel)
        m_pAutoCancel->Stop();
    OnCancel();
    return 1;
}

// Returns 1 only if the user confirmed with OK. Everything else gives 0: a parent that is not a
// view page, a page without a view, a failed BuildPages, or cancelling.
int OpenAnalysisPropertySheet(const SAnalysisSettingsRequest& request)
{
    auto* page = qobject_cast<CAnalysisViewPage*>(request.parent);
    CAnalysisView* view = page != nullptr ? page->GetAnalysisView() : nullptr;
    if (view == nullptr)
        return 0;
    const CString caption =
        request.caption.IsEmpty() ? kalvix::ui::LoadKitString(IDS_ANALYSIS_SETTINGS_CAPTION) : request.caption;
    const int autoCancel = request.autoCancel ? 1 : 0;
    std::unique_ptr<CAnalysisPropertySheet> sheet;
    // f0Data is tested first, so it wins when a request sets both flags. The three classes share
    // the base interface, and the steps below are the same for each.
    if (request.f0Data)
        sheet = std::make_unique<CF0AnalysisPropertySheet>(caption, page, 0, view->GetHelp(), autoCancel);
    else if (request.viewData)
        sheet = std::make_unique<CViewDataPropertySheet>(caption, page, 0, view->GetHelp(), autoCancel);
    else
        sheet = std::make_unique<CAnalysisPropertySheet>(caption, page, 0, view->GetHelp(), autoCancel);
    // The set and the trend must be in place before BuildPages, which chooses the pages from them.
    sheet->SetResultsSet(request.set);
    sheet->SetTrendAnalysis(request.trend);
    if (!sheet->BuildPages())
        return 0;
    if (sheet->DoModal() != IDOK)
        return 0;
    sheet->StoreColours();
    return 1;
}

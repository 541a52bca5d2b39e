/*
 * Runs a wizard that makes or edits a bake chart tolerance curve. For a new curve the pages go
 * probe, band, edit and save; for an existing one only edit and save. The pages share their state
 * through the wizard: the probe page writes which run and probe result to use, the band page the
 * band count and shifts, and the edit page has the wizard build the curve from them. The wizard
 * owns that curve, and the save page writes it to a file with the band choices after it. The pages
 * prepare themselves mostly when entered forwards, so going back keeps what was entered.
 */
#include "kalvix/analysisui/ui/bakechart/bake_chart_tolerance_wizard.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/curves/bake_chart_tolerance_curve.h"
#include "kalvix/analysis/results/bake_chart_analysis_results.h"
#include "kalvix/analysisui/ui/bakechart/bake_chart_setup_wizard.h"
#include "kalvix/analysisui/ui/texts/probe_choice_lists.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/views/bake_chart_graph.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/path_window.h"
#include "kalvix/wizard/ui/tolerance_curve_wizard.h"
#include "platform/chart/graph.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>
#include <map>
#include <string>

namespace bake_chart_tolerance_wizard_local {

// The chart takes its placeholder's place in the page's layout: placed
// over it once, it covered the probe list and was cut off by the window.
void LayOutGraphInPlace(QWidget& page, QWidget* place, QWidget* chart)
{
    // Without a grid layout, a placeholder or a chart nothing is changed, and the chart stays
    // where Create put it.
    auto* layout = qobject_cast<QGridLayout*>(page.layout());
    if (layout == nullptr || place == nullptr || chart == nullptr)
        return;
    // The larger of each dimension is taken: a placeholder without a minimum size gives 360 x 220,
    // one of 500 x 100 gives 500 x 220.
    chart->setMinimumSize(place->minimumSize().expandedTo(QSize(360, 220)));
    // In Qt replaceWidget hands the old layout item to the caller. Deleting that item does not
    // delete the placeholder widget, and a null return is harmless to delete.
    delete layout->replaceWidget(place, chart);   // the placeholder's item is ours
    // The placeholder remains a child of the page, now outside the layout, so it would otherwise
    // stay drawn at its old place.
    place->hide();
    chart->show();
}

// The settings both pages' charts share: the user's units and colours, the
// current run's bake chart display options, the custom background and
// scrolling with the left mouse button.
void SetUpTolWizardGraph(CBakeChartGraph& graph)
{
    // Needs a graph whose Create has run, since the background is set on its chart. Without
    // application services or options the formatter and colours are null and the wall colour keeps
    // the value the graph already had.
    IAppServices* app = GetAppServices();
    CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    graph.SetUnitsFormatter(app ? app->GetUnitsFormatter() : nullptr);
    graph.ProbeColours = options ? options->GetProbeColors() : nullptr;
    graph.LoggerColours = options ? options->GetLoggerColors() : nullptr;
    if (options != nullptr)
        graph.WallColour = options->GetGraphOptions().GraphBgColour;
    graph.DisplayOptions = CurrentRunBakeChartDisplayOptions();
    SetEditorChartBackground(graph.GetChart());
    graph.SetLeftMouseScrolling(1);
    graph.TitleVisible = 0;
    graph.ZoomEnabled = 1;
    graph.IsoCureLinesVisible = 0;
    graph.TargetPointsVisible = 0;
    graph.NotesVisible = 0;
    graph.CureWindowsEditable = 0;
}

constexpr UINT kWizardTemplate = 309;
constexpr int kWizardPageRoom = 20;
constexpr UINT kCaptionPrefix = 639;
constexpr int kDefaultPicture = 3102;
constexpr UINT kSelectTitle = 633;
constexpr UINT kBandTitle = 1255;
constexpr UINT kEditTitle = 1252;
constexpr UINT kSaveTitle = 641;
constexpr UINT kSaveNote = 643;
constexpr UINT kEmptyName = 1227;
constexpr UINT kOverwrite = 1326;
constexpr UINT kExtension = 1324;
constexpr UINT kProbeFormat = 33886;
constexpr UINT kOverlayWord = 33887;
constexpr UINT kAverageWord = 2704;
constexpr UINT kBuiltInSensor = 2444;
constexpr UINT kFilter = 635;
constexpr UINT kDefaultExtension = 937;
constexpr UINT kDialogTitle = 637;
constexpr UINT kProfileText = 653;
constexpr UINT kOuterToleranceText = 1311;
constexpr UINT kInnerToleranceText = 1312;
// Stands in as the run colour for entries whose run is not part of a set of loggers, or when there
// are no logger colours.
constexpr COLORREF kNoRunColour = 0xFFFFFF;
constexpr int kBakeChartType = 11;
constexpr int kBuiltInProbeType = 7;

// Goes through std::to_string, so the digits carry no grouping and do not depend on the user's
// number format.
CString NumberText(int value)
{
    return CString(std::to_string(value).c_str());
}

// "#%ld" when the format is missing.
CString ProbeText(int number)
{
    CString format = LoadWizardString(kProbeFormat);
    if (format.IsEmpty())
        format = "#%d";
    return FillWizardFormat(format, {NumberText(number)});
}

// Drops the sign of a shift, so -1500 ms and 1500 ms mean the same. The direction comes from
// whether the time is a plus or a minus member, not from its sign.
CMilliseconds Positive(const CMilliseconds& time)
{
    return CMilliseconds(std::llabs(time.GetMilliseconds()));
}

// The runs in list order: the run itself (unless hidden), then its visible
// overlays; -1 stands for the run itself.
std::vector<std::pair<int, const CVekfile*>> ListedRuns(const CVekfile& run)
{
    // The number in each pair is the overlay's own index in the run, not its place in this list:
    // with overlay 0 hidden and overlay 1 visible the result is -1, 1. It can therefore be passed
    // back to GetOverlay. The pointers are borrowed from the run and must not outlive it.
    std::vector<std::pair<int, const CVekfile*>> runs;
    if (run.IsBaseRunShown())
        runs.emplace_back(-1, &run);
    for (int i = 0; i < run.GetOverlayCount(); ++i)
        if (run.IsOverlayVisible(i) && run.GetOverlay(i) != nullptr)
            runs.emplace_back(i, run.GetOverlay(i));
    return runs;
}

// The temperature probes of a run in result order.
std::vector<const CProbeResult*> TemperatureProbes(const CVekfile& run)
{
    // Disabled probes stay in the list, because callers use the position in it as the index of the
    // bake chart result. Leaving them out here would shift the later indexes. With types 0, 1, 0
    // the third probe of the run gets index 1.
    std::vector<const CProbeResult*> probes;
    for (int i = 0; i < run.GetProbeCount(true); ++i) {
        const CProbeResult* probe = run.GetProbeResult(i);
        if (probe != nullptr && probe->GetMeasurementType() == 0)
            probes.push_back(probe);
    }
    return probes;
}

// The index counts temperature probes as TemperatureProbes lists them, not all probes of the run.
// A run without bake chart results or without that entry counts as not valid.
bool HasValidResult(const CVekfile& run, int index)
{
    const CBakeChartAnalysisResults* results = CBakeChartToleranceCurve::FindBakeChartResults(&run);
    const CBakeChartResult* entry = results ? results->GetResult(index, 0) : nullptr;
    return entry != nullptr && entry->IsValid();
}

// The built-in sensor gets its fixed name and neither number nor label. Probe 3 labelled Top in
// overlay number 2 reads "#3 (", the overlay word, "2) Top". Within a set of loggers the overlay
// part is left out.
CString EntryText(const CProbeResult& probe, int overlay, const CVekfile& run)
{
    if (probe.GetProbeType() == kBuiltInProbeType)
        return LoadWizardString(kBuiltInSensor);
    CString text = ProbeText(probe.GetProbeNumber());
    if (overlay >= 0 && !run.IsMultiLoggerRun())
        text = "#" + NumberText(probe.GetProbeNumber()) + " (" + LoadWizardString(kOverlayWord) + " " +
               NumberText(run.GetOverlayNumber()) + ")";
    if (!probe.GetLabel().IsEmpty())
        text += " " + probe.GetLabel();
    return text;
}
} // namespace bake_chart_tolerance_wizard_local

// Makes the entries of the probe list together with the chart line each one highlights. Two orders
// are possible: run by run, or by probe number across the runs. The line numbers must follow the
// order in which the chart creates its lines, so a change to the filters or the order here needs
// the same change there.
std::vector<SBakeChartTolProbeItem> BuildBakeChartProbeList(const CVekfile& run, unsigned analysisFlags,
                                                            int meanGrouping, int averageOnly)
{
    using namespace bake_chart_tolerance_wizard_local;
    std::vector<SBakeChartTolProbeItem> items;
    // Both low bits are needed: flags 3 gives averages, 1 or 2 alone does not.
    const bool averages = (analysisFlags & 1u) && (analysisFlags & 2u);
    // Average-only counts only when averages are made at all; otherwise the single probes would
    // vanish and leave the list empty.
    const bool leaveOutSingles = averages && averageOnly;
    const auto runs = ListedRuns(run);
    // Without overlays there is nothing to average across runs, so a single run takes this branch
    // whatever the grouping is.
    if (meanGrouping != 0 || run.GetOverlayCount() == 0) {
        for (const auto& [overlay, listed] : runs) {
            const std::vector<const CProbeResult*> probes = TemperatureProbes(*listed);
            int qualifying = 0;
            for (std::size_t i = 0; i < probes.size(); ++i) {
                const int index = static_cast<int>(i);
                if (!probes[i]->IsEnabled() || !HasValidResult(*listed, index))
                    continue;
                // Counted before the single entries may be left out, so the average below still
                // knows how many probes it has.
                ++qualifying;
                if (leaveOutSingles)
                    continue;
                // In this branch list order and line order are the same, so the current size of
                // the list is the line number. It has to be read before the entry is added.
                SBakeChartTolProbeItem item{overlay, index, 0, static_cast<int>(items.size()),
                                            probes[i]->GetProbeNumber(), 1, EntryText(*probes[i], overlay, *listed)};
                items.push_back(item);
            }
            // One probe alone gets no average entry. The limit applies to each run separately.
            if (averages && qualifying >= 2) {
                CString text = LoadWizardString(kAverageWord);
                if (overlay >= 0 && !listed->IsMultiLoggerRun())
                    text += " (" + LoadWizardString(kOverlayWord) + " " + NumberText(listed->GetOverlayNumber()) + ")";
                // The average's result index is one past the last temperature probe: with six
                // probes, 0 to 5, it is 6. Disabled probes count here too. Probe number 0 marks it
                // as belonging to no single probe, which later gives it black instead of a probe
                // colour.
                const SBakeChartTolProbeItem item{overlay, static_cast<int>(probes.size()), 0,
                                                  static_cast<int>(items.size()), 0, 0, text};
                items.push_back(item);
            }
        }
        return items;
    }
    // By probe number over the runs. Each entry highlights the chart's
    // line of its probe: the chart makes its probes' lines run by run in
    // probe order, then the averages over the runs.
    int highest = 0;
    // Only the upper bound of the loop below. Disabled probes may raise it, which costs no more
    // than a round without entries.
    for (const auto& entry : runs)
        for (const CProbeResult* probe : TemperatureProbes(*entry.second))
            highest = std::max(highest, probe->GetProbeNumber());
    int lineCount = 0;
    std::map<std::pair<int, int>, int> lines;   // (overlay, probe result) -> line
    for (const auto& [overlay, listed] : runs) {
        const std::vector<const CProbeResult*> probes = TemperatureProbes(*listed);
        for (std::size_t i = 0; i < probes.size() && !leaveOutSingles; ++i)
            if (probes[i]->IsEnabled() && HasValidResult(*listed, static_cast<int>(i)))
                lines[{overlay, static_cast<int>(i)}] = lineCount++;
    }
    for (int number = 1; number <= highest; ++number) {
        int found = 0;
        int firstOverlay = -1, firstIndex = -1;
        for (const auto& [overlay, listed] : runs) {
            const std::vector<const CProbeResult*> probes = TemperatureProbes(*listed);
            for (std::size_t i = 0; i < probes.size(); ++i) {
                const int index = static_cast<int>(i);
                if (probes[i]->GetProbeNumber() != number || !probes[i]->IsEnabled() ||
                    !HasValidResult(*listed, index))
                    continue;
                // Counts the probe even when single entries are left out, as the average depends
                // on this count and on the first place found.
                if (found++ == 0) {
                    firstOverlay = overlay;
                    firstIndex = index;
                }
                if (!leaveOutSingles)
                    items.push_back({overlay, index, 0, lines[{overlay, index}], number, 1,
                                     EntryText(*probes[i], overlay, *listed)});
            }
        }
        // The average follows its probe's entries. The mean series is kept
        // with the result of the first run that holds the probe number, so
        // the entry names that run; its line comes after the probes' lines.
        if (averages && found >= 2)
            items.push_back({firstOverlay, firstIndex, 1, lineCount++, number, 0,
                             ProbeText(number) + " " + LoadWizardString(kAverageWord)});
    }
    return items;
}

// ---------------------------------------------------------------------------
// The wizard

int RunBakeChartToleranceWizard(CVekfile* run, std::unique_ptr<CBakeChartToleranceCurve> curve, QWidget* parent)
{
    // When a curve is given the run is not passed on, so the wizard edits that curve and cannot
    // build another. The curve must be released only after the constructor has taken the pointer;
    // without the release it would be deleted twice.
    CBakeChartToleranceCurveWizard wizard(parent, curve ? nullptr : run, curve.get());
    curve.release();   // the wizard owns it now
    return static_cast<int>(wizard.DoModal());
}

// A given curve makes this an editing wizard, and that stays fixed although m_pCurve changes
// later. The band members start at their defaults and are replaced only if the curve's file holds
// additional parameters.
CBakeChartToleranceCurveWizard::CBakeChartToleranceCurveWizard(QWidget* parent, CVekfile* run,
                                                               CBakeChartToleranceCurve* curve)
    : CWizard(bake_chart_tolerance_wizard_local::kWizardTemplate, parent,
              bake_chart_tolerance_wizard_local::kWizardPageRoom, -1),
      m_innerPlus(kInnerDefault), m_innerMinus(kInnerDefault), m_outerPlus(kOuterDefault),
      m_outerMinus(kOuterDefault), m_pRun(run), m_pCurve(curve), m_bEditing(curve != nullptr ? 1 : 0)
{
    SetTitlePrefix(LoadWizardString(bake_chart_tolerance_wizard_local::kCaptionPrefix));
    m_bShowSubHeader = 1;
    if (curve != nullptr)
        LoadAdditionalParameters(curve->GetFilename());
}

CBakeChartToleranceCurveWizard::~CBakeChartToleranceCurveWizard()
{
    // Frees the curve handed in for editing as well as one made by BuildCurve. Pages only borrow
    // it through GetCurve.
    delete m_pCurve;
}

int CBakeChartToleranceCurveWizard::CreatePages()
{
    // A curve present at this moment means editing, so the pages have to be created before
    // BuildCurve first sets m_pCurve for a new one.
    if (m_pCurve == nullptr) {
        AddPage(new CBakeChartTolWizSelectProbe(this), CBakeChartTolWizSelectProbe::IDD);
        AddPage(new CBakeChartTolWizardSelectBandError(this), CBakeChartTolWizardSelectBandError::IDD);
    }
    AddPage(new CBakeChartTolWizEdit(this), CBakeChartTolWizEdit::IDD);
    AddPage(new CBakeChartTolWizSave(this), CBakeChartTolWizSave::IDD);
    return 1;
}

int CBakeChartToleranceCurveWizard::DefineSequence()
{
    // The numbers follow the order of AddPage: when editing, 1 is the edit page and 2 the save
    // page; for a new curve these are 3 and 4. -1 ends the sequence. Adding a page in CreatePages
    // means renumbering here.
    if (m_bEditing) {
        SetNextPage(1, 2);
        SetNextPage(2, -1);
    } else {
        SetNextPage(1, 2);
        SetNextPage(2, 3);
        SetNextPage(3, 4);
        SetNextPage(4, -1);
    }
    SetDefaultPicture(bake_chart_tolerance_wizard_local::kDefaultPicture);
    return 1;
}

void CBakeChartToleranceCurveWizard::ResetBandChoices()
{
    m_bBand = 0;
    m_nBandCount = 0;
    m_innerPlus = CMilliseconds(kInnerDefault);
    m_innerMinus = CMilliseconds(kInnerDefault);
    m_outerPlus = CMilliseconds(kOuterDefault);
    m_outerMinus = CMilliseconds(kOuterDefault);
}

void CBakeChartToleranceCurveWizard::LoadAdditionalParameters(const CString& path)
{
    CCureToleranceAdditionalParameters record;
    // If no record can be read the members keep their present values, which are the defaults when
    // called from the constructor.
    if (!LoadCureToleranceAdditionalParameters(&record, path, 0))
        return;
    m_bBand = record.m_nBandChoice;
    m_nBandCount = record.m_nBandCount;
    m_innerPlus = record.m_tInnerUpperShift;
    m_innerMinus = record.m_tInnerLowerShift;
    m_outerPlus = record.m_tOuterUpperShift;
    m_outerMinus = record.m_tOuterLowerShift;
}

int CBakeChartToleranceCurveWizard::SaveAdditionalParameters(const CString& path)
{
    // Mirrors LoadAdditionalParameters field by field. A field added to one has to be added to the
    // other, or it is lost when the curve is edited again.
    CCureToleranceAdditionalParameters record;
    record.m_nBandChoice = m_bBand;
    record.m_nBandCount = m_nBandCount;
    record.m_tInnerUpperShift = m_innerPlus;
    record.m_tInnerLowerShift = m_innerMinus;
    record.m_tOuterUpperShift = m_outerPlus;
    record.m_tOuterLowerShift = m_outerMinus;
    return SaveCureToleranceAdditionalParameters(&record, path);
}

int CBakeChartToleranceCurveWizard::BuildCurve()
{
    using bake_chart_tolerance_wizard_local::Positive;
    // Pointers from an earlier GetCurve are invalid from here on, also when the build fails and
    // returns 0. Callers must fetch the curve again.
    delete m_pCurve;
    m_pCurve = nullptr;
    m_innerPlus = Positive(m_innerPlus);
    m_innerMinus = Positive(m_innerMinus);
    m_outerPlus = Positive(m_outerPlus);
    m_outerMinus = Positive(m_outerMinus);
    // A negative overlay number means the run itself. A missing run is let through as null and
    // ends in the check below instead of being asked for an overlay.
    const CVekfile* run = m_nOverlay < 0 || m_pRun == nullptr ? m_pRun : m_pRun->GetOverlay(m_nOverlay);
    if (run == nullptr)
        return 0;
    // The last argument is the reverse of m_bAcrossRuns: an average over the runs passes 0, a
    // single probe or the average within one run passes 1.
    auto curve = std::make_unique<CBakeChartToleranceCurve>(run, m_nProbeResult, m_nBandCount, m_innerPlus,
                                                            m_innerMinus, m_outerPlus, m_outerMinus,
                                                            m_bAcrossRuns ? 0 : 1);
    // A probe without a valid bake chart result gives no curve: an empty
    // one would be saved as if it were one.
    if (curve->GetBuildStatus() == 0)
        return 0;
    m_pCurve = curve.release();
    return 1;
}

// ---------------------------------------------------------------------------
// Select probe

CBakeChartTolWizSelectProbe::CBakeChartTolWizSelectProbe(CBakeChartToleranceCurveWizard* wizard)
    : CWizardDlgBase(IDD, wizard), m_pTolWizard(wizard)
{
    m_nHelpId = IDD;
    m_strTitle = LoadWizardString(bake_chart_tolerance_wizard_local::kSelectTitle);
    auto* layout = new QGridLayout(this);
    // Each entry drawn in its probe's colour with its line and marker, so
    // that it can be matched to its line on the chart.
    m_pProbes = new CProbeColourComboBox;
    m_pProbes->m_nMode = 1;
    m_pProbes->setMaxVisibleItems(10);
    layout->addWidget(AddControl(m_pProbes, IDC_PROBES), 0, 0);
    layout->addWidget(AddControl(new QLabel, IDC_GRAPH), 1, 0);
    layout->setRowStretch(1, 1);
    // Clearing the list reports row -1, and the first row added to an empty combo box can already
    // report row 0. The range check covers the former, and m_items being filled before the rows
    // covers the latter.
    connect(m_pProbes, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int row) {
        if (m_pGraph && row >= 0 && row < static_cast<int>(m_items.size()))
            m_pGraph->HighlightLine(m_items[static_cast<std::size_t>(row)].traceIndex);
    });
}

CBakeChartTolWizSelectProbe::~CBakeChartTolWizSelectProbe() = default;

int CBakeChartTolWizSelectProbe::OnHelp()
{
    IAppServices* app = GetAppServices();
    return app != nullptr ? app->ShowDialogHelp(IDD) : 0;
}

void CBakeChartTolWizSelectProbe::FillProbeList()
{
    using namespace bake_chart_tolerance_wizard_local;
    // Rows and m_items must correspond one to one, as the row number is used as an index into
    // m_items. Both are emptied first, so an early return leaves an empty list rather than a stale
    // one.
    m_pProbes->Clear();
    m_items.clear();
    CVekfile* run = m_pTolWizard ? m_pTolWizard->GetRun() : nullptr;
    IAppServices* app = GetAppServices();
    CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    const CProbeColors* colours = options ? options->GetProbeColors() : nullptr;
    const CLoggerColors* loggerColours = options ? options->GetLoggerColors() : nullptr;
    if (run == nullptr || colours == nullptr)
        return;
    const CAnalysis* analysis = run->FindAnalysis(kBakeChartType, 0, 0);
    const unsigned flags = analysis ? analysis->GetFlags() : 0u;
    const auto* display = analysis ? dynamic_cast<const CBakeChartAnalysisDisplayOptions*>(analysis->GetDisplayOptions())
                                   : nullptr;
    // Without display options the list is made run by run with single probes included; without an
    // analysis the flags are 0 and there are no averages either.
    m_items = BuildBakeChartProbeList(*run, flags, display ? CBakeChartAnalysisResults::GetMeanGrouping(display, *run) : 1,
                                      display ? display->GetDisplayMeanOnly() : 0);
    m_pProbes->SetProbeColors(colours);
    const int drawLine = display ? display->GetLinesJoined() : 1;
    for (const SBakeChartTolProbeItem& item : m_items) {
        const CVekfile* owner = item.overlay < 0 ? run : run->GetOverlay(item.overlay);
        // A run of a set of loggers shows its place in the set on its
        // logger's colour; an overlay outside a set its shade.
        const bool multi = owner != nullptr && owner->IsMultiLoggerRun();
        // The run itself has overlay -1 and is shown as 1, overlay 0 as 2. The logger colour is
        // looked up one lower, so these two use colours 0 and 1.
        const int runNumber = multi ? item.overlay + 2 : -1;
        const COLORREF runColour =
            multi && loggerColours != nullptr ? loggerColours->GetLoggerColour(item.overlay + 1) : kNoRunColour;
        // The shade of the run number the entry names, as the chart outlines
        // that run's lines.
        const COLORREF shade = item.isProbe && item.overlay >= 0 && !multi && colours->m_colouredOverlayBorders
                                   ? colours->GetOverlayOutlineColour(run->GetOverlayRunNumber(item.overlay) - 1)
                                   : static_cast<COLORREF>(-1);
        // Probe numbers start at 1 and colour indexes at 0. The average within one run has number
        // 0 and is drawn black, since it would otherwise ask for index -1. An average over runs
        // takes its probe's colour without an overlay.
        const COLORREF colour = item.probeNumber > 0
                                    ? colours->GetProbeColour(item.probeNumber - 1, item.isProbe ? item.overlay : -1)
                                    : COLORREF(0);
        const int symbol = item.isProbe ? colours->m_displayProperties.GetSymbol(item.probeNumber - 1) : 0;
        m_pProbes->AddItem(item.text, colour, runNumber, runColour, shade, symbol, item.isProbe, drawLine);
    }
}

void CBakeChartTolWizSelectProbe::OnActivatePage(BOOL show, BOOL forward)
{
    // Coming back from the band page returns here, which keeps the chosen probe. Entering forwards
    // fills the list anew and selects its first entry.
    if (!show || !forward || m_pTolWizard == nullptr || m_pTolWizard->GetRun() == nullptr)
        return;
    // The chart is made once and kept for later visits; only its run and lines are renewed below.
    if (!m_pGraph) {
        m_pGraph = std::make_unique<CBakeChartGraph>();
        QWidget* place = GetDlgItem(IDC_GRAPH);
        m_pGraph->Create(this, place->geometry(), 4796, "BakeChartTolWizSelectProbe");
        bake_chart_tolerance_wizard_local::LayOutGraphInPlace(*this, place, m_pGraph->GetChart());
        bake_chart_tolerance_wizard_local::SetUpTolWizardGraph(*m_pGraph);
        m_pGraph->LegendVisible = 0;
        m_pGraph->ToleranceCurvesVisible = 0;
        m_pGraph->MemosEditable = 0;
    }
    // The lines have to exist before the list is filled and an entry highlighted, because the
    // entries refer to them by number.
    m_pGraph->SetRun(m_pTolWizard->GetRun());
    m_pGraph->Refresh();
    m_pGraph->UpdateLines(0);
    FillProbeList();
    if (m_pProbes->count() > 0) {
        m_pProbes->setCurrentIndex(0);
        // Called directly because setCurrentIndex sends no signal when row 0 is already current,
        // as it usually is after filling an empty combo box.
        m_pGraph->HighlightLine(m_items.front().traceIndex);
    }
}

void CBakeChartTolWizSelectProbe::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate || m_pTolWizard == nullptr)
        return;
    const int row = m_pProbes->currentIndex();
    // An empty list ends here as well, with current row -1. Fail must not return, since the row is
    // used as an index right after.
    if (row < 0 || row >= static_cast<int>(m_items.size())) {
        pDX->PrepareCtrl(IDC_PROBES);
        pDX->Fail();
    }
    const SBakeChartTolProbeItem& item = m_items[static_cast<std::size_t>(row)];
    // These three values are all BuildCurve needs to find the probe. They have to be set together,
    // as the result index only has meaning within its own run.
    m_pTolWizard->m_nOverlay = item.overlay;
    m_pTolWizard->m_nProbeResult = item.probeResult;
    m_pTolWizard->m_bAcrossRuns = item.acrossRuns;
}

// ---------------------------------------------------------------------------
// Band error

CBakeChartTolWizardSelectBandError::CBakeChartTolWizardSelectBandError(CBakeChartToleranceCurveWizard* wizard)
    : CWizardDlgBase(IDD, wizard), m_pTolWizard(wizard)
{
    m_nHelpId = IDD;
    m_strTitle = LoadWizardString(bake_chart_tolerance_wizard_local::kBandTitle);
    auto* layout = new QGridLayout(this);
    const std::pair<int, const char*> radios[3] = {{IDC_NO_BAND, "No band"}, {IDC_ONE_BAND, "One band"},
                                                   {IDC_TWO_BANDS, "Two bands"}};
    for (int k = 0; k < 3; ++k) {
        auto* radio = new QRadioButton(QString::fromLatin1(radios[k].second));
        layout->addWidget(AddControl(radio, radios[k].first), 0, k);
        // Qt sends clicked for the user's clicks but not when a button is checked from code, so
        // OnActivatePage calls OnBandRadio itself.
        connect(radio, &QRadioButton::clicked, this, [this] { OnBandRadio(); });
    }
    // Each time with what it moves the line by and, beside it, the time
    // format it is typed in.
    const struct { int edit, unit; const char* caption; } rows[4] = {
        {IDC_OUTER_PLUS, IDC_OUTER_PLUS_UNIT, "Outer band: time added"},
        {IDC_OUTER_MINUS, IDC_OUTER_MINUS_UNIT, "Outer band: time taken off"},
        {IDC_INNER_PLUS, IDC_INNER_PLUS_UNIT, "Inner band: time added"},
        {IDC_INNER_MINUS, IDC_INNER_MINUS_UNIT, "Inner band: time taken off"}};
    // Row 0 holds the radio buttons, so the four times take rows 1 to 4, and row 5 takes up the
    // spare height.
    for (int k = 0; k < 4; ++k) {
        layout->addWidget(new QLabel(QString::fromLatin1(rows[k].caption)), 1 + k, 0);
        layout->addWidget(AddControl(new QLineEdit, rows[k].edit), 1 + k, 1);
        layout->addWidget(AddControl(new QLabel, rows[k].unit), 1 + k, 2);
    }
    layout->setRowStretch(5, 1);
}

int CBakeChartTolWizardSelectBandError::OnHelp()
{
    IAppServices* app = GetAppServices();
    return app != nullptr ? app->ShowDialogHelp(IDD) : 0;
}

void CBakeChartTolWizardSelectBandError::OnActivatePage(BOOL show, BOOL forward)
{
    if (!show || m_pTolWizard == nullptr)
        return;
    const CString unit(TimeUnitLabel(CUnitsExchange::Formatter()).c_str());
    for (int id : {IDC_OUTER_PLUS_UNIT, IDC_OUTER_MINUS_UNIT, IDC_INNER_PLUS_UNIT, IDC_INNER_MINUS_UNIT})
        SetDlgItemText(id, unit);
    // Forwards the choices start over: the count is 0 after the reset and No band is checked.
    // Coming back, the buttons stay as they were and only the times are filled in again.
    if (forward) {
        m_pTolWizard->ResetBandChoices();
        const int count = m_pTolWizard->m_nBandCount;
        CheckDlgButton(IDC_ONE_BAND, count == 1);
        CheckDlgButton(IDC_TWO_BANDS, count == 2);
        CheckDlgButton(IDC_NO_BAND, count != 1 && count != 2);
    }
    // Has to follow the reset, as it copies the wizard's times into the fields.
    UpdateData(FALSE);
    OnBandRadio();
}

void CBakeChartTolWizardSelectBandError::OnBandRadio()
{
    // One band uses the outer times only, so the inner fields open up with two bands alone.
    const bool one = IsDlgButtonChecked(IDC_ONE_BAND) != 0;
    const bool two = IsDlgButtonChecked(IDC_TWO_BANDS) != 0;
    EnableDlgItem(IDC_OUTER_PLUS, one || two);
    EnableDlgItem(IDC_OUTER_MINUS, one || two);
    EnableDlgItem(IDC_INNER_PLUS, two);
    EnableDlgItem(IDC_INNER_MINUS, two);
}

void CBakeChartTolWizardSelectBandError::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (m_pTolWizard == nullptr)
        return;
    CBakeChartToleranceCurveWizard& w = *m_pTolWizard;
    if (!pDX->m_bSaveAndValidate) {
        CUnitsExchange::DDX_Time(pDX, IDC_OUTER_PLUS, w.m_outerPlus);
        CUnitsExchange::DDX_Time(pDX, IDC_OUTER_MINUS, w.m_outerMinus);
        CUnitsExchange::DDX_Time(pDX, IDC_INNER_PLUS, w.m_innerPlus);
        CUnitsExchange::DDX_Time(pDX, IDC_INNER_MINUS, w.m_innerMinus);
        return;
    }
    // Without a band the time fields are not read, so unusable text in a disabled field cannot
    // hold up the page.
    if (!IsDlgButtonChecked(IDC_ONE_BAND) && !IsDlgButtonChecked(IDC_TWO_BANDS)) {
        w.m_bBand = 0;
        w.m_nBandCount = 0;
        return;
    }
    const CProductLimits* limits = CUnitsExchange::Formatter().GetProductLimits();
    // Without product limits the longest shift is 360000000 ms, which is 100 hours.
    const CMilliseconds longest(limits ? limits->GetMaximumTime() : 360000000);
    w.m_bBand = 1;
    w.m_nBandCount = 1;
    CUnitsExchange::DDX_Time(pDX, IDC_OUTER_PLUS, w.m_outerPlus);
    CUnitsExchange::DDV_Time(pDX, w.m_outerPlus.GetMilliseconds(), CMilliseconds(0), longest);
    CUnitsExchange::DDX_Time(pDX, IDC_OUTER_MINUS, w.m_outerMinus);
    CUnitsExchange::DDV_Time(pDX, w.m_outerMinus.GetMilliseconds(), CMilliseconds(0), longest);
    if (!IsDlgButtonChecked(IDC_TWO_BANDS))
        return;
    w.m_nBandCount = 2;
    CUnitsExchange::DDX_Time(pDX, IDC_INNER_PLUS, w.m_innerPlus);
    // Each inner time is limited by the outer time of the same side, which is why the outer ones
    // are read first. With 60000 ms added outside, the inner band may add up to 60000 ms, whatever
    // is taken off on the other side.
    CUnitsExchange::DDV_Time(pDX, w.m_innerPlus.GetMilliseconds(), CMilliseconds(0), w.m_outerPlus);
    CUnitsExchange::DDX_Time(pDX, IDC_INNER_MINUS, w.m_innerMinus);
    CUnitsExchange::DDV_Time(pDX, w.m_innerMinus.GetMilliseconds(), CMilliseconds(0), w.m_outerMinus);
}

// ---------------------------------------------------------------------------
// Edit

CBakeChartTolWizEdit::CBakeChartTolWizEdit(CBakeChartToleranceCurveWizard* wizard)
    : CWizardDlgBase(IDD, wizard), m_pTolWizard(wizard)
{
    m_nHelpId = IDD;
    m_bNoPicture = 1;
    m_strTitle = LoadWizardString(bake_chart_tolerance_wizard_local::kEditTitle);
    auto* layout = new QGridLayout(this);
    auto* place = new QLabel;
    // LayOutGraphInPlace passes this minimum size on to the chart.
    place->setMinimumSize(360, 220);
    layout->addWidget(AddControl(place, IDC_GRAPH), 0, 0);
    auto* apply = new QPushButton(QStringLiteral("Apply band"));
    layout->addWidget(AddControl(apply, IDC_APPLY_BAND), 1, 0);
    connect(apply, &QPushButton::clicked, this, [this] { OnApplyBand(); });
}

CBakeChartTolWizEdit::~CBakeChartTolWizEdit() = default;

int CBakeChartTolWizEdit::OnHelp()
{
    IAppServices* app = GetAppServices();
    return app != nullptr ? app->ShowDialogHelp(IDD) : 0;
}

bool CBakeChartTolWizEdit::IsGraphShown() const
{
    // isHidden tells only whether the chart itself was hidden, as after a failed build. It stays
    // false while merely the page around it is not on screen, where isVisible would say no.
    return m_pGraph && m_pGraph->GetChart() != nullptr && !m_pGraph->GetChart()->isHidden();
}

void CBakeChartTolWizEdit::OnActivatePage(BOOL show, BOOL forward)
{
    if (!show || !forward || m_pTolWizard == nullptr)
        return;
    if (!m_pGraph) {
        m_pGraph = std::make_unique<CBakeChartGraph>();
        m_pGraph->Create(this, GetDlgItem(IDC_GRAPH)->geometry(), 4796, "BakeChartTolWizEdit");
        bake_chart_tolerance_wizard_local::LayOutGraphInPlace(*this, GetDlgItem(IDC_GRAPH), m_pGraph->GetChart());
        using namespace bake_chart_tolerance_wizard_local;
        SetUpTolWizardGraph(*m_pGraph);
        m_pGraph->LegendVisible = 1;
        m_pGraph->ToleranceCurvesVisible = 1;
        m_pGraph->MemosEditable = 1;
        m_pGraph->SetToleranceText1(LoadWizardString(kProfileText).GetString());
        // The text numbers do not follow the order of the calls: 3 is the outer tolerance and 2
        // the inner one.
        m_pGraph->SetToleranceText3(LoadWizardString(kOuterToleranceText).GetString());
        m_pGraph->SetToleranceText2(LoadWizardString(kInnerToleranceText).GetString());
        IAppServices* app = GetAppServices();
        if (CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr) {
            m_pGraph->ToleranceInnerColour = static_cast<COLORREF>(options->GetGraphOptions().GetToleranceInnerColour(0));
            m_pGraph->ToleranceOuterColour = static_cast<COLORREF>(options->GetGraphOptions().GetToleranceOuterColour(0));
        }
        m_pGraph->CreateTolerancePlugin(1);
    }
    // A new curve is built again on every forward entry, since the probe or the bands may have
    // changed. A curve being edited is kept, as there is no run to build it from.
    if (!m_pTolWizard->IsEditing() || m_pTolWizard->GetCurve() == nullptr) {
        if (!m_pTolWizard->BuildCurve()) {
            ShowMessageBoxText(LoadWizardString(kNoCurveMessage), MB_ICONEXCLAMATION);
            if (m_pGraph->GetChart() != nullptr)
                m_pGraph->GetChart()->hide();
            // Keeps the user from reaching the save page without a curve. A later entry that
            // succeeds shows the chart and allows Next again.
            m_pTolWizard->EnableNext(FALSE);
            return;
        }
    }
    // The build may have replaced the curve, so the chart needs the new pointer before anything
    // redraws it.
    m_pGraph->SetToleranceCurve(m_pTolWizard->GetCurve());
    OnApplyBand();
    if (m_pGraph->GetChart() != nullptr)
        m_pGraph->GetChart()->show();
    // With no band OnApplyBand has nothing to rebuild.
    EnableDlgItem(IDC_APPLY_BAND, m_pTolWizard->m_nBandCount > 0);
    m_pTolWizard->EnableNext(TRUE);
}

void CBakeChartTolWizEdit::OnApplyBand()
{
    using bake_chart_tolerance_wizard_local::Positive;
    CBakeChartToleranceCurve* curve = m_pTolWizard ? m_pTolWizard->GetCurve() : nullptr;
    if (curve == nullptr)
        return;
    CBakeChartToleranceCurveWizard& w = *m_pTolWizard;
    // Repeated here because this can run without BuildCurve, for a curve being edited whose times
    // come from its file.
    w.m_innerPlus = Positive(w.m_innerPlus);
    w.m_innerMinus = Positive(w.m_innerMinus);
    w.m_outerPlus = Positive(w.m_outerPlus);
    w.m_outerMinus = Positive(w.m_outerMinus);
    // A curve opened for editing takes the bands chosen since, as a new one
    // is built with them.
    if (w.m_nBandCount == 1 || w.m_nBandCount == 2)
        curve->SetBandCount(w.m_nBandCount);
    // With two bands each gets its own times. With one band the outer times are passed for both:
    // 60000 and 30000 ms outside give 60000, 30000, 60000, 30000, so inner times left in the
    // wizard have no effect. Without a band the function ends before the chart is refreshed.
    if (w.m_nBandCount == 2)
        curve->RebuildTimeShiftedBand(w.m_innerPlus, w.m_innerMinus, w.m_outerPlus, w.m_outerMinus);
    else if (w.m_nBandCount == 1)
        curve->RebuildTimeShiftedBand(w.m_outerPlus, w.m_outerMinus, w.m_outerPlus, w.m_outerMinus);
    else
        return;
    if (m_pGraph)
        m_pGraph->Refresh();
}

// ---------------------------------------------------------------------------
// Save

CBakeChartTolWizSave::CBakeChartTolWizSave(CBakeChartToleranceCurveWizard* wizard)
    : CWizardDlgBase(IDD, wizard), m_pTolWizard(wizard)
{
    m_nHelpId = kHelpId;
    auto* layout = new QGridLayout(this);
    layout->addWidget(AddControl(new QLabel, IDC_NOTE), 0, 0);
    layout->addWidget(AddControl(new QLabel, IDC_FOLDER), 1, 0);
    auto* browse = new QPushButton(QStringLiteral("Browse..."));
    layout->addWidget(AddControl(browse, IDC_BROWSE), 1, 1);
    layout->addWidget(AddControl(new CFileListBox, IDC_FILE_LIST), 2, 0, 1, 2);
    auto* name = new QLineEdit;
    name->setMaxLength(254);
    layout->addWidget(AddControl(name, IDC_NAME), 3, 0);
    layout->setRowStretch(4, 1);
    SetDlgItemText(IDC_NOTE, LoadWizardString(bake_chart_tolerance_wizard_local::kSaveNote));
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(GetDlgItemAs<CFileListBox>(IDC_FILE_LIST), &QListWidget::currentRowChanged, this,
            [this](int) { OnFileListSelection(); });
    // Hidden until OnInitDialog finds that the tolerance folder is fixed.
    GetDlgItem(IDC_FILE_LIST)->hide();
}

BOOL CBakeChartTolWizSave::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    IAppServices* app = GetAppServices();
    CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    // A fixed tolerance folder: its files are listed, no other folder is
    // browsed to.
    const bool fixed = options != nullptr && options->GetFixToleranceDir();
    GetDlgItem(IDC_BROWSE)->setVisible(!fixed);
    auto* list = GetDlgItemAs<CFileListBox>(IDC_FILE_LIST);
    list->setVisible(fixed);
    if (fixed) {
        // Listed, not chosen: the name stays the user's until a file is picked.
        const CString pattern = "*" + LoadWizardString(bake_chart_tolerance_wizard_local::kExtension);
        // Blocks the list's signals until the end of this block, over both the filling and the
        // clearing of the selection. Otherwise a row becoming current would run
        // OnFileListSelection and overwrite the name and folder.
        const QSignalBlocker quiet(list);
        list->Fill(options->GetToleranceDir().GetString(), pattern.GetString(),
                   options->GetSearchSubToleranceDir() ? 1 : 0, true);
        list->setCurrentRow(-1);
    }
    GetDlgItem(IDC_NAME)->setFocus(Qt::OtherFocusReason);
    // By the dialog convention FALSE says that the focus was set here; TRUE would let it move to
    // the first control.
    return FALSE;
}

void CBakeChartTolWizSave::ShowFolder()
{
    auto* folder = GetDlgItemAs<QLabel>(IDC_FOLDER);
    // The label may show a shortened path, so the folder has to be taken from m_strFolder and
    // never read back from the label.
    folder->setText(kalvix::ui::ToQString(FitPathToWindow(m_strFolder, folder)));
    folder->setToolTip(kalvix::ui::ToQString(m_strFolder));
}

void CBakeChartTolWizSave::OnFileListSelection()
{
    const CString path = GetDlgItemAs<CFileListBox>(IDC_FILE_LIST)->GetSelectedFileName();
    // A cleared selection has no path and leaves the typed name and folder alone.
    if (path.IsEmpty())
        return;
    SetDlgItemText(IDC_NAME, RemoveFileExtension(GetFileNameFromPath(path)));
    // The folder follows the file because the list may include subfolders, so a picked file need
    // not lie in the tolerance folder itself.
    m_strFolder = GetDirectoryFromPath(path);
    ShowFolder();
}

int CBakeChartTolWizSave::OnHelp()
{
    IAppServices* app = GetAppServices();
    return app != nullptr ? app->ShowDialogHelp(kHelpId) : 0;
}

CString CBakeChartTolWizSave::GetPageTitle()
{
    return LoadWizardString(bake_chart_tolerance_wizard_local::kSaveTitle);
}

void CBakeChartTolWizSave::OnActivatePage(BOOL show, BOOL forward)
{
    if (!show || !forward || m_pTolWizard == nullptr)
        return;
    if (m_pTolWizard->IsEditing() && m_pTolWizard->GetCurve() != nullptr) {
        // Remembered apart from the curve, because IsPageComplete gives the curve its new file
        // name. The overwrite check there needs the path the curve came with. For a new curve it
        // stays empty.
        m_strOwnPath = m_pTolWizard->GetCurve()->GetFilename();
        SetDlgItemText(IDC_NAME, RemoveFileExtension(GetFileNameFromPath(m_strOwnPath)));
        m_strFolder = GetDirectoryFromPath(m_strOwnPath);
    }
    IAppServices* app = GetAppServices();
    CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    // A folder that is empty or no longer exists is replaced by the default save folder. Without
    // options it is kept as it is, and a folder chosen on an earlier visit survives while it
    // exists.
    if ((m_strFolder.IsEmpty() || !QFileInfo(kalvix::ui::ToQString(m_strFolder)).isDir()) &&
        options != nullptr)
        m_strFolder = ToleranceCurveSaveFolder(options);
    ShowFolder();
    GetDlgItem(IDC_NAME)->setFocus(Qt::OtherFocusReason);
}

void CBakeChartTolWizSave::OnBrowse()
{
    using namespace bake_chart_tolerance_wizard_local;
    IAppServices* app = GetAppServices();
    CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    // The prompt starts in the tolerance folder from the options, not in the folder shown on the
    // page, which serves only when there are no options. The same variable receives the chosen
    // path.
    CString path = options ? options->GetToleranceDir() : m_strFolder;
    SFilePromptRequest prompt{.filterId = kFilter, .defaultExtensionId = kDefaultExtension, .path = &path, .open = 0,
                              .preview = 0, .fileName = GetDlgItemText(IDC_NAME), .kindNameId = kDialogTitle,
                              .parent = this, .options = options};
    // Cancelling leaves the name and folder as they were.
    if (!PromptFileName(prompt) || path.IsEmpty())
        return;
    SetDlgItemText(IDC_NAME, RemoveFileExtension(GetFileNameFromPath(path)));
    m_strFolder = GetDirectoryFromPath(path);
    ShowFolder();
}

// More than a question: this resolves the path, may ask about overwriting, and writes the file, so
// it must not be called just to test the page. Each refusal or failure returns 0 before the later
// steps run.
int CBakeChartTolWizSave::IsPageComplete(BOOL /*isCurrent*/)
{
    using namespace bake_chart_tolerance_wizard_local;
    CBakeChartToleranceCurve* curve = m_pTolWizard ? m_pTolWizard->GetCurve() : nullptr;
    if (curve == nullptr)
        return 0;
    CString path;
    // The name is typed without its extension, so the extension is passed along with the folder to
    // make the full path. If no path results, the focus goes back to the name.
    if (!ResolveToleranceCurveSavePath(GetDlgItemText(IDC_NAME), m_strFolder, LoadWizardString(kExtension), 1,
                                       kEmptyName, path)) {
        GetDlgItem(IDC_NAME)->setFocus(Qt::OtherFocusReason);
        return 0;
    }
    if (!MayWriteToleranceCurveFile(path, m_strOwnPath, m_pTolWizard->IsEditing(), kOverwrite))
        return 0;
    // Set only after overwriting was settled, so a refusal leaves the curve with its former file
    // name.
    curve->SetFilename(path);
    if (!SaveToleranceCurve(curve, path))
        return 0;
    // The band choices go only into the file just written, never into an
    // older file of that name.
    m_pTolWizard->SaveAdditionalParameters(path);
    return 1;
}

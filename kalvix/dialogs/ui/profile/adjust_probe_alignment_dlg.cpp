/*
 * Shifts probes in time against each other, for a run and its overlays: by hand a step at a time,
 * or computed from their places on the product. OnInitDialog records the values that
 * RestoreOriginal puts back, and FillProbeSelector builds m_probes with one state per selector
 * row. Offsets change in the run at once, while places moved by hand stay in m_workingX until OnOK
 * writes them to the product's probe map. The product's m_bProbeMapOption, read through
 * AlignsByPosition, decides whether the working or the opening places are written.
 */
#include "kalvix/dialogs/ui/profile/adjust_probe_alignment_dlg.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/wave_solder_analysis_results.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/probes/derived_probe_result.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

namespace adjust_probe_alignment_local {

constexpr UINT kProbeAlignmentCaption = 38631;
constexpr UINT kProbeAlignmentByPositionText = 38632;
constexpr UINT kProbeAlignmentAutomaticText = 38633;
constexpr UINT kProbeAlignmentLockedText = 38634;
constexpr UINT kProbeAlignmentSelectorText = 38635;
constexpr UINT kProbeAlignmentLockText = 38636;
constexpr UINT kProbeAlignmentNoProbe = 888;
constexpr UINT kProbeAlignmentNoPositions = 61761;
constexpr UINT kProbeAlignmentNoLineSpeed = 61762;
constexpr UINT kProbeAlignmentSpinTip = 1059;
constexpr UINT kProbeAlignmentOverlayWord = 33887;
constexpr UINT kProbeAlignmentSpecialProbe = 2444;
constexpr UINT kProbeAlignmentDerivedFrom = 24084;
constexpr int kProbeAlignmentDerivedMeasurement = 4;
constexpr int kProbeAlignmentFurnaceSurveyType = 18;
constexpr int kProbeAlignmentSpecialProbeType = 7;
constexpr int kProbeAlignmentWaveSolderRunType = 2;

QString ProbeAlignmentText(UINT id)
{
    return kalvix::ui::ToQString(std::string_view(LoadStringText(id)));
}

// Takes the first entry with the survey type code. The cast result is returned as it is, so an
// entry with that code but another class ends the search with null.
CFurnaceSurveyAnalysisParameters* FurnaceSurveyParametersOf(CVekfile* run)
{
    CProcessFile* file = run != nullptr ? run->GetProcessFile() : nullptr;
    CRecipe* recipe = file != nullptr ? file->GetRecipe() : nullptr;
    // The null test sits in the loop condition, so a missing run, file or recipe falls through to
    // the null return.
    for (int i = 0; recipe != nullptr && i < recipe->GetAnalysisParametersCount(); ++i) {
        CAnalysisParameters* parameters = recipe->GetAnalysisParameters(i);
        if (parameters != nullptr && parameters->GetType() == kProbeAlignmentFurnaceSurveyType)
            return dynamic_cast<CFurnaceSurveyAnalysisParameters*>(parameters);
    }
    return nullptr;
}

// The recipe's wave-solder parameters of a wave-solder run, or none.
CWaveSolderAnalysisParameters* WaveSolderParametersOf(CVekfile* run)
{
    // Wave-solder parameters in the recipe of another kind of run are ignored, so the callers
    // leave that run's marker alone.
    if (run == nullptr || run->GetRunType() != kProbeAlignmentWaveSolderRunType)
        return nullptr;
    CProcessFile* file = run->GetProcessFile();
    CRecipe* recipe = file != nullptr ? file->GetRecipe() : nullptr;
    // Goes by class alone and passes over entries of other classes, null ones included.
    for (int i = 0; recipe != nullptr && i < recipe->GetAnalysisParametersCount(); ++i)
        if (auto* wave = dynamic_cast<CWaveSolderAnalysisParameters*>(recipe->GetAnalysisParameters(i)))
            return wave;
    return nullptr;
}

} // namespace adjust_probe_alignment_local

CAdjustProbeAlignmentDlg::CAdjustProbeAlignmentDlg(QWidget* parent, SProbeAlignmentHost host)
    : CDialog(IDD, parent), m_host(std::move(host))
{
    using namespace adjust_probe_alignment_local;
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_byPosition = new QCheckBox(ProbeAlignmentText(kProbeAlignmentByPositionText), this);
    AddControl(m_byPosition, IDC_BY_POSITION);
    layout->addWidget(m_byPosition);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(ProbeAlignmentText(kProbeAlignmentSelectorText), this);
    AddControl(label, IDC_SELECTOR_LABEL);
    row->addWidget(label);
    m_selector = new CProbeColourComboBox(FALSE, this);
    m_selector->m_nMode = 1;  // each probe with its trace's line sample
    AddControl(m_selector, IDC_PROBES);
    row->addWidget(m_selector, 1);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::LeftArrow);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::RightArrow);
    AddControl(m_up, IDC_SPIN);
    const QString tip = ProbeAlignmentText(kProbeAlignmentSpinTip);
    m_down->setToolTip(tip);
    m_up->setToolTip(tip);
    row->addWidget(m_down);
    row->addWidget(m_up);
    layout->addLayout(row);
    m_automatic = new QPushButton(ProbeAlignmentText(kProbeAlignmentAutomaticText), this);
    // Keeps Enter from starting an automatic alignment in place of the dialog's default button.
    m_automatic->setAutoDefault(false);
    AddControl(m_automatic, IDC_AUTOMATIC);
    layout->addWidget(m_automatic);
    m_lockedText = new QLabel(ProbeAlignmentText(kProbeAlignmentLockedText), this);
    AddControl(m_lockedText, IDC_LOCKED_TEXT);
    // Hidden until ApplyEnableState finds that editing is not allowed.
    m_lockedText->setVisible(false);
    layout->addWidget(m_lockedText);
    m_lock = new QLabel(ProbeAlignmentText(kProbeAlignmentLockText), this);
    AddControl(m_lock, IDC_LOCK);
    m_lock->setVisible(false);
    layout->addWidget(m_lock);
    layout->addWidget(CreateDialogButtons(this, IDD));
    const auto fast = [] { return (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0; };
    connect(m_down, &QToolButton::clicked, this, [this, fast] { OnSpin(-1, fast()); });
    connect(m_up, &QToolButton::clicked, this, [this, fast] { OnSpin(1, fast()); });
    // clicked fires for the user's clicks but not for setChecked, which is why OnInitDialog calls
    // OnAlignByPosition itself after ticking the box.
    connect(m_byPosition, &QCheckBox::clicked, this, [this] { OnAlignByPosition(); });
    connect(m_automatic, &QPushButton::clicked, this, [this] { OnAlignAutomatically(); });
}

CAdjustProbeAlignmentDlg::~CAdjustProbeAlignmentDlg() = default;

BOOL CAdjustProbeAlignmentDlg::OnInitDialog()
{
    using namespace adjust_probe_alignment_local;
    CDialog::OnInitDialog();
    setWindowTitle(ProbeAlignmentText(kProbeAlignmentCaption));
    IAppServices* services = GetAppServices();
    CVekfile* run = m_host.currentRun ? m_host.currentRun() : nullptr;
    CProcessFile* file = run != nullptr ? run->GetProcessFile() : nullptr;
    CProduct* product = file != nullptr ? file->GetProduct() : nullptr;
    const COven* oven = file != nullptr ? file->GetOven() : nullptr;
    // m_run and m_product are set only past this check, so once m_run is non-null the other
    // methods can use m_product without testing it.
    if (services == nullptr || product == nullptr || oven == nullptr) {
        m_byPosition->setEnabled(false);
        m_selector->setEnabled(false);
        m_up->setEnabled(false);
        m_down->setEnabled(false);
        m_automatic->setEnabled(false);
        return TRUE;
    }
    m_run = run;
    m_product = product;
    const CGlobalOptions* options = services->GetGlobalOptions();
    const int family = options != nullptr ? options->GetProductFamily() : 0;
    // The product's align-by-position flag is its stored probe-map switch.
    m_checkBoxAllowed = product->m_bProbeMapOption != 0;
    // For these two families the oven type overrules the product's switch: the box is offered
    // unless the oven is a timed one.
    if (family == kFamilyOven || family == kFamilySolar)
        m_checkBoxAllowed = !IsTimedOvenType(oven->GetOvenTypeCode());
    const bool locked = file->IsPasswordProtected() && !file->IsUnlocked();
    // The lock shows only on a file with a password: red while it is locked.
    m_lock->setVisible(file->IsPasswordProtected());
    m_lock->setStyleSheet(locked ? QStringLiteral("color: rgb(255, 0, 0)") : QStringLiteral("color: rgb(0, 0, 0)"));
    // Both conditions must hold: the file is not locked and the owner does not forbid editing. An
    // owner that gives no callback counts as not forbidding.
    m_editingAllowed = !locked && !(m_host.editingForbidden && m_host.editingForbidden());

    // Read before OnAlignByPosition below, which overwrites both values in the product.
    m_openingMode = product->GetProbeAlignmentMode();
    m_openingParameter = product->GetProbeAlignmentParameter();
    if (m_openingMode != 0) {
        m_byPosition->setChecked(true);
        // Relies on m_run, m_checkBoxAllowed and m_editingAllowed being set already. m_initialised
        // is still false, so the views are not told.
        OnAlignByPosition();
        // OnAlignByPosition marks the dialog as changed; showing the stored state is no edit by
        // the user, so the mark is taken back.
        m_changed = false;
    }
    for (int i = 0; i < run->GetOverlayCount(); ++i) {
        const CVekfile* overlay = run->GetOverlay(i);
        const CVekfileOverlayParameters* parameters = overlay != nullptr ? overlay->GetOverlayParameters() : nullptr;
        // Null overlays and overlays without parameters add a 0, which keeps the position in this
        // list equal to the overlay index.
        m_overlaySwitches.push_back(parameters != nullptr ? parameters->GetProbeAlignmentMode() : 0);
    }
    if (!m_checkBoxAllowed) {
        m_byPosition->setVisible(false);
        for (QWidget* moved : {static_cast<QWidget*>(GetDlgItem(IDC_SELECTOR_LABEL)), static_cast<QWidget*>(m_up),
                               static_cast<QWidget*>(m_down), static_cast<QWidget*>(m_automatic),
                               static_cast<QWidget*>(m_selector)})
            if (moved != nullptr)
                moved->move(moved->x() - kHiddenCheckBoxShift, moved->y());
    }
    // The reference from which OnAlignAutomatically works out how far the survey windows have to
    // move.
    if (const CProbeResult* first = run->GetProbeResult(0))
        m_firstProbeOffset = first->GetAlignmentOffset();
    if (const CFurnaceSurveyAnalysisParameters* survey = FurnaceSurveyParametersOf(run))
        m_surveyParameters = std::make_unique<CFurnaceSurveyAnalysisParameters>(*survey);
    if (const CWaveSolderAnalysisParameters* wave = WaveSolderParametersOf(run))
        m_openingWaveMarker = wave->GetReferenceTime();
    ApplyEnableState();
    FillProbeSelector();
    // Set last: from here on OnAlignByPosition also updates the views.
    m_initialised = true;
    return TRUE;
}

// Walks the probes of the run and its overlays by one running number and adds a selector row and a
// state for each probe found. Needs m_run and m_product.
void CAdjustProbeAlignmentDlg::FillProbeSelector()
{
    using namespace adjust_probe_alignment_local;
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    const CProbeColors* palette = options != nullptr ? options->GetProbeColors() : nullptr;
    // Stays 0 for a run that is not multi-logger, which switches off the renumbering of overlays
    // below.
    const int multiLoggerRuns = m_run->IsMultiLoggerRun() ? m_run->CountMultiLoggerRuns(false) : 0;
    for (int global = 0;; ++global) {
        int probeIndex = -1;
        int overlay = -1;
        // The only way out of the loop: the running number has gone past the last probe.
        if (!m_run->LocateProbe(probeIndex, overlay, global, true))
            break;
        CVekfile* owner = overlay < 0 ? m_run : m_run->GetOverlay(overlay);
        CProbeResult* probe = owner != nullptr ? owner->GetProbeResult(probeIndex) : nullptr;
        // A skipped probe uses up its running number but gets no row, so each state stores its own
        // global number.
        if (probe == nullptr)
            continue;
        char label[160];
        // Probes of the base run and of logger overlays on a logger run show only their number;
        // probes of other overlays also name the overlay.
        const bool ownSet = overlay < 0 || (m_run->IsMultiLoggerRun() && owner->IsMultiLoggerRun());
        if (ownSet) {
            std::snprintf(label, sizeof label, "#%ld", static_cast<long>(probe->GetProbeNumber()));
        } else {
            long n = overlay + 1;
            // With multiLoggerRuns at 3, overlay index 2 starts as 3 and becomes 3 - 2 = 1, and
            // index 3 becomes 2.
            if (multiLoggerRuns > 0)
                n -= multiLoggerRuns - 1;
            char which[96];
            std::snprintf(which, sizeof which, "(%s %ld)", LoadStringText(kProbeAlignmentOverlayWord).c_str(), n);
            std::snprintf(label, sizeof label, "%s #%ld", which, static_cast<long>(probe->GetProbeNumber()));
        }
        std::string text = label;
        // A derived trace names the probe it comes from; any probe its label.
        const auto* derived = dynamic_cast<const CDerivedProbeResult*>(probe);
        const int sourceAt = derived != nullptr && probe->GetMeasurementType() == kProbeAlignmentDerivedMeasurement
                                 ? derived->GetSourceProbe(0, CDerivedProbeResult::listA)
                                 : -1;
        // The source index counts within the probe's own run, so it is looked up in owner and not
        // in m_run.
        if (const CProbeResult* source = sourceAt >= 0 ? owner->GetProbeResult(sourceAt) : nullptr) {
            char from[128];
            std::snprintf(from, sizeof from, " %s #%d", LoadStringText(kProbeAlignmentDerivedFrom).c_str(),
                          source->GetProbeNumber());
            text += from;
        }
        if (!probe->GetLabel().IsEmpty())
            text += " " + probe->GetLabel().str();
        // Comes after the other texts because it replaces them all, number and label included.
        if (probe->GetProbeType() == kProbeAlignmentSpecialProbeType)
            text = LoadStringText(kProbeAlignmentSpecialProbe);
        // The base run has overlay -1 and so asks for colour set 0, the first overlay for set 1.
        // Without a palette the colour is 0, which is black.
        const COLORREF colour = palette != nullptr ? palette->GetProbeColour(probe->GetProbeNumber(), overlay + 1) : 0;
        m_selector->AddItem(CString(text.c_str()), colour, -1, 0, static_cast<COLORREF>(-1), -1, 1, 1);
        SProbeState state;
        state.global = global;
        state.overlay = overlay;
        state.probeIndex = probeIndex;
        // The product's map is indexed across runs: probe 2 of a run whose offset is 8 belongs to
        // map entry 10.
        state.mapEntry = probeIndex + owner->GetProbeIndexOffset(false);
        state.openingOffset = probe->GetAlignmentOffset();
        // Each probe has its own step, so one click can move two probes by different times.
        probe->GetSmallestSegmentInterval(state.step, nullptr, 0);
        m_probes.push_back(state);
    }
    // Two copies of the map's X places: m_workingX follows the moves, m_openingX stays as read
    // here for going back.
    m_workingX.clear();
    for (int i = 0; i < m_product->GetProbeMapEntryCount(); ++i)
        m_workingX.push_back(m_product->GetProbeMapEntry(i)->GetX());
    m_openingX = m_workingX;
    if (!m_probes.empty())
        m_selector->setCurrentIndex(0);
}

int CAdjustProbeAlignmentDlg::GetProbeOfEntry(int entry) const
{
    // Turns a selector row into the probe's running number; -1 for a row outside the list, such as
    // when nothing is selected.
    return entry >= 0 && entry < GetProbeCount() ? m_probes[static_cast<size_t>(entry)].global : -1;
}

void CAdjustProbeAlignmentDlg::SelectProbe(int entry)
{
    m_selector->setCurrentIndex(entry);
}

bool CAdjustProbeAlignmentDlg::AlignsByPosition() const
{
    // Asks the product's stored switch, not the check box or the alignment mode. Without a product
    // the answer is true.
    return m_product == nullptr || m_product->m_bProbeMapOption != 0;
}

void CAdjustProbeAlignmentDlg::ApplyEnableState()
{
    // Without the check box the user has no way to switch alignment on, so it counts as on.
    const bool state = m_checkBoxAllowed ? m_byPosition->isChecked() : true;
    const bool editing = m_editingAllowed && state;
    // Depends on the editing right alone; tied to its own state, the box could not be ticked again
    // once cleared.
    m_byPosition->setEnabled(m_editingAllowed);
    m_selector->setEnabled(editing);
    m_up->setEnabled(editing);
    m_down->setEnabled(editing);
    // Also needs the base run to be shown, unlike moving a single probe.
    m_automatic->setEnabled(editing && m_run != nullptr && m_run->IsBaseRunShown());
    m_lockedText->setVisible(!m_editingAllowed);
}

void CAdjustProbeAlignmentDlg::UpdateViews(int hint)
{
    if (m_host.updateViews)
        m_host.updateViews(hint);
}

void CAdjustProbeAlignmentDlg::OnSpin(int delta, bool fast)
{
    using namespace adjust_probe_alignment_local;
    if (m_run == nullptr || !m_editingAllowed)
        return;
    update();
    m_changed = true;
    const int entry = m_selector->currentIndex();
    if (entry < 0 || entry >= GetProbeCount()) {
        ShowMessageBox(kProbeAlignmentNoProbe, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
        m_selector->setFocus();
        return;
    }
    // Parameter 0 goes with a move by hand or the check box; OnAlignAutomatically stores 1.
    m_product->SetProbeAlignmentMode(1);
    m_product->SetProbeAlignmentParameter(0);
    const SProbeState& state = m_probes[static_cast<size_t>(entry)];
    CVekfile* owner = state.overlay < 0 ? m_run : m_run->GetOverlay(state.overlay);
    CProbeResult* probe = owner != nullptr ? owner->GetProbeResult(state.probeIndex) : nullptr;
    if (probe == nullptr || !probe->IsEnabled())
        return;
    // A probe step of 500 ms becomes 500 times kShiftSteps with Shift held. The snapping below
    // uses this larger step too.
    const long long step = state.step.GetMilliseconds() * (fast ? kShiftSteps : 1);
    const long long old = probe->GetAlignmentOffset().GetMilliseconds();
    // From an old offset of 1200 ms and a step of 500 ms, a later click aims at 1700 and snaps to
    // 1500; an earlier one aims at 700 and snaps to 500.
    const double moved = static_cast<double>(delta > 0 ? old + step : old - step);
    // A hand offset snaps to whole steps; when that would not move it, the
    // plain step is taken.
    double rounded = RoundToNearestMultiple(moved, static_cast<int>(step));
    if (static_cast<long long>(std::llround(rounded)) == old)
        rounded = moved;
    const long long offset = std::llround(rounded);
    probe->SetAlignmentOffset(CMilliseconds(offset));
    if (state.mapEntry >= 0 && state.mapEntry < static_cast<int>(m_workingX.size())) {
        CMillimeters& x = m_workingX[static_cast<size_t>(state.mapEntry)];
        // Converts the shift really made, not the nominal step: in the example from 1200 to 1500
        // the place moves by the distance for 300 ms. The product's own map is not touched here.
        x = CMillimeters(x.GetMillimeters() + m_run->DurationToDistance(CMilliseconds(offset - old)), kLengthMillimeters);
    }
    if (state.overlay >= 0) {
        // The base run also holds a result for this overlay probe; it needs the same offset, or
        // the two would disagree.
        if (CProbeResult* copy = m_run->GetOverlayProbeResult(state.overlay, state.probeIndex, true))
            copy->SetAlignmentOffset(CMilliseconds(offset));
        if (CVekfileOverlayParameters* parameters = owner->GetOverlayParameters())
            parameters->SetProbeAlignmentMode(1);
    }
    // The time extent changes with the offset, so it is recalculated before the views hear that
    // the time ranges changed.
    m_run->UpdateFullZoom(0, 0, true);
    UpdateViews(kHintTimeRangesChanged);
}

// Switches the alignment mode of the product and its overlays on or off. It computes no offsets
// itself.
void CAdjustProbeAlignmentDlg::OnAlignByPosition()
{
    m_changed = true;
    if (m_run == nullptr)
        return;
    const bool state = m_checkBoxAllowed ? m_byPosition->isChecked() : true;
    // Overlays take the same mode as the product, so base and overlaid probes are not treated
    // differently.
    for (int i = 0; i < m_run->GetOverlayCount(); ++i) {
        CVekfile* overlay = m_run->GetOverlay(i);
        if (CVekfileOverlayParameters* parameters = overlay != nullptr ? overlay->GetOverlayParameters() : nullptr)
            parameters->SetProbeAlignmentMode(state ? 1 : 0);
    }
    m_product->SetProbeAlignmentMode(state ? 1 : 0);
    m_product->SetProbeAlignmentParameter(0);
    if (m_initialised)
        UpdateViews(kHintRedraw);
    // Runs after a change of the box so that the selector and buttons follow its new state.
    ApplyEnableState();
}

void CAdjustProbeAlignmentDlg::OnAlignAutomatically()
{
    using namespace adjust_probe_alignment_local;
    if (m_run == nullptr || !m_editingAllowed)
        return;
    // The offsets come from the probes' places on the product and the line
    // speed: without either nothing could move, and the user is told why.
    double speed = 0.0;
    // Both checks come before the first change, so a refused request leaves the product and the
    // run as they were.
    if (m_product->GetProbeMapEntryCount() == 0) {
        ShowMessageBox(kProbeAlignmentNoPositions, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
        return;
    }
    // Written as a negated comparison, so a speed that is not a number is refused along with zero
    // and negative ones.
    if (!m_run->GetLineSpeed(speed, 0) || !(speed > 0.0)) {
        ShowMessageBox(kProbeAlignmentNoLineSpeed, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
        return;
    }
    m_changed = true;
    m_product->SetProbeAlignmentMode(1);
    m_product->SetProbeAlignmentParameter(1);
    // The switch is forced on only while the run aligns its probes and recalculates the zoom. It
    // must be put back before AlignsByPosition is asked below, or that would always answer true.
    const int flag = m_product->m_bProbeMapOption;
    m_product->m_bProbeMapOption = 1;
    // The offsets follow the probes' places on the product (the places the
    // dialog moved by hand are only its working copy).
    m_run->AlignProbesByPosition();
    m_run->UpdateFullZoom(0, 0, true);
    m_product->m_bProbeMapOption = flag;
    // With the switch on, the map's places become the working copy and replace places moved by
    // hand. With it off, the map returns to its opening places, and OnOK writes those as well.
    if (AlignsByPosition()) {
        for (int i = 0; i < m_product->GetProbeMapEntryCount() && i < static_cast<int>(m_workingX.size()); ++i)
            m_workingX[static_cast<size_t>(i)] = m_product->GetProbeMapEntry(i)->GetX();
    } else {
        for (int i = 0; i < m_product->GetProbeMapEntryCount() && i < static_cast<int>(m_openingX.size()); ++i)
            m_product->GetProbeMapEntry(i)->SetX(m_openingX[static_cast<size_t>(i)]);
    }
    // The survey's windows follow the run's first probe, once.
    if (!m_surveyShifted) {
        m_surveyShifted = true;
        const CProbeResult* first = m_run->GetProbeResult(0);
        CFurnaceSurveyAnalysisParameters* survey = FurnaceSurveyParametersOf(m_run);
        if (first != nullptr && survey != nullptr) {
            // If the first probe opened at 2000 ms and now has 500 ms, the shift is 1500 ms, and a
            // window from 10000 to 20000 becomes 11500 to 21500.
            const CMilliseconds shift = m_firstProbeOffset - first->GetAlignmentOffset();
            for (int i = 0; i < survey->GetSetPointCount(); ++i) {
                CFurnaceSurveyAnalysisSetPoint* point = survey->GetSetPoint(i);
                point->SetStartTime(point->GetStartTime() + shift);
                point->SetEndTime(point->GetEndTime() + shift);
                // The marker value for a start not yet calculated must stay exact; shifted, it
                // would pass for a real time.
                if (point->GetApproachStart().GetMilliseconds() != CFurnaceSurveyAnalysisSetPoint::kApproachNotCalculated)
                    point->SetApproachStart(point->GetApproachStart() + shift);
            }
        }
    }
    // A wave-solder run's wave marker is measured again on the moved probes.
    if (CWaveSolderAnalysisParameters* wave = WaveSolderParametersOf(m_run)) {
        // The old marker is cleared before the calculation. The results object is local and
        // dropped, so what remains is what the calculation leaves in the wave parameters.
        wave->m_referenceTime = CMilliseconds(0);
        CWaveSolderAnalysis analysis(m_run);
        CWaveSolderAnalysisResults results(&analysis);
        results.Calculate(m_run, CWaveSolderAnalysis::kDefaultFlags, wave, 0);
    }
    UpdateViews(kHintRedraw);
}

// Puts back the values recorded by OnInitDialog and FillProbeSelector. It recalculates the zoom
// but does not call UpdateViews.
void CAdjustProbeAlignmentDlg::RestoreOriginal()
{
    if (m_run == nullptr)
        return;
    m_product->SetProbeAlignmentMode(m_openingMode);
    m_product->SetProbeAlignmentParameter(m_openingParameter);
    // Bounded by both counts, so an overlay added since the dialog opened is left alone.
    for (int i = 0; i < m_run->GetOverlayCount() && i < static_cast<int>(m_overlaySwitches.size()); ++i) {
        CVekfile* overlay = m_run->GetOverlay(i);
        if (CVekfileOverlayParameters* parameters = overlay != nullptr ? overlay->GetOverlayParameters() : nullptr)
            parameters->SetProbeAlignmentMode(m_overlaySwitches[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < m_product->GetProbeMapEntryCount() && i < static_cast<int>(m_openingX.size()); ++i)
        m_product->GetProbeMapEntry(i)->SetX(m_openingX[static_cast<size_t>(i)]);
    // The states hold indexes, not pointers, so each probe is looked up again and skipped if it
    // can no longer be found.
    for (const SProbeState& state : m_probes) {
        CVekfile* owner = state.overlay < 0 ? m_run : m_run->GetOverlay(state.overlay);
        if (CProbeResult* probe = owner != nullptr ? owner->GetProbeResult(state.probeIndex) : nullptr)
            probe->SetAlignmentOffset(state.openingOffset);
        if (state.overlay >= 0)
            if (CProbeResult* copy = m_run->GetOverlayProbeResult(state.overlay, state.probeIndex, true))
                copy->SetAlignmentOffset(state.openingOffset);
    }
    if (m_surveyParameters != nullptr)
        if (CFurnaceSurveyAnalysisParameters* survey = adjust_probe_alignment_local::FurnaceSurveyParametersOf(m_run))
            *survey = *m_surveyParameters;
    if (CWaveSolderAnalysisParameters* wave = adjust_probe_alignment_local::WaveSolderParametersOf(m_run))
        wave->m_referenceTime = m_openingWaveMarker;
    m_run->UpdateFullZoom(0, 0, true);
}

void CAdjustProbeAlignmentDlg::OnOK()
{
    // With the switch on and nothing changed, the product's map is left untouched and is not
    // normalised either.
    if (m_run != nullptr && (m_changed || !AlignsByPosition())) {
        const bool byPosition = AlignsByPosition();
        for (const SProbeState& state : m_probes) {
            CProbeMapEntry* entry = m_product->GetProbeMapEntry(state.mapEntry);
            // Hand-moved places are kept only when the product aligns by position; otherwise the
            // opening places are written back.
            const std::vector<CMillimeters>& from = byPosition ? m_workingX : m_openingX;
            if (entry != nullptr && state.mapEntry < static_cast<int>(from.size()))
                entry->SetX(from[static_cast<size_t>(state.mapEntry)]);
        }
        // Runs once after the loop, when all the places are in the map, instead of after each
        // entry.
        m_product->NormaliseXPositions();
    }
    // The places are stored first, so the owner finds the product complete when it is told that
    // the mode has ended.
    CDialog::OnOK();
    if (m_host.endAdjustMode)
        m_host.endAdjustMode(false);
}

// Closes and reports the cancel without undoing anything itself; the opening values come back only
// through RestoreOriginal.
void CAdjustProbeAlignmentDlg::OnCancel()
{
    CDialog::OnCancel();
    if (m_host.endAdjustMode)
        m_host.endAdjustMode(true);
}

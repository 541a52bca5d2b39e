/*
 * Shows the sensor traces of up to three artefact runs in one graph so that the user can shift
 * them in time before the oven model is fitted. Entering the page forwards lets the oven align its
 * runs and copies their traces into a combined run that belongs to the page. Stepping changes only
 * the offsets of those copies. When the page's data is saved, traces that were moved give their
 * runs new start times, the model is fitted, and a failed fit holds the user on the page.
 */
#include "kalvix/workflows/ui/char_wizard_align_page.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/color_picker_combo.h"
#include "kalvix/dialogs/zone_error_text.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/workflows/char_oven_rules.h"
#include "kalvix/workflows/ui/char_wizard.h"
#include "kalvix/workflows/ui/char_wizard_pages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace char_wizard_align_page {
namespace {

constexpr UINT kCharAlignTitle = 585;
constexpr UINT kCharAlignRunName = 1038;
constexpr UINT kCharAlignGraphTitle = 149;
// A fit that failed with a code the oven has no text for.
constexpr UINT kCharAlignFitFailed = 41690;
// Used when no probe colours are available from the options. A COLORREF has red in its low byte,
// so these are red (255), a medium green (51200 = 200 * 256) and blue.
constexpr COLORREF kCharAlignFallbackColours[3] = {255, 51200, 0xff0000};

}  // namespace
}  // namespace char_wizard_align_page

CCharWizardAlignProbesDlg::CCharWizardAlignProbesDlg(CWizard* wizard)
    : CWizardDlgBase(IDD_CHAR_ALIGN_PROBES, wizard), m_runStartTimes(3), m_initialOffsets(3)
{
    m_nHelpId = IDD_CHAR_ALIGN_PROBES;
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_pRuns = new CColorPickerCB(this);
    AddControl(m_pRuns, IDC_CHAR_ALIGN_RUNS);
    row->addWidget(m_pRuns, 1);
    m_pSpin = new QSpinBox(this);
    // The box serves only as a pair of arrows: it rests at 0 with one step of room each way, and
    // the handler below undoes each step.
    m_pSpin->setRange(-1, 1);
    m_pSpin->setValue(0);
    AddControl(m_pSpin, IDC_CHAR_ALIGN_SPIN);
    row->addWidget(m_pSpin);
    layout->addLayout(row);
    auto* place = new QLabel(this);
    place->setMinimumHeight(120);
    AddControl(place, IDC_CHAR_ALIGN_GRAPH);
    layout->addWidget(place, 1);
    connect(m_pRuns, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { HighlightSelectedRun(); });
    connect(m_pSpin, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        if (value == 0)
            return;
        // Back to 0 at once, or a second click the same way would be stopped by the range and emit
        // nothing. Signals are blocked so that the reset is not itself reported as a change.
        m_pSpin->blockSignals(true);
        m_pSpin->setValue(0);
        m_pSpin->blockSignals(false);
        OnSpin(value > 0 ? 1 : 0, (QApplication::keyboardModifiers() & Qt::ShiftModifier) ? 1 : 0);
    });
}

CCharWizardAlignProbesDlg::~CCharWizardAlignProbesDlg()
{
    // The view was given a bare pointer to the combined run, so it goes first.
    m_pGraphView.reset();
    m_pCombinedRun.reset();
}

CString CCharWizardAlignProbesDlg::GetPageTitle()
{
    return LoadWizardString(char_wizard_align_page::kCharAlignTitle);
}

int CCharWizardAlignProbesDlg::OnHelp()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->ShowDialogHelp(IDD_CHAR_ALIGN_PROBES) : 0;
}

// Prepares the page only when it is entered going forward; coming back from a later page keeps the
// combined run and the offsets the user set.
void CCharWizardAlignProbesDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    using namespace char_wizard_align_page;
    if (!activate || !forward)
        return;
    CCharWizardDlg* wizard = CharWizardOf(this);
    CCharacterizedOven* oven = wizard != nullptr ? wizard->GetCharacterizedOven() : nullptr;
    int shown = 0;
    m_pCombinedRun.reset();
    if (oven != nullptr) {
        // Has to come before the copying, since the traces and offsets below are taken from the
        // aligned runs.
        oven->AlignArtefactRuns();
        const int n = std::min(oven->GetArtefactRunCount(), 3);
        const CProbeResult* first = oven->GetRunSensorTrace(0);
        const CMilliseconds start0 = first != nullptr ? first->GetStartTime() : CMilliseconds(0);
        m_pCombinedRun = std::make_unique<CVekfile>();
        // The graph's time axis is that of the last run; its start times go
        // in before the traces so that each trace keeps its own start.
        if (n > 0) {
            const CVekfile* last = oven->GetArtefactRun(n - 1);
            CMilliseconds time;
            for (int k = 0; last->GetStartTimeAt(k, time); ++k)
                m_pCombinedRun->AddStartTime(time);
        }
        for (int i = 0; i < n; ++i) {
            const CProbeResult* trace = oven->GetRunSensorTrace(i);
            if (trace == nullptr)
                continue;
            auto* copy = new CProbeResult(*trace);
            // The offset is the trace's distance from the start of the first one: with starts at
            // 2000 and 3500 ms the second trace gets 1500.
            m_initialOffsets[static_cast<size_t>(i)] = trace->GetStartTime() - start0;
            copy->SetAlignmentOffset(m_initialOffsets[static_cast<size_t>(i)]);
            copy->SetProbeNumber(i + 1);
            m_pCombinedRun->AddProbeResult(copy);
            m_runStartTimes[static_cast<size_t>(i)] = oven->GetArtefactRun(i)->GetFirstStartTime();
        }
        if (n > 0) {
            const CVekfile* last = oven->GetArtefactRun(n - 1);
            if (last->GetProcessFile() != nullptr) {
                // The combined run gets a copy of its own to free, so that replacing the combined
                // run does not touch the process file of the oven's run.
                auto* file = new CProcessFile(*last->GetProcessFile());
                m_pCombinedRun->SetProcessFile(file);
                m_pCombinedRun->SetProcessFileOwned(true);
            }
            m_pCombinedRun->SetStartDateTime(last->GetStartDateTime());
        }
        shown = n;
    }
    ShowGraph();
    m_pRuns->clear();
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    CProbeColors* colours = options != nullptr ? options->GetProbeColors() : nullptr;
    const int names = shown == 3 ? 3 : (shown > 0 ? 1 : 0);
    for (int i = 0; i < names; ++i) {
        const CString name =
            FillWizardFormat(LoadWizardString(kCharAlignRunName), {CString(std::to_string(i + 1).c_str())});
        // HighlightSelectedRun and OnSpin use the position in this list as the trace index, so the
        // entries have to be added in run order.
        m_pRuns->InsertColour(name, colours != nullptr ? colours->GetProbeColour(i, -1) : kCharAlignFallbackColours[i]);
    }
    if (m_pRuns->count() > 0)
        m_pRuns->setCurrentIndex(0);
    // Called outright because setCurrentIndex emits nothing when the index is already 0, as it is
    // after the first insertion into an empty list.
    HighlightSelectedRun();
}

void CCharWizardAlignProbesDlg::HighlightSelectedRun()
{
    const int selected = m_pRuns->currentIndex();
    if (m_pGraphView && selected >= 0)
        m_pGraphView->HighlightProbeAt(selected, TRUE);
}

void CCharWizardAlignProbesDlg::ShowGraph()
{
    using namespace char_wizard_align_page;
    if (!m_pCombinedRun)
        return;
    if (!m_pGraphView) {
        m_pGraphView = std::make_unique<CSimpleGraphView>();
        QWidget* place = GetDlgItem(IDC_CHAR_ALIGN_GRAPH);
        m_pGraphView->SetNamePrefix("CharWizardAlignProbes");
        m_pGraphView->SetTitleText(LoadWizardString(kCharAlignGraphTitle).GetString());
        m_pGraphView->SetTitleVisible(FALSE);
        m_pGraphView->SetLegendVisible(FALSE);
        m_pGraphView->SetZoomEnabled(TRUE);
        // Dragging with the left button moves along the traces being lined up.
        m_pGraphView->SetLeftMouseScrolling(TRUE);
        m_pGraphView->SetZoneDisplay(TRUE);
        m_pGraphView->Create(this, IDC_CHAR_ALIGN_GRAPH);
        if (place != nullptr) {
            // The graph takes the placeholder's room in the page's layout,
            // growing with the page, rather than its size at creation.
            QLayoutItem* replaced = layout() != nullptr ? layout()->replaceWidget(place, m_pGraphView.get()) : nullptr;
            if (replaced == nullptr)
                m_pGraphView->setGeometry(place->geometry());
            // replaceWidget leaves the old layout item to the caller. It is null when the
            // placeholder was not in the layout, and deleting null does nothing.
            delete replaced;
            place->hide();
        }
        m_pGraphView->raise();
    }
    m_pCombinedRun->UpdateFullZoom();
    m_pGraphView->SetVekfile(m_pCombinedRun.get());
}

// Moves the selected trace by one step, which StepAlignmentOffset works out from the present
// offset, the trace's smallest sampling interval, the direction and the Shift key. Without a
// selection, a combined run or a trace at that index nothing happens.
void CCharWizardAlignProbesDlg::OnSpin(int up, int shift)
{
    const int selected = m_pRuns->currentIndex();
    if (selected < 0 || !m_pCombinedRun || selected >= m_pCombinedRun->GetProbeCount(true))
        return;
    CProbeResult* trace = m_pCombinedRun->GetProbeResult(selected);
    if (trace == nullptr)
        return;
    CMilliseconds interval;
    trace->GetSmallestSegmentInterval(interval, nullptr, 0);
    const long long offset = trace->GetAlignmentOffset().GetMilliseconds();
    trace->SetAlignmentOffset(CMilliseconds(StepAlignmentOffset(offset, interval.GetMilliseconds(), up, shift)));
    m_pCombinedRun->UpdateFullZoom();
    if (m_pGraphView)
        m_pGraphView->RefreshPlugins("CGProbeResult", FALSE, FALSE);
    HighlightSelectedRun();
}

// Returns FALSE only when a fit was tried and failed; with no oven, or a run count other than 1 or
// 3, the page can be left without a fit.
BOOL CCharWizardAlignProbesDlg::AlignAndFit()
{
    using namespace char_wizard_align_page;
    CCharWizardDlg* wizard = CharWizardOf(this);
    CCharacterizedOven* oven = wizard != nullptr ? wizard->GetCharacterizedOven() : nullptr;
    if (oven == nullptr)
        return TRUE;
    const int n = oven->GetArtefactRunCount();
    // A model is fitted from one or from three runs.
    if (n != 1 && n != 3)
        return TRUE;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int traces = m_pCombinedRun ? m_pCombinedRun->GetProbeCount(true) : 0;
    for (int i = 0; i < n && i < traces; ++i) {
        const CProbeResult* trace = m_pCombinedRun->GetProbeResult(i);
        const auto slot = static_cast<size_t>(i);
        if (trace == nullptr || trace->GetAlignmentOffset() == m_initialOffsets[slot])
            continue;
        // Worked out from the start saved on entry, not from the oven's present one, so a second
        // try after a failed fit does not add the shift twice.
        const long long start =
            AlignedRunStart(m_runStartTimes[slot].GetMilliseconds(), m_initialOffsets[slot].GetMilliseconds(),
                            trace->GetAlignmentOffset().GetMilliseconds());
        oven->SetArtefactRunStartTime(i, CMilliseconds(start));
    }
    // An oven that already has a model is reset before it is fitted again with the new start
    // times.
    if (oven->IsCharacterised())
        oven->Reset(FALSE);
    const BOOL fitted = oven->Characterise();
    QApplication::restoreOverrideCursor();
    if (fitted)
        return TRUE;
    // Every failed fit keeps the user here: a code without a text of its
    // own is reported with the general message and the code.
    CString text = GetZoneErrorText(oven);
    if (text.IsEmpty())
        text = FillWizardFormat(LoadWizardString(kCharAlignFitFailed),
                                {CString(std::to_string(oven->GetErrorDetail()).c_str())});
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

void CCharWizardAlignProbesDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    // The fit belongs to the saving direction only; filling the controls must not start one.
    if (!pDX->m_bSaveAndValidate)
        return;
    pDX->PrepareCtrl(IDC_CHAR_ALIGN_RUNS);
    if (!AlignAndFit())
        pDX->Fail();
}

/*
 * Lists the visible overlaid runs and the selected tolerance curves of the base run and moves the
 * chosen one by rewriting its time origin. OnInitDialog fills the list together with m_entries,
 * m_isCurve and m_origins, so one row number indexes all of them. OnSpin and OnFindBestAlignment
 * look up the current row, set a new origin and go through Refresh to recalculate the zoom and
 * redraw. Restore works from m_origins, so those values must stay as they were read at opening.
 */
#include "kalvix/dialogs/ui/profile/adjust_overlay_alignment_dlg.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>

namespace adjust_overlay_alignment_local {

constexpr UINT kOverlayAlignmentRunFormat = 1177;
constexpr UINT kOverlayAlignmentCurveFormat = 1441;
constexpr UINT kOverlayAlignmentCaption = 38621;
constexpr UINT kOverlayAlignmentBestText = 38622;
constexpr COLORREF kOverlayAlignmentWhite = 0xFFFFFF;

std::string OverlayAlignmentFormat(UINT id, int number)
{
    const std::string format = LoadStringText(id);
    // A resource without %d gives the bare number, and a result longer than 255 characters is cut
    // to fit.
    char text[256];
    // The resource's one number placeholder.
    std::snprintf(text, sizeof text, format.find("%d") != std::string::npos ? format.c_str() : "%d", number);
    return text;
}

std::string FileTitleOf(const CString& path)
{
    // Only the last extension goes: a file named "line.2.abc" is shown as "line.2".
    return std::filesystem::path(std::string(path.GetString())).stem().string();
}

} // namespace adjust_overlay_alignment_local

CAdjustOverlayAlignmentDlg::CAdjustOverlayAlignmentDlg(QWidget* parent, SOverlayAlignmentHost host)
    : CDialog(IDD, parent), m_host(std::move(host))
{
    using namespace adjust_overlay_alignment_local;
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_runs = new CMultipleLoggerComboBox(this);
    AddControl(m_runs, IDC_RUNS);
    row->addWidget(m_runs, 1);
    m_earlier = new QToolButton(this);
    m_earlier->setArrowType(Qt::LeftArrow);
    AddControl(m_earlier, IDC_EARLIER);
    m_later = new QToolButton(this);
    m_later->setArrowType(Qt::RightArrow);
    AddControl(m_later, IDC_SPIN);
    row->addWidget(m_earlier);
    row->addWidget(m_later);
    layout->addLayout(row);
    auto* best = new QPushButton(kalvix::ui::ToQString(std::string_view(LoadStringText(kOverlayAlignmentBestText))), this);
    // Keeps the Enter key from pressing this button in place of the dialog's default one.
    best->setAutoDefault(false);
    AddControl(best, IDC_BEST);
    layout->addWidget(best);
    layout->addWidget(CreateDialogButtons(this, IDD));
    // The Shift key is read at the moment of the click, not when the connection is made.
    const auto fast = [] { return (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0; };
    connect(m_earlier, &QToolButton::clicked, this, [this, fast] { OnSpin(-1, fast()); });
    connect(m_later, &QToolButton::clicked, this, [this, fast] { OnSpin(1, fast()); });
    connect(best, &QPushButton::clicked, this, [this] { OnFindBestAlignment(); });
}

CAdjustOverlayAlignmentDlg::~CAdjustOverlayAlignmentDlg() = default;

BOOL CAdjustOverlayAlignmentDlg::OnInitDialog()
{
    using namespace adjust_overlay_alignment_local;
    CDialog::OnInitDialog();
    setWindowTitle(kalvix::ui::ToQString(std::string_view(LoadStringText(kOverlayAlignmentCaption))));
    IAppServices* services = GetAppServices();
    const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    const CLoggerColors* colours = options != nullptr ? options->GetLoggerColors() : nullptr;
    m_run = m_host.currentRun ? m_host.currentRun() : nullptr;
    if (colours == nullptr || m_run == nullptr) {
        // With m_run null and the list empty, OnSpin and OnFindBestAlignment return before they
        // touch a run.
        m_run = nullptr;
        return TRUE;
    }
    // The step is the finest sampling of the run and of every overlay.
    long long step = std::numeric_limits<long long>::max();
    auto finest = [&step](const CVekfile* run) {
        CMilliseconds interval;
        run->GetSmallestSegmentInterval(interval, 0);
        if (interval.GetMilliseconds() > 0 && interval.GetMilliseconds() < step)
            step = interval.GetMilliseconds();
    };
    finest(m_run);
    for (int i = 0; i < m_run->GetOverlayCount(); ++i)
        if (const CVekfile* overlay = m_run->GetOverlay(i))
            finest(overlay);
    // When no run reports a positive interval the step is zero, and a spin click sets the origin
    // the entry already has.
    m_step = CMilliseconds(step == std::numeric_limits<long long>::max() ? 0 : step);

    // Stays white until a logger overlay brings its own colour; later rows without a logger colour
    // reuse the last one.
    COLORREF lastColour = kOverlayAlignmentWhite;
    for (int i = 0; i < m_run->GetOverlayCount(); ++i) {
        CVekfile* overlay = m_run->GetOverlay(i);
        // Hidden overlays are skipped, so a row number is not an overlay index; use GetEntry to
        // get from a row to its run.
        if (overlay == nullptr || !m_run->IsOverlayVisible(i))
            continue;
        if (m_run->IsMultiLoggerRun() && overlay->IsMultiLoggerRun()) {
            lastColour = colours->GetLoggerColour(i + 1);
            m_runs->AddItem(overlay->GetLoggerName(), i + 2, lastColour);
        } else {
            const std::string text = FileTitleOf(overlay->GetFilename()) + " "
                                     + OverlayAlignmentFormat(kOverlayAlignmentRunFormat, i + 1);
            m_runs->AddItem(CString(text.c_str()), -1, lastColour);
        }
        m_entries.push_back(overlay);
        m_isCurve.push_back(false);
        // The three lists grow together; adding to one alone would make Restore give origins to
        // the wrong entries.
        m_origins.push_back(overlay->GetFirstStartTime());
    }
    CProcessFile* file = m_run->GetProcessFile();
    CRecipe* recipe = file != nullptr ? file->GetRecipe() : nullptr;
    for (int i = 0, shown = 0; recipe != nullptr && i < recipe->GetToleranceCurveCount(); ++i) {
        CToleranceCurve* curve = recipe->GetToleranceCurve(i);
        if (curve == nullptr || !recipe->IsToleranceCurveSelected(i))
            continue;
        // Only listed curves are counted: if curves 0 and 2 are selected, they are numbered 1 and
        // 2. Overlays above keep their index plus one, hidden ones included.
        const std::string text = FileTitleOf(curve->GetFilename()) + " ("
                                 + OverlayAlignmentFormat(kOverlayAlignmentCurveFormat, ++shown) + ")";
        m_runs->AddItem(CString(text.c_str()), -1, lastColour);
        m_entries.push_back(curve);
        m_isCurve.push_back(true);
        m_origins.push_back(curve->GetFirstStartTime());
    }
    if (!m_entries.empty())
        m_runs->setCurrentIndex(0);
    m_runs->setFocus();
    return TRUE;
}

CVekfile* CAdjustOverlayAlignmentDlg::GetEntry(int index) const
{
    // The range check also covers -1, which a Qt combo box reports when nothing is selected.
    return index >= 0 && index < GetEntryCount() ? m_entries[static_cast<size_t>(index)] : nullptr;
}


void CAdjustOverlayAlignmentDlg::OnSpin(int delta, bool fast)
{
    CVekfile* entry = GetEntry(m_runs->currentIndex());
    if (m_run == nullptr)
        return;
    m_changed = true;
    if (entry == nullptr)
        return;
    // A step of 500 ms becomes 10000 ms with Shift held.
    const long long step = m_step.GetMilliseconds() * (fast ? kShiftSteps : 1);
    const long long origin = entry->GetFirstStartTime().GetMilliseconds();
    // Only the sign of delta matters. From an origin of 60000 ms and a step of 500 ms, a later
    // click gives 60500 ms and an earlier one 59500 ms.
    entry->SetOvenStartOffset(CMilliseconds(delta > 0 ? origin + step : origin - step), true, true, false);
    Refresh();
}

void CAdjustOverlayAlignmentDlg::OnFindBestAlignment()
{
    const int index = m_runs->currentIndex();
    CVekfile* entry = GetEntry(index);
    if (m_run == nullptr || entry == nullptr)
        return;
    m_changed = true;
    // The index is known to be valid here, since GetEntry returned an entry for it.
    const bool curve = m_isCurve[static_cast<size_t>(index)];
    const int probe = curve ? 2 : entry->GetProbeWithMostValues();
    const CMilliseconds origin = m_run->CalculateAlignmentOffset(entry, true, m_run->GetProbeWithMostValues(), probe);
    entry->SetOvenStartOffset(origin, true, true, false);
    // The refinement searches around the current start, so the fitted origin must be set first. It
    // gets the base run, not the moved entry.
    if (!curve && m_host.refineByAlarms)
        m_host.refineByAlarms(m_run);
    Refresh();
}

// Needs m_run; both callers check it first. The zoom is recalculated before the owner redraws.
void CAdjustOverlayAlignmentDlg::Refresh()
{
    m_run->UpdateFullZoom(0, 0, true);
    if (m_host.refreshRun)
        m_host.refreshRun();
}

// Sets the saved origins outright instead of undoing single shifts, so calling it twice gives the
// same result. It recalculates the zoom but does not call refreshRun.
void CAdjustOverlayAlignmentDlg::Restore()
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i] != nullptr)
            m_entries[i]->SetOvenStartOffset(m_origins[i], true, true, false);
    if (m_run != nullptr)
        m_run->UpdateFullZoom(0, 0, true);
}

void CAdjustOverlayAlignmentDlg::OnOK()
{
    CDialog::OnOK();
    // Must stay the last statement, because the callback destroys this window.
    if (m_host.endAdjustMode)
        m_host.endAdjustMode(false);
}

void CAdjustOverlayAlignmentDlg::OnCancel()
{
    CDialog::OnCancel();
    // Nothing is undone here; the shifts stay in place until the owner calls Restore.
    if (m_host.endAdjustMode)
        m_host.endAdjustMode(true);
}

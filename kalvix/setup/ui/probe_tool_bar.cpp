/*
 * Builds rows of probe buttons from a run and its overlays, or from a trend analysis when there is
 * no run, and carries clicks back into that source. Rebuild makes the rows anew and fixes the
 * widget's size; banks, parts and logger labels are lists kept in step by AdoptRow, one entry per
 * row of probes, and the click handlers walk them. A latched button stands for a probe switched
 * off. A click settles the button states, ShowProbe writes them to the run, overlay or trend, and
 * Notify tells the owner last.
 */
#include "kalvix/setup/ui/probe_tool_bar.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "platform/ui/qt_convert.h"

#include <QPainter>
#include <QToolBar>

#include <algorithm>
#include <cstdlib>

namespace probe_tool_bar {

constexpr unsigned kProbeType7Caption = 2444;
constexpr unsigned kLabelFace = 33221;
constexpr unsigned kLabelHeight = 33227;
constexpr int kLabelHeightDefault = 12;

// Probes of these measurement types are the ones of which one stays shown.
bool IsKeptShownProbeType(int type)
{
    return type == 0 || type == 3 || type == 4;
}

// Latched means off, so a button in the normal state is a probe that is shown.
bool IsProbeOn(const CEnhancedButton* button)
{
    return button->GetState() != CEnhancedButton::StateLatched;
}

struct SProbeBarMargins
{
    int left;
    int bottom;
    int extraWidth;
};

// A combined run needs the wider left margin because paintEvent draws the logger numbers there:
// its label cell ends at 24 when floating and at 28 when docked, just where the buttons begin.
SProbeBarMargins ProbeBarMargins(bool floating, bool combined)
{
    if (floating)
        return {combined ? 24 : 3, 6, 2};
    return {combined ? 28 : 9, 7, 3};
}

CGlobalOptions* ProbeBarOptions()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

// The measurement type is kept on the button as its marker type; the click handlers read it back
// from there to tell whether the probe is of a kept-shown kind.
CEnhancedButton* MakeProbeButton(int id, const CString& caption, COLORREF colour, int type, bool on)
{
    auto* button = new CProbeButton;
    button->resize(CProbeToolBar::kButtonWidth, CProbeToolBar::kButtonHeight);
    button->SaveClientRect();
    button->SetSizeLimit(CRect(0, 0, CProbeToolBar::kButtonWidth, CProbeToolBar::kButtonHeight));
    button->SetUserData(new int(id));
    button->SetCaption(caption);
    button->SetTextColour(colour);
    button->SetMarkerType(type);
    button->SetPushOnPushOff(1);
    button->SetState(on ? CEnhancedButton::StateNormal : CEnhancedButton::StateLatched);
    return button;
}

// The recipe's analyses that keep their own probe choice follow a probe of
// the run switched from the bar.
void FollowProbeInRecipe(CVekfile* run, int probe, bool on)
{
    CRecipe* recipe = run != nullptr ? run->GetRecipe() : nullptr;
    if (recipe == nullptr)
        return;
    for (int i = 0; i < recipe->GetAnalysisParametersCount(); ++i) {
        CAnalysisParameters* parameters = recipe->GetAnalysisParameters(i);
        if (parameters == nullptr)
            continue;
        // The type picks the setter and the cast then confirms the class, so parameters whose
        // class does not fit their type are passed over.
        switch (parameters->GetType()) {
        case CPeakDifferenceAnalysis::kType:
            if (auto* peak = dynamic_cast<CPeakDifferenceAnalysisParameters*>(parameters))
                peak->SetProbeIncluded(probe, on ? 1 : 0);
            break;
        case CBakeChartAnalysis::kType:
            if (auto* bake = dynamic_cast<CBakeChartAnalysisParameters*>(parameters))
                bake->SetProbeSelection(probe, on ? 1 : 0);
            break;
        case CWaveSolderAnalysis::kType:
            if (auto* wave = dynamic_cast<CWaveSolderAnalysisParameters*>(parameters))
                wave->SetProbeIncluded(probe, on ? 1 : 0);
            break;
        default:
            break;
        }
    }
}

}  // namespace probe_tool_bar

using namespace probe_tool_bar;

CProbeToolBar::CProbeToolBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ProbeToolBar"));
    // Margins depend on docked or floating, so a holder that is a tool bar reports the change;
    // under another parent the bar has no such signal.
    if (auto* holder = qobject_cast<QToolBar*>(parent))
        connect(holder, &QToolBar::topLevelChanged, this, [this](bool) { OnUpdateCmdUI(); });
}

CProbeToolBar::~CProbeToolBar() = default;

int CProbeToolBar::LabelFontHeight()
{
    // Text that is no number reads as 0 and so gives the default: 7 gives 12, 8 stays 8, 20 stays
    // 20, 21 gives 12.
    const int height = std::atoi(LoadStringText(kLabelHeight).c_str());
    return height < 8 || height > 20 ? kLabelHeightDefault : height;
}

bool CProbeToolBar::IsFloatingBar() const
{
    // A bar that does not sit in a tool bar counts as floating.
    const auto* holder = qobject_cast<const QToolBar*>(parentWidget());
    return holder == nullptr || holder->isFloating();
}

bool CProbeToolBar::IsCombinedRun() const
{
    return m_run != nullptr && m_run->IsMultiLoggerRun();
}

CVekfile* CProbeToolBar::PartOf(int part) const
{
    if (m_run == nullptr)
        return nullptr;
    // A negative part is the run itself, others are overlay indexes; this is the numbering Rebuild
    // stores for its rows.
    return part < 0 ? m_run : m_run->GetOverlay(part);
}

CButtonBank* CProbeToolBar::GetRowBank(int row) const
{
    // Checked against the banks, not GetRowCount, so the empty row's bank can still be reached as
    // row 0.
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<std::size_t>(row)] : nullptr;
}

int CProbeToolBar::GetRowPart(int row) const
{
    // A row out of range also gives -1, the value of the run's own row, so the row must be checked
    // first where the difference matters.
    return row >= 0 && row < GetRowCount() ? m_parts[static_cast<std::size_t>(row)] : -1;
}

int CProbeToolBar::GetRowLogger(int row) const
{
    return row >= 0 && row < GetRowCount() ? m_loggers[static_cast<std::size_t>(row)] : -2;
}

CEnhancedButton* CProbeToolBar::GetButton(int row, int index) const
{
    const CButtonBank* bank = GetRowBank(row);
    return bank != nullptr ? bank->GetButton(index) : nullptr;
}

bool CProbeToolBar::IsButtonOn(int row, int index) const
{
    const CEnhancedButton* button = GetButton(row, index);
    return button != nullptr && IsProbeOn(button);
}

void CProbeToolBar::Rebuild()
{
    // Bank pointers taken before a rebuild are dead after it. All the lists are emptied together,
    // because a row number indexes them alike.
    for (CButtonBank* bank : m_rows)
        delete bank;
    m_rows.clear();
    m_parts.clear();
    m_loggers.clear();
    m_trendProbes.clear();
    m_bFloating = IsFloatingBar();
    m_bCombined = IsCombinedRun();
    const SProbeBarMargins margins = ProbeBarMargins(m_bFloating, m_bCombined);
    m_nLeft = margins.left;
    int widest = 0;
    int y = 3;
    // A run takes precedence: the trend analysis is looked at only while no run is set.
    if (m_run != nullptr) {
        for (int part = -1; part < m_run->GetOverlayCount(); ++part) {
            CVekfile* shown = PartOf(part);
            // A hidden part gets no row, so row and part numbers can differ: with the run shown,
            // overlay 0 hidden and overlay 1 shown, row 1 stands for part 1.
            if (shown == nullptr || (part < 0 ? !m_run->IsBaseRunShown() : m_run->IsOverlayVisible(part) == 0))
                continue;
            const int probes = shown->GetProbeCount(true, false, true);
            if (probes <= 0)
                continue;
            AddProbeRow(QPoint(m_nLeft, y), shown, part);
            // Replaces the -2 that AdoptRow has just appended. The run itself keeps -1 as its
            // label index, and paintEvent adds 2, so it is drawn as 1 and overlay 0 as 2.
            m_loggers.back() = m_bCombined && shown->IsMultiLoggerRun() ? part : -2;
            widest = std::max(widest, probes);
            y += kRowPitch;
        }
    } else if (m_trend != nullptr) {
        AddTrendRow(QPoint(m_nLeft, y));
        widest = m_trend->GetUsedProbeCount(false);
    } else {
        widest = kEmptyBarProbes;
    }
    int extraHeight = 0;
    if (m_rows.empty()) {
        AddProbeRow(QPoint(m_nLeft, 3), nullptr, -1);
        // The placeholder's bank stays in m_rows while its part and label entries go, which is how
        // HasEmptyRow knows it. GetRowCount is then 0 and the click handlers pass the placeholder
        // by.
        m_parts.clear();
        m_loggers.clear();
        extraHeight = kEmptyRowExtraHeight;
    }
    // The widest row sets the width. Docked, not combined, with two rows and at most six probes: 9
    // + 6 * 24 + 3 = 156 wide and 2 * 22 + 7 = 51 high.
    const int width = m_nLeft + widest * kButtonPitch;
    const int height = extraHeight + GetRowCount() * kRowPitch + margins.bottom;
    m_fixed = QSize(width + margins.extraWidth, height);
    setFixedSize(m_fixed);
    update();
}

void CProbeToolBar::AddProbeRow(const QPoint& at, CVekfile* part, int partIndex)
{
    auto* bank = new CButtonBank(this);
    bank->SetRowCount(1);
    const int probes = part != nullptr ? part->GetProbeCount(true, false, true) : 1;
    bank->SetButtonsPerRow(probes);
    bank->move(at);
    if (part != nullptr) {
        CGlobalOptions* options = ProbeBarOptions();
        const CProbeColors* colours = options != nullptr ? options->GetProbeColors() : nullptr;
        for (int i = 0; i < probes; ++i) {
            const CProbeResult* probe = part->GetProbeResult(i);
            CString caption;
            // These probes all carry the same caption instead of a number, so a right click, which
            // matches captions, treats them as one group.
            if (probe != nullptr && probe->IsProbeTypeCode7())
                caption = CString(LoadStringText(kProbeType7Caption).c_str());
            else
                caption.Format("%d", part->GetProbeNumber(i));
            const int number = part->GetProbeNumber(i);
            // Colours are looked up from 0, probe numbers count from 1. Without the options the
            // caption colour is 0, black.
            const COLORREF colour = colours != nullptr ? colours->GetProbeColour(number - 1, partIndex) : 0;
            bank->AddButton(MakeProbeButton(kFirstButtonId + i, caption, colour, part->GetProbeMeasurementType(i),
                                            part->IsProbeEnabled(i) != 0));
        }
    } else {
        auto* empty = new CProbeButton;
        empty->resize(kEmptyRowWidth, kButtonHeight);
        empty->SaveClientRect();
        empty->SetSizeLimit(CRect(0, 0, kEmptyRowWidth, kButtonHeight));
        empty->SetUserData(new int(kFirstButtonId));
        empty->SetState(CEnhancedButton::StateLatched);
        bank->AddButton(empty);
    }
    // The placeholder only fills the room and must not take clicks.
    bank->setEnabled(part != nullptr);
    AdoptRow(bank, partIndex);
}

void CProbeToolBar::AdoptRow(CButtonBank* bank, int partIndex)
{
    bank->ArrangeButtons();
    bank->show();
    connect(bank, &CButtonBank::ButtonClicked, this,
            [this](CEnhancedButton* clicked, const QPoint&) { OnLeftClick(clicked); });
    connect(bank, &CButtonBank::ButtonRightClicked, this,
            [this](CEnhancedButton* clicked, const QPoint&) { OnRightClick(clicked); });
    // Row, part and label are appended together so that they keep one index; -2 means no label
    // until Rebuild sets one.
    m_rows.push_back(bank);
    m_parts.push_back(partIndex);
    m_loggers.push_back(-2);
}

void CProbeToolBar::AddTrendRow(const QPoint& at)
{
    auto* bank = new CButtonBank(this);
    bank->SetRowCount(1);
    bank->SetButtonsPerRow(m_trend->GetUsedProbeCount(false));
    bank->move(at);
    CGlobalOptions* options = ProbeBarOptions();
    const CProbeColors* colours = options != nullptr ? options->GetProbeColors() : nullptr;
    int made = 0;
    for (int probe = 0; probe < m_trend->GetProbeCount(); ++probe) {
        // With probes 0, 2 and 5 in use the captions are 1, 3 and 6, the ids run on without gaps
        // from kFirstButtonId, and m_trendProbes holds 0, 2, 5 to lead back from button to probe.
        if (!m_trend->IsProbeInUse(probe))
            continue;
        CString caption;
        caption.Format("%d", probe + 1);
        // Trend buttons are made with type 0, a kept-shown kind, so a left click cannot switch off
        // the last one.
        CEnhancedButton* button = MakeProbeButton(kFirstButtonId + made, caption,
                                                  colours != nullptr ? colours->GetProbeColour(probe, -1) : 0, 0,
                                                  m_trend->IsProbeEnabled(probe));
        // Buttons skip the probes not in use.
        m_trendProbes.push_back(probe);
        bank->AddButton(button);
        ++made;
    }
    AdoptRow(bank, -1);
}

// Row and index are meaningful only when this returns true; after a failed search row has run past
// the last row.
bool CProbeToolBar::FindButton(const CEnhancedButton* button, int& row, int& index) const
{
    for (row = 0; row < GetRowCount(); ++row) {
        index = m_rows[static_cast<std::size_t>(row)]->IndexOf(button);
        if (index >= 0)
            return true;
    }
    return false;
}

int CProbeToolBar::ProbeOf(const CEnhancedButton* button) const
{
    int row = 0;
    int index = 0;
    if (!FindButton(button, row, index))
        return -1;
    // A run's buttons are made in probe order without gaps, so the index is the probe; a trend row
    // leaves probes out and needs its list.
    if (m_run == nullptr && m_trend != nullptr)
        return index < static_cast<int>(m_trendProbes.size()) ? m_trendProbes[static_cast<std::size_t>(index)] : -1;
    return index;
}

void CProbeToolBar::ShowProbe(int row, int index, bool on, bool clicked)
{
    CEnhancedButton* button = GetButton(row, index);
    if (button == nullptr)
        return;
    if (m_run != nullptr) {
        const int part = GetRowPart(row);
        if (CVekfile* shown = PartOf(part)) {
            shown->SetProbeEnabled(index, on ? 1 : 0);
            // Only the run's own row reaches the recipe, overlays do not. A left click passes
            // clicked for one button, a right click for each button it sets.
            if (part < 0 && clicked)
                FollowProbeInRecipe(m_run, index, on);
        }
    } else if (m_trend != nullptr) {
        const int probe = ProbeOf(button);
        if (probe >= 0)
            m_trend->EnableProbe(probe, on);
    }
}

void CProbeToolBar::Notify()
{
    if (m_callback)
        m_callback(1, this);
}

void CProbeToolBar::ClickButton(int row, int index)
{
    CEnhancedButton* button = GetButton(row, index);
    if (button == nullptr)
        return;
    // OnLeftClick expects the button to have toggled already, as after a real click, so the state
    // is turned over first.
    button->SetState(IsProbeOn(button) ? CEnhancedButton::StateLatched : CEnhancedButton::StateNormal);
    OnLeftClick(button);
}

void CProbeToolBar::OnLeftClick(CEnhancedButton* button)
{
    int clickedRow = 0;
    int clickedIndex = 0;
    if ((m_run == nullptr && m_trend == nullptr) || !FindButton(button, clickedRow, clickedIndex))
        return;
    // Looks at the state after the toggle: does any button of a kept-shown kind remain on in any
    // row? With a type 0 and a type 1 probe on, latching the first leaves none, and it is put back
    // without a callback.
    bool measuredShown = false;
    for (int row = 0; row < GetRowCount() && !measuredShown; ++row)
        for (int i = 0; i < m_rows[static_cast<std::size_t>(row)]->GetButtonCount() && !measuredShown; ++i) {
            const CEnhancedButton* each = GetButton(row, i);
            measuredShown = IsProbeOn(each) && IsKeptShownProbeType(each->GetMarkerType());
        }
    if (!measuredShown) {
        // The last shown probe of the measured kinds stays shown.
        button->SetState(CEnhancedButton::StateNormal);
        button->update();
        return;
    }
    // The states of all buttons are written, not just the clicked one's, so the source matches the
    // bar afterwards.
    for (int row = 0; row < GetRowCount(); ++row)
        for (int i = 0; i < m_rows[static_cast<std::size_t>(row)]->GetButtonCount(); ++i)
            ShowProbe(row, i, IsButtonOn(row, i), row == clickedRow && i == clickedIndex);
    Notify();
}

void CProbeToolBar::OnRightClick(CEnhancedButton* button)
{
    int clickedRow = 0;
    int clickedIndex = 0;
    if ((m_run == nullptr && m_trend == nullptr) || !FindButton(button, clickedRow, clickedIndex))
        return;
    // Captions rather than positions are compared, so probe 3 is found in each row wherever it
    // stands.
    const CString caption = button->GetCaption();
    // Shown alone: every button of its number on, every other off.
    bool alone = IsProbeOn(button);
    // Must be worked out before any state changes. With 1, 2 and 3 on the bar and only 2 on, a
    // right click on 2 finds it alone, while one on 3 does not, since 3 is off.
    for (int row = 0; row < GetRowCount() && alone; ++row)
        for (int i = 0; i < m_rows[static_cast<std::size_t>(row)]->GetButtonCount() && alone; ++i) {
            const CEnhancedButton* each = GetButton(row, i);
            alone = IsProbeOn(each) == (each->GetCaption() == caption);
        }
    for (int row = 0; row < GetRowCount(); ++row)
        for (int i = 0; i < m_rows[static_cast<std::size_t>(row)]->GetButtonCount(); ++i) {
            CEnhancedButton* each = GetButton(row, i);
            bool on = each->GetCaption() == caption;
            // Going back from alone switches on the kept-shown kinds and leaves the other buttons
            // as they are.
            if (alone) {
                if (!IsKeptShownProbeType(each->GetMarkerType()))
                    continue;
                on = true;
            }
            each->SetState(on ? CEnhancedButton::StateNormal : CEnhancedButton::StateLatched);
            each->update();
            ShowProbe(row, i, on, true);
        }
    Notify();
}

void CProbeToolBar::OnUpdateCmdUI()
{
    // m_bFloating holds the state of the last rebuild, so calling this often costs nothing while
    // the bar stays where it is.
    if (IsFloatingBar() != m_bFloating)
        Rebuild();
}

void CProbeToolBar::DelayShow(bool show)
{
    // The holder is shown or hidden, not just this widget, or an empty tool bar would stay behind.
    QWidget* bar = parentWidget() != nullptr ? parentWidget() : this;
    bar->setVisible(show);
}

void CProbeToolBar::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!m_bCombined || !isVisible())
        return;
    QPainter painter(this);
    QFont font(kalvix::ui::ToQString(CString(LoadStringText(kLabelFace).c_str())));
    font.setPointSize(LabelFontHeight());
    font.setStyleHint(QFont::SansSerif);
    painter.setFont(font);
    const QColor face = palette().color(QPalette::Button);
    painter.fillRect(QRect(QPoint(7, 2), QPoint(24, height() - 2)), face);
    const CGlobalOptions* options = ProbeBarOptions();
    const CLoggerColors* colours = options != nullptr ? options->GetLoggerColors() : nullptr;
    const int cellLeft = m_bFloating ? 2 : 6;
    const int cellRight = m_bFloating ? 24 : 28;
    for (int row = 0; row < GetRowCount(); ++row) {
        const int logger = GetRowLogger(row);
        // Rows without a label index hold -2; -1 is a real one, the run itself.
        if (logger < -1)
            continue;
        const QString text = QString::number(logger + 2);
        // The cell is as high as the row pitch, so each label is centred beside its own row of
        // buttons.
        const QRect cell(cellLeft, 2 + kRowPitch * row, cellRight - cellLeft, kRowPitch);
        QRect box = painter.fontMetrics().boundingRect(text);
        box.setWidth(box.width() + 2);
        box.setHeight(box.height() + 1);
        box.moveCenter(cell.center());
        // Without the options the box is white.
        const COLORREF colour = colours != nullptr ? colours->GetLoggerColour(logger + 1) : 0xFFFFFF;
        painter.fillRect(box, QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, text);
        // Painting the four corner pixels in the face colour makes the box look rounded.
        for (const QPoint& corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
            painter.fillRect(QRect(corner, QSize(1, 1)), face);
    }
}

/*
 * Edits one memo in a modal window and works out where a memo made by a click on the bake chart
 * belongs. The dialog works on its own copy of the memo: the constructor builds the controls,
 * OnInitDialog fills them from the copy, and OnOK alone writes them back into it, so after a
 * cancel GetMemo still gives the starting values. Two static methods translate between the three
 * radio buttons and the memo's type and pointer flag. The free functions at the end turn chart
 * pixels into a time and degrees Celsius and place a memo by them.
 */
#include "kalvix/analysisui/ui/bakechart/add_bake_chart_memo_dlg.h"

#include "kalvix/controls/ui/buttons/color_button.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/graph/ui/views/bake_chart_graph.h"
#include "kalvix/model/process/memo.h"
#include "platform/chart/axis.h"
#include "platform/chart/graph.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QPoint>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

namespace add_bake_chart_memo_local {
constexpr UINT kTextEditBakeChartMemo = 33998;
constexpr COLORREF kBakeChartMemoStartColour = 0xFFFFFF;
} // namespace add_bake_chart_memo_local

int CAddBakeChartMemoDlg::StyleButtonOf(const CMemo& memo)
{
    if (memo.GetMemoType() != 0)
        return IDC_LINE;
    return memo.GetPointerHidden() ? IDC_LABEL : IDC_ARROW;
}

// Each button stands for one pair of type and hidden flag: line is 1 and 0, label 0 and 1, arrow 0
// and 0. An id that is none of the three is stored like the arrow. StyleButtonOf must keep reading
// these pairs back to the same button.
void CAddBakeChartMemoDlg::ApplyStyleButton(CMemo& memo, int button)
{
    memo.SetMemoType(button == IDC_LINE ? 1 : 0);
    memo.SetPointerHidden(button == IDC_LABEL ? 1 : 0);
}

CAddBakeChartMemoDlg::CAddBakeChartMemoDlg(QWidget* parent, const CMemo* memo, bool autoClose,
                                           const CProbeColors* palette)
    : CDialog(IDD, parent), m_memo(std::make_unique<CMemo>()), m_editing(memo != nullptr)
{
    if (memo != nullptr) {
        *m_memo = *memo;
    } else {
        m_memo->SetMemoType(0);
        m_memo->SetPointerHidden(1);
    }
    setWindowTitle(QStringLiteral("Add Memo"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_text = new QLineEdit(this);
    m_text->setMaxLength(kMaxMemoText);
    m_text->setMinimumWidth(320);
    form->addRow(QStringLiteral("Text:"), AddControl(m_text, IDC_TEXT));
    m_colour = new CColorButton(this);
    m_colour->setFixedSize(48, 22);
    form->addRow(QStringLiteral("Colour:"), AddControl(m_colour, IDC_COLOUR));
    layout->addLayout(form);
    auto* styles = new QGroupBox(QStringLiteral("Shown as"), this);
    auto* styleLayout = new QVBoxLayout(styles);
    m_label = new QRadioButton(QStringLiteral("A label"), styles);
    m_arrow = new QRadioButton(QStringLiteral("A label with an arrow to a point"), styles);
    m_line = new QRadioButton(QStringLiteral("A vertical line at its time"), styles);
    styleLayout->addWidget(AddControl(m_label, IDC_LABEL));
    styleLayout->addWidget(AddControl(m_arrow, IDC_ARROW));
    styleLayout->addWidget(AddControl(m_line, IDC_LINE));
    layout->addWidget(styles);
    layout->addWidget(CreateDialogButtons(this, IDD));

    m_popup = std::make_unique<CColorPopup>(this, palette);
    connect(m_colour, &CColorButton::Clicked, this, [this](CColorButton* button) { m_popup->OnButtonClicked(button); });
    connect(m_popup.get(), &CColorPopup::ColourChosen, this, [](CColorButton* button, COLORREF colour) {
        button->m_colour = colour;
        button->setFocus();
        button->Redraw();
    });
    // Without autoClose m_timer stays null, which is why the destructor and OnAutoClose test it.
    if (autoClose)
        m_timer = StartExpiryTimer(this, kAutoCloseMs, [this] { OnAutoClose(); });
}

CAddBakeChartMemoDlg::~CAddBakeChartMemoDlg()
{
    // The timer's callback holds this dialog's pointer, so the timer's window has to go no later
    // than the dialog.
    if (m_popup)
        m_popup->Close();
    if (m_timer)
        m_timer->DestroyWindow();
}

// Gives null for an id outside the three styles. OnInitDialog uses the result unchecked because
// StyleButtonOf yields no other id.
QRadioButton* CAddBakeChartMemoDlg::GetStyleButton(int id) const
{
    return id == IDC_LINE ? m_line : id == IDC_LABEL ? m_label : id == IDC_ARROW ? m_arrow : nullptr;
}

BOOL CAddBakeChartMemoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_colour->m_colour = add_bake_chart_memo_local::kBakeChartMemoStartColour;
    if (m_editing) {
        const std::string caption = LoadStringText(add_bake_chart_memo_local::kTextEditBakeChartMemo);
        setWindowTitle(kalvix::ui::ToQString(caption.empty() ? std::string("Edit Memo") : caption));
    }
    m_text->setText(kalvix::ui::ToQString(m_memo->GetText()));
    m_colour->m_colour = m_memo->GetColour();
    m_colour->Redraw();
    GetStyleButton(StyleButtonOf(*m_memo))->setChecked(true);
    m_text->setFocus();
    return TRUE;
}

void CAddBakeChartMemoDlg::OnOK()
{
    CString text;
    // When the text is not accepted the window stays open and the memo is untouched, since every
    // write to it comes after this test.
    if (!kalvix::ui::TakeTypedText(m_text, text))
        return;
    m_popup->Close();
    m_memo->SetText(text.Left(kMaxMemoText));
    m_memo->SetColour(m_colour->m_colour);
    ApplyStyleButton(*m_memo, m_line->isChecked() ? IDC_LINE : m_label->isChecked() ? IDC_LABEL : IDC_ARROW);
    CDialog::OnOK();
}

void CAddBakeChartMemoDlg::OnCancel()
{
    m_popup->Close();
    CDialog::OnCancel();
}

void CAddBakeChartMemoDlg::OnAutoClose()
{
    if (m_timer)
        m_timer->Stop();
    // Set before the dialog ends, so that the caller can tell a time-out from a user's cancel once
    // the modal run returns.
    m_timedOut = true;
    OnCancel();
}

// Without a chart, time and celsius keep the values they had. The time is not cut off at zero
// here, so callers must expect a negative one from a click left of zero.
bool BakeChartClickValues(const CBakeChartGraph& graph, const QPoint& click, double& time, double& celsius)
{
    CGraph* chart = graph.GetChart();
    if (chart == nullptr)
        return false;
    time = chart->GetAxis(atBottom).CalcPosPoint(click.x());
    celsius = graph.ConvertToCelsius(chart->GetAxis(atLeft).CalcPosPoint(click.y()));
    return true;
}

bool PlaceBakeChartMemoAtClick(CMemo& memo, const CBakeChartGraph& graph, const QPoint& click)
{
    double time = 0.0;
    double celsius = 0.0;
    if (!BakeChartClickValues(graph, click, time, celsius))
        return false;
    CGraph* chart = graph.GetChart();
    const double high = chart->GetAxisScalesMax(atLeft);
    const double low = chart->GetAxisScalesMin(atLeft);
    // The tenth is taken in the axis's own unit and only then converted: an axis from 20 to 220
    // gives 220 - 0.1 * 200 = 200.
    const double top = graph.ConvertToCelsius(high - 0.1 * (high - low));
    // A negative time becomes 0 and the fraction of a millisecond is dropped, so 1234.9 is stored
    // as 1234.
    const CMilliseconds at(static_cast<std::int64_t>(std::max(0.0, time)));
    if (memo.GetMemoType() == 0) {
        // A label sits where it was asked for; an arrow's label sits near
        // the top, its arrow pointing there.
        memo.SetPosition(at, memo.IsPointerHidden() ? celsius : top);
        memo.SetEndPoint(at, celsius);
    } else {
        memo.SetPosition(at, top);
    }
    return true;
}

#include "kalvix/dialogs/ui/runfile/add_memo_dlg.h"

#include "kalvix/controls/ui/buttons/color_button.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace add_memo_local {
constexpr UINT kEditMemoCaption = 536;
constexpr unsigned kNewMemoColour = 0xFFFFFF;
} // namespace add_memo_local

CAddMemoDlg::CAddMemoDlg(QWidget* parent, const CMemo* memo, bool pointer, bool autoClose)
    : CDialog(IDD, parent), m_editing(memo != nullptr), m_pointer(pointer)
{
    if (memo != nullptr)
        m_memo = *memo;
    else
        m_memo.SetColour(add_memo_local::kNewMemoColour);
    setWindowTitle(QStringLiteral("Add Memo"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_text = new QLineEdit(this);
    m_text->setMaxLength(kMaxMemoText);
    m_text->setMinimumWidth(320);
    AddControl(m_text, IDC_TEXT);
    form->addRow(QStringLiteral("Memo:"), m_text);
    m_colour = new CColorButton(this);
    m_colour->setFixedSize(48, 22);
    AddControl(m_colour, IDC_COLOUR);
    form->addRow(QStringLiteral("Colour:"), m_colour);
    layout->addLayout(form);
    m_note = new QCheckBox(QStringLiteral("A note without a pointer to the curve"), this);
    AddControl(m_note, IDC_NOTE);
    layout->addWidget(m_note);
    layout->addWidget(CreateDialogButtons(this, IDD));

    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    m_popup = std::make_unique<CColorPopup>(this, options != nullptr ? options->GetProbeColors() : nullptr);
    connect(m_colour, &CColorButton::Clicked, this, [this](CColorButton* button) { m_popup->OnButtonClicked(button); });
    connect(m_popup.get(), &CColorPopup::ColourChosen, this, [](CColorButton* button, COLORREF colour) {
        button->m_colour = colour;
        button->setFocus();
        button->Redraw();
    });

    // Counted from construction, whatever the user does meanwhile.
    if (autoClose) {
        m_timer = std::make_unique<CTimer>();
        m_timer->CreateTimerWindow(this);
        m_timer->SetInterval(kAutoCloseMs);
        m_timer->SetCallback([this](const STimerTick& tick) {
            tick.timer->Stop();
            OnCancel();
            return 0;
        });
        m_timerId = m_timer->Start();
    }
}

CAddMemoDlg::~CAddMemoDlg()
{
    if (m_popup)
        m_popup->Close();
    if (m_timer)
        m_timer->DestroyWindow();
}

BOOL CAddMemoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_editing)
        setWindowTitle(kalvix::ui::ToQString(CString(LoadStringText(add_memo_local::kEditMemoCaption))));
    m_text->setText(kalvix::ui::ToQString(m_memo.GetText()));
    m_colour->m_colour = m_memo.GetColour();
    m_colour->Redraw();
    m_note->setChecked(m_pointer || m_memo.GetMemoType() == 1);
    m_text->setFocus();
    return TRUE;
}

void CAddMemoDlg::OnOK()
{
    CString text;
    if (!kalvix::ui::TakeTypedText(m_text, text))
        return;
    m_popup->Close();
    m_memo.SetText(text.Left(kMaxMemoText));
    m_memo.SetColour(m_colour->m_colour);
    m_memo.SetMemoType(m_note->isChecked() ? 1 : 0);
    CDialog::OnOK();
}

void CAddMemoDlg::OnCancel()
{
    m_popup->Close();
    CDialog::OnCancel();
}

#include "kalvix/options/ui/colours_options_page.h"

#include "kalvix/controls/ui/buttons/color_button.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"

#include <QGridLayout>
#include <QLabel>

CGlobalOptionsColorsDlg::CGlobalOptionsColorsDlg() : COptionsPage(IDD, 39105)
{
    auto* layout = new QGridLayout(this);
    int row = 0;
    for (auto [button, label, text, colour] :
         {std::tuple{IDC_ALARM_COLOUR, IDC_ALARM_LABEL, 39164u, RGB(255, 0, 0)},
          std::tuple{IDC_VALID_COLOUR, IDC_VALID_LABEL, 39165u, RGB(255, 255, 255)},
          std::tuple{IDC_WARNING_COLOUR, IDC_WARNING_LABEL, 39166u, RGB(255, 255, 0)}}) {
        layout->addWidget(AddControl(new QLabel(kalvix::ui::ToQString(kalvix::ui::LoadKitString(text))), label), row,
                          0);
        auto* swatch = new CColorButton;
        swatch->setFixedSize(48, 22);
        swatch->m_colour = colour;
        layout->addWidget(AddControl(swatch, button), row++, 1);
        connect(swatch, &CColorButton::Clicked, this, [this](CColorButton* clicked) {
            if (m_popup)
                m_popup->OnButtonClicked(clicked);
        });
    }
    layout->setRowStretch(row, 1);
}

CGlobalOptionsColorsDlg::~CGlobalOptionsColorsDlg() { ClosePicker(); }

CColorButton* CGlobalOptionsColorsDlg::GetButton(int id) const { return GetDlgItemAs<CColorButton>(id); }

BOOL CGlobalOptionsColorsDlg::OnInitDialog()
{
    CGlobalOptions* options = GetGlobalOptions();
    CProbeColors* palette = options != nullptr ? options->GetProbeColors() : nullptr;
    if (palette == nullptr)
        return FALSE;
    m_popup = std::make_unique<CColorPopup>(this, palette);
    GetButton(IDC_ALARM_COLOUR)->m_colour = options->GetAlarmResultColor();
    GetButton(IDC_VALID_COLOUR)->m_colour = options->GetValidResultColor();
    GetButton(IDC_WARNING_COLOUR)->m_colour = options->GetWarningColor();
    for (int id : {IDC_ALARM_COLOUR, IDC_VALID_COLOUR, IDC_WARNING_COLOUR})
        GetButton(id)->Redraw();
    return TRUE;
}

void CGlobalOptionsColorsDlg::EnableControls(bool editable)
{
    for (int id : {IDC_ALARM_COLOUR, IDC_VALID_COLOUR, IDC_WARNING_COLOUR})
        GetButton(id)->EnableWindow(editable ? TRUE : FALSE);
}

void CGlobalOptionsColorsDlg::ClosePicker()
{
    if (m_popup)
        m_popup->Close();
}

void CGlobalOptionsColorsDlg::mousePressEvent(QMouseEvent* event)
{
    ClosePicker();
    COptionsPage::mousePressEvent(event);
}

void CGlobalOptionsColorsDlg::hideEvent(QHideEvent* event)
{
    ClosePicker();
    COptionsPage::hideEvent(event);
}

void CGlobalOptionsColorsDlg::OnOK()
{
    ClosePicker();
    CGlobalOptions* options = GetGlobalOptions();
    if (options == nullptr || !m_popup)
        return;
    options->SetAlarmResultColor(GetButton(IDC_ALARM_COLOUR)->m_colour);
    options->SetValidResultColor(GetButton(IDC_VALID_COLOUR)->m_colour);
    options->SetWarningColor(GetButton(IDC_WARNING_COLOUR)->m_colour);
}

void CGlobalOptionsColorsDlg::OnCancel()
{
    ClosePicker();
    COptionsPage::OnCancel();
}

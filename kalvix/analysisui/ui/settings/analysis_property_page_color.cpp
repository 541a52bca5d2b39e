/*
 * Lets the user pick three result colours, with the buttons themselves holding the edited values.
 * The setters fill the members, OnInitDialog copies them to the buttons, and OnOK copies them
 * back, so callers set colours before the page initialises and read new ones after OK. In between,
 * one popup at a time serves whichever button opened it. Its choice arrives as a registered window
 * message that event() passes to OnColourSelected.
 */
#include "kalvix/analysisui/ui/settings/analysis_property_page_color.h"

#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/color_bank_ctrl.h"
#include "kalvix/controls/ui/buttons/color_button.h"
#include "platform/ui/registered_message.h"

#include <QFormLayout>
#include <QLabel>

namespace analysis_property_page_color {

constexpr UINT kWarningLabelIds[] = {33487, 33488, 33489};

CColorButton* MakeColourButton()
{
    auto* button = new CColorButton;
    button->setMinimumSize(60, 22);
    return button;
}

} // namespace analysis_property_page_color

using namespace analysis_property_page_color;

CAnalysisPropertyPageColor::CAnalysisPropertyPageColor() : CPropertyPage(IDD_ANALYSIS_COLOUR_PAGE)
{
    SetCaption("Colours");
    auto* form = new QFormLayout(this);
    m_pPassButton = MakeColourButton();
    m_pWarningButton = MakeColourButton();
    m_pFailButton = MakeColourButton();
    form->addRow(QStringLiteral("Pass"), AddControl(m_pPassButton, IDC_PASS_COLOUR));
    auto* warningLabel = new QLabel(QStringLiteral("Warning"));
    AddControl(warningLabel, kWarningLabelIds[0]);
    form->addRow(warningLabel, AddControl(m_pWarningButton, IDC_WARNING_COLOUR));
    form->addRow(QStringLiteral("Fail"), AddControl(m_pFailButton, IDC_FAIL_COLOUR));
    for (CColorButton* button : {m_pPassButton, m_pWarningButton, m_pFailButton})
        connect(button, &CColorButton::Clicked, this, [this](CColorButton* clicked) { OpenPalette(clicked); });
}

CAnalysisPropertyPageColor::~CAnalysisPropertyPageColor()
{
    ClosePalette();
}

// Gives null for an id that belongs to none of the three buttons.
CColorButton* CAnalysisPropertyPageColor::GetColourButton(UINT id) const
{
    return id == IDC_PASS_COLOUR ? m_pPassButton : id == IDC_WARNING_COLOUR ? m_pWarningButton
                                                 : id == IDC_FAIL_COLOUR    ? m_pFailButton
                                                                            : nullptr;
}

BOOL CAnalysisPropertyPageColor::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_pPassButton->m_colour = m_passColour;
    m_pWarningButton->m_colour = m_warningColour;
    m_pFailButton->m_colour = m_failColour;
    // A hidden warning button still holds the colour set above, so OnOK reads the same value back
    // and the setting survives.
    m_pWarningButton->setVisible(m_bShowWarningColour != 0);
    // The constructor creates a label for the first of these ids alone; the null check passes over
    // an id without a control.
    for (UINT id : kWarningLabelIds)
        if (QWidget* label = GetDlgItem(static_cast<int>(id)))
            label->setVisible(m_bShowWarningColour != 0);
    for (CColorButton* button : {m_pPassButton, m_pWarningButton, m_pFailButton}) {
        button->EnableWindow(m_bColoursEditable);
        button->Redraw();
    }
    m_pPassButton->setFocus();
    return TRUE;
}

void CAnalysisPropertyPageColor::OpenPalette(CColorButton* button)
{
    if (button == nullptr)
        return;
    // A click on the button that owns the open popup ends here. A click on another button goes on,
    // closes the old popup and opens a new one.
    if (m_pPopup != nullptr && m_pPopupButton == button) {
        button->setFocus();
        ClosePalette();
        return;
    }
    ClosePalette();
    const auto* sheet = dynamic_cast<CAnalysisPropertySheet*>(GetSheet());
    const CProbeColors* palette = sheet != nullptr ? sheet->GetProbeColours() : nullptr;
    if (palette == nullptr)
        return;
    m_pPopup = new CSelectColorDlg(this);
    m_pPopup->m_pPalette = palette;
    // The popup is placed in screen coordinates at the button's lower left corner: a 22 pixel high
    // button at (100, 200) on the screen gives (100, 222).
    const QPoint corner = button->mapToGlobal(QPoint(0, button->height()));
    m_pPopup->m_nPopupX = corner.x();
    m_pPopup->m_nPopupY = corner.y();
    // The button's colour need not be one of the palette's, so the nearest entry starts as the
    // selected one.
    m_pPopup->m_nSelectedIndex = palette->FindNearestPaletteIndex(button->m_colour);
    m_pPopup->EnsureInitialised();
    m_pPopup->show();
    m_pPopupButton = button;
}

void CAnalysisPropertyPageColor::OnColourSelected()
{
    const auto* sheet = dynamic_cast<CAnalysisPropertySheet*>(GetSheet());
    const CProbeColors* palette = sheet != nullptr ? sheet->GetProbeColours() : nullptr;
    if (m_pPopup != nullptr && m_pPopupButton != nullptr) {
        // The index has to be read before ClosePalette releases the popup.
        const int index = m_pPopup->m_nSelectedIndex;
        m_pPopupButton->m_colour = palette != nullptr ? palette->GetPaletteColour(index) : 0;
        m_pPopupButton->setFocus();
        m_pPopupButton->Redraw();
    }
    ClosePalette();
}

// Also called when nothing is open. Clearing the button makes the next click on it open the
// palette again, since OpenPalette compares against it.
void CAnalysisPropertyPageColor::ClosePalette()
{
    m_pPopupButton = nullptr;
    ReleaseSelectColorDlg(m_pPopup);
}

void CAnalysisPropertyPageColor::OnOK()
{
    ClosePalette();
    m_passColour = m_pPassButton->m_colour;
    m_warningColour = m_pWarningButton->m_colour;
    m_failColour = m_pFailButton->m_colour;
}

// The colour members need no restoring, because picking a colour changes just the button until
// OnOK.
void CAnalysisPropertyPageColor::OnCancel()
{
    ClosePalette();
}

bool CAnalysisPropertyPageColor::event(QEvent* e)
{
    static const UINT selected = RegisterWindowMessage(kSelectColorDlgSelectedMessage);
    if (e->type() == CWindowMessageEvent::EventType()) {
        auto* message = static_cast<CWindowMessageEvent*>(e);
        if (message->m_message == selected) {
            OnColourSelected();
            message->m_handled = true;
            return true;
        }
    }
    return CPropertyPage::event(e);
}

// Applies the editable flag at each showing, so a SetColoursEditable call made after OnInitDialog
// takes effect too.
void CAnalysisPropertyPageColor::showEvent(QShowEvent* e)
{
    CPropertyPage::showEvent(e);
    for (CColorButton* button : {m_pPassButton, m_pWarningButton, m_pFailButton}) {
        button->EnableWindow(m_bColoursEditable);
        button->Redraw();
    }
}

// Leaving the page closes the popup, which would otherwise stay open without its button in view.
void CAnalysisPropertyPageColor::hideEvent(QHideEvent* e)
{
    ClosePalette();
    CPropertyPage::hideEvent(e);
}

void CAnalysisPropertyPageColor::mousePressEvent(QMouseEvent* e)
{
    ClosePalette();
    CPropertyPage::mousePressEvent(e);
}

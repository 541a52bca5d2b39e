// A resizing dialog that holds a probe-button bank, a colour button with its
// popup and a probe list learns every choice made in them.
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/color_bank_ctrl.h"
#include "kalvix/controls/ui/buttons/color_button.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/controls/ui/resizing_dialog.h"
#include "kalvix/controls/ui/tests/control_test_helpers.h"

#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <vector>

namespace controls_owner_test {

using kalvix::controls::test::Click;

// The owner: four probe buttons (ids 10000 + probe), a colour button and a
// probe list, each reporting to the dialog.
class CProbeChoiceDialog : public CResizingDialog
{
public:
    // Builds the controls, gives them their ids and wires their signals to the vectors, so the
    // test can read back what the dialog learned and in which order.
    CProbeChoiceDialog() : CResizingDialog(4711)
    {
        bank = new CProbeButtonBank(this);
        for (int probe = 0; probe < 4; ++probe) {
            auto* button = new CProbeButton;
            button->resize(24, 20);
            button->SaveClientRect();
            CString caption;
            caption.Format("%d", probe + 1);
            button->SetCaption(caption);
            button->SetTextColour(palette.GetProbeColour(probe, 0));
            // The user data is an untyped pointer that the click handler casts back to int, so
            // anything stored here must be an int.
            button->SetUserData(new int(10000 + probe));
            bank->AddButton(button);
        }
        // Runs after the loop, once every button has been added to the bank.
        bank->ArrangeButtons();
        AddControl(bank, 1001);
        // The rule refers to the bank by the id given in AddControl, so the two numbers must
        // agree.
        AddResizeRule(1001, RESIZE_STRETCH_RIGHT);
        connect(bank, &CButtonBank::ButtonClicked, this, [this](CEnhancedButton* button, const QPoint&) {
            const int id = *static_cast<int*>(button->GetUserData());
            // The sign tells the direction: the first button gives 10000 when it latches and
            // -10000 when it is released.
            latchedProbes.push_back(button->GetState() == CEnhancedButton::StateLatched ? id : -id);
        });
        colourButton = new CColorButton(this);
        colourButton->setGeometry(10, 40, 60, 22);
        colourButton->m_colour = palette.GetPaletteColour(0);
        AddControl(colourButton, 1002);
        popup = new CColorPopup(this, &palette);
        // The button and the popup are joined only by this connection; the chosen colour then
        // returns through ColourChosen, while the popup sets the button's colour itself.
        connect(colourButton, &CColorButton::Clicked, popup, &CColorPopup::OnButtonClicked);
        connect(popup, &CColorPopup::ColourChosen, this, [this](CColorButton*, COLORREF colour) { colours.push_back(colour); });
        probes = new CProbeColourComboBox(FALSE, this);
        probes->SetProbeColors(&palette);
        probes->m_nMode = 1;
        probes->AddDefaultProbes();
        AddControl(probes, 1003);
        // Connected after the default probes are added, so index changes during the filling are
        // not recorded. QOverload picks the int version of the signal, needed where Qt also has
        // one with text.
        connect(probes, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this](int index) { chosenProbes.push_back(index); });
    }

    CProbeColors palette;
    CProbeButtonBank* bank = nullptr;
    CColorButton* colourButton = nullptr;
    CColorPopup* popup = nullptr;
    CProbeColourComboBox* probes = nullptr;
    std::vector<int> latchedProbes;
    std::vector<COLORREF> colours;
    std::vector<int> chosenProbes;
};

TEST(ControlsOwner, DialogLearnsTheChoicesMadeInItsControls)
{
    kalvix::ui::test::App();
    CColorBankCtrl::SetSelectionPauseMs(0);
    CProbeChoiceDialog dialog;
    dialog.resize(300, 200);
    dialog.EnsureInitialised();
    // Probes 1 and 3 latched, then 1 released.
    Click(dialog.bank->GetButton(0), QPoint(5, 5));
    Click(dialog.bank->GetButton(2), QPoint(5, 5));
    Click(dialog.bank->GetButton(0), QPoint(5, 5));
    // One entry for each click, in click order. The third click hits the first button again and so
    // releases it.
    EXPECT_EQ(dialog.latchedProbes, (std::vector<int>{10000, 10002, -10000}));
    // The colour button opens its popup; the bank's cell 9 comes back.
    Click(dialog.colourButton, QPoint(5, 5));
    ASSERT_TRUE(dialog.popup->IsOpen());
    // The point (43, 33) lies in column 1 and row 1 of eight columns, which is cell 9.
    Click(dialog.popup->GetDialog()->GetBank(), QPoint(4 + 34 + 5, 4 + 24 + 5));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(dialog.colours, (std::vector<COLORREF>{dialog.palette.GetPaletteColour(9)}));
    EXPECT_EQ(dialog.colourButton->m_colour, dialog.palette.GetPaletteColour(9));
    // A probe chosen in the list.
    dialog.probes->setCurrentIndex(4);
    // Just the latest index is compared; earlier changes of the selection would not matter here.
    EXPECT_EQ(dialog.chosenProbes.back(), 4);
}

}  // namespace controls_owner_test

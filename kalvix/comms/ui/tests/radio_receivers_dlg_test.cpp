// The receiver network dialogs: detection through the simulated master
// receiver, the chain's width for its receiver count, the order the
// network allows, removing offline receivers and the frequency captions.
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/comms/telemetry/radio_receiver_network.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/ui/radio_receivers_dlg.h"
#include "kalvix/comms/ui/receiver_mimic.h"
#include "kalvix/comms/ui/tests/receiver_link_fixture.h"
#include "kalvix/controls/ui/bullet_point_list.h"
#include "kalvix/controls/ui/displays/static_displays.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/message_box.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>

namespace radio_receivers_dlg_test {
namespace {

// Drives the detection dialog and the receiver network dialog by calling their handlers directly
// and reading back end codes, control texts and the network they edit. Tests that need a master
// receiver start a simulator process and point port 73 at its pseudo-terminal before the dialog
// uses the port; the others pass a path that does not exist or no comms manager at all. Message
// box texts are collected in boxes, which the checks compare as a whole list, so an unexpected box
// fails a test as surely as a missing one.
constexpr int kMasterPort = 73;

class ReceiversDialogFixture : public CReceiverLinkFixture
{
protected:
    ReceiversDialogFixture() : CReceiverLinkFixture(kMasterPort) {}

    // Returns a new receiver that the caller owns. The caption test holds it in a unique_ptr,
    // while the other tests hand it to a network and do not delete it themselves. The id is
    // narrowed to 16 bits, so keep test ids within that range.
    static CRadioReceiver* Receiver(int id, bool online, bool master = false, int band = 5)
    {
        auto* receiver = new CRadioReceiver;
        receiver->m_nReceiverId = static_cast<std::int16_t>(id);
        receiver->m_bOnline = online ? 1 : 0;
        receiver->m_bMaster = master ? 1 : 0;
        receiver->SetBand(static_cast<unsigned char>(band));
        return receiver;
    }

    // Singular and plural count texts are separate entries, so "3 receivers" in a check also shows
    // that the plural form was picked. "None found" is the box expected after a detection without
    // a master, "No link" the one after a configure without it.
    CScopedStringTable texts{{{908, "%1 receiver"}, {910, "%1 receivers"}, {914, "None found"}, {892, "Remove"}, {1473, "No link"},
                              {33154, "MHz"}}};
};

// Against the simulator program on a pseudo-terminal: run on their own.
using ReceiversDialogOnPty = ReceiversDialogFixture;

TEST_F(ReceiversDialogOnPty, DetectionEndsWithTheReceiversItFoundAndStaysOpenWithoutAMasterReceiver)
{
    const struct {
        // "none" and null are different outcomes. A master that answers but knows no receivers
        // still ends the dialog with the detected result and an empty list; without a master the
        // end code stays 0, so the dialog is still open.
        const char* receivers;  // simulator option; null: no master receiver at all
        int result;
        size_t merged;
    } cases[] = {{"11,12,13", kReceiversDetectedResult, 3}, {"none", kReceiversDetectedResult, 0}, {nullptr, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.receivers != nullptr ? c.receivers : "no master");
        // Declared before the manager and the dialog, so it is destroyed after them and the
        // simulator outlives everything that may use its port.
        std::unique_ptr<SimulatorProcess> simulator;
        if (c.receivers != nullptr) {
            simulator = std::make_unique<SimulatorProcess>(
                std::vector<std::string>{"--persona", "vek21-16", "--receivers", c.receivers});
            ASSERT_FALSE(simulator->SlavePath().empty());
            SetSerialDevicePath(kMasterPort, simulator->SlavePath());
        } else {
            // Set explicitly, because the port would otherwise still name the pseudo-terminal of
            // the previous case.
            SetSerialDevicePath(kMasterPort, "/nonexistent/kalvix-master");
        }
        // The boxes outlive a single case, so they are emptied before the next one is judged.
        boxes.clear();
        CCommsManager manager(0, &host);
        std::vector<CRadioReceiver> merged;
        // Tells an empty result from no result: merged has size 0 both for "none" and for the
        // missing master, but only "none" calls the callback.
        bool mergeCalled = false;
        CRadioReceiversDetectDlg dialog(nullptr, &manager, [&](const std::vector<CRadioReceiver>& found) {
            mergeCalled = true;
            merged = found;
        });
        // Creates the controls without running the dialog modally, so that OnDetect can be called
        // straight away and the state inspected after it returns.
        dialog.EnsureInitialised();
        dialog.OnDetect();
        EXPECT_EQ(dialog.GetEndCode(), c.result);
        EXPECT_EQ(merged.size(), c.merged);
        EXPECT_EQ(mergeCalled, c.result == kReceiversDetectedResult);
        for (const CRadioReceiver& receiver : merged)
            EXPECT_TRUE(receiver.m_bOnline);
        EXPECT_EQ(boxes, c.result == 0 ? std::vector<std::string>{"None found"} : std::vector<std::string>{});
        // Holds for success and failure alike: the busy state must end and the button must work
        // again, or a user without a master could not retry.
        EXPECT_FALSE(dialog.IsBusy());
        EXPECT_TRUE(dialog.GetDlgItem(CRadioReceiversDetectDlg::kDetectId)->isEnabled());
    }
}

// The detection dialog's instructions come from the language texts, its two
// pictures from the language pack, and its Help button opens its topic; the
// receivers dialog shows the receiver picture beside its count.
TEST_F(ReceiversDialogFixture, TheDialogsShowTheLanguagePackTextsAndPictures)
{
    CScopedStringTable steps{{{41399, "Plug it in"}, {41400, "Switch them on"}, {41401, "Press the button"},
                              {41404, "&Suchen"}, {41405, "Nicht alle antworten."}, {41406, "&Einrichten..."},
                              {41563, "Hilfe"}, {41564, "Schliessen"}, {41800, "Abbrechen"}}};
    // Gives a marker text with the id when the control is missing or is no button, so the
    // comparison fails readably instead of dereferencing null.
    auto buttonText = [](CDialog& dialog, int id) {
        auto* button = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id));
        return button != nullptr ? button->text() : QStringLiteral("(no button %1)").arg(id);
    };
    // Answers each bitmap request with a plain picture whose width depends on the id: 60 for 3191,
    // 40 for any other. The widths checked below thus show which picture a control really loaded.
    kalvix::ui::CScopedBitmapSource pictures([](UINT id, QImage& image) {
        image = QImage(id == 3191 ? 60 : 40, 30, QImage::Format_RGB32);
        image.fill(Qt::gray);
        return true;
    });
    CFakeAppServices services;
    // A null manager and an empty callback are enough here, since this test never starts a
    // detection.
    CRadioReceiversDetectDlg detect(nullptr, nullptr, {});
    detect.EnsureInitialised();
    std::vector<QString> texts;
    for (QLabel* label : detect.findChildren<QLabel*>())
        texts.push_back(label->text());
    // Compares the complete list, so an additional label in the dialog or another order of the
    // steps fails too.
    EXPECT_EQ(texts, (std::vector<QString>{"Plug it in", "Switch them on", "Press the button"}));
    for (int bullet = 0; bullet < CRadioReceiversDetectDlg::kStepCount; ++bullet)
        EXPECT_NE(qobject_cast<CBulletPointStaticControl*>(detect.GetDlgItem(CRadioReceiversDetectDlg::kFirstBulletId + bullet)),
                  nullptr);
    const struct { int control; UINT bitmap; int width; } shown[] = {
        {CRadioReceiversDetectDlg::kNetworkPictureId, 3191, 60}, {CRadioReceiversDetectDlg::kReceiverPictureId, 3189, 40}};
    for (const auto& p : shown) {
        auto* picture = qobject_cast<CStaticBitmap*>(detect.GetDlgItem(p.control));
        ASSERT_NE(picture, nullptr) << p.control;
        EXPECT_EQ(picture->GetBitmapId(), p.bitmap);
        EXPECT_EQ(picture->GetBitmapWidth(), p.width);
    }
    // The buttons speak the language of the texts too.
    EXPECT_EQ(buttonText(detect, CRadioReceiversDetectDlg::kDetectId), QStringLiteral("&Suchen"));
    EXPECT_EQ(buttonText(detect, IDCANCEL), QStringLiteral("Abbrechen"));
    EXPECT_EQ(buttonText(detect, IDHELP), QStringLiteral("Hilfe"));
    auto* help = qobject_cast<QAbstractButton*>(detect.GetDlgItem(IDHELP));
    ASSERT_NE(help, nullptr);
    help->click();
    // One click must give exactly one request, and the topic is the dialog's own resource id.
    EXPECT_EQ(services.helpTopics, std::vector<UINT>{IDD_RADIO_RECEIVERS_DETECT});

    CRadioReceiverNetwork network;
    network.AddReceiver(Receiver(100, true, true));
    CRadioReceiversDlg receivers(nullptr, nullptr, &network, &units);
    receivers.EnsureInitialised();
    auto* picture = qobject_cast<CStaticBitmap*>(receivers.GetDlgItem(CRadioReceiversDlg::kPictureId));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetBitmapId(), 3189u);
    // Guards the layout: the picture may not cover the count text next to it.
    EXPECT_FALSE(picture->geometry().intersects(receivers.GetDlgItem(CRadioReceiversDlg::kCountTextId)->geometry()));
    EXPECT_EQ(buttonText(receivers, CRadioReceiversDlg::kConfigureId), QStringLiteral("&Einrichten..."));
    EXPECT_EQ(buttonText(receivers, CRadioReceiversDlg::kCloseId), QStringLiteral("Schliessen"));
    EXPECT_EQ(buttonText(receivers, CRadioReceiversDlg::kHelpId), QStringLiteral("Hilfe"));
    auto* offline = qobject_cast<QLabel*>(receivers.GetDlgItem(CRadioReceiversDlg::kOfflineTextId));
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(offline->text(), QStringLiteral("Nicht alle antworten."));
}

TEST_F(ReceiversDialogFixture, TheChainWidensUpToSevenPicturesAndThenScrolls)
{
    // Seven receivers give a width of 511, eight give 627, and twelve still give 627, so from
    // eight on the control no longer grows with the chain.
    const struct {
        int receivers;
        int width;
    } cases[] = {{7, 511}, {8, 627}, {12, 627}};
    for (const auto& c : cases) {
        CRadioReceiverNetwork network;
        // The first three receivers are online and the first is the master. The count text is
        // therefore "3 receivers" for every chain length, and at least four receivers are offline,
        // which makes the offline text appear.
        for (int i = 0; i < c.receivers; ++i)
            network.AddReceiver(Receiver(100 + i, i < 3, i == 0));
        CRadioReceiversDlg dialog(nullptr, nullptr, &network, &units);
        dialog.EnsureInitialised();
        EXPECT_EQ(dialog.GetNetworkControl()->width(), c.width) << c.receivers;
        // The next number follows from the count and not from the ids: seven receivers with ids
        // 100 to 106 give 8.
        EXPECT_EQ(dialog.GetNextReceiverNumber(), c.receivers + 1);
        EXPECT_EQ(dialog.GetDlgItemText(CRadioReceiversDlg::kCountTextId), CString("3 receivers"));
        // Asks for visibility relative to the dialog, because the dialog itself is never shown and
        // isVisible would be false for all its children.
        EXPECT_TRUE(dialog.GetDlgItem(CRadioReceiversDlg::kOfflineTextId)->isVisibleTo(&dialog));
    }
}

TEST_F(ReceiversDialogFixture, AnOnlineMasterStaysFirstAndOnlyOfflineReceiversCanBeRemoved)
{
    CRadioReceiverNetwork network;
    network.AddReceiver(Receiver(100, true, true));
    network.AddReceiver(Receiver(101, true));
    network.AddReceiver(Receiver(102, false));
    network.AddReceiver(Receiver(103, false));
    CRadioReceiversDlg dialog(nullptr, nullptr, &network, &units);
    dialog.EnsureInitialised();
    EXPECT_EQ(dialog.CanChangeOrder(0, 2), 0) << "the online master is not dragged";
    EXPECT_EQ(dialog.CanChangeOrder(2, 0), 0) << "nor is anything dropped in its place";
    // Between places behind the master even an offline receiver may move forward.
    EXPECT_EQ(dialog.CanChangeOrder(3, 1), 1);
    EXPECT_EQ(dialog.GetDlgItemText(CRadioReceiversDlg::kCountTextId), CString("2 receivers"));

    std::vector<bool> removeEnabled;
    // Stands in for the user at the context menu: it records whether the first entry is enabled
    // and then picks it regardless. The online receiver must therefore stay even when its disabled
    // entry is returned as the choice.
    kalvix::ui::CScopedPopupMenuHandler menus([&](QMenu& menu, const QPoint&) -> QAction* {
        removeEnabled.push_back(menu.actions().value(0)->isEnabled());
        return menu.actions().value(0);
    });
    const int widthBefore = dialog.width();
    dialog.OnRightMouseDown(QPoint(), 1);
    EXPECT_EQ(network.GetReceiverCount(), 4) << "an online receiver stays";
    // Index 2 is receiver 102, which is offline. Once it is gone, receiver 103 moves from index 3
    // to index 2.
    dialog.OnRightMouseDown(QPoint(), 2);
    EXPECT_EQ(removeEnabled, (std::vector<bool>{false, true}));
    ASSERT_EQ(network.GetReceiverCount(), 3);
    EXPECT_EQ(network.GetReceiver(2)->m_nReceiverId, 103);
    ASSERT_EQ(dialog.GetNetworkControl()->GetMimicCount(), 3);
    // Positions count from one, so the picture at index 2 carries 3 where it had 4 before the
    // removal.
    EXPECT_EQ(dialog.GetNetworkControl()->GetMimic(2)->m_nPosition, 3) << "renumbered";
    EXPECT_EQ(dialog.width(), widthBefore) << "the dialog does not shrink";

    // Calls the handler directly, without asking CanChangeOrder first. The master flag belongs to
    // the first place and not to the receiver: 103 gains it on arriving at index 0, and receiver
    // 100, now at index 1, loses it.
    dialog.OnOrderChanged(2, 0);
    EXPECT_EQ(network.GetReceiver(0)->m_nReceiverId, 103);
    EXPECT_TRUE(network.GetReceiver(0)->m_bMaster);
    EXPECT_FALSE(network.GetReceiver(1)->m_bMaster);
}

TEST_F(ReceiversDialogFixture, CaptionsShowFourDecimalsWithoutAUnitForAFineOffset)
{
    // Held in a unique_ptr because no network takes this receiver over.
    std::unique_ptr<CRadioReceiver> coarse(Receiver(1, true, false, 23));
    EXPECT_EQ(CRadioReceiversDlg::FrequencyText(*coarse, &units), CString("429.425 MHz"));
    std::unique_ptr<CRadioReceiver> fine(Receiver(2, true, false, 32));
    fine->SetBaseFrequency(434.04);
    // The expected caption is the base plus two offsets for band 32: 434.04 + 2 * 0.0125 =
    // 434.065, written with four decimals.
    fine->SetFrequencyOffset(0.0125);
    EXPECT_EQ(CRadioReceiversDlg::FrequencyText(*fine, &units), CString("434.0650"));
    // Band 255 has no frequency to show, so the caption is empty rather than a zero with a unit.
    std::unique_ptr<CRadioReceiver> unset(Receiver(3, true, false, 255));
    EXPECT_TRUE(CRadioReceiversDlg::FrequencyText(*unset, &units).IsEmpty());
}

TEST_F(ReceiversDialogOnPty, ConfigureRunsTheWizardOnTheDetectedReceiversAndShowsTheirNewFrequencies)
{
    SimulatorProcess simulator({"--persona", "vek21-16", "--receivers", "11,12"});
    ASSERT_FALSE(simulator.SlavePath().empty());
    SetSerialDevicePath(kMasterPort, simulator.SlavePath());
    CRadioReceiverNetwork network;
    // The ids match those the simulator reports, 11 and 12.
    network.AddReceiver(Receiver(11, true, true));
    network.AddReceiver(Receiver(12, true));
    CCommsManager manager(0, &host);
    CRadioReceiversDlg dialog(nullptr, &manager, &network, &units);
    dialog.EnsureInitialised();
    size_t detected = 0;
    // Replaces the wizard. It receives the detected receivers by reference and moves them to band
    // 20, which the captions then show as 429.275 MHz. The dialog must count as busy for as long
    // as the wizard runs.
    dialog.SetWizardRunner([&](std::vector<CRadioReceiver>& receivers) {
        EXPECT_TRUE(dialog.IsBusy());
        detected = receivers.size();
        for (CRadioReceiver& receiver : receivers)
            receiver.SetBand(20);
        return IDOK;
    });
    dialog.OnConfigure();
    EXPECT_EQ(detected, 2u);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(dialog.GetNetworkControl()->GetMimic(1)->m_strCaption, CString("429.275 MHz"));
    EXPECT_FALSE(dialog.IsBusy());
    EXPECT_EQ(network.GetReceiver(0)->GetBand(), 5) << "the network itself is not changed here";
}

TEST_F(ReceiversDialogFixture, ConfigureWithoutTheMasterReceiverSaysSo)
{
    SetSerialDevicePath(kMasterPort, "/nonexistent/kalvix-master");
    CRadioReceiverNetwork network;
    network.AddReceiver(Receiver(11, true, true));
    CCommsManager manager(0, &host);
    CRadioReceiversDlg dialog(nullptr, &manager, &network, &units);
    dialog.EnsureInitialised();
    bool wizardRan = false;
    // Reaching the runner at all would be the failure: without a link there are no detected
    // receivers to hand to a wizard.
    dialog.SetWizardRunner([&](std::vector<CRadioReceiver>&) {
        wizardRan = true;
        return IDOK;
    });
    dialog.OnConfigure();
    EXPECT_FALSE(wizardRan);
    EXPECT_EQ(boxes, std::vector<std::string>{"No link"});
    // The button must be usable again, so that the user can connect the master and retry.
    EXPECT_TRUE(dialog.GetDlgItem(CRadioReceiversDlg::kConfigureId)->isEnabled());
}

} // namespace
} // namespace radio_receivers_dlg_test

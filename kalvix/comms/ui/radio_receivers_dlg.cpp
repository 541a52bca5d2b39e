/*
 * Runs the modal dialogs that fill a radio receiver network from the logger and show it as a strip
 * of pictures to reorder, remove or configure. RunRadioReceiverNetworkDialogs is the way in: an
 * empty network goes through detection first, a filled one is refreshed, and both then reach the
 * strip. The strip and the CRadioReceiverNetwork model are separate lists addressed by the same
 * index, so a reorder or removal has to reach both. Talks with the logger open the connection
 * through the manager and disconnect it at the end, and while a dialog's own talk runs its busy
 * flag blocks closing.
 */
#include "kalvix/comms/ui/radio_receivers_dlg.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/radio_module_location.h"
#include "kalvix/comms/telemetry/radio_frequency_choice.h"
#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/comms/telemetry/radio_receiver_network.h"
#include "kalvix/comms/ui/comms_ui_texts.h"
#include "kalvix/comms/ui/receiver_mimic.h"
#include "kalvix/comms/ui/rf_setup_wizard.h"
#include "kalvix/controls/ui/bullet_point_list.h"
#include "kalvix/controls/ui/displays/static_displays.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace radio_receivers_dlg {
namespace {

// String ids for LoadCommsUiText. Two of them, the font height and the font face, hold settings
// for the pictures' fonts rather than text to display.
constexpr UINT kNoReceiversString = 914;
constexpr UINT kNoConnectionString = 1473;
constexpr UINT kOneReceiverString = 908;
constexpr UINT kReceiversString = 910;
constexpr UINT kFontHeightString = 875;
constexpr UINT kFontFaceString = 33220;
constexpr UINT kRemoveString = 892;
constexpr int kPictureWidth = 73;
// Upper limit of the strip's width, used by LayoutDialog in place of a multiple of kPictureWidth
// once the receiver counter passes 8.
constexpr int kMostPicturesWidth = 627;
constexpr int kFirstSeparatorId = 5015;
constexpr int kSecondSeparatorId = 5014;
constexpr UINT kDetectTitleString = 41402;
constexpr UINT kReceiversTitleString = 41403;
constexpr UINT kDetectButtonString = 41404;
constexpr UINT kOfflineTextString = 41405;
constexpr UINT kConfigureButtonString = 41406;
constexpr UINT kHelpButtonString = 41563;
constexpr UINT kCloseButtonString = 41564;
constexpr UINT kCancelButtonString = 41800;

QString UiText(UINT id)
{
    return kalvix::ui::ToQString(LoadCommsUiText(id));
}

void ShowReceiversMessage(UINT id)
{
    AfxMessageBox(LoadCommsUiText(id), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace
} // namespace radio_receivers_dlg

// ---- detection ----------------------------------------------------------------

CRadioReceiversDetectDlg::CRadioReceiversDetectDlg(QWidget* parent, CCommsManager* manager,
                                                   DetectedReceiversSink merge)
    : CDialog(IDD_RADIO_RECEIVERS_DETECT, parent), m_pManager(manager), m_merge(std::move(merge))
{
}

// Builds the controls in code and registers them with AddControl under their ids, which is how
// OnDetect later finds the buttons it disables.
BOOL CRadioReceiversDetectDlg::OnInitDialog()
{
    using namespace radio_receivers_dlg;
    CDialog::OnInitDialog();
    setWindowTitle(kalvix::ui::ToQString(LoadCommsUiText(kDetectTitleString)));
    auto* layout = new QVBoxLayout(this);
    auto* pictures = new QHBoxLayout;
    for (const auto& [id, bitmap] : {std::pair<int, UINT>{kNetworkPictureId, kNetworkBitmap},
                                     {kReceiverPictureId, kReceiverBitmap}}) {
        auto* picture = new CStaticBitmap(this);
        picture->SetBitmap(bitmap);
        // The lower limit of 1 keeps the control from collapsing to a zero size when the bitmap
        // reports no width or height.
        picture->setFixedSize(std::max(1, picture->GetBitmapWidth()), std::max(1, picture->GetBitmapHeight()));
        AddControl(picture, id);
        pictures->addWidget(picture);
    }
    pictures->addStretch();
    layout->addLayout(pictures);
    // Each instruction after its bullet.
    for (int step = 0; step < kStepCount; ++step) {
        auto* row = new QHBoxLayout;
        auto* bullet = new CBulletPointStaticControl(this);
        bullet->setFixedSize(12, 12);
        AddControl(bullet, kFirstBulletId + step);
        // The instruction texts have consecutive string ids, so step 2 loads kFirstStepText + 2.
        // Raising kStepCount needs further strings directly after the present ones.
        auto* text = new QLabel(kalvix::ui::ToQString(LoadCommsUiText(kFirstStepText + static_cast<UINT>(step))), this);
        text->setWordWrap(true);
        row->addWidget(bullet, 0, Qt::AlignTop);
        row->addWidget(text, 1);
        layout->addLayout(row);
    }
    auto* buttons = new QHBoxLayout;
    auto* detect = new QPushButton(UiText(kDetectButtonString), this);
    AddControl(detect, kDetectId);
    auto* cancel = new QPushButton(UiText(kCancelButtonString), this);
    AddControl(cancel, IDCANCEL);
    auto* help = new QPushButton(UiText(kHelpButtonString), this);
    AddControl(help, IDHELP);
    buttons->addWidget(detect);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(detect, &QPushButton::clicked, this, [this] { OnDetect(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    ConnectDialogHelp(this, help, IDD_RADIO_RECEIVERS_DETECT);
    return TRUE;
}

// Disabling the Cancel button does not stop other ways of closing, such as the Escape key, so the
// busy flag is tested here as well.
void CRadioReceiversDetectDlg::OnCancel()
{
    if (!m_bBusy)
        CDialog::OnCancel();
}

// Reads the receiver list from the logger, hands it to the merge callback and ends the dialog with
// kReceiversDetectedResult. On failure the dialog stays open after the message, so the user can
// try again.
void CRadioReceiversDetectDlg::OnDetect()
{
    using namespace radio_receivers_dlg;
    if (m_pManager == nullptr || m_bBusy)
        return;
    m_bBusy = true;
    EnableDlgItem(IDCANCEL, FALSE);
    EnableDlgItem(kDetectId, FALSE);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    bool detected = false;
    CLogger* logger = OpenWizardReceiverLink(m_pManager);
    if (logger != nullptr) {
        std::vector<CRadioReceiver> receivers;
        if (logger->GetReceivers(&receivers, 1, 0, kRadioModuleDelayMs)) {
            detected = true;
            // Having just been reported by the logger, these receivers count as online. The flag
            // is set before the merge so that the callback receives it with the list.
            for (CRadioReceiver& receiver : receivers)
                receiver.m_bOnline = 1;
            if (m_merge)
                m_merge(receivers);
        }
    }
    // Asks the manager again instead of using the local pointer, because the opening call can
    // return null while the manager still holds a logger that has to be disconnected.
    if (CLogger* opened = m_pManager->GetLogger())
        opened->Disconnect();
    QGuiApplication::restoreOverrideCursor();
    EnableDlgItem(IDCANCEL, TRUE);
    EnableDlgItem(kDetectId, TRUE);
    m_bBusy = false;
    // Comes after the cursor, buttons and busy flag are restored, so the message box appears over
    // a dialog that is usable again.
    if (detected)
        EndDialog(kReceiversDetectedResult);
    else
        ShowReceiversMessage(kNoReceiversString);
}

// ---- the network ------------------------------------------------------------------

CRadioReceiversDlg::CRadioReceiversDlg(QWidget* parent, CCommsManager* manager, CRadioReceiverNetwork* network,
                                       const CUnitsFormatter* units)
    : CDialog(IDD_RADIO_RECEIVERS, parent), m_pManager(manager), m_pNetworkModel(network), m_pUnits(units)
{
}

CRadioReceiversDlg::~CRadioReceiversDlg() = default;

// Gives the caption under a receiver's picture, or an empty string if the receiver has no
// frequency. Without a formatter, 868.1 becomes "868.100 MHz" at three decimals, but "868.1000" at
// four.
CString CRadioReceiversDlg::FrequencyText(const CRadioReceiver& receiver, const CUnitsFormatter* units)
{
    double megahertz = 0;
    if (!receiver.GetFrequency(&megahertz))
        return CString();
    // Any decimal count other than 4 is treated as 3, so only these two layouts occur.
    const int decimals = CRadioFrequencyChoice(&receiver).GetDecimals() == 4 ? 4 : 3;
    std::string text;
    if (units != nullptr) {
        text = units->FormatFrequency(megahertz, true, decimals);
    } else {
        char number[32];
        std::snprintf(number, sizeof number, "%.*f", decimals, megahertz);
        text = number;
    }
    // The unit is appended only to the three-decimal form; a four-decimal caption is the number
    // text alone.
    if (decimals < 4)
        text += " " + (units != nullptr ? units->GetFrequencyUnitText() : std::string("MHz"));
    return CString(text.c_str());
}

// The order matters here: the strip must exist before its messages are connected, the fonts before
// the pictures that point to them, and the pictures before LayoutDialog, which works out the width
// from their counter.
BOOL CRadioReceiversDlg::OnInitDialog()
{
    using namespace radio_receivers_dlg;
    CDialog::OnInitDialog();
    setWindowTitle(kalvix::ui::ToQString(LoadCommsUiText(kReceiversTitleString)));
    // Placed as the template places them: the strip grows, the dialog
    // follows it.
    auto place = [this](QWidget* widget, int id, int x, int y, int w, int h) {
        AddControl(widget, id);
        widget->setGeometry(x, y, w, h);
        return widget;
    };
    auto* picture = new CStaticBitmap(this);
    picture->SetBitmap(CRadioReceiversDetectDlg::kReceiverBitmap);
    place(picture, kPictureId, 10, 4, 32, 32);
    place(new QLabel(this), kCountTextId, 48, 10, 322, 20);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    place(line, kFirstSeparatorId, 10, 34, 360, 2);
    m_pNetwork = new CReceiverNetworkMimic(this);
    place(m_pNetwork, kNetworkId, 10, 40, 360, kReceiverPictureHeight);
    auto* second = new QFrame(this);
    second->setFrameShape(QFrame::HLine);
    place(second, kSecondSeparatorId, 10, 154, 360, 2);
    auto* note = new QLabel(QStringLiteral("!"), this);
    place(note, kOfflineNoteId, 10, 160, 14, 20)->hide();
    auto* offline = new QLabel(UiText(kOfflineTextString), this);
    offline->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    place(offline, kOfflineTextId, 28, 160, 342, 20)->hide();
    auto* configure = new QPushButton(UiText(kConfigureButtonString), this);
    place(configure, kConfigureId, 10, 190, 110, 26);
    auto* close = new QPushButton(UiText(kCloseButtonString), this);
    place(close, kCloseId, 180, 190, 90, 26);
    auto* help = new QPushButton(UiText(kHelpButtonString), this);
    place(help, kHelpId, 280, 190, 90, 26);
    connect(configure, &QPushButton::clicked, this, [this] { OnConfigure(); });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    ConnectDialogHelp(this, help, IDD_RADIO_RECEIVERS);
    setFixedSize(380, 226);

    // The strip asks through this message whether a move is allowed and takes the returned 1 or 0
    // as the answer. The next message reports a move that has been made, with the same from and to
    // indexes.
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kNetworkRequestOrderMessage), [this](CWindowMessageEvent& e) {
        return static_cast<LRESULT>(CanChangeOrder(static_cast<int>(e.m_wParam), static_cast<int>(e.m_lParam)));
    });
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kNetworkOrderChangedMessage), [this](CWindowMessageEvent& e) {
        OnOrderChanged(static_cast<int>(e.m_wParam), static_cast<int>(e.m_lParam));
        return 0;
    });
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kNetworkRightMouseMessage), [this](CWindowMessageEvent& e) {
        // The screen position is packed with x in the low 16 bits and y in the high 16. Casting
        // through short keeps the sign, so 0xFFF6 becomes -10 on a monitor left of or above the
        // primary one.
        const QPoint screen(static_cast<short>(e.m_wParam & 0xFFFF), static_cast<short>((e.m_wParam >> 16) & 0xFFFF));
        OnRightMouseDown(screen, static_cast<int>(e.m_lParam));
        return 0;
    });

    // The fonts of the pictures.
    int height = std::atoi(LoadCommsUiText(kFontHeightString).GetString());
    // The height comes from a language string. Text that is not a number gives 0 from atoi and so
    // falls back to 10, as does any value outside 8 to 20.
    if (height < 8 || height > 20)
        height = 10;
    CString face = LoadCommsUiText(kFontFaceString);
    if (face.IsEmpty())
        face = "Arial";
    m_pBoldFont = std::make_unique<CFont>();
    // A negative height asks for the character height without the internal leading, where a
    // positive one would mean the whole cell. The two fonts differ only in weight, 700 against
    // 400.
    m_pBoldFont->CreateFont(-height, 0, 0, 0, 700, 0, 0, 0, GetUICharSet(), 0, 0, 0, 0x20, face);
    m_pNormalFont = std::make_unique<CFont>();
    m_pNormalFont->CreateFont(-height, 0, 0, 0, 400, 0, 0, 0, GetUICharSet(), 0, 0, 0, 0x20, face);

    // Counts the online receivers for the heading while adding the pictures. A single offline
    // receiver is enough to reveal the red note, which was created hidden.
    int online = 0;
    bool anyOffline = false;
    if (m_pNetworkModel != nullptr) {
        m_pNetwork->SetGap(0);
        for (int i = 0; i < m_pNetworkModel->GetReceiverCount(); ++i) {
            const CRadioReceiver* receiver = m_pNetworkModel->GetReceiver(i);
            if (receiver == nullptr)
                continue;
            if (receiver->m_bOnline)
                ++online;
            else
                anyOffline = true;
            AddReceiverMimic(*receiver);
        }
    }
    if (anyOffline) {
        GetDlgItem(kOfflineNoteId)->show();
        GetDlgItem(kOfflineTextId)->show();
    }
    char count[16];
    std::snprintf(count, sizeof count, "%d", online);
    // The singular text is for exactly one online receiver; zero takes the plural text with "0" in
    // it.
    SetDlgItemText(kCountTextId, FormatCommsUiText(online == 1 ? kOneReceiverString : kReceiversString, CString(count)));
    LayoutDialog();
    return TRUE;
}

// Appends one picture to the strip. A lone picture can't be selected and has no chain lines, so
// the first one is added without them and gets both when the second arrives. RemoveReceiverAt
// reverses this when one is left.
void CRadioReceiversDlg::AddReceiverMimic(const CRadioReceiver& receiver)
{
    if (m_pNetwork->GetMimicCount() == 1) {
        CReceiverMimic* only = m_pNetwork->GetMimic(0);
        only->m_bSelectable = 1;
        only->m_bChainLines = 1;
    }
    auto* mimic = new CReceiverMimic(receiver.m_bMaster ? 0x36 : 0x33, m_pNetwork);
    // The picture gets plain pointers while the dialog keeps ownership of the fonts, so they must
    // not be replaced while pictures still use them.
    mimic->m_pDigitFont = m_pBoldFont.get();
    mimic->m_pTextFont = m_pNormalFont.get();
    mimic->m_bDraggable = 1;
    mimic->m_bSelectable = 1;
    mimic->m_nPosition = static_cast<BYTE>(m_nNextReceiver);
    mimic->m_nReceiverId = static_cast<WORD>(receiver.m_nReceiverId);
    mimic->m_strCaption = FrequencyText(receiver, m_pUnits);
    mimic->m_bOffline = receiver.m_bOnline ? 0 : 1;
    if (m_pNetwork->GetMimicCount() == 0) {
        mimic->m_bSelectable = 0;
        mimic->m_bChainLines = 0;
    }
    mimic->setGeometry(0, 0, kReceiverMimicWidth, kReceiverPictureHeight);
    mimic->m_nXOffset = 6;
    m_pNetwork->m_nMimicHeight = std::min(m_pNetwork->height(), kReceiverPictureHeight);
    mimic->show();
    m_pNetwork->AddMimic(mimic);
    // Uses the counter before it is incremented, so this call sees the same number that was stored
    // as the picture's position.
    SetNetworkControlState(m_nNextReceiver);
    m_pNetwork->UpdateVisibleCount();
    m_pNetwork->update();
    ++m_nNextReceiver;
}

// Scrolls the strip back to its start and turns on deselecting, dragging and right-click reports.
// A count of 1 leaves the flags as they were.
void CRadioReceiversDlg::SetNetworkControlState(int count)
{
    m_pNetwork->SetGap(0);
    m_pNetwork->SetFirstVisible(0);
    if (count != 1)
        m_pNetwork->m_nFlags = kNetworkClickDeselects | kNetworkDragReorders | kNetworkReportsRightClicks;
}

// Widens the strip, separators and dialog to fit the pictures, and never narrows them. With the
// counter at 7, needed is 73 * 6 = 438: the strip then ends at 448 and the dialog becomes 468
// wide.
void CRadioReceiversDlg::LayoutDialog()
{
    using namespace radio_receivers_dlg;
    const int needed = m_nNextReceiver <= 8 ? kPictureWidth * (m_nNextReceiver - 1) : kMostPicturesWidth;
    // After widening, the dialog is 30 pixels wider than needed, so a repeated call with the same
    // counter stops here.
    if (width() > needed)
        return;
    const QRect strip = m_pNetwork->geometry();
    m_pNetwork->setGeometry(strip.x(), strip.y(), needed, strip.height());
    for (const int id : {kFirstSeparatorId, kSecondSeparatorId}) {
        QWidget* line = GetDlgItem(id);
        line->setGeometry(line->x(), line->y(), needed, 2);
    }
    // QRect::right() is the last column inside the rectangle, so 1 is added to get the edge. Help
    // is aligned to that edge first because Close is placed 10 pixels to the left of it.
    const int right = m_pNetwork->geometry().right() + 1;
    QWidget* help = GetDlgItem(kHelpId);
    help->move(right - help->width(), help->y());
    QWidget* close = GetDlgItem(kCloseId);
    close->move(help->x() - 10 - close->width(), close->y());
    setFixedSize(right + 20, close->geometry().bottom() + 1 + 15);
    update();
}

// Both positions must be movable in the model, since a move also shifts the receiver at the
// target. Without a model no move is allowed.
int CRadioReceiversDlg::CanChangeOrder(int from, int to) const
{
    return m_pNetworkModel != nullptr && m_pNetworkModel->CanMoveReceiver(from) && m_pNetworkModel->CanMoveReceiver(to)
               ? 1
               : 0;
}

// The strip has already reordered its pictures, so only the model is brought into line here.
void CRadioReceiversDlg::OnOrderChanged(int from, int to)
{
    if (m_pNetworkModel != nullptr)
        m_pNetworkModel->MoveReceiver(from, to, true);
}

void CRadioReceiversDlg::OnRightMouseDown(const QPoint& screen, int index)
{
    using namespace radio_receivers_dlg;
    // OnRemoveReceiver takes no argument and reads the index from this member, so it must be set
    // before the menu is shown.
    m_nRightClicked = index;
    QMenu menu(this);
    CString text = LoadCommsUiText(kRemoveString);
    if (text.IsEmpty())
        text = "Remove";
    QAction* remove = menu.addAction(kalvix::ui::ToQString(text));
    remove->setEnabled(m_pNetworkModel != nullptr && m_pNetworkModel->CanRemoveReceiver(index));
    // The menu runs until it closes and returns the chosen action. Dismissing it returns something
    // other than remove, and nothing happens.
    if (kalvix::ui::TrackPopupMenu(menu, screen) == remove && remove->isEnabled())
        OnRemoveReceiver();
}

void CRadioReceiversDlg::OnRemoveReceiver()
{
    if (m_nRightClicked >= 0)
        RemoveReceiverAt(m_nRightClicked);
}

// Removes the same index from the strip and the model, keeping later indexes matched. The last
// picture can't be removed, and an index outside the strip is ignored.
void CRadioReceiversDlg::RemoveReceiverAt(int index)
{
    const int count = m_pNetwork->GetMimicCount();
    if (count == 1 || index < 0 || index >= count)
        return;
    m_pNetwork->RemoveMimic(index);
    if (m_pNetworkModel != nullptr)
        m_pNetworkModel->RemoveReceiver(index);
    if (m_pNetwork->GetMimicCount() == 1) {
        CReceiverMimic* only = m_pNetwork->GetMimic(0);
        only->m_bSelectable = 0;
        only->m_bChainLines = 0;
    }
    SetNetworkControlState(m_pNetwork->GetMimicCount());
    m_pNetwork->UpdateVisibleCount();
    // Positions were given out when the pictures were added, so after a removal from the middle
    // the later ones would keep their old numbers without this.
    m_pNetwork->RenumberMimics();
    m_pNetwork->update();
    LayoutDialog();
}

// Clears the selection on a click outside the strip. Both the strip's geometry and the event
// position are in dialog coordinates, so they compare directly.
void CRadioReceiversDlg::mousePressEvent(QMouseEvent* event)
{
    CDialog::mousePressEvent(event);
    if (m_pNetwork != nullptr && m_pNetwork->isVisible() && !m_pNetwork->geometry().contains(event->pos()))
        m_pNetwork->DeselectAll();
}

void CRadioReceiversDlg::OnCancel()
{
    if (!m_bBusy)
        CDialog::OnCancel();
}

// Reads the receivers again, lets the wizard edit that list and then rewrites the captions from
// it. Captions need the units formatter, so nothing starts without one.
void CRadioReceiversDlg::OnConfigure()
{
    using namespace radio_receivers_dlg;
    if (m_pUnits == nullptr || m_bBusy)
        return;
    EnableDlgItem(kConfigureId, FALSE);
    if (m_pManager == nullptr) {
        EnableDlgItem(kConfigureId, TRUE);
        return;
    }
    m_bBusy = true;
    CLogger* logger = OpenWizardReceiverLink(m_pManager);
    // Opening can fail and still leave a logger in the manager; that case shows the no-connection
    // message and reaches the disconnect below.
    if (m_pManager->GetLogger() != nullptr) {
        std::vector<CRadioReceiver> receivers;
        if (logger == nullptr) {
            ShowReceiversMessage(kNoConnectionString);
        } else if (!logger->GetReceivers(&receivers, 1, 0, kRadioModuleDelayMs) || receivers.empty()) {
            ShowReceiversMessage(kNoReceiversString);
        } else {
            // A callback set in m_wizard takes the place of the real wizard. Either one works on
            // the local list, from which the captions are then refreshed.
            if (m_wizard) {
                m_wizard(receivers);
            } else {
                CRFSetupWizard wizard(this, m_pManager, &receivers, m_pUnits);
                wizard.DoModal();
            }
            for (size_t i = 0; i < receivers.size(); ++i)
                if (CReceiverMimic* mimic = m_pNetwork->GetMimic(static_cast<int>(i)))
                    mimic->m_strCaption = FrequencyText(receivers[i], m_pUnits);
            m_pNetwork->UpdateVisibleCount();
            m_pNetwork->update();
        }
        if (CLogger* opened = m_pManager->GetLogger())
            opened->Disconnect();
    }
    m_bBusy = false;
    EnableDlgItem(kConfigureId, TRUE);
}

// Returns IDCANCEL if there is no network or detection does not succeed, otherwise the result of
// the strip dialog. The network is changed in place and must outlive the call.
int RunRadioReceiverNetworkDialogs(QWidget* parent, CCommsManager* manager, CRadioReceiverNetwork* network,
                                   const CUnitsFormatter* units)
{
    if (network == nullptr)
        return IDCANCEL;
    if (network->GetReceiverCount() == 0) {
        CRadioReceiversDetectDlg detect(parent, manager, [network](const std::vector<CRadioReceiver>& found) {
            network->MergeReported(found);
        });
        if (detect.DoModal() != kReceiversDetectedResult)
            return IDCANCEL;
    } else {
        // Cleared before the logger is asked, so that only receivers that answer now are marked
        // online. If the connection fails, the strip still opens with the stored receivers.
        network->ClearOnlineFlags();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (manager != nullptr) {
            std::vector<CRadioReceiver> answered;
            if (OpenWizardReceiverLink(manager) != nullptr && ReadRadioReceiverList(manager, &answered, 0, 0)) {
                for (CRadioReceiver& receiver : answered)
                    receiver.m_bOnline = 1;
                network->MergeReported(answered);
            }
            if (CLogger* opened = manager->GetLogger())
                opened->Disconnect();
        }
        QGuiApplication::restoreOverrideCursor();
        // Must follow the merge, which brings in the online flags this ordering relies on, and
        // precede the dialog, which builds its pictures in the model's order.
        network->OrderOnlineFirst();
    }
    CRadioReceiversDlg dialog(parent, manager, network, units);
    return static_cast<int>(dialog.DoModal());
}

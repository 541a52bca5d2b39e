/*
 * Shows the frequency chosen in the wizard and, on Configure, sends the selected channel to the
 * wizard's receivers through the USB receiver's logger link. Entering the page forward rewrites
 * the frequency text, clears the last result and disables Finish, which the end of a configure
 * attempt enables again. While an attempt runs, m_bBusy keeps a second one out and lets CanCancel
 * abort the communication. The outcome is kept only in which labels are shown, and GetShownResult
 * reads it back from them.
 */
#include "kalvix/comms/ui/rf_configure_receivers_page.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/comms/ui/comms_ui_texts.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/comms/ui/rf_setup_wizard.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace rf_configure_receivers {
namespace {

constexpr UINT kPageTitleString = 922;
constexpr UINT kFrequencyPrefixString = 924;

} // namespace
} // namespace rf_configure_receivers

// The wizard is also kept under its own type, because the frequency, the channel and the receivers
// are asked of CRFSetupWizard, while the buttons are reached through GetWizard.
CRFConfigureReceivers::CRFConfigureReceivers(CRFSetupWizard* wizard, CCommsManager* manager,
                                             const CUnitsFormatter* units)
    : CWizardDlgBase(IDD_RF_CONFIGURE_RECEIVERS, wizard), m_pRfWizard(wizard), m_pManager(manager), m_pUnits(units)
{
}

CString CRFConfigureReceivers::GetPageTitle()
{
    return LoadCommsUiText(rf_configure_receivers::kPageTitleString);
}

BOOL CRFConfigureReceivers::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    auto* layout = new QVBoxLayout(this);
    auto label = [this, layout](int id, const char* text) {
        auto* made = new QLabel(QString::fromLatin1(text), this);
        made->setWordWrap(true);
        AddControl(made, id);
        layout->addWidget(made);
        return made;
    };
    // Left empty here; OnEnterPage fills it.
    label(kFrequencyTextId, "");
    auto* configure = new QPushButton(QStringLiteral("&Configure"), this);
    AddControl(configure, kConfigureId);
    layout->addWidget(configure, 0, Qt::AlignLeft);
    connect(configure, &QPushButton::clicked, this, [this] { OnConfigure(); });
    // Each pair of alternatives shares one place: the success text or the
    // failure icon, and one of the two failure texts.
    label(kSuccessId, "The receivers have been set to the new frequency.");
    label(kFailureIconId, "!")->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold"));
    label(kNoLinkTextId, "The USB receiver could not be reached.")->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    label(kRefusedTextId, "A receiver did not accept the new frequency.")
        ->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    layout->addStretch();
    for (const int id : {kSuccessId, kFailureIconId, kNoLinkTextId, kRefusedTextId})
        ShowDlgItem(this, id, FALSE, FALSE);
    return FALSE;
}

// Hiding touches only the items of the given result, and showing one failure text does not hide
// the other. Callers therefore clear all three results before they show a new one.
void CRFConfigureReceivers::ShowResult(int result, bool show)
{
    // The success text gives way first in every case, since the failure icon uses the same place.
    ShowDlgItem(this, kSuccessId, FALSE, TRUE);
    const BOOL on = show ? TRUE : FALSE;
    switch (result) {
    case kConfigured:
        ShowDlgItem(this, kFailureIconId, FALSE, TRUE);
        ShowDlgItem(this, kSuccessId, on, TRUE);
        break;
    case kNoLink:
        ShowDlgItem(this, kFailureIconId, on, TRUE);
        ShowDlgItem(this, kNoLinkTextId, on, TRUE);
        break;
    case kRefused:
        ShowDlgItem(this, kFailureIconId, on, TRUE);
        ShowDlgItem(this, kRefusedTextId, on, TRUE);
        break;
    default: break;
    }
}

int CRFConfigureReceivers::GetShownResult() const
{
    auto shown = [this](int id) {
        const QWidget* item = GetDlgItem(id);
        // isVisibleTo asks whether the item would show along with the page, so the answer also
        // holds while the page itself is hidden.
        return item != nullptr && item->isVisibleTo(this);
    };
    if (shown(kSuccessId))
        return kConfigured;
    if (shown(kNoLinkTextId))
        return kNoLink;
    if (shown(kRefusedTextId))
        return kRefused;
    // No result is shown: nothing has been configured since the page was last entered forward, or
    // an attempt is still running.
    return -1;
}

int CRFConfigureReceivers::OnEnterPage(BOOL forward)
{
    // The labels must exist before their text is set and the results are hidden.
    EnsureInitialised();
    CWizard* wizard = GetWizard();
    // Coming back to the page keeps the text, the last result and the state of Finish.
    if (forward && m_pUnits != nullptr && wizard != nullptr) {
        CString text = LoadCommsUiText(rf_configure_receivers::kFrequencyPrefixString);
        // If getting or formatting the frequency throws, nothing has been appended yet and the
        // label shows the prefix alone.
        try {
            text += m_pUnits->FormatFrequency(m_pRfWizard->GetSelectedFrequency(), true,
                                              m_pRfWizard->GetFrequencyDecimals())
                        .c_str();
            text += " ";
            text += m_pUnits->GetFrequencyUnitText().c_str();
        } catch (const std::invalid_argument&) {
            // No frequency to show: the receivers list was empty.
        }
        SetDlgItemText(kFrequencyTextId, text);
        wizard->EnableFinish(FALSE);
        ShowResult(kConfigured, false);
        ShowResult(kRefused, false);
        ShowResult(kNoLink, false);
    }
    return CWizardDlgBase::OnEnterPage(forward);
}

void CRFConfigureReceivers::OnConfigure()
{
    CWizard* wizard = GetWizard();
    if (wizard == nullptr || m_pManager == nullptr || m_bBusy)
        return;
    m_bBusy = true;
    // Qt stacks override cursors, so this call needs its restoreOverrideCursor at the end. A
    // return added in between would also leave m_bBusy set and the buttons disabled.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    EnableDlgItem(kConfigureId, FALSE);
    wizard->EnableFinish(FALSE);
    wizard->EnableCancel(FALSE);
    wizard->EnableBack(FALSE);
    ShowResult(kConfigured, false);
    ShowResult(kNoLink, false);
    ShowResult(kRefused, false);

    CLogger* logger = OpenWizardReceiverLink(m_pManager);
    std::vector<CRadioReceiver>* receivers = m_pRfWizard->GetReceivers();
    // Without a link or a receivers list nothing is sent, and both cases show the no-link text.
    if (logger == nullptr || receivers == nullptr) {
        ShowResult(kNoLink, true);
    } else {
        const int band = m_pRfWizard->m_nSelectedChannel;
        const int configured = logger->SetReceiverConfiguration(band, 1, 0, receivers);
        // A zero answer from the logger is shown as refused.
        ShowResult(configured ? kConfigured : kRefused, true);
    }

    m_bBusy = false;
    EnableDlgItem(kConfigureId, TRUE);
    // Finish becomes available after a failed attempt too, and Configure can be pressed again.
    wizard->EnableFinish(TRUE);
    wizard->EnableCancel(TRUE);
    wizard->EnableBack(TRUE);
    QGuiApplication::restoreOverrideCursor();
}

// Cancelling is never refused. During an attempt the logger is told to abort first, as OnConfigure
// is still inside its call.
int CRFConfigureReceivers::CanCancel()
{
    if (m_bBusy && m_pManager != nullptr)
        if (CLogger* logger = m_pManager->GetLogger())
            logger->Abort();
    return 1;
}

int CRFConfigureReceivers::OnHelp()
{
    return ShowWizardPageHelp(IDD_RF_CONFIGURE_RECEIVERS);
}

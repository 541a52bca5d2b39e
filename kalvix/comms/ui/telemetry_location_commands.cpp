/*
 * Runs the radio location commands from the first read to the disconnect.
 * RunTelemetryLocationCommand picks the path by its flag; each path reads in a retry loop under a
 * wait cursor, hands the settings to its edit function and disconnects the logger after the edit.
 * The edit functions open the dialog on a module object and then repeat a failed write for as long
 * as the user answers Yes. The transmitter path borrows the application's manager, while the
 * receiver path owns one for the length of the command.
 */
#include "kalvix/comms/ui/telemetry_location_commands.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/radio_module_location.h"
#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/comms/ui/comms_ui_texts.h"
#include "kalvix/comms/ui/set_telemetry_location_dlg.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "platform/win/clock.h"

#include <QGuiApplication>

#include <cmath>
#include <memory>

namespace telemetry_location_commands {
namespace {

constexpr UINT kRetryReceiverListMessage = 1776;
constexpr UINT kRetryReceiverWriteMessage = 1777;
constexpr UINT kRetryLoggerReadMessage = 1779;
constexpr UINT kRetryLoggerWriteMessage = 1780;
constexpr UINT kNoModuleMessage = 1781;
constexpr UINT kWrittenMessage = 1951;
constexpr double kDefaultBaseMegahertz = 434.04;
// In MHz like the module's spacing; the dialog shows it as 75 kHz.
constexpr double kDefaultOffsetMegahertz = 0.075;
constexpr int kReceiverWriteGapMs = 50;

bool AskAgain(UINT id, UINT icon = MB_ICONQUESTION)
{
    return AfxMessageBox(LoadCommsUiText(id), MB_YESNO | icon) == IDYES;
}

// The wait cursor for the scope.
struct SLocationWaitCursor {
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. With copying
    // deleted below, the destructor gives it on every way out of the scope.
    SLocationWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~SLocationWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    SLocationWaitCursor(const SLocationWaitCursor&) = delete;
    SLocationWaitCursor& operator=(const SLocationWaitCursor&) = delete;
};

} // namespace
} // namespace telemetry_location_commands

bool EditTransmitterLocation(QWidget* parent, CLogger* logger, CRax21& module, bool programmableAllowed)
{
    using namespace telemetry_location_commands;
    CSetTelemetryLocation dialog(parent, &module, false, programmableAllowed);
    if (dialog.DoModal() != IDOK)
        return false;
    // The write takes the address of a pointer, so a local one is passed. The dialog has already
    // changed the module by now, so giving up returns false with the new values still in the
    // caller's object.
    CRax21* edited = &module;
    while (!WriteRadioModuleLocation(&edited, logger, kTransmitterModuleAddress))
        if (!AskAgain(kRetryLoggerWriteMessage, MB_ICONSTOP))
            return false;
    AfxMessageBox(LoadCommsUiText(kWrittenMessage), MB_OK);
    return true;
}

CRax21 LocationModuleOfReceiver(const CRadioReceiver& first)
{
    using namespace telemetry_location_commands;
    // A copy, so the receiver's own record keeps what was reported.
    CRax21 module = first.GetModule();
    // Each value is tested by itself, with a small tolerance: a base of 433.5 with a spacing of 0
    // keeps its base and gets a spacing of 0.075.
    if (std::fabs(module.m_dBaseFrequency) < 1e-9)
        module.m_dBaseFrequency = kDefaultBaseMegahertz;
    if (std::fabs(module.m_dChannelSpacing) < 1e-9)
        module.m_dChannelSpacing = kDefaultOffsetMegahertz;
    return module;
}

bool EditReceiversLocation(QWidget* parent, CLogger* logger, const std::vector<CRadioReceiver>& receivers,
                           bool programmableAllowed)
{
    using namespace telemetry_location_commands;
    if (receivers.empty())
        return false;
    // One module serves them all: the first receiver's values fill the dialog, and the result goes
    // to every receiver whatever it held before.
    CRax21 module = LocationModuleOfReceiver(receivers.front());
    CSetTelemetryLocation dialog(parent, &module, true, programmableAllowed);
    if (dialog.DoModal() != IDOK)
        return false;
    CRax21* edited = &module;
    for (const CRadioReceiver& receiver : receivers) {
        bool written = false;
        do {
            // The pause comes before each attempt, the first one and the retries included.
            Sleep(kReceiverWriteGapMs);
            written = WriteRadioModuleLocation(&edited, logger, receiver.m_byIndex) != 0;
        } while (!written && AskAgain(kRetryReceiverWriteMessage));
        // With three receivers and the second given up, the first keeps the new location and the
        // third is not tried.
        if (!written)
            return false;
    }
    AfxMessageBox(LoadCommsUiText(kWrittenMessage), MB_OK);
    return true;
}

void RunTransmitterLocationCommand(QWidget* parent, CCommsManager* manager, bool programmableAllowed)
{
    using namespace telemetry_location_commands;
    if (manager == nullptr)
        return;
    std::unique_ptr<CRax21> module;
    bool read = false;
    {
        SLocationWaitCursor wait;
        for (;;) {
            // Inside the loop, so that a retry sets up the logger, the port and the transport
            // again, in this order, before it reads.
            manager->CreateLogger();
            manager->ConfigurePort();
            manager->ChooseTransport(0, 0);
            // Ownership leaves the unique_ptr for the call, which can change the raw pointer, and
            // returns with whatever pointer results. It is null on the first pass; on a retry it
            // is what the failed attempt left.
            CRax21* made = module.release();
            read = ReadTransmitterRadioModule(&made, manager->GetLogger()) != 0;
            module.reset(made);
            if (read || !AskAgain(kRetryLoggerReadMessage))
                break;
        }
    }
    if (!read)
        return;
    // A read can succeed and still yield no module. The user is told so, and the disconnect below
    // still runs.
    if (!module)
        AfxMessageBox(LoadCommsUiText(kNoModuleMessage), MB_OK);
    else
        EditTransmitterLocation(parent, manager->GetLogger(), *module, programmableAllowed);
    if (CLogger* logger = manager->GetLogger())
        logger->Disconnect();
}

void RunReceiversLocationCommand(QWidget* parent, bool programmableAllowed)
{
    using namespace telemetry_location_commands;
    std::unique_ptr<CCommsManager> manager;
    std::vector<CRadioReceiver> receivers;
    {
        SLocationWaitCursor wait;
        manager.reset(CreateReceiverCommsManager());
        // A null manager skips the loop, which leaves the list empty and the command without
        // effect.
        while (manager) {
            receivers.clear();
            // The frequencies as the receivers hold them, unchecked: one never
            // given a frequency is offered the plan's defaults to be set.
            if (ReadRadioReceiverList(manager.get(), &receivers, 1, 1) && !receivers.empty())
                break;
            // Cleared again because a failed read may have left entries: an empty list is what
            // keeps the dialog below from opening.
            receivers.clear();
            if (!AskAgain(kRetryReceiverListMessage))
                break;
        }
    }
    // A list with entries implies a manager, as the loop that fills it runs only with one.
    if (!receivers.empty())
        EditReceiversLocation(parent, manager->GetLogger(), receivers, programmableAllowed);
    // Disconnects while the manager is still alive; the unique_ptr destroys it on return.
    if (manager && manager->GetLogger())
        manager->GetLogger()->Disconnect();
}

// IDCANCEL means that there are no application services. A command the user cancelled, or whose
// write was given up, still gives IDOK.
int RunTelemetryLocationCommand(QWidget* parent, bool receivers)
{
    IAppServices* services = GetAppServices();
    if (services == nullptr)
        return IDCANCEL;
    const CGlobalOptions* options = services->GetGlobalOptions();
    // Without options the programmable group is not offered.
    const bool programmable = options != nullptr && options->GetShowROWLocation() != 0;
    if (receivers)
        RunReceiversLocationCommand(parent, programmable);
    else
        RunTransmitterLocationCommand(parent, services->GetCommsManager(), programmable);
    return IDOK;
}

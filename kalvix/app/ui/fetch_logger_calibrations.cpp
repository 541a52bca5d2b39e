/*
 * Leads from a communications manager to a filled certificate list in one pass: create the logger,
 * read its attributes, judge its type, read the certificates, disconnect. Interactive Bluetooth
 * use picks an address and waits for the device, while every other case reads the attributes
 * directly under a wait cursor. Both ways fill the same capabilities object, and the logger type
 * found there decides whether certificates are asked for. The offset wizard enters through the
 * same function with interaction switched off.
 */
#include "kalvix/app/ui/fetch_logger_calibrations.h"

#include "kalvix/comms/ui/ready_to_reset_or_download_dlg.h"

#include "kalvix/app/comms/logger_calibration_records.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/ui/comms_wait_dlg.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"

#include <QApplication>

namespace {

constexpr int kFetchBluetoothTransport = 1;


void TellFetchFailure(UINT id) { AfxMessageBox(id, MB_OK | MB_ICONEXCLAMATION); }

} // namespace

int FetchLoggerCalibrations(CCommsManager* manager, std::vector<CCalCertInfo*>& list, int interactive,
                            CGlobalOptions* options, const SFetchCalibrationsHooks& hooks)
{
    if (options == nullptr || manager == nullptr)
        return 0;
    // The logger is created and the port configured before GetLogger, whose pointer serves all the
    // steps below.
    manager->CreateLogger();
    manager->ConfigurePort();
    CLogger* logger = manager->GetLogger();
    if (logger == nullptr) {
        TellFetchFailure(kNoLoggerSetUpString);
        return 0;
    }
    const bool bluetooth = manager->ChooseTransport(0, 0) == kFetchBluetoothTransport;
    CString address;
    if (interactive && bluetooth) {
        // Several known loggers are offered; one is taken as it is.
        int number = 0;
        // A chooseDevice hook replaces the device dialog. Any result but IDOK ends the fetch
        // without a message.
        const int chosen = hooks.chooseDevice ? hooks.chooseDevice(&address)
                                              : ChooseBluetoothLogger(nullptr, address, number);
        if (chosen != IDOK)
            return 0;
        // An IDOK with no address falls back to the remembered one.
        if (address.IsEmpty())
            address = options->GetBluetoothAddress();
        if (address.IsEmpty())
            return 0;
        manager->SetDeviceName(address);
    }
    CLoggerCapabilities* capabilities = logger->GetCapabilities();
    int read = 0;
    if (interactive && bluetooth) {
        if (hooks.waitForDevice) {
            read = hooks.waitForDevice(logger, capabilities, address);
        } else {
            CCommsWaitDlg wait(nullptr, logger);
            wait.SetDeviceAddress(address);
            wait.m_pCapabilities = capabilities;
            // Cancel becomes -1, so read has three meanings: negative is cancelled and stays
            // silent, 0 is no answer and is told, anything else is success.
            read = wait.DoModal() == IDCANCEL ? -1 : wait.m_nResult;
        }
        if (read < 0)
            return 0;
    } else {
        // The wait cursor while the logger is read, gone before any message.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        read = logger->ReadAttributes(capabilities, CString());
        QApplication::restoreOverrideCursor();
    }
    if (!read) {
        logger->Disconnect();
        // Nothing was read from this logger, so the text follows the type remembered from an
        // earlier read.
        TellFetchFailure(options->GetLastLoggerType() == 19 ? kNoTICertificatesString : kNoLoggerAnswerString);
        return 0;
    }
    const CLoggerAttributes* attributes = capabilities->GetAttributes();
    const int type = attributes->GetLoggerType();
    // Remembered even if no certificates follow, since a later failed read picks its message by
    // it.
    options->SetLastLoggerType(type);
    int tis = 0;
    bool tisRead = true;
    if (HasTransducerInterfaces(type))
        tisRead = logger->GetNumberOfTIs(&tis) != 0;
    // A type with transducer interfaces needs a successful count above 0; a count of 0 ends in the
    // message at the bottom. A type without them passes on its type alone.
    if (IsVek21NewSeriesType(type) && (!HasTransducerInterfaces(type) || (tisRead && tis > 0))) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const int fetched = ReadLoggerCalibrations(manager, HasTransducerInterfaces(type) ? tis : 0, list, type,
                                                   attributes->GetFirmwareMajor(), attributes->GetFirmwareMinor());
        QApplication::restoreOverrideCursor();
        logger->Disconnect();
        if (fetched)
            return 1;
        TellFetchFailure(kNoCertificatesString);
        return 0;
    }
    logger->Disconnect();
    TellFetchFailure(type == 19 ? kNoTICertificatesString : kNoCertificatesString);
    return 0;
}

int ReadOffsetWizardCertificates(std::vector<CCalCertInfo*>& list)
{
    IAppServices* services = GetAppServices();
    if (services == nullptr)
        return 0;
    return FetchLoggerCalibrations(services->GetCommsManager(), list, 0, services->GetGlobalOptions());
}

/*
 * Tests FetchLoggerCalibrations against a simulated logger, alone and as the certificate reader of
 * the offset wizard. A setup hook puts a certificate record into the simulator according to the
 * fixture's flags, and Fetch collects the certificates and the message texts. The wizard test
 * follows a record built here byte by byte through the reading and the pages into a saved
 * correction file, which it loads to compare the numbers.
 */
#include "kalvix/app/ui/fetch_logger_calibrations.h"
#include "grid/grid.h"
#include "kalvix/comms/ui/offset/logger_measurement_offset_wizard.h"
#include "kalvix/comms/ui/offset/offset_wizard_pages.h"
#include "kalvix/comms/ui/offset/offset_wizard_probe_pages.h"
#include "kalvix/comms/ui/offset/offset_wizard_save_page.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/comms/tests/support/comms_session.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "scripts/loggersim/vek21_service.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstring>

namespace fetch_logger_calibrations_test {
namespace {

// The least record these tests read as a certificate: zeros but for the first byte, which equals
// the key 17 it is stored under.
std::string CertificateRecord()
{
    std::string record(1660, '\0');
    record[0] = 17;
    return record;
}

// Copies four bytes as they lie in memory, so the result is little-endian only on a little-endian
// machine. The value must be a 4-byte int or float, and at + 4 must not pass the end of the
// record.
void PutLe(std::string& record, std::size_t at, const void* value)
{
    std::memcpy(&record[at], value, 4);
}

// A certificate of two boards, 4 and 3 type-K probes at five set points;
// probe p reads the set point less (p + 1) / 10.
std::string TwoBoardCertificateRecord()
{
    std::string record(1660, '\0');
    record[0] = 17;
    // Fills the places of set points and readings that are not used.
    const float end = 9999.0f;
    const int counts[4] = {4, 3, 0, 0};
    for (int b = 0; b < 4; ++b) {
        // Four board blocks of 88 bytes start at 660, so the second lies at 748 and the last ends
        // at 1012, where the readings begin. Each block gets its type, its probe count and ten set
        // points.
        const std::size_t at = 660 + 88 * static_cast<std::size_t>(b);
        const int type = 2;
        PutLe(record, at, &type);
        PutLe(record, at + 4, &counts[b]);
        for (int k = 0; k < 10; ++k) {
            // The two boards in use have the set points 100 to 500, and all the other places get
            // the end value.
            const float point = b < 2 && k < 5 ? 100.0f * static_cast<float>(k + 1) : end;
            PutLe(record, at + 8 + 4 * static_cast<std::size_t>(k), &point);
        }
    }
    for (int p = 0; p < 16; ++p)
        for (int k = 0; k < 10; ++k) {
            // Probes are numbered through both boards, so p = 4 is the first one of the second
            // board. Its third reading, k = 2, is 300 - 0.5 = 299.5 and goes to 1012 + 160 + 8 =
            // 1180.
            const float reading = p < 7 && k < 5 ? 100.0f * static_cast<float>(k + 1) - 0.1f * static_cast<float>(p + 1)
                                                 : end;
            PutLe(record, 1012 + 40 * static_cast<std::size_t>(p) + 4 * static_cast<std::size_t>(k), &reading);
        }
    const int serial = 4321;
    // The last four bytes of the record. The wizard test finds this number again as the logger
    // name 004321.
    PutLe(record, 1656, &serial);
    return record;
}

// Holds the session, the options and the results of a fetch. A test sets the two flags before it
// reads the logger.
class FetchCalibrations : public ::testing::Test
{
protected:
    FetchCalibrations()
    {
        // The flags are looked at when the hook runs, so changes made in a test body still count.
        // Without a certificate the simulator is left as it is.
        CSessionTransport::s_setup = [this](loggersim::LoggerSimulator& logger) {
            if (withCertificate)
                logger.Service().CalibrationAreas()[17] = twoBoards ? TwoBoardCertificateRecord() : CertificateRecord();
        };
        session.manager.GetLogger()->SetLookForVek21First(1);
    }
    ~FetchCalibrations() override
    {
        // Certificates fetched into list are plain pointers owned by the fixture.
        for (CCalCertInfo* certificate : list)
            delete certificate;
    }
    // Fetches into list and returns the result as it is. The message box handler lives for this
    // call only, answers OK and keeps the texts.
    int Fetch(int interactive, const SFetchCalibrationsHooks& hooks = {})
    {
        kalvix::ui::CScopedMessageBoxHandler boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
            messages.push_back(request.text);
            return IDOK;
        });
        options.SetLookForVek21LoggerFirst(1);
        session.host.settings.lookForVek21First = 1;
        return FetchLoggerCalibrations(&session.manager, list, interactive, &options, hooks);
    }
    CCommsSession session;
    CGlobalOptions options;
    std::vector<CCalCertInfo*> list;
    std::vector<std::string> messages;
    bool withCertificate = true;
    bool twoBoards = false;
};

TEST_F(FetchCalibrations, TheLoggersCertificateIsReadAndTheLoggerLetGo)
{
    EXPECT_EQ(Fetch(0), 1);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(messages.empty());
    // The fetch leaves the type of the logger it met in the options.
    EXPECT_EQ(options.GetLastLoggerType(), 16);
    EXPECT_EQ(session.manager.GetLogger()->IsConnected(), 0);
}

TEST_F(FetchCalibrations, ALoggerWithoutCertificatesIsTold)
{
    withCertificate = false;
    EXPECT_EQ(Fetch(0), 0);
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(session.manager.GetLogger()->IsConnected(), 0);
}

TEST_F(FetchCalibrations, OverBluetoothTheUserPicksAndWaitsUnlessNotInteractive)
{
    session.host.settings.enableBluetooth = 1;
    session.host.settings.connectionMethod = 1;
    session.host.settings.bluetoothAddress = "00:11:22";
    session.host.settings.alwaysOverrideWithUsb = 0;
    int choices = 0;
    int waits = 0;
    SFetchCalibrationsHooks hooks;
    // Cancelling the choice must end the fetch before the wait, so waits stays 0.
    hooks.chooseDevice = [&](CString*) {
        ++choices;
        return IDCANCEL;
    };
    hooks.waitForDevice = [&](CLogger*, CLoggerCapabilities*, const CString&) {
        ++waits;
        return -1;
    };
    EXPECT_EQ(Fetch(1, hooks), 0);
    EXPECT_EQ(choices, 1);
    EXPECT_EQ(waits, 0);
    EXPECT_TRUE(messages.empty()) << "a cancelled choice ends silently";
    // Now the choice succeeds and the wait is cancelled with -1. This hook no longer counts, so
    // the single wait belongs to the second fetch.
    hooks.chooseDevice = [&](CString* address) {
        *address = "00:11:22";
        return IDOK;
    };
    EXPECT_EQ(Fetch(1, hooks), 0);
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(messages.empty()) << "a cancelled wait ends silently";
}

// The offset wizard reading the logger: the readings of the correction it
// saves are the certificate's.
TEST_F(FetchCalibrations, TheOffsetWizardSavesTheLoggersCertificateReadings)
{
    twoBoards = true;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    options.SetVekfileDir(CString(folder.path().toStdString().c_str()));
    options.SetLastLoggerType(25);
    // Units and services are declared before the wizard and so outlive it.
    CUnitsFormatter units;
    CFakeAppServices services;
    services.options = &options;
    services.unitsFormatter = &units;
    CLoggerMeasurementOffsetWizard wizard(nullptr, nullptr, CString(), 0);
    // Next on page 3 calls this reader. It needs its own message box handler because it does not
    // go through Fetch. The certificates go into the wizard's vector and not into list, so the
    // fixture does not delete them.
    wizard.SetCertificateReader([this](std::vector<CCalCertInfo*>& certificates) {
        kalvix::ui::CScopedMessageBoxHandler boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
            messages.push_back(request.text);
            return IDOK;
        });
        options.SetLookForVek21LoggerFirst(1);
        session.host.settings.lookForVek21First = 1;
        return FetchLoggerCalibrations(&session.manager, certificates, 0, &options);
    });
    // The pages and their controls have to exist before the test reaches for the radio button.
    wizard.EnsureInitialised();
    wizard.show();
    QApplication::processEvents();
    auto shown = [&wizard] { return wizard.GetPageNumber(wizard.GetShownPage()); };
    auto* source = static_cast<CLoggerMeasurementOffsetWizardCreateOrDownload*>(wizard.GetPage(0));
    source->GetDlgItemAs<QRadioButton>(CLoggerMeasurementOffsetWizardCreateOrDownload::IDC_FROM_LOGGER)
        ->setChecked(true);
    wizard.OnNext();
    ASSERT_EQ(shown(), 3);
    wizard.OnNext();   // reads the logger
    // If the reading failed, the first message box text is printed with the failure.
    ASSERT_EQ(shown(), 4) << (messages.empty() ? std::string() : messages[0]);
    EXPECT_EQ(wizard.m_nProbeCount, 7);
    // One group per board: each board's readings in turn, then saving.
    for (int expected : {2, 7, 2, 7, 2, 9}) {
        wizard.OnNext();
        ASSERT_EQ(shown(), expected);
    }
    // GetPage counts from 0, so this is the page that shows as number 9.
    auto* save = static_cast<CLoggerMeasurementWizardSave*>(wizard.GetPage(8));
    save->GetDlgItemAs<QLineEdit>(CLoggerMeasurementWizardSave::IDC_NAME)->setText(QStringLiteral("logger4321"));
    wizard.OnFinish();
    ASSERT_EQ(wizard.GetEndCode(), IDOK);

    CMeasurementCorrection saved;
    // The typed name becomes the file name, with .lcf added, in the folder set in the options.
    ASSERT_EQ(LoadMeasurementCorrection(&saved, CString((folder.path().toStdString() + "/logger4321.lcf").c_str()), 0), 1);
    ASSERT_EQ(saved.GetCorrectionProbesCount(), 7);
    EXPECT_EQ(std::string(saved.GetCorrectionProbes(0)->m_strLoggerName.GetString()), "004321");
    for (int p = 0; p < 7; ++p)
        for (int k = 0; k < 5; ++k) {
            const CMeasurementCorrectionSetPoint* point = saved.GetCorrectionProbes(p)->GetSetPoint(k);
            ASSERT_NE(point, nullptr);
            EXPECT_FLOAT_EQ(static_cast<float>(point->m_dReference), 100.0f * static_cast<float>(k + 1));
            // The last probe, p = 6, must read 499.3 at the set point 500.
            EXPECT_FLOAT_EQ(static_cast<float>(point->m_dFirstReading),
                            100.0f * static_cast<float>(k + 1) - 0.1f * static_cast<float>(p + 1));
        }
}

} // namespace
} // namespace fetch_logger_calibrations_test

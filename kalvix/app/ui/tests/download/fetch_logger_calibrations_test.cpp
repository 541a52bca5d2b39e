/*
 * Runs FetchLoggerCalibrations and the windows that use it against a simulated logger. The
 * fixture's setup hook fills the simulator from a few flags, so a test picks the logger's contents
 * by setting them before it reads. Fetch then collects the certificates in list and the message
 * texts in messages, while ReadCertificatesInTheOffsetWizard drives the offset wizard up to the
 * page that follows the reading. The wizard tests go on to save correction files into a temporary
 * folder and load them again, to compare their numbers with those put into the certificate record.
 */
#include "kalvix/app/ui/fetch_logger_calibrations.h"
#include "kalvix/app/ui/tests/certificate_records.h"
#include "grid/grid.h"
#include "kalvix/comms/ui/offset/logger_measurement_offset_wizard.h"
#include "kalvix/comms/ui/offset/offset_wizard_pages.h"
#include "kalvix/comms/ui/offset/offset_wizard_probe_pages.h"
#include "kalvix/comms/ui/offset/offset_wizard_save_page.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/comms/tests/support/comms_session.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/ui/settings/print_calibration_cert_dlg.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "scripts/loggersim/vek21_service.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace fetch_logger_calibrations_test {
namespace {

using certificate_records::BoardsCertificateRecord;
using certificate_records::PutLe;

std::string CertificateRecord()
{
    // Apart from its first byte the record is zero. That byte repeats the 17 under which the setup
    // hook stores the record in CalibrationAreas().
    std::string record(1660, '\0');
    record[0] = 17;
    return record;
}

std::string TwoBoardCertificateRecord()
{
    // The arguments are the probe count of each board, the serial number and the amount taken off
    // every reading. The saved file shows them again as 7 probes, the logger name 004321 and a
    // drop of 0.
    return BoardsCertificateRecord({4, 3}, 4321, 0.0f);
}

// Reads a saved correction and compares its readings with those of
// BoardsCertificateRecord.
void ExpectCertificateReadings(const std::string& path, int probes, const char* loggerName, float drop)
{
    CMeasurementCorrection saved;
    ASSERT_EQ(LoadMeasurementCorrection(&saved, CString(path.c_str()), 0), 1) << path;
    // The count is asserted before a probe is fetched by index. A fatal failure leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(saved.GetCorrectionProbesCount(), probes) << path;
    EXPECT_EQ(std::string(saved.GetCorrectionProbes(0)->m_strLoggerName.GetString()), loggerName);
    for (int p = 0; p < probes; ++p)
        for (int k = 0; k < 5; ++k) {
            // Probes are counted from 0 within one file, across its boards. With p = 2, k = 1 and
            // a drop of 0.5 the reference is 200 and the reading 200 - 0.3 - 0.5 = 199.2.
            const CMeasurementCorrectionSetPoint* point = saved.GetCorrectionProbes(p)->GetSetPoint(k);
            ASSERT_NE(point, nullptr);
            EXPECT_FLOAT_EQ(static_cast<float>(point->m_dReference), 100.0f * static_cast<float>(k + 1));
            EXPECT_FLOAT_EQ(static_cast<float>(point->m_dFirstReading),
                            100.0f * static_cast<float>(k + 1) - 0.1f * static_cast<float>(p + 1) - drop)
                << path << " probe " << p + 1;
        }
}

// Shares one simulated session, the options and the lists of results among the tests. The flags
// further down choose what the logger holds.
class FetchCalibrations : public ::testing::Test
{
protected:
    FetchCalibrations()
    {
        // The hook captures the fixture and looks at the flags when it runs, not here, so a test
        // body can still change them before the logger is read. A test that needs another logger
        // assigns its own function to s_setup.
        CSessionTransport::s_setup = [this](loggersim::LoggerSimulator& logger) {
            // tiCertificates is looked at first, so with it set the other two flags have no
            // effect.
            if (tiCertificates) {
                // A logger of two thermocouple interfaces, one certificate each.
                logger.Events().SetLoggerType(23);
                logger.Service().SetTICount(2);
                for (int ti = 0; ti < 2; ++ti) {
                    // Interface 0 gets 4 probes, serial 1001 and no drop. Interface 1 gets 3
                    // probes, serial 1002 and a drop of 0.5. As all three differ, a mix-up of the
                    // two certificates shows in the saved files.
                    std::string record = BoardsCertificateRecord({4 - ti}, 1001 + ti, 0.5f * static_cast<float>(ti));
                    const int version = 2;
                    const int size = 1660;
                    PutLe(record, 4, &version);
                    PutLe(record, 12, &size);
                    record[22] = static_cast<char>(ti + 1);  // two certificates, not one pair
                    // The key pairs the interface's index, counted from 0, with table 3, so each
                    // interface keeps its own record.
                    logger.Service().TITables()[{ti, 3}] = record;
                }
            } else if (withCertificate) {
                logger.Service().CalibrationAreas()[17] = twoBoards ? TwoBoardCertificateRecord() : CertificateRecord();
            } else {
                // Erased rather than left alone, so that the logger has no record here whatever
                // the simulator starts with.
                logger.Service().CalibrationAreas().erase(17);
            }
        };
        session.manager.GetLogger()->SetLookForVek21First(1);
    }
    ~FetchCalibrations() override
    {
        // The list holds plain pointers, and what a fetch leaves in it belongs to the fixture.
        for (CCalCertInfo* certificate : list)
            delete certificate;
    }
    // Runs one fetch into list and returns its result unchanged. Message boxes are answered with
    // OK and their texts appended to messages, so a test that fetches repeatedly has to clear
    // messages itself if it wants those of one run.
    int Fetch(int interactive, const SFetchCalibrationsHooks& hooks = {})
    {
        kalvix::ui::CScopedMessageBoxHandler boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
            messages.push_back(request.text);
            return IDOK;
        });
        // The same preference is set in the options and in the session host's settings, as the
        // constructor did on the logger, so that the three agree.
        options.SetLookForVek21LoggerFirst(1);
        session.host.settings.lookForVek21First = 1;
        return FetchLoggerCalibrations(&session.manager, list, interactive, &options, hooks);
    }
    CCommsSession session;
    CGlobalOptions options;
    std::vector<CCalCertInfo*> list;
    std::vector<std::string> messages;
    // The offset wizard, shown with its certificates read from the logger:
    // on the page after the connect-lead page.
    std::unique_ptr<CLoggerMeasurementOffsetWizard> ReadCertificatesInTheOffsetWizard(const QTemporaryDir& folder)
    {
        // The wizard's files go to the test's temporary folder, which must therefore outlive the
        // wizard.
        options.SetVekfileDir(CString(folder.path().toStdString().c_str()));
        options.SetLastLoggerType(25);
        // ReadOffsetWizardCertificates is given only the list to fill. The options and the comms
        // manager have to reach it through these services, so they are set before the wizard
        // reads.
        services.options = &options;
        services.unitsFormatter = &units;
        services.commsManager = &session.manager;
        options.SetLookForVek21LoggerFirst(1);
        session.host.settings.lookForVek21First = 1;
        // The wizard reads as the program has it read.
        auto wizard = std::make_unique<CLoggerMeasurementOffsetWizard>(nullptr, nullptr, CString(), 0);
        wizard->SetCertificateReader(ReadOffsetWizardCertificates);
        // This handler lasts until the method returns. Messages() therefore tells of the wizard's
        // start and its reading, not of the pages a test walks through later.
        kalvix::ui::CScopedMessageBoxHandler boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
            messages.push_back(request.text);
            return IDOK;
        });
        wizard->EnsureInitialised();
        wizard->show();
        QApplication::processEvents();
        auto* source = static_cast<CLoggerMeasurementOffsetWizardCreateOrDownload*>(wizard->GetPage(0));
        source->GetDlgItemAs<QRadioButton>(CLoggerMeasurementOffsetWizardCreateOrDownload::IDC_FROM_LOGGER)
            ->setChecked(true);
        wizard->OnNext();
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. Callers assert the page reached after the reading.
        EXPECT_EQ(Shown(*wizard), 3);
        wizard->OnNext();  // reads the logger
        return wizard;
    }
    // Numbers count from 1 while GetPage counts from 0, so the save page is GetPage(8) and is
    // shown as 9.
    static int Shown(CLoggerMeasurementOffsetWizard& wizard) { return wizard.GetPageNumber(wizard.GetShownPage()); }
    // Joins the collected texts, one per line, for the output of a failed assertion.
    std::string Messages() const
    {
        std::string all;
        for (const std::string& text : messages)
            all += text + "\n";
        return all;
    }
    bool withCertificate = true;
    // Counts only while withCertificate is set and tiCertificates is not.
    bool twoBoards = false;
    bool tiCertificates = false;
    CUnitsFormatter units;
    // Declared last and so destroyed first, before the units, options and session it points to.
    CFakeAppServices services;
};

TEST_F(FetchCalibrations, TheLoggersCertificateIsReadAndTheLoggerLetGo)
{
    EXPECT_EQ(Fetch(0), 1);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(messages.empty());
    // The fetch records the type of the logger it met. The hook sets no type for this case, so 16
    // is what the simulator reports by itself.
    EXPECT_EQ(options.GetLastLoggerType(), 16);
    EXPECT_EQ(session.manager.GetLogger()->IsConnected(), 0);
}

TEST_F(FetchCalibrations, ALoggerWithoutCertificatesIsTold)
{
    withCertificate = false;
    EXPECT_EQ(Fetch(0), 0);
    EXPECT_TRUE(list.empty());
    // Only the number of messages is checked here, not the wording.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(session.manager.GetLogger()->IsConnected(), 0);
}

// A logger whose type reports how many certificates it holds but reports
// none, or a type that keeps none: told by the logger type, nothing read,
// the logger let go.
TEST_F(FetchCalibrations, ALoggerReportingNoCertificatesIsToldByItsType)
{
    struct Case
    {
        int type;
        int interfaces;
        const char* told;
    };
    // Short replacement texts let the test tell by the message alone which of the three strings
    // was chosen.
    CScopedStringTable strings({{kNoTICertificatesString, "no interface"}, {kNoCertificatesString, "none read"},
                                {kNoLoggerAnswerString, "no answer"}});
    withCertificate = false;
    // Type 19 with no interfaces gets the interface message, while type 23 with none gets the
    // general one. Type 21 gets the general one too, although two interfaces are set, since its
    // tables are cleared.
    for (const Case& c : {Case{19, 0, "no interface"}, Case{23, 0, "none read"}, Case{21, 2, "none read"}}) {
        CSessionTransport::s_setup = [&c](loggersim::LoggerSimulator& logger) {
            logger.Events().SetLoggerType(c.type);
            logger.Service().SetTICount(c.interfaces);
            logger.Service().CalibrationAreas().erase(17);
            logger.Service().TITables().clear();
        };
        messages.clear();
        EXPECT_EQ(Fetch(0), 0) << c.type;
        EXPECT_TRUE(list.empty()) << c.type;
        // Comparing the whole vector also proves that no second message followed.
        EXPECT_EQ(messages, std::vector<std::string>{c.told}) << c.type;
        // The type is recorded even though nothing was read.
        EXPECT_EQ(options.GetLastLoggerType(), c.type);
        EXPECT_EQ(session.manager.GetLogger()->IsConnected(), 0) << c.type;
    }
}

// The certificate print dialog reading a type-19 logger that reports no
// certificates: it says so, stays open with nothing to print, and Cancel
// puts the job's report type back.
TEST_F(FetchCalibrations, TheCertificateDialogPrintsNothingFromALoggerReportingNone)
{
    CScopedStringTable strings({{kNoTICertificatesString, "no interface"}});
    withCertificate = false;
    CSessionTransport::s_setup = [](loggersim::LoggerSimulator& logger) {
        logger.Events().SetLoggerType(19);
        logger.Service().SetTICount(0);
    };
    CPrintOptions settings;
    settings.ReportType = 3;
    options.SetLastLoggerType(19);
    // The dialog's reader fetches into the fixture's list and then swaps, so the certificates pass
    // to the dialog's vector and are not deleted by the fixture as well. A fetch result of 0
    // becomes false, which tells the dialog that nothing was read.
    CPrintCalibrationCertDlg dialog(nullptr, &settings, &options, nullptr, [this](std::vector<CCalCertInfo*>& read) {
        const int fetched = Fetch(0);
        read.swap(list);
        return fetched != 0;
    });
    // The handlers are called directly without a modal loop, so the end code can be looked at
    // between the steps. It stays 0 until the dialog is ended.
    dialog.OnInitDialog();
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), 0) << "the dialog stays open";
    EXPECT_EQ(messages, std::vector<std::string>{"no interface"});
    EXPECT_EQ(settings.GetCalibrationCertificateCount(), 0);
    EXPECT_FALSE(dialog.IsBusy());
    EXPECT_TRUE(dialog.GetDlgItem(IDCANCEL)->isEnabled());
    dialog.OnCancel();
    EXPECT_EQ(dialog.GetEndCode(), IDCANCEL);
    EXPECT_EQ(settings.JobReportType, 3);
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
    // The first fetch cancels at the choice of device, so the wait must not be reached.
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
    // The second fetch gets past the choice, and the wait ends it with -1. This hook does not
    // count, so choices stays at 1 from the first fetch.
    hooks.chooseDevice = [&](CString* address) {
        *address = "00:11:22";
        return IDOK;
    };
    EXPECT_EQ(Fetch(1, hooks), 0);
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(messages.empty()) << "a cancelled wait ends silently";
}

// Over Bluetooth the offset wizard's reading asks for no device and opens
// no wait dialog of its own: the wizard is the only window.
TEST_F(FetchCalibrations, TheOffsetWizardReadsOverBluetoothWithoutAChooserOrAWaitDialog)
{
    session.host.settings.enableBluetooth = 1;
    session.host.settings.connectionMethod = 1;
    session.host.settings.bluetoothAddress = "00:11:22";
    session.host.settings.alwaysOverrideWithUsb = 0;
    options.SetBluetoothAddress("00:11:22");
    std::vector<UINT> opened;
    // Any modal dialog would be noted by its template and cancelled at once, so an unwanted one
    // fails the check below instead of blocking the test.
    kalvix::ui::CScopedModalLoopHandler dialogs([&opened](QDialog& shown) {
        if (auto* dialog = dynamic_cast<CDialog*>(&shown))
            opened.push_back(dialog->GetTemplateId());
        return IDCANCEL;
    });
    services.commsManager = &session.manager;
    services.options = &options;
    std::vector<CCalCertInfo*> read;
    kalvix::ui::CScopedMessageBoxHandler boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    });
    // The result is not looked at, as this test is about the windows opened. Certificates that
    // were read belong to the test and are deleted next.
    ReadOffsetWizardCertificates(read);
    for (CCalCertInfo* certificate : read)
        delete certificate;
    EXPECT_TRUE(opened.empty()) << "dialog " << (opened.empty() ? 0u : opened.front());
}

// The offset wizard reading the logger: the readings of the correction it
// saves are the certificate's.
TEST_F(FetchCalibrations, TheOffsetWizardSavesTheLoggersCertificateReadings)
{
    twoBoards = true;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::unique_ptr<CLoggerMeasurementOffsetWizard> started = ReadCertificatesInTheOffsetWizard(folder);
    CLoggerMeasurementOffsetWizard& wizard = *started;
    auto shown = [&wizard] { return Shown(wizard); };
    ASSERT_EQ(shown(), 4) << Messages();
    // 4 probes on the first board and 3 on the second.
    EXPECT_EQ(wizard.m_nProbeCount, 7);
    // One group per board: each board's readings in turn, then saving.
    for (int expected : {2, 7, 2, 7, 2, 9}) {
        wizard.OnNext();
        ASSERT_EQ(shown(), expected);
    }
    auto* save = static_cast<CLoggerMeasurementWizardSave*>(wizard.GetPage(8));
    save->GetDlgItemAs<QLineEdit>(CLoggerMeasurementWizardSave::IDC_NAME)->setText(QStringLiteral("logger4321"));
    wizard.OnFinish();
    ASSERT_EQ(wizard.GetEndCode(), IDOK);

    ExpectCertificateReadings(folder.path().toStdString() + "/logger4321.lcf", 7, "004321", 0.0f);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1) << "one certificate, one file";
}

// A logger holding two certificates: the wizard saves one correction file
// per certificate, each with that certificate's readings.
TEST_F(FetchCalibrations, TheOffsetWizardSavesOneFilePerCertificateOfTheLogger)
{
    tiCertificates = true;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::unique_ptr<CLoggerMeasurementOffsetWizard> started = ReadCertificatesInTheOffsetWizard(folder);
    CLoggerMeasurementOffsetWizard& wizard = *started;
    // With two certificates the reading leads from page 3 straight to page 8, where a single one
    // leads to page 4.
    ASSERT_EQ(Shown(wizard), 8) << Messages();
    ASSERT_EQ(wizard.GetCorrectionCount(), 2);
    auto* save = static_cast<CLoggerMeasurementWizardSave*>(wizard.GetPage(8));
    // Each certificate passes through pages 8 and 9, with the same save page object used for both
    // names. Next after the first name returns to page 8 for the second, and Finish ends the
    // wizard.
    for (const char* name : {"ti1", "ti2"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Shown(wizard), 8);
        wizard.OnNext();
        ASSERT_EQ(Shown(wizard), 9);
        save->GetDlgItemAs<QLineEdit>(CLoggerMeasurementWizardSave::IDC_NAME)->setText(QString::fromLatin1(name));
        if (std::string(name) == "ti1")
            wizard.OnNext();
        else
            wizard.OnFinish();
    }
    ASSERT_EQ(wizard.GetEndCode(), IDOK) << Messages();
    EXPECT_TRUE(messages.empty()) << Messages();
    // Serial 1001 becomes the name 001001, padded to six digits. The first reading is 99.9 in ti1
    // and 100 - 0.1 - 0.5 = 99.4 in ti2, so exchanged files would fail.
    ExpectCertificateReadings(folder.path().toStdString() + "/ti1.lcf", 4, "001001", 0.0f);
    ExpectCertificateReadings(folder.path().toStdString() + "/ti2.lcf", 3, "001002", 0.5f);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

} // namespace
} // namespace fetch_logger_calibrations_test

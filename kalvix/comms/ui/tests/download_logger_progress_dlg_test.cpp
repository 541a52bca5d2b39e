#include "kalvix/foundation/tests/english_texts.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/bluetooth/bluetooth_device.h"
#include "kalvix/comms/layer/comms_layer.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/comms/ui/comms_animation.h"
#include "kalvix/comms/ui/download_run_services.h"
#include "kalvix/comms/ui/retry_dlg.h"
#include "kalvix/comms/tests/support/comms_session.h"
#include "kalvix/comms/tests/support/refused_serial_port.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "kalvix/options/global_options.h"
#include "platform/afx/datetime.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QPushButton>

namespace download_logger_progress_dlg_test {
namespace {

struct SApplication {
    SApplication() { kalvix::ui::test::App(); }
};

class DownloadDialog : public ::testing::Test
{
protected:
    DownloadDialog()
    {
        services.options = &options;
        SetDownloadExtrasCopier([this](const SDownloadedRun& downloaded) {
            copied.push_back(downloaded);
            return copierWarning;
        });
    }
    ~DownloadDialog() override { SetDownloadExtrasCopier(nullptr); }

    // Runs the action once, on the first record of the download; the
    // handler's id.
    static int OnTheFirstRecord(CCommsManager& manager, std::function<void(CLogger*)> action)
    {
        auto done = std::make_shared<bool>(false);
        return manager.RegisterEventHandler(kCommsEventDataRecord, [done, action](const SCommsManagerEvent& e) {
            if (!*done) {
                *done = true;
                action(e.logger);
            }
            return 1;
        });
    }
    // The logger reports the communications error once, on the first record
    // of the download.
    static void FailTheFirstRecord(CCommsManager& manager, int code)
    {
        OnTheFirstRecord(manager, [code](CLogger* logger) { logger->ReportCommsError(code); });
    }

    // Runs the dialog: its events until it ends, calling step between
    // rounds (at most three seconds).
    int Run(CDownloadLoggerProgressDlg& dialog, const std::function<void()>& step = nullptr)
    {
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& shown) {
            shown.show();
            QElapsedTimer timer;
            timer.start();
            while (dialog.GetEndCode() == 0 && timer.elapsed() < 3000) {
                QApplication::processEvents(QEventLoop::AllEvents, 20);
                if (step)
                    step();
            }
            return dialog.GetEndCode();
        });
        return static_cast<int>(dialog.DoModal());
    }

    // What the retry panel showed when a download ended on it.
    struct SRetrySeen
    {
        bool seen = false;
        CString firstLine;
        int error = 0;
    };
    // Runs the dialog, clicking Retry the first time its retry panel shows
    // at the end of a download.
    int RunRetryingOnce(CDownloadLoggerProgressDlg& dialog, SRetrySeen& retry)
    {
        return Run(dialog, [&] {
            CRetryDlg* panel = dialog.GetRetryPanel();
            if (!retry.seen && panel != nullptr && panel->isVisibleTo(&dialog) && dialog.GetDownloadState() == 2) {
                retry.seen = true;
                retry.firstLine = panel->GetLineText(0);
                retry.error = dialog.GetLastError();
                panel->GetRetryButton()->click();
            }
        });
    }

    SApplication application;
    CCommsSession session;
    CGlobalOptions options;
    CFakeAppServices services;
    CVekfile run;
    std::vector<SDownloadedRun> copied;
    CString copierWarning;
};

TEST_F(DownloadDialog, ADownloadClosesWithIdokAndShows99UntilTheEnd)
{
    ASSERT_TRUE(session.Connect(nullptr));
    CDownloadLoggerProgressDlg dialog(nullptr, &session.manager);
    int highestDuring = 0;
    int records = 0;
    // Registered before the dialog's own handlers: sees what it showed for
    // the record before.
    session.manager.RegisterEventHandler(kCommsEventDataRecord, [&](const SCommsManagerEvent&) {
        ++records;
        highestDuring = std::max(highestDuring, dialog.GetShownPercent());
        return 1;
    });
    dialog.SetOutputVekfile(&run);
    dialog.SetAutoClose(1);
    dialog.SetRunIndex(1);
    EXPECT_EQ(Run(dialog), IDOK);
    EXPECT_GT(records, 1);
    EXPECT_LE(highestDuring, 99);
    EXPECT_EQ(dialog.GetShownPercent(), 100);
    // The strip's band between computer and logger ends drawn whole: a band
    // stopped part-way read as a progress bar stuck near its start.
    CCommsAnimation* animation = dialog.GetAnimation();
    ASSERT_NE(animation, nullptr);
    EXPECT_FALSE(animation->IsAnimating());
    const QImage strip = animation->grab().toImage();
    const QRect band = animation->GetBand()->geometry();
    const int row = band.center().y();
    int filled = 0;
    for (int x = band.left(); x <= band.right(); ++x)
        if (strip.pixelColor(x, row) == QColor(30, 45, 255))
            ++filled;
    EXPECT_EQ(filled, band.width());
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0].run, &run);
    EXPECT_EQ(copied[0].loggerType, 16);
    EXPECT_EQ(options.GetLastLoggerType(), 16);
    const CLoggerAttributes* attributes = session.manager.GetLogger()->GetCapabilities()->GetAttributes();
    EXPECT_FALSE(attributes->GetIdentityString(0).IsEmpty());
    EXPECT_EQ(options.GetLastLoggerID(), attributes->GetIdentityString(0));
    EXPECT_EQ(options.GetDefaultNumberOfProbes(), attributes->GetProbeCount());
    EXPECT_EQ(session.manager.GetLogger()->IsConnected(), 0);
}

// The run's status word, as the logger's events fill it during the
// download, says when the logger ended the run; a warning shown before it
// (the logger's warning flag) is more important and stays.
TEST_F(DownloadDialog, TheLoggerEndingTheRunIsShownFromTheRunsStatusWord)
{
    CScopedStringTable texts({{1371, "The run was ended by the logger."}, {2674, "The run may be incomplete."}});
    kalvix::testing::ScopedStringLoader loader;
    const struct {
        const char* name;
        unsigned short word;
        bool warnFirst;
        const char* shown;
    } cases[] = {
        {"ended by the logger", 0x100, false, "The run was ended by the logger."},
        {"other bits beside it", 0x1101, false, "The run was ended by the logger."},
        {"not ended by the logger", 0x1001, false, ""},
        {"the warning flag came first", 0x100, true, "The run may be incomplete."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(session.Connect(nullptr));
        CVekfile target;
        CDownloadLoggerProgressDlg dialog(nullptr, &session.manager);
        const int fill = OnTheFirstRecord(session.manager, [&](CLogger* logger) {
            target.SetStatusWord(c.word);
            if (c.warnFirst)
                logger->ReportLoggerAlarm(0);
        });
        dialog.SetOutputVekfile(&target);
        dialog.SetAutoClose(1);
        dialog.SetRunIndex(1);
        EXPECT_EQ(Run(dialog), IDOK);
        session.manager.RemoveEventHandler(fill);
        EXPECT_EQ(dialog.GetStatusText(), CString(c.shown));
    }
}

TEST_F(DownloadDialog, Code1000WarnsMarksTheRunAndTheDownloadGoesOn)
{
    ASSERT_TRUE(session.Connect(nullptr));
    CDownloadLoggerProgressDlg dialog(nullptr, &session.manager);
    FailTheFirstRecord(session.manager, 1000);
    dialog.SetOutputVekfile(&run);
    dialog.SetAutoClose(1);
    dialog.SetRunIndex(1);
    EXPECT_EQ(Run(dialog), IDOK);
    EXPECT_EQ(dialog.GetLastError(), 1000);
    EXPECT_TRUE(run.IsRunFlagSet(3));
    EXPECT_FALSE(dialog.GetRetryPanel()->isVisibleTo(&dialog));
}

// A failed download shows its error's text, and Retry reads the run; one
// that ends unread without an error of its own (here the logger is stopped
// from outside the dialog) shows that it did not finish; the user's own
// cancel ends the dialog quietly.
TEST_F(DownloadDialog, AFailedDownloadShowsItsTextFirstAndRetryStartsAfresh)
{
    enum class EDuring { reportCode3, stopLogger, userCancels };
    struct SCase
    {
        EDuring during;
        int error;   // 0: no retry panel, the dialog cancelled
    };
    const SCase cases[] = {{EDuring::reportCode3, 3}, {EDuring::stopLogger, kLayerEndDownload},
                           {EDuring::userCancels, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.during));
        copied.clear();
        CCommsSession own;
        ASSERT_TRUE(own.Connect(nullptr));
        CDownloadLoggerProgressDlg dialog(nullptr, &own.manager);
        int records = 0;
        own.manager.RegisterEventHandler(kCommsEventDataRecord, [&](const SCommsManagerEvent& e) {
            if (++records != 2)
                return 1;
            switch (c.during) {
            case EDuring::reportCode3: e.logger->ReportCommsError(3); break;
            case EDuring::stopLogger: e.logger->Abort(); break;
            case EDuring::userCancels: dialog.CancelDownload(); break;
            }
            return 1;
        });
        dialog.SetOutputVekfile(&run);
        dialog.SetAutoClose(1);
        dialog.SetRunIndex(1);
        SRetrySeen retry;
        const int result = RunRetryingOnce(dialog, retry);
        if (c.error == 0) {
            EXPECT_FALSE(retry.seen);
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_TRUE(copied.empty());
            continue;
        }
        EXPECT_TRUE(retry.seen);
        EXPECT_EQ(retry.error, c.error);
        EXPECT_EQ(retry.firstLine, CString(GetCommsErrorText(c.error).c_str()));
        EXPECT_EQ(result, IDOK) << "the retry downloads again";
        EXPECT_EQ(copied.size(), 1u);
    }
}

// A missing or busy port (codes 14 and 15) shows the message alone near the
// top; another failure shows the message with the advice where the
// animation was. Either way the dialog is fitted round the panel.
TEST_F(DownloadDialog, TheRetryPanelsTwoLayouts)
{
    struct SCase
    {
        int code;
        bool large;
    };
    for (const SCase& c : {SCase{3, false}, SCase{14, true}, SCase{15, true}}) {
        SCOPED_TRACE(c.code);
        CCommsSession fresh;
        ASSERT_TRUE(fresh.Connect(nullptr));
        CDownloadLoggerProgressDlg dialog(nullptr, &fresh.manager);
        FailTheFirstRecord(fresh.manager, c.code);
        dialog.SetOutputVekfile(&run);
        bool checked = false;
        Run(dialog, [&] {
            CRetryDlg* panel = dialog.GetRetryPanel();
            if (checked || panel == nullptr || !panel->isVisibleTo(&dialog) || dialog.GetDownloadState() != 2)
                return;
            checked = true;
            EXPECT_TRUE(panel->IsLineShown(0));
            EXPECT_EQ(panel->IsLineShown(1), !c.large) << "the advice only in the small layout";
            EXPECT_EQ(panel->GetLineText(1), CString()) << "advice texts come from the string table";
            const QPushButton* retry = panel->GetRetryButton();
            EXPECT_TRUE(retry->isVisibleTo(panel));
            if (c.large) {
                EXPECT_EQ(panel->y(), 10);
                EXPECT_EQ(dialog.height(), panel->y() + retry->y() + retry->height() + 17);
            } else {
                EXPECT_GE(dialog.height(), panel->y() + panel->height());
                EXPECT_LT(panel->height(), 240 + 500) << "laid out to its lines";
            }
            EXPECT_FALSE(dialog.GetCancelButton()->isVisibleTo(&dialog)) << "the panel's Cancel gives up";
            SendMessage(&dialog, WM_USER + kRetryPromptCancelOffset, 0, 0);
        });
        EXPECT_TRUE(checked);
        EXPECT_EQ(dialog.GetEndCode(), IDCANCEL);
    }
}

// Logger > Download on a serial port this user may not open: the panel says
// why, with the group that owns the port and how to join it, not that the
// logger did not answer.
TEST_F(DownloadDialog, ASerialPortRefusedToTheUserSaysHowToJoinItsGroup)
{
    CScopedRefusedSerialPort refused(57);
    CFakeCommsHost host;
    host.settings.port = 57;
    host.settings.connectionMethod = 2;
    CCommsManager manager(0, &host);
    manager.ConfigurePort();
    CDownloadLoggerProgressDlg dialog(nullptr, &manager);
    dialog.SetOutputVekfile(&run);
    CString told;
    Run(dialog, [&] {
        CRetryDlg* panel = dialog.GetRetryPanel();
        if (!told.IsEmpty() || panel == nullptr || !panel->isVisibleTo(&dialog) || dialog.GetDownloadState() != 2)
            return;
        told = panel->GetLineText(0);
        SendMessage(&dialog, WM_USER + kRetryPromptCancelOffset, 0, 0);
    });
    EXPECT_EQ(told, CString(refused.Advice().c_str()));
    EXPECT_NE(told.Find("usermod -aG"), -1) << told.GetString();
    EXPECT_EQ(dialog.GetEndCode(), IDCANCEL);
}

// After Retry the dialog alone is laid out by its controls again: the
// finished download shows its picture above its whole result, whichever
// layout the retry panel had fitted the dialog to.
TEST_F(DownloadDialog, AfterRetryThePictureStaysAboveTheWholeResult)
{
    for (const int code : {3, 14}) {
        SCOPED_TRACE(code);
        CCommsSession fresh;
        ASSERT_TRUE(fresh.Connect(nullptr));
        CDownloadLoggerProgressDlg dialog(nullptr, &fresh.manager);
        FailTheFirstRecord(fresh.manager, code);
        dialog.SetOutputVekfile(&run);
        bool retried = false;
        bool checked = false;
        Run(dialog, [&] {
            CRetryDlg* panel = dialog.GetRetryPanel();
            if (!retried && panel != nullptr && panel->isVisibleTo(&dialog) && dialog.GetDownloadState() == 2) {
                retried = true;
                panel->GetRetryButton()->click();
                return;
            }
            QWidget* result = dialog.GetDlgItem(IDC_DOWNLOAD_RESULT);
            if (!retried || checked || dialog.GetDownloadState() != 2 || result == nullptr ||
                !result->isVisibleTo(&dialog))
                return;
            checked = true;
            QApplication::processEvents();
            const QWidget* picture = dialog.GetDlgItem(IDC_DOWNLOAD_PLACEHOLDER);
            ASSERT_NE(picture, nullptr);
            EXPECT_FALSE(picture->geometry().intersects(result->geometry()))
                << "picture " << picture->geometry().y() << "+" << picture->geometry().height() << ", result at "
                << result->geometry().y();
            EXPECT_GE(result->height(), result->heightForWidth(result->width())) << "the result's lines whole";
            EXPECT_LE(result->geometry().bottom(), dialog.height());
            const QPushButton* close = dialog.GetCancelButton();
            EXPECT_FALSE(close->geometry().intersects(result->geometry()));
            dialog.CancelDownload();
        });
        EXPECT_TRUE(retried);
        EXPECT_TRUE(checked);
    }
}

// The survey wizard's download page leads back to its prompt for the next
// logger: Next goes on while loggers of the survey are left to read and
// finishes the wizard after the last one (or after the only one).
TEST_F(DownloadDialog, TheSurveysDownloadPageFinishesAfterItsLastLogger)
{
    const struct {
        const char* name;
        int hostKind;
        int multiLogger;
        int current;
        int lastPage;
    } cases[] = {
        {"one logger", 11, 0, 1, 1},
        {"first of two read", 11, 1, 1, 0},
        {"both read", 11, 1, 2, 1},
        {"another host decides itself", 15, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int made = 0;
        int multiLogger = c.multiLogger;
        int current = c.current;
        std::vector<CString> names{CString("1234"), CString("5678")};
        CDownloadLoggerProgressDlg page(nullptr, nullptr, 1, 0, &made, 0, -1, nullptr);
        page.m_pMultiLogger = &multiLogger;
        page.m_pLoggerNames = &names;
        page.m_pCurrentLogger = &current;
        page.m_nHostKind = c.hostKind;
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(page.m_bLastPage, c.lastPage);
    }
}

// Cancel during a download, what was read kept (Yes): the run notes how far
// the download got, and the dialog ends by itself once the download has
// stopped, whether it closes itself after a download or not: it never waits
// on its own Close (which held every other window of the program).
TEST_F(DownloadDialog, KeepingAPartialDownloadNotesThePercentInTheRun)
{
    ASSERT_TRUE(session.Connect(nullptr));
    options.SetAllowUserToKeepDownloadAfterCancelling(1);
    kalvix::ui::CScopedMessageBoxHandler boxes([](const kalvix::ui::SMessageBoxRequest&) { return IDYES; });
    for (const int autoClose : {1, 0}) {
        SCOPED_TRACE(autoClose ? "closing itself after a download" : "waiting on Close after a download");
        CVekfile kept;
        CDownloadLoggerProgressDlg dialog(nullptr, &session.manager);
        int records = 0;
        const int handler = session.manager.RegisterEventHandler(kCommsEventDataRecord, [&](const SCommsManagerEvent&) {
            if (++records == 2)
                dialog.CancelDownload();
            return 1;
        });
        dialog.SetOutputVekfile(&kept);
        dialog.SetAutoClose(autoClose);
        dialog.SetRunIndex(1);
        EXPECT_EQ(Run(dialog), IDOK);
        const std::vector<unsigned char>& bytes = kept.GetDebugLogBytes().m_bytes;
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_NE(text.find("User cancelled the download at "), std::string::npos) << text;
        EXPECT_NE(text.find(" percent."), std::string::npos);
        session.manager.RemoveEventHandler(handler);
    }
}

TEST_F(DownloadDialog, AMissingRecordIsShownAsAWarning)
{
    ASSERT_TRUE(session.Connect(nullptr));
    copierWarning = "The calibration certificates could not be read.";
    CDownloadLoggerProgressDlg dialog(nullptr, &session.manager);
    dialog.SetOutputVekfile(&run);
    dialog.SetRunIndex(1);
    int result = 0;
    result = Run(dialog, [&] {
        if (dialog.GetDownloadState() == 2)
            dialog.GetCancelButton()->click();
    });
    EXPECT_EQ(result, IDOK) << "Close after a finished download";
    EXPECT_EQ(dialog.GetStatusText(), copierWarning);
    EXPECT_EQ(dialog.GetResultText(), CString("The run has been read from the logger."));
}


// A multi-run download: the header names the run of runs; the animation
// stops once the run is read; the next position follows, none after the
// last or in a download of one run.
TEST_F(DownloadDialog, RunOfRunsHeaderAnimationAndTheNextRun)
{
    CScopedStringTable texts({{167, "Run %d of %d"}});
    kalvix::testing::ScopedStringLoader loader;
    struct SCase
    {
        int position, count;
        const char* header;
        int next;
    } cases[] = {{1, 3, "Run 2 of 3", 2}, {2, 3, "Run 3 of 3", -1}, {0, 1, nullptr, -1}};
    for (const SCase& c : cases) {
        ASSERT_TRUE(session.Connect(nullptr));
        CDownloadLoggerProgressDlg dialog(nullptr, &session.manager);
        dialog.SetOutputVekfile(&run);
        dialog.SetAutoClose(1);
        dialog.SetRunIndex(c.position);
        dialog.m_bMultiRun = 1;
        dialog.m_nRunCount = c.count;
        EXPECT_EQ(Run(dialog), IDOK) << c.position;
        if (c.header != nullptr)
            EXPECT_EQ(dialog.GetRunHeaderText(), CString(c.header));
        else
            EXPECT_EQ(dialog.GetRunHeaderText().Find("of"), -1) << static_cast<const char*>(dialog.GetRunHeaderText());
        ASSERT_NE(dialog.GetAnimation(), nullptr);
        EXPECT_FALSE(dialog.GetAnimation()->IsAnimating()) << "stopped once the run is read";
        EXPECT_EQ(dialog.m_nNextRunIndex, c.next) << c.position;
    }
}

// A host wizard's multi-logger set: the page's header is the logger's
// number with its name beneath; the reset-and-download host goes on until
// every logger is done.
TEST_F(DownloadDialog, MultiLoggerHeaderAndTheResetAndDownloadHostsChoice)
{
    CScopedStringTable texts({{339, "Downloading"}, {433, "Logger "}, {1501, "Reading %s"}});
    kalvix::testing::ScopedStringLoader loader;
    CDownloadLoggerProgressDlg page(nullptr, nullptr, 0, 0, nullptr, 0, -1, nullptr);
    int multi = 1;
    int current = 1;
    std::vector<CString> names = {"Logger 1", "2044"};
    page.m_pMultiLogger = &multi;
    page.m_pLoggerNames = &names;
    page.m_pCurrentLogger = &current;
    page.ShowLoggerHeader();
    EXPECT_EQ(page.GetRunHeaderText(), CString("2"));
    EXPECT_EQ(page.GetLoggerSubHeader(), CString("Reading Logger 2044"));
    current = 0;
    page.ShowLoggerHeader();
    EXPECT_EQ(page.GetLoggerSubHeader(), CString("Reading Logger 1")) << "the prefix is not doubled";

    page.m_nNextChoice = 1;
    EXPECT_EQ(page.GetNextChoice(), 1) << "other hosts: the page's choice";
    page.m_nHostKind = 15;
    EXPECT_EQ(page.GetNextChoice(), 0);
    current = 2;
    EXPECT_EQ(page.GetNextChoice(), 1) << "every logger done";
    multi = 0;
    current = 0;
    EXPECT_EQ(page.GetNextChoice(), 1) << "no set";
    page.ShowLoggerHeader();
    EXPECT_EQ(page.GetRunHeaderText(), CString("Downloading"));

    // In the program's own texts a logger of the set carries the label the
    // battery page gave it, and no probe prefix goes in front of it.
    kalvix::test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    multi = 1;
    current = 1;
    names = {"Logger #A100", "Logger #B200"};
    page.ShowLoggerHeader();
    EXPECT_EQ(page.GetLoggerSubHeader(), CString("Downloading Logger #B200"));
}


// Alone, the dialog sits in the main window's lower right corner.
TEST_F(DownloadDialog, AloneItSitsInTheMainWindowsLowerRightCorner)
{
    ASSERT_TRUE(session.Connect(nullptr));
    // A main window whole on the screen (a corner off the screen would
    // bring the dialog back onto it).
    QWidget main;
    main.setGeometry(40, 30, 720, 520);
    main.show();
    CDownloadLoggerProgressDlg dialog(&main, &session.manager);
    dialog.SetOutputVekfile(&run);
    dialog.SetAutoClose(1);
    QRect shown;
    EXPECT_EQ(Run(dialog,
                  [&] {
                      if (shown.isNull())
                          shown = dialog.frameGeometry();
                  }),
              IDOK);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.right(), main.frameGeometry().right() - 45);
    EXPECT_EQ(shown.bottom(), main.frameGeometry().bottom() - 60);
}

// A finished download keeps the hottest reading of the logger's own
// temperature channel as the run's maximum internal temperature; a channel
// with no reading leaves what the run held.
TEST_F(DownloadDialog, TheRunKeepsTheHottestInternalTemperatureRead)
{
    struct SCase {
        const char* name;
        std::vector<double> readings;
        double before;
        double after;
    };
    const SCase cases[] = {
        {"hottest of the channel", {31.0, 44.5, 44.5, 38.25}, 20.0, 44.5},
        {"gaps skipped", {kUnsetNoReading, 29.0, kUnsetNoReading}, 20.0, 29.0},
        {"no reading at all", {kUnsetNoReading, kUnsetNoReading}, 20.0, 20.0},
    };
    ASSERT_TRUE(session.Connect(nullptr));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CVekfile target;
        target.SetLoggerInternalTemperature(CDegreesC(c.before, kUnitCelsius));
        // What the logger's channel list gives the run: the temperature
        // inside the logger held back with the extra probes.
        SetDownloadExtrasCopier([&](const SDownloadedRun& downloaded) {
            auto* inside = new CProbeResult(9);
            inside->SetMeasurementType(7);
            inside->SetProbeType(7);
            for (double v : c.readings)
                inside->AppendValue(v);
            downloaded.run->AddProbeResult(inside);
            return CString();
        });
        CDownloadLoggerProgressDlg dialog(nullptr, &session.manager);
        dialog.SetOutputVekfile(&target);
        dialog.SetAutoClose(1);
        dialog.SetRunIndex(1);
        EXPECT_EQ(Run(dialog), IDOK);
        EXPECT_DOUBLE_EQ(target.GetLoggerInternalTemperature().GetCelsius(), c.after);
    }
}

// A logger that answered over Bluetooth is remembered as in range, stamped
// now; a device of another address, or one only differing in case, is not.
TEST_F(DownloadDialog, ABluetoothDownloadMarksItsDeviceInRange)
{
    const std::string address = "00:1A:7D:DA:71:13";
    SetTransportMaker(kTransportBluetooth, &CSessionTransport::Make);
    session.host.settings.enableBluetooth = 1;
    session.host.settings.connectionMethod = 1;
    session.host.settings.bluetoothAddress = address.c_str();
    std::vector<SBluetoothDevice>& devices = options.GetBluetoothDevices();
    devices.resize(3);
    devices[0].m_address = "00:1a:7d:da:71:13";
    devices[1].m_address = address;
    devices[2].m_address = "00:1A:7D:DA:71:14";
    ASSERT_TRUE(session.Connect(nullptr));
    // OLE dates count days: a minute's slack for the clock's resolution.
    const double before = static_cast<double>(COleDateTime::GetCurrentTime()) - 1.0 / 1440;
    CDownloadLoggerProgressDlg dialog(nullptr, &session.manager);
    dialog.SetOutputVekfile(&run);
    dialog.SetAutoClose(1);
    dialog.SetRunIndex(1);
    EXPECT_EQ(Run(dialog), IDOK);
    SetTransportMaker(kTransportBluetooth, nullptr);
    EXPECT_EQ(session.manager.GetTransportType(), 1);
    const int inRange[] = {0, 1, 0};
    for (size_t i = 0; i < devices.size(); ++i) {
        SCOPED_TRACE(devices[i].m_address);
        EXPECT_EQ(devices[i].m_inRange, inRange[i]);
        if (inRange[i])
            EXPECT_GE(devices[i].m_lastTimeInRange, before);
        else
            EXPECT_EQ(devices[i].m_lastTimeInRange, 0.0);
    }
}

} // namespace
} // namespace download_logger_progress_dlg_test

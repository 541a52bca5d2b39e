// The uniformity survey wizard: its defaults, its page sequences, the
// logger table of a multi-logger survey and the survey's own pages.
#include "kalvix/workflows/ui/temp_uniformity_survey_wizard.h"

#include "grid/grid.h"
#include "grid/tests/grid_typing.h"
#include "kalvix/comms/bluetooth/bluetooth_device.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/tests/english_texts.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/controls/probe_colors.h"
#include "grid/marker_cell.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_sensor_types.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/multiple_logger_print_data.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/workflows/ui/survey_inform_logger_reset_page.h"
#include "kalvix/workflows/ui/survey_set_points_page.h"
#include "kalvix/workflows/ui/survey_source_pages.h"
#include "kalvix/workflows/ui/survey_stabilisation_page.h"
#include "kalvix/workflows/ui/uniformity_survey_pages.h"
#include "kalvix/workflows/ui/tests/support/wizard_successors.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include "platform/gridkit/gx_range.h"

#include "kalvix/analysisui/ui/alarm_grids/probe_list_dlg.h"
#include "platform/ui/modal_loop.h"
#include "kalvix/controls/ui/buttons/button_bank.h"
#include "kalvix/dialogs/ui/fixed_file_dialog.h"
#include "platform/ui/file_dialog.h"

#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/colored_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>


#include <QLabel>
#include <QAbstractButton>
#include <QCheckBox>
#include <QStyle>
#include <QStyleOption>
#include <QPushButton>

#include <sstream>

#include <QApplication>
#include <QFont>
#include <QLayout>
#include <QDir>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace uniformity_survey_wizard_pages_test {
namespace {

// The application's settings for one test: options, a formatter in the
// unit asked for, and message boxes answered and recorded.
struct SSurveyFixture
{
    // The handler keeps a pointer to this fixture, so a fixture must stay where it was built. It
    // records the text of each box and gives the same answer to each, whatever buttons the box
    // offers: IDYES unless the test asks for another, as the tests that refuse a question do with
    // IDNO.
    explicit SSurveyFixture(bool fahrenheit = false, int answer = IDYES)
        : boxes([this, answer](const kalvix::ui::SMessageBoxRequest& request) {
              messages.push_back(request.text);
              return answer;
          })
    {
        // Called before anything else in the body, since the widgets a test builds after its
        // fixture need a running QApplication.
        kalvix::ui::test::App();
        // The unit is set while the fixture is built, and tests build their wizard after it: a new
        // survey's default set point depends on this unit, 100 in Celsius and 200 in Fahrenheit.
        formatter.SetTemperatureUnit(fahrenheit ? 1 : 0);
        services.options = &options;
        services.unitsFormatter = &formatter;
        // The pages search the run-file folder for class files.
        options.SetVekfileDir(CString(runFolder.path().toStdString().c_str()));
        // The exchange holds the formatter through a static pointer, not a copy, so it points into
        // this fixture until the destructor clears it. Two fixtures alive at once would share that
        // one pointer, and the first to go would clear it for both.
        CUnitsExchange::SetFormatter(&formatter);
    }
    // Takes the pointer to the formatter member back before the member is destroyed, so that no
    // later test formats through a dead object.
    ~SSurveyFixture() { CUnitsExchange::SetFormatter(nullptr); }

    // Each fixture gets its own empty folder, which QTemporaryDir removes again at the end. A test
    // that wants class files to be found either writes them here or points the options at a folder
    // of its own before it enters the set points page.
    QTemporaryDir runFolder;
    CGlobalOptions options;
    CUnitsFormatter formatter;
    CFakeAppServices services;
    // Declared before the handler that fills it. Members are destroyed in reverse order, so the
    // handler is taken away first and cannot write into a vector that is already gone; keep this
    // order when adding members.
    std::vector<std::string> messages;
    kalvix::ui::CScopedMessageBoxHandler boxes;
};

// The wizard makes its pages when it is first shown.
void ShowSurvey(CTempUniformitySurveyWizardDlg& wizard)
{
    // Initialising first and handling the pending events last means that a caller can ask for
    // pages, successors and visibility as soon as this returns. The tests that use GetPage through
    // SurveyPage depend on it.
    wizard.EnsureInitialised();
    wizard.show();
    QApplication::processEvents();
}

// The shown labels of a page that hold their text whole within the page:
// on one line in the label's width, or wrapped in a label tall enough for
// its lines; the texts of those that do not.
std::vector<std::string> CutLabels(QWidget* page)
{
    // A page that has not been on screen may still hold old geometry. Activating the layout places
    // the labels now, so that the widths and heights measured below are those the user would see.
    if (page->layout() != nullptr)
        page->layout()->activate();
    // Lets layout requests that were posted rather than carried out at once finish before anything
    // is measured.
    QApplication::processEvents();
    std::vector<std::string> cut;
    for (const QLabel* label : page->findChildren<QLabel*>()) {
        // isVisibleTo asks whether the label would show if the page did, so a label hidden on
        // purpose is passed over while one on a page not yet shown is still checked. Labels with a
        // picture or without text have nothing that could be cut.
        if (!label->isVisibleTo(page) || label->text().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull())
            continue;
        // The part of the label that lies within the page. A label reaching over the page's edge
        // is narrower here than its own width, which is what the tests below catch.
        const QRect shown = label->geometry().intersected(page->rect());
        // A wrapped label must be tall enough for its lines at the shown width and must not be
        // clipped at the side. A single line must fit the smaller of the shown width and the
        // label's contents: a text 160 pixels long in a label 200 wide, of which 150 lie on the
        // page, counts as cut.
        const bool whole = label->wordWrap()
                               ? label->heightForWidth(shown.width()) <= label->height() && shown.width() == label->width()
                               : label->fontMetrics().horizontalAdvance(label->text()) <= std::min(shown.width(), label->contentsRect().width());
        if (!whole)
            cut.push_back(label->text().toStdString());
    }
    // Returns the texts rather than a flag, so that a comparison with an empty vector prints the
    // labels that fail.
    return cut;
}

// A later page shown in the place of the wizard's current page.
void ShowWhereTheWizardShowsItsPages(CTempUniformitySurveyWizardDlg& wizard, QWidget* page)
{
    // The assertion leaves just this helper, not the test that called it; the test goes on and its
    // later checks then run on a page that was not moved.
    CWizardDlgBase* shown = wizard.GetCurrentPage();
    ASSERT_NE(shown, nullptr);
    // The page takes over the exact rectangle of the current one, since label checks mean
    // something only at the size the wizard gives its pages. The current page is then hidden so
    // that the two do not lie on top of each other.
    page->setGeometry(shown->geometry());
    shown->hide();
    page->show();
}

// Finds a page by its number and its type. Page numbers count from 1 and GetPage from 0, so page 1
// is asked for as index 0. A missing page and a page of another class both come back as null,
// which callers must check before use.
template <typename T>
T* SurveyPage(CTempUniformitySurveyWizardDlg& wizard, int number)
{
    auto* page = dynamic_cast<T*>(wizard.GetPage(number - 1));
    // Initialising the page here lets a test reach its controls without walking the wizard to it
    // with Next. It does not enter the page: values that are filled in on entry need
    // OnActivatePage as well.
    if (page != nullptr)
        page->EnsureInitialised();
    return page;
}

// The probe count page of the shown wizard, entered going forward.
CTempUniformitySurveySelectNoOfProbes* EnteredProbeCountPage(CTempUniformitySurveyWizardDlg& wizard)
{
    // The order matters: the pages exist once the wizard is shown, the controls once the page is
    // initialised, and entering then fills them. In OnActivatePage the first argument is TRUE for
    // entering and FALSE for leaving, the second TRUE for going forward and FALSE for going back.
    ShowSurvey(wizard);
    auto* page = SurveyPage<CTempUniformitySurveySelectNoOfProbes>(wizard, kTusPageProbeCount);
    if (page != nullptr)
        page->OnActivatePage(TRUE, TRUE);
    return page;
}

// The wizard shown and its set points page entered forward; null without it.
CSpecifyTemperatureSetPointsDlg* EnterSetPointsPage(CTempUniformitySurveyWizardDlg& wizard)
{
    // Entering the page reads the survey's set points and searches the run folder for class files.
    // A test that wants either to differ has to change the survey or the folder before this call.
    ShowSurvey(wizard);
    auto* page = SurveyPage<CSpecifyTemperatureSetPointsDlg>(wizard, kTusPageSetPoints);
    if (page != nullptr)
        page->OnActivatePage(TRUE, TRUE);
    return page;
}

// The result lists the pages in the order of the page's choices, so entry 0 is where GetNextChoice
// 0 leads and entry 1 where choice 1 leads. The alerts page, for one, gives the position page
// first and the offsets second, and its choice 1 goes on to the offsets.
std::vector<int> Successors(CTempUniformitySurveyWizardDlg& wizard, int number)
{
    return WizardSuccessorNumbers(wizard, number);
}

// Three cases, each with a fixture of its own because they differ in the options the wizard reads
// when it is constructed: no remembered set points in Celsius, none in Fahrenheit, and two
// remembered ones.
TEST(UniformitySurveyWizard, ANewSurveyHoldsOneSetPointInTheUsersUnitUnlessTheDefaultsHoldSome)
{
    {
        SSurveyFixture fixture;
        // Removes whatever set points the options start with, so that the wizard has to supply its
        // own default.
        fixture.options.GetFurnaceSurveyParameters().ClearSetPoints();
        CTempUniformitySurveyWizardDlg wizard(nullptr);
        const CFurnaceSurveyAnalysisParameters* survey = wizard.GetSurveyParameters();
        ASSERT_EQ(survey->GetSetPointCount(), 1);
        EXPECT_DOUBLE_EQ(survey->GetSetPoint(0)->GetSetPointTemperature().GetCelsius(), 100.0);
        EXPECT_DOUBLE_EQ(survey->GetSetPoint(0)->GetUpperTolerance().GetCelsius(), 10.0);
        EXPECT_DOUBLE_EQ(survey->GetSetPoint(0)->GetLowerTolerance().GetCelsius(), -10.0);
        // 30 minutes: 30 × 60 × 1000 ms.
        EXPECT_EQ(survey->GetMinimumSurveyTime().GetMilliseconds(), 1800000);
        EXPECT_EQ(wizard.GetResetLogger(), true);
        EXPECT_EQ(wizard.GetCalibrationRangeCheck(), 1);
    }
    {
        SSurveyFixture fixture(true);
        fixture.options.GetFurnaceSurveyParameters().ClearSetPoints();
        CTempUniformitySurveyWizardDlg wizard(nullptr);
        const CFurnaceSurveyAnalysisSetPoint* point = wizard.GetSurveyParameters()->GetSetPoint(0);
        // The survey stores Celsius whatever the user's unit. The temperature loses the offset,
        // (200 - 32) × 5 / 9 = 93.3333, while the tolerance below is a difference and is scaled
        // alone, 20 × 5 / 9 = 11.1111. The margin of 1e-4 leaves room for the rounding of the
        // conversion.
        EXPECT_NEAR(point->GetSetPointTemperature().GetCelsius(), 93.33334, 1e-4) << "200 °F";
        EXPECT_NEAR(point->GetUpperTolerance().GetCelsius(), 11.11112, 1e-4) << "20 °F";
    }
    {
        SSurveyFixture fixture;
        CFurnaceSurveyAnalysisParameters& defaults = fixture.options.GetFurnaceSurveyParameters();
        defaults.ClearSetPoints();
        for (double t : {400.0, 800.0}) {
            CFurnaceSurveyAnalysisSetPoint point;
            point.SetSetPointTemperature(CDegreesC(t, kUnitCelsius));
            defaults.AddSetPoint(point);
        }
        // One hour, chosen to differ from the 30 minutes of a new survey so that the check below
        // can tell a remembered time from the default.
        defaults.SetMinimumSurveyTime(CMilliseconds(3600000));
        CTempUniformitySurveyWizardDlg wizard(nullptr);
        // Two and not three: the default set point must not stay in front of the remembered ones.
        ASSERT_EQ(wizard.GetSurveyParameters()->GetSetPointCount(), 2) << "the remembered set points replace it";
        EXPECT_DOUBLE_EQ(wizard.GetSurveyParameters()->GetSetPoint(1)->GetSetPointTemperature().GetCelsius(), 800.0);
        EXPECT_EQ(wizard.GetSurveyParameters()->GetMinimumSurveyTime().GetMilliseconds(), 3600000);
    }
}

// The wizard keeps several lists with one entry for each logger. Writing past the end of a list
// must not leave empty entries in between, and reading past the end must give a neutral value
// instead of failing.
TEST(UniformitySurveyWizard, LoggerListsAppendWithoutGapsAndIgnoreNegativeIndexes)
{
    SSurveyFixture fixture;
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    auto* first = new CMeasurementCorrection;
    // Position 5 in an empty list: the entry lands at position 0 and the count becomes 1, not 6.
    wizard.SetLoggerOffsets(first, 5);
    EXPECT_EQ(wizard.GetLoggerOffsetsCount(), 1);
    EXPECT_EQ(wizard.GetLoggerOffsets(0), first) << "appended at position 0";
    wizard.SetLoggerOffsets(new CMeasurementCorrection, -1);
    EXPECT_EQ(wizard.GetLoggerOffsetsCount(), 1);
    wizard.SetLoggerOffsetsChoice(3, 7);
    wizard.SetLoggerOffsetsChoice(1, 0);
    EXPECT_EQ(wizard.GetLoggerOffsetsChoice(0), 1);
    EXPECT_EQ(wizard.GetLoggerOffsetsChoice(1), 0);
    // Reads past the end of the lists: no offsets at position 4, and no type or serial was stored
    // at all. They answer null, 0 and an empty text, so a caller may ask about a logger that has
    // not been read yet.
    EXPECT_EQ(wizard.GetLoggerOffsets(4), nullptr);
    EXPECT_EQ(wizard.GetLoggerType(0), 0);
    EXPECT_TRUE(wizard.GetLoggerSerial(2).IsEmpty());
}

// The same pages are asked for their successors twice: with the default options and no Bluetooth
// device, then with listen mode allowed and two devices. Each block needs its own wizard, since
// both settings are in place before the wizard is shown.
TEST(UniformitySurveyWizard, ListenModeAndBluetoothDevicePagesOnlyWhenTheyApply)
{
    {
        SSurveyFixture fixture;
        CTempUniformitySurveyWizardDlg wizard(nullptr);
        ShowSurvey(wizard);
        EXPECT_EQ(Successors(wizard, kTusPageAlerts), (std::vector<int>{kTusPagePosition, kTusPageOffsets}));
        EXPECT_TRUE(Successors(wizard, kTusPageResetOrListen).empty()) << "page 19 is unreachable";
        EXPECT_EQ(Successors(wizard, kTusPagePosition), (std::vector<int>{kTusPageConnect}));
        // The reset page branches: back to the connection for a further logger, or on to the
        // download once the loggers are done.
        EXPECT_EQ(Successors(wizard, kTusPageLoggerReset),
                  (std::vector<int>{kTusPageConnect, kTusPageInformDownload}));
    }
    {
        SSurveyFixture fixture;
        fixture.options.SetAllowLoggerListenModeInUniformityWizard(1);
        CTempUniformitySurveyWizardDlg wizard(nullptr);
        // The devices are set directly, without searching for any, and before the wizard is shown.
        // Two entries are enough to make a choice necessary; the entries themselves stay blank.
        wizard.m_bluetoothDevices.resize(2);
        ShowSurvey(wizard);
        // With listen mode allowed, choice 0 of the alerts page leads to the page that asks
        // whether to reset or listen instead of straight to the position page. The offsets stay as
        // choice 1.
        EXPECT_EQ(Successors(wizard, kTusPageAlerts), (std::vector<int>{kTusPageResetOrListen, kTusPageOffsets}));
        EXPECT_EQ(Successors(wizard, kTusPageResetOrListen), (std::vector<int>{kTusPagePosition, kTusPageOffsets}));
        EXPECT_EQ(Successors(wizard, kTusPagePosition), (std::vector<int>{kTusPageBluetoothDevice}))
            << "two devices: the device is chosen before each connection";
        EXPECT_EQ(Successors(wizard, kTusPageLoggerReset),
                  (std::vector<int>{kTusPageBluetoothDevice, kTusPageInformDownload}));
    }
}

// Walks the wizard with Next alone, as a user would, from the start page to its end, and records
// each page it lands on. This covers the choices of the pages together, where the other tests take
// one page at a time.
TEST(UniformitySurveyWizard, SurveyingExistingDataRunsThroughItsPagesAndEndsOnTheOffsets)
{
    SSurveyFixture fixture;
    // Declared before the wizard, which keeps a pointer to this run and hands the same one back
    // from GetSurveyRun below, so the run must live longer than the wizard.
    CVekfile current;
    CTempUniformitySurveyWizardDlg wizard(nullptr, &current);
    ShowSurvey(wizard);
    auto* start = SurveyPage<CMeasureFurnaceOrUseExistingVekfileDlg>(wizard, kTusPageStart);
    ASSERT_NE(start, nullptr);
    // Both buttons of the pair are set, so that exactly one is checked when the page is asked for
    // its choice.
    start->CheckDlgButton(IDC_USE_EXISTING_RUN, 1);
    start->CheckDlgButton(IDC_MEASURE_FURNACE_NOW, 0);
    // GetTargetPage is the page the wizard is on; the list starts with it because the loop adds a
    // page after each Next.
    std::vector<int> visited{wizard.GetPageNumber(wizard.GetTargetPage())};
    // Seven pages take seven presses of Next, the last of which closes the wizard. The limit of
    // eight keeps a page that refuses Next from looping forever: it would then appear several
    // times in the list and the comparison below would show where the walk stopped.
    for (int step = 0; step < 8 && wizard.isVisible(); ++step) {
        // A new survey comes to this page with the calibration file checked, and Next is refused
        // as long as no file is chosen. Choosing none lets the walk go on.
        if (wizard.GetPageNumber(wizard.GetTargetPage()) == kTusPageCalibration) {
            auto* calibration = dynamic_cast<CTempUniformitySurveyApplyCalibrationDlg*>(wizard.GetTargetPage());
            calibration->CheckDlgButton(CTempUniformitySurveyApplyCalibrationDlg::IDC_RUN_CORRECTION, 0);
            calibration->CheckDlgButton(CTempUniformitySurveyApplyCalibrationDlg::IDC_FILE, 0);
            calibration->CheckDlgButton(CTempUniformitySurveyApplyCalibrationDlg::IDC_NONE, 1);
        }
        // The offsets page gets the same answer as the calibration page: no file, and nothing
        // taken from the run.
        if (wizard.GetPageNumber(wizard.GetTargetPage()) == kTusPageOffsets) {
            auto* offsets = dynamic_cast<CSelectLoggerMeasurementOffsetsDlg*>(wizard.GetTargetPage());
            offsets->CheckDlgButton(CSelectLoggerMeasurementOffsetsDlg::IDC_FILE, 0);
            offsets->CheckDlgButton(CSelectLoggerMeasurementOffsetsDlg::IDC_RUN_CORRECTION, 0);
            offsets->CheckDlgButton(CSelectLoggerMeasurementOffsetsDlg::IDC_NONE, 1);
        }
        wizard.OnNext();
        QApplication::processEvents();
        // After the last Next the wizard is closed, and its target page would otherwise be counted
        // a second time.
        if (wizard.isVisible())
            visited.push_back(wizard.GetPageNumber(wizard.GetTargetPage()));
    }
    EXPECT_EQ(visited, (std::vector<int>{kTusPageStart, kTusPageSelectRun, kTusPageSetPoints, kTusPageStabilisation,
                                         kTusPageCalibration, kTusPageAlerts, kTusPageOffsets}))
        << (fixture.messages.empty() ? "" : fixture.messages.front());
    EXPECT_FALSE(wizard.isVisible()) << "Next on the offsets page ends the survey's choices";
    EXPECT_EQ(wizard.result(), IDOK);
    // The survey sources as the tests use them: 0 measures the furnace now, 1 takes the run that
    // is open, 2 a run loaded from a file.
    EXPECT_EQ(wizard.GetSurveySource(), 1);
    EXPECT_EQ(wizard.GetSurveyRun(), &current);
    EXPECT_EQ(wizard.GetAlertOption2(), 0) << "existing data raises no live alerts";
    EXPECT_EQ(wizard.GetAlertOption1(), 1);
}

// Builds up a survey of 10 probes logger by logger and follows what the reset page makes of it:
// whether another logger is needed, whether the wizard may end, the logger table and its print.
TEST(UniformitySurveyWizard, ALiveMultiLoggerSurveyEndsAfterTheLastLoggerAndPrintsTheirProbeRanges)
{
    SSurveyFixture fixture;
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    ShowSurvey(wizard);
    auto* reset = SurveyPage<CSurveyWizardInformLoggerReset>(wizard, kTusPageLoggerReset);
    ASSERT_NE(reset, nullptr);
    wizard.m_bMultipleLoggers = 1;
    wizard.m_nProbeCount = 10;
    wizard.SetTelemetryMode(1);
    // Serials, probe counts and types are parallel lists with one entry per logger, so each logger
    // must be added to all three. Here one logger carries 6 of the 10 probes.
    wizard.m_loggerSerials = {"A1001"};
    wizard.m_loggerProbeCounts = {6};
    wizard.m_loggerTypes = {27};
    EXPECT_EQ(reset->GetNextChoice(), 0) << "four probes are still to be carried";
    EXPECT_FALSE(wizard.EndsOnNext(kTusPageLoggerReset));
    EXPECT_EQ(reset->ShowsGridGroup(), 0) << "no logger table before the loggers carry every probe";
    wizard.m_bMultipleLoggers = 0;
    EXPECT_EQ(reset->ShowsGridGroup(), 0) << "a one-logger survey has no logger table";
    wizard.m_bMultipleLoggers = 1;

    // The second logger brings the remaining 4 probes, 6 + 4 = 10, which completes the survey.
    wizard.m_loggerSerials.push_back("B2002");
    wizard.m_loggerProbeCounts.push_back(4);
    wizard.m_loggerTypes.push_back(27);
    auto* offsets = new CMeasurementCorrection;
    offsets->SetFilePath("second.lcf");
    // The first logger gets an explicit null. Entries are appended without gaps, so setting only
    // position 1 would put the second logger's offsets at position 0 and give them to the first
    // logger.
    wizard.SetLoggerOffsets(nullptr, 0);
    wizard.SetLoggerOffsets(offsets, 1);
    EXPECT_EQ(reset->GetNextChoice(), 1);
    EXPECT_EQ(reset->ShowsGridGroup(), 1);
    EXPECT_TRUE(wizard.EndsOnNext(kTusPageLoggerReset)) << "a live survey needs no download";
    // Telemetry mode 0 records in the logger, mode 1 sends over the connection. With nothing sent
    // live the readings are still in the loggers, so the wizard has to go on to the download
    // pages.
    wizard.SetTelemetryMode(0);
    EXPECT_FALSE(wizard.EndsOnNext(kTusPageLoggerReset)) << "without telemetry the loggers are downloaded";

    const std::unique_ptr<CMultipleLoggerPrintData> print = reset->BuildPrintData();
    ASSERT_EQ(print->GetLoggerCount(), 2);
    // Each logger's range is its first and last probe, counted from 1 across the whole survey: 1
    // to 6, then 6 + 1 = 7 to 6 + 4 = 10.
    EXPECT_EQ(print->GetLogger(0)->m_probeRanges, (std::vector<unsigned>{1, 6}));
    EXPECT_EQ(print->GetLogger(1)->m_probeRanges, (std::vector<unsigned>{7, 10}));
    EXPECT_EQ(print->GetLogger(0)->GetMeasurementOffsets(), nullptr);
    ASSERT_NE(print->GetLogger(1)->GetMeasurementOffsets(), nullptr);
    EXPECT_NE(print->GetLogger(1)->GetMeasurementOffsets(), offsets) << "the print holds a copy";
    EXPECT_EQ(std::string(print->GetLogger(1)->m_strSerial.GetString()), "B2002");

    // The loggers' print is a job of its own: the user's report type stays.
    CPrintOptions& printOptions = fixture.options.GetPrintOptions();
    // Report type 1 stands for the user's own setting. The print below must put its type 15 into
    // the job's field and leave this one alone.
    printOptions.SetReportType(1);
    // The print button stands under the table once the table is shown.
    reset->RelayoutGroups();
    auto* printButton = reset->GetDlgItemAs<QPushButton>(CSurveyWizardInformLoggerReset::IDC_PRINT_LOGGER_SETUP);
    ASSERT_NE(printButton, nullptr);
    EXPECT_TRUE(printButton->isVisibleTo(reset));
    EXPECT_FALSE(printButton->text().isEmpty());
    printButton->click();
    EXPECT_EQ(printOptions.JobReportType, 15);
    EXPECT_EQ(printOptions.ReportType, 1);
    ASSERT_NE(printOptions.GetMultipleLoggerPrintData(), nullptr);
    EXPECT_EQ(printOptions.GetMultipleLoggerPrintData()->GetLoggerCount(), 2);
    // Ends the job that the click began, so that the table checks that follow do not run with
    // print data still set.
    printOptions.EndPrintJob();

    // A line longer than the column's listed width.
    const CScopedStringTable texts({{1510, "%s: %s thermocouple probes of type %s, numbered on"}});
    // Fills the table again now that the long text is in place; the column width has to be worked
    // out from the new text.
    reset->FillLoggerTable();
    CGXGrid* grid = reset->GetGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetRowCount(), 2);
    // A read-only list: no heading row or column, nothing to edit or size.
    EXPECT_TRUE(grid->IsRowHidden(0));
    EXPECT_TRUE(grid->IsColHidden(0));
    EXPECT_FALSE(grid->IsCellEnabled(1, 1));
    EXPECT_FALSE(grid->IsCellEnabled(2, 3));
    // Each logger's line fits its column, which keeps at least its listed width.
    EXPECT_GE(grid->GetColWidth(1), 190);
    // Measures each line in the style of its own cell, since the font decides the width. The
    // comparison is strict: the text must be narrower than the column, not just as wide.
    for (int row = 1; row <= grid->GetRowCount(); ++row)
        EXPECT_LT(grid->GetTextExtentInStyle(grid->GetCellText(row, 1), grid->LookupStyleRowCol(row, 1)).cx,
                  grid->GetColWidth(1))
            << grid->GetCellText(row, 1).GetString();
    EXPECT_TRUE(std::string(grid->GetCellText(1, 3).GetString()).find("1-") != std::string::npos);
    EXPECT_TRUE(std::string(grid->GetCellText(2, 3).GetString()).find("10") != std::string::npos);

    // The second logger's probes in a group of one and a group of three.
    wizard.m_loggerSensorTypes.resize(2);
    // Splits the second logger's 4 probes into groups of 1 and 3. Each group takes a row of its
    // own, so the table grows to 3 rows, the first logger still having one. Numbering continues
    // from the first logger's 6 probes: 7 alone, then 8 to 10.
    wizard.m_loggerSensorTypes[1].m_channelCounts = {1, 3};
    reset->FillLoggerTable();
    ASSERT_EQ(grid->GetRowCount(), 3);
    const std::string single = grid->GetCellText(2, 3).GetString();
    const std::string group = grid->GetCellText(3, 3).GetString();
    EXPECT_EQ(single.find('-'), std::string::npos) << single << ": one probe, no range";
    EXPECT_NE(single.find('7'), std::string::npos) << single;
    EXPECT_NE(group.find("8-"), std::string::npos) << group;
    EXPECT_NE(group.find("10"), std::string::npos) << group;

    // Each row shows its logger's number on the logger's colour and a marker
    // in its thermocouple type's colour, white (type B) bordered; more than
    // four rows scroll.
    wizard.m_loggerSensorTypes[0].m_channelCounts = {2, 2, 2};
    // Three groups for the first logger, 2 + 2 + 2 = 6 probes, and two for the second give 5 rows,
    // one more than the table shows at once. The types differ between groups so that a marker
    // taken from the wrong group is noticed.
    wizard.m_loggerSensorTypes[0].m_probeTypes = {ESensorAttribute(2), ESensorAttribute(7), ESensorAttribute(2)};
    wizard.m_loggerSensorTypes[1].m_probeTypes = {ESensorAttribute(3), ESensorAttribute(2)};
    reset->FillLoggerTable();
    ASSERT_EQ(grid->GetRowCount(), 5);
    const CLoggerColors* loggerColours = fixture.options.GetLoggerColors();
    ASSERT_NE(loggerColours, nullptr);
    const struct {
        ROWCOL row;
        int logger;
        COLORREF type;
        int bordered;
    } rows[] = {{1, 1, CThermocoupleTypeColors::GetDefaultTypeColour(2), 0},
                {2, 1, CThermocoupleTypeColors::GetDefaultTypeColour(7), 0},
                {4, 2, RGB(255, 255, 255), 1},
                {5, 2, CThermocoupleTypeColors::GetDefaultTypeColour(2), 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_TRUE(grid->IsSpecialStatic(r.row, 1));
        // The cell shows the logger's number counted from 1, while the colour lookups below count
        // from 0, hence the subtraction of 1.
        EXPECT_EQ(grid->GetSpecialStaticNumber(r.row, 1, 1), r.logger);
        // A start value that should not be a logger's colour. If the call left its argument
        // untouched, the comparison after it would fail instead of passing by chance.
        COLORREF box = 0x123456;
        grid->GetSpecialStaticNumberBkColor(r.logger - 1, box);
        EXPECT_EQ(box, loggerColours->GetLoggerColour(r.logger - 1));
        EXPECT_EQ(grid->GetMarkerColor(r.row, 2), r.type);
        // The marker's parameters: type, border, mode, ...
        const std::string parameters =
            CString(grid->LookupStyleRowCol(r.row, 2).GetUserAttribute(GX_UA_MARKER_PARAMETERS)).GetString();
        // The parameters are one text separated by commas. The border is the second item, index 1,
        // and the size is asserted first so that a shorter text fails the test instead of reading
        // past the vector.
        std::vector<std::string> items;
        std::stringstream split(parameters);
        for (std::string item; std::getline(split, item, ',');)
            items.push_back(item);
        ASSERT_GT(items.size(), 1u) << parameters;
        EXPECT_EQ(items[1], r.bordered ? "1" : "0") << parameters;
    }
    EXPECT_NE(loggerColours->GetLoggerColour(0), loggerColours->GetLoggerColour(1));
    // Adds up the real row heights instead of assuming one height per row. The grid must then be
    // at least as high as four rows and lower than five.
    int fourRows = 0;
    for (ROWCOL row = 1; row <= 4; ++row)
        fourRows += grid->GetRowHeight(row);
    EXPECT_LT(grid->height(), fourRows + grid->GetRowHeight(5)) << "at most four rows high";
    EXPECT_GE(grid->height(), fourRows);
}

// Checks when the pages move their choices between controls and wizard: entering sets the
// controls, and completing or leaving the page writes them to the survey.
TEST(UniformitySurveyPages, AlertsAndListenModeWriteTheirChoicesIntoTheSurvey)
{
    SSurveyFixture fixture;
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    ShowSurvey(wizard);
    auto* alerts = SurveyPage<CTempUniformitySurveyAlarmAlertDlg>(wizard, kTusPageAlerts);
    ASSERT_NE(alerts, nullptr);
    // The source is set before the page is entered, because entering decides from it which alerts
    // can be chosen. A run from a file has no live readings, so the second box is disabled.
    wizard.SetSurveySource(2);
    alerts->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(alerts->IsDlgButtonChecked(CTempUniformitySurveyAlarmAlertDlg::IDC_ALERT_1), 1u);
    EXPECT_FALSE(alerts->GetDlgItem(CTempUniformitySurveyAlarmAlertDlg::IDC_ALERT_2)->isEnabled());
    EXPECT_EQ(alerts->GetNextChoice(), 1) << "on to the offsets";
    // Asking whether the page is complete is also what stores its boxes in the wizard; the options
    // read below are still the old ones before this call.
    alerts->IsPageComplete(TRUE);
    EXPECT_EQ(wizard.GetAlertOption2(), 0);
    EXPECT_EQ(wizard.GetAlertOption3(), 0);
    EXPECT_EQ(wizard.m_nAlertOption4, 0);

    // Back and forward again from measuring: the defaults come back.
    wizard.SetSurveySource(0);
    // The box is unticked so that the two ways of entering can be told apart: going back keeps it
    // empty, going forward ticks it again for a survey that measures now.
    alerts->CheckDlgButton(CTempUniformitySurveyAlarmAlertDlg::IDC_ALERT_1, 0);
    alerts->OnActivatePage(TRUE, FALSE);
    EXPECT_EQ(alerts->IsDlgButtonChecked(CTempUniformitySurveyAlarmAlertDlg::IDC_ALERT_1), 0u) << "back keeps it";
    alerts->OnActivatePage(TRUE, TRUE);
    alerts->IsPageComplete(TRUE);
    EXPECT_EQ(wizard.GetAlertOption1(), 1);
    EXPECT_EQ(wizard.GetAlertOption2(), 1);
    EXPECT_EQ(alerts->GetNextChoice(), 0);

    auto* listen = SurveyPage<CTempUniformitySurveyResetOrLoggerListenModeDlg>(wizard, kTusPageResetOrListen);
    ASSERT_NE(listen, nullptr);
    EXPECT_EQ(listen->GetNextChoice(), 0);
    listen->CheckDlgButton(CTempUniformitySurveyResetOrLoggerListenModeDlg::IDC_RESET_LOGGER, 0);
    listen->CheckDlgButton(CTempUniformitySurveyResetOrLoggerListenModeDlg::IDC_LISTEN_RADIO, 1);
    // Leaving the page going forward. This stores the choice: no reset of the logger, and
    // telemetry mode 2, which is radio.
    listen->OnActivatePage(FALSE, TRUE);
    EXPECT_EQ(listen->GetNextChoice(), 1);
    EXPECT_FALSE(wizard.GetResetLogger());
    EXPECT_EQ(wizard.GetTelemetryMode(), 2);
    EXPECT_TRUE(wizard.EndsOnNext(kTusPageOffsets)) << "listen mode ends before any reset";
}

// The alert page's four boxes stand in one column and their sentences in
// another, as the page is drawn: in each box's row the first dark pixel
// (the square's edge) and the first dark pixel right of the square (the
// sentence's first letter) lie at the same x as in the other rows.
TEST(UniformitySurveyPages, TheAlertBoxesAndTheirSentencesStandInColumns)
{
    SSurveyFixture fixture;
    const kalvix::test::SScopedEnglishTexts english;
    // CutLabels passes over labels without text, so without this check a page whose texts failed
    // to load could look as if nothing were cut.
    ASSERT_TRUE(english.Loaded());
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    ShowSurvey(wizard);
    auto* alerts = SurveyPage<CTempUniformitySurveyAlarmAlertDlg>(wizard, kTusPageAlerts);
    ASSERT_NE(alerts, nullptr);
    alerts->OnActivatePage(TRUE, TRUE);
    ShowWhereTheWizardShowsItsPages(wizard, alerts);
    EXPECT_EQ(CutLabels(alerts), std::vector<std::string>{});
    // Takes the page as it is painted. The columns are compared in the picture because equal
    // widget positions would not show a square or text that the style draws shifted.
    const QImage page = alerts->grab().toImage();
    // A grey value below 100 on the scale of 0 to 255 counts as dark, which takes in edges and
    // letters and leaves out a light background.
    const auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 100; };
    std::vector<int> squares, sentences;
    for (int id : {CTempUniformitySurveyAlarmAlertDlg::IDC_ALERT_1, CTempUniformitySurveyAlarmAlertDlg::IDC_ALERT_4,
                   CTempUniformitySurveyAlarmAlertDlg::IDC_ALERT_2, CTempUniformitySurveyAlarmAlertDlg::IDC_ALERT_3}) {
        auto* box = alerts->GetDlgItemAs<QCheckBox>(id);
        ASSERT_NE(box, nullptr) << id;
        QStyleOptionButton option;
        option.initFrom(box);
        // The style gives the indicator's rectangle relative to the check box. It has to be moved
        // to the page's coordinates, in which the picture is read.
        const QRect square = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)
                                 .translated(box->mapTo(alerts, QPoint()));
        // The first dark column within the square's rows, from the left, and
        // the first after the square.
        const auto firstDark = [&](int from) {
            // The outer loop runs over x, so the first hit is the leftmost dark column anywhere in
            // the square's rows, not the first dark pixel of its top row. The result is -1 when
            // the rows hold nothing dark.
            for (int x = from; x < page.width(); ++x)
                for (int y = square.top(); y <= square.bottom(); ++y)
                    if (dark(x, y))
                        return x;
            return -1;
        };
        squares.push_back(firstDark(0));
        // Starts two pixels right of the indicator's last column, past its edge, so that the
        // square itself is not taken for the first letter.
        sentences.push_back(firstDark(square.right() + 2));
    }
    // The first row's position is the measure and the other three must equal it; the actual x does
    // not matter, since it changes with style and font.
    EXPECT_EQ(squares, std::vector<int>(4, squares.front()));
    EXPECT_EQ(sentences, std::vector<int>(4, sentences.front()));
}

// What is typed into a set point's cells stays inside their ranges: an
// upper tolerance below 0 or above 350 is refused where it is typed, one in
// range is taken; one tolerance header spans the upper and lower columns.
TEST(UniformitySurveyPages, TypedTolerancesOutsideTheirRangeAreRefused)
{
    SSurveyFixture fixture(false);
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    auto* page = EnterSetPointsPage(wizard);
    ASSERT_NE(page, nullptr);
    CGXGrid* grid = page->GetSetPointGrid();
    CGXRange covered;
    // Row 0 holds the headings. The heading at column 2 must cover column 3 as well, so that one
    // title stands over the upper and the lower tolerance.
    ASSERT_TRUE(grid->GetCoveredCellsRowCol(0, 2, covered));
    EXPECT_EQ(covered.right, 3u);
    // Types the text into the upper tolerance character by character and then tries to move to
    // another cell. Moving is what checks the value, so a result of false means that the grid
    // refused to let the cell go.
    auto type = [grid](const char* text) {
        grid->SetCurrentCell(1, 2);
        for (const char* c = text; *c != '\0'; ++c)
            grid->ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(*c));
        return grid->SetCurrentCell(1, 1) != FALSE;
    };
    for (const char* outside : {"-5", "400"}) {
        EXPECT_FALSE(type(outside)) << outside;
        // The refused text is still open in the cell. It is given up here so that the next value
        // is not typed after it.
        grid->TransferCurrentCell(FALSE);
    }
    EXPECT_TRUE(type("12"));
    EXPECT_EQ(std::string(grid->GetCellText(1, 3).GetString()), "-12.0") << "the lower tolerance follows";
}

// Runs in Fahrenheit, so that what the grid shows and what the survey stores are different numbers
// and a missing conversion is seen.
TEST(UniformitySurveyPages, SetPointsShowInTheUsersUnitAndKeepTheirRules)
{
    SSurveyFixture fixture(true);
    fixture.options.GetFurnaceSurveyParameters().ClearSetPoints();
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    auto* page = EnterSetPointsPage(wizard);
    ASSERT_NE(page, nullptr);
    CGXGrid* grid = page->GetSetPointGrid();
    ASSERT_EQ(grid->GetRowCount(), 1);
    EXPECT_EQ(std::string(grid->GetCellText(1, 1).GetString()), "200.0");
    EXPECT_EQ(std::string(grid->GetCellText(1, 2).GetString()), "20.0");
    EXPECT_FALSE(page->GetDlgItem(CSpecifyTemperatureSetPointsDlg::IDC_DELETE_SET_POINT)->isEnabled());

    // The value is written by the program and not typed, so the page's change handler is called by
    // hand on the next line. The handler is what copies the upper tolerance, with its sign turned,
    // into column 3.
    grid->SetCellValue(1, 2, 15.0, 1, 0.0, 0.0);
    page->OnSetPointCellChanged(1, 2);
    EXPECT_EQ(std::string(grid->GetCellText(1, 3).GetString()), "-15.0");

    // With one row left Delete does nothing: a survey needs at least one set point. The button is
    // disabled in this state too, but the method holds the rule by itself.
    page->OnDeleteSetPoint();
    EXPECT_EQ(grid->GetRowCount(), 1) << "the last set point stays";
    page->OnAddSetPoint();
    ASSERT_EQ(grid->GetRowCount(), 2);
    // In Fahrenheit the proposed step is 200 degrees, 200 + 200 = 400, where it is 100 in Celsius.
    EXPECT_EQ(std::string(grid->GetCellText(2, 1).GetString()), "400.0");
    // Until this call the changes are in the grid; UpdateData(TRUE) moves them to the survey and
    // answers false if a value is refused.
    ASSERT_TRUE(page->UpdateData(TRUE));
    const CFurnaceSurveyAnalysisParameters* survey = wizard.GetSurveyParameters();
    ASSERT_EQ(survey->GetSetPointCount(), 2);
    // A tolerance is a difference and is scaled without the offset: -15 × 5 / 9 = -8.333. The set
    // point below is a temperature: (400 - 32) × 5 / 9 = 204.444.
    EXPECT_NEAR(survey->GetSetPoint(0)->GetLowerTolerance().GetCelsius(), -15.0 * 5.0 / 9.0, 1e-3);
    EXPECT_NEAR(survey->GetSetPoint(1)->GetSetPointTemperature().GetCelsius(), 204.444, 1e-3);
}

// The measurement-correction box comes with its picture, shown while the
// box is ticked.
TEST(UniformitySurveyPages, TheCorrectionPictureIsLoadedAndShownWithItsBox)
{
    // Installed before the wizard is built, so that the page finds the picture when it makes its
    // controls. Just the one id is answered; any other is reported as not found.
    kalvix::ui::CScopedBitmapSource pictures([](UINT id, QImage& image) {
        if (id != 1579)
            return false;
        image = QImage(30, 20, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        return true;
    });
    SSurveyFixture fixture(true);
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    auto* page = EnterSetPointsPage(wizard);
    ASSERT_NE(page, nullptr);
    auto* picture = qobject_cast<QLabel*>(page->GetDlgItem(CSpecifyTemperatureSetPointsDlg::IDC_CORRECTION_PICTURE));
    ASSERT_NE(picture, nullptr);
    // The width of 30 is that of the image made above, which shows that the label holds this
    // picture and not some other one.
    EXPECT_EQ(picture->pixmap(Qt::ReturnByValue).width(), 30);
    auto* box = qobject_cast<QAbstractButton*>(page->GetDlgItem(CSpecifyTemperatureSetPointsDlg::IDC_RUN_CORRECTION));
    ASSERT_NE(box, nullptr);
    for (const bool on : {true, false}) {
        box->setChecked(on);
        // Asked relative to the page, because the page itself is not the one the wizard is showing
        // and a plain isVisible would be false for both states.
        EXPECT_EQ(picture->isVisibleTo(page), on);
    }
}

// Add proposes 100 degrees above the last set point, also above one whose
// value is still being typed, with the last set point's tolerance: the
// standard one, and a ±6 band typed into the last row (left open) after it.
TEST(UniformitySurveyPages, AnAddedSetPointFollowsTheLastOneAsTyped)
{
    SSurveyFixture fixture;
    // Without remembered set points the grid starts with the single default row of 100 °C ± 10,
    // from which the expected values below follow.
    fixture.options.GetFurnaceSurveyParameters().ClearSetPoints();
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    auto* page = EnterSetPointsPage(wizard);
    ASSERT_NE(page, nullptr);
    CGXGrid* grid = page->GetSetPointGrid();
    ASSERT_EQ(grid->GetRowCount(), 1);
    const struct
    {
        const char* typed;   // into the last row's set point, left open
        const char* added;
    } cases[] = {{"800", "900.0"}, {"", "1000.0"}, {"1950", "2050.0"}};
    // The rounds build on each other, each adding a row. 800 typed over the first row gives 900;
    // with nothing typed the 900 gives 1000; 1950 typed over that 1000 gives 2050.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Read anew in each round, since the row added in the round before is now the last.
        const ROWCOL last = static_cast<ROWCOL>(grid->GetRowCount());
        if (*c.typed != 0) {
            ASSERT_TRUE(grid->SetCurrentCell(last, 1));
            for (const char* ch = c.typed; *ch != '\0'; ++ch)
                grid->ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(*ch));
        }
        // Called while the typed cell is still open. Add has to take the open text over first;
        // otherwise it would count from the value stored before.
        page->OnAddSetPoint();
        ASSERT_EQ(grid->GetRowCount(), static_cast<int>(last) + 1);
        EXPECT_EQ(std::string(grid->GetCellText(last + 1, 1).GetString()), c.added);
        EXPECT_EQ(std::string(grid->GetCellText(last + 1, 2).GetString()), "10.0");
        EXPECT_EQ(std::string(grid->GetCellText(last + 1, 3).GetString()), "-10.0");
    }
    const ROWCOL last = static_cast<ROWCOL>(grid->GetRowCount());
    ASSERT_TRUE(grid->SetCurrentCell(last, 2));
    grid->ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>('6'));
    // The open 6 has to be taken over, mirrored to -6 in its own row, and then copied to the new
    // row. Without the second step the old lower tolerance of -10 would stay beside the new upper
    // one.
    page->OnAddSetPoint();
    ASSERT_EQ(grid->GetRowCount(), static_cast<int>(last) + 1);
    EXPECT_EQ(std::string(grid->GetCellText(last, 3).GetString()), "-6.0") << "the lower tolerance follows";
    EXPECT_EQ(std::string(grid->GetCellText(last + 1, 2).GetString()), "6.0");
    EXPECT_EQ(std::string(grid->GetCellText(last + 1, 3).GetString()), "-6.0");
}

// A tolerance still being typed when Add, Delete or Next is pressed (the cell
// not left) is held to its cell's range first: one out of range is told with
// its cell's message, stays typed, and the button does nothing; in range, the
// button acts with it.
TEST(UniformitySurveyPages, AButtonPressedWhileATypedToleranceIsOutOfRangeDoesNothing)
{
    // Gives the range message a known text, so that the test can recognise it by the word
    // "between" whatever language is loaded.
    CScopedStringTable texts{{{50302, "Please enter a number between %1 and %2."}}};
    enum Action { kAdd, kDelete, kNext };
    struct Case
    {
        Action action;
        const char* typed;
        bool refused;
    };
    // Each button is tried with a value in range and one beyond the limit of 350. Every case gets
    // a fresh fixture and wizard, because an accepted action changes the survey.
    for (const Case& c : {Case{kAdd, "12", false}, Case{kAdd, "400", true}, Case{kDelete, "12", false},
                          Case{kDelete, "400", true}, Case{kNext, "12", false}, Case{kNext, "400", true}}) {
        SCOPED_TRACE(testing::Message() << c.action << " " << c.typed);
        SSurveyFixture fixture(false);
        fixture.options.GetFurnaceSurveyParameters().ClearSetPoints();
        CTempUniformitySurveyWizardDlg wizard(nullptr);
        auto* page = EnterSetPointsPage(wizard);
        ASSERT_NE(page, nullptr);
        CGXGrid* grid = page->GetSetPointGrid();
        // Delete leaves the last set point standing, so with a single row it would do nothing even
        // for a good value. A second row makes a refusal distinguishable from that rule.
        if (c.action == kDelete) {
            page->OnAddSetPoint();
            ASSERT_EQ(grid->GetRowCount(), 2);
        }
        // Counted after the extra row of the Delete case, so that "one more" and "one less" below
        // are measured from the state in which the button is pressed.
        const int rows = grid->GetRowCount();
        grid_typing::TypeIntoCell(*grid, 1, 2, c.typed);
        // Drops what was said while the case was set up, so that exactly one message can be
        // required of the button.
        fixture.messages.clear();
        bool acted = false;
        if (c.action == kAdd) {
            page->OnAddSetPoint();
            acted = grid->GetRowCount() == rows + 1;
        } else if (c.action == kDelete) {
            page->OnDeleteSetPoint();
            acted = grid->GetRowCount() == rows - 1;
        } else {
            // Next is represented by the transfer it depends on: when UpdateData refuses, the
            // wizard stays on the page.
            acted = page->UpdateData(TRUE) != FALSE;
        }
        EXPECT_EQ(acted, !c.refused);
        if (c.refused) {
            ASSERT_EQ(fixture.messages.size(), 1u);
            EXPECT_NE(fixture.messages[0].find("between"), std::string::npos) << fixture.messages[0];
            // The cell is named: its column's heading and its row.
            EXPECT_NE(fixture.messages[0].find("Tolerance"), std::string::npos) << fixture.messages[0];
            EXPECT_NE(fixture.messages[0].find("row 1: "), std::string::npos) << fixture.messages[0];
            CString kept;
            // Reads the text from the open control, not from the cell: the refused value is not
            // stored in the grid, and the user must still find it there to correct it.
            grid->GetCurrentCellControl()->GetCurrentText(kept);
            EXPECT_EQ(std::string(kept.GetString()), c.typed);
        } else if (c.action == kNext) {
            EXPECT_NEAR(wizard.GetSurveyParameters()->GetSetPoint(0)->GetUpperTolerance().GetCelsius(), 12.0, 1e-6);
        }
    }
}

// Seconds counted: the minimum survey time's unit reads "s", as every survey
// time reads beside its number ("1800.00 s"), never the picture "ss.ss".
TEST(UniformitySurveyPages, TheMinimumSurveyTimeNamesItsUnit)
{
    using Page = CTemperatureUniformitySurveyStabilizationDlg;
    const kalvix::test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    SSurveyFixture fixture;
    // Time format 1 counts seconds. The unit is set before the wizard is shown because the page
    // takes its unit texts from the formatter.
    fixture.formatter.SetTimeUnit(1);
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    ShowSurvey(wizard);
    auto* page = SurveyPage<Page>(wizard, kTusPageStabilisation);
    ASSERT_NE(page, nullptr);
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page->GetDlgItemText(Page::IDC_MINIMUM_TIME_UNIT), CString("s"));
}

// Runs through the limits of the page in two time formats. The fixed stabilisation time is a plain
// number of minutes in both, while the minimum survey time changes its written form with the
// format.
TEST(UniformitySurveyPages, StabilisationRefusesTimesOutOfRangeAndStoresMinutesAsMilliseconds)
{
    using Page = CTemperatureUniformitySurveyStabilizationDlg;
    // The stabilisation times are whole minutes; the minimum survey time is
    // in the user's time format, whichever it is.
    for (int timeFormat : {0, 2}) {
        SCOPED_TRACE(timeFormat);
        SSurveyFixture fixture;
        fixture.formatter.SetTimeUnit(timeFormat);
        // Writes a time as the page does, through the same formatter. The expected texts and the
        // texts typed in therefore fit both formats, and the test need not know how either looks.
        const auto written = [&fixture](std::int64_t ms) {
            return CString(fixture.formatter.WriteTimeField(ms, false, false, 0, true).c_str());
        };
        CTempUniformitySurveyWizardDlg wizard(nullptr);
        ShowSurvey(wizard);
        auto* page = SurveyPage<Page>(wizard, kTusPageStabilisation);
        ASSERT_NE(page, nullptr);
        CFurnaceSurveyAnalysisParameters* survey = wizard.GetSurveyParameters();
        // A stored time of 0 means that none was set. Entering the page must show 30 minutes for
        // it, and the value becomes real only when the page is transferred.
        survey->SetMinimumSurveyTime(CMilliseconds(0));
        survey->m_nStabiliseByTime = 1;
        page->OnActivatePage(TRUE, TRUE);
        // Each value names the unit it is read in: a stored 0 shows as 30
        // minutes in the user's format.
        for (int unit : {Page::IDC_TIME_MINUTES_UNIT, Page::IDC_BAND_MINUTES_UNIT})
            EXPECT_EQ(page->GetDlgItemText(unit), CString("minutes")) << unit;
        // A count: its short unit, not the picture of the count; a clock
        // form: its picture.
        EXPECT_EQ(page->GetDlgItemText(Page::IDC_MINIMUM_TIME_UNIT),
                  CString((timeFormat == 0 ? fixture.formatter.GetTimeUnitName(false, 0, true)
                                           : fixture.formatter.GetTimeUnitText())
                              .c_str()));
        EXPECT_EQ(page->GetDlgItemText(Page::IDC_MINIMUM_SURVEY_TIME), written(1800000));
        EXPECT_NE(std::string(page->GetDlgItemText(Page::IDC_BAND_UNIT).GetString())
                      .find(fixture.formatter.GetTemperatureUnitText()),
                  std::string::npos);
        // The temperature criteria say what they ask of the readings: a
        // rate of change.
        EXPECT_NE(std::string(page->GetDlgItemText(Page::IDC_TEMPERATURE_RULE).GetString()).find("rate of change"),
                  std::string::npos);

        // The longest stabilisation time is 180 minutes. 181 is refused with a message; 180 is
        // taken and stored as 180 × 60000 = 10800000 ms.
        page->SetDlgItemText(Page::IDC_TIME_MINUTES, "181");
        fixture.messages.clear();
        EXPECT_FALSE(page->UpdateData(TRUE));
        EXPECT_FALSE(fixture.messages.empty()) << "the range is shown";
        page->SetDlgItemText(Page::IDC_TIME_MINUTES, "180");
        ASSERT_TRUE(page->UpdateData(TRUE));
        EXPECT_EQ(survey->GetStabilizeByTimeTime().GetMilliseconds(), 10800000);
        EXPECT_EQ(survey->GetMinimumSurveyTime().GetMilliseconds(), 1800000) << "a stored 0 showed 30 minutes";
        // Completing the page also copies the survey's values into the options, which is where the
        // next new survey takes its defaults from.
        EXPECT_EQ(page->IsPageComplete(TRUE), 1);
        EXPECT_EQ(fixture.options.GetFurnaceSurveyParameters().GetStabilizeByTimeTime().GetMilliseconds(), 10800000)
            << "the survey's values become the defaults";

        // Typed in the user's format: 45 minutes 30 seconds, then five hours.
        page->SetDlgItemText(Page::IDC_MINIMUM_SURVEY_TIME, written(2730000));
        ASSERT_TRUE(page->UpdateData(TRUE));
        EXPECT_EQ(survey->GetMinimumSurveyTime().GetMilliseconds(), 2730000);
        page->SetDlgItemText(Page::IDC_MINIMUM_SURVEY_TIME, written(18000000));
        EXPECT_TRUE(page->UpdateData(TRUE)) << "five hours is the longest";

        // Put into the survey directly and then shown with UpdateData(FALSE), so the page holds a
        // value the user did not type. It is checked on the way back all the same.
        survey->SetMinimumSurveyTime(CMilliseconds(4000));
        page->UpdateData(FALSE);
        EXPECT_FALSE(page->UpdateData(TRUE)) << "4 s is shorter than any survey";
        // The bounds themselves are accepted, a second beyond either is not.
        const struct {
            std::int64_t ms;
            bool accepted;
        } bounds[] = {{5000, true}, {18000000, true}, {18001000, false}};
        // 5000 ms and 18000000 ms, which is 5 × 3600000, are the two ends of the range and are
        // both taken. 18001000 ms is one second too long.
        for (const auto& bound : bounds) {
            page->SetDlgItemText(Page::IDC_MINIMUM_SURVEY_TIME, written(bound.ms));
            EXPECT_EQ(page->UpdateData(TRUE) != 0, bound.accepted) << bound.ms;
        }
    }
}

// With per-set-point criteria switched off on the page, what is typed there
// becomes the survey-wide criteria, even where per-set-point criteria were
// stored before; the set points keep their own.
TEST(UniformitySurveyPages, TheSurveyWideStabilisationTakesWhatThePageShows)
{
    using Page = CTemperatureUniformitySurveyStabilizationDlg;
    SSurveyFixture fixture;
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    ShowSurvey(wizard);
    auto* page = SurveyPage<Page>(wizard, kTusPageStabilisation);
    ASSERT_NE(page, nullptr);
    CFurnaceSurveyAnalysisParameters* survey = wizard.GetSurveyParameters();
    // Replaces the set points with a single one that has its own probe count of 7, a number that
    // differs from what is typed below so that an overwritten criterion is noticed.
    survey->ClearSetPoints();
    CFurnaceSurveyAnalysisSetPoint own;
    own.m_nStabilisationProbeCount = 7;
    survey->AddSetPoint(own);
    survey->m_nStabiliseByTime = 0;
    // The survey starts with criteria per set point switched on, so that the page has to switch
    // them off and not merely leave them off.
    survey->m_nAdvancedStabilisation = 1;
    page->OnActivatePage(TRUE, TRUE);
    page->CheckDlgButton(Page::IDC_BY_TIME, 0);
    page->CheckDlgButton(Page::IDC_BY_TEMPERATURE, 1);
    page->CheckDlgButton(Page::IDC_PER_SET_POINT, 0);
    // Keeps the typed count within what the survey's probe selection allows: 3 when there are at
    // least 3 probes, 2 when there are 2, and 1 even when the selection is still empty.
    const int count = std::max(1, std::min(3, survey->GetProbeSelectionTotal()));
    page->SetDlgItemText(Page::IDC_THERMOCOUPLES, CString(std::to_string(count).c_str()));
    page->SetDlgItemText(Page::IDC_BAND, "2");
    page->SetDlgItemText(Page::IDC_BAND_MINUTES, "5");
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(survey->m_nAdvancedStabilisation, 0);
    int stored = 0;
    CDegreesC band;
    CMilliseconds time;
    // The index -1 asks for the survey-wide criteria; a set point's own are read from the set
    // point itself, as below.
    survey->GetStabilisationCriteria(stored, band, time, -1);
    EXPECT_EQ(stored, count);
    EXPECT_DOUBLE_EQ(band.GetCelsius(), 2.0);
    EXPECT_EQ(time.GetMilliseconds(), 300000);
    ASSERT_NE(survey->GetSetPoint(0), nullptr);
    EXPECT_EQ(survey->GetSetPoint(0)->m_nStabilisationProbeCount, 7);
}

// Each question is answered No, so a calibration that does not reach all set points must end in a
// refusal. The test then takes the page through its states: no file, a file that falls short, a
// file checked before, and no calibration at all.
TEST(UniformitySurveyPages, ACalibrationThatMissesTheSetPointsIsAskedAbout)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SSurveyFixture fixture(false, IDNO);
    CMeasurementCorrection correction;
    CMeasurementCorrectionProbes group;
    group.AddProbe(1);
    // The correction is known from 20 to 1100 degrees. Of the survey's set points, 100 lies within
    // this range and 1200 above it.
    group.AddSetPoint(CMeasurementCorrectionSetPoint(20, 20, 20));
    group.AddSetPoint(CMeasurementCorrectionSetPoint(1100, 1101, 1101));
    correction.AddCorrectionProbes(&group);
    const CString path((folder.path().toStdString() + "/probes.tcf").c_str());
    ASSERT_EQ(SaveMeasurementCorrection(&correction, path), 1);

    CTempUniformitySurveyWizardDlg wizard(nullptr);
    ShowSurvey(wizard);
    CFurnaceSurveyAnalysisParameters* survey = wizard.GetSurveyParameters();
    survey->ClearSetPoints();
    for (double t : {100.0, 1200.0}) {
        CFurnaceSurveyAnalysisSetPoint point;
        point.SetSetPointTemperature(CDegreesC(t, kUnitCelsius));
        survey->AddSetPoint(point);
    }
    auto* page = SurveyPage<CTempUniformitySurveyApplyCalibrationDlg>(wizard, kTusPageCalibration);
    ASSERT_NE(page, nullptr);
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page->IsDlgButtonChecked(CTempUniformitySurveyApplyCalibrationDlg::IDC_FILE), 1u)
        << "a new survey offers the file";
    // Two things are required here: the page does not complete, and the user is told why in
    // exactly one message.
    EXPECT_EQ(page->IsPageComplete(TRUE), 0) << "no file chosen";
    ASSERT_EQ(fixture.messages.size(), 1u);

    fixture.messages.clear();
    EXPECT_FALSE(page->ValidateCorrectionFile(path)) << "1200 lies beyond the calibration";
    EXPECT_EQ(fixture.messages.size(), 1u);

    // Sets the path without going through the file dialog, so nothing has compared the file with
    // the set points yet.
    wizard.SetCalibrationFilePath(path);
    EXPECT_EQ(page->IsPageComplete(TRUE), 0) << "refused again on Next while the set points changed";
    // With the range check on, Next compares the file with the set points and the No refuses it.
    // Switched off, the same file is accepted and loaded, so that a user who has answered the
    // question once is not asked again.
    wizard.SetCalibrationRangeCheck(0);
    EXPECT_EQ(page->IsPageComplete(TRUE), 1) << "checked by the file dialog already";
    EXPECT_EQ(wizard.GetCalibrationMode(), 1);
    EXPECT_NE(wizard.GetProbeCalibration(), nullptr);

    // Changes from the file to none on a page that has already loaded a calibration. The one held
    // must go, or it would still be applied to the survey.
    page->CheckDlgButton(CTempUniformitySurveyApplyCalibrationDlg::IDC_FILE, 0);
    page->CheckDlgButton(CTempUniformitySurveyApplyCalibrationDlg::IDC_NONE, 1);
    EXPECT_EQ(page->IsPageComplete(TRUE), 1);
    EXPECT_EQ(wizard.GetCalibrationMode(), 0);
    EXPECT_EQ(wizard.GetProbeCalibration(), nullptr) << "no calibration drops the one held";
}

// A calibration file path too long for its static is shown shortened, the
// whole path in the tooltip.
TEST(UniformitySurveyPages, ALongCalibrationPathIsShortenedAndWholeInItsTooltip)
{
    SSurveyFixture fixture;
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    ShowSurvey(wizard);
    // Builds a path of 30 nested folders, far wider than any label on the page. Nothing is written
    // to disk: the page shows the path, and the file is not opened here.
    std::string path = "/calibrations";
    for (int i = 0; i < 30; ++i)
        path += "/furnace-records-" + std::to_string(i);
    path += "/probes.tcf";
    wizard.SetCalibrationFilePath(CString(path.c_str()));
    auto* page = SurveyPage<CTempUniformitySurveyApplyCalibrationDlg>(wizard, kTusPageCalibration);
    ASSERT_NE(page, nullptr);
    page->OnActivatePage(TRUE, TRUE);
    QWidget* shown = page->GetDlgItem(CTempUniformitySurveyApplyCalibrationDlg::IDC_FILE_PATH);
    ASSERT_NE(shown, nullptr);
    const std::string text = page->GetDlgItemText(CTempUniformitySurveyApplyCalibrationDlg::IDC_FILE_PATH).GetString();
    EXPECT_LT(text.size(), path.size()) << text;
    CString tip;
    // The tooltip is asked for through the page, which supplies it for the control given; the
    // label itself holds just the shortened text.
    page->GetToolTipText(shown, tip);
    EXPECT_EQ(std::string(tip.GetString()), path);
}

// A re-survey of a run offers the run's own thermocouple correction only
// when the run carries one: a run downloaded without one is not told to
// have one, and the calibration file is offered instead. Either way the
// page's sentences show whole at the wizard's size.
TEST(UniformitySurveyPages, OnlyACorrectionTheRunCarriesIsOffered)
{
    SSurveyFixture fixture;
    const kalvix::test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    // The two runs differ in nothing but the correction, so any difference on the page comes from
    // it.
    for (const bool carried : {false, true}) {
        SCOPED_TRACE(carried);
        std::unique_ptr<CVekfile> run =
            MakeSampleRun(3, 60, [](int probe, int sample) { return 20.0 + sample + probe; }, false);
        if (carried) {
            auto* correction = new CMeasurementCorrection;
            CMeasurementCorrectionProbes group;
            group.AddProbe(1);
            group.AddSetPoint(CMeasurementCorrectionSetPoint(0, 0.5, 0.5));
            group.AddSetPoint(CMeasurementCorrectionSetPoint(1200, 1200.5, 1200.5));
            correction->AddCorrectionProbes(&group);
            correction->SetFilePath("/runs/probes.tcf");
            // Done while the test still holds the run; a few lines further on release() gives it
            // to the wizard and leaves this pointer null.
            run->SetMeasurementCorrection(correction, false);
        }
        CTempUniformitySurveyWizardDlg wizard(nullptr);
        ShowSurvey(wizard);
        // The wizard takes over the run, hence release() and not get(): were the test to keep it
        // as well, the run would be deleted twice.
        wizard.SetSurveyRunFile(run.release());
        wizard.SetSurveySource(2);
        auto* page = SurveyPage<CTempUniformitySurveyApplyCalibrationDlg>(wizard, kTusPageCalibration);
        ASSERT_NE(page, nullptr);
        page->OnActivatePage(TRUE, TRUE);
        QWidget* text = page->GetDlgItem(CTempUniformitySurveyApplyCalibrationDlg::IDC_RUN_TEXT);
        ASSERT_NE(text, nullptr);
        // isHidden tells whether the control itself was hidden. The page is not on screen at this
        // point, so isVisible would be false in both cases and prove nothing.
        EXPECT_EQ(!text->isHidden(), carried);
        EXPECT_EQ(!page->GetDlgItem(CTempUniformitySurveyApplyCalibrationDlg::IDC_RUN_CORRECTION)->isHidden(), carried);
        // One of the two buttons must be checked in either case: the run's own correction where
        // there is one, the file otherwise.
        EXPECT_EQ(page->IsDlgButtonChecked(CTempUniformitySurveyApplyCalibrationDlg::IDC_RUN_CORRECTION),
                  carried ? 1u : 0u);
        EXPECT_EQ(page->IsDlgButtonChecked(CTempUniformitySurveyApplyCalibrationDlg::IDC_FILE), carried ? 0u : 1u);
        if (carried) {
            EXPECT_EQ(std::string(page->GetDlgItemText(CTempUniformitySurveyApplyCalibrationDlg::IDC_RUN_CORRECTION_PATH)
                                      .GetString()),
                      "/runs/probes.tcf");
        }
        EXPECT_FALSE(page->GetDlgItemText(CTempUniformitySurveyApplyCalibrationDlg::IDC_HEADING).IsEmpty());
        // Puts the page where the wizard shows its pages, so that the labels are measured at the
        // real size and not at whatever size an unshown page happens to have.
        ShowWhereTheWizardShowsItsPages(wizard, page);
        EXPECT_EQ(CutLabels(page), std::vector<std::string>{});
    }
}

// "Apply no calibration" is a choice that stands: a run surveyed without a
// calibration is surveyed again with none proposed (not a file asked for),
// and the page shows again what was chosen on it; a first survey proposes a
// file.
TEST(UniformitySurveyPages, NoCalibrationIsRememberedForASurveyOfTheRunAgain)
{
    SSurveyFixture fixture;
    using Page = CTempUniformitySurveyApplyCalibrationDlg;
    // Made before the loop and lent to the wizard with get(), so it outlives both wizards and the
    // test deletes it.
    std::unique_ptr<CVekfile> run =
        MakeSampleRun(3, 60, [](int probe, int sample) { return 20.0 + sample + probe; }, false);
    // A run counts as surveyed when its process file holds a recipe with survey parameters and the
    // run is marked as a furnace survey. No calibration is set anywhere, which is the state under
    // test.
    auto* file = new CProcessFile;
    auto* recipe = new CReflowRecipe;
    auto* surveyed = new CFurnaceSurveyAnalysisParameters;
    CFurnaceSurveyAnalysisSetPoint point;
    point.SetSetPointTemperature(CDegreesC(400.0, kUnitCelsius));
    surveyed->AddSetPoint(point);
    recipe->AddAnalysisParameters(surveyed);
    file->SetRecipe(recipe, 0);
    run->SetProcessFile(file);
    run->SetFurnaceSurveyRun(true, false);
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "the surveyed run again" : "a first survey");
        // The first survey has no open run and so nothing to remember; the second opens on the
        // surveyed run and finds that none was used.
        CTempUniformitySurveyWizardDlg wizard(nullptr, again ? run.get() : nullptr);
        ShowSurvey(wizard);
        auto* page = SurveyPage<Page>(wizard, kTusPageCalibration);
        ASSERT_NE(page, nullptr);
        page->OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(page->IsDlgButtonChecked(Page::IDC_NONE), again ? 1u : 0u);
        EXPECT_EQ(page->IsDlgButtonChecked(Page::IDC_FILE), again ? 0u : 1u);
        // Cleared here so that the check after IsPageComplete sees just the messages of that call.
        fixture.messages.clear();
        // None chosen, the page left and entered again: still none.
        page->CheckDlgButton(Page::IDC_FILE, 0);
        page->CheckDlgButton(Page::IDC_NONE, 1);
        EXPECT_EQ(page->IsPageComplete(TRUE), 1);
        EXPECT_TRUE(fixture.messages.empty()) << "no file is asked for";
        // Entering forward is when the page proposes its defaults. After the user's choice it must
        // not propose the file again, in the first survey either.
        page->OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(page->IsDlgButtonChecked(Page::IDC_NONE), 1u);
        EXPECT_EQ(wizard.GetCalibrationMode(), 0);
    }
}

// The probes show as a row of buttons in their colours, up to what the row
// holds, with More probes for the rest; a button latched down leaves its
// probe out of the survey.
TEST(UniformitySurveyPages, TheProbeButtonsChooseTheSurveysProbes)
{
    SSurveyFixture fixture;
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    auto* page = EnteredProbeCountPage(wizard);
    ASSERT_NE(page, nullptr);
    CProbeButtonBank* bank = page->GetProbeButtonBank();
    ASSERT_NE(bank, nullptr);
    const int row = page->GetButtonsPerRow();
    // One row holds 20 buttons. The counts below are chosen around it: 8 is under it, 30 over it
    // and 20 exactly on it.
    EXPECT_EQ(row, 20);
    struct SCountCase
    {
        const char* count;
        int buttons;
        bool more;
    };
    // 30 comes before 20 so that the More probes button has to disappear again, not just stay
    // hidden.
    for (const SCountCase& c : {SCountCase{"8", 8, false}, SCountCase{"30", 20, true}, SCountCase{"20", 20, false}}) {
        SCOPED_TRACE(c.count);
        page->SetDlgItemText(CTempUniformitySurveySelectNoOfProbes::IDC_PROBE_COUNT, c.count);
        // Setting the text from the program is followed by the handler by hand; it rebuilds the
        // buttons for the new count.
        page->OnProbeCountChanged();
        EXPECT_EQ(bank->GetButtonCount(), c.buttons);
        EXPECT_EQ(page->GetDlgItem(CTempUniformitySurveySelectNoOfProbes::IDC_MORE_PROBES)->isVisibleTo(page), c.more);
    }
    // Each number in its probe's own colour, as the graph draws the probe
    // (not the paler shade of an overlay's).
    for (const int j : {0, 7, 19})
        EXPECT_EQ(bank->GetButton(j)->GetTextColour(), fixture.options.GetProbeColors()->GetProbeColour(j, -1)) << j;
    // Every number reads on its button: probe 11's yellow and probe 14's
    // white are drawn in a shade that stands out from the face.
    for (int j = 0; j < bank->GetButtonCount(); ++j) {
        auto* button = dynamic_cast<CProbeButton*>(bank->GetButton(j));
        ASSERT_NE(button, nullptr);
        // Compares the colour the number is drawn in with the face it stands on. A contrast of at
        // least 3 is required for each button, so pale probe colours have to be darkened for the
        // caption while the probe's own colour stays as it is.
        EXPECT_GE(ColourContrast(button->GetCaptionColour(), button->GetFaceColour()), 3.0) << "#" << j + 1;
    }
    // The count's field has its label.
    const auto* label = page->GetDlgItemAs<QLabel>(CTempUniformitySurveySelectNoOfProbes::IDC_PROBE_COUNT_LABEL);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->text().isEmpty());
    // The buddy ties the label to the field, so that the label's shortcut key puts the focus into
    // it.
    EXPECT_EQ(label->buddy(), page->GetDlgItem(CTempUniformitySurveySelectNoOfProbes::IDC_PROBE_COUNT));

    // Probe 4 latched down by the user, probe 6 left out in code.
    bank->GetButton(3)->SetState(CEnhancedButton::StateLatched);
    // Buttons and probes count from 0 in the code, so index 5 is probe 6. The call must latch the
    // button too, or page and buttons would disagree about the choice.
    page->SetProbeSelected(5, false);
    EXPECT_TRUE(bank->GetButton(5)->IsLatched());
    page->SetDlgItemText(CTempUniformitySurveySelectNoOfProbes::IDC_PROBE_COUNT, "12");
    page->OnProbeCountChanged();
    EXPECT_TRUE(bank->GetButton(3)->IsLatched()) << "a new count keeps the buttons' choice";
    ASSERT_TRUE(page->UpdateData(TRUE));
    // Leaving the page is what writes the count and the flags into the survey's probe selection.
    page->OnActivatePage(FALSE, TRUE);
    const CFurnaceSurveyAnalysisParameters* survey = wizard.GetSurveyParameters();
    ASSERT_EQ(survey->GetRunProbeCount(0), 12);
    std::vector<int> flags;
    for (int p = 0; p < 12; ++p)
        flags.push_back(survey->IsProbeSelected(0, p));
    // 1 for a probe that takes part. The zeros stand at indexes 3 and 5, probes 4 and 6, and have
    // come through the change from 20 probes to 12.
    EXPECT_EQ(flags, (std::vector<int>{1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1}));
}

// More probes lists every probe of the count in the probe list's usual
// shape; what is chosen there comes back to the buttons.
TEST(UniformitySurveyPages, MoreProbesListsEveryProbeInTwelvesAndBringsTheChoiceBack)
{
    SSurveyFixture fixture;
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    auto* page = EnteredProbeCountPage(wizard);
    ASSERT_NE(page, nullptr);
    page->SetDlgItemText(CTempUniformitySurveySelectNoOfProbes::IDC_PROBE_COUNT, "30");
    page->OnProbeCountChanged();
    int rows = 0, perRow = 0, listed = 0;
    // Stands in for the user while the dialog is open: the handler gets the dialog instead of its
    // event loop, works on it and returns its result. Any other dialog, or a list without buttons,
    // is cancelled, which leaves the three counts at 0 and fails the checks below.
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
        auto* list = dynamic_cast<CProbeListDlg*>(&dialog);
        if (list != nullptr)
            list->EnsureInitialised();
        if (list == nullptr || list->GetButtonBank() == nullptr)
            return IDCANCEL;
        rows = list->GetButtonBank()->GetRowCount();
        perRow = list->GetButtonBank()->GetButtonsPerRow();
        listed = list->GetButtonBank()->GetButtonCount();
        // Probe 2 left out in the list.
        list->GetButtonBank()->GetButton(1)->SetState(CEnhancedButton::StateLatched);
        // Returning IDOK gives the result alone. The dialog's own OK handler has to run first to
        // take over the state of its buttons.
        list->OnOK();
        return IDOK;
    });
    page->GetDlgItemAs<QPushButton>(CTempUniformitySurveySelectNoOfProbes::IDC_MORE_PROBES)->click();
    EXPECT_EQ(listed, 30);
    EXPECT_EQ(perRow, 12);
    // 30 probes at 12 to a row fill two rows and half of a third.
    EXPECT_EQ(rows, 3);
    EXPECT_FALSE(page->IsProbeSelected(1));
    EXPECT_TRUE(page->GetProbeButtonBank()->GetButton(1)->IsLatched());
    // The neighbouring probe is checked as well, to show that the choice came back to the right
    // index.
    EXPECT_TRUE(page->IsProbeSelected(2));
}

// Follows the count through typing: what it switches on by itself, what it does not switch off,
// which values are not taken, and what becomes of the probes left out when the count shrinks.
TEST(UniformitySurveyPages, TheProbeCountChoosesSeveralLoggersAndKeepsTheFlagsOfTheProbesKept)
{
    SSurveyFixture fixture;
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    auto* page = EnteredProbeCountPage(wizard);
    ASSERT_NE(page, nullptr);
    // One logger is taken to carry up to 20 probes, so 21 ticks the box for several loggers. Going
    // back to 20 leaves it ticked, since the user may want to spread fewer probes as well.
    page->SetDlgItemText(CTempUniformitySurveySelectNoOfProbes::IDC_PROBE_COUNT, "21");
    page->OnProbeCountChanged();
    EXPECT_EQ(page->IsDlgButtonChecked(CTempUniformitySurveySelectNoOfProbes::IDC_SEVERAL_LOGGERS), 1u);
    page->SetDlgItemText(CTempUniformitySurveySelectNoOfProbes::IDC_PROBE_COUNT, "20");
    page->OnProbeCountChanged();
    EXPECT_EQ(page->IsDlgButtonChecked(CTempUniformitySurveySelectNoOfProbes::IDC_SEVERAL_LOGGERS), 1u)
        << "20 does not undo the choice";

    page->SetDlgItemText(CTempUniformitySurveySelectNoOfProbes::IDC_PROBE_COUNT, "30");
    page->OnProbeCountChanged();
    // Leaves out probes 3 and 21. When the count later falls to 10, the first is still in the
    // survey and must stay left out, while the second is gone.
    page->SetProbeSelected(2, false);
    page->SetProbeSelected(20, false);
    page->SetDlgItemText(CTempUniformitySurveySelectNoOfProbes::IDC_PROBE_COUNT, "120");
    page->OnProbeCountChanged();
    // 120 is too large, but while typing it may be on its way to another number. The page
    // therefore keeps its 30 probes and says nothing; the refusal comes with the transfer on Next.
    EXPECT_EQ(page->GetProbeCount(), 30) << "nothing changes while typing";
    EXPECT_FALSE(page->UpdateData(TRUE)) << "Next refuses 120";
    page->SetDlgItemText(CTempUniformitySurveySelectNoOfProbes::IDC_PROBE_COUNT, "10");
    ASSERT_TRUE(page->UpdateData(TRUE));
    // The survey, the wizard's count and the remembered option are all read after this, as leaving
    // the page is when they are written.
    page->OnActivatePage(FALSE, TRUE);
    EXPECT_EQ(wizard.m_nProbeCount, 10);
    EXPECT_EQ(wizard.m_bMultipleLoggers, 1);
    EXPECT_EQ(fixture.options.GetNumberOfMultipleLoggerProbesTUS(), 10);
    const CFurnaceSurveyAnalysisParameters* survey = wizard.GetSurveyParameters();
    ASSERT_EQ(survey->GetRunProbeCount(0), 10);
    EXPECT_EQ(survey->IsProbeSelected(0, 2), 0) << "probe 3 stays left out";
    EXPECT_EQ(survey->IsProbeSelected(0, 9), 1);
}

} // namespace
} // namespace uniformity_survey_wizard_pages_test

namespace uniformity_survey_wizard_pages_test {
namespace {

// Takes the dialog through Cancel, OK, and OK with a cell still open, on the same survey, so each
// part starts from what the one before left behind. The unit is Fahrenheit, which makes the
// conversion of the band visible.
TEST(AdvancedStabilisation, OkWritesEachSetPointsCriteriaAndCancelChangesNothing)
{
    SSurveyFixture fixture(true);
    CFurnaceSurveyAnalysisParameters survey;
    survey.CreateProbeSelection(1);
    // Four probes in the selection set the upper limit for the probe count: 4 is allowed, and the
    // 5 typed further down is refused.
    survey.ResetProbeSelection(0, 4);   // N may be 1 to 4
    survey.ClearSetPoints();
    for (double t : {500.0, 900.0}) {
        CFurnaceSurveyAnalysisSetPoint point;
        point.SetSetPointTemperature(CDegreesC(t, kUnitCelsius));
        survey.AddSetPoint(point);
    }
    {
        CAdvancedStabilizationDlg dialog(nullptr, &survey);
        dialog.EnsureInitialised();
        CGXGrid* grid = dialog.GetGrid();
        ASSERT_EQ(grid->GetRowCount(), 2);
        int error = 0;
        // The band is a difference, so it is scaled without the offset: 5 × 9 / 5 = 9, not 41.
        EXPECT_NEAR(grid->GetCellDoubleValue(1, 3, error), 9.0, 1e-6) << "M of 5 °C shows as 9 °F";
        const std::string band = grid->GetCellText(0, 3).GetString();
        const std::string time = grid->GetCellText(0, 4).GetString();
        // rfind with start position 0 finds the text at the very beginning or not at all, so this
        // is a test of how the heading starts.
        EXPECT_EQ(band.rfind("M\r\n(", 0), 0u) << band;
        EXPECT_NE(band.find(fixture.formatter.GetTemperatureUnitText() + ")"), std::string::npos) << "the unit of M: " << band;
        EXPECT_EQ(time.rfind("T\r\n(", 0), 0u) << "T names its minutes: " << time;
        // Changes the time of the second set point and then cancels, so that a dialog writing
        // straight into the survey would be noticed below.
        grid->SetCellValue(2, 4, 15.0, 0, 0.0, 0.0);
        // Its Help button shows the dialog's own topic.
        auto* help = dialog.GetDlgItemAs<QPushButton>(IDHELP);
        ASSERT_NE(help, nullptr);
        help->click();
        EXPECT_EQ(fixture.services.helpTopics, (std::vector<UINT>{CAdvancedStabilizationDlg::IDD}));
        dialog.OnCancel();
    }
    // The untouched default of 10 minutes: 10 × 60000 ms.
    EXPECT_EQ(survey.GetSetPoint(1)->GetStabilisationTime().GetMilliseconds(), 600000) << "Cancel keeps it";
    {
        // A new dialog reads the survey afresh; the 15 minutes cancelled above are not carried
        // over.
        CAdvancedStabilizationDlg dialog(nullptr, &survey);
        dialog.EnsureInitialised();
        dialog.GetGrid()->SetCellValue(2, 4, 15.0, 0, 0.0, 0.0);
        dialog.GetGrid()->SetCellValue(2, 3, 18.0, 1, 0.0, 0.0);
        dialog.OnOK();
    }
    EXPECT_EQ(survey.GetSetPoint(1)->GetStabilisationTime().GetMilliseconds(), 900000);
    // Stored in Celsius, as a difference: 18 × 5 / 9 = 10.
    EXPECT_NEAR(survey.GetSetPoint(1)->GetStabilisationBand().GetCelsius(), 10.0, 1e-6) << "18 °F stores 10 °C";
    // The first set point was not edited and must not have changed with the second.
    EXPECT_EQ(survey.GetSetPoint(0)->GetStabilisationTime().GetMilliseconds(), 600000);

    // A criterion still being typed when OK is pressed (the cell not left)
    // is written like the others, once its range takes it: N from 1 to the
    // survey's probes, M from 0 to 3600 °F, T from 0 to 180 minutes. One out
    // of range is told, stays typed and keeps the dialog open.
    CScopedStringTable texts{{{50302, "Please enter a number between %1 and %2."}}};
    struct STyped
    {
        ROWCOL column;   // 2: the probes, 3: M, 4: T
        const char* typed;
        bool refused;
    };
    for (const STyped& c : {STyped{2, "3", false}, STyped{3, "27", false}, STyped{4, "20", false},
                            STyped{2, "5", true}, STyped{3, "4000", true}, STyped{4, "200", true}}) {
        SCOPED_TRACE(c.typed);
        // A copy and not a pointer, because OK may change the set point in place and there would
        // be nothing left to compare with.
        const CFurnaceSurveyAnalysisSetPoint before = *survey.GetSetPoint(1);
        CAdvancedStabilizationDlg dialog(nullptr, &survey);
        dialog.EnsureInitialised();
        // Shown for real, so that its visibility afterwards tells whether OK closed it.
        dialog.show();
        grid_typing::TypeIntoCell(*dialog.GetGrid(), 2, c.column, c.typed);
        fixture.messages.clear();
        // Pressed with the cell still open. A value in range is written and the dialog closes;
        // otherwise nothing is written, not even the criteria of the other columns.
        dialog.OnOK();
        const CFurnaceSurveyAnalysisSetPoint* point = survey.GetSetPoint(1);
        EXPECT_EQ(dialog.isVisible(), c.refused);
        if (c.refused) {
            ASSERT_EQ(fixture.messages.size(), 1u);
            EXPECT_NE(fixture.messages[0].find("between"), std::string::npos) << fixture.messages[0];
            CString shown;
            // Read from the open control, because a refused value does not reach the cell.
            dialog.GetGrid()->GetCurrentCellControl()->GetCurrentText(shown);
            EXPECT_EQ(std::string(shown.GetString()), c.typed);
            EXPECT_EQ(point->m_nStabilisationProbeCount, before.m_nStabilisationProbeCount);
            EXPECT_EQ(point->GetStabilisationBand().GetCelsius(), before.GetStabilisationBand().GetCelsius());
            EXPECT_EQ(point->GetStabilisationTime().GetMilliseconds(), before.GetStabilisationTime().GetMilliseconds());
        } else if (c.column == 2) {
            EXPECT_EQ(point->m_nStabilisationProbeCount, 3);
        } else if (c.column == 3) {
            EXPECT_NEAR(point->GetStabilisationBand().GetCelsius(), 15.0, 1e-6) << "27 °F stores 15 °C";
        } else {
            EXPECT_EQ(point->GetStabilisationTime().GetMilliseconds(), 1200000);
        }
    }

    // Twenty set points: the grid shows fourteen and scrolls.
    for (int i = 2; i < 20; ++i)
        survey.AddSetPoint(CFurnaceSurveyAnalysisSetPoint());
    CAdvancedStabilizationDlg dialog(nullptr, &survey);
    dialog.EnsureInitialised();
    CGXGrid* grid = dialog.GetGrid();
    ASSERT_EQ(grid->GetRowCount(), 20);
    int fourteen = 0;
    // Starts at row 0, so the heading's height is counted together with the fourteen rows. The
    // grid must be at least this high and must not have room for a fifteenth.
    for (int row = 0; row <= 14; ++row)
        fourteen += grid->GetRowHeight(row);
    EXPECT_GE(grid->height(), fourteen);
    EXPECT_LT(grid->height(), fourteen + grid->GetRowHeight(15)) << "no more than fourteen rows";
}

} // namespace
} // namespace uniformity_survey_wizard_pages_test

namespace uniformity_survey_wizard_pages_test {
namespace {

// Covers the way of the furnace classes through the page: found in the folder, ticked by import or
// by the user, and stored in the survey when ticked.
TEST(UniformitySurveyPages, TheClassFilesOfTheRunFolderAreOfferedAndTheCheckedOnesTaken)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SSurveyFixture fixture;
    const std::string dir = folder.path().toStdString();
    // Replaces the fixture's empty folder, and the files are written into it before the page is
    // entered, since the search takes place on the first entry.
    fixture.options.SetVekfileDir(CString(dir.c_str()));
    // The third file has an empty name. It is saved as a proper file, so that its absence from the
    // list is due to the name and not to a failed load.
    for (const char* name : {"Class A", "Class B", ""}) {
        CFurnaceClassSpecification specification;
        specification.m_strName = name;
        specification.AddClass(-3, 3);
        const std::string file = dir + "/" + (name[0] != 0 ? name : "unnamed") + ".fcs";
        ASSERT_EQ(SaveFurnaceClassSpecification(&specification, CString(file.c_str())), 1);
    }
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    auto* page = EnterSetPointsPage(wizard);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetFurnaceClassCount(), 2) << "a specification without a name is left out";
    CGXGrid* classes = page->GetClassGrid();
    ASSERT_EQ(classes->GetRowCount(), 2);
    EXPECT_EQ(std::string(classes->GetCellText(1, 1).GetString()), "0") << "nothing is checked at first";
    for (ROWCOL row : {1u, 2u}) {
        const std::string tip = classes->LookupStyleRowCol(row, 1).GetUserAttribute(GX_IDS_UA_TOOLTIPTEXT).GetString();
        // Checks the folder and the beginning of the file name only, so it does not depend on the
        // order in which the two files are listed.
        EXPECT_EQ(tip.rfind(dir + "/Class ", 0), 0u) << "the row shows the file it comes from: " << tip;
    }
    QWidget* include = page->GetDlgItem(CSpecifyTemperatureSetPointsDlg::IDC_INCLUDE_TOLERANCE);
    EXPECT_FALSE(include->isEnabled()) << "no class checked";

    // Importing a listed file checks its row instead of adding it.
    const CString second((dir + "/Class B.fcs").c_str());
    // The file is recognised as one already listed. The count stays at 2, and its row is ticked as
    // if the user had done it.
    ASSERT_TRUE(page->ImportFurnaceClass(second));
    EXPECT_EQ(page->GetFurnaceClassCount(), 2);
    EXPECT_TRUE(include->isEnabled()) << "a class is checked";
    // The user clears the check box again, then sets it.
    for (const char* value : {"0", "1"}) {
        const ROWCOL row = std::string(classes->GetCellText(1, 1).GetString()) == "1" ? 1 : 2;
        // Writes the check box's value and then calls the click handler by hand; the handler is
        // what enables or disables the tolerance option for the new state.
        classes->SetValueRange(CGXRange(row, 1), CString(value));
        classes->OnClickedButtonRowCol(row, 1);
        EXPECT_EQ(include->isEnabled(), value[0] == '1') << value;
    }
    ASSERT_TRUE(page->UpdateData(TRUE));
    const CFurnaceSurveyAnalysisParameters* survey = wizard.GetSurveyParameters();
    ASSERT_EQ(survey->GetClassSpecificationCount(), 1);
    EXPECT_EQ(std::string(survey->GetClassSpecification(0)->GetName().GetString()), "Class B");

    // Entering again must keep the list as it is: a second search would add the files once more or
    // lose the ticks.
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page->GetFurnaceClassCount(), 2) << "the folder is not searched again";
}

// Without class files in the run folder the list shows one grey row that
// says so and cannot be ticked.
TEST(UniformitySurveyPages, WithoutClassFilesAGreyRowSaysSo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SSurveyFixture fixture;
    fixture.options.SetVekfileDir(CString(folder.path().toStdString().c_str()));
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    auto* page = EnterSetPointsPage(wizard);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetFurnaceClassCount(), 0);
    CGXGrid* classes = page->GetClassGrid();
    // The grid has one row although there are no classes: the row is a notice, so the number of
    // rows must not be taken for the number of classes.
    ASSERT_EQ(classes->GetRowCount(), 1);
    const CGXStyle style = classes->LookupStyleRowCol(1, 1);
    EXPECT_FALSE(style.GetEnabled());
    EXPECT_EQ(style.GetInterior().GetColor(), static_cast<COLORREF>(0xE1E1E1));
    // The notice must not block Next or reach the survey as a class.
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(wizard.GetSurveyParameters()->GetClassSpecificationCount(), 0);
}

// A run surveyed again brings its classes: the row of the file each came
// from is ticked, a class whose file is not in the folder is offered ticked
// as the run keeps it, and Next keeps both.
TEST(UniformitySurveyPages, ARunSurveyedAgainKeepsItsClasses)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SSurveyFixture fixture;
    const std::string dir = folder.path().toStdString();
    fixture.options.SetVekfileDir(CString(dir.c_str()));
    for (const char* name : {"Class A", "Class B"}) {
        CFurnaceClassSpecification specification;
        specification.m_strName = name;
        specification.AddClass(-3, 3);
        ASSERT_EQ(SaveFurnaceClassSpecification(&specification, CString((dir + "/" + name + ".fcs").c_str())), 1);
    }
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    // The survey the run carries, as the data page takes it over.
    CFurnaceClassSpecification fromFolder;
    // Loaded from the file and not made by hand, so that it carries what the page needs to match
    // it with its row. Class Z, in contrast, names a file that lies outside the folder.
    ASSERT_TRUE(LoadFurnaceClassSpecification(&fromFolder, CString((dir + "/Class B.fcs").c_str()), 0));
    CFurnaceClassSpecification elsewhere;
    elsewhere.m_strName = "Class Z";
    elsewhere.m_strFilePath = "/elsewhere/Class Z.fcs";
    elsewhere.AddClass(-5, 5);
    // Added before the page is entered, because the page compares the survey's classes with the
    // folder on entry.
    wizard.GetSurveyParameters()->AddClassSpecification(&fromFolder);
    wizard.GetSurveyParameters()->AddClassSpecification(&elsewhere);
    auto* page = EnterSetPointsPage(wizard);
    ASSERT_NE(page, nullptr);
    // The two files of the folder and Class Z; Class B is not listed a second time.
    ASSERT_EQ(page->GetFurnaceClassCount(), 3);
    CGXGrid* classes = page->GetClassGrid();
    std::vector<std::pair<std::string, std::string>> rows;
    for (int row = 1; row <= classes->GetRowCount(); ++row)
        rows.emplace_back(classes->LookupStyleRowCol(row, 1).GetChoiceList().GetString(),
                          classes->GetCellText(row, 1).GetString());
    // Sorted because the order of the rows is not what is being tested. The name comes from the
    // cell's choice list and the tick from its text.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{
                        {"Class A", "0"}, {"Class B", "1"}, {"Class Z", "1"}}));
    EXPECT_TRUE(page->GetDlgItem(CSpecifyTemperatureSetPointsDlg::IDC_INCLUDE_TOLERANCE)->isEnabled());
    ASSERT_TRUE(page->UpdateData(TRUE));
    const CFurnaceSurveyAnalysisParameters* survey = wizard.GetSurveyParameters();
    // Class A was offered without a tick and stays out; the two ticked ones are kept, including
    // the one without a file in the folder.
    ASSERT_EQ(survey->GetClassSpecificationCount(), 2);
    std::vector<std::string> kept;
    for (int i = 0; i < survey->GetClassSpecificationCount(); ++i)
        kept.emplace_back(survey->GetClassSpecification(i)->GetName().GetString());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"Class B", "Class Z"}));
}

// The survey pages' buttons and choices are labelled from the language pack.
TEST(UniformitySurveyPages, ThePagesLabelsComeFromTheLanguagePack)
{
    // The string table replaces eight texts by German ones before the wizard exists. The controls
    // take their texts when they are made, so a table installed later would not show.
    SSurveyFixture fixture;
    const CScopedStringTable texts({{41783, "Dazu"}, {41788, "Toleranz in der Klasse"}, {41787, "Klassendatei..."},
                                    {41790, "Nach fester Zeit"}, {41797, "Erweitert..."}, {41806, "Der offene Lauf"},
                                    {41801, "Suchen..."}, {41813, "Mehrere Logger"}});
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    ShowSurvey(wizard);
    using SetPoints = CSpecifyTemperatureSetPointsDlg;
    using Stabilisation = CTemperatureUniformitySurveyStabilizationDlg;
    using Source = CTempUniformitySurveySelectVekfileDlg;
    using Probes = CTempUniformitySurveySelectNoOfProbes;
    const struct {
        int page;
        int control;
        const char* text;
    } labels[] = {
        {kTusPageSetPoints, SetPoints::IDC_ADD_SET_POINT, "Dazu"},
        {kTusPageSetPoints, SetPoints::IDC_INCLUDE_TOLERANCE, "Toleranz in der Klasse"},
        {kTusPageSetPoints, SetPoints::IDC_IMPORT_CLASS, "Klassendatei..."},
        {kTusPageStabilisation, Stabilisation::IDC_BY_TIME, "Nach fester Zeit"},
        {kTusPageStabilisation, Stabilisation::IDC_ADVANCED, "Erweitert..."},
        {kTusPageSelectRun, Source::IDC_CURRENT_RUN, "Der offene Lauf"},
        {kTusPageSelectRun, Source::IDC_BROWSE_RUN, "Suchen..."},
        {kTusPageProbeCount, Probes::IDC_SEVERAL_LOGGERS, "Mehrere Logger"},
    };
    for (const auto& label : labels) {
        SCOPED_TRACE(label.text);
        CWizardDlgBase* page = wizard.GetPage(label.page - 1);
        ASSERT_NE(page, nullptr);
        // These pages are not entered; initialising them is enough to give the buttons their
        // labels.
        page->EnsureInitialised();
        const auto* button = page->GetDlgItemAs<QAbstractButton>(label.control);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text().toStdString(), label.text);
    }
}

// With the run-file folder fixed, every file dialog of the set points page
// stays in that folder and names the kind of file it asks for.
TEST(UniformitySurveyPages, TheSetPointAndClassFileDialogsKeepToAFixedRunFolder)
{
    SSurveyFixture fixture;
    // Set before the page is used. With the folder fixed, the page opens its own dialog for that
    // folder, which the test can recognise by its class.
    fixture.options.SetFixVekfileDir(1);
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    auto* page = EnterSetPointsPage(wizard);
    ASSERT_NE(page, nullptr);
    using Page = CSpecifyTemperatureSetPointsDlg;
    const struct {
        int button;
        UINT kind;
    } prompts[] = {{Page::IDC_LOAD_SET_POINTS, 1595}, {Page::IDC_SAVE_SET_POINTS, 1595}, {Page::IDC_IMPORT_CLASS, 964}};
    for (const auto& prompt : prompts) {
        SCOPED_TRACE(prompt.button);
        std::vector<std::string> titles;
        // Notes the title if the dialog is of the expected class and cancels in any case, so
        // nothing is loaded or saved. Another dialog leaves the list empty, and the size check
        // below fails.
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
            if (auto* fixed = dynamic_cast<CFixedFileDialog*>(&dialog)) {
                fixed->EnsureInitialised();
                titles.push_back(fixed->windowTitle().toStdString());
            }
            return IDCANCEL;
        });
        page->GetDlgItemAs<QPushButton>(prompt.button)->click();
        ASSERT_EQ(titles.size(), 1u) << "the folder's own dialog";
        // The title must contain the name of the file kind, looked up under its text number so
        // that the check holds in any language.
        EXPECT_NE(titles[0].find(LoadStringText(prompt.kind)), std::string::npos) << titles[0];
    }
}

} // namespace
} // namespace uniformity_survey_wizard_pages_test

namespace uniformity_survey_wizard_pages_test {
namespace {

// A run file chosen in a folder too deep for the page shows the run's file
// name shortened, its whole name in the tooltip.
TEST(UniformitySurveyPages, AChosenRunFilesNameIsShortenedAndWholeInItsTooltip)
{
    SSurveyFixture fixture;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::string deep = folder.path().toStdString();
    for (int i = 0; i < 12; ++i)
        deep += "/furnace-records-" + std::to_string(i);
    // The folders are really created here, since the run is written to the file and loaded from
    // it.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(deep)));
    const std::string file = deep + "/survey.vek";
    std::unique_ptr<CVekfile> written = MakeSampleRun(3, 30, [](int, int) { return 500.0; }, false);
    ASSERT_TRUE(WriteSampleRun(written.get(), file.c_str()));
    // Answers the file chooser in place of the user: it adds the path and returns true, which
    // means that a file was chosen.
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths.push_back(CString(file.c_str()));
            return true;
        });
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    ShowSurvey(wizard);
    auto* page = SurveyPage<CTempUniformitySurveySelectVekfileDlg>(wizard, kTusPageSelectRun);
    ASSERT_NE(page, nullptr);
    page->OnBrowseVekfile();
    EXPECT_EQ(std::string(wizard.GetRunFilePath().GetString()), file);
    QWidget* shown = page->GetDlgItem(CTempUniformitySurveySelectVekfileDlg::IDC_RUN_NAME);
    ASSERT_NE(shown, nullptr);
    CString shownTip;
    page->GetToolTipText(shown, shownTip);
    const std::string tip = shownTip.GetString();
    // Compares the beginning without the extension, so the tooltip is required to hold the whole
    // folder and the run's name but not a particular ending.
    EXPECT_EQ(tip.rfind(deep + "/survey", 0), 0u) << tip;
    const std::string text = page->GetDlgItemText(CTempUniformitySurveySelectVekfileDlg::IDC_RUN_NAME).GetString();
    EXPECT_LT(text.size(), tip.size()) << text;
}

// First without an open run, where a file has to be chosen, then with one, where the page can be
// completed at once.
TEST(UniformitySurveyPages, TheRunSelectionLoadsTheChosenRunAndKeepsTheSurveyWithoutItsSettings)
{
    {
        SSurveyFixture fixture;
        CTempUniformitySurveyWizardDlg wizard(nullptr);
        ShowSurvey(wizard);
        auto* page = SurveyPage<CTempUniformitySurveySelectVekfileDlg>(wizard, kTusPageSelectRun);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->GetDlgItem(CTempUniformitySurveySelectVekfileDlg::IDC_CURRENT_RUN)->isEnabled())
            << "no run is open";
        EXPECT_EQ(page->IsDlgButtonChecked(CTempUniformitySurveySelectVekfileDlg::IDC_RUN_FILE), 1u);
        EXPECT_EQ(page->IsPageComplete(TRUE), 0) << "a run file must be chosen";
        EXPECT_EQ(fixture.messages.size(), 1u);
    }
    SSurveyFixture fixture;
    // An empty run without survey parameters. It shows that choosing a run does not wipe the set
    // points already in the survey.
    CVekfile current;
    CTempUniformitySurveyWizardDlg wizard(nullptr, &current);
    ShowSurvey(wizard);
    auto* page = SurveyPage<CTempUniformitySurveySelectVekfileDlg>(wizard, kTusPageSelectRun);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->IsDlgButtonChecked(CTempUniformitySurveySelectVekfileDlg::IDC_CURRENT_RUN), 1u);
    // A run left over from an earlier choice of a file. The wizard owns it, and choosing the open
    // run must delete it and clear the pointer.
    wizard.SetSurveyRunFile(new CVekfile);
    const double before = wizard.GetSurveyParameters()->GetSetPoint(0)->GetSetPointTemperature().GetCelsius();
    EXPECT_EQ(page->IsPageComplete(TRUE), 1);
    EXPECT_EQ(wizard.GetSurveyRunFile(), nullptr) << "the run loaded before goes";
    EXPECT_EQ(wizard.GetSurveySource(), 1);
    EXPECT_EQ(wizard.GetSurveyRun(), &current);
    EXPECT_DOUBLE_EQ(wizard.GetSurveyParameters()->GetSetPoint(0)->GetSetPointTemperature().GetCelsius(), before)
        << "a run without survey settings keeps the survey's";
}

} // namespace
} // namespace uniformity_survey_wizard_pages_test

namespace uniformity_survey_wizard_pages_test {
namespace {

// Each question is answered No. The test saves two set points, removes one, and gets both back
// from the file.
TEST(UniformitySurveyPages, SetPointFilesRoundTripAndAnEmptyOneChangesNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SSurveyFixture fixture(false, IDNO);
    fixture.options.GetFurnaceSurveyParameters().ClearSetPoints();
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    auto* page = EnterSetPointsPage(wizard);
    ASSERT_NE(page, nullptr);
    page->OnAddSetPoint();
    const CString path((folder.path().toStdString() + "/points.fsp").c_str());
    // For a path that does not exist yet the answer is yes without a question; after saving, the
    // question is asked and the No holds. The single message counted below belongs to the second
    // call.
    EXPECT_TRUE(CSpecifyTemperatureSetPointsDlg::ConfirmOverwrite(path)) << "a new file is not asked about";
    ASSERT_TRUE(page->SaveSetPoints(path));
    EXPECT_FALSE(CSpecifyTemperatureSetPointsDlg::ConfirmOverwrite(path)) << "No keeps the file";
    EXPECT_EQ(fixture.messages.size(), 1u);

    // Brings the grid down to one row, so that the two rows after loading can only come from the
    // file.
    page->OnDeleteSetPoint();
    ASSERT_EQ(page->GetSetPointGrid()->GetRowCount(), 1);
    ASSERT_TRUE(page->LoadSetPoints(path));
    EXPECT_EQ(page->GetSetPointGrid()->GetRowCount(), 2);
    EXPECT_TRUE(page->GetDlgItem(CSpecifyTemperatureSetPointsDlg::IDC_DELETE_SET_POINT)->isEnabled());

    CFurnaceSurveyAnalysisParameters empty;
    empty.ClearSetPoints();
    const CString emptyPath((folder.path().toStdString() + "/empty.fsp").c_str());
    // A valid file that happens to hold no set points, so the refusal below is about its contents
    // and not about a file that cannot be read.
    ASSERT_EQ(SaveFurnaceSurveyAnalysisParameters(&empty, emptyPath), 1);
    EXPECT_FALSE(page->LoadSetPoints(emptyPath));
    EXPECT_EQ(page->GetSetPointGrid()->GetRowCount(), 2) << "a file without set points changes nothing";
}

// With a large interface font the wizard still fits a 1366×768 screen:
// its pages give up height down to their own least size (their grids and
// lists scroll), and none is squeezed below it.
TEST(UniformitySurveyWizard, EveryPageFitsASmallScreen)
{
    SSurveyFixture fixture;
    // The font belongs to the whole application and would carry over into later tests, so the old
    // one is kept to be put back at the end.
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPixelSize(20);
    // Set before the wizard is built, so that the pages are laid out with the large letters from
    // the start.
    QApplication::setFont(large);
    CVekfile current;
    {
        CTempUniformitySurveyWizardDlg wizard(nullptr, &current);
        ShowSurvey(wizard);
        EXPECT_LE(wizard.height(), kSurveyMaximumClientHeight);
        EXPECT_LE(wizard.width(), 1366);
        for (int number = 1; number <= wizard.GetPageCount(); ++number) {
            CWizardDlgBase* page = wizard.GetPage(number - 1);
            // Page numbers without a page, and pages that place their controls without a layout,
            // have no least size to compare.
            if (page == nullptr || page->layout() == nullptr)
                continue;
            EXPECT_LE(page->layout()->totalMinimumSize().height(), kSurveyMaximumClientHeight) << "page " << number;
        }
        CWizardDlgBase* shown = wizard.GetTargetPage();
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown->layout(), nullptr);
        // The other half of the rule: the page on screen must not have been made to fit by
        // pressing it below what its layout needs.
        EXPECT_GE(shown->height(), shown->layout()->totalMinimumSize().height());
    }
    // Done after the inner block, when the wizard is already destroyed and is not laid out once
    // more for the change.
    QApplication::setFont(before);
}

} // namespace
} // namespace uniformity_survey_wizard_pages_test

namespace uniformity_survey_wizard_pages_test {

// Cancel on the set points page while a tolerance typed there is out of its
// range (the cell not left): the wizard ends, nothing is said and the
// survey's set points are as they were.
TEST(UniformitySurveyPages, CancelEndsTheWizardWhileATypedToleranceIsOutOfRange)
{
    CScopedStringTable texts{{{50302, "Please enter a number between %1 and %2."}}};
    SSurveyFixture fixture(false);
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    auto* page = EnterSetPointsPage(wizard);
    ASSERT_NE(page, nullptr);
    const double before = wizard.GetSurveyParameters()->GetSetPoint(0)->GetUpperTolerance().GetCelsius();
    // Beyond the limit of 350 and left open in the cell, so that any attempt to leave or transfer
    // the cell would bring up the range message.
    grid_typing::TypeIntoCell(*page->GetSetPointGrid(), 1, 2, "400");
    fixture.messages.clear();
    // Clicks the wizard's own button instead of calling the page, because the click also moves
    // through the wizard's handling of the current cell, where an unwanted check could take place.
    wizard.GetButton(CWizard::CancelButton)->click();
    QApplication::processEvents();
    EXPECT_TRUE(fixture.messages.empty()) << fixture.messages.front();
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(wizard.result(), IDCANCEL);
    // The wizard object is still there after it has closed, so its survey can be read and compared
    // with the tolerance from before the typing.
    EXPECT_DOUBLE_EQ(wizard.GetSurveyParameters()->GetSetPoint(0)->GetUpperTolerance().GetCelsius(), before);
}

} // namespace uniformity_survey_wizard_pages_test

// The files the analysis pages ask the main view for: bake-chart parameter
// files and definitions, bake-chart tolerance curves, cure windows from CSV
// files and analysis-parameter files. The file dialog is answered through
// its seam; message boxes are recorded.
#include "kalvix/app/ui/tests/app_ui_fixture.h"

#include "kalvix/analysis/curves/bake_chart_tolerance_curve.h"
#include "kalvix/analysisui/ui/analysis_page_requests.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"

#include <QWidget>

#include "kalvix/dialogs/ui/file_prompts.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace kalvix_view_page_requests_test {

using namespace app_ui_fixture;

// Short stand-alone texts under the ids the requests look up, so that the tests can spell out
// titles and messages in full. %1 is filled in: 2590 with 603 gives "Open Bake Chart", and 2561
// with 2710 gives "No cure window: too few points". A changed text here changes what the tests
// must expect.
CStringTable::Texts PageRequestTexts()
{
    return {{600, "Bake charts|*.bcp;*.bke|All|*.*||"},
            {601, "bcp"},
            {603, "Bake Chart"},
            {635, "tol"},
            {637, "Bake Chart Curve"},
            {937, "Curves|*.tol||"},
            {939, "%1 is not a bake chart curve."},
            {1595, "Survey Parameters"},
            {1597, "fsp"},
            {1616, "Value files|*.vnv||"},
            {1617, ".vnv"},
            {1620, "vnv"},
            {1621, "Value Parameters"},
            {1876, "f0p"},
            {1877, "F0 Parameters"},
            {1878, ".f0p"},
            {1879, "F0 files|*.f0p||"},
            {1880, "f0p"},
            {1881, "PU Parameters"},
            {2547, "cannot open"},
            {2560, "bad time"},
            {2561, "No cure window: %1"},
            {2563, "csv"},
            {2589, "Cure Window"},
            {2590, "Open %1"},
            {2591, "Save %1"},
            {2708, "out of range"},
            {2709, "no temperature"},
            {2710, "too few points"},
            {5497, "Survey files|*.fsp||"},
            {24381, ".fsp"},
            {24385, "%1 is no bake chart."},
            {24461, ".bcp"},
            {24473, "%1 holds no survey parameters."},
            {24475, "%1 holds another kind of document."},
            {1623, "%1 holds no value parameters."},
            {24327, "%1 holds no curve."},
            {33126, "ms"},
            {33127, "ss.ss"},
            {33128, "mm:ss.ss"},
            {33129, "hh:mm:ss"},
            {33136, "-"},
            {33416, " (imported)"}};
}

// The application as far as the requests need it: its units formatter.
class PageRequestApp : public CKalvixApp
{
public:
    explicit PageRequestApp(const std::string& folder) : CKalvixApp(folder)
    {
        // The formatter is created first, as the next call reaches it through the pointer the
        // application returns.
        CreateUnitsFormatter();
        GetUnitsFormatter()->SetTimeUnit(2);
    }
};

// Builds a main view on a document whose options and folders lie in a scratch folder, and stands
// in for the user. A test queues file names in answers, sends a request with Ask, and then looks
// at the dialogs recorded in asked, at messages and styles, and at the parameters it passed. The
// dialog and box handlers live as long as the fixture.
class PageRequestTest : public ::testing::Test
{
protected:
    PageRequestTest()
        : m_texts(PageRequestTexts()),
          m_app(folder.Folder()),
          m_boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
              // Message boxes are answered with OK at once, and text and style are stored at the
              // same index.
              messages.emplace_back(request.text);
              styles.push_back(request.type);
              return IDOK;
          }),
          m_chooser([this](const kalvix::ui::SFileChooserRequest& request, std::vector<CString>& paths, int&) {
              // The request is recorded before it is answered, so cancelled dialogs count in asked
              // as well. An empty queue and an empty string both cancel. A refused file makes the
              // dialog ask again, which is why such tests queue a path and then an empty string.
              asked.push_back(request);
              if (answers.empty())
                  return false;
              const std::string answer = answers.front();
              answers.pop_front();
              if (answer.empty())
                  return false;
              paths.emplace_back(answer.c_str());
              return true;
          })
    {
        // These messages join the same list but bring no style, so an index into styles matches
        // one into messages only while message boxes alone have reported.
        SetDocumentMessageHandler([this](const CString& text, unsigned) { messages.push_back(text.str()); });
        // The ini file and the working folders all point into the scratch folder, so that what a
        // test saves or remembers stays out of the user's own files.
        options.SetIniFile(folder.Path("Vantrel.ini"));
        options.SetBakeChartDir(folder.Folder().c_str());
        options.SetRecipeDir(folder.Folder().c_str());
        options.SetVekfileDir(folder.Folder().c_str());
        options.SetToleranceDir(folder.Folder().c_str());
        // Options, family and features are given to the document before the view is created,
        // because creating it registers the page callbacks and the family decides which of them
        // are offered.
        doc.SetOptions(&options);
        doc.SetProductFamily(kProductOven);
        features.BuildDefaults();
        doc.SetCustomizeableFeatures(&features);
        // The view makes its analysis view (and registers the callbacks)
        // once it sits in a window.
        view = std::make_unique<CKalvixView>(&doc, &window);
        // EXPECT and not ASSERT, since a fatal assertion returns from the function and so cannot
        // be used in a constructor.
        EXPECT_EQ(view->OnCreate(), 0);
    }
    ~PageRequestTest() override
    {
        // The view goes first, while its document and window still exist and messages can still be
        // recorded. The document handler is taken out after that because it holds a pointer to
        // this fixture.
        view.reset();
        SetDocumentMessageHandler(nullptr);
    }

    // Sends a request the way a page does, through the handlers registered with the analysis view.
    // The record carries the input and takes the results. Without a handler the answer is -1,
    // which is neither TRUE nor FALSE and so fails either comparison.
    template <class Record>
    int Ask(EAnalysisPageRequest request, int code, Record* record)
    {
        const SAnalysisPageHandlers& handlers = view->GetAnalysisView()->PageHandlers();
        EXPECT_TRUE(handlers.Has(request));
        return handlers.Has(request) ? handlers.Ask(code, record) : -1;
    }

    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = folder.Path(name);
        // Binary mode keeps the bytes and line ends exactly as given. The stream is a temporary,
        // closed at the end of this statement, so the file is complete before its path is
        // returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Bake-chart parameters the page holds: a window, a target and a probe
    // selection that a definition file does not carry.
    static std::unique_ptr<CBakeChartAnalysisParameters> PageBakeChart()
    {
        auto parameters = std::make_unique<CBakeChartAnalysisParameters>();
        // Not 0, the instance stored in the file that is opened later, so a test can tell whether
        // the page's own place survived.
        parameters->SetInstance(2);
        // Whatever a new object starts with is removed, so that exactly one set point, 77, and
        // further down one window with one point are there to be replaced or kept.
        parameters->GetCalculationParameters().RemoveAllSetPoints();
        parameters->GetCalculationParameters().AddSetPoint(CDegreesC(77.0, kUnitCelsius));
        CCureWindow window;
        window.SetName("page window");
        window.AddPoint(CTimeMeasurementPair(CMilliseconds(1000), 50.0));
        parameters->RemoveAllCureWindows();
        parameters->AddCureWindow(window);
        // Three selections, each 0, which the definition test expects to find untouched.
        parameters->SetAllProbeSelections(3, 0);
        return parameters;
    }

    // Declared first because the application and the options take their paths from it. Members are
    // destroyed in reverse order, so it also outlives them.
    ScratchFolder folder;
    CScopedStringTable m_texts;
    PageRequestApp m_app;
    kalvix::ui::CScopedMessageBoxHandler m_boxes;
    kalvix::ui::CScopedFileChooserHandler m_chooser;
    std::vector<std::string> messages;
    std::vector<UINT> styles;
    std::vector<kalvix::ui::SFileChooserRequest> asked;
    // Taken from the front, one for each dialog shown. Names left over stay queued for the next
    // request unless the test assigns a new list.
    std::deque<std::string> answers;
    CGlobalOptions options{kProductOven};
    CCustomizeableFeatures features{kProductOven};
    CKalvixDoc doc;
    QWidget window;
    std::unique_ptr<CKalvixView> view;
};

// ---------------------------------------------------------------------------
// Registration

TEST_F(PageRequestTest, BakeChartRequestsAreOfferedInOvenInstallationsOnly)
{
    CAnalysisView* analysis = view->GetAnalysisView();
    // In an oven installation each request number below kPageRequestCount must have a handler, so
    // a request added to the enumeration without one fails here.
    for (int request = 0; request < kPageRequestCount; ++request)
        EXPECT_TRUE(analysis->PageHandlers().Has(static_cast<EAnalysisPageRequest>(request))) << request;

    doc.SetProductFamily(kProductReflow);
    // The family is looked at during registration, so the callbacks are registered again after the
    // change, and the bake-chart handlers must then be gone from the same analysis view.
    view->RegisterPageCallbacks();
    EXPECT_FALSE(analysis->PageHandlers().Has(kPageRequestBakeChartFile));
    EXPECT_FALSE(analysis->PageHandlers().Has(kPageRequestBakeChartCsv));
    EXPECT_TRUE(analysis->PageHandlers().Has(kPageRequestProcessFilePassword));
    EXPECT_TRUE(analysis->PageHandlers().Has(kPageRequestAnalysisParametersFile));
    EXPECT_TRUE(analysis->PageHandlers().Has(kPageRequestProductPicture));

    // A handler answers 0 to a code that is not its own, without asking.
    doc.SetProductFamily(kProductOven);
    view->RegisterPageCallbacks();
    SBakeChartCsvRequest csv;
    auto parameters = PageBakeChart();
    // Real parameters are supplied, so the 0 below is owed to the foreign code and not to an empty
    // request.
    csv.parameters = parameters.get();
    EXPECT_EQ(Ask(kPageRequestBakeChartCsv, kAnalysisParametersFileCode, &csv), 0);
    SAnalysisParametersFileRequest file;
    EXPECT_EQ(Ask(kPageRequestAnalysisParametersFile, kBakeChartCsvCode, &file), 0);
    EXPECT_TRUE(asked.empty());
}

// ---------------------------------------------------------------------------
// Bake-chart files

TEST_F(PageRequestTest, OpeningABakeChartFileReplacesThePagesParameters)
{
    CBakeChartAnalysisParameters stored;
    stored.GetCalculationParameters().RemoveAllSetPoints();
    stored.GetCalculationParameters().AddSetPoint(CDegreesC(150.0, kUnitCelsius));
    // Stored with instance 0 while the page holds 2, so that an instance taken over from the file
    // would show.
    stored.SetInstance(0);
    const std::string path = folder.Path("stored.bcp");
    ASSERT_TRUE(SaveBakeChartAnalysisParameters(&stored, path.c_str()));

    auto parameters = PageBakeChart();
    SBakeChartFileRequest request;
    request.open = 1;
    request.parameters = parameters.get();
    answers = {path};
    ASSERT_EQ(Ask(kPageRequestBakeChartFile, 0, &request), TRUE);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].open);
    EXPECT_EQ(asked[0].title, CString("Open Bake Chart"));
    // Never the program folder: the user's own.
    EXPECT_EQ(asked[0].initialFolder, UserFilesFallbackFolder(&options));
    EXPECT_EQ(asked[0].defaultExtension, CString("bcp"));
    // One set point, and it is the file's 150: the page's 77 was replaced and not added to.
    ASSERT_EQ(parameters->GetCalculationParameters().GetSetPointCount(), 1);
    EXPECT_DOUBLE_EQ(parameters->GetCalculationParameters().GetSetPoint(0).GetCelsius(), 150.0);
    EXPECT_EQ(parameters->GetInstance(), 2) << "the page's parameters keep their place in the recipe";
    EXPECT_EQ(parameters->GetFilePath(), CString(path.c_str()));
    // The folder is remembered for the next bake-chart dialog.
    EXPECT_EQ(options.GetLastBakeChartDir(), CString((folder.Folder() + "/").c_str()));
    EXPECT_TRUE(messages.empty());
}

TEST_F(PageRequestTest, ADefinitionFileReplacesOnlyWhatItCarries)
{
    // A definition carries a title, set points and a cure window, and no probe selections. The
    // title ends up as the name of the window.
    const std::string path = Write("paint.bke",
                                   "[BKE]\nTitle=Paint\nVersion=1.1\n[SetPoints]\nCount=2\nItem0=10000\nItem1=12000\n"
                                   "[CureWin]\nCount=3\nItem0=500,18000\nItem1=1000,16000\nItem2=1500,17000\n");
    auto parameters = PageBakeChart();
    SBakeChartFileRequest request;
    request.parameters = parameters.get();
    answers = {path};
    // The code is 7 here and 0 in the other tests, and both are answered: the bake-chart file
    // request does not depend on it.
    ASSERT_EQ(Ask(kPageRequestBakeChartFile, 7, &request), TRUE);
    EXPECT_EQ(parameters->GetCalculationParameters().GetSetPointCount(), 2);
    ASSERT_EQ(parameters->GetCureWindowCount(), 1);
    EXPECT_EQ(parameters->GetCureWindow(0)->GetName(), CString("Paint"));
    // Still the three selections the page had, since the file says nothing about them.
    EXPECT_EQ(parameters->GetProbeSelectionCount(), 3);
    EXPECT_EQ(parameters->GetProbeSelection(0), 0);
    // The parameters do not take the definition's own path. paint.bke becomes paint
    // (imported).bcp, so a later direct save would not write over the definition.
    EXPECT_EQ(parameters->GetFilePath(), CString(folder.Path("paint (imported).bcp").c_str()));
}

// A file that cannot be read is refused by the dialog's check and never
// reaches the page's parameters; cancel gives FALSE.
TEST_F(PageRequestTest, ABrokenBakeChartFileLeavesTheParameters)
{
    // The length is given explicitly, 4 escaped bytes and 11 characters of text, so exactly 15
    // bytes are written.
    const std::string broken = Write("broken.bcp", std::string("\xD0\xCF\x11\xE0 not really", 15));
    auto parameters = PageBakeChart();
    // A full copy made before the request, so that IsEqual can show a change in any part it
    // compares and not just in the fields a test thinks of.
    const CBakeChartAnalysisParameters before = *parameters;
    SBakeChartFileRequest request;
    request.parameters = parameters.get();
    // The broken file is refused inside the dialog, which then asks a second time. The empty
    // string ends it.
    answers = {broken, ""};
    EXPECT_EQ(Ask(kPageRequestBakeChartFile, 0, &request), FALSE);
    EXPECT_EQ(asked.size(), 2u) << "the refused file keeps the dialog open";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], broken + " is no bake chart.");
    EXPECT_TRUE(parameters->IsEqual(&before));

    messages.clear();
    // A plain cancel gives the same FALSE as the refusal but must not show a message.
    answers = {""};
    EXPECT_EQ(Ask(kPageRequestBakeChartFile, 0, &request), FALSE);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(parameters->IsEqual(&before));

    SBakeChartFileRequest none;
    EXPECT_EQ(Ask(kPageRequestBakeChartFile, 0, &none), FALSE);
}

TEST_F(PageRequestTest, SavingGoesToTheKnownFileOrAsks)
{
    auto parameters = PageBakeChart();
    // The window is copied, renamed and set back at its index.
    CCureWindow window = *parameters->GetCureWindow(0);
    window.SetName("coats/primer");   // a name that looks like a path is still no file
    parameters->SetCureWindow(0, window);
    SBakeChartFileRequest request;
    request.open = 0;
    // Direct saving is requested, yet the parameters have no file path so far, so the dialog has
    // to appear all the same.
    request.saveDirectly = TRUE;
    request.parameters = parameters.get();
    // No file of its own: the name comes from the first cure window and the
    // user is asked where it goes (never a file named after the window in
    // whatever folder is current).
    answers = {folder.Path("chosen.bcp")};
    ASSERT_EQ(Ask(kPageRequestBakeChartFile, 0, &request), TRUE);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].open);
    EXPECT_EQ(asked[0].title, CString("Save Bake Chart"));
    // Only the part of the window's name after the slash is proposed: coats/primer becomes primer,
    // with the user's folder put in front.
    EXPECT_EQ(asked[0].fileName, UserFilesFallbackFolder(&options) + "/primer") << "in the user's folder";
    EXPECT_TRUE(asked[0].flags & OFN_OVERWRITEPROMPT);
    EXPECT_TRUE(std::filesystem::exists(folder.Path("chosen.bcp")));
    EXPECT_EQ(parameters->GetFilePath(), CString(folder.Path("chosen.bcp").c_str()));

    // Now it has one: written there at once.
    parameters->GetCalculationParameters().AddSetPoint(CDegreesC(99.0, kUnitCelsius));
    // No answer is queued, so a dialog would be cancelled and give FALSE. TRUE with the count
    // still at one means that the known file was written without asking.
    ASSERT_EQ(Ask(kPageRequestBakeChartFile, 0, &request), TRUE);
    EXPECT_EQ(asked.size(), 1u);
    CBakeChartAnalysisParameters back;
    ASSERT_TRUE(LoadBakeChartAnalysisParameters(&back, folder.Path("chosen.bcp").c_str(), 1, 0));
    EXPECT_EQ(back.GetCalculationParameters().GetSetPointCount(), 2);

    answers = {""};
    // With direct saving off even a known file goes through the dialog, and cancelling that gives
    // FALSE.
    request.saveDirectly = FALSE;
    EXPECT_EQ(Ask(kPageRequestBakeChartFile, 0, &request), FALSE);
}

// The dialog starts in the folder last used for bake charts when the
// options remember folders, keeping only the file's name; a fixed folder
// remembers nothing and accepts only its own files.
TEST_F(PageRequestTest, TheDialogStartsInTheRememberedOrFixedFolder)
{
    const std::string remembered = folder.Path("last");
    std::filesystem::create_directories(remembered);
    options.SetRememberLastDirectory(1);
    options.SetLastBakeChartDir((remembered + "/").c_str());
    auto parameters = PageBakeChart();
    // A path in a folder other than the remembered one: of it only old.bcp may survive, joined to
    // the remembered folder.
    parameters->SetFilePath("/elsewhere/old.bcp");
    SBakeChartFileRequest request;
    request.open = 0;
    request.parameters = parameters.get();
    answers = {""};
    EXPECT_EQ(Ask(kPageRequestBakeChartFile, 0, &request), FALSE);
    ASSERT_EQ(asked.size(), 1u);
    // The folder was remembered with a closing slash and is handed to the dialog without it.
    EXPECT_EQ(asked[0].initialFolder, CString(remembered.c_str()));
    EXPECT_EQ(asked[0].fileName, CString((remembered + "/old.bcp").c_str()));

    options.SetFixBakeChartDir(1);
    // This folder lies below the fixed one, and a file in it is still refused: being in a
    // subfolder is not enough.
    const std::string outside = remembered + "/out.bcp";
    answers = {outside, folder.Path("in.bcp")};
    ASSERT_EQ(Ask(kPageRequestBakeChartFile, 0, &request), TRUE);
    // One dialog from the first request and two from this one, the refused choice and the accepted
    // one.
    ASSERT_EQ(asked.size(), 3u) << "a file outside the fixed folder is refused";
    EXPECT_EQ(asked[1].initialFolder, CString(folder.Folder().c_str()));
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_TRUE(std::filesystem::exists(folder.Path("in.bcp")));
    EXPECT_EQ(options.GetLastBakeChartDir(), CString((folder.Folder() + "/").c_str()));
}

TEST_F(PageRequestTest, OnlyBakeChartToleranceCurvesAreAdded)
{
    // Both files get the same extension, so the dialog's filter cannot tell them apart and the
    // kind of curve inside has to decide.
    CBakeChartToleranceCurve bakeCurve;
    ASSERT_TRUE(SaveToleranceCurve(&bakeCurve, folder.Path("bake.tol").c_str()));
    CToleranceCurve plain;
    ASSERT_TRUE(SaveToleranceCurve(&plain, folder.Path("plain.tol").c_str()));

    auto parameters = PageBakeChart();
    // Counted and not assumed to be zero. The old count is also the index at which an added curve
    // must appear.
    const int curves = parameters->GetToleranceCurveCount();
    SBakeChartFileRequest request;
    request.parameters = parameters.get();
    // Turns the same request record into one for a tolerance curve, which is added to the
    // parameters instead of replacing them.
    request.toleranceCurve = TRUE;

    // An ordinary curve is refused with a warning; then the user cancels.
    answers = {folder.Path("plain.tol"), ""};
    EXPECT_EQ(Ask(kPageRequestBakeChartFile, 0, &request), FALSE);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], folder.Path("plain.tol") + " is not a bake chart curve.");
    // The style also holds bits for the buttons, so the mask picks out the icon before it is
    // compared.
    EXPECT_EQ(styles[0] & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(parameters->GetToleranceCurveCount(), curves);
    EXPECT_EQ(asked[0].title, CString("Open Bake Chart Curve"));

    answers = {folder.Path("bake.tol")};
    ASSERT_EQ(Ask(kPageRequestBakeChartFile, 0, &request), TRUE);
    ASSERT_EQ(parameters->GetToleranceCurveCount(), curves + 1);
    auto* added = dynamic_cast<CBakeChartToleranceCurve*>(parameters->GetToleranceCurve(curves));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetFilename(), CString(folder.Path("bake.tol").c_str()));

    request.open = 0;   // curves are only opened here
    EXPECT_EQ(Ask(kPageRequestBakeChartFile, 0, &request), FALSE);
}

// ---------------------------------------------------------------------------
// Cure windows from CSV files

TEST_F(PageRequestTest, CsvCureWindowReplacesTheFirstWindow)
{
    // The first line names the time format of the rows. Under mm:ss.ss the second row's 10:00 is
    // 10 * 60 * 1000 = 600000 milliseconds, the value checked at the end.
    const std::string good = Write("good.csv", "#time format = mm:ss.ss\n0:30,150\n10:00,180\n20:00,170\n");
    // The same first two rows without a third: two points are too few for a window and three are
    // enough.
    const std::string twoPoints = Write("short.csv", "0:30,150\n10:00,180\n");
    auto parameters = PageBakeChart();
    CCureWindow second;
    // A second window, to show that the import replaces the first one and leaves those after it
    // alone.
    second.SetName("second");
    parameters->AddCureWindow(second);
    SBakeChartCsvRequest request;
    request.parameters = parameters.get();

    // A file without a cure window is refused with the reason.
    answers = {twoPoints, ""};
    EXPECT_EQ(Ask(kPageRequestBakeChartCsv, kBakeChartCsvCode, &request), FALSE);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "No cure window: too few points");
    EXPECT_EQ(styles[0] & MB_ICONMASK, MB_ICONEXCLAMATION);
    // Still the page's single point, so the refused file did not reach the window.
    EXPECT_EQ(parameters->GetCureWindow(0)->GetPointCount(), 1);
    EXPECT_EQ(asked[0].title, CString("Open Cure Window"));
    EXPECT_EQ(asked[0].initialFolder, UserFilesFallbackFolder(&options));

    answers = {good};
    ASSERT_EQ(Ask(kPageRequestBakeChartCsv, kBakeChartCsvCode, &request), TRUE);
    ASSERT_EQ(parameters->GetCureWindowCount(), 2);
    EXPECT_EQ(parameters->GetCureWindow(0)->GetPointCount(), 3);
    EXPECT_EQ(parameters->GetCureWindow(0)->GetPoint(1).GetTime().GetMilliseconds(), 600000);
    EXPECT_EQ(parameters->GetCureWindow(1)->GetName(), CString("second"));
}

// ---------------------------------------------------------------------------
// Analysis-parameter files

struct SParameterKind
{
    const char* name;
    std::function<std::unique_ptr<CAnalysisParameters>()> make;
    // Marks the parameters apart from a fresh object; checks the mark.
    std::function<void(CAnalysisParameters*)> mark;
    std::function<bool(CAnalysisParameters*)> marked;
    const char* title;
    // Written with its dot, because the tests append it directly to a bare file name.
    const char* extension;
};

std::vector<SParameterKind> ParameterKinds()
{
    return {
        {"value",
         [] { return std::make_unique<CVantrelValueAnalysisParameters>(); },
         [](CAnalysisParameters* p) {
             // The cast relies on the rows being used as a unit: mark and marked are handed only
             // objects that came from the same row's make.
             auto* v = static_cast<CVantrelValueAnalysisParameters*>(p);
             // Two schedules are added so that 1 is a valid index to select.
             v->AddCureSchedule(CCureSchedule());
             v->AddCureSchedule(CCureSchedule());
             v->SetSelectedCureSchedule(1);
         },
         [](CAnalysisParameters* p) {
             return static_cast<CVantrelValueAnalysisParameters*>(p)->GetSelectedCureSchedule() == 1;
         },
         "Value Parameters", ".vnv"},
        {"F0",
         [] { return std::make_unique<CF0AnalysisParameters>(); },
         [](CAnalysisParameters* p) { static_cast<CF0AnalysisParameters*>(p)->SetAlarmsPerSet(1); },
         [](CAnalysisParameters* p) { return static_cast<CF0AnalysisParameters*>(p)->GetAlarmsPerSet() == 1; },
         "F0 Parameters", ".f0p"},
        {"furnace survey",
         [] { return std::make_unique<CFurnaceSurveyAnalysisParameters>(); },
         [](CAnalysisParameters* p) {
             auto* s = static_cast<CFurnaceSurveyAnalysisParameters*>(p);
             // Cleared first, so the count of exactly 2 that marked looks for does not depend on
             // what a new object holds.
             s->ClearSetPoints();
             s->AddSetPoint(CFurnaceSurveyAnalysisSetPoint());
             s->AddSetPoint(CFurnaceSurveyAnalysisSetPoint());
         },
         [](CAnalysisParameters* p) {
             return static_cast<CFurnaceSurveyAnalysisParameters*>(p)->GetSetPointCount() == 2;
         },
         "Survey Parameters", ".fsp"},
    };
}

// Saved from one page and opened on another: the values travel, the second
// page keeps its place in the recipe.
TEST_F(PageRequestTest, AnalysisParameterFilesOfEachTypeRoundTrip)
{
    for (const SParameterKind& kind : ParameterKinds()) {
        SCOPED_TRACE(kind.name);
        // Emptied for each kind, so that index 0 is the save dialog and index 1 the open dialog of
        // that kind.
        asked.clear();
        std::unique_ptr<CAnalysisParameters> saved = kind.make();
        saved->SetName("from the file");
        kind.mark(saved.get());
        CString fileName;
        // In order: 0 for saving, the parameters, and the string that receives the path actually
        // used.
        SAnalysisParametersFileRequest save{0, saved.get(), &fileName};
        const std::string chosen = folder.Path(std::string(kind.name) + " set");
        answers = {chosen};
        ASSERT_EQ(Ask(kPageRequestAnalysisParametersFile, kAnalysisParametersFileCode, &save), TRUE);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, CString("Save ") + kind.title);
        // The dialog puts the kind's extension on a bare name.
        const std::string written = chosen + kind.extension;
        EXPECT_EQ(fileName, CString(written.c_str()));
        ASSERT_TRUE(std::filesystem::exists(written));

        // A fresh object without the mark, so whatever marked finds afterwards came out of the
        // file.
        std::unique_ptr<CAnalysisParameters> page = kind.make();
        page->SetInstance(3);
        CString openedName;
        SAnalysisParametersFileRequest open{1, page.get(), &openedName};
        answers = {written};
        ASSERT_EQ(Ask(kPageRequestAnalysisParametersFile, kAnalysisParametersFileCode, &open), TRUE);
        EXPECT_EQ(asked[1].title, CString("Open ") + kind.title);
        EXPECT_EQ(page->GetName(), CString("from the file"));
        EXPECT_TRUE(kind.marked(page.get()));
        // The instance was set to 3 on the page before opening, and loading must not overwrite it
        // with the one saved.
        EXPECT_EQ(page->GetInstance(), 3);
        EXPECT_EQ(page->GetType(), saved->GetType());
        EXPECT_EQ(openedName, CString(written.c_str()));
        EXPECT_TRUE(messages.empty());
    }
}

// A file of the wrong kind, a damaged file or a cancelled dialog leave the
// page's parameters as they were.
TEST_F(PageRequestTest, AnAnalysisParameterFileThatDoesNotLoadChangesNothing)
{
    CBakeChartAnalysisParameters otherKind;
    ASSERT_TRUE(SaveBakeChartAnalysisParameters(&otherKind, folder.Path("other.bcp").c_str()));
    // Again with an explicit length, 8 escaped bytes and 4 characters, 12 in all.
    const std::string damaged = Write("damaged.vnv", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 cut", 12));
    for (const SParameterKind& kind : ParameterKinds()) {
        for (const std::string& answer : {folder.Path("other.bcp"), damaged, std::string()}) {
            SCOPED_TRACE(std::string(kind.name) + " <- " + answer);
            std::unique_ptr<CAnalysisParameters> page = kind.make();
            page->SetName("page");
            // Clone returns a plain pointer that the caller has to delete, so it goes straight
            // into a unique_ptr.
            std::unique_ptr<CAnalysisParameters> before(page->Clone());
            CString fileName("kept");
            SAnalysisParametersFileRequest open{1, page.get(), &fileName};
            // One answer is enough: if the file is refused and the dialog asks again, the queue is
            // empty and that counts as cancel.
            answers = {answer};
            EXPECT_EQ(Ask(kPageRequestAnalysisParametersFile, kAnalysisParametersFileCode, &open), FALSE);
            EXPECT_TRUE(page->IsEqual(before.get()));
            // The name is written only on success, so the value put in beforehand must still be
            // there.
            EXPECT_EQ(fileName, CString("kept"));
        }
    }
}

TEST_F(PageRequestTest, OtherAnalysisTypesAreNotAskedFor)
{
    CSlopeAnalysisParameters slope;
    CBakeChartAnalysisParameters bakeChart;
    CVantrelValueAnalysisParameters mislabelled;
    // The type number and the class now disagree. The request must be turned down, so it cannot
    // rest on either of the two alone.
    mislabelled.SetType(18);   // a value object that claims to be a survey
    // The casts to the common base are needed because the elements of a braced list in a range-for
    // must all have one type.
    for (CAnalysisParameters* parameters : {static_cast<CAnalysisParameters*>(&slope),
                                            static_cast<CAnalysisParameters*>(&bakeChart),
                                            static_cast<CAnalysisParameters*>(&mislabelled)}) {
        SAnalysisParametersFileRequest request{1, parameters, nullptr};
        EXPECT_EQ(Ask(kPageRequestAnalysisParametersFile, kAnalysisParametersFileCode, &request), FALSE);
    }
    // No dialog was opened for any of the three, so the refusal comes from the parameters and not
    // from a cancelled dialog.
    EXPECT_TRUE(asked.empty());

    // F0 files are called percentage-unit files when the options say so.
    options.SetShowPuForFo(1);
    CF0AnalysisParameters f0;
    SAnalysisParametersFileRequest request{1, &f0, nullptr};
    answers = {""};
    // FALSE is owed to the cancelled dialog this time, so it is the one recorded request that
    // shows F0 parameters are accepted, with the title built from text 1881 instead of 1877.
    EXPECT_EQ(Ask(kPageRequestAnalysisParametersFile, kAnalysisParametersFileCode, &request), FALSE);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, CString("Open PU Parameters"));
}

}  // namespace kalvix_view_page_requests_test

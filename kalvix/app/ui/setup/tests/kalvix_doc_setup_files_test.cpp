// Set-up files opened alone: each comes to the process sheet in a process
// file of its own with the pages of its kind, and cancelling the sheet
// leaves the file and the current run as they were.
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/options/global_options.h"
#include "kalvix/dialogs/ui/fixed_file_dialog.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/message_box.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kalvix_doc_setup_files_test {

using namespace app_ui_fixture;

// Each test writes a file into the scratch folder, answers the file dialog with its path and sends
// a set-up command through doc.OnCmdMsg. The request for a sheet ends in the runner declared last,
// which lets inspect look at it, keeps a copy in sheets and answers sheetAnswer, so the checks
// read what the document asked for and no sheet has to be shown.
class SetUpFilesTest : public ::testing::Test
{
protected:
    SetUpFilesTest()
    {
        options.SetIniFile(folder.Path("Vantrel.ini"));
        features.BuildDefaults();
        doc.SetFrame(&frame);
        doc.SetOptions(&options);
        doc.SetCustomizeableFeatures(&features);
        doc.SetProductFamily(kProductOven);
    }
    // The body runs before any member is destroyed, so the document lets go of the frame while
    // both still exist.
    ~SetUpFilesTest() override { doc.SetFrame(nullptr); }

    // Binary mode keeps line ends untranslated, so two results compare byte for byte. A file that
    // can't be opened gives an empty string, which is why the tests first assert that the save
    // worked.
    static std::string Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Members are destroyed in reverse order: doc is given the addresses of options, features and
    // frame, so it has to stay declared after them.
    ScratchFolder folder;
    CGlobalOptions options{kProductOven};
    CCustomizeableFeatures features{kProductOven};
    FakeFrame frame;
    CKalvixDoc doc;
    std::vector<SSetUpFileSheetRequest> sheets;
    // Stays IDCANCEL in all the tests here, so each sheet they open counts as cancelled.
    int sheetAnswer = IDCANCEL;
    // Called while the command is still running. Tests copy counts and strings out of the request
    // here and don't follow the processFile pointer kept in sheets once the command has returned.
    std::function<void(SSetUpFileSheetRequest&)> inspect;
    // The copy is taken after inspect has run. A failed ASSERT inside inspect leaves only that
    // lambda, so the request is still recorded and the command still gets its answer.
    CScopedCommandRunner<SSetUpFileSheetRequest> sheet{[this](SSetUpFileSheetRequest& request) {
        if (inspect)
            inspect(request);
        sheets.push_back(request);
        return sheetAnswer;
    }};
};

TEST_F(SetUpFilesTest, AnOvenComesWithARecipeAndTheOvensPages)
{
    const std::string path = folder.Path("line.ovn");
    COven oven;
    oven.SetManufacturer("Line 3");
    doc.AddDefaultOvenZones(&oven);
    // The zone count is remembered instead of written as a number. It must be above zero because
    // zones below starts at 0, and an oven without zones would match it even if inspect never ran.
    const int madeZones = oven.GetZoneCount();
    ASSERT_GT(madeZones, 0);
    ASSERT_TRUE(SaveOven(&oven, path.c_str()));
    const std::string before = Bytes(path);
    CVekfile* run = nullptr;
    {
        std::unique_ptr<CVekfile> made = MakeRun(2, 20);
        // The plain pointer is taken before release() hands the run over to the document, and is
        // used to look at the run afterwards.
        run = made.get();
        doc.SetUpProcessFileDefaults(run);
        doc.AppendEntry(folder.Path("run.vek").c_str(), made.release());
        doc.SetCurrentEntry(0);
    }
    // The address is kept, not the contents: cancelling must leave the very same process file in
    // the run, and an equal copy put in its place would fail the check below.
    const CProcessFile* runFile = run->GetProcessFile();
    int zones = 0;
    CString name, ovenPath;
    bool recipe = false;
    inspect = [&](SSetUpFileSheetRequest& request) {
        ASSERT_NE(request.processFile, nullptr);
        ASSERT_NE(request.processFile->GetOven(), nullptr);
        zones = request.processFile->GetOven()->GetZoneCount();
        name = request.processFile->GetOven()->GetManufacturer();
        ovenPath = request.processFile->GetOven()->GetFilePath();
        recipe = request.processFile->GetRecipe() != nullptr;
    };
    auto chooser = ChooseFileOnce(path);
    doc.OnCmdMsg(ID_EDIT_OVEN, nullptr);
    ASSERT_EQ(sheets.size(), 1u);
    // Over the tests fileKind is 1 for a process file, 2 for an oven, 3 for a recipe and 4 for a
    // product.
    EXPECT_EQ(sheets[0].fileKind, 2);
    EXPECT_EQ(sheets[0].captionId, 1283u);
    EXPECT_TRUE(sheets[0].pageModes);
    EXPECT_FALSE(sheets[0].characterisedOven);
    ASSERT_EQ(sheets[0].pages.size(), 2u);   // the oven page and, for ovens, the mimics
    EXPECT_EQ(sheets[0].pages[0].first, static_cast<int>(kSheetOven));
    EXPECT_EQ(sheets[0].pages[1].first, static_cast<int>(kSheetMimics));
    EXPECT_EQ(zones, madeZones);
    EXPECT_EQ(name, CString("Line 3"));
    EXPECT_EQ(ovenPath, CString(path.c_str()));
    EXPECT_TRUE(recipe);
    // Cancelled: the file and the current run are as they were.
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(run->GetProcessFile(), runFile);
    EXPECT_FALSE(doc.IsEntryModified(0));
    EXPECT_EQ(doc.GetEntryCount(), 1);
}

TEST_F(SetUpFilesTest, ProcessFilesAndProductsGetThePagesOfTheirKind)
{
    const std::string processPath = folder.Path("line.pro");
    {
        CProcessFile file;
        doc.FillDefaultProcessFile(&file, 2, false);
        ASSERT_TRUE(SaveProcessFile(&file, processPath.c_str()));
    }
    const std::string productPath = folder.Path("board.prd");
    {
        std::unique_ptr<CProduct> product(doc.CreateDefaultProduct());
        ASSERT_TRUE(SaveProduct(product.get(), productPath.c_str()));
    }
    CString processName;
    inspect = [&](SSetUpFileSheetRequest& request) {
        // inspect runs for the product's sheet as well; without this condition the second command
        // would overwrite the name read from the first.
        if (request.fileKind == 1)
            processName = request.processFile->GetProcessName();
    };
    {
        auto chooser = ChooseFileOnce(processPath);
        doc.OnCmdMsg(ID_OPEN_PROCESS_FILE, nullptr);
    }
    {
        auto chooser = ChooseFileOnce(productPath);
        doc.OnCmdMsg(ID_EDIT_PRODUCT, nullptr);
    }
    {
        // A cancelled file dialog opens no sheet.
        auto chooser = ChooseFileOnce("");
        doc.OnCmdMsg(ID_EDIT_OVEN, nullptr);
    }
    // Three commands but two requests: the one whose file dialog was cancelled adds none, so index
    // 0 is the process file and index 1 the product.
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].fileKind, 1);
    EXPECT_EQ(sheets[0].captionId, 1286u);
    EXPECT_FALSE(sheets[0].pageModes);
    // The name expected is the full path the file was opened from, not just "line" or "line.pro".
    EXPECT_EQ(processName, CString(processPath.c_str()));
    std::vector<std::pair<int, UINT>> expected;
    // The expected pages come from the document itself. The calculations page is dropped from both
    // lists, so its presence and resource don't matter, while the order and resources of the
    // others still do.
    for (const SProcessSheetPage& page : doc.GetProcessSheetPages(nullptr))
        if (page.page != kSheetCalculations)
            expected.emplace_back(page.page, page.resource);
    // Filtered on a copy, because the first and last page are checked afterwards on the request's
    // full list.
    std::vector<std::pair<int, UINT>> shown = sheets[0].pages;
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [](const auto& page) { return page.first == kSheetCalculations; }),
                shown.end());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(sheets[0].pages.front().first, static_cast<int>(kSheetOverview));
    EXPECT_EQ(sheets[0].pages.back().first, static_cast<int>(kSheetProduct));

    EXPECT_EQ(sheets[1].fileKind, 4);
    EXPECT_EQ(sheets[1].pages, (std::vector<std::pair<int, UINT>>{{kSheetProduct, 0u}}));
    EXPECT_FALSE(sheets[1].boardPending);
}

TEST_F(SetUpFilesTest, ARecipeWithoutAnalysesGetsItsKindsAndAMatchingOven)
{
    const std::string path = folder.Path("bake.rcx");
    {
        std::unique_ptr<CRecipe> recipe(doc.CreateDefaultRecipe());
        ASSERT_NE(recipe, nullptr);
        // With the analyses removed before saving, the count above zero further down can only come
        // from opening the file.
        recipe->RemoveAllAnalysisParameters();
        for (double setpoint : {25.0, 180.0, 200.0, 25.0})
            recipe->GetOvenSettings().AddZone(CDegreesC(setpoint, kUnitCelsius), CDegreesC(setpoint, kUnitCelsius));
        // The exit unheated, the entry heated (a pre-heater before the oven).
        recipe->GetOvenSettings().SetZoneHeated(3, 0);
        ASSERT_TRUE(SaveRecipe(recipe.get(), path.c_str()));
    }
    int analyses = 0;
    std::vector<int> heated, inside;
    CString recipePath;
    inspect = [&](SSetUpFileSheetRequest& request) {
        const CRecipe* recipe = request.processFile->GetRecipe();
        const COven* oven = request.processFile->GetOven();
        ASSERT_NE(recipe, nullptr);
        ASSERT_NE(oven, nullptr);
        analyses = recipe->GetAnalysisParametersCount();
        recipePath = recipe->GetFilePath();
        // The vectors grow with each call of inspect, so the comparisons below hold for one sheet
        // only; the assertion on sheets.size() comes first for that reason.
        for (int i = 0; i < oven->GetZoneCount(); ++i) {
            heated.push_back(oven->GetZone(i)->IsHeated());
            inside.push_back(oven->GetZone(i)->IsInsideOven());
        }
    };
    std::vector<std::string> told;
    // Opening this recipe should say nothing. Any message is answered with OK so the command can
    // go on, and its text is reported as a failure afterwards.
    kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest& r) {
        told.emplace_back(r.text);
        return IDOK;
    });
    auto chooser = ChooseFileOnce(path);
    doc.OnCmdMsg(ID_EDIT_RECIPE, nullptr);
    for (const std::string& text : told)
        ADD_FAILURE() << text;
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].fileKind, 3);
    EXPECT_EQ(sheets[0].captionId, 1285u);
    EXPECT_TRUE(sheets[0].pageModes);
    ASSERT_FALSE(sheets[0].pages.empty());
    EXPECT_EQ(sheets[0].pages.front().first, static_cast<int>(kSheetRecipe));
    for (const auto& page : sheets[0].pages)
        EXPECT_TRUE(page.first != kSheetOverview && page.first != kSheetOven && page.first != kSheetProduct);
    EXPECT_GT(analyses, 0);
    EXPECT_EQ(recipePath, CString(path.c_str()));
    // Four zones heated as the recipe has them; the first and last outside.
    EXPECT_EQ(heated, (std::vector<int>{1, 1, 1, 0}));
    // Zone 0 has 1 in heated but 0 here, while zones 1 and 2 have 1 in both, so neither flag can
    // be worked out from the other.
    EXPECT_EQ(inside, (std::vector<int>{0, 1, 1, 0}));
}

// A food recipe without analyses opens with the lethality sets of a food
// installation in the user's temperature unit: F0 at 121.1 degC, or 250 degF
// on a Fahrenheit display, then the pasteurisation default, 63 degC or
// 145 degF.
TEST_F(SetUpFilesTest, ARecipesDefaultAnalysesFollowTheTemperatureUnit)
{
    // Replaces the oven family set by the fixture, before the default recipe is made and before
    // the file is opened.
    doc.SetProductFamily(kProductFood);
    // Expected values are in Celsius for both units: 250 degF is (250 - 32) / 1.8 = 121.111...,
    // and 145 degF is 62.777...
    const struct
    {
        int unit;
        double referenceCelsius, pasteurisationCelsius;
    } cases[] = {{0, 121.1, 63.0}, {1, (250.0 - 32.0) / 1.8, (145.0 - 32.0) / 1.8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        // The unit has to be set before the command, since the missing analyses are made while the
        // recipe is opened.
        options.SetTemperatureUnit(c.unit);
        const std::string path = folder.Path("cook" + std::to_string(c.unit) + ".rcx");
        {
            std::unique_ptr<CRecipe> recipe(doc.CreateDefaultRecipe());
            ASSERT_NE(recipe, nullptr);
            recipe->RemoveAllAnalysisParameters();
            ASSERT_TRUE(SaveRecipe(recipe.get(), path.c_str()));
        }
        // Zero is far from each expected value, so the checks fail if no sheet opens or an
        // assertion stops inspect early.
        double reference = 0.0, pasteurisation = 0.0;
        // Captures variables of this pass by reference, so it must be assigned anew in each pass
        // before the command is sent.
        inspect = [&](SSetUpFileSheetRequest& request) {
            // A missing analysis and one of another type both give null here, and the next
            // assertion catches either.
            const auto* f0 = dynamic_cast<const CF0AnalysisParameters*>(
                request.processFile->GetRecipe()->FindAnalysisParameters(CF0AnalysisParameters::kTypeCode, 0));
            ASSERT_NE(f0, nullptr);
            // The order of the sets matters: 0 is read as the F0 reference and 1 as the
            // pasteurisation one.
            ASSERT_GE(f0->GetLethalityParametersCount(), 2);
            reference = f0->GetReferenceTemperature(0).GetCelsius();
            pasteurisation = f0->GetReferenceTemperature(1).GetCelsius();
        };
        auto chooser = ChooseFileOnce(path);
        doc.OnCmdMsg(ID_EDIT_RECIPE, nullptr);
        // The tolerance must stay this tight: 121.1 and 121.111... differ by only about 0.011, and
        // a looser check could take one unit's default for the other's.
        EXPECT_NEAR(reference, c.referenceCelsius, 1e-6);
        EXPECT_NEAR(pasteurisation, c.pasteurisationCelsius, 1e-6);
    }
}

TEST_F(SetUpFilesTest, BoardFilesOpenForEditingOrGiveTheirStoredProfile)
{
    const std::string path = folder.Path("board.prd");
    {
        CNodedPcb board;
        ASSERT_TRUE(SaveProduct(&board, path.c_str()));
    }
    std::vector<std::string> told;
    kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest& r) {
        told.emplace_back(r.text);
        return IDOK;
    });
    // Both filters have the pattern *.prd, so the file's extension can't tell a board from its
    // profile; only the chosen filter's number does. The message text is set here too, so it can
    // be compared exactly.
    CScopedStringTable texts({{1307, "No stored profile."}, {1149, "PCB Files|*.prd|PCB Profiles|*.prd||"}});
    // The dialog's filters counted from 1: the profiles are the second.
    for (int filter : {2, 1}) {
        SCOPED_TRACE(filter);
        // The first question gets the path and filter, any further one is answered as cancelled,
        // so a command that asks again comes to an end. The handler is built anew in each pass and
        // its count starts again at 0.
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&path, filter, asked = 0](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths,
                                       int& chosenFilter) mutable {
                if (asked++ > 0)
                    return false;
                paths = {CString(path.c_str())};
                chosenFilter = filter;
                return true;
            });
        doc.OnCmdMsg(ID_OPEN_BOARD_PRODUCT, nullptr);
    }
    // The second filter: a board without a stored profile adds nothing.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "No stored profile.");
    EXPECT_EQ(doc.GetEntryCount(), 0);
    // The first: the board is edited, its board not waiting for an import.
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].fileKind, 4);
    EXPECT_FALSE(sheets[0].boardPending);

    // A board that keeps a profile gives a copy of it as a new run.
    {
        CNodedPcb board;
        const std::unique_ptr<CVekfile> profile = MakeSampleRun(2, 10, [](int, int s) { return 20.0 + s; }, false);
        // get() leaves the profile owned by the local pointer, which lives until the save below is
        // done.
        board.SetFitProfile(profile.get());
        // Overwrites the board saved at the start, so the same path and the second filter now lead
        // to a stored profile.
        ASSERT_TRUE(SaveProduct(&board, path.c_str()));
    }
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&path, asked = 0](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths,
                           int& chosenFilter) mutable {
            if (asked++ > 0)
                return false;
            paths = {CString(path.c_str())};
            chosenFilter = 2;
            return true;
        });
    doc.OnCmdMsg(ID_OPEN_BOARD_PRODUCT, nullptr);
    // told and sheets aren't cleared after the loop: still one of each means the profile came in
    // without a message and without a sheet.
    EXPECT_EQ(told.size(), 1u);
    ASSERT_EQ(doc.GetEntryCount(), 1);
    const CVekfile* run = doc.GetEntryRun(0);
    ASSERT_NE(run, nullptr);
    // Matches the two probes given to MakeSampleRun, which ties the new entry to the stored
    // profile.
    EXPECT_EQ(run->GetProbeCount(true), 2);
    EXPECT_EQ(sheets.size(), 1u);
}

// Each set-up file command keeps to the folder of its kind while the
// options fix that folder: the program's own fixed-folder dialog is shown.
TEST_F(SetUpFilesTest, ACommandKeepsToItsKindsFolderWhileTheOptionsFixIt)
{
    const CString here(folder.Folder().c_str());
    options.SetProcessDir(here);
    options.SetOvenDir(here);
    options.SetRecipeDir(here);
    options.SetProductDir(here);
    options.SetToleranceDir(here);
    // Pairs each command with the setter that ties it to its folder. Seven commands share five
    // setters: the board command goes by the product folder and the characterised oven by the oven
    // folder.
    const struct
    {
        UINT command;
        void (CGlobalOptions::*fix)(const int&);
    } cases[] = {{ID_OPEN_PROCESS_FILE, &CGlobalOptions::SetFixProcessDir},
                 {ID_EDIT_OVEN, &CGlobalOptions::SetFixOvenDir},
                 {ID_EDIT_RECIPE, &CGlobalOptions::SetFixRecipeDir},
                 {ID_EDIT_PRODUCT, &CGlobalOptions::SetFixProductDir},
                 {ID_OPEN_BOARD_PRODUCT, &CGlobalOptions::SetFixProductDir},
                 {ID_OPEN_CHARACTERISED_OVEN, &CGlobalOptions::SetFixOvenDir},
                 {ID_OPEN_PROCESS_LIMITS, &CGlobalOptions::SetFixToleranceDir}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // The flag doubles as the number of fixed-folder dialogs expected: none for 0, exactly one
        // for 1. It is set back to 0 after each command, so a command that shares a folder with an
        // earlier one starts without it.
        for (const int fixed : {0, 1}) {
            (options.*c.fix)(fixed);
            int fixedDialogs = 0;
            // Stands in for running a dialog: it counts those of the fixed-folder type and cancels
            // whatever comes.
            kalvix::ui::CScopedModalLoopHandler loop([&fixedDialogs](QDialog& dialog) {
                fixedDialogs += dynamic_cast<CFixedFileDialog*>(&dialog) != nullptr ? 1 : 0;
                return static_cast<int>(IDCANCEL);
            });
            doc.OnCmdMsg(c.command, nullptr);
            EXPECT_EQ(fixedDialogs, fixed) << "fixed " << fixed;
        }
        (options.*c.fix)(0);
    }
    // Holds over all 14 commands sent, two for each row, since no file was ever chosen.
    EXPECT_TRUE(sheets.empty());
}

TEST_F(SetUpFilesTest, AFileThatDoesNotLoadOpensNoSheet)
{
    const std::string path = folder.Path("broken.ovn");
    // The temporary stream is destroyed at the end of this statement, so the text is written and
    // the file closed before the command opens it.
    std::ofstream(path) << "not an oven";
    int told = 0;
    // The comma expression counts the message and then returns IDOK.
    kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest&) { return ++told, IDOK; });
    auto chooser = ChooseFileOnce(path);
    doc.OnCmdMsg(ID_EDIT_OVEN, nullptr);
    EXPECT_TRUE(sheets.empty());
    // At least one, because the number of messages a failed load gives is left open.
    EXPECT_GE(told, 1);   // the loader says why
}

} // namespace kalvix_doc_setup_files_test

/*
 * Drives the prediction wizard through its pages with real oven, product, curve and recipe files
 * written to temporary folders, and checks what the pages show, refuse and hand back to the
 * wizard. A shared fixture supplies short message texts, options pointing at one folder, and a
 * handler that records message boxes and answers them. The tests mostly follow one path: save
 * files, set the options, build and show the wizard, set its fields, activate a page, then read
 * the page's controls and the recorded boxes. Options and files are set up before the wizard
 * starts wherever the starting lists or the folder depend on them. File choosers and most modal
 * loops are replaced by handlers, so no test waits for a user.
 */
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/colored_button.h"
#include "kalvix/model/curves/target_profile_construction.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "grid/grid.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/oven/sample_oven.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "platform/ui/file_dialog.h"
#include "kalvix/prediction/product/idf_board_import.h"
#include "kalvix/prediction/nodes/node_holder.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/prediction_wizard.h"
#include "kalvix/prediction/ui/prediction_wizard_pages.h"
#include "kalvix/graph/ui/editors/g_oven_preview.h"
#include "kalvix/graph/ui/editors/g_tolerance_preview.h"
#include "kalvix/wizard/ui/tests/wizard_test_support.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/product_limits.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/qt_convert.h"

#include "kalvix/controls/ui/grids/grid_text_measure.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace prediction_wizard_test {

using kalvix::wizard::test::RunPosted;

// State shared by the tests below. A message is recognised by its text in the string table, so a
// test can tell which check refused a page by comparing the recorded boxes with these short words.
class PredictionWizardTest : public kalvix::wizard::test::CWizardFixture
{
protected:
    // The texts are keyed by the ids the wizard looks up. Changing one here also changes what
    // tests compare against: 1211 gives "no probes" and 1210 gives "no model", for instance.
    PredictionWizardTest()
        : strings({{955, "choose"}, {1211, "no probes"}, {1345, "far"}, {1210, "no model"}, {529, "Name"},
                   {527, "Speed"}, {538, "(%s)"}, {519, "Highest set temperature"}, {521, "Lowest"}, {1120, "Zones"},
                   {508, "no inner zones"}, {542, "misfit"}, {1556, "no target profile"}, {952, "curve mode"},
                   {953, "recipe mode"}, {509, "no curve"}})
    {
        // All four document folders are the same temporary one, so a file saved in it before the
        // wizard starts can turn up in a page's list by itself. Tests that want a file kept out of
        // the lists save it in the other folder.
        options.SetOvenDir(kalvix::ui::ToCString(folder.path()));
        options.SetProductDir(kalvix::ui::ToCString(folder.path()));
        options.SetToleranceDir(kalvix::ui::ToCString(folder.path()));
        options.SetRecipeDir(kalvix::ui::ToCString(folder.path()));
    }
    // The sample board with its model and the given count of probes saved
    // in the given folder (the page's folder when none); empty when that
    // failed. Without its grid the board holds a node holder with no nodes.
    QString SaveSampleBoard(const char* name, int probes, bool withGrid = true, const QTemporaryDir* in = nullptr)
    {
        // The import must return 1, otherwise the empty path is returned and the caller's
        // assertion stops the test before any wizard is built.
        CNodedPcb board;
        if (ImportIdfIntoNodedPcb(&board, KALVIX_SOURCE_DIR "/kalvix/prediction/tests/data/idf/sample_board.emn", 4.0, 0,
                                  0, 0.0, 0) != 1)
            return QString();
        // Zero is a valid count here: it gives a board with its model that the parameters page
        // must still refuse.
        board.SetProbeCount(probes, 1);
        if (!withGrid) {
            // A holder of no nodes in place of the built grid, owned by
            // the board as the built one was.
            board.SetNodeHolder(new CNodeHolder());
            // The first flag makes the board own the new holder, which nothing else would delete;
            // the second passes the board's present setting back so that it does not change.
            board.SetOwnership(1, board.OwnsBoard());
        }
        // As the board set-up wizard saves it.
        board.SetNodeModelEnabled(1);
        // A null folder means the fixture's own folder, the one the options point at; passing the
        // other folder keeps the board out of the product list.
        const QString path = (in != nullptr ? *in : folder).filePath(QString::fromLatin1(name));
        // The probe count is compared before saving, so a board that did not take the requested
        // count writes no file and yields the empty path.
        return board.GetProbeMapEntryCount() == probes && SaveProduct(&board, kalvix::ui::ToCString(path)) ? path
                                                                                                            : QString();
    }
    // A plain curve: outer and inner bands around a rise to 240 degrees.
    static void PlainCurve(CToleranceCurve& curve)
    {
        // Six points 10000 ms apart, so the trace spans 50 seconds from the first point to the
        // last.
        curve.SetInterval(CMilliseconds(10000));
        const std::vector<double> ideal = {25, 120, 170, 240, 180, 60};
        curve.SetPointCount(static_cast<int>(ideal.size()));
        curve.SetBandCount(2);
        // Each pair is a band number and its offset in degrees. Positive offsets are added with
        // side 1, the others with side 0, and band 0 is the ideal trace itself. Band 2 at +10, for
        // example, becomes 35, 130, 180, 250, 190, 70. The curve carries no target profile
        // regions, which the search test relies on.
        for (const auto& band : {std::pair<int, double>{2, 10}, {1, 5}, {0, 0}, {1, -5}, {2, -10}}) {
            std::vector<double> shifted;
            for (double v : ideal)
                shifted.push_back(v + band.second);
            curve.AddBandTrace(band.first, band.second > 0 ? 1 : 0, shifted);
        }
    }
    // Shows the wizard without entering a modal loop, so the test keeps control and can call the
    // pages directly. Fields that must count at start-up, such as m_bCurrentRunEnabled, have to be
    // set before this call.
    void Start(CPredictionWizard& wizard)
    {
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
    }

    // Members are destroyed in reverse order, so the string table outlives the message handler,
    // the options and the folders declared after it.
    CScopedStringTable strings;
    QTemporaryDir folder;
    // Files the page's lists do not hold.
    QTemporaryDir other;
    CGlobalOptions options;
    std::vector<std::string> boxes;
    // Questions are answered with No unless a test sets IDYES, so a warning blocks the page by
    // default.
    int answer = IDNO;
    // The handler captures this and uses boxes and answer, so it is declared after both: it is
    // then built last and removed first. It reads answer at the moment of each box, which lets a
    // test change the reply between two calls.
    kalvix::ui::CScopedMessageBoxHandler handler{[this](const kalvix::ui::SMessageBoxRequest& r) {
        boxes.emplace_back(r.text);
        return answer;
    }};
};

// The expected values pin the order of the fallbacks. 5400 over 300000 gives 0.018; when either
// the length or the time is zero the oven's 0.02 is taken; when that is zero too, 0.01 remains, so
// the result is positive in all these cases.
TEST_F(PredictionWizardTest, LineSpeed_TheHeatedLengthOverTheCurveElseTheOvensSpeedElseAFallback)
{
    EXPECT_NEAR(DefaultPredictionLineSpeed(5400.0, 300000.0, 0.02), 0.018, 1e-12);
    EXPECT_DOUBLE_EQ(DefaultPredictionLineSpeed(5400.0, 0.0, 0.02), 0.02);
    EXPECT_DOUBLE_EQ(DefaultPredictionLineSpeed(0.0, 300000.0, 0.02), 0.02);
    EXPECT_DOUBLE_EQ(DefaultPredictionLineSpeed(0.0, 300000.0, 0.0), 0.01);
    CPredictionWizard wizard(nullptr, nullptr);
    wizard.SetDefaultLineSpeed(0.018);
    // The limits follow from the default speed: half of 0.018 is 0.009 and twice it is 0.036.
    EXPECT_NEAR(wizard.GetMinimumLineSpeed(), 0.009, 1e-12);
    EXPECT_NEAR(wizard.GetMaximumLineSpeed(), 0.036, 1e-12);
    // Without files nothing changes.
    EXPECT_FALSE(wizard.CalculateDefaultLineSpeed());
    // A failed calculation must leave the earlier default in place, not reset it to zero or to the
    // fallback.
    EXPECT_NEAR(wizard.GetLineSpeed(), 0.018, 1e-12);
}

// The modal loop handler plays the user's part: DoModal runs the lambda in place of a real loop
// and returns the result the wizard reached. With kind 2 chosen, one click on Next is enough to
// finish.
TEST_F(PredictionWizardTest, TheCurrentRunEndsTheWizardAfterTheFirstPageWithNothingChosen)
{
    CPredictionWizard wizard(nullptr, &options);
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog&) {
        wizard.show();
        QApplication::processEvents();
        wizard.GetKindPage()->GetKindButton(2)->setChecked(true);
        wizard.GetButton(CWizard::NextButton)->click();
        // Work posted by the click has to run before the result is read, or the wizard might not
        // have finished yet.
        RunPosted();
        return wizard.result();
    });
    EXPECT_EQ(wizard.DoModal(), IDOK);
    EXPECT_EQ(wizard.m_nPredictionKind, 2);
    // Paths and speed keep their empty values, so a caller that receives kind 2 cannot count on an
    // oven, a product or a line speed.
    EXPECT_TRUE(wizard.GetOvenPath().IsEmpty());
    EXPECT_TRUE(wizard.GetProductPath().IsEmpty());
    EXPECT_DOUBLE_EQ(wizard.GetLineSpeed(), 0.0);
}

TEST_F(PredictionWizardTest, WithoutTheCurrentRunOptionItsKindCannotBeChosen)
{
    CPredictionWizard wizard(nullptr, &options);
    // Set before Start because the kind page takes the flag over when it is prepared; a later
    // change shows only after the page is activated again, as the second half of this test does.
    wizard.m_bCurrentRunEnabled = 0;
    Start(wizard);
    EXPECT_FALSE(wizard.GetKindPage()->GetKindButton(2)->isEnabled());
    EXPECT_FALSE(wizard.GetKindPage()->GetCurrentRunNote()->isEnabled());
    // With kind 2 disabled the selection must rest on a kind that can be used, here 0.
    EXPECT_TRUE(wizard.GetKindPage()->GetKindButton(0)->isChecked());
    // Shown again with the option on, the choice and its note come back.
    wizard.m_bCurrentRunEnabled = 1;
    // The wizard is already on screen, so activation is called by hand to make the page read the
    // changed flag.
    wizard.GetKindPage()->OnActivatePage(TRUE, FALSE);
    EXPECT_TRUE(wizard.GetKindPage()->GetKindButton(2)->isEnabled());
    EXPECT_TRUE(wizard.GetKindPage()->GetCurrentRunNote()->isEnabled());
}

// Follows the folder through its whole path: options to page on activation, chooser to page on
// browse, page to wizard on leaving.
TEST_F(PredictionWizardTest, TheRecipeFolderPageStartsFromTheOptionsFolderEachTimeItIsShown)
{
    CPredictionWizard wizard(nullptr, &options);
    Start(wizard);
    CPredictionWizardSelectRecipeFolder* page = wizard.GetFolderPage();
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page->GetFolder(), kalvix::ui::ToCString(folder.path()));
    // The chooser must ask for a folder, not a file; the handler then answers with the other
    // folder, so the browsed path can be told from the one in the options.
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest& request, std::vector<CString>& paths, int&) {
            EXPECT_TRUE(request.folders);
            paths.push_back(kalvix::ui::ToCString(other.path()));
            return true;
        });
    auto* browse = page->GetDlgItemAs<QPushButton>(5242);
    ASSERT_NE(browse, nullptr);
    browse->click();
    EXPECT_EQ(page->GetFolder(), kalvix::ui::ToCString(other.path()));
    // The browsed folder reaches the wizard on leaving the page. Until then it is held by the
    // page.
    page->OnLeavePage(TRUE);
    EXPECT_EQ(wizard.GetRecipeFolder(), kalvix::ui::ToCString(other.path()));
    // Back and shown again: the browsed folder is gone.
    page->OnActivatePage(TRUE, TRUE);
    // Activation reads the options again and overwrites the page's folder, even though the wizard
    // has just stored the browsed one.
    EXPECT_EQ(page->GetFolder(), kalvix::ui::ToCString(folder.path()));
}

TEST_F(PredictionWizardTest, AFixedRecipeFolderEndsAFolderSearchOnTheSearchPage)
{
    // Both options are set before the wizard is built, since the wizard already has to hold the
    // fixed folder once it has started, without a visit to the folder page.
    options.SetFixRecipeDir(1);
    options.SetRecipeDir("/recipes/fixed");
    CPredictionWizard wizard(nullptr, &options);
    Start(wizard);
    EXPECT_EQ(wizard.GetRecipeFolder(), CString("/recipes/fixed"));
    CPredictionWizardSelectRecipeSearch* search = wizard.GetSearchPage();
    wizard.SetCurrentPage(search);
    // Searching in a fixed folder needs no folder page, so this choice makes the search page the
    // last one: Next goes off, Finish is not hidden and the next choice is 0.
    search->GetFolderChoice()->click();
    EXPECT_FALSE(wizard.IsButtonEnabled(CWizard::NextButton));
    EXPECT_EQ(search->HideFinish(), 0);
    EXPECT_EQ(search->GetNextChoice(), 0);
    // The choice is stored when leaving in either direction; skipping it on the way back would
    // leave an old value in GetCalculateRecipe.
    search->OnLeavePage(FALSE);   // also going back
    EXPECT_EQ(wizard.GetCalculateRecipe(), 0);
    // The other choice needs a further page, so Next has to come back on, which shows that the
    // button follows each click and is not set just once.
    search->GetCalculateChoice()->click();
    EXPECT_TRUE(wizard.IsButtonEnabled(CWizard::NextButton));
    search->OnLeavePage(TRUE);
    EXPECT_EQ(wizard.GetCalculateRecipe(), 1);
}

TEST_F(PredictionWizardTest, FixedFoldersHideTheBrowseButtons)
{
    // The three options match browse buttons 0, 1 and 2: oven, product and tolerance curve.
    options.SetFixOvenDir(1);
    options.SetFixProductDir(1);
    options.SetFixToleranceDir(1);
    CPredictionWizard wizard(nullptr, &options);
    Start(wizard);
    CPredictionWizardSelectParameters* page = wizard.GetParametersPage();
    // isHidden reads the button's own flag. isVisible would be false as well whenever the page
    // itself is not the one on screen, and would prove nothing.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(page->GetBrowseButton(i)->isHidden()) << i;
    // A wizard without options is the counter-case: no folder is fixed, so all three buttons stay.
    CPredictionWizard open(nullptr, nullptr);
    Start(open);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(open.GetParametersPage()->GetBrowseButton(i)->isHidden()) << i;
}

// The product list holds the boards with a complete board model; with
// "ShowAllProductsInPrediction" it holds every plain product instead.
TEST_F(PredictionWizardTest, TheProductListFollowsShowAllProductsInPrediction)
{
    const QString boardPath = SaveSampleBoard("board.prd", 3);
    ASSERT_FALSE(boardPath.isEmpty());
    CProduct plain;
    const QString plainPath = folder.filePath("plain.prd");
    ASSERT_TRUE(SaveProduct(&plain, kalvix::ui::ToCString(plainPath)));
    // The option is set before each wizard is built, and a fresh wizard is used per pass, so the
    // list is filled under the setting being tested.
    for (const int all : {0, 1}) {
        SCOPED_TRACE(all);
        options.SetShowAllProductsInPrediction(all);
        CPredictionWizard wizard(nullptr, &options);
        Start(wizard);
        CFileListBox* products = wizard.GetParametersPage()->GetProductList();
        // The plain product has to be found exactly when the option is 1; comparing two booleans
        // checks both its presence and its absence.
        EXPECT_EQ(products->FindFile(static_cast<const char*>(kalvix::ui::ToCString(plainPath))) >= 0, all == 1);
        if (all == 0) {
            EXPECT_GE(products->FindFile(static_cast<const char*>(kalvix::ui::ToCString(boardPath))), 0);
            // One entry means that the plain product in the same folder was left out, not just
            // placed after the board.
            EXPECT_EQ(products->count(), 1);
        }
    }
}

// The oven list offers the ovens whose characterisation is complete: an
// oven file not characterised yet cannot predict.
TEST_F(PredictionWizardTest, TheOvenListHoldsOnlyCharacterisedOvens)
{
    // A newly built oven saves and loads like any other but has no characterisation, so nothing
    // except that state can keep it off the list.
    CCharacterizedOven fresh;
    ASSERT_TRUE(SaveOven(&fresh, kalvix::ui::ToCString(folder.filePath("fresh.ovn"))));
    int code = 0;
    // The caller owns the returned oven, so it goes straight into a unique_ptr.
    std::unique_ptr<CCharacterizedOven> done(sample_oven::CreateSampleCharacterizedOven(&code));
    ASSERT_NE(done, nullptr);
    const QString donePath = folder.filePath("done.ovn");
    ASSERT_TRUE(SaveOven(done.get(), kalvix::ui::ToCString(donePath)));
    CPredictionWizard wizard(nullptr, &options);
    Start(wizard);
    CFileListBox* ovens = wizard.GetParametersPage()->GetOvenList();
    // Two oven files lie in the folder and one is listed.
    ASSERT_EQ(ovens->count(), 1);
    EXPECT_GE(ovens->FindFile(static_cast<const char*>(kalvix::ui::ToCString(donePath))), 0);

    // The oven the link characterises was in the folder, not characterised,
    // when the list was filled: once done it is listed and chosen.
    const CString freshPath = kalvix::ui::ToCString(folder.filePath("fresh.ovn"));
    // Takes the place of the wizard behind the link: it overwrites fresh.ovn with the
    // characterised oven and returns the same path. The list grows from 1 to 2 although the folder
    // gained no file, so the page must judge the returned file anew.
    wizard.m_createFile = [&](int kind, const CString&) {
        EXPECT_EQ(kind, 0);
        EXPECT_TRUE(SaveOven(done.get(), freshPath));
        return freshPath;
    };
    wizard.GetParametersPage()->GetCreateButton(0)->click();
    EXPECT_EQ(ovens->count(), 2);
    EXPECT_EQ(ovens->GetSelectedFileName(), freshPath);
    EXPECT_NE(wizard.GetParametersPage()->GetOvenPreview(), nullptr);
}

// Browse takes only what can be predicted with: an oven whose
// characterisation is complete, and a product the product list would hold;
// a refused file is named and the dialog stays open.
TEST_F(PredictionWizardTest, BrowseRefusesOvensNotCharacterisedAndProductsOfAnotherType)
{
    // Adds the three refusal texts for this test; the fixture's table is back in force when the
    // object goes out of scope.
    CScopedStringTable texts{{{1166, "not characterised"}, {1167, "no characterised oven"}, {178, "other type"}}};
    std::vector<std::string> told;
    // Refusals can arrive through the document message handler or as a message box, so this
    // handler collects the first kind and the fixture collects the second.
    SetDocumentMessageHandler([&told](const CString& text, unsigned) { told.emplace_back(text.GetString()); });
    CCharacterizedOven fresh;
    const CString freshPath = kalvix::ui::ToCString(folder.filePath("fresh.ovn"));
    ASSERT_TRUE(SaveOven(&fresh, freshPath));
    int code = 0;
    std::unique_ptr<CCharacterizedOven> done(sample_oven::CreateSampleCharacterizedOven(&code));
    ASSERT_NE(done, nullptr);
    // Without this check a sample oven that lost its characterisation would fail the later cases
    // in a way that points at Browse.
    ASSERT_EQ(done->IsCharacterised(), 1);
    const CString donePath = kalvix::ui::ToCString(other.filePath("done.ovn"));
    ASSERT_TRUE(SaveOven(done.get(), donePath));
    CProduct plain;
    const CString plainPath = kalvix::ui::ToCString(other.filePath("plain.prd"));
    ASSERT_TRUE(SaveProduct(&plain, plainPath));
    CProduct typed;
    // Product type 2 differs from the type of a default product, and that is enough to have it
    // refused even when every plain product may be listed.
    typed.SetProductType(2);
    const CString typedPath = kalvix::ui::ToCString(other.filePath("typed.prd"));
    ASSERT_TRUE(SaveProduct(&typed, typedPath));
    const CString boardPath = kalvix::ui::ToCString(SaveSampleBoard("board.prd", 3, true, &other));
    // The gridless board is valid as a file and has its three probes; only the nodes are missing.
    const CString gridlessPath = kalvix::ui::ToCString(SaveSampleBoard("gridless.prd", 3, false, &other));
    ASSERT_FALSE(boardPath.IsEmpty());
    ASSERT_FALSE(gridlessPath.IsEmpty());

    struct Case {
        const char* name;
        int button;  // 0 oven, 1 product
        int showAll;
        std::vector<CString> answers;  // the files chosen in turn, then cancel
        CString taken;                 // empty: nothing taken
        std::vector<std::string> told;
    };
    // Where a refused file comes first, the second answer proves that the chooser was asked again.
    // The case with a single answer runs into the cancel instead and must leave the selection
    // alone.
    const std::vector<Case> cases = {
        {"an oven not characterised yet, then a characterised one", 0, 0, {freshPath, donePath}, donePath,
         {"not characterised"}},
        {"a product that is no board with its model", 1, 0, {plainPath}, CString(), {"other type"}},
        {"every plain product: one of another product type, then a plain one", 1, 1, {typedPath, plainPath},
         plainPath, {"other type"}},
        {"a board whose node grid is empty, then one with its grid", 1, 0, {gridlessPath, boardPath}, boardPath,
         {"other type"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options.SetShowAllProductsInPrediction(c.showAll);
        told.clear();
        boxes.clear();
        std::size_t asked = 0;
        // Hands out the answers one by one and then returns false, which counts as cancel. Without
        // that end, a page that refuses every file would ask for ever.
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
                if (asked >= c.answers.size())
                    return false;
                paths.push_back(c.answers[asked++]);
                return true;
            });
        CPredictionWizard wizard(nullptr, &options);
        Start(wizard);
        CPredictionWizardSelectParameters* page = wizard.GetParametersPage();
        CFileListBox* list = c.button == 0 ? page->GetOvenList() : page->GetProductList();
        // Kept for the case where nothing is taken: the earlier selection must survive, whatever
        // it was.
        const CString before = list->GetSelectedFileName();
        page->GetBrowseButton(c.button)->click();
        // Joins both message routes before comparing, so the case table need not say which one a
        // refusal used. Document messages come first in the joined list.
        told.insert(told.end(), boxes.begin(), boxes.end());
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(list->GetSelectedFileName(), c.taken.IsEmpty() ? before : c.taken);
        if (c.button == 0) {
            EXPECT_EQ(page->GetOvenPreview() != nullptr, !c.taken.IsEmpty()) << "a taken oven is shown";
        }
    }
    // The handler captures the local vector by reference, so it has to be removed before the test
    // returns; a later message would otherwise write to a destroyed object.
    SetDocumentMessageHandler({});
}

// A product without a node model shows on its probe map instead of the
// board view, and a click on any preview opens it enlarged.
TEST_F(PredictionWizardTest, PreviewsShowTheProductsKindAndEnlargeOnAClick)
{
    CProduct plain;
    plain.SetProbeCount(2, 1);
    const QString plainPath = folder.filePath("plain.prd");
    ASSERT_TRUE(SaveProduct(&plain, kalvix::ui::ToCString(plainPath)));
    int code = 0;
    std::unique_ptr<CCharacterizedOven> oven(sample_oven::CreateSampleCharacterizedOven(&code));
    ASSERT_NE(oven, nullptr);
    ASSERT_TRUE(SaveOven(oven.get(), kalvix::ui::ToCString(folder.filePath("line.ovn"))));
    // Without this option the product list would not hold a plain product, and the probe map could
    // not be reached this way.
    options.SetShowAllProductsInPrediction(1);
    std::vector<int> enlarged;
    // Ends each dialog at once with IDOK and notes the content of enlarged previews only, so
    // another dialog would not disturb the recorded order.
    kalvix::ui::CScopedModalLoopHandler loop([&enlarged](QDialog& dialog) {
        if (auto* previewer = dynamic_cast<CLargePreviewerDlg*>(&dialog))
            enlarged.push_back(previewer->GetContent());
        return IDOK;
    });
    CPredictionWizard wizard(nullptr, &options);
    Start(wizard);
    CPredictionWizardSelectParameters* page = wizard.GetParametersPage();
    page->GetProductList()->AddFile(static_cast<const char*>(kalvix::ui::ToCString(plainPath)), true);
    // Adding the file selects it in the list; the handler is then called directly so that the page
    // loads the product and picks the view.
    page->OnProductSelected();
    ASSERT_NE(page->GetBoard(), nullptr);
    // isVisibleTo asks whether the widget would show if the page did. The wizard is still on its
    // first page, so plain isVisible would be false for both views.
    EXPECT_TRUE(page->GetProbeMap()->isVisibleTo(page)) << "a plain product on its probe map";
    EXPECT_FALSE(page->GetBoardWindow()->isVisibleTo(page));
    EXPECT_EQ(page->OnProductPreviewClick(), 1);
    // The oven is picked by its row and no handler is called by hand, so the preview checked next
    // shows that a change of row reaches the page by itself.
    page->GetOvenList()->setCurrentRow(page->GetOvenList()->FindFile(
        static_cast<const char*>(kalvix::ui::ToCString(folder.filePath("line.ovn")))));
    ASSERT_NE(page->GetOvenPreview(), nullptr);
    EXPECT_EQ(page->OnOvenPreviewClick(), 1);
    // The click may mark the preview while it is enlarged; the mark has to be gone once the dialog
    // has closed.
    EXPECT_FALSE(page->GetOvenPreview()->GetSelected()) << "the selection is given back";
    EXPECT_EQ(enlarged, (std::vector<int>{CLargePreviewerDlg::kProbeMap, CLargePreviewerDlg::kOvenPreview}));

    // A board with its model is drawn in 3-D again.
    const QString boardPath = SaveSampleBoard("board.prd", 3);
    ASSERT_FALSE(boardPath.isEmpty());
    // Changed while the wizard is open. The same page then has to swap the probe map for the board
    // view, so the view depends on the product loaded and not on the first one shown.
    options.SetShowAllProductsInPrediction(0);
    page->GetProductList()->AddFile(static_cast<const char*>(kalvix::ui::ToCString(boardPath)), true);
    page->OnProductSelected();
    ASSERT_NE(page->GetBoard(), nullptr);
    EXPECT_FALSE(page->GetProbeMap()->isVisibleTo(page));
    EXPECT_TRUE(page->GetBoardWindow()->isVisibleTo(page));
}

TEST_F(PredictionWizardTest, ANewBoardMadeFromTheParametersPageIsListedAndShown)
{
    const QString boardPath = SaveSampleBoard("made.prd", 6);
    ASSERT_FALSE(boardPath.isEmpty());
    CPredictionWizard wizard(nullptr, &options);
    std::vector<int> asked;
    bool hiddenMeanwhile = false;
    CString made;
    // The lambda captures made by reference, so giving made a new value later changes what the
    // next click returns. It also samples the wizard's visibility, because the wizard is hidden
    // only while the callback runs.
    wizard.m_createFile = [&](int kind, const CString&) {
        asked.push_back(kind);
        hiddenMeanwhile = wizard.isHidden();
        return made;
    };
    Start(wizard);
    CPredictionWizardSelectParameters* page = wizard.GetParametersPage();
    // Nothing made: the list stays as it was.
    const int before = page->GetProductList()->count();
    page->GetCreateButton(1)->click();
    EXPECT_EQ(page->GetProductList()->count(), before);
    EXPECT_TRUE(hiddenMeanwhile) << "the wizard waits hidden";
    // The wizard has to come back even when nothing was made.
    EXPECT_FALSE(wizard.isHidden());
    // A board made is listed, chosen and shown.
    made = kalvix::ui::ToCString(boardPath);
    page->GetCreateButton(1)->click();
    EXPECT_EQ(page->GetProductList()->GetSelectedFileName(), made);
    EXPECT_NE(page->GetBoard(), nullptr);
    // The third link makes a tolerance curve, the first an oven.
    made = CString();
    page->GetCreateButton(2)->click();
    page->GetCreateButton(0)->click();
    // The kinds passed on match the button numbers: 1 twice for the board, then 2, then 0.
    EXPECT_EQ(asked, (std::vector<int>{1, 1, 2, 0}));
}

// Run as the program runs it, the wizard is still there, in its own modal
// loop, when the other wizard a link started has ended.
TEST_F(PredictionWizardTest, ALinkLeavesTheRunningWizardOpen)
{
    CPredictionWizard wizard(nullptr, &options);
    int made = 0;
    bool stillRunning = false;
    wizard.m_createFile = [&made](int, const CString&) {
        ++made;
        return CString();
    };
    Start(wizard);
    // exec blocks, so the click is queued first and runs inside the loop. The second timer waits
    // until the click has returned and the loop has turned again; had the loop ended, it would not
    // fire in it and stillRunning would stay false. The reject is what finally lets exec return.
    QTimer::singleShot(0, &wizard, [&] {
        wizard.GetParametersPage()->GetCreateButton(2)->click();
        QTimer::singleShot(0, &wizard, [&] {
            stillRunning = wizard.isVisible();
            wizard.reject();
        });
    });
    wizard.exec();
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(stillRunning);
}

TEST_F(PredictionWizardTest, ABoardWithoutProbesCannotBePredicted)
{
    // A board with its model and no probes, an oven and a curve file.
    const QString boardPath = SaveSampleBoard("bare.prd", 0);
    ASSERT_FALSE(boardPath.isEmpty());
    CPredictionWizard wizard(nullptr, &options);
    Start(wizard);
    CPredictionWizardSelectParameters* page = wizard.GetParametersPage();
    // With nothing chosen, the page asks for a choice before it looks into any file.
    EXPECT_EQ(page->IsPageComplete(TRUE), 0);
    ASSERT_EQ(boxes, std::vector<std::string>{"choose"});
    // Empty files are enough: the page needs chosen names to get past the first check, and the
    // missing probes are reported before the content of the curve is.
    for (const char* name : {"o.ovn", "c.tol"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    page->GetOvenList()->AddFile(static_cast<const char*>(kalvix::ui::ToCString(folder.filePath("o.ovn"))), true);
    page->GetRecipeList()->AddFile(static_cast<const char*>(kalvix::ui::ToCString(folder.filePath("c.tol"))), true);
    page->GetProductList()->AddFile(static_cast<const char*>(kalvix::ui::ToCString(boardPath)), true);
    page->OnProductSelected();
    ASSERT_NE(page->GetBoard(), nullptr);
    boxes.clear();
    EXPECT_EQ(page->IsPageComplete(TRUE), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"no probes"});
}

// A board made from the page's link whose node grid came out empty cannot be
// predicted with, though it has its nodes' holder and its probes.
TEST_F(PredictionWizardTest, ABoardWithAnEmptyNodeGridCannotBePredicted)
{
    for (const char* name : {"o.ovn", "c.tol"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    struct Case {
        const char* name;
        bool withGrid;
        std::string told;
    };
    // Both cases are refused, but at different checks. The board with a grid passes the model
    // check and stops at the empty curve file, while the gridless one stops earlier. The first
    // case thus proves that the grid alone makes the difference.
    const Case cases[] = {
        {"a board with its grid passes to the curve's check", true, "no target profile"},
        {"a board whose grid is empty", false, "no model"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Saved outside the listed folder, so the board enters the list only through the link,
        // which takes a gridless board where Browse refuses it.
        const QString boardPath = SaveSampleBoard(c.withGrid ? "grid.prd" : "gridless.prd", 3, c.withGrid, &other);
        ASSERT_FALSE(boardPath.isEmpty());
        CPredictionWizard wizard(nullptr, &options);
        wizard.m_createFile = [&boardPath](int, const CString&) { return kalvix::ui::ToCString(boardPath); };
        Start(wizard);
        CPredictionWizardSelectParameters* page = wizard.GetParametersPage();
        page->GetOvenList()->AddFile(static_cast<const char*>(kalvix::ui::ToCString(folder.filePath("o.ovn"))), true);
        page->GetRecipeList()->AddFile(static_cast<const char*>(kalvix::ui::ToCString(folder.filePath("c.tol"))), true);
        page->GetCreateButton(1)->click();
        ASSERT_EQ(page->GetProductList()->GetSelectedFileName(), kalvix::ui::ToCString(boardPath));
        ASSERT_NE(page->GetBoard(), nullptr);
        // The holder exists in both cases, so a test for a null holder would let the gridless
        // board through; the page has to look at the grid itself.
        ASSERT_NE(page->GetBoard()->GetNodeHolder(), nullptr);
        boxes.clear();
        EXPECT_EQ(page->IsPageComplete(TRUE), 0);
        EXPECT_EQ(boxes, std::vector<std::string>{c.told});
    }
}

// The page says what it asks for in the kind chosen; in a search the
// curve's place says so while no curve is drawn there.
TEST_F(PredictionWizardTest, ThePageNamesWhatTheKindNeedsAndNotesAMissingCurve)
{
    CToleranceCurve curve;
    PlainCurve(curve);
    // Out of the curve folder: the list starts empty.
    const CString curvePath = kalvix::ui::ToCString(other.filePath("plain.tol"));
    ASSERT_TRUE(SaveToleranceCurve(&curve, curvePath));
    const CString damagedPath = kalvix::ui::ToCString(other.filePath("damaged.tol"));
    {
        QFile damaged(kalvix::ui::ToQString(damagedPath));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a curve");
    }
    CPredictionWizard wizard(nullptr, &options);
    Start(wizard);
    CPredictionWizardSelectParameters* page = wizard.GetParametersPage();
    struct Step {
        const char* name;
        int kind;
        CString chosen;  // empty: the list as it is
        const char* mode;
        bool noted;
    };
    // One wizard walks through all the steps, so their order matters. The damaged curve has to
    // remove the drawing left by the good one, and the return from recipe mode has to bring the
    // drawing back.
    const Step steps[] = {
        {"a search, nothing chosen", 0, CString(), "curve mode", true},
        {"a curve chosen", 0, curvePath, "curve mode", false},
        {"a curve that does not load", 0, damagedPath, "curve mode", true},
        {"a given recipe", 1, CString(), "recipe mode", false},
        {"back to a search with the curve", 0, curvePath, "curve mode", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The kind is read on activation, so it is set first; the selection follows, because its
        // handler depends on the mode.
        wizard.m_nPredictionKind = step.kind;
        page->OnActivatePage(TRUE, TRUE);
        if (!step.chosen.IsEmpty()) {
            page->GetRecipeList()->AddFile(static_cast<const char*>(step.chosen), true);
            page->OnRecipeSelected();
        }
        EXPECT_EQ(page->GetModeLabel()->text(), QString::fromLatin1(step.mode));
        EXPECT_EQ(page->GetDlgItem(2792), page->GetModeLabel());
        // The note keeps its text in every step; only its visibility says whether a curve is
        // missing.
        EXPECT_EQ(page->GetToleranceNote()->text(), QStringLiteral("no curve"));
        EXPECT_EQ(!page->GetToleranceNote()->isHidden(), step.noted);
        // The preview may not exist before a curve has been drawn, so a null pointer counts as not
        // drawn.
        const bool drawn = page->GetTolerancePreview() != nullptr && !page->GetTolerancePreview()->isHidden();
        EXPECT_EQ(drawn, step.kind == 0 && !step.noted) << "the note and the curve never share the place";
    }
}

// Each link names the wizard it starts over what that makes; the third
// follows the kind: a tolerance curve for a search, else a recipe.
TEST_F(PredictionWizardTest, TheLinksNameTheWizardTheyStartAndWhatItMakes)
{
    // Title and description are separate texts that the page joins with a line break. Text 173
    // ends in " - ", which the link must drop: "Target Profile Wizard - " becomes "Target Profile
    // Wizard" on the button.
    CScopedStringTable texts{{{847, "Oven Characterisation"},
                              {942, "A new oven."},
                              {810, "Board Set-up"},
                              {944, "A new board."},
                              {173, "Target Profile Wizard - "},
                              {946, "A new curve."},
                              {648, "Recipe Set-up Wizard"},
                              {950, "A new recipe."}}};
    CPredictionWizard wizard(nullptr, &options);
    Start(wizard);
    CPredictionWizardSelectParameters* page = wizard.GetParametersPage();
    struct Step {
        int kind;
        const char* third;
    };
    // The search comes up twice, so the third link has to be written anew on each activation and
    // not merely changed once.
    const Step steps[] = {
        {0, "Target Profile Wizard\nA new curve."},
        {1, "Recipe Set-up Wizard\nA new recipe."},
        {0, "Target Profile Wizard\nA new curve."},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.kind);
        wizard.m_nPredictionKind = step.kind;
        page->OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(page->GetCreateButton(0)->text(), QStringLiteral("Oven Characterisation\nA new oven."));
        EXPECT_EQ(page->GetCreateButton(1)->text(), QStringLiteral("Board Set-up\nA new board."));
        EXPECT_EQ(page->GetCreateButton(2)->text(), QString::fromLatin1(step.third));
    }
}

TEST_F(PredictionWizardTest, ASearchNeedsACurveThatHoldsATargetProfile)
{
    const QString boardPath = SaveSampleBoard("board.prd", 3);
    ASSERT_FALSE(boardPath.isEmpty());
    {
        // An empty oven file satisfies the choice of an oven but cannot be loaded, which is why no
        // oven preview is expected further down.
        QFile oven(folder.filePath("o.ovn"));
        ASSERT_TRUE(oven.open(QIODevice::WriteOnly));
    }
    CToleranceCurve curve;
    PlainCurve(curve);
    const CString curvePath = kalvix::ui::ToCString(folder.filePath("plain.tol"));
    ASSERT_TRUE(SaveToleranceCurve(&curve, curvePath));

    CPredictionWizard wizard(nullptr, &options);
    Start(wizard);
    wizard.m_nPredictionKind = 0;
    CPredictionWizardSelectParameters* page = wizard.GetParametersPage();
    page->OnActivatePage(TRUE, TRUE);
    // Confirms that the third list now stands for curves; in recipe mode the missing target
    // profile would not be what is checked.
    ASSERT_EQ(page->IsToleranceMode(), 1);
    page->GetOvenList()->AddFile(static_cast<const char*>(kalvix::ui::ToCString(folder.filePath("o.ovn"))), true);
    page->GetProductList()->AddFile(static_cast<const char*>(kalvix::ui::ToCString(boardPath)), true);
    page->OnProductSelected();
    page->GetRecipeList()->AddFile(static_cast<const char*>(curvePath), true);
    page->OnRecipeSelected();
    // The chosen curve is drawn beside the board; an oven file that does
    // not load shows no oven.
    ASSERT_NE(page->GetTolerancePreview(), nullptr);
    EXPECT_FALSE(page->GetTolerancePreview()->isHidden());
    // The band count of 2 comes from PlainCurve, so the preview holds the chosen file's curve and
    // not an empty one.
    ASSERT_NE(page->GetTolerancePreview()->GetToleranceCurve(), nullptr);
    EXPECT_EQ(page->GetTolerancePreview()->GetToleranceCurve()->GetBandCount(), 2);
    EXPECT_EQ(page->GetOvenPreview(), nullptr);
    boxes.clear();
    EXPECT_EQ(page->IsPageComplete(TRUE), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"no target profile"});
    // The same curve with its regions passes; going back always does.
    std::unique_ptr<CTargetProfileEditParameters> regions =
        CTargetProfileConstruction::RegionsForCurve(curve, CString(), CDegreesC(217.0, kUnitCelsius));
    // Writes the regions into the existing curve file as a further record. Nothing is selected
    // again afterwards, so IsPageComplete has to look at the file when it is called; a result kept
    // from the selection would still refuse the page.
    ASSERT_TRUE(SaveToleranceCurveRecord(regions.get(), curvePath, CTargetProfileConstruction::kEditParametersStream));
    boxes.clear();
    EXPECT_EQ(page->IsPageComplete(TRUE), 1);
    EXPECT_TRUE(boxes.empty());
    // FALSE stands for going back, which must not be held up by missing or unfit files.
    EXPECT_EQ(page->IsPageComplete(FALSE), 1);
}

TEST_F(PredictionWizardTest, TheSpeedPageWarnsOutsideHalfToOneAndAHalfOfTheDefault)
{
    // The unit texts are needed as well, because the page puts them together: "mm", "/" and "min"
    // become the "mm/min" in its labels and messages.
    for (const auto& [id, text] : std::vector<std::pair<UINT, const char*>>{
             {1078, "Lowest (%s)"}, {33130, "Between %1 and %2 %3"}, {33131, "A speed in %s"}, {33117, "mm"},
             {33119, "m"}, {33132, "/"}, {33124, "min"}})
        CStringTable::Instance().Set(id, text);   // the fixture's table comes back after the test
    CUnitsFormatter units;   // millimetres per minute
    // Speeds are held in millimetres per millisecond, so a value per minute is divided by 60000:
    // 270 mm/min is 0.0045.
    units.GetProductLimits()->SetMinimumLineSpeed(270.0 / 60000.0);
    CFakeAppServices services;
    services.unitsFormatter = &units;
    // CUnitsExchange keeps a plain pointer to the formatter. The destructor clears it, and since
    // this object is declared after units it runs while units still exists, also when the test
    // ends early.
    struct SExchange {
        explicit SExchange(const CUnitsFormatter& f) { CUnitsExchange::SetFormatter(&f); }
        ~SExchange() { CUnitsExchange::SetFormatter(nullptr); }
    } exchange(units);
    CPredictionWizard wizard(nullptr, &options);
    Start(wizard);
    wizard.SetDefaultLineSpeed(0.01);
    CPredictionWizardSpecifyLineSpeed* page = wizard.GetSpeedPage();
    // Activation turns the speeds into text, so the default is set before it. 0.005 times 60000 is
    // 300, 0.02 gives 1200 and 0.01 gives 600.
    page->OnActivatePage(TRUE, TRUE);
    // 0.005, 0.02 and 0.01 mm/ms in the user's unit and its decimals.
    EXPECT_EQ(page->GetMinimum()->text(), QStringLiteral("300.0"));
    EXPECT_EQ(page->GetMaximum()->text(), QStringLiteral("1200.0"));
    EXPECT_EQ(page->GetEdit()->text(), QStringLiteral("600.0"));
    EXPECT_EQ(page->GetDlgItemAs<QLabel>(2798)->text(), QStringLiteral("Lowest (mm/min)"));
    // The upper warning is one and a half times the default, 900 mm/min, and so lies below the
    // displayed maximum of 1200; the two must not be mixed up.
    EXPECT_NEAR(page->GetLowerWarning(), 0.005, 1e-12);
    EXPECT_NEAR(page->GetUpperWarning(), 0.015, 1e-12);
    // 300 and 900 sit exactly on the warning bounds and pass without a question. 290 and 950 lie
    // outside them and ask. 260 is below the product limit of 270, so it is refused outright, and
    // the message quotes the product's limits, not the 300 and 1200 shown on the page. Text that
    // is no number gets its own message.
    const struct
    {
        const char* typed;
        const char* message;   // null: taken without a question
    } cases[] = {{"300.0", nullptr},
                 {"900", nullptr},
                 {"600", nullptr},
                 {"290", "far"},
                 {"950", "far"},
                 {"260", "Between 270.0 and 9960.0 mm/min"},
                 {"fast", "A speed in mm/min"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        // With No as the answer, a questioned speed has to keep the page open, so the expected
        // result is 0 wherever a message appears.
        answer = IDNO;
        page->GetEdit()->setText(c.typed);
        EXPECT_EQ(page->IsPageComplete(TRUE), c.message != nullptr ? 0 : 1);
        EXPECT_EQ(boxes, c.message != nullptr ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
    // The same 950 that was refused above now passes, and it is stored as 950 / 60000, about
    // 0.01583.
    answer = IDYES;
    page->GetEdit()->setText("950");
    EXPECT_EQ(page->IsPageComplete(TRUE), 1);
    EXPECT_NEAR(wizard.GetLineSpeed(), 950.0 / 60000.0, 1e-12);

    // In metres the field and the bounds show the metre's decimals.
    units.SetLengthUnit(2);
    // The accepted 950 had become the wizard's speed; setting the default again puts 0.01 back,
    // which reads 0.600 in metres per minute.
    wizard.SetDefaultLineSpeed(0.01);
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page->GetMinimum()->text(), QStringLiteral("0.300"));
    EXPECT_EQ(page->GetEdit()->text(), QStringLiteral("0.600"));
}

// The folder page of a recipe search lists the recipes the search will
// weigh: those with a zone setting for each of the oven's zones that the
// oven accepts; with an oven that does not load, none.
TEST_F(PredictionWizardTest, TheRecipeFolderPageListsOnlyRecipesTheOvenCanRun)
{
    const QString ovenPath = folder.filePath("line.ovn");
    // A copy in the temporary folder keeps the sample file itself out of the wizard's reach.
    ASSERT_TRUE(QFile::copy(KALVIX_SAMPLE_OVEN_FILE, ovenPath));
    CCharacterizedOven oven;
    ASSERT_TRUE(LoadOven(&oven, kalvix::ui::ToCString(ovenPath), 0, 0));
    const int zones = oven.GetZoneCount(1, 1);
    // Keeps the shortest recipe below, with one zone fewer than the oven, at two zones or more.
    ASSERT_GT(zones, 2);
    // The recipes differ in name and zone count alone. Their temperature lies halfway between the
    // oven's limits and their speed is the oven's own where it has one, so the zone count is the
    // only reason left to turn one down.
    auto saveRecipe = [this, &oven](const char* name, int count) {
        CReflowRecipe recipe;
        recipe.SetName(name);
        const double low = oven.GetMinimumSetTemperature().GetCelsius();
        const double high = oven.GetMaximumSetTemperature().GetCelsius();
        const double t = low + 0.5 * (high - low);
        for (int zone = 0; zone < count; ++zone)
            recipe.GetOvenSettings().AddZone(CDegreesC(t, kUnitCelsius), CDegreesC(t, kUnitCelsius));
        double speed = 0.0;
        if (!oven.GetLineSpeed(&speed) || speed <= 0.0)
            speed = 0.01;
        // SetFirstSpeed reports whether there was a speed to set; if not, the speed is added, so
        // the saved recipe has one either way.
        if (!recipe.GetLineSpeed().SetFirstSpeed(speed))
            recipe.GetLineSpeed().AddSpeed(speed);
        EXPECT_TRUE(SaveRecipe(&recipe, kalvix::ui::ToCString(folder.filePath(QString::fromLatin1(name) + ".rcx"))));
    };
    saveRecipe("fits", zones);
    saveRecipe("short", zones - 1);
    saveRecipe("long", zones + 1);

    CPredictionWizard wizard(nullptr, &options);
    Start(wizard);
    // The page reads the oven when it is activated, so the path has to be in the wizard by then.
    // The pages that would normally set it are skipped here.
    wizard.SetOvenPath(kalvix::ui::ToCString(ovenPath));
    CPredictionWizardSelectRecipeFolder* page = wizard.GetFolderPage();
    ASSERT_NE(page, nullptr);
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page->GetFolder(), kalvix::ui::ToCString(folder.path()));
    // Three recipes lie in the folder; one zone too many is refused just like one too few.
    ASSERT_EQ(page->GetRecipeList()->count(), 1);
    EXPECT_EQ(page->GetRecipeList()->item(0)->text(), QString("fits"));

    // An oven file that does not read: nothing to search, the folder is
    // still handed over.
    const QString broken = other.filePath("broken.ovn");
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not an oven");
    }
    wizard.SetOvenPath(kalvix::ui::ToCString(broken));
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page->GetRecipeList()->count(), 0);
    // Leaving hands the folder over even with an empty list, so the list is no measure of whether
    // a folder was chosen.
    page->OnLeavePage(TRUE);
    EXPECT_EQ(wizard.GetRecipeFolder(), kalvix::ui::ToCString(folder.path()));
}

TEST_F(PredictionWizardTest, TheRecipeSummaryShowsTheInnerZonesAndWhetherTheRecipeFitsTheOven)
{
    const QString ovenPath = folder.filePath("line.ovn");
    ASSERT_TRUE(QFile::copy(KALVIX_SAMPLE_OVEN_FILE, ovenPath));
    CCharacterizedOven oven;
    ASSERT_TRUE(LoadOven(&oven, kalvix::ui::ToCString(ovenPath), 0, 0));
    const int zones = oven.GetZoneCount();
    // At least four zones means at least two inner ones, so the lowest and the highest inner
    // temperature differ and cannot be confused.
    ASSERT_GT(zones, 3);
    // A recipe for the oven: the inner zones 1..zones-2 run from 150 up to
    // 150 + 10 * (zones - 3), the second heater 5 degrees above the first;
    // the entry and exit zones are far outside that range.
    auto saveRecipe = [this](const char* name, int count) {
        CReflowRecipe recipe;
        recipe.SetName(name);
        for (int zone = 0; zone < count; ++zone) {
            // The first and last zones are the outer ones. With a count of 2 both zones are outer,
            // which is how the recipe named bare comes to have no inner zones.
            const bool inner = zone > 0 && zone < count - 1;
            const double t = inner ? 150.0 + 10.0 * (zone - 1) : 20.0;
            // The outer zones get 20 and 900 degrees: if the summary counted them, the lowest
            // would read 20 and the highest 900.
            recipe.GetOvenSettings().AddZone(CDegreesC(t, kUnitCelsius), CDegreesC(inner ? t + 5 : 900.0, kUnitCelsius));
        }
        if (!recipe.GetLineSpeed().SetFirstSpeed(0.02))
            recipe.GetLineSpeed().AddSpeed(0.02);
        const QString path = folder.filePath(QString::fromLatin1(name) + ".rcx");
        EXPECT_TRUE(SaveRecipe(&recipe, kalvix::ui::ToCString(path)));
        return path;
    };
    const QString fits = saveRecipe("fits", zones);
    const QString bare = saveRecipe("bare", 2);

    CPredictionWizard wizard(nullptr, &options);
    Start(wizard);
    wizard.m_nPredictionKind = 1;
    CPredictionWizardSelectParameters* page = wizard.GetParametersPage();
    page->OnActivatePage(TRUE, TRUE);
    ASSERT_EQ(page->IsToleranceMode(), 0);
    CGXGrid* summary = page->GetRecipeSummary();
    // Reads the grid afresh on every call and joins each row as title=value. A row that spans both
    // columns has no value of its own, so it ends in a bare equals sign.
    auto rows = [summary] {
        std::vector<std::string> out;
        for (int row = 1; row <= summary->GetRowCount(); ++row)
            out.push_back(std::string(summary->GetCellCStringValue(row, 0)) + "=" +
                          std::string(summary->GetCellCStringValue(row, 1)));
        return out;
    };
    page->GetRecipeList()->AddFile(static_cast<const char*>(kalvix::ui::ToCString(fits)), true);
    page->OnRecipeSelected();
    // With ten zones, for example, the last inner zone is 150 + 10 * 7 = 220, its second heater
    // 225, and the count of inner zones 8.
    const std::string highest = "Highest set temperature=" + std::to_string(150 + 10 * (zones - 3) + 5) + " C";
    const std::string count = "Zones=" + std::to_string(zones - 2);
    const std::vector<std::string> shown = rows();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0], "Name=fits");
    // rfind with position 0 can match only at the start, so this checks the beginning of the text
    // and leaves open what follows the bracket.
    EXPECT_EQ(shown[1].rfind("Speed=0.0200 (", 0), 0u) << shown[1];
    EXPECT_EQ(shown[2], highest);
    EXPECT_EQ(shown[3], "Lowest=150 C");
    EXPECT_EQ(shown[4], count);
    // The titles' column as wide as the language pack gives (here its
    // default) but never cutting a title ("Highest set temperature" was cut
    // to "lighest set temperatur"), the values the rest of the grid.
    const int titles = summary->GetColWidth(0);
    EXPECT_GE(titles, 140);
    // Strictly wider than the measured text, for every row and both columns, so that no title or
    // value is cut at its last letter.
    for (int row = 1; row <= summary->GetRowCount(); ++row) {
        EXPECT_GT(titles, CalcGridCellTextWidth(summary, row, 0, FALSE)) << row;
        EXPECT_GT(summary->GetColWidth(1), CalcGridCellTextWidth(summary, row, 1, FALSE)) << row;
    }
    // The value column fills the space that the titles leave, but it is at least as wide as the
    // title column when the grid is narrow.
    EXPECT_GE(summary->GetColWidth(1), std::max(titles, summary->width() - titles - 4));
    // With the oven chosen a fitting recipe adds no warning; a recipe
    // without inner zones shows one spanning row and the misfit row.
    page->GetOvenList()->AddFile(static_cast<const char*>(kalvix::ui::ToCString(ovenPath)), true);
    page->OnOvenSelected();
    // Still five rows: the misfit check can run now that an oven is chosen, and it must stay
    // silent for a recipe that fits.
    EXPECT_EQ(rows().size(), 5u);
    // The oven is drawn in its place; recipe mode shows no curve.
    ASSERT_NE(page->GetOvenPreview(), nullptr);
    EXPECT_EQ(page->GetOvenPreview()->parentWidget(), page->GetDlgItem(1668));
    EXPECT_TRUE(page->GetTolerancePreview() == nullptr || page->GetTolerancePreview()->isHidden());
    page->GetRecipeList()->AddFile(static_cast<const char*>(kalvix::ui::ToCString(bare)), true);
    page->OnRecipeSelected();
    const std::vector<std::string> bareRows = rows();
    // Name and speed remain, the three zone rows shrink to a single one, and the misfit row
    // follows because two zones do not match the oven.
    ASSERT_EQ(bareRows.size(), 4u);
    EXPECT_EQ(bareRows[2], "no inner zones=");
    EXPECT_EQ(bareRows[3], "misfit=");
    EXPECT_FALSE(summary->isHidden());
    // A tolerance search hides it again.
    wizard.m_nPredictionKind = 0;
    page->OnActivatePage(TRUE, TRUE);
    // The summary still holds its rows at this point; the mode alone decides whether it is shown.
    EXPECT_TRUE(summary->isHidden());
}

} // namespace prediction_wizard_test

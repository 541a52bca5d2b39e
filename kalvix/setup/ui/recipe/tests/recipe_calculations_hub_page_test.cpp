// The recipe wizard's calculations list: which analyses each family offers
// and where each leads, the ticks on coming back from an analysis page, and
// the loading and saving of the recipe's analysis settings.
#include "grid/grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/documents/analysis_parameters_file.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/recipe/recipe_calculations_hub_page.h"
#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/setup/ui/tests/file_dialog_counts.h"
#include "platform/ui/message_box.h"
#include "platform/ui/sys_colors.h"
#include "platform/ui/tests/test_app.h"
#include "platform/ui/tests/file_chooser_answers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace recipe_calculations_hub_page_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;
using Hub = CRecipeSetupWizardCalculationsDlg;

CAnalysisParameters* Set(int type, int instance)
{
    CAnalysisParameters* set = CreateAnalysisParameters(type);
    if (set == nullptr)
        set = new CAnalysisParameters;
    set->SetType(static_cast<short>(type));
    set->SetInstance(instance);
    return set;
}

std::vector<std::pair<UINT, unsigned>> TextsAndSuccessors(const std::vector<SCalculationsHubRow>& rows)
{
    std::vector<std::pair<UINT, unsigned>> out;
    for (const SCalculationsHubRow& row : rows)
        out.emplace_back(row.textId, row.successor);
    return out;
}

}  // namespace

TEST(CalculationsHubRows, EachFamilyOffersItsAnalysesLeadingToTheirPagesAndSaveLast)
{
    struct SCase
    {
        const char* name;
        int family;
        bool cook;
        int recipeType;
        std::vector<std::pair<int, int>> sets;
        std::vector<std::pair<UINT, unsigned>> rows;
        unsigned finish;
    };
    const SCase cases[] = {
        {"oven, with rising temperature", kFamilyOven, false, 0, {{29, 0}},
         {{2610, 0}, {2639, 1}, {423, 2}, {424, 3}, {1641, 4}, {425, 5}, {426, 6}, {427, 7}, {24147, 8}, {947, 9},
          {33647, 10}},
         11},
        // The kiln list shows humidity first, its page comes after QI and HWI.
        {"kiln", kFamilyKiln, false, 0, {{29, 0}},
         {{2639, 2}, {331, 0}, {333, 1}, {423, 3}, {424, 4}, {425, 5}, {426, 6}, {427, 7}, {947, 8}}, 10},
        {"food with cook", kFamilyFood, true, 0, {},
         {{2639, 2}, {2637, 0}, {2757, 1}, {148, 3}, {423, 4}, {424, 5}, {425, 6}, {426, 7}, {427, 8}, {947, 9}}, 11},
        {"food without cook", kFamilyFood, false, 0, {},
         {{2639, 1}, {2637, 0}, {148, 2}, {423, 3}, {424, 4}, {425, 5}, {426, 6}, {427, 7}, {947, 8}}, 10},
        {"reflow without wave solder", kFamilyReflow, false, 7, {{29, 0}},
         {{423, 1}, {424, 2}, {425, 3}, {426, 4}, {427, 5}, {947, 6}}, 8},
        {"reflow with wave solder", kFamilyReflow, false, 7, {{23, 0}},
         {{171, 0}, {423, 1}, {424, 2}, {425, 3}, {426, 4}, {427, 5}, {947, 6}}, 8},
        {"solar type 14: both solar analyses", kFamilySolar, false, 14, {},
         {{0, 0}, {1714, 1}, {423, 2}, {424, 3}, {425, 4}, {426, 5}, {427, 6}, {947, 7}}, 9},
        {"solar type 12: no uniformity", kFamilySolar, false, 12, {},
         {{0, 0}, {423, 2}, {424, 3}, {425, 4}, {426, 5}, {427, 6}, {947, 7}}, 9},
        {"furnace", kFamilyFurnace, false, 0, {},
         {{423, 0}, {424, 1}, {425, 2}, {426, 3}, {427, 4}, {947, 5}}, 7},
        // A family without analyses of its own: each row still has its page.
        {"lite", kFamilyLite, false, 0, {{29, 0}}, {{423, 0}, {424, 1}, {425, 2}, {426, 3}, {427, 4}}, 6},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRecipe recipe;
        recipe.SetRecipeType(c.recipeType);
        for (auto [type, instance] : c.sets)
            recipe.AddAnalysisParameters(Set(type, instance));
        SCalculationsHubOffer offer;
        offer.productFamily = c.family;
        offer.showCook = c.cook;
        unsigned finish = 99;
        EXPECT_EQ(TextsAndSuccessors(CalculationsHubRows(recipe, offer, &finish)), c.rows);
        EXPECT_EQ(finish, c.finish);
    }
}

TEST(CalculationsHubRows, HiddenAnalysesAreLeftOutAndF0MayReadPu)
{
    CRecipe recipe;
    SCalculationsHubOffer offer;
    offer.productFamily = kFamilyFood;
    offer.puForF0 = true;
    // Only F0 and the chill rise/fall (kind 1, subtype 3) are shown.
    offer.isShown = [](int kind, int subtype, unsigned type) {
        return (kind == 0 && subtype == 0 && type == 10) || (kind == 1 && subtype == 3 && type == 4);
    };
    EXPECT_EQ(TextsAndSuccessors(CalculationsHubRows(recipe, offer, nullptr)),
              (std::vector<std::pair<UINT, unsigned>>{{565, 0}, {148, 2}}));
}

namespace {

class CHubWizard : public CWizard
{
public:
    CHubWizard(CRecipe* recipe, int* returned, int* rebuild)
        : CWizard(309, nullptr, 1, -1), m_recipe(recipe), m_returned(returned), m_rebuild(rebuild)
    {
    }
    int CreatePages() override
    {
        hub = new Hub(this, m_recipe, m_returned, m_rebuild);
        hub->m_isAnalysisShown = isShown;
        AddPage(hub, Hub::IDD);
        return 1;
    }
    int DefineSequence() override
    {
        SetNextPage(1, -1);
        return 1;
    }
    Hub* hub = nullptr;
    std::function<bool(int, int, unsigned)> isShown;

private:
    CRecipe* m_recipe;
    int* m_returned;
    int* m_rebuild;
};

class CalculationsHubPageTest : public ::testing::Test
{
protected:
    CalculationsHubPageTest()
    {
        kalvix::ui::test::App();
        m_app.options = &m_options;
        // Oven family: max/min (row 1), time at temperature (2), rise/fall (3).
        m_shown = [](int, int, unsigned type) { return type == 2 || type == 3 || type == 4; };
    }
    Hub& Start()
    {
        m_wizard = std::make_unique<CHubWizard>(&m_recipe, &m_returned, &m_rebuild);
        m_wizard->isShown = m_shown;
        m_wizard->EnsureInitialised();
        m_wizard->show();
        QApplication::processEvents();
        Hub& hub = *m_wizard->hub;
        hub.OnActivatePage(TRUE, TRUE);
        return hub;
    }
    // The user went to the selected analysis' page and came back.
    void ComeBack(Hub& hub)
    {
        m_returned = 1;
        hub.OnActivatePage(TRUE, TRUE);
    }
    CString Path(const char* name) const { return CString((m_dir.path() + "/" + name).toUtf8().constData()); }
    static bool Checked(Hub& hub, int id) { return hub.GetDlgItemAs<QRadioButton>(id)->isChecked(); }

    QTemporaryDir m_dir;
    CGlobalOptions m_options{kFamilyOven};
    CFakeAppServices m_app;
    CRecipe m_recipe;
    int m_returned = 0;
    int m_rebuild = 1;
    std::function<bool(int, int, unsigned)> m_shown;
    std::unique_ptr<CHubWizard> m_wizard;
    CScopedStringTable m_texts{{{1826, "*.apf"}, {1060, "no analyses"}, {1882, "m1882"}, {1791, "m1791"}}};
    std::vector<std::string> m_messages;
    int m_answer = IDOK;
    CScopedMessageBoxHandler m_boxes{[this](const SMessageBoxRequest& request) {
        m_messages.push_back(request.text);
        return m_answer;
    }};
};

}  // namespace

TEST_F(CalculationsHubPageTest, WithEveryAnalysisHiddenOneRowSaysSoAndNextGoesToSave)
{
    m_shown = [](int, int, unsigned) { return false; };
    Hub& hub = Start();
    EXPECT_TRUE(hub.HasNoAnalyses());
    ASSERT_EQ(hub.GetGrid()->GetRowCount(), 1u);
    EXPECT_EQ(hub.GetGrid()->GetValueRowCol(1, 1), CString("no analyses"));
    EXPECT_FALSE(hub.GetDlgItem(Hub::IDC_ANALYSE)->isEnabled());
    EXPECT_TRUE(Checked(hub, Hub::IDC_FINISH));
    EXPECT_EQ(hub.GetNextChoice(), 11);
    EXPECT_EQ(m_rebuild, 0);
}

// The analyses' names take the grid's width beside the check boxes (no grey
// strip), each time the list is filled again.
TEST_F(CalculationsHubPageTest, TheNamesFillTheWidthOfTheGridAfterEachFill)
{
    Hub& hub = Start();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        QApplication::processEvents();
        CGXGrid* grid = hub.GetGrid();
        int columns = 0;
        for (int column = 0; column <= grid->GetColCount(); ++column)
            columns += grid->CGXGridCore::GetColWidth(column);
        EXPECT_EQ(columns, grid->viewport()->width());
        ComeBack(hub);
    }
}

// The list reads as a choice, not as disabled controls: its boxes and names
// are drawn in the text's colour, not in grey; a click on a name picks the
// row without ticking its box, a click on the box ticks it and a second one
// takes the tick away.
TEST_F(CalculationsHubPageTest, TheRowsLookLiveAClickOnANamePicksItsRowAndOneOnABoxTicksIt)
{
    CStringTable::Instance().Set(423, "Maximum/Minimum");
    Hub& hub = Start();
    ComeBack(hub);   // row 1 ticked
    CGXGrid* grid = hub.GetGrid();
    QApplication::processEvents();
    const QImage image = grid->viewport()->grab().toImage();
    for (ROWCOL column : {1u, 2u}) {
        SCOPED_TRACE(column);
        const CRect cell = grid->CalcRectFromRowCol(1, column);
        int darkest = 255;
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x)
                if (image.rect().contains(x, y))
                    darkest = std::min(darkest, qGray(image.pixel(x, y)));
        const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
        EXPECT_LT(darkest, qGray(GetRValue(grey), GetGValue(grey), GetBValue(grey)) - 40);
    }
    auto click = [grid](ROWCOL row, ROWCOL column) {
        const CPoint at = grid->CalcRectFromRowCol(row, column).CenterPoint();
        grid->OnGridLButtonDown(0, at);
        grid->OnGridLButtonUp(0, at);
        QApplication::processEvents();
    };
    click(3, 2);
    EXPECT_FALSE(hub.IsRowTicked(3));
    EXPECT_EQ(hub.GetNextChoice(), 5) << "the clicked row is the one chosen";
    click(2, 1);
    EXPECT_TRUE(hub.IsRowTicked(2)) << "a click on the box ticks it";
    EXPECT_EQ(hub.GetNextChoice(), 3);
    click(1, 1);
    EXPECT_FALSE(hub.IsRowTicked(1)) << "a second click takes the tick away";
    EXPECT_TRUE(hub.IsRowTicked(2));
    // Space on the row chosen ticks its box and takes the tick away again.
    click(3, 2);
    auto space = [grid] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(grid, &press);
        QApplication::processEvents();
    };
    space();
    EXPECT_TRUE(hub.IsRowTicked(3)) << "space ticks the chosen row";
    space();
    EXPECT_FALSE(hub.IsRowTicked(3)) << "and takes its tick away";
}

TEST_F(CalculationsHubPageTest, EachReturnTicksTheRowAndTheLastOneSelectsFinish)
{
    Hub& hub = Start();
    ASSERT_EQ(hub.GetGrid()->GetRowCount(), 3u);
    EXPECT_EQ(hub.GetCurrentRow(), 1);
    EXPECT_EQ(hub.GetNextChoice(), 2);   // max/min's page

    ComeBack(hub);
    EXPECT_TRUE(hub.IsRowTicked(1));
    EXPECT_EQ(hub.GetCurrentRow(), 2);
    EXPECT_EQ(hub.GetNextChoice(), 3);   // time at temperature
    EXPECT_EQ(m_returned, 0);

    // The user picks the third row; coming back from it ticks it and moves
    // to the second, the first without a tick.
    hub.GetGrid()->SetCurrentCell(3, 1);
    EXPECT_EQ(hub.GetNextChoice(), 5);   // rise/fall
    ComeBack(hub);
    EXPECT_TRUE(hub.IsRowTicked(3));
    EXPECT_EQ(hub.GetCurrentRow(), 2);
    EXPECT_EQ(hub.GetNextChoice(), 3);

    ComeBack(hub);
    EXPECT_TRUE(hub.IsRowTicked(2));
    EXPECT_EQ(hub.GetCurrentRow(), -1);
    EXPECT_TRUE(Checked(hub, Hub::IDC_FINISH));
    EXPECT_FALSE(Checked(hub, Hub::IDC_ANALYSE));
    EXPECT_EQ(hub.GetNextChoice(), 11);

    // Going back to the hub (not forward) and showing it without a return
    // changes nothing; another oven rebuilds the list without ticks.
    hub.OnActivatePage(TRUE, FALSE);
    EXPECT_TRUE(hub.IsRowTicked(2));
    m_rebuild = 1;
    hub.OnActivatePage(TRUE, TRUE);
    EXPECT_FALSE(hub.IsRowTicked(1));
    EXPECT_EQ(hub.GetCurrentRow(), 1);
    EXPECT_TRUE(Checked(hub, Hub::IDC_ANALYSE));
}

TEST_F(CalculationsHubPageTest, ALockedRecipeNeverTicksAndOnlyMovesDown)
{
    m_recipe.SetPassword("pw");
    Hub& hub = Start();
    EXPECT_FALSE(hub.GetDlgItem(Hub::IDC_LOCKED_NOTE)->isHidden());
    ComeBack(hub);
    EXPECT_EQ(hub.GetCurrentRow(), 2);
    ComeBack(hub);
    EXPECT_EQ(hub.GetCurrentRow(), 3);
    const CPoint box = hub.GetGrid()->CalcRectFromRowCol(1, 1).CenterPoint();
    hub.GetGrid()->OnGridLButtonDown(0, box);
    hub.GetGrid()->OnGridLButtonUp(0, box);
    QApplication::processEvents();
    for (int row = 1; row <= 3; ++row)
        EXPECT_FALSE(hub.IsRowTicked(row)) << row;
    EXPECT_TRUE(Checked(hub, Hub::IDC_ANALYSE));

    m_recipe.SetUnlocked(1);
    hub.OnActivatePage(TRUE, FALSE);
    EXPECT_TRUE(hub.GetDlgItem(Hub::IDC_LOCKED_NOTE)->isHidden());
}

// A parameters file loaded into a locked recipe would replace its analyses:
// The recipe folder's settings hold for the parameter files the wizard
// loads and saves: a fixed folder is kept in the program's own dialog.
TEST_F(CalculationsHubPageTest, AFixedRecipeFolderKeepsLoadAndSaveInIt)
{
    Hub& hub = Start();
    for (const int fixed : {0, 1}) {
        SCOPED_TRACE(fixed);
        m_options.SetFixRecipeDir(fixed);
        const SFileDialogCounts counts = CountFileDialogs([&] {
            hub.OnLoadParameters();
            hub.OnSaveParameters();
        });
        EXPECT_EQ(counts.dialogs, 2);
        EXPECT_EQ(counts.fixedFolder, 2 * fixed);
    }
}

// Load is greyed and does nothing until the recipe's password is given;
// saving its sets stays open.
TEST_F(CalculationsHubPageTest, ALockedRecipeTakesNoParametersFile)
{
    CAnalysisParametersFile file;
    CAnalysisParameters* loaded = Set(2, 3);
    loaded->SetName("file 2/3");
    file.GetParameters().push_back(loaded);
    ASSERT_EQ(SaveStoredObject(&file, Path("set.apf"), ".apf", "AnalysisParametersFile"), 1);
    CAnalysisParameters* maxMin = Set(2, 3);
    maxMin->SetName("mine 2/3");
    m_recipe.AddAnalysisParameters(maxMin);
    m_recipe.SetPassword("pw");
    Hub& hub = Start();
    EXPECT_FALSE(hub.GetDlgItem(Hub::IDC_LOAD)->isEnabled());
    EXPECT_TRUE(hub.GetDlgItem(Hub::IDC_SAVE)->isEnabled());
    int asked = 0;
    kalvix::ui::test::CFileChooserAnswers chooser([&](CString& path, bool, const CString&) {
        ++asked;
        path = Path("set.apf");
        return true;
    });
    hub.OnLoadParameters();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(maxMin->GetName(), CString("mine 2/3"));

    m_recipe.SetUnlocked(1);
    hub.OnActivatePage(TRUE, FALSE);
    EXPECT_TRUE(hub.GetDlgItem(Hub::IDC_LOAD)->isEnabled());
    hub.OnLoadParameters();
    EXPECT_EQ(maxMin->GetName(), CString("file 2/3"));
}

TEST_F(CalculationsHubPageTest, ALoadedFileChangesOnlyTheKindsTheRecipeHoldsAndSpareALockedSet)
{
    // The file: max/min of instances 0 and 3, and a time-at-temperature set.
    CAnalysisParametersFile file;
    for (auto [type, instance] : {std::pair{2, 0}, std::pair{2, 3}, std::pair{3, 0}}) {
        CAnalysisParameters* set = Set(type, instance);
        set->SetName(CString(("file " + std::to_string(type) + "/" + std::to_string(instance)).c_str()));
        file.GetParameters().push_back(set);
    }
    ASSERT_EQ(SaveStoredObject(&file, Path("set.apf"), ".apf", "AnalysisParametersFile"), 1);

    CAnalysisParameters* maxMin = Set(2, 3);
    maxMin->SetName("mine 2/3");
    m_recipe.AddAnalysisParameters(maxMin);
    CAnalysisParameters* rise = Set(4, 0);
    rise->SetName("mine 4/0");
    m_recipe.AddAnalysisParameters(rise);
    Hub& hub = Start();
    CString answer = Path("set.apf");
    kalvix::ui::test::CFileChooserAnswers chooser([&answer](CString& path, bool open, const CString&) {
        EXPECT_TRUE(open);
        path = answer;
        return true;
    });
    hub.OnLoadParameters();
    EXPECT_EQ(m_recipe.FindAnalysisParameters(2, 3)->GetName(), CString("file 2/3"));
    EXPECT_EQ(m_recipe.FindAnalysisParameters(4, 0)->GetName(), CString("mine 4/0"));
    EXPECT_EQ(m_recipe.FindAnalysisParameters(3, 0), nullptr);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(hub.GetLastFilePath(), Path("set.apf"));

    // A set protected by its own password keeps its settings, and the user
    // is told.
    maxMin->SetName("mine 2/3");
    maxMin->SetPassword("pw");
    hub.OnLoadParameters();
    EXPECT_EQ(maxMin->GetName(), CString("mine 2/3"));
    EXPECT_EQ(m_messages, std::vector<std::string>{"m1882"});

    // An unreadable file changes nothing and says nothing more.
    maxMin->SetUnlocked(1);
    answer = Path("missing.apf");
    m_messages.clear();
    hub.OnLoadParameters();
    EXPECT_EQ(maxMin->GetName(), CString("mine 2/3"));
}

TEST_F(CalculationsHubPageTest, SavingAlwaysWritesTheFileExtensionAndReloadsEqual)
{
    CAnalysisParameters* maxMin = Set(2, 0);
    maxMin->SetName("saved");
    m_recipe.AddAnalysisParameters(maxMin);
    Hub& hub = Start();
    CString proposedSeen;
    kalvix::ui::test::CFileChooserAnswers chooser([this, &proposedSeen](CString& path, bool open,
                                                                         const CString& proposed) {
        EXPECT_FALSE(open);
        proposedSeen = proposed;
        path = Path("limits.txt");
        return true;
    });
    hub.OnSaveParameters();
    EXPECT_EQ(hub.GetLastFilePath(), Path("limits.apf"));
    EXPECT_FALSE(QFileInfo::exists(QString::fromUtf8(Path("limits.txt").GetString())));
    CAnalysisParametersFile loaded;
    ASSERT_EQ(LoadStoredObject(&loaded, Path("limits.apf"), "CAnalysisParametersFile", "AnalysisParametersFile", 0), 1);
    ASSERT_EQ(loaded.GetParameters().size(), m_recipe.m_aAnalysisParameters.size());
    EXPECT_TRUE(loaded.GetParameters()[0]->IsEqual(maxMin));

    // The next save proposes the remembered name.
    hub.OnSaveParameters();
    EXPECT_EQ(proposedSeen, CString("limits"));
}

}  // namespace recipe_calculations_hub_page_test

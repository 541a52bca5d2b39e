// The recipe wizard's tolerance-curve pages: the keep / none / other choice
// and its effect, and the selection page that leaves exactly one curve.
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/editors/g_tolerance_preview.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/recipe/recipe_tolerance_curve_pages.h"
#include "kalvix/wizard/ui/wizard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace recipe_tolerance_curve_pages_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;
using Choice = CRecipeSetupWizardToleranceCurveDlg;
using Select = CRecipeSetupWizardTolCurveSelectDlg;

// Puts the two pages under test into a real wizard. choice and select stay null until CreatePages
// has run, so the tests reach the pages through the fixture's Start(). The recipe is borrowed and
// has to outlive the wizard.
class CToleranceWizard : public CWizard
{
public:
    explicit CToleranceWizard(CRecipe* recipe) : CWizard(309, nullptr, 3, -1), m_recipe(recipe) {}
    int CreatePages() override
    {
        choice = new Choice(this, m_recipe);
        AddPage(choice, Choice::IDD);
        select = new Select(this, m_recipe);
        AddPage(select, Select::IDD);
        return 1;
    }
    int DefineSequence() override
    {
        // The order is fixed, with no branch on what the choice page answers. The tests therefore
        // ask GetNextChoice() themselves.
        SetNextPage(1, 2);
        SetNextPage(2, -1);
        return 1;
    }
    Choice* choice = nullptr;
    Select* select = nullptr;

private:
    CRecipe* m_recipe;
};

// Builds a heap curve whose peak alone varies, so a test can tell its curves apart. Write() frees
// its curve through a unique_ptr; a curve passed to AddToleranceCurve is not deleted by the test.
CToleranceCurve* Curve(double peak)
{
    return new CToleranceCurve(CMilliseconds(300000), CDegreesC(25, kUnitCelsius), CDegreesC(peak, kUnitCelsius),
                               CDegreesC(10, kUnitCelsius), CDegreesC(-10, kUnitCelsius),
                               CDegreesC(20, kUnitCelsius), CDegreesC(-20, kUnitCelsius));
}

class ToleranceCurvePagesTest : public ::testing::Test
{
protected:
    // The members are built before this body runs, so the pointers stored in m_app refer to live
    // objects. m_options and m_formatter are declared ahead of m_app and are destroyed after it.
    ToleranceCurvePagesTest()
    {
        kalvix::ui::test::App();
        // With the tolerance directory set to a fresh temporary one, the selection page lists just
        // the files a test has written, which is why exact list counts can be expected.
        m_options.SetToleranceDir(CString(m_dir.path().toUtf8().constData()));
        m_app.options = &m_options;
        m_app.unitsFormatter = &m_formatter;
    }
    CString Path(const char* name) const { return CString((m_dir.path() + "/" + name).toUtf8().constData()); }
    // Saves through the same SaveToleranceCurve the program has, so the files are genuine. The
    // ASSERT needs a void function and leaves this helper, not the calling test, when it fails.
    void Write(const char* name, double peak, int kind = 0)
    {
        std::unique_ptr<CToleranceCurve> curve(Curve(peak));
        curve->SetCurveKind(kind);
        ASSERT_EQ(SaveToleranceCurve(curve.get(), Path(name)), 1);
    }
    // Builds and shows a new wizard but activates no page: each test calls OnActivatePage itself,
    // after it has put the files and the recipe into the state the page is to read.
    CToleranceWizard& Start()
    {
        m_wizard = std::make_unique<CToleranceWizard>(&m_recipe);
        m_wizard->EnsureInitialised();
        m_wizard->show();
        QApplication::processEvents();
        return *m_wizard;
    }
    static bool Checked(CDialog* page, int id) { return page->GetDlgItemAs<QRadioButton>(id)->isChecked(); }

    QTemporaryDir m_dir;
    CUnitsFormatter m_formatter;
    CGlobalOptions m_options{kFamilyOven};
    CFakeAppServices m_app;
    CRecipe m_recipe;
    // Declared after the recipe, the options and the services, so the wizard and its pages go
    // before the objects they point to.
    std::unique_ptr<CToleranceWizard> m_wizard;
    CScopedStringTable m_texts{{{33402, "*.tol"}, {24407, "m24407"}, {936, "%1 m936"}}};
    std::vector<std::string> m_messages;
    // Records each message and answers OK, so no modal box waits for a user during the run. It is
    // declared after m_messages, which it writes to, and so is destroyed first.
    CScopedMessageBoxHandler m_boxes{[this](const SMessageBoxRequest& request) {
        m_messages.push_back(request.text);
        return IDOK;
    }};
};

}  // namespace

TEST_F(ToleranceCurvePagesTest, TheChoiceStartsOnWhatTheRecipeHasAndNoneRemovesEverything)
{
    auto* choice = Start().choice;
    // The recipe has no curve yet, so "none" must be the starting choice. GetNextChoice() gives 0
    // for keep, 1 for none and 2 for other.
    choice->OnActivatePage(TRUE, TRUE);
    EXPECT_TRUE(Checked(choice, Choice::IDC_NO_CURVE));
    EXPECT_EQ(choice->GetNextChoice(), 1);

    m_recipe.AddToleranceCurve(Curve(220));
    m_recipe.AddToleranceCurve(Curve(230));
    m_recipe.SetToleranceAlarmEnabled(1);
    m_recipe.SetToleranceAlarmCurve(1);
    // The page takes its starting choice from the recipe on activation, so it has to be activated
    // again after the curves were added.
    choice->OnActivatePage(TRUE, TRUE);
    EXPECT_TRUE(Checked(choice, Choice::IDC_KEEP_CURVE));
    EXPECT_FALSE(Checked(choice, Choice::IDC_NO_CURVE));
    EXPECT_EQ(choice->GetNextChoice(), 0);
    choice->GetDlgItemAs<QRadioButton>(Choice::IDC_OTHER_CURVE)->setChecked(true);
    EXPECT_EQ(choice->GetNextChoice(), 2);
    // Choosing "other" removes nothing by itself; both curves stay until the selection page
    // replaces them.
    ASSERT_TRUE(choice->UpdateData(TRUE));
    EXPECT_EQ(m_recipe.GetToleranceCurveCount(), 2);

    // Locked, nothing goes.
    m_recipe.SetPassword("pw");
    choice->OnActivatePage(TRUE, TRUE);
    EXPECT_FALSE(choice->GetDlgItem(Choice::IDC_NO_CURVE)->isEnabled());
    // A disabled radio button can still be checked from code. That gets past the greyed control
    // and shows that UpdateData itself respects the lock: it succeeds, yet both curves remain.
    choice->GetDlgItemAs<QRadioButton>(Choice::IDC_NO_CURVE)->setChecked(true);
    ASSERT_TRUE(choice->UpdateData(TRUE));
    EXPECT_EQ(m_recipe.GetToleranceCurveCount(), 2);

    // The page is not activated again here, so the changed lock state has to count when the page
    // is left.
    m_recipe.SetUnlocked(1);
    choice->GetDlgItemAs<QRadioButton>(Choice::IDC_NO_CURVE)->setChecked(true);
    ASSERT_TRUE(choice->UpdateData(TRUE));
    EXPECT_EQ(m_recipe.GetToleranceCurveCount(), 0);
    // The alarm was on and pointed at curve 1. With no curves left that index would refer to
    // nothing, so the alarm must go off and the index return to -1.
    EXPECT_EQ(m_recipe.IsToleranceAlarmEnabled(), 0);
    EXPECT_EQ(m_recipe.GetToleranceAlarmCurve(), -1);
}

TEST_F(ToleranceCurvePagesTest, LeavingTheSelectionLeavesExactlyOneCurve)
{
    Write("a.tol", 210);
    Write("b.tol", 240);
    // These two curves live in memory and match neither file: their peaks are 200 and 205, those
    // of the files 210 and 240.
    m_recipe.AddToleranceCurve(Curve(200));
    m_recipe.AddToleranceCurve(Curve(205));
    auto* select = Start().select;
    select->OnActivatePage(TRUE, TRUE);
    ASSERT_EQ(select->GetFileList()->count(), 2);
    // The recipe's curve is not one of the listed files: the first is taken.
    ASSERT_NE(select->GetWorkingCurve(), nullptr);
    EXPECT_EQ(select->GetChosenPath(), Path("a.tol"));

    // Moving the current row, as a click would, must change the chosen path at once, without
    // leaving the page.
    select->GetFileList()->setCurrentRow(1);
    EXPECT_EQ(select->GetChosenPath(), Path("b.tol"));
    select->GetDlgItemAs<QCheckBox>(Select::IDC_CHECK)->setChecked(true);
    ASSERT_TRUE(select->UpdateData(TRUE));
    // Both old curves are gone and b.tol took their place at index 0. The alarm index must follow
    // to 0, and the ticked box has switched on an alarm that this test never enabled on the
    // recipe.
    ASSERT_EQ(m_recipe.GetToleranceCurveCount(), 1);
    EXPECT_EQ(m_recipe.IsToleranceCurveSelected(0), 1);
    EXPECT_EQ(m_recipe.IsToleranceAlarmEnabled(), 1);
    EXPECT_EQ(m_recipe.GetToleranceAlarmCurve(), 0);
    EXPECT_EQ(m_recipe.GetToleranceCurve(0)->GetFilename(), Path("b.tol"));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ToleranceCurvePagesTest, ThePreviewDrawsTheCurveAsTheGraphOptionsDrawTheFirstCurve)
{
    CGraphOptions& graph = m_options.GetGraphOptions();
    graph.GraphBgColour = RGB(10, 20, 30);
    graph.SetToleranceInnerColour(0, 0x00AA00);
    graph.SetToleranceOuterColour(0, 0x0000BB);
    graph.SetToleranceInnerBoundaryShaded(0, 0);
    graph.SetToleranceInitialProfileVisible(0, 0);
    // A different colour for the second curve: a preview that read index 1 instead of 0 would show
    // 0x123456 and fail below.
    graph.SetToleranceInnerColour(1, 0x123456);
    Write("a.tol", 210);
    m_recipe.SetPassword("pw");
    auto* select = Start().select;
    const CGTolerancePreview* preview = select->GetPreview();
    ASSERT_NE(preview, nullptr);

    struct Case {
        int unlocked;
        COLORREF back;
    };
    // Locked shows grey; unlocked again the options' background comes back.
    for (const Case& c : {Case{0, COLORREF(0x808080)}, Case{1, RGB(10, 20, 30)}, Case{0, COLORREF(0x808080)}}) {
        SCOPED_TRACE(c.unlocked);
        m_recipe.SetUnlocked(c.unlocked);
        // The same preview goes through locked, unlocked and locked again, so a background left
        // over from the previous activation is caught in either direction. Everything but the
        // background must stay the same in the three cases.
        select->OnActivatePage(TRUE, TRUE);
        ASSERT_NE(select->GetWorkingCurve(), nullptr);
        EXPECT_FALSE(preview->isHidden());
        EXPECT_EQ(preview->GetBackColour(), c.back);
        EXPECT_EQ(preview->GetInnerColour(), COLORREF(0x00AA00));
        // The fill colour follows the boundary colour even for the inner band, whose filling is
        // switched off above.
        EXPECT_EQ(preview->GetInnerFillColour(), COLORREF(0x00AA00));
        EXPECT_EQ(preview->GetOuterColour(), COLORREF(0x0000BB));
        EXPECT_EQ(preview->GetOuterFillColour(), COLORREF(0x0000BB));
        EXPECT_EQ(preview->GetInnerFilled(), 0);
        EXPECT_EQ(preview->GetOuterFilled(), 1);
        EXPECT_EQ(preview->GetInitialProfileVisible(), 0);
    }
}

TEST_F(ToleranceCurvePagesTest, UnreadableAndWrongKindCurvesAreRefused)
{
    QFile broken(QString::fromUtf8(Path("broken.tol").GetString()));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a curve");
    // Closing flushes the text to disk before the page tries to load the file.
    broken.close();
    auto* select = Start().select;
    select->OnActivatePage(TRUE, TRUE);
    // The only listed file does not load: no working curve, and leaving says so.
    EXPECT_EQ(select->GetWorkingCurve(), nullptr);
    // A refused leave must also keep the recipe untouched, hence the count of 0 below.
    EXPECT_FALSE(select->UpdateData(TRUE));
    EXPECT_EQ(m_messages, std::vector<std::string>{"m24407"});
    EXPECT_EQ(m_recipe.GetToleranceCurveCount(), 0);

    // Written after the page was activated and handed over by path, so the file need not be in the
    // list. Kind 1 is refused with a message that names the file; kind 2, further down, is
    // accepted.
    Write("bake.tol", 180, 1);
    m_messages.clear();
    EXPECT_FALSE(select->AcceptBrowsedFile(Path("bake.tol")));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], std::string(Path("bake.tol").GetString()) + " m936");
    Write("band.tol", 180, 2);
    EXPECT_TRUE(select->AcceptBrowsedFile(Path("band.tol")));
}

}  // namespace recipe_tolerance_curve_pages_test

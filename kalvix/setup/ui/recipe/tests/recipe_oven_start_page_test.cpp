// The recipe wizard's oven start page: the modes offered per installation,
// time-based recipes, the value kept per mode, the temperature range and
// locked recipes.
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/recipe/recipe_oven_start_page.h"
#include "kalvix/wizard/ui/wizard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <memory>
#include <string>
#include <vector>

namespace recipe_oven_start_page_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// A wizard with the oven start page as its only page. The page pointer is null until CreatePages()
// has run. The recipe is borrowed, so it has to outlive the wizard.
class COvenStartWizard : public CWizard
{
public:
    COvenStartWizard(CRecipe* recipe, int reflow) : CWizard(309, nullptr, 2, -1), m_recipe(recipe), m_reflow(reflow)
    {
    }
    int CreatePages() override
    {
        page = new CRecipeSetupWizardOvenStartDlg(this, m_recipe, m_reflow);
        AddPage(page, CRecipeSetupWizardOvenStartDlg::IDD);
        return 1;
    }
    int DefineSequence() override
    {
        SetNextPage(1, -1);
        return 1;
    }
    CRecipeSetupWizardOvenStartDlg* page = nullptr;

private:
    CRecipe* m_recipe;
    int m_reflow;
};

// Googletest builds a new fixture for each test, so every test starts with a fresh recipe and an
// empty message list. The product's temperature limits are fixed at -50 and 400, which the range
// test relies on.
class OvenStartPageTest : public ::testing::Test
{
protected:
    OvenStartPageTest()
    {
        kalvix::ui::test::App();
        m_formatter.GetProductLimits()->SetMinimumTemperature(-50);
        m_formatter.GetProductLimits()->SetMaximumTemperature(400);
        CUnitsExchange::SetFormatter(&m_formatter);
        m_app.unitsFormatter = &m_formatter;
        m_app.options = &m_options;
    }
    // The formatter is a member of this fixture, so the shared pointer to it is cleared before it
    // goes.
    ~OvenStartPageTest() override { CUnitsExchange::SetFormatter(nullptr); }

    // Opens the page on the recipe as it stands, so set the recipe up first. Each call builds a
    // new wizard and destroys the previous one, which leaves earlier page pointers dangling.
    CRecipeSetupWizardOvenStartDlg* Show(int reflow)
    {
        m_wizard = std::make_unique<COvenStartWizard>(&m_recipe, reflow);
        m_wizard->EnsureInitialised();
        m_wizard->show();
        QApplication::processEvents();
        // Activation loads the page from the recipe, and it can also change an unlocked recipe: a
        // start mode that isn't offered is replaced here, before anything is typed.
        m_wizard->page->OnActivatePage(TRUE, TRUE);
        return m_wizard->page;
    }
    static QComboBox* Combo(CDialog* page, int id) { return page->GetDlgItemAs<QComboBox>(id); }
    // Returns the data behind the items, in order. Comparisons therefore check the order as well
    // and don't depend on the displayed texts.
    static std::vector<int> Offered(QComboBox* combo)
    {
        std::vector<int> data;
        for (int i = 0; i < combo->count(); ++i)
            data.push_back(combo->itemData(i).toInt());
        return data;
    }
    // Selecting from code isn't a user's choice, so tests call OnModeChanged() or OnKindChanged()
    // afterwards. Data that isn't offered gives index -1, which clears the selection.
    static void Choose(QComboBox* combo, int data) { combo->setCurrentIndex(combo->findData(data)); }
    static QLineEdit* Value(CDialog* page)
    {
        return page->GetDlgItemAs<QLineEdit>(CRecipeSetupWizardOvenStartDlg::IDC_VALUE);
    }

    CUnitsFormatter m_formatter;
    CGlobalOptions m_options{kFamilyOven};
    CFakeAppServices m_app;
    CRecipe m_recipe;
    // Declared after the recipe, formatter and options, so the wizard and its page are destroyed
    // before the objects they point to.
    std::unique_ptr<COvenStartWizard> m_wizard;
    std::vector<std::string> m_messages;
    CScopedMessageBoxHandler m_boxes{[this](const SMessageBoxRequest& request) {
        m_messages.push_back(request.text);
        return IDOK;
    }};
};

}  // namespace

// With the reflow flag set, modes 0 and 1 are left out, and a recipe stored with either moves to
// 2, the first mode offered. A stored mode that is still offered, such as 3, stays.
TEST_F(OvenStartPageTest, ReflowNeverOffersTheTriggerModes)
{
    struct SOvenStartModesCase
    {
        int reflow;
        int storedMode;
        std::vector<int> offered;
        int shownMode;
    };
    for (const SOvenStartModesCase& c : {SOvenStartModesCase{0, 0, {0, 1, 2, 3, 4, 5}, 0},
                                         SOvenStartModesCase{0, 4, {0, 1, 2, 3, 4, 5}, 4},
                                         SOvenStartModesCase{1, 0, {2, 3, 4, 5}, 2},
                                         SOvenStartModesCase{1, 1, {2, 3, 4, 5}, 2},
                                         SOvenStartModesCase{1, 3, {2, 3, 4, 5}, 3}}) {
        // Packs both inputs into one number: 13 means reflow with stored mode 3.
        SCOPED_TRACE(c.storedMode + 10 * c.reflow);
        // All cases share the fixture's recipe, and the one before may have changed its mode, so
        // it is set anew each time.
        m_recipe.GetOvenStart().SetStartMode(c.storedMode);
        auto* page = Show(c.reflow);
        QComboBox* modes = Combo(page, CRecipeSetupWizardOvenStartDlg::IDC_MODE);
        EXPECT_EQ(Offered(modes), c.offered);
        EXPECT_EQ(modes->currentData().toInt(), c.shownMode);
        // Checked before UpdateData as well as after it: the replacement happens on opening, and
        // storing the page must not undo it.
        EXPECT_EQ(m_recipe.GetOvenStart().GetStartMode(), c.shownMode);
        ASSERT_TRUE(page->UpdateData(TRUE));
        EXPECT_EQ(m_recipe.GetOvenStart().GetStartMode(), c.shownMode);
    }
}

TEST_F(OvenStartPageTest, ATimeBasedRecipeStartsAfterATime)
{
    COvenStart& start = m_recipe.GetOvenStart();
    start.SetStartMode(COvenStart::modeValue);
    start.SetStartType(COvenStart::typeDistance);
    start.SetDistance(CMillimeters(300.0, kLengthMillimeters));
    start.SetTime(CMilliseconds(90000));
    m_recipe.SetRecipeType(9);
    auto* page = Show(0);
    // Recipe type 9 offers only the time, so the distance kind set above gives way as soon as the
    // page opens. The value field then shows the stored 90000 ms, not the 300 mm.
    EXPECT_EQ(Offered(Combo(page, CRecipeSetupWizardOvenStartDlg::IDC_KIND)), std::vector<int>{1});
    EXPECT_EQ(start.GetStartType(), COvenStart::typeTime);
    EXPECT_EQ(Value(page)->text().toStdString(), m_formatter.FormatTime(90000));

    Value(page)->setText(QString::fromStdString(m_formatter.FormatTime(120000)));
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(start.GetStartMode(), COvenStart::modeValue);
    EXPECT_EQ(start.GetStartType(), COvenStart::typeTime);
    EXPECT_EQ(start.GetTime().GetMilliseconds(), 120000);
    // Switching the kind doesn't clear the distance, although this recipe can't use it.
    EXPECT_DOUBLE_EQ(start.GetDistance().GetMillimeters(), 300.0);
}

// Distance, time and temperature are stored side by side. The mode and kind decide which one the
// value field shows and writes; the other two must come through each switch unchanged.
TEST_F(OvenStartPageTest, EachModeKeepsItsOwnValue)
{
    COvenStart& start = m_recipe.GetOvenStart();
    start.SetStartMode(COvenStart::modeValue);
    start.SetStartType(COvenStart::typeDistance);
    start.SetDistance(CMillimeters(300.0, kLengthMillimeters));
    start.SetTime(CMilliseconds(90000));
    auto* page = Show(0);
    EXPECT_EQ(Offered(Combo(page, CRecipeSetupWizardOvenStartDlg::IDC_KIND)), (std::vector<int>{0, 1}));
    EXPECT_EQ(Value(page)->text().toStdString(), m_formatter.FormatLength(300.0));

    // The temperature mode: the distance and time stay as they were.
    Choose(Combo(page, CRecipeSetupWizardOvenStartDlg::IDC_MODE), COvenStart::modeTemperature);
    page->OnModeChanged();
    // isHidden reports the control's own hidden state, whatever its parents do. The temperature
    // mode has no kind to choose.
    EXPECT_TRUE(Combo(page, CRecipeSetupWizardOvenStartDlg::IDC_KIND)->isHidden());
    Value(page)->setText(QStringLiteral("150"));
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(start.GetStartMode(), COvenStart::modeTemperature);
    // The start type follows the mode: nobody picked a kind, yet storing a temperature sets it.
    EXPECT_EQ(start.GetStartType(), COvenStart::typeTemperature);
    EXPECT_DOUBLE_EQ(start.GetTemperature().GetCelsius(), 150.0);
    EXPECT_DOUBLE_EQ(start.GetDistance().GetMillimeters(), 300.0);
    EXPECT_EQ(start.GetTime().GetMilliseconds(), 90000);

    // Back to a value given directly, now as a distance typed anew.
    Choose(Combo(page, CRecipeSetupWizardOvenStartDlg::IDC_MODE), COvenStart::modeValue);
    page->OnModeChanged();
    // The stored type is still the temperature, so the distance is chosen explicitly instead of
    // relying on what the list preselects.
    Choose(Combo(page, CRecipeSetupWizardOvenStartDlg::IDC_KIND), COvenStart::typeDistance);
    page->OnKindChanged();
    // The field is refilled from the recipe when the kind changes; the 150 typed for the
    // temperature must not turn into a length.
    EXPECT_EQ(Value(page)->text().toStdString(), m_formatter.FormatLength(300.0));
    Value(page)->setText(QString::fromStdString(m_formatter.FormatLength(450.0)));
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(start.GetStartType(), COvenStart::typeDistance);
    EXPECT_DOUBLE_EQ(start.GetDistance().GetMillimeters(), 450.0);
    EXPECT_DOUBLE_EQ(start.GetTemperature().GetCelsius(), 150.0);
}

// Tries one degree beyond each limit and a word that is no number. Each is refused with exactly
// one message and leaves 120 in the recipe. The same page then takes 400, so the upper limit is
// included and a refusal doesn't block later input.
TEST_F(OvenStartPageTest, ATemperatureOutsideTheProductLimitsKeepsThePage)
{
    COvenStart& start = m_recipe.GetOvenStart();
    start.SetStartMode(COvenStart::modeTemperature);
    start.SetTemperature(CDegreesC(120.0, kUnitCelsius));
    auto* page = Show(0);
    for (const char* typed : {"401", "-51", "warm"}) {
        SCOPED_TRACE(typed);
        m_messages.clear();
        Value(page)->setText(QString::fromLatin1(typed));
        EXPECT_FALSE(page->UpdateData(TRUE));
        EXPECT_EQ(m_messages.size(), 1u);
        EXPECT_DOUBLE_EQ(start.GetTemperature().GetCelsius(), 120.0);
    }
    Value(page)->setText(QStringLiteral("400"));
    EXPECT_TRUE(page->UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(start.GetTemperature().GetCelsius(), 400.0);
}

// Uses a trigger mode on a reflow page on purpose. Opening an unlocked recipe would replace that
// mode, so the comparison also proves that a locked recipe is left alone on opening.
TEST_F(OvenStartPageTest, ALockedRecipeIsOnlyShown)
{
    m_recipe.SetPassword("pw");
    COvenStart& start = m_recipe.GetOvenStart();
    start.SetStartMode(COvenStart::modeTriggerRising);
    // A copy taken before the page opens; start itself refers to the live recipe and would follow
    // any change.
    const COvenStart before = start;
    auto* page = Show(1);
    for (int id : {CRecipeSetupWizardOvenStartDlg::IDC_MODE, CRecipeSetupWizardOvenStartDlg::IDC_KIND,
                   CRecipeSetupWizardOvenStartDlg::IDC_VALUE})
        EXPECT_FALSE(page->GetDlgItem(id)->isEnabled()) << id;
    EXPECT_FALSE(page->GetDlgItem(CRecipeSetupWizardOvenStartDlg::IDC_LOCKED_NOTE)->isHidden());
    // setText works on a disabled field too, so the page now differs from the recipe. UpdateData
    // must succeed, so that the user can move on, and yet store nothing.
    Value(page)->setText(QStringLiteral("150"));
    EXPECT_TRUE(page->UpdateData(TRUE));
    EXPECT_TRUE(start.IsEqual(before));

    m_recipe.SetUnlocked(1);
    // Activating the page again is enough to pick up the unlocking. The replacement held back so
    // far now takes place, and the mode becomes the temperature.
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_TRUE(page->GetDlgItem(CRecipeSetupWizardOvenStartDlg::IDC_MODE)->isEnabled());
    EXPECT_TRUE(page->GetDlgItem(CRecipeSetupWizardOvenStartDlg::IDC_LOCKED_NOTE)->isHidden());
    EXPECT_EQ(start.GetStartMode(), COvenStart::modeTemperature);
}

// The page's texts name the start of the installation's own kind of oven.
TEST_F(OvenStartPageTest, AKilnInstallationNamesItsKilnStart)
{
    CScopedStringTable texts({{2140, "Oven start given by:"}, {2141, "Kiln start given by:"}});
    // Ties the industry setup to a scope, so its destructor removes it even if the test ends
    // early, and later tests get the usual texts. The customizer is created before its
    // substitutions are registered, and both come before Show(), which builds the captions.
    struct SKilnTexts
    {
        SKilnTexts()
        {
            CreateIndustryCustomizer(2);
            RegisterIndustrySubstitutionTable();
        }
        ~SKilnTexts() { DeleteIndustryCustomizer(); }
    } kiln;
    CRecipeSetupWizardOvenStartDlg* page = Show(0);
    // The caption has to come out as text 2141 in place of 2140, the oven's wording.
    EXPECT_EQ(page->GetDlgItemAs<QLabel>(CRecipeSetupWizardOvenStartDlg::IDC_VALUE_CAPTION)->text(),
              QStringLiteral("Kiln start given by:"));
}

}  // namespace recipe_oven_start_page_test

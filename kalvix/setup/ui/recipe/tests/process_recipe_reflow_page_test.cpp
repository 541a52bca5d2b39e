// The reflow page of the process sheet: the order of the reflow block's
// limits, the range of the difference limit, the slope level and the
// wave-solder recipes it only shows.
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/setup/ui/recipe/process_recipe_reflow_page.h"
#include "kalvix/setup/ui/tests/sheet_page_test_support.h"
#include "platform/ui/qt_convert.h"

#include <QLabel>
#include <QLineEdit>

namespace process_recipe_reflow_page_test {

namespace {

// Plays the user on the reflow page: text goes into the edit fields, UpdateData(TRUE) makes the
// page check and store it, and the result is read from the recipe, the collected messages and the
// state of the controls. Page builds a new oven, recipe and product for each call, shows the page
// and leaves the recipe in the member recipe, which tests read afterwards. The sheet, file,
// formatter and messages belong to the fixture and outlive a single page, so a loop over cases has
// to set or clear them itself.
class ReflowPageTest : public CSheetPageTest
{
protected:
    ReflowPageTest() : CSheetPageTest({{33875, "limits reversed"}, {33171, "C"}, {33172, "F"}}) { UseFamily(kFamilyReflow); }

    // A reflow recipe of a type, with or without slope parameters, on a
    // one-zone oven; the page shown.
    std::unique_ptr<CPPageProcessRecipeReflowDlg> Page(int recipeType, bool slope)
    {
        auto oven = std::make_unique<COven>();
        // The oven type is paired with the recipe type: recipe type 7 gets oven type 3, type 11
        // gets type 5 and any other gets type 0.
        oven->SetOvenTypeCode(recipeType == 7 ? 3 : recipeType == 11 ? 5 : 0);
        CZone outside;
        outside.SetInsideOven(0);
        oven->AddZone(outside);
        CZone zone;
        zone.SetLength(CMillimeters(1000, kLengthMillimeters));
        oven->AddZone(zone);
        oven->AddZone(outside);
        oven->RecalculateZonePositions();
        recipe = new CReflowRecipe;
        recipe->AdaptToOven(*oven);
        // Set after AdaptToOven, because adapting can itself choose a recipe type from the oven,
        // and the page must meet the type the test asked for.
        recipe->SetRecipeType(recipeType);
        if (slope)
            recipe->AddAnalysisParameters(new CSlopeAnalysisParameters);
        // release gives up the oven here, so nothing below may use the local pointer. The recipe
        // stays reachable through the member.
        file.SetOven(oven.release(), 1);
        file.SetRecipe(recipe, 1);
        file.SetProduct(new CProduct);
        sheet.SetProcessFile(&file);
        sheet.SetEditMode(CPSheetProcess::kModeProcessFile);
        auto page = std::make_unique<CPPageProcessRecipeReflowDlg>(&sheet, FALSE);
        sheet.AddPage(page.get());
        page->OnSetActive();
        return page;
    }
    static void Type(CPropertyPage& page, int id, const char* text)
    {
        qobject_cast<QLineEdit*>(page.GetDlgItem(id))->setText(QString::fromLatin1(text));
    }

    CReflowRecipe* recipe = nullptr;
};

// Each temperature is typed in the user's unit, and the page says which.
TEST_F(ReflowPageTest, EveryTemperatureNamesTheUsersUnit)
{
    for (const int unit : {0, 1}) {
        formatter.SetTemperatureUnit(unit);
        auto page = Page(0, true);
        page->OnInitDialog();
        const QString shown = kalvix::ui::ToQString(CString(formatter.GetTemperatureUnitText().c_str()));
        // Checks the expected text itself first; otherwise an empty unit text would match empty
        // captions and the loop below would prove nothing.
        ASSERT_TRUE(shown.endsWith(unit == 0 ? QStringLiteral("C") : QStringLiteral("F")));
        for (const int id : {2137, 33851, 33852, 5510, 33615, 33618}) {
            auto* caption = qobject_cast<QLabel*>(page->GetDlgItem(id));
            ASSERT_NE(caption, nullptr) << id;
            EXPECT_EQ(caption->text(), shown) << id;
        }
    }
    formatter.SetTemperatureUnit(0);
}

TEST_F(ReflowPageTest, TheUpperLimitMustBeAboveTheLowerAndTheDifferenceNotNegative)
{
    // limit2 is the lower limit, limit3 the upper one and limit5 the difference, all as typed.
    struct SLimitCase
    {
        const char* limit2;
        const char* limit3;
        const char* limit5;
        bool accepted;
        size_t messages;
    };
    // Equal limits (150 and 150) are refused just like reversed ones, while 151 over 150 passes. A
    // difference of 0 is the lowest value tried that passes; -1 is refused even though its limits
    // are in order.
    for (const SLimitCase& c : {SLimitCase{"150", "150", "5", false, 1}, SLimitCase{"150", "140", "5", false, 1},
                                SLimitCase{"150", "151", "0", true, 0}, SLimitCase{"150", "160", "-1", false, 1}}) {
        messages.clear();
        auto page = Page(0, true);
        Type(*page, CPPageProcessRecipeReflowDlg::IDC_LIMIT2, c.limit2);
        Type(*page, CPPageProcessRecipeReflowDlg::IDC_LIMIT3, c.limit3);
        Type(*page, CPPageProcessRecipeReflowDlg::IDC_LIMIT5, c.limit5);
        Type(*page, CPPageProcessRecipeReflowDlg::IDC_SLOPE_LEVEL, "100");
        EXPECT_EQ(page->UpdateData(TRUE) != FALSE, c.accepted) << c.limit2 << " " << c.limit3 << " " << c.limit5;
        EXPECT_EQ(messages.size(), c.messages) << c.limit3;
        // The case refused for its difference also gives one message, but only the two limit cases
        // must give the reversed-limits text.
        if (c.messages == 1 && std::string(c.limit5) != "-1") {
            EXPECT_EQ(messages[0], "limits reversed");
        }
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(recipe->GetLimitTemperature3().GetCelsius(), 151);
            // A dynamic_cast of null gives null, so the assertion below catches both a missing
            // entry and one of another type.
            const auto* slope = dynamic_cast<const CSlopeAnalysisParameters*>(recipe->FindAnalysisParameters(5, 0));
            ASSERT_NE(slope, nullptr);
            EXPECT_DOUBLE_EQ(slope->GetReferenceTemperature(), 100);
        }
    }
}

TEST_F(ReflowPageTest, WaveSolderRecipesAreShownReadOnlyAndKeepTheirValues)
{
    for (int type : {7, 11}) {
        auto page = Page(type, false);
        EXPECT_FALSE(page->IsEditable()) << type;
        EXPECT_FALSE(page->GetDlgItem(CPPageProcessRecipeReflowDlg::IDC_NOT_EDITABLE)->isHidden());
        EXPECT_FALSE(page->GetDlgItem(CPPageProcessRecipeReflowDlg::IDC_REFLOW)->isEnabled());
        const double reflow = recipe->GetReflowTemperature().GetCelsius();
        // setText also works on a disabled field, so 999 really stands in the control when
        // UpdateData runs. The call must succeed and still leave the stored temperature alone.
        Type(*page, CPPageProcessRecipeReflowDlg::IDC_REFLOW, "999");
        EXPECT_TRUE(page->UpdateData(TRUE));
        EXPECT_DOUBLE_EQ(recipe->GetReflowTemperature().GetCelsius(), reflow);
    }
}

// A read-only set-up under a prediction of mode 3 is only shown; either
// alone leaves the page editable.
TEST_F(ReflowPageTest, AReadOnlySetUpUnderPredictionMode3IsOnlyShown)
{
    const struct
    {
        int readOnly;
        int predictionMode;
        bool editable;
    } cases[] = {{0, 0, true}, {1, 0, true}, {0, 3, true}, {1, 2, true}, {1, 3, false}};
    for (const auto& c : cases) {
        // Both settings go to the sheet before Page shows the page, so the page meets them when it
        // first becomes active.
        sheet.SetRestrictedEdit(c.readOnly);
        sheet.SetPredictionMode(c.predictionMode);
        auto page = Page(0, true);
        EXPECT_EQ(page->IsEditable() != FALSE, c.editable) << c.readOnly << " " << c.predictionMode;
        EXPECT_EQ(page->GetDlgItem(CPPageProcessRecipeReflowDlg::IDC_REFLOW)->isEnabled(), c.editable);
        EXPECT_EQ(page->GetDlgItem(CPPageProcessRecipeReflowDlg::IDC_NOT_EDITABLE)->isHidden(), c.editable);
    }
}

TEST_F(ReflowPageTest, WithoutSlopeParametersTheLevelIsStoredNowhere)
{
    auto page = Page(0, false);
    // The recipe was built without slope parameters. Typing a level must neither fail nor create
    // them, so the lookup stays null after a successful store.
    Type(*page, CPPageProcessRecipeReflowDlg::IDC_SLOPE_LEVEL, "123");
    EXPECT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(recipe->FindAnalysisParameters(5, 0), nullptr);
}

} // namespace

} // namespace process_recipe_reflow_page_test

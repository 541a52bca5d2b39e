// The tolerances page of the process sheet: the recipe's curves as working
// copies written back on save, the placeholder and the curve choice when
// the last curve goes, curves added from files (another kind refused), and
// the pages of locked and conveyor-only runs.
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/editors/g_tolerance_preview.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/setup/ui/recipe/process_recipe_tolerances_page.h"
#include "kalvix/setup/ui/tests/sheet_page_test_support.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/wizard/ui/tolerance_curve_wizard.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/modal_loop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace process_recipe_tolerances_page_test {

namespace {

using Page = CPPageProcessRecipeTolerancesDlg;

CToleranceCurve* NamedCurve(const CString& name, int kind = CToleranceCurve::kindOrdinary)
{
    auto* curve = new CToleranceCurve;
    curve->SetCurveKind(kind);
    curve->SetFilename(name);
    return curve;
}

class TolerancesPageTest : public CSheetPageTest
{
protected:
    TolerancesPageTest() : CSheetPageTest({{1280, "no curves"}, {936, "wrong kind %1"}, {1249, " (tol)"}})
    {
        recipe = new CRecipe;
        file.SetOven(new COven, 1);
        file.SetRecipe(recipe, 1);
        file.SetProduct(new CProduct);
        sheet.SetProcessFile(&file);
    }
    void AddCurves(int count)
    {
        for (int i = 0; i < count; ++i) {
            CString name;
            name.Format("%scurve%d.tol", Folder().GetString(), i);
            const int index = recipe->AddToleranceCurve(NamedCurve(name));
            recipe->SetToleranceCurveSelected(index, i % 2);
        }
    }
    std::unique_ptr<Page> Shown(int editMode = CPSheetProcess::kModeProcessFile)
    {
        sheet.SetEditMode(editMode);
        auto page = std::make_unique<Page>(&sheet, FALSE);
        sheet.AddPage(page.get());
        page->OnInitDialog();
        page->OnSetActive();
        return page;
    }
    static bool Enabled(Page& page, int id) { return page.GetDlgItem(id)->isEnabled(); }

    CRecipe* recipe = nullptr;
};

// The curves are copies: a selection change stays on the page until saved,
// and saving writes them back in order with their flags.
TEST_F(TolerancesPageTest, CurvesAreCopiesWrittenBackOnSave)
{
    AddCurves(3);
    auto page = Shown();
    EXPECT_EQ(page->RowCount(), 3);
    EXPECT_FALSE(page->IsEmpty());
    EXPECT_NE(page->GetCurve(0), recipe->GetToleranceCurve(0));
    EXPECT_EQ(page->IsCurveSelected(1), 1);
    EXPECT_EQ(page->OnCurveGridClick(1, Page::kShownColumn), 1);
    EXPECT_EQ(page->IsCurveSelected(0), 1);
    EXPECT_EQ(recipe->IsToleranceCurveSelected(0), 0);
    EXPECT_EQ(sheet.IsModified(), 1);
    ASSERT_TRUE(page->UpdateData(TRUE));
    ASSERT_EQ(recipe->GetToleranceCurveCount(), 3);
    EXPECT_EQ(recipe->IsToleranceCurveSelected(0), 1);
    EXPECT_EQ(std::string(recipe->GetToleranceCurve(2)->GetFilename().GetString()),
              std::string((Folder() + "curve2.tol").GetString()));
    // Four curves: Add is off, slots beyond 3 are ignored.
    recipe->AddToleranceCurve(NamedCurve("four.tol"));
    page->OnSetActive();
    EXPECT_EQ(page->RowCount(), 4);
    EXPECT_FALSE(Enabled(*page, Page::IDC_ADD_CURVE));
    page->SetCurve(4, NamedCurve("five.tol"));
    EXPECT_EQ(page->GetCurve(4), nullptr);
}

// Removing the only curve leaves the placeholder and clears the choice;
// unticking the choice keeps the stored number.
TEST_F(TolerancesPageTest, RemovingTheLastCurveClearsTheChoice)
{
    AddCurves(2);
    recipe->SetToleranceAlarmEnabled(1);
    recipe->SetToleranceAlarmCurve(1);
    auto page = Shown();
    auto* combo = qobject_cast<QComboBox*>(page->GetDlgItem(Page::IDC_CURVE_NUMBER));
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), 1);
    qobject_cast<QCheckBox*>(page->GetDlgItem(Page::IDC_CURVE_CHOICE))->setChecked(false);
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(recipe->IsToleranceAlarmEnabled(), 0);
    EXPECT_EQ(recipe->GetToleranceAlarmCurve(), 1);

    page->OnRemoveCurve();
    EXPECT_EQ(page->RowCount(), 1);
    EXPECT_EQ(combo->count(), 1);
    page->OnRemoveCurve();
    EXPECT_TRUE(page->IsEmpty());
    EXPECT_EQ(std::string(page->Grid()->GetValueRowCol(1, Page::kNameColumn).GetString()), "no curves");
    EXPECT_FALSE(Enabled(*page, Page::IDC_REMOVE_CURVE));
    EXPECT_FALSE(Enabled(*page, Page::IDC_CURVE_CHOICE));
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(recipe->GetToleranceCurveCount(), 0);
    EXPECT_EQ(recipe->IsToleranceAlarmEnabled(), 0);
    EXPECT_EQ(recipe->GetToleranceAlarmCurve(), -1);
}

// A stored number beyond the curves shown selects the first item.
TEST_F(TolerancesPageTest, AChosenNumberBeyondTheCurvesSelectsTheFirst)
{
    AddCurves(2);
    recipe->SetToleranceAlarmEnabled(1);
    recipe->SetToleranceAlarmCurve(3);
    auto page = Shown();
    EXPECT_EQ(qobject_cast<QComboBox*>(page->GetDlgItem(Page::IDC_CURVE_NUMBER))->currentIndex(), 0);
}

// Add reads the chosen file into a new row named after it; a file of
// another kind is refused with 936 and the prepared row goes again.
TEST_F(TolerancesPageTest, AddTakesACurveFileAndRefusesAnotherKind)
{
    struct SAddCase
    {
        int kind;
        bool added;
        size_t messages;
    };
    for (const SAddCase& c :
         {SAddCase{CToleranceCurve::kindOrdinary, true, 0}, SAddCase{CToleranceCurve::kindReflowPointwise, true, 0},
          SAddCase{CToleranceCurve::kindBakeChart, false, 1}}) {
        recipe->RemoveAllToleranceCurves();
        messages.clear();
        const CString path = Path("picked.tol");
        std::unique_ptr<CToleranceCurve> saved(NamedCurve(path, c.kind));
        ASSERT_EQ(SaveToleranceCurve(saved.get(), path), 1);
        // The user picks the file once and cancels when it is refused.
        int asked = 0;
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
                if (asked++ > 0)
                    return false;
                paths.push_back(path);
                return true;
            });
        auto page = Shown();
        page->OnAddCurve();
        EXPECT_EQ(page->IsEmpty(), !c.added) << c.kind;
        EXPECT_EQ(messages.size(), c.messages) << c.kind;
        ASSERT_TRUE(page->UpdateData(TRUE));
        ASSERT_EQ(recipe->GetToleranceCurveCount(), c.added ? 1 : 0) << c.kind;
        if (c.added) {
            EXPECT_EQ(std::string(recipe->GetToleranceCurve(0)->GetFilename().GetString()),
                      std::string(Path("picked (tol)").GetString()));
            EXPECT_EQ(recipe->IsToleranceCurveSelected(0), 1);
        }
    }
}

// New... makes a curve with the tolerance-curve wizard, which starts from a
// copy of the current run shown with the sheet's process file; a cancelled
// wizard drops the row it was given. Edit... hands the wizard a copy of the
// slot's curve and takes what it made in its place.
TEST_F(TolerancesPageTest, TheWizardMakesAndEditsCurvesFromTheButtons)
{
    CVekfile current;
    app.currentRun = &current;
    std::vector<const CVekfile*> runsGiven;
    std::vector<std::string> curvesGiven;
    const char* made = nullptr;
    kalvix::ui::CScopedModalLoopHandler wizardLoop([&](QDialog& dialog) {
        auto* wizard = dynamic_cast<CToleranceCurveWizard*>(&dialog);
        if (wizard == nullptr)
            return static_cast<int>(IDCANCEL);
        const CToleranceCurve* given = wizard->GetToleranceCurve();
        if (given == nullptr) {
            const CVekfile* run = wizard->GetRunFile();
            runsGiven.push_back(run);
            if (run != nullptr) {
                EXPECT_EQ(run->GetProcessFile(), &file) << "the run is shown with the sheet's process file";
            }
        }
        curvesGiven.emplace_back(given != nullptr ? given->GetFilename().GetString() : "");
        if (made == nullptr)
            return static_cast<int>(IDCANCEL);
        if (given == nullptr)
            wizard->SetToleranceCurve(NamedCurve(made));
        else
            wizard->GetToleranceCurve()->SetFilename(made);
        return static_cast<int>(IDOK);
    });
    AddCurves(1);
    auto page = Shown();
    auto click = [&](int id) { qobject_cast<QPushButton*>(page->GetDlgItem(id))->click(); };

    made = nullptr;
    click(Page::IDC_NEW_CURVE);
    EXPECT_EQ(page->RowCount(), 1) << "the cancelled wizard's row goes again";
    ASSERT_EQ(runsGiven.size(), 1u);
    EXPECT_NE(runsGiven[0], nullptr);
    EXPECT_NE(runsGiven[0], &current) << "a copy of the current run";

    made = "made.tol";
    click(Page::IDC_NEW_CURVE);
    ASSERT_EQ(page->RowCount(), 2);
    ASSERT_NE(page->GetCurve(1), nullptr);
    EXPECT_EQ(std::string(page->GetCurve(1)->GetFilename().GetString()), "made.tol");
    EXPECT_EQ(page->IsCurveSelected(1), 1);
    EXPECT_TRUE(Enabled(*page, Page::IDC_EDIT_CURVE1));

    const CToleranceCurve* before = page->GetCurve(0);
    made = nullptr;
    click(Page::IDC_EDIT_CURVE0);
    EXPECT_EQ(page->GetCurve(0), before) << "a cancelled edit keeps the curve";
    made = "edited.tol";
    click(Page::IDC_EDIT_CURVE0);
    ASSERT_EQ(curvesGiven.size(), 4u);
    EXPECT_EQ(curvesGiven[3], std::string((Folder() + "curve0.tol").GetString())) << "the wizard edits the slot's curve";
    EXPECT_EQ(std::string(page->Grid()->GetValueRowCol(1, Page::kNameColumn).GetString()).find("edited"), 0u);
    ASSERT_TRUE(page->UpdateData(TRUE));
    ASSERT_EQ(recipe->GetToleranceCurveCount(), 2);
    EXPECT_EQ(std::string(recipe->GetToleranceCurve(0)->GetFilename().GetString()), "edited.tol");
    EXPECT_EQ(std::string(recipe->GetToleranceCurve(1)->GetFilename().GetString()), "made.tol");
    app.currentRun = nullptr;
}

// A locked run shows the curves read-only; a conveyor-only run keeps the
// shown flags editable but chooses, edits and removes no curve.
TEST_F(TolerancesPageTest, LockedAndConveyorOnlyRuns)
{
    AddCurves(1);
    sheet.m_bRunType11 = 1;
    auto locked = Shown(CPSheetProcess::kModeRun);
    EXPECT_FALSE(locked->IsEditable());
    EXPECT_EQ(locked->OnCurveGridClick(1, Page::kShownColumn), 0);
    for (int id : {Page::IDC_ADD_CURVE, Page::IDC_REMOVE_CURVE, Page::IDC_CURVE_CHOICE, Page::IDC_EDIT_CURVE0})
        EXPECT_FALSE(Enabled(*locked, id)) << id;
    EXPECT_FALSE(locked->GetDlgItem(Page::IDC_NOT_EDITABLE)->isHidden());

    sheet.m_bRunType11 = 0;
    sheet.m_bRunType6Or7 = 1;
    auto conveyor = Shown(CPSheetProcess::kModeRun);
    EXPECT_TRUE(conveyor->IsEditable());
    EXPECT_EQ(conveyor->OnCurveGridClick(1, Page::kFileColumn), 0);
    EXPECT_EQ(conveyor->OnCurveGridClick(1, Page::kShownColumn), 1);
    for (int id : {Page::IDC_ADD_CURVE, Page::IDC_REMOVE_CURVE, Page::IDC_EDIT_CURVE0})
        EXPECT_FALSE(Enabled(*conveyor, id)) << id;
    EXPECT_FALSE(Enabled(*conveyor, Page::IDC_CURVE_CHOICE));
    EXPECT_TRUE(conveyor->GetDlgItem(Page::IDC_NOT_EDITABLE)->isHidden());
}

// Each curve is drawn in its slot's preview in the colours of its place in
// the graph options; a slot without curve shows none and cannot be edited.
TEST_F(TolerancesPageTest, EachCurveIsPreviewedInItsSlotsColours)
{
    AddCurves(2);
    CGraphOptions& graph = options->GetGraphOptions();
    graph.GraphBgColour = 0x102030;
    graph.SetToleranceInnerColour(1, 0x00AA00);
    graph.SetToleranceOuterColour(1, 0x0000AA);
    auto page = Shown();
    for (int slot : {0, 1}) {
        CGTolerancePreview* preview = page->GetPreview(slot);
        ASSERT_NE(preview, nullptr) << slot;
        EXPECT_FALSE(preview->isHidden()) << slot;
        EXPECT_EQ(preview->GetToleranceCurve(), page->GetCurve(slot)) << slot;
        EXPECT_EQ(preview->GetInitialProfileVisible(), 1);
        EXPECT_TRUE(page->GetDlgItem(Page::IDC_PREVIEW0 + slot)->isHidden());
        EXPECT_EQ(qobject_cast<QLabel*>(page->GetDlgItem(Page::IDC_CURVE_LABEL0 + slot))->text().toStdString(),
                  "curve" + std::to_string(slot));
    }
    CGTolerancePreview* second = page->GetPreview(1);
    EXPECT_EQ(second->GetBackColour(), 0x102030u);
    EXPECT_EQ(second->GetInnerColour(), 0x00AA00u);
    EXPECT_EQ(second->GetInnerFillColour(), 0x00AA00u);
    EXPECT_EQ(second->GetOuterColour(), 0x0000AAu);
    EXPECT_EQ(second->GetInnerFilled(), 1);
    EXPECT_EQ(second->GetShowAxes(), 0);
    EXPECT_EQ(page->GetPreview(2), nullptr);
    EXPECT_FALSE(Enabled(*page, Page::IDC_EDIT_CURVE2));

    // The last curve removed: its preview goes, the placeholder returns.
    page->OnRemoveCurve();
    EXPECT_TRUE(second->isHidden());
    EXPECT_FALSE(page->GetDlgItem(Page::IDC_PREVIEW0 + 1)->isHidden());
    EXPECT_FALSE(Enabled(*page, Page::IDC_EDIT_CURVE1));
}

// A locked run's curves are drawn on grey; a conveyor-only run's without
// the initial profile.
TEST_F(TolerancesPageTest, PreviewsOfLockedAndConveyorOnlyRuns)
{
    AddCurves(1);
    sheet.m_bRunType11 = 1;
    auto locked = Shown(CPSheetProcess::kModeRun);
    ASSERT_NE(locked->GetPreview(0), nullptr);
    EXPECT_EQ(locked->GetPreview(0)->GetBackColour(), 0x808080u);
    sheet.m_bRunType11 = 0;
    sheet.m_bRunType6Or7 = 1;
    auto conveyor = Shown(CPSheetProcess::kModeRun);
    ASSERT_NE(conveyor->GetPreview(0), nullptr);
    EXPECT_EQ(conveyor->GetPreview(0)->GetInitialProfileVisible(), 0);
}

}  // namespace

}  // namespace process_recipe_tolerances_page_test

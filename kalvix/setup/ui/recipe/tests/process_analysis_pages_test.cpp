// The heat work index, area-under-curve and cook value pages of the process
// sheet's calculations page, driven through the sheet over a process file
// saved on disk: edits that validate reach the file when the user saves,
// and a refused value, a locked file or a "No" leaves the file's bytes as
// they were.
#include "grid/grid.h"
#include "kalvix/analysisui/ui/alarm_grids/area_under_curve_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/f0_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/hwi_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/probe_list_dlg.h"
#include "kalvix/controls/ui/buttons/button_bank.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/hwi_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/setup/ui/recipe/process_analysis_area_under_curve_page.h"
#include "kalvix/setup/ui/recipe/process_analysis_cook_page.h"
#include "kalvix/setup/ui/recipe/process_analysis_hwi_page.h"
#include "kalvix/setup/ui/recipe/process_calculations_page.h"
#include "kalvix/setup/ui/tests/sheet_page_test_support.h"
#include "platform/ui/modal_loop.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <functional>
#include <memory>
#include <vector>

namespace process_analysis_pages_test {

namespace {

// A file that cannot be opened comes back as an empty array, just like a file with nothing in it,
// so a comparison of two results proves something only when one of them is known to hold bytes.
QByteArray FileBytes(const CString& path)
{
    QFile file(QString::fromUtf8(path.GetString()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test starts from its own freshly saved file, whose recipe holds one set for each of the
// three analyses. The usual path is Open, then edits on the returned page, then CloseAnswering.
// After that a test either looks at the values through Reloaded or compares FileBytes with stored.
class AnalysisPagesTest : public CSheetPageTest
{
protected:
    // The first three texts are the list titles that Open searches for, so they must match the
    // titles the tests pass in. The last is the message expected when a time window is reversed.
    AnalysisPagesTest()
        : CSheetPageTest({{333, "HWI"}, {947, "Area under curve"}, {2757, "Cook value"}, {40400, "End before start"}})
    {
        UseFamily(kFamilyFood);
        options->SetShowF0CookValue(1);
        path = Path("line.pro");
        CProcessFile original;
        std::unique_ptr<COven> oven = HeatedZoneOven(3);
        auto recipe = std::make_unique<CRecipe>();
        recipe->AddAnalysisParameters(new CHWIAnalysisParameters);
        recipe->AddAnalysisParameters(new CAreaUnderCurveAnalysisParameters);
        // The cook value shares its class with F0 and is told apart by its type code alone. The
        // tests find this set again by the same code.
        auto* cook = new CF0AnalysisParameters;
        cook->SetType(CF0AnalysisParameters::kCookValueTypeCode);
        cook->SetDefaultLethalityParameters(1, CF0AnalysisParameters::kCookValueTypeCode);
        recipe->AddAnalysisParameters(cook);
        // The recipe is adapted while the unique_ptr still holds the oven. After the release()
        // below, oven is null and could no longer be dereferenced.
        recipe->AdaptToOven(*oven);
        original.SetOven(oven.release(), 1);
        original.SetRecipe(recipe.release(), 1);
        original.SetProduct(new CProduct);
        original.SetProcessName(path);
        EXPECT_TRUE(SaveProcessFile(&original, path));
        // The snapshot is read back from disk after the save, so it holds exactly what a later
        // unchanged file must still contain. A test that saves the file again itself and compares
        // bytes has to take it anew.
        stored = FileBytes(path);
        // Without this check, two failed reads would compare as equal and the tests for unchanged
        // bytes would pass on a file that is not there.
        EXPECT_FALSE(stored.isEmpty());
    }

    // The file opened from disk in the sheet, the page of the analysis
    // selected.
    template <typename TPage>
    TPage* Open(const char* title)
    {
        EXPECT_TRUE(LoadProcessFile(&file, path, 0, 0));
        sheet.SetProcessFile(&file);
        sheet.SetEditMode(CPSheetProcess::kModeProcessFile);
        // The baseline is copied right after loading and before the page exists, so no edit has
        // been made by the time it is taken.
        sheet.SetBaselineProcessFile(new CProcessFile(file));
        // Assigning the new page destroys the previous one, while the sheet was given only a plain
        // pointer to it. A test that opens more than once therefore calls RemovePage before it
        // comes back here.
        page = std::make_unique<CPPageProcessRecipeCalculationsDlg>(&sheet, nullptr, FALSE);
        sheet.AddPage(page.get());
        page->resize(800, 500);
        page->OnSetActive();
        QListWidget* list = page->GetList();
        // The row is found by its text. A title that is not in the list leaves the selection where
        // it was.
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text() == QString::fromLatin1(title))
                list->setCurrentRow(row);
        // The cast gives null when the page shown is not a TPage, which is why callers assert on
        // the result before using it.
        return dynamic_cast<TPage*>(page->GetCurrentPage());
    }
    // The file as it is on disk now.
    std::unique_ptr<CProcessFile> Reloaded() const
    {
        // Loading into a separate object makes the test see what was written to disk rather than
        // what the sheet still holds in memory.
        auto reloaded = std::make_unique<CProcessFile>();
        EXPECT_TRUE(LoadProcessFile(reloaded.get(), path, 0, 0));
        return reloaded;
    }
    // The result points into the recipe of the file passed in, so that file must outlive it; tests
    // keep the reloaded file in a local variable for this reason. It is null when no set has the
    // type code or the set is of another class.
    template <typename TParameters>
    static TParameters* Set(const CProcessFile& from, int type)
    {
        return dynamic_cast<TParameters*>(from.GetRecipe()->FindAnalysisParameters(type, 0));
    }
    // The id must belong to a QLineEdit, as the cast is not checked. setText works on a disabled
    // field too, and it raises textChanged but not textEdited.
    static void Type(CDialog& on, int id, const CString& text)
    {
        qobject_cast<QLineEdit*>(on.GetDlgItem(id))->setText(QString::fromUtf8(text.GetString()));
    }
    // A click toggles the box, so the state is compared first and a box already in the wanted
    // state is left alone. Clicking rather than calling setChecked also raises the clicked signal,
    // as a user would. A disabled box ignores the click.
    static void Check(CDialog& on, int id, bool checked)
    {
        auto* box = qobject_cast<QCheckBox*>(on.GetDlgItem(id));
        if (box->isChecked() != checked)
            box->click();
    }
    // Closing the sheet from the page: the save question answered.
    BOOL CloseAnswering(int answer)
    {
        // The answer has to be queued before the call, because the question is asked inside it. If
        // the sheet closes or refuses without asking, the answer is not used up by a question, so
        // the tests that loop over such cases clear the queue themselves. The result is FALSE when
        // the sheet has to stay open.
        answers.push_back(answer);
        return sheet.QueryCancelFrom(page.get());
    }
    // Times are typed in the form the formatter writes, so the tests do not depend on one fixed
    // layout of hours, minutes and seconds.
    CString TimeText(long long milliseconds) const { return CString(formatter.FormatTime(milliseconds).c_str()); }

    CString path;
    // The bytes the file must still have after a refused or declined save.
    QByteArray stored;
    std::unique_ptr<CPPageProcessRecipeCalculationsDlg> page;
};

// The caption in front of an edit in its row; empty when it has none.
QString CaptionOf(CDialog& on, int id)
{
    QWidget* edit = on.GetDlgItem(id);
    // indexOf gives -1 when the edit is not in the row and 0 when it comes first with nothing
    // before it, so only a larger index can have a caption. In a row of label, edit and unit the
    // edit has index 1 and the label at 0 is returned. A first item that is a spacer or a nested
    // layout has no widget, and the cast of null skips it.
    for (QHBoxLayout* row : on.findChildren<QHBoxLayout*>())
        if (row->indexOf(edit) > 0)
            if (auto* caption = qobject_cast<QLabel*>(row->itemAt(0)->widget()))
                return caption->text();
    return QString();
}

TEST_F(AnalysisPagesTest, EveryValueHasACaption)
{
    struct SCaptionCase
    {
        const char* title;
        std::vector<int> edits;
    };
    for (const SCaptionCase& c :
         {SCaptionCase{"HWI", {CPPageProcessAnalysisHWIDlg::IDC_TEMPERATURE}},
          SCaptionCase{"Cook value",
                       {CPPageProcessAnalysisCookDlg::IDC_NAME, CPPageProcessAnalysisCookDlg::IDC_REFERENCE,
                        CPPageProcessAnalysisCookDlg::IDC_Z_VALUE}}}) {
        // The two pages have different classes, so the page is opened through their common base;
        // the edits are then found by id alone.
        auto* shown = Open<CPPageProcessAnalysisDlg>(c.title);
        ASSERT_NE(shown, nullptr) << c.title;
        for (int id : c.edits)
            EXPECT_FALSE(CaptionOf(*shown, id).isEmpty()) << c.title << " " << id;
        sheet.RemovePage(page.get());
    }
}

TEST_F(AnalysisPagesTest, HeatWorkIndexThresholdAndAlarmAreSavedToTheFile)
{
    auto* hwi = Open<CPPageProcessAnalysisHWIDlg>("HWI");
    ASSERT_NE(hwi, nullptr);
    // The fixture sets no threshold, so the 750 comes from the model's own set. Searching for it
    // anywhere in the text leaves room for decimals or a unit.
    EXPECT_NE(hwi->GetDlgItemText(CPPageProcessAnalysisHWIDlg::IDC_TEMPERATURE).Find("750"), -1);
    CHWIAlarmGrid* grid = hwi->GetGrid();
    ASSERT_GE(grid->GetRowCount(), 1u);
    // Grid rows count from 1 and alarm parameters from 0, so row 1 here is read back below as
    // alarm 0. Column 1 holds the alarm's check and column 2 its limit.
    grid->SetValueRange(CGXRange(1, 1), "1");
    grid->SetValueRange(CGXRange(1, 2), "4200");
    Type(*hwi, CPPageProcessAnalysisHWIDlg::IDC_TEMPERATURE, "640");
    EXPECT_TRUE(CloseAnswering(IDYES));
    // The one message is the save question. A refused value or a warning would have changed the
    // count.
    ASSERT_EQ(messages.size(), 1u);

    auto reloaded = Reloaded();
    const auto* saved = Set<CHWIAnalysisParameters>(*reloaded, CHWIAnalysisParameters::kTypeCode);
    ASSERT_NE(saved, nullptr);
    EXPECT_DOUBLE_EQ(saved->GetThresholdTemperature().GetCelsius(), 640);
    EXPECT_TRUE(saved->GetAlarmParameters(0)->IsEnabled());
    EXPECT_DOUBLE_EQ(saved->GetAlarmParameters(0)->GetDoubleValue(), 4200);
}

// A click on an alarm's probe cell opens the probe list; the probes chosen
// there reach the file. The pages have no help utility to hand their grids.
TEST_F(AnalysisPagesTest, AnAlarmsProbesAreChosenFromItsProbeCell)
{
    {
        // A product of four probes.
        CProcessFile withProbes;
        // The fixture's product has no probe entries. They are added by rewriting the file before
        // Open, so that the page is built with four probes to choose from. The byte snapshot is
        // not renewed, as this test compares values only.
        ASSERT_TRUE(LoadProcessFile(&withProbes, path, 0, 0));
        for (int i = 0; i < 4; ++i)
            withProbes.GetProduct()->AddProbeMapEntry(CProbeMapEntry());
        ASSERT_TRUE(SaveProcessFile(&withProbes, path));
    }
    auto* hwi = Open<CPPageProcessAnalysisHWIDlg>("HWI");
    ASSERT_NE(hwi, nullptr);
    CHWIAlarmGrid* grid = hwi->GetGrid();
    ASSERT_GE(grid->GetRowCount(), 1u);
    EXPECT_EQ(grid->m_pHelpUtility, nullptr);
    grid->SetValueRange(CGXRange(1, 1), "1");
    // The check was set as a cell value and not by a click, so the test calls the change handler
    // itself before it clicks the probe cell in the same row.
    grid->OnAlarmCheckChanged(1, 1, 3);
    int opened = 0;
    // The handler plays the user's part in the modal dialog. A dialog of another kind is cancelled
    // without being counted, so opened counts probe lists only.
    kalvix::ui::CScopedModalLoopHandler dialogs([&opened](QDialog& dialog) {
        auto* probes = dynamic_cast<CProbeListDlg*>(&dialog);
        if (probes == nullptr)
            return static_cast<int>(IDCANCEL);
        ++opened;
        probes->EnsureInitialised();
        CButtonBank* bank = probes->GetButtonBank();
        // A latched button leaves its probe out: only the second is chosen.
        for (int i = 0; i < bank->GetButtonCount(); ++i)
            bank->GetButton(i)->SetState(i == 1 ? CEnhancedButton::StateNormal : CEnhancedButton::StateLatched);
        // OnOK has to run before the end code is read, so that the code returned is the one it
        // left behind.
        probes->OnOK();
        return probes->GetEndCode();
    });
    grid->OnLButtonClickedRowCol(1, 3, 0, grid->CalcRectFromRowCol(1, 3).CenterPoint());
    EXPECT_EQ(opened, 1);
    // The last argument is a probe index counted from 0: the second button, left unlatched, is
    // index 1, and the latched first button is index 0.
    EXPECT_TRUE(grid->GetButtonBankProbeOn(1, 3, 1));
    EXPECT_FALSE(grid->GetButtonBankProbeOn(1, 3, 0));
    EXPECT_TRUE(CloseAnswering(IDYES));

    auto reloaded = Reloaded();
    const auto* saved = Set<CHWIAnalysisParameters>(*reloaded, CHWIAnalysisParameters::kTypeCode);
    ASSERT_NE(saved, nullptr);
    const CAlarmProbes* probes = saved->GetAlarmParameters(0)->GetProbes();
    ASSERT_NE(probes, nullptr);
    // The choice must be stored as an explicit list with the single index 1, not as the setting
    // that covers all probes.
    EXPECT_FALSE(probes->IsAllProbes());
    ASSERT_EQ(probes->GetCount(), 1);
    EXPECT_EQ(probes->GetProbe(0), 1);
}

TEST_F(AnalysisPagesTest, AreaUnderCurveBaseTemperatureAndTimeWindowAreSavedToTheFile)
{
    struct SWindowCase
    {
        long long start;
        long long end;
    };
    // A window of no length is a window too.
    for (const SWindowCase c : {SWindowCase{30000, 150000}, SWindowCase{90000, 90000}}) {
        auto* area = Open<CPPageProcessAnalysisAreaUnderCurveDlg>("Area under curve");
        ASSERT_NE(area, nullptr);
        using Page = CPPageProcessAnalysisAreaUnderCurveDlg;
        // Clearing the box and then checking it forces at least one real click whatever the file
        // held, and shows the field following the box in both directions.
        Check(*area, Page::IDC_USE_THRESHOLD, false);
        EXPECT_FALSE(area->GetDlgItem(Page::IDC_THRESHOLD)->isEnabled());
        Check(*area, Page::IDC_USE_THRESHOLD, true);
        EXPECT_TRUE(area->GetDlgItem(Page::IDC_THRESHOLD)->isEnabled());
        Type(*area, Page::IDC_THRESHOLD, "45");
        // The box is checked before the times are typed, as the two time fields take part only
        // while the window is in use.
        Check(*area, Page::IDC_USE_TIME_WINDOW, true);
        Type(*area, Page::IDC_START_TIME, TimeText(c.start));
        Type(*area, Page::IDC_END_TIME, TimeText(c.end));
        EXPECT_TRUE(CloseAnswering(IDYES)) << c.start;

        auto reloaded = Reloaded();
        const auto* saved = Set<CAreaUnderCurveAnalysisParameters>(*reloaded, CAreaUnderCurveAnalysisParameters::kTypeCode);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->UseBaseTemperature, 1);
        EXPECT_DOUBLE_EQ(saved->BaseTemperature, 45);
        EXPECT_EQ(saved->UseTimeLimits, 1);
        EXPECT_EQ(saved->GetStartTime().GetMilliseconds(), c.start);
        EXPECT_EQ(saved->GetEndTime().GetMilliseconds(), c.end);
        sheet.RemovePage(page.get());
    }

    // Unchecking the window clears the flag and keeps the stored times.
    auto* area = Open<CPPageProcessAnalysisAreaUnderCurveDlg>("Area under curve");
    ASSERT_NE(area, nullptr);
    // The file now holds the window from the last pass, so 90000 is the value expected for both
    // times below.
    Check(*area, CPPageProcessAnalysisAreaUnderCurveDlg::IDC_USE_TIME_WINDOW, false);
    EXPECT_FALSE(area->GetDlgItem(CPPageProcessAnalysisAreaUnderCurveDlg::IDC_START_TIME)->isEnabled());
    EXPECT_TRUE(CloseAnswering(IDYES));
    auto reloaded = Reloaded();
    const auto* saved = Set<CAreaUnderCurveAnalysisParameters>(*reloaded, CAreaUnderCurveAnalysisParameters::kTypeCode);
    EXPECT_EQ(saved->UseTimeLimits, 0);
    EXPECT_EQ(saved->GetStartTime().GetMilliseconds(), 90000);
    EXPECT_EQ(saved->GetEndTime().GetMilliseconds(), 90000);
}

TEST_F(AnalysisPagesTest, AnUnchangedTimeWindowOverARunWhoseProbesStartLateIsKept)
{
    // The window is kept in run time, as the graph shows it: saving the
    // page again must not move it by the probes' first sample.
    CVekfile run;
    // The probe's samples do not begin at time zero. If the page converted between run time and
    // time since the first sample in one direction only, the stored window would shift.
    auto* probe = new CProbeResult(1);
    const std::vector<double> values(200, 25.0);
    probe->AppendSegment(values.data(), CMilliseconds(1000), CMilliseconds(5000), static_cast<int>(values.size()));
    run.AddProbeResult(probe);
    CAreaUnderCurveAnalysisParameters parameters;
    parameters.UseTimeLimits = 1;
    parameters.SetStartTime(CMilliseconds(30000));
    parameters.SetEndTime(CMilliseconds(150000));
    // The page is built directly on the parameters and the run, without the sheet or a file, so
    // UpdateData writes straight into the local set.
    CPPageProcessAnalysisAreaUnderCurveDlg area(nullptr, &parameters, &run, nullptr, 1);
    area.EnsureInitialised();
    area.SetEditable(TRUE);
    // OnShowPage fills the fields from the parameters and UpdateData(TRUE) reads them back. The
    // second round starts from what the first one stored, so an offset that adds up from save to
    // save would show as well.
    for (int save = 0; save < 2; ++save) {
        area.OnShowPage();
        ASSERT_TRUE(area.UpdateData(TRUE));
        EXPECT_EQ(parameters.GetStartTime().GetMilliseconds(), 30000);
        EXPECT_EQ(parameters.GetEndTime().GetMilliseconds(), 150000);
    }
}

TEST_F(AnalysisPagesTest, TheCookValueSavesItsOneSetAgainstTheFixedAlarms)
{
    {
        // A file whose cook value was left on its conditional list and a
        // later set.
        CProcessFile edited;
        // The state is written to the file before Open, so the page meets it as it would meet a
        // file saved earlier.
        ASSERT_TRUE(LoadProcessFile(&edited, path, 0, 0));
        auto* cook = Set<CF0AnalysisParameters>(edited, CF0AnalysisParameters::kCookValueTypeCode);
        cook->SetAlarmsPerSet(1);
        cook->SetSelectedSet(3);
        ASSERT_TRUE(SaveProcessFile(&edited, path));
    }
    auto* cook = Open<CPPageProcessAnalysisCookDlg>("Cook value");
    ASSERT_NE(cook, nullptr);
    // The file asks for alarms per set, yet the grid has to come up in its extended mode.
    EXPECT_EQ(cook->GetGrid()->m_bExtendedMode, 1);
    // The name field holds 50 characters at most.
    Type(*cook, CPPageProcessAnalysisCookDlg::IDC_NAME, CString('n', 51));
    EXPECT_EQ(cook->GetDlgItemText(CPPageProcessAnalysisCookDlg::IDC_NAME), CString('n', 50));
    Type(*cook, CPPageProcessAnalysisCookDlg::IDC_NAME, "Steam");
    Type(*cook, CPPageProcessAnalysisCookDlg::IDC_REFERENCE, "72.5");
    Type(*cook, CPPageProcessAnalysisCookDlg::IDC_Z_VALUE, "8.25");
    EXPECT_TRUE(CloseAnswering(IDYES));
    auto reloaded = Reloaded();
    const auto* saved = Set<CF0AnalysisParameters>(*reloaded, CF0AnalysisParameters::kCookValueTypeCode);
    ASSERT_NE(saved, nullptr);
    // The edits land in set 0, although the file was left with set 3 selected.
    EXPECT_EQ(saved->GetLethalityName(0), CString("Steam"));
    EXPECT_DOUBLE_EQ(saved->GetReferenceTemperature(0).GetCelsius(), 72.5);
    EXPECT_DOUBLE_EQ(saved->GetZValue(0).GetCelsius(), 8.25);
    // Saving also replaces the stored selection of 3 and the alarms-per-set flag of 1 by 0.
    EXPECT_EQ(saved->GetSelectedSet(), 0);
    EXPECT_EQ(saved->GetAlarmsPerSet(), 0);
}

TEST_F(AnalysisPagesTest, RefusedValuesKeepThePageAndTheFileUnchanged)
{
    using Area = CPPageProcessAnalysisAreaUnderCurveDlg;
    using Cook = CPPageProcessAnalysisCookDlg;
    // The name serves the failure output only, while the title chooses the page. A null message
    // means that one message must appear but its text is not compared.
    struct SRefusedCase
    {
        const char* name;
        const char* title;
        std::function<void(CDialog&)> edit;
        const char* message = nullptr;
    };
    const SRefusedCase cases[] = {
        {"threshold above the product limit", "HWI",
         [](CDialog& p) { Type(p, CPPageProcessAnalysisHWIDlg::IDC_TEMPERATURE, "2500"); }},
        {"base temperature not a number", "Area under curve",
         [](CDialog& p) {
             // The box comes first, because the base temperature field is disabled while it is
             // unchecked.
             Check(p, Area::IDC_USE_THRESHOLD, true);
             Type(p, Area::IDC_THRESHOLD, "warm");
         }},
        {"window ends before it starts", "Area under curve",
         [this](CDialog& p) {
             // A valid base temperature is entered first, so that the reversed window is the only
             // thing left to refuse.
             Check(p, Area::IDC_USE_THRESHOLD, true);
             Type(p, Area::IDC_THRESHOLD, "45");
             Check(p, Area::IDC_USE_TIME_WINDOW, true);
             // The start at 120000 ms lies a minute after the end at 60000 ms. TimeText needs the
             // fixture's formatter, hence the captured this.
             Type(p, Area::IDC_START_TIME, TimeText(120000));
             Type(p, Area::IDC_END_TIME, TimeText(60000));
         },
         "End before start"},
        {"reference below -200", "Cook value", [](CDialog& p) { Type(p, Cook::IDC_REFERENCE, "-201"); }},
        {"z value below 0.1", "Cook value", [](CDialog& p) { Type(p, Cook::IDC_Z_VALUE, "0.05"); }},
    };
    for (const SRefusedCase& c : cases) {
        messages.clear();
        Open<CPPageProcessAnalysisDlg>(c.title);
        CPPageProcessAnalysisDlg* shown = page->GetCurrentPage();
        ASSERT_NE(shown, nullptr) << c.name;
        c.edit(*shown);
        // The user answers yes, but the page's check comes first: the sheet stays open, and the
        // single message is the refusal and not the save question.
        EXPECT_FALSE(CloseAnswering(IDYES)) << c.name;
        ASSERT_EQ(messages.size(), 1u) << c.name;
        if (c.message != nullptr) {
            EXPECT_EQ(messages[0], c.message);
        }
        // Any answer left in the queue would otherwise be taken for a question in the next case.
        answers.clear();
        EXPECT_EQ(FileBytes(path), stored) << c.name;
        sheet.RemovePage(page.get());
    }
}

TEST_F(AnalysisPagesTest, ALockedFileOrANoLeavesTheStoredBytes)
{
    // The unlocked pass has to come first, since the locked one saves a password into the file
    // that stays there for the rest of the test.
    for (const bool locked : {false, true}) {
        if (locked) {
            CProcessFile protectedFile;
            ASSERT_TRUE(LoadProcessFile(&protectedFile, path, 0, 0));
            protectedFile.SetPassword("secret");
            ASSERT_TRUE(SaveProcessFile(&protectedFile, path));
            // The save with the password is the test's own doing, so the bytes to compare with are
            // taken again after it.
            stored = FileBytes(path);
        }
        for (const char* title : {"HWI", "Area under curve", "Cook value"}) {
            messages.clear();
            Open<CPPageProcessAnalysisDlg>(title);
            CPPageProcessAnalysisDlg* shown = page->GetCurrentPage();
            ASSERT_NE(shown, nullptr) << title;
            EXPECT_EQ(shown->IsEditable() != FALSE, !locked) << title;
            for (QLineEdit* edit : shown->findChildren<QLineEdit*>()) {
                if (locked) {
                    EXPECT_FALSE(edit->isEnabled()) << title;
                }
                // setText reaches disabled fields as well, so in the locked pass this shows that
                // changed text alone does not get into the file.
                edit->setText(edit->text() + "0");
            }
            // A locked file closes without a question; the "No" keeps the file.
            EXPECT_TRUE(CloseAnswering(IDNO)) << title;
            EXPECT_EQ(messages.size(), locked ? 0u : 1u) << title;
            // A locked file closes without using up its answer, which would otherwise wait for the
            // next page.
            answers.clear();
            EXPECT_EQ(FileBytes(path), stored) << title;
            sheet.RemovePage(page.get());
        }
    }
}

} // namespace

} // namespace process_analysis_pages_test

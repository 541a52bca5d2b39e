// The process sheet's overview and oven pages: what the overview's summary
// says about the recipe, the password lock, the checks of the file dialogs,
// saving, clearing and the closing questions; the oven page's types, kiln
// limits, zone table and its saving of an oven file by itself.
#include "grid/grid.h"
#include "grid/tests/grid_typing.h"
#include "kalvix/controls/ui/hover_control.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/units/tests/scoped_regional_settings.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/graph/ui/editors/g_oven_editor.h"
#include "kalvix/graph/ui/editors/g_oven_preview.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/solar_recipe.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/prediction/tests/oven_fixture.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "kalvix/prediction/board/pcb.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/setup/ui/product/process_product_page.h"
#include "kalvix/graph/ui/plugins/mimic_edit_plugin.h"
#include "kalvix/setup/ui/oven/oven_mimics_panel.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard.h"
#include "kalvix/setup/ui/oven/oven_zone_table.h"
#include "kalvix/setup/ui/recipe/recipe_zone_pages.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/setup/ui/process_mimics_page.h"
#include "kalvix/setup/ui/process_oven_page.h"
#include "kalvix/setup/ui/process_overview_page.h"
#include "kalvix/setup/ui/process_sheet_runner.h"
#include "kalvix/setup/ui/product/product_setup_wizard.h"
#include "kalvix/setup/ui/tests/english_texts.h"
#include "kalvix/setup/ui/tests/sheet_page_test_support.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/gdi_objects.h"
#include "platform/chart/graph.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/wait_for_events.h"
#include "platform/ui/tests/test_app.h"
#include "platform/ui/tests/file_chooser_answers.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace process_sheet_pages_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// The tests compare messages and grid cells with these texts word for word, so a text changed here
// needs its expectations changed too. The entries with %d or %s are patterns: 364 with the number
// 1 gives "Zone 1", and 24382 with the text of 33124 gives the "[min]" behind a kiln's push time.
CStringTable::Texts SheetTexts()
{
    return {{1351, "save process?"}, {1356, "save oven?"}, {806, "no name"}, {174, "oven not conveyor"},
            {236, "process not conveyor"}, {42826, "no recipe"}, {508, "no zones"}, {542, "misfit"},
            {506, "no inside zones"}, {364, "Zone %d"}, {1105, "Entry"}, {1106, "Exit"}, {802, ".pro"},
            {2152, "characterised"}, {251, "all timed"}, {269, "Time"}, {527, "Line speed"},
            {24379, "No line speed"}, {1487, "Mixed"}, {538, "(%s)"}, {24382, "[%s]"}, {33124, "min"},
            {178, "wrong product"}};
}

// A left click in the middle of a window: pressed and let go.
void ClickCentre(QWidget* window)
{
    // sendEvent delivers synchronously, so whatever the window does directly in its mouse
    // handlers, a dialog included, is over when this returns. The events stay owned by this
    // function.
    const QPointF at(window->width() / 2.0, window->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
    // A release names the left button as its cause but lists no button as still held, which is how
    // Qt reports the end of a click. A handler that looks at buttons() would otherwise see a drag
    // going on.
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &release);
}

// An oven with `inside` zones of 1000 mm between its entry and exit.
std::unique_ptr<COven> MakeOven(int type, int inside)
{
    // Zone 0 is the entry, zones 1 to `inside` lie within the oven and the last one is the exit.
    // MakeOven(0, 3) therefore holds five zones, of which GetZoneCount(0, 1) counts three. With
    // `inside` 0 only the entry and the exit are left.
    auto oven = std::make_unique<COven>();
    oven->SetOvenTypeCode(type);
    CZone outside;
    outside.SetInsideOven(0);
    oven->AddZone(outside);
    for (int i = 0; i < inside; ++i) {
        CZone zone;
        zone.SetLength(CMillimeters(1000, kLengthMillimeters));
        oven->AddZone(zone);
    }
    oven->AddZone(outside);
    // The zones are added with lengths only. Their start positions are worked out here, after the
    // last zone is in, because tests read GetStartPosition straight from the oven.
    oven->RecalculateZonePositions();
    return oven;
}

// A process file with that oven, a recipe fitted to it and a product.
std::unique_ptr<CProcessFile> MakeFile(int type, int inside)
{
    // The recipe is fitted while the oven is still held here, since release() empties the pointer
    // in the next step. Recipe and oven thus agree in their zones, and a test that wants a misfit
    // has to change one of them afterwards.
    auto file = std::make_unique<CProcessFile>();
    std::unique_ptr<COven> oven = MakeOven(type, inside);
    auto* recipe = new CRecipe;
    recipe->AdaptToOven(*oven);
    // The unique_ptr gives the oven up, so the file has to take it over; the recipe and the
    // product are handed on as bare pointers in the same way. Tests reach all three through the
    // file from then on.
    file->SetOven(oven.release(), 1);
    file->SetRecipe(recipe, 1);
    file->SetProduct(new CProduct);
    file->SetOwnsProduct(1);
    return file;
}

// Puts single pages on a sheet and drives them by calling their handlers directly, without running
// the sheet's own loop. A test keeps the file and the sheet itself and owns the returned page. The
// sheet gets plain pointers to file and page, so they must stay alive while it is being used.
class ProcessSheetPagesTest : public CSheetPageTest
{
protected:
    ProcessSheetPagesTest() : CSheetPageTest(SheetTexts()) {}

    // A sheet over the file in a mode, with the overview page shown.
    std::unique_ptr<CPPageProcessOverviewDlg> Overview(CPSheetProcess& sheet, CProcessFile& file, int mode)
    {
        // File and modes are on the sheet before the page is constructed, and the page is
        // activated only after it was added. Keep that order: a page built first would be
        // constructed against a sheet that has no file and not yet the mode asked for.
        sheet.SetProcessFile(&file);
        // The edit mode and the run flag below are both derived from the one mode argument, so
        // sheet and page cannot disagree on whether a run or a process file is being edited.
        sheet.SetEditMode(mode == CPPageProcessOverviewDlg::kModeRun ? CPSheetProcess::kModeRun
                                                                     : CPSheetProcess::kModeProcessFile);
        sheet.SetRunMode(mode == CPPageProcessOverviewDlg::kModeRun ? 1 : 0);
        auto page = std::make_unique<CPPageProcessOverviewDlg>(&sheet, mode);
        sheet.AddPage(page.get());
        page->resize(600, 500);
        page->OnSetActive();
        return page;
    }
    // With `standalone` set the sheet edits an oven by itself instead of a process file, and the
    // page is told so by the same value. `characterised` marks an oven whose file must not be
    // written over.
    std::unique_ptr<CPPageProcessOvenDlg> OvenPage(CPSheetProcess& sheet, CProcessFile& file, int standalone,
                                                   int characterised = 0)
    {
        sheet.SetProcessFile(&file);
        sheet.SetEditMode(standalone ? CPSheetProcess::kModeOven : CPSheetProcess::kModeProcessFile);
        auto page = std::make_unique<CPPageProcessOvenDlg>(&sheet, standalone, standalone, characterised, 0);
        sheet.AddPage(page.get());
        page->resize(600, 500);
        // Activation is called by hand, as the sheet would do on a page change. It can already
        // alter the file: an oven type the installation does not offer is replaced by the time
        // this returns.
        page->OnSetActive();
        return page;
    }
    // The page must really be a CPropertyPage and must have the control, as neither the cast nor
    // the pointer is checked. Qt reports a control as disabled also when one of its parents is, so
    // false does not prove that the control itself was switched off.
    static bool Enabled(QWidget* page, int id) { return static_cast<CPropertyPage*>(page)->GetDlgItem(id)->isEnabled(); }
    // Replaces the whole text of a line edit. setText emits textChanged but not textEdited, and
    // the oven gets the value only when the page reads its controls, for instance in
    // UpdateData(TRUE) or in the closing question.
    static void Type(CPropertyPage& page, int id, const char* text)
    {
        qobject_cast<QLineEdit*>(page.GetDlgItem(id))->setText(QString::fromLatin1(text));
    }
    // The text and colours of a summary cell.
    static CGXStyle Style(CGXGrid* grid, ROWCOL row, ROWCOL col)
    {
        // The composed style is what the cell is drawn with, the cell's own settings merged over
        // those it inherits. Asking for the cell's own style alone could miss a colour set for a
        // row or for the whole table.
        CGXStyle style;
        grid->ComposeStyleRowCol(row, col, &style);
        return style;
    }
};

// --- closing questions ---

TEST_F(ProcessSheetPagesTest, RunModeCancelAsksNothingEvenAfterChanges)
{
    auto file = MakeFile(0, 3);
    CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
    auto page = Overview(sheet, *file, CPPageProcessOverviewDlg::kModeRun);
    // Both signs of a change are given, altered data in the oven and the sheet's modified flag.
    // Neither may bring up the question in run mode.
    file->GetOven()->SetManufacturer("changed");
    sheet.SetModified(1);
    EXPECT_TRUE(page->OnQueryCancel());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ProcessSheetPagesTest, ChangedProcessFileAsksAndCancelKeepsTheSheet)
{
    // The file gets a path at the start because the later Yes has to save without asking for a
    // name. A file without one would only bring the "no name" message on saving.
    auto file = MakeFile(0, 3);
    file->SetProcessName(Path("line.pro"));
    CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
    auto page = Overview(sheet, *file, CPPageProcessOverviewDlg::kModeProcessFile);
    // Unchanged: closes without a word.
    EXPECT_TRUE(page->OnQueryCancel());
    EXPECT_TRUE(messages.empty());
    // The oven is altered directly and SetModified is not called, so the page has to find the
    // change from the file's data and not from the sheet's flag.
    file->GetOven()->SetManufacturer("changed");
    // The answer is laid ready before the call, because the question is asked and answered inside
    // OnQueryCancel. Cancel makes it return false, which keeps the sheet open.
    answers = {IDCANCEL};
    EXPECT_FALSE(page->OnQueryCancel());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "save process?");
    // Yes saves it under its name and lets the sheet close.
    answers = {IDYES};
    // The result is read back from the disk into a fresh object. Looking at the file in memory
    // would prove nothing, since the change is in there whether or not it was saved.
    EXPECT_TRUE(page->OnQueryCancel());
    CProcessFile saved;
    ASSERT_TRUE(LoadProcessFile(&saved, Path("line.pro"), 0, 0));
    EXPECT_EQ(saved.GetOven()->GetManufacturer(), CString("changed"));
}

// A standalone oven has its own question, "save oven?". The text is only typed into the field and
// not written to the oven by the test, so the closing check has to take the controls into account.
// No closes the sheet as well.
TEST_F(ProcessSheetPagesTest, UnchangedStandaloneOvenClosesSilentlyAndAChangedOneAsks)
{
    auto file = MakeFile(0, 2);
    CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_OVEN);
    auto page = OvenPage(sheet, *file, 1);
    EXPECT_TRUE(page->OnQueryCancel());
    EXPECT_TRUE(messages.empty());
    Type(*page, CPPageProcessOvenDlg::IDC_MANUFACTURER, "typed");
    answers = {IDNO};
    EXPECT_TRUE(page->OnQueryCancel());
    EXPECT_EQ(messages, std::vector<std::string>{"save oven?"});
}

// --- the overview's summary ---

TEST_F(ProcessSheetPagesTest, SummaryTellsOfAMissingRecipeNoZonesAndAMisfit)
{
    CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
    auto file = MakeFile(0, 3);
    file->SetRecipe(nullptr, 1);
    auto page = Overview(sheet, *file, CPPageProcessOverviewDlg::kModeRun);
    // isHidden tells whether the control itself was hidden, which works on a page that is not on
    // the screen. isVisible would also require every parent to be shown.
    EXPECT_TRUE(page->GetSummaryGrid()->isHidden());
    EXPECT_FALSE(page->GetDlgItem(CPPageProcessOverviewDlg::IDC_NO_RECIPE)->isHidden());

    // A recipe of no inside zones: one grey row over both columns.
    auto* empty = new CRecipe;
    // The oven made here lives until the end of this statement, which is long enough for
    // AdaptToOven to read it. Keeping a pointer to it any longer would leave the pointer dangling.
    empty->AdaptToOven(*MakeOven(0, 0));
    file->SetRecipe(empty, 1);
    *file->GetOven() = *MakeOven(0, 0);
    // Recipe and oven were exchanged behind the page's back, the oven by assigning into the
    // existing object. The page shows the new state only after this refresh.
    page->RefreshAll();
    CGXGrid* grid = page->GetSummaryGrid();
    EXPECT_FALSE(grid->isHidden());
    // Row 1 is the speed row, so the note about the missing zones is row 2. It must be a covered
    // cell to run over both columns.
    ASSERT_EQ(grid->GetRowCount(), 2u);
    EXPECT_EQ(grid->GetValueRowCol(2, 0), CString("no zones"));
    EXPECT_EQ(Style(grid, 2, 0).GetInterior().GetColor(), CPPageProcessOverviewDlg::kNoteRowColour);
    CGXRange covered;
    EXPECT_TRUE(grid->GetCoveredCellsRowCol(2, 0, covered));

    // The recipe of three zones in a two-zone oven: the red note below.
    auto* three = new CRecipe;
    // The recipe is fitted to three inside zones while the oven below gets two, which is the
    // misfit. Its zone settings become 100/105, 200/205 and 300/305 degrees, so that highest and
    // lowest value each occur once.
    three->AdaptToOven(*MakeOven(0, 3));
    for (int zone = 1; zone <= 3; ++zone)
        three->GetOvenSettings().SetZoneTemperatures(zone, CDegreesC(100.0 * zone, kUnitCelsius), CDegreesC(100.0 * zone + 5, kUnitCelsius));
    file->SetRecipe(three, 1);
    *file->GetOven() = *MakeOven(0, 2);
    page->RefreshAll();
    const ROWCOL rows = grid->GetRowCount();
    // The five rows are the speed, the highest temperature (305, from zone 3), the lowest (100,
    // from zone 1), the recipe's own zone count (3, not the oven's 2) and the misfit note at the
    // end.
    ASSERT_EQ(rows, 5u);
    EXPECT_NE(grid->GetValueRowCol(2, 1).Find("305"), -1);
    EXPECT_NE(grid->GetValueRowCol(3, 1).Find("100"), -1);
    EXPECT_EQ(grid->GetValueRowCol(4, 1), CString("3"));
    EXPECT_EQ(grid->GetValueRowCol(rows, 0), CString("misfit"));
    EXPECT_EQ(Style(grid, rows, 0).GetTextColor(), CPPageProcessOverviewDlg::kWarningColour);

    // Without a list of widths for the language the columns keep their own,
    // and every label and value shows whole.
    const QFontMetrics metrics(grid->font());
    // The loop stops before the last row, because the misfit note lies across both columns and may
    // be wider than either of them.
    for (ROWCOL row = 1; row < rows; ++row)
        for (ROWCOL column = 0; column <= 1; ++column) {
            const QString text = QString::fromLatin1(grid->GetValueRowCol(row, column).GetString());
            // The class-qualified call reads the width of the grid core itself and goes past any
            // override of GetColWidth. The 4 pixels leave room at the cell's edges, so a text that
            // only just fits counts as too wide.
            EXPECT_LT(metrics.horizontalAdvance(text) + 4, grid->CGXGridCore::GetColWidth(column)) << text.toStdString();
        }
}

// The wizards are started from three picture links on a white panel: the
// oven link at its top, the product link as far from its bottom, the
// recipe link half way between, each with its text below its picture; a
// locked file shows them disabled.
TEST_F(ProcessSheetPagesTest, TheWizardLinksStandOnTheirPanel)
{
    auto file = MakeFile(0, 2);
    CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
    auto page = Overview(sheet, *file, CPPageProcessOverviewDlg::kModeRun);
    QWidget* panel = page->GetDlgItem(CPPageProcessOverviewDlg::IDC_LINK_PANEL);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(Qt::white));
    // The cast yields null when the control is missing or of another class. The three results are
    // therefore asserted together before any geometry is read.
    auto link = [&](int id) { return qobject_cast<CHoverControl*>(page->GetDlgItem(id)); };
    CHoverControl* oven = link(CPPageProcessOverviewDlg::IDC_OVEN_WIZARD);
    CHoverControl* recipe = link(CPPageProcessOverviewDlg::IDC_RECIPE_WIZARD);
    CHoverControl* product = link(CPPageProcessOverviewDlg::IDC_PRODUCT_WIZARD);
    ASSERT_TRUE(oven && recipe && product);
    // One margin serves for all sides: the space left and right of a centred link is also its
    // distance from the top, and for the product link from the bottom. A panel 120 wide with links
    // 100 wide gives 10.
    const int margin = (panel->width() - oven->width()) / 2;
    EXPECT_EQ(oven->parentWidget(), panel);
    EXPECT_EQ(oven->geometry().topLeft(), QPoint(margin, margin));
    EXPECT_EQ(product->geometry().left(), margin);
    // QRect::bottom() is top plus height minus one, so 1 is added to get the first free pixel row
    // below a link. The two gaps compared next need the same correction.
    EXPECT_EQ(product->geometry().bottom() + 1, panel->height() - margin);
    EXPECT_EQ(recipe->geometry().top() - (oven->geometry().bottom() + 1),
              product->geometry().top() - (recipe->geometry().bottom() + 1));
    for (CHoverControl* each : {oven, recipe, product}) {
        EXPECT_EQ(each->size(), oven->size());
        ASSERT_NE(each->GetPictureButton(), nullptr);
        // The picture above the text.
        EXPECT_EQ(each->GetPictureButton()->geometry().top(), 10);
        EXPECT_EQ(each->GetPictureButton()->GetPictureState(), 0);
    }
    // The link reports its clicks under a command id, which has to equal its control id for the
    // page to tell the three wizards apart.
    EXPECT_EQ(oven->GetCommandId(), CPPageProcessOverviewDlg::IDC_OVEN_WIZARD);

    file->SetPassword("secret");
    // The password was set in the file directly, so the page has to be told to look at the lock
    // again. The pictures then change from state 0 to state 3, the one for a disabled link.
    page->RefreshLockState();
    for (CHoverControl* each : {oven, recipe, product}) {
        EXPECT_FALSE(each->isEnabled());
        EXPECT_EQ(each->GetPictureButton()->GetPictureState(), 3);
    }
}

// The oven's name and its preview carry their captions in the installation's
// wording; coming back to the page puts the cursor into the process name.
TEST_F(ProcessSheetPagesTest, OverviewCaptionsTakeTheIndustryWordingAndTheNameTakesTheFocus)
{
    // For as long as this object lives the program's own English texts take the place of the short
    // ones from SheetTexts. Loaded() is asserted first, since without the texts each caption would
    // fail for the wrong reason.
    const setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    using Page = CPPageProcessOverviewDlg;
    struct SCaptionCase
    {
        int industry;  // -1: none set up
        int family;
        const char* oven;
        const char* preview;
        const char* load;
    };
    const SCaptionCase cases[] = {{-1, kFamilyOven, "Oven:", "Oven layout:", "Load Oven..."},
                                  {2, kFamilyKiln, "Kiln:", "Kiln layout:", "Load Kiln..."},
                                  {3, kFamilyFurnace, "Furnace:", "Furnace layout:", "Load Furnace..."}};
    for (const SCaptionCase& c : cases) {
        // The installation has to be chosen before the page is built, as the wording of the
        // captions depends on it. Each round builds its own file, sheet and page.
        UseInstallation(c.industry, c.family);
        auto file = MakeFile(0, 2);
        CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
        auto page = Overview(sheet, *file, Page::kModeRun);
        auto text = [&](int id) { return qobject_cast<QLabel*>(page->GetDlgItem(id))->text().toStdString(); };
        EXPECT_EQ(text(Page::IDC_OVEN_CAPTION), c.oven) << c.family;
        EXPECT_EQ(text(Page::IDC_PREVIEW_CAPTION), c.preview) << c.family;
        EXPECT_EQ(qobject_cast<QPushButton*>(page->GetDlgItem(Page::IDC_LOAD_OVEN))->text().toStdString(), c.load);
        EXPECT_EQ(text(Page::IDC_NAME_LABEL), "Name:");

        QWidget* name = page->GetDlgItem(Page::IDC_NAME);
        // The focus is moved away first, and the assertion below confirms it. Otherwise the name
        // field might have had the focus all along and OnSetActive would seem to work while doing
        // nothing.
        page->GetDlgItem(Page::IDC_OPEN)->setFocus(Qt::OtherFocusReason);
        ASSERT_NE(page->focusWidget(), name);
        page->OnSetActive();
        // QWidget::focusWidget gives the child that was last given the focus within the page. That
        // works without an active window, whereas hasFocus would need one.
        EXPECT_EQ(page->focusWidget(), name) << c.family;
    }
}

// --- the password lock ---

TEST_F(ProcessSheetPagesTest, PasswordLocksEveryEditingControlUntilEntered)
{
    auto file = MakeFile(0, 3);
    // The password is set before the page exists, so the lock has to hold from the first
    // activation on, with no refresh asked for.
    file->SetPassword("secret");
    CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
    auto page = Overview(sheet, *file, CPPageProcessOverviewDlg::kModeRun);
    // A control through which the process file can be changed or exchanged belongs in this list.
    // The password button is left out on purpose, because it is the way out of the lock and has to
    // stay usable.
    const int editing[] = {CPPageProcessOverviewDlg::IDC_LOAD_OVEN, CPPageProcessOverviewDlg::IDC_LOAD_PRODUCT,
                           CPPageProcessOverviewDlg::IDC_LOAD_RECIPE, CPPageProcessOverviewDlg::IDC_SAVE_AS,
                           CPPageProcessOverviewDlg::IDC_NOTES, CPPageProcessOverviewDlg::IDC_NAME,
                           CPPageProcessOverviewDlg::IDC_OVEN_WIZARD, CPPageProcessOverviewDlg::IDC_RECIPE_WIZARD,
                           CPPageProcessOverviewDlg::IDC_PRODUCT_WIZARD, CPPageProcessOverviewDlg::IDC_OPEN,
                           CPPageProcessOverviewDlg::IDC_NEW};
    auto allEnabled = [&](bool expected) {
        for (int id : editing)
            EXPECT_EQ(Enabled(page.get(), id), expected) << id;
    };
    allEnabled(false);
    EXPECT_TRUE(Enabled(page.get(), CPPageProcessOverviewDlg::IDC_PASSWORD));
    EXPECT_FALSE(page->GetDlgItem(CPPageProcessOverviewDlg::IDC_LOCK)->isHidden());

    // A wrong entry keeps it locked, the right one opens it.
    page->m_passwords.enter = [&](const CString& expected) { return file->CheckPassword("wrong") != 0 && !expected.IsEmpty(); };
    page->OnPassword();
    allEnabled(false);
    page->m_passwords.enter = [&](const CString&) { return file->CheckPassword("secret") != 0; };
    page->OnPassword();
    allEnabled(true);

    // A new password locks it again.
    page->m_passwords.choose = [](bool hasPassword, CString& password) {
        EXPECT_TRUE(hasPassword);
        password = "other";
        return true;
    };
    page->OnPassword();
    allEnabled(false);
    EXPECT_TRUE(file->CheckPassword("other"));
}

// --- file dialogs, saving and clearing ---

// Row 1 of the summary says how the product goes through the oven, by the
// recipe's type.
TEST_F(ProcessSheetPagesTest, TheFirstSummaryRowFollowsTheRecipeType)
{
    struct SRowCase
    {
        const char* what;
        int ovenType;
        // A function and not a finished recipe, because the process file takes over the recipe it
        // is given. Each call makes a new one, so a row of the table can be used more than once.
        std::function<CRecipe*()> recipe;
        std::string label;
        std::string value;
    };
    // Returns the recipe it was given, so that creating and fitting fit into one expression.
    // Fitting comes before the speeds are set, as the speeds belong to a recipe that already has
    // its zones.
    const auto fitted = [](int ovenType, CRecipe* recipe) {
        recipe->AdaptToOven(*MakeOven(ovenType, 2));
        return recipe;
    };
    // The label follows the kind of oven and recipe: type 2 gives "Time", the others "Line speed".
    // The expected texts for speed and time are made with the same formatter as the page's, so
    // these rows hold in whatever units it is set to.
    const SRowCase cases[] = {
        {"one speed", 0,
         [&] {
             CRecipe* r = fitted(0, new CRecipe);
             r->GetLineSpeed().SetFirstSpeed(0.02);
             return r;
         },
         "Line speed", formatter.FormatSpeed(0.02) + " (" + formatter.GetSpeedUnitText() + ")"},
        {"a speed per zone", 0,
         [&] {
             CRecipe* r = fitted(0, new CRecipe);
             r->GetLineSpeed().Initialise(1, 2);
             return r;
         },
         "Line speed", "Mixed"},
        {"a process time", 2,
         [&] {
             CRecipe* r = fitted(2, new CRecipe);
             r->SetIndexTime(CMilliseconds(90000));
             return r;
         },
         "Time", formatter.FormatTime(90000) + "(" + TimeUnitLabel(formatter) + ")"},
        {"a batch oven", 1, [&] { return fitted(1, new CRecipe); }, "Line speed", "No line speed"},
        {"a kiln's push time", 4,
         [&] {
             // The variable keeps the derived type, because the two kiln calls below are not
             // available through the CRecipe pointer that `fitted` returns. The interval of 2.5
             // shows with two decimals, as 2.50.
             auto* kiln = new CKilnRecipe;
             fitted(4, kiln);
             kiln->ResetKilnSpeeds();
             kiln->SetPushInterval(0, 2.5, 1);
             return kiln;
         },
         "Line speed", "2.50[min]"},
    };
    for (const SRowCase& c : cases) {
        CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
        auto file = MakeFile(c.ovenType, 2);
        // The kiln oven is given a scale and a count within the ranges the oven page accepts, 1 to
        // 500 and up to 20.
        if (c.ovenType == 4) {
            file->GetOven()->SetScale(1);
            file->GetOven()->SetCount(10);
        }
        file->SetRecipe(c.recipe(), 1);
        auto page = Overview(sheet, *file, CPPageProcessOverviewDlg::kModeRun);
        CGXGrid* grid = page->GetSummaryGrid();
        ASSERT_GE(grid->GetRowCount(), 1u) << c.what;
        EXPECT_EQ(std::string(grid->GetValueRowCol(1, 0).GetString()), c.label) << c.what;
        EXPECT_EQ(std::string(grid->GetValueRowCol(1, 1).GetString()), c.value) << c.what;
    }

    // Under a comma-decimal desktop the kiln's push time carries the comma.
    formatter.LoadLocaleSettings(CLocaleSettings::Germany());
    CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
    auto file = MakeFile(4, 2);
    file->GetOven()->SetScale(1);
    file->GetOven()->SetCount(10);
    // This takes the last row of the table, so the kiln case has to stay the last one. Calling
    // recipe() again makes a second recipe; the first one went to the file of the loop above.
    file->SetRecipe(cases[std::size(cases) - 1].recipe(), 1);
    auto page = Overview(sheet, *file, CPPageProcessOverviewDlg::kModeRun);
    EXPECT_EQ(std::string(page->GetSummaryGrid()->GetValueRowCol(1, 1).GetString()), "2,50[min]");
}

// The overview's oven preview draws the oven's zones; a click on it shows
// the oven enlarged, the preview marked while it is open.
TEST_F(ProcessSheetPagesTest, AClickOnTheOvenPreviewShowsItEnlarged)
{
    auto file = MakeFile(0, 2);
    CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
    auto page = Overview(sheet, *file, CPPageProcessOverviewDlg::kModeRun);
    CGOvenPreview* preview = page->GetOvenPreview();
    ASSERT_NE(preview, nullptr);
    // The preview draws the oven's zones, not an empty chart.
    EXPECT_TRUE(preview->IsCreated());
    EXPECT_FALSE(preview->isHidden());
    // Only zones inside the oven carry a label. Here that makes two, although the oven holds four
    // zones with its entry and exit.
    EXPECT_EQ(preview->GetZoneLabels().size(), static_cast<std::size_t>(file->GetOven()->GetZoneCount(0, 1)));
    EXPECT_GE(preview->GetZoneLineSeries(), 0);
    int opened = 0;
    BOOL markedWhileOpen = FALSE;
    // Stands in for the loop of a modal dialog while this object lives: the dialog is passed to
    // the function, and the number returned is the dialog's result. Without it the click below
    // would wait for a user. The cast is needed because any dialog may arrive here.
    kalvix::ui::CScopedModalLoopHandler enlarged([&](QDialog& dialog) {
        auto* large = dynamic_cast<CLargePreviewerDlg*>(&dialog);
        if (large != nullptr) {
            ++opened;
            EXPECT_EQ(large->GetContent(), CLargePreviewerDlg::kOvenPreview);
            // The mark has to be read in here, while the enlarged preview counts as open. After
            // the click it is gone again, which the last expectation checks.
            markedWhileOpen = page->GetOvenPreview()->GetSelected();
        }
        return static_cast<int>(IDOK);
    });
    ClickCentre(preview);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(markedWhileOpen);
    EXPECT_FALSE(page->GetOvenPreview()->GetSelected());
}

// The overview shows the product's probes; a click shows them enlarged, a
// process file without product shows none.
TEST_F(ProcessSheetPagesTest, TheProductsProbesAreShownAndEnlargedOnAClick)
{
    auto file = MakeFile(0, 2);
    // The probe count is set before the page is built, so the view has to show the four probes
    // from its first activation.
    file->GetProduct()->SetProbeCount(4, 1);
    CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
    auto page = Overview(sheet, *file, CPPageProcessOverviewDlg::kModeRun);
    CProbeMapEditor* view = page->GetProductView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isHidden());
    EXPECT_EQ(view->GetProbeCount(), 4);
    int opened = 0;
    kalvix::ui::CScopedModalLoopHandler enlarged([&](QDialog& dialog) {
        if (auto* large = dynamic_cast<CLargePreviewerDlg*>(&dialog)) {
            ++opened;
            EXPECT_EQ(large->GetContent(), CLargePreviewerDlg::kProbeMap);
            EXPECT_EQ(large->GetProduct(), file->GetProduct());
        }
        return static_cast<int>(IDOK);
    });
    ClickCentre(view);
    EXPECT_EQ(opened, 1);

    // The product leaves the file without the page noticing, so the product area is refreshed by
    // hand. The view is hidden and not destroyed, which is why `view` can still be asked
    // afterwards.
    file->SetProduct(nullptr);
    page->RefreshProductArea();
    EXPECT_TRUE(view->isHidden());
}

// The product is shown in the view that suits it: a board with its node
// model on its board, a food or kiln rack laid out in 3-D as a rack, any
// other as its probe map; a click enlarges that same view.
TEST_F(ProcessSheetPagesTest, TheProductIsShownInItsOwnViewAndEnlargedAsShown)
{
    enum EProduct { kImportedBoard, kBoardWithoutModel, kRack };
    struct SViewCase
    {
        const char* name;
        int family;
        EProduct product;
        int layered;
        int form;
        CPPageProcessOverviewDlg::EProductView view;
        CLargePreviewerDlg::EContent enlarged;
    };
    // The last four fields are the product's 3-D flag, its object kind, the view expected on the
    // page and the content expected in the enlargement. A food rack is shown in 3-D with flag 1
    // and kind 0 but not with kind 3, while a kiln needs kind 4; with flag 0 the food rack falls
    // back to the probe map.
    const SViewCase cases[] = {
        {"board", kFamilyReflow, kImportedBoard, 0, 0, CPPageProcessOverviewDlg::kBoardView,
         CLargePreviewerDlg::kPcbWindow},
        {"board, node model off", kFamilyReflow, kBoardWithoutModel, 0, 0, CPPageProcessOverviewDlg::kProbeMapView,
         CLargePreviewerDlg::kProbeMap},
        {"food rack", kFamilyFood, kRack, 1, 0, CPPageProcessOverviewDlg::k3DView, CLargePreviewerDlg::k3DProbeWindow},
        {"food rack laid flat", kFamilyFood, kRack, 1, 3, CPPageProcessOverviewDlg::kProbeMapView,
         CLargePreviewerDlg::kProbeMap},
        {"food rack not in 3-D", kFamilyFood, kRack, 0, 0, CPPageProcessOverviewDlg::kProbeMapView,
         CLargePreviewerDlg::kProbeMap},
        {"stacked kiln", kFamilyKiln, kRack, 1, 4, CPPageProcessOverviewDlg::k3DView,
         CLargePreviewerDlg::k3DProbeWindow},
        {"kiln not stacked", kFamilyKiln, kRack, 1, 0, CPPageProcessOverviewDlg::kProbeMapView,
         CLargePreviewerDlg::kProbeMap},
    };
    for (const SViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The family comes first, because the same rack is shown differently in a food and in a
        // kiln installation.
        UseFamily(c.family);
        auto file = MakeFile(0, 2);
        CProduct* product = nullptr;
        if (c.product == kImportedBoard) {
            // The board is read from a sample file in the source tree. The 3 is the number of
            // probes that the board view is expected to show further down.
            product = oven_fixture::ImportSampleBoard(
                KALVIX_SOURCE_DIR "/kalvix/prediction/tests/data/idf/sample_board.emn", 3);
            ASSERT_NE(product, nullptr);
        } else if (c.product == kBoardWithoutModel) {
            // A board class alone is not enough for the board view. This one has no node model, so
            // it is shown as a probe map like any other product.
            product = new CNodedPcb;
            product->SetProbeCount(2, 1);
        } else {
            product = new CProduct;
            product->SetLength(CMillimeters(600, kLengthMillimeters));
            product->SetWidth(CMillimeters(400, kLengthMillimeters));
            product->SetProbeCount(3, 1);
            product->Set3DModel(c.layered);
            product->Set3DObjectKind(c.form);
        }
        // This replaces the product from MakeFile. The file was set there to own its product, so
        // the new one goes with the file as well and `product` here is only a second pointer to
        // it.
        file->SetProduct(product);
        CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
        auto page = Overview(sheet, *file, CPPageProcessOverviewDlg::kModeRun);
        EXPECT_EQ(page->ChooseProductView(), c.view);
        QWidget* shown = page->GetProductView();
        if (c.view == CPPageProcessOverviewDlg::kBoardView) {
            ASSERT_NE(page->GetBoardView(), nullptr);
            EXPECT_EQ(page->GetBoardView()->GetProduct(), product);
            EXPECT_EQ(page->GetBoardView()->GetShownProbeCount(), 3);
            shown = page->GetBoardView();
        } else if (c.view == CPPageProcessOverviewDlg::k3DView) {
            ASSERT_NE(page->Get3DView(), nullptr);
            EXPECT_EQ(page->Get3DView()->GetModel(), product);
            // The 3-D window has one mode for food racks (0) and one for kiln loads (1), apart
            // from the model it shows.
            EXPECT_EQ(page->Get3DView()->GetMode(), c.family == kFamilyFood ? 0 : 1);
            shown = page->Get3DView();
        }
        // Only the chosen view is on the page.
        for (QWidget* view : {static_cast<QWidget*>(page->GetProductView()),
                              static_cast<QWidget*>(page->GetBoardView()), static_cast<QWidget*>(page->Get3DView())})
            if (view != nullptr) {
                // A view that this page has not needed may be null and is skipped. Among those
                // that exist exactly the expected one may be unhidden, so a view left over from
                // another choice would fail here.
                EXPECT_EQ(view->isHidden(), view != shown);
            }

        // The contents are collected in a list, so that a second dialog, or none at all, fails
        // just as a wrong one does.
        std::vector<CLargePreviewerDlg::EContent> opened;
        kalvix::ui::CScopedModalLoopHandler enlarged([&](QDialog& dialog) {
            if (auto* large = dynamic_cast<CLargePreviewerDlg*>(&dialog)) {
                opened.push_back(large->GetContent());
                EXPECT_EQ(large->GetProduct(), product);
                // The enlargement opened from the overview is for looking only; the product is not
                // to be edited there.
                EXPECT_EQ(large->IsInteractive(), 0);
            }
            return static_cast<int>(IDOK);
        });
        ClickCentre(shown);
        EXPECT_EQ(opened, std::vector<CLargePreviewerDlg::EContent>{c.enlarged});

        // Without a product no view is shown.
        file->SetProduct(nullptr);
        // From here on `product` must not be used, as the file has let go of it. Only the page's
        // views are asked.
        page->RefreshProductArea();
        for (QWidget* view : {static_cast<QWidget*>(page->GetProductView()),
                              static_cast<QWidget*>(page->GetBoardView()), static_cast<QWidget*>(page->Get3DView())})
            if (view != nullptr) {
                EXPECT_TRUE(view->isHidden());
            }
        // The page is declared after the sheet and so is destroyed first at the end of each round.
        // It is taken off before that, so the sheet is not left with a pointer to it.
        sheet.RemovePage(page.get());
    }
}

// The probe map follows the installation: a laminator's module is drawn in
// its four quarters, racks and loads keep their picture's proportions with
// every probe inside it, any other product is drawn plainly.
TEST_F(ProcessSheetPagesTest, TheProbeMapIsLaidOutForTheInstallation)
{
    struct SLayoutCase
    {
        const char* name;
        int family;
        int ovenType;
        int quarters;
        int rack;
    };
    // The columns after the name are the family, the oven type, whether the quarters are drawn and
    // whether the picture keeps its proportions. Within the solar family it is the oven type that
    // decides: type 6 is divided into quarters, type 7 is not.
    const SLayoutCase cases[] = {
        {"laminator", kFamilySolar, 6, 1, 0},
        {"contact firing", kFamilySolar, 7, 0, 0},
        {"reflow", kFamilyReflow, 0, 0, 0},
        {"food", kFamilyFood, 0, 0, 1},
        {"furnace", kFamilyFurnace, 1, 0, 1},
        {"kiln", kFamilyKiln, 4, 0, 1},
    };
    for (const SLayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        UseFamily(c.family);
        auto file = MakeFile(c.ovenType, 2);
        CProduct* product = file->GetProduct();
        product->SetLength(CMillimeters(600, kLengthMillimeters));
        product->SetWidth(CMillimeters(400, kLengthMillimeters));
        CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
        auto page = Overview(sheet, *file, CPPageProcessOverviewDlg::kModeRun);
        ASSERT_EQ(page->ChooseProductView(), CPPageProcessOverviewDlg::kProbeMapView);
        CProbeMapEditor* view = page->GetProductView();
        view->resize(300, 200);
        // Qt holds back the resize event of a widget that is not visible until it is shown. The
        // layout is therefore worked out by hand after the resize, or the picture would still have
        // its old size.
        view->RecalcLayout();
        EXPECT_EQ(view->m_quarterCross, c.quarters);
        EXPECT_EQ(view->m_keepPictureAspect, c.rack);
        EXPECT_EQ(view->m_clamp, c.rack);
        // The quarters' dividing lines cross in the middle of the product.
        std::unique_ptr<CBitmap> drawn = view->RenderToBitmap();
        ASSERT_TRUE(drawn);
        const CRect picture = view->GetPictureRect();
        ASSERT_GT(picture.Width(), 0);
        // Where the quarters are drawn, their lines cross in the middle of the picture, and the
        // pixel there has their grey of 128. The comparison works both ways: without quarters the
        // middle must not have this grey.
        const QRgb centre = drawn->Image().pixel(picture.left + picture.Width() / 2, picture.top + picture.Height() / 2);
        EXPECT_EQ(centre == qRgb(128, 128, 128), c.quarters == 1);
        // Its enlargement is drawn the same way.
        int enlargedQuarters = -1;
        kalvix::ui::CScopedModalLoopHandler enlarged([&](QDialog& dialog) {
            if (auto* large = dynamic_cast<CLargePreviewerDlg*>(&dialog))
                enlargedQuarters = large->m_probeMapOptionValue;
            return static_cast<int>(IDOK);
        });
        ClickCentre(view);
        EXPECT_EQ(enlargedQuarters, c.quarters);
        sheet.RemovePage(page.get());
    }
}

// Reflow installations take products of the oven's kind and recipes of its
// recipe type only.
TEST_F(ProcessSheetPagesTest, ReflowFilesMustSuitTheOven)
{
    // The products and recipes are written to files because the checks take paths and read the
    // files themselves, as they would after a file dialog.
    CProduct board;
    ASSERT_TRUE(SaveProduct(&board, Path("board.prd")));
    CProduct wave;
    wave.SetProductType(1);
    ASSERT_TRUE(SaveProduct(&wave, Path("wave.prd")));
    CRecipe conveyor;
    conveyor.AdaptToOven(*MakeOven(0, 2));
    ASSERT_TRUE(SaveRecipe(&conveyor, Path("conveyor.rcx")));
    CRecipe batch;
    batch.AdaptToOven(*MakeOven(1, 2));
    ASSERT_TRUE(SaveRecipe(&batch, Path("batch.rcx")));

    auto file = MakeFile(0, 2);
    CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
    auto page = Overview(sheet, *file, CPPageProcessOverviewDlg::kModeRun);
    // Other installations take any.
    EXPECT_TRUE(page->AcceptProductFile(Path("wave.prd")));
    EXPECT_TRUE(page->AcceptRecipeFile(Path("batch.rcx")));
    EXPECT_TRUE(messages.empty());

    UseFamily(kFamilyReflow);
    EXPECT_TRUE(page->AcceptProductFile(Path("board.prd")));
    EXPECT_FALSE(page->AcceptProductFile(Path("wave.prd")));
    // Exactly one message after two checks: the fitting board passed silently and only the wave
    // product was refused with a reason.
    EXPECT_EQ(messages, (std::vector<std::string>{"wrong product"}));
    EXPECT_TRUE(page->AcceptRecipeFile(Path("conveyor.rcx")));
    EXPECT_FALSE(page->AcceptRecipeFile(Path("batch.rcx")));
    // A wave-solder oven takes the wave product only.
    file->GetOven()->SetOvenTypeCode(3);
    EXPECT_TRUE(page->AcceptProductFile(Path("wave.prd")));
    EXPECT_FALSE(page->AcceptProductFile(Path("board.prd")));
}

// The oven and product wizards started from the page hand their result to
// the process file; a conveyor-only run's oven wizard offers conveyor ovens
// only.
TEST_F(ProcessSheetPagesTest, TheWizardsResultsReachTheProcessFile)
{
    // One entry per oven wizard opened: the type code it was fixed to, or -1 if the user was free
    // to choose. The order of the entries is the order of the calls below.
    std::vector<int> fixedTypes;
    int answer = IDOK;
    // `answer` is captured by reference, so the test can change the reply between calls. The
    // handler edits the dialog's own oven or product before it replies, like a user who fills in
    // the wizard and then presses OK or Cancel.
    kalvix::ui::CScopedModalLoopHandler wizards([&](QDialog& dialog) {
        if (auto* oven = dynamic_cast<COvenSetupWizardDlg*>(&dialog)) {
            fixedTypes.push_back(oven->IsTypeFixed() ? oven->GetFixedTypeCode() : -1);
            oven->GetOven()->SetManufacturer("From the wizard");
        } else if (auto* product = dynamic_cast<CProductSetupWizardDlg*>(&dialog)) {
            product->GetProduct()->SetProductName("Wizard board");
        }
        return answer;
    });
    auto file = MakeFile(0, 2);
    CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
    auto page = Overview(sheet, *file, CPPageProcessOverviewDlg::kModeRun);
    answer = IDCANCEL;
    page->OnOvenWizard();
    // The wizard's oven was renamed before Cancel was answered. The file must not show that name,
    // so the wizard cannot be working on the file's oven itself.
    EXPECT_NE(file->GetOven()->GetManufacturer(), CString("From the wizard"));
    answer = IDOK;
    // A click on a link starts its wizard.
    ClickCentre(page->GetDlgItem(CPPageProcessOverviewDlg::IDC_OVEN_WIZARD));
    // The wizard need not open within the click itself, so events are processed until it has. The
    // count to wait for is 2, because the cancelled wizard above is already the first entry.
    EXPECT_TRUE(kalvix::ui::test::ProcessEventsUntil([&] { return fixedTypes.size() == 2; }));
    EXPECT_EQ(file->GetOven()->GetManufacturer(), CString("From the wizard"));
    // The text is read through Qt's property system, which works for an edit field and a label
    // alike. It shows that the page was refreshed too, not only the file.
    EXPECT_EQ(std::string(page->GetDlgItem(CPPageProcessOverviewDlg::IDC_OVEN_NAME)->property("text").toString().toStdString()),
              "From the wizard");
    ClickCentre(page->GetDlgItem(CPPageProcessOverviewDlg::IDC_PRODUCT_WIZARD));
    EXPECT_TRUE(kalvix::ui::test::ProcessEventsUntil(
        [&] { return file->GetProduct()->GetProductName() == CString("Wizard board"); }));
    EXPECT_EQ(sheet.IsProductChanged(), 1);

    sheet.m_bRunType6Or7 = 1;
    page->OnOvenWizard();
    // The cancelled wizard and the clicked one were free in their type, hence -1 twice. The third
    // was opened for a conveyor-only run and is fixed to type 0.
    EXPECT_EQ(fixedTypes, (std::vector<int>{-1, -1, 0}));
}

// The limit holds for an oven file and also for a process file, whose oven comes along with it.
// Both are refused when the oven inside is of type 1, each with its own message.
TEST_F(ProcessSheetPagesTest, ConveyorOnlyRunRefusesOtherOvenTypes)
{
    auto batch = MakeFile(1, 2);
    auto line = MakeFile(0, 2);
    ASSERT_TRUE(SaveOven(batch->GetOven(), Path("batch.ovn")));
    ASSERT_TRUE(SaveOven(line->GetOven(), Path("line.ovn")));
    ASSERT_TRUE(SaveProcessFile(batch.get(), Path("batch.pro")));
    ASSERT_TRUE(SaveProcessFile(line.get(), Path("line.pro")));
    auto file = MakeFile(0, 2);
    CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
    auto page = Overview(sheet, *file, CPPageProcessOverviewDlg::kModeRun);
    // Any oven while the run is not conveyor-only.
    EXPECT_TRUE(page->AcceptOvenFile(Path("batch.ovn")));
    // The flag is set on a page that is already open, so the checks have to read it from the sheet
    // at each call.
    sheet.m_bRunType6Or7 = 1;
    EXPECT_FALSE(page->AcceptOvenFile(Path("batch.ovn")));
    EXPECT_TRUE(page->AcceptOvenFile(Path("line.ovn")));
    EXPECT_FALSE(page->AcceptProcessFile(Path("batch.pro")));
    EXPECT_TRUE(page->AcceptProcessFile(Path("line.pro")));
    // Two messages for five checks: only the two refusals speak, and in the order in which they
    // were made.
    EXPECT_EQ(messages, (std::vector<std::string>{"oven not conveyor", "process not conveyor"}));
}

// Covers the life of a file's name: saving without one is refused with a message, Save As gives it
// one, and from then on Save writes to that name without a dialog.
TEST_F(ProcessSheetPagesTest, SaveWithoutANameSaysSoAndSaveAsNamesTheFile)
{
    auto file = MakeFile(0, 2);
    CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
    auto page = Overview(sheet, *file, CPPageProcessOverviewDlg::kModeProcessFile);
    page->OnSave();
    EXPECT_EQ(messages, std::vector<std::string>{"no name"});
    CString offered;
    // Answers the file dialog. `path` is what the user picks, `proposed` is the name the dialog
    // opens with, and `open` tells loading from saving. Returning false would be a cancelled
    // dialog.
    kalvix::ui::test::CFileChooserAnswers chooser([&](CString& path, bool open, const CString& proposed) {
        EXPECT_FALSE(open);
        offered = proposed;
        path = Path("named.pro");
        return true;
    });
    page->OnSaveAs();
    EXPECT_EQ(file->GetProcessName(), Path("named.pro"));
    // Save As again offers the file's own name.
    page->OnSaveAs();
    // Only the first five letters are compared, so it does not matter whether the proposal carries
    // its extension.
    EXPECT_EQ(GetFileNameFromPath(offered).Left(5), CString("named"));
    CProcessFile saved;
    EXPECT_TRUE(LoadProcessFile(&saved, Path("named.pro"), 0, 0));
    file->GetOven()->SetManufacturer("again");
    page->OnSave();
    ASSERT_TRUE(LoadProcessFile(&saved, Path("named.pro"), 0, 0));
    EXPECT_EQ(saved.GetOven()->GetManufacturer(), CString("again"));
    // The one message is still the "no name" from the beginning; neither Save As nor the later
    // Save added another.
    EXPECT_EQ(messages.size(), 1u);
}

// In run mode the run keeps its set-up's windows in its own time: Save As
// writes them counted from the probes' first samples and Open on another run
// places them on that run's probes.
TEST_F(ProcessSheetPagesTest, RunModeSaveAsAndOpenCarryTheWindowsFromRunToRun)
{
    // A run with a single probe of four samples, one second apart, the first one at `ms`. The
    // start of that first segment is the point from which the windows in a saved file are counted.
    const auto runStartingAt = [](long long ms) {
        auto run = std::make_unique<CVekfile>(0);
        auto* probe = new CProbeResult(1);
        const double values[] = {20.0, 21.0, 22.0, 23.0};
        probe->SetData(values, 4, CMilliseconds(1000), 0);
        probe->GetSampleIntervalSegment(0)->SetStartTime(CMilliseconds(ms));
        run->AddProbeResult(probe);
        return run;
    };
    // Gives the area window and then the solar window, start before end, in milliseconds. The
    // lookups go by the analysis type, 12 for the area and 28 for the solar parameters, and both
    // must be in the recipe because the results are used unchecked.
    const auto windowsOf = [](CProcessFile& file) {
        auto* area = dynamic_cast<CAreaUnderCurveAnalysisParameters*>(file.GetRecipe()->FindAnalysisParameters(12, 0));
        auto* solar = dynamic_cast<CSolarAnalysisParameters*>(file.GetRecipe()->FindAnalysisParameters(28, 0));
        return std::vector<long long>{area->StartTime.GetMilliseconds(), area->EndTime.GetMilliseconds(),
                                      solar->StartTime.GetMilliseconds(), solar->EndTime.GetMilliseconds()};
    };
    std::unique_ptr<CVekfile> first = runStartingAt(4000);
    auto file = MakeFile(0, 2);
    auto* area = new CAreaUnderCurveAnalysisParameters;
    area->UseTimeLimits = 1;
    area->StartTime = CMilliseconds(60000);
    area->EndTime = CMilliseconds(90000);
    file->GetRecipe()->AddAnalysisParameters(area);
    auto* solar = new CSolarAnalysisParameters;
    solar->StartTime = CMilliseconds(24000);
    solar->EndTime = CMilliseconds(44000);
    file->GetRecipe()->AddAnalysisParameters(solar);
    {
        // The block ends the first page and its sheet before the second run is opened, so nothing
        // but the saved file links the two runs.
        CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
        sheet.GetDocument().run = first.get();
        auto page = Overview(sheet, *file, CPPageProcessOverviewDlg::kModeRun);
        kalvix::ui::test::CFileChooserAnswers chooser([&](CString& path, bool, const CString&) {
            path = Path("from-run.pro");
            return true;
        });
        page->OnSaveAs();
    }
    // Saving must shift a copy. Were the run's own recipe shifted, its windows would move by 4000
    // ms at every Save As.
    EXPECT_EQ(windowsOf(*file), (std::vector<long long>{60000, 90000, 24000, 44000})) << "the run's copy stays";
    CProcessFile saved;
    ASSERT_TRUE(LoadProcessFile(&saved, Path("from-run.pro"), 0, 0));
    // The first run's samples start at 4000 ms, and that is taken off each time: 60000 becomes
    // 56000, 90000 becomes 86000, 24000 becomes 20000 and 44000 becomes 40000.
    EXPECT_EQ(windowsOf(saved), (std::vector<long long>{56000, 86000, 20000, 40000}));

    std::unique_ptr<CVekfile> second = runStartingAt(7000);
    auto other = MakeFile(0, 2);
    CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
    sheet.GetDocument().run = second.get();
    auto page = Overview(sheet, *other, CPPageProcessOverviewDlg::kModeRun);
    kalvix::ui::test::CFileChooserAnswers chooser([&](CString& path, bool open, const CString&) {
        EXPECT_TRUE(open);
        path = Path("from-run.pro");
        return true;
    });
    page->OnOpen();
    // Opening adds the start of the run that opens the file, here 7000 ms: 56000 becomes 63000 and
    // 20000 becomes 27000. Both windows keep their lengths of 30 and 20 seconds.
    EXPECT_EQ(windowsOf(*other), (std::vector<long long>{63000, 93000, 27000, 47000}));
}

// New empties the file: the oven loses its inside zones, and names, notes, comments and the
// recipe's path go. The tolerance curves alone depend on the run, and stay for the run types 6 and
// 7.
TEST_F(ProcessSheetPagesTest, NewKeepsTheCurvesOnlyForRunKindsSixAndSeven)
{
    struct SNewCase
    {
        int runType;
        int expectedCurves;
    };
    // The types 5 and 8 are the neighbours of the two that keep their curves, so a comparison off
    // by one at either end would show here.
    for (const SNewCase& c : {SNewCase{0, 0}, SNewCase{5, 0}, SNewCase{6, 1}, SNewCase{7, 1}, SNewCase{8, 0}}) {
        auto file = MakeFile(0, 2);
        file->SetProcessName(Path("old.pro"));
        file->SetNotes("notes");
        file->GetRecipe()->AddToleranceCurve(new CToleranceCurve);
        file->GetRecipe()->SetName("Old recipe");
        file->GetRecipe()->SetComments("old comments");
        file->GetRecipe()->SetFilePath(Path("old.rcp"));
        CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
        sheet.GetDocument().runType = c.runType;
        auto page = Overview(sheet, *file, CPPageProcessOverviewDlg::kModeRun);
        page->OnNew();
        EXPECT_EQ(file->GetRecipe()->GetToleranceCurveCount(), c.expectedCurves) << c.runType;
        EXPECT_EQ(file->GetOven()->GetZoneCount(0, 1), 0);
        EXPECT_TRUE(file->GetProcessName().IsEmpty());
        EXPECT_TRUE(file->GetNotes().IsEmpty());
        // The recipe's name, comments and path are cleared for the types 6 and 7 as well, so the
        // curves that are kept no longer point to the old recipe file.
        EXPECT_TRUE(file->GetRecipe()->GetName().IsEmpty()) << c.runType;
        EXPECT_TRUE(file->GetRecipe()->GetComments().IsEmpty());
        EXPECT_TRUE(file->GetRecipe()->GetFilePath().IsEmpty());
        EXPECT_TRUE(page->GetDlgItem(CPPageProcessOverviewDlg::IDC_RECIPE_NAME)->property("text").toString().isEmpty());
    }
}

// --- the oven page ---

TEST_F(ProcessSheetPagesTest, AnOvenTypeNotOfferedBecomesTheFirstOffered)
{
    struct STypeCase
    {
        int family;
        int type;
        int expected;
    };
    // Each row gives the family, the type in the file and the type expected afterwards. A kiln
    // installation turns type 2 into 4, whereas in a food installation the same type 2 is on offer
    // and stays.
    for (const STypeCase& c : {STypeCase{kFamilyOven, 4, 0}, STypeCase{kFamilyKiln, 2, 4}, STypeCase{kFamilyFood, 2, 2},
                               STypeCase{kFamilySolar, 7, 7}, STypeCase{kFamilyReflow, 6, 0}}) {
        UseFamily(c.family);
        auto file = MakeFile(c.type, 2);
        CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
        auto page = OvenPage(sheet, *file, 0);
        // Nothing was chosen or saved in between: showing the page is enough to change the type in
        // the file.
        EXPECT_EQ(file->GetOven()->GetOvenTypeCode(), c.expected) << c.family;
    }
}

// In a solar installation another process chosen on the oven page gives the
// recipe that process's settings (round Fahrenheit values for Fahrenheit
// users); the same process again keeps what the user set.
TEST_F(ProcessSheetPagesTest, ASolarRecipeTakesTheSettingsOfTheProcessChosen)
{
    UseFamily(kFamilySolar);
    struct SSolarCase
    {
        const char* name;
        int unit;
        int chosenType;
        int recipeType;
        double level;
        double low;
        double high;
        long long period;
    };
    // Fahrenheit users get round values in their own unit, not converted Celsius ones. 570 °F is
    // (570 - 32) * 5 / 9, about 298.9 °C, where the Celsius setting is 300; in the same way 1470
    // °F is about 798.9 °C instead of 800.
    const double f570 = (570.0 - 32) * 5 / 9, f1470 = (1470.0 - 32) * 5 / 9, f750 = (750.0 - 32) * 5 / 9;
    const SSolarCase cases[] = {
        {"contact firing", 0, 7, 13, 800, 300, 800, 1000},
        {"contact firing, Fahrenheit", 1, 7, 13, f1470, f570, f1470, 1000},
        {"anti-reflective coating, Fahrenheit", 1, 10, 16, f750, f750, f570, 20000},
        {"laminator kept", 0, 6, 12, 123, 310, 410, 20000},
    };
    for (const SSolarCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The unit has to be set before the process is chosen, because the settings handed to the
        // recipe at that moment depend on it.
        formatter.SetTemperatureUnit(c.unit);
        auto file = MakeFile(6, 3);
        auto* recipe = new CSolarRecipe;
        recipe->AdaptToOven(*file->GetOven());
        recipe->CreateDefaultAnalyses();
        file->SetRecipe(recipe, 1);
        auto* solar = dynamic_cast<CSolarAnalysisParameters*>(recipe->FindAnalysisParameters(28, 0));
        auto* slope = dynamic_cast<CSlopeAnalysisParameters*>(recipe->FindAnalysisParameters(5, 0));
        ASSERT_NE(solar, nullptr);
        ASSERT_NE(slope, nullptr);
        // What the user had set for the laminator.
        solar->GetTimeAtParameters().SetLevel(0, 123);
        solar->LowTemperature = CDegreesC(310, kUnitCelsius);
        solar->HighTemperature = CDegreesC(410, kUnitCelsius);
        slope->SetSlopePeriod(CMilliseconds(20000));
        slope->SetNegativeSlopePeriod(CMilliseconds(20000));
        CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
        auto page = OvenPage(sheet, *file, 0);
        auto* type = qobject_cast<QComboBox*>(page->GetDlgItem(CPPageProcessOvenDlg::IDC_TYPE));
        // The list's item data holds the oven type code, so the entry is found by code and does
        // not depend on the order or wording of the list.
        ASSERT_GE(type->findData(c.chosenType), 0);
        type->setCurrentIndex(type->findData(c.chosenType));
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user.
        // The signal is sent by hand so that the page handles this like a click in the list, also
        // when the chosen entry is the current one.
        emit type->activated(type->currentIndex());
        ASSERT_TRUE(page->UpdateData(TRUE));

        // In these rows the recipe type is the oven type plus 6: 7 gives 13, 10 gives 16 and 6
        // gives 12.
        EXPECT_EQ(recipe->GetRecipeType(), c.recipeType);
        ASSERT_EQ(solar->GetTimeAtParameters().GetLevelCount(), 1);
        EXPECT_NEAR(solar->GetTimeAtParameters().GetLevel(0), c.level, 1e-6);
        EXPECT_NEAR(solar->GetLowTemperature().GetCelsius(), c.low, 1e-6);
        EXPECT_NEAR(solar->GetHighTemperature().GetCelsius(), c.high, 1e-6);
        EXPECT_EQ(slope->GetSlopePeriod().GetMilliseconds(), c.period);
        EXPECT_EQ(slope->GetNegativeSlopePeriod().GetMilliseconds(), c.period);
    }
    formatter.SetTemperatureUnit(0);
}

// The scale may run from 1 to 500 with both ends allowed, and the count may go up to 20. The cases
// lie on the limits and just beyond them, and one value out of range is enough to refuse the page.
TEST_F(ProcessSheetPagesTest, KilnScaleAndCountHaveTheirRanges)
{
    UseFamily(kFamilyKiln);
    struct SKilnCase
    {
        const char* scale;
        const char* count;
        bool accepted;
    };
    for (const SKilnCase& c : {SKilnCase{"0.5", "5", false}, SKilnCase{"1", "21", false}, SKilnCase{"1", "1", true},
                               SKilnCase{"500", "20", true}, SKilnCase{"500.1", "20", false}}) {
        auto file = MakeFile(4, 2);
        CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
        auto page = OvenPage(sheet, *file, 0);
        Type(*page, CPPageProcessOvenDlg::IDC_KILN_SCALE, c.scale);
        Type(*page, CPPageProcessOvenDlg::IDC_KILN_COUNT, c.count);
        // UpdateData(TRUE) reads the controls into the data and returns FALSE when a check fails.
        // The oven is looked at only in the accepted cases.
        EXPECT_EQ(page->UpdateData(TRUE) != FALSE, c.accepted) << c.scale << " " << c.count;
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(file->GetOven()->GetScale(), std::atof(c.scale));
            EXPECT_EQ(file->GetOven()->GetCount(), std::atoi(c.count));
        }
    }
}

// The oven page's fields carry their captions, in the program's own English
// texts; the headings and the zone count's caption take the kiln wording in
// a kiln installation, where the kiln scale and count show with theirs.
TEST_F(ProcessSheetPagesTest, OvenPageFieldsShowTheirCaptions)
{
    const setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    using Page = CPPageProcessOvenDlg;
    struct SCaptionCase
    {
        int id;
        const char* oven;
        const char* kiln;  // null: not shown
    };
    const SCaptionCase cases[] = {{Page::IDC_DETAILS_HEADING, "Oven Details", "Kiln Details"},
                                  {Page::IDC_MANUFACTURER_LABEL, "Name:", "Name:"},
                                  {Page::IDC_COMMENTS_LABEL, "Comments:", "Comments:"},
                                  {Page::IDC_OVEN_HEADING, "Oven", "Kiln"},
                                  {Page::IDC_TYPE_LABEL, "Type:", "Type:"},
                                  {Page::IDC_KILN_SCALE_LABEL, nullptr, "Kiln scale:"},
                                  {Page::IDC_KILN_COUNT_LABEL, nullptr, "Kiln cars:"},
                                  {Page::IDC_COUNT_LABEL, "Oven zones:", "Kiln zones:"}};
    for (const bool kiln : {false, true}) {
        UseInstallation(kiln ? 2 : -1, kiln ? kFamilyKiln : kFamilyOven);
        auto file = MakeFile(kiln ? 4 : 0, 2);
        CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
        auto page = OvenPage(sheet, *file, 1);
        for (const SCaptionCase& c : cases) {
            const char* expected = kiln ? c.kiln : c.oven;
            auto* label = qobject_cast<QLabel*>(page->GetDlgItem(c.id));
            ASSERT_NE(label, nullptr) << c.id;
            // isVisibleTo asks whether the label would be visible if the page were shown, so the
            // page needs no window of its own. The label has to exist in either installation, and
            // only its visibility differs.
            EXPECT_EQ(label->isVisibleTo(page.get()), expected != nullptr) << kiln << " " << c.id;
            if (expected != nullptr) {
                EXPECT_EQ(label->text().toStdString(), expected) << kiln << " " << c.id;
            }
        }
        // Each caption names the field it stands before.
        for (auto [caption, field] : {std::pair{Page::IDC_MANUFACTURER_LABEL, Page::IDC_MANUFACTURER},
                                      std::pair{Page::IDC_COMMENTS_LABEL, Page::IDC_COMMENTS},
                                      std::pair{Page::IDC_TYPE_LABEL, Page::IDC_TYPE}})
            EXPECT_EQ(qobject_cast<QLabel*>(page->GetDlgItem(caption))->buddy(), page->GetDlgItem(field)) << caption;
    }
}

// The charts the set-up pages make carry the program's standard border:
// the oven page's zone chart and the recipe pages' zone temperature chart.
TEST_F(ProcessSheetPagesTest, SetUpPageChartsHaveTheStandardBorder)
{
    auto file = MakeFile(0, 3);
    CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
    auto page = OvenPage(sheet, *file, 0);
    // The recipe chart needs a parent to be made in. This widget is declared before the list of
    // charts and lives to the end of the test, past the last use of them.
    QWidget place;
    place.resize(300, 200);
    const std::pair<const char*, CGraph*> charts[] = {
        {"oven page zones", page->GetZoneTable()->GetChart()},
        {"recipe zone temperatures", MakeZoneTemperatureChart(&place)},
    };
    for (const auto& [name, chart] : charts) {
        SCOPED_TRACE(name);
        ASSERT_NE(chart, nullptr);
        EXPECT_TRUE(chart->GetDrawBorder());
        EXPECT_EQ(chart->GetBorderColor(), kChartBorderColour);
    }
}

// An oven without inside zones shows the placeholder and a chart without
// axes; Add gives it one zone, and on the process sheet Delete may take that
// last zone again (the recipe's zone settings follow both ways).
TEST_F(ProcessSheetPagesTest, OvenWithoutInsideZonesShowsThePlaceholderAndAddGivesOneZone)
{
    auto file = MakeFile(0, 0);
    CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
    auto page = OvenPage(sheet, *file, 0);
    COvenZoneTable* table = page->GetZoneTable();
    CGXGrid* grid = table->GetGrid();
    // click() does nothing on a disabled button, so a button wrongly left disabled shows up as a
    // missing change in the oven.
    auto click = [&page](int id) { qobject_cast<QPushButton*>(page->GetDlgItem(id))->click(); };
    // The same check serves before the first zone is added and after it has been removed again. An
    // ASSERT in here leaves only the lambda, and the test itself goes on.
    auto expectEmpty = [&] {
        ASSERT_EQ(grid->GetRowCount(), 1u);
        EXPECT_EQ(grid->GetValueRowCol(1, 0), CString("no inside zones"));
        EXPECT_DOUBLE_EQ(file->GetOven()->GetLength().GetMillimeters(), 0);
        ASSERT_NE(table->GetEditor(), nullptr);
        EXPECT_EQ(table->GetEditor()->GetShowAxes(), 0);
        EXPECT_EQ(table->GetEditor()->GetShowConveyor(), 0);
        EXPECT_FALSE(Enabled(page.get(), CPPageProcessOvenDlg::IDC_REMOVE));
    };
    expectEmpty();
    click(CPPageProcessOvenDlg::IDC_ADD);
    COven* oven = file->GetOven();
    ASSERT_EQ(oven->GetZoneCount(0, 1), 1);
    // The new zone is numbered from the pattern "Zone %d", and the number is its index in the
    // oven, as the entry is zone 0.
    EXPECT_EQ(oven->GetZone(1)->GetName(), CString("Zone 1"));
    EXPECT_DOUBLE_EQ(oven->GetZone(1)->GetLength().GetMillimeters(), 1000);
    EXPECT_EQ(grid->GetValueRowCol(1, COvenZoneTable::kNameColumn), CString("Zone 1"));
    EXPECT_EQ(table->GetEditor()->GetShowAxes(), 1);
    // The recipe's zone settings follow the oven.
    EXPECT_EQ(file->GetRecipe()->GetOvenSettings().GetZoneCount(), 3);
    EXPECT_TRUE(sheet.IsModified());

    // The one zone may go again: the oven is empty as before.
    EXPECT_TRUE(Enabled(page.get(), CPPageProcessOvenDlg::IDC_REMOVE));
    click(CPPageProcessOvenDlg::IDC_REMOVE);
    EXPECT_EQ(oven->GetZoneCount(0, 1), 0);
    EXPECT_EQ(file->GetRecipe()->GetOvenSettings().GetZoneCount(), 2);
    expectEmpty();

    // 200 zones inside: neither add nor insert.
    while (oven->GetZoneCount(0, 1) < COvenZoneTable::kMaxZones)
        table->OnAddZone();
    // The zones were added by calling the table directly and not through the button, so the page
    // is told to work out its enabled states again.
    page->ApplyEnabledStates();
    EXPECT_FALSE(Enabled(page.get(), CPPageProcessOvenDlg::IDC_ADD));
    EXPECT_FALSE(Enabled(page.get(), CPPageProcessOvenDlg::IDC_INSERT));
    // The limit is kept by the table itself and not just by the disabled button: at kMaxZones a
    // direct call adds nothing either.
    table->OnAddZone();
    EXPECT_EQ(oven->GetZoneCount(0, 1), COvenZoneTable::kMaxZones);
}

// A zone cell still being typed when the page is left (or OK pressed) is
// stored with the rest of the page, once its cell's range takes it: a name
// has none, a length runs from 5 mm to 500 m. A length out of range is told
// with its cell's message, stays typed and fails the page; the oven keeps
// the zone as it was.
TEST_F(ProcessSheetPagesTest, WritingTheOvenPageStoresTheZoneCellBeingTyped)
{
    CStringTable::Instance().Set(50302, "Please enter a number between %1 and %2.");   // the fixture's table gives it back
    struct Case
    {
        const char* what;
        ROWCOL column;
        const char* typed;
        bool refused;
    };
    // A length may run from 5 to 500000 mm, so 1 lies below the range and 9999999 above it. The
    // name takes any text.
    const Case cases[] = {
        {"name", COvenZoneTable::kNameColumn, "Preheat", false},
        {"length", COvenZoneTable::kLengthColumn, "450", false},
        {"length below its range", COvenZoneTable::kLengthColumn, "1", true},
        {"length above its range", COvenZoneTable::kLengthColumn, "9999999", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto file = MakeFile(0, 2);
        CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
        auto page = OvenPage(sheet, *file, 0);
        CGXGrid* grid = page->GetZoneTable()->GetGrid();
        // The text is left in the open cell editor and is not yet stored in the grid. Ending the
        // edit is the job of the page's UpdateData, which is what this test is about.
        grid_typing::TypeIntoCell(*grid, 1, c.column, c.typed);
        // Whatever was said up to here is dropped, so that the count below covers only what
        // UpdateData says.
        messages.clear();
        EXPECT_EQ(page->UpdateData(TRUE) == FALSE, c.refused);
        // Row 1 of the table is zone 1 of the oven, since the entry, zone 0, has no row.
        const CZone* zone = file->GetOven()->GetZone(1);
        if (c.refused) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_NE(messages[0].find("between"), std::string::npos) << messages[0];
            CString kept;
            // The refused text is read from the cell's editor and not from the cell's value,
            // because it must still be there for the user to correct.
            grid->GetCurrentCellControl()->GetCurrentText(kept);
            EXPECT_EQ(std::string(kept.GetString()), c.typed);
            // The zone still has the 1000 mm it was made with, so a refused length leaves no trace
            // in the oven.
            EXPECT_DOUBLE_EQ(zone->GetLength().GetMillimeters(), 1000.0);
        } else if (c.column == COvenZoneTable::kNameColumn) {
            EXPECT_EQ(zone->GetName(), CString("Preheat"));
        } else {
            EXPECT_TRUE(messages.empty());
            EXPECT_DOUBLE_EQ(zone->GetLength().GetMillimeters(), 450.0);
        }
    }
}

// An oven left without zones inside it is written as its entry and exit
// only, whatever zones it held before.
TEST_F(ProcessSheetPagesTest, AnOvenWithoutInsideZonesKeepsOnlyItsEntryAndExit)
{
    // Too few, one and too many: no zone at all, one outside zone and three of them. In each case
    // exactly an entry and an exit must be left after writing.
    for (int outside : {0, 1, 3}) {
        auto file = MakeFile(0, 0);
        COven* oven = file->GetOven();
        oven->RemoveZones(0);
        for (int i = 0; i < outside; ++i) {
            CZone zone;
            zone.SetInsideOven(0);
            zone.SetLength(CMillimeters(300, kLengthMillimeters));
            oven->AddZone(zone);
        }
        CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
        auto page = OvenPage(sheet, *file, 0);
        ASSERT_TRUE(page->UpdateData(TRUE)) << outside;
        // Without arguments GetZoneCount counts all zones, and with (0, 1) only those inside.
        // Three outside zones of 300 mm become two, and the oven's length comes out as 0.
        ASSERT_EQ(oven->GetZoneCount(), 2) << outside;
        EXPECT_EQ(oven->GetZoneCount(0, 1), 0);
        EXPECT_EQ(oven->GetZone(0)->GetName(), CString("Entry"));
        EXPECT_EQ(oven->GetZone(1)->GetName(), CString("Exit"));
        EXPECT_DOUBLE_EQ(oven->GetLength().GetMillimeters(), 0);
    }
}

// The reflow line's oven page explains its heated-zone markers; other
// lines have no markers and show no legend.
TEST_F(ProcessSheetPagesTest, TheReflowOvenPageShowsTheHeatedZoneLegend)
{
    for (int family : {kFamilyReflow, kFamilyOven}) {
        UseFamily(family);
        auto file = MakeFile(0, 2);
        CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
        auto page = OvenPage(sheet, *file, 0);
        for (int id : kHeatedZoneControls)
            EXPECT_EQ(!page->GetDlgItem(id)->isHidden(), family == kFamilyReflow) << family << " " << id;
        if (family != kFamilyReflow)
            continue;
        // Entry 0 of the list is the picture of a heated zone and entry 2 that of an unheated one.
        // The order of kHeatedZoneControls matters here.
        auto* heated = qobject_cast<QLabel*>(page->GetDlgItem(kHeatedZoneControls[0]));
        auto* unheated = qobject_cast<QLabel*>(page->GetDlgItem(kHeatedZoneControls[2]));
        ASSERT_FALSE(heated->pixmap(Qt::ReturnByValue).isNull());
        ASSERT_FALSE(unheated->pixmap(Qt::ReturnByValue).isNull());
        // Each picture carries its marker's colour.
        const QImage hot = heated->pixmap(Qt::ReturnByValue).toImage();
        const QImage cold = unheated->pixmap(Qt::ReturnByValue).toImage();
        // The middle pixels only have to differ; neither colour is fixed here, so the markers may
        // be recoloured as long as they can be told apart.
        EXPECT_NE(hot.pixel(hot.width() / 2, hot.height() / 2), cold.pixel(cold.width() / 2, cold.height() / 2));
    }
}

// The oven page's Enlarge button: the enlarged editor of the page's oven
// while the page may change it, its enlarged preview while it is locked.
TEST_F(ProcessSheetPagesTest, TheOvenPageEnlargesItsEditorOrItsPreview)
{
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        auto file = MakeFile(0, 3);
        if (locked)
            file->SetPassword("secret");
        CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
        auto page = OvenPage(sheet, *file, 0);
        // The password alone decides this: the same page on the same oven may be edited without it
        // and not with it.
        EXPECT_EQ(page->IsEditable(), !locked);
        auto* enlarge = qobject_cast<QPushButton*>(page->GetDlgItem(CPPageProcessOvenDlg::IDC_PREVIEW));
        ASSERT_NE(enlarge, nullptr);
        // The button stays usable under the lock, because what it opens then is a preview and not
        // an editor.
        EXPECT_TRUE(enlarge->isEnabled());
        int opened = 0;
        // It starts as kNone, which neither case expects, so an opened dialog is needed for the
        // test to pass.
        int content = CLargePreviewerDlg::kNone;
        kalvix::ui::CScopedModalLoopHandler enlarged([&](QDialog& dialog) {
            if (auto* large = dynamic_cast<CLargePreviewerDlg*>(&dialog)) {
                ++opened;
                content = large->GetContent();
                EXPECT_EQ(large->GetProcessFile(), file.get());
            }
            return static_cast<int>(IDOK);
        });
        enlarge->click();
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(content, locked ? CLargePreviewerDlg::kOvenPreview : CLargePreviewerDlg::kOvenEditor);
    }
}

// A characterised oven can be looked at and typed into, but its file must not be overwritten. The
// file is saved unedited first, so any later write would show in its manufacturer, which is empty
// here.
TEST_F(ProcessSheetPagesTest, CharacterisedOvenShowsItsNoticeAndIsNotSavedOver)
{
    auto file = MakeFile(0, 2);
    ASSERT_TRUE(SaveOven(file->GetOven(), Path("measured.ovn")));
    file->GetOven()->SetFilePath(Path("measured.ovn"));
    CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_OVEN);
    auto page = OvenPage(sheet, *file, 1, 1);
    EXPECT_FALSE(page->GetDlgItem(CPPageProcessOvenDlg::IDC_CHARACTERISED)->isHidden());
    EXPECT_FALSE(Enabled(page.get(), CPPageProcessOvenDlg::IDC_SAVE));
    Type(*page, CPPageProcessOvenDlg::IDC_MANUFACTURER, "edited");
    // The button is disabled, so the handler is called directly to check that it refuses too and
    // does not rely on the button alone.
    page->OnSave();
    COven stored;
    ASSERT_TRUE(LoadOven(&stored, Path("measured.ovn"), 0, 0));
    EXPECT_TRUE(stored.GetManufacturer().IsEmpty());
}

// A zone start typed in centimetres with the user's decimal separator moves
// the end of the zone before it to that point, fraction and all.
TEST_F(ProcessSheetPagesTest, TypedZoneStartsTakeTheUsersDecimalSeparator)
{
    CScopedRegionalSettings regional(formatter);
    for (const bool german : {true, false}) {
        SCOPED_TRACE(german ? "German" : "British");
        regional.Use(german);
        // Length unit 1 is centimetres. It is set again in each round, after the regional settings
        // were changed.
        formatter.SetLengthUnit(1);
        auto file = MakeFile(0, 3);
        CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_OVEN);
        auto page = OvenPage(sheet, *file, 1);
        COven* oven = file->GetOven();
        const double start = oven->GetZone(2)->GetStartPosition().GetMillimeters();
        char typed[32];
        // If zone 2 starts at 1000 mm, (1000 + 640) / 10 gives "164", and with the separator and
        // the 5 the typed text is "164,5" or "164.5", that is 1645 mm. The number is printed
        // without decimals, so the only separator in it is the one under test.
        std::snprintf(typed, sizeof typed, "%.0f%c5", (start + 640.0) / 10.0, german ? ',' : '.');
        page->GetZoneTable()->GetGrid()->SetValueRange(CGXRange(3, COvenZoneTable::kStartColumn), CString(typed));
        // Setting the value does not pass for a user's entry, so the table is told of the changed
        // cell by hand. Row 3 is zone 3, and its start is the end of zone 2.
        page->GetZoneTable()->OnCellChanged(3, COvenZoneTable::kStartColumn);
        EXPECT_NEAR(oven->GetZone(2)->GetLength().GetMillimeters(), 645.0, 5.0) << typed;
        // The wide tolerance above would also take 640 mm. This line catches a lost fraction: 1645
        // leaves a rest of 5 when divided by 10, while 1640 would leave 0.
        EXPECT_NEAR(std::fmod(oven->GetZone(3)->GetStartPosition().GetMillimeters(), 10.0), 5.0, 1e-6) << typed;
    }
}

// Boundary 2 is the line between zones 2 and 3. Moving it changes the length of zone 2 and the
// start of zone 3, and saving writes the oven back to the file it was loaded from.
TEST_F(ProcessSheetPagesTest, DraggedBoundaryOfAStandaloneOvenIsSavedOverItsFile)
{
    auto first = MakeFile(0, 3);
    ASSERT_TRUE(SaveOven(first->GetOven(), Path("line.ovn")));
    // The oven opened again from its file.
    auto file = MakeFile(0, 0);
    ASSERT_TRUE(LoadOven(file->GetOven(), Path("line.ovn"), 0, 0));
    // Loading is followed by setting the path, because OnSave writes to the path the oven carries.
    file->GetOven()->SetFilePath(Path("line.ovn"));
    CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_OVEN);
    auto page = OvenPage(sheet, *file, 1);
    COven* oven = file->GetOven();
    const double start = oven->GetZone(2)->GetStartPosition().GetMillimeters();
    page->GetZoneTable()->OnBoundaryMoved(2, start + 2);
    // The drag would leave zone 2 only 2 mm long. It is held at kMinimumLengthMm instead of being
    // refused, so the boundary stops there while the mouse goes on.
    EXPECT_DOUBLE_EQ(oven->GetZone(2)->GetLength().GetMillimeters(), COvenZoneTable::kMinimumLengthMm);
    page->GetZoneTable()->OnBoundaryMoved(2, start + 640);
    EXPECT_DOUBLE_EQ(oven->GetZone(3)->GetStartPosition().GetMillimeters(), start + 640);
    // A drag to a fraction of a unit: the length shows with the unit's decimals.
    page->GetZoneTable()->OnBoundaryMoved(2, start + 642.7799);
    const CString shown = page->GetZoneTable()->GetGrid()->GetCellText(2, COvenZoneTable::kLengthColumn);
    EXPECT_EQ(std::string(shown.GetString()), formatter.FormatLength(642.7799));
    // The boundary goes back to a whole number, so that the length read from the saved file can be
    // compared exactly.
    page->GetZoneTable()->OnBoundaryMoved(2, start + 640);
    page->OnSave();
    COven stored;
    ASSERT_TRUE(LoadOven(&stored, Path("line.ovn"), 0, 0));
    ASSERT_EQ(stored.GetZoneCount(0, 1), 3);
    EXPECT_DOUBLE_EQ(stored.GetZone(2)->GetLength().GetMillimeters(), 640);
    // Saved: closing asks nothing.
    EXPECT_TRUE(page->OnQueryCancel());
    EXPECT_TRUE(messages.empty());
}

// A double click on a zone of the oven chart asks for the zone's new name:
// the zone takes it, the table and the chart show it and the oven file
// keeps it; Cancel, or a locked oven, changes nothing.
TEST_F(ProcessSheetPagesTest, AZoneIsRenamedByADoubleClickOnTheOvenChart)
{
    CScopedStringTable texts({{41408, "Zone Name"}, {41409, "Name of zone %1:"}});
    auto first = MakeFile(0, 3);
    ASSERT_TRUE(SaveOven(first->GetOven(), Path("named.ovn")));
    auto file = MakeFile(0, 0);
    ASSERT_TRUE(LoadOven(file->GetOven(), Path("named.ovn"), 0, 0));
    file->GetOven()->SetFilePath(Path("named.ovn"));
    CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_OVEN);
    auto page = OvenPage(sheet, *file, 1);
    // The page is really shown and the chart drawn, since the position of a zone in pixels comes
    // from the chart's axis, which has to be laid out first.
    page->show();
    COvenZoneTable* table = page->GetZoneTable();
    CGraph* chart = table->GetChart();
    ASSERT_NE(chart, nullptr);
    chart->Repaint();
    QApplication::processEvents();
    COven* oven = file->GetOven();
    // The middle of zone 2 on the chart.
    const CTAxis bottom = chart->GetAxis(atBottom);
    const double middle = oven->GetZone(2)->GetStartPosition().GetMillimeters() + oven->GetZone(2)->GetLength().GetMillimeters() / 2;
    const QPoint at(static_cast<int>(bottom.CalcXPosValue(middle)), chart->height() / 2);
    // Confirms that the point computed from the axis does hit zone 2. Otherwise a wrong place
    // would look like a failing rename.
    ASSERT_EQ(table->GetEditor()->ZoneIndexAtPixel(at.x()), 2);
    // Double clicks on zone 2 and answers the name dialog, with null for Cancel. It returns the
    // question with the proposed name in brackets, or an empty string if no dialog came up.
    auto doubleClick = [&](const char* answer) {
        QString asked;
        // The dialog runs its own event loop inside the sendEvent below and blocks this function.
        // The timer is started beforehand and fires once that loop runs. If no dialog is up when
        // it fires, it returns before it touches `asked`.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            asked = dialog->labelText() + " [" + dialog->textValue() + "]";
            if (answer == nullptr) {
                dialog->reject();
                return;
            }
            dialog->setTextValue(QString::fromLatin1(answer));
            dialog->accept();
        });
        // Qt reports a double click as press, release and then the double-click event in place of
        // the second press. The chart gets the same sequence here, so its handling of single
        // clicks is passed through as well.
        QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &release);
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &twice);
        return asked;
    };
    const CString before = oven->GetZone(2)->GetName();
    // The question names the zone by its number, and the edit field starts with the present name,
    // so that it can be changed and need not be typed anew.
    EXPECT_EQ(doubleClick(nullptr), QString("Name of zone 2: [") + kalvix::ui::ToQString(before) + "]");
    EXPECT_EQ(oven->GetZone(2)->GetName(), before) << "Cancel keeps the name";
    EXPECT_FALSE(doubleClick("Soak").isEmpty());
    EXPECT_EQ(std::string(oven->GetZone(2)->GetName().GetString()), "Soak");
    EXPECT_EQ(std::string(table->GetGrid()->GetCellText(2, COvenZoneTable::kNameColumn).GetString()), "Soak");
    const std::vector<std::string>& labels = table->GetEditor()->GetZoneLabels();
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Soak"), labels.end()) << "the chart shows the new name";
    page->OnSave();
    COven stored;
    ASSERT_TRUE(LoadOven(&stored, Path("named.ovn"), 0, 0));
    EXPECT_EQ(std::string(stored.GetZone(2)->GetName().GetString()), "Soak");
    // A locked editor asks nothing.
    table->GetEditor()->SetEditable(FALSE);
    EXPECT_TRUE(doubleClick("Other").isEmpty());
    EXPECT_EQ(std::string(oven->GetZone(2)->GetName().GetString()), "Soak");
}

// --- the mimics page ---

TEST_F(ProcessSheetPagesTest, MimicsAreEditableOnlyOnAnOvenWithInsideZonesAndNoLock)
{
    struct SMimicsCase
    {
        int type;
        int inside;
        bool processLocked;
        bool runLocked;
        bool editable;
        bool notice;
    };
    // The fields are the oven type, its inside zones, the file's password, the run's lock, and
    // then what is expected: editable, notice shown. Three zones on type 0 without a lock can be
    // edited. Type 2 or an oven without zones cannot, and shows no notice, because the notice is
    // only about the two locks.
    for (const SMimicsCase& c : {SMimicsCase{0, 3, false, false, true, false},
                                 SMimicsCase{2, 3, false, false, false, false},
                                 SMimicsCase{0, 0, false, false, false, false},
                                 SMimicsCase{0, 3, true, false, false, true},
                                 SMimicsCase{0, 3, false, true, false, true}}) {
        auto file = MakeFile(c.type, c.inside);
        if (c.processLocked)
            file->SetPassword("secret");
        CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
        sheet.SetProcessFile(file.get());
        sheet.SetEditMode(CPSheetProcess::kModeRun);
        // The second way to lock the page: the run itself forbids changes, with no password in the
        // file.
        sheet.m_bRunType11 = c.runLocked ? 1 : 0;
        CPPageProcessMimicsDlg page(&sheet, 0);
        sheet.AddPage(&page);
        page.resize(600, 500);
        page.OnSetActive();
        EXPECT_EQ(page.IsEditable(), c.editable) << c.type << " " << c.inside;
        EXPECT_EQ(!page.GetDlgItem(COvenMimicsPanel::IDC_LOCKED_NOTE)->isHidden(), c.notice) << c.type;
        // Without mimic pictures nothing can be added, inserted or deleted.
        for (int id : {COvenMimicsPanel::IDC_ADD, COvenMimicsPanel::IDC_INSERT, COvenMimicsPanel::IDC_REMOVE,
                       COvenMimicsPanel::IDC_ADD_MIMICS})
            EXPECT_FALSE(Enabled(&page, id)) << id;
    }
}

// Zooming in takes a quarter of the shown range off each end, so the middle stays where it is and
// the range is halved at each step.
TEST_F(ProcessSheetPagesTest, MimicsChartZoomsInByAQuarterEachSide)
{
    auto file = MakeFile(0, 3);
    for (int zone = 1; zone <= 3; ++zone)
        file->GetOven()->SetZoneHeated(zone, 1);
    CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
    sheet.SetProcessFile(file.get());
    CPPageProcessMimicsDlg page(&sheet, 0);
    sheet.AddPage(&page);
    page.resize(600, 500);
    page.OnSetActive();
    CGraph* chart = page.GetPanel()->GetChart();
    ASSERT_NE(chart, nullptr);
    // A round range makes the steps easy to follow: 0 to 1000 loses 250 at each end and gives 250
    // to 750; that range of 500 loses 125 at each end and gives 375 to 625.
    chart->GetAxis(atBottom).SetMinMax(0, 1000);
    page.GetPanel()->ZoomIn();
    EXPECT_DOUBLE_EQ(chart->GetAxisScalesMin(atBottom), 250);
    EXPECT_DOUBLE_EQ(chart->GetAxisScalesMax(atBottom), 750);
    page.GetPanel()->ZoomIn();
    EXPECT_DOUBLE_EQ(chart->GetAxisScalesMin(atBottom), 375);
    EXPECT_DOUBLE_EQ(chart->GetAxisScalesMax(atBottom), 625);
    page.GetPanel()->ZoomToOven();
    // Zooming to the oven does not depend on the steps before it. It goes back to the full three
    // zones of 1000 mm.
    EXPECT_DOUBLE_EQ(chart->GetAxisScalesMax(atBottom), 3000);
    // The sheet's page names its chart's plug-ins as its own.
    ASSERT_NE(page.GetPanel()->GetEditPlugin(), nullptr);
    EXPECT_EQ(page.GetPanel()->GetEditPlugin()->GetName(), "PageProcessMimicEditor");
}

// Builds a small picture in memory, puts it on the oven as a mimic and looks for its colour in a
// picture taken of the chart. The pixels found must lie around the place that the axis gives for
// the mimic's position.
TEST_F(ProcessSheetPagesTest, MimicsAreDrawnOnTheChartAtTheirPositions)
{
    auto file = MakeFile(0, 3);
    COven* oven = file->GetOven();
    for (int zone = 1; zone <= 3; ++zone)
        oven->SetZoneHeated(zone, 1);
    // A red picture on a white ground (its corner, the transparent colour).
    HDIB dib = DibAlloc(40 + 24 * 72);
    ASSERT_NE(dib, nullptr);
    DibInfoHeader header{};
    header.biSize = 40;
    header.biWidth = header.biHeight = 24;
    header.biPlanes = 1;
    header.biBitCount = 24;
    std::memcpy(DibData(dib), &header, sizeof header);
    std::uint8_t* bits = DibData(dib) + 40;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            // Columns and rows 3 to 20 are red, a square of 18 by 18 or 324 pixels, with a white
            // border of 3 pixels. It is symmetric, so it does not matter that bitmap rows are
            // stored from the bottom up.
            const bool red = x > 2 && y > 2 && x < 21 && y < 21;
            std::uint8_t* p = bits + y * 72 + 3 * x;
            // The bytes are in the order blue, green, red. Red is 255 in both colours, so only the
            // first two decide between red and white.
            p[0] = red ? 0 : 255;
            p[1] = red ? 0 : 255;
            p[2] = 255;
        }
    CMimic mimic;
    mimic.m_picture.SetBitmap(dib);
    mimic.m_picture.SetName("Heater");
    mimic.SetPosition(CMillimeters(1500.0, kLengthMillimeters));
    mimic.SetPlacement(0);
    oven->AddMimic(mimic);
    CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
    sheet.SetProcessFile(file.get());
    CPPageProcessMimicsDlg page(&sheet, 0);
    sheet.AddPage(&page);
    // Without a parent the page is a window of its own and can be shown without its sheet. Qt
    // hides a widget when its parent changes, so show() has to come after this.
    page.setParent(nullptr);
    page.show();
    page.OnSetActive();
    // The page grows after the chart was made: the chart follows its place.
    page.resize(700, 560);
    QApplication::processEvents();
    CGraph* chart = page.GetPanel()->GetChart();
    ASSERT_NE(chart, nullptr);
    // The chart was made while the page had its first size. If it did not follow its parent, the
    // positions measured below would belong to a chart of the wrong size.
    EXPECT_EQ(chart->size(), chart->parentWidget()->size());
    const QImage shot = chart->grab().toImage();
    int reds = 0;
    // The start values lie outside the picture on opposite sides, so the first red pixel sets both
    // of them.
    int left = shot.width(), right = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The limits leave room for shades that come from scaling the picture, but keep out
            // other colours and the white ground.
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
                ++reds;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    EXPECT_GT(reds, 100);
    // Half way along the 3000 mm oven.
    const long middle = chart->GetAxis(atTop).CalcXPosValue(1500.0);
    EXPECT_LE(left, middle);
    EXPECT_GE(right, middle);
}

// The mimics chart frames the oven with the three side labels (where a
// mimic can go: above, on, below the product) left of the oven; the labels
// are only drawn with the oven picture on.
TEST_F(ProcessSheetPagesTest, MimicsChartShowsItsSideLabelsLeftOfTheOven)
{
    // The dark pixels left of the oven's zones.
    const auto inkLeftOfOven = [](const char* top, const char* middle, const char* bottom) {
        CScopedStringTable texts{{{2695, top}, {2696, middle}, {2697, bottom}}};
        auto file = MakeFile(0, 3);
        for (int zone = 1; zone <= 3; ++zone)
            file->GetOven()->SetZoneHeated(zone, 1);
        CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
        sheet.SetProcessFile(file.get());
        CPPageProcessMimicsDlg page(&sheet, 0);
        sheet.AddPage(&page);
        page.setParent(nullptr);
        page.resize(700, 560);
        page.show();
        page.OnSetActive();
        QApplication::processEvents();
        CGraph* chart = page.GetPanel()->GetChart();
        // An ASSERT cannot be used in a lambda that returns a value, so a missing chart is
        // reported as -1, which no count can be.
        if (chart == nullptr)
            return -1;
        const QImage shot = chart->grab().toImage();
        // Position 0 mm is where the oven starts. The count stops 2 pixels short of it, to leave
        // out the line of the oven's edge.
        const long ovenStart = chart->GetAxis(atTop).CalcXPosValue(0.0);
        int ink = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < std::min<long>(ovenStart - 2, shot.width()); ++x)
                if (qGray(shot.pixel(x, y)) < 100)
                    ++ink;
        return ink;
    };
    // The count with empty labels covers whatever else is dark in that strip. Only the surplus
    // over it, more than 20 pixels, is put down to the labels.
    const int without = inkLeftOfOven("", "", "");
    ASSERT_GE(without, 0);
    EXPECT_GT(inkLeftOfOven("Above", "On", "Below"), without + 20);
}

// --- the sheet as the document opens it ---

TEST_F(ProcessSheetPagesTest, RunnerShowsTheAskedPagesAndRunModeOkAcceptsTheCopy)
{
    auto file = MakeFile(0, 2);
    SProcessSheetRun run;
    run.processFile = file.get();
    run.pages = {
        {kProcessPageOverview, 0}, {kProcessPageOven, 0}, {kProcessPageMimics, 0}, {kProcessPageTolerances, 0}};
    int pages = 0;
    // Takes the place of the sheet's modal loop: it gets the finished sheet, presses OK on the
    // first page and passes on whether the sheet accepted it.
    run.run = [&](CPSheetProcess& sheet) {
        pages = sheet.GetPageCount();
        sheet.SetActivePage(0);
        sheet.OnOK();
        return sheet.m_bAccepted ? IDOK : IDCANCEL;
    };
    EXPECT_EQ(RunProcessSheet(run), IDOK);
    EXPECT_EQ(pages, 4);
    run.pages.clear();
    // With no pages asked for, the result is a cancelled sheet.
    EXPECT_EQ(RunProcessSheet(run), IDCANCEL);
}

// The product page imports a board with the developer's import settings, as
// the board wizard does: with the part-number fix the placements are keyed
// by their package name alone.
TEST_F(ProcessSheetPagesTest, TheProductPageImportsABoardWithTheDevelopersSettings)
{
    UseFamily(kFamilyReflow);
    for (const BOOL fix : {FALSE, TRUE}) {
        SCOPED_TRACE(fix);
        // The options are made anew in each round and the application holds only a pointer to
        // them. That pointer is cleared at the end of the round, before the object goes.
        CGlobalDebugOptions debug;
        debug.SetIDFPartNumberFix(fix);
        app.debugOptions = &debug;
        auto file = MakeFile(0, 2);
        auto* board = new CNodedPcb;
        board->SetNodeModelEnabled(1);
        file->SetProduct(board);
        CPSheetProcess sheet(CPSheetProcess::IDS_CAPTION_PROCESS);
        sheet.SetProcessFile(file.get());
        sheet.SetEditMode(CPSheetProcess::kModeProcessFile);
        CPPageProcessProductDlg page(&sheet, 0, 0, 0);
        sheet.AddPage(&page);
        page.OnSetActive();
        // The board's node model is switched on in the product above and the page's box for it is
        // checked as well, so data and control agree when the board is imported.
        page.GetDlgItemAs<QCheckBox>(CPPageProcessProductDlg::IDC_NODE_MODEL)->setChecked(true);
        ASSERT_TRUE(page.ImportBoard(KALVIX_SOURCE_DIR "/kalvix/prediction/tests/data/idf/sample_board.emn"));
        CPcb* pcb = board->GetPcb();
        ASSERT_NE(pcb, nullptr);
        ASSERT_GT(pcb->GetComponentPlacementCount(), 0);
        CString key;
        ASSERT_TRUE(pcb->GetComponentPlacement(0)->GetLibraryKey(key));
        // A dot in the key separates the package name from the part number. With the fix the key
        // must have none, and without it there must be one, so both settings are really told
        // apart.
        EXPECT_EQ(key.Find('.') == -1, fix == TRUE) << key.GetString();
        app.debugOptions = nullptr;
    }
}

} // namespace

} // namespace process_sheet_pages_test

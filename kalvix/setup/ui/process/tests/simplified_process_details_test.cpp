// The one-page process details: the zone grid and its limits, the oven
// type's hold on the probe options, the probe boxes and the type-10 value.
#include "grid/grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/setup/ui/recipe/process_analysis_page.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/setup/ui/probe_map_grid.h"
#include "kalvix/setup/ui/process_property_sheet.h"
#include "kalvix/dialogs/ui/selection/setup_file_request.h"
#include "kalvix/setup/ui/process/simplified_process_details_dlg.h"
#include "platform/gridkit/tests/grid_test_input.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "kalvix/foundation/pictures/dib.h"
#include "platform/ui/tests/test_app.h"
#include "platform/ui/tests/file_chooser_answers.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/options/global_options.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace simplified_process_details_test {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;
using Dlg = CSimplifiedProcessDetailsDlg;

// The user at the dialog's file prompts, with the settings the prompts read
// (the set-up folders).
struct SetUpFileUser
{
    // The answer is moved into the chooser, which then replies at the dialog's file prompts. A
    // test that needs different paths in turn lets its answer capture a string by reference and
    // changes that string between prompts, so one user serves several loads and saves.
    explicit SetUpFileUser(kalvix::ui::test::CFileChooserAnswers::Answer answer) : chooser(std::move(answer))
    {
        // The app services get a pointer to this object's own options. A copied or moved
        // SetUpFileUser would carry a pointer into the object it came from, so the tests construct
        // it in place and keep it in scope for as long as the dialog prompts.
        app.options = &options;
    }
    // Declaration order matters here: options comes before app, so it is built first and destroyed
    // last, and the pointer that app holds stays valid for the whole life of app.
    CGlobalOptions options;
    CFakeAppServices app;
    kalvix::ui::test::CFileChooserAnswers chooser;
};

// A process file whose oven has its entry and exit and that many zones
// between them.
std::unique_ptr<CProcessFile> ProcessWithZones(int innerZones, int ovenType = 0)
{
    auto file = std::make_unique<CProcessFile>();
    // The oven is filled completely before it is handed to the file, so the file never sees it
    // half built. Nothing in these tests deletes the oven, recipe or product after they are handed
    // over as raw pointers.
    auto* oven = new COven;
    oven->SetOvenTypeCode(ovenType);
    // The entry and exit are added first, marked as lying outside the oven. The inner zones are
    // then inserted between them, so index 0 is the entry and the inner zones start at index 1.
    // With three inner zones the oven holds five, of which indexes 1 to 3 are the rows of the zone
    // grid.
    for (int i = 0; i < 2; ++i) {
        CZone outside;
        outside.SetInsideOven(0);
        oven->AddZone(outside);
    }
    // With 0 inner zones this loop does nothing and the oven is left with its entry and exit
    // alone, which is the state that the grey row stands for.
    for (int i = 0; i < innerZones; ++i)
        oven->InsertNewZone(-1, 364, 1000, 60000);
    file->SetOven(oven, 1);
    // A plain recipe is set whatever the oven type. By the time a dialog has opened on oven type 4
    // the recipe type is 10, so tests that depend on the recipe type read it after OnInitDialog
    // and not straight after this function.
    file->SetRecipe(new CRecipe, 1);
    file->SetProduct(new CProduct);
    return file;
}

// Qt reports a control as disabled also when its parent is disabled, so this answers whether the
// user could use the control. The id must belong to a control of the dialog, because the pointer
// is used without a check.
bool Enabled(const Dlg& dialog, int id)
{
    return dialog.GetDlgItem(id)->isEnabled();
}

// Most tests never show the dialog itself. isVisible() would then be false for its controls
// whatever their state, while isHidden() tells whether the control itself was hidden, so it works
// without a window on the screen.
bool Shown(const Dlg& dialog, int id)
{
    return !dialog.GetDlgItem(id)->isHidden();
}

// The cast is unchecked, so the id has to be that of a check box. Returning the widget lets a test
// change it with setChecked, which runs whatever the dialog has connected to the box.
QCheckBox* Box(const Dlg& dialog, int id)
{
    return static_cast<QCheckBox*>(dialog.GetDlgItem(id));
}

// Walks the grid through its empty state and back: no inner zone, one appended zone, none again.
// The row count is 1 in the first two states, so the tests of ShowsNoZonesRow and of the cell text
// are what tell the grey row from a real zone.
TEST(SimplifiedProcessDetailsTest, AnOvenWithoutInnerZonesShowsOneGreyRowThatAppendReplaces)
{
    kalvix::ui::test::App();
    // The text must be in the string table before the dialog opens, because the grid row is filled
    // from it during OnInitDialog.
    CStringTable::Instance().Set(506, "no zones inside the oven");
    auto file = ProcessWithZones(0);
    CVekfile run;
    Dlg dialog(nullptr, &run, file.get());
    dialog.OnInitDialog();
    ASSERT_TRUE(dialog.ShowsNoZonesRow());
    CGXGrid* grid = dialog.GetZoneGrid();
    EXPECT_EQ(grid->GetRowCount(), 1u);
    EXPECT_EQ(std::string(grid->GetCellCStringValue(1, 0).GetString()), "no zones inside the oven");
    EXPECT_FALSE(Enabled(dialog, Dlg::IDC_DELETE_ZONE));
    EXPECT_FALSE(Enabled(dialog, Dlg::IDC_SPEED));

    dialog.OnAppendZone();
    EXPECT_FALSE(dialog.ShowsNoZonesRow());
    // The arguments 0, 1 leave the entry and exit out of the count. The oven holds three zones at
    // this point, and the call gives 1.
    EXPECT_EQ(file->GetOven()->GetZoneCount(0, 1), 1);
    // Still one row: the new zone has taken the place of the grey row. A count of 2 would mean
    // that the grey row had been left standing beside it.
    EXPECT_EQ(grid->GetRowCount(), 1u);
    EXPECT_EQ(std::string(grid->GetCellCStringValue(1, Dlg::kZoneNumberColumn).GetString()), "1");
    EXPECT_TRUE(Enabled(dialog, Dlg::IDC_DELETE_ZONE));
    // Deleting the last zone brings the row back.
    dialog.OnDeleteZone();
    EXPECT_TRUE(dialog.ShowsNoZonesRow());
    EXPECT_EQ(file->GetOven()->GetZoneCount(0, 1), 0);
}

// Starts just under the limit and at it, then calls both add handlers whatever the buttons say.
// That shows that the limit is kept by the handlers too, and not just by disabling the buttons.
TEST(SimplifiedProcessDetailsTest, ZonesCanBeAddedUpTo200)
{
    kalvix::ui::test::App();
    struct Case {
        int zones;
        bool canAdd;
    };
    for (const Case& c : {Case{199, true}, Case{200, false}}) {
        auto file = ProcessWithZones(c.zones);
        CVekfile run;
        Dlg dialog(nullptr, &run, file.get());
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.GetZoneGrid()->GetRowCount(), static_cast<ROWCOL>(c.zones));
        EXPECT_EQ(Enabled(dialog, Dlg::IDC_APPEND_ZONE), c.canAdd) << c.zones;
        EXPECT_EQ(Enabled(dialog, Dlg::IDC_INSERT_ZONE), c.canAdd) << c.zones;
        dialog.OnAppendZone();
        dialog.OnInsertZone();
        // From 199 the append brings 200 and the insert is turned down, so min(201, 200) is 200.
        // From 200 both are turned down, so min(202, 200) is 200 again. A handler that relied on
        // its disabled button would give 201 or 202.
        EXPECT_EQ(file->GetOven()->GetZoneCount(0, 1), std::min(c.zones + 2, 200)) << c.zones;
        // Checked for both cases: with 199 zones the button was enabled at first, so the append
        // itself has to bring the button states up to date.
        EXPECT_FALSE(Enabled(dialog, Dlg::IDC_APPEND_ZONE));
    }
}

// The parameter box and the probe option depend on the alignment box. Switching alignment off must
// also uncheck the parameter, not merely grey it, or OK would store a parameter for an alignment
// that is no longer in use.
TEST(SimplifiedProcessDetailsTest, UncheckingAlignmentClearsAndDisablesItsOptions)
{
    kalvix::ui::test::App();
    auto file = ProcessWithZones(3);
    CVekfile run;
    Dlg dialog(nullptr, &run, file.get());
    dialog.OnInitDialog();
    // Alignment is checked before its parameter because the parameter depends on it. Starting with
    // both on makes the later clearing visible; a parameter that had never been set would pass the
    // check below without proving anything.
    Box(dialog, Dlg::IDC_ALIGN_PROBES)->setChecked(true);
    Box(dialog, Dlg::IDC_ALIGN_PARAMETER)->setChecked(true);
    EXPECT_TRUE(Enabled(dialog, Dlg::IDC_ALIGN_PARAMETER));
    EXPECT_TRUE(Enabled(dialog, Dlg::IDC_PROBE_OPTION));

    Box(dialog, Dlg::IDC_ALIGN_PROBES)->setChecked(false);
    EXPECT_FALSE(Box(dialog, Dlg::IDC_ALIGN_PARAMETER)->isChecked());
    EXPECT_FALSE(Enabled(dialog, Dlg::IDC_ALIGN_PARAMETER));
    EXPECT_FALSE(Enabled(dialog, Dlg::IDC_PROBE_OPTION));
    // OK moves the state of the controls into the product and ends the dialog. The product is read
    // after it, so the two checks on alignment cover the stored values as well as what the boxes
    // show.
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    EXPECT_EQ(file->GetProduct()->GetProbeAlignmentMode(), 0);
    EXPECT_EQ(file->GetProduct()->GetProbeAlignmentParameter(), 0);
}

// For oven types 3 and 5 alignment is not a choice: the mode is 1 and both boxes are hidden, while
// the probe option stays visible. Types 0 and 1 show the boxes and start with mode 0. They differ
// in the probe option, which starts as 1 for type 0 and as 0 for type 1.
TEST(SimplifiedProcessDetailsTest, WaveSolderOvensForceProbeAlignmentAndHideItsBoxes)
{
    kalvix::ui::test::App();
    struct Case {
        int ovenType;
        bool boxesShown;
        int alignment;
        int probeOption;
    };
    for (const Case& c : {Case{3, false, 1, 0}, Case{5, false, 1, 0}, Case{0, true, 0, 1}, Case{1, true, 0, 0}}) {
        auto file = ProcessWithZones(2, c.ovenType);
        CVekfile run;
        Dlg dialog(nullptr, &run, file.get());
        dialog.OnInitDialog();
        EXPECT_EQ(Shown(dialog, Dlg::IDC_ALIGN_PROBES), c.boxesShown) << c.ovenType;
        EXPECT_EQ(Shown(dialog, Dlg::IDC_ALIGN_PARAMETER), c.boxesShown) << c.ovenType;
        EXPECT_TRUE(Shown(dialog, Dlg::IDC_PROBE_OPTION));
        // Read before OK, so the forced mode must already be in the product once the dialog is
        // open. A user who cancels or saves a part does not have to press OK first to get it.
        EXPECT_EQ(file->GetProduct()->GetProbeAlignmentMode(), c.alignment) << c.ovenType;
        EXPECT_EQ(file->IsWaveSolder() != 0, c.ovenType == 3 || c.ovenType == 5) << c.ovenType;
        // The probe option follows the oven type: off for wave soldering and
        // timed ovens; the box shows it and OK keeps what it says.
        EXPECT_EQ(file->GetProduct()->m_bProbeMapOption, c.probeOption) << c.ovenType;
        EXPECT_EQ(Box(dialog, Dlg::IDC_PROBE_OPTION)->isChecked(), c.probeOption != 0) << c.ovenType;
        // Turns the box to the opposite of what the oven type gave it, so that OK has something to
        // keep. For type 3 the option goes from 0 to 1, for type 0 from 1 to 0. If OK applied the
        // oven type's value again, the check below would fail for all four types.
        Box(dialog, Dlg::IDC_PROBE_OPTION)->setChecked(c.probeOption == 0);
        dialog.OnOK();
        EXPECT_EQ(file->GetProduct()->m_bProbeMapOption, c.probeOption == 0 ? 1 : 0) << c.ovenType;
    }
}

// On a reflow line the probe grid lists at most three probes of a pallet
// (the product type that the wave-solder oven type 3 gives its product);
// oven type 5 and the conveyor oven list every probe.
TEST(SimplifiedProcessDetailsTest, AWaveSolderPalletOfAReflowLineListsItsFirstThreeProbes)
{
    kalvix::ui::test::App();
    // The product family comes from the global options that the app services point to, and it has
    // to be in place before the dialog opens. No file prompt occurs here, so the options are set
    // up directly and not through SetUpFileUser.
    CGlobalOptions options(kFamilyReflow);
    CFakeAppServices app;
    app.options = &options;
    struct Case {
        int ovenType;
        int productType;
        int rows;
    };
    // The product has five probes in all three cases. Only product type 1 cuts the list to 3;
    // types 2 and 0 show 5. Oven type 5 is also wave soldering, so the limit hangs on the product
    // type and not on wave soldering as such.
    for (const Case& c : {Case{3, 1, 3}, Case{5, 2, 5}, Case{0, 0, 5}}) {
        SCOPED_TRACE(c.ovenType);
        auto file = ProcessWithZones(2, c.ovenType);
        file->GetProduct()->SetProbeCount(5, 1);
        CVekfile run;
        Dlg dialog(nullptr, &run, file.get());
        dialog.OnInitDialog();
        EXPECT_EQ(file->GetProduct()->GetProductType(), c.productType);
        // The visible rows and the rows as a whole are counted apart. For the pallet they are 3
        // and 5: the last two rows are hidden and not removed, so row numbers keep matching the
        // product's probes.
        EXPECT_EQ(dialog.GetProbeGrid()->GetVisibleRowCount(), c.rows);
        EXPECT_EQ(dialog.GetProbeGrid()->GetRowCount(), 5u) << "the probes beyond stay in the product";
    }
}

// Read as minutes, 0.1 is 6 seconds and 0.2 is 12 seconds, so the two values lie on either side of
// the ten-second limit. The refusal must return false and tell the user; the accepted value must
// do neither.
TEST(SimplifiedProcessDetailsTest, AType10ValueBelowTenSecondsIsRefused)
{
    kalvix::ui::test::App();
    std::vector<std::string> messages;
    // The handler stands in for the user at message boxes: it notes the text and answers OK, so
    // the test runs on without a window waiting for a click. It applies for as long as this object
    // is in scope.
    CScopedMessageBoxHandler boxes([&messages](const SMessageBoxRequest& request) {
        messages.emplace_back(request.text);
        return IDOK;
    });
    auto file = ProcessWithZones(2, 4);
    CVekfile run;
    Dlg dialog(nullptr, &run, file.get());
    dialog.OnInitDialog();
    // The recipe was built as a plain one; it has type 10 by now because of the oven type 4. The
    // test stops here if that does not hold, since the limit below belongs to that type.
    ASSERT_EQ(file->GetRecipe()->GetRecipeType(), 10);
    ASSERT_TRUE(Enabled(dialog, Dlg::IDC_SPEED));
    auto* value = static_cast<QLineEdit*>(dialog.GetDlgItem(Dlg::IDC_SPEED));

    value->setText(QStringLiteral("0.1"));
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    EXPECT_FALSE(messages.empty());
    value->setText(QStringLiteral("0.2"));
    // The refusal has left its text in the list. Without this clearing the emptiness check after
    // the second exchange would fail although 0.2 is accepted.
    messages.clear();
    EXPECT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_TRUE(messages.empty());
    // This recipe stores the number just as it was typed. A CKilnRecipe, in contrast, turns the
    // same edit into a speed, the car length divided by the push interval.
    EXPECT_DOUBLE_EQ(file->GetRecipe()->GetLineSpeed().GetSpeed(0), 0.2);
}

// A kiln recipe keeps its type-10 value as the push rate of its first
// entry: the edit shows the push interval in minutes, OK keeps it as it
// was, and a new value is stored with the car length of the oven's scale
// and count.
TEST(SimplifiedProcessDetailsTest, AKilnRecipeShowsAndStoresItsPushInterval)
{
    kalvix::ui::test::App();
    auto file = ProcessWithZones(2, 4);
    file->GetOven()->SetScale(2.0);
    file->GetOven()->SetCount(10);
    // The length is taken from the oven's zones and must be set before AdaptToOven, because the
    // car length of the kiln recipe is worked out from length, scale and count. Changing the oven
    // after that would leave the recipe on the old track.
    file->GetOven()->SetLength(file->GetOven()->GetZonesLength(1, 1));
    auto* kiln = new CKilnRecipe;
    kiln->SetRecipeType(CKilnRecipe::kKilnRecipeType);
    kiln->AdaptToOven(*file->GetOven());
    // Gives the recipe its starting push interval, 50 minutes here. The test checks this number
    // before it opens the dialog, so a wrong value in the edit later on is the dialog's doing and
    // not the recipe's.
    kiln->ResetKilnSpeeds();
    file->SetRecipe(kiln, 1);
    const double length = file->GetOven()->GetLength().GetMillimeters();
    ASSERT_GT(length, 0.0);
    double minutes = 0;
    ASSERT_TRUE(kiln->GetPushInterval(0, minutes));
    ASSERT_NEAR(minutes, 50.0, 1e-9);

    CVekfile run;
    Dlg dialog(nullptr, &run, file.get());
    dialog.OnInitDialog();
    auto* value = static_cast<QLineEdit*>(dialog.GetDlgItem(Dlg::IDC_SPEED));
    EXPECT_EQ(value->text().toDouble(), 50.0);
    // OK without an edit still converts the text back to a speed. The interval must come out as 50
    // again, so opening the dialog and pressing OK cannot shift the recipe by rounding or by a
    // change of car length.
    dialog.OnOK();
    ASSERT_TRUE(kiln->GetPushInterval(0, minutes));
    EXPECT_NEAR(minutes, 50.0, 1e-9);

    // The first dialog has been ended by its OK, so the edits are made in a second one on the same
    // process. It also shows that the stored values can be read back in.
    Dlg again(nullptr, &run, file.get());
    again.OnInitDialog();
    // All three edits change before one OK. The interval of 25 minutes must be applied with the
    // new scale 1 and count 4, not with the old 2 and 10; otherwise the speed would be based on
    // cars of a twentieth of the length instead of a quarter.
    static_cast<QLineEdit*>(again.GetDlgItem(Dlg::IDC_SCALE))->setText(QStringLiteral("1"));
    static_cast<QLineEdit*>(again.GetDlgItem(Dlg::IDC_COUNT))->setText(QStringLiteral("4"));
    static_cast<QLineEdit*>(again.GetDlgItem(Dlg::IDC_SPEED))->setText(QStringLiteral("25"));
    again.OnOK();
    EXPECT_NEAR(kiln->GetCarLength().GetMillimeters(), length / 4.0, 1e-9);
    EXPECT_EQ(kiln->GetCarPositions(), 4);
    ASSERT_TRUE(kiln->GetPushInterval(0, minutes));
    EXPECT_NEAR(minutes, 25.0, 1e-9);
    // The speed is millimetres per millisecond: one car length in one push interval, with 60000
    // milliseconds to the minute. For a length of 1000 mm this is 250 / 1500000, about 0.000167,
    // which is why the tolerance has to be as small as 1e-12.
    EXPECT_NEAR(kiln->GetLineSpeed().GetSpeed(0), length / 4.0 / (25.0 * 60000.0), 1e-12);
}

// A kiln process of two zones on a track of that scale and count, its push
// interval and its zones' set temperatures.
std::unique_ptr<CProcessFile> KilnProcess(double scale, int count, double pushMinutes, double firstTemperature)
{
    // The steps depend on each other: the oven's track is complete before the recipe adapts to it,
    // ResetKilnSpeeds comes before SetPushInterval because it would overwrite the wanted interval,
    // and the recipe is handed to the file when it is finished.
    auto file = ProcessWithZones(2, CKilnRecipe::kKilnOvenType);
    COven* oven = file->GetOven();
    oven->SetScale(scale);
    oven->SetCount(count);
    oven->SetLength(oven->GetZonesLength(1, 1));
    auto* kiln = new CKilnRecipe;
    kiln->SetRecipeType(CKilnRecipe::kKilnRecipeType);
    kiln->AdaptToOven(*oven);
    kiln->ResetKilnSpeeds();
    kiln->SetPushInterval(0, pushMinutes, 0);
    // Index 0 is the entry, so the two inner zones are 1 and 2. Adding the zone number makes the
    // temperatures differ: 900 gives 901 and 902, and a recipe loaded with its zones shifted or
    // swapped would be noticed.
    for (int zone = 1; zone <= 2; ++zone)
        kiln->GetOvenSettings().SetZoneTemperatures(zone, CDegreesC(firstTemperature + zone, kUnitCelsius),
                                                    CDegreesC(firstTemperature + zone, kUnitCelsius));
    file->SetRecipe(kiln, 1);
    return file;
}

// Loading a kiln recipe from its file on a kiln process, as the user does it
// with the load-recipe button: the process keeps a kiln recipe, which takes
// the file's line speed and zone temperatures and lies on the process's own
// car track, so a recipe written for cars five times as long is pushed five
// times as often (20 minutes there, 4 here); the dialog shows that and OK
// keeps it. A recipe of another oven type is refused and changes nothing.
TEST(SimplifiedProcessDetailsTest, LoadingAKilnRecipeOnAKilnProcessKeepsItsLineSpeedOnTheProcesssTrack)
{
    kalvix::ui::test::App();
    CScopedMessageBoxHandler boxes([](const SMessageBoxRequest&) { return IDOK; });
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string base = folder.path().toStdString();
    const CString kilnPath((base + "/fast.rcx").c_str());
    const CString otherPath((base + "/conveyor.rcx").c_str());
    {
        // Written on a kiln of another track.
        auto source = KilnProcess(1.0, 4, 20.0, 900.0);
        source->GetRecipe()->SetName("Fast firing");
        ASSERT_TRUE(SaveRecipe(source->GetRecipe(), kilnPath));
        // Four zones match the two inner zones plus entry and exit of the kiln process. The number
        // of zones agrees, which leaves the kind of recipe as the difference that gets it refused.
        CRecipe conveyor;
        for (int zone = 0; zone < 4; ++zone)
            conveyor.GetOvenSettings().AddZone(CDegreesC(200.0, kUnitCelsius), CDegreesC(200.0, kUnitCelsius));
        ASSERT_TRUE(SaveRecipe(&conveyor, otherPath));
    }
    auto file = KilnProcess(2.0, 10, 50.0, 600.0);
    // Both processes are built from the same two zones, so this one length serves for the file's
    // track and for the process's track. They differ in scale and count alone.
    const double length = file->GetOven()->GetLength().GetMillimeters();
    CString chosen;
    // chosen is captured by reference: the test sets it before each click and the prompt answers
    // with its value at that moment.
    SetUpFileUser chooser([&chosen](CString& path, bool, const CString&) {
        path = chosen;
        return true;
    });
    CVekfile run;
    Dlg dialog(nullptr, &run, file.get());
    dialog.OnInitDialog();
    auto* speed = static_cast<QLineEdit*>(dialog.GetDlgItem(Dlg::IDC_SPEED));
    auto* load = static_cast<QPushButton*>(dialog.GetDlgItem(Dlg::IDC_LOAD_RECIPE));
    ASSERT_NE(load, nullptr);
    ASSERT_EQ(speed->text().toDouble(), 50.0);

    chosen = otherPath;
    // The click goes through the button's connection, whereas other tests call the handlers
    // directly. A disabled button would ignore it, and the second load below would then fail.
    load->click();
    // The refused file comes first, while the recipe still has no file path. An empty path and the
    // unchanged 50 minutes show that nothing was taken over from it, not even in part.
    EXPECT_EQ(file->GetRecipe()->GetFilePath(), CString()) << "a conveyor recipe is no kiln's";
    EXPECT_EQ(speed->text().toDouble(), 50.0);

    chosen = kilnPath;
    load->click();
    // The recipe is fetched from the file again after the load, since loading may put another
    // object in its place. The cast also proves that the process did not end up with a plain
    // recipe of the same type number.
    auto* kiln = dynamic_cast<CKilnRecipe*>(file->GetRecipe());
    ASSERT_NE(kiln, nullptr) << "the process keeps a kiln recipe";
    EXPECT_EQ(kiln->GetRecipeType(), CKilnRecipe::kKilnRecipeType);
    EXPECT_EQ(kiln->GetFilePath(), kilnPath);
    EXPECT_EQ(kiln->GetName(), CString("Fast firing"));
    // The file's cars: the oven's length over scale 1 and count 4.
    const double fileSpeed = length / 4.0 / (20.0 * 60000.0);
    EXPECT_NEAR(kiln->GetLineSpeed().GetSpeed(0), fileSpeed, 1e-12);
    // The positions are scale times count of this process, 2 x 10 = 20. The file's own track had 1
    // x 4 = 4. A 4 here would mean that the recipe had brought its track along.
    EXPECT_EQ(kiln->GetCarPositions(), 20);
    EXPECT_NEAR(kiln->GetCarLength().GetMillimeters(), length / 2.0 / 10.0, 1e-9);
    double minutes = 0;
    ASSERT_TRUE(kiln->GetPushInterval(0, minutes));
    // The speed is carried over and the interval follows from it: the file's cars are length / 4
    // and took 20 minutes, the cars here are length / 20, a fifth of that, so one push takes 20 /
    // 5 = 4 minutes.
    EXPECT_NEAR(minutes, 4.0, 1e-9);
    EXPECT_EQ(speed->text().toDouble(), 4.0);
    CGXGrid* grid = dialog.GetZoneGrid();
    for (int zone = 1; zone <= 2; ++zone) {
        CDegreesC first, second;
        ASSERT_TRUE(kiln->GetOvenSettings().GetZoneTemperatures(zone, first, second));
        EXPECT_NEAR(first.GetCelsius(), 900.0 + zone, 1e-9) << zone;
        // Only the first three characters are compared, so decimals or a unit after the number do
        // not matter. The zone number serves as the row number, because the grid leaves the entry
        // out.
        EXPECT_EQ(grid->GetCellCStringValue(static_cast<ROWCOL>(zone), Dlg::kZoneFirstColumn).Left(3),
                  CString(std::to_string(900 + zone).c_str()))
            << zone;
    }
    EXPECT_GT(kiln->GetAnalysisParametersCount(), 0);

    // OK writes the shown interval back over the same track: nothing moves.
    dialog.OnOK();
    ASSERT_TRUE(kiln->GetPushInterval(0, minutes));
    EXPECT_NEAR(minutes, 4.0, 1e-9);
    EXPECT_EQ(kiln->GetCarPositions(), 20);
    EXPECT_NEAR(kiln->GetLineSpeed().GetSpeed(0), fileSpeed, 1e-12);
}

// A kiln's scale and count are edited on the compact layout only; the
// sized layout leaves the oven's own values alone.
TEST(SimplifiedProcessDetailsTest, OnlyTheCompactLayoutEditsAKilnsScaleAndCount)
{
    // Both layouts run through the same steps with the same starting values 2.0 and 3; what is
    // expected depends on the template alone.
    kalvix::ui::test::App();
    for (int templateId : {static_cast<int>(Dlg::IDD_COMPACT), static_cast<int>(Dlg::IDD_SIZED)}) {
        SCOPED_TRACE(templateId);
        const bool compact = templateId == Dlg::IDD_COMPACT;
        auto file = ProcessWithZones(2, 4);
        file->GetOven()->SetScale(2.0);
        file->GetOven()->SetCount(3);
        CVekfile run;
        Dlg dialog(nullptr, &run, file.get(), templateId);
        dialog.OnInitDialog();
        for (int id : {Dlg::IDC_SCALE_LABEL, Dlg::IDC_SCALE, Dlg::IDC_COUNT_LABEL, Dlg::IDC_COUNT})
            EXPECT_EQ(Shown(dialog, id), compact) << id;
        // The text is set in the sized layout too, where the edit is hidden. The exchange must
        // ignore it there: the oven keeps 2.0 and 3, while the compact layout stores 5.0 and 7.
        static_cast<QLineEdit*>(dialog.GetDlgItem(Dlg::IDC_SCALE))->setText(QStringLiteral("5"));
        static_cast<QLineEdit*>(dialog.GetDlgItem(Dlg::IDC_COUNT))->setText(QStringLiteral("7"));
        EXPECT_TRUE(dialog.UpdateData(TRUE));
        EXPECT_EQ(file->GetOven()->GetScale(), compact ? 5.0 : 2.0);
        EXPECT_EQ(file->GetOven()->GetCount(), compact ? 7 : 3);
    }
}

// Without a run the dialog edits a process file on its own. It can be left by Cancel, which asks
// only when there is something to lose, and the answer to that question decides whether the dialog
// really closes.
TEST(SimplifiedProcessDetailsTest, AProcessFileOnItsOwnHasNoOkAndAsksBeforeLosingChanges)
{
    kalvix::ui::test::App();
    int asked = 0;
    // Counts the questions and answers them with Cancel. In the first half the count has to stay
    // 0, so the end code IDCANCEL there comes from the dialog's own Cancel and not from this
    // answer.
    CScopedMessageBoxHandler boxes([&asked](const SMessageBoxRequest&) {
        ++asked;
        return IDCANCEL;
    });
    auto file = ProcessWithZones(1);
    Dlg dialog(nullptr, nullptr, file.get());
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.IsProcessFileMode());
    EXPECT_FALSE(Shown(dialog, IDOK));
    // Unchanged: closes without asking.
    dialog.OnCancel();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(dialog.GetEndCode(), IDCANCEL);

    // A new dialog on the same file starts from its present state as unchanged. The appended zone
    // is then the one change, and it leads to exactly one question.
    Dlg changed(nullptr, nullptr, file.get());
    changed.OnInitDialog();
    changed.OnAppendZone();
    changed.OnCancel();
    EXPECT_EQ(asked, 1);
    // Cancel in the question keeps the dialog.
    EXPECT_EQ(changed.GetEndCode(), 0);
}

// Return in the zone grid edits and commits its cells and never ends the
// dialog, with a run (OK shown) and with a process file on its own.
TEST(SimplifiedProcessDetailsTest, ReturnInTheZoneGridCommitsTheCellAndKeepsTheDialog)
{
    kalvix::ui::test::App();
    using kalvix::gridkit::test::SendKey;
    using kalvix::gridkit::test::SendText;
    CScopedMessageBoxHandler boxes([](const SMessageBoxRequest&) { return IDOK; });
    for (const bool withRun : {true, false}) {
        auto file = ProcessWithZones(3);
        CVekfile run;
        Dlg dialog(nullptr, withRun ? &run : nullptr, file.get());
        dialog.OnInitDialog();
        // Here the dialog must really be shown and active. The keys go to
        // QApplication::focusWidget(), and Qt gives a widget the focus only in an active window;
        // without one there would be no widget to send them to.
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        CGXGrid* grid = dialog.GetZoneGrid();
        struct Cell {
            int column;
            const char* typed;
        };
        for (const Cell& cell : {Cell{Dlg::kZoneNameColumn, "Peak"}, Cell{Dlg::kZoneSizeColumn, "700"},
                                 Cell{Dlg::kZoneFirstColumn, "250"}, Cell{Dlg::kZoneSecondColumn, "260"}}) {
            const ROWCOL column = static_cast<ROWCOL>(cell.column);
            // The text before editing is kept so that the test can tell a committed cell from one
            // that was left alone.
            const std::string before(grid->GetCellCStringValue(2, column).GetString());
            grid->setFocus();
            grid->SetCurrentCell(2, column);
            // The first Return opens the cell's editor. The focus may move to the editor by that,
            // so the focus widget is asked for again before the backspaces, the text and the
            // closing keys.
            SendKey(QApplication::focusWidget(), Qt::Key_Return);
            for (int i = 0; i < 12; ++i)
                SendKey(QApplication::focusWidget(), Qt::Key_Backspace);
            SendText(QApplication::focusWidget(), cell.typed);
            SendKey(QApplication::focusWidget(), Qt::Key_Return);
            // Qt has separate codes for the main Return key and the Enter key of the number pad.
            // Return commits the text; Enter follows at once, when no edit is pending, which is
            // where a dialog's default button could easily take it.
            SendKey(QApplication::focusWidget(), Qt::Key_Enter);
            EXPECT_EQ(dialog.GetEndCode(), 0) << withRun << " " << cell.column;
            EXPECT_TRUE(dialog.isVisible()) << withRun << " " << cell.column;
            // The typed text was taken into the cell.
            const std::string after(grid->GetCellCStringValue(2, column).GetString());
            EXPECT_NE(after, before) << withRun << " " << cell.column;
            // rfind with position 0 can match at the start only, so this means "begins with". The
            // grid may add decimals or a unit after the typed number, and such an ending does not
            // disturb the check.
            EXPECT_EQ(after.rfind(cell.typed, 0), 0u) << after << " " << withRun << " " << cell.column;
        }
        // Row 2 of the grid is zone 2 of the oven, as the entry has index 0 and no row. This shows
        // that the text went on into the oven and did not stop in the cell.
        EXPECT_EQ(std::string(file->GetOven()->GetZone(2)->GetName().GetString()), "Peak") << withRun;
        EXPECT_EQ(grid->GetRowCount(), 3u);
        dialog.hide();
    }
}

// The analysis list: the reflow page first, then one page per parameter set
// the customisation shows, each shown in place of the one before.
TEST(SimplifiedProcessDetailsTest, TheAnalysisListLeadsWithTheReflowPageAndFollowsTheCustomisation)
{
    kalvix::ui::test::App();
    CStringTable::Instance().Set(392, "Reflow");
    CStringTable::Instance().Set(423, "Maximum / minimum");
    auto file = ProcessWithZones(3);
    auto* recipe = new CReflowRecipe;
    recipe->CreateDefaultAnalyses();
    file->SetRecipe(recipe, 1);
    CVekfile run;
    struct Case {
        bool maxMinShown;
    };
    for (const Case& c : {Case{true}, Case{false}}) {
        Dlg dialog(nullptr, &run, file.get());
        // The filter is set before OnInitDialog because the list is built there. In the second
        // case it turns down type 2, and the entry "Maximum / minimum" has to vanish while the
        // reflow page stays first. It refers to the loop variable, which outlives the dialog of
        // the same pass.
        dialog.m_isAnalysisShown = [&c](int, int, unsigned type) { return c.maxMinShown || type != 2; };
        dialog.OnInitDialog();
        QListWidget* list = dialog.GetAnalysisList();
        ASSERT_GE(list->count(), 1) << c.maxMinShown;
        EXPECT_EQ(list->item(0)->text().toStdString(), "Reflow");
        ASSERT_NE(dialog.GetShownAnalysisPage(), nullptr);
        EXPECT_EQ(list->currentRow(), 0);
        std::vector<std::string> texts;
        for (int i = 0; i < list->count(); ++i)
            texts.push_back(list->item(i)->text().toStdString());
        const bool listed = std::find(texts.begin(), texts.end(), "Maximum / minimum") != texts.end();
        EXPECT_EQ(listed, c.maxMinShown);
        // With the maximum / minimum set filtered out the reflow page may be the only entry. There
        // is nothing to switch to then, so the rest of the pass is left out.
        if (list->count() < 2)
            continue;
        // Another entry shows its page in place of the first.
        CPPageProcessAnalysisDlg* first = dialog.GetShownAnalysisPage();
        // Selecting the row by program runs the same change of selection as a click. The old page
        // must be hidden as well as replaced, or two pages would lie over each other in the same
        // place.
        list->setCurrentRow(1);
        EXPECT_NE(dialog.GetShownAnalysisPage(), first);
        EXPECT_TRUE(first->isHidden());
    }
}

// The product's probes: one grid row and one marker on the picture each;
// they are placed by hand only while check box 1793 aligns them.
TEST(SimplifiedProcessDetailsTest, TheProbesShowInTheirGridAndOnThePictureAndFollowTheAlignment)
{
    kalvix::ui::test::App();
    auto file = ProcessWithZones(2);
    CProduct* product = file->GetProduct();
    product->SetLength(CMillimeters(300.0, kLengthMillimeters));
    product->SetWidth(CMillimeters(200.0, kLengthMillimeters));
    // Three probes give three grid rows and three markers. Grid and picture are filled separately
    // from the product, so both counts are checked here and again after the refresh below.
    product->SetProbeCount(3, 1);
    CVekfile run;
    Dlg dialog(nullptr, &run, file.get());
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.GetProbeGrid()->GetRowCount(), 3u);
    EXPECT_EQ(dialog.GetProbeMap()->GetProbeCount(), 3);
    struct Case {
        bool align;
        bool parameter;
        bool option;
        bool editing;
    };
    // The cases run in sequence on one dialog. Alignment alone allows editing, and without
    // alignment it is off. With all three boxes checked it is off too, and unchecking the option
    // alone turns it on again. The map and the X column must always agree.
    for (const Case& c : {Case{true, false, false, true}, Case{false, false, false, false},
                          Case{true, true, true, false}, Case{true, true, false, true}}) {
        Box(dialog, Dlg::IDC_ALIGN_PROBES)->setChecked(c.align);
        Box(dialog, Dlg::IDC_ALIGN_PARAMETER)->setChecked(c.parameter);
        Box(dialog, Dlg::IDC_PROBE_OPTION)->setChecked(c.option);
        // setChecked emits nothing when the box already has that state, for example when the
        // option stays unchecked in the second case. Calling the handler directly brings the map
        // and the grid up to date in each case.
        dialog.OnProbeOptionChanged();
        EXPECT_EQ(dialog.GetProbeMap()->m_enabled != 0, c.editing) << c.align << c.parameter << c.option;
        EXPECT_EQ(dialog.GetProbeGrid()->IsCellEnabled(1, CProbeMapGrid::XColumn) != FALSE, c.editing)
            << c.align << c.parameter << c.option;
    }
    // A probe added to the product shows after a refresh.
    product->SetProbeCount(4, 1);
    // The probe was added to the product without the dialog's knowledge. This call refills the
    // grid and the map from the product; without it they would still show three.
    dialog.OnOvenTypeChanged(false);
    EXPECT_EQ(dialog.GetProbeGrid()->GetRowCount(), 4u);
    EXPECT_EQ(dialog.GetProbeMap()->GetProbeCount(), 4);
}

// The part files: a saved oven, recipe or product loads back into another
// dialog and takes its place there; a file that does not load changes
// nothing.
TEST(SimplifiedProcessDetailsTest, PartsAreSavedToTheirFilesAndLoadedFromThem)
{
    kalvix::ui::test::App();
    CScopedMessageBoxHandler boxes([](const SMessageBoxRequest&) { return IDOK; });
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string base = folder.path().toStdString();
    {
        // The damaged file exists and can be read, so the load fails on its content and not on a
        // missing path.
        std::FILE* bad = std::fopen((base + "/damaged.file").c_str(), "wb");
        ASSERT_NE(bad, nullptr);
        std::fputs("not a set-up file", bad);
        std::fclose(bad);
    }
    // The source has 4 zones and 5 probes, the target 1 zone. Because the numbers differ, each
    // load that succeeds can be seen in the counts of the target.
    auto source = ProcessWithZones(4);
    source->GetOven()->SetManufacturer("Maker");
    source->GetProduct()->SetProbeCount(5, 1);
    auto target = ProcessWithZones(1);
    CVekfile run;
    Dlg saving(nullptr, &run, source.get());
    saving.OnInitDialog();
    Dlg loading(nullptr, &run, target.get());
    loading.OnInitDialog();
    CString chosen;
    std::vector<CString> proposals;
    SetUpFileUser chooser([&chosen, &proposals](CString& path, bool, const CString& proposed) {
        proposals.push_back(proposed);
        path = chosen;
        return true;
    });
    struct Part {
        const char* file;
        void (Dlg::*save)();
        void (Dlg::*load)();
    };
    // Each part goes through the same three steps: save from one dialog, try the damaged file in
    // the other, then load the saved file there. The pairs of member pointers let one loop drive
    // the six handlers.
    for (const Part& part : {Part{"/a.ovn", &Dlg::OnSaveOven, &Dlg::OnLoadOven},
                             Part{"/a.recipe", &Dlg::OnSaveRecipe, &Dlg::OnLoadRecipe},
                             Part{"/a.product", &Dlg::OnSaveProduct, &Dlg::OnLoadProduct}}) {
        chosen = CString((base + part.file).c_str());
        (saving.*part.save)();
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(base + part.file))) << part.file;
        // A damaged file first: nothing changes.
        const int zones = target->GetOven()->GetZoneCount(0, 1);
        const int probes = target->GetProduct()->GetProbeMapEntryCount();
        chosen = CString((base + "/damaged.file").c_str());
        (loading.*part.load)();
        EXPECT_EQ(target->GetOven()->GetZoneCount(0, 1), zones) << part.file;
        EXPECT_EQ(target->GetProduct()->GetProbeMapEntryCount(), probes) << part.file;
        chosen = CString((base + part.file).c_str());
        (loading.*part.load)();
    }
    // The oven is the first part to be saved, so its proposal is at the front: the manufacturer's
    // name is offered as the file name.
    EXPECT_EQ(proposals.front(), CString("Maker"));
    EXPECT_EQ(target->GetOven()->GetZoneCount(0, 1), 4);
    EXPECT_EQ(target->GetOven()->GetFilePath(), CString((base + "/a.ovn").c_str()));
    EXPECT_EQ(target->GetRecipe()->GetFilePath(), CString((base + "/a.recipe").c_str()));
    EXPECT_EQ(target->GetProduct()->GetProbeMapEntryCount(), 5);
    EXPECT_EQ(loading.GetZoneGrid()->GetRowCount(), 4u);
    EXPECT_EQ(loading.GetProbeGrid()->GetRowCount(), 5u);
}

// Saving a part takes the dialog's edits of that part only: a type-10 value
// out of range stops the recipe from being saved, not the oven or product.
TEST(SimplifiedProcessDetailsTest, SavingAPartChecksOnlyThatPartsEdits)
{
    kalvix::ui::test::App();
    std::vector<std::string> messages;
    CScopedMessageBoxHandler boxes([&messages](const SMessageBoxRequest& request) {
        messages.emplace_back(request.text);
        return IDOK;
    });
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string base = folder.path().toStdString();
    auto file = ProcessWithZones(2, 4);
    CVekfile run;
    Dlg dialog(nullptr, &run, file.get());
    dialog.OnInitDialog();
    // Two pending edits, a good one and a bad one: scale 3 belongs to the oven, and 0.1 in the
    // type-10 edit belongs to the recipe and is below the limit. Both stay in the controls through
    // all three saves.
    static_cast<QLineEdit*>(dialog.GetDlgItem(Dlg::IDC_SCALE))->setText(QStringLiteral("3"));
    static_cast<QLineEdit*>(dialog.GetDlgItem(Dlg::IDC_SPEED))->setText(QStringLiteral("0.1"));
    CString chosen;
    SetUpFileUser chooser([&chosen](CString& path, bool, const CString&) {
        path = chosen;
        return true;
    });
    struct SSaveCase
    {
        const char* file;
        void (Dlg::*save)();
        bool saved;
    } const cases[] = {
        {"/a.ovn", &Dlg::OnSaveOven, true},
        {"/a.recipe", &Dlg::OnSaveRecipe, false},
        {"/a.product", &Dlg::OnSaveProduct, true},
    };
    // The one flag covers two outcomes: a saved part leaves a file and no message, a refused one
    // leaves a message and no file. The list is emptied in each pass, so the recipe's message does
    // not count against the product.
    for (const SSaveCase& c : cases) {
        messages.clear();
        chosen = CString((base + c.file).c_str());
        (dialog.*c.save)();
        EXPECT_EQ(QFileInfo::exists(QString::fromStdString(base + c.file)), c.saved) << c.file;
        EXPECT_EQ(messages.empty(), c.saved) << c.file;
    }
    // The scale was 3 in the edit alone until the oven was saved. That save has taken it into the
    // oven, even though the recipe's edit was out of range.
    EXPECT_EQ(file->GetOven()->GetScale(), 3.0);
    EXPECT_FALSE(dialog.UpdateData(TRUE)) << "the whole exchange still refuses the value";
}

// Fills the process with data in several places, then starts a new one in the open dialog. The
// model and the controls are both checked, because the grid and the map have to be refilled after
// the reset.
TEST(SimplifiedProcessDetailsTest, ANewProcessKeepsOnlyTheOvensEntryAndExitAndNoProbePlaces)
{
    kalvix::ui::test::App();
    auto file = ProcessWithZones(3);
    file->SetProcessName("Line 4");
    file->SetNotes("old notes");
    file->GetOven()->SetManufacturer("Maker");
    file->GetProduct()->SetProbeCount(4, 1);
    file->GetProduct()->GetProbeMapEntry(2)->SetX(CMillimeters(40.0, kLengthMillimeters));
    CVekfile run;
    Dlg dialog(nullptr, &run, file.get());
    dialog.OnInitDialog();
    dialog.OnNewProcess();
    // The plain count takes in the entry and exit, the count with 0, 1 does not. Together, 2 and 0
    // mean that the three inner zones went and the two outer ones stayed.
    EXPECT_EQ(file->GetOven()->GetZoneCount(), 2);
    EXPECT_EQ(file->GetOven()->GetZoneCount(0, 1), 0);
    EXPECT_TRUE(file->GetOven()->GetManufacturer().IsEmpty());
    EXPECT_TRUE(dialog.ShowsNoZonesRow());
    // The probe entry still exists with its place back at 0, so a new process clears the places
    // and does not simply drop this probe.
    EXPECT_DOUBLE_EQ(file->GetProduct()->GetProbeMapEntry(2)->GetX().GetMillimeters(), 0.0);
    EXPECT_EQ(dialog.GetProbeMap()->GetProbeCount(), file->GetProduct()->GetProbeMapEntryCount());
    EXPECT_TRUE(file->GetProcessName().IsEmpty());
    EXPECT_TRUE(file->GetNotes().IsEmpty());
}

// The checks of a chosen file: a run converted from wave soldering takes
// only conveyor ovens and is told of another process; a product must be of
// the oven type's product type. A refused file changes nothing.
TEST(SimplifiedProcessDetailsTest, ChosenFilesAreCheckedAgainstTheRunAndTheOvenType)
{
    kalvix::ui::test::App();
    // Giving the three messages recognisable texts lets each case state which check spoke, and not
    // merely that some message came up.
    CStringTable::Instance().Set(174, "conveyor ovens only");
    CStringTable::Instance().Set(178, "product of another type");
    CStringTable::Instance().Set(236, "process for another oven");
    std::vector<std::string> messages;
    CScopedMessageBoxHandler boxes([&messages](const SMessageBoxRequest& request) {
        messages.emplace_back(request.text);
        return IDOK;
    });
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string base = folder.path().toStdString();
    const auto at = [&base](const char* name) { return CString((base + name).c_str()); };
    COven conveyor;
    COven batch;
    batch.SetOvenTypeCode(1);
    ASSERT_TRUE(SaveOven(&conveyor, at("/conveyor.ovn")));
    ASSERT_TRUE(SaveOven(&batch, at("/batch.ovn")));
    CProduct board;
    CProduct pallet;
    // Product type 1 belongs to oven type 3. The board above keeps the default type, which oven
    // type 0 accepts and oven type 5 refuses.
    pallet.SetProductType(1);
    ASSERT_TRUE(SaveProduct(&board, at("/board.product")));
    ASSERT_TRUE(SaveProduct(&pallet, at("/pallet.product")));
    auto batchProcess = ProcessWithZones(2, 1);
    ASSERT_TRUE(SaveProcessFile(batchProcess.get(), at("/batch.pro")));

    struct Case {
        const char* what;
        // Run types 6 and 7 stand for converted runs in the cases below, 0 for a plain one. With
        // -1 the dialog gets no run at all, and the converted-run check cannot apply.
        int runType;       // -1: no run, the process file by itself
        int ovenType;
        int kind;
        const char* file;
        bool accepted;
        const char* message;   // empty: none
    };
    const Case cases[] = {
        {"converted run, conveyor oven", 6, 0, kSetUpOvenFile, "/conveyor.ovn", true, ""},
        {"converted run, batch oven", 7, 0, kSetUpOvenFile, "/batch.ovn", false, "conveyor ovens only"},
        {"converted run, not an oven", 6, 0, kSetUpOvenFile, "/board.product", false, "conveyor ovens only"},
        {"plain run, batch oven", 0, 0, kSetUpOvenFile, "/batch.ovn", true, ""},
        {"process file, batch oven", -1, 0, kSetUpOvenFile, "/batch.ovn", true, ""},
        {"board for a reflow oven", 0, 0, kSetUpProductFile, "/board.product", true, ""},
        {"pallet for a reflow oven", 0, 0, kSetUpProductFile, "/pallet.product", false, "product of another type"},
        {"pallet for wave soldering", 0, 3, kSetUpProductFile, "/pallet.product", true, ""},
        {"board for wave soldering", 0, 5, kSetUpProductFile, "/board.product", false, "product of another type"},
        {"not a product", 0, 0, kSetUpProductFile, "/conveyor.ovn", false, "product of another type"},
        {"converted run, batch process", 6, 0, kSetUpProcessFile, "/batch.pro", true, "process for another oven"},
        {"plain run, batch process", 0, 0, kSetUpProcessFile, "/batch.pro", true, ""},
    };
    for (const Case& c : cases) {
        messages.clear();
        auto file = ProcessWithZones(2, c.ovenType);
        file->GetProduct()->SetProbeCount(3, 1);
        CVekfile run;
        // The -1 is raised to 0 so that the run gets a usable type. It does not matter in that
        // case, because the run is not passed to the dialog.
        run.SetRunType(std::max(c.runType, 0));
        Dlg dialog(nullptr, c.runType < 0 ? nullptr : &run, file.get());
        dialog.OnInitDialog();
        const CString path = at(c.file);
        SetUpFileUser chooser([&path](CString& chosen, bool, const CString&) {
            chosen = path;
            return true;
        });
        // Taken after the dialog has opened, since the product type follows the oven type by then.
        // Oven type 5, for example, has product type 2, and a refused board must leave it at that.
        const int zones = file->GetOven()->GetZoneCount(0, 1);
        const int productType = file->GetProduct()->GetProductType();
        switch (c.kind) {
        case kSetUpOvenFile: dialog.OnLoadOven(); break;
        case kSetUpProductFile: dialog.OnLoadProduct(); break;
        default: dialog.OnOpenProcess(); break;
        }
        // The first message is compared, and no message counts as an empty text. One case has both
        // a message and acceptance: a batch process on a converted run is announced and still
        // opened.
        EXPECT_EQ(messages.empty() ? std::string() : messages.front(), std::string(c.message)) << c.what;
        if (c.kind == kSetUpOvenFile)
            EXPECT_EQ(file->GetOven()->GetFilePath() == path, c.accepted) << c.what;
        else if (c.kind == kSetUpProductFile)
            EXPECT_EQ(file->GetProduct()->GetFilePath() == path, c.accepted) << c.what;
        else
            EXPECT_EQ(file->GetProcessName() == path, c.accepted) << c.what;
        // A refusal must also leave the data alone, which the path by itself would not show: a
        // load that replaced the zones first and checked afterwards would be caught here.
        if (!c.accepted) {
            EXPECT_EQ(file->GetOven()->GetZoneCount(0, 1), zones) << c.what;
            EXPECT_EQ(file->GetProduct()->GetProductType(), productType) << c.what;
        }
    }
}

// A recipe must be of the kind the oven type runs: a kiln's recipe is
// refused for a conveyor oven and taken for a kiln.
TEST(SimplifiedProcessDetailsTest, ARecipeOfAnotherOvenTypesKindIsRefused)
{
    kalvix::ui::test::App();
    CStringTable::Instance().Set(176, "recipe of another type");
    std::vector<std::string> messages;
    CScopedMessageBoxHandler boxes([&messages](const SMessageBoxRequest& request) {
        messages.emplace_back(request.text);
        return IDOK;
    });
    // The recipe check tells the user through the document's messages.
    SetDocumentMessageHandler([&messages](const CString& text, unsigned) { messages.emplace_back(text.GetString()); });
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const CString path((folder.path().toStdString() + "/kiln.recipe").c_str());
    auto kiln = ProcessWithZones(2, 4);
    {
        // The dialog is opened on the kiln process just to give its recipe type 10, which is then
        // saved. No other step of this dialog is needed, so it ends with the block.
        CVekfile run;
        Dlg dialog(nullptr, &run, kiln.get());
        dialog.OnInitDialog();
        ASSERT_EQ(kiln->GetRecipe()->GetRecipeType(), 10);
        ASSERT_TRUE(SaveRecipe(kiln->GetRecipe(), path));
    }
    for (int ovenType : {0, 4}) {
        messages.clear();
        auto file = ProcessWithZones(2, ovenType);
        CVekfile run;
        Dlg dialog(nullptr, &run, file.get());
        dialog.OnInitDialog();
        // The check is called directly with a path, so no file prompt has to be answered and no
        // recipe is loaded. For type 0 it must return false with exactly one message, for type 4
        // true with none.
        EXPECT_EQ(dialog.AcceptsRecipeFile(path), ovenType == 4) << ovenType;
        EXPECT_EQ(messages, ovenType == 4 ? std::vector<std::string>{}
                                          : std::vector<std::string>{"recipe of another type"})
            << ovenType;
    }
    // The handler refers to the local list of messages, so it is taken out before that list goes
    // out of scope.
    SetDocumentMessageHandler({});
}

// The whole process: saved under a new name it opens in another dialog,
// which takes it over (its zones, probes and name) and counts it as
// unchanged; the defaults of the document fill a new process, and a loaded
// product goes to the run.
TEST(SimplifiedProcessDetailsTest, TheProcessIsSavedAndOpenedWholeAndTheDocumentFillsItsDefaults)
{
    kalvix::ui::test::App();
    int questions = 0;
    // Answers No and counts. At a question about unsaved changes this lets the dialog close
    // without saving, so the count alone tells whether the dialog took the process for changed.
    CScopedMessageBoxHandler boxes([&questions](const SMessageBoxRequest&) {
        ++questions;
        return IDNO;
    });
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const CString path((folder.path().toStdString() + "/line.pro").c_str());
    auto source = ProcessWithZones(5);
    source->GetProduct()->SetProbeCount(6, 1);
    std::vector<CString> proposals;
    {
        Dlg saving(nullptr, nullptr, source.get());
        saving.OnInitDialog();
        source->SetProcessName("/old/place/Line 2.pro");
        SetUpFileUser chooser([&path, &proposals](CString& chosen, bool open,
                                                                           const CString& proposed) {
            EXPECT_FALSE(open);
            proposals.push_back(proposed);
            chosen = path;
            return true;
        });
        saving.OnSaveProcessAs();
        EXPECT_EQ(source->GetProcessName(), path);
        // Saved: closing asks nothing.
        saving.OnCancel();
        EXPECT_EQ(saving.GetEndCode(), IDCANCEL);
        EXPECT_EQ(questions, 0);
    }
    ASSERT_EQ(proposals.size(), 1u);
    EXPECT_EQ(proposals.front(), CString("Line 2"));

    auto target = ProcessWithZones(1);
    int defaults = 0;
    SProcessSheetDocument document;
    document.setUpDefaults = [&defaults](CProcessFile* file) {
        ++defaults;
        file->SetNotes("the document's defaults");
    };
    Dlg opening(nullptr, nullptr, target.get());
    // The document is set before the dialog opens. Its setUpDefaults hook is not called by opening
    // a dialog or a process: the count is still 0 until OnNewProcess and exactly 1 after it.
    opening.SetDocument(document);
    opening.OnInitDialog();
    {
        SetUpFileUser chooser([&path](CString& chosen, bool open, const CString&) {
            EXPECT_TRUE(open);
            chosen = path;
            return true;
        });
        opening.OnOpenProcess();
    }
    EXPECT_EQ(target->GetOven()->GetZoneCount(0, 1), 5);
    EXPECT_EQ(target->GetProduct()->GetProbeMapEntryCount(), 6);
    EXPECT_EQ(target->GetProcessName(), path);
    EXPECT_EQ(opening.GetZoneGrid()->GetRowCount(), 5u);
    EXPECT_EQ(opening.GetProbeGrid()->GetRowCount(), 6u);
    // Opening has replaced the zones, probes and name, and yet Cancel asks nothing. The opened
    // state has to become the new point of comparison, not the process that the dialog began with.
    opening.OnCancel();
    EXPECT_EQ(opening.GetEndCode(), IDCANCEL);
    EXPECT_EQ(questions, 0);

    // A new process gets the document's defaults; then it is a change.
    opening.OnNewProcess();
    EXPECT_EQ(defaults, 1);
    EXPECT_EQ(target->GetNotes(), CString("the document's defaults"));
    opening.OnCancel();
    EXPECT_EQ(questions, 1);

    // With a run, a loaded product goes to the run; editing a process file
    // by itself, it does not.
    const CString productPath((folder.path().toStdString() + "/board.product").c_str());
    ASSERT_TRUE(SaveProduct(source->GetProduct(), productPath));
    for (bool withRun : {true, false}) {
        auto file = ProcessWithZones(2);
        CVekfile run;
        int applied = 0;
        SProcessSheetDocument hooks;
        // The hook changes the product so that its call leaves a trace: the loaded product has 6
        // probes, and after the hook it has 2. The grid must show 2 as well, so it has to be
        // filled after the hook has run.
        hooks.applyProductToRun = [&applied](CProduct& product) {
            ++applied;
            product.SetProbeCount(2, 1);
        };
        Dlg dialog(nullptr, withRun ? &run : nullptr, file.get());
        dialog.SetDocument(hooks);
        dialog.OnInitDialog();
        SetUpFileUser chooser([&productPath](CString& chosen, bool, const CString&) {
            chosen = productPath;
            return true;
        });
        dialog.OnLoadProduct();
        EXPECT_EQ(applied, withRun ? 1 : 0);
        EXPECT_EQ(file->GetProduct()->GetProbeMapEntryCount(), withRun ? 2 : 6);
        EXPECT_EQ(dialog.GetProbeGrid()->GetRowCount(), withRun ? 2u : 6u);
    }
}

// On a run the area window is kept in the run's time: Save As writes it
// counted from the probes' first samples, and a process opened on another
// run places it on that run's probes.
TEST(SimplifiedProcessDetailsTest, SaveAsAndOpenOnARunCarryTheAreaWindowFromRunToRun)
{
    kalvix::ui::test::App();
    CScopedMessageBoxHandler boxes([](const SMessageBoxRequest&) { return IDNO; });
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const CString path((folder.path().toStdString() + "/from-run.pro").c_str());
    // Adds a probe with four samples one second apart whose first sample lies at the given time.
    // The start time is set on the segment after SetData has supplied the samples. That first time
    // is the offset between the run's time and the time in the file.
    const auto probesFrom = [](CVekfile& run, long long ms) {
        auto* probe = new CProbeResult(1);
        const double values[] = {20.0, 21.0, 22.0, 23.0};
        probe->SetData(values, 4, CMilliseconds(1000), 0);
        probe->GetSampleIntervalSegment(0)->SetStartTime(CMilliseconds(ms));
        run.AddProbeResult(probe);
    };
    // Reads the limits of the area set, looked up by type 12. When the set is missing it returns
    // -1, -1, so the comparison fails with clear values and no null pointer is followed.
    const auto window = [](CProcessFile& file) {
        auto* area = dynamic_cast<CAreaUnderCurveAnalysisParameters*>(file.GetRecipe()->FindAnalysisParameters(12, 0));
        return area ? std::pair{area->StartTime.GetMilliseconds(), area->EndTime.GetMilliseconds()}
                    : std::pair{-1LL, -1LL};
    };
    auto source = ProcessWithZones(2);
    auto* area = new CAreaUnderCurveAnalysisParameters;
    area->UseTimeLimits = 1;
    area->StartTime = CMilliseconds(60000);
    area->EndTime = CMilliseconds(90000);
    source->GetRecipe()->AddAnalysisParameters(area);
    // Both file dialogs answer with the one path.
    SetUpFileUser chooser([&path](CString& chosen, bool, const CString&) {
        chosen = path;
        return true;
    });
    CVekfile first;
    probesFrom(first, 4000);
    {
        Dlg saving(nullptr, &first, source.get());
        saving.OnInitDialog();
        saving.OnSaveProcessAs();
    }
    // Saving works with shifted times in the file but must leave the process in memory alone. If
    // it did not, a second save would subtract the 4000 ms again.
    EXPECT_EQ(window(*source), std::pair(60000LL, 90000LL)) << "the run's own copy stays";
    CProcessFile saved;
    // The file is read without a dialog or a run, so these are the bare stored times: 60000 - 4000
    // = 56000 and 90000 - 4000 = 86000.
    ASSERT_TRUE(LoadProcessFile(&saved, path, 0, 0));
    EXPECT_EQ(window(saved), std::pair(56000LL, 86000LL));

    auto target = ProcessWithZones(1);
    CVekfile second;
    probesFrom(second, 7000);
    Dlg opening(nullptr, &second, target.get());
    opening.OnInitDialog();
    opening.OnOpenProcess();
    // The probes of the second run start at 7000 ms, so the stored times become 56000 + 7000 =
    // 63000 and 86000 + 7000 = 93000. The window stays 30000 ms long and begins 56000 ms after the
    // first sample on both runs.
    EXPECT_EQ(window(*target), std::pair(63000LL, 93000LL));
}

// The sized layout numbers the heated zones: a click on a marker stops or
// starts heating the zone and the numbers follow; the last heated zone of
// an oven of several zones cannot be deleted. The compact layout shows
// plain zone numbers and ignores the clicks.
TEST(SimplifiedProcessDetailsTest, TheSizedLayoutNumbersTheHeatedZonesAndKeepsTheLastOne)
{
    kalvix::ui::test::App();
    CStringTable::Instance().Set(1624, "keep a heated zone");
    std::vector<std::string> messages;
    CScopedMessageBoxHandler boxes([&messages](const SMessageBoxRequest& request) {
        messages.emplace_back(request.text);
        return IDOK;
    });
    // Joins the number cells into one text, with brackets so that an empty cell still shows.
    // "[][1][2]" means an unheated first zone followed by two heated ones.
    const auto numbers = [](const Dlg& dialog) {
        std::string text;
        for (int r = 1; r <= dialog.GetZoneGrid()->GetRowCount(); ++r)
            text += "[" + std::string(dialog.GetZoneGrid()->GetCellCStringValue(r, Dlg::kZoneNumberColumn).GetString()) +
                    "]";
        return text;
    };
    {
        auto file = ProcessWithZones(3);
        CVekfile run;
        Dlg compact(nullptr, &run, file.get(), Dlg::IDD_COMPACT);
        compact.OnInitDialog();
        EXPECT_EQ(numbers(compact), "[1][2][3]");
        // The handler is called directly, so it has to look at the layout itself. In the compact
        // layout the zone stays heated after the click.
        compact.OnZoneCellClicked(1, Dlg::kZoneNumberColumn);
        EXPECT_TRUE(file->GetOven()->IsZoneHeated(1));
    }
    auto file = ProcessWithZones(3);
    CVekfile run;
    Dlg dialog(nullptr, &run, file.get(), Dlg::IDD_SIZED);
    dialog.OnInitDialog();
    EXPECT_EQ(numbers(dialog), "[1][2][3]");
    // The first zone stops heating: the others are numbered from 1.
    dialog.OnZoneCellClicked(1, Dlg::kZoneNumberColumn);
    EXPECT_FALSE(file->GetOven()->IsZoneHeated(1));
    EXPECT_EQ(numbers(dialog), "[][1][2]");
    // A click elsewhere in the row changes nothing.
    dialog.OnZoneCellClicked(2, Dlg::kZoneNameColumn);
    EXPECT_EQ(numbers(dialog), "[][1][2]");
    dialog.OnZoneCellClicked(3, Dlg::kZoneNumberColumn);
    EXPECT_EQ(numbers(dialog), "[][1][]");
    ASSERT_EQ(file->GetOven()->GetHeatedZoneCount(), 1);
    // The current cell decides which zone OnDeleteZone removes. Zone 2 is the last heated one, so
    // the deletion is refused with the message and the oven keeps its three zones.
    dialog.GetZoneGrid()->SetCurrentCell(2, Dlg::kZoneSizeColumn);
    dialog.OnDeleteZone();
    EXPECT_EQ(messages, std::vector<std::string>{"keep a heated zone"});
    EXPECT_EQ(file->GetOven()->GetZoneCount(0, 1), 3);
    // An unheated zone goes.
    dialog.GetZoneGrid()->SetCurrentCell(3, Dlg::kZoneSizeColumn);
    dialog.OnDeleteZone();
    EXPECT_EQ(file->GetOven()->GetZoneCount(0, 1), 2);
    EXPECT_EQ(numbers(dialog), "[][1]");
    // The count is still the one message from the refusal: deleting the unheated zone 3 raised no
    // second one. Zone 2 is still numbered 1 afterwards.
    EXPECT_EQ(messages.size(), 1u);
}

// The product's picture: a picture the user picks is scaled to 400 by 400
// and shown with the buttons that need one; one that does not load
// changes nothing; removing it hides them again. Clearing the probe places
// shows in the grid, and the enlarged map is editable while the map is.
TEST(SimplifiedProcessDetailsTest, ThePictureIsLoadedScaledAndRemovedAndTheProbePlacesCleared)
{
    kalvix::ui::test::App();
    CScopedMessageBoxHandler boxes([](const SMessageBoxRequest&) { return IDOK; });
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString picturePath = folder.path() + "/board.bmp";
    // The picture is four times as wide as it is high. Coming out at 400 by 400 it shows that the
    // picture is stretched to the square and does not keep its proportions.
    QImage image(800, 200, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(picturePath, "BMP"));
    auto file = ProcessWithZones(2);
    CProduct* product = file->GetProduct();
    product->SetLength(CMillimeters(300.0, kLengthMillimeters));
    product->SetWidth(CMillimeters(200.0, kLengthMillimeters));
    product->SetProbeCount(2, 1);
    product->GetProbeMapEntry(1)->SetX(CMillimeters(40.0, kLengthMillimeters));
    CVekfile run;
    Dlg dialog(nullptr, &run, file.get());
    dialog.OnInitDialog();
    EXPECT_FALSE(Shown(dialog, Dlg::IDC_REMOVE_PICTURE));
    EXPECT_FALSE(Shown(dialog, Dlg::IDC_CLEAR_PROBES));
    // The missing file is tried first, while the product has no picture, so a null image
    // afterwards means that the failed load left nothing behind.
    CString chosen((folder.path() + "/missing.bmp").toStdString().c_str());
    SetUpFileUser chooser([&chosen](CString& path, bool open, const CString&) {
        EXPECT_TRUE(open);
        path = chosen;
        return true;
    });
    dialog.OnLoadPicture();
    EXPECT_EQ(product->GetImage(), nullptr);
    chosen = CString(picturePath.toStdString().c_str());
    dialog.OnLoadPicture();
    ASSERT_NE(product->GetImage(), nullptr);
    EXPECT_EQ(DibWidth(product->GetImage()), 400);
    EXPECT_EQ(DibHeight(product->GetImage()), 400);
    EXPECT_EQ(product->GetPictureSourcePath(), chosen);
    EXPECT_TRUE(Shown(dialog, Dlg::IDC_REMOVE_PICTURE));
    EXPECT_TRUE(Shown(dialog, Dlg::IDC_CLEAR_PROBES));

    // Grid rows count from 1 and probe entries from 0, so entry 1 is in row 2. atof reads the
    // leading number and stops at whatever follows it, for instance a unit.
    EXPECT_DOUBLE_EQ(std::atof(dialog.GetProbeGrid()->GetCellCStringValue(2, CProbeMapGrid::XColumn).GetString()),
                     40.0);
    dialog.OnClearProbePositions();
    EXPECT_DOUBLE_EQ(product->GetProbeMapEntry(1)->GetX().GetMillimeters(), 0.0);
    const CString shownX = dialog.GetProbeGrid()->GetCellCStringValue(2, CProbeMapGrid::XColumn);
    EXPECT_DOUBLE_EQ(std::atof(shownX.GetString()), 0.0) << shownX.GetString();

    std::vector<bool> editable;
    {
        // Takes the place of the modal loop: the enlarged window is inspected and answered with OK
        // at once, so OnEnlargeProbeMap returns. The same process file must be passed on, so that
        // both views work on the same probes.
        kalvix::ui::CScopedModalLoopHandler enlarged([&editable, &file](QDialog& shown) {
            auto* previewer = dynamic_cast<CLargePreviewerDlg*>(&shown);
            EXPECT_NE(previewer, nullptr);
            if (previewer != nullptr) {
                EXPECT_EQ(previewer->GetProcessFile(), file.get());
                editable.push_back(previewer->IsInteractive() != 0);
            }
            return IDOK;
        });
        // Alignment is what makes the map editable here. The window is opened once with it and
        // once without, and the list must read true, false in that order.
        Box(dialog, Dlg::IDC_ALIGN_PROBES)->setChecked(true);
        dialog.OnEnlargeProbeMap();
        Box(dialog, Dlg::IDC_ALIGN_PROBES)->setChecked(false);
        dialog.OnEnlargeProbeMap();
    }
    EXPECT_EQ(editable, (std::vector<bool>{true, false}));

    dialog.OnRemovePicture();
    EXPECT_EQ(product->GetImage(), nullptr);
    EXPECT_TRUE(product->GetPictureSourcePath().IsEmpty());
    EXPECT_FALSE(Shown(dialog, Dlg::IDC_REMOVE_PICTURE));
}

// The sized layout: the product's length and width are taken as they are
// typed when they lie from 10 mm to 10 m, and bound the probes' places;
// OK refuses a size outside. The compact layout has no size edits.
TEST(SimplifiedProcessDetailsTest, TheSizedLayoutSizesTheProductAsItIsTyped)
{
    kalvix::ui::test::App();
    std::vector<std::string> messages;
    CScopedMessageBoxHandler boxes([&messages](const SMessageBoxRequest& request) {
        messages.emplace_back(request.text);
        return IDOK;
    });
    {
        auto file = ProcessWithZones(2);
        CVekfile run;
        Dlg compact(nullptr, &run, file.get(), Dlg::IDD_COMPACT);
        compact.OnInitDialog();
        EXPECT_FALSE(Shown(compact, Dlg::IDC_PRODUCT_LENGTH));
        EXPECT_FALSE(Shown(compact, Dlg::IDC_PRODUCT_WIDTH));
    }
    auto file = ProcessWithZones(2);
    CProduct* product = file->GetProduct();
    product->SetLength(CMillimeters(300.0, kLengthMillimeters));
    product->SetWidth(CMillimeters(200.0, kLengthMillimeters));
    product->SetProbeCount(2, 1);
    CVekfile run;
    Dlg dialog(nullptr, &run, file.get(), Dlg::IDD_SIZED);
    dialog.OnInitDialog();
    auto* length = static_cast<QLineEdit*>(dialog.GetDlgItem(Dlg::IDC_PRODUCT_LENGTH));
    auto* width = static_cast<QLineEdit*>(dialog.GetDlgItem(Dlg::IDC_PRODUCT_WIDTH));
    EXPECT_TRUE(Shown(dialog, Dlg::IDC_PRODUCT_LENGTH));
    EXPECT_EQ(length->text().toStdString(), "300");
    EXPECT_EQ(width->text().toStdString(), "200");
    struct Case {
        QLineEdit* edit;
        const char* typed;
        double lengthMm;
        double widthMm;
    };
    // The cases build on each other, so a refused entry must leave the last good size. 450 is
    // taken, 5 is below 10 mm and leaves 450, "abc" is no number and leaves 200, 10000 is taken
    // because the upper limit is included, and 10001 leaves 10000.
    for (const Case& c : {Case{length, "450", 450, 200}, Case{length, "5", 450, 200}, Case{width, "abc", 450, 200},
                          Case{width, "10000", 450, 10000}, Case{width, "10001", 450, 10000}}) {
        c.edit->setText(QString::fromLatin1(c.typed));
        dialog.OnProductSizeChanged(c.edit == length ? Dlg::IDC_PRODUCT_LENGTH : Dlg::IDC_PRODUCT_WIDTH);
        EXPECT_DOUBLE_EQ(product->GetLength().GetMillimeters(), c.lengthMm) << c.typed;
        EXPECT_DOUBLE_EQ(product->GetWidth().GetMillimeters(), c.widthMm) << c.typed;
    }
    // The edits still say 5 and 10001: OK refuses them, one by one.
    length->setText(QStringLiteral("450"));
    messages.clear();
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), 0);
    EXPECT_FALSE(messages.empty());
    width->setText(QStringLiteral("250"));
    dialog.OnProductSizeChanged(Dlg::IDC_PRODUCT_WIDTH);
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    EXPECT_DOUBLE_EQ(product->GetWidth().GetMillimeters(), 250.0);
}


// The row height and the column widths come from texts in the string table, and the template picks
// its part of them. The travel sign is a separate matter: it depends on the oven type and not on
// the template.
TEST(SimplifiedProcessDetailsTest, TheZoneGridTakesItsTemplatesSizesAndTheTravelSignFollowsTheOvenType)
{
    kalvix::ui::test::App();
    struct Case
    {
        int templateId;
        const char* heights;
        int header;
        std::vector<int> widths;   // columns 1 to 5
    };
    const Case cases[] = {
        {Dlg::IDD_COMPACT, "26", 26, {30, 100, 80, 60, 60}},
        {Dlg::IDD_SIZED, "26", 26, {35, 110, 85, 65, 65}},
        // Without a usable list the header keeps its standard height.
        {Dlg::IDD_COMPACT, "", 20, {30, 100, 80, 60, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateId);
        // The width list holds four numbers per layout, the compact ones first and then those of
        // the sized layout. The fourth serves both temperature columns, so 30,100,80,60 becomes
        // 30, 100, 80, 60, 60. The texts apply to this pass only.
        CScopedStringTable texts({{294, c.heights}, {1701, "30,100,80,60,35,110,85,65"}, {2116, "travel"}});
        auto file = ProcessWithZones(2);
        CVekfile run;
        Dlg dialog(nullptr, &run, file.get(), c.templateId);
        dialog.OnInitDialog();
        CGXGrid* grid = dialog.GetZoneGrid();
        EXPECT_EQ(grid->GetRowHeight(0), c.header);
        std::vector<int> widths;
        for (int column = Dlg::kZoneNumberColumn; column <= Dlg::kZoneSecondColumn; ++column)
            widths.push_back(grid->GetColWidth(column));
        EXPECT_EQ(widths, c.widths);
        EXPECT_EQ(static_cast<QLabel*>(dialog.GetDlgItem(Dlg::IDC_TRAVEL_TEXT))->text(), QString("travel"));
        EXPECT_TRUE(Shown(dialog, Dlg::IDC_TRAVEL_TEXT));
        EXPECT_TRUE(Shown(dialog, Dlg::IDC_TRAVEL_PICTURE));
    }
    // A timed oven has no direction of travel.
    auto file = ProcessWithZones(2, 1);
    CVekfile run;
    Dlg batch(nullptr, &run, file.get());
    batch.OnInitDialog();
    EXPECT_FALSE(Shown(batch, Dlg::IDC_TRAVEL_TEXT));
    EXPECT_FALSE(Shown(batch, Dlg::IDC_TRAVEL_PICTURE));
}

// Checks visibility and content apart: the picture and text controls exist in both layouts and are
// filled in both, but the compact one keeps them hidden.
TEST(SimplifiedProcessDetailsTest, OnlyTheSizedLayoutShowsItsPicturesAndTheProductSizeLabels)
{
    kalvix::ui::test::App();
    // Each bitmap of the language pack is a picture as wide as its id's
    // last two digits, so that a static shows which one it carries.
    kalvix::ui::CScopedBitmapSource pictures([](UINT id, QImage& image) {
        if (id != 3367 && id != 3368 && id != 3412)
            return false;
        // Bitmap 3367 becomes 67 pixels wide, 3368 becomes 68 and 3412 becomes 12, so the width
        // read back from a label names its bitmap. Other ids are turned down above and get no
        // picture from here.
        image = QImage(static_cast<int>(id % 100), 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        return true;
    });
    const auto pictureWidth = [](const Dlg& dialog, int id) {
        // A label without a picture returns an empty pixmap, whose width is 0. The two frames are
        // expected to give this 0, since they carry no bitmap.
        return static_cast<QLabel*>(dialog.GetDlgItem(id))->pixmap(Qt::ReturnByValue).width();
    };
    const std::pair<int, int> carried[] = {
        {Dlg::IDC_ZONE_FRAME_LEFT, 0},  {Dlg::IDC_ZONE_PICTURE_RIGHT, 68}, {Dlg::IDC_ZONE_PICTURE_LEFT, 67},
        {Dlg::IDC_ZONE_FRAME_RIGHT, 0}, {Dlg::IDC_SIZE_PICTURE, 12},       {Dlg::IDC_LENGTH_PICTURE, 12},
        {Dlg::IDC_WIDTH_PICTURE, 12},
    };
    const int sizeControls[] = {Dlg::IDC_SIZE_HEADING, Dlg::IDC_LENGTH_LABEL, Dlg::IDC_PRODUCT_LENGTH,
                                Dlg::IDC_LENGTH_UNIT,  Dlg::IDC_WIDTH_LABEL,  Dlg::IDC_PRODUCT_WIDTH,
                                Dlg::IDC_WIDTH_UNIT};
    CScopedStringTable texts({{42480, "Product size"}, {42169, "Length"}, {42170, "Width"}});
    for (int templateId : {static_cast<int>(Dlg::IDD_SIZED), static_cast<int>(Dlg::IDD_COMPACT)}) {
        SCOPED_TRACE(templateId);
        const bool sized = templateId == Dlg::IDD_SIZED;
        // A timed oven too: its type hides the direction of travel only.
        for (int ovenType : {0, 1}) {
            auto file = ProcessWithZones(2, ovenType);
            CVekfile run;
            Dlg dialog(nullptr, &run, file.get(), templateId);
            dialog.OnInitDialog();
            for (auto [id, width] : carried) {
                EXPECT_EQ(Shown(dialog, id), sized) << id;
                // The width is expected without regard to the layout: in the compact one the label
                // is hidden and still carries its picture.
                EXPECT_EQ(pictureWidth(dialog, id), width) << id;
            }
            for (int id : sizeControls)
                EXPECT_EQ(Shown(dialog, id), sized) << id;
            EXPECT_EQ(static_cast<QLabel*>(dialog.GetDlgItem(Dlg::IDC_SIZE_HEADING))->text(), QString("Product size"));
            EXPECT_EQ(static_cast<QLabel*>(dialog.GetDlgItem(Dlg::IDC_WIDTH_LABEL))->text(), QString("Width"));
        }
    }
}

} // namespace simplified_process_details_test

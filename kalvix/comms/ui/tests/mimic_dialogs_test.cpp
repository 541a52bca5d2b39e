// The mimic dialogs: rows of mimics placed at once along a conveyor or a
// timed oven, the empty cells that stop them, and the names user pictures
// are kept under.
#include "grid/grid.h"
#include "kalvix/comms/ui/mimic_dialogs.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace mimic_dialogs_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// Fills the grid of the add dialog with rows like this one, confirms it and checks which mimics
// the oven received; further tests save user pictures to a temporary folder. Count, start and
// spacing are texts, as the cells take them, so a row can also leave one empty. The placement is
// an index into the drop-down list, not the code the oven stores. Message boxes are answered OK
// and their texts collected, so a test can tell a refusal from a success. The oven, pictures and
// units are set before the dialog is initialised.
struct SMimicRow {
    const char* count;
    const char* start;
    const char* spacing;
    int placementChoice;
};

// Holds what the add dialog needs besides an oven: one picture, a units formatter, the texts and a
// message box handler. Tests that need an unusual setting change it here before they build their
// dialog.
class AddMimicsTest : public ::testing::Test
{
protected:
    AddMimicsTest()
    {
        // The application object must exist before any widget is created, and the grid library is
        // initialised before the first dialog builds its grid.
        kalvix::ui::test::App();
        GXInitialize();
        CMimicFile picture;
        picture.SetName("fan");
        // The only picture, so index 0 in the picture column selects "fan".
        pictures.push_back(picture);
    }

    // The rows typed into a dialog on the oven, then OK; true when it closed.
    bool AddRows(COven& oven, const std::vector<SMimicRow>& rows)
    {
        CAddMimicsDlg dialog(nullptr, CString(), &oven, &formatter);
        dialog.SetMimicFiles(&pictures);
        dialog.EnsureInitialised();
        CGXGrid* grid = dialog.GetGrid();
        // A new dialog already has one row, so the loop starts at 1: three rows need two calls of
        // AddRow.
        for (std::size_t i = 1; i < rows.size(); ++i)
            dialog.AddRow();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Row 0 of the grid is the headings, so the first entry goes to row 1.
            const DWORD row = static_cast<DWORD>(i + 1);
            grid->SetBitmapDropDownCurSel(row, CAddMimicsDlg::kPictureColumn, 0);
            // Writes the text straight into the cell, past the checks made while typing. That is
            // how an empty start can get as far as OK.
            grid->SetValueRange(CGXRange(row, CAddMimicsDlg::kCountColumn), CString(rows[i].count));
            grid->SetValueRange(CGXRange(row, CAddMimicsDlg::kStartColumn), CString(rows[i].start));
            grid->SetValueRange(CGXRange(row, CAddMimicsDlg::kSpacingColumn), CString(rows[i].spacing));
            grid->SetDropDownCurSel(row, CAddMimicsDlg::kPlacementColumn, rows[i].placementChoice);
        }
        dialog.accept();
        // accept() may refuse and leave the dialog open; the result then is not Accepted.
        return dialog.result() == QDialog::Accepted;
    }

    CUnitsFormatter formatter;
    MimicFiles pictures;
    CScopedStringTable texts{{{2684, "Above\nOn\nBelow"}, {2687, "Start (%s)"}, {2688, "Spacing (%s)"},
                              {2690, "m2690"}, {2691, "mim"}, {50302, "From %1 to %2."}, {50305, "Not a number."}}};
    // Declared before the handler that appends to it, so it is destroyed after the handler.
    std::vector<std::string> messages;
    CScopedMessageBoxHandler boxes{[this](const SMessageBoxRequest& r) {
        messages.emplace_back(r.text);
        return IDOK;
    }};
};

TEST_F(AddMimicsTest, EachRowPlacesItsCountFromTheStartAtTheSpacing)
{
    COven oven;
    oven.CreateZones(4);
    // The first row gives 100, 350 and 600 mm, the second nothing because its count is 0, and the
    // third a single mimic at 200 mm.
    ASSERT_TRUE(AddRows(oven, {{"3", "100", "250", 2}, {"0", "50", "10", 0}, {"1", "200", "0", 1}}));
    ASSERT_EQ(oven.GetMimicCount(), 4);
    // The oven returns its mimics by position, not in the order of the rows, so the one at 200
    // comes second.
    const double positions[] = {100, 200, 350, 600};
    // The codes differ from the list indexes: choice 2 is stored as 3 and choice 1 as 0.
    const int placements[] = {3, 0, 3, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(oven.GetMimic(i)->GetPosition().GetMillimeters(), positions[i]) << i;
        EXPECT_EQ(oven.GetMimic(i)->GetPlacement(), placements[i]) << i;
        EXPECT_EQ(oven.GetMimic(i)->GetName(), CString("fan"));
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(AddMimicsTest, ATimedOvenTakesTimes)
{
    COven oven;
    oven.CreateZones(3);
    // The type is set before the dialog is built, as the dialog then takes times instead of
    // lengths for start and spacing.
    oven.SetOvenTypeCode(1);
    CAddMimicsDlg dialog(nullptr, CString(), &oven, &formatter);
    dialog.SetMimicFiles(&pictures);
    dialog.EnsureInitialised();
    CGXGrid* grid = dialog.GetGrid();
    grid->SetBitmapDropDownCurSel(1, CAddMimicsDlg::kPictureColumn, 0);
    grid->SetValueRange(CGXRange(1, CAddMimicsDlg::kCountColumn), CString("2"));
    // Both cells hold milliseconds: the first mimic is at 60000 and the second at 60000 + 30000 =
    // 90000.
    grid->SetCellValue(1, CAddMimicsDlg::kStartColumn, 60000LL, 0LL, static_cast<long long>(1e15));
    grid->SetCellValue(1, CAddMimicsDlg::kSpacingColumn, 30000LL, 0LL, static_cast<long long>(1e15));
    ASSERT_TRUE(dialog.AddMimicsToOven());
    ASSERT_EQ(oven.GetMimicCount(), 2);
    EXPECT_EQ(oven.GetMimic(0)->GetTime().GetMilliseconds(), 60000);
    EXPECT_EQ(oven.GetMimic(1)->GetTime().GetMilliseconds(), 90000);
}

// Typed as a user types them: a count of 0 to 100, and lengths with the
// unit's decimals and beyond 32 m (a long kiln, parts of an inch).
TEST_F(AddMimicsTest, TypedCountsStayWithin100AndLengthsTakeDecimalsAndLongOvens)
{
    // Lengths are now typed in inches, while the oven keeps millimetres; the expected values below
    // use 25.4 mm to the inch.
    formatter.SetLengthUnit(3);   // inches
    COven oven;
    oven.CreateZones(4);
    CAddMimicsDlg dialog(nullptr, CString(), &oven, &formatter);
    dialog.SetMimicFiles(&pictures);
    dialog.EnsureInitialised();
    CGXGrid* grid = dialog.GetGrid();
    // Types into a cell and leaves it; true when the cell let go.
    const auto enter = [grid](DWORD column, const std::string& text) {
        // The keys go to the current cell, so the cell is entered first. Moving on to the
        // placement column then makes the grid check the text, and a refused text keeps the
        // current cell where it is.
        grid->SetCurrentCell(1, column);
        // The cast through unsigned char keeps a character above 127 from turning into a huge key
        // code where char is signed.
        for (const char ch : text)
            grid->ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(ch));
        return grid->SetCurrentCell(1, CAddMimicsDlg::kPlacementColumn) != FALSE;
    };
    grid->SetBitmapDropDownCurSel(1, CAddMimicsDlg::kPictureColumn, 0);
    EXPECT_FALSE(enter(CAddMimicsDlg::kCountColumn, "101"));
    EXPECT_EQ(messages, std::vector<std::string>{"From 0 to 100."});
    // Ends the edit without storing the refused 101, so that the cell can be entered afresh.
    grid->TransferCurrentCell(FALSE);
    messages.clear();
    EXPECT_TRUE(enter(CAddMimicsDlg::kCountColumn, "2"));
    EXPECT_TRUE(enter(CAddMimicsDlg::kStartColumn, "1.5"));
    EXPECT_TRUE(enter(CAddMimicsDlg::kSpacingColumn, "40000"));
    EXPECT_TRUE(messages.empty());
    ASSERT_TRUE(dialog.AddMimicsToOven());
    ASSERT_EQ(oven.GetMimicCount(), 2);
    EXPECT_NEAR(oven.GetMimic(0)->GetPosition().GetMillimeters(), 38.1, 1e-9);
    // 1.5 inches are 38.1 mm and 40000 inches are 1016000 mm, which puts the second mimic at
    // 1016038.1 mm. The larger number gets a wider tolerance.
    EXPECT_NEAR(oven.GetMimic(1)->GetPosition().GetMillimeters(), 38.1 + 40000 * 25.4, 1e-6);
}

TEST_F(AddMimicsTest, AnEmptyCellAddsNothingAndKeepsTheDialogOpen)
{
    COven oven;
    oven.CreateZones(4);
    // The first row is complete, yet it places nothing either: one incomplete row stops the whole
    // entry before the oven is changed, and a single message is shown.
    EXPECT_FALSE(AddRows(oven, {{"2", "100", "100", 0}, {"2", "", "100", 0}}));
    EXPECT_EQ(oven.GetMimicCount(), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"m2690"});
}

TEST_F(AddMimicsTest, DeletingTheLastRowDisablesDelete)
{
    COven oven;
    CAddMimicsDlg dialog(nullptr, CString(), &oven, &formatter);
    dialog.SetMimicFiles(&pictures);
    dialog.EnsureInitialised();
    EXPECT_TRUE(dialog.GetDlgItem(CAddMimicsDlg::IDC_DELETE)->isEnabled());
    // Makes two rows, so the loop passes through one row left before it reaches none.
    dialog.AddRow();
    for (int left = 1; left >= 0; --left) {
        // DeleteRow works on the current cell, so a cell of row 1 is made current again before
        // each deletion.
        dialog.GetGrid()->SetCurrentCell(1, 1);
        dialog.DeleteRow();
        EXPECT_EQ(dialog.GetGrid()->GetRowCount(), static_cast<ROWCOL>(left));
    }
    EXPECT_FALSE(dialog.GetDlgItem(CAddMimicsDlg::IDC_DELETE)->isEnabled());
    // Add must stay usable, as it is the way back from an empty grid.
    EXPECT_TRUE(dialog.GetDlgItem(CAddMimicsDlg::IDC_ADD)->isEnabled());
}

TEST_F(AddMimicsTest, WideColumnsWidenTheDialogWithAddAndDeleteRightOfTheGrid)
{
    // The first width, 0, is the row headings' column. The other five add up to 220 + 120 + 180 +
    // 180 + 160 = 860, the sum checked below.
    CScopedStringTable widths{{{2683, "0,220,120,180,180,160"}, {2684, "Above\nOn\nBelow"}, {2687, "Start (%s)"},
                               {2688, "Spacing (%s)"}}};
    COven oven;
    CAddMimicsDlg dialog(nullptr, CString(), &oven, &formatter);
    dialog.SetMimicFiles(&pictures);
    dialog.EnsureInitialised();
    dialog.show();
    // Positions and sizes are settled only after the events of showing the dialog have run.
    QApplication::processEvents();
    CGXGrid* grid = dialog.GetGrid();
    int columns = 0;
    for (int column = 1; column <= 5; ++column)
        columns += grid->GetColWidth(static_cast<ROWCOL>(column));
    ASSERT_GE(columns, 860);
    EXPECT_GT(grid->minimumWidth(), columns + 20) << "the columns, a scroll bar and 20 pixels";
    EXPECT_GT(dialog.width(), columns + 20);
    for (UINT id : {CAddMimicsDlg::IDC_ADD, CAddMimicsDlg::IDC_DELETE}) {
        QWidget* button = dialog.GetDlgItem(static_cast<int>(id));
        // Both points are mapped to the dialog, so they compare correctly whatever the parents of
        // the button and the grid are.
        EXPECT_GE(button->mapTo(&dialog, QPoint(0, 0)).x(), grid->mapTo(&dialog, QPoint(grid->minimumWidth(), 0)).x());
    }
    EXPECT_GE(dialog.GetDlgItem(CAddMimicsDlg::IDC_FRAME)->width(), grid->minimumWidth());
}

TEST(AddUserMimic, PicturesOfOneNameGetCountersAndOkWaitsForNameAndPicture)
{
    kalvix::ui::test::App();
    CScopedStringTable texts{{{2691, "mim"}}};
    QTemporaryDir dir;
    const CString folder = (dir.path() + "/mimics").toUtf8().constData();   // made on the first save
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString picture = dir.path() + "/red.png";
    ASSERT_TRUE(image.save(picture));
    // The passes share one folder: the first finds the name free, the second finds belt.mim and
    // takes counter 1, the third takes counter 2.
    for (const char* expected : {"belt.mim", "belt 1.mim", "belt 2.mim"}) {
        CAddUserMimicDlg dialog(nullptr, folder);
        dialog.EnsureInitialised();
        QWidget* ok = nullptr;
        // Looks the button up by part of its text, ignoring case, so a shortcut mark in front of
        // the text does no harm.
        for (auto* button : dialog.findChildren<QPushButton*>())
            if (button->text().contains("OK", Qt::CaseInsensitive))
                ok = button;
        ASSERT_NE(ok, nullptr);
        EXPECT_FALSE(ok->isEnabled());
        dialog.GetDlgItemAs<QLineEdit>(CAddUserMimicDlg::IDC_NAME)->setText("belt");
        // A name alone is not enough: OK is enabled only once a picture has been taken too.
        EXPECT_FALSE(ok->isEnabled());
        ASSERT_TRUE(dialog.TakePictureFile(CString(picture.toUtf8().constData())));
        EXPECT_TRUE(ok->isEnabled());
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(std::string(dialog.GetSavedPath().GetString()), std::string(folder.GetString()) + "/" + expected);
        EXPECT_EQ(dialog.GetMimicFile().GetName(), CString("belt"));
        // Reads the file back from disk: the counter is part of the file name only, and the name
        // stored inside stays "belt".
        CMimicFile reloaded;
        ASSERT_TRUE(reloaded.LoadFromFile(dialog.GetSavedPath().GetString()));
        EXPECT_EQ(reloaded.GetName(), CString("belt"));
    }
}

TEST(AddUserMimic, WithoutAMimicFolderNothingIsWritten)
{
    kalvix::ui::test::App();
    CScopedStringTable texts{{{2691, "mim"}, {2692, "m2692"}}};
    std::vector<std::string> messages;
    CScopedMessageBoxHandler boxes{[&](const SMessageBoxRequest& r) {
        messages.emplace_back(r.text);
        return IDOK;
    }};
    QTemporaryDir dir;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(dir.path() + "/blue.png"));
    // An empty path means no folder to save to. Name and picture are both given below, so the
    // missing folder is the one thing that can stop OK.
    CAddUserMimicDlg dialog(nullptr, CString());
    dialog.EnsureInitialised();
    dialog.GetDlgItemAs<QLineEdit>(CAddUserMimicDlg::IDC_NAME)->setText("belt");
    ASSERT_TRUE(dialog.TakePictureFile(CString((dir.path() + "/blue.png").toUtf8().constData())));
    dialog.accept();
    // The dialog does not close as accepted, reports the reason once, and gives no saved path.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(messages, std::vector<std::string>{"m2692"});
    EXPECT_TRUE(dialog.GetSavedPath().IsEmpty());
}

} // namespace

} // namespace mimic_dialogs_test

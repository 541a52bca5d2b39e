// The mimic dialogs: rows of pictures placed along the oven (by length or,
// for a timed oven, by time), the checks of the rows, and a user's picture
// saved under a name of its own in the pictures folder.
#include "kalvix/comms/ui/add_mimics_dlg.h"
#include "grid/grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace add_mimics_dlg_test {
namespace {

// Holds what the mimic tests share: two pictures, Board at index 0 and Carrier at index 1, the
// texts for the dialogs, and a handler that records each message box and answers OK, so that no
// test waits for a user.
class MimicDialogFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        for (const char* name : {"Board", "Carrier"}) {
            CMimicFile picture;
            picture.SetName(CString(name));
            pictures.push_back(picture);
        }
    }

    // Takes the places in the oven's own index order without sorting, so comparing the vector also
    // checks the order in which the oven keeps its mimics.
    static std::vector<double> Places(const COven& oven)
    {
        std::vector<double> places;
        for (int i = 0; i < oven.GetMimicCount(); ++i)
            places.push_back(oven.GetMimicPlace(*oven.GetMimic(i)));
        return places;
    }

    CScopedStringTable texts{{{2684, "Above\nOn\nBelow"}, {2687, "Start (%1)"}, {2690, "Fill in every row"},
                              {2691, "mim"}, {2692, "Not saved"}}};
    kalvix::testing::ScopedStringLoader loader;
    // Declared before the handler that writes to it, and so destroyed after it.
    std::vector<std::string> boxes;
    kalvix::ui::CScopedMessageBoxHandler box{[this](const kalvix::ui::SMessageBoxRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    }};
    CUnitsFormatter units;
    std::vector<CMimicFile> pictures;
};

TEST_F(MimicDialogFixture, RowsPlaceTheirPicturesFromTheStartAtTheSpacing)
{
    COven oven;
    // Each row is picture index, count, start, spacing and placement choice. The first gives
    // Carrier at 100, 350 and 600, the second has a count of 0 and gives nothing, and the third
    // gives one Board at 200: 3 + 0 + 1 = 4.
    const std::vector<SMimicRow> rows = {{1, 3, 100, 250, 2}, {0, 0, 50, 10, 0}, {0, 1, 200, 0, 1}};
    EXPECT_EQ(AddMimicRows(&oven, pictures, rows), 4);
    EXPECT_EQ(Places(oven), (std::vector<double>{100, 200, 350, 600})) << "sorted by position";
    EXPECT_EQ(oven.GetMimic(0)->GetName(), CString("Carrier"));
    // The row's choice is not stored as it stands: choice 2 comes out as placement 3 here, and
    // choice 1 as placement 0 below.
    EXPECT_EQ(oven.GetMimic(0)->GetPlacement(), 3);
    EXPECT_EQ(oven.GetMimic(1)->GetName(), CString("Board"));
    EXPECT_EQ(oven.GetMimic(1)->GetPlacement(), 0);
}

TEST_F(MimicDialogFixture, TheDialogReadsItsRowsInTheUsersUnitsOrAsTimes)
{
    // Both cases enter a count of 3 and expect the start, then one and two spacings after it:
    // 60000 with a spacing of 30000 gives 60000, 90000 and 120000.
    const struct {
        int ovenType;
        const char* start;
        const char* spacing;
        std::vector<double> places;
    } cases[] = {
        {0, "100", "250", {100, 350, 600}},                     // millimetres
        {1, "00:01:00", "00:00:30", {60000, 90000, 120000}},   // a timed oven: milliseconds
    };
    for (const auto& c : cases) {
        COven oven;
        oven.SetOvenTypeCode(c.ovenType);
        CAddMimicsDlg dialog(nullptr, &oven, &units);
        dialog.SetPictures(&pictures);
        dialog.EnsureInitialised();
        EXPECT_EQ(dialog.IsTimedOven(), c.ovenType == 1);
        CGXGrid* grid = dialog.GetGrid();
        // The dialog opens with one row ready, so row 1 can be filled without a call of OnAdd.
        ASSERT_EQ(grid->GetRowCount(), 1u);
        grid->SetBitmapDropDownCurSel(1, 1, 1);
        grid->SetValueRange(CGXRange(1, 2), CString("3"));
        // A timed oven's cells take milliseconds through a time control, so they are set as
        // numbers: 00:01:00 is 60000 and 00:00:30 is 30000.
        if (c.ovenType == 1) {
            long long start = 0, spacing = 0;
            ASSERT_EQ(grid->LookupStyleRowCol(1, 3).GetControl(), GX_IDS_CTRL_ENHTIMEEDIT) << "a time cell";
            grid->SetCellValue(1, 3, 60000LL, 0LL, 86400000LL);
            grid->SetCellValue(1, 4, 30000LL, 0LL, 86400000LL);
            ASSERT_TRUE(grid->GetCellTimeValue(1, 3, start));
            ASSERT_TRUE(grid->GetCellTimeValue(1, 4, spacing));
        } else {
            grid->SetValueRange(CGXRange(1, 3), CString(c.start));
            grid->SetValueRange(CGXRange(1, 4), CString(c.spacing));
        }
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), IDOK);
        // The oven type is printed on a failure to tell which case it was.
        EXPECT_EQ(Places(oven), c.places) << c.ovenType;
    }
}

TEST_F(MimicDialogFixture, AnEmptyCellAddsNothingAndDeletingTheLastRowDisablesDelete)
{
    COven oven;
    CAddMimicsDlg dialog(nullptr, &oven, &units);
    dialog.SetPictures(&pictures);
    dialog.EnsureInitialised();
    CGXGrid* grid = dialog.GetGrid();
    dialog.OnAdd();
    ASSERT_EQ(grid->GetRowCount(), 2u);
    // Just the count of row 1 is filled in, so both rows are incomplete. Still one message is
    // expected, not one for each row; the end code stays 0 and the oven gets nothing.
    grid->SetValueRange(CGXRange(1, 2), CString("2"));
    dialog.OnOK();
    EXPECT_EQ(boxes, std::vector<std::string>{"Fill in every row"});
    EXPECT_EQ(dialog.GetEndCode(), 0);
    EXPECT_EQ(oven.GetMimicCount(), 0);

    for (int i = 0; i < 2; ++i) {
        // Row 1 is made current on each pass, because after the first deletion the remaining row
        // has moved up to it.
        grid->SetCurrentCell(1, 2);
        dialog.OnDelete();
    }
    EXPECT_EQ(grid->GetRowCount(), 0u);
    // With no rows left there is nothing to delete, while Add has to stay usable as the way back
    // to a row.
    EXPECT_FALSE(dialog.GetDlgItem(CAddMimicsDlg::kDeleteId)->isEnabled());
    EXPECT_TRUE(dialog.GetDlgItem(CAddMimicsDlg::kAddId)->isEnabled());
}

TEST_F(MimicDialogFixture, UserPicturesOfOneNameGetACounterBeforeTheExtension)
{
    QTemporaryDir work;
    const QString source = work.path() + "/source.png";
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(source));
    // The test does not create this folder itself. It lies inside the temporary directory, which
    // is removed with its contents when work is destroyed.
    const CString folder((work.path() + "/User Mimics").toLocal8Bit().constData());
    std::vector<std::string> saved;
    // Three new dialogs save the same name into one folder, so the second and third meet a name
    // already taken.
    for (int i = 0; i < 3; ++i) {
        CAddUserMimicDlg dialog(nullptr, folder);
        dialog.EnsureInitialised();
        // OK needs both a name and a picture: it is disabled with neither, still disabled with the
        // name alone, and enabled once the picture is loaded.
        EXPECT_FALSE(dialog.GetDlgItem(IDOK)->isEnabled());
        dialog.SetDlgItemText(CAddUserMimicDlg::kNameId, CString("Tray"));
        EXPECT_FALSE(dialog.GetDlgItem(IDOK)->isEnabled()) << "no picture yet";
        ASSERT_TRUE(dialog.LoadPicture(CString(source.toLocal8Bit().constData())));
        EXPECT_TRUE(dialog.GetDlgItem(IDOK)->isEnabled());
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), IDOK);
        // The picture's own name stays Tray on each pass; the counter goes into the file name
        // alone.
        EXPECT_EQ(dialog.GetMimicFile().GetName(), CString("Tray"));
        EXPECT_FALSE(dialog.GetMimicFile().GetSource().IsEmpty());
        // The directory is dropped from the path, as the temporary one differs from run to run.
        saved.push_back(QFileInfo(QString::fromLocal8Bit(dialog.GetSavedPath().GetString())).fileName().toStdString());
    }
    EXPECT_EQ(saved, (std::vector<std::string>{"Tray.mim", "Tray 1.mim", "Tray 2.mim"}));
    // No box at all, so the failure text in the string table was not shown either.
    EXPECT_TRUE(boxes.empty());
}

} // namespace
} // namespace add_mimics_dlg_test

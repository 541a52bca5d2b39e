// The customer data window: the comments' values under the seven field
// titles, OK joining exactly seven values, Cancel keeping the text.
#include "kalvix/dialogs/ui/export/edit_brenhold_info_dlg.h"

#include "grid/grid.h"
#include "grid/tests/grid_typing.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace edit_brenhold_info_dlg_test {
namespace {

TEST(EditBrenholdInfo, TheValuesStandUnderTheirTitlesAndOkJoinsSeven)
{
    kalvix::ui::test::App();
    struct Case
    {
        const char* info;
        std::vector<std::string> shown;   // columns 1 to 7
        const char* joined;
    };
    const std::vector<Case> cases = {
        {"Acme;Plate", {"Acme", "Plate", "", "", "", "", ""}, "Acme;Plate;;;;;"},
        {"", {"", "", "", "", "", "", ""}, ";;;;;;"},
        {"a;b;c;d;e;f;g;h;i", {"a", "b", "c", "d", "e", "f", "g"}, "a;b;c;d;e;f;g"},
        // An empty value in the middle stays in its column.
        {"a;;c;", {"a", "", "c", "", "", "", ""}, "a;;c;;;;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        CEditBrenholdInfoDlg dialog(nullptr, CString(c.info));
        dialog.EnsureInitialised();
        CGXGrid* grid = dialog.GetGrid();
        ASSERT_EQ(grid->GetColCount(), 7);
        ASSERT_EQ(grid->GetRowCount(), 1);
        EXPECT_EQ(std::string(grid->GetValueRowCol(0, 1)), "Customer");
        EXPECT_EQ(std::string(grid->GetValueRowCol(0, 7)), "Parallel");
        for (int k = 1; k <= 7; ++k) {
            EXPECT_EQ(std::string(grid->GetValueRowCol(1, static_cast<ROWCOL>(k))), c.shown[static_cast<size_t>(k - 1)]);
            EXPECT_GE(grid->GetColWidth(k), 90);
        }
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), IDOK);
        EXPECT_EQ(std::string(dialog.GetInfo()), c.joined);
    }
    CEditBrenholdInfoDlg dialog(nullptr, CString("Acme;Plate"));
    dialog.EnsureInitialised();
    dialog.GetGrid()->SetValueRange(CGXRange(1, 1), CString("Other"));
    dialog.OnCancel();
    EXPECT_EQ(std::string(dialog.GetInfo()), "Acme;Plate");
}

// A value still being typed when OK is pressed (the cell not left) is
// joined with the others, and refused like them when it holds a semicolon.
TEST(EditBrenholdInfo, OkTakesTheValueStillBeingTyped)
{
    kalvix::ui::test::App();
    struct Case
    {
        ROWCOL column;
        const char* typed;
        bool accepted;
        const char* info;   // afterwards
    };
    for (const Case& c : {Case{2, "Board", true, "Acme;Board;;;;;"}, Case{7, "Yes", true, "Acme;Plate;;;;;Yes"},
                          Case{3, "HX;2", false, "Acme;Plate"}}) {
        SCOPED_TRACE(c.typed);
        int boxes = 0;
        kalvix::ui::CScopedMessageBoxHandler handler([&](const kalvix::ui::SMessageBoxRequest&) {
            ++boxes;
            return IDOK;
        });
        CEditBrenholdInfoDlg dialog(nullptr, CString("Acme;Plate"));
        dialog.EnsureInitialised();
        grid_typing::TypeIntoCell(*dialog.GetGrid(), 1, c.column, c.typed);
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode() == IDOK, c.accepted);
        EXPECT_EQ(boxes, c.accepted ? 0 : 1);
        EXPECT_EQ(std::string(dialog.GetInfo()), c.info);
    }
}

TEST(EditBrenholdInfo, AValueWithASemicolonIsRefusedAndTheCommentsStayAsTheyWere)
{
    kalvix::ui::test::App();
    std::vector<std::string> boxes;
    kalvix::ui::CScopedMessageBoxHandler handler([&](const kalvix::ui::SMessageBoxRequest& request) {
        boxes.emplace_back(request.text);
        return IDOK;
    });
    CEditBrenholdInfoDlg dialog(nullptr, CString("Acme;Plate"));
    dialog.EnsureInitialised();
    CGXGrid* grid = dialog.GetGrid();
    grid->SetValueRange(CGXRange(1, 3), CString("HX;2"));
    dialog.OnOK();
    // Joined, "HX;2" would push "2" into the sub type and every later value
    // one field on.
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_NE(boxes[0].find("semicolon"), std::string::npos);
    EXPECT_NE(dialog.GetEndCode(), IDOK);
    EXPECT_EQ(std::string(dialog.GetInfo()), "Acme;Plate");
    ROWCOL row = 0, col = 0;
    ASSERT_TRUE(grid->GetCurrentCell(row, col));
    EXPECT_EQ(row, 1U);
    EXPECT_EQ(col, 3U);
    grid->SetValueRange(CGXRange(1, 3), CString("HX 2"));
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    EXPECT_EQ(std::string(dialog.GetInfo()), "Acme;Plate;HX 2;;;;");
}

} // namespace
} // namespace edit_brenhold_info_dlg_test

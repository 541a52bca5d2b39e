/*
 * Drives the mimic edit plug-in on a 600 x 400 chart by calling its mouse, key and drop handlers
 * directly, then checks the oven's mimics, the selection and the number of change notices. The
 * fixture attaches the plug-in first, and the tests that need mimics call AddMimics, which fills
 * the oven, hands the process file to the plug-in and draws the chart. Pixel positions are taken
 * from the chart after that, so the tests don't depend on fixed screen coordinates.
 */
#include "kalvix/graph/ui/plugins/mimic_edit_plugin.h"
#include "kalvix/controls/ui/ole_drag_drop.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/model/process/mimic.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QMimeData>

#include <memory>
#include <vector>

namespace mimic_edit_plugin_test {

namespace {

// Counts change notices, so a test can tell one notice per edit from one per mouse step or per
// mimic.
struct MimicOwner
{
    int changes = 0;
    int OnChanged(const SMimicsChangedEvent&)
    {
        ++changes;
        return 1;
    }
};

// An oven 1000 mm long on the top axis with mimics at the given positions
// and places.
class MimicEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        graph.resize(600, 400);
        graph.SetLegendVisible(FALSE);
        graph.GetAxis(atTop).SetMinMax(0, 1000);
        graph.GetAxis(atTop).SetVisible(TRUE);
        graph.GetAxis(atBottom).SetMinMax(0, 1000);
        graph.GetAxis(atLeft).SetMinMax(0, 100);
        auto* oven = new COven;
        oven->SetOvenTypeCode(0);   // placed by length
        process.SetOven(oven, 1);
        plugin.SetChangedCallback([this](const SMimicsChangedEvent& e) { return owner.OnChanged(e); });
        // The drop test registers the same name again and gets the same format number, which is
        // how its data matches what the plug-in accepts.
        plugin.SetDropFormat(RegisterClipboardFormat("KalvixMimicPicture"));
        ASSERT_TRUE(graph.AttachPlugin(&plugin));
    }
    void AddMimics(const std::vector<std::pair<double, int>>& mimics)
    {
        int n = 0;
        for (const auto& [position, place] : mimics) {
            CMimic mimic;
            mimic.SetPosition(CMillimeters(position, kLengthMillimeters));
            mimic.SetPlacement(place);
            mimic.SetName(CString(("M" + std::to_string(n++)).c_str()));
            Oven().AddMimic(mimic);
        }
        // The process file is handed over and the chart drawn even for an empty list, so a test
        // without mimics still starts from a plug-in that is connected.
        plugin.SetProcessFile(&process);
        graph.GetPicture();
    }
    COven& Oven() { return *process.GetOven(); }
    // Reads the positions in the oven's own index order, without sorting, so comparing the result
    // checks the order of the mimics as well.
    std::vector<double> Positions()
    {
        std::vector<double> p;
        for (int i = 0; i < Oven().GetMimicCount(); ++i)
            p.push_back(Oven().GetMimic(i)->GetPosition().GetMillimeters());
        return p;
    }
    CPoint Centre(int index) const
    {
        // The offset of 12 pixels each way moves from the reported corner into the picture, where
        // a press hits it.
        const CPoint p = plugin.PicturePlace(index);
        return CPoint(p.x + 12, p.y + 12);
    }
    long Px(double mm) const { return graph.GetAxis(atTop).CalcXPosValue(mm); }
    // Members are built in the order they are declared, so this one creates the application before
    // the chart widget below it. The plug-in comes last and is destroyed first, while the owner
    // its callback uses still exists.
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CGraph graph;
    CProcessFile process;
    MimicOwner owner;
    CMimicEditPlugin plugin;
};

// Attached, the plug-in keeps its margins above and below the plot and has
// the chart scroll with the left button.
TEST_F(MimicEditTest, AttachingSetsTheMarginsAndLeftButtonScrolling)
{
    long left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(graph.GetPanelMargin(left, top, right, bottom));
    EXPECT_EQ(top, 5);
    EXPECT_EQ(bottom, 14);
    EXPECT_TRUE(graph.GetLeftMouseScrolling());
}

TEST_F(MimicEditTest, AMoveStartsAfterSixPixelsAndEndsSortedWithTheOwnerTold)
{
    AddMimics({{200, 0}, {600, 0}});
    const CPoint c = Centre(0);
    ASSERT_EQ(plugin.HitTest(c.x, c.y), 0);
    plugin.DoOnMouseDown(&graph, 1, 0, c.x, c.y);
    // Five pixels are still a click and the sixth starts the move, so a slightly unsteady click
    // doesn't shift a mimic.
    plugin.DoOnMouseMove(&graph, 0, c.x + 5, c.y);
    EXPECT_FALSE(plugin.IsMoving());
    plugin.DoOnMouseMove(&graph, 0, c.x + 6, c.y);
    EXPECT_TRUE(plugin.IsMoving());
    // Past the second mimic: sorted again at the release.
    plugin.DoOnMouseMove(&graph, 0, Px(800), c.y);
    plugin.DoOnMouseUp(&graph, 1, 0, Px(800), c.y);
    EXPECT_FALSE(plugin.IsMoving());
    EXPECT_TRUE(plugin.GetSelection().empty());
    const std::vector<double> p = Positions();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0], 600);
    // The plot is at most 600 pixels wide for 1000 mm, so one pixel is at least 1.67 mm and a
    // dragged position can't be exact. The mimic that stayed put is compared exactly.
    EXPECT_NEAR(p[1], 800, 3);
    // Three mouse moves and a release make one notice.
    EXPECT_EQ(owner.changes, 1);
}

TEST_F(MimicEditTest, CtrlDragMovesCopiesAndLeavesTheSelectedMimicsInPlace)
{
    AddMimics({{200, 0}, {300, 0}, {700, 0}});
    plugin.DoOnMouseDown(&graph, 1, 0, Centre(0).x, Centre(0).y);
    plugin.DoOnMouseUp(&graph, 1, 0, Centre(0).x, Centre(0).y);
    // The 4 is the Ctrl state; with it the press adds to the selection instead of replacing it.
    plugin.DoOnMouseDown(&graph, 1, 4, Centre(1).x, Centre(1).y);
    ASSERT_EQ(plugin.GetSelection().size(), 2u);
    plugin.DoOnMouseMove(&graph, 4, Centre(1).x + 20, Centre(1).y);
    // The pressed mimic goes from 300 to 500 mm, and the same 200 mm apply to the other selected
    // one. The copies land at 400 and 500, the originals keep 200 and 300, and 700 wasn't
    // selected.
    plugin.DoOnMouseMove(&graph, 4, Px(500), Centre(1).y);
    plugin.DoOnMouseUp(&graph, 1, 4, Px(500), Centre(1).y);
    const std::vector<double> p = Positions();
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0], 200);
    EXPECT_EQ(p[1], 300);
    EXPECT_NEAR(p[2], 400, 3);
    EXPECT_NEAR(p[3], 500, 3);
    EXPECT_EQ(p[4], 700);
}

TEST_F(MimicEditTest, PlacesShiftTogetherOnlyWhileEveryPictureStaysInTheThreePlaces)
{
    // From top to bottom the places are numbered 2, 0 and 3, so a shift can't be worked out by
    // adding to the number.
    AddMimics({{200, 2}, {400, 0}});
    const CRect plot = graph.GetPlotRect();
    plugin.DoOnMouseDown(&graph, 1, 0, Centre(0).x, Centre(0).y);
    plugin.DoOnMouseUp(&graph, 1, 0, Centre(0).x, Centre(0).y);
    // Ctrl is down for the press only, to extend the selection. The moves and the release come
    // without it, so the drag moves the mimics and makes no copies.
    plugin.DoOnMouseDown(&graph, 1, 4, Centre(1).x, Centre(1).y);
    // To the top third: the picture above cannot go higher, so neither moves up.
    plugin.DoOnMouseMove(&graph, 0, Centre(1).x, plot.top + 10);
    EXPECT_EQ(Oven().GetMimic(0)->GetPlacement(), 2);
    EXPECT_EQ(Oven().GetMimic(1)->GetPlacement(), 0);
    // To the bottom third: both go one place down.
    plugin.DoOnMouseMove(&graph, 0, Centre(1).x, plot.bottom - 10);
    // The new places are in the oven during the drag already, before the button is released.
    EXPECT_EQ(Oven().GetMimic(0)->GetPlacement(), 0);
    EXPECT_EQ(Oven().GetMimic(1)->GetPlacement(), 3);
    plugin.DoOnMouseUp(&graph, 1, 0, Centre(1).x, plot.bottom - 10);
    EXPECT_EQ(Oven().GetMimicCount(), 2) << "a plain drag copies nothing";
}

TEST_F(MimicEditTest, DeleteRemovesTheSelectionFromTheHighestIndexAndABandSelects)
{
    AddMimics({{100, 0}, {300, 0}, {500, 0}, {700, 0}, {900, 0}});
    plugin.DoOnMouseDown(&graph, 1, 0, Centre(1).x, Centre(1).y);
    plugin.DoOnMouseUp(&graph, 1, 0, Centre(1).x, Centre(1).y);
    plugin.DoOnMouseDown(&graph, 1, 4, Centre(3).x, Centre(3).y);
    plugin.DoOnMouseUp(&graph, 1, 4, Centre(3).x, Centre(3).y);
    // Indices 1 and 3 are selected. Removing 3 first takes out 700 and then 300. Starting with 1
    // would shift the rest down, and index 3 would then be 900.
    plugin.DoOnKeyDown(&graph, 46, 0);
    EXPECT_EQ(Positions(), std::vector<double>({100, 500, 900}));
    EXPECT_EQ(owner.changes, 1);

    // A band over the first two pictures' test points selects them; one that
    // misses every test point deselects all.
    const CRect plot = graph.GetPlotRect();
    const long y = plot.top + plot.Height() / 2 - 12;
    // From 50 to 600 mm the band takes in the remaining mimics at 100 and 500 but not the one at
    // 900. It is only ten pixels high, so a picture needn't lie wholly inside it to be selected.
    plugin.DoOnMouseDown(&graph, 1, 0, Px(50), y - 5);
    plugin.DoOnMouseMove(&graph, 0, Px(600), y + 5);
    plugin.DoOnMouseUp(&graph, 1, 0, Px(600), y + 5);
    EXPECT_EQ(plugin.GetSelection(), std::vector<int>({0, 1}));
    plugin.DoOnMouseDown(&graph, 1, 0, Px(50), plot.bottom - 20);
    plugin.DoOnMouseMove(&graph, 0, Px(60), plot.bottom - 10);
    plugin.DoOnMouseUp(&graph, 1, 0, Px(60), plot.bottom - 10);
    EXPECT_TRUE(plugin.GetSelection().empty());
}

TEST_F(MimicEditTest, APictureDroppedByTokenBecomesAMimicAndUnknownTokensAreRefused)
{
    AddMimics({});
    CMimicFile picture;
    picture.SetName("Conveyor");
    const UINT format = RegisterClipboardFormat("KalvixMimicPicture");
    const CRect plot = graph.GetPlotRect();
    // Half the plot's height is the middle third, hence place 0 for the new mimic.
    const QPoint middle(static_cast<int>(Px(400)), plot.top + plot.Height() / 2);
    std::unique_ptr<QMimeData> data(CreateDragData(format, &picture));
    EXPECT_NE(plugin.GetDropTarget()->OnDropEx(data.get(), DROPEFFECT_COPY, DROPEFFECT_COPY, middle), DROPEFFECT_NONE);
    ASSERT_EQ(Oven().GetMimicCount(), 1);
    EXPECT_EQ(Oven().GetMimic(0)->GetPlacement(), 0);
    EXPECT_EQ(std::string(Oven().GetMimic(0)->GetName().GetString()), "Conveyor");
    EXPECT_NEAR(Oven().GetMimic(0)->GetPosition().GetMillimeters(), 400, 3);

    // A token that is no longer registered (or any forged data) adds nothing.
    CDragTokenRegistry::Instance().RevokeItem(&picture);
    // This is the very data that was accepted above, so only the revoked registration can make the
    // difference.
    EXPECT_EQ(plugin.GetDropTarget()->OnDropEx(data.get(), DROPEFFECT_COPY, DROPEFFECT_COPY, middle), DROPEFFECT_NONE);
    auto forged = std::make_unique<QMimeData>();
    // The format is the right one here, so the refusal has to come from the content.
    forged->setData(ClipboardFormatMimeType(format), QByteArray(8, '\x01'));
    EXPECT_EQ(plugin.GetDropTarget()->OnDropEx(forged.get(), DROPEFFECT_COPY, DROPEFFECT_COPY, middle), DROPEFFECT_NONE);
    EXPECT_EQ(Oven().GetMimicCount(), 1);
}

} // namespace

} // namespace mimic_edit_plugin_test

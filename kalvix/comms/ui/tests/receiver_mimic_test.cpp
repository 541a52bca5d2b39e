// The receiver pictures and their strip: what a picture draws where, and
// reordering by dragging one picture onto another, which the strip asks
// its owner about first.
#include "kalvix/comms/ui/receiver_mimic.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/controls/ui/displays/status_displays.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/sys_colors.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <utility>
#include <vector>

namespace receiver_mimic_test {
namespace {

// Checks the receiver pictures and their strip without showing a window. A picture is given its
// state through its public fields, painted offscreen with grab(), and then judged by its child
// geometry, its flags or single pixels, so the state must be set before the grab. The strip tests
// build a StripWithMimics, drive the strip's drag and scroll handlers directly, and compare the
// resulting order with the messages its StripOwner recorded. The fixture itself only makes sure
// the application object exists, which Qt needs before any widget is made.
class MimicFixture : public ::testing::Test
{
protected:
    void SetUp() override { kalvix::ui::test::App(); }
};

TEST_F(MimicFixture, APositionAboveNineIsDrawnAndKeptAsItsLastDigit)
{
    CReceiverMimic mimic(kMimicPositionBox | kMimicShowId);
    mimic.resize(73, 110);
    mimic.m_nPosition = 12;
    // The paint itself reduces the number and writes it back: 12 goes in, 2 is left in the field.
    mimic.grab();
    EXPECT_EQ(mimic.m_nPosition, 2);
}

TEST_F(MimicFixture, TextLinesMoveTheStatusBarDownAndHideTheConnector)
{
    const struct {
        bool lines;
        int statusTop;
        // One text line pushes the bar from 61 to 66, five pixels, and its height of 14 stays the
        // same.
        bool connector;
    } cases[] = {{false, 61, true}, {true, 66, false}};
    for (const auto& c : cases) {
        CReceiverMimic mimic(kMimicShowId | kMimicMaster | kMimicStatusBar | kMimicPositionBox);
        mimic.resize(73, 95);
        mimic.m_nXOffset = 6;
        if (c.lines)
            mimic.SetTextLine(5, CString("RSSI 40"));
        mimic.grab();
        ASSERT_NE(mimic.GetStatusBar(), nullptr);
        EXPECT_EQ(mimic.GetStatusBar()->geometry(), QRect(16, c.statusTop, 42, 14)) << c.lines;
        EXPECT_EQ(mimic.DrewConnector(), c.connector) << c.lines;
    }
    CReceiverMimic offline(kMimicStatusBar);
    offline.m_bOffline = 1;
    offline.resize(73, 95);
    offline.grab();
    // The parent is never shown, so isVisible() would be false in any case; isVisibleTo() tells
    // whether the bar itself was hidden.
    EXPECT_FALSE(offline.GetStatusBar()->isVisibleTo(&offline)) << "an offline receiver shows no signal";
}

// Without shipped pictures the receiver is drawn by the program: its red
// surround takes the mimic's background (white when selected), the offline
// mark sits where the signal bar would be.
TEST_F(MimicFixture, TheDrawnReceiverPictureTakesTheBackgroundOfItsState)
{
    // Answering false for every picture forces the drawn fallback, so the source has to be in
    // place before the first mimic paints.
    kalvix::ui::CScopedBitmapSource nothingShipped([](UINT, QImage&) { return false; });
    const struct {
        bool selected, offline;
        QRgb background;
    } cases[] = {{false, false, qRgb(239, 239, 239)}, {true, false, qRgb(255, 255, 255)},
                 {false, true, qRgb(239, 239, 239)}};
    // Holds the shot of the first case for the offline case to compare with, so the online,
    // unselected case must stay ahead of the offline one.
    QImage online;
    for (const auto& c : cases) {
        CReceiverMimic mimic(0x36);
        mimic.resize(73, 110);
        mimic.m_bSelected = c.selected ? 1 : 0;
        mimic.m_bOffline = c.offline ? 1 : 0;
        // RGB32 pixels read back with full alpha, as qRgb() builds them, so the two compare
        // directly.
        const QImage shot = mimic.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shot.pixel(3, 8), c.background) << c.selected << c.offline;  // the picture's surround
        EXPECT_EQ(shot.pixel(70, 60), c.background) << c.selected << c.offline; // beside the body
        EXPECT_NE(shot.pixel(30, 25), c.background) << "the receiver's body";
        // ASSERT ends the test at the first red pixel; EXPECT could report up to 73 * 79 = 5767 of
        // them.
        for (int y = 0; y < 79; ++y)
            for (int x = 0; x < 73; ++x)
                ASSERT_NE(shot.pixel(x, y), qRgb(255, 0, 0)) << x << "," << y << " keeps the key colour";
        if (!c.offline && !c.selected)
            online = shot;
        if (c.offline) {
            // The mark covers the connector's place: the two pictures differ there.
            ASSERT_FALSE(online.isNull());
            // Both shots have the same unselected background, so a difference in x 15 to 44, y 45
            // to 74 comes from the offline state, while rows 0 to 29 must match exactly.
            EXPECT_NE(shot.copy(15, 45, 30, 30), online.copy(15, 45, 30, 30));
            EXPECT_EQ(shot.copy(0, 0, 73, 30), online.copy(0, 0, 73, 30)) << "the rest is the same";
        }
    }
}

// The owner of a strip: answers the order request and records the messages.
class StripOwner : public QWidget
{
public:
    StripOwner()
    {
        kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kNetworkRequestOrderMessage),
                                    [this](CWindowMessageEvent& e) {
                                        // wParam is the index the picture comes from, lParam the
                                        // index it is dropped on.
                                        requests.emplace_back(static_cast<int>(e.m_wParam), static_cast<int>(e.m_lParam));
                                        // This result is the strip's answer: 0 refuses the move, 1
                                        // lets it go ahead.
                                        return static_cast<LRESULT>(allow);
                                    });
        kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kNetworkOrderChangedMessage),
                                    [this](CWindowMessageEvent& e) {
                                        changes.emplace_back(static_cast<int>(e.m_wParam), static_cast<int>(e.m_lParam));
                                        return 0;
                                    });
    }
    bool allow = true;
    std::vector<std::pair<int, int>> requests;
    std::vector<std::pair<int, int>> changes;
};

struct StripWithMimics {
    explicit StripWithMimics(int count, int width = 73 * 5)
    {
        strip = new CReceiverNetworkMimic(&owner);
        strip->setGeometry(0, 0, width, 110);
        strip->m_nMimicHeight = 110;
        strip->m_nFlags = kNetworkClickDeselects | kNetworkDragReorders | kNetworkReportsRightClicks;
        // Ids start at 100 and positions at 1, so index 2 holds id 102 at position 3. The id stays
        // with its picture when the order changes, which lets the tests tell who moved.
        for (int i = 0; i < count; ++i) {
            auto* mimic = new CReceiverMimic(i == 0 ? 0x36 : 0x33, strip);
            mimic->m_nReceiverId = static_cast<WORD>(100 + i);
            mimic->m_nPosition = static_cast<BYTE>(i + 1);
            strip->AddMimic(mimic);
        }
        strip->Layout();
    }
    // Drags mimic `from` and drops it with its grab point over mimic `onto`.
    void Drag(int from, int onto)
    {
        CReceiverMimic* mimic = strip->GetMimic(from);
        const QPoint grab(30, 40);
        strip->OnStartDrag(mimic, grab);
        // Measured before the move, as dragging may shift the picture; move and drop then share
        // one point. It is negative for a drop to the left and 0 for a picture dropped on itself.
        const int dx = strip->GetMimic(onto)->x() - mimic->x();
        strip->OnDragMove(mimic, grab + QPoint(dx, 0));
        strip->OnDrop(mimic, grab + QPoint(dx, 0));
    }
    StripOwner owner;
    CReceiverNetworkMimic* strip;
};

TEST_F(MimicFixture, DroppingAPictureOnItselfAsksNothingAndChangesNothing)
{
    StripWithMimics chain(3);
    chain.Drag(1, 1);
    EXPECT_TRUE(chain.owner.requests.empty());
    EXPECT_EQ(chain.strip->GetMimic(1)->m_nReceiverId, 101);
}

TEST_F(MimicFixture, ADropOntoTheFirstPictureMakesTheDraggedOneTheMaster)
{
    StripWithMimics chain(3);
    chain.Drag(2, 0);
    EXPECT_EQ(chain.owner.requests, (std::vector<std::pair<int, int>>{{2, 0}}));
    EXPECT_EQ(chain.owner.changes, (std::vector<std::pair<int, int>>{{2, 0}}));
    ASSERT_EQ(chain.strip->GetMimicCount(), 3);
    EXPECT_EQ(chain.strip->GetMimic(0)->m_nReceiverId, 102);
    // The move inserts rather than swaps: 100, 101, 102 becomes 102, 100, 101. A swap would leave
    // 101 here.
    EXPECT_EQ(chain.strip->GetMimic(1)->m_nReceiverId, 100);
    // Positions are numbered afresh from 1, and the master style passes to the new first picture
    // and leaves the old one.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(chain.strip->GetMimic(i)->m_nPosition, i + 1);
        EXPECT_EQ((chain.strip->GetMimic(i)->m_nStyle & kMimicMaster) != 0, i == 0) << i;
    }
}

TEST_F(MimicFixture, ARefusedMoveLeavesTheOrder)
{
    StripWithMimics chain(3);
    chain.owner.allow = false;
    chain.Drag(0, 2);
    // The strip asked once, and without consent it sends no change message.
    EXPECT_EQ(chain.owner.requests.size(), 1u);
    EXPECT_TRUE(chain.owner.changes.empty());
    EXPECT_EQ(chain.strip->GetMimic(0)->m_nReceiverId, 100);
}

TEST_F(MimicFixture, AStripTooNarrowScrollsItsPictures)
{
    StripWithMimics chain(6, 73 * 4);
    EXPECT_LT(chain.strip->GetVisibleCount(), 6);
    const int visible = chain.strip->GetVisibleCount();
    // Ten steps are more than six pictures can need, so the strip has to stop by itself; with
    // three visible, the first visible index would end at 3.
    for (int i = 0; i < 10; ++i)
        chain.strip->OnScroll(9998);
    EXPECT_EQ(chain.strip->GetFirstVisible(), 6 - visible) << "no further than the last picture";
    EXPECT_TRUE(chain.strip->GetMimic(5)->isVisibleTo(chain.strip));
    EXPECT_FALSE(chain.strip->GetMimic(0)->isVisibleTo(chain.strip));
}

TEST_F(MimicFixture, TheScrollButtonsShowArrowsInTheButtonColoursAtTheStripsHeight)
{
    kalvix::ui::CScopedBitmapSource nothingShipped([](UINT, QImage&) { return false; });
    StripWithMimics chain(6, 73 * 4);
    chain.strip->grab();
    CEnhancedButton* left = chain.strip->GetScrollButton(9999);
    CEnhancedButton* right = chain.strip->GetScrollButton(9998);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    const COLORREF faceColour = GetSysColor(COLOR_BTNFACE);
    // A COLORREF keeps red in its lowest byte and a QRgb keeps blue there, so the channels are
    // taken apart and put together again.
    const QRgb face = qRgb(GetRValue(faceColour), GetGValue(faceColour), GetBValue(faceColour));
    for (CEnhancedButton* button : {left, right}) {
        ASSERT_NE(button->GetBitmap(), nullptr);
        ASSERT_NE(button->GetPressedBitmap(), nullptr);
        EXPECT_EQ(button->GetBitmap()->Image().pixel(2, 2), face) << "cyan became the face colour";
        button->grab(); // a paint must not shrink the button to its picture
        EXPECT_EQ(button->size(), QSize(20, 110));
        EXPECT_TRUE(button->isVisibleTo(chain.strip));
    }
    // Left, right and pressed pictures must differ, or one arrow used for all would pass the
    // checks above.
    EXPECT_NE(left->GetBitmap()->Image(), right->GetBitmap()->Image());
    EXPECT_NE(left->GetBitmap()->Image(), left->GetPressedBitmap()->Image());
    EXPECT_EQ(left->x(), 0);
    // Nothing has scrolled yet, so the last visible picture is at index visible count - 1.
    EXPECT_GT(right->x(), chain.strip->GetMimic(chain.strip->GetVisibleCount() - 1)->x());
    // Clicking the right button scrolls by one picture.
    emit right->Clicked(right, QPoint(5, 5));
    EXPECT_EQ(chain.strip->GetFirstVisible(), 1);
}

} // namespace
} // namespace receiver_mimic_test

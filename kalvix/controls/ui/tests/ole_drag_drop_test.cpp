// In-process drags: the drop effects by button and key, the callbacks, and
// refusing data that is no live item of this process.
#include "kalvix/controls/ui/ole_drag_drop.h"

#include "kalvix/controls/ui/tests/control_test_helpers.h"
#include "platform/ui/tests/test_app.h"

#include <QMimeData>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace ole_drag_drop_test {

// The tests call a CCustomOleDropTarget directly with data from CreateDragData and compare the
// effect it returns with what a recording owner saw. SOwner keeps the fields of the last event and
// counts the calls, so a refusal shows as a count that did not move. The fixture connects owner
// and target, while the last test sends Qt events through the target's event filter instead. Items
// are known through one shared registry, so a test that creates drag data has to revoke its item
// before that item goes out of scope.
struct SOwner {
    int overs = 0;
    int drops = 0;
    void* item = nullptr;
    POINT point{};
    DWORD effect = 0;
    CCustomOleDropTarget* target = nullptr;
    UINT format = 0;
    int OnDragOver(const SDragOverEvent& e)
    {
        target = e.target;
        format = e.format;
        item = e.item;
        point = e.point;
        ++overs;
        return 1;
    }
    int OnDrop(const SDropEvent& e)
    {
        target = e.target;
        format = e.format;
        item = e.item;
        effect = e.defaultEffect;
        point = e.point;
        ++drops;
        return 1;
    }
    // The returned handler holds this SOwner's address, so the owner has to stay in place for as
    // long as a target may call it. In the fixture the owner is declared before the target and is
    // therefore destroyed after it.
    std::function<int(const SDragOverEvent&)> DragOverHandler()
    {
        return [this](const SDragOverEvent& e) { return OnDragOver(e); };
    }
    std::function<int(const SDropEvent&)> DropHandler()
    {
        return [this](const SDropEvent& e) { return OnDrop(e); };
    }
};

class DropTarget : public kalvix::controls::test::CQtFixture
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        format = RegisterClipboardFormat("Zentrio Mimic File");
        target.SetFormat(format);
        target.SetDragOverCallback(owner.DragOverHandler());
        target.SetDropCallback(owner.DropHandler());
    }
    // The registry outlives the fixture but knows the address of its member item, so the entry is
    // removed before that address becomes invalid.
    void TearDown() override { CDragTokenRegistry::Instance().RevokeItem(&item); }

    UINT format = 0;
    int item = 42;
    SOwner owner;
    CCustomOleDropTarget target;
};

TEST_F(DropTarget, EffectFollowsButtonAndControlKey)
{
    std::unique_ptr<QMimeData> data(CreateDragData(format, &item));
    const struct {
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers keys;
        DWORD effect;
    } cases[] = {{Qt::LeftButton, Qt::ControlModifier, DROPEFFECT_COPY},
                 {Qt::LeftButton, Qt::NoModifier, DROPEFFECT_MOVE},
                 {Qt::RightButton, Qt::ControlModifier, DROPEFFECT_NONE}};
    // The callback returns 1 in all three cases and is counted three times below, so the right
    // button's DROPEFFECT_NONE comes from the target and not from a skipped callback.
    for (const auto& c : cases)
        EXPECT_EQ(target.OnDragOver(data.get(), c.buttons, c.keys, QPoint(3, 4)), c.effect);
    EXPECT_EQ(owner.overs, 3);
    EXPECT_EQ(owner.target, &target);
    EXPECT_EQ(owner.format, format);
    EXPECT_EQ(owner.item, &item);
    EXPECT_EQ(owner.point.x, 3);
    EXPECT_EQ(owner.point.y, 4);
    // Cleared so that the checks after the drop prove OnDropEx filled these fields itself, and not
    // the drag-overs before it.
    owner.target = nullptr;
    owner.format = 0;
    EXPECT_EQ(target.OnDropEx(data.get(), DROPEFFECT_COPY, 3, QPoint(7, 8)), DROPEFFECT_COPY);
    EXPECT_EQ(owner.drops, 1);
    EXPECT_EQ(owner.target, &target);
    EXPECT_EQ(owner.format, format);
    EXPECT_EQ(owner.effect, DROPEFFECT_COPY);
    EXPECT_EQ(owner.point.x, 7);
    EXPECT_EQ(owner.point.y, 8);
}

TEST_F(DropTarget, DataThatIsNoLiveItemOfThisProcessIsRefused)
{
    // A token of a live item is the base for the bad data, so each case is refused for its own
    // defect and not for a missing item.
    const std::uint32_t token = CDragTokenRegistry::Instance().Register(&item);
    QByteArray foreign = CDragTokenRegistry::Encode(token);
    // XOR with a non-zero mask changes the byte whatever it held, for example 0x00 becomes 0x5A,
    // while the token stays valid.
    foreign[4] = static_cast<char>(foreign[4] ^ 0x5A);  // another process id
    const QString type = ClipboardFormatMimeType(format);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"value 0", CDragTokenRegistry::Encode(0)},
        {"another process", foreign},
        {"short data", QByteArray(4, '\x01')},
        {"unknown token", CDragTokenRegistry::Encode(token + 1000)},
    };
    for (const auto& c : cases) {
        QMimeData data;
        data.setData(type, c.bytes);
        EXPECT_EQ(target.OnDropEx(&data, DROPEFFECT_MOVE, 3, QPoint()), DROPEFFECT_NONE) << c.name;
        // The same data that a drop refuses still gets the move effect while dragging, since that
        // follows the button and keys. The owner is not told, as the count of zero below shows.
        EXPECT_EQ(target.OnDragOver(&data, Qt::LeftButton, Qt::NoModifier, QPoint()), DROPEFFECT_MOVE) << c.name;
    }
    // An item revoked after its drag started is gone too.
    std::unique_ptr<QMimeData> data(CreateDragData(format, &item));
    // The data was built while the item was live and its bytes do not change, so the refusal has
    // to come from looking the token up at the drop.
    CDragTokenRegistry::Instance().RevokeItem(&item);
    EXPECT_EQ(target.OnDropEx(data.get(), DROPEFFECT_MOVE, 3, QPoint()), DROPEFFECT_NONE);
    // Data of another format.
    std::unique_ptr<QMimeData> other(CreateDragData(RegisterClipboardFormat("Other Format"), &item));
    EXPECT_EQ(target.OnDropEx(other.get(), DROPEFFECT_MOVE, 3, QPoint()), DROPEFFECT_NONE);
    EXPECT_EQ(owner.overs, 0);
    EXPECT_EQ(owner.drops, 0);
}

TEST_F(DropTarget, DropWithoutCallbackGivesNoEffect)
{
    // SetUp installed a handler, and nullptr takes it away again. Format and item are good here,
    // which leaves the missing callback as the reason for no effect.
    target.SetDropCallback(nullptr);
    std::unique_ptr<QMimeData> data(CreateDragData(format, &item));
    EXPECT_EQ(target.OnDropEx(data.get(), DROPEFFECT_MOVE, 3, QPoint()), DROPEFFECT_NONE);
}

// Hands the window's drag events to the target as the window's filter does.
class CFilterProbe : public CCustomOleDropTarget
{
public:
    // Calls the filter synchronously, without the event loop, and passes on its result; true tells
    // Qt that the event was handled.
    bool Deliver(QObject* window, QEvent* event) { return eventFilter(window, event); }
};

TEST(DropTargetEvents, DropEventOnTheWindowReachesTheCallback)
{
    kalvix::ui::test::App();
    int item = 7;
    SOwner owner;
    CFilterProbe target;
    target.SetFormat(RegisterClipboardFormat("Zentrio Mimic File"));
    target.SetDropCallback(owner.DropHandler());
    QWidget window;
    ASSERT_TRUE(target.Register(&window));
    // A plain QWidget does not accept drops, so this shows that Register switched it on.
    EXPECT_TRUE(window.acceptDrops());
    std::unique_ptr<QMimeData> data(CreateDragData(target.GetFormat(), &item));
    // Both actions are offered, so the Control key decides for copy. The event does not own the
    // mime data, which has to outlive both events.
    QDropEvent drop(QPointF(5, 6), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(target.Deliver(&window, &drop));
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_EQ(owner.drops, 1);
    EXPECT_EQ(owner.item, &item);
    EXPECT_EQ(owner.point.x, 5);
    // No drag-over callback is set in this test, yet the move is accepted with the action for a
    // left button without keys.
    QDragMoveEvent move(QPoint(1, 1), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    target.Deliver(&window, &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(move.dropAction(), Qt::MoveAction);
    CDragTokenRegistry::Instance().RevokeItem(&item);
}

}  // namespace ole_drag_drop_test

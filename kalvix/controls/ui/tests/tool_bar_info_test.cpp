// Toolbar descriptions: the defaults their getters fill in, moving and
// ignoring bad indexes, and building a toolbar from them.
#include "kalvix/controls/ui/tool_bar_info.h"

#include "kalvix/foundation/ui/bitmap_resources.h"
#include "platform/ui/command.h"
#include "platform/ui/tests/test_app.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QToolBar>

#include <gtest/gtest.h>

namespace tool_bar_info_test {

CButtonInfo Button(int command, int smallId = 0)
{
    CButtonInfo button;
    button.SetCommandId(command);
    button.SetSmallBitmapId(smallId);
    button.SetState(TBSTATE_ENABLED);
    return button;
}

TEST(ToolBarInfo, MoveButtonToTheFrontSwapsAndToTheEnd)
{
    CToolBarInfo bar(20);
    bar.SetButtonCount(0);
    for (int id : {1, 2, 3})
        bar.AddButton(Button(id));
    EXPECT_EQ(bar.GetButtonCount(), 3);
    bar.MoveButton(0, -1);
    EXPECT_EQ(bar.GetButton(0)->GetCommandId(), 1);
    bar.MoveButton(0, 2);
    EXPECT_EQ(bar.GetButton(0)->GetCommandId(), 3);
    EXPECT_EQ(bar.GetButton(2)->GetCommandId(), 1);
    bar.MoveButton(0, 7);
    EXPECT_EQ(bar.GetButton(2)->GetCommandId(), 3);
    // Bad indexes are ignored rather than thrown.
    EXPECT_EQ(bar.MoveButton(0, 3), 0);
    EXPECT_EQ(bar.MoveButton(5, 0), 0);
    EXPECT_EQ(bar.SetButton(3, Button(9)), 0);
    EXPECT_EQ(bar.RemoveButton(-1), 0);
    EXPECT_EQ(bar.GetButton(3), nullptr);
    EXPECT_EQ(bar.GetButtonCount(), 3);
}

TEST(ToolBarInfo, LargeModeFallsBackToTheSmallPictureAndDoubledSizes)
{
    CToolBarInfo bar;
    bar.SetSmallImageSize(16, 15);
    bar.SetSmallButtonSize(23, 22);
    bar.AddButton(Button(100, 700));
    bar.AddButton(Button(101));
    CButtonInfo separator;
    separator.SetStyle(TBSTYLE_SEP);
    bar.AddButton(separator);
    const struct {
        int small;
        int index;
        int id;
    } cases[] = {{1, 0, 700}, {1, 1, 0}, {0, 0, 700}, {0, 2, 0}};
    for (const auto& c : cases) {
        bar.SetSmallButtons(c.small);
        int id = -1;
        CString file;
        bar.ResolvePicture(c.index, id, file);
        EXPECT_EQ(id, c.id) << c.small << " " << c.index;
        EXPECT_TRUE(file.IsEmpty());
    }
    int w = 0, h = 0;
    bar.GetLargeImageSize(w, h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 30);
    bar.GetLargeButtonSize(w, h);
    EXPECT_EQ(w, 46);
    EXPECT_EQ(h, 44);
    // The large picture's default was stored in the description.
    EXPECT_EQ(bar.GetButton(0)->GetLargeBitmapId(), 700);
    CButtonInfo copy = *bar.GetButton(0);
    EXPECT_TRUE(copy == *bar.GetButton(0));
    copy.SetTooltipText("open");
    EXPECT_TRUE(copy != *bar.GetButton(0));
}

TEST(ToolBarInfo, BuildsTheBarsActions)
{
    kalvix::ui::test::App();
    kalvix::ui::CScopedBitmapSource pictures([](UINT id, QImage& image) {
        if (id != 700)
            return false;
        image = QImage(16, 15, QImage::Format_RGB32);
        image.fill(Qt::red);
        return true;
    });
    CToolBarInfo bar;
    bar.SetSmallImageSize(16, 15);
    CButtonInfo open = Button(100, 700);
    open.SetTooltipText("Open");
    open.SetLabelText("Open a run");
    bar.AddButton(open);
    bar.AddButton(CButtonInfo());
    bar.AddButton(Button(101));
    bar.SetLabelMode(1);
    QToolBar toolBar;
    EXPECT_FALSE(bar.BuildToolBar(nullptr));
    ASSERT_TRUE(bar.BuildToolBar(&toolBar));
    const QList<QAction*> actions = toolBar.actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->toolTip(), QStringLiteral("Open"));
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Open a run"));
    EXPECT_FALSE(actions[0]->icon().isNull());
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_TRUE(actions[2]->icon().isNull());
    // A button is its command's action, so pressing it runs the command.
    EXPECT_EQ(actions[0], CCommandRouter::Instance().Action(100));
    EXPECT_EQ(actions[0]->data().toInt(), 100);
    // Enabling works on the bar's buttons; the command's menu item keeps
    // its own state.
    auto enabled = [&](int i) { return toolBar.widgetForAction(actions[i])->isEnabled(); };
    CToolBarInfo::EnableButtons(&toolBar, FALSE, {101});
    EXPECT_TRUE(enabled(0));
    EXPECT_FALSE(enabled(2));
    EXPECT_TRUE(actions[2]->isEnabled());
    CToolBarInfo::EnableAllButtons(&toolBar, FALSE);
    EXPECT_FALSE(enabled(0));
    // Building again starts from an empty bar; a button without the enabled
    // state starts disabled.
    CButtonInfo off = Button(102);
    off.SetState(0);
    bar.AddButton(off);
    ASSERT_TRUE(bar.BuildToolBar(&toolBar));
    ASSERT_EQ(toolBar.actions().size(), 4);
    EXPECT_TRUE(toolBar.widgetForAction(toolBar.actions()[0])->isEnabled());
    EXPECT_FALSE(toolBar.widgetForAction(toolBar.actions()[3])->isEnabled());
}

// In its main window the bar is docked at the description's side, and
// only there unless it may dock anywhere.
TEST(ToolBarInfo, DocksTheBarAtItsSide)
{
    kalvix::ui::test::App();
    QMainWindow window;
    auto* toolBar = window.addToolBar(QStringLiteral("Main"));
    CToolBarInfo bar;
    bar.AddButton(Button(100));
    for (const auto& [side, area] : {std::pair(CBRS_ALIGN_LEFT, Qt::LeftToolBarArea),
                                     std::pair(CBRS_ALIGN_BOTTOM, Qt::BottomToolBarArea),
                                     std::pair(CBRS_ALIGN_TOP, Qt::TopToolBarArea)}) {
        SCOPED_TRACE(side);
        bar.SetDockSide(side);
        ASSERT_TRUE(bar.BuildToolBar(toolBar));
        EXPECT_EQ(window.toolBarArea(toolBar), area);
        EXPECT_EQ(toolBar->allowedAreas(), area);
    }
    bar.SetDockAnywhere(1);
    bar.SetVisible(0);
    ASSERT_TRUE(bar.BuildToolBar(toolBar));
    EXPECT_EQ(toolBar->allowedAreas(), Qt::AllToolBarAreas);
    EXPECT_FALSE(toolBar->isVisibleTo(&window));
}

// A floating bar lays its buttons out in the description's rows, about as
// many in each, a separator that would open a row left out; its buttons are
// found, enabled and counted (separators too) in their rows, and resizing
// the floating bar flows them into as many rows as it holds.
TEST(ToolBarInfo, AFloatingBarHoldsItsButtonsInRows)
{
    kalvix::ui::test::App();
    QMainWindow window;
    auto* toolBar = window.addToolBar(QStringLiteral("Main"));
    CToolBarInfo bar;
    bar.SetSmallButtonSize(23, 23);
    // Seven buttons: 200 201 202 | 203 204 205 206, in three rows of three.
    for (int command : {200, 201, 202, 0, 203, 204, 205, 206}) {
        CButtonInfo button = command == 0 ? CButtonInfo() : Button(command);
        if (command == 0)
            button.SetStyle(TBSTYLE_SEP);
        bar.AddButton(button);
    }
    bar.SetDocked(0);
    bar.SetFloating(CBRS_ALIGN_TOP, 30, 40);
    bar.SetRows(3);
    ASSERT_TRUE(bar.BuildToolBar(toolBar));
    ASSERT_TRUE(toolBar->isWindow());
    EXPECT_EQ(CToolBarInfo::GetBarRows(toolBar), 3);
    toolBar->show();
    auto place = [&](int command) {
        QWidget* button = CToolBarInfo::GetButtonWidget(toolBar, CCommandRouter::Instance().Action(command));
        EXPECT_NE(button, nullptr) << command;
        if (button == nullptr)
            return QPoint(-1, -1);
        for (QWidget* w = button->parentWidget(); w != nullptr && w != toolBar; w = w->parentWidget())
            if (w->layout() != nullptr)
                w->layout()->activate();
        return button->mapTo(toolBar, QPoint(0, 0));
    };
    struct SPlace
    {
        int command;
        int row;
        int column;  // among the row's buttons
    };
    const SPlace places[] = {{200, 0, 0}, {201, 0, 1}, {202, 0, 2}, {203, 1, 0},
                             {204, 1, 1}, {205, 1, 2}, {206, 2, 0}};
    for (const SPlace& p : places) {
        SCOPED_TRACE(p.command);
        const SPlace& first = places[p.row * 3];
        EXPECT_EQ(place(p.command).y(), place(first.command).y()) << "in its row";
        if (p.row > 0) {
            EXPECT_GT(place(p.command).y(), place(places[(p.row - 1) * 3].command).y()) << "below the row before";
        }
        EXPECT_EQ(place(p.command).x() > place(first.command).x(), p.column > 0);
    }
    EXPECT_EQ(place(203).x(), place(200).x()) << "the separator that would open the row is left out";
    EXPECT_EQ(CToolBarInfo::GetButtonIndex(toolBar, CCommandRouter::Instance().Action(203)), 4)
        << "the separator keeps its place among the bar's entries";
    EXPECT_EQ(CToolBarInfo::GetButtonIndex(toolBar, CCommandRouter::Instance().Action(999)), -1);
    CToolBarInfo::EnableButtons(toolBar, FALSE, {205});
    EXPECT_FALSE(CToolBarInfo::GetButtonWidget(toolBar, CCommandRouter::Instance().Action(205))->isEnabled());
    EXPECT_TRUE(CToolBarInfo::GetButtonWidget(toolBar, CCommandRouter::Instance().Action(204))->isEnabled());

    // Drawn down to two rows' height, then up to one.
    const int height = CToolBarInfo::GetButtonWidget(toolBar, CCommandRouter::Instance().Action(200))->minimumHeight();
    ASSERT_GE(height, 23);
    for (const auto& [rows, sized] : {std::pair(2, 2 * height + height / 2), std::pair(1, height + height / 2)}) {
        SCOPED_TRACE(rows);
        toolBar->resize(toolBar->width(), sized);
        QApplication::processEvents();
        EXPECT_EQ(toolBar->height(), sized);
        EXPECT_EQ(CToolBarInfo::GetBarRows(toolBar), rows);
        EXPECT_EQ(place(206).y() > place(200).y(), rows > 1);
    }
    // Dragged back into the frame at three rows' height: one line.
    toolBar->resize(toolBar->width(), 3 * height + height / 2);
    QApplication::processEvents();
    ASSERT_EQ(CToolBarInfo::GetBarRows(toolBar), 3);
    toolBar->setParent(&window, Qt::Widget);
    window.addToolBar(Qt::TopToolBarArea, toolBar);
    window.show();
    toolBar->resize(toolBar->width() + 1, toolBar->height());
    QApplication::processEvents();
    EXPECT_FALSE(toolBar->isWindow());
    EXPECT_EQ(CToolBarInfo::GetBarRows(toolBar), 1);
    EXPECT_EQ(place(206).y(), place(200).y());
    // Built docked: one line, the buttons the bar's own.
    bar.SetDocked(1);
    bar.SetDockSide(CBRS_ALIGN_TOP);
    ASSERT_TRUE(bar.BuildToolBar(toolBar));
    EXPECT_FALSE(toolBar->isWindow());
    EXPECT_EQ(CToolBarInfo::GetBarRows(toolBar), 1);
    EXPECT_EQ(toolBar->actions().size(), 8);
    EXPECT_EQ(CToolBarInfo::GetButtonIndex(toolBar, CCommandRouter::Instance().Action(203)), 4);
    EXPECT_EQ(CToolBarInfo::GetButtonWidget(toolBar, CCommandRouter::Instance().Action(203)),
              toolBar->widgetForAction(CCommandRouter::Instance().Action(203)));
}

}  // namespace tool_bar_info_test

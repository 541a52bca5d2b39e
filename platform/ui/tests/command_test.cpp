#include "platform/afx/afxstring.h"
#include "platform/ui/command.h"
#include "platform/ui/tests/test_app.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace command_test {

namespace {

enum : UINT
{
    ID_SAVE = 100,
    ID_OPTIONS = 101,
    ID_UNHANDLED = 102,
    ID_ZOOM_FIRST = 200,
    ID_ZOOM_LAST = 204,
};

class CommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        router.SetTarget(CCommandRouter::View, &view);
        router.SetTarget(CCommandRouter::Document, &document);
        router.SetTarget(CCommandRouter::Frame, &frame);
        router.SetTarget(CCommandRouter::Application, &app);
    }

    std::vector<std::string> ran;
    CCmdTarget view, document, frame, app;
    CCommandRouter router;
};

TEST_F(CommandTest, CommandsGoToTheFirstTargetThatHandlesThem)
{
    document.OnCommand(ID_SAVE, [this] { ran.push_back("document:save"); });
    frame.OnCommand(ID_SAVE, [this] { ran.push_back("frame:save"); });
    app.OnCommand(ID_OPTIONS, [this] { ran.push_back("app:options"); });
    view.OnCommandRange(ID_ZOOM_FIRST, ID_ZOOM_LAST,
                        [this](UINT id) { ran.push_back("view:zoom" + std::to_string(id - ID_ZOOM_FIRST)); });

    EXPECT_TRUE(router.Execute(ID_SAVE));
    EXPECT_TRUE(router.Execute(ID_OPTIONS));
    EXPECT_TRUE(router.Execute(ID_ZOOM_FIRST + 3));
    EXPECT_FALSE(router.Execute(ID_UNHANDLED));
    EXPECT_EQ(ran, (std::vector<std::string>{"document:save", "app:options", "view:zoom3"}));

    // The shared action runs the same route.
    ran.clear();
    QAction* save = router.Action(ID_SAVE, CString("&Save"));
    EXPECT_EQ(router.Action(ID_SAVE), save) << "one action per command";
    save->trigger();
    EXPECT_EQ(ran, std::vector<std::string>{"document:save"});

    // Without a document the frame gets it.
    router.SetTarget(CCommandRouter::Document, nullptr);
    ran.clear();
    save->trigger();
    EXPECT_EQ(ran, std::vector<std::string>{"frame:save"});
}

TEST_F(CommandTest, UpdateHandlersSetEnableCheckAndText)
{
    int zoom = 2;
    bool dirty = false;
    document.OnCommand(ID_SAVE, [] {});
    document.OnUpdateCommand(ID_SAVE, [&](CCmdUI* ui) { ui->Enable(dirty); });
    view.OnCommandRange(ID_ZOOM_FIRST, ID_ZOOM_LAST, [](UINT) {});
    view.OnUpdateCommandRange(ID_ZOOM_FIRST, ID_ZOOM_LAST,
                              [&](CCmdUI* ui) { ui->SetRadio(ui->m_nID == ID_ZOOM_FIRST + static_cast<UINT>(zoom)); });
    frame.OnCommand(ID_OPTIONS, [] {});
    frame.OnUpdateCommand(ID_OPTIONS, [](CCmdUI* ui) {
        ui->SetCheck(2);
        ui->SetText("Options (mixed)");
    });

    QAction* save = router.Action(ID_SAVE);
    QAction* zoom2 = router.Action(ID_ZOOM_FIRST + 2);
    QAction* zoom3 = router.Action(ID_ZOOM_FIRST + 3);
    QAction* options = router.Action(ID_OPTIONS);
    QAction* none = router.Action(ID_UNHANDLED);
    router.UpdateActions();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(zoom2->isChecked());
    EXPECT_FALSE(zoom3->isChecked());
    EXPECT_TRUE(options->isChecked());
    EXPECT_EQ(options->property("kalvixCheckState").toInt(), 2);
    EXPECT_EQ(options->text(), QStringLiteral("Options (mixed)"));
    EXPECT_FALSE(none->isEnabled()) << "no handler anywhere: disabled";

    // Menus update their actions when they are about to show.
    dirty = true;
    zoom = 3;
    QMenu menu;
    menu.addAction(save);
    menu.addAction(zoom2);
    menu.addAction(zoom3);
    router.AttachMenu(&menu);
    emit menu.aboutToShow();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(zoom2->isChecked());
    EXPECT_TRUE(zoom3->isChecked());
}

TEST_F(CommandTest, ContinueRoutingAndCommandWithoutUpdateHandler)
{
    view.OnUpdateCommand(ID_SAVE, [](CCmdUI* ui) { ui->ContinueRouting(); });
    frame.OnUpdateCommand(ID_SAVE, [](CCmdUI* ui) { ui->Enable(FALSE); });
    CCmdUI save(ID_SAVE);
    router.Update(save);
    EXPECT_FALSE(save.m_enabled);

    app.OnCommand(ID_OPTIONS, [] {});
    CCmdUI options(ID_OPTIONS);
    options.m_enabled = false;
    router.Update(options);
    EXPECT_TRUE(options.m_enabled) << "a handler without update handler enables";
}

TEST_F(CommandTest, DestroyedTargetsLeaveTheRoute)
{
    auto temporary = std::make_unique<CCmdTarget>();
    temporary->OnCommand(ID_SAVE, [this] { ran.push_back("temporary"); });
    router.SetTarget(CCommandRouter::View, temporary.get());
    EXPECT_TRUE(router.Execute(ID_SAVE));
    temporary.reset();
    EXPECT_EQ(router.GetTarget(CCommandRouter::View), nullptr);
    EXPECT_FALSE(router.Execute(ID_SAVE));
}

} // namespace

}  // namespace command_test

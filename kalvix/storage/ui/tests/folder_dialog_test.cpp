// The folder chooser: the folder given, the folder shown while the user
// moves, and OK taking the selected folder without entering it.
#include "kalvix/storage/ui/folder_dialog.h"
#include "kalvix/foundation/string_table.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "kalvix/testing/scoped_string_loader.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace folder_dialog_test {

using kalvix::testing::ScopedStringLoader;

// The program's one application object, made by whichever test needs it first.
void EnsureApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    static int argc = 1;
    static char name[] = "storage_ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

class FolderDialogTest : public ::testing::Test
{
protected:
    FolderDialogTest()
    {
        EnsureApplication();
        root = std::filesystem::temp_directory_path() / ("kalvix-folder-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "Recipes");
        std::ofstream(root / "notes.txt") << "x";
    }
    ~FolderDialogTest() override { std::filesystem::remove_all(root); }
    ScopedStringLoader strings;
    CString Root() const { return root.string().c_str(); }
    std::filesystem::path root;
};

TEST_F(FolderDialogTest, TrailingSeparatorIsDroppedAndTextsFollowTheMode)
{
    CStringTable::Instance().Set(326, "Select");
    CStringTable::Instance().Set(329, "Choose a folder");
    CFolderDialog chooser(Root() + "/", 0);
    EXPECT_EQ(chooser.GetFolder(), Root());
    EXPECT_EQ(chooser.GetFolderText(), Root());
    EXPECT_EQ(chooser.GetRequest().initialFolder, Root());
    EXPECT_TRUE(chooser.GetRequest().folders);
    EXPECT_EQ(chooser.GetRequest().acceptText, CString("Select"));
    CFolderDialog other(Root(), 1);
    EXPECT_EQ(other.GetRequest().title, CString("Choose a folder"));
    CFolderDialog unknown(Root(), 5);
    EXPECT_TRUE(unknown.GetRequest().title.IsEmpty());
}

TEST_F(FolderDialogTest, SelectionShowsTheFolderWhole)
{
    CFolderDialog chooser(Root(), 0);
    const CString recipes = (root / "Recipes").string().c_str();
    EXPECT_EQ(chooser.OnFolderChange(Root(), "Recipes"), recipes);
    EXPECT_EQ(chooser.GetFolderText(), recipes);
    // A file, or nothing, shows the open folder.
    EXPECT_EQ(chooser.OnFolderChange(Root(), "notes.txt"), Root());
    EXPECT_EQ(chooser.OnFolderChange(Root(), ""), Root());
    EXPECT_TRUE(DirectoryExists(recipes));
    EXPECT_FALSE(DirectoryExists((root / "notes.txt").string().c_str()));
    EXPECT_FALSE(DirectoryExists(""));
}

TEST_F(FolderDialogTest, OkTakesTheSelectedFolderWithoutEnteringIt)
{
    const QString recipes = QString::fromStdString((root / "Recipes").string());
    QString shown;
    QString openAtOk;
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        emit files.currentChanged(recipes);
        auto* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        shown = name != nullptr ? name->text() : QString();
        openAtOk = files.directory().absolutePath();
        static_cast<QDialog&>(files).accept();
        return files.result();
    });
    CFolderDialog chooser(Root(), 0);
    ASSERT_EQ(chooser.DoModal(), IDOK);
    EXPECT_EQ(chooser.GetFolder(), CString(recipes.toStdString().c_str()));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("Recipes"))) << shown.toStdString();
    EXPECT_EQ(openAtOk.toStdString(), root.string());
}

} // namespace folder_dialog_test

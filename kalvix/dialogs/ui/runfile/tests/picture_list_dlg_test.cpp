// The picture list: adding asks to shrink a picture of 400 pixels or more,
// replacing and deleting follow the selection, and a remembered folder that
// is gone sends the next add to the product folder.
#include "kalvix/dialogs/ui/runfile/picture_list_dlg.h"
#include "kalvix/dialogs/ui/runfile/tests/picture_prompt_script.h"

#include "kalvix/controls/ui/bitmap_list_control.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace picture_list_dlg_test {
namespace {

namespace fs = std::filesystem;

// The prompt script is a base class, so tests set nextPath and answer and read asked and
// startFolders as their own members. Its handlers stay installed for the whole life of the
// fixture.
class PictureList : public ::testing::Test, protected CPicturePromptScript
{
protected:
    PictureList()
    {
        kalvix::ui::test::App();
        m_app.options = &m_options;
        m_folder = fs::path(testing::TempDir()) / "picture_list";
        fs::create_directories(m_folder / "products");
        fs::create_directories(m_folder / "pictures");
        m_options.SetProductDir(CString((m_folder / "products").string()));
    }
    ~PictureList() override
    {
        // The dialog works directly on this vector of raw pointers, and pictures still in it
        // outlive the dialog. Whatever a test leaves in the list is freed here.
        for (CBitmap* picture : pictures)
            delete picture;
    }
    std::string Picture(const char* name, int width, int height)
    {
        return WritePicture(m_folder / "pictures", name, width, height);
    }
    void Open(CPictureListDlg& dialog)
    {
        // Must be set before show(), because showing initialises the dialog and that needs the
        // list it is to display.
        dialog.m_pPictures = &pictures;
        dialog.show();  // initialises the dialog
        QApplication::processEvents();
    }
    bool Enabled(const CPictureListDlg& dialog, int id) { return dialog.GetDlgItem(id)->isEnabled(); }

    CFakeAppServices m_app;
    CGlobalOptions m_options;
    fs::path m_folder;
    std::vector<CBitmap*> pictures;
};

TEST_F(PictureList, LargePicturesAreOfferedForShrinking)
{
    struct Case { int width; int height; bool asks; };
    // One side of 400 is enough to ask, whichever side it is: 400 x 300 and 300 x 400 do, 399 x
    // 399 does not.
    for (const Case& c : {Case{400, 300, true}, Case{399, 399, false}, Case{300, 400, true}}) {
        // The script keeps adding to this list, so without clearing it the help id from the first
        // case would still be there in the second.
        asked.clear();
        nextPath = Picture("p.png", c.width, c.height);
        CPictureListDlg dialog;
        Open(dialog);
        dialog.OnAdd();
        EXPECT_EQ(asked, c.asks ? std::vector<UINT>{1598} : std::vector<UINT>{}) << c.width << "x" << c.height;
    }
    // Each pass opened a new dialog on the same vector, so the three pictures have collected in
    // it.
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0]->Width(), 400);  // the user said no
    // Said yes, the picture fits 400 x 400 with its proportions.
    answer = IDYES;
    nextPath = Picture("big.png", 800, 200);
    CPictureListDlg dialog;
    Open(dialog);
    dialog.OnAdd();
    ASSERT_EQ(pictures.size(), 4u);
    // The longer side sets the scale: 400 / 800 = 0.5, so 800 x 200 becomes 400 x 100.
    EXPECT_EQ(pictures[3]->Width(), 400);
    EXPECT_EQ(pictures[3]->Height(), 100);
    // The picture just added becomes the selected one, here the fourth, at index 3.
    EXPECT_EQ(dialog.GetStrip()->GetSelectedIndex(), 3);
}

TEST_F(PictureList, ReplaceAndDeleteFollowTheSelection)
{
    CPictureListDlg dialog;
    Open(dialog);
    // The list is empty, so there is no selection for these two buttons to act on.
    EXPECT_FALSE(Enabled(dialog, CPictureListDlg::IDC_REPLACE));
    EXPECT_FALSE(Enabled(dialog, CPictureListDlg::IDC_DELETE));
    nextPath = Picture("a.png", 20, 10);
    dialog.OnAdd();
    // No selection is made by the test: adding the picture has selected it, and that enables the
    // button.
    EXPECT_TRUE(Enabled(dialog, CPictureListDlg::IDC_DELETE));
    // A cancelled or unreadable choice leaves the list alone.
    nextPath.clear();
    dialog.OnReplace();
    // This file is never written, so the chooser succeeds and it is the loading that fails.
    nextPath = (m_folder / "pictures" / "missing.png").string();
    dialog.OnReplace();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->Width(), 20);
    nextPath = Picture("b.png", 30, 10);
    dialog.OnReplace();
    ASSERT_EQ(pictures.size(), 1u);
    // The width tells the two pictures apart: 20 would mean the old one is still there, and a size
    // of 2 that the new one was added beside it.
    EXPECT_EQ(pictures[0]->Width(), 30);
    dialog.OnDelete();
    EXPECT_TRUE(pictures.empty());
    // The strip has to follow the vector, or it would go on showing a picture that is no longer in
    // the list.
    EXPECT_EQ(dialog.GetStrip()->GetItemCount(), 0);
    EXPECT_FALSE(Enabled(dialog, CPictureListDlg::IDC_REPLACE));
    EXPECT_FALSE(Enabled(dialog, CPictureListDlg::IDC_DELETE));
    dialog.OnDelete();  // nothing selected: nothing happens
}

TEST_F(PictureList, AGoneLastFolderStartsInTheProductFolder)
{
    const fs::path gone = m_folder / "gone";
    fs::create_directories(gone);
    CPictureListDlg dialog;
    Open(dialog);
    dialog.m_strLastFolder = CString(gone.string());
    // nextPath is still empty, so the chooser records its start folder and then cancels. Nothing
    // is added and the remembered folder stays as it was set.
    dialog.OnAdd();
    // Removed between two adds of the same dialog, which shows that the folder is checked at each
    // add and not just when the dialog opens.
    fs::remove_all(gone);
    dialog.OnAdd();
    ASSERT_EQ(startFolders.size(), 2u);
    EXPECT_EQ(startFolders[0], gone.string());
    EXPECT_EQ(startFolders[1], (m_folder / "products").string());
    // A chosen picture's folder is remembered.
    nextPath = Picture("c.png", 10, 10);
    dialog.OnAdd();
    // The remembered folder ends in a separator, which joining the empty name supplies.
    EXPECT_EQ(dialog.m_strLastFolder.str(), (m_folder / "pictures" / "").string());
}

}  // namespace
}  // namespace picture_list_dlg_test

// The probe standard pictures dialog: at most ten pictures, the shrink
// question from 400 pixels on, deleting and what reaches the product.
#include "kalvix/controls/ui/bitmap_list_control.h"
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "kalvix/model/process/probe_bitmap.h"
#include "kalvix/model/process/product.h"
#include "kalvix/setup/ui/probe_standard_pictures_dlg.h"
#include "kalvix/setup/ui/tests/picture_dialog_test_support.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace probe_standard_pictures_dlg_test {

namespace {

class StandardPicturesTest : public CPictureDialogTest
{
protected:
    CString Picture(int width, int height) { return PictureFile(width, height); }
};

}  // namespace

TEST_F(StandardPicturesTest, TenPicturesDisableAddAndDeletingKeepsTheFirstSelected)
{
    CProduct product;
    CProbeStandardPicturesDlg dialog(&product);
    dialog.EnsureInitialised();
    EXPECT_TRUE(dialog.GetDlgItem(CProbeStandardPicturesDlg::IDC_ADD)->isEnabled());
    EXPECT_FALSE(dialog.GetDlgItem(CProbeStandardPicturesDlg::IDC_DELETE)->isEnabled());
    // The failed file must not use up a place: ten more pictures still fit below.
    EXPECT_FALSE(dialog.AddPicture(CString((dir.path() + "/missing.bmp").toUtf8().constData())));

    // One file serves for all ten, so equal pictures count separately.
    const CString picture = Picture(40, 30);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(dialog.AddPicture(picture));
    EXPECT_FALSE(dialog.GetDlgItem(CProbeStandardPicturesDlg::IDC_ADD)->isEnabled());
    // The limit holds in AddPicture itself, not just through the disabled button.
    EXPECT_FALSE(dialog.AddPicture(picture));
    ASSERT_NE(product.GetStandardProbeBitmap(9), nullptr);
    // Indexes run from 0 to 9; one past the last gives null.
    EXPECT_EQ(product.GetStandardProbeBitmap(10), nullptr);
    EXPECT_NE(product.GetStandardProbeBitmap(0)->GetPicture(), nullptr);

    dialog.GetList()->SetSelectedIndex(0);
    dialog.DeleteSelected();
    EXPECT_EQ(dialog.GetList()->GetItemCount(), 9);
    EXPECT_EQ(dialog.GetList()->GetSelectedIndex(), 0);
    // Deleting the first picture closes the gap: the other nine move up and the last place becomes
    // empty.
    EXPECT_EQ(product.GetStandardProbeBitmap(9), nullptr);
    EXPECT_TRUE(dialog.GetDlgItem(CProbeStandardPicturesDlg::IDC_ADD)->isEnabled());
    EXPECT_NE(dialog.GetPreviewProduct()->GetImage(), nullptr);
}

TEST_F(StandardPicturesTest, FourHundredPixelsAskToShrink)
{
    struct Case {
        int width;
        int height;
        bool asks;
    };
    // Either side reaching 400 asks, and the area does not count: 399 x 399 has 159201 pixels and
    // passes quietly, while 400 x 100 has only 40000 and asks.
    for (const Case& c : {Case{399, 399, false}, Case{400, 100, true}, Case{100, 400, true}, Case{300, 200, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // A new product and dialog for each size keep the cases independent.
        CProduct product;
        CProbeStandardPicturesDlg dialog(&product);
        dialog.EnsureInitialised();
        // The messages belong to the fixture, not the dialog, so those of the previous case have
        // to go first.
        messages.clear();
        ASSERT_TRUE(dialog.AddPicture(Picture(c.width, c.height)));
        EXPECT_EQ(!messages.empty(), c.asks);
    }
}

TEST_F(StandardPicturesTest, EnlargeShowsTheSelectedPictureAndHelpAsksForTheDialogsTopic)
{
    CProduct product;
    CProbeStandardPicturesDlg dialog(&product);
    // Set before SetUpEnlarged, which hands the title on as the enlarged window's caption.
    dialog.setWindowTitle("Standard pictures");
    dialog.EnsureInitialised();
    {
        CLargePreviewerDlg enlarged(&dialog);
        // With no picture there is nothing to enlarge and the set-up reports false. The block lets
        // a new previewer take the same name afterwards.
        EXPECT_FALSE(dialog.SetUpEnlarged(enlarged));
    }
    EXPECT_FALSE(dialog.GetDlgItem(CProbeStandardPicturesDlg::IDC_ENLARGE)->isEnabled());
    ASSERT_TRUE(dialog.AddPicture(Picture(40, 30)));
    ASSERT_TRUE(dialog.AddPicture(Picture(60, 50)));
    // Adding left the second picture selected. The widths 40 and 60 tell at the end which one was
    // handed over, and no click handler is needed for it here.
    dialog.GetList()->SetSelectedIndex(0);
    CLargePreviewerDlg enlarged(&dialog);
    ASSERT_TRUE(dialog.SetUpEnlarged(enlarged));
    EXPECT_TRUE(dialog.GetDlgItem(CProbeStandardPicturesDlg::IDC_ENLARGE)->isEnabled());
    EXPECT_EQ(enlarged.GetContent(), CLargePreviewerDlg::kProbeMap);
    EXPECT_EQ(enlarged.IsInteractive(), 0);
    EXPECT_EQ(std::string(enlarged.m_caption.GetString()), "Standard pictures");
    EXPECT_EQ(enlarged.GetProbeMapDisplayOption(0), 1);
    EXPECT_EQ(enlarged.GetProbeMapDisplayOption(1), 1);
    // The product shown carries the selected (first) picture.
    ASSERT_NE(enlarged.GetProduct(), nullptr);
    ASSERT_NE(enlarged.GetProduct()->GetImage(), nullptr);
    EXPECT_EQ(DibWidth(enlarged.GetProduct()->GetImage()), 40);

    dialog.GetDlgItemAs<QPushButton>(CProbeStandardPicturesDlg::IDC_HELP_BUTTON)->click();
    // The whole list is compared, so the click must ask for this one topic and nothing before it
    // may have asked for help.
    EXPECT_EQ(app.helpTopics, std::vector<UINT>{CProbeStandardPicturesDlg::IDD});
}

}  // namespace probe_standard_pictures_dlg_test

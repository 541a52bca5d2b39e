// The probe pictures dialog: pictures kept in the order of their probes,
// the buttons as pictures come and go, the marker dragged on the preview and
// the picture chooser it opens.
#include "kalvix/controls/ui/bitmap_list_control.h"
#include "kalvix/dialogs/ui/runfile/add_probe_pictures_dlg.h"
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/model/process/probe_bitmap.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/setup/ui/probe_pictures_dlg.h"
#include "kalvix/setup/ui/tests/picture_dialog_test_support.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include "platform/ui/file_dialog.h"
#include <QComboBox>
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace probe_pictures_dlg_test {

namespace {

// Drives the dialog on a product with five probes and checks after each step that the dialog's
// list, buttons and preview agree with the pictures stored in the product. The dialog works on the
// fixture's product through a pointer, so results are read back straight from it. Nothing waits
// for a user: questions are recorded in messages, and scoped handlers answer the nested dialog and
// the file chooser. Each test calls EnsureInitialised before it touches a control.
class ProbePicturesTest : public CPictureDialogTest
{
protected:
    ProbePicturesTest()
    {
        // The tests count on exactly these five: Add goes grey only once the fifth probe has its
        // picture, and the picture of probe 3 must take over the label P3.
        for (int i = 1; i <= 5; ++i) {
            CProbeMapEntry entry;
            entry.SetProbeNumber(i);
            entry.SetLabel(("P" + std::to_string(i)).c_str());
            product.AddProbeMapEntry(entry);
        }
        product.SetLength(CMillimeters(200.0, kLengthMillimeters));
        product.SetWidth(CMillimeters(100.0, kLengthMillimeters));
    }

    static HDIB Picture(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        // A new QImage has uninitialised pixels, so it is filled before conversion.
        image.fill(Qt::darkGreen);
        return DibFromImage(image);
    }
    static std::vector<int> ProbeOrder(const CProduct& shown)
    {
        std::vector<int> numbers;
        // Reads entry 0 unchecked, so each picture must have at least one entry. The cast is there
        // only to call GetEntry; nothing is changed.
        for (const CProbeBitmap* picture : shown.m_probeBitmaps)
            numbers.push_back(const_cast<CProbeBitmap*>(picture)->GetEntry(0)->GetProbeNumber());
        return numbers;
    }

    // As a fixture member it outlives the dialog each test makes locally and which holds its
    // address.
    CProduct product;
};

} // namespace

TEST_F(ProbePicturesTest, PicturesStayInTheOrderOfTheirProbes)
{
    CProbePicturesDlg dialog(&product);
    dialog.EnsureInitialised();
    EXPECT_FALSE(dialog.GetDlgItem(CProbePicturesDlg::IDC_REPLACE)->isEnabled());
    EXPECT_FALSE(dialog.GetDlgItem(CProbePicturesDlg::IDC_REMOVE)->isEnabled());
    // A refused null picture must leave nothing behind: probe 2 is absent from the order checked
    // below and can still be given a picture later.
    EXPECT_FALSE(dialog.AddPicture(nullptr, CString("/pictures"), CString("2")));
    for (const char* probe : {"1", "5", "3"})
        ASSERT_TRUE(dialog.AddPicture(Picture(40, 30), CString("/pictures"), CString(probe)));
    // The pictures were added as 1, 5, 3. Plain appending would keep that order, so 3 must have
    // been inserted between the other two.
    EXPECT_EQ(ProbeOrder(product), (std::vector<int>{1, 3, 5}));
    // The loop below uses the list index on the product's vector as well; item data must be the
    // very pointer stored at the same index.
    ASSERT_EQ(dialog.GetList()->GetItemCount(), 3);
    for (int item = 0; item < 3; ++item)
        EXPECT_EQ(dialog.GetList()->GetItemData(item), product.m_probeBitmaps[static_cast<std::size_t>(item)]) << item;
    // The new picture is the selected one, labelled as its probe.
    EXPECT_EQ(dialog.GetList()->GetSelectedIndex(), 1);
    // Looks up by probe number, not index: probe 3 sits at index 1 here.
    const CProbeBitmap* third = product.FindProbeBitmapOfProbe(3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(const_cast<CProbeBitmap*>(third)->GetEntry(0)->GetLabel(), CString("P3"));
    EXPECT_EQ(third->GetText(), CString("/pictures"));
    // Probes 2 and 4 still lack a picture, so there is something left to add.
    EXPECT_TRUE(dialog.GetDlgItem(CProbePicturesDlg::IDC_ADD)->isEnabled());
    for (const char* probe : {"2", "4"})
        ASSERT_TRUE(dialog.AddPicture(Picture(40, 30), CString("/pictures"), CString(probe)));
    EXPECT_TRUE(dialog.AllProbesHavePictures());
    EXPECT_FALSE(dialog.GetDlgItem(CProbePicturesDlg::IDC_ADD)->isEnabled());

    // Removing them all disables Replace and Remove again.
    while (dialog.GetList()->GetItemCount() > 0)
        dialog.RemoveSelected();
    // The loop ends only because each removal leaves another item selected for the next call.
    EXPECT_TRUE(product.m_probeBitmaps.empty());
    EXPECT_FALSE(dialog.GetDlgItem(CProbePicturesDlg::IDC_REPLACE)->isEnabled());
    EXPECT_FALSE(dialog.GetDlgItem(CProbePicturesDlg::IDC_REMOVE)->isEnabled());
    EXPECT_TRUE(dialog.GetDlgItem(CProbePicturesDlg::IDC_ADD)->isEnabled());
    EXPECT_EQ(dialog.GetPreviewProduct()->GetImage(), nullptr);
}

TEST_F(ProbePicturesTest, ThePreviewShowsTheSelectedPictureAndItsMarkerMoves)
{
    CProbePicturesDlg dialog(&product);
    dialog.EnsureInitialised();
    ASSERT_TRUE(dialog.AddPicture(Picture(40, 30), CString(), CString("2")));
    ASSERT_TRUE(dialog.AddPicture(Picture(60, 50), CString(), CString("4")));
    // The picture added last is the selected one, so the first is chosen and the click handler run
    // by hand to bring the preview from the 60 pixel picture to the 40 pixel one.
    dialog.GetList()->SetSelectedIndex(0);
    dialog.OnListClicked();
    const CProduct* preview = dialog.GetPreviewProduct();
    ASSERT_NE(preview->GetImage(), nullptr);
    EXPECT_EQ(DibWidth(preview->GetImage()), 40);
    // The preview carries only the selected picture's probe, not all five of the product.
    ASSERT_EQ(preview->GetProbeMapEntryCount(), 1);
    EXPECT_EQ(preview->GetProbeMapEntry(0)->GetProbeNumber(), 2);

    // The dragged marker is written into the selected picture's probe.
    const_cast<CProduct*>(preview)->GetProbeMapEntry(0)->SetX(CMillimeters(12.0, kLengthMillimeters));
    const_cast<CProduct*>(preview)->GetProbeMapEntry(0)->SetY(CMillimeters(7.0, kLengthMillimeters));
    // Setting X and Y changed only the preview's entry. This call carries the position over, so it
    // must follow both.
    dialog.OnPreviewProbeMoved();
    CProbeMapEntry* stored = product.FindProbeBitmapOfProbe(2)->GetEntry(0);
    EXPECT_DOUBLE_EQ(stored->GetX().GetMillimeters(), 12.0);
    EXPECT_DOUBLE_EQ(stored->GetY().GetMillimeters(), 7.0);

    // Replacing reads a file, asks before shrinking a large one, and keeps
    // the picture when the file holds none.
    EXPECT_FALSE(dialog.ReplacePicture(CString((dir.path() + "/missing.bmp").toUtf8().constData())));
    EXPECT_EQ(DibWidth(product.FindProbeBitmapOfProbe(2)->GetPicture()), 40);
    ASSERT_TRUE(dialog.ReplacePicture(PictureFile(400, 120)));
    // One side of 400 is enough to ask, although the height is 120. A single message also shows
    // that the missing file asked nothing, and the width stays 400 after the answer.
    EXPECT_EQ(messages, std::vector<std::string>{"shrink?"});
    EXPECT_EQ(DibWidth(product.FindProbeBitmapOfProbe(2)->GetPicture()), 400);
    // The text becomes the file's folder with a closing slash, without the file name.
    EXPECT_EQ(std::string(product.FindProbeBitmapOfProbe(2)->GetText().GetString()), dir.path().toStdString() + "/");
}

TEST_F(ProbePicturesTest, AddAsksForAPictureAndAProbe)
{
    const CString file = PictureFile(32, 24);
    CProbePicturesDlg dialog(&product);
    dialog.EnsureInitialised();
    // Must be in place before the click on Add, which opens the nested dialog; the handler plays
    // the user and its return value is the dialog's result.
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& shown) {
        // The cast to a reference throws if some other dialog is opened.
        auto& add = dynamic_cast<CAddProbePicturesDlg&>(shown);
        add.EnsureInitialised();
        EXPECT_FALSE(add.GetOkButton() != nullptr && add.GetOkButton()->isEnabled());
        // Set up before OnBrowse, which asks for the file; returning true means one was chosen.
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&file](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
                paths = {file};
                return true;
            });
        add.OnBrowse();
        EXPECT_TRUE(add.GetOkButton() == nullptr || add.GetOkButton()->isEnabled());
        // Searches by text, so the order of the combo does not matter; a missing probe gives -1.
        const int probe = add.GetProbeCombo()->findText("4");
        EXPECT_GE(probe, 0);
        add.GetProbeCombo()->setCurrentIndex(probe);
        add.OnOK();
        return add.result() == QDialog::Accepted ? IDOK : IDCANCEL;
    });
    dialog.GetDlgItemAs<QPushButton>(CProbePicturesDlg::IDC_ADD)->click();
    const CProbeBitmap* added = product.FindProbeBitmapOfProbe(4);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(DibWidth(added->GetPicture()), 32);
    EXPECT_EQ(dialog.GetList()->GetItemCount(), 1);
}

} // namespace probe_pictures_dlg_test

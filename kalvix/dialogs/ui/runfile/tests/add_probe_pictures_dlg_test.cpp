// The probe picture window: it offers the mapped probes without a picture,
// waits for a picture before OK, offers to shrink large pictures and hands
// the probe, the picture and its folder to the caller.
#include "kalvix/dialogs/ui/runfile/add_probe_pictures_dlg.h"
#include "kalvix/dialogs/ui/runfile/tests/picture_prompt_script.h"

#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/process/probe_bitmap.h"
#include "kalvix/model/process/product.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/bitmap_file.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/tests/test_app.h"

#include <QComboBox>
#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace add_probe_pictures_dlg_test {
namespace {

namespace fs = std::filesystem;

// Plays the user of the probe picture window: a test sets the next file path and the answer to the
// prompt, calls the dialog's handlers directly, then reads back the picture, the buttons and the
// prompts recorded in asked. The fixture maps probes 1 to 3 in product and keeps its picture files
// in a folder under the test temp directory. The dialogs work from product, so GivePictureTo must
// run before the dialog that should take notice of it is built.
class ProbePictures : public ::testing::Test, protected CPicturePromptScript
{
protected:
    ProbePictures()
    {
        kalvix::ui::test::App();
        m_app.options = &m_options;
        m_folder = fs::path(testing::TempDir()) / "probe_pictures";
        fs::create_directories(m_folder);
        for (int probe : {1, 2, 3}) {
            CProbeMapEntry entry;
            entry.SetProbeNumber(probe);
            product.AddProbeMapEntry(entry);
        }
    }
    ~ProbePictures() override
    {
        // The pictures were allocated with new in GivePictureTo. They are freed while product
        // still exists, and the list is then emptied so that it holds no dangling pointers when
        // product itself is destroyed.
        for (CProbeBitmap* picture : product.m_probeBitmaps)
            delete picture;
        product.m_probeBitmaps.clear();
    }
    // Adds a new slot on every call, even when the probe already has one. With withPicture false
    // the slot names the probe but holds no bitmap.
    void GivePictureTo(int probe, bool withPicture = true)
    {
        auto* picture = new CProbeBitmap;
        CProbeMapEntry entry;
        entry.SetProbeNumber(probe);
        picture->AddEntry(entry);
        if (withPicture) {
            const std::string path = Picture("stored.png", 8, 8);
            picture->SetPicture(LoadBitmapFile(path.c_str(), nullptr, FALSE));
            EXPECT_NE(picture->GetPicture(), nullptr);
        }
        product.AddProbeBitmap(picture);
    }
    std::string Picture(const char* name, int width, int height) { return WritePicture(m_folder, name, width, height); }
    static std::vector<std::string> Offered(const CAddProbePicturesDlg& dialog)
    {
        // Collects the combo's texts in display order, so a comparison checks the sorting as well
        // as the contents.
        std::vector<std::string> items;
        for (int i = 0; i < dialog.GetProbeCombo()->count(); ++i)
            items.push_back(dialog.GetProbeCombo()->itemText(i).toStdString());
        return items;
    }

    CProduct product;
    fs::path m_folder;

private:
    CGlobalOptions m_options;
    CFakeAppServices m_app;
};

TEST_F(ProbePictures, OnlyProbesWithoutAPictureAreOffered)
{
    // A picture slot without a picture does not count.
    GivePictureTo(2);
    GivePictureTo(3, false);
    CAddProbePicturesDlg dialog(&product);
    dialog.EnsureInitialised();
    EXPECT_EQ(Offered(dialog), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(dialog.GetProbeCombo()->currentIndex(), 0);

    GivePictureTo(1);
    // Probe 3 now has two slots, the empty one from before and a filled one. The filled one must
    // count although the empty one was added first.
    GivePictureTo(3);
    CAddProbePicturesDlg full(&product);
    full.EnsureInitialised();
    EXPECT_TRUE(Offered(full).empty());
    // With nothing left to offer, OK must cope with an empty combo and leave the probe number text
    // empty.
    full.OnOK();
    EXPECT_EQ(full.GetProbeNumberText(), CString());
}

TEST_F(ProbePictures, OkWaitsForAPictureAndLargeOnesMayBeShrunk)
{
    struct Case
    {
        const char* name;
        int width, height;
        int answer;
        bool asked;
        // Upper bound for the width after the prompt. Only the IDNO case is also compared exactly
        // with the original width.
        int keptWidth;
    };
    // The prompt starts at 400: 399 by 399 passes without a question, while 400 by 300 is asked
    // about although its height is below 400.
    const std::vector<Case> cases = {
        {"small", 399, 399, IDYES, false, 399},
        {"wide, kept", 640, 480, IDNO, true, 640},
        {"wide, shrunk", 400, 300, IDYES, true, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The script belongs to the fixture and outlives the single case, so prompts of the
        // previous case must be dropped first.
        asked.clear();
        answer = c.answer;
        CAddProbePicturesDlg dialog(&product);
        dialog.EnsureInitialised();
        EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
        nextPath = Picture("probe.png", c.width, c.height);
        dialog.OnBrowse();
        EXPECT_EQ(asked, c.asked ? std::vector<UINT>{1598} : std::vector<UINT>{});
        ASSERT_NE(dialog.GetPicture(), nullptr);
        EXPECT_LE(dialog.GetPicture()->Width(), c.keptWidth);
        if (c.answer == IDNO) {
            EXPECT_EQ(dialog.GetPicture()->Width(), c.width);
        }
        EXPECT_TRUE(dialog.GetOkButton()->isEnabled());
        // The product has no pictures in this test, so the combo holds 1, 2, 3 and index 2 is
        // probe 3.
        dialog.GetProbeCombo()->setCurrentIndex(2);
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), IDOK);
        EXPECT_EQ(dialog.GetProbeNumberText(), CString("3"));
        // rfind with start 0 returns 0 only if the folder begins with m_folder, so a trailing
        // separator does no harm.
        EXPECT_EQ(fs::path(std::string(dialog.GetPictureFolder())).lexically_normal().string().rfind(
                      m_folder.lexically_normal().string(), 0),
                  0u);
        // Taking the picture moves it out of the dialog, which holds none afterwards.
        EXPECT_NE(dialog.TakePicture(), nullptr);
        EXPECT_EQ(dialog.GetPicture(), nullptr);
    }
}

TEST_F(ProbePictures, AFileThatDoesNotLoadLeavesNoPicture)
{
    CAddProbePicturesDlg dialog(&product);
    dialog.EnsureInitialised();
    // A good picture comes first, so the null at the end shows that a failed load also drops the
    // earlier picture.
    nextPath = Picture("first.png", 50, 50);
    dialog.OnBrowse();
    ASSERT_NE(dialog.GetPicture(), nullptr);
    const fs::path broken = m_folder / "broken.png";
    std::FILE* file = std::fopen(broken.string().c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("not a picture", file);
    // Closing flushes the buffered text, so the loader finds the bytes on disk.
    std::fclose(file);
    nextPath = broken.string();
    dialog.OnBrowse();
    EXPECT_EQ(dialog.GetPicture(), nullptr);
}

} // namespace
} // namespace add_probe_pictures_dlg_test

// The product preview the application gives the file dialog: the product's
// picture with its probes, one window reused from product to product.
#include "kalvix/app/ui/previews/file_dialog_previews.h"

#include "kalvix/dialogs/ui/enhanced_file_dialog.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/testing/model_a_fixture.h"
#include "platform/ui/tests/test_app.h"

#include <QFrame>

#include <gtest/gtest.h>

namespace file_dialog_previews_test {

// Previews three products in turn in a dialog that is never run. The first two must share one
// preview window, and after unregistering the third must get none.
TEST(FileDialogPreviewsTest, AProductShowsItsProbeMapInOneReusedWindow)
{
    // The Qt application has to exist before the dialog and its widgets are made.
    kalvix::ui::test::App();
    model_a::ScratchDir dir;
    // Saves a product with the given number of probes, numbered from 1, in the scratch folder and
    // returns its path for PreviewFile.
    auto productFile = [&dir](const char* name, int probes) {
        CProduct product;
        product.SetProductName(name);
        for (int i = 0; i < probes; ++i) {
            CProbeMapEntry entry;
            entry.SetProbeNumber(i + 1);
            product.AddProbeMapEntry(entry);
        }
        const std::string path = dir.File(name);
        EXPECT_TRUE(SaveProduct(&product, path.c_str()));
        return path;
    };
    RegisterFileDialogPreviews();
    CUnitsFormatter formatter;
    CEnhancedFileDialog dialog(TRUE, "prd", "", 0, "Products (*.prd)|*.prd||", nullptr, &formatter, "", "", nullptr,
                               nullptr, nullptr, 0, CMilliseconds(0));
    dialog.PreviewFile(productFile("first.prd", 4).c_str());
    QWidget* shown = dialog.GetCurrentPreview();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(dialog.GetPreviewFrame()->isHidden());
    const auto editors = shown->findChildren<CProbeMapEditor*>();
    // The preview holds a single probe map, not one editor per probe.
    ASSERT_EQ(editors.size(), 1);
    dialog.PreviewFile(productFile("second.prd", 2).c_str());
    // The same pointer proves that the window was kept.
    EXPECT_EQ(dialog.GetCurrentPreview(), shown);
    UnregisterFileDialogPreviews();
    dialog.PreviewFile(productFile("third.prd", 1).c_str());
    // With no preview registered the frame is hidden, although a preview was showing before.
    EXPECT_TRUE(dialog.GetPreviewFrame()->isHidden());
}

} // namespace file_dialog_previews_test

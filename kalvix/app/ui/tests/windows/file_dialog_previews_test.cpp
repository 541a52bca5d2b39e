// The product previews the application gives the file dialog: the
// product's picture with its probes, its probes in 3-D, a board in 3-D;
// one window of each reused from product to product.
#include "kalvix/app/ui/previews/file_dialog_previews.h"

#include "kalvix/dialogs/ui/enhanced_file_dialog.h"
#include "kalvix/controls/ui/displays/static_displays.h"
#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/dialogs/ui/selection/specify_oven_product_recipe_dlg.h"
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/options/global_options.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/tests/oven_fixture.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "kalvix/testing/model_a_fixture.h"
#include "platform/ui/tests/test_app.h"

#include <QDir>
#include <QFrame>

#include <gtest/gtest.h>

namespace file_dialog_previews_test {

// Saves the product with that many probes in its map.
std::string SaveProductWithProbes(model_a::ScratchDir& dir, const char* name, CProduct& product, int probes)
{
    for (int i = 0; i < probes; ++i) {
        CProbeMapEntry entry;
        entry.SetProbeNumber(i + 1);
        product.AddProbeMapEntry(entry);
    }
    const std::string path = dir.File(name);
    EXPECT_TRUE(SaveProduct(&product, path.c_str()));
    return path;
}

TEST(FileDialogPreviewsTest, AProductShowsItsProbeMapInOneReusedWindow)
{
    kalvix::ui::test::App();
    model_a::ScratchDir dir;
    auto productFile = [&dir](const char* name, int probes) {
        CProduct product;
        product.SetProductName(name);
        return SaveProductWithProbes(dir, name, product, probes);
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
    ASSERT_EQ(editors.size(), 1);
    dialog.PreviewFile(productFile("second.prd", 2).c_str());
    EXPECT_EQ(dialog.GetCurrentPreview(), shown);
    UnregisterFileDialogPreviews();
    dialog.PreviewFile(productFile("third.prd", 1).c_str());
    EXPECT_TRUE(dialog.GetPreviewFrame()->isHidden());
}

TEST(FileDialogPreviewsTest, RacksShowTheirProbesIn3DAndBoardsTheirBoard)
{
    kalvix::ui::test::App();
    model_a::ScratchDir dir;
    auto productFile = [&dir](const char* name, CProduct& product, int objectKind) {
        product.m_bLayered = 1;
        product.Set3DObjectKind(objectKind);
        product.Set3DAlternateView(1);
        return SaveProductWithProbes(dir, name, product, 3);
    };
    CProduct rack;
    const std::string rackPath = productFile("rack.prd", rack, 4);
    CNodedPcb board;
    board.SetNodeModelEnabled(1);
    const std::string boardPath = productFile("board.prd", board, 3);
    auto run = MakeSampleRun(2, 10, [](int, int s) { return 20.0 + s; }, false);
    const std::string runPath = dir.File("line.vek");
    ASSERT_TRUE(SaveStoredObject(run.get(), runPath.c_str(), ".vek", "Vekfiles\\Vekfile0"));

    RegisterFileDialogPreviews();
    CUnitsFormatter formatter;
    CEnhancedFileDialog dialog(TRUE, "prd", "", 0, "Products (*.prd)|*.prd||", nullptr, &formatter, "", "", nullptr,
                               nullptr, nullptr, 0, CMilliseconds(0));
    // A load in its own mode, in the product's alternate view, for looking only.
    dialog.PreviewFile(rackPath.c_str());
    auto* probes3D = dynamic_cast<CG3DProbeWindow*>(dialog.GetCurrentPreview());
    ASSERT_NE(probes3D, nullptr);
    EXPECT_EQ(probes3D->parentWidget(), dialog.GetPreviewFrame());
    EXPECT_FALSE(probes3D->isHidden());
    ASSERT_NE(probes3D->GetModel(), nullptr);
    EXPECT_EQ(probes3D->GetModel()->GetProbeMapEntryCount(), 3);
    EXPECT_EQ(probes3D->GetMode(), 1);
    EXPECT_EQ(probes3D->GetAlternateView(), 1);
    EXPECT_TRUE(probes3D->IsFixedView());
    EXPECT_EQ(probes3D->IsProbeMoving(), 0);
    EXPECT_EQ(probes3D->GetScene().size(), 3u);

    // A fitted board without board data shows an empty board scene.
    dialog.PreviewFile(boardPath.c_str());
    auto* boardWindow = dynamic_cast<CGNodedPcbWindow*>(dialog.GetCurrentPreview());
    ASSERT_NE(boardWindow, nullptr);
    EXPECT_EQ(boardWindow->GetProduct(), nullptr);
    EXPECT_TRUE(probes3D->isHidden());
    EXPECT_FALSE(boardWindow->isHidden());

    // A board with its board data and node grid shows them with its probes,
    // in the same board window.
    std::unique_ptr<CNodedPcb> imported(oven_fixture::ImportSampleBoard(
        (std::string(KALVIX_SOURCE_DIR) + "/kalvix/prediction/tests/data/idf/sample_board.emn").c_str(), 3));
    ASSERT_TRUE(imported);
    imported->SetNodeModelEnabled(1);
    const std::string importedPath = dir.File("imported.prd");
    ASSERT_TRUE(SaveProduct(imported.get(), importedPath.c_str()));
    dialog.PreviewFile(importedPath.c_str());
    EXPECT_EQ(dialog.GetCurrentPreview(), boardWindow);
    ASSERT_NE(boardWindow->GetProduct(), nullptr);
    EXPECT_EQ(boardWindow->GetProduct()->GetProbeMapEntryCount(), 3);
    EXPECT_EQ(boardWindow->GetShownProbeCount(), 3);

    // The rack again: the same 3-D window; a run after it leaves no window
    // holding the deleted product.
    dialog.PreviewFile(rackPath.c_str());
    EXPECT_EQ(dialog.GetCurrentPreview(), probes3D);
    EXPECT_NE(probes3D->GetModel(), nullptr);
    dialog.PreviewFile(runPath.c_str());
    EXPECT_EQ(probes3D->GetModel(), nullptr);
    EXPECT_EQ(boardWindow->GetProduct(), nullptr);
    UnregisterFileDialogPreviews();
}

// The row of a file in a set-up list, by its shown name.
int SetUpListRow(const QListWidget* list, const char* name)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().toStdString() == name)
            return i;
    return -1;
}

TEST(FileDialogPreviewsTest, TheSetUpPageShowsABoardInOneBoardWindowKeptAcrossOtherProducts)
{
    kalvix::ui::test::App();
    model_a::ScratchDir dir;
    const std::string products = dir.File("products");
    QDir().mkpath(QString::fromStdString(products));
    auto save = [&products](const char* name, CProduct& product, int probes) {
        for (int i = 0; i < probes; ++i) {
            CProbeMapEntry entry;
            entry.SetProbeNumber(i + 1);
            product.AddProbeMapEntry(entry);
        }
        ASSERT_TRUE(SaveProduct(&product, (products + "/" + name).c_str()));
    };
    std::unique_ptr<CNodedPcb> imported(oven_fixture::ImportSampleBoard(
        (std::string(KALVIX_SOURCE_DIR) + "/kalvix/prediction/tests/data/idf/sample_board.emn").c_str(), 3));
    ASSERT_TRUE(imported);
    imported->SetNodeModelEnabled(1);
    save("fitted.prd", *imported, 0);
    CNodedPcb bare;
    bare.SetNodeModelEnabled(1);
    save("bare.prd", bare, 2);
    CNodedPcb flat;
    save("flat.prd", flat, 2);
    CNodedPcb rack;
    rack.m_bLayered = 1;
    rack.Set3DObjectKind(2);
    save("rack.prd", rack, 2);

    CGlobalOptions options;
    options.SetProductDir(products.c_str());
    CFakeAppServices app;
    app.options = &options;
    RegisterFileDialogPreviews();
    CSpecifyOvenProductRecipeDlg page(static_cast<QWidget*>(nullptr), 0);
    SSetUpCommitServices services;
    services.makeDefaultProduct = [] { return new CNodedPcb; };
    page.SetCommitServices(std::move(services));
    page.OnInitDialog();
    page.FillFileLists();
    CProductFileListBox* list = page.GetProductList();
    auto choose = [&](const char* name) {
        const int row = SetUpListRow(list, name);
        ASSERT_GT(row, 0) << name;
        list->setCurrentRow(row);
    };
    using Dlg = CSpecifyOvenProductRecipeDlg;

    // A fitted board shows in the board window with its probes; looking
    // only: its clicks go to the page.
    choose("fitted");
    auto* board = dynamic_cast<CGNodedPcbWindow*>(page.GetBoardWindow());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(page.GetProductPreviewMode(), Dlg::kPreviewBoard);
    EXPECT_EQ(board->parentWidget(), &page);
    EXPECT_EQ(board->objectName(), QStringLiteral("SpecifyOvenProductRecipeDlgPCB"));
    EXPECT_FALSE(board->isHidden());
    EXPECT_TRUE(page.GetProductFrame()->isHidden());
    EXPECT_TRUE(page.GetNoProductPlaceholder()->isHidden());
    EXPECT_EQ(board->GetProduct(), page.GetProcessFile()->GetProduct());
    EXPECT_EQ(board->GetShownProbeCount(), 3);

    // A board without board data: the same window, an empty scene.
    choose("bare");
    EXPECT_EQ(page.GetBoardWindow(), board);
    EXPECT_EQ(board->GetProduct(), nullptr);
    EXPECT_FALSE(board->isHidden());

    // Another kind of product hides the board window; coming back shows the
    // same window again.
    choose("flat");
    EXPECT_EQ(page.GetProductPreviewMode(), Dlg::kPreviewProbeMap);
    EXPECT_TRUE(board->isHidden());
    EXPECT_FALSE(page.GetProductFrame()->isHidden());
    choose("fitted");
    EXPECT_EQ(page.GetBoardWindow(), board);
    EXPECT_FALSE(board->isHidden());
    EXPECT_TRUE(page.GetProductFrame()->isHidden());

    // A rack on a board product without its node model: the 3-D window
    // alone shows.
    choose("rack");
    EXPECT_EQ(page.GetProductPreviewMode(), Dlg::kPreview3D);
    ASSERT_NE(page.Get3DWindow(), nullptr);
    EXPECT_FALSE(page.Get3DWindow()->isHidden());
    EXPECT_TRUE(board->isHidden());

    // None: the placeholder alone.
    list->setCurrentRow(0);
    EXPECT_EQ(page.GetProductPreviewMode(), Dlg::kPreviewPlaceholder);
    EXPECT_TRUE(board->isHidden());
    EXPECT_TRUE(page.Get3DWindow()->isHidden());
    EXPECT_FALSE(page.GetNoProductPlaceholder()->isHidden());
    UnregisterFileDialogPreviews();
}

} // namespace file_dialog_previews_test

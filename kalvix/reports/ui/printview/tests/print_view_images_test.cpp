// The board and 3-D probe pictures of the product block, drawn off screen
// into their rectangle of the page.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/prediction/product/idf_board_import.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "kalvix/reports/printview/report_types.h"

#include "kalvix/reports/ui/printview/tests/print_fixture.h"

namespace print_view_images_test {

using print_fixture::PrintFixture;
using print_fixture::SPlannedJob;

// Counts the pixels of r that are not pure white. The rectangle is first clipped to the image, and
// its right and bottom edges are exclusive, so a part outside the image adds nothing and is not
// read. On the 400 by 300 page, CRect(230, 180, 400, 300) covers 170 by 120 pixels.
int CountNonWhite(const QImage& image, const CRect& r)
{
    int count = 0;
    for (int y = std::max(0, static_cast<int>(r.top)); y < std::min(image.height(), static_cast<int>(r.bottom)); ++y)
        for (int x = std::max(0, static_cast<int>(r.left)); x < std::min(image.width(), static_cast<int>(r.right));
             ++x)
            count += image.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
    return count;
}

// Holds a standard report with the run details and the probe map switched on. Tests change the
// run, the options or the installation first and construct SPlannedJob afterwards, because they
// read the finished plan straight from its view.
struct PrintImagesFixture : PrintFixture
{
    PrintImagesFixture()
    {
        options.GetPrintOptions().JobReportType = REPORT_STANDARD;
        options.GetPrintOptions().ItemsToInclude = ITEM_RUN_DETAILS | ITEM_PROBE_MAP;
    }
    // Draws with the planned job's view onto a page of its own.
    template <typename F>
    QImage DrawOnPage(F draw)
    {
        // A QImage made from a size has undefined pixels, so it is filled with white before the
        // painter opens. From then on, any pixel that is not white was put there by draw.
        QImage page(400, 300, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        CDC dc(&painter);
        draw(dc);
        // Painting has to end before the image is returned. Otherwise the painter, which goes out
        // of scope only after the return value is made, would still be active on it.
        painter.end();
        return page;
    }
};

TEST_F(PrintImagesFixture, BoardImageFillsItsRectangle)
{
    // This board is not handed to a process file, so the test owns it. It is declared before the
    // planned job and therefore outlives the view that draws it.
    auto board = std::make_unique<CNodedPcb>();
    board->SetProbeCount(4, 1);
    board->SetNodeModelEnabled(1);
    // The import must report 1 before anything is drawn, as the pixel counts below say nothing
    // about a board that was not read.
    ASSERT_EQ(ImportIdfIntoNodedPcb(board.get(), KALVIX_SOURCE_DIR "/kalvix/prediction/tests/data/idf/sample_board.emn",
                                    4.0, 0, 0, 0.0, 0),
              1);
    SPlannedJob planned(job);
    const CRect rect(20, 20, 220, 170);
    // Starts as false, so the check passes only if the lambda ran and the call returned true.
    bool drawn = false;
    const QImage page = DrawOnPage([&](CDC& dc) { drawn = planned.view.DrawBoardImage(dc, rect, board.get()); });
    EXPECT_TRUE(drawn);
    // The rectangle has 200 by 150 = 30000 pixels. A bar of 50 asks for a visible picture without
    // fixing its exact look.
    EXPECT_GT(CountNonWhite(page, rect), 50) << "the board is drawn in the rectangle";
    // The sampled corner starts 10 pixels beyond the rectangle's right edge (220) and bottom edge
    // (170) and runs to the end of the page.
    EXPECT_EQ(CountNonWhite(page, CRect(230, 180, 400, 300)), 0) << "and nowhere else";
    ASSERT_NE(planned.view.GetPrintBoardWindow(), nullptr);
    EXPECT_EQ(planned.view.GetPrintBoardWindow()->GetShownProbeCount(), 4);
}

TEST_F(PrintImagesFixture, ThreeDImageNeedsARectangleAndKeepsColoursOfEqualMarkedProbes)
{
    CProduct product;
    product.SetProbeCount(3, 1);
    // Entries count from 0, so index 2 is the last of the three probes.
    product.GetProbeMapEntry(2)->SetZ(CMillimeters(5.0, kLengthMillimeters));
    SPlannedJob planned(job);
    // The first rectangle has no width (10 to 10) and the second no height. Here drawn starts as
    // true, so false can only come from the call.
    for (const CRect& empty : {CRect(10, 10, 10, 100), CRect(10, 10, 100, 10)}) {
        bool drawn = true;
        const QImage page = DrawOnPage([&](CDC& dc) { drawn = planned.view.Draw3DProbeImage(dc, empty, &product, 2); });
        EXPECT_FALSE(drawn);
        EXPECT_EQ(CountNonWhite(page, CRect(0, 0, 400, 300)), 0);
    }
    // Has to stand before the next drawing, which creates the window.
    EXPECT_EQ(planned.view.GetPrint3DProbeWindow(), nullptr) << "no window for a picture never made";

    // The sample run is no furnace survey: its two marked probes are both
    // none, and no probe is recoloured.
    bool drawn = false;
    // The page is dropped on purpose. What counts now is the window the view keeps after the
    // drawing, read below.
    DrawOnPage([&](CDC& dc) { drawn = planned.view.Draw3DProbeImage(dc, CRect(0, 0, 200, 150), &product, 2); });
    EXPECT_TRUE(drawn);
    const CG3DProbeWindow* window = planned.view.GetPrint3DProbeWindow();
    ASSERT_NE(window, nullptr);
    // Fixes the number of probes first, since the colour loop would pass without checking anything
    // on an empty scene.
    ASSERT_EQ(window->GetScene().size(), 3u);
    for (const CG3DProbeWindow::SSceneProbe& probe : window->GetScene())
        EXPECT_EQ(probe.colour, CG3DProbeWindow::kProbeColour);
    EXPECT_EQ(window->GetAlternateView(), 1) << "the furnace view";
    EXPECT_EQ(window->IsArrowVisible(), 0) << "a furnace load does not travel";
    EXPECT_TRUE(window->HasShelfScene()) << "its five shelves";
}

// Plans the same run three times. The 3-D window appears only once the installation has a 3-D mode
// and the product has a 3-D model, and each of the first two plans lacks one of these.
TEST_F(PrintImagesFixture, ProductBlockShowsTheThreeDViewWhereTheInstallationAsks)
{
    // The test keeps this pointer after SetProduct and switches the 3-D model on through it, so
    // the process file must go on using this same object.
    auto* product = new CProduct;
    product->SetLength(CMillimeters(200.0, kLengthMillimeters));
    product->SetWidth(CMillimeters(100.0, kLengthMillimeters));
    product->SetProbeCount(3, 1);
    product->GetProbeMapEntry(1)->SetX(CMillimeters(40.0, kLengthMillimeters));
    run->GetProcessFile()->SetProduct(product);
    {
        SPlannedJob planned(job);
        EXPECT_EQ(planned.view.GetPrint3DProbeWindow(), nullptr) << "the flat picture without 3-D views";
    }
    // Mode 0 is a real 3-D mode and does not mean off: the last plan expects its window to report
    // GetMode() as 0.
    job.installation.probeViews3DMode = 0;
    {
        SPlannedJob planned(job);
        EXPECT_EQ(planned.view.GetPrint3DProbeWindow(), nullptr) << "a product without a 3-D model prints flat";
    }
    product->Set3DModel(1);
    SPlannedJob planned(job);
    ASSERT_NE(planned.view.GetPrint3DProbeWindow(), nullptr);
    EXPECT_EQ(planned.view.GetPrint3DProbeWindow()->GetMode(), 0);
    // The planned image is an eighth of the view's scale, so each edge of the probe map rectangle
    // is divided by 8. An edge at 800 in the view lies at pixel 100.
    EXPECT_GT(CountNonWhite(planned.image, CRect(planned.view.GetProbeMapRect().left / 8,
                                                 planned.view.GetProbeMapRect().top / 8,
                                                 planned.view.GetProbeMapRect().right / 8,
                                                 planned.view.GetProbeMapRect().bottom / 8)),
              0);
}

// Beside the picture a board with a node model gives the size of its
// outline, not the size stored with the product; without the node model the
// product's own size.
TEST_F(PrintImagesFixture, ProductTableGivesABoardsOutlineSize)
{
    auto* board = new CNodedPcb;
    board->SetProbeCount(4, 1);
    board->SetNodeModelEnabled(1);
    ASSERT_EQ(ImportIdfIntoNodedPcb(board, KALVIX_SOURCE_DIR "/kalvix/prediction/tests/data/idf/sample_board.emn", 4.0,
                                    0, 0, 0.0, 0),
              1);
    // The outline size is read from the imported board and kept for the expected text. The size
    // stored with the product is set separately below.
    double length = 0, width = 0;
    board->GetBoardSize(length, width);
    board->SetProductType(0);
    for (int i = 0; i < 4; ++i)
        board->SetProbePosition(i, CMillimeters(10.0 + 10.0 * i, kLengthMillimeters), CMillimeters(10.0, kLengthMillimeters),
                                CMillimeters(0.0, kLengthMillimeters));
    board->SetLength(CMillimeters(7.0, kLengthMillimeters));
    board->SetWidth(CMillimeters(3.0, kLengthMillimeters));
    // If the outline were also 7 mm long, the two expected texts might not differ and the test
    // could not tell which size was printed.
    ASSERT_NE(length, 7.0);
    run->GetProcessFile()->SetProduct(board);
    job.installation.productBlockProbeColumn = true;
    options.GetPrintOptions().ItemsToInclude = ITEM_PROBE_MAP;
    // Both expected texts go through the fixture's own formatter, so they follow whatever units
    // and decimals the report prints.
    const std::string outline = units.FormatLength(CMillimeters(length, kLengthMillimeters)) + " x " +
                                units.FormatLength(CMillimeters(width, kLengthMillimeters));
    const std::string stored = units.FormatLength(CMillimeters(7.0, kLengthMillimeters)) + " x " +
                               units.FormatLength(CMillimeters(3.0, kLengthMillimeters));
    // Both passes print the same board with both sizes in place. Only the node model flag changes,
    // so it alone decides which size appears.
    for (const bool model : {true, false}) {
        SCOPED_TRACE(model ? "node model" : "no node model");
        board->SetNodeModelEnabled(model ? 1 : 0);
        const std::string path = PathIn("board.pdf");
        ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1);
        // Needs pdftotext on the path. Its error output is discarded and a failed call leaves the
        // text empty, which still fails the test, as each pass expects one of the two sizes to be
        // found.
        const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
        EXPECT_EQ(text.find(outline) != std::string::npos, model) << text;
        EXPECT_EQ(text.find(stored) != std::string::npos, !model) << text;
    }
}

// A board whose node model is in use prints its probe block from the board
// alone, without a picture or probe positions; with the node model in use
// but no board there is nothing to print, whatever picture it has.
TEST_F(PrintImagesFixture, ABoardsNodeModelDecidesWhetherItsProbeBlockIsPrinted)
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // The fields imported, model and pictured describe the board, and printed is the result
    // expected for them.
    struct SCase
    {
        const char* name;
        bool imported;
        bool model;
        bool pictured;
        bool printed;
    };
    // With the node model in use the import decides, otherwise the picture does. The second case
    // has the model and a picture but no import, so nothing is printed. The third has the same
    // picture without the model, so the block is printed.
    const SCase cases[] = {
        {"board, node model, nothing else", true, true, false, true},
        {"no board, node model, a picture", false, true, true, false},
        {"no board, no node model, a picture", false, false, true, true},
        {"no board, no node model, nothing else", false, false, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* board = new CNodedPcb;
        board->SetProbeCount(4, 1);
        if (c.imported) {
            ASSERT_EQ(ImportIdfIntoNodedPcb(board, KALVIX_SOURCE_DIR "/kalvix/prediction/tests/data/idf/sample_board.emn",
                                            4.0, 0, 0, 0.0, 0),
                      1);
        }
        // Sets the coordinates of all entries to a default length, so that no probe position can
        // be the reason for printing the block. The three setters can share one list because their
        // signatures are the same.
        for (int i = 0; i < board->GetProbeMapEntryCount(); ++i)
            for (auto set : {&CProbeMapEntry::SetX, &CProbeMapEntry::SetY, &CProbeMapEntry::SetZ})
                (board->GetProbeMapEntry(i)->*set)(CMillimeters());
        board->SetNodeModelEnabled(c.model ? 1 : 0);
        if (c.pictured)
            board->SetImage(DibFromImage(picture));
        run->GetProcessFile()->SetProduct(board);
        SPlannedJob planned(job);
        // The options ask for the probe map in all four cases. The view clears the bit in its own
        // copy of the items when there is nothing to print, and the rectangle below has to agree
        // with it.
        EXPECT_EQ((planned.view.GetItemsToInclude() & ITEM_PROBE_MAP) != 0, c.printed);
        EXPECT_EQ(!planned.view.GetProbeMapRect().IsRectEmpty(), c.printed);
    }
}

} // namespace print_view_images_test

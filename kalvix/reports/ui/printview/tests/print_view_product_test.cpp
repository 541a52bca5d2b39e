// The product block beside the graph: the probe markers on the product's
// picture and the table of probe positions.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/probe_bitmap.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/printview/report_types.h"

#include "kalvix/reports/ui/printview/tests/print_fixture.h"

#include <QImage>

#include <map>

namespace print_view_product_test {

using print_fixture::CommandOutput;
using print_fixture::PrintFixture;
using print_fixture::SPlannedJob;

// Holds the product every test here changes: 200 mm long and 100 mm wide, set in the sample run's
// process file. A plan shows the product and job as they stand when SPlannedJob is built, so each
// test makes its changes first and builds a new plan for every case.
struct PrintProductFixture : PrintFixture
{
    PrintProductFixture()
    {
        options.GetPrintOptions().JobReportType = REPORT_STANDARD;
        options.GetPrintOptions().ItemsToInclude = ITEM_RUN_DETAILS | ITEM_PROBE_MAP;
        product = new CProduct;
        product->SetLength(CMillimeters(200.0, kLengthMillimeters));
        product->SetWidth(CMillimeters(100.0, kLengthMillimeters));
        // The fixture keeps the bare pointer for the tests to change the product through, and does
        // not delete it.
        run->GetProcessFile()->SetProduct(product);
    }
    // Places probes along the middle of the width, 40 mm apart from 20 mm: five entries stand at
    // 20, 60, 100, 140 and 180 mm, and a sixth at 220 mm is already past the 200 mm length.
    // Numbers and positions restart with each call, so a second call without emptying the map
    // repeats probe 1 at 20 mm.
    void AddEntries(int count)
    {
        for (int i = 0; i < count; ++i) {
            CProbeMapEntry entry;
            entry.SetX(CMillimeters(20.0 + 40.0 * i, kLengthMillimeters));
            entry.SetY(CMillimeters(50.0, kLengthMillimeters));
            entry.SetProbeNumber(i + 1);
            product->AddProbeMapEntry(entry);
        }
    }
    // Counts with the view's own function, so a loop that fills up to a number of pictures stops
    // at what the view will print.
    int CountPictures() const { return CPrintView::CountProbePictures(product); }
    CProduct* product = nullptr;   // the process file's
};

// A board of the families that show its first three probes prints three
// markers; other products, and other families, every probe's.
TEST_F(PrintProductFixture, ABoardShowsItsFirstThreeProbesWhereTheFamilyLimitsIt)
{
    QImage board(40, 20, QImage::Format_RGB32);
    board.fill(Qt::green);
    product->SetImage(DibFromImage(board));
    AddEntries(5);
    struct SCase
    {
        int productType;
        bool limited;
        std::size_t markers;
    };
    // Only product type 1 together with the installation's limit cuts the five entries to three;
    // each of the other two cases drops one of those conditions and gets all five markers back.
    for (const SCase& c : {SCase{1, true, 3}, SCase{1, false, 5}, SCase{0, true, 5}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.productType << (c.limited ? " limited" : ""));
        product->SetProductType(c.productType);
        job.installation.limitBoardProbes = c.limited;
        SPlannedJob planned(job);
        EXPECT_EQ(planned.view.GetProbeMapDrawing().centres.size(), c.markers);
    }
}

// The product's picture alone gives the block something to show, however
// the picture is turned, with every probe still at the origin.
TEST_F(PrintProductFixture, APictureShowsTheBlockInEveryTurn)
{
    QImage board(40, 20, QImage::Format_RGB32);
    board.fill(Qt::green);
    product->SetImage(DibFromImage(board));
    CProbeMapEntry unplaced;
    unplaced.SetProbeNumber(1);
    product->AddProbeMapEntry(unplaced);
    for (const int turn : {0, 1, 2, 3}) {
        SCOPED_TRACE(turn);
        product->SetPictureType(turn);
        SPlannedJob planned(job);
        // The view takes the item out of its plan when the block has nothing to show, so the bit
        // still being set proves that the picture was enough.
        EXPECT_NE(planned.view.GetItemsToInclude() & ITEM_PROBE_MAP, 0u);
        EXPECT_FALSE(planned.view.GetProbeMapRect().IsRectEmpty());
        EXPECT_FALSE(planned.view.GetProbeMapDrawing().picture.IsRectEmpty());
    }
}

// Goes from an empty product to a picture without probes to a picture with three probes, so the
// order of the steps matters: each plan needs what the earlier ones lacked.
TEST_F(PrintProductFixture, MarkersByProbeState)
{
    // The fixture asks for the probe map, yet with neither picture nor entries the plan drops the
    // item and leaves the rectangle empty.
    SPlannedJob nothing(job);
    EXPECT_TRUE(nothing.view.GetProbeMapRect().IsRectEmpty()) << "nothing to show: no block";
    EXPECT_EQ(nothing.view.GetItemsToInclude() & ITEM_PROBE_MAP, 0u);

    QImage board(40, 20, QImage::Format_RGB32);
    board.fill(Qt::green);
    product->SetImage(DibFromImage(board));
    SPlannedJob bare(job);
    EXPECT_FALSE(bare.view.GetProbeMapRect().IsRectEmpty());
    EXPECT_FALSE(bare.view.GetProbeMapDrawing().picture.IsRectEmpty());
    EXPECT_TRUE(bare.view.GetProbeMapDrawing().colours.empty()) << "no probe-map entries, no markers";
    // The side a plan without markers has; the cases below expect a different one as soon as there
    // are markers to size.
    EXPECT_EQ(bare.view.GetProbeMapDrawing().markerSide, 43);

    AddEntries(3);
    // Results are indexed from zero: index 1 is probe 2, the second entry, which is why the second
    // colour below differs.
    run->GetProbeResult(1)->SetEnabled(0);
    struct SCase
    {
        bool pdf;
        int printerType;
        std::vector<COLORREF> colours;
    };
    // A COLORREF holds blue, green, red from the high byte down, so 0x00FFFF is yellow and
    // 0xC0C0C0 light grey for the disabled probe. On the black-and-white printer all three are
    // white, and the colour no longer tells the disabled probe apart.
    const SCase cases[] = {
        {true, 0, {0x00FFFF, 0xC0C0C0, 0x00FFFF}},
        {false, 1, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},   // a black-and-white printer
    };
    for (const SCase& c : cases) {
        job.options->PrinterType = c.printerType;
        SPlannedJob planned(job, c.pdf);
        const SProbeMapDrawing& drawn = planned.view.GetProbeMapDrawing();
        EXPECT_EQ(drawn.colours, c.colours);
        ASSERT_EQ(drawn.centres.size(), 3u);
        EXPECT_NE(drawn.markerSide, 43) << "sized to the text font";
        for (const CPoint& centre : drawn.centres)
            EXPECT_TRUE(drawn.picture.PtInRect(centre));
        // The first entry is at 20 mm and the third at 100 mm, so the smaller product x must land
        // further right on the paper.
        EXPECT_GT(drawn.centres[0].x, drawn.centres[2].x) << "x runs from the leading edge at the right";
    }
}

// A product whose picture is turned on screen prints it turned the same way.
TEST_F(PrintProductFixture, ATurnedPictureIsPrintedTurned)
{
    // Red on the left half and blue on the right, so a half turn shows as the two colours changing
    // places; a picture of one colour could not show it.
    QImage halves(40, 20, QImage::Format_RGB32);
    halves.fill(Qt::blue);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            halves.setPixel(x, y, qRgb(255, 0, 0));
    product->SetImage(DibFromImage(halves));
    struct SCase
    {
        int turn;
        QRgb left;
        QRgb right;
    };
    for (const SCase& c : {SCase{0, qRgb(255, 0, 0), qRgb(0, 0, 255)}, SCase{2, qRgb(0, 0, 255), qRgb(255, 0, 0)}}) {
        SCOPED_TRACE(c.turn);
        product->SetPictureType(c.turn);
        SPlannedJob planned(job);
        const CRect& picture = planned.view.GetProbeMapDrawing().picture;
        ASSERT_FALSE(picture.IsRectEmpty());
        // The plan's rectangles are in units eight times finer than the image's pixels, hence the
        // division: a middle at 1600 is pixel row 200. The samples are taken a quarter of the
        // width in from either side, away from the edges and from the seam between the halves.
        const int y = static_cast<int>((picture.top + picture.bottom) / 2 / 8);
        EXPECT_EQ(planned.image.pixel(static_cast<int>((picture.left + picture.Width() / 4) / 8), y), c.left);
        EXPECT_EQ(planned.image.pixel(static_cast<int>((picture.right - picture.Width() / 4) / 8), y), c.right);
    }
}

// A laminator's module (a solar installation's oven of type 6) is mapped in
// its quarters: its probe map prints the grey cross through the picture's
// middle, as the probe-map editor shows it; any other product prints its
// picture plain. Read from the PDF drawn at 100 dpi.
TEST_F(PrintProductFixture, ALaminatorsModulePrintsItsQuarterCross)
{
    QImage board(40, 20, QImage::Format_RGB32);
    board.fill(Qt::green);
    product->SetImage(DibFromImage(board));
    CGlobalOptions solar(kFamilySolar);
    std::map<int, int> crossed;
    for (const int ovenType : {5, 6}) {
        SCOPED_TRACE(ovenType);
        run->GetProcessFile()->GetOven()->SetOvenTypeCode(ovenType);
        // A copy of the job takes the solar options, so the fixture's own job never points at a
        // local that ends with this test.
        SPrintJob solarJob = job;
        solarJob.globalOptions = &solar;
        const std::string pdf = PathIn("module" + std::to_string(ovenType) + ".pdf");
        ASSERT_GE(CPrintManager::PrintToPdf(solarJob, pdf), 1);
        const std::string png = PathIn("module" + std::to_string(ovenType));
        // With -singlefile pdftoppm adds only .png to the given name and no page number, which is
        // the name read back below.
        CommandOutput("pdftoppm -r 100 -f 1 -l 1 -singlefile -png '" + pdf + "' '" + png + "' 2>&1");
        QImage page(QString::fromStdString(png + ".png"));
        ASSERT_FALSE(page.isNull()) << "pdftoppm gave no picture of the page";
        // The page's mid-grey pixels: the graph's grid lines either way, and
        // the cross's when it is drawn.
        int grey = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                // Counts a pixel whose three channels are equal and between 96 and 160: 128, 128,
                // 128 counts, while the light grey 192, 192, 192, black, white and the green board
                // do not.
                grey += c.red() == c.green() && c.green() == c.blue() && c.red() >= 96 && c.red() <= 160 ? 1 : 0;
            }
        // Kept by oven type because a single count says nothing: the grid lines are in both, and
        // only the difference between the two pages shows the cross.
        crossed[ovenType] = grey;
    }
    // The cross: two lines across the picture, each way.
    EXPECT_GT(crossed[6], crossed[5] + 200) << crossed[6] << " against " << crossed[5];
}

// Of four entries, index 2 (probe 3) is disabled and gets no row, and index 3 (probe 4) has type 7
// and is listed by name instead of as #4.
TEST_F(PrintProductFixture, ProbeColumnListsPositionsAndTheBuiltInSensor)
{
    AddEntries(4);
    run->GetProbeResult(3)->SetProbeType(7);
    run->GetProbeResult(2)->SetEnabled(0);
    job.installation.productBlockProbeColumn = true;
    SPlannedJob planned(job);
    const std::vector<CString> expected = {"#1", "#2", "Built-in sensor"};
    EXPECT_EQ(planned.view.GetProductTableLabels(), expected) << "a disabled probe is left out";

    const std::string path = PathIn("product.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1);
    const std::string text = CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    EXPECT_NE(text.find("Product"), std::string::npos);
    EXPECT_NE(text.find("Built-in sensor"), std::string::npos);
    // The second entry's x, 20 + 40 = 60 mm, written in the units of the fixture.
    EXPECT_NE(text.find(units.FormatLength(CMillimeters(60.0, kLengthMillimeters))), std::string::npos);
}

// Beside the picture the block shows the direction of travel through a
// conveyor oven, not through a timed one; a product of more than 16 probes
// listed beside its picture gets a taller block.
TEST_F(PrintProductFixture, ProbeColumnShowsTheTravelDirectionAndGrowsForManyProbes)
{
    job.installation.productBlockProbeColumn = true;
    options.GetPrintOptions().ItemsToInclude = ITEM_PROBE_MAP;
    struct SCase
    {
        const char* name;
        int entries;
        int ovenType;
        bool travel;
        double percent;
    };
    // The percentage is the block's share of the page height: more than 16 probes raise it from
    // 26.7, to 32 with the travel direction and to 30 without.
    const SCase cases[] = {
        {"few probes, conveyor", 4, 0, true, 26.7},
        {"many probes, conveyor", 18, 0, true, 32},
        {"many probes, timed oven", 18, 1, false, 30},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The map is emptied first because AddEntries starts again at probe 1; left over entries
        // would double the numbers and spoil the count of the case.
        while (product->GetProbeMapEntryCount() > 0)
            product->RemoveProbeMapEntry(0);
        AddEntries(c.entries);
        run->GetOven()->SetOvenTypeCode(c.ovenType);
        SPlannedJob planned(job);
        const CRect block = planned.view.GetProbeMapRect();
        ASSERT_FALSE(block.IsRectEmpty());
        // Never above the run details.
        const double room = block.bottom - planned.view.GetRunDetailsRect().bottom;
        // The share applies only while it fits under the run details. On a page 3000 high 32
        // percent is 960, but with only 900 of room 900 is expected; the tolerance of 2 takes up
        // rounding to whole units.
        EXPECT_NEAR(block.Height(), std::min(room, planned.view.GetPageRect().Height() * c.percent / 100.0), 2.0);
        const CRect travel = planned.view.GetTravelDirectionRect();
        EXPECT_EQ(!travel.IsRectEmpty(), c.travel);
        if (c.travel) {
            EXPECT_EQ(travel.bottom, block.bottom) << "at the bottom of the strip";
            EXPECT_EQ(travel.right, block.right);
        }
    }
    const std::string path = PathIn("travel.pdf");
    // The last case left the timed oven, which shows no direction, so the conveyor is set again
    // before printing.
    run->GetOven()->SetOvenTypeCode(0);
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1);
    EXPECT_NE(CommandOutput("pdftotext '" + path + "' - 2>/dev/null").find("Direction of"), std::string::npos);
}

// A page has twelve cells, four across. On page 2 the product block takes the first, leaving
// eleven for pictures; later pages give all twelve to pictures.
TEST_F(PrintProductFixture, ProbePicturePagesElevenOnPageTwoThenTwelveAPage)
{
    QImage board(40, 20, QImage::Format_RGB32);
    board.fill(Qt::green);
    product->SetImage(DibFromImage(board));
    AddEntries(6);
    job.installation.probePicturePages = true;
    struct SCase
    {
        int pictures;
        int lastPage;
        std::vector<int> cellsOnPage;   // pages 2, 3, ...
    };
    // The pictures add up from case to case and none is removed, so the cases must stay in rising
    // order. Twelve is the first number to need page 3, with eleven on page 2 and one over.
    const SCase cases[] = {{1, 2, {1}}, {11, 2, {11}}, {12, 3, {11, 1}}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pictures);
        while (CountPictures() < c.pictures) {
            auto* picture = new CProbeBitmap;
            picture->SetPicture(DibFromImage(board));
            // The six entries are used in turn: the seventh picture, added when six exist, shows
            // entry 0 again.
            CProbeMapEntry entry = *product->GetProbeMapEntry(CountPictures() % 6);
            picture->AddEntry(entry);
            product->AddProbeBitmap(picture);
        }
        SPlannedJob planned(job);
        ASSERT_TRUE(planned.view.GetReport().pictures.planned);
        EXPECT_EQ(planned.view.GetReport().pictures.lastPage, c.lastPage);
        EXPECT_GE(planned.view.GetPageCount(), c.lastPage);
        const CRect first = planned.view.GetProbePictureCell();
        // The width of one of the four columns, after the gap at either side of the content is
        // taken off.
        const int w = (planned.view.GetContentRect().Width() - 2 * planned.view.GetMetrics().gap) / 4;
        for (std::size_t i = 0; i < c.cellsOnPage.size(); ++i) {
            // The cells are those of the page printed last, so each page must be printed before
            // they are read; index 0 is page 2.
            planned.Print(static_cast<int>(i) + 2);
            const std::vector<CRect>& cells = planned.view.GetProbePictureCells();
            ASSERT_EQ(cells.size(), static_cast<std::size_t>(c.cellsOnPage[i])) << "page " << i + 2;
            if (i == 0)
                EXPECT_EQ(cells.front().left, first.left + w) << "the product block takes the first cell";
            else
                EXPECT_EQ(cells.front().left, first.left);
        }
        // The cells read here are still those of the last page printed in the loop: page 2 for one
        // picture, page 3 for twelve. The single picture is in the second column, so its right
        // edge is two cell widths from the left.
        if (c.pictures == 1) {
            EXPECT_EQ(planned.view.GetProbePictureCells().front().right, first.left + 2 * w)
                << "the caption spans the product and the one picture";
        }
        if (c.pictures == 12) {
            EXPECT_EQ(planned.view.GetProbePictureCells().front().right, first.left + w)
                << "the twelfth alone under a caption one cell wide";
        }
    }
}


// A probe picture names its probe with the probe's label, also when the
// probe is one of another logger of the run's set.
TEST_F(PrintProductFixture, AProbePictureNamesTheProbeOfAnyLoggerOfTheSet)
{
    QImage board(40, 20, QImage::Format_RGB32);
    board.fill(Qt::green);
    product->SetImage(DibFromImage(board));
    std::unique_ptr<CVekfile> member =
        MakeSampleRun(2, 600, [](int p, int i) { return SampleOvenReading(p, i, 600) - 10.0; }, true);
    // Numbers 7 and 8 keep the member's probes clear of the run's own, which are 1 to 6, so probe
    // 8 can be found only through the overlay.
    member->GetProbeResult(0)->SetProbeNumber(7);
    member->GetProbeResult(1)->SetProbeNumber(8);
    member->GetProbeResult(1)->SetLabel("Oven door");
    member->m_bMultiLogger = 1;
    run->m_bMultiLogger = 1;
    // The run gets the bare pointer and member is empty from here on, so its numbers, label and
    // flag have to be set before this line.
    ASSERT_EQ(run->AddOverlay(member.release(), false), 0);
    run->GetProbeResult(0)->SetLabel("Front edge");
    // One probe of the run itself and one of the other logger, each with a picture of its own.
    for (const int number : {1, 8}) {
        CProbeMapEntry entry;
        entry.SetX(CMillimeters(40.0, kLengthMillimeters));
        entry.SetY(CMillimeters(50.0, kLengthMillimeters));
        entry.SetProbeNumber(number);
        product->AddProbeMapEntry(entry);
        auto* picture = new CProbeBitmap;
        picture->SetPicture(DibFromImage(board));
        picture->AddEntry(entry);
        product->AddProbeBitmap(picture);
    }
    job.installation.probePicturePages = true;
    const std::string path = PathIn("pictures.pdf");
    // Pictures start on page 2, so a print of fewer than two pages has none of the captions looked
    // for below.
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 2);
    const std::string text = CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    for (const char* caption : {"Probe 1 - Front edge", "Probe 8 - Oven door"})
        EXPECT_NE(text.find(caption), std::string::npos) << caption << "\n" << text;
}

// Probes are paired in the order of their entries, and an odd last one is left out: three entries
// give the pair 1 and 2, thirteen give six pairs, one gives none. The items set here leave out the
// probe map, so the pairs do not depend on it.
TEST_F(PrintProductFixture, ProbePairDiagramOfTheBaselineSurvey)
{
    job.options->JobReportType = REPORT_BASELINE_SURVEY;
    job.options->ItemsToInclude = ITEM_RUN_DETAILS | ITEM_NOTES;
    struct SCase
    {
        int entries;
        std::vector<int> numbers;
    };
    const SCase cases[] = {
        {1, {}},
        {2, {1, 2}},
        {3, {1, 2}},
        {13, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.entries);
        // Entries are only ever added, so the cases must rise. Added one at a time they all get
        // number 1, which the loop below replaces.
        while (product->GetProbeMapEntryCount() < c.entries)
            AddEntries(1);
        // Entry 1 gets number 0 and must still come out as 2, its place counted from one; the
        // others get that same place as their number.
        for (int i = 0; i < product->GetProbeMapEntryCount(); ++i)
            product->GetProbeMapEntry(i)->SetProbeNumber(i == 1 ? 0 : i + 1);   // entry 1: no number
        SPlannedJob planned(job);
        ASSERT_EQ(planned.view.GetReportType(), REPORT_BASELINE_SURVEY);
        EXPECT_EQ(planned.view.GetProbePairNumbers(), c.numbers) << "a probe without number shows its position";
        EXPECT_EQ(CPrintView::CountProbePairs(product), static_cast<int>(c.numbers.size()) / 2);
    }
}

} // namespace print_view_product_test

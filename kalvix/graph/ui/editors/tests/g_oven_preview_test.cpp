/*
 * Tests the oven previews by creating them in a parent widget, feeding most of them a process file
 * from a short run described as a list of zones, and comparing what they report or paint. Where
 * pixels or mouse moves matter, the order is Create, SetProcessFile, GetPicture, then GetPlotRect,
 * so the plot rectangle is read after a drawing. Painting is not compared with stored images: dark
 * pixels are counted in small rectangles derived from the plot and canvas rectangles. The factory
 * checks compare the dynamic type of the object they get back.
 */
#include "kalvix/graph/ui/editors/g_oven_preview.h"
#include "kalvix/graph/ui/editors/g_process_oven_previews.h"
#include "kalvix/graph/ui/editors/oven_editor_factory.h"
#include "kalvix/graph/ui/tests/oven_run_fixture.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/tests/test_app.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

namespace g_oven_preview_test {

using oven_run_fixture::COvenRun;

class OvenPreviewTest : public ::testing::Test
{
protected:
    // Runs ahead of each test body, since Qt needs its application object before the first QWidget
    // is constructed.
    void SetUp() override { kalvix::ui::test::App(); }
};

// Dark pixels in a rectangle of a picture.
int DarkPixels(const QImage& picture, long x0, long y0, long x1, long y1)
{
    // The right and bottom edges are exclusive and the rectangle is clipped to the picture, so a
    // caller may pass coordinates outside it. A rectangle with no area inside the picture gives 0,
    // which is why tests expecting 0 have to keep theirs from collapsing.
    int dark = 0;
    for (long x = std::max(0L, x0); x < std::min<long>(picture.width(), x1); ++x)
        for (long y = std::max(0L, y0); y < std::min<long>(picture.height(), y1); ++y)
            if (qGray(picture.pixel(x, y)) < 100)
                ++dark;
    return dark;
}

// The second zone is listed with a blank label and an end equal to its start, 1000, yet the third
// starts at 1500: its length of 500 still moves the zones after it. The first zone has no name and
// gets its number as label.
TEST_F(OvenPreviewTest, ZoneTableLikeTheEditorsWithTimedZonesOfNoWidth)
{
    QWidget parent;
    COvenRun run{{{1000, "", 1, 0, 0}, {500, "Dry", 0, 0, 0}, {2000, "Cure", 1, 0, 0}}};
    run.oven->GetZone(2)->SetTimedZone(1);
    CGOvenPreview preview;
    preview.Create(&parent, CRect(0, 0, 400, 200));
    preview.SetProcessFile(run.run.GetProcessFile());
    EXPECT_EQ(preview.GetZoneLabels(), (std::vector<std::string>{"#1", "", "Cure"}));
    EXPECT_EQ(preview.GetZoneStarts(), (std::vector<double>{0, 1000, 1500}));
    EXPECT_EQ(preview.GetZoneEnds(), (std::vector<double>{1000, 1000, 3500}));
    // One zone line for each of the three zones, the one of no width included.
    EXPECT_EQ(preview.GetSeries(preview.GetZoneLineSeries()).GetCount(), 3);
    // With the second argument held at 0, the first one alone moves the label limit from 5 to 7.
    preview.SetXAxisMode(0, 0);
    EXPECT_EQ(preview.GetXLabels().mostLabels, 5);
    preview.SetXAxisMode(1, 0);
    EXPECT_EQ(preview.GetXLabels().mostLabels, 7);
}

TEST_F(OvenPreviewTest, WithoutAProcessFileOneLineAtSixtyThousand)
{
    QWidget parent;
    CGOvenPreview preview;
    preview.Create(&parent, CRect(0, 0, 400, 200));
    // No process file has been set, so the line and the axis range are the defaults the preview
    // has after Create. The count is asserted first because the next check reads point 0.
    const CTSeries lines = preview.GetSeries(preview.GetZoneLineSeries());
    ASSERT_EQ(lines.GetCount(), 1);
    EXPECT_DOUBLE_EQ(lines.GetXValue(0), 60000);
    EXPECT_DOUBLE_EQ(preview.GetAxisScalesMax(atBottom), 60000);
    EXPECT_DOUBLE_EQ(preview.GetAxisScalesMin(atBottom), 0);
}

TEST_F(OvenPreviewTest, LabelsStayEmptyWithoutARunAndBottomLabelsAlways)
{
    QWidget parent;
    COvenRun run{{{1000, "A", 1, 0, 0}}};
    CGOvenPreview preview;
    preview.Create(&parent, CRect(0, 0, 400, 200));
    preview.SetProcessFile(run.run.GetProcessFile());
    int calls = 0;
    // The handler returns its own call count, so one number tells two things: a result of 1
    // further down means that its return value was passed on and that the earlier request, made
    // without a run, did not reach it.
    preview.SetTopAxisLabelHandler([&calls](const SAxisLabelRequest& r) {
        *r.text = "x";
        return ++calls;
    });
    // The text starts as "500" before each request, so an empty string afterwards shows that the
    // preview cleared it and did not merely leave it alone.
    std::string text = "500";
    EXPECT_EQ(preview.DoOnGetAxisLabel(atTop, 0, -1, &text), 0);
    EXPECT_EQ(text, "");
    // A process file alone is not enough for top labels; they appear once the run itself is set.
    preview.SetRun(&run.run);
    text = "500";
    EXPECT_EQ(preview.DoOnGetAxisLabel(atTop, 0, -1, &text), 1);
    EXPECT_EQ(text, "x");
    text = "500";
    // The handler is still in place here, but a bottom-axis request gives 0 and not 2, so it was
    // not asked.
    EXPECT_EQ(preview.DoOnGetAxisLabel(atBottom, 0, -1, &text), 0);
    EXPECT_EQ(text, "");
}

TEST_F(OvenPreviewTest, ADoubleClickUndoesAZoom)
{
    QWidget parent;
    COvenRun run{{{1000, "A", 1, 0, 0}, {1000, "B", 1, 0, 0}}};
    CGOvenPreview preview;
    preview.SetAllowZooming(TRUE);
    preview.Create(&parent, CRect(0, 0, 400, 200));
    preview.SetProcessFile(run.run.GetProcessFile());
    preview.GetPicture();
    const CRect plot = preview.GetPlotRect();
    // The zoom rectangle is taken from the plot's own edges, 100 pixels wide and 10 pixels inside
    // at top and bottom, so it stays within the plot whatever margins the preview uses.
    preview.ZoomRect(CRect(plot.left + 20, plot.top + 10, plot.left + 120, plot.bottom - 10));
    ASSERT_TRUE(preview.IsZoomed());
    preview.PreviewDoubleClick(50, 50);
    EXPECT_FALSE(preview.IsZoomed());
    // The axis is back at the full oven: two zones of 1000 end at 2000.
    EXPECT_DOUBLE_EQ(preview.GetAxisScalesMax(atBottom), 2000);
}

TEST_F(OvenPreviewTest, AScrollMovesAlongTheOvenOnly)
{
    QWidget parent;
    COvenRun run{{{1000, "A", 1, 0, 0}, {1000, "B", 1, 0, 0}}};
    CGOvenPreview preview;
    preview.Create(&parent, CRect(0, 0, 400, 200));
    preview.SetProcessFile(run.run.GetProcessFile());
    preview.GetPicture();
    const CRect plot = preview.GetPlotRect();
    const double left = preview.GetAxisScalesMin(atLeft), bottom = preview.GetAxisScalesMin(atBottom);
    const long x = (plot.left + plot.right) / 2, y = (plot.top + plot.bottom) / 2;
    preview.ChartMouseDown(2, 0, x, y);
    // The drag goes 40 pixels left and 30 up. The sideways part has to raise the bottom axis
    // minimum, while the upward part must leave the left axis exactly where it was.
    preview.ChartMouseMove(0, x - 40, y - 30);
    preview.ChartMouseUp(2, 0, x - 40, y - 30);
    EXPECT_GT(preview.GetAxisScalesMin(atBottom), bottom);
    EXPECT_DOUBLE_EQ(preview.GetAxisScalesMin(atLeft), left);
}

TEST_F(OvenPreviewTest, PictureMarginDependsOnZones)
{
    QWidget parent;
    CGOvenPreview preview;
    preview.Create(&parent, CRect(0, 0, 400, 200));
    long left, top, right, bottom;
    preview.GetPanelMargin(left, top, right, bottom);
    EXPECT_EQ(top, 8);   // picture shown, no zones
    // The margin is asked for again with no drawing in between, so the setting has to count at
    // once: the top goes from 8 to 4.
    preview.SetShowOvenPicture(0);
    preview.GetPanelMargin(left, top, right, bottom);
    EXPECT_EQ(top, 4);
}

TEST_F(OvenPreviewTest, ProcessPreviewsSetTheirMarginsAndConveyor)
{
    QWidget parent;   // outlives the previews it holds
    struct Case { std::unique_ptr<CGOvenPreview> preview; long left, top, right, bottom; int conveyor; };
    // A plain array takes the rows because a unique_ptr can be moved but not copied, which rules
    // out a std::initializer_list or std::vector filled from braces.
    Case cases[] = {
        {std::make_unique<CGWaveSolderOvenPreview>(), 7, 7, 20, 7, 0},
        {std::make_unique<CGBatchOvenPreview>(), 11, 0, 11, 7, 0},
        {std::make_unique<CGPaintOvenPreview>(), 11, 0, 11, 7, 1},
        {std::make_unique<CGFurnacePreview>(), 12, 6, 12, 22, 1},
        {std::make_unique<CGKilnTunnelOvenPreview>(), 6, 4, 6, 6, 0},
    };
    for (Case& c : cases) {
        c.preview->Create(&parent, CRect(0, 0, 400, 200));
        long left, top, right, bottom;
        c.preview->GetPanelMargin(left, top, right, bottom);
        // typeid of the dereferenced pointer gives the class of the object and not CGOvenPreview,
        // so a failure names the preview it belongs to.
        const char* name = typeid(*c.preview).name();
        EXPECT_EQ(left, c.left) << name;
        EXPECT_EQ(top, c.top) << name;
        EXPECT_EQ(right, c.right) << name;
        EXPECT_EQ(bottom, c.bottom) << name;
        EXPECT_EQ(c.preview->GetShowConveyor(), c.conveyor) << name;
        // Nothing is checked on the picture; the call makes each kind of preview draw itself once
        // without a process file.
        c.preview->GetPicture();
    }
}

TEST_F(OvenPreviewTest, BatchPreviewDrawsNoArrowWithThePictureOn)
{
    QWidget parent;
    COvenRun run{{{1000, "A", 1, 0, 0}}};
    CGBatchOvenPreview preview;
    preview.Create(&parent, CRect(0, 0, 400, 200));
    preview.SetProcessFile(run.run.GetProcessFile());
    preview.GetPicture();
    const CRect plot = preview.GetPlotRect();
    // The strip runs from the picture's left edge and leaves out the column next to the plot, so a
    // line drawn right at the plot's edge is not taken for the arrow.
    EXPECT_EQ(DarkPixels(preview.GetPicture(), 0, plot.top, plot.left - 1, plot.bottom), 0);
    preview.SetShowOvenPicture(0);
    // The same strip as before, measured while the picture was on, now has to hold dark pixels.
    // The two counts thus differ by the setting and not by the area looked at.
    EXPECT_GT(DarkPixels(preview.GetPicture(), 0, plot.top, plot.left - 1, plot.bottom), 0);
}

TEST_F(OvenPreviewTest, NarrowPreviewsDrawNeitherPictureNorArrow)
{
    QWidget parent;
    COvenRun run{{{1000, "A", 1, 0, 0}}};
    CGKilnTunnelOvenPreview preview;
    preview.Create(&parent, CRect(0, 0, 90, 200));
    preview.SetProcessFile(run.run.GetProcessFile());
    // Names are switched off so that their text cannot add dark pixels beside the plot.
    preview.SetShowZoneNames(0);
    const QImage& picture = preview.GetPicture();
    const CRect plot = preview.GetPlotRect();
    EXPECT_EQ(DarkPixels(picture, plot.right + 1, plot.top, picture.width(), plot.bottom), 0);
}

// The paint line's hooks are three quarters of a ring, open at the top left
// where they hang from their lines; the belt furnace's belt wraps round its
// drums beyond the drums' outlines.
TEST_F(OvenPreviewTest, PaintHooksAreOpenAndTheFurnaceBeltWrapsItsDrums)
{
    QWidget parent;
    COvenRun run{{{1000, "A", 1, 0, 0}}};
    {
        CGPaintOvenPreview preview;
        preview.Create(&parent, CRect(0, 0, 600, 400));
        preview.SetProcessFile(run.run.GetProcessFile());
        const QImage& picture = preview.GetPicture();
        const CRect plot = preview.GetPlotRect(), canvas = preview.GetCanvasRect();
        // T and R are the plot's top and right edges, e is the side of a hook's box and h half of
        // it, both cut to whole pixels. A plot 300 high gives e = 24 and h = 12.
        const long T = plot.top, R = plot.right, e = static_cast<long>(0.081 * (plot.bottom - T)), h = e / 2;
        const long g = static_cast<long>(0.95 * (canvas.right - 4 - R));
        // The probes below are inset from the box by a few pixels. With h above 6 the first
        // rectangle keeps at least four columns and four rows, so its expected 0 is a real finding
        // and not an empty area.
        ASSERT_GT(h, 6);
        // The two hooks hang at a quarter and three quarters of g, the room used to the right of
        // the plot, each centred on x with its box starting 3 * e below the plot's top.
        for (long x : {R + g / 4, R + g / 4 + g / 2}) {
            const long top = T + 3 * e;
            // Three parts of the ring are looked at in turn: the upper left quarter must be blank,
            // then the right side at mid height and the lower left quarter must show the line.
            EXPECT_EQ(DarkPixels(picture, x - h + 2, top + 1, x - 1, top + h - 2), 0) << x;
            EXPECT_GT(DarkPixels(picture, x + 1, top + h - 2, x + h + 2, top + h + 2), 0) << x;
            EXPECT_GT(DarkPixels(picture, x - h - 1, top + h + 1, x, top + e + 1), 0) << x;
        }
    }
    CGFurnacePreview preview;
    preview.Create(&parent, CRect(0, 0, 600, 400));
    preview.SetProcessFile(run.run.GetProcessFile());
    const QImage& picture = preview.GetPicture();
    const CRect plot = preview.GetPlotRect(), canvas = preview.GetCanvasRect();
    // ym is about halfway between the plot's and the canvas's bottom edges, and f is half of what
    // remains below it. With edges at 340 and 400, ym is 369, f is 14, ybot 391 and mid 380, the
    // height at which the belt is looked for.
    const long ym = (canvas.bottom - plot.bottom - 1) / 2 + plot.bottom, f = (canvas.bottom - ym - 2) / 2;
    const long ybot = ym + 2 * f - 6, mid = (ym + ybot) / 2;
    ASSERT_GT(f, 8);
    // The right drum's outline ends 9 pixels inside the canvas, the wrap 7.
    EXPECT_GT(DarkPixels(picture, canvas.right - 8, mid - 2, canvas.right - 5, mid + 3), 0);
    // The wrap must also end: the last five columns of the canvas stay free of dark pixels over
    // the drum's whole height.
    EXPECT_EQ(DarkPixels(picture, canvas.right - 5, ym - 2, canvas.right, ybot + 2), 0);
    // f cancels out in the next check: xl - (f - 4) is canvas.left + 7, so the strip covers the
    // two columns just left of that, canvas.left + 5 and + 6.
    const long xl = canvas.left + 3 + f;
    EXPECT_GT(DarkPixels(picture, xl - (f - 4) - 2, mid - 2, xl - (f - 4), mid + 3), 0);
}

TEST_F(OvenPreviewTest, FactoryPicksThePreviewOfTheFamilyAndType)
{
    // Holding a reference is fine here, since type_info objects live until the program ends.
    struct Case { int family, code; const std::type_info& type; };
    const Case cases[] = {
        {kFamilyReflow, 0, typeid(CGOvenPreview)},        {kFamilyReflow, 5, typeid(CGWaveSolderOvenPreview)},
        // Reflow frames only type 1 as a batch oven in a preview; the Ambrel
        // family previews the paint oven its editor does not show.
        {kFamilyReflow, 2, typeid(CGOvenPreview)},        {kFamilyReflow, 1, typeid(CGBatchOvenPreview)},
        {kFamilyAmbrel, 0, typeid(CGPaintOvenPreview)},   {kFamilyFurnace, 0, typeid(CGFurnacePreview)},
        {kFamilyOven, 0, typeid(CGPaintOvenPreview)},     {kFamilyKiln, 4, typeid(CGKilnTunnelOvenPreview)},
        {kFamilyKiln, 1, typeid(CGBatchOvenPreview)},     {kFamilySolar, 2, typeid(CGBatchOvenPreview)},
    };
    for (const Case& c : cases) {
        const auto preview = MakeOvenPreviewForFamily(c.family, c.code);
        EXPECT_EQ(typeid(*preview), c.type) << c.family << " " << c.code;
    }
    // The creating function may return nothing, and does so for 0; callers have to test its
    // result.
    EXPECT_FALSE(CreateOvenPreview(0));
    // The prediction's pages pick by the type alone.
    const struct { int code; const std::type_info& type; } byType[] = {
        {0, typeid(CGOvenPreview)}, {1, typeid(CGBatchOvenPreview)}, {2, typeid(CGOvenPreview)},
        {3, typeid(CGWaveSolderOvenPreview)}, {4, typeid(CGOvenPreview)}, {5, typeid(CGWaveSolderOvenPreview)},
    };
    for (const auto& c : byType) {
        // The same code can lead elsewhere without a family: 4 is the tunnel preview in the kiln
        // family but the general preview here.
        const auto preview = MakeOvenPreviewByType(c.code);
        EXPECT_EQ(typeid(*preview), c.type) << c.code;
    }
}

} // namespace g_oven_preview_test

namespace g_oven_preview_test {

// The preview as its drawing pass sees it.
class CFittingPreview : public CGOvenPreview
{
public:
    using CGOvenPreview::FitTextToWidth;
};

// A zone label too wide for its zone is cut with "..." but keeps its first
// two characters; one of one or two characters, or a room of no width,
// leaves the text whole.
TEST_F(OvenPreviewTest, ZoneLabelsAreCutWithDotsDownToTwoCharacters)
{
    QWidget parent;
    CFittingPreview preview;
    preview.Create(&parent, CRect(0, 0, 400, 200));
    struct Row
    {
        const char* text;
        long room;
        const char* shown;
    };
    // Measured and not written as a number, because text width depends on the font in use. One
    // pixel more than the text needs is room enough to leave it whole.
    const long wide = preview.GetCanvas().TextWidth("Preheat") + 1;
    // In the first row even "Pr..." is wider than the room of 1: the cutting stops at two
    // characters whether or not the result fits.
    for (const Row& row : {Row{"Preheat", 1, "Pr..."}, Row{"Preheat", wide, "Preheat"}, Row{"Pr", 1, "Pr"},
                           Row{"W", 1, "W"}, Row{"Preheat", 0, "Preheat"}}) {
        SCOPED_TRACE(std::string(row.text) + " in " + std::to_string(row.room));
        std::string text = row.text;
        long width = 0;
        preview.FitTextToWidth(text, width, row.room);
        EXPECT_EQ(text, row.shown);
        // The width handed back has to be that of the text as shown, dots included, and has to be
        // set for uncut text too, as it starts at 0.
        EXPECT_EQ(width, preview.GetCanvas().TextWidth(text));
    }
}

} // namespace g_oven_preview_test

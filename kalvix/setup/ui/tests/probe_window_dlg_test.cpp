// The probe window: its time slider over the run's range (the last position
// is the run's end) and the player, one window playing at a time, markers
// coloured by the readings at the shown time, and the child windows that
// show a probe's own picture.
#include "kalvix/setup/ui/probe_window_dlg.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"

#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/calculated_palette.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/probe_bitmap.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/tests/test_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace probe_window_dlg_test {

TEST(ProbeWindowSlider, PositionsSpanTheWholeRange)
{
    struct Case
    {
        long long start, end;
        int position;
        long long time;
    };
    const Case cases[] = {
        {0, 499000, 0, 0}, {0, 499000, 499, 499000}, {0, 499000, 250, 250000},
        {1000, 2000, 499, 2000}, {0, 100, 600, 100}, {0, 100, -3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CProbeWindowDlg::TimeAtSliderPosition(c.start, c.end, c.position), c.time) << c.position;
        if (c.position >= 0 && c.position <= CProbeWindowDlg::kSliderLast) {
            EXPECT_EQ(CProbeWindowDlg::SliderPositionOfTime(c.start, c.end, c.time), c.position) << c.time;
        }
    }
    EXPECT_EQ(CProbeWindowDlg::SliderPositionOfTime(0, 100000, 100000), 499);
    EXPECT_EQ(CProbeWindowDlg::SliderPositionOfTime(500, 500, 500), -1);
}

// A product of three mapped probes; probe 2 has a picture of its own with
// one probe-map entry.
std::unique_ptr<CProduct> MakeProbeWindowProduct(bool withPicture = true)
{
    auto product = std::make_unique<CProduct>();
    product->SetLength(CMillimeters(300.0, 0));
    product->SetWidth(CMillimeters(200.0, 0));
    for (int number = 1; number <= 3; ++number) {
        CProbeMapEntry entry;
        entry.SetProbeNumber(number);
        product->AddProbeMapEntry(entry);
    }
    if (withPicture) {
        auto* picture = new CProbeBitmap;
        picture->SetPicture(CreateDib24(16, 12));
        picture->SetText("Connector");
        CProbeMapEntry entry;
        entry.SetProbeNumber(2);
        picture->AddEntry(entry);
        product->AddProbeBitmap(picture);
    }
    return product;
}

class ProbeWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        // Ten seconds of probes rising 10 degrees a second from 0.
        run = MakeSampleRun(3, 11, [](int, int i) { return 10.0 * i; }, false);
        first = std::make_unique<CProbeWindowDlg>(nullptr, 0);
        second = std::make_unique<CProbeWindowDlg>(nullptr, 1);
        ASSERT_TRUE(first->Create(nullptr));
        ASSERT_TRUE(second->Create(nullptr));
        for (CProbeWindowDlg* window : {first.get(), second.get()}) {
            CProbeWindowDlg* other = window == first.get() ? second.get() : first.get();
            window->m_stopOthers = [other] { other->StopPlayTimer(); };
            window->m_otherPlaying = [other] { return other->IsPlaying(); };
            window->m_syncOthers = [other](const CMilliseconds& time) { other->SetTime(time); };
            window->SetRun(run.get());
        }
    }

    CScopedStringTable texts{{{1689, "Probe %d"}}};
    std::unique_ptr<CVekfile> run;
    std::unique_ptr<CProbeWindowDlg> first;
    std::unique_ptr<CProbeWindowDlg> second;
};

TEST_F(ProbeWindowTest, TheLastPositionShowsTheRunsEndAndPlayingStopsThere)
{
    ASSERT_EQ(first->GetRangeEnd(), 10000);
    first->PlayerToEnd();
    EXPECT_EQ(first->GetSliderPosition(), CProbeWindowDlg::kSliderLast);
    EXPECT_EQ(first->GetTime().GetMilliseconds(), 10000);
    EXPECT_EQ(second->GetTime().GetMilliseconds(), 10000);
    first->PlayerStepForward();
    EXPECT_EQ(first->GetSliderPosition(), CProbeWindowDlg::kSliderLast);
    first->PlayerToStart();
    EXPECT_EQ(first->GetTime().GetMilliseconds(), 0);
    first->PlayerStepBack();
    EXPECT_EQ(first->GetSliderPosition(), 0);

    // The cursor at the end puts the slider on its last position; a tick
    // there stops playing and keeps the end.
    first->SetCursorTime(CMilliseconds(10000LL));
    EXPECT_EQ(first->GetSliderPosition(), CProbeWindowDlg::kSliderLast);
    first->StartPlayTimer();
    ASSERT_TRUE(first->IsPlaying());
    first->OnPlayTimer();
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_EQ(first->GetTime().GetMilliseconds(), 10000);
}

// A longer run handed to the window moves its range to that run's end,
// except for a run on separate logger tabs and, during a live session,
// unless the installation keeps several files open then.
TEST_F(ProbeWindowTest, TheTimeRangeFollowsANewRunOnlyWhereTheDocumentAllowsIt)
{
    struct Case
    {
        bool separateTabs, live, allowMultiple;
        int family;
        bool follows;
    };
    const Case cases[] = {
        {false, false, false, kFamilyOven, true},   {true, false, true, kFamilyOven, false},
        {false, true, false, kFamilyOven, false},   {false, true, true, kFamilyOven, true},
        {false, true, true, kFamilyAmbrel, false},  {false, true, true, kFamilyLite, false},
        {false, true, true, kFamilyReflowLite, false}, {false, true, true, kFamilyReflow, true},
    };
    for (const Case& c : cases) {
        CGlobalOptions options(c.family);
        options.SetAllowMultipleFilesInRealTime(c.allowMultiple ? 1 : 0);
        CFakeAppServices services;
        services.options = &options;
        CProbeWindowDlg window(nullptr, 0);
        ASSERT_TRUE(window.Create(nullptr));
        window.SetRun(run.get());
        ASSERT_EQ(window.GetRangeEnd(), 10000);
        services.realTimeMode = c.live;
        // Twenty seconds of readings.
        auto longer = MakeSampleRun(3, 21, [](int, int i) { return 5.0 * i; }, false);
        longer->SetSeparateLoggerTabs(c.separateTabs ? 1 : 0, false);
        window.SetRun(longer.get());
        EXPECT_EQ(window.GetRangeEnd(), c.follows ? 20000 : 10000)
            << c.separateTabs << c.live << c.allowMultiple << " family " << c.family;
        window.SetRun(nullptr);
    }
}

TEST_F(ProbeWindowTest, OnlyOneWindowPlaysAtATime)
{
    first->PlayerToStart();
    first->StartPlayTimer();
    second->StartPlayTimer();
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_FALSE(second->IsPlaying());
    first->OnPlayTimer();
    EXPECT_EQ(first->GetSliderPosition(), 1);
    EXPECT_EQ(second->GetTime().GetMilliseconds(), first->GetTime().GetMilliseconds());
    // Any other player command of the second window stops the first.
    second->PlayerStepForward();
    EXPECT_FALSE(first->IsPlaying());
    second->StartPlayTimer();
    EXPECT_TRUE(second->IsPlaying());
    second->StopTimer();
}

TEST_F(ProbeWindowTest, MarkersTakeThePalettesColourOfTheReadingAtTheTime)
{
    // Probe 3 measures something else: it stays grey.
    run->FindProbeByNumber(3)->SetMeasurementType(kHumidityMeasurement);
    std::unique_ptr<CProduct> product = MakeProbeWindowProduct(false);
    first->SetProduct(product.get());
    // Without services the scale is the palette's default; the switch
    // spans the run's own readings (0 to 100).
    EXPECT_EQ(first->GetPalette().GetStop(4), 256.0);
    auto* ownRange = first->GetDlgItemAs<QCheckBox>(CProbeWindowDlg::IDC_PROBE_WINDOW_LAST_SWITCH);
    ASSERT_NE(ownRange, nullptr);
    ownRange->setChecked(true);
    ASSERT_EQ(first->GetPalette().GetStop(0), 0.0);
    ASSERT_EQ(first->GetPalette().GetStop(4), 100.0);
    const CProbeMapEditor* map = first->GetProbeMap();
    // Without the flag the markers keep the editor's own colours.
    const COLORREF plain = map->GetProbeBackground(0);
    first->SetCursorTime(CMilliseconds(3000LL));
    EXPECT_EQ(map->GetProbeBackground(0), plain);

    first->SetColourByTemperature(TRUE);
    for (long long at : {3000LL, 9000LL}) {
        first->SetCursorTime(CMilliseconds(at));
        const COLORREF expected = first->GetPalette().GetColour(static_cast<double>(at) / 100.0);
        EXPECT_EQ(map->GetProbeBackground(0), expected) << at;
        EXPECT_EQ(map->GetProbeBackground(1), expected) << at;
        EXPECT_EQ(map->GetProbeBackground(2), CProbeWindowDlg::kNoValueFill) << at;
    }
    EXPECT_NE(map->GetProbeBackground(0), plain);

    struct BorderCase
    {
        int band;
        COLORREF border;
    };
    for (const BorderCase c : {BorderCase{0, 0xFFFFFF}, BorderCase{2, 0xFFFFFF}, BorderCase{3, 0}, BorderCase{5, 0}})
        EXPECT_EQ(CProbeWindowDlg::MarkerBorderOfBand(c.band), c.border) << c.band;
    first->SetProduct(nullptr);
}

// The 3-D view is made once and takes the product's probes as markers,
// coloured like the picture's, with its own grey for a probe that has no
// usable reading; the highlights of a furnace survey stay when colouring
// is off.
TEST_F(ProbeWindowTest, TheThreeDViewColoursItsMarkersByTheReadings)
{
    run->FindProbeByNumber(3)->SetMeasurementType(kHumidityMeasurement);
    std::unique_ptr<CProduct> product = MakeProbeWindowProduct(false);
    first->SetProduct(product.get());
    first->Use3DProbeView();
    CG3DProbeWindow* view = first->Get3DView();
    ASSERT_NE(view, nullptr);
    first->Use3DProbeView();
    EXPECT_EQ(first->Get3DView(), view);
    EXPECT_EQ(first->GetDisplay(), CProbeWindowDlg::k3DView);
    EXPECT_EQ(view->GetModel(), first->GetProduct());
    ASSERT_EQ(view->GetScene().size(), 3u);
    EXPECT_EQ(view->GetScene()[0].colour, CG3DProbeWindow::kProbeColour);

    first->SetColourByTemperature(TRUE);
    first->SetCursorTime(CMilliseconds(4000LL));
    const COLORREF expected = first->GetPalette().GetColour(40.0);
    ASSERT_EQ(view->GetScene().size(), 3u);
    EXPECT_EQ(view->GetScene()[0].colour, expected);
    EXPECT_EQ(view->GetScene()[1].colour, expected);
    EXPECT_EQ(view->GetScene()[2].colour, CProbeWindowDlg::kNoValue3D);
    // Back on the picture, its markers take the colours.
    first->UseProbeMapView();
    EXPECT_EQ(first->GetProbeMap()->GetProbeBackground(0), expected);
    first->SetProduct(nullptr);
}

// Only the view shown is kept: the board and the 3-D view are made when
// chosen and go when another is; a product that is no ready board leaves
// the board view empty.
TEST_F(ProbeWindowTest, OnlyTheChosenViewIsKept)
{
    std::unique_ptr<CProduct> product = MakeProbeWindowProduct(false);
    first->SetProduct(product.get());
    EXPECT_EQ(first->GetBoardView(), nullptr);
    EXPECT_EQ(first->Get3DView(), nullptr);
    first->UsePcbView();
    QPointer<CGNodedPcbWindow> board = first->GetBoardView();
    ASSERT_FALSE(board.isNull());
    EXPECT_EQ(board->GetProduct(), nullptr) << "no board to show";
    first->Use3DProbeView();
    QPointer<CG3DProbeWindow> view = first->Get3DView();
    ASSERT_FALSE(view.isNull());
    EXPECT_TRUE(board.isNull()) << "the board view went";
    EXPECT_EQ(first->GetBoardView(), nullptr);
    EXPECT_EQ(view->GetModel(), first->GetProduct());
    first->UseProbeMapView();
    EXPECT_TRUE(view.isNull()) << "the 3-D view went";
    EXPECT_EQ(first->GetDisplay(), CProbeWindowDlg::kProductPicture);
    first->SetProduct(nullptr);
}

// The product's length and width stand above its picture in the user's
// unit; they go while the player shows, over the board, and without the
// labels switch.
TEST_F(ProbeWindowTest, TheProductsLengthAndWidthShowOverItsPicture)
{
    CUnitsFormatter units;
    CFakeAppServices services;
    services.unitsFormatter = &units;
    std::unique_ptr<CProduct> product = MakeProbeWindowProduct(false);
    first->SetProduct(product.get());
    first->show();
    QWidget* length = first->GetDlgItem(CProbeWindowDlg::IDC_PROBE_WINDOW_LENGTH);
    ASSERT_NE(length, nullptr);
    const std::string unit = " " + units.GetLengthUnitText();
    EXPECT_EQ(static_cast<QLabel*>(length)->text().toStdString(), units.FormatLength(product->GetLength()) + unit);
    EXPECT_EQ(first->GetDlgItemAs<QLabel>(CProbeWindowDlg::IDC_PROBE_WINDOW_WIDTH)->text().toStdString(),
              units.FormatLength(CMillimeters(200.0, 0)) + unit);
    EXPECT_TRUE(length->isVisible());
    first->ShowPlayer(TRUE);
    EXPECT_FALSE(length->isVisible()) << "the player shows";
    first->ShowPlayer(FALSE);
    EXPECT_TRUE(length->isVisible());
    first->UsePcbView();
    EXPECT_FALSE(length->isVisible()) << "over the board";
    first->UseProbeMapView();
    first->m_labels = FALSE;
    first->ShowPlayer(FALSE);
    EXPECT_FALSE(length->isVisible()) << "labels off";
    first->hide();
    first->SetProduct(nullptr);
}

// The window keeps a copy of its own of what it shows: the owner may
// change or drop its product (a board stays a board); none empties it.
TEST_F(ProbeWindowTest, TheWindowShowsACopyOfItsOwnOfTheProductOrBoard)
{
    std::unique_ptr<CProduct> product = MakeProbeWindowProduct();
    first->SetDisplayedObject(product.get());
    product->SetLength(CMillimeters(999.0, 0));
    product.reset();
    ASSERT_NE(first->GetProduct(), nullptr);
    EXPECT_EQ(first->GetProduct()->GetProbeMapEntryCount(), 3);
    EXPECT_DOUBLE_EQ(first->GetProduct()->GetLength().GetMillimeters(), 300.0);
    EXPECT_EQ(first->GetProbeMap()->GetProbeCount(), 3);
    // Children follow the copy too.
    first->OnProbeClicked(1);
    EXPECT_EQ(first->GetChildren().size(), 1u);

    CNodedPcb board;
    first->UsePcbView();
    first->SetDisplayedObject(&board);
    EXPECT_NE(dynamic_cast<CNodedPcb*>(first->GetProduct()), nullptr);
    EXPECT_NE(first->GetProduct(), &board);
    EXPECT_TRUE(first->GetChildren().empty()) << "the board has no probe pictures";
    first->SetDisplayedObject(nullptr);
    EXPECT_EQ(first->GetProduct(), nullptr);
    first->UseProbeMapView();
}

// Over a product picture the header holds the picture turn (asked for, and
// only with a product picture that has a picture), the product's
// dimensions and the colour legend with its picture; the player takes the
// header's place, a board or 3-D view has none of it. The turn gives the
// picture a further quarter turn.
TEST(ProbeWindowHeader, TheTurnTheDimensionsAndTheLegendGiveWayToThePlayer)
{
    kalvix::ui::test::App();
    kalvix::ui::CScopedBitmapSource pictures([](UINT id, QImage& image) {
        if (id != CProbeWindowDlg::kLegendBitmap && id != CProbeWindowDlg::kTurnPictureBitmap)
            return false;
        image = QImage(id == CProbeWindowDlg::kLegendBitmap ? 40 : 16, 16, QImage::Format_RGB32);
        image.fill(Qt::red);
        return true;
    });
    CProbeWindowDlg window(nullptr, 0);
    ASSERT_TRUE(window.Create(nullptr));
    auto* legend = window.GetDlgItemAs<QLabel>(CProbeWindowDlg::IDC_PROBE_WINDOW_LEGEND);
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->pixmap(Qt::ReturnByValue).width(), 40);

    std::unique_ptr<CProduct> withImage = MakeProbeWindowProduct(false);
    withImage->SetImage(CreateDib24(20, 10));
    std::unique_ptr<CProduct> withoutImage = MakeProbeWindowProduct(false);
    const struct
    {
        const char* name;
        BOOL pictureButton;
        const CProduct* product;
        BOOL player;
        int view;   // 0 product picture, 1 board, 2 3-D
        bool turn, legend, dimensions;
    } cases[] = {
        {"picture, turn asked", TRUE, withImage.get(), FALSE, 0, true, true, true},
        {"turn not asked", FALSE, withImage.get(), FALSE, 0, false, true, true},
        {"a product without a picture", TRUE, withoutImage.get(), FALSE, 0, false, true, true},
        {"no product", TRUE, nullptr, FALSE, 0, false, true, false},
        {"the player shows", TRUE, withImage.get(), TRUE, 0, false, false, false},
        {"board", TRUE, withImage.get(), FALSE, 1, false, false, false},
        {"3-D view", TRUE, withImage.get(), FALSE, 2, false, false, false},
    };
    window.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.m_pictureButton = c.pictureButton;
        if (c.view == 0)
            window.UseProbeMapView();
        else if (c.view == 1)
            window.UsePcbView();
        else
            window.Use3DProbeView();
        window.SetDisplayedObject(c.product);
        window.ShowPlayer(c.player);
        EXPECT_EQ(window.GetDlgItem(CProbeWindowDlg::IDC_PROBE_WINDOW_TURN_PICTURE)->isVisible(), c.turn);
        EXPECT_EQ(legend->isVisible(), c.legend);
        EXPECT_EQ(window.GetDlgItem(CProbeWindowDlg::IDC_PROBE_WINDOW_LENGTH)->isVisible(), c.dimensions);
        EXPECT_EQ(window.GetDlgItem(CProbeWindowDlg::IDC_PROBE_WINDOW_SLIDER)->isVisible(), c.player != FALSE);
    }
    window.m_legend = FALSE;
    window.UseProbeMapView();
    window.ShowPlayer(FALSE);
    EXPECT_FALSE(legend->isVisible());
    {
        // Without the legend's picture in the language pack, no empty frame.
        kalvix::ui::CScopedBitmapSource none([](UINT, QImage&) { return false; });
        CProbeWindowDlg bare(nullptr, 0);
        ASSERT_TRUE(bare.Create(nullptr));
        bare.show();
        EXPECT_FALSE(bare.GetDlgItem(CProbeWindowDlg::IDC_PROBE_WINDOW_LEGEND_FRAME)->isVisible());
        bare.hide();
    }

    window.SetDisplayedObject(withImage.get());
    const int turnsBefore = window.GetProduct()->GetPictureType();
    static_cast<QAbstractButton*>(window.GetDlgItem(CProbeWindowDlg::IDC_PROBE_WINDOW_TURN_PICTURE))->click();
    EXPECT_EQ(window.GetProduct()->GetPictureType(), (turnsBefore + 1) % 4);
    window.hide();
    window.SetDisplayedObject(nullptr);
}

// The player from the left: to the start, stop, play, to the end, a
// button's width of room, a step back, the slider and a step on, at the
// window's right.
TEST_F(ProbeWindowTest, ThePlayersButtonsStandInTheirOrderWithTheSliderBetweenTheSteps)
{
    first->ShowPlayer(TRUE);
    first->resize(500, 300);
    first->show();
    QApplication::processEvents();
    const int ids[] = {CProbeWindowDlg::IDC_PROBE_WINDOW_TO_START, CProbeWindowDlg::IDC_PROBE_WINDOW_STOP,
                       CProbeWindowDlg::IDC_PROBE_WINDOW_PLAY,     CProbeWindowDlg::IDC_PROBE_WINDOW_TO_END,
                       CProbeWindowDlg::IDC_PROBE_WINDOW_STEP_BACK, CProbeWindowDlg::IDC_PROBE_WINDOW_SLIDER,
                       CProbeWindowDlg::IDC_PROBE_WINDOW_STEP_FORWARD};
    std::vector<QRect> places;
    for (const int id : ids) {
        QWidget* control = first->GetDlgItem(id);
        ASSERT_NE(control, nullptr) << id;
        ASSERT_TRUE(control->isVisible()) << id;
        places.push_back(QRect(control->mapTo(first.get(), QPoint(0, 0)), control->size()));
    }
    for (std::size_t i = 1; i < places.size(); ++i) {
        const int gap = places[i].left() - places[i - 1].right() - 1;
        EXPECT_GE(gap, CProbeWindowDlg::kPlayerSpacing) << i;
        if (i == 4)
            EXPECT_GE(gap, places[3].width()) << "a button's width before the steps";
        else
            EXPECT_LT(gap, places[3].width()) << i;
    }
    EXPECT_GT(places[5].width(), places[0].width()) << "the slider takes the rest";
    EXPECT_LE(first->width() - places[6].right(), 20);
    // The player stands at the top, above the picture.
    EXPECT_LT(places[0].top(), first->GetProbeMap()->mapTo(first.get(), QPoint(0, 0)).y());
    first->hide();
}

// Shift + double-click in the window's bottom corners: the right one spans
// the colour scale over the run's temperature probes (the humidity probe
// left out) and keeps it in the graph options; the left one switches the
// map's quarter cross. Elsewhere nothing happens.
TEST(ProbeWindowCorners, ShiftDoubleClickSetsTheScaleOrTheQuarterCross)
{
    kalvix::ui::test::App();
    CGlobalOptions options;
    CFakeAppServices services;
    services.options = &options;
    options.GetGraphOptions().PaletteBottomValue3D = 20.0;
    options.GetGraphOptions().PaletteTopValue3D = 300.0;
    std::unique_ptr<CVekfile> run =
        MakeSampleRun(3, 11, [](int probe, int i) { return probe == 2 ? 900.0 : 5.0 + 10.0 * i; }, false);
    run->FindProbeByNumber(3)->SetMeasurementType(kHumidityMeasurement);
    std::unique_ptr<CProduct> product = MakeProbeWindowProduct(false);
    CProbeWindowDlg window(nullptr, 0);
    ASSERT_TRUE(window.Create(nullptr));
    window.SetProduct(product.get());
    window.SetRun(run.get());
    window.resize(300, 200);
    CProbeMapEditor* map = window.GetProbeMap();

    struct SCornerCase {
        QPoint point;
        bool handled;
        bool scaled;
        int cross;
    };
    const SCornerCase cases[] = {
        {{150, 190}, false, false, 0},  // the bottom's middle
        {{290, 150}, false, false, 0},  // above the corner
        {{10, 185}, true, false, 1},    // the left corner: cross on
        {{0, 190}, false, false, 1},    // the very first column is not the corner
        {{39, 199}, true, false, 0},    // and off again
        {{285, 195}, true, true, 0},    // the right corner: the run's span
    };
    for (const SCornerCase& c : cases) {
        SCOPED_TRACE(c.point.x());
        EXPECT_EQ(window.OnShiftDoubleClick(c.point), c.handled);
        EXPECT_EQ(map->m_quarterCross, c.cross);
        EXPECT_EQ(options.GetGraphOptions().PaletteBottomValue3D, c.scaled ? 5.0 : 20.0);
        EXPECT_EQ(options.GetGraphOptions().PaletteTopValue3D, c.scaled ? 105.0 : 300.0);
    }
    EXPECT_EQ(map->m_scaleMinimum, 5.0);
    EXPECT_EQ(map->m_scaleMaximum, 105.0);
    EXPECT_EQ(window.GetPalette().GetStop(4), 105.0);
    window.SetProduct(nullptr);
}

TEST(ProbeWindowChildren, AChildOpensToTheLeftWhenTheRightHasNoRoom)
{
    const QRect screen(0, 0, 1920, 1080);
    struct Case
    {
        int parentRight;  // the parent's right edge (exclusive)
        int childLeft;
    };
    // The parent is 400 wide; 371 pixels to the screen's edge still fit.
    const Case cases[] = {{500, 520}, {1549, 1569}, {1550, 780}, {1900, 1130}};
    for (const Case& c : cases) {
        const QRect parent(c.parentRight - 400, 100, 400, 300);
        const QRect child = CProbeWindowDlg::ChildRectBeside(parent, screen);
        EXPECT_EQ(child, QRect(c.childLeft, 100, 350, 350)) << c.parentRight;
    }
}

TEST_F(ProbeWindowTest, AProbeWithItsOwnPictureOpensOneChild)
{
    std::unique_ptr<CProduct> product = MakeProbeWindowProduct();
    run->FindProbeByNumber(2)->SetLabel("Edge");
    first->SetProduct(product.get());

    // Probe 1 has no picture of its own; entry -1 is a miss.
    first->OnProbeClicked(0);
    first->OnProbeClicked(-1);
    EXPECT_TRUE(first->GetChildren().empty());

    first->OnProbeClicked(1);
    ASSERT_EQ(first->GetChildren().size(), 1u);
    QPointer<CProbeWindowDlg> child = first->GetChildren().front();
    EXPECT_EQ(child->GetChildProbe(), 2);
    EXPECT_EQ(child->windowTitle(), QStringLiteral("Probe 2 - Edge"));
    ASSERT_NE(child->GetProduct(), nullptr);
    EXPECT_NE(child->GetProduct()->GetImage(), nullptr);
    ASSERT_EQ(child->GetProduct()->GetProbeMapEntryCount(), 1);
    EXPECT_EQ(child->GetProduct()->GetProbeMapEntry(0)->GetProbeNumber(), 2);
    // The probe a child shows opens nothing more.
    first->OnProbeClicked(1);
    EXPECT_EQ(first->GetChildren().size(), 1u);

    // A product that still has the probe's picture keeps the child; one
    // without closes it.
    std::unique_ptr<CProduct> same = MakeProbeWindowProduct();
    first->SetProduct(same.get());
    EXPECT_EQ(first->GetChildren().size(), 1u);
    std::unique_ptr<CProduct> bare = MakeProbeWindowProduct(false);
    first->SetProduct(bare.get());
    EXPECT_TRUE(first->GetChildren().empty());
    EXPECT_TRUE(child.isNull());

    // A child closed by the user leaves its parent's list.
    first->SetProduct(product.get());
    first->OnProbeClicked(1);
    ASSERT_EQ(first->GetChildren().size(), 1u);
    first->GetChildren().front()->OnCancel();
    EXPECT_TRUE(first->GetChildren().empty());
    first->SetProduct(nullptr);
}

TEST(ProbeWindowPlacement, TheStoredRectangleOrBesideTheMainWindowAwayFromTheOther)
{
    const QRect screen(0, 0, 1920, 1080);
    const QRect mainWindow(0, 0, 1600, 1000);
    const QSize size(400, 300);
    struct Case
    {
        const char* what;
        QRect stored, other, placed;
    };
    const Case cases[] = {
        {"stored", QRect(100, 80, 400, 300), QRect(), QRect(100, 80, 400, 300)},
        {"beside the main window", QRect(), QRect(), QRect(1185, 660, 400, 300)},
        // The other window low on the screen: more room above it.
        {"above the other", QRect(100, 600, 400, 300), QRect(0, 700, 800, 300), QRect(100, 390, 400, 300)},
        // High on the screen: below it.
        {"below the other", QRect(100, 80, 400, 300), QRect(0, 50, 800, 300), QRect(100, 360, 400, 300)},
        {"back onto the screen", QRect(1800, -50, 400, 300), QRect(), QRect(1520, 0, 400, 300)},
        {"at most the screen", QRect(0, 0, 2500, 1200), QRect(), QRect(0, 0, 1920, 1080)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CProbeWindowDlg::PlaceWindow(c.stored, size, mainWindow, c.other, screen), c.placed) << c.what;
}

TEST(ProbeWindowPlacement, HidingKeepsTheRectangleOfTheWindowsVariant)
{
    kalvix::ui::test::App();
    CGlobalOptions options;
    CFakeAppServices services;
    services.options = &options;
    CProbeWindowDlg contour(nullptr, 1);
    ASSERT_TRUE(contour.Create(nullptr));
    options.SetContourPlotWindowLeft(0);
    options.SetContourPlotWindowRight(0);
    EXPECT_TRUE(contour.GetStoredRect().isEmpty());
    contour.show();
    contour.setGeometry(QRect(200, 150, 300, 250));
    const QRect frame = contour.frameGeometry();
    contour.hide();
    EXPECT_EQ(contour.GetStoredRect(), frame);
    EXPECT_EQ(options.GetContourPlotWindowRight(), frame.right() + 1);
    // The probe window's own rectangle is untouched.
    const CGlobalOptions defaults;
    EXPECT_EQ(options.GetProbeWindowLeft(), defaults.GetProbeWindowLeft());

    // A child keeps none.
    contour.m_saveRectangle = FALSE;
    options.SetContourPlotWindowLeft(7);
    contour.show();
    contour.hide();
    EXPECT_EQ(options.GetContourPlotWindowLeft(), 7);
}

// The contour window shows the temperature under the mouse in the user's
// unit, and nothing off the map; the probe window has no such label.
TEST(ProbeWindowContour, TheValueUnderTheMouseIsShownInTheUsersUnit)
{
    kalvix::ui::test::App();
    const CScopedStringTable texts({{150, "Temperature (%s)"}});
    CUnitsFormatter units;
    CFakeAppServices services;
    services.unitsFormatter = &units;
    CProbeWindowDlg contour(nullptr, 1);
    ASSERT_TRUE(contour.Create(nullptr));
    auto* label = contour.GetDlgItemAs<QLabel>(CProbeWindowDlg::IDC_PROBE_WINDOW_VALUE);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isHidden());
    SProbeMapEvent hover;
    hover.value = 123.4;
    hover.valid = 1;
    contour.OnMapHover(hover);
    EXPECT_EQ(label->text().toStdString(),
              "Temperature (" + units.GetTemperatureUnitText() + ") " + units.FormatTemperature(123.4));
    hover.valid = 0;
    contour.OnMapHover(hover);
    EXPECT_TRUE(label->text().isEmpty());

    CProbeWindowDlg probes(nullptr, 0);
    ASSERT_TRUE(probes.Create(nullptr));
    EXPECT_TRUE(probes.GetDlgItem(CProbeWindowDlg::IDC_PROBE_WINDOW_VALUE)->isHidden());
}

// The contour window maps the temperature probes' readings at the shown
// time (a probe of another measurement stays out of the map); its hover
// text follows the time while the mouse rests on the map, and stays empty
// once the mouse has left the window.
TEST_F(ProbeWindowTest, TheContourMapFollowsTheTimeUnderARestingMouse)
{
    run->FindProbeByNumber(2)->SetMeasurementType(kHumidityMeasurement);
    const CScopedStringTable hoverText({{150, "Temperature (%s)"}});
    CUnitsFormatter units;
    CFakeAppServices services;
    services.unitsFormatter = &units;
    auto product = std::make_unique<CProduct>();
    product->SetLength(CMillimeters(300.0, 0));
    product->SetWidth(CMillimeters(200.0, 0));
    const double places[3][2] = {{30.0, 20.0}, {270.0, 40.0}, {150.0, 180.0}};
    for (int number = 1; number <= 3; ++number) {
        CProbeMapEntry entry;
        entry.SetProbeNumber(number);
        entry.SetX(CMillimeters(places[number - 1][0], 0));
        entry.SetY(CMillimeters(places[number - 1][1], 0));
        product->AddProbeMapEntry(entry);
    }
    CProbeMapEditor* map = second->GetContourMap();
    ASSERT_NE(map, nullptr);
    map->resize(220, 160);
    map->RecalcLayout();
    second->SetTime(CMilliseconds(5000LL));
    second->SetProduct(product.get());
    ASSERT_GT(map->GetGridValueCount(), 0);
    ASSERT_EQ(map->GetProbeValues().size(), 3u);
    EXPECT_DOUBLE_EQ(map->GetProbeValues()[0], 50.0);
    EXPECT_TRUE(IsInvalidValue(map->GetProbeValues()[1])) << "a humidity probe";
    EXPECT_EQ(map->GetPointOfProbe()[1], -1);
    EXPECT_DOUBLE_EQ(map->GetProbeValues()[2], 50.0);
    auto* label = second->GetDlgItemAs<QLabel>(CProbeWindowDlg::IDC_PROBE_WINDOW_VALUE);
    ASSERT_NE(label, nullptr);
    const CRect p = map->GetPictureRect();
    const QPoint over((p.left + p.right) / 2, (p.top + p.bottom) / 2);
    const auto moveTo = [map](const QPoint& at) {
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(map, &move);
    };
    moveTo(over);
    const QString early = label->text();
    ASSERT_FALSE(early.isEmpty());

    second->SetTime(CMilliseconds(9000LL));
    const QString followed = label->text();
    EXPECT_NE(followed, early);
    moveTo(over);
    EXPECT_EQ(label->text(), followed) << "the same as a new move over the same place";

    moveTo(QPoint(-5, -5));
    ASSERT_TRUE(label->text().isEmpty());
    second->SetTime(CMilliseconds(3000LL));
    EXPECT_TRUE(label->text().isEmpty()) << "the mouse has left";
    second->SetProduct(nullptr);
}

// The contour window's map is given its value font, the legend's caption
// and the user's units; the font's height is its string's number within
// 6..20, else 10. The probe window's map gets none of them.
TEST(ProbeWindowContour, TheMapGetsItsValueFontCaptionAndUnits)
{
    kalvix::ui::test::App();
    const struct {
        const char* height;
        int expected;
    } heights[] = {{"12", 12}, {"6", 6}, {"20", 20}, {"5", 10}, {"21", 10}, {"", 10}};
    for (const auto& c : heights) {
        const CScopedStringTable texts({{24140, c.height}});
        EXPECT_EQ(CProbeWindowDlg::ValueFontHeight(), c.expected) << c.height;
    }
    const CScopedStringTable texts({{1305, "on the product"}, {24140, "14"}});
    CUnitsFormatter units;
    CFakeAppServices services;
    services.unitsFormatter = &units;
    CProbeWindowDlg contour(nullptr, 1);
    ASSERT_TRUE(contour.Create(nullptr));
    const CProbeMapEditor* map = contour.GetContourMap();
    ASSERT_NE(map, nullptr);
    EXPECT_NE(map->m_pLegendFont, nullptr);
    EXPECT_EQ(std::string(map->m_legendCaption.GetString()), "on the product");
    EXPECT_EQ(map->m_pFormatter, &units);

    CProbeWindowDlg probes(nullptr, 0);
    ASSERT_TRUE(probes.Create(nullptr));
    EXPECT_EQ(probes.GetContourMap()->m_pLegendFont, nullptr);
}

}  // namespace probe_window_dlg_test

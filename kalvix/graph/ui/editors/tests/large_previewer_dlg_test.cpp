/*
 * Opens the enlarged preview dialog with its different contents and checks its size, its controls
 * and what it passes on to the content. A test first hands over the data, then picks the content
 * with one of the Show calls, and EnsureInitialised builds the controls. Oven contents keep a
 * fixed aspect while the others size freely. Picture contents come from factories registered on
 * the dialog class, so a registration is shared by all dialogs until it is removed. CFakeContent
 * stands for such a picture and writes what it was asked to do into an SContentLog.
 */
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_oven_editor.h"
#include "kalvix/graph/ui/editors/g_oven_preview.h"
#include "kalvix/graph/ui/editors/g_tolerance_preview.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "kalvix/graph/ui/editors/tests/tolerance_curve_fixture.h"
#include "kalvix/graph/ui/tests/oven_run_fixture.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QComboBox>
#include <QPointer>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace large_previewer_dlg_test {

using oven_run_fixture::COvenRun;

class LargePreviewerDlgTest : public ::testing::Test
{
protected:
    // The test bodies build widgets, which Qt allows only once the application object exists.
    void SetUp() override { kalvix::ui::test::App(); }
};

TEST_F(LargePreviewerDlgTest, AnOvenOpensAtItsAspectAndTheCloseCallbackRunsOnce)
{
    COvenRun run{{{1000, "A", 1, 0, 0}, {2000, "B", 1, 0, 0}}};
    CLargePreviewerDlg dlg;
    dlg.SetProcessFile(run.run.GetProcessFile());
    dlg.ShowOvenPreview();
    dlg.SetInitialRect(0, 0, 780, 580, 1);
    int closed = 0;
    dlg.SetCloseCallback([&closed](CLargePreviewerDlg*) { ++closed; });
    dlg.EnsureInitialised();
    EXPECT_EQ(dlg.width(), 780);
    // The height asked for was 580. An oven is four sevenths as high as wide: 780 * 4 / 7 = 445.7,
    // cut to 445.
    EXPECT_EQ(dlg.height(), 445);
    ASSERT_NE(dlg.GetOvenPreview(), nullptr);
    EXPECT_EQ(dlg.GetOvenPreview()->GetZoneLabels().size(), 2u);
    // Both ways of closing are used one after the other; the second must not run the callback
    // again.
    dlg.OnOK();
    dlg.OnCancel();
    EXPECT_EQ(closed, 1);
}

// F1 opens the enlarged view's help.
TEST_F(LargePreviewerDlgTest, F1OpensItsHelp)
{
    CFakeAppServices services;
    COvenRun run{{{1000, "A", 1, 0, 0}}};
    CLargePreviewerDlg dlg;
    dlg.SetProcessFile(run.run.GetProcessFile());
    dlg.ShowOvenPreview();
    dlg.EnsureInitialised();
    // The shortcut is found by its key and its signal emitted directly, so the test needs neither
    // focus nor a visible window. If no shortcut matched, the topic list would stay empty and the
    // comparison below would fail.
    for (QShortcut* key : dlg.findChildren<QShortcut*>())
        if (key->key() == QKeySequence(QKeySequence::HelpContents))
            emit key->activated();
    EXPECT_EQ(services.helpTopics, std::vector<UINT>{CLargePreviewerDlg::kTemplateId});
}

// The enlarged view opens over the middle of the window it enlarges from,
// at the size it was given.
TEST_F(LargePreviewerDlgTest, ItOpensCentredOverItsOwnersWindow)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    // The offset from the screen's corner keeps the window's centre apart from a plain default
    // position.
    window.setGeometry(screen.left() + 60, screen.top() + 40, 600, 500);
    QWidget page(&window);
    page.setGeometry(0, 0, 300, 200);
    // The parent is the page, which fills only a corner of the window. Centring on the page would
    // aim at about (150, 100) inside the window, centring on the window at about (300, 250).
    CLargePreviewerDlg dlg(&page);
    dlg.ShowTolerancePreview();
    dlg.SetInitialRect(0, 0, 400, 300, 1);
    dlg.EnsureInitialised();
    EXPECT_EQ(dlg.size(), QSize(400, 300));
    EXPECT_EQ(QRect(dlg.pos(), dlg.size()).center(), window.geometry().center());
}

TEST_F(LargePreviewerDlgTest, DraggingTheTopEdgeKeepsTheBottomAndOtherContentSizesFreely)
{
    COvenRun run{{{1000, "A", 1, 0, 0}}};
    CLargePreviewerDlg dlg;
    dlg.SetProcessFile(run.run.GetProcessFile());
    dlg.ShowOvenPreview();
    CRect rect(100, 100, 450, 500);
    // The rectangle is corrected in place. It is 450 - 100 = 350 wide, so the height must be 350 *
    // 4 / 7 = 200. With the top edge dragged the bottom stays at 500 and the top moves to 300.
    dlg.KeepOvenAspect(CLargePreviewerDlg::kEdgeTop, rect);
    EXPECT_EQ(rect.bottom, 500);
    EXPECT_EQ(rect.top, 300);
    CRect free(100, 100, 450, 500);
    CLargePreviewerDlg tolerance;
    tolerance.ShowTolerancePreview();
    // The same rectangle with tolerance content is left as it is; the oven rule would have moved
    // the bottom to 300.
    tolerance.KeepOvenAspect(CLargePreviewerDlg::kEdgeBottom, free);
    EXPECT_EQ(free.bottom, 500);
}

TEST_F(LargePreviewerDlgTest, ResizingAnOvenKeepsItsAspectLiveAndNothingGoesBelowTheMinimumWidth)
{
    COvenRun run{{{1000, "A", 1, 0, 0}}};
    CLargePreviewerDlg dlg;
    dlg.SetProcessFile(run.run.GetProcessFile());
    dlg.ShowOvenPreview();
    dlg.SetInitialRect(50, 60, 830, 640, 1);
    dlg.EnsureInitialised();
    dlg.show();
    // More than 66 means that the widths of the controls count as well, not just the fixed margin.
    ASSERT_GT(dlg.GetMinimumWidth(), 66);
    // The right edge dragged: the bottom follows the width.
    dlg.setGeometry(50, 60, 875, 100);
    // The height of 100 asked for is overruled by the new width: 875 * 4 / 7 = 500.
    EXPECT_EQ(dlg.width(), 875);
    EXPECT_EQ(dlg.height(), 500);
    EXPECT_EQ(dlg.geometry().top(), 60);
    // The top edge dragged down: the bottom stays.
    const int bottom = dlg.geometry().bottom();
    // QRect's bottom is top + height - 1, hence the + 1. The bottom was 60 + 500 - 1 = 559, so 400
    // is asked for, which is also 700 * 4 / 7. The aspect and the fixed bottom therefore agree.
    dlg.setGeometry(50, 160, 700, bottom - 160 + 1);
    EXPECT_EQ(dlg.geometry().bottom(), bottom);
    EXPECT_EQ(dlg.height(), 400);
    // Too narrow: widened to the minimum.
    dlg.setGeometry(50, 60, 20, 20);
    EXPECT_EQ(dlg.width(), dlg.GetMinimumWidth());
    dlg.hide();

    // Other content sizes freely, above the minimum.
    CLargePreviewerDlg tolerance;
    tolerance.ShowTolerancePreview();
    tolerance.SetInitialRect(0, 0, 600, 500, 1);
    tolerance.EnsureInitialised();
    tolerance.show();
    tolerance.setGeometry(0, 0, 640, 200);
    // As an oven, a width of 640 would have forced a height of 365.
    EXPECT_EQ(tolerance.height(), 200);
    tolerance.hide();
}

TEST_F(LargePreviewerDlgTest, TheEnlargedEditorCopiesTheSourceAndReportsThroughItsHandlers)
{
    COvenRun run{{{1000, "A", 1, 150, 140}, {2000, "B", 1, 220, 200}}};
    CGraph page;
    page.resize(300, 150);
    CGOvenEditor source(run.run.GetProcessFile());
    std::vector<SZoneBoundaryMovedEvent> moved;
    source.SetBoundaryMovedHandler([&moved](const SZoneBoundaryMovedEvent& e) { moved.push_back(e); });
    source.SetShowLimits(1);
    source.SetZoneLineColour(RGB(10, 20, 30));
    page.AttachPlugin(&source);
    // These flags are set after the editor is attached, the colour and limits before. The copy
    // must carry both.
    source.SetZoneFlags(1, 0x03);
    CLargePreviewerDlg dlg;
    dlg.SetProcessFile(run.run.GetProcessFile());
    dlg.ShowOvenEditor(&source, nullptr);
    dlg.SetInitialRect(0, 0, 700, 500, 1);
    dlg.EnsureInitialised();
    CGOvenEditor* copy = dlg.GetOvenEditor();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetZoneLineColour(), RGB(10, 20, 30));
    EXPECT_EQ(copy->GetShowLimits(), 1);
    EXPECT_EQ(copy->GetUpperLimits(), source.GetUpperLimits());
    EXPECT_EQ(copy->GetZoneFlags(1), 0x03);
    // The copy holds the source's handler, so a boundary moved in the enlarged view reaches the
    // opener's own callback, and whatever that captures must outlive the dialog.
    ASSERT_TRUE(copy->GetBoundaryMovedHandler());
    // Calling the handler directly takes the place of dragging a boundary with the mouse.
    copy->GetBoundaryMovedHandler()({.zoneIndex = 2, .boundary = 3500});
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].zoneIndex, 2);
    // Locals are destroyed in reverse order, so the source goes before the page. It is detached
    // while both still exist.
    page.DetachPlugin(&source);
}

// Under a comma-decimal desktop every chart of the enlarged view writes its
// own numbers with the comma; under a point-decimal one with the point.
TEST_F(LargePreviewerDlgTest, EveryChartWritesItsNumbersWithTheUsersDecimalSeparator)
{
    COvenRun run{{{1000, "A", 1, 150, 140}, {2000, "B", 1, 220, 200}}};
    auto curve = tolerance_curve_fixture::MakeSampleCurve();
    CGraph page;
    CGOvenEditor source(run.run.GetProcessFile());
    page.AttachPlugin(&source);
    // The three kinds of chart go through the same steps below; the number also appears in the
    // trace of a failure.
    enum { kPreview, kEditor, kTolerance };
    for (const char separator : {',', '.'}) {
        CGlobalOptions options(kFamilyOven);
        CUnitsFormatter formatter;
        formatter.LoadLocaleSettings(separator == ',' ? CLocaleSettings::Germany() : CLocaleSettings::UnitedKingdom());
        // Declared after the options and the formatter it points to, so it is destroyed before
        // them.
        CFakeAppServices services;
        services.options = &options;
        services.unitsFormatter = &formatter;
        source.SetUnitsFormatter(&formatter);
        for (const int kind : {kPreview, kEditor, kTolerance}) {
            SCOPED_TRACE(testing::Message() << separator << " " << kind);
            CLargePreviewerDlg dlg;
            dlg.SetProcessFile(run.run.GetProcessFile());
            dlg.SetToleranceCurve(curve.get());
            if (kind == kPreview)
                dlg.ShowOvenPreview();
            else if (kind == kEditor)
                dlg.ShowOvenEditor(&source, nullptr);
            else
                dlg.ShowTolerancePreview();
            dlg.SetInitialRect(0, 0, 700, 500, 1);
            dlg.EnsureInitialised();
            // The two previews are charts themselves. The editor is a plugin, so its chart is the
            // graph it is attached to.
            CGraph* chart = kind == kPreview  ? dlg.GetOvenPreview()
                            : kind == kEditor ? dlg.GetOvenEditor()->GetAttachedGraph()
                                              : dlg.GetTolerancePreview();
            ASSERT_NE(chart, nullptr);
            const std::string left = chart->GetAxis(atLeft).FormatValue(23.5);
            // Three characters reach just past the separator, as in "23," from 23.5. What follows
            // depends on the number format and is not compared.
            EXPECT_EQ(left.substr(0, 3), std::string("23") + separator) << left;
        }
    }
    page.DetachPlugin(&source);
}

TEST_F(LargePreviewerDlgTest, TheTolerancePreviewShowsTheCurveWithAllBands)
{
    auto curve = tolerance_curve_fixture::MakeSampleCurve();
    CLargePreviewerDlg dlg;
    dlg.SetToleranceCurve(curve.get());
    dlg.ShowTolerancePreview();
    dlg.EnsureInitialised();
    ASSERT_NE(dlg.GetTolerancePreview(), nullptr);
    // The preview refers to the caller's curve and not to a copy, so the curve must outlive the
    // dialog; here it is declared first.
    EXPECT_EQ(dlg.GetTolerancePreview()->GetToleranceCurve(), curve.get());
    EXPECT_EQ(dlg.GetTolerancePreview()->GetSeriesCount(), 5);
}

TEST_F(LargePreviewerDlgTest, OnlyAReflowProductOfTypeOneIsCutToThreeProbes)
{
    CProduct product;
    for (int i = 0; i < 5; ++i)
        product.AddProbeMapEntry(CProbeMapEntry());
    struct Case
    {
        int family;
        int type;
        int shown;
    };
    // Both conditions are needed for the cut: the reflow family with type 0 or 2 keeps five
    // probes, and so does type 1 in another family.
    for (const Case& c : std::vector<Case>{{kFamilyReflow, 1, 3}, {kFamilyReflow, 0, 5}, {kFamilyReflow, 2, 5},
                                          {kFamilyFurnace, 1, 5}, {kFamilySolar, 1, 5}}) {
        product.SetProductType(c.type);
        EXPECT_EQ(CLargePreviewerDlg::ShownProbeCount(&product, c.family), c.shown) << c.family << " " << c.type;
    }
    // No product counts as no probes.
    EXPECT_EQ(CLargePreviewerDlg::ShownProbeCount(nullptr, kFamilyReflow), 0);
    CProduct two;
    two.AddProbeMapEntry(CProbeMapEntry());
    two.AddProbeMapEntry(CProbeMapEntry());
    two.SetProductType(1);
    // The cut is an upper bound, so a product with two probes still shows two.
    EXPECT_EQ(CLargePreviewerDlg::ShownProbeCount(&two, kFamilyReflow), 2);
}

TEST_F(LargePreviewerDlgTest, HighlightsNameTwoDifferentProbesInRedAndLightBlue)
{
    CLargePreviewerDlg dlg;
    int probe = 0;
    COLORREF colour = 0;
    // With no probe set there is no highlight, and the call returns false.
    EXPECT_FALSE(dlg.GetHighlight(0, probe, colour));
    // The fields are read at each call, so a change takes effect without building the dialog
    // again.
    dlg.m_highlightProbe1 = 2;
    ASSERT_TRUE(dlg.GetHighlight(0, probe, colour));
    EXPECT_EQ(probe, 2);
    EXPECT_EQ(colour, RGB(255, 0, 0));
    EXPECT_FALSE(dlg.GetHighlight(1, probe, colour));
    dlg.m_highlightProbe2 = 4;
    ASSERT_TRUE(dlg.GetHighlight(1, probe, colour));
    EXPECT_EQ(probe, 4);
    EXPECT_EQ(colour, RGB(100, 100, 255));
    // Two highlights on the same probe cancel each other: neither index reports one any more, not
    // even the first.
    dlg.m_highlightProbe2 = 2;
    EXPECT_FALSE(dlg.GetHighlight(0, probe, colour));
    EXPECT_FALSE(dlg.GetHighlight(1, probe, colour));
}

TEST_F(LargePreviewerDlgTest, OnlyAFurnaceSurveyRunInTheFurnaceFamilyFillsUnsetHighlights)
{
    CVekfile other;
    // -1 marks a probe as unset. Both are passed by reference and come back unchanged when there
    // is nothing to find.
    int first = -1, second = -1;
    CLargePreviewerDlg::FindHighlightProbes(&other, kFamilyFurnace, first, second);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(second, -1);
    CLargePreviewerDlg::FindHighlightProbes(nullptr, kFamilyFurnace, first, second);
    EXPECT_EQ(first, -1);

    // Probes set by the opener are kept, also for a survey run.
    CVekfile survey;
    // Run type 1 makes this a survey run; the run above was left at its default type.
    survey.SetRunType(1);
    first = 3;
    second = -1;
    CLargePreviewerDlg::FindHighlightProbes(&survey, kFamilyFurnace, first, second);
    EXPECT_EQ(first, 3);
    // One probe set by the opener is enough to keep the search from filling the other.
    EXPECT_EQ(second, -1);
    // Another family leaves a survey run's probes alone.
    first = second = -1;
    CLargePreviewerDlg::FindHighlightProbes(&survey, kFamilyReflow, first, second);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(second, -1);
}

TEST_F(LargePreviewerDlgTest, TheMinimumWidthHoldsTheButtonRowAndItsControls)
{
    CLargePreviewerDlg dlg;
    dlg.ShowTolerancePreview();
    dlg.EnsureInitialised();
    int controls = 0;
    // The controls of the button row that count towards the minimum width. Two of them are hidden
    // with this content but still take part in the sum.
    for (int id : {IDOK, 2087, 4728, 1773}) {
        QWidget* control = dlg.GetDlgItem(id);
        ASSERT_NE(control, nullptr) << id;
        controls += control->sizeHint().width();
    }
    // The sum of the preferred widths plus two fixed amounts, 20 and 66. A control added to the
    // row has to be added to the list above too.
    EXPECT_EQ(dlg.GetMinimumWidth(), controls + 20 + 66);
    EXPECT_TRUE(dlg.GetDlgItem(4728)->isHidden());
    EXPECT_TRUE(dlg.GetDlgItem(1773)->isHidden());
    dlg.m_enforceMinimumWidth = 0;
    // With the rule switched off the minimum is 0, which sets no limit.
    EXPECT_EQ(dlg.GetMinimumWidth(), 0);
}

TEST_F(LargePreviewerDlgTest, BitmapButtonsCarryTheirCommandsAndTheBoardTurnHasItsTooltip)
{
    // The texts are supplied by the test, so the comparisons below do not depend on the installed
    // string table.
    CScopedStringTable texts({{1112, "Turn the board 90%s"}, {2077, "Probe positions"}});
    CLargePreviewerDlg dlg;
    dlg.ShowTolerancePreview();
    dlg.EnsureInitialised();
    // The loop runs over the dialog's own table, so a button added there is checked without
    // changing the test.
    for (const CLargePreviewerDlg::SBitmapButton& entry : CLargePreviewerDlg::kBitmapButtons) {
        auto* button = dlg.GetDlgItemAs<CEnhancedButton>(entry.id);
        ASSERT_NE(button, nullptr) << entry.id;
        EXPECT_EQ(reinterpret_cast<intptr_t>(button->GetUserData()), entry.command) << entry.id;
    }
    auto* slider = dlg.GetDlgItemAs<QSlider>(CLargePreviewerDlg::kSliderId);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 0);
    ASSERT_NE(dlg.GetDlgItemAs<CEnhancedButton>(CLargePreviewerDlg::kRotateBoardId), nullptr);
    // Outside a PCB picture the board turn is hidden.
    EXPECT_TRUE(dlg.GetDlgItem(CLargePreviewerDlg::kRotateBoardId)->isHidden());
    // rfind from position 0 tests for a prefix. The %s at the end of the text is filled in by the
    // dialog, so only the part before it is compared.
    EXPECT_EQ(std::string(dlg.GetToolTipText(CLargePreviewerDlg::kRotateBoardId)).rfind("Turn the board 90", 0), 0u);
    EXPECT_EQ(std::string(dlg.GetToolTipText(1972)), "Probe positions");
    EXPECT_TRUE(dlg.GetToolTipText(IDOK).IsEmpty());
}

namespace {

// Kept outside the content, so that a test can still read it after the dialog has destroyed the
// content. It has to outlive every content that refers to it.
struct SContentLog
{
    int made = 0;
    int turns = 0;
    int resized = 0;
    int destroyed = 0;
    std::map<int, int> switches;   // a board's switches by check box
    int viewSetting = 0;
    int resets = 0;
    // -1 means the content was never told, which differs from being told 0.
    int alternateView = -1;
    int stored = 0;
    int rebuilt = 0;
};

class CFakeContent : public ILargePreviewContent
{
public:
    explicit CFakeContent(SContentLog& log) : m_log(log), m_widget(new QWidget) { ++m_log.made; }
    ~CFakeContent() override
    {
        ++m_log.destroyed;
        // The window may already have been deleted by its Qt parent. QPointer is null in that
        // case, and deleting null does nothing, so the window is not deleted twice.
        delete m_widget.data();
    }
    QWidget* GetWidget() override { return m_widget; }
    void RotateBoard() override { ++m_log.turns; }
    void Resized() override { ++m_log.resized; }
    int GetBoardSwitch(int id) const override
    {
        const auto found = m_log.switches.find(id);
        // -1 stands for a switch the board does not have, as opposed to 0 for one that is off.
        return found == m_log.switches.end() ? -1 : found->second;
    }
    void SetBoardSwitch(int id, int on) override { m_log.switches[id] = on; }
    int GetViewSetting() const override { return m_log.viewSetting; }
    void SetViewSetting(int on) override { m_log.viewSetting = on; }
    void ResetView() override { ++m_log.resets; }
    void SetAlternateView(int on) override { m_log.alternateView = on; }
    void StoreView(CProduct*) override { ++m_log.stored; }
    void Rebuild(CProduct*) override { ++m_log.rebuilt; }

private:
    SContentLog& m_log;
    QPointer<QWidget> m_widget;
};

// The program's way to a picture content: the factory registered for the
// three picture kinds and, unless the test has its own, the options the
// dialog asks for. The registration goes with the object.
class CScopedContentFactory
{
public:
    explicit CScopedContentFactory(const LargePreviewContentFactory& factory, bool withOptions = true)
        : m_options(kFamilyOven)
    {
        // A test that installs its own services passes false, and then no second fake is built
        // over them.
        if (withOptions)
            m_services.emplace().options = &m_options;
        for (CLargePreviewerDlg::EContent kind : kPictureKinds)
            CLargePreviewerDlg::RegisterContentFactory(kind, factory);
    }
    ~CScopedContentFactory()
    {
        // An empty factory removes the registration. Without this the next test would find a
        // factory that refers to a log already gone.
        for (CLargePreviewerDlg::EContent kind : kPictureKinds)
            CLargePreviewerDlg::RegisterContentFactory(kind, {});
    }
    // A copy would remove the registration when destroyed, while the original still counts on it.
    CScopedContentFactory(const CScopedContentFactory&) = delete;
    CScopedContentFactory& operator=(const CScopedContentFactory&) = delete;

private:
    static constexpr CLargePreviewerDlg::EContent kPictureKinds[] = {
        CLargePreviewerDlg::kProbeMap, CLargePreviewerDlg::kPcbWindow, CLargePreviewerDlg::k3DProbeWindow};
    // Declared before the services, which point to it, so it is destroyed after them.
    CGlobalOptions m_options;
    std::optional<CFakeAppServices> m_services;
};

} // namespace

TEST_F(LargePreviewerDlgTest, PictureContentsComeFromTheFactoryAndSizeFreely)
{
    CScopedStringTable texts({{669, "Probe positions"}, {670, "Board"}});
    struct Case
    {
        int kind;
        int interactive;
        const char* caption;
        int top;
    };
    for (const Case& c : std::vector<Case>{{CLargePreviewerDlg::kProbeMap, 0, "Probe positions", 10},
                                           {CLargePreviewerDlg::kPcbWindow, 1, "Board", 50},
                                           {CLargePreviewerDlg::kPcbWindow, 0, "Board", 50},
                                           {CLargePreviewerDlg::k3DProbeWindow, 0, "Probe positions", 10}}) {
        // The log sits outside the inner block so that the destruction of the content can be
        // counted once the dialog is gone.
        SContentLog log;
        {
            CLargePreviewerDlg dlg;
            if (c.kind == CLargePreviewerDlg::kProbeMap)
                dlg.ShowProbeMapEditor(c.interactive, 4);
            else if (c.kind == CLargePreviewerDlg::kPcbWindow)
                dlg.ShowPcbWindow(c.interactive, nullptr);
            else
                dlg.Show3DProbeWindow(c.interactive, nullptr);
            // The factory may be registered after the Show call, because the content is not made
            // before EnsureInitialised.
            const CScopedContentFactory content([&log](CLargePreviewerDlg&) { return std::make_unique<CFakeContent>(log); });
            dlg.SetInitialRect(0, 0, 780, 580, 1);
            dlg.EnsureInitialised();
            EXPECT_EQ(log.made, 1);
            EXPECT_EQ(dlg.IsInteractive(), c.interactive);
            // The full 580 is kept, where an oven of this width would be cut to 445.
            EXPECT_EQ(dlg.height(), 580) << c.kind;
            EXPECT_EQ(dlg.windowTitle().toStdString(), c.caption);
            QWidget* window = dlg.GetDlgItem(CLargePreviewerDlg::kContentId);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window, dlg.GetContentWindow());
            EXPECT_EQ(window->geometry().top(), c.top) << c.kind;
            EXPECT_EQ(window->geometry().left(), 10);
            // The board turn belongs to an interactive board only.
            EXPECT_EQ(dlg.GetDlgItem(CLargePreviewerDlg::kRotateBoardId)->isHidden(),
                      !(c.kind == CLargePreviewerDlg::kPcbWindow && c.interactive));
            // The call turns a board even when it is not interactive and its button is hidden. The
            // other pictures ignore it.
            dlg.RotateBoard();
            EXPECT_EQ(log.turns, c.kind == CLargePreviewerDlg::kPcbWindow ? 1 : 0);
            dlg.show();
            // Showing the dialog may already have sized the content, so the count is compared with
            // its value just before the resize.
            const int resized = log.resized;
            dlg.resize(700, 300);
            EXPECT_GT(log.resized, resized);
            EXPECT_EQ(dlg.height(), 300) << c.kind;
            dlg.hide();
            // Hiding keeps the content; it is destroyed with the dialog.
            EXPECT_EQ(log.destroyed, 0);
        }
        EXPECT_EQ(log.destroyed, 1);
    }
}

TEST_F(LargePreviewerDlgTest, TheBoardCheckBoxesShowTheContentsSwitchesAndDriveThem)
{
    for (int interactive : {1, 0}) {
        SContentLog log;
        // On and off are mixed, so boxes that all started alike would be noticed.
        log.switches = {{2676, 0}, {2677, 1}, {2678, 1}, {2679, 1}, {2680, 0}, {2682, 1}};
        log.viewSetting = interactive;
        CLargePreviewerDlg dlg;
        dlg.ShowPcbWindow(interactive, nullptr);
        const CScopedContentFactory content([&log](CLargePreviewerDlg&) { return std::make_unique<CFakeContent>(log); });
        dlg.EnsureInitialised();
        for (int id : CLargePreviewerDlg::kBoardSwitchIds) {
            auto* box = dlg.GetDlgItemAs<QCheckBox>(id);
            ASSERT_NE(box, nullptr) << id;
            EXPECT_FALSE(box->isHidden()) << id;
            EXPECT_EQ(box->isChecked(), log.switches[id] == 1) << id;
        }
        // An interactive board turns and has its view setting; another one
        // only goes back to the centred view.
        EXPECT_EQ(dlg.GetDlgItem(CLargePreviewerDlg::kRotateBoardId)->isHidden(), !interactive);
        EXPECT_EQ(dlg.GetDlgItem(CLargePreviewerDlg::kViewSettingId)->isHidden(), !interactive);
        EXPECT_EQ(dlg.GetDlgItem(CLargePreviewerDlg::kResetViewId)->isHidden(), interactive != 0);

        // click() toggles the box and runs its handler as a user would: 2679 goes from 1 to 0, and
        // 2676 below from 0 to 1.
        dlg.GetDlgItemAs<QCheckBox>(2679)->click();
        EXPECT_EQ(log.switches[2679], 0);
        dlg.GetDlgItemAs<QCheckBox>(2676)->click();
        EXPECT_EQ(log.switches[2676], 1);
        // click() also works on a hidden button, so the reset is counted in both passes, though an
        // interactive board does not show it.
        dlg.GetDlgItemAs<QPushButton>(CLargePreviewerDlg::kResetViewId)->click();
        EXPECT_EQ(log.resets, 1);
        // The view setting is the box unchecked, and only while interactive.
        auto* view = dlg.GetDlgItemAs<QCheckBox>(CLargePreviewerDlg::kViewSettingId);
        view->setChecked(true);
        // setChecked does not emit clicked, so the handler is called by hand.
        dlg.OnViewSetting();
        EXPECT_EQ(log.viewSetting, 0);
        view->setChecked(false);
        dlg.OnViewSetting();
        // Unchecked means 1 for an interactive board. Otherwise the handler changes nothing and
        // the 0 from the start remains.
        EXPECT_EQ(log.viewSetting, interactive ? 1 : 0);
    }
}

TEST_F(LargePreviewerDlgTest, ARegisteredFactoryServesDialogsWithoutTheirOwnAndNothingComesWithoutTheOptions)
{
    SContentLog log;
    // Registered on the class before any dialog exists; the dialogs below are given no factory of
    // their own.
    CLargePreviewerDlg::RegisterContentFactory(CLargePreviewerDlg::kProbeMap, [&log](CLargePreviewerDlg&) {
        return std::make_unique<CFakeContent>(log);
    });
    {
        // Without the program's options no content is made.
        CLargePreviewerDlg dlg;
        dlg.ShowProbeMapEditor(0, 0);
        dlg.EnsureInitialised();
        // The factory was there but was not called, as no options could be reached.
        EXPECT_EQ(log.made, 0);
    }
    {
        CGlobalOptions options(kFamilyOven);
        CFakeAppServices services;
        services.options = &options;
        CLargePreviewerDlg dlg;
        dlg.ShowProbeMapEditor(0, 0);
        dlg.EnsureInitialised();
        EXPECT_EQ(log.made, 1);
        EXPECT_NE(dlg.GetContentWindow(), nullptr);
        // A board has no factory registered: nothing is shown.
        CLargePreviewerDlg board;
        board.ShowPcbWindow(1, nullptr);
        board.EnsureInitialised();
        // The registration is kept for each kind separately, so the probe map's factory does not
        // serve the board.
        EXPECT_EQ(board.GetContentWindow(), nullptr);
    }
    // The lambda refers to the local log, so the registration must go before the test ends.
    CLargePreviewerDlg::RegisterContentFactory(CLargePreviewerDlg::kProbeMap, {});
    EXPECT_FALSE(CLargePreviewerDlg::HasContentFactory(CLargePreviewerDlg::kProbeMap));
}

TEST_F(LargePreviewerDlgTest, ProbeMapOptionsFollowTheFamilyUnlessForced)
{
    struct Case
    {
        int family;
        int force1;
        int force2;
        int option1;
        int option2;
    };
    // The oven family turns both options on. In the other families tested each option follows its
    // own force flag: solar with the first flag gives 1 and 0, reflow with the second gives 0 and
    // 1.
    for (const Case& c : std::vector<Case>{{kFamilyOven, 0, 0, 1, 1},
                                           {kFamilyReflow, 0, 0, 0, 0},
                                           {kFamilySolar, 1, 0, 1, 0},
                                           {kFamilyReflow, 0, 1, 0, 1}}) {
        CGlobalOptions options(c.family);
        CFakeAppServices services;
        services.options = &options;
        CLargePreviewerDlg dlg;
        dlg.m_forceProbeMapOption1 = c.force1;
        dlg.m_forceProbeMapOption2 = c.force2;
        dlg.ShowProbeMapEditor(1, 3);
        EXPECT_EQ(dlg.GetProbeMapDisplayOption(0), c.option1) << c.family;
        EXPECT_EQ(dlg.GetProbeMapDisplayOption(1), c.option2) << c.family;
        EXPECT_EQ(dlg.GetProbeMapOption(), 3);
    }
}

TEST_F(LargePreviewerDlgTest, ThePictureChoiceBelongsToAFurnaceSurveyAndTheShownKindChangesNothing)
{
    CScopedStringTable texts({{1884, "Tray"}, {1885, "Basket"}, {1886, "Rack"}});
    CProduct product;
    // The shelf shape and the object kind start with different values, so a mix-up between them
    // would show.
    product.SetShelfShape(1);
    product.Set3DObjectKind(3);
    CVekfile survey;
    survey.SetRunType(1);
    {
        // Another family: no choice.
        CGlobalOptions options(kFamilyOven);
        CFakeAppServices services;
        services.options = &options;
        CLargePreviewerDlg dlg;
        dlg.SetProduct(&product);
        dlg.m_runFile = &survey;
        dlg.EnsureInitialised();
        // No factory is registered at this point, so the choice is filled by hand to prove that it
        // stays hidden.
        dlg.FillPictureChoice(&product);
        EXPECT_TRUE(dlg.GetDlgItem(CLargePreviewerDlg::kPictureChoiceId)->isHidden());
    }
    CGlobalOptions options(kFamilyFurnace);
    CFakeAppServices services;
    services.options = &options;
    SContentLog log;
    CLargePreviewerDlg dlg;
    dlg.SetProduct(&product);
    dlg.m_runFile = &survey;
    dlg.Show3DProbeWindow(1, nullptr);
    // The factory fills the choice while EnsureInitialised is making the content. It passes false
    // because the test already has services with the furnace options.
    const CScopedContentFactory content(
        [&log](CLargePreviewerDlg& d) {
            d.FillPictureChoice(d.GetProduct());
            return std::make_unique<CFakeContent>(log);
        },
        false);
    dlg.EnsureInitialised();
    auto* choice = dlg.GetDlgItemAs<QComboBox>(CLargePreviewerDlg::kPictureChoiceId);
    ASSERT_NE(choice, nullptr);
    EXPECT_FALSE(choice->isHidden());
    EXPECT_FALSE(dlg.GetDlgItem(CLargePreviewerDlg::kPictureLabelId)->isHidden());
    ASSERT_EQ(choice->count(), 3);
    EXPECT_EQ(choice->itemText(2).toStdString(), "Rack");
    // The entry selected at first is the one whose data matches the product's shelf shape, 1.
    EXPECT_EQ(choice->currentData().toInt(), 1);
    // The choice still names the shape being shown, so the picture is neither stored nor rebuilt.
    dlg.OnPictureChoice();
    EXPECT_EQ(log.stored, 0);
    EXPECT_EQ(log.rebuilt, 0);
    // Setting the index does not replace the handler call that follows. The third entry carries
    // the value 2, which becomes the shelf shape, and the view is stored and the picture rebuilt
    // once.
    choice->setCurrentIndex(2);
    dlg.OnPictureChoice();
    EXPECT_EQ(product.GetShelfShape(), 2);
    // The furnace load's shelf shape: the carrier stays.
    EXPECT_EQ(product.Get3DObjectKind(), 3);
    EXPECT_EQ(log.stored, 1);
    EXPECT_EQ(log.rebuilt, 1);
    // The combo sits left of OK.
    EXPECT_LT(choice->geometry().right(), dlg.GetDlgItem(IDOK)->geometry().left());

    // The alternate view reaches the picture and is kept with the product.
    dlg.SetAlternateViewCheck(1);
    EXPECT_FALSE(dlg.GetDlgItem(CLargePreviewerDlg::kAlternateViewId)->isHidden());
    // The handler takes its value from the check box set above and passes it to both the content
    // and the product.
    dlg.OnAlternateView();
    EXPECT_EQ(log.alternateView, 1);
    EXPECT_EQ(product.Get3DAlternateView(), 1);
    // Once the alternate view is not allowed, setting the check hides the box.
    dlg.m_allowAlternateView = 0;
    dlg.SetAlternateViewCheck(0);
    EXPECT_TRUE(dlg.GetDlgItem(CLargePreviewerDlg::kAlternateViewId)->isHidden());
}

TEST_F(LargePreviewerDlgTest, TheProbeMapCaptionNamesTheProductPicture)
{
    CScopedStringTable texts({{669, "Probe Positions"}});
    CGlobalOptions options(kFamilyOven);
    CFakeAppServices services;
    services.options = &options;
    CProduct product;
    // The path is set from the start, so the first opening shows that a path alone does not change
    // the caption.
    product.SetPictureSourcePath("/data/pictures/board.bmp");
    SContentLog log;
    // A new dialog is opened for each caption, since the title is made up during initialisation
    // from the product as it is then.
    auto open = [&](int append) {
        CLargePreviewerDlg dlg;
        dlg.SetProduct(&product);
        dlg.m_appendPictureName = append;
        dlg.ShowProbeMapEditor(0, 0);
        const CScopedContentFactory content([&log](CLargePreviewerDlg&) { return std::make_unique<CFakeContent>(log); });
        dlg.EnsureInitialised();
        return dlg.windowTitle().toStdString();
    };
    // Without a picture the name is not shown.
    EXPECT_EQ(open(1), "Probe Positions");
    // Having an image at all is what counts here; the block is allocated without being filled with
    // a picture.
    product.SetImage(DibAlloc(64));
    EXPECT_EQ(open(1), "Probe Positions: /data/pictures/board.bmp");
    // With the image still present, the flag alone keeps the path out of the caption.
    EXPECT_EQ(open(0), "Probe Positions");
}

} // namespace large_previewer_dlg_test

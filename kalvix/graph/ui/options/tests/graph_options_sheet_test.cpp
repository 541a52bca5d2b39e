// The graph options sheet and its profile page, offscreen: a fixture of
// global options over a temporary options file, the sheet run modally with
// a body working the page before OK or Cancel.
#include "grid/tests/grid_typing.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/color_bank_ctrl.h"
#include "kalvix/controls/ui/buttons/color_button.h"
#include "kalvix/controls/ui/resizing_property_sheet.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/graph/ui/options/graph_options_3d.h"
#include "kalvix/graph/ui/options/graph_options_axes.h"
#include "kalvix/graph/ui/options/graph_options_dlg.h"
#include "kalvix/graph/ui/options/graph_options_profile.h"
#include "kalvix/graph/ui/options/graph_options_tolerance.h"
#include "kalvix/options/global_options.h"
#include "grid/grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QFile>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include "kalvix/controls/ui/grids/grid_text_measure.h"

#include <QShortcut>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

class GraphOptionsSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        MakeOptions(kFamilyReflow);
        CUnitsExchange::SetFormatter(&formatter);
    }
    void TearDown() override { CUnitsExchange::SetFormatter(nullptr); }
    void MakeOptions(int family)
    {
        options = std::make_unique<CGlobalOptions>(family);
        options->SetIniFile(iniPath.toStdString().c_str());
        ASSERT_EQ(options->Save(), 1);
        services.options = options.get();
        services.unitsFormatter = &formatter;
    }
    QByteArray IniBytes() const
    {
        QFile file(iniPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    CGraphOptions& Graph() { return options->GetGraphOptions(); }
    CProbeColors& Colours() { return Graph().GetProbeColors(); }

    // Runs the sheet with the body working its active page (the profile
    // page, built), then OK or Cancel; how many times a sheet was shown.
    int Run(const std::function<int()>& modal, const std::function<void(CPropertySheet&, CGraphOptionsProfile&)>& body,
            bool ok)
    {
        int shown = 0;
        kalvix::ui::CScopedModalLoopHandler handler([&](QDialog& dialog) {
            ++shown;
            auto& sheet = dynamic_cast<CPropertySheet&>(dialog);
            lastPageCount = sheet.GetPageCount();
            lastApplyHidden = sheet.GetApplyButton() == nullptr || sheet.GetApplyButton()->isHidden();
            auto* page = dynamic_cast<CGraphOptionsProfile*>(sheet.GetActivePage());
            if (page != nullptr && body)
                body(sheet, *page);
            sheet.PressButton(ok ? PSBTN_OK : PSBTN_CANCEL);
            return sheet.GetEndCode();
        });
        lastResult = modal();
        return shown;
    }
    int RunSheet(const std::function<void(CPropertySheet&, CGraphOptionsProfile&)>& body, bool ok)
    {
        CGraphOptionsDlg dialog(options.get(), [this](int feature) { return hidden.count(feature) == 0; });
        dialog.RightAxisType = rightAxisType;
        return Run([&] { return dialog.DoModalAtFirstPage(nullptr); }, body, ok);
    }
    static QCheckBox* Check(CGraphOptionsProfile& page, int id) { return page.GetDlgItemAs<QCheckBox>(id); }

    QTemporaryDir folder;
    QString iniPath = folder.filePath(QStringLiteral("Vantrel.ini"));
    CUnitsFormatter formatter;
    CFakeAppServices services;
    std::unique_ptr<CGlobalOptions> options;
    std::set<int> hidden;
    int rightAxisType = 4;
    int lastResult = -1;
    int lastPageCount = 0;
    bool lastApplyHidden = false;
};

// Cancel keeps the options and the file's bytes whatever the page shows;
// OK writes the page and the right-axis type and saves them, and a fresh
// start reads the same back.
TEST_F(GraphOptionsSheetTest, CancelKeepsTheFileAndOkSavesWhatThePageShows)
{
    const QByteArray before = IniBytes();
    const int gridBefore = Graph().GridVisible;
    const auto edit = [](CPropertySheet&, CGraphOptionsProfile& page) {
        Check(page, IDC_GOP_GRID_LINES)->setChecked(!Check(page, IDC_GOP_GRID_LINES)->isChecked());
        CGXGrid* grid = page.GetProbeGrid();
        grid->SetColorCellColor(1, 1, RGB(250, 5, 5));
        grid->SetCellValue(1, 3, "3");
    };
    EXPECT_EQ(RunSheet(edit, false), 1);
    EXPECT_EQ(lastResult, IDCANCEL);
    EXPECT_TRUE(lastApplyHidden);
    EXPECT_EQ(Graph().GridVisible, gridBefore);
    EXPECT_EQ(IniBytes(), before);

    EXPECT_EQ(RunSheet(edit, true), 1);
    EXPECT_EQ(lastResult, IDOK);
    EXPECT_EQ(Graph().GridVisible, gridBefore ? 0 : 1);
    EXPECT_EQ(Graph().RightAxisSensorType, 4);
    const int red = Colours().FindNearestPaletteIndex(RGB(250, 5, 5));
    EXPECT_EQ(Colours().GetProbeSlot(0), red);
    EXPECT_EQ(Colours().m_displayProperties.GetLineThickness(0), 3);
    EXPECT_NE(IniBytes(), before);

    CGlobalOptions restarted(kFamilyReflow);
    restarted.SetIniFile(iniPath.toStdString().c_str());
    ASSERT_EQ(restarted.Load(), 1);
    EXPECT_EQ(restarted.GetGraphOptions().GridVisible, Graph().GridVisible);
    EXPECT_EQ(restarted.GetGraphOptions().GetProbeColors().GetProbeSlot(0), red);
    EXPECT_EQ(restarted.GetGraphOptions().GetProbeColors().m_displayProperties.GetLineThickness(0), 3);
    EXPECT_EQ(restarted.GetGraphOptions().RightAxisSensorType, 4);
}

// A line thickness still being typed when OK is pressed (the cell not left)
// is saved once its cell's range (1 to 5) takes it; one out of range is told
// with its cell's message, stays typed and keeps the sheet open.
TEST_F(GraphOptionsSheetTest, OkTakesTheThicknessStillBeingTypedWithinItsRange)
{
    CScopedStringTable texts{{{50302, "Please enter a number between %1 and %2."}}};
    std::vector<std::string> messages;
    kalvix::ui::CScopedMessageBoxHandler boxes([&messages](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    });
    struct Case
    {
        const char* typed;
        bool refused;
    };
    for (const Case& c : {Case{"4", false}, Case{"9", true}, Case{"0", true}}) {
        SCOPED_TRACE(c.typed);
        const int before = Colours().m_displayProperties.GetLineThickness(0);
        CString kept;
        int told = 0;
        bool open = false;
        RunSheet([&](CPropertySheet& sheet, CGraphOptionsProfile& page) {
            CGXGrid* grid = page.GetProbeGrid();
            grid_typing::TypeIntoCell(*grid, 1, 3, c.typed);
            messages.clear();
            sheet.PressButton(PSBTN_OK);
            open = sheet.GetEndCode() == 0;
            told = static_cast<int>(messages.size());
            if (told > 0) {
                EXPECT_NE(messages[0].find("between 1 and 5"), std::string::npos) << messages[0];
            }
            if (CGXControl* control = grid->GetCurrentCellControl())
                control->GetCurrentText(kept);
            if (open)
                sheet.PressButton(PSBTN_CANCEL);
        }, true);
        EXPECT_EQ(open, c.refused);
        EXPECT_EQ(told, c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(std::string(kept.GetString()), c.typed) << "the typed text stays in its cell";
            EXPECT_EQ(Colours().m_displayProperties.GetLineThickness(0), before);
        } else {
            EXPECT_EQ(Colours().m_displayProperties.GetLineThickness(0), 4);
        }
    }
}

// Without options or without the feature settings nothing is shown and
// the answer is Cancel; the trend charts' options save only after OK.
TEST_F(GraphOptionsSheetTest, MissingSettingsShowNothingAndTheTrendOptionsSaveOnOk)
{
    CGraphOptionsDlg noFeatures(options.get());
    EXPECT_EQ(Run([&] { return noFeatures.DoModalAtFirstPage(nullptr); }, {}, true), 0);
    EXPECT_EQ(lastResult, IDCANCEL);
    services.options = nullptr;
    CGraphOptionsDlg noOptions(nullptr, [](int) { return true; });
    EXPECT_EQ(Run([&] { return noOptions.DoModal(nullptr, 1, nullptr, 0, 0); }, {}, true), 0);
    EXPECT_EQ(lastResult, IDCANCEL);
    services.options = options.get();

    const QByteArray before = IniBytes();
    CGraphOptionsSPCDlg trend;
    const auto edit = [](CPropertySheet&, CGraphOptionsProfile& page) {
        page.GetProbeGrid()->SetCellValue(2, 3, "4");
    };
    EXPECT_EQ(Run([&] { return trend.DoModal(nullptr); }, edit, false), 1);
    EXPECT_EQ(IniBytes(), before);
    EXPECT_EQ(Run([&] { return trend.DoModal(nullptr); }, edit, true), 1);
    EXPECT_EQ(lastResult, IDOK);
    EXPECT_EQ(lastPageCount, 1);
    EXPECT_EQ(Colours().m_displayProperties.GetLineThickness(1), 4);
    EXPECT_NE(IniBytes(), before);
}

// The given maker builds the sheet (the program's, which may cancel itself
// on a live run) and is told whether to.
TEST_F(GraphOptionsSheetTest, TheSheetMakerIsToldAboutTheAutoClose)
{
    CGraphOptionsDlg dialog(options.get(), [](int) { return true; });
    std::vector<int> asked;
    dialog.SetSheetMaker([&](UINT caption, QWidget* parent, UINT page, BOOL autoClose) {
        EXPECT_EQ(caption, IDS_GRAPH_OPTIONS_CAPTION);
        asked.push_back(autoClose);
        return std::make_unique<CResizingPropertySheet>(caption, parent, page);
    });
    Run([&] { return dialog.DoModal(nullptr, 0, nullptr, 0, 1); }, {}, false);
    Run([&] { return dialog.DoModal(nullptr, 0, nullptr, 0, 0); }, {}, false);
    EXPECT_EQ(asked, (std::vector<int>{TRUE, FALSE}));
}

// The picker: a colour cell clicked opens it at that cell, clicked again
// closes it, another colour cell moves it; a choice lands in the cell (or
// on the background button) as a palette colour.
TEST_F(GraphOptionsSheetTest, ThePickerFollowsTheClickedCell)
{
    RunSheet([this](CPropertySheet&, CGraphOptionsProfile& page) {
        page.OnGridClick(2, 1);
        ASSERT_NE(page.GetPicker(), nullptr);
        EXPECT_EQ(page.GetPickerRow(), 2);
        page.OnGridClick(2, 1);
        EXPECT_EQ(page.GetPicker(), nullptr);
        page.OnGridClick(2, 1);
        page.OnGridClick(5, 1);
        ASSERT_NE(page.GetPicker(), nullptr);
        EXPECT_EQ(page.GetPickerRow(), 5);
        page.OnGridClick(6, 2);   // the style column has no picker
        EXPECT_EQ(page.GetPicker(), nullptr);
        page.OnGridClick(0, 1);   // nor the header
        EXPECT_EQ(page.GetPicker(), nullptr);

        page.OnGridClick(3, 1);
        page.GetPicker()->m_nSelectedIndex = 7;
        page.OnColorSelected();
        EXPECT_EQ(page.GetPicker(), nullptr);
        COLORREF colour = 0;
        page.GetProbeGrid()->GetColorCellColor(3, 1, colour);
        EXPECT_EQ(colour, Colours().GetPaletteColour(7));

        page.OnBackgroundColourButton();
        EXPECT_TRUE(page.IsPickerForButton());
        page.OnBackgroundColourButton();
        EXPECT_EQ(page.GetPicker(), nullptr);
        page.OnGridClick(4, 1);
        page.OnBackgroundColourButton();   // a cell's picker gives way to the button's
        EXPECT_TRUE(page.IsPickerForButton());
        page.GetPicker()->m_nSelectedIndex = 9;
        page.OnColorSelected();
        EXPECT_EQ(page.GetBackgroundButton()->m_colour, Colours().GetPaletteColour(9));
    }, true);
    EXPECT_EQ(Colours().GetProbeSlot(2), 7);
    EXPECT_EQ(Graph().GraphBgColour, Colours().GetPaletteColour(9));
}

// Stored line styles outside the choices show the row above's choice (the
// first row's 0) and OK stores what is shown; an emptied thickness is 1.
TEST_F(GraphOptionsSheetTest, UnknownLineStylesShowTheRowAboveAndAnEmptyThicknessIsOne)
{
    CProbeDisplayProperties& properties = Colours().m_displayProperties;
    properties.SetLineStyle(0, 7);
    properties.SetLineStyle(1, 3);
    properties.SetLineStyle(2, -1);
    properties.SetLineStyle(3, 1);
    properties.SetLineThickness(4, 5);
    RunSheet([](CPropertySheet&, CGraphOptionsProfile& page) {
        CGXGrid* grid = page.GetProbeGrid();
        EXPECT_EQ(grid->GetDropDownCurSel(1, 2), 0);
        EXPECT_EQ(grid->GetDropDownCurSel(2, 2), 3);
        EXPECT_EQ(grid->GetDropDownCurSel(3, 2), 3);
        EXPECT_EQ(grid->GetDropDownCurSel(4, 2), 1);
        grid->SetCellValue(5, 3, "");
    }, true);
    const int expected[] = {0, 3, 3, 1};
    for (int probe = 0; probe < 4; ++probe)
        EXPECT_EQ(properties.GetLineStyle(probe), expected[probe]) << probe;
    EXPECT_EQ(properties.GetLineThickness(4), 1);
}

// The language pack's column widths were measured for another font: no
// heading of the probe grid comes out cut in the grid's own, while a column
// wide enough keeps its width.
TEST_F(GraphOptionsSheetTest, NoHeadingOfTheProbeGridIsCut)
{
    CScopedStringTable texts({{399, "Channel"}, {891, "Colour"}, {587, "Line style"}, {588, "Line thickness (pixels)"},
                              {397, "60,60,200,60"}, {33988, "Symbol"}});
    RunSheet([](CPropertySheet& sheet, CGraphOptionsProfile& page) {
        sheet.show();
        CGXGrid* grid = page.GetProbeGrid();
        for (DWORD column = 0; column <= 3; ++column)
            EXPECT_GE(grid->CGXGridCore::GetColWidth(column), CalcGridCellTextWidth(grid, 0, column, FALSE) + 4)
                << column;
        EXPECT_EQ(grid->CGXGridCore::GetColWidth(2), 200);
    }, false);
}

// The columns of the probe grid fill the width the page's layout gives it,
// before and after the sheet grows: no empty strip beside the last one.
void ExpectTheColumnsFillTheGrid(CGXGrid* grid)
{
    QCoreApplication::processEvents();
    int columns = 0;
    for (int column = 0; column <= grid->GetColCount(); ++column)
        columns += grid->CGXGridCore::GetColWidth(column);
    EXPECT_GE(columns, grid->viewport()->width());
}

TEST_F(GraphOptionsSheetTest, TheProbeGridColumnsFillTheGrid)
{
    RunSheet([](CPropertySheet& sheet, CGraphOptionsProfile& page) {
        sheet.show();
        ExpectTheColumnsFillTheGrid(page.GetProbeGrid());
        sheet.resize(sheet.width() + 200, sheet.height() + 100);
        ExpectTheColumnsFillTheGrid(page.GetProbeGrid());
    }, false);
}


// The overlay outline colours edited on the working copy are kept only
// with coloured outlines on; the switch reaches the probe colours too.
TEST_F(GraphOptionsSheetTest, OutlineColoursNeedColouredBorders)
{
    struct Case
    {
        bool borders;
        int expectedSlot;
    };
    const int stored = Colours().GetOverlayOutlineSlot(0);
    const int edited = (stored + 3) % CProbeColors::kPaletteSize;
    for (const Case c : {Case{false, stored}, Case{true, edited}}) {
        SCOPED_TRACE(c.borders);
        Colours().SetOverlayOutlineSlot(0, stored);
        RunSheet([&](CPropertySheet&, CGraphOptionsProfile& page) {
            Check(page, IDC_GOP_COLOURED_BORDERS)->setChecked(true);
            page.OnColouredBordersClicked();
            EXPECT_TRUE(page.GetDlgItem(IDC_GOP_OUTLINE_COLOURS)->isEnabled());
            page.GetOutlineWorkingCopy().SetOverlayOutlineSlot(0, edited);
            Check(page, IDC_GOP_COLOURED_BORDERS)->setChecked(c.borders);
            page.OnColouredBordersClicked();
            EXPECT_EQ(page.GetDlgItem(IDC_GOP_OUTLINE_COLOURS)->isEnabled(), c.borders);
        }, true);
        EXPECT_EQ(Colours().GetOverlayOutlineSlot(0), c.expectedSlot);
        EXPECT_EQ(Colours().m_colouredOverlayBorders, c.borders ? 1 : 0);
        EXPECT_EQ(Graph().DrawColoredBorderForOverlayTraces, c.borders ? 1 : 0);
    }
}

// Oven zones switch their three sub-options, and the zone limit values
// need the zone limits as well.
TEST_F(GraphOptionsSheetTest, ZoneOptionsFollowTheirSwitches)
{
    RunSheet([](CPropertySheet&, CGraphOptionsProfile& page) {
        const auto enabled = [&](int id) { return page.GetDlgItem(id)->isEnabled(); };
        Check(page, IDC_GOP_OVEN_ZONES)->setChecked(true);
        Check(page, IDC_GOP_ZONE_LIMITS)->setChecked(true);
        page.OnOvenZonesClicked();
        EXPECT_TRUE(enabled(IDC_GOP_NUMERICAL_LIMITS));
        Check(page, IDC_GOP_ZONE_LIMITS)->setChecked(false);
        page.OnZoneLimitsClicked();
        EXPECT_FALSE(enabled(IDC_GOP_NUMERICAL_LIMITS));
        Check(page, IDC_GOP_ZONE_LIMITS)->setChecked(true);
        Check(page, IDC_GOP_OVEN_ZONES)->setChecked(false);
        page.OnOvenZonesClicked();
        EXPECT_FALSE(enabled(IDC_GOP_ZONE_LIMITS));
        EXPECT_FALSE(enabled(IDC_GOP_VERTICAL_LABELS));
        EXPECT_FALSE(enabled(IDC_GOP_NUMERICAL_LIMITS));
    }, false);
}

// What each product family shows, and that the furnace template leaves
// the zoom exclusion alone even when the options hold it set.
TEST_F(GraphOptionsSheetTest, FamiliesShowTheirOptionsAndTheFurnaceTemplateLeavesTheZoomExclusion)
{
    struct Case
    {
        int family;
        std::vector<int> shown;
        std::vector<int> hiddenIds;
    };
    const Case cases[] = {
        {kFamilyReflow,
         {IDC_GOP_LIQUIDUS, IDC_GOP_CARRIER_PROBES, IDC_GOP_PROBE_KEY, IDC_GOP_OVEN_ZONES, IDC_GOP_EXCLUDE_DISABLED},
         {IDC_GOP_MIMIC_BAR, IDC_GOP_QI_BAND, IDC_GOP_REFLOW_ZONE, IDC_GOP_PROFILE_ZONES}},
        {kFamilyKiln, {IDC_GOP_MIMIC_BAR, IDC_GOP_QI_BAND, IDC_GOP_PROBE_KEY},
         {IDC_GOP_LIQUIDUS, IDC_GOP_CARRIER_PROBES}},
        {kFamilyOven, {IDC_GOP_MIMIC_BAR, IDC_GOP_THRESHOLDS}, {IDC_GOP_QI_BAND, IDC_GOP_LIQUIDUS}},
        {kFamilyFurnace,
         {IDC_GOP_GRID_LINES, IDC_GOP_MEMOS, IDC_GOP_BACKGROUND, IDC_GOP_COLOURED_BORDERS, IDC_GOP_OUTLINE_COLOURS,
          IDC_GOP_PROBE_GRID, IDC_GOP_ELEMENTS_LABEL, IDC_GOP_GRID_LABEL, IDC_GOP_OVERLAY_LABEL},
         {IDC_GOP_OVEN_BAR, IDC_GOP_THRESHOLDS, IDC_GOP_OVEN_ZONES, IDC_GOP_ZONE_LIMITS, IDC_GOP_PROBE_KEY,
          IDC_GOP_OVEN_FULL_ZOOM, IDC_GOP_EXCLUDE_DISABLED, IDC_GOP_MIMIC_BAR}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        MakeOptions(c.family);
        Graph().ExcludeDisabledProbesFromZoomCalculation = 1;
        RunSheet([&](CPropertySheet& sheet, CGraphOptionsProfile& page) {
            sheet.show();
            for (int id : c.shown)
                EXPECT_TRUE(page.GetDlgItem(id)->isVisibleTo(&page)) << id;
            for (int id : c.hiddenIds)
                EXPECT_FALSE(page.GetDlgItem(id)->isVisibleTo(&page)) << id;
            if (QCheckBox* exclude = Check(page, IDC_GOP_EXCLUDE_DISABLED))
                exclude->setChecked(false);
        }, true);
        EXPECT_EQ(Graph().ExcludeDisabledProbesFromZoomCalculation, c.family == kFamilyFurnace ? 1 : 0);
    }
}

// The trend charts' page is the probe grid alone, with the symbol column;
// the option that hides the zoom exclusion is obeyed.
TEST_F(GraphOptionsSheetTest, TheTrendPageIsTheProbeGridWithSymbols)
{
    CGraphOptionsSPCDlg trend;
    Colours().m_displayProperties.SetSymbol(1, 5);
    Run([&] { return trend.DoModal(nullptr); }, [](CPropertySheet& sheet, CGraphOptionsProfile& page) {
        sheet.show();
        EXPECT_EQ(page.GetListOnly(), 1);
        EXPECT_TRUE(page.GetProbeGrid()->isVisibleTo(&page));
        for (int id : {IDC_GOP_BACKGROUND, IDC_GOP_GRID_LINES, IDC_GOP_COLOURED_BORDERS, IDC_GOP_OVEN_FULL_ZOOM,
                       IDC_GOP_EXCLUDE_DISABLED, IDC_GOP_ELEMENTS_LABEL, IDC_GOP_MEMOS})
            EXPECT_FALSE(page.GetDlgItem(id)->isVisibleTo(&page)) << id;
        EXPECT_EQ(page.GetProbeGrid()->GetBitmapDropDownCurSel(2, 4), 5);
        ExpectTheColumnsFillTheGrid(page.GetProbeGrid());
        page.GetProbeGrid()->SetBitmapDropDownCurSel(2, 4, 6);
    }, true);
    EXPECT_EQ(Colours().m_displayProperties.GetSymbol(1), 6);

    options->SetShowExcludeDisabledProbesFromZoomCalcOption(0);
    RunSheet([](CPropertySheet& sheet, CGraphOptionsProfile& page) {
        sheet.show();
        EXPECT_FALSE(page.GetDlgItem(IDC_GOP_EXCLUDE_DISABLED)->isVisibleTo(&page));
    }, false);
}

// The sheet's pages follow the features: the 3-D page with either of its
// two, the tolerance page with its own; the page index counts the pages
// that are there.
TEST_F(GraphOptionsSheetTest, ThePagesFollowTheFeatures)
{
    struct Case
    {
        const char* name;
        std::set<int> hidden;
        int pages;
        const char* pageAtIndex1;
    };
    const Case cases[] = {
        {"all", {}, 4, "3d"},
        {"no 3-D", {kGraphOptions3DFeature, kGraphOptionsThermoFeature}, 3, "tolerance"},
        {"thermo alone", {kGraphOptions3DFeature}, 4, "3d"},
        {"no tolerance", {kGraphOptionsToleranceFeature}, 3, "3d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hidden = c.hidden;
        std::string active;
        CGraphOptionsDlg dialog(options.get(), [this](int feature) { return hidden.count(feature) == 0; });
        kalvix::ui::CScopedModalLoopHandler handler([&](QDialog& shown) {
            auto& sheet = dynamic_cast<CPropertySheet&>(shown);
            lastPageCount = sheet.GetPageCount();
            CPropertyPage* page = sheet.GetActivePage();
            active = dynamic_cast<CGraphOptions3D*>(page) != nullptr            ? "3d"
                     : dynamic_cast<CGraphOptionsTolerance*>(page) != nullptr ? "tolerance"
                                                                              : "other";
            sheet.PressButton(PSBTN_CANCEL);
            return sheet.GetEndCode();
        });
        EXPECT_EQ(dialog.DoModal(nullptr, 1, nullptr, 0, 0), IDCANCEL);
        EXPECT_EQ(lastPageCount, c.pages);
        EXPECT_EQ(active, c.pageAtIndex1);
    }
}

// F1 opens the help topic of the page shown, the furnace layout of the
// profile page the same topic as the other.
TEST_F(GraphOptionsSheetTest, F1OpensTheHelpOfThePageShown)
{
    for (const int family : {kFamilyOven, kFamilyFurnace}) {
        SCOPED_TRACE(family);
        MakeOptions(family);
        services.helpTopics.clear();
        for (int index = 0; index < 4; ++index) {
            CGraphOptionsDlg dialog(options.get(), [](int) { return true; });
            kalvix::ui::CScopedModalLoopHandler handler([&](QDialog& shown) {
                auto& sheet = dynamic_cast<CPropertySheet&>(shown);
                for (QShortcut* key : sheet.findChildren<QShortcut*>())
                    if (key->key() == QKeySequence(QKeySequence::HelpContents))
                        emit key->activated();
                sheet.PressButton(PSBTN_CANCEL);
                return sheet.GetEndCode();
            });
            dialog.DoModal(nullptr, index, nullptr, 0, 0);
        }
        EXPECT_EQ(services.helpTopics, (std::vector<UINT>{IDD_GRAPH_OPTIONS_PROFILE, IDD_GRAPH_OPTIONS_3D,
                                                          IDD_GRAPH_OPTIONS_TOLERANCE, IDD_GRAPH_OPTIONS_AXES}));
    }
}

// Runs the sheet at one page of the given class with the body, then OK or
// Cancel; whether the page was there.
template <class Page>
bool RunOptionsPage(CGlobalOptions* options, int index, const std::function<void(Page&)>& body, bool ok)
{
    bool found = false;
    CGraphOptionsDlg dialog(options, [](int) { return true; });
    kalvix::ui::CScopedModalLoopHandler handler([&](QDialog& shown) {
        auto& sheet = dynamic_cast<CPropertySheet&>(shown);
        if (auto* page = dynamic_cast<Page*>(sheet.GetActivePage())) {
            found = true;
            body(*page);
        }
        sheet.PressButton(ok ? PSBTN_OK : PSBTN_CANCEL);
        return sheet.GetEndCode();
    });
    dialog.DoModal(nullptr, index, nullptr, 0, 0);
    return found;
}

// The tolerance grid's stock headings are wider than their columns at this
// font: each wraps with its words whole on the lines its row holds, and the
// grid is as wide as its columns (no grey area beside them).
TEST_F(GraphOptionsSheetTest, TheToleranceGridHeadingsWrapWholeAndTheGridFitsItsColumns)
{
    CScopedStringTable texts({{894, "50,70,70,60,70,60"}, {897, "34"}, {900, "Curve"}, {901, "Initial profile"},
                              {903, "Inner boundary"}, {905, "Inner colour"}, {907, "Outer boundary"},
                              {909, "Outer colour"}});
    const bool found = RunOptionsPage<CGraphOptionsTolerance>(options.get(), 2, [](CGraphOptionsTolerance& page) {
        page.window()->show();
        QCoreApplication::processEvents();
        CGXGrid* grid = page.GetGrid();
        ASSERT_NE(grid, nullptr);
        const QFontMetrics metrics(grid->font());
        int columns = 0;
        for (int column = 0; column <= grid->GetColCount(); ++column) {
            const int width = grid->CGXGridCore::GetColWidth(column);
            columns += width;
            for (const QString& word : QString(grid->GetCellCStringValue(0, column).GetString()).split(' '))
                EXPECT_LE(metrics.horizontalAdvance(word) + 4, width) << word.toStdString();
        }
        EXPECT_FALSE(grid->GrowRowHeightToFitText(0)) << "the heading row holds its lines";
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
        EXPECT_LE(grid->viewport()->width(), columns + 1);
    }, false);
    EXPECT_TRUE(found);
}

// The tolerance page: what it shows and writes back per curve; the last
// shown part of a curve cannot be switched off; colours are picked from
// the palette with a picker that follows the clicked cell.
TEST_F(GraphOptionsSheetTest, TheTolerancePageKeepsEachCurveDrawn)
{
    Graph().SetToleranceOuterBoundaryVisible(1, 0);
    Graph().SetToleranceInnerColour(2, static_cast<int>(Colours().GetPaletteColour(5)));
    const bool found = RunOptionsPage<CGraphOptionsTolerance>(options.get(), 2, [this](CGraphOptionsTolerance& page) {
        CGXGrid* grid = page.GetGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetCellCStringValue(3, 0), CString("#3"));
        EXPECT_FALSE(grid->IsChecked(2, 4));
        COLORREF colour = 0;
        grid->GetColorCellColor(3, 3, colour);
        EXPECT_EQ(colour, Colours().GetPaletteColour(5));

        // Row 1: the initial profile may go while a boundary is drawn, the
        // last checked box comes back.
        grid->SetTick(1, 1, FALSE);
        EXPECT_FALSE(grid->IsChecked(1, 1));
        grid->SetTick(1, 2, FALSE);
        grid->SetTick(1, 4, FALSE);
        EXPECT_TRUE(grid->IsChecked(1, 4));

        page.OnGridClick(2, 3);
        ASSERT_NE(page.GetPicker(), nullptr);
        page.OnGridClick(2, 3);
        EXPECT_EQ(page.GetPicker(), nullptr);
        page.OnGridClick(2, 3);
        page.OnGridClick(4, 5);
        ASSERT_NE(page.GetPicker(), nullptr);
        EXPECT_EQ(page.GetPickerRow(), 4);
        EXPECT_EQ(page.GetPickerColumn(), 5);
        page.OnGridClick(4, 2);   // a check box column has no picker
        EXPECT_EQ(page.GetPicker(), nullptr);
        page.OnGridClick(4, 5);
        page.GetPicker()->m_nSelectedIndex = 11;
        page.OnColorSelected();
        // A colour set from outside the palette is stored as its nearest.
        grid->SetColorCellColor(1, 3, RGB(251, 3, 2));
        page.GetDlgItemAs<QCheckBox>(IDC_GOT_CURVES_VISIBLE)->setChecked(false);
    }, true);
    ASSERT_TRUE(found);
    EXPECT_EQ(Graph().ToleranceCurvesVisible, 0);
    EXPECT_EQ(Graph().GetToleranceInitialProfileVisible(0), 0);
    EXPECT_EQ(Graph().GetToleranceInnerBoundaryVisible(0), 0);
    EXPECT_EQ(Graph().GetToleranceOuterBoundaryVisible(0), 1);
    EXPECT_EQ(Graph().GetToleranceOuterBoundaryVisible(1), 0);
    EXPECT_EQ(Graph().GetToleranceOuterColour(3), static_cast<int>(Colours().GetPaletteColour(11)));
    const COLORREF nearest = Colours().GetPaletteColour(Colours().FindNearestPaletteIndex(RGB(251, 3, 2)));
    EXPECT_EQ(Graph().GetToleranceInnerColour(0), static_cast<int>(nearest));
}

// The mimic's labels: the step search and the top label, and a mimic too
// small for more than the two ends.
TEST(PaletteMimicLabels, StepAndLabelsFollowTheRowsThatFit)
{
    struct Case
    {
        double bottom, top;
        int rows;
        double step, first;
        int count;
    };
    const Case cases[] = {
        {0, 256, 10, 50, 300, 7},
        {0, 256, 2, 256, 256, 2},
        {20, 220, 11, 20, 220, 11},
        {0, 100, 11, 10, 100, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bottom << ".." << c.top << " on " << c.rows);
        const SPaletteMimicLabels labels = LayOutPaletteMimicLabels(c.bottom, c.top, c.rows);
        EXPECT_DOUBLE_EQ(labels.step, c.step);
        EXPECT_DOUBLE_EQ(labels.first, c.first);
        EXPECT_EQ(labels.count, c.count);
    }
}

// The 3-D page: values clamped to the input limits as they are typed, the
// top raised on OK to one degree above the bottom, the reverse order kept
// where the family hides it; Cancel keeps everything.
TEST_F(GraphOptionsSheetTest, The3DPageKeepsThePaletteRangeValid)
{
    formatter.GetProductLimits()->SetMinimumTemperature(-50);
    formatter.GetProductLimits()->SetMaximumTemperature(1200);
    CStringTable::Instance().Set(33115, "\xB0");
    CStringTable::Instance().Set(33171, "C");
    formatter.SetShowDegreeSymbol(true);
    const auto type = [](CGraphOptions3D& page, int id, const char* text) {
        page.GetDlgItemAs<QLineEdit>(id)->setText(QString::fromUtf8(text));
    };
    ASSERT_TRUE(RunOptionsPage<CGraphOptions3D>(options.get(), 1, [&](CGraphOptions3D& page) {
        // The unit beside each value, its degree sign whole (the program's
        // texts are Windows-1252).
        for (int id : {IDC_GO3_TOP_UNIT, IDC_GO3_BOTTOM_UNIT})
            EXPECT_EQ(page.GetDlgItemAs<QLabel>(id)->text(), QString::fromUtf8("\u00B0C")) << id;
        type(page, IDC_GO3_BOTTOM, "-80");
        EXPECT_EQ(page.GetDlgItemAs<QLineEdit>(IDC_GO3_BOTTOM)->text().toStdString(), formatter.FormatTemperature(-50));
        type(page, IDC_GO3_TOP, "12a5");   // letters go at once
        EXPECT_EQ(page.GetDlgItemAs<QLineEdit>(IDC_GO3_TOP)->text(), QStringLiteral("125"));
        type(page, IDC_GO3_TOP, "-49.5");
        page.GetDlgItemAs<QCheckBox>(IDC_GO3_REVERSE_ORDER)->setChecked(true);
    }, true));
    EXPECT_DOUBLE_EQ(Graph().PaletteBottomValue3D, -50);
    EXPECT_DOUBLE_EQ(Graph().PaletteTopValue3D, -49);
    EXPECT_EQ(Graph().ReverseProbeZOrder3D, 1);

    ASSERT_TRUE(RunOptionsPage<CGraphOptions3D>(options.get(), 1, [&](CGraphOptions3D& page) {
        type(page, IDC_GO3_TOP, "900");
        page.GetDlgItemAs<QCheckBox>(IDC_GO3_REVERSE_ORDER)->setChecked(false);
    }, false));
    EXPECT_DOUBLE_EQ(Graph().PaletteTopValue3D, -49);
    EXPECT_EQ(Graph().ReverseProbeZOrder3D, 1);

    MakeOptions(kFamilySolar);
    Graph().ReverseProbeZOrder3D = 1;
    ASSERT_TRUE(RunOptionsPage<CGraphOptions3D>(options.get(), 1, [&](CGraphOptions3D& page) {
        EXPECT_FALSE(page.GetDlgItem(IDC_GO3_REVERSE_ORDER)->isVisibleTo(&page));
        EXPECT_TRUE(page.GetDlgItem(IDC_GO3_SOLAR_NOTE)->isVisibleTo(&page));
        page.GetDlgItemAs<QCheckBox>(IDC_GO3_REVERSE_ORDER)->setChecked(false);
    }, true));
    EXPECT_EQ(Graph().ReverseProbeZOrder3D, 1);
}

// The mimic paints colour rows for a valid range, labelled in the display
// unit over Celsius colours, and only its frame for an invalid one.
TEST_F(GraphOptionsSheetTest, TheMimicPaintsThePaletteOrOnlyItsFrame)
{
    Graph().PaletteBottomValue3D = 0;
    Graph().PaletteTopValue3D = 256;
    const auto countColoured = [](const QImage& picture) {
        int coloured = 0;
        for (int y = 1; y < picture.height() - 1; ++y)
            for (int x = 1; x < picture.width() / 3; ++x) {
                const QRgb p = picture.pixel(x, y);
                if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))
                    ++coloured;
            }
        return coloured;
    };
    ASSERT_TRUE(RunOptionsPage<CGraphOptions3D>(options.get(), 1, [&](CGraphOptions3D& page) {
        CGraph* mimic = page.GetMimic();
        ASSERT_NE(mimic, nullptr);
        mimic->resize(140, 220);
        EXPECT_GT(countColoured(mimic->GetPicture()), 100);
        ASSERT_FALSE(page.GetDrawnLabels().empty());
        EXPECT_DOUBLE_EQ(page.GetDrawnLabels().back(), 0.0);
        // The frame along the edge.
        EXPECT_EQ(mimic->GetPicture().pixel(0, 50), qRgb(0xAC, 0xA8, 0x99));

        page.GetDlgItemAs<QLineEdit>(IDC_GO3_TOP)->setText(QStringLiteral("0.5"));
        mimic->Repaint();
        EXPECT_EQ(countColoured(mimic->GetPicture()), 0);
        EXPECT_TRUE(page.GetDrawnLabels().empty());
        EXPECT_EQ(mimic->GetPicture().pixel(0, 50), qRgb(0xAC, 0xA8, 0x99));
    }, false));

    formatter.SetTemperatureUnit(1);
    ASSERT_TRUE(RunOptionsPage<CGraphOptions3D>(options.get(), 1, [&](CGraphOptions3D& page) {
        page.GetMimic()->resize(140, 220);
        page.GetMimic()->GetPicture();
        // 0..256 °C shows as 32..492.8 °F: the labels are Fahrenheit values.
        ASSERT_FALSE(page.GetDrawnLabels().empty());
        EXPECT_GT(page.GetDrawnLabels().front(), 400.0);
        page.GetDlgItemAs<QLineEdit>(IDC_GO3_TOP)->setText(QStringLiteral("212"));
        page.GetDlgItemAs<QLineEdit>(IDC_GO3_BOTTOM)->setText(QStringLiteral("32"));
    }, true));
    EXPECT_NEAR(Graph().PaletteTopValue3D, 100.0, 1e-9);
    EXPECT_NEAR(Graph().PaletteBottomValue3D, 0.0, 1e-9);

    // With a comma for the decimal point the values are shown and read with
    // it, whatever the machine's own locale.
    formatter.SetTemperatureUnit(0);
    formatter.LoadLocaleSettings(CLocaleSettings::Germany());
    ASSERT_TRUE(RunOptionsPage<CGraphOptions3D>(options.get(), 1, [&](CGraphOptions3D& page) {
        page.GetDlgItemAs<QLineEdit>(IDC_GO3_TOP)->setText(QStringLiteral("150,5"));
        page.GetDlgItemAs<QLineEdit>(IDC_GO3_BOTTOM)->setText(QStringLiteral("20,25"));
    }, true));
    EXPECT_NEAR(Graph().PaletteTopValue3D, 150.5, 1e-9);
    EXPECT_NEAR(Graph().PaletteBottomValue3D, 20.25, 1e-9);
    formatter.LoadLocaleSettings(CLocaleSettings::UnitedKingdom());
}

// The option grids under the mouse: a drag on a column or row boundary
// changes no size, and a drag across cells selects no range.
void ExpectDragsChangeNothing(CGXGrid* grid)
{
    ASSERT_NE(grid, nullptr);
    const CRect column2 = grid->CalcRectFromRowCol(0, 2);
    const CRect row1 = grid->CalcRectFromRowCol(1, 0);
    struct Drag
    {
        const char* name;
        CPoint from, to;
    };
    const Drag drags[] = {
        {"column boundary", CPoint(column2.right - 1, column2.CenterPoint().y), CPoint(column2.right + 40, 5)},
        {"row boundary", CPoint(row1.CenterPoint().x, row1.bottom - 1), CPoint(row1.CenterPoint().x, row1.bottom + 30)},
        {"across cells", grid->CalcRectFromRowCol(1, 2).CenterPoint(), grid->CalcRectFromRowCol(3, 4).CenterPoint()},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.name);
        const int width = grid->CGXGridCore::GetColWidth(2);
        const int height = grid->CGXGridCore::GetRowHeight(1);
        grid->OnGridLButtonDown(MK_LBUTTON, d.from);
        grid->OnGridMouseMove(MK_LBUTTON, d.to);
        grid->OnGridLButtonUp(0, d.to);
        EXPECT_EQ(grid->CGXGridCore::GetColWidth(2), width);
        EXPECT_EQ(grid->CGXGridCore::GetRowHeight(1), height);
        EXPECT_TRUE(grid->GetSelectionList()->IsEmpty());
    }
}

TEST_F(GraphOptionsSheetTest, DragsInTheOptionGridsChangeNoSizeAndSelectNoRange)
{
    RunSheet([](CPropertySheet& sheet, CGraphOptionsProfile& page) {
        sheet.show();
        ExpectDragsChangeNothing(page.GetProbeGrid());
    }, false);
    ASSERT_TRUE(RunOptionsPage<CGraphOptionsTolerance>(options.get(), 2, [](CGraphOptionsTolerance& page) {
        ExpectDragsChangeNothing(page.GetGrid());
    }, false));
}

// The mimic's rows are as high as the page's font, whether that font's
// size is given in points or in pixels: a large font leaves room for fewer
// labels.
TEST_F(GraphOptionsSheetTest, TheMimicRowsFollowThePagesFont)
{
    Graph().PaletteBottomValue3D = 0;
    Graph().PaletteTopValue3D = 256;
    struct Case
    {
        const char* name;
        int points, pixels;
        bool bold;
    };
    const Case cases[] = {
        {"points", 30, 0, false},
        {"pixels", 0, 40, false},
        {"bold points", 30, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(RunOptionsPage<CGraphOptions3D>(options.get(), 1, [&](CGraphOptions3D& page) {
            page.GetMimic()->resize(140, 220);
            page.GetMimic()->GetPicture();
            const size_t usual = page.GetDrawnLabels().size();
            QFont font = page.font();
            if (c.points > 0)
                font.setPointSize(c.points);
            else
                font.setPixelSize(c.pixels);
            font.setBold(c.bold);
            page.setFont(font);
            page.GetMimic()->Repaint();
            page.GetMimic()->GetPicture();
            const int height = QFontInfo(font).pixelSize();
            ASSERT_GT(height, 20);
            EXPECT_LE(page.GetDrawnLabels().size(), static_cast<size_t>(218 / height));
            EXPECT_FALSE(page.GetDrawnLabels().empty());
            EXPECT_LT(page.GetDrawnLabels().size(), usual);
        }, false));
    }
}

// The axes page in the sheet: the body types into its fields, then OK;
// the messages shown on the way and whether the sheet ended with OK.
struct SAxesRun
{
    int result = 0;
    bool refused = false;
    std::vector<UINT> messages;
    CGraphOptionsDlg* dialog = nullptr;
    int rangeSensorType = 8;
    double rangeMin = 0, rangeMax = 0;
    int rangeChanged = 0;
};

class GraphOptionsAxesTest : public GraphOptionsSheetTest
{
protected:
    SAxesRun RunAxes(const std::function<void(CGraphOptionsAxes&)>& body, int mode3D = 0)
    {
        SAxesRun run;
        kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
            run.messages.push_back(request.helpId);
            return IDOK;
        });
        CGraphOptionsDlg dialog(options.get(), [](int) { return true; });
        dialog.RightAxisType = 5;
        dialog.CustomUnits = customUnits;
        dialog.RangeSensorType = rangeSensorType;
        dialog.SetRightAxisRange(rangeMin, rangeMax);
        CZoom zoom;
        zoom.SetStartTime(CMilliseconds(60000));
        zoom.SetEndTime(CMilliseconds(600000));
        zoom.SetLowValue(20);
        zoom.SetHighValue(250);
        kalvix::ui::CScopedModalLoopHandler handler([&](QDialog& shown) {
            auto& sheet = dynamic_cast<CPropertySheet&>(shown);
            auto* axes = dynamic_cast<CGraphOptionsAxes*>(sheet.GetActivePage());
            EXPECT_NE(axes, nullptr);
            if (axes != nullptr && body)
                body(*axes);
            sheet.PressButton(PSBTN_OK);
            if (sheet.GetEndCode() == 0) {
                // Refused: the page keeps the sheet open.
                run.refused = true;
                sheet.PressButton(PSBTN_CANCEL);
            }
            return sheet.GetEndCode();
        });
        run.result = dialog.DoModal(nullptr, 3, &zoom, mode3D, 0);   // the axes page, last of four
        lastZoom = dialog.Zoom;
        lastZoomChanged = dialog.ZoomChanged;
        run.rangeSensorType = dialog.RangeSensorType;
        dialog.GetRightAxisRange(run.rangeMin, run.rangeMax);
        run.rangeChanged = dialog.RightAxisRangeChanged;
        return run;
    }
    void Type(CGraphOptionsAxes& page, int id, const std::string& text)
    {
        page.GetDlgItemAs<QLineEdit>(id)->setText(QString::fromStdString(text));
    }
    std::string Time(std::int64_t ms) const { return formatter.FormatTime(CMilliseconds(ms)); }
    static void Tick(CGraphOptionsAxes& page, int id)
    {
        page.GetDlgItemAs<QCheckBox>(id)->setChecked(true);
    }

    CZoom lastZoom;
    int lastZoomChanged = 0;
    std::vector<CAxisCustomUnits>* customUnits = nullptr;
    int rangeSensorType = 8;
    double rangeMin = 0, rangeMax = 0;
};

// The zoom: ends typed the wrong way round are put in order, equal times
// give one second, equal temperatures ten degrees; in 3-D mode the zoom
// stays as it was whatever the fields hold.
TEST_F(GraphOptionsAxesTest, TheZoomIsPutInOrder)
{
    struct Case
    {
        const char* name;
        std::int64_t start, end;
        const char* low;
        const char* high;
        int mode3D;
        std::int64_t expectedStart, expectedEnd;
        double expectedLow, expectedHigh;
    };
    const Case cases[] = {
        {"swapped", 600000, 300000, "30", "200", 0, 300000, 600000, 30, 200},
        {"equal times", 120000, 120000, "200", "30", 0, 120000, 121000, 30, 200},
        {"equal temperatures", 0, 60000, "100", "100", 0, 0, 60000, 100, 110},
        {"3-D", 600000, 300000, "30", "200", 1, 60000, 600000, 20, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SAxesRun run = RunAxes([&](CGraphOptionsAxes& page) {
            Type(page, IDC_GOA_ZOOM_START, Time(c.start));
            Type(page, IDC_GOA_ZOOM_END, Time(c.end));
            Type(page, IDC_GOA_ZOOM_LOW, c.low);
            Type(page, IDC_GOA_ZOOM_HIGH, c.high);
        }, c.mode3D);
        EXPECT_EQ(run.result, IDOK);
        EXPECT_EQ(lastZoom.GetStartTime().GetMilliseconds(), c.expectedStart);
        EXPECT_EQ(lastZoom.GetEndTime().GetMilliseconds(), c.expectedEnd);
        EXPECT_DOUBLE_EQ(lastZoom.GetLowValue(), c.expectedLow);
        EXPECT_DOUBLE_EQ(lastZoom.GetHighValue(), c.expectedHigh);
    }
}

// The intervals and the live window, in Celsius and Fahrenheit: what is
// stored after OK, and what is refused with which message (the sheet then
// stays open and the options keep their values).
TEST_F(GraphOptionsAxesTest, IntervalsAndTheLiveWindowAreCheckedAndStored)
{
    struct Case
    {
        const char* name;
        int unit;          // the display unit: 0 Celsius, 1 Fahrenheit
        int field;         // the field typed into
        std::string text;
        bool accepted;
        UINT message;      // the help id of the message shown when refused (none for an unreadable text)
    };
    const Case cases[] = {
        {"time minor above major", 0, IDC_GOA_TIME_MINOR, Time(120000), false, 33112},
        {"time major 0", 0, IDC_GOA_TIME_MAJOR, Time(0), false, 33112},
        {"2 F major", 1, IDC_GOA_TEMPERATURE_MAJOR, "2", true, 0},
        {"0.5 F major", 1, IDC_GOA_TEMPERATURE_MAJOR, "0.5", false, 33113},
        {"minor under 0.1 C", 0, IDC_GOA_TEMPERATURE_MINOR, "0.05", false, 33113},
        {"unreadable minor", 0, IDC_GOA_TEMPERATURE_MINOR, "abc", false, 0},
        {"half-second live period", 0, IDC_GOA_LIVE_PERIOD, "0", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        formatter.SetTemperatureUnit(c.unit);
        const double majorBefore = Graph().YAxisMajorTickInterval;
        const SAxesRun run = RunAxes([&](CGraphOptionsAxes& page) {
            Tick(page, IDC_GOA_TIME_TICKS);
            Tick(page, IDC_GOA_TEMPERATURE_TICKS);
            Type(page, IDC_GOA_TIME_MAJOR, Time(60000));
            Type(page, IDC_GOA_TIME_MINOR, Time(10000));
            Type(page, IDC_GOA_TEMPERATURE_MAJOR, c.unit ? "18" : "10");
            Type(page, IDC_GOA_TEMPERATURE_MINOR, "1");
            Type(page, c.field, c.text);
        });
        EXPECT_EQ(run.result, c.accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(run.refused, !c.accepted);
        if (!c.accepted) {
            ASSERT_FALSE(run.messages.empty());
            EXPECT_EQ(run.messages, std::vector<UINT>{c.message});
            EXPECT_DOUBLE_EQ(Graph().YAxisMajorTickInterval, majorBefore);
            continue;
        }
        EXPECT_TRUE(run.messages.empty());
        EXPECT_EQ(Graph().SpecifyYAxisTickInterval, 1);
        EXPECT_EQ(Graph().SpecifyXAxisTickInterval, 1);
        if (c.field == IDC_GOA_TEMPERATURE_MAJOR) {
            EXPECT_NEAR(Graph().YAxisMajorTickInterval, 10.0 / 9.0, 1e-9);
        }
        if (c.field == IDC_GOA_LIVE_PERIOD) {
            EXPECT_EQ(Graph().TelemetryViewPeriod.GetMilliseconds(), 1000);
        }
    }
    formatter.SetTemperatureUnit(0);
}

// OK without visiting the axes page still writes the right-axis type and
// the unchanged intervals and live settings, and saves them.
TEST_F(GraphOptionsAxesTest, OkWithoutVisitingTheAxesPageWritesItsSettings)
{
    Graph().TelemetryViewPeriod = CMilliseconds(240000);
    Graph().XAxisMajorTickInterval = CMilliseconds(120000);
    Graph().YAxisMinorTickInterval = 2.5;
    rightAxisType = 6;
    RunSheet({}, true);
    EXPECT_EQ(lastResult, IDOK);
    CGlobalOptions restarted(kFamilyReflow);
    restarted.SetIniFile(iniPath.toStdString().c_str());
    ASSERT_EQ(restarted.Load(), 1);
    const CGraphOptions& stored = restarted.GetGraphOptions();
    EXPECT_EQ(stored.RightAxisSensorType, 6);
    EXPECT_EQ(stored.TelemetryViewPeriod.GetMilliseconds(), 240000);
    EXPECT_EQ(stored.XAxisMajorTickInterval.GetMilliseconds(), 120000);
    EXPECT_DOUBLE_EQ(stored.YAxisMinorTickInterval, 2.5);
}


// The right axis and its custom units: the type chosen is stored; a
// custom name too long, or a scale whose two shown values are equal (it is
// divided by their difference), is refused and keeps the page open;
// typed input limits of type 6 are stored in thousands.
TEST_F(GraphOptionsAxesTest, CustomUnitsAreCheckedBeforeTheyAreKept)
{
    struct Case
    {
        const char* name;
        int type;
        const char* customName;
        const char* rawHigh;
        const char* shownLow;
        const char* shownHigh;
        bool refused;
        std::vector<UINT> messages;
        double limitMax, max;
    };
    const std::string longName(kGoaCustomTextLength + 1, 'x');
    const Case cases[] = {
        {"kept", 6, "Flow", "50", "0", "100", false, {}, 50000, 100},
        {"equal shown values", 6, "Flow", "50", "20", "20", true, {39401}, 24000, 1000},
        {"shown values reversed", 5, "Power", "1000", "20", "10", true, {61715}, 11000, 100},
        {"name too long", 5, longName.c_str(), "1000", "0", "10", true, {}, 11000, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CAxisCustomUnits> units = Graph().AxisCustomUnitsList;
        customUnits = &units;
        const SAxesRun run = RunAxes([&](CGraphOptionsAxes& page) {
            auto* combo = page.GetDlgItemAs<QComboBox>(IDC_GOA_RIGHT_AXIS_TYPE);
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->itemData(page.GetSelectedIndex()).toInt(), 5);   // the type opened
            const int index = combo->findData(c.type);
            ASSERT_GE(index, 0);
            combo->setCurrentIndex(index);
            page.OnRightAxisTypeChanged(index);
            page.OnCustomUnitsButton();
            ASSERT_TRUE(page.IsCustomUnitsPanelShown());
            page.GetDlgItemAs<QCheckBox>(IDC_GOA_USE_CUSTOM_UNITS)->setChecked(true);
            page.OnUseCustomUnitsClicked();
            Type(page, IDC_GOA_CUSTOM_NAME, c.customName);
            Type(page, IDC_GOA_RAW_LOW, "0");
            Type(page, IDC_GOA_RAW_HIGH, c.rawHigh);
            Type(page, IDC_GOA_DISPLAYED_LOW, c.shownLow);
            Type(page, IDC_GOA_DISPLAYED_HIGH, c.shownHigh);
        });
        EXPECT_EQ(run.refused, c.refused);
        if (!c.messages.empty()) {
            EXPECT_EQ(run.messages, c.messages);
        } else if (c.refused) {
            EXPECT_EQ(run.messages.size(), 1u);
        }
        const CAxisCustomUnits* entry = FindAxisCustomUnits(&units, c.type);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Use, c.refused ? 0 : 1);
        EXPECT_DOUBLE_EQ(entry->LimitMax, c.limitMax);
        EXPECT_DOUBLE_EQ(entry->Max, c.max);
        if (!c.refused) {
            EXPECT_EQ(Graph().RightAxisSensorType, c.type);
        }
    }
    customUnits = nullptr;
}

// A change of type whose custom units are refused goes back to the type
// before.
TEST_F(GraphOptionsAxesTest, ARefusedChangeOfTypeKeepsTheTypeBefore)
{
    std::vector<CAxisCustomUnits> units = Graph().AxisCustomUnitsList;
    customUnits = &units;
    int selectedAfter = -1, selectedBefore = -1;
    RunAxes([&](CGraphOptionsAxes& page) {
        auto* combo = page.GetDlgItemAs<QComboBox>(IDC_GOA_RIGHT_AXIS_TYPE);
        selectedBefore = page.GetSelectedIndex();
        page.OnCustomUnitsButton();
        page.GetDlgItemAs<QCheckBox>(IDC_GOA_USE_CUSTOM_UNITS)->setChecked(true);
        Type(page, IDC_GOA_CUSTOM_NAME, std::string(kGoaCustomTextLength + 5, 'n'));
        const int six = combo->findData(6);
        combo->setCurrentIndex(six);
        page.OnRightAxisTypeChanged(six);
        selectedAfter = page.GetSelectedIndex();
        EXPECT_EQ(combo->currentIndex(), selectedBefore);
        Type(page, IDC_GOA_CUSTOM_NAME, "Power");
    });
    EXPECT_EQ(selectedAfter, selectedBefore);
    EXPECT_EQ(FindAxisCustomUnits(&units, 5)->Name, CString("Power"));
    customUnits = nullptr;
}

// In 3-D mode the right axis keeps its type whatever the list shows.
TEST_F(GraphOptionsAxesTest, The3DModeKeepsTheRightAxis)
{
    std::vector<CAxisCustomUnits> units = Graph().AxisCustomUnitsList;
    customUnits = &units;
    const SAxesRun run = RunAxes([&](CGraphOptionsAxes& page) {
        auto* combo = page.GetDlgItemAs<QComboBox>(IDC_GOA_RIGHT_AXIS_TYPE);
        EXPECT_FALSE(combo->isEnabled());
        EXPECT_FALSE(page.GetDlgItem(IDC_GOA_CUSTOM_UNITS_BUTTON)->isEnabled());
        const int six = combo->findData(6);
        combo->setCurrentIndex(six);
        page.OnRightAxisTypeChanged(six);
    }, 1);
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(Graph().RightAxisSensorType, 5);
    customUnits = nullptr;
}

// The right-axis range on a run with type-5 probes reading 100 to 5000
// (shown in thousands, the formatter's unit for them): the default input
// range 0 to 11000 may be passed by 30 % of its span either way; a typed
// range is fixed to the type, the default-range button makes it follow
// the data again, and a fixed range the run keeps is shown and kept
// through OK.
TEST_F(GraphOptionsAxesTest, TheRightAxisRangeIsFixedOrFollowsTheData)
{
    std::unique_ptr<CVekfile> run =
        MakeSampleRun(2, 50, [](int, int i) { return 100.0 + i * 4900.0 / 49.0; }, false);
    for (int p = 0; p < 2; ++p)
        run->GetProbeResult(p)->SetMeasurementType(5);
    services.currentRun = run.get();
    std::vector<CAxisCustomUnits> units = Graph().AxisCustomUnitsList;
    customUnits = &units;
    struct Case
    {
        const char* name;
        int storedType;        // the run's fixed range: its type, 8 none
        double storedMin, storedMax;
        const char* min;       // typed, null: left as shown
        const char* max;
        bool pressDefault;
        bool refused;
        int expectedType;
        double expectedMin, expectedMax;
    };
    const Case cases[] = {
        {"lowest allowed", 8, 0, 0, "-3.3", "14.3", false, false, 5, -3300, 14300},
        {"below the lowest", 8, 0, 0, "-3.31", "1", false, true, 8, 0, 0},
        {"above the highest", 8, 0, 0, "0", "14.31", false, true, 8, 0, 0},
        {"typed the wrong way round", 8, 0, 0, "2", "1", false, true, 8, 0, 0},
        {"typed then default", 8, 0, 0, "0.2", "0.3", true, false, 8, 100, 5000},
        {"kept fixed range", 5, 10, 30, nullptr, nullptr, false, false, 5, 10, 30},
        {"fixed range of another type", 6, 10, 30, nullptr, nullptr, false, false, 8, 100, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rangeSensorType = c.storedType;
        rangeMin = c.storedMin;
        rangeMax = c.storedMax;
        std::string shownMin, shownMax;
        const SAxesRun result = RunAxes([&](CGraphOptionsAxes& page) {
            shownMin = page.GetDlgItemAs<QLineEdit>(IDC_GOA_RANGE_MIN)->text().toStdString();
            shownMax = page.GetDlgItemAs<QLineEdit>(IDC_GOA_RANGE_MAX)->text().toStdString();
            if (c.min != nullptr)
                Type(page, IDC_GOA_RANGE_MIN, c.min);
            if (c.max != nullptr)
                Type(page, IDC_GOA_RANGE_MAX, c.max);
            if (c.pressDefault)
                page.OnDefaultRange();
        });
        EXPECT_EQ(result.refused, c.refused);
        if (c.refused) {
            EXPECT_EQ(result.messages, std::vector<UINT>{61715});
            continue;
        }
        EXPECT_EQ(result.rangeSensorType, c.expectedType);
        EXPECT_NEAR(result.rangeMin, c.expectedMin, 1e-6);
        EXPECT_NEAR(result.rangeMax, c.expectedMax, 1e-6);
        EXPECT_EQ(result.rangeChanged, c.min != nullptr ? 1 : 0);
        if (c.min == nullptr) {
            double low = 0, high = 0;
            ASSERT_TRUE(formatter.ParseDouble(shownMin, low));
            ASSERT_TRUE(formatter.ParseDouble(shownMax, high));
            EXPECT_NEAR(low * 1000.0, c.expectedMin, 1e-6);
            EXPECT_NEAR(high * 1000.0, c.expectedMax, 1e-6);
        }
    }
    customUnits = nullptr;
    services.currentRun = nullptr;
}

// The custom-units panel's texts: the input limits with their sign and
// the type's unit, the middle of the scale read both ways; a value shown
// at a limit is also the range's end there.
TEST_F(GraphOptionsAxesTest, TheCustomScaleIsWorkedThroughAnExample)
{
    CScopedStringTable texts({{5436, "Low: %1 %2"}, {5437, "High: %1 %2"}, {5438, "%1 reads as %2"}, {33137, "+"}});
    std::unique_ptr<CVekfile> run = MakeSampleRun(1, 20, [](int, int i) { return 1000.0 * i; }, false);
    run->GetProbeResult(0)->SetMeasurementType(6);
    services.currentRun = run.get();
    std::vector<CAxisCustomUnits> units = Graph().AxisCustomUnitsList;
    customUnits = &units;
    std::string low, high, example, rangeLow;
    RunAxes([&](CGraphOptionsAxes& page) {
        auto* combo = page.GetDlgItemAs<QComboBox>(IDC_GOA_RIGHT_AXIS_TYPE);
        const int six = combo->findData(6);
        combo->setCurrentIndex(six);
        page.OnRightAxisTypeChanged(six);
        page.OnCustomUnitsButton();
        page.GetDlgItemAs<QCheckBox>(IDC_GOA_USE_CUSTOM_UNITS)->setChecked(true);
        page.OnUseCustomUnitsClicked();
        Type(page, IDC_GOA_CUSTOM_UNIT, "l/min");
        Type(page, IDC_GOA_RAW_LOW, "4");
        Type(page, IDC_GOA_RAW_HIGH, "20");
        Type(page, IDC_GOA_DISPLAYED_LOW, "-10");
        Type(page, IDC_GOA_DISPLAYED_HIGH, "30");
        low = page.GetDlgItemAs<QLabel>(IDC_GOA_RAW_LOW_TEXT)->text().toStdString();
        high = page.GetDlgItemAs<QLabel>(IDC_GOA_RAW_HIGH_TEXT)->text().toStdString();
        example = page.GetDlgItemAs<QLabel>(IDC_GOA_SCALE_EXAMPLE)->text().toStdString();
        rangeLow = page.GetDlgItemAs<QLineEdit>(IDC_GOA_RANGE_MIN)->text().toStdString();
    });
    const std::string unit = formatter.GetQuantityUnitText(6);
    EXPECT_EQ(low, "Low: +" + formatter.FormatValue(4.0, 1) + " " + unit);
    EXPECT_EQ(high, "High: +" + formatter.FormatValue(20.0, 1) + " " + unit);
    EXPECT_EQ(example, formatter.FormatValue(12.0, 1) + unit + " reads as " + formatter.FormatValue(10.0, 1) + " l/min");
    EXPECT_EQ(rangeLow, formatter.FormatValue(-10.0, 1));
    customUnits = nullptr;
    services.currentRun = nullptr;
}

} // namespace

// The graph options sheet and its profile page, offscreen: a fixture of
// global options over a temporary options file, the sheet run modally with
// a body working the page before OK or Cancel.
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/color_bank_ctrl.h"
#include "kalvix/controls/ui/color_button.h"
#include "kalvix/controls/ui/resizing_property_sheet.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/options/graph_options_dlg.h"
#include "kalvix/graph/ui/options/graph_options_profile.h"
#include "kalvix/options/global_options.h"
#include "grid/grid.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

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
    }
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
        page.GetProbeGrid()->SetBitmapDropDownCurSel(2, 4, 6);
    }, true);
    EXPECT_EQ(Colours().m_displayProperties.GetSymbol(1), 6);

    options->SetShowExcludeDisabledProbesFromZoomCalcOption(0);
    RunSheet([](CPropertySheet& sheet, CGraphOptionsProfile& page) {
        sheet.show();
        EXPECT_FALSE(page.GetDlgItem(IDC_GOP_EXCLUDE_DISABLED)->isVisibleTo(&page));
    }, false);
}

} // namespace

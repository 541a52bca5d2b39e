// The menu resources of the main program. Every main menu id gives the same
// full menu with every command the tailoring looks for; the tailoring then
// removes what the installation does not offer. A command's text is the
// language pack's string of the command id when the pack has one.
#include "kalvix/app/menu_model.h"

#include <array>

namespace {

constexpr std::array<UINT, 10> kMainMenuIds{3261, 148, 3254, 3017, 747, 754, 3021, 3011, 3012, 3263};

class CMenuMaker
{
public:
    explicit CMenuMaker(const std::function<CString(UINT)>& textOf) : m_textOf(textOf) {}

    SMenuItem C(UINT id, const char* fallback) const
    {
        CString text = m_textOf ? m_textOf(id) : CString();
        return SMenuItem::Command(id, text.IsEmpty() ? CString(fallback) : text);
    }
    static SMenuItem S() { return SMenuItem::Separator(); }
    static SMenuItem P(const char* text, std::vector<SMenuItem> items)
    {
        return SMenuItem::Popup(CString(text), std::move(items));
    }

private:
    const std::function<CString(UINT)>& m_textOf;
};

CMenuBar MainMenu(const CMenuMaker& m)
{
    CMenuBar bar;
    bar.popups.push_back(
        CMenuMaker::P("&File", {m.C(ID_OPEN_RUN_FILES, "&Open Run..."), m.C(ID_CLOSE_RUN, "&Close Run"),
                                m.C(ID_CLOSE_ALL_RUNS, "Close A&ll Runs"), m.S(), m.C(ID_FILE_SAVE, "&Save Run"),
                                m.C(ID_SAVE_RUN_AS, "Save Run &As..."), m.C(ID_SAVE_ALL_RUNS, "Save All &Runs"), m.S(),
                                CMenuMaker::P("&Import", {m.C(ID_IMPORT_MEASUREMENTS, "Import Text File..."),
                                                          m.C(ID_VIEW_PROBE_TOOLBAR, "Import Legacy Run...")}),
                                CMenuMaker::P("&Export", {m.C(ID_NEW_REPORT_TEMPLATE, "Export Results..."),
                                                          m.C(ID_EDIT_REPORT_TEMPLATE, "Export Readings...")}),
                                m.S(), m.C(ID_FILE_PRINT_DIRECT, "&Print..."), m.S(),
                                m.C(ID_FILE_MRU_FILE1, "Recent File"), m.S(), m.C(ID_APP_EXIT, "E&xit")}));
    bar.popups.push_back(CMenuMaker::P(
        "&Edit",
        {m.C(ID_SEND_CURRENT_FILE, "Run &Properties..."), m.C(ID_CUSTOMER_CSV_EXPORT, "&Alarms by Zone..."), m.S(),
         CMenuMaker::P("&Profile",
                       {m.C(ID_RESET_WIZARD, "&Edit Profile..."), m.C(ID_START_SURVEY, "&Adjust Profile...")}),
         m.C(ID_VIRTUAL_PROBES, "&Virtual Probes..."), m.C(ID_SHOW_CONTOUR_PLOT_WINDOW, "&Merge Runs..."),
         m.C(ID_PRINT_CALIBRATION_CERTIFICATE, "E&xtract Part of Run...")}));
    bar.popups.push_back(CMenuMaker::P(
        "&Logger", {m.C(ID_RESET_LOGGER, "&Reset Logger..."), m.C(ID_DOWNLOAD_LOGGER, "&Download Logger..."),
                    m.C(ID_DOWNLOAD_PLUS, "Download &Plus..."), m.S(), m.C(ID_START_REAL_TIME, "Start &Real-Time"),
                    m.C(ID_VIEW_LOGGER_TOOLBAR, "Logger &Toolbar"), m.C(ID_RADIO_RECEIVERS, "Radio &Receivers..."),
                    m.C(ID_REAL_TIME_TOOL, "Real-Time &Window"), m.S(),
                    m.C(ID_ATTACH_PROBE_CALIBRATION, "Measurement &Correction..."),
                    m.C(ID_REMOVE_PROBE_CALIBRATION, "Calibration &Files..."),
                    m.C(ID_CALIBRATION_OFFSET_WIZARD, "Apply Calibration..."),
                    m.C(ID_CALIBRATION_OFFSET_WIZARD_FROM_FILE, "Remove Calibration"), m.S(),
                    m.C(ID_LOGGER_OFFSET_WIZARD, "Correction &Factors..."),
                    m.C(ID_LOGGER_OFFSET_WIZARD_FROM_FILE, "Read Correction Factors"),
                    m.C(ID_ATTACH_LOGGER_CORRECTION, "Write Correction Factors"),
                    m.C(ID_REMOVE_LOGGER_CORRECTION, "Clear Correction Factors"),
                    m.C(ID_SHOW_CORRECTIONS, "Correction &Summary...")}));
    bar.popups.push_back(CMenuMaker::P(
        "&Setup",
        {m.C(ID_EDIT_PROCESS_FILE, "&Process File..."), m.C(ID_APPLY_PROCESS_FILE, "&Oven..."),
         m.C(ID_PROCESS_SETUP_WIZARD, "P&roduct..."), m.C(ID_OVEN_SETUP_WIZARD, "Re&cipe..."),
         m.C(ID_PRODUCT_SETUP_WIZARD, "&Tolerance Curve..."), m.C(ID_RECIPE_SETUP_WIZARD, "Process &Wizard..."),
         m.C(ID_OPEN_PROCESS_FILE, "Oven Wi&zard..."), m.C(ID_EDIT_OVEN, "Product Wizard..."),
         m.C(ID_EDIT_PRODUCT, "Recipe Wizard..."), m.C(ID_EDIT_RECIPE, "Tolerance Curve Wizard..."),
         m.C(ID_SAVE_PROCESS_FILE_AS, "Edit Process File..."), m.C(ID_SHOW_PROBE_WINDOW, "Edit Oven..."),
         m.C(ID_EDIT_TOLERANCE_CURVES, "Edit Recipe..."), m.S(), m.C(ID_ZONE_LENGTHS, "&Zone Lengths...")}));
    bar.popups.push_back(CMenuMaker::P(
        "&View",
        {m.C(ID_GRAPH_TEMPERATURE, "&Graph"), m.C(ID_GRAPH_TABLE, "&Table"), m.C(ID_GRAPH_OVERVIEW, "&Overview"),
         m.C(ID_STARTUP_WIZARDS, "&Analysis"), m.S(), m.C(ID_OVEN_CHARACTERISATION_WIZARD, "Reflow &Summary"),
         m.C(ID_BOARD_SETUP_WIZARD, "&Peak"), m.C(ID_REFLOW_TARGET_PROFILE_WIZARD, "&Time Above Liquidus"),
         m.C(ID_REFLOW_PREDICTION_WIZARD, "&Slopes"), m.C(ID_TEST_PROFILE_WIZARD, "&Soak"),
         m.C(ID_ANIMATION_WINDOW, "&Process Window"), m.C(ID_CREATE_DERIVED_RUN, "&Cure"), m.S(),
         m.C(ID_BAKE_CHART_TOLERANCE_WIZARD, "Bake &Chart"),
         m.C(ID_BAKE_CHART_TOLERANCE_FROM_FILE, "Bake Chart &Options..."),
         m.C(ID_BAKE_CHART_SETUP_WIZARD, "Bake Chart &Copy"),
         m.C(ID_EDIT_BAKE_CHART_DEFINITION, "Bake Chart &Legend")}));
    bar.popups.push_back(CMenuMaker::P("&Tools", {m.C(ID_NEW_SPC_ANALYSIS, "&SPC..."),
                                                  m.C(ID_OPEN_TREND_ANALYSIS, "&Trend Analysis..."),
                                                  m.C(ID_SAVE_TREND_ANALYSIS_AS, "SPC &Export..."),
                                                  m.C(ID_EDIT_TREND_ANALYSIS, "SPC Limits..."),
                                                  m.C(ID_EDIT_TREND_ANALYSIS_DATA, "SPC Report..."),
                                                  m.S(),
                                                  m.C(ID_WAVE_SOLDER_WIZARD, "Reflow &Prediction..."),
                                                  m.C(ID_ADD_LIVE_MEMO, "&Survey..."),
                                                  m.C(ID_START_SURVEY_FROM_TOOLBAR, "&Furnace Survey..."),
                                                  m.C(ID_BASELINE_SURVEY_WIZARD, "Survey &Wizard..."),
                                                  m.C(ID_SURVEY_OPERATOR_WIZARD, "Survey &Report..."),
                                                  m.C(ID_SPC_WIZARD, "Survey &Setup..."),
                                                  m.C(ID_OPEN_SURVEY_FILES, "ZAV &Survey..."),
                                                  m.S(),
                                                  m.C(ID_BRISKO_USB_MODE, "&Oven Characterisation..."),
                                                  m.C(ID_HELP_SURVEY_TOPIC, "&Baseline Survey..."),
                                                  m.C(ID_OPEN_QUICK_REFERENCE, "&Uniformity Survey..."),
                                                  m.C(ID_READ_LOGGER_CERTIFICATES, "Logger &Calibration..."),
                                                  m.S(),
                                                  m.C(ID_CHANGE_LANGUAGE, "Change &Language..."),
                                                  m.C(ID_CUSTOMISE, "C&ustomise..."),
                                                  m.C(ID_OPEN_MANUAL, "Debug Options..."),
                                                  m.C(ID_LIVE_DISPLAY_HINT, "&Options..."),
                                                  m.C(ID_OPEN_ACCESSORIES_MANUAL, "Line &Setup...")}));
    bar.popups.push_back(
        CMenuMaker::P("&Help", {m.C(ID_HELP_FINDER, "&Help Topics"), m.C(ID_OPEN_MANUALS, "&Manuals..."), m.S(),
                                m.C(ID_APP_ABOUT, "&About Kalvix...")}));
    return bar;
}

CMenuBar DeveloperMenu(const CMenuMaker& m)
{
    CMenuBar bar;
    bar.popups.push_back(CMenuMaker::P(
        "&Developer", {m.C(ID_LIVE_DISPLAY_HINT, "&Options..."), m.C(ID_OPEN_MANUAL, "Debug Options...")}));
    return bar;
}

CMenuBar RealTimeMenu(const CMenuMaker& m)
{
    CMenuBar bar;
    bar.popups.push_back(CMenuMaker::P(
        "Real-Time", {m.C(ID_SAVED_ZOOM_FIRST, "Start Live Readings"), m.C(ID_SAVED_ZOOM_FIRST + 1, "Start Trend")}));
    return bar;
}

} // namespace

bool IsMenuResource(UINT id)
{
    return id == 743 || id == 3005 || std::find(kMainMenuIds.begin(), kMainMenuIds.end(), id) != kMainMenuIds.end();
}

CMenuBar LoadMenuResource(UINT id, const std::function<CString(UINT)>& textOf)
{
    const CMenuMaker maker(textOf);
    if (id == 743)
        return DeveloperMenu(maker);
    if (id == 3005)
        return RealTimeMenu(maker);
    if (IsMenuResource(id))
        return MainMenu(maker);
    return CMenuBar();
}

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
    bar.popups.push_back(CMenuMaker::P("&File", {
        m.C(32785, "&Open Run..."), m.C(32855, "&Close Run"), m.C(32880, "Close A&ll Runs"), m.S(),
        m.C(ID_FILE_SAVE, "&Save Run"), m.C(32795, "Save Run &As..."), m.C(32870, "Save All &Runs"), m.S(),
        CMenuMaker::P("&Import", {m.C(32971, "Import Text File..."), m.C(32895, "Import Legacy Run...")}),
        CMenuMaker::P("&Export", {m.C(32826, "Export Results..."), m.C(32827, "Export Readings...")}), m.S(),
        m.C(ID_FILE_PRINT_DIRECT, "&Print..."), m.S(),
        m.C(ID_FILE_MRU_FILE1, "Recent File"), m.S(), m.C(ID_APP_EXIT, "E&xit")}));
    bar.popups.push_back(CMenuMaker::P("&Edit", {
        m.C(32938, "Run &Properties..."), m.C(32939, "&Alarms by Zone..."), m.S(),
        CMenuMaker::P("&Profile", {m.C(32780, "&Edit Profile..."), m.C(32900, "&Adjust Profile...")}),
        m.C(32969, "&Virtual Probes..."), m.C(32892, "&Merge Runs..."), m.C(32987, "E&xtract Part of Run...")}));
    bar.popups.push_back(CMenuMaker::P("&Logger", {
        m.C(32810, "&Reset Logger..."), m.C(32811, "&Download Logger..."), m.C(32927, "Download &Plus..."), m.S(),
        m.C(32839, "Start &Real-Time"), m.C(32961, "Logger &Toolbar"), m.C(32962, "Radio &Receivers..."),
        m.C(32899, "Real-Time &Window"), m.S(),
        m.C(32877, "Measurement &Correction..."), m.C(32913, "Calibration &Files..."),
        m.C(32902, "Apply Calibration..."), m.C(32903, "Remove Calibration"), m.S(),
        m.C(32967, "Correction &Factors..."), m.C(32968, "Read Correction Factors"),
        m.C(32972, "Write Correction Factors"), m.C(32922, "Clear Correction Factors"),
        m.C(32984, "Correction &Summary...")}));
    bar.popups.push_back(CMenuMaker::P("&Setup", {
        m.C(32805, "&Process File..."), m.C(32814, "&Oven..."), m.C(32771, "P&roduct..."),
        m.C(32774, "Re&cipe..."), m.C(32775, "&Tolerance Curve..."), m.C(32776, "Process &Wizard..."),
        m.C(32823, "Oven Wi&zard..."), m.C(32788, "Product Wizard..."), m.C(32789, "Recipe Wizard..."),
        m.C(32790, "Tolerance Curve Wizard..."), m.C(32796, "Edit Process File..."),
        m.C(32866, "Edit Oven..."), m.C(32891, "Edit Recipe..."), m.S(), m.C(32871, "&Zone Lengths...")}));
    bar.popups.push_back(CMenuMaker::P("&View", {
        m.C(32806, "&Graph"), m.C(32936, "&Table"), m.C(32935, "&Overview"), m.C(32816, "&Analysis"), m.S(),
        m.C(32817, "Reflow &Summary"), m.C(32818, "&Peak"), m.C(32819, "&Time Above Liquidus"),
        m.C(32820, "&Slopes"), m.C(32821, "&Soak"), m.C(32861, "&Process Window"), m.C(32830, "&Cure"), m.S(),
        m.C(32942, "Bake &Chart"), m.C(32943, "Bake Chart &Options..."), m.C(32941, "Bake Chart &Copy"),
        m.C(32940, "Bake Chart &Legend")}));
    bar.popups.push_back(CMenuMaker::P("&Tools", {
        m.C(32944, "&SPC..."), m.C(32945, "&Trend Analysis..."), m.C(32946, "SPC &Export..."),
        m.C(32947, "SPC Limits..."), m.C(32948, "SPC Report..."), m.S(),
        m.C(32934, "Reflow &Prediction..."), m.C(32925, "&Survey..."), m.C(32917, "&Furnace Survey..."),
        m.C(32950, "Survey &Wizard..."), m.C(32951, "Survey &Report..."), m.C(32983, "Survey &Setup..."),
        m.C(32956, "ZAV &Survey..."), m.S(),
        m.C(32974, "&Oven Characterisation..."), m.C(32976, "&Baseline Survey..."),
        m.C(32977, "&Uniformity Survey..."), m.C(3392, "Logger &Calibration..."), m.S(),
        m.C(32864, "Change &Language..."), m.C(32998, "C&ustomise..."), m.C(32973, "Debug Options..."),
        m.C(32781, "&Options..."), m.C(32770, "Line &Setup...")}));
    bar.popups.push_back(CMenuMaker::P("&Help", {
        m.C(ID_HELP_FINDER, "&Help Topics"), m.C(4654, "&Manuals..."), m.S(), m.C(ID_APP_ABOUT, "&About Kalvix...")}));
    return bar;
}

CMenuBar DeveloperMenu(const CMenuMaker& m)
{
    CMenuBar bar;
    bar.popups.push_back(CMenuMaker::P("&Developer", {m.C(32781, "&Options..."), m.C(32973, "Debug Options...")}));
    return bar;
}

CMenuBar RealTimeMenu(const CMenuMaker& m)
{
    CMenuBar bar;
    bar.popups.push_back(CMenuMaker::P("Real-Time", {m.C(32845, "Start Live Readings"), m.C(32846, "Start Trend")}));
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

/*
 * Checks the application's menus as plain data: a bar of popups, nested vectors of items, in which
 * commands are known by numeric id. The tests load a menu resource or build a small bar by hand,
 * let the functions under test change it in place, then look commands up again or compare the
 * remaining ids in order. A lookup yields three positions (popup, item, item of a nested popup),
 * and these are what insertions and removals take, so they hold only until the next edit of the
 * same popup. Labels come from a callback: the stub makes looked-up texts recognisable, while a
 * null callback leaves the labels the label and access key tests read.
 */
#include "kalvix/foundation/command_ids.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/menu_model.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace menu_model_test {

// Stands in for the string table by putting the id itself into the text: 1990 becomes "S1990". A
// test can thus tell which string an item was given without depending on any language's wording.
CString TextOf(UINT id)
{
    return CString("S") + CString(std::to_string(id).c_str());
}

// Searches nested popups too, since the lookup reports a position inside them. The positions are
// dropped here; a test that edits the menu has to call FindMenuCommand itself.
bool Has(const CMenuBar& bar, UINT id)
{
    int t, p, s;
    return FindMenuCommand(&bar, id, &t, &p, &s) != 0;
}

// Flattens one level of a menu into numbers for comparison in order: a separator shows as 0, a
// popup as 1, whatever it holds. A command whose id is 1 looks the same as a popup, so read a 1 in
// an expected list against the items the test built.
std::vector<UINT> Ids(const std::vector<SMenuItem>& items)
{
    std::vector<UINT> ids;
    for (const SMenuItem& item : items)
        ids.push_back(item.popup ? 1u : item.id);
    return ids;
}

// Walks one set of positions through find, insert and remove. Command 20 sits in the second item
// of the first popup, so it is found at 0, 1, 0.
TEST(MenuModel, FindRemoveInsertAcrossNestedPopups)
{
    CMenuBar bar;
    bar.popups.push_back(SMenuItem::Popup("A", {SMenuItem::Command(10, "x"),
                                               SMenuItem::Popup("N", {SMenuItem::Command(20, "y")})}));
    int t, p, s;
    ASSERT_TRUE(FindMenuCommand(&bar, 20, &t, &p, &s));
    EXPECT_EQ(t, 0);
    EXPECT_EQ(p, 1);
    EXPECT_EQ(s, 0);
    // Inserting at sub-position 0 puts 21 in front of 20 and pushes 20 to sub-position 1. That is
    // why the removal below passes 1 and not the s found earlier, which now points at 21.
    InsertMenuCommandAt(&bar, t, p, s, 21, "z");
    EXPECT_EQ(Ids(bar.popups[0].items[1].items), (std::vector<UINT>{21, 20}));
    RemoveMenuItemAt(&bar, t, p, 1);
    EXPECT_FALSE(Has(bar, 20));
    EXPECT_FALSE(FindMenuCommand(&bar, 99, &t, &p, &s));
    // A failed search overwrites the position left by the earlier hit, so a stale 0 cannot be
    // taken for a result. A null bar counts as a bar without the command.
    EXPECT_EQ(t, -1);
    EXPECT_FALSE(FindMenuCommand(nullptr, 10, &t, &p, &s));
}

// Three popups cover the three clean-ups: separators at the ends or doubled, a popup with nothing
// but a separator, and nested popups with one command or none.
TEST(MenuModel, TidyMenuSeparatorsAndPopups)
{
    CMenuBar bar;
    bar.popups.push_back(SMenuItem::Popup("A", {SMenuItem::Separator(), SMenuItem::Command(1, "A"), SMenuItem::Separator(),
                                               SMenuItem::Separator(), SMenuItem::Command(2, "B"),
                                               SMenuItem::Separator()}));
    bar.popups.push_back(SMenuItem::Popup("Lone", {SMenuItem::Separator()}));
    bar.popups.push_back(SMenuItem::Popup("Nested", {SMenuItem::Popup("Empty", {}),
                                                    SMenuItem::Popup("One", {SMenuItem::Command(32780, "e")}),
                                                    SMenuItem::Popup("Other", {SMenuItem::Command(32785, "a")})}));
    TidyMenu(&bar, TextOf);
    // "Lone" has no command left once its separator goes, so the popup itself goes and "Nested"
    // moves up to index 1.
    ASSERT_EQ(bar.popups.size(), 2u);
    // Six items shrink to three: the leading and trailing separators are dropped and the two in
    // the middle become one. The 1 here is the command with that id, not a popup.
    EXPECT_EQ(Ids(bar.popups[0].items), (std::vector<UINT>{1, 0, 2}));
    // "Empty" disappears, while "One" and "Other" are each replaced by their single command. Out
    // of its popup the command needs a label that stands alone, so "e" becomes string 1990 and "a"
    // string 1989, fetched through the callback.
    ASSERT_EQ(bar.popups[1].items.size(), 2u);
    EXPECT_EQ(bar.popups[1].items[0].id, 32780u);
    EXPECT_EQ(bar.popups[1].items[0].text, CString("S1990"));
    EXPECT_EQ(bar.popups[1].items[1].text, CString("S1989"));
}

// Tailoring finds its places by command id, so a main menu resource lacking one of these ids would
// leave a tailoring step with nothing to act on. The message gives the menu first, then the
// missing command.
TEST(MenuModel, EveryMainMenuHoldsTheTailoredCommands)
{
    for (UINT id : {3261u, 148u, 3254u, 3017u, 747u, 754u, 3021u, 3011u, 3012u, 3263u}) {
        const CMenuBar bar = LoadMenuResource(id, TextOf);
        for (UINT command : {32961u, 32962u, 32971u, 32895u, 32974u, 32780u, 32785u, 32900u, 32864u, 32973u, 32998u,
                             32976u, 32770u, 32826u, 32827u, 32977u, 32892u, 32987u, 32984u, 57664u}) {
            // Only the furnace family's tailoring looks for Start Survey,
            // which the food menu leaves out.
            if (id == 3011u && command == ID_START_SURVEY)
                continue;
            EXPECT_TRUE(Has(bar, command)) << id << ": " << command;
        }
    }
    // An id that names no menu gives a bar without popups, not a failure. Menu 743 exists but is
    // not held to the command list above.
    EXPECT_TRUE(LoadMenuResource(1, TextOf).popups.empty());
    EXPECT_FALSE(LoadMenuResource(743, TextOf).popups.empty());
}

// A food installation's menu holds what a food process needs: no reflow
// prediction (its whole menu goes), no reflow, baseline or furnace surveys,
// furnace classes, wave soldering, bake charts or cure values; the runs,
// set-up, logger and the SPC stay.
TEST(MenuModel, TheFoodMenuLeavesOutTheOtherIndustriesCommands)
{
    const CMenuBar food = LoadMenuResource(3011, TextOf);
    const CMenuBar oven = LoadMenuResource(3261, TextOf);
    // Each command is looked for in both menus. The check on the oven menu keeps the list honest:
    // an id that no menu holds would otherwise pass as left out of the food menu.
    for (UINT command : {ID_PREDICTION_WIZARD, ID_REFLOW_PREDICTION_WIZARD, ID_PREDICTION_TEST, ID_OPEN_REFLOW_RUN_FILES,
                         ID_OPEN_BASELINE_FILES, ID_OPEN_SURVEY_FILES, ID_FURNACE_SURVEY_REPORT, ID_START_SURVEY,
                         ID_BASELINE_SURVEY_WIZARD, ID_SURVEY_OPERATOR_WIZARD, ID_FURNACE_INFORMATION,
                         ID_NEW_FURNACE_CLASS_SPEC, ID_WAVE_SOLDER_WIZARD, ID_BAKE_CHART_SETUP_WIZARD,
                         ID_CURE_VALUE_WIZARD}) {
        EXPECT_FALSE(Has(food, command)) << command;
        EXPECT_TRUE(Has(oven, command)) << command;
    }
    for (UINT command : {ID_OPEN_RUN_FILES, ID_IMPORT_DATA_FILE, ID_PRINT_TO_PDF, ID_RECIPE_SETUP_WIZARD,
                         ID_DOWNLOAD_LOGGER, ID_RESET_LOGGER, ID_SPC_WIZARD, ID_GLOBAL_OPTIONS})
        EXPECT_TRUE(Has(food, command)) << command;
    for (const SMenuItem& popup : food.popups)
        EXPECT_NE(popup.text, CString("&Prediction"));
    // Exactly one popup fewer on the bar: the other commands left out must not take their
    // top-level menus with them.
    EXPECT_EQ(food.popups.size() + 1, oven.popups.size());
}

// The graph view's context menus: one popup holding every command the view
// greys, checks or removes; only the thermo families switch to the thermo
// graph, only the furnace trend menu edits the trend limits.
// A logger button's drop-down menu: discard, stop and save, in that order.
TEST(MenuModel, TheLoggerButtonsMenuHoldsItsThreeCommands)
{
    EXPECT_TRUE(IsMenuResource(24246));
    const CMenuBar bar = LoadMenuResource(24246, TextOf);
    ASSERT_EQ(bar.popups.size(), 1u);
    // The ids are taken as they stand and compared as a whole, so an added, missing or reordered
    // item fails the test.
    std::vector<UINT> commands;
    for (const SMenuItem& item : bar.popups[0].items)
        commands.push_back(item.id);
    EXPECT_EQ(commands, (std::vector<UINT>{33237, 33238, 33239}));
}

TEST(MenuModel, GraphContextMenusHoldTheViewsCommands)
{
    // The commands shared by all five graph menus below. The ones that differ between menus are
    // checked apart from this list.
    const std::vector<UINT> profile = {32835, 32836, 32806, 32838, 32839, 32924, 32840, 32842, 32845, 32854,
                                       32856, 32920, 32996, 32859, 32871, 32873, 32992, 32891, 32799, 32969,
                                       32877, 32837, 32816};
    struct Row
    {
        UINT id;
        bool thermo;
    };
    for (const Row& row : {Row{254, false}, Row{3016, true}, Row{3018, false}, Row{3022, true}, Row{3264, false}}) {
        EXPECT_TRUE(IsMenuResource(row.id)) << row.id;
        const CMenuBar bar = LoadMenuResource(row.id, TextOf);
        ASSERT_EQ(bar.popups.size(), 1u) << row.id;
        for (UINT command : profile)
            EXPECT_TRUE(Has(bar, command)) << row.id << ": " << command;
        // Comparing with the flag tests both directions: 32935 and 32936 must be present in menus
        // 3016 and 3022 and absent from the other three.
        EXPECT_EQ(Has(bar, 32935), row.thermo) << row.id;
        EXPECT_EQ(Has(bar, 32936), row.thermo) << row.id;
        // The saved zooms sit in a nested popup whose first command is the first zoom.
        const auto saved = std::find_if(bar.popups[0].items.begin(), bar.popups[0].items.end(),
                                        [](const SMenuItem& item) { return item.popup; });
        // Stops here if the menu has no nested popup, since the next line reads through the
        // iterator.
        ASSERT_NE(saved, bar.popups[0].items.end());
        EXPECT_EQ(saved->items.front().id, 32845u);
    }
    for (UINT id : {3020u, 3142u}) {
        EXPECT_TRUE(IsMenuResource(id));
        const CMenuBar bar = LoadMenuResource(id, TextOf);
        ASSERT_EQ(bar.popups.size(), 1u) << id;
        for (UINT command : {32835u, 32959u, 32949u, 32929u, 32947u, 32948u})
            EXPECT_TRUE(Has(bar, command)) << id << ": " << command;
        // The two trend menus share the list above; 32958 belongs to 3142 alone and must be
        // missing from 3020.
        EXPECT_EQ(Has(bar, 32958), id == 3142) << id;
    }
}

TEST(MenuModel, TailoringByFamilyAndStartupState)
{
    struct Row
    {
        int family;
        // Passed on as zavSurveyActive and veradazActive. Only furnace rows set them.
        bool c, s;
        std::vector<UINT> removed;
        std::vector<UINT> kept;
    };
    // A row speaks only for the ids it lists; others are left unchecked. The furnace rows show
    // that the two flags differ: 32987 goes with the first one set and stays with the second.
    const std::vector<Row> rows = {
        {kProductOven, false, false, {32974, 32770, 32973, 32864}, {32998, 32976, 32826, 32977, 32892, 32987}},
        {kProductReflow, false, false, {32976, 32977, 32770}, {32974, 32998, 32892, 32987}},
        {kProductSolar, false, false, {32998, 32976, 32977, 32770}, {32892}},
        {kProductAmbrel, false, false, {32998, 32826, 32827, 32892}, {32770, 32976}},
        {kProductKiln, false, false, {32892}, {32987}},
        {kProductFood, false, false, {32892, 32987}, {32976}},
        {kProductFurnace, true, false, {32976, 32826, 32827, 32892, 32987}, {32977}},
        {kProductFurnace, false, true, {32976, 32826, 32827, 32892}, {32987}},
        // No reflow prediction or wave soldering in a furnace installation.
        {kProductFurnace, false, false, {ID_PREDICTION_WIZARD, ID_REFLOW_PREDICTION_WIZARD, ID_PREDICT_FROM_RUN,
                                         ID_OPEN_CHARACTERISED_OVEN, ID_WAVE_SOLDER_WIZARD, ID_OPEN_REFLOW_RUN_FILES},
         {ID_START_SURVEY, ID_FURNACE_SURVEY_REPORT, ID_BASELINE_SURVEY_WIZARD, ID_SPC_WIZARD, ID_OPEN_SURVEY_FILES}},
        {kProductOven, false, false, {}, {ID_PREDICTION_WIZARD, ID_WAVE_SOLDER_WIZARD}},
        {kProductReflow, false, false, {}, {ID_OPEN_REFLOW_RUN_FILES, ID_PREDICTION_WIZARD, ID_WAVE_SOLDER_WIZARD}},
    };
    for (const Row& row : rows) {
        // Tailoring changes the bar in place, so each row needs a fresh one. All rows start from
        // menu 3261, the food row included, so what is missing afterwards was taken out by
        // tailoring and not already left out of the resource.
        CMenuBar bar = LoadMenuResource(3261, TextOf);
        SMenuTailoring t;
        t.productFamily = row.family;
        t.zavSurveyActive = row.c;
        t.veradazActive = row.s;
        t.textOf = TextOf;
        TailorMainMenu(&bar, t);
        for (UINT id : row.removed)
            EXPECT_FALSE(Has(bar, id)) << row.family << " " << row.c << row.s << ": " << id;
        for (UINT id : row.kept)
            EXPECT_TRUE(Has(bar, id)) << row.family << " " << row.c << row.s << ": " << id;
    }
}

TEST(MenuModel, TailoringOptionsFeaturesAndAbout)
{
    CCustomizeableFeatures features(kProductReflow);
    features.BuildDefaults();
    // Three features are hidden on top of the family's defaults. Their effect mixes with that of
    // the switches set below in a single tailoring pass, so a failing id does not by itself tell
    // which of them is involved.
    features.SetFeatureShown(962, 0);
    features.SetFeatureShown(2422, 0);
    features.SetFeatureShown(2705, 0);
    CMenuBar bar = LoadMenuResource(148, TextOf);
    SMenuTailoring t;
    t.productFamily = kProductReflow;
    t.loggerToolBarSupported = false;
    t.useNewTelemetrySystem = false;
    t.enableScannerImport = true;
    t.profileAdjustedTemperature = true;
    t.languagePacksPresent = true;
    t.features = &features;
    t.textOf = TextOf;
    TailorMainMenu(&bar, t);
    for (UINT id : {32961u, 32962u, 32944u, 32877u, 32967u, 32984u})
        EXPECT_FALSE(Has(bar, id)) << id;
    for (UINT id : {32931u, 32999u, 1730u, 1731u, 32864u})
        EXPECT_TRUE(Has(bar, id)) << id;
    int top, position, sub;
    // The positions index the vectors on the next line, and a failed search leaves -1 in them,
    // hence the assertion. Command 32931 has to land in a nested popup directly behind 32971.
    ASSERT_TRUE(FindMenuCommand(&bar, 32931, &top, &position, &sub));
    EXPECT_EQ(bar.popups[top].items[position].items[sub - 1].id, 32971u);
    ASSERT_TRUE(FindMenuCommand(&bar, 57664, &top, &position, &sub));
    EXPECT_EQ(bar.popups[top].items[position].text, CString("S2871"));
    // No popup keeps a separator at an end or two in a row.
    for (const SMenuItem& popup : bar.popups) {
        // front() and back() are undefined on an empty vector, so an empty popup must end the test
        // before they are called.
        ASSERT_FALSE(popup.items.empty());
        EXPECT_FALSE(popup.items.front().IsSeparator());
        EXPECT_FALSE(popup.items.back().IsSeparator());
        for (size_t i = 1; i < popup.items.size(); ++i)
            EXPECT_FALSE(popup.items[i].IsSeparator() && popup.items[i - 1].IsSeparator());
    }
}

// The real-time items come after "Start Real-Time" (32839) of the third
// popup and go again; a 32839 at the end of its popup gets none.
TEST(MenuModel, RealTimeStartAndStopItems)
{
    CMenuBar bar;
    bar.popups = {SMenuItem::Popup("F", {}), SMenuItem::Popup("E", {}),
                  SMenuItem::Popup("L", {SMenuItem::Command(32839, "rt"), SMenuItem::Command(32961, "bar"),
                                         SMenuItem::Command(32839, "rt again")})};
    // Remembers the popup before any change; adding and then removing the real-time items has to
    // lead back to exactly this list.
    const std::vector<UINT> plain = Ids(bar.popups[2].items);
    // Flag 0 adds the items and 1 takes them away. Behind the first 32839 come a popup, 32840 and
    // 32842, in that order, ahead of 32961.
    SetRealTimeStartItems(&bar, 0, TextOf);
    EXPECT_EQ(Ids(bar.popups[2].items), (std::vector<UINT>{32839, 1, 32840, 32842, 32961, 32839}));
    // Refers into the popup's item vector, so it must not be used after the next call that inserts
    // or removes items there: that shifts the elements or moves them to new storage.
    const SMenuItem& lent = bar.popups[2].items[1];
    EXPECT_EQ(lent.text, CString("S2606"));
    ASSERT_FALSE(lent.items.empty());
    EXPECT_EQ(lent.items.front().id, 32845u);
    EXPECT_EQ(bar.popups[2].items[2].text, CString("S2604"));
    // The stop item goes directly behind 32839, ahead of the start items already there, which move
    // down by one.
    SetRealTimeStopItem(&bar, 0, TextOf);
    EXPECT_EQ(Ids(bar.popups[2].items), (std::vector<UINT>{32839, 32924, 1, 32840, 32842, 32961, 32839}));
    EXPECT_EQ(bar.popups[2].items[1].text, CString("S2607"));
    SetRealTimeStartItems(&bar, 1, TextOf);
    SetRealTimeStopItem(&bar, 1, TextOf);
    EXPECT_EQ(Ids(bar.popups[2].items), plain);
    // A bar of two popups is left alone.
    CMenuBar small;
    // Here 32839 does have an item after it, so only the missing third popup can be the reason
    // that nothing is inserted.
    small.popups = {SMenuItem::Popup("F", {SMenuItem::Command(32839, "rt"), SMenuItem::Command(1, "x")})};
    SetRealTimeStartItems(&small, 0, TextOf);
    EXPECT_EQ(Ids(small.popups[0].items), (std::vector<UINT>{32839, 1}));
}

// Every command stands once in the main menu, under the popup and with the
// label of what it does.
TEST(MenuModel, CommandLabelsAndPlacement)
{
    // Without a callback the labels stay as the resource has them, with their '&' marks, which is
    // what the table below spells out.
    const CMenuBar bar = LoadMenuResource(3261, nullptr);
    std::map<UINT, std::pair<CString, CString>> found;   // id -> popup, label
    // A std::function, because the lambda calls itself. The bar-level title is handed down
    // unchanged, so a command in a nested popup is recorded under the top menu it is reached from,
    // and nested popups get no entry of their own.
    std::function<void(const std::vector<SMenuItem>&, const CString&)> walk = [&](const std::vector<SMenuItem>& items,
                                                                                   const CString& top) {
        for (const SMenuItem& item : items) {
            if (item.popup) {
                walk(item.items, top);
                continue;
            }
            if (item.IsSeparator())
                continue;
            // Counted before the entry is written, as the assignment below would silently replace
            // the first occurrence.
            EXPECT_EQ(found.count(item.id), 0u) << "twice: " << item.id;
            found[item.id] = {top, item.text};
        }
    };
    for (const SMenuItem& popup : bar.popups)
        walk(popup.items, popup.text);
    struct Row
    {
        UINT id;
        const char* popup;
        const char* label;
    };
    const Row rows[] = {
        {32785, "&File", "&Run Files..."},
        {32855, "&File", "&Close"},
        {32870, "&File", "Save All &Runs"},
        {32938, "&File", "Sen&d by E-mail..."},
        {32971, "&File", "From the &Clipboard"},
        {32991, "&File", "Pri&nt to PDF..."},
        {32799, "&Edit", "Run &Properties..."},
        {32920, "&Edit", "Add &Memo"},
        {32906, "&Edit", "&Restore Recorded Data"},
        {32937, "&Edit", "E&xtract Zoomed Part..."},
        {32871, "&Edit", "Adjust &Zone Lengths..."},
        {32838, "&View", "Zoom to &Full"},
        {32839, "&View", "Zoom to &Process"},
        {32840, "&View", "Saved Zoo&ms..."},
        {32842, "&View", "S&tore Zoom"},
        {32893, "&View", "Zoom to &Next Zone"},
        {32935, "&View", "&2-D Graph"},
        {32866, "&View", "Probe &Window"},
        {32780, "&Logger", "&Profile Wizard..."},
        {32810, "&Logger", "&Reset Logger..."},
        {32897, "&Logger", "Start &Monitoring"},
        {32877, "&Logger", "Attach Pro&be Calibration..."},
        {32805, "&Set-up", "E&dit Process File..."},
        {32814, "&Set-up", "&Attach Process File..."},
        {32823, "&Set-up", "Open &Process File..."},
        {32774, "&Set-up", "Oven Set-up Wizard..."},
        {32776, "&Set-up", "Recipe Set-up Wizard..."},
        {32940, "&Set-up", "Open &Bake Chart Definition..."},
        {32819, "&Prediction", "Reflow &Target Profile Wizard..."},
        {32817, "&Prediction", "Oven &Characterisation Wizard..."},
        {32821, "&Prediction", "T&est Profile Wizard..."},
        {32944, "&Tools", "New &SPC Analysis..."},
        {32934, "&Tools", "Wa&ve Solder Wizard..."},
        {32815, "&Tools", "&Options..."},
        {32998, "&Tools", "C&ustomise..."},
        {32864, "&Tools", "Change Lan&guage..."},
        {4654, "&Tools", "Temperature U&nit..."},
        {32833, "&Help", "Ma&nuals..."},
        {57664, "&Help", "&About Kalvix..."},
    };
    for (const Row& row : rows) {
        // operator[] would create an empty entry for a missing id and report a confusing label
        // mismatch, so presence is asserted first.
        ASSERT_EQ(found.count(row.id), 1u) << row.id;
        EXPECT_EQ(found[row.id].first, CString(row.popup)) << row.id;
        EXPECT_EQ(found[row.id].second, CString(row.label)) << row.id;
    }
    // The English pack names the commands as the menus do.
    std::ifstream in(std::string(KALVIX_SOURCE_DIR) + "/langpack/en/strings.tsv", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::map<UINT, std::string> pack;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        // Each line is an id, a tab and the text. The text is kept exactly as read, so a stray
        // trailing character would show up as a label mismatch.
        const size_t tab = line.find('\t');
        pack[static_cast<UINT>(std::stoul(line.substr(0, tab)))] = line.substr(tab + 1);
    }
    int named = 0;
    for (const auto& [id, where] : found) {
        // Only ids from 32768 to 32999 outside the saved zooms are compared with the pack.
        // Temperature Unit (4654) and About (57664) fall outside and are covered by the table
        // above alone.
        if (id < 32768 || id >= 33000 || (id >= ID_SAVED_ZOOM_FIRST && id <= ID_SAVED_ZOOM_LAST))
            continue;
        ASSERT_EQ(pack.count(id), 1u) << id;
        EXPECT_EQ(CString(pack[id].c_str()), where.second) << id;
        ++named;
    }
    // Guards against a loop that skips nearly everything and so passes without comparing.
    EXPECT_GT(named, 100);
}

// The access keys of a menu are its own: Alt and the menu's key, then an
// item's key runs that item, as a desktop user expects; a key two items of
// one menu share only moves between them. Every family's tailored main
// menu, with every optional command shown, gives each key to one item of
// each menu (the menu bar's names included).
TEST(MenuModel, EachItemOfAMenuHasAnAccessKeyOfItsOwn)
{
    // Gives the upper-case character after the first single '&', or 0 if there is none: "Pri&nt to
    // PDF..." gives 'N', "&2-D Graph" gives '2'. Upper case makes "&s" and "&S" collide, as they
    // do on the keyboard.
    const auto accessKey = [](const CString& text) -> char {
        const std::string plain = text.str();
        for (size_t i = 0; i + 1 < plain.size(); ++i) {
            if (plain[i] != '&')
                continue;
            // A doubled '&' is a literal ampersand; stepping over both keeps the second from being
            // read as a mark.
            if (plain[i + 1] == '&') {
                ++i;
                continue;
            }
            return static_cast<char>(std::toupper(static_cast<unsigned char>(plain[i + 1])));
        }
        return 0;
    };
    std::function<void(const std::vector<SMenuItem>&, const std::string&)> check =
        [&](const std::vector<SMenuItem>& items, const std::string& where) {
            // Made anew for each call, so a key may recur in another menu or a nested popup; only
            // items side by side compete. A popup's own title competes in the menu that lists it.
            std::map<char, std::string> taken;
            for (const SMenuItem& item : items) {
                if (item.IsSeparator())
                    continue;
                if (const char key = accessKey(item.text); key != 0) {
                    // emplace leaves an existing entry alone and returns it, so the message can
                    // name both the first holder of the key and the item that clashes with it.
                    const auto [at, fresh] = taken.emplace(key, item.text.str());
                    EXPECT_TRUE(fresh) << where << ": '" << key << "' in \"" << at->second << "\" and \""
                                       << item.text.str() << "\"";
                }
                if (item.popup)
                    check(item.items, where + " > " + item.text.str());
            }
        };
    const struct
    {
        int family;
        bool c, s;
    } rows[] = {{kProductOven, false, false},    {kProductReflow, false, false}, {kProductKiln, false, false},
                {kProductFurnace, false, false}, {kProductFurnace, true, false},  {kProductFurnace, false, true},
                {kProductFood, false, false},    {kProductAmbrel, false, false}, {kProductReflowLite, false, false},
                {kProductSolar, false, false}};
    for (const auto& [family, c, s] : rows) {
        // The null callback matters here too: the access keys are read from the resource's own
        // labels. Food starts from its own menu, the other families from 3261.
        CMenuBar bar = LoadMenuResource(family == kProductFood ? 3011 : 3261, nullptr);
        SMenuTailoring t;
        t.productFamily = family;
        t.zavSurveyActive = c;
        t.veradazActive = s;
        // The optional items are switched on together, since a clash may appear only when two of
        // them stand in the same menu. An item added to tailoring behind a new switch needs that
        // switch set here to be covered.
        t.enableScannerImport = true;
        t.setRax21Location = true;
        t.showViewLoggerFileSystemMenu = true;
        t.profileAdjustedTemperature = true;
        t.languagePacksPresent = true;
        TailorMainMenu(&bar, t);
        // Starts with the bar itself, so the top-level names are checked against each other before
        // each popup is entered.
        check(bar.popups, "family " + std::to_string(family) + (c ? " C" : "") + (s ? " S" : ""));
    }
}

}  // namespace menu_model_test

/*
 * Builds and edits menus held as plain trees of items. An item is addressed by three indexes: the
 * top-level popup, the position in it, and the position in a nested popup, or -1 when the item is
 * not nested. FindMenuCommand produces such an address and the insert and remove functions consume
 * it, so an address holds only until the next edit before it. TailorMainMenu chains these steps
 * for one installation and ends with TidyMenu, which clears up the separators and popups that the
 * removals leave behind. The real-time functions edit the third popup of the bar later, and
 * FillSavedZoomPopup rebuilds one popup's items.
 */
#include "kalvix/app/menu_model.h"

#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"

#include <algorithm>

// An id of 0 would make the item a separator, since IsSeparator looks only at the id and the popup
// flag.
SMenuItem SMenuItem::Command(UINT id, const CString& text)
{
    SMenuItem item;
    item.id = id;
    item.text = text;
    return item;
}

SMenuItem SMenuItem::Separator()
{
    return SMenuItem();
}

// The id stays 0, as in a separator; the popup flag alone tells the two apart, so code that reads
// an id must check the flag first.
SMenuItem SMenuItem::Popup(const CString& text, std::vector<SMenuItem> items)
{
    SMenuItem item;
    item.popup = true;
    item.text = text;
    item.items = std::move(items);
    return item;
}

namespace {

// Gives the list an address points into, or null when the address does not lead to one. With
// subPosition -1 that is the top-level popup's own list, and position is left for the caller to
// check; otherwise position must name a nested popup. The pointer goes stale when the vectors
// above it change.
std::vector<SMenuItem>* ItemsAt(CMenuBar* bar, int top, int position, int subPosition)
{
    if (bar == nullptr || top < 0 || top >= static_cast<int>(bar->popups.size()))
        return nullptr;
    std::vector<SMenuItem>* items = &bar->popups[static_cast<size_t>(top)].items;
    if (subPosition == -1)
        return items;
    if (position < 0 || position >= static_cast<int>(items->size()) || !(*items)[static_cast<size_t>(position)].popup)
        return nullptr;
    return &(*items)[static_cast<size_t>(position)].items;
}

void TidySeparators(std::vector<SMenuItem>& items)
{
    if (items.size() == 1 && items[0].IsSeparator()) {
        items.clear();
        return;
    }
    // Going backwards keeps the indexes still to visit valid after an erase. Take A, sep, sep, B,
    // sep: index 4 goes as the last item, index 2 stays because B follows it, and index 1 goes
    // because a separator follows it, leaving A, sep, B.
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
        const size_t at = static_cast<size_t>(i);
        if (!items[at].IsSeparator())
            continue;
        const bool first = i == 0;
        const bool last = at + 1 == items.size();
        const bool doubled = at + 1 < items.size() && items[at + 1].IsSeparator();
        if (first || last || doubled)
            items.erase(items.begin() + i);
    }
}

} // namespace

// Returns the first hit in menu order. A direct item leaves subPosition at -1; for a nested one,
// position is the popup that holds it. Command 0 is refused, as it would match separators. The
// three output pointers must not be null, since they are written before anything is tested.
BOOL FindMenuCommand(const CMenuBar* bar, UINT command, int* top, int* position, int* subPosition)
{
    *top = *position = *subPosition = -1;
    if (bar == nullptr)
        return FALSE;
    for (size_t t = 0; t < bar->popups.size(); ++t) {
        const std::vector<SMenuItem>& items = bar->popups[t].items;
        for (size_t p = 0; p < items.size(); ++p) {
            if (!items[p].popup) {
                if (items[p].id == command && command != 0) {
                    *top = static_cast<int>(t);
                    *position = static_cast<int>(p);
                    return TRUE;
                }
                continue;
            }
            for (size_t s = 0; s < items[p].items.size(); ++s) {
                const SMenuItem& sub = items[p].items[s];
                if (!sub.popup && sub.id == command && command != 0) {
                    *top = static_cast<int>(t);
                    *position = static_cast<int>(p);
                    *subPosition = static_cast<int>(s);
                    return TRUE;
                }
            }
        }
    }
    return FALSE;
}

// An address that points nowhere, such as the -1 values of a failed search, changes nothing.
void RemoveMenuItemAt(CMenuBar* bar, int top, int position, int subPosition)
{
    std::vector<SMenuItem>* items = ItemsAt(bar, top, position, subPosition);
    const int at = subPosition == -1 ? position : subPosition;
    if (items != nullptr && at >= 0 && at < static_cast<int>(items->size()))
        items->erase(items->begin() + at);
}

void InsertMenuCommandAt(CMenuBar* bar, int top, int position, int subPosition, UINT command, const CString& text)
{
    std::vector<SMenuItem>* items = ItemsAt(bar, top, position, subPosition);
    const int at = subPosition == -1 ? position : subPosition;
    // Unlike removal, an index equal to the size is accepted and appends the item.
    if (items != nullptr && at >= 0 && at <= static_cast<int>(items->size()))
        items->insert(items->begin() + at, SMenuItem::Command(command, text));
}

void TidyMenu(CMenuBar* bar, const std::function<CString(UINT)>& textOf)
{
    if (bar == nullptr)
        return;
    // Separators go first throughout the bar, so that a popup holding nothing but one separator is
    // already empty when the second pass looks for empty popups.
    for (int t = static_cast<int>(bar->popups.size()) - 1; t >= 0; --t) {
        std::vector<SMenuItem>& items = bar->popups[static_cast<size_t>(t)].items;
        TidySeparators(items);
        for (int p = static_cast<int>(items.size()) - 1; p >= 0; --p)
            if (items[static_cast<size_t>(p)].popup)
                TidySeparators(items[static_cast<size_t>(p)].items);
    }
    for (int t = static_cast<int>(bar->popups.size()) - 1; t >= 0; --t) {
        std::vector<SMenuItem>& items = bar->popups[static_cast<size_t>(t)].items;
        if (items.empty()) {
            bar->popups.erase(bar->popups.begin() + t);
            continue;
        }
        for (int p = static_cast<int>(items.size()) - 1; p >= 0; --p) {
            SMenuItem& item = items[static_cast<size_t>(p)];
            if (!item.popup)
                continue;
            if (item.items.empty()) {
                items.erase(items.begin() + p);
            } else if (item.items.size() == 1 && !item.items[0].popup &&
                       (item.items[0].id == ID_RESET_WIZARD || item.items[0].id == ID_OPEN_RUN_FILES)) {
                const UINT id = item.items[0].id;
                // String 1990 names the wizard command and 1989 the run files command. Without
                // textOf the new command takes over the popup's title. Assigning to item replaces
                // the popup and its list in one go.
                item = SMenuItem::Command(id, textOf ? textOf(id == ID_RESET_WIZARD ? 1990 : 1989) : item.text);
            }
        }
    }
}

namespace {

// Takes out the first occurrence only; RemoveCommandEverywhere is for commands that may stand in
// several places.
void RemoveCommand(CMenuBar* bar, UINT command)
{
    int top, position, sub;
    if (FindMenuCommand(bar, command, &top, &position, &sub))
        RemoveMenuItemAt(bar, top, position, sub);
}

// Every occurrence (a command can stand in more than one menu).
void RemoveCommandEverywhere(CMenuBar* bar, UINT command)
{
    int top, position, sub;
    // Each hit is erased before the next search, so the loop ends once no occurrence is left.
    while (FindMenuCommand(bar, command, &top, &position, &sub))
        RemoveMenuItemAt(bar, top, position, sub);
}

// The new item takes the anchor's index, in the same list, and the anchor moves down by one. If
// the anchor has already been removed, nothing is inserted, so the order of the steps in
// TailorMainMenu matters.
void InsertBefore(CMenuBar* bar, UINT before, UINT command, const CString& text)
{
    int top, position, sub;
    if (FindMenuCommand(bar, before, &top, &position, &sub))
        InsertMenuCommandAt(bar, top, position, sub, command, text);
}

} // namespace

// Expects the full menu and mostly takes away from it. Commands that are not in the bar are passed
// over, so the same rules work on a reduced menu such as the food one.
void TailorMainMenu(CMenuBar* bar, const SMenuTailoring& t)
{
    if (bar == nullptr)
        return;
    auto text = [&t](UINT id) { return t.textOf ? t.textOf(id) : CString(); };
    const int family = t.productFamily;
    if (!t.loggerToolBarSupported)
        RemoveCommand(bar, ID_VIEW_LOGGER_TOOLBAR);
    if (!t.useNewTelemetrySystem)
        RemoveCommand(bar, ID_RADIO_RECEIVERS);
    // Service commands, offered only when the options ask for them.
    if (!t.setRax21Location) {
        RemoveCommandEverywhere(bar, ID_SET_LOGGER_TELEMETRY_LOCATION);
        RemoveCommandEverywhere(bar, ID_SET_RECEIVER_TELEMETRY_LOCATION);
    }
    if (!t.showViewLoggerFileSystemMenu)
        RemoveCommandEverywhere(bar, ID_VIEW_LOGGER_FILE_SYSTEM);
    if (t.enableScannerImport && family != kProductAmbrel) {
        int top, position, sub;
        // The scanner item is added only where the clipboard import stands in a nested popup. In
        // the full menu that command has sub 0, so the new item goes in at 1, ahead of the data
        // file import.
        if (FindMenuCommand(bar, ID_IMPORT_MEASUREMENTS, &top, &position, &sub) && sub != -1)
            InsertMenuCommandAt(bar, top, position, sub + 1, ID_IMPORT_SCANNER_FILE, text(5653));
        InsertBefore(bar, ID_VIEW_PROBE_TOOLBAR, ID_SHOW_SCANNER_IMPORT_WINDOW, text(5654));
    }
    if (t.features != nullptr) {
        CCustomizeableFeatures& features = *t.features;
        // A hidden feature or analysis takes all its commands with it. This runs after the scanner
        // items are added, so it can remove those too.
        for (int i = 0; i < features.GetFeatureCount(); ++i)
            if (!features.GetFeature(i)->m_bShown)
                for (UINT id : features.GetFeature(i)->m_aCommandIds)
                    RemoveCommandEverywhere(bar, id);
        for (int i = 0; i < features.GetAnalysisCount(); ++i)
            if (!features.GetAnalysis(i)->m_bShown)
                for (UINT id : features.GetAnalysis(i)->m_aCommandIds)
                    RemoveCommandEverywhere(bar, id);
        // The corrections command serves two features and stays while either one is shown.
        if (!features.IsFeatureShown(962) && !features.IsFeatureShown(2422))
            RemoveCommand(bar, ID_SHOW_CORRECTIONS);
    }
    if (family == kProductOven)
        RemoveCommand(bar, ID_BRISKO_USB_MODE);
    // A furnace installation predicts no reflow profiles, surveys no
    // wave-solder lines and opens no reflow survey runs: the prediction
    // menu, the wave-solder wizard and the reflow survey runs go.
    if (family == kProductFurnace) {
        int top, position, sub;
        // The menu is located through its wizard command and not by a fixed index, so the popups
        // before it may change in number.
        if (FindMenuCommand(bar, ID_PREDICTION_WIZARD, &top, &position, &sub) && top >= 0)
            bar->popups.erase(bar->popups.begin() + top);
        RemoveCommandEverywhere(bar, ID_WAVE_SOLDER_WIZARD);
        RemoveCommandEverywhere(bar, ID_OPEN_REFLOW_RUN_FILES);
    }
    // Both anchors may sit in popups with a single item. The added command makes that two, so
    // TidyMenu then keeps the popup instead of folding it into a plain command.
    if (t.profileAdjustedTemperature) {
        InsertBefore(bar, t.veradazActive ? ID_START_SURVEY : ID_RESET_WIZARD, ID_PROFILE_ADJUSTED_TEMPERATURE,
                     text(1761));
        InsertBefore(bar, ID_OPEN_RUN_FILES, ID_ADJUST_PROFILE_TEMPERATURES, text(1762));
    }
    if (!t.languagePacksPresent)
        RemoveCommand(bar, ID_CHANGE_LANGUAGE);
    RemoveCommand(bar, ID_OPEN_MANUAL);
    const bool c = t.zavSurveyActive;
    const bool s = t.veradazActive;
    if (family == kProductSolar || family == kProductAmbrel)
        RemoveCommand(bar, ID_CUSTOMISE);
    if (family == kProductReflow || family == kProductSolar || c || s)
        RemoveCommand(bar, ID_HELP_SURVEY_TOPIC);
    if (family != kProductAmbrel)
        RemoveCommand(bar, ID_OPEN_ACCESSORIES_MANUAL);
    if (family == kProductAmbrel || c || s) {
        RemoveCommand(bar, ID_NEW_REPORT_TEMPLATE);
        RemoveCommand(bar, ID_EDIT_REPORT_TEMPLATE);
    }
    if (family == kProductReflow || family == kProductSolar)
        RemoveCommand(bar, ID_OPEN_QUICK_REFERENCE);
    if (family == kProductKiln || family == kProductFood || family == kProductAmbrel || c || s)
        RemoveCommand(bar, ID_SHOW_CONTOUR_PLOT_WINDOW);
    if (family == kProductFood || c)
        RemoveCommand(bar, ID_PRINT_CALIBRATION_CERTIFICATE);
    if (family == kProductReflow) {
        int top, position, sub;
        // Renames the About item by replacing it. The address found before the removal still marks
        // the gap; when About was the last item, the index equals the new size, which the insert
        // accepts.
        if (FindMenuCommand(bar, ID_APP_ABOUT, &top, &position, &sub)) {
            RemoveMenuItemAt(bar, top, position, sub);
            InsertMenuCommandAt(bar, top, position, sub, ID_APP_ABOUT, text(2871));
        }
    }
    // Must come last, since any removal above can leave separators side by side or a popup empty.
    TidyMenu(bar, t.textOf);
}

namespace {

// The third top-level popup, which holds the real-time items.
std::vector<SMenuItem>* RealTimePopup(CMenuBar* bar)
{
    // The choice goes by position alone: index 2 is the View popup in the menu that MainMenu
    // builds.
    return bar != nullptr && bar->popups.size() > 2 ? &bar->popups[2].items : nullptr;
}

CString MenuText(const std::function<CString(UINT)>& textOf, UINT id)
{
    return textOf ? textOf(id) : CString();
}

// Looks at the direct items only and leaves nested popups whole.
void RemoveCommands(std::vector<SMenuItem>& items, std::initializer_list<UINT> commands)
{
    items.erase(std::remove_if(items.begin(), items.end(),
                               [commands](const SMenuItem& item) {
                                   return !item.popup && std::find(commands.begin(), commands.end(), item.id)
                                                             != commands.end();
                               }),
                items.end());
}

} // namespace

// Any value of remove other than 1 inserts. Nothing checks whether the items are already there, so
// two inserting calls in a row would double them.
void SetRealTimeStartItems(CMenuBar* bar, int remove, const std::function<CString(UINT)>& textOf)
{
    std::vector<SMenuItem>* items = RealTimePopup(bar);
    if (items == nullptr)
        return;
    if (remove == 1) {
        RemoveCommands(*items, {ID_SAVED_ZOOMS, ID_STORE_ZOOM});
        // A popup has no id, so it is recognised by its first item. FillSavedZoomPopup keeps that
        // item first, which lets a refilled popup be found as well.
        const auto lent = std::find_if(items->begin(), items->end(), [](const SMenuItem& item) {
            return item.popup && !item.items.empty() && item.items.front().id == ID_SAVED_ZOOM_FIRST;
        });
        if (lent != items->end())
            items->erase(lent);
        return;
    }
    for (size_t i = 0; i + 1 < items->size(); ++i) {
        if ((*items)[i].popup || (*items)[i].id != ID_ZOOM_PROCESS)
            continue;
        const CMenuBar source = LoadMenuResource(3005, textOf);
        std::vector<SMenuItem> added;
        if (!source.popups.empty()) {
            SMenuItem popup = source.popups.front();
            popup.text = MenuText(textOf, 2606);
            added.push_back(popup);
        }
        added.push_back(SMenuItem::Command(ID_SAVED_ZOOMS, MenuText(textOf, 2604)));
        added.push_back(SMenuItem::Command(ID_STORE_ZOOM, MenuText(textOf, 2605)));
        // In the View popup Zoom to Process has index 1, so the items go in from index 2, just
        // where the removal above took them from.
        items->insert(items->begin() + static_cast<std::ptrdiff_t>(i + 1), added.begin(), added.end());
        return;
    }
}

void SetRealTimeStopItem(CMenuBar* bar, int remove, const std::function<CString(UINT)>& textOf)
{
    std::vector<SMenuItem>* items = RealTimePopup(bar);
    if (items == nullptr)
        return;
    if (remove == 1) {
        RemoveCommands(*items, {ID_ZOOM_LIVE_FULL});
        return;
    }
    for (size_t i = 0; i + 1 < items->size(); ++i)
        if (!(*items)[i].popup && (*items)[i].id == ID_ZOOM_PROCESS) {
            items->insert(items->begin() + static_cast<std::ptrdiff_t>(i + 1),
                          SMenuItem::Command(ID_ZOOM_LIVE_FULL, MenuText(textOf, 2607)));
            // Steps over the item just inserted, so the search goes on with what followed the
            // anchor.
            ++i;
        }
}

void FillSavedZoomPopup(std::vector<SMenuItem>* items, int savedZooms, const std::function<CString(UINT)>& textOf)
{
    if (items == nullptr || savedZooms <= 0)
        return;
    items->clear();
    // The string must hold one integer placeholder, which receives the zoom's number.
    const CString format = MenuText(textOf, 1347);
    // With 12 saved zooms, ten items numbered 1 to 10 are made and the item for more zooms
    // follows; with exactly 10 it does not.
    const int shown = std::min(savedZooms, static_cast<int>(ID_SAVED_ZOOM_LAST - ID_SAVED_ZOOM_FIRST + 1));
    for (int i = 0; i < shown; ++i) {
        CString text;
        text.Format(static_cast<LPCTSTR>(format), i + 1);
        items->push_back(SMenuItem::Command(ID_SAVED_ZOOM_FIRST + static_cast<UINT>(i), text));
    }
    if (savedZooms > shown)
        items->push_back(SMenuItem::Command(ID_MORE_SAVED_ZOOMS, MenuText(textOf, 1349)));
}

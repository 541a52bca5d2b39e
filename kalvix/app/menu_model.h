// The menus of the main program as plain data: a bar of top-level popups
// whose items are commands, separators (id 0) or nested popups. The menu bar
// of the main frame is made from it, and the application tailors it for the
// installation before it is shown.
#pragma once

#include "kalvix/foundation/command_ids.h"
#include "platform/afx/afxstring.h"

#include <functional>
#include <vector>

class CCustomizeableFeatures;

struct SMenuItem
{
    UINT id = 0;            // 0 for separators and popups
    CString text;
    bool popup = false;
    std::vector<SMenuItem> items;   // a popup's items

    static SMenuItem Command(UINT id, const CString& text);
    static SMenuItem Separator();
    static SMenuItem Popup(const CString& text, std::vector<SMenuItem> items);
    bool IsSeparator() const { return !popup && id == 0; }
};

struct CMenuBar
{
    std::vector<SMenuItem> popups;   // the top-level popups
};

// Searches the top-level popups, their items and one further level of
// popups. All three outputs are -1 first; FALSE without a bar or a hit.
BOOL FindMenuCommand(const CMenuBar* bar, UINT command, int* top, int* position, int* subPosition);
void RemoveMenuItemAt(CMenuBar* bar, int top, int position, int subPosition);
void InsertMenuCommandAt(CMenuBar* bar, int top, int position, int subPosition, UINT command,
                         const CString& text);
// Removes leading, trailing, lone and doubled separators, empty popups, and
// replaces a nested popup holding only ID_RESET_WIZARD or ID_OPEN_RUN_FILES
// by that command.
// textOf gives the text of a string id (1989, 1990).
void TidyMenu(CMenuBar* bar, const std::function<CString(UINT)>& textOf);

// The real-time items of the third top-level popup (the document adds them
// when it leaves real-time mode and takes them away when it enters it). With
// remove 1 the start items go: ID_SAVED_ZOOMS,
// ID_STORE_ZOOM and the first nested popup whose first item
// is ID_SAVED_ZOOM_FIRST. Otherwise, after the first ID_ZOOM_PROCESS that
// is not the popup's last item: the first popup of menu 3005 titled with
// string 2606, then the two start items (strings 2604 and 2605).
void SetRealTimeStartItems(CMenuBar* bar, int remove, const std::function<CString(UINT)>& textOf);
// With remove 1 ID_ZOOM_LIVE_FULL goes; otherwise it (string 2607) follows
// every ID_ZOOM_PROCESS that is not its popup's last item.
void SetRealTimeStopItem(CMenuBar* bar, int remove, const std::function<CString(UINT)>& textOf);

// The items of the saved-zoom popup made again when the menu opens: with no
// saved zoom nothing changes; otherwise one item per saved zoom, at most
// ten, named by format string 1347 with the zoom's number, and above ten the
// item ID_MORE_SAVED_ZOOMS (string 1349).
void FillSavedZoomPopup(std::vector<SMenuItem>* items, int savedZooms, const std::function<CString(UINT)>& textOf);

// What the tailoring of the main menu looks at.
struct SMenuTailoring
{
    int productFamily = 2;
    bool zavSurveyActive = false;     // C
    bool veradazActive = false;       // S
    bool loggerToolBarSupported = true;
    bool useNewTelemetrySystem = true;
    bool enableScannerImport = false;
    bool setRax21Location = false;               // the radio location commands
    bool showViewLoggerFileSystemMenu = false;   // the logger file system command
    bool profileAdjustedTemperature = false;
    bool languagePacksPresent = false;   // a "Langpack_*" file in the program folder
    CCustomizeableFeatures* features = nullptr;
    std::function<CString(UINT)> textOf;
};
void TailorMainMenu(CMenuBar* bar, const SMenuTailoring& tailoring);

// The menu resources by id (every main menu id, the developer menu 743, the
// real-time menu 3005 and the graph view's context menus: 254, 3016, 3018,
// 3022 and 3264 by product family, 3020 and 3142 over a trend chart). An unknown id gives an empty bar.
CMenuBar LoadMenuResource(UINT id, const std::function<CString(UINT)>& textOf);
// Whether a menu id is one of the menus LoadMenuResource knows.
bool IsMenuResource(UINT id);

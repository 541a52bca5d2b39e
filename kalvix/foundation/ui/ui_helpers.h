// Helpers that every dialog, page and view uses for the same small jobs:
// telling the user something in a message box by string id or text, enabling,
// showing, moving and sizing dialog controls by id, measuring the room a
// text needs, reading layout constants that the language pack carries as
// comma-separated lists, giving fonts to windows, and asking which version of
// Windows the program believes it runs on.
#pragma once

#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <memory>

class CFont;
class CString;
class QListWidget;
class QWidget;

// --- message boxes -----------------------------------------------------
// The result is the id of the button that closed the box. The program's own
// box is shown when the assistant switch is set or a check box is asked for;
// the check box's state (BST_CHECKED/BST_UNCHECKED) goes to *checkState.
int ShowMessageBox(UINT textId, UINT style = 0, BOOL useColours = FALSE, COLORREF background = 0,
                   COLORREF buttonColour = 0, QWidget* parent = nullptr, BOOL checkBox = FALSE,
                   int* checkState = nullptr);
int ShowMessageBoxText(const CString& text, UINT style = 0, BOOL useColours = FALSE, COLORREF background = 0,
                       COLORREF buttonColour = 0, QWidget* parent = nullptr, BOOL checkBox = FALSE,
                       int* checkState = nullptr);
void SetAssistantMessageBoxes(int on);
int GetAssistantMessageBoxes();

// --- dialog controls (a missing dialog or control does nothing) ----------
BOOL EnableDlgItem(QWidget* dialog, int id, BOOL enable);  // previous disabled state
void EnableDlgItems(QWidget* dialog, const int* ids, int count, BOOL enable);
BOOL ShowDlgItem(QWidget* dialog, int id, BOOL show, BOOL redraw);
void ShowDlgItems(QWidget* dialog, const int* ids, int count, BOOL show, BOOL redraw);
void RedrawDlgItems(QWidget* dialog, const int* ids, int count);
void SetDlgItemString(QWidget* dialog, int id, const CString& text);
CRect GetWindowRectInParent(QWidget* window);
void MoveDlgItemTo(QWidget* dialog, int id, int x, int y);
void MoveDlgItemsVertically(QWidget* dialog, const int* ids, int count, int dy);
// Limits of 0 or less mean no limit.
void OffsetWindow(QWidget* window, int dx, int dy, int minX, int maxX, int minY, int maxY, BOOL redraw);
void ResizeWindowBy(QWidget* window, int dw, int dh, int minWidth, int maxWidth, int minHeight, int maxHeight);
void MatchWindowPosition(QWidget* source, QWidget* target, BOOL keepSize);
// The limited value of OffsetWindow and ResizeWindowBy.
int ApplyLimits(int value, int minimum, int maximum);

int GetListBoxItemHeight(QListWidget* list);  // 0, or at least 13
int SetListBoxHorizontalExtent(QListWidget* list);  // returns the extent set
CRect CalcControlTextRect(QWidget* fontSource, QWidget* control, CRect rect, UINT format, CFont* font,
                          const CString& text);

// --- fonts ---------------------------------------------------------------
BOOL IsLargeFontMode();
void ApplyFontScaled(QWidget* window, CFont* font, BOOL intoGrandchildren, BOOL resize);
std::unique_ptr<CFont> ApplyDialogTemplateFont(QWidget* window, const CString& faceName, int height,
                                               BOOL intoGrandchildren);

// --- layout constants ----------------------------------------------------
BOOL ParseListInt(int index, const char* text, int* value);
BOOL ParseListDouble(int index, const char* text, double* value);
BOOL GetResourceListInt(int index, UINT stringId, int* value);
// A width (or another size or position) from the language pack's list:
// entry index of stringId, or fallback where the pack lacks the string or
// the entry, or gives 0.
int GetResourceListWidth(int index, UINT stringId, int fallback);
BOOL GetResourceListDouble(int index, UINT stringId, double* value);

// --- grid fonts ----------------------------------------------------------
void SetGridFontOverride(BYTE charSet, const CString& faceName);
BYTE GetGridCharSetOverride();
CString GetGridFaceNameOverride();

// --- Windows version -------------------------------------------------------
// The version the program reports (Windows 10 by default; tests may set another).
struct SOsVersion {
    DWORD major = 10;
    DWORD minor = 0;
    DWORD build = 19045;
    DWORD platformId = 2;  // VER_PLATFORM_WIN32_NT
    BYTE productType = 1;  // VER_NT_WORKSTATION
    WORD servicePackMajor = 0;
    bool available = true;  // false: as if RtlGetVersion were missing
};
void SetOsVersionForTesting(const SOsVersion& version);
SOsVersion GetRtlOSVersion();
BOOL IsOSMajorVersion(DWORD n);
BOOL IsOSMinorVersion(DWORD n);
BOOL IsOSPlatformId(DWORD n);
BOOL IsOSProductType(BYTE n);
BOOL IsOSServicePackMajor(WORD n);
int GetOSProductType();
BOOL IsWindowsNTPlatform();
BOOL IsWindowsVersionOrGreater(WORD major, WORD minor, WORD servicePack);
BOOL IsWindowsVistaOrLater();
BOOL IsWindows7OrLater();
BOOL IsWindows8OrLater();
BOOL IsWindows10OrLater();
BOOL IsOlderThanWindows2000();
void GetOSMajorMinorVersion(DWORD* major, DWORD* minor);

// Paths shortened to fit a window, and the folder chooser.
#pragma once

#include "platform/afx/afxstring.h"

#include <functional>

class QFont;
class QRect;
class QWidget;

// The path, shortened with CompactPath as little as needed to fit word-wrapped
// on at most two lines of the window's bounds (the given rectangle, else the
// client area, less 2 pixels on the right), in the given font, else the
// window's own (its parent's with bUseParent). The path unchanged without a
// window, when it fits, or when no shortened form fits.
CString FitPathToWindow(const CString& path, QWidget* window, BOOL bUseParent = FALSE, const QFont* font = nullptr,
                        const QRect* bounds = nullptr);
// The path shortened to fit one grid cell of the given column width and row
// height in the font (the grid's font at normal weight): a form fits when it
// wraps no higher than the row and stays inside the width less 4 pixels.
CString FitPathToCell(const CString& path, const QFont& font, int columnWidth, int rowHeight);
// The same test for a text of the font within a width and a line limit:
// fits when it wraps into fewer than two lines' height and stays left of the
// right edge.
bool PathFitsWidth(const CString& text, const QFont& font, int width);

// Lets the user pick a folder, starting at the initial one; "" on Cancel.
// Goes through one replaceable chooser so that tests never block on it.
using FolderChooser = std::function<CString(QWidget* owner, const CString& initialFolder, const CString& title)>;
FolderChooser SetFolderChooser(FolderChooser chooser);
CString BrowseForFolder(QWidget* owner, const CString& initialFolder, const CString& title);

// The one place where the program's 8-bit text (CString, Windows-1252) meets
// Qt's Unicode text, plus the small conversions between the class-library
// value types and their Qt counterparts.
#pragma once

#include "platform/afx/types.h"

#include <functional>
#include <string>
#include <string_view>

class CString;
class CRect;
class CPoint;
class CSize;
class QString;
class QRect;
class QPoint;
class QSize;
class QColor;
class QObject;
class QScrollBar;

// String ids of the messages about text the program cannot hold ("%1" is
// the text or the file).
inline constexpr UINT AFX_IDP_UNSTORABLE_TEXT = 0xF119;
inline constexpr UINT AFX_IDP_UNHELD_TEXT = 0xF11A;

namespace kalvix::ui {

// The class library's scroll code of a Qt slider action: a line (0, 1) or a
// page (2, 3) back or on, the thumb dragged (5), the top (6) or the bottom
// (7); -1 for an action without one.
int ToScrollCode(int sliderAction);
// Hands a scroll bar's actions to scroll as scroll codes while the receiver
// lives, with the slider's position for the thumb dragged (0 otherwise);
// the jumps to the top and bottom only when ends asks for them.
void ForwardScrollBarActions(QScrollBar* bar, QObject* receiver, std::function<void(int code, int position)> scroll,
                             bool ends);

// Windows-1252 bytes -> Unicode. The five byte values that code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same
// number, so every byte survives a round trip.
QString ToQString(const CString& text);
QString ToQString(std::string_view text);
QString ToQString(const std::string& text);
QString ToQString(const char* text);

// Unicode -> Windows-1252. Characters the code page cannot hold become '?'.
CString ToCString(const QString& text);
std::string ToStdString1252(const QString& text);
// The same without loss: false, and 'out' emptied, when a character has no
// Windows-1252 form. Paths from Qt (dialogs, dropped files, the command line)
// come in through this.
bool ToCStringExact(const QString& text, CString& out);
// What the user is told about a text with characters that cannot be stored
// (they show as '?' in it).
CString UnstorableTextMessage(const QString& text);
// What the user is told, once, when a file opened holds text with characters
// the program cannot hold (read as '?'); the file is not changed.
CString UnheldTextMessage(const CString& path);
// A path from Qt that cannot be held: the user is told (naming it), and
// false comes back.
bool ToCPathOrTell(const QString& path, CString& out);

// Qt turns file names into the system's bytes and back in UTF-8, whatever the
// locale says (the C locale would otherwise give Latin-1 or ASCII).
void UseUtf8FileNames();

QRect ToQRect(const CRect& rect);        // CRect is right/bottom exclusive
CRect ToCRect(const QRect& rect);

QColor ToQColor(COLORREF colour);
COLORREF ToColorRef(const QColor& colour);

} // namespace kalvix::ui

/*
 * Converts text between single Windows-1252 bytes and Qt's UTF-16, and carries slider actions,
 * rectangles and colours across the same border. Each ToQString overload ends in the string_view
 * one, which reads kHigh, and ToStdString1252 goes back through a map built from that table, so
 * the two directions agree. ToCString puts '?' where a character does not fit, while
 * ToCStringExact hands over UTF-8 and reports failure. UnstorableTextMessage and ToCPathOrTell
 * rest on that exact form to decide what to tell the user.
 */
#include "platform/ui/qt_convert.h"

#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/afx/system_path.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <QAbstractSlider>
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QScrollBar>
#include <QSize>
#include <QString>
#include <QTextCodec>

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace kalvix::ui {
namespace {

// Bytes 0x80..0x9F of Windows-1252. The undefined ones keep their C1 code.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const std::unordered_map<char16_t, unsigned char>& ReverseHigh()
{
    static const std::unordered_map<char16_t, unsigned char> table = [] {
        std::unordered_map<char16_t, unsigned char> t;
        // Index i stands for byte 0x80 + i: kHigh[0] is 0x20AC, so U+20AC maps back to 0x80, and
        // kHigh[31] gives 0x9F. The entries are distinct, so emplace drops none.
        for (int i = 0; i < 32; ++i)
            t.emplace(kHigh[i], static_cast<unsigned char>(0x80 + i));
        return t;
    }();
    return table;
}

} // namespace

int ToScrollCode(int sliderAction)
{
    switch (sliderAction) {
    case QAbstractSlider::SliderSingleStepSub: return 0;
    case QAbstractSlider::SliderSingleStepAdd: return 1;
    case QAbstractSlider::SliderPageStepSub: return 2;
    case QAbstractSlider::SliderPageStepAdd: return 3;
    case QAbstractSlider::SliderMove: return 5;
    case QAbstractSlider::SliderToMinimum: return 6;
    case QAbstractSlider::SliderToMaximum: return 7;
    default: return -1;
    }
}

void ForwardScrollBarActions(QScrollBar* bar, QObject* receiver, std::function<void(int code, int position)> scroll,
                             bool ends)
{
    // The receiver is the connection's context object: Qt cuts the connection when it or the bar
    // is destroyed, so the captured bar pointer is valid whenever the lambda runs.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, receiver,
                     [bar, ends, scroll = std::move(scroll)](int action) {
                         const int code = ToScrollCode(action);
                         if (code < 0 || (!ends && code > 5))
                             return;
                         // Qt emits actionTriggered before the slider's value follows the move, so
                         // value() would still give the old place; sliderPosition() already has
                         // the new one.
                         scroll(code, code == 5 ? bar->sliderPosition() : 0);
                     });
}

QString ToQString(std::string_view text)
{
    QString result;
    result.reserve(static_cast<int>(text.size()));
    for (char c : text) {
        // Plain char may be signed, and byte 0x80 would then be negative and miss the range test
        // below. As unsigned, 0x80 picks kHigh[0], while 0xE9 falls outside the range and becomes
        // U+00E9 directly.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && byte < 0xA0)
            result.append(QChar(static_cast<ushort>(kHigh[byte - 0x80])));
        else
            result.append(QChar(static_cast<ushort>(byte)));
    }
    return result;
}

QString ToQString(const CString& text)
{
    return ToQString(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
}

QString ToQString(const std::string& text)
{
    return ToQString(std::string_view(text));
}

QString ToQString(const char* text)
{
    // A string_view made from a null pointer is undefined behaviour, so null is read as an empty
    // text.
    return ToQString(std::string_view(text ? text : ""));
}

std::string ToStdString1252(const QString& text)
{
    std::string result;
    result.reserve(static_cast<size_t>(text.size()));
    const auto& reverse = ReverseHigh();
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // Outside 0x80..0x9F the code point equals the byte. Inside it the map decides: U+0081 is
        // in kHigh and keeps byte 0x81, but U+0080 is not and ends as '?', since byte 0x80 belongs
        // to U+20AC.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            result.push_back(static_cast<char>(u));
        } else if (auto it = reverse.find(u); it != reverse.end()) {
            result.push_back(static_cast<char>(it->second));
        } else if (ch.isLowSurrogate()) {
            // The high half already produced the '?'.
        } else {
            result.push_back('?');
        }
    }
    return result;
}

CString ToCString(const QString& text)
{
    return CString(ToStdString1252(text));
}

bool ToCStringExact(const QString& text, CString& out)
{
    return kalvix::afx::FromSystemPath(text.toStdString(), out);
}

CString UnstorableTextMessage(const QString& text)
{
    // The characters refused, each once, by their code points: the message
    // itself is Windows-1252 and could only show them as '?'.
    std::string refused;
    std::vector<uint> seen;
    // Walks whole code points, not UTF-16 units, so a character stored as a surrogate pair is
    // tested and named once: U+1F600, not two halves.
    for (const uint code : text.toUcs4()) {
        const QString one = QString::fromUcs4(&code, 1);
        CString held;
        if (ToCStringExact(one, held) || std::find(seen.begin(), seen.end(), code) != seen.end())
            continue;
        seen.push_back(code);
        // The longest code point prints as "U+10FFFF", 8 characters and the terminator, so 16 is
        // enough. Short ones are padded to four digits.
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", code);
        if (!refused.empty())
            refused += ", ";
        refused += name;
    }
    CString message;
    // The temporary CString lives until the end of this full expression, so the pointer from
    // GetString stays valid during the call.
    AfxFormatString2(message, AFX_IDP_UNSTORABLE_TEXT, ToCString(text).GetString(), refused.c_str());
    return message;
}

CString UnheldTextMessage(const CString& path)
{
    CString message;
    AfxFormatString1(message, AFX_IDP_UNHELD_TEXT, path.GetString());
    return message;
}

bool ToCPathOrTell(const QString& path, CString& out)
{
    if (ToCStringExact(path, out))
        return true;
    AfxMessageBox(kalvix::afx::UnusableNameMessage(path.toStdString()), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void UseUtf8FileNames()
{
    // The codec is process-wide, so QString's local 8-bit conversions follow it too. If Qt offers
    // no such codec, the locale's own stays in force.
    if (QTextCodec* utf8 = QTextCodec::codecForName("UTF-8"))
        QTextCodec::setCodecForLocale(utf8);
}

QRect ToQRect(const CRect& rect)
{
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

CRect ToCRect(const QRect& rect)
{
    // Built from width and height because QRect::right() is x + width - 1. CRect(10, 20, 110, 70)
    // becomes a QRect 100 wide whose right() is 109; adding the width to x gives 110 again.
    return CRect(rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height());
}


QColor ToQColor(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

COLORREF ToColorRef(const QColor& colour)
{
    // A COLORREF made by RGB has no alpha, so a translucent colour comes back opaque from a round
    // trip.
    return RGB(colour.red(), colour.green(), colour.blue());
}

} // namespace kalvix::ui

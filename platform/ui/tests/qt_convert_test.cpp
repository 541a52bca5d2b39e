#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/sys_colors.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

namespace qt_convert_test {

using namespace kalvix::ui;

TEST(QtConvert, EveryWindows1252ByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const QString text = ToQString(CString(all));
    ASSERT_EQ(text.size(), 255);
    EXPECT_EQ(ToStdString1252(text), all);
}

TEST(QtConvert, CodePageCharacters)
{
    struct Case
    {
        std::string bytes;
        QString unicode;
    };
    const Case cases[] = {
        {"\x80", QString(QChar(0x20AC))},            // euro sign
        {"\xB0" "C", QStringLiteral("\u00B0C")},     // degree sign
        {"\x96", QString(QChar(0x2013))},            // en dash
        {"\x9F", QString(QChar(0x0178))},
        {"abc", QStringLiteral("abc")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToQString(CString(c.bytes)), c.unicode) << c.bytes;
        EXPECT_EQ(std::string(ToCString(c.unicode).GetString()), c.bytes) << c.bytes;
    }
    // Outside the code page: one '?' per character, also for surrogate pairs.
    EXPECT_STREQ(ToCString(QString::fromUtf8("a\xE2\x88\x9E" "b\xF0\x9F\x98\x80")).GetString(), "a?b?");
}

TEST(QtConvert, RectanglesKeepExclusiveEdges)
{
    const CRect rect(2, 3, 12, 8);
    const QRect q = ToQRect(rect);
    EXPECT_EQ(q.width(), 10);
    EXPECT_EQ(q.right(), 11);   // Qt's inclusive right edge
    EXPECT_EQ(ToCRect(q), rect);
}

TEST(QtConvert, ColoursAndSystemTable)
{
    EXPECT_EQ(ToQColor(RGB(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(ToColorRef(QColor(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(99), 0u);
    ASSERT_NE(GetSysColorBrush(COLOR_BTNSHADOW), nullptr);
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNSHADOW)->GetColor(), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNSHADOW), GetSysColorBrush(COLOR_BTNSHADOW));
    EXPECT_EQ(GetSysColorBrush(40), nullptr);
}

}  // namespace qt_convert_test

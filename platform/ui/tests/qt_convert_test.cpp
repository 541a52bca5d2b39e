/*
 * Checks the conversions between the program's own types and Qt's: Windows-1252 text, rectangles,
 * colours and scroll bar actions. Most tests convert one way and back or compare with fixed
 * values. The message test also reads the English language pack from the source tree and compares
 * it with the built-in texts. It then installs its own text source and string loader, which
 * outlast a single call and so must be put back before the test ends.
 */
#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/afx/system_path.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/sys_colors.h"
#include "platform/ui/tests/test_app.h"

#include <QColor>
#include <QRect>
#include <QScrollBar>
#include <QString>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qt_convert_test {

using namespace kalvix::ui;

TEST(QtConvert, EveryWindows1252ByteSurvivesARoundTrip)
{
    std::string all;
    // Zero is left out because it ends a C string, which leaves 255 bytes. The range includes
    // bytes such as 0x81 to which Windows-1252 assigns no character, and these must survive as
    // well.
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
        // Each pair is checked in both directions, so a wrong table entry cannot hide behind a
        // matching mistake on the way back.
        EXPECT_EQ(ToQString(CString(c.bytes)), c.unicode) << c.bytes;
        EXPECT_EQ(std::string(ToCString(c.unicode).GetString()), c.bytes) << c.bytes;
    }
    // Outside the code page: one '?' per character, also for surrogate pairs.
    EXPECT_STREQ(ToCString(QString::fromUtf8("a\xE2\x88\x9E" "b\xF0\x9F\x98\x80")).GetString(), "a?b?");
}

// The messages about text the program cannot hold come from the string
// table by id ("%1" the text or file), in English without one; the English
// pack holds the same texts, so other packs can translate them.
TEST(QtConvert, TextMessagesAreStringsOfTheLanguagePack)
{
    // Given "%1" as the text, each message is its own pattern.
    const std::map<UINT, std::string> builtIn = {
        {AFX_IDP_UNUSABLE_NAME, kalvix::afx::UnusableNameMessage("%1").GetString()},
        {AFX_IDP_UNSTORABLE_TEXT, kalvix::ui::LoadKitString(AFX_IDP_UNSTORABLE_TEXT).GetString()},
        {AFX_IDP_UNHELD_TEXT, UnheldTextMessage(CString("%1")).GetString()},
    };
    std::ifstream pack(KALVIX_SOURCE_DIR "/langpack/en/strings.tsv");
    ASSERT_TRUE(pack);
    std::map<UINT, std::string> english;
    // A line holds an id, a tab and the text. Empty lines, lines starting with # and lines without
    // a tab are skipped, so stoul sees only the part before a tab.
    for (std::string line; std::getline(pack, line);) {
        const auto tab = line.find('\t');
        if (!line.empty() && line[0] != '#' && tab != std::string::npos)
            english[static_cast<UINT>(std::stoul(line.substr(0, tab)))] = line.substr(tab + 1);
    }
    for (const auto& [id, text] : builtIn) {
        EXPECT_NE(text.find("%1"), std::string::npos) << id;
        // An id missing from the pack yields an empty string here and shows up as a mismatch.
        EXPECT_EQ(english[id], text) << id;
    }

    // The character that does not fit appears as one question mark, and its code point is spelled
    // out so the user can still find it.
    EXPECT_STREQ(UnstorableTextMessage(QString::fromUtf8("Ofen \u6E29")).GetString(),
                 "The text \"Ofen ?\" has characters outside the Western European character set (Windows-1252), "
                 "which cannot be stored (U+6E29). Change them and try again.");
    EXPECT_NE(std::string(UnheldTextMessage(CString("/runs/Caf\xE9 Run.vek")).GetString()).find("\"/runs/Caf\xE9 Run.vek\""),
              std::string::npos);

    // A translation replaces them; the inserted text is taken as it is.
    const TextSource previous = SetTextSource([](UINT id, std::string& text) {
        // Returning false for other ids reports that this source has no text for them.
        text = id == AFX_IDP_UNSTORABLE_TEXT ? "Text \xAB%1\xBB nicht speicherbar." : "";
        return !text.empty();
    });
    // The %2 inside the inserted text must stay as typed and not be taken for another placeholder.
    EXPECT_STREQ(UnstorableTextMessage(QStringLiteral("50%2")).GetString(), "Text \xAB" "50%2\xBB nicht speicherbar.");
    // Restores the earlier source, so later tests do not get the German text.
    SetTextSource(previous);
    kalvix::afx::SetStringLoader([](UINT id, CString& text) {
        text = id == AFX_IDP_UNUSABLE_NAME ? "Name \xAB%1\xBB unbrauchbar." : "";
        return !text.IsEmpty();
    });
    EXPECT_STREQ(kalvix::afx::UnusableNameMessage("\xC3\x96" "fen/\xE6\xB8\xA9").GetString(),
                 "Name \xAB\xD6" "fen/?\xBB unbrauchbar.");
    // Removes the loader, whose text would otherwise turn up in later tests.
    kalvix::afx::SetStringLoader(nullptr);
}

TEST(QtConvert, RectanglesKeepExclusiveEdges)
{
    const CRect rect(2, 3, 12, 8);
    const QRect q = ToQRect(rect);
    EXPECT_EQ(q.width(), 10);
    // Left 2 and width 10 cover columns 2 to 11, so Qt reports 11 where CRect holds 12. Converting
    // back has to add the one again.
    EXPECT_EQ(q.right(), 11);   // Qt's inclusive right edge
    EXPECT_EQ(ToCRect(q), rect);
}

TEST(QtConvert, ColoursAndSystemTable)
{
    EXPECT_EQ(ToQColor(RGB(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(ToColorRef(QColor(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
    // An index outside the table gives 0, which is also black, so the colour alone does not tell a
    // bad index. The brush lookup below returns null instead.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(99), 0u);
    ASSERT_NE(GetSysColorBrush(COLOR_BTNSHADOW), nullptr);
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNSHADOW)->GetColor(), GetSysColor(COLOR_BTNSHADOW));
    // The same pointer comes back for the same index, so a brush is shared between callers.
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNSHADOW), GetSysColorBrush(COLOR_BTNSHADOW));
    EXPECT_EQ(GetSysColorBrush(40), nullptr);
}

// A scroll bar's actions reach the window as scroll codes, the position
// only with the thumb dragged; a window that takes no jumps to the ends
// does not get them.
TEST(QtConvert, AScrollBarsActionsArriveAsScrollCodes)
{
    kalvix::ui::test::App();
    for (const bool ends : {true, false}) {
        SCOPED_TRACE(ends);
        QObject receiver;
        QScrollBar bar(Qt::Horizontal);
        bar.setRange(0, 100);
        bar.setPageStep(10);
        std::vector<std::pair<int, int>> got;
        ForwardScrollBarActions(
            &bar, &receiver, [&got](int code, int position) { got.emplace_back(code, position); }, ends);
        // Moves off the minimum so that the steps back have room to move. The clear then drops
        // whatever this move itself reported.
        bar.setSliderPosition(40);
        got.clear();
        for (const auto action : {QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepSub,
                                  QAbstractSlider::SliderPageStepAdd, QAbstractSlider::SliderPageStepSub,
                                  QAbstractSlider::SliderToMaximum, QAbstractSlider::SliderToMinimum})
            bar.triggerAction(action);
        // The four steps arrive as codes 1, 0, 3 and 2 with position 0, even though the bar stands
        // near 40.
        std::vector<std::pair<int, int>> expected{{1, 0}, {0, 0}, {3, 0}, {2, 0}};
        if (ends)
            expected.insert(expected.end(), {{7, 0}, {6, 0}});
        EXPECT_EQ(got, expected);
        got.clear();
        // With the slider held down, a change of position counts as a drag and is reported as code
        // 5 with the new position, here 55.
        bar.setSliderDown(true);
        bar.setSliderPosition(55);
        EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{5, 55}})) << "the thumb dragged";
    }
    // An action with no scroll code gives -1, which cannot be confused with 0, the code for a
    // single step back.
    EXPECT_EQ(ToScrollCode(QAbstractSlider::SliderNoAction), -1);
}

}  // namespace qt_convert_test

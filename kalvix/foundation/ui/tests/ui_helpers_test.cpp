/*
 * Checks the helpers that read numbers from comma-separated resource strings, handle dialog
 * controls by id, measure texts, answer questions about the Windows version and scale a window
 * with its font. The dialog tests build real widgets without showing them and read back geometry
 * and state. Strings come from a scoped table that each test sets up, whereas the Windows version
 * is shared state that its test replaces and puts back at the end.
 */
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "platform/afx/afxstring.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gdi_objects.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <cstring>
#include <string>

namespace ui_helpers_test {

// An index counts from 0, and an entry may hold digits only: a sign, a space or a number too large
// for an int fails. An empty entry between two commas reads as 0, as does the empty string at
// index 0, but nothing after a trailing comma counts as an entry.
TEST(LayoutLists, ParseListInt)
{
    struct Case {
        const char* text;
        int index;
        BOOL ok;
        int value;
    } cases[] = {
        {"40,120,60", 0, TRUE, 40},  {"40,120,60", 2, TRUE, 60},  {"40,120,60", 3, FALSE, 0},
        {"40,,60", 1, TRUE, 0},      {"40,120,", 2, FALSE, 0},    {"40,-5", 1, FALSE, 0},
        {"40, 5", 1, FALSE, 0},      {"12345678901234567890", 0, FALSE, 0},
        {"1234567890", 0, TRUE, 1234567890}, {"", 0, TRUE, 0},    {"7", -1, FALSE, 0},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that a successful call which wrote nothing cannot pass for a result of
        // 0.
        int value = -1;
        EXPECT_EQ(ParseListInt(c.index, c.text, &value), c.ok) << c.text << " [" << c.index << "]";
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text << " [" << c.index << "]";
        }
    }
    // Neither a null text nor a null place for the result may be followed.
    EXPECT_FALSE(ParseListInt(0, nullptr, nullptr));

    CScopedStringTable table({{100, "40,120,60"}, {101, "1.5,2.25,x"}});
    int v = -1;
    EXPECT_TRUE(GetResourceListInt(1, 100, &v));
    EXPECT_EQ(v, 120);
    EXPECT_FALSE(GetResourceListInt(0, 999, &v));
    // An absent string also resets the result: the 120 from the call before is gone, so a caller
    // cannot keep a default in the variable.
    EXPECT_EQ(v, 0);
    double d = -1;
    EXPECT_TRUE(GetResourceListDouble(1, 101, &d));
    EXPECT_DOUBLE_EQ(d, 2.25);
    EXPECT_FALSE(GetResourceListDouble(2, 101, &d));
    EXPECT_FALSE(GetResourceListDouble(0, 999, &d));
    EXPECT_EQ(d, 0.0);
}

// A width the pack gives wins; a 0, a missing string, a missing or unreadable
// entry all leave the caller's default.
TEST(LayoutLists, GetResourceListWidth)
{
    // Entry 0 of the second list is still readable although x and -5 follow it, so each entry is
    // judged by itself.
    CScopedStringTable table({{100, "40,0,60"}, {101, "75,x,-5"}});
    struct Case {
        const char* what;
        int index;
        UINT id;
        int fallback;
        int width;
    } cases[] = {
        {"the pack gives a width", 2, 100, 90, 60},
        {"the pack gives 0", 1, 100, 90, 90},
        {"an empty default stays 0", 1, 100, 0, 0},
        {"the pack lacks the string", 0, 999, 90, 90},
        {"the list has fewer entries", 3, 100, 90, 90},
        {"an entry that is no number", 1, 101, 90, 90},
        {"a negative entry", 2, 101, 90, 90},
        {"a width before unreadable entries", 0, 101, 90, 75},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetResourceListWidth(c.index, c.id, c.fallback), c.width) << c.what;
}

// Takes two controls through the helpers one after the other, each step starting from the geometry
// the last one left. Lists of ids contain 99, which no control has, and the helpers must pass over
// it.
TEST(DialogControls, EnableShowMoveAndOffset)
{
    CDialog dialog;
    dialog.resize(400, 300);
    auto* a = new QPushButton("A");
    auto* b = new QLabel("B");
    // The control gets its parent here; the geometry set afterwards is relative to the dialog.
    dialog.AddControl(a, 10);
    dialog.AddControl(b, 11);
    a->setGeometry(5, 20, 50, 20);
    b->setGeometry(100, 40, 30, 10);

    // The result is the new state, and 0 also stands for an unknown id or a null dialog, so it
    // cannot tell a disabled control from an absent one.
    EXPECT_EQ(EnableDlgItem(&dialog, 10, FALSE), FALSE);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_EQ(EnableDlgItem(&dialog, 10, TRUE), TRUE);
    EXPECT_EQ(EnableDlgItem(&dialog, 99, TRUE), 0);
    EXPECT_EQ(EnableDlgItem(nullptr, 10, TRUE), 0);
    const int both[] = {10, 11, 99};
    EnableDlgItems(&dialog, both, 3, FALSE);
    EXPECT_FALSE(b->isEnabled());

    ShowDlgItems(&dialog, both, 3, FALSE, FALSE);
    // The dialog itself is never shown, so isVisible would be false either way; isHidden tells
    // what was asked for the control.
    EXPECT_TRUE(a->isHidden());
    ShowDlgItem(&dialog, 10, TRUE, FALSE);
    EXPECT_FALSE(a->isHidden());

    MoveDlgItemsVertically(&dialog, both, 3, -10);
    EXPECT_EQ(a->y(), 10);
    EXPECT_EQ(b->y(), 30);
    MoveDlgItemTo(&dialog, 11, 7, 8);
    EXPECT_EQ(b->pos(), QPoint(7, 8));

    struct Case {
        int start, delta, minimum, maximum, expected;
    } limits[] = {{5, 2, 0, 0, 7}, {5, 2, 10, 0, 10}, {9, 5, 0, 10, 10}, {9, -20, -3, -3, -11}, {50, 5, 10, 60, 55}};
    for (const Case& c : limits) {
        a->move(c.start, 0);
        OffsetWindow(a, c.delta, 0, c.minimum, c.maximum, 0, 0, FALSE);
        EXPECT_EQ(a->x(), c.expected) << c.start << "+" << c.delta;
    }
    a->resize(50, 20);
    // The width 50 + 100 is cut to its maximum of 120; the height 20 - 30 is raised to its minimum
    // of 5, its maximum of 0 again being no limit.
    ResizeWindowBy(a, 100, -30, 0, 120, 5, 0);
    EXPECT_EQ(a->size(), QSize(120, 5));

    // The second window follows the first. With TRUE it keeps its own size, with FALSE it takes
    // the size as well.
    MatchWindowPosition(b, a, TRUE);
    EXPECT_EQ(a->geometry(), QRect(b->x(), b->y(), 120, 5));
    MatchWindowPosition(b, a, FALSE);
    EXPECT_EQ(a->geometry(), b->geometry());

    SetDlgItemString(&dialog, 11, CString("Changed"));
    EXPECT_EQ(b->text(), "Changed");
}

TEST(DialogControls, ListBoxesTextRectsAndTooltips)
{
    QListWidget list;
    QFont tiny = list.font();
    tiny.setPixelSize(4);
    list.setFont(tiny);
    // A 4 pixel font would give lower rows, so 13 is the least height.
    EXPECT_EQ(GetListBoxItemHeight(&list), 13);
    QFont big = list.font();
    big.setPixelSize(30);
    list.setFont(big);
    EXPECT_GT(GetListBoxItemHeight(&list), 13);
    EXPECT_EQ(GetListBoxItemHeight(nullptr), 0);
    list.addItem("short");
    list.addItem("a much longer item text");
    const int extent = SetListBoxHorizontalExtent(&list);
    // The extent is four fifths of the widest item's text in the list's own font, multiplied
    // before the integer division.
    EXPECT_EQ(extent, QFontMetrics(big).horizontalAdvance("a much longer item text") * 4 / 5);

    QWidget owner;
    QLabel control("Some words to measure");
    const CRect start(0, 0, 500, 100);
    // Without an owner the rectangle comes back unchanged. DT_CALCRECT asks for measuring only,
    // and an empty string means the control's own text, while a given string replaces it.
    EXPECT_EQ(CalcControlTextRect(nullptr, &control, start, DT_CALCRECT | DT_SINGLELINE, nullptr, CString()), start);
    const CRect measured =
        CalcControlTextRect(&owner, &control, start, DT_CALCRECT | DT_SINGLELINE, nullptr, CString());
    EXPECT_GT(measured.Width(), 0);
    EXPECT_LT(measured.Width(), 500);
    const CRect longer =
        CalcControlTextRect(&owner, &control, start, DT_CALCRECT | DT_SINGLELINE, nullptr, CString("Some words to measure and more"));
    EXPECT_GT(longer.Width(), measured.Width());
}

// Puts made-up versions in place of the real one. The default-constructed version counts as
// Windows 10.
TEST(WindowsVersion, ChecksAgainstTheReportedVersion)
{
    SOsVersion ten;
    SetOsVersionForTesting(ten);
    EXPECT_TRUE(IsWindows10OrLater());
    EXPECT_TRUE(IsWindows8OrLater());
    EXPECT_TRUE(IsWindowsVistaOrLater());
    EXPECT_FALSE(IsOlderThanWindows2000());
    EXPECT_TRUE(IsWindowsNTPlatform());
    EXPECT_EQ(GetOSProductType(), 1);

    // Version 6.1 with service pack 1: when major and minor are equal, the service pack decides,
    // so 6.1.1 is met and 6.1.2 is not.
    SOsVersion seven{6, 1, 7601, 2, 3, 1, true};
    SetOsVersionForTesting(seven);
    EXPECT_TRUE(IsWindows7OrLater());
    EXPECT_FALSE(IsWindows8OrLater());
    EXPECT_FALSE(IsWindows10OrLater());
    EXPECT_TRUE(IsWindowsVersionOrGreater(6, 1, 1));
    EXPECT_FALSE(IsWindowsVersionOrGreater(6, 1, 2));
    EXPECT_EQ(GetOSProductType(), 3);
    EXPECT_TRUE(IsOSServicePackMajor(1));

    // A product type of 7 is not among the known ones and is reported as 0.
    SOsVersion odd{6, 1, 0, 2, 7, 0, true};
    SetOsVersionForTesting(odd);
    EXPECT_EQ(GetOSProductType(), 0);

    SOsVersion missing;
    // Only this flag changes, the default version numbers stay; the checks must look at it first.
    // The two 9s below show that the results are overwritten with 0.
    missing.available = false;
    SetOsVersionForTesting(missing);
    EXPECT_FALSE(IsWindows10OrLater());
    EXPECT_FALSE(IsOSMajorVersion(10));
    DWORD major = 9, minor = 9;
    GetOSMajorMinorVersion(&major, &minor);
    EXPECT_EQ(major, 0u);
    EXPECT_EQ(minor, 0u);
    // The replaced version outlives the test, so the default is put back for whatever runs next.
    SetOsVersionForTesting(SOsVersion{});
}

// The expected ratios are computed as the helper must compute them: average character width
// across, line height with leading down.
TEST(DialogFonts, ApplyFontScaledScalesChildren)
{
    QWidget window;
    QFont base("DejaVu Sans");
    base.setPixelSize(10);
    window.setFont(base);
    window.resize(200, 100);
    auto* child = new QLabel("x", &window);
    child->setGeometry(10, 20, 40, 10);
    auto* thin = new QLabel("y", &window);
    thin->setGeometry(10, 50, 40, 2);

    LOGFONT lf{};
    lf.lfHeight = -20;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    CFont twice;
    twice.CreateFontIndirect(&lf);
    const QFontMetrics before(base), after(twice.ToQFont());
    // Converted before dividing, as an integer division would lose the fraction of the ratio.
    const double wr = static_cast<double>(after.averageCharWidth()) / before.averageCharWidth();
    const double hr = static_cast<double>(after.height() + after.leading()) / (before.height() + before.leading());
    ApplyFontScaled(&window, &twice, FALSE, TRUE);
    EXPECT_EQ(window.width(), static_cast<int>(200 * wr));
    EXPECT_EQ(child->x(), static_cast<int>(10 * wr));
    EXPECT_EQ(child->y(), static_cast<int>(20 * hr));
    // The lower edge is scaled, not the height, so neighbouring controls keep touching. At a ratio
    // of 1.98 the edges 20 and 30 become 39 and 59, a height of 20, where scaling the height alone
    // would give 19.
    EXPECT_EQ(child->y() + child->height(), static_cast<int>(30 * hr));
    EXPECT_EQ(thin->height(), 2) << "a control under 3 pixels high keeps its height";
    EXPECT_EQ(child->font().pixelSize(), 20);

    auto font = ApplyDialogTemplateFont(&window, CString("DejaVu Serif"), -10, FALSE);
    ASSERT_TRUE(font);
    LOGFONT got;
    font->GetLogFont(&got);
    EXPECT_STREQ(got.lfFaceName, "DejaVu Serif");
    EXPECT_EQ(got.lfHeight, -10);
}

}  // namespace ui_helpers_test

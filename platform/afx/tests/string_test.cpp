/*
 * Pins the string class to exact results, above all at the limits: positions outside the text,
 * empty patterns, negative counts and bytes above 0x7F. Text is held as single bytes in the
 * Windows code page, so case folding and the UTF-8 conversions are tested with explicit byte
 * values. Two tests change state of the whole process, the numeric locale and the registered
 * string loader, and put it back before they end.
 */
#include "platform/afx/afxstring.h"
#include "platform/afx/exceptions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

namespace string_test {

TEST(CStringFormat, PrintfRulesAndStringArguments)
{
    CString name("probe");
    CString s;
    // name is passed as the object itself, without a cast, and %s has to print its text.
    s.Format("%s %d: %.2f|%5s|%-4d|%x|%c|%%", name, 3, 2.345, "ab", 7, 255u, 'Z');
    EXPECT_EQ(s, "probe 3: 2.35|   ab|7   |ff|Z|%");
    s.AppendFormat(" %lld", 9000000000LL);
    EXPECT_EQ(s, "probe 3: 2.35|   ab|7   |ff|Z|% 9000000000");
    s.Format("%s", std::string(600, 'w'));  // longer than the first buffer
    EXPECT_EQ(s.GetLength(), 600);
}

namespace {

// Switches LC_NUMERIC to a locale with a decimal comma: an installed one, or
// one compiled into the temporary folder when the locale sources are there.
bool UseDecimalCommaLocale()
{
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8"})
        if (std::setlocale(LC_NUMERIC, name))
            return true;
    const std::string dir = ::testing::TempDir() + "afx_locales";
    // The folder test lets later runs reuse a locale that was built once.
    const std::string cmd = "test -d '" + dir + "/de_DE.UTF-8' || { mkdir -p '" + dir +
                            "' && localedef -i de_DE -f UTF-8 '" + dir + "/de_DE.UTF-8' >/dev/null 2>&1; }";
    if (std::system(cmd.c_str()) == -1)  // localedef may warn and still build it
        return false;
    // LOCPATH tells the C library where to look for locales. It is needed just for the setlocale
    // call, since the locale stays loaded after the variable is gone.
    setenv("LOCPATH", dir.c_str(), 1);
    const bool ok = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    unsetenv("LOCPATH");
    return ok;
}

}  // namespace

TEST(CStringFormat, NumbersUseThePointWhateverTheLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the text that old points to.
    const std::string saved = old ? old : "C";
    if (!UseDecimalCommaLocale())
        FAIL() << "no locale with a decimal comma, and localedef could not make one (scripts/deps.sh installs locales)";
    // A control sample from plain snprintf: without a comma in it, the test would pass even if the
    // locale had never changed.
    char native[16];
    std::snprintf(native, sizeof native, "%.1f", 1.5);
    CString s;
    s.Format("%.1f|%g", 1.5, 0.25);
    // Restored before the checks, so the rest of the program runs with the old locale whatever
    // their outcome.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_STREQ(native, "1,5");  // the locale is really in force
    EXPECT_EQ(s, "1.5|0.25");
}

TEST(CStringSearch, FindReverseFindFindOneOf)
{
    const CString s("a,b;c,d");
    struct Case
    {
        int got;
        int expected;
    };
    // The text has 7 characters. Position 7, the end, is still a valid start for an empty pattern,
    // but 8 is not; a negative start finds nothing and isn't taken as 0. FindOneOf returns the
    // earliest hit of any listed character, here ';' at 3.
    const Case cases[] = {
        {s.Find(','), 1},         {s.Find(',', 2), 5},    {s.Find(',', 6), -1},     {s.Find('x'), -1},
        {s.Find(',', -1), -1},    {s.Find(',', 99), -1},  {s.Find("c,d"), 4},       {s.Find("c,d", 5), -1},
        {s.Find(""), 0},          {s.Find("", 7), 7},     {s.Find("", 8), -1},      {s.ReverseFind(','), 5},
        {s.ReverseFind('q'), -1}, {s.FindOneOf(";d"), 3}, {s.FindOneOf("xyz"), -1}, {CString().Find('a'), -1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

TEST(CStringSubstrings, MidLeftRightClampTheirBounds)
{
    const CString s("abcdef");
    // A negative start counts as 0 and leaves the count alone, so Mid(-3, 2) is "ab". Negative
    // counts give an empty string and excessive ones stop at the end.
    const std::pair<CString, const char*> cases[] = {
        {s.Mid(2), "cdef"},     {s.Mid(2, 2), "cd"}, {s.Mid(4, 10), "ef"}, {s.Mid(6), ""},          {s.Mid(9, 1), ""},
        {s.Mid(-3, 2), "ab"},   {s.Mid(1, -1), ""},  {s.Left(3), "abc"},   {s.Left(0), ""},         {s.Left(-2), ""},
        {s.Left(99), "abcdef"}, {s.Right(2), "ef"},  {s.Right(-1), ""},    {s.Right(99), "abcdef"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].first, cases[i].second) << "case " << i;
}

TEST(CStringChanging, ReplaceRemoveInsertDelete)
{
    CString s("aaXaaXa");
    // Matches are taken from left to right, so the single "a" at the end stays.
    EXPECT_EQ(s.Replace("aa", "b"), 2);
    EXPECT_EQ(s, "bXbXa");
    EXPECT_EQ(s.Replace('X', '-'), 2);
    EXPECT_EQ(s, "b-b-a");
    // An empty pattern matches nothing here, although Find reports it at the start position.
    EXPECT_EQ(s.Replace("", "z"), 0);
    EXPECT_EQ(s.Replace("-", ""), 2);
    EXPECT_EQ(s, "bba");
    EXPECT_EQ(s.Replace("a", "aa"), 1);  // no rescanning of what was put in
    EXPECT_EQ(s, "bbaa");
    EXPECT_EQ(s.Remove('b'), 2);
    EXPECT_EQ(s, "aa");
    EXPECT_EQ(s.Insert(1, "XY"), 4);
    EXPECT_EQ(s, "aXYa");
    // A position past the end appends. Insert and Delete both return the new length.
    EXPECT_EQ(s.Insert(99, '!'), 5);
    EXPECT_EQ(s, "aXYa!");
    EXPECT_EQ(s.Delete(1, 2), 3);
    EXPECT_EQ(s, "aa!");
    EXPECT_EQ(s.Delete(2, 50), 2);
    EXPECT_EQ(s, "aa");
    EXPECT_EQ(s.Delete(5), 2);
}

TEST(CStringChanging, TrimFamily)
{
    struct Case
    {
        CString result;
        const char* expected;
    };
    // A string argument is a set of characters, not a prefix: "+-" removes both signs in whatever
    // order they stand.
    const Case cases[] = {
        {CString(" \t ab c \r\n").Trim(), "ab c"},
        {CString("  ab  ").TrimLeft(), "ab  "},
        {CString("  ab  ").TrimRight(), "  ab"},
        {CString("xxabxx").Trim('x'), "ab"},
        {CString("xxabxx").TrimLeft('x'), "abxx"},
        {CString("xxabxx").TrimRight('x'), "xxab"},
        {CString("-+ab+-").Trim("+-"), "ab"},
        {CString("-+ab+-").TrimLeft("+-"), "ab+-"},
        {CString("-+ab+-").TrimRight("+-"), "-+ab"},
        {CString("   ").Trim(), ""},
        {CString("").Trim(), ""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].result, cases[i].expected) << "case " << i;
}

TEST(CStringTokenize, TokensSkipRunsOfDelimitersAndEndWithMinusOne)
{
    const CString s(";;ab;c;;def;");
    int pos = 0;
    std::vector<std::string> tokens;
    // The end shows in pos, not in an empty token, so pos is tested after each call and before the
    // token is used.
    for (CString t = s.Tokenize(";", pos); pos != -1; t = s.Tokenize(";", pos))
        tokens.push_back(t.str());
    EXPECT_EQ(tokens, (std::vector<std::string>{"ab", "c", "def"}));

    pos = 0;
    EXPECT_EQ(CString(";;;").Tokenize(";", pos), "");
    EXPECT_EQ(pos, -1);

    // Without delimiters the rest is one token, and the next call ends.
    pos = 2;
    const CString whole("abcd");
    EXPECT_EQ(whole.Tokenize("", pos), "cd");
    // pos may not be -1 yet, or the loop form above would drop this last token.
    EXPECT_NE(pos, -1);
    EXPECT_EQ(whole.Tokenize("", pos), "");
    EXPECT_EQ(pos, -1);
}

TEST(CStringCompare, CaseFoldingCoversTheWindowsCodePage)
{
    EXPECT_EQ(CString("Hello").CompareNoCase("hELLO"), 0);
    // Byte order would put "Banana" first, since 'B' is 0x42 and 'a' is 0x61; folding the case
    // reverses that.
    EXPECT_LT(CString("apple").CompareNoCase("Banana"), 0);
    EXPECT_GT(CString("b").CompareNoCase("A"), 0);
    EXPECT_LT(CString("ab").CompareNoCase("abc"), 0);
    EXPECT_EQ(CString("\xC9T\xC9").CompareNoCase("\xE9t\xE9"), 0);  // É / é
    EXPECT_LT(CString("B").Compare("a"), 0);                        // plain byte order
    EXPECT_EQ(CString("x").Compare("x"), 0);

    // The literal is split because the following 'e' is a hex digit and would otherwise become
    // part of the \xDF escape.
    CString s("Gr\xFC\xDF"
              "e \x9A");
    s.MakeUpper();
    EXPECT_EQ(s, "GR\xDC\xDF"
                 "E \x8A");  // ß stays, š -> Š
    s.MakeLower();
    EXPECT_EQ(s, "gr\xFC\xDF"
                 "e \x9A");
    EXPECT_EQ(CString("abc").MakeReverse(), "cba");
}

TEST(CStringCompare, OperatorsAndHashing)
{
    const CString a("abc");
    EXPECT_TRUE(a == "abc");
    EXPECT_TRUE("abc" == a);
    EXPECT_TRUE(a != CString("abd"));
    EXPECT_TRUE(a < "abd");
    EXPECT_TRUE(CString("b") > a);
    EXPECT_EQ(a + "d" + 'e' + CString("f"), "abcdef");
    // Equal strings must give equal hashes, or the second "x" would be kept as a third element.
    std::unordered_set<CString> set{CString("x"), CString("y"), CString("x")};
    EXPECT_EQ(set.size(), 2u);
}

TEST(CStringBuffer, GetBufferAndReleaseBuffer)
{
    CString s("ab");
    char* p = s.GetBuffer(10);
    // This writes behind the string's back: its length is wrong until ReleaseBuffer looks for the
    // terminator.
    std::strcpy(p, "hello");
    s.ReleaseBuffer();
    EXPECT_EQ(s, "hello");
    EXPECT_EQ(s.GetLength(), 5);

    // The text is cut to "hel", becomes "Xel" with the next line, and ReleaseBuffer(2) then sets
    // the length directly without searching.
    p = s.GetBufferSetLength(3);
    p[0] = 'X';
    s.ReleaseBuffer(2);
    EXPECT_EQ(s, "Xe");

    s.GetBuffer(4)[0] = '\0';
    s.ReleaseBuffer();
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CStringAccess, OutOfRangeAccessThrowsInvalidArg)
{
    CString s("ab");
    EXPECT_EQ(s[1], 'b');
    EXPECT_EQ(s.GetAt(0), 'a');
    s.SetAt(0, 'z');
    EXPECT_EQ(s, "zb");
    // 2 is the length of the text, so even the place of the terminator is out of range for GetAt.
    for (int index : {-1, 2, 100}) {
        bool thrown = false;
        try {
            s.GetAt(index);
        } catch (CInvalidArgException* e) {
            thrown = true;
            e->Delete();
        }
        EXPECT_TRUE(thrown) << index;
    }
}

TEST(CStringSpan, SpanIncludingAndExcluding)
{
    // The span is the leading run and ends at the first character that doesn't fit, so a string
    // that starts wrongly gives an empty result.
    EXPECT_EQ(CString("123abc").SpanIncluding("0123456789"), "123");
    EXPECT_EQ(CString("abc").SpanIncluding("0123456789"), "");
    EXPECT_EQ(CString("key=value").SpanExcluding("=;"), "key");
    EXPECT_EQ(CString("plain").SpanExcluding("=;"), "plain");
}

// Bytes from 0x80 to 0x9F are where this code page differs from Latin-1: 0x80 is the euro sign,
// three bytes in UTF-8. On the way back a whole unknown character gives one '?', and a broken lead
// byte doesn't swallow the '|' after it.
TEST(CodePage, Windows1252AndUtf8RoundTrip)
{
    const CString original("\xE9t\xE9 \x80 \xB0"
                           "C \x9F");
    const std::string utf8 = kalvix::afx::Cp1252ToUtf8(original.view());
    EXPECT_EQ(utf8, "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xC2\xB0"
                    "C \xC5\xB8");
    EXPECT_EQ(kalvix::afx::Utf8ToCp1252(utf8), original);
    // Characters outside the code page and broken sequences become '?'.
    EXPECT_EQ(kalvix::afx::Utf8ToCp1252("\xE4\xB8\xAD|\xC3|\x80"), "?|?|?");
}

TEST(CStringLoad, LoadStringUsesTheRegisteredLoader)
{
    CString s("old");
    // Without a loader the call fails and also clears the old text. This relies on no loader being
    // left registered, which is why the test removes its own at the end.
    EXPECT_FALSE(s.LoadString(5));
    EXPECT_TRUE(s.IsEmpty());
    kalvix::afx::SetStringLoader([](UINT id, CString& text) {
        if (id != 5)
            return false;
        text = "five";
        return true;
    });
    EXPECT_TRUE(s.LoadString(5));
    EXPECT_EQ(s, "five");
    EXPECT_FALSE(s.LoadString(6));
    kalvix::afx::SetStringLoader([](UINT id, CString& text) {
        text = "%d probes of %s";
        return id == 7;
    });
    // The unsigned first argument is taken as a string id: the loader supplies the format text,
    // then the other arguments fill it in.
    s.Format(7u, 12, CString("T1"));
    EXPECT_EQ(s, "12 probes of T1");
    kalvix::afx::SetStringLoader(nullptr);
}

}  // namespace string_test

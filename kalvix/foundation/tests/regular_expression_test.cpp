/*
 * Pins how CRegularExpression compiles, searches and replaces. Compile gives null for a pattern it
 * refuses; Find gives the offset of the leftmost match or -1. The object remembers that match, and
 * GetMatchText, GetSlotText and BuildReplacement read it, so they need a successful Find before
 * them. ReplaceAllMatches takes a pattern and a template and does the whole chain on a string in
 * place.
 */
#include "kalvix/foundation/regular_expression.h"

#include <gtest/gtest.h>

#include <string>

namespace regular_expression_test {

namespace {

struct FindCase {
    const char* pattern;
    const char* text;
    int offset;          // -1: no match
    const char* match;   // the matched text when offset >= 0
};

TEST(RegularExpression, FindsLeftmostMatch)
{
    // A ']' right after '[' and a '-' just before the closing ']' stand for themselves. The
    // leftmost match wins even when it is empty, so "x*" matches at 0 in "abc". In the last row
    // "foo" fits first, but "baz" does not follow it, so the search must go back and try "foobar".
    const FindCase cases[] = {
        {"ab*", "xabbbc", 1, "abbb"},
        {"(a|b)+c", "xxabac", 2, "abac"},
        {"^ab", "zav", -1, nullptr},
        {"^ab", "abab", 0, "ab"},
        {"ab$", "abab", 2, "ab"},
        {"[]a]", "xx]", 2, "]"},
        {"[]a]+", "b]a]c", 1, "]a]"},
        {"[a-]", "xy-", 2, "-"},
        {"[^a-c]+", "abcdefa", 3, "def"},
        {"[0-9]+\\.[0-9]*", "v 12.50x", 2, "12.50"},
        {"abc*", "abd", 0, "ab"},
        {"abc+", "xabccc", 1, "abccc"},
        {"colou?r", "my color", 3, "color"},
        {"a.c", "abxabc", 3, "abc"},
        {"x*", "abc", 0, ""},
        {"$", "abc", 3, ""},
        {"(ab)*c", "ababababc", 0, "ababababc"},
        {"Zone[0-9]+", "Zones/Zone12", 6, "Zone12"},
        {"a|b|", "zzz", 0, ""},  // an empty alternative matches everywhere
        {"\\*", "a*b", 1, "*"},
        {"(foo|foobar)baz", "foobarbaz", 0, "foobarbaz"},
    };
    for (const auto& c : cases) {
        CRegularExpression re;
        ASSERT_NE(re.Compile(c.pattern), nullptr) << c.pattern;
        EXPECT_EQ(re.Find(c.text), c.offset) << c.pattern << " in " << c.text;
        if (c.offset >= 0)
            EXPECT_STREQ(re.GetMatchText(), c.match) << c.pattern;
        else
            EXPECT_EQ(re.GetMatchText(), nullptr) << c.pattern;
    }
}

TEST(RegularExpression, SyntaxErrorsAreRefused)
{
    // Refused are repeats of something that can itself match nothing, as in "(a*)*", repeats with
    // nothing before them, unclosed or stray brackets, a range running backwards, and a backslash
    // with nothing after it. Nine groups are the limit, as the last row has ten.
    const char* bad[] = {
        "a**", "(a*)*", "(a?)+", "a+?", "*a", "+", "?x", "(ab", "ab)", "[abc", "[z-a]",
        "abc\\", "^*", "()+",
        "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)",  // ten groups
    };
    for (const char* pattern : bad) {
        CRegularExpression re;
        EXPECT_EQ(re.Compile(pattern), nullptr) << pattern;
        EXPECT_FALSE(re.IsCompiled());
        // A refused pattern leaves an object that can still be asked: Find reports no match.
        EXPECT_EQ(re.Find("anything"), -1) << pattern;
    }
    CRegularExpression re;
    EXPECT_EQ(re.Compile(nullptr), nullptr);
    EXPECT_EQ(re.Find("x"), -1);  // never compiled

    CRegularExpression nine;
    // Exactly at the limit of nine groups; slot 9 must hold the last of them.
    ASSERT_NE(nine.Compile("(a)(b)(c)(d)(e)(f)(g)(h)(i)"), nullptr);
    EXPECT_EQ(nine.Find("xabcdefghi"), 1);
    EXPECT_EQ(nine.GetSlotText(9), "i");
}

TEST(RegularExpression, ProgramsBeyondTheLinkRangeAreRefused)
{
    // A literal of n characters compiles to n + 10 bytes: branch node, literal
    // node with its terminator, end node.
    CRegularExpression fits;
    // With n = kMaxProgramSize - 10 the program takes exactly kMaxProgramSize bytes; the pattern
    // further down is one character longer and must fail.
    const std::string largest(CRegularExpression::kMaxProgramSize - 10, 'a');
    ASSERT_NE(fits.Compile(largest.c_str()), nullptr);
    EXPECT_EQ(fits.Find(("x" + largest).c_str()), 1);

    CRegularExpression tooLong;
    const std::string over(CRegularExpression::kMaxProgramSize - 9, 'a');
    EXPECT_EQ(tooLong.Compile(over.c_str()), nullptr);

    // Many alternatives: the links back to the common end would not fit.
    std::string alternatives = "q";
    for (int i = 0; i < 12000; ++i)
        alternatives += "|b";
    CRegularExpression wide;
    EXPECT_EQ(wide.Compile(alternatives.c_str()), nullptr);
}

TEST(RegularExpression, GroupsAndReplacementTemplates)
{
    CRegularExpression re;
    ASSERT_NE(re.Compile("(a|b)+c"), nullptr);
    // The match is "abac": the group runs over a, b and a, and its slot keeps only the last round.
    ASSERT_EQ(re.Find("xxabac"), 2);
    EXPECT_EQ(re.GetSlotText(1), "a");  // the last alternative taken
    // The pattern has a single group, and an unused slot reads as empty text.
    EXPECT_EQ(re.GetSlotText(2), "");

    CRegularExpression bb;
    ASSERT_NE(bb.Compile("(b)(b)"), nullptr);
    EXPECT_EQ(bb.BuildReplacement("<&>"), nullptr);  // no match yet
    ASSERT_EQ(bb.Find("abbc"), 1);
    // '&' and "\0" insert the whole match, "\1" and "\2" a group, and a group the pattern lacks,
    // as "\7", inserts nothing. A backslash makes a following '&' or backslash literal; before
    // another character, as in "\x", it stays in the output.
    struct {
        const char* tmpl;
        const char* expected;
    } const templates[] = {
        {"<&>", "<bb>"},       {"\\0!", "bb!"},      {"[\\2]", "[b]"},
        {"\\\\&", "\\bb"},     {"\\&", "&"},         {"\\x", "\\x"},
        {"\\7", ""},           {"", ""},             {"a\\1\\2z", "abbz"},
    };
    for (const auto& t : templates) {
        const auto out = bb.BuildReplacement(t.tmpl);
        // Null is kept for a missing match or template. An empty template still gives a string, of
        // length 0.
        ASSERT_NE(out, nullptr) << t.tmpl;
        EXPECT_STREQ(out.get(), t.expected) << t.tmpl;
    }
    EXPECT_EQ(bb.BuildReplacement(nullptr), nullptr);

    // A failed search forgets the last match.
    EXPECT_EQ(bb.Find("xyz"), -1);
    EXPECT_EQ(bb.BuildReplacement("&"), nullptr);
}

TEST(RegularExpression, ReplaceAll)
{
    // The count includes empty matches: "x*" in "abc" matches before each of the three characters
    // and once at the end, four in all, which puts the '-' in four places. A pattern that is
    // refused leaves the text as it was and counts 0.
    struct {
        const char* text;
        const char* pattern;
        const char* replacement;
        const char* expected;
        int count;
    } const cases[] = {
        {"aaa", "^a", "b", "bbb", 3},  // each search restarts at a new beginning
        {"a1b22c333", "[0-9]+", "#", "a#b#c#", 3},
        {"Zone1 Zone2", "Zone([0-9])", "Z\\1", "Z1 Z2", 2},
        {"abc", "x", "y", "abc", 0},
        {"aaa", "a", "aa", "aaaaaa", 3},  // inserted text is not searched again
        // Empty matches move on by one character, whatever the replacement.
        {"abc", "x*", "", "abc", 4},
        {"abc", "x*", "-", "-a-b-c-", 4},
        {"", "x*", "", "", 1},
        {"ab", "b*", "", "a", 3},  // empty at 0, then "b", then empty at the end
        {"abc", "(", "z", "abc", 0},  // a pattern that does not compile
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(ReplaceAllMatches(text, c.pattern, c.replacement), c.count)
            << c.pattern << " in " << c.text;
        EXPECT_EQ(text, c.expected) << c.pattern << " in " << c.text;
    }
    // The CString overload has to give the same results as the std::string one.
    CString names("Zone1;Zone22");
    EXPECT_EQ(ReplaceAllMatches(names, "Zone([0-9]+)", "Z\\1"), 2);
    EXPECT_EQ(names, "Z1;Z22");
}

} // namespace

}  // namespace regular_expression_test

#include "kalvix/foundation/string_table.h"

#include "kalvix/foundation/code_texts.h"

#include <gtest/gtest.h>
#include <fstream>
#include <sstream>

namespace string_table_test {

TEST(StringTable, ParsesEscapesAndSkipsCommentsAndBlankLines)
{
    CStringTable::Texts texts;
    std::string error;
    ASSERT_TRUE(CStringTable::ParseTsv("\xEF\xBB\xBF# comment\r\n100\tOne\\ttab\r\n\n200\tLine\\nbreak \\\\ back\n300\t\n",
                                       texts, &error)) << error;
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[100], "One\ttab");
    EXPECT_EQ(texts[200], "Line\nbreak \\ back");
    EXPECT_EQ(texts[300], "");
}

TEST(StringTable, TextsAreHeldInWindows1252)
{
    CStringTable::Texts texts;
    // A UTF-8 file: the degree sign and the euro sign become single bytes.
    ASSERT_TRUE(CStringTable::ParseTsv("1\t\xC2\xB0" "C\n2\t5 \xE2\x82\xAC\n", texts));
    EXPECT_EQ(texts[1], "\xB0" "C");
    EXPECT_EQ(texts[2], "5 \x80");
    // A file that is not UTF-8 is taken as Windows-1252 already.
    ASSERT_TRUE(CStringTable::ParseTsv("1\t\xB0" "F\n", texts));
    EXPECT_EQ(texts[1], "\xB0" "F");
    // A truncated UTF-8 sequence at the end is not UTF-8 either.
    ASSERT_TRUE(CStringTable::ParseTsv("1\tx\xC2", texts));
    EXPECT_EQ(texts[1], "x\xC2");
}

TEST(StringTable, MalformedFileLeavesTableAlone)
{
    CScopedStringTable scope({{1, "kept"}});
    struct Case { const char* file; const char* error; };
    const Case cases[] = {
        {"1\tok\nno tab here\n", "line 2: no tab between id and text"},
        {"x1\tbad id\n", "line 1: the id is not a number"},
        {"\tempty id\n", "line 1: the id is not a number"},
        {"-5\tneg\n", "line 1: the id is not a number"},
        {"7\ta\n7\tb\n", "line 2: the id appears twice"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(CStringTable::Instance().LoadTsv(c.file, &error)) << c.file;
        EXPECT_EQ(error, c.error) << c.file;
        EXPECT_EQ(LoadStringText(1), "kept");
    }
}

TEST(StringTable, EscapeRoundTripsAndScopeRestores)
{
    const std::string text = "a\\b\tc\nd\re";
    EXPECT_EQ(CStringTable::Escape(text), "a\\\\b\\tc\\nd\\re");
    EXPECT_EQ(CStringTable::Unescape(CStringTable::Escape(text)), text);
    EXPECT_EQ(CStringTable::Unescape("odd\\q end\\"), "odd\\q end\\");

    CStringTable::Instance().Replace({{5, "outer"}});
    {
        CScopedStringTable scope({{6, "inner"}});
        EXPECT_EQ(LoadStringText(6), "inner");
        EXPECT_EQ(LoadStringText(5), "");
    }
    EXPECT_EQ(LoadStringText(5), "outer");
    EXPECT_EQ(LoadStringText(6), "");
    CStringTable::Instance().Clear();
}


TEST(StringTable, EnglishPackLoadsAndHoldsTheUnitTexts)
{
    std::ifstream in(std::string(KALVIX_SOURCE_DIR) + "/langpack/en/strings.tsv", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::stringstream content;
    content << in.rdbuf();
    CStringTable::Texts texts;
    std::string error;
    ASSERT_TRUE(CStringTable::ParseTsv(content.str(), texts, &error)) << error;
    // The texts the units formatter and the code tables show without a caller's fallback.
    for (std::uint32_t id = 33100; id <= 33179; ++id) {
        if (id == 33116 || id == 33151 || id == 33168 || id == 33170 || id == 33173 || id == 33174 || id == 33177)
            continue;
        EXPECT_TRUE(texts.count(id)) << id;
    }
    for (std::uint32_t id : {134u, 149u, 211u, 720u, 2409u, 24459u, 0xF111u, 0xF113u})
        EXPECT_TRUE(texts.count(id)) << id;
    // Texts shown with nothing in their place when missing: the questions
    // before a changed run or prediction is sent by e-mail, a file that holds
    // no ideal curve, the graph's names of the animation and the target profile.
    for (std::uint32_t id : {277u, 288u, 576u, 1081u, 1091u})
        EXPECT_FALSE(texts[id].empty()) << id;
    // The survey trend heads its two items by the results they trend.
    EXPECT_EQ(texts[24061], "Peak Temperature");
    EXPECT_EQ(texts[24062], "Time at Brazing Temperature");
    // The loggers are named by their models wherever the program names
    // their type.
    const CScopedStringTable english(texts);
    const std::pair<int, const char*> models[] = {{10, "Multivek21"}, {15, "Tvek21"}, {16, "Zel18"},
                                                  {23, "Korb3"},      {24, "Ambrel3"}, {25, "VT5"}};
    for (const auto& [type, model] : models)
        EXPECT_EQ(GetLoggerTypeName(type), model) << type;
}

}  // namespace string_table_test

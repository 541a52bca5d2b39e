#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace industry_customizer_test {

namespace {

class IndustryTest : public ::testing::Test
{
protected:
    void Use(int industry)
    {
        CreateIndustryCustomizer(industry);
        RegisterIndustrySubstitutionTable();
        RegisterFileDialogIndustryTexts();
    }
    void TearDown() override { DeleteIndustryCustomizer(); }
};

} // namespace

TEST_F(IndustryTest, SubstitutesByIndustryAndKind)
{
    struct Case { int industry; int id; int kind; int want; };
    const Case cases[] = {
        {3, 345, 0, 2261}, {5, 345, 0, 2261}, {2, 345, 0, 2260}, {0, 345, 0, 345}, {4, 345, 0, 345},
        {1, 345, 0, 345}, {1, 980, 1, 980}, {1, 676, 0, 676},
        {5, 1585, 1, 1585}, {4, 1585, 1, 3052}, {0, 980, 1, 3035}, {3, 988, 1, 4632},
        {2, 676, 0, 1152}, {4, 676, 0, 1152}, {5, 676, 0, 1152}, {3, 676, 0, 676},
        {3, 980, 0, 980},            // a picture id asked for as a text
        {5, 24324, 0, 24324}, {3, 24324, 0, 24437}, {2, 24403, 0, 24444},
        {2, 2585, 0, 539}, {3, 2585, 0, 2585},
        {2, 2173, 0, 2174}, {5, 2227, 0, 2229}, {3, 2203, 0, 2205},
        {2, 1887, 0, 1889}, {3, 1887, 0, 1888},
        {2, 99999, 0, 99999},
    };
    for (const Case& c : cases) {
        Use(c.industry);
        EXPECT_EQ(GetIndustryResourceId(c.id, c.kind), c.want)
            << "industry " << c.industry << " id " << c.id << " kind " << c.kind;
    }
}

TEST_F(IndustryTest, WithoutCustomizerEveryIdStays)
{
    DeleteIndustryCustomizer();
    EXPECT_EQ(GetIndustryResourceId(345, 0), 345);
    RegisterIndustryResource(345, 0);           // ignored without a customizer
    AddIndustrySubstitution(345, 1, 3, 0);
    EXPECT_EQ(GetIndustryResourceId(345, 0), 345);
    EXPECT_EQ(GetIndustryCustomizer(), nullptr);
}

TEST_F(IndustryTest, RegistrationRules)
{
    CreateIndustryCustomizer(3);
    AddIndustrySubstitution(10, 11, 3, 0);      // base not registered: ignored
    EXPECT_EQ(GetIndustryResourceId(10, 0), 10);
    RegisterIndustryResource(10, 0);
    RegisterIndustryResource(10, 0);            // registered twice: the first one answers
    AddIndustrySubstitution(10, 12, 3, 0);
    AddIndustrySubstitution(10, 13, 3, 0);      // a later entry for the same industry is not reached
    EXPECT_EQ(GetIndustryResourceId(10, 0), 12);
    EXPECT_EQ(GetIndustryResourceId(10, 1), 10);
    CreateIndustryCustomizer(2);                // replaces the table with an empty one
    EXPECT_EQ(GetIndustryResourceId(10, 0), 10);
}

namespace {

CStringTable::Texts EnglishTexts()
{
    std::ifstream in(std::string(KALVIX_SOURCE_DIR) + "/langpack/en/strings.tsv", std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    CStringTable::Texts texts;
    std::string error;
    EXPECT_TRUE(CStringTable::ParseTsv(content.str(), texts, &error)) << error;
    return texts;
}

// The printf and message placeholders of a text and its accelerator marks, in
// order: a variant that drops or swaps one formats its values wrongly.
std::string Placeholders(const std::string& text)
{
    std::string marks;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const char next = text[i + 1];
        if (text[i] == '%') {
            marks += '%';
            marks += next;
            ++i;
        } else if (text[i] == '&' && next != ' ') {
            marks += '&';
        }
    }
    return marks;
}

} // namespace

// Every text an oven installation shows has its own wording in the other
// installations: none of them may fall back to an empty text or lose a value.
TEST_F(IndustryTest, EveryIndustryShowsATextWhereTheOvenOneHasOne)
{
    const CStringTable::Texts english = EnglishTexts();
    ASSERT_FALSE(english.empty());
    CScopedStringTable scope(english);

    struct Case { int industry; const char* name; };
    const Case cases[] = {{2, "kiln"}, {3, "furnace"}, {4, "food"}, {5, "solar"}};
    for (const Case& c : cases) {
        Use(c.industry);
        int substituted = 0;
        for (const auto& [id, text] : english) {
            if (text.empty())
                continue;
            const int shown = GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText);
            if (shown == static_cast<int>(id))
                continue;
            ++substituted;
            const std::string variant = LoadStringText(static_cast<std::uint32_t>(shown));
            EXPECT_FALSE(variant.empty()) << c.name << ": text " << id << " (\"" << text << "\") shows " << shown
                                          << ", which has no text";
            if (!variant.empty()) {
                EXPECT_EQ(Placeholders(variant), Placeholders(text))
                    << c.name << ": " << shown << " \"" << variant << "\" against " << id << " \"" << text << "\"";
            }
        }
        EXPECT_GT(substituted, 0) << c.name;
    }

    // The wording follows the installation.
    struct Wording { int industry; int id; const char* text; };
    const Wording wordings[] = {
        {2, 345, "Adjust the kiln start"}, {3, 345, "Adjust the furnace start"}, {5, 345, "Adjust the furnace start"},
        {0, 345, "Adjust the oven start"}, {2, 24324, "%1 is not a kiln file."}, {5, 24324, "%1 is not an oven file."},
        {2, 2585, "Firing Curve"}, {3, 2585, "Tolerance Curve"},
        {2, 2107, "Kiln"},   // the kiln's oven tab in the set-up sheets
    };
    for (const Wording& w : wordings) {
        Use(w.industry);
        EXPECT_EQ(LoadStringText(static_cast<std::uint32_t>(GetIndustryResourceId(w.id, kIndustryResourceText))), w.text)
            << "industry " << w.industry << " text " << w.id;
    }
}

}  // namespace industry_customizer_test

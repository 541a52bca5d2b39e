#include "kalvix/foundation/industry_customizer.h"

#include <gtest/gtest.h>

namespace industry_customizer_test {

namespace {

class IndustryTest : public ::testing::Test
{
protected:
    void Use(int industry)
    {
        CreateIndustryCustomizer(industry);
        RegisterIndustrySubstitutionTable();
        RegisterStorageIndustryTexts();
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

}  // namespace industry_customizer_test

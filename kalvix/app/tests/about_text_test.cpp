/*
 * Checks the text shown about a product in two table-driven tests. One runs product names through
 * the trademark marking and compares both the marked name and the list of names found; the other
 * turns a file version of four fields into the short version shown to the user.
 */
#include "kalvix/app/about_text.h"

#include <gtest/gtest.h>

#include <string>

namespace about_text_test {

TEST(AboutText, TrademarksAreMarkedAndListedInTableOrder)
{
    struct Case
    {
        const char* product;
        const char* shown;
        std::vector<std::string> listed;
    };
    // Zentrio gets the second sign but no entry in the list, so being marked does not mean being
    // listed.
    const Case cases[] = {
        {"Profiler", "Profiler", {}},
        {"Vantrel Oven Kelvo", "Vantrel(R) Oven Kelvo(R)", {"VANTREL", "OVEN KELVO"}},
        // Two product lines: both marked, listed in the table's order.
        {"Oven Kelvo and Reflow Kelvo", "Oven Kelvo(R) and Reflow Kelvo(R)", {"REFLOW KELVO", "OVEN KELVO"}},
        {"Zentrio Ambrel", "Zentrio(TM) Ambrel(R)", {"AMBREL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        const SAboutText about = BuildAboutText(c.product, "(R)", "(TM)");
        EXPECT_EQ(std::string(about.productName), c.shown);
        std::vector<std::string> names;
        for (const auto& [name, description] : about.trademarks) {
            names.emplace_back(name);
            EXPECT_FALSE(description.IsEmpty());
        }
        EXPECT_EQ(names, c.listed);
    }
    EXPECT_EQ(std::string(BuildAboutText("Food Kelvo", "", "").trademarks[0].second),
              "Temperature profiling system comprised of data logger, thermal protection, thermocouples and "
              "computer software for recording and analyzing temperature data in the field of food processing.");
}

TEST(AboutText, ProgramVersionFromTheFileVersion)
{
    struct Case
    {
        const char* file;
        char point;
        const char* shown;
    };
    // Minor is padded to two digits and its hundreds carry into the major number: 1 and 150 give
    // 2.50. A third field other than 0 is appended (12 and 3 give 123), the fourth is not shown,
    // and fewer than four fields give x.xx.
    const Case cases[] = {
        {"9, 1, 0, 0", '.', "9.01"},   {"9.12.0.7", '.', "9.12"}, {"9, 12, 3, 0", ',', "9,123"},
        {"9, 1, 0", '.', "x.xx"},      {"", '.', "x.xx"},         {"1, 150, 0, 0", '.', "2.50"},
        // Fields are read as numbers the way the version block is everywhere else: text reads as 0.
        {"a, b, c, d", '.', "0.00"},   {"9, 1, 5, 0", ',', "9,015"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(std::string(FormatProgramVersion(c.file, c.point)), c.shown);
    }
}

}  // namespace about_text_test

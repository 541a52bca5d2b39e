#include "kalvix/app/manuals_catalogue.h"
#include "kalvix/app/tests/app_test_folder.h"

#include <fstream>

namespace manuals_catalogue_test {

CString TextOf(UINT id)
{
    switch (id) {
    case 1924: return "English";
    case 1926: return "Francais";
    case 1927: return "Deutsch";
    default: return CString();
    }
}

void Touch(const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "%PDF";
}

// Languages 1 English, 2 French, 3 German; type 1 "Manual", 2 "Quick
// Reference Guide", 3 "Brochure"; products 1 "All", 2 "Oven", 3 "Other".
CMemoryManualsCatalogue Catalogue()
{
    CMemoryManualsCatalogue c;
    c.languages = {{1, "English"}, {2, "French"}, {3, "German"}};
    c.types = {{1, "Manual"}, {2, "Quick Reference Guide"}, {3, "Brochure"}};
    c.groups = {{10, "Oven manual", 1}, {11, "Oven QRG", 2}, {12, "Leaflet", 3}, {13, "Other", 1}};
    c.products = {{1, "All"}, {2, "Oven"}, {3, "Other"}};
    c.records = {{1, 10, 1}, {2, 10, 2}, {3, 11, 2}, {4, 12, 2}, {5, 13, 3}};
    c.partNumbers = {{1, "MAN1", "", "Oven manual (DE)", 3, 10},
                     {2, "MAN1", "", "Manuel du four", 2, 10},
                     {3, "", "qrg.pdf", "Quick guide", 1, 11},
                     {4, "LEAF", "", "Leaflet", 1, 12},
                     {5, "OTH", "", "Other manual", 1, 13}};
    return c;
}

TEST(ManualsCatalogue, ListsTitlesAndLanguages)
{
    AppTestFolder folder;
    const std::filesystem::path root(folder.Path(""));
    Touch(root / "Manuals" / "MAN1-EN.pdf");
    Touch(root / "Manuals" / "MAN10.pdf");
    Touch(root / "Manuals" / "OTH.pdf");
    Touch(root / "Manuals" / "LEAF.pdf");
    Touch(root / "Manuals" / "Quick-Ref-Guides" / "qrg.pdf");
    SManualsListOptions options;
    options.languageCode = 2;
    options.productNames = {"All", "Oven"};
    options.manualsRoot = root.string().c_str();
    options.textOf = TextOf;
    const SManualLists lists = BuildManualLists(Catalogue(), options);
    // The oven manual once although linked to two products; the other
    // product's manual and the brochure not at all.
    ASSERT_EQ(lists.lists[kManualList].size(), 1u);
    const SManualItem& manual = lists.lists[kManualList][0];
    // Only French and German exist: the French title, the French version
    // chosen, versions in the order of their texts.
    EXPECT_EQ(manual.title, CString("Manuel du four"));
    ASSERT_EQ(manual.versions.size(), 2u);
    EXPECT_EQ(manual.versions[0].languageText, CString("Deutsch"));
    EXPECT_EQ(manual.versions[1].languageText, CString("Francais"));
    EXPECT_EQ(manual.chosen, 1);
    ASSERT_EQ(lists.lists[kQuickReferenceList].size(), 1u);
    EXPECT_EQ(lists.lists[kQuickReferenceList][0].title, CString("Quick guide"));
    EXPECT_EQ(lists.lists[kQuickReferenceList][0].chosen, 0);
    // Rows: 0 the header, 1 the manual, 2 the next title, 3 the guide.
    int list = -1, item = -1;
    EXPECT_TRUE(ManualItemAtRow(lists, 1, list, item));
    EXPECT_EQ(list, kManualList);
    EXPECT_FALSE(ManualItemAtRow(lists, 2, list, item));
    EXPECT_TRUE(ManualItemAtRow(lists, 3, list, item));
    EXPECT_EQ(list, kQuickReferenceList);
    EXPECT_EQ(item, 0);

    // Without products of the installation's names every product counts.
    options.productNames = {"Nothing"};
    EXPECT_EQ(BuildManualLists(Catalogue(), options).lists[kManualList].size(), 2u);
}

// A part number finds its own document, never one whose number continues
// it; a file name with a folder part is refused.
TEST(ManualsCatalogue, PartNumbersAndFileNames)
{
    EXPECT_TRUE(ManualFileMatches("MAN1-EN.pdf", "MAN1"));
    EXPECT_TRUE(ManualFileMatches("MAN1.PDF", "MAN1"));
    EXPECT_FALSE(ManualFileMatches("MAN10.pdf", "MAN1"));
    EXPECT_FALSE(ManualFileMatches("MAN1x.pdf", "MAN1"));
    EXPECT_FALSE(ManualFileMatches("MAN1-EN.txt", "MAN1"));
    AppTestFolder folder;
    const std::filesystem::path root(folder.Path(""));
    Touch(root / "MAN10.pdf");
    EXPECT_TRUE(FindManualFile(root.string().c_str(), "MAN1", "").IsEmpty());
    Touch(root / "MAN1_B.pdf");
    Touch(root / "MAN1-A.pdf");
    EXPECT_EQ(FindManualFile(root.string().c_str(), "MAN1", ""), CString((root / "MAN1-A.pdf").string().c_str()));
    Touch(root / "sub" / "x.pdf");
    EXPECT_TRUE(FindManualFile(root.string().c_str(), "", "sub/x.pdf").IsEmpty());
    EXPECT_TRUE(FindManualFile((root / "sub").string().c_str(), "", "../MAN10.pdf").IsEmpty());
    EXPECT_FALSE(FindManualFile((root / "sub").string().c_str(), "", "x.pdf").IsEmpty());
}

} // namespace manuals_catalogue_test

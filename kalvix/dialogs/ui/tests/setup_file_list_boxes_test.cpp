// The lists of oven, process, product and recipe files: which files each
// fill takes, and that every item leads back to its own file.
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/oven/sample_oven.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"
#include "platform/afx/collections.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace setup_file_list_boxes_test {

namespace {

// Each test saves a few small documents into a temporary folder of its own, fills a list box from
// that folder and compares the item texts with the names that should pass the fill's filters.
// Files that hold no document lie beside the good ones, so a fill that goes by file name can be
// told from one that reads the content. Codes builds the type lists that the fills take by
// pointer, where an empty list and a null pointer mean different things. One list box is filled
// again and again within a test, so each check also shows that the earlier items are gone.
CUIntArray Codes(std::initializer_list<UINT> codes)
{
    CUIntArray array;
    for (UINT code : codes)
        array.Add(code);
    return array;
}

// The item texts of a list, in order.
std::vector<std::string> Items(const CFileListBox& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.count(); ++i)
        texts.push_back(list.item(i)->text().toStdString());
    return texts;
}

// A set drops order and duplicates, so a file listed twice would pass here. Where the number of
// rows matters, the tests use Items or count() instead.
std::set<std::string> ItemSet(const CFileListBox& list)
{
    const auto texts = Items(list);
    return {texts.begin(), texts.end()};
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder, and
// QTemporaryDir removes it when the fixture goes.
class FileListsTest : public ::testing::Test
{
protected:
    // Qt needs the application object before the first widget, and the list boxes are created in
    // the test bodies, after this constructor.
    FileListsTest() { kalvix::ui::test::App(); }

    // The folder is created on request. mkpath also succeeds when it already exists, so repeated
    // calls are harmless. Without an argument the result is the temporary folder with a slash at
    // its end.
    std::string Folder(const char* sub = "")
    {
        const QString path = dir.path() + "/" + sub;
        QDir().mkpath(path);
        return path.toStdString();
    }
    // Going through Folder creates the subfolder too, so a file can be written to the returned
    // path at once.
    std::string Path(const char* sub, const char* name) { return Folder(sub) + "/" + name; }

    // ASSERT_TRUE leaves only this helper: after a failed save the test itself goes on, and its
    // list comparisons are likely to fail as well.
    void WriteOven(const char* sub, const char* name, int type)
    {
        COven oven;
        oven.SetOvenTypeCode(type);
        ASSERT_TRUE(SaveOven(&oven, Path(sub, name).c_str()));
    }
    void WriteJunk(const char* sub, const char* name)
    {
        std::ofstream(Path(sub, name)) << "not a stored document";
    }
    void WriteRecipe(const char* sub, const char* name, int zones, int type)
    {
        CRecipe recipe;
        recipe.SetRecipeType(type);
        recipe.GetOvenSettings().SetZoneCount(zones);
        ASSERT_TRUE(SaveRecipe(&recipe, Path(sub, name).c_str()));
    }

    QTemporaryDir dir;
};

}  // namespace

// With the fifth argument 1 the fill keeps plain ovens only, which drops both char and junk. With
// the sixth argument 1 it keeps every kind of oven and drops just junk. The fourth argument
// decides whether the extension is stripped.
TEST_F(FileListsTest, OvenListsFilterByKindAndType)
{
    WriteOven("ovens", "plain0.ovn", 0);
    WriteOven("ovens", "plain1.ovn", 1);
    {
        CCharacterizedOven characterised;
        ASSERT_TRUE(SaveOven(&characterised, Path("ovens", "char.ovn").c_str()));
    }
    WriteJunk("ovens", "junk.ovn");
    const std::string folder = Folder("ovens");
    COvenFileListBox list;

    list.FillList(folder.c_str(), "*.ovn", 0, true, 0, 0);
    EXPECT_EQ(ItemSet(list), (std::set<std::string>{"plain0", "plain1", "char", "junk"}));
    EXPECT_EQ(list.currentRow(), 0);
    list.FillList(folder.c_str(), "*.ovn", 0, false, 1, 0);
    EXPECT_EQ(ItemSet(list), (std::set<std::string>{"plain0.ovn", "plain1.ovn"}));
    list.FillList(folder.c_str(), "*.ovn", 0, true, 0, 1);
    EXPECT_EQ(ItemSet(list), (std::set<std::string>{"plain0", "plain1", "char"}));

    struct Case {
        std::initializer_list<UINT> types;
        std::set<std::string> listed;
    };
    // An empty type list lists nothing; it does not mean "any type". The characterised oven
    // appears in none of these cases. The case {0, 1} has to stay last, because the null check
    // after the loop expects its two items.
    for (const Case& c : {Case{{}, {}}, Case{{0}, {"plain0"}}, Case{{0, 1}, {"plain0", "plain1"}}}) {
        const CUIntArray types = Codes(c.types);
        list.FillListByOvenType(folder.c_str(), "*.ovn", 0, true, &types, 1);
        EXPECT_EQ(ItemSet(list), c.listed);
    }
    // Without a type list the list stays as it was.
    list.FillListByOvenType(folder.c_str(), "*.ovn", 0, true, nullptr, 1);
    EXPECT_EQ(ItemSet(list), (std::set<std::string>{"plain0", "plain1"}));
}

// The folder holds a plain oven, an unfinished and a finished characterised oven, and a damaged
// file. The plain one must never be listed.
TEST_F(FileListsTest, CharacterisedOvenListsByCharacterisedState)
{
    WriteOven("ovens", "plain.ovn", 0);
    {
        CCharacterizedOven unfinished;
        ASSERT_TRUE(SaveOven(&unfinished, Path("ovens", "unfinished.ovn").c_str()));
        int code = 0;
        // The sample builder hands over ownership, and code is printed if it returns null.
        std::unique_ptr<CCharacterizedOven> done(sample_oven::CreateSampleCharacterizedOven(&code));
        ASSERT_NE(done, nullptr) << code;
        ASSERT_TRUE(done->IsCharacterised());
        ASSERT_TRUE(SaveOven(done.get(), Path("ovens", "done.ovn").c_str()));
    }
    // A file that holds a characterised oven's class record but nothing
    // readable behind it.
    {
        std::ifstream in(Path("ovens", "unfinished.ovn"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Only the first half of the bytes is kept: of 300 bytes, the first 150. The temporary
        // stream is closed at the end of this statement, so the file is complete on disk before a
        // list is filled.
        std::ofstream(Path("ovens", "cut.ovn"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    const std::string folder = Folder("ovens");
    // Whether half a file still passes as an oven file depends on where the cut falls, so the
    // function itself is asked and the expected set for the unchecked fill follows its answer.
    const bool cutIsOvenFile = IsCharacterizedOvenFile(Path("ovens", "cut.ovn").c_str(), 0) != 0;
    CCharOvenFileListBox list;

    struct Case {
        int checkState;
        int wantCharacterized;
        std::set<std::string> listed;
    };
    std::set<std::string> unchecked{"unfinished", "done"};
    if (cutIsOvenFile)
        unchecked.insert("cut");
    // With checkState 1, the state wanted is 0 for unfinished and 1 for done, while 2 matches
    // neither. With checkState 0 the state is not looked at. The cut file is absent from every
    // checked case.
    for (const Case& c : {Case{1, 0, {"unfinished"}}, Case{1, 1, {"done"}}, Case{1, 2, {}}, Case{0, 0, unchecked}}) {
        list.FillCharacterizedOvens(folder.c_str(), "*.ovn", 0, 1, c.checkState, c.wantCharacterized);
        EXPECT_EQ(ItemSet(list), c.listed) << c.checkState << " " << c.wantCharacterized;
        // A filled list has its first row current; -1 is Qt's value for no current row.
        EXPECT_EQ(list.currentRow(), c.listed.empty() ? -1 : 0);
    }
    list.FillCharacterizedOvens(folder.c_str(), "*.ovn", 0, 0, 1, 0);
    EXPECT_EQ(ItemSet(list), (std::set<std::string>{"unfinished.ovn"}));

    // The list still holds one item from the fill before, so this also shows that an empty folder
    // clears it.
    list.FillCharacterizedOvens(Folder("empty").c_str(), "*.ovn", 0, 1, 1, 0);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.currentRow(), -1);
}

TEST_F(FileListsTest, EqualNamesInTwoSubFoldersAreTwoItemsWithTheirOwnPaths)
{
    WriteOven("a", "same.ovn", 0);
    WriteOven("b", "same.ovn", 0);
    COvenFileListBox list;
    // The special item takes row 0, so two files make three rows and the file rows start at 1.
    list.SetSpecialFirstItem(1);
    // The third argument is 1 here because the files lie in subfolders of the folder given.
    list.FillList(Folder().c_str(), "*.ovn", 1, true, 0, 1);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(Items(list)[1], "same");
    EXPECT_EQ(Items(list)[2], "same");
    std::set<std::string> paths;
    // The two rows have equal texts and may come in either order, so the paths are collected in a
    // set. cleanPath removes doubled slashes, which would otherwise make equal paths differ.
    for (int i = 1; i < 3; ++i)
        paths.insert(QDir::cleanPath(kalvix::ui::ToQString(list.GetFileName(i))).toStdString());
    EXPECT_EQ(paths, (std::set<std::string>{QDir::cleanPath(Path("a", "same.ovn").c_str()).toStdString(),
                                            QDir::cleanPath(Path("b", "same.ovn").c_str()).toStdString()}));
}

TEST_F(FileListsTest, RecipeListsByZoneCountTypeAndOvenCheck)
{
    // Zone count and type differ between the two recipes, so each can be picked by either value
    // alone: 8 zones go with type 9, and 6 zones with type 8.
    WriteRecipe("recipes", "eight.rcp", 8, 9);
    WriteRecipe("recipes", "six.rcp", 6, 8);
    WriteJunk("recipes", "junk.rcp");
    const std::string folder = Folder("recipes");
    CRecipeFileListBox list;

    list.FillList(folder.c_str(), "*", 0, true, 1);
    EXPECT_EQ(ItemSet(list), (std::set<std::string>{"eight", "six"}));
    list.FillListByZoneCount(folder.c_str(), "*", 0, true, 8, 0, nullptr, 1);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"eight"}));
    list.FillListByZoneCount(folder.c_str(), "*", 0, true, 6, 0, nullptr, 1);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"six"}));

    // A characterised oven of six zones (entry and exit among them) accepts
    // six zone settings; with the check flag 0 it is not asked.
    CCharacterizedOven oven;
    for (int i = 0; i < 6; ++i)
        oven.AddZone(CZone());
    list.FillListByZoneCount(folder.c_str(), "*", 0, true, 6, 1, &oven, 1);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"six"}));
    list.FillListByZoneCount(folder.c_str(), "*", 0, true, 8, 1, &oven, 1);
    // The recipe eight matches the count asked for, so it is the oven's refusal that keeps it out.
    // The refusal leaves an error code on the oven.
    EXPECT_TRUE(Items(list).empty());
    EXPECT_NE(oven.GetErrorCode(), 0);
    list.FillListByZoneCount(folder.c_str(), "*", 0, true, 8, 0, &oven, 1);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"eight"}));

    const CUIntArray none = Codes({});
    const CUIntArray nine = Codes({9});
    const CUIntArray both = Codes({8, 9});
    list.FillListByType(folder.c_str(), "*", 0, true, &none);
    EXPECT_TRUE(Items(list).empty());
    list.FillListByType(folder.c_str(), "*", 0, true, &both);
    EXPECT_EQ(ItemSet(list), (std::set<std::string>{"eight", "six"}));
    // Count and type must both match. For {9}, eight passes with 8 zones and type 9, while six has
    // the right count in the next fill but fails with type 8.
    list.FillListByZoneCountAndType(folder.c_str(), "*", 0, true, 8, &nine);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"eight"}));
    list.FillListByZoneCountAndType(folder.c_str(), "*", 0, true, 6, &nine);
    EXPECT_TRUE(Items(list).empty());
}

TEST_F(FileListsTest, ProcessListsLeaveOutUnreadableOvensAndOtherTypes)
{
    // A negative type writes a process without an oven.
    auto writeProcess = [&](const char* name, int ovenType) {
        CProcessFile file;
        if (ovenType >= 0) {
            auto oven = std::make_unique<COven>();
            oven->SetOvenTypeCode(ovenType);
            // The raw pointer must be taken before the move, which leaves the local oven empty.
            // Both members then refer to the same oven, owned by m_ownedOven.
            file.m_pOven = oven.get();
            file.m_ownedOven = std::move(oven);
        }
        ASSERT_TRUE(SaveProcessFile(&file, Path("proc", name).c_str()));
    };
    writeProcess("type0.prc", 0);
    writeProcess("type1.prc", 1);
    writeProcess("type2.prc", 2);
    writeProcess("noOven.prc", -1);
    WriteJunk("proc", "junk.prc");
    const std::string folder = Folder("proc");
    CProcessFileListBox list;

    const CUIntArray types = Codes({0, 1});
    list.FillListByOvenType(folder.c_str(), "*", 0, true, &types, 1);
    EXPECT_EQ(ItemSet(list), (std::set<std::string>{"type0", "type1"}));
    // A null list drops the type condition, so type2 and the process without an oven come in, but
    // junk still stays out. The oven list box treats null differently and keeps its old items.
    list.FillListByOvenType(folder.c_str(), "*", 0, true, nullptr, 1);
    EXPECT_EQ(ItemSet(list), (std::set<std::string>{"type0", "type1", "type2", "noOven"}));
}

TEST_F(FileListsTest, ProductListsByKindAndType)
{
    for (auto [name, type] : {std::pair{"board.prd", 0}, std::pair{"rack.prd", 2}}) {
        CProduct product;
        product.SetProductType(type);
        ASSERT_TRUE(SaveProduct(&product, Path("prod", name).c_str()));
    }
    WriteJunk("prod", "junk.prd");
    const std::string folder = Folder("prod");
    CProductFileListBox list;

    list.FillList(folder.c_str(), "*", 0, true, 0);
    EXPECT_EQ(list.count(), 3);
    list.FillList(folder.c_str(), "*", 0, true, 1);
    EXPECT_EQ(ItemSet(list), (std::set<std::string>{"board", "rack"}));
    const CUIntArray rack = Codes({2});
    list.FillListByProductType(folder.c_str(), "*", 0, 1, &rack);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"rack"}));
    // Only exactly 1 strips the extension.
    list.FillListByProductType(folder.c_str(), "*", 0, 2, &rack);
    ASSERT_EQ(list.count(), 1);
    EXPECT_NE(Items(list)[0], "rack");
    const CUIntArray none = Codes({});
    list.FillListByProductType(folder.c_str(), "*", 0, 1, &none);
    EXPECT_EQ(list.count(), 0);

    // A board without a node model counts as having none, as do plain
    // products and files that hold no product.
    {
        // This file is written only now, so the counts checked above do not include it.
        CNodedPcb board;
        ASSERT_TRUE(SaveProduct(&board, Path("prod", "bare.prd").c_str()));
    }
    list.FillListByBoardModel(folder.c_str(), "*", 0, true, 1);
    EXPECT_EQ(list.count(), 0);
    // Junk is listed here although FillList with its check on leaves it out: this fill asks only
    // whether a board model was found.
    list.FillListByBoardModel(folder.c_str(), "*", 0, true, 0);
    EXPECT_EQ(ItemSet(list), (std::set<std::string>{"board", "rack", "junk", "bare"}));
}

}  // namespace setup_file_list_boxes_test

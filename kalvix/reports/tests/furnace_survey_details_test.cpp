// The furnace survey details record: default items, its stored form, older
// numbering, user items, copies, and the template the print options keep in
// report template files.

#include "kalvix/reports/furnace_survey_details.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/datetime.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

#include "kalvix/reports/tests/record_bytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace furnace_survey_details_test {

namespace {

using record_bytes::Bytes;

// Little-endian archive bytes written by hand.
struct ArchiveBytes
{
    Bytes bytes;
    // A class record is the tag FF FF, the schema and the name length as two-byte numbers, then
    // the name without a terminator. For CFurnaceSurveyDetails at schema 2 that is FF FF 02 00 15
    // 00 and 21 letters. The high bytes are written as zero, so schema and name length must stay
    // below 256.
    ArchiveBytes& Class(const std::string& name, int schema)
    {
        bytes.insert(bytes.end(), {0xFF, 0xFF, static_cast<unsigned char>(schema), 0,
                                   static_cast<unsigned char>(name.size()), 0});
        bytes.insert(bytes.end(), name.begin(), name.end());
        return *this;
    }
    // The cast to unsigned gives a negative number its two's complement bytes: -1 becomes FF FF FF
    // FF, and 22 becomes 16 00 00 00.
    ArchiveBytes& I32(int v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    // A string is one length byte and its characters, so an empty string is a single 00. The texts
    // must stay shorter than 255 characters, because the archive format uses the length byte FF to
    // introduce a longer form.
    ArchiveBytes& Str(const std::string& s)
    {
        bytes.push_back(static_cast<unsigned char>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // The stored order is both flags, both texts, then the id, which differs from the order in the
    // Item struct below. Item(0, 1, "A", "B", 1) takes 4 + 4 + 2 + 2 + 4 = 16 bytes.
    ArchiveBytes& Item(int labelEditable, int valueEditable, const std::string& label, const std::string& value, int id)
    {
        return I32(labelEditable).I32(valueEditable).Str(label).Str(value).I32(id);
    }
};

using record_bytes::Load;
using record_bytes::Store;

// Plain copy of one list entry. The defaulted comparison covers the flags as well as the texts and
// the id, so comparing two lists also catches a lost editable flag.
struct Item
{
    std::string label;
    std::string value;
    int id;
    int labelEditable;
    int valueEditable;
    bool operator==(const Item&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages. The two
// flags are printed side by side, so a fixed item with an editable value reads {1 "Furnace" "F-12"
// 01}.
[[maybe_unused]] void PrintTo(const Item& item, std::ostream* os)
{
    *os << "{" << item.id << " \"" << item.label << "\" \"" << item.value << "\" " << item.labelEditable << item.valueEditable
        << "}";
}

// Reads the list through the public GetItem by position. A refused index fails the test but does
// not stop the loop, so the result keeps one entry per position.
std::vector<Item> ItemsOf(const CFurnaceSurveyDetails& d)
{
    std::vector<Item> items;
    for (int i = 0; i < d.GetItemCount(); ++i)
    {
        CString label, value;
        BOOL le = 0, ve = 0;
        int id = -1;
        EXPECT_TRUE(d.GetItem(i, label, value, le, ve, id));
        items.push_back({std::string(label), std::string(value), id, le, ve});
    }
    return items;
}

std::vector<int> IdsOf(const CFurnaceSurveyDetails& d)
{
    std::vector<int> ids;
    for (const Item& item : ItemsOf(d))
        ids.push_back(item.id);
    return ids;
}

// The list order is not the numeric order: 20, 21 and 22 follow 2, and 13 comes before 12. The 22
// entries hold the ids 1 to 22 once each, so an id must not be used as a position.
const std::vector<int> kDefaultIds = {1, 2, 20, 21, 22, 3, 4, 5, 6, 7, 17, 18, 8, 19, 9, 10, 11, 13, 12, 14, 15, 16};

// The language pack texts the tests need.
CScopedStringTable Labels()
{
    // 2389 labels item 1, 2391 item 3, 736 item 9 and 583 item 16. 2412 is the label by which the
    // loading code recognises the retired kind. Tests hold the returned object in a local so that
    // the texts stay in force while records are built and loaded.
    return CScopedStringTable({{2389, "Furnace"}, {2391, "Correction ids"}, {736, "Operator"},
                               {583, "Last label"}, {2412, "Retired kind"}});
}

// The tests declare this before any storage opened inside it. Locals are destroyed in reverse
// order, so the storages are gone before the directory is removed.
class ScratchDir
{
public:
    ScratchDir()
    {
        // mkdtemp writes the final name over the X characters in place, so it needs a modifiable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "kalvix-survey-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~ScratchDir()
    {
        // With an error code, remove_all reports a file system failure there instead of throwing
        // out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string File(const char* name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

bool SaveTemplate(const std::string& path, CPrintOptions& options)
{
    CStructuredStorage root(path.c_str(), CStructuredStorage::modeCreate);
    const bool ok = root.SerializeChildObject("PrintOptions", &options) != 0;
    // Close stands on the left of && so that it runs even when serializing failed. Its result
    // counts too: a template that could not be closed properly is not reported as saved.
    return root.Close() != 0 && ok;
}

// The call is the same as for saving; the open mode decides the direction. True does not promise
// that the survey details were read: a template whose details child is unreadable still loads.
bool LoadTemplate(const std::string& path, CPrintOptions& options)
{
    CStructuredStorage root(path.c_str(), CStructuredStorage::modeRead);
    return root.SerializeChildObject("PrintOptions", &options) != 0;
}

} // namespace

TEST(FurnaceSurveyDetails, DefaultItemsInOrderWithLabelsFromTheLanguagePack)
{
    auto texts = Labels();
    CFurnaceSurveyDetails d;
    EXPECT_EQ(IdsOf(d), kDefaultIds);
    EXPECT_EQ(d.GetUserItemCount(), 0);
    EXPECT_EQ(d.GetRun(), nullptr);
    EXPECT_EQ(d.GetFormatter(), nullptr);
    // These kinds show a value the user cannot edit. The other default kinds have an editable
    // value, while no default kind has an editable label.
    const std::vector<int> readOnly = {4, 6, 7, 10, 11, 13, 12, 14};
    for (const Item& item : ItemsOf(d))
    {
        EXPECT_EQ(item.labelEditable, 0) << item.id;
        EXPECT_EQ(item.value, "") << item.id;
        const bool fixedValue = std::find(readOnly.begin(), readOnly.end(), item.id) != readOnly.end();
        EXPECT_EQ(item.valueEditable, fixedValue ? 0 : 1) << item.id;
    }
    EXPECT_EQ(ItemsOf(d).front().label, "Furnace");
    // Position 5 holds the item with id 3, since 20, 21 and 22 come before it.
    EXPECT_EQ(ItemsOf(d)[5].label, "Correction ids");
    EXPECT_EQ(ItemsOf(d).back().label, "Last label");
}

TEST(FurnaceSurveyDetails, FindAndGetItemOutsideTheList)
{
    auto texts = Labels();
    CFurnaceSurveyDetails d;
    CString label, value;
    // FindItem takes an id, GetItem a position. Id 9 stands at position 14.
    ASSERT_TRUE(d.FindItem(9, label, value));
    EXPECT_EQ(std::string(label), "Operator");

    // No match: false, the outputs hold the last item's texts.
    d.SetUserItemCount(0);
    // The last item is then id 16, whose label is "Last label". A caller has to test the result,
    // because the outputs look like a real match.
    EXPECT_FALSE(d.FindItem(99, label, value));
    EXPECT_EQ(std::string(label), "Last label");

    BOOL le = 0, ve = 0;
    int id = 0;
    // Valid positions run from 0 to the count minus one; both neighbours of that range are
    // refused.
    EXPECT_FALSE(d.GetItem(-1, label, value, le, ve, id));
    EXPECT_FALSE(d.GetItem(d.GetItemCount(), label, value, le, ve, id));

    // An empty list finds nothing.
    ASSERT_TRUE(Load(ArchiveBytes().Class("CFurnaceSurveyDetails", 2).I32(0).bytes, d));
    // A stored count of 0 is valid and replaces the default items, so loading does not fall back
    // to them.
    EXPECT_EQ(d.GetItemCount(), 0);
    EXPECT_FALSE(d.FindItem(0, label, value));
}

TEST(FurnaceSurveyDetails, StoredBytesArePinnedAndRoundTrip)
{
    // Covers three kinds of entry: a fixed item with an editable value, a fixed item with a
    // read-only one, and a user item with both flags set and id 0.
    const Bytes stored = ArchiveBytes()
                             .Class("CFurnaceSurveyDetails", 2)
                             .I32(3)
                             .Item(0, 1, "Furnace", "F-12", 1)
                             .Item(0, 0, "Logger", "", 10)
                             .Item(1, 1, "Load", "Gears", 0)
                             .bytes;
    CFurnaceSurveyDetails d;
    ASSERT_TRUE(Load(stored, d));
    EXPECT_EQ(ItemsOf(d), (std::vector<Item>{{"Furnace", "F-12", 1, 0, 1},
                                              {"Logger", "", 10, 0, 0},
                                              {"Load", "Gears", 0, 1, 1}}));
    EXPECT_EQ(d.GetUserItemCount(), 1);
    // Byte equality pins the field order and shows that storing writes schema 2. A change to the
    // layout needs a new schema number and a way to read the old form.
    EXPECT_EQ(Store(d), stored);

    // The default record starts with its class record, the count and the
    // first item.
    auto texts = Labels();
    CFurnaceSurveyDetails fresh;
    const Bytes start = ArchiveBytes().Class("CFurnaceSurveyDetails", 2).I32(22).Item(0, 1, "Furnace", "", 1).bytes;
    const Bytes all = Store(fresh);
    // This has to stop the test on failure, because the slice below would run past the end of a
    // shorter record.
    ASSERT_GE(all.size(), start.size());
    EXPECT_EQ(Bytes(all.begin(), all.begin() + static_cast<long>(start.size())), start);
    CFurnaceSurveyDetails back;
    // The two user items make 24 entries before loading. Ending up with the 22 stored ones shows
    // that loading replaces the list and does not append to it.
    back.SetUserItemCount(2);
    ASSERT_TRUE(Load(all, back));
    EXPECT_EQ(ItemsOf(back), ItemsOf(fresh));
}

TEST(FurnaceSurveyDetails, DamagedRecordsFailAndKeepTheItems)
{
    const Bytes good = ArchiveBytes().Class("CFurnaceSurveyDetails", 2).I32(1).Item(0, 1, "A", "B", 1).bytes;
    struct Case
    {
        const char* what;
        Bytes bytes;
    };
    // The cut removes two of the four bytes of the trailing id, so flags and texts are read
    // successfully before the archive runs out. The other cases are complete archives with one
    // wrong number or class name.
    const std::vector<Case> cases = {
        {"ends inside an item", Bytes(good.begin(), good.end() - 2)},
        {"negative count", ArchiveBytes().Class("CFurnaceSurveyDetails", 2).I32(-1).bytes},
        {"newer schema", ArchiveBytes().Class("CFurnaceSurveyDetails", 3).I32(0).bytes},
        {"another class", ArchiveBytes().Class("CPrintOptions", 2).I32(0).bytes},
    };
    for (const Case& c : cases)
    {
        CFurnaceSurveyDetails d;
        const auto before = ItemsOf(d);
        EXPECT_FALSE(Load(c.bytes, d)) << c.what;
        // A failed load must not leave a half-read list behind, so the old items may be given up
        // only once the whole record has been read.
        EXPECT_EQ(ItemsOf(d), before) << c.what;
    }
}

TEST(FurnaceSurveyDetails, OldNumberingIsRenumberedOnLoading)
{
    auto texts = Labels();
    // Old numbering: 1, 2, the retired 3, then kinds that are one higher.
    auto oldRecord = [](int schema, const std::string& retiredLabel) {
        return ArchiveBytes()
            .Class("CFurnaceSurveyDetails", schema)
            .I32(5)
            .Item(0, 1, "Furnace", "F", 1)
            .Item(0, 1, retiredLabel, "x", 3)
            .Item(0, 1, "Ids", "y", 4)
            .Item(0, 0, "Date", "", 7)
            .Item(1, 1, "User", "u", 0)
            .bytes;
    };
    // Stored ids are 1, 3, 4, 7, 0. Renumbering drops the retired 3 and lowers the higher ones by
    // one, 4 to 3 and 7 to 6. Id 1 lies below the gap, and 0 marks a user item, so both stay.
    const std::vector<int> renumbered = {1, 3, 6, 0};
    const std::vector<int> unchanged = {1, 3, 4, 7, 0};
    struct Case
    {
        const char* what;
        int schema;
        std::string retiredLabel;
        CTime* created;  // handed to the record
        std::vector<int> ids;
    };
    // Two things lead to renumbering. A schema 1 record needs a file time before 20 November 2008,
    // 17:00:00; that exact second already counts as new, and no time means unchanged.
    // Independently, an item 3 carrying the retired label gives the old numbering away, whatever
    // the schema or the file time.
    const std::vector<Case> cases = {
        {"first schema, file made before the change", 1, "Old", new CTime(2008, 11, 20, 16, 59, 59), renumbered},
        {"first schema, file made at the change", 1, "Old", new CTime(2008, 11, 20, 17, 0, 0), unchanged},
        {"first schema without a file time", 1, "Old", nullptr, unchanged},
        {"second schema, old file", 2, "Old", new CTime(2001, 1, 1, 0, 0, 0), unchanged},
        {"retired label, second schema", 2, "Retired kind", nullptr, renumbered},
        {"retired label, first schema, new file", 1, "Retired kind", new CTime(2020, 1, 1, 0, 0, 0), renumbered},
    };
    for (const Case& c : cases)
    {
        CFurnaceSurveyDetails d;
        // The time must be set before Load, which uses it to judge the numbering. The pointer is
        // given away here, so each case needs a CTime of its own.
        d.SetFileCreationTime(c.created);
        ASSERT_TRUE(Load(oldRecord(c.schema, c.retiredLabel), d)) << c.what;
        EXPECT_EQ(IdsOf(d), c.ids) << c.what;
        if (c.ids == renumbered)
        {
            CString label, value;
            // After renumbering, id 3 must be the former 4 with its own texts, not the retired
            // item with value "x".
            ASSERT_TRUE(d.FindItem(3, label, value));
            EXPECT_EQ(std::string(label), "Ids") << c.what;
            EXPECT_EQ(std::string(value), "y") << c.what;
        }
    }
}

TEST(FurnaceSurveyDetails, WithoutALanguagePackEmptyLabelsAreNotTakenForTheRetiredKind)
{
    // The retired label has no text here, so a bare comparison would match the unlabelled item 3.
    // The record would then be renumbered to 4, 0 and lose the value "a".
    CScopedStringTable none({});
    const Bytes stored = ArchiveBytes()
                             .Class("CFurnaceSurveyDetails", 2)
                             .I32(3)
                             .Item(0, 1, "", "a", 3)
                             .Item(0, 1, "", "b", 5)
                             .Item(1, 1, "", "c", 0)
                             .bytes;
    CFurnaceSurveyDetails d;
    ASSERT_TRUE(Load(stored, d));
    EXPECT_EQ(IdsOf(d), (std::vector<int>{3, 5, 0}));
    EXPECT_EQ(Store(d), stored);
}

TEST(FurnaceSurveyDetails, UserItemsAreAddressedAmongThemselves)
{
    CFurnaceSurveyDetails d;
    // User items follow the fixed ones, so the first has this position in the whole list.
    const int fixed = d.GetItemCount();
    d.AddUserItem("Load", "Gears");
    d.AddUserItem("Batch", "7");
    ASSERT_EQ(d.GetUserItemCount(), 2);
    EXPECT_EQ(ItemsOf(d).back(), (Item{"Batch", "7", 0, 1, 1}));

    // RemoveUserItem takes a position in the whole list, whereas SetUserItem counts from 0 among
    // the user items. With two user items the removable positions are fixed and fixed + 1.
    EXPECT_FALSE(d.RemoveUserItem(0));      // a fixed item
    EXPECT_FALSE(d.RemoveUserItem(fixed + 2));
    EXPECT_FALSE(d.RemoveUserItem(-1));
    d.SetUserItem(1, "Batch no.", "8");
    d.SetUserItem(5, "none", "none");       // fewer user items: nothing
    // Removes "Load"; "Batch no." moves up from fixed + 1 to fixed.
    ASSERT_TRUE(d.RemoveUserItem(fixed));
    ASSERT_EQ(d.GetItemCount(), fixed + 1);
    EXPECT_EQ(ItemsOf(d).back(), (Item{"Batch no.", "8", 0, 1, 1}));

    // Setting the count starts afresh: the remaining "Batch no." is dropped as well, and three
    // empty pairs take its place.
    d.SetUserItemCount(3);
    EXPECT_EQ(d.GetItemCount(), fixed + 3);
    for (int i = fixed; i < fixed + 3; ++i)
        EXPECT_EQ(ItemsOf(d)[static_cast<size_t>(i)], (Item{"", "", 0, 1, 1}));
}

TEST(FurnaceSurveyDetails, CopyIsDeepAndClearsTheFileTime)
{
    CFurnaceSurveyDetails source;
    source.AddUserItem("Load", "Gears");
    source.SetFileCreationTime(new CTime(2005, 1, 1, 0, 0, 0));
    CFurnaceSurveyDetails copy;
    // The copy gets a time of its own first, so the null below proves that CopyFrom clears it and
    // does not take over the source's.
    copy.SetFileCreationTime(new CTime(2006, 1, 1, 0, 0, 0));
    copy.CopyFrom(source);
    EXPECT_EQ(ItemsOf(copy), ItemsOf(source));
    EXPECT_EQ(copy.GetFileCreationTime(), nullptr);

    source.SetUserItem(0, "Changed", "x");
    EXPECT_EQ(ItemsOf(copy).back(), (Item{"Load", "Gears", 0, 1, 1}));

    // A CopyFrom that emptied its own list before reading the source would have nothing left to
    // copy here.
    copy.CopyFrom(copy);  // copying itself keeps the items
    EXPECT_EQ(ItemsOf(copy).back(), (Item{"Load", "Gears", 0, 1, 1}));
}

TEST(FurnaceSurveyDetails, ItemGroups)
{
    // The template group lies wholly inside the run group; 3, 5, 8, 9, 17 and 18 belong to the run
    // alone.
    const std::vector<int> run = {1, 2, 3, 5, 8, 9, 15, 16, 17, 18, 19, 20, 21, 22};
    const std::vector<int> templ = {1, 2, 15, 16, 19, 20, 21, 22};
    // The range passes both ends of the ids 1 to 22 and includes 0, the id of user items, which
    // belongs to neither group.
    for (int id = -1; id <= 24; ++id)
    {
        EXPECT_EQ(CFurnaceSurveyDetails::IsRunItem(id) != 0, std::find(run.begin(), run.end(), id) != run.end())
            << id;
        EXPECT_EQ(CFurnaceSurveyDetails::IsTemplateItem(id) != 0,
                  std::find(templ.begin(), templ.end(), id) != templ.end())
            << id;
    }
}

TEST(PrintOptionsSurveyDetails, TemplateSavedReloadedAndSavedAgainKeepsThem)
{
    ScratchDir dir;
    CPrintOptions options;
    ASSERT_NE(options.GetFurnaceSurveyDetails(), nullptr);
    options.GetFurnaceSurveyDetails()->AddUserItem("Load", "Gears");
    // This discards the pair just added and leaves two empty ones, so both are filled in again
    // below.
    options.GetFurnaceSurveyDetails()->SetUserItemCount(2);
    options.GetFurnaceSurveyDetails()->SetUserItem(0, "Load", "Gears");
    options.GetFurnaceSurveyDetails()->SetUserItem(1, "Batch", "7");
    options.ReportTitle = "Survey";
    const auto expected = ItemsOf(*options.GetFurnaceSurveyDetails());
    ASSERT_TRUE(SaveTemplate(dir.File("a.tpl"), options));

    CPrintOptions reloaded;
    ASSERT_TRUE(LoadTemplate(dir.File("a.tpl"), reloaded));
    EXPECT_EQ(ItemsOf(*reloaded.GetFurnaceSurveyDetails()), expected);
    EXPECT_EQ(reloaded.ReportTitle, "Survey");

    // Saving the reloaded options shows that details which came from a file can be written again,
    // not just those built in memory.
    ASSERT_TRUE(SaveTemplate(dir.File("b.tpl"), reloaded));
    CPrintOptions again;
    ASSERT_TRUE(LoadTemplate(dir.File("b.tpl"), again));
    EXPECT_EQ(ItemsOf(*again.GetFurnaceSurveyDetails()), expected);

    // The child is the record's own stored form.
    CStructuredStorage root(dir.File("b.tpl").c_str(), CStructuredStorage::modeRead);
    CFurnaceSurveyDetails child;
    // The backslash separates the levels of the path inside the storage. Both names are part of
    // the file format.
    ASSERT_TRUE(root.SerializeChildObject("PrintOptions\\PrintOptionsFurnaceSurveyDetail", &child));
    EXPECT_EQ(ItemsOf(child), expected);
}

TEST(PrintOptionsSurveyDetails, MissingOrDamagedDetailsLeaveTheHeldOnes)
{
    ScratchDir dir;
    CPrintOptions saved;
    saved.ReportTitle = "Kept";
    saved.GetFurnaceSurveyDetails()->AddUserItem("Stored", "1");
    ASSERT_TRUE(SaveTemplate(dir.File("t.tpl"), saved));
    {
        // Another record's data where the details belong.
        CStructuredStorage root(dir.File("t.tpl").c_str(), CStructuredStorage::modeReadWrite);
        CPrintOptions intruder;
        // The storage is open for writing, so this replaces the child with a well-formed record of
        // the wrong class. The failure then comes from the class check, not from a missing child.
        ASSERT_TRUE(root.SerializeChildObject("PrintOptions\\PrintOptionsFurnaceSurveyDetail", &intruder));
        ASSERT_TRUE(root.Close());
    }
    CPrintOptions loaded;
    loaded.GetFurnaceSurveyDetails()->AddUserItem("Held", "2");
    const auto held = ItemsOf(*loaded.GetFurnaceSurveyDetails());
    // Unreadable details do not fail the template: the call succeeds, the title arrives, and the
    // pair "Held" stays.
    ASSERT_TRUE(LoadTemplate(dir.File("t.tpl"), loaded));
    EXPECT_EQ(loaded.ReportTitle, "Kept");
    EXPECT_EQ(ItemsOf(*loaded.GetFurnaceSurveyDetails()), held);

    // A record outside a storage has nowhere to keep the details: the flag
    // says none, and reading it back leaves the details alone.
    CPrintOptions plain;
    plain.GetFurnaceSurveyDetails()->AddUserItem("Plain", "3");
    CPrintOptions back;
    ASSERT_TRUE(Load(Store(plain), back));
    // The pair "Plain" is not in the stored bytes, so the target keeps its own list without user
    // items.
    EXPECT_EQ(back.GetFurnaceSurveyDetails()->GetUserItemCount(), 0);
}

TEST(PrintOptionsSurveyDetails, CopiesAndAssignmentsOwnSeparateDetails)
{
    CPrintOptions options;
    options.GetFurnaceSurveyDetails()->AddUserItem("Load", "Gears");
    CPrintOptions copy(options);
    CPrintOptions assigned;
    // This pair must vanish: assignment replaces the details and does not merge them.
    assigned.GetFurnaceSurveyDetails()->AddUserItem("Old", "x");
    assigned = options;
    for (CPrintOptions* other : {&copy, &assigned})
    {
        // Sharing one details object would make an edit in one set of options show up in the
        // others.
        ASSERT_NE(other->GetFurnaceSurveyDetails(), options.GetFurnaceSurveyDetails());
        EXPECT_EQ(ItemsOf(*other->GetFurnaceSurveyDetails()), ItemsOf(*options.GetFurnaceSurveyDetails()));
    }
    options.GetFurnaceSurveyDetails()->SetUserItem(0, "Changed", "y");
    EXPECT_EQ(ItemsOf(*copy.GetFurnaceSurveyDetails()).back(), (Item{"Load", "Gears", 0, 1, 1}));
    EXPECT_EQ(ItemsOf(*assigned.GetFurnaceSurveyDetails()).back(), (Item{"Load", "Gears", 0, 1, 1}));
    // Self-assignment must not release the details before copying from them.
    assigned = assigned;
    EXPECT_EQ(assigned.GetFurnaceSurveyDetails()->GetUserItemCount(), 1);
}

}  // namespace furnace_survey_details_test

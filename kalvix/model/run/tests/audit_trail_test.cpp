/*
 * Pins how audit-trail entries, and the trail that holds them, behave in memory and in a file. The
 * entry tests compare single records with bytes laid out by hand and feed back odd or damaged
 * ones. The trail tests go through StoreTrail and LoadTrail, because a trail writes only its count
 * into its own stream and puts each entry into a numbered stream beside it. Tests that depend on
 * the current time hold a FixedWallClock for their whole length, so that two readings of the clock
 * agree.
 */
#include "kalvix/model/run/records/audit_trail.h"

#include "kalvix/testing/model_b_fixture.h"

#include "kalvix/model/run/records/alarm.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/exceptions.h"

#include <gtest/gtest.h>
#include <memory>

namespace audit_trail_test {

using model_a::ArchiveBytes;
using model_a::Bytes;
using model_a::ScratchDir;
using model_b::FromBytes;
using model_b::ToBytes;

namespace {

// 2026-03-04 05:06:07 UTC, in microseconds since 1970.
long long FixedClock()
{
    // The LL suffixes keep the product in 64 bits; about 1.77e15 does not fit in 32.
    return 1772600767LL * 1000000LL;
}

// Freezes the clock for the life of the object. The destructor takes the fixed clock out again
// even when a failed ASSERT leaves the test early, so later tests do not run on it.
class FixedWallClock
{
public:
    FixedWallClock() { kalvix::afx::SetWallClockForTesting(&FixedClock); }
    ~FixedWallClock() { kalvix::afx::SetWallClockForTesting(nullptr); }
};

// Takes ownership of the pointers passed in: each is copied into the result and deleted at the end
// of its turn. A caller must not use a pointer again after handing it over.
std::vector<CAuditTrailExtra> Extras(std::initializer_list<CAuditTrailExtra*> made)
{
    std::vector<CAuditTrailExtra> out;
    for (CAuditTrailExtra* e : made) {
        std::unique_ptr<CAuditTrailExtra> owned(e);
        out.push_back(*owned);
    }
    return out;
}

// The day and the 30 seconds are fixed, so tests differ only in hour and minute. The date lies
// before the one FixedClock gives.
COleDateTime When(int hour, int minute)
{
    return COleDateTime(2025, 11, 20, hour, minute, 30);
}

// Stores the trail as stream "Trail" of a new file.
bool StoreTrail(const std::string& path, CAuditTrail& trail)
{
    CStructuredStorage root(path.c_str(), CStructuredStorage::modeCreate);
    // The result is kept instead of returned at once, so that the file is closed after a failed
    // write too.
    const bool ok = root.SerializeStream("Trail", &trail) != 0;
    // Close stands on the left of && on purpose: with ok first, a failed write would skip it.
    return root.Close() != 0 && ok;
}

// A false result does not mean the trail is untouched; entries read before the failure stay in it.
bool LoadTrail(const std::string& path, CAuditTrail& trail)
{
    CStructuredStorage root(path.c_str(), CStructuredStorage::modeRead);
    return root.SerializeStream("Trail", &trail) != 0;
}

}  // namespace

TEST(AuditTrailEntry, EventCodesMapToTheirDescriptions)
{
    // The ids follow no formula: 16 gives 33059 but 17 gives 33061, and 25 gives 34107, below the
    // 34116 of 24. The codes 0, -1 and 32 lie just outside the range 1 to 31 and give 0, meaning
    // no description.
    struct Case {
        int code;
        UINT id;
    } cases[] = {
        {0, 0},      {-1, 0},     {32, 0},     {1, 33044},  {13, 33056}, {14, 33057}, {15, 33058},
        {16, 33059}, {17, 33061}, {18, 33066}, {19, 34108}, {20, 34109}, {21, 34110}, {22, 34111},
        {23, 34115}, {24, 34116}, {25, 34107}, {26, 34118}, {27, 45875}, {28, 45876}, {29, 45877}, {30, 45890},
        {31, 58733},
    };
    for (const Case& c : cases) {
        CAuditTrailEntry entry(c.code, "X");
        EXPECT_EQ(entry.GetEventStringId(), c.id) << c.code;
    }
}

TEST(AuditTrailEntry, ConstructorsAndSetters)
{
    // Without the fixed clock, the entry and the comparison below could fall on different seconds.
    FixedWallClock clock;
    CAuditTrailEntry now;
    EXPECT_EQ(now.GetTime(), COleDateTime::GetCurrentTime());
    EXPECT_EQ(now.GetTime().GetStatus(), COleDateTime::valid);
    EXPECT_EQ(now.GetEventCode(), 0);
    EXPECT_EQ(now.GetUserName(), CString(""));

    // Given a code but no time, the constructor leaves the time at zero, still marked valid; only
    // the default constructor takes the current time.
    CAuditTrailEntry coded(11, nullptr);
    EXPECT_EQ(static_cast<double>(coded.GetTime()), 0.0);
    EXPECT_EQ(coded.GetTime().GetStatus(), COleDateTime::valid);
    EXPECT_EQ(coded.GetUserName(), CString(""));

    coded.SetUserName("ALICE");
    // A null name leaves the old one in place here, while Set below turns a null name into an
    // empty one.
    coded.SetUserName(nullptr);
    EXPECT_EQ(coded.GetUserName(), CString("ALICE"));
    coded.Set(3, nullptr, When(8, 0));
    EXPECT_EQ(coded.GetUserName(), CString(""));
    EXPECT_EQ(coded.GetTime(), When(8, 0));

    auto extras = Extras({CAuditTrailExtra::MakeInteger(4), CAuditTrailExtra::MakeInteger(9)});
    coded.SetExtras(&extras);
    // Null means no change, not an empty list, so both extras must still be there.
    coded.SetExtras(nullptr);
    ASSERT_EQ(coded.GetExtras().size(), 2u);
    EXPECT_EQ(coded.GetExtras()[1].GetInteger(), 9);
}

TEST(AuditTrailEntry, StoredFormIsPinned)
{
    const COleDateTime time = When(14, 45);
    CAuditTrailEntry entry(11, "BOB", time);
    auto extras = Extras({CAuditTrailExtra::MakeText("C:\\cal.dat"), CAuditTrailExtra::MakeInteger(7)});
    entry.SetExtras(&extras);

    ArchiveBytes expected;
    // The order is status, time, user name, event code and number of extras, then the extras one
    // after the other.
    expected.Class("CAuditTrailEntry", 1).I32(0).F64(static_cast<double>(time)).Str("BOB").I32(11).I32(2);
    expected.Class("CAuditTrailExtra", 1).I32(2).Str("C:\\cal.dat");
    // 0x8000 marks a reference to a class already written, and the low bits are its number: the
    // entry's class is 1, the extra's class 2. A third class stored ahead of the extras would
    // shift this number.
    expected.U16(0x8002).I32(3).I32(7);   // the extra's class again, by reference
    EXPECT_EQ(ToBytes(entry), expected.bytes);

    CAuditTrailEntry back;
    ASSERT_TRUE(FromBytes(expected.bytes, back));
    EXPECT_EQ(back.GetTime(), time);
    EXPECT_EQ(back.GetUserName(), CString("BOB"));
    EXPECT_EQ(back.GetEventCode(), 11);
    ASSERT_EQ(back.GetExtras().size(), 2u);
    EXPECT_EQ(back.GetExtras()[0].GetType(), CAuditTrailExtra::typeText);
    EXPECT_EQ(back.GetExtras()[0].GetText(), CString("C:\\cal.dat"));
    EXPECT_EQ(back.GetExtras()[1].GetInteger(), 7);
}

TEST(AuditTrailEntry, ReadingOldOrOddRecords)
{
    // An invalid time keeps its status; a count of 0 or less means no
    // extras, and the extras already held are dropped.
    struct Case {
        // Schemas 0 and 2 are read with the same layout as schema 1.
        int schema;
        int status;
        int count;
    } cases[] = {{1, 1, 0}, {2, 0, -3}, {0, 0, 0}};
    for (const Case& c : cases) {
        // The entry starts with a name and one extra, so that anything the load fails to replace
        // shows up below.
        CAuditTrailEntry entry(1, "OLD");
        auto extras = Extras({CAuditTrailExtra::MakeInteger(1)});
        entry.SetExtras(&extras);
        ASSERT_TRUE(FromBytes(
            ArchiveBytes().Class("CAuditTrailEntry", c.schema).I32(c.status).F64(45000.5).Str("").I32(5).I32(c.count).bytes,
            entry));
        EXPECT_EQ(static_cast<int>(entry.GetTime().GetStatus()), c.status);
        EXPECT_EQ(entry.GetUserName(), CString(""));
        EXPECT_EQ(entry.GetEventCode(), 5);
        EXPECT_TRUE(entry.GetExtras().empty());
    }

    CAuditTrailEntry entry;
    // A count that promises more extras than the record holds.
    EXPECT_FALSE(FromBytes(ArchiveBytes().Class("CAuditTrailEntry", 1).I32(0).F64(1).Str("A").I32(2).I32(2)
                               .Class("CAuditTrailExtra", 1).I32(3).I32(1).bytes,
                           entry));
    // A count far beyond any real entry is refused before anything is sized.
    EXPECT_FALSE(FromBytes(ArchiveBytes().Class("CAuditTrailEntry", 1).I32(0).F64(1).Str("A").I32(2).I32(0x7FFFFFFF).bytes,
                           entry));
}

TEST(AuditTrail, EntriesAreAddedInOrderAndCopiedDeeply)
{
    FixedWallClock clock;
    CAuditTrail trail;
    EXPECT_EQ(trail.GetCount(), 0);
    // Asking for an entry that does not exist gives null, so callers must check before they use
    // the pointer.
    EXPECT_EQ(trail.GetEntry(0), nullptr);

    auto path = Extras({CAuditTrailExtra::MakeText("C:\\offsets.cor")});
    EXPECT_EQ(trail.AddEntry(1, "ALICE", &path), 0);
    EXPECT_EQ(trail.AddEntry(4, nullptr), 1);   // the same second: order kept
    // This time is in 2025, before the clock time of the two entries above, yet the entry stays at
    // index 2: the trail keeps the order of adding and does not sort by time.
    EXPECT_EQ(trail.AddEntry(7, nullptr, When(9, 15)), 2);
    CAuditTrailEntry outside(13, "BOB", When(10, 0));
    trail.AppendEntry(&outside);
    // A null entry is ignored, which is why the count below is 4 and not 5.
    trail.AppendEntry(nullptr);
    ASSERT_EQ(trail.GetCount(), 4);

    EXPECT_EQ(trail.GetEntry(0)->GetTime(), COleDateTime::GetCurrentTime());
    EXPECT_EQ(trail.GetEntry(1)->GetTime(), COleDateTime::GetCurrentTime());
    EXPECT_EQ(trail.GetEntry(1)->GetEventCode(), 4);
    EXPECT_EQ(trail.GetEntry(1)->GetUserName(), CString(""));
    EXPECT_EQ(trail.GetEntry(2)->GetTime(), When(9, 15));
    EXPECT_EQ(trail.GetEntry(3)->GetUserName(), CString("BOB"));
    EXPECT_EQ(trail.GetEntry(-1), nullptr);
    EXPECT_EQ(trail.GetEntry(4), nullptr);

    // The caller's extras and the appended entry were copied.
    path[0] = *std::unique_ptr<CAuditTrailExtra>(CAuditTrailExtra::MakeText("changed"));
    outside.SetEventCode(99);
    EXPECT_EQ(trail.GetEntry(0)->GetExtras()[0].GetText(), CString("C:\\offsets.cor"));
    EXPECT_EQ(trail.GetEntry(3)->GetEventCode(), 13);

    // The copy gets a changed extra and a fifth entry. The original must keep four entries and its
    // text, which fails if the two share entries or extras.
    CAuditTrail copy(trail);
    copy.GetEntry(0)->GetExtras()[0] = *std::unique_ptr<CAuditTrailExtra>(CAuditTrailExtra::MakeInteger(1));
    copy.AddEntry(10, "X");
    EXPECT_EQ(trail.GetCount(), 4);
    EXPECT_EQ(trail.GetEntry(0)->GetExtras()[0].GetText(), CString("C:\\offsets.cor"));
    CAuditTrail assigned;
    assigned = copy;
    // Assigning a trail to itself must not clear the entries it is about to copy.
    assigned = assigned;
    EXPECT_EQ(assigned.GetCount(), 5);
}

TEST(AuditTrail, StoredAsACountAndOneStreamPerEntry)
{
    ScratchDir dir;
    const std::string file = dir.File("trail.vek");

    CAuditTrail trail;
    // The line break inside the text must come back unchanged as carriage return and line feed.
    auto text = Extras({CAuditTrailExtra::MakeText("C:\\probes.cal\r\n1: +0.5")});
    auto pair = Extras({CAuditTrailExtra::MakeInteger(2), CAuditTrailExtra::MakeInteger(5),
                        CAuditTrailExtra::MakeNumber(5, 182.25)});
    trail.AddEntry(19, "ALICE", When(8, 0), &text);
    trail.AddEntry(11, "BOB", When(8, 1), &pair);
    trail.AddEntry(16, nullptr, When(8, 1));
    ASSERT_TRUE(StoreTrail(file, trail));

    const auto tree = model_a::DumpFile(file);
    // The trail's own stream holds nothing but the class header and the count.
    EXPECT_EQ(tree.at("Trail"), ArchiveBytes().Class("CAuditTrail", 1).I32(3).bytes);
    CAuditTrailEntry third = *trail.GetEntry(2);
    // An entry's stream has the same bytes as the entry stored alone. Each stream is an archive of
    // its own, so class names are written out again in each instead of referring to another
    // stream.
    EXPECT_EQ(tree.at("AuditTrail2"), ToBytes(third));
    EXPECT_TRUE(tree.count("AuditTrail0") && tree.count("AuditTrail1"));
    EXPECT_EQ(tree.count("AuditTrail3"), 0u);

    CAuditTrail back;
    // Loading must replace this entry; if it appended, the count would be 4.
    back.AddEntry(1, "STALE");
    ASSERT_TRUE(LoadTrail(file, back));
    ASSERT_EQ(back.GetCount(), 3);
    const int codes[] = {19, 11, 16};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back.GetEntry(i)->GetEventCode(), codes[i]);
        EXPECT_EQ(back.GetEntry(i)->GetTime(), trail.GetEntry(i)->GetTime());
        EXPECT_EQ(back.GetEntry(i)->GetUserName(), trail.GetEntry(i)->GetUserName());
    }
    EXPECT_EQ(back.GetEntry(0)->GetExtras()[0].GetText(), CString("C:\\probes.cal\r\n1: +0.5"));
    const auto& extras = back.GetEntry(1)->GetExtras();
    ASSERT_EQ(extras.size(), 3u);
    EXPECT_EQ(extras[0].GetInteger(), 2);
    EXPECT_EQ(extras[1].GetInteger(), 5);
    EXPECT_EQ(extras[2].GetType(), 5);
    EXPECT_DOUBLE_EQ(extras[2].GetNumber(), 182.25);
    EXPECT_TRUE(back.GetEntry(2)->GetExtras().empty());
}

TEST(AuditTrail, AlarmExtraSurvivesTheFile)
{
    ScratchDir dir;
    const std::string file = dir.File("alarm.vek");
    // The alarm passes to the extra made from it, and Extras deletes that extra, so this pointer
    // must not be used after the call.
    auto* alarm = new CAlarm;
    alarm->SetAnalysisName("Peak");
    alarm->SetMeasuredValue(251.5);
    alarm->SetLimit(250.0);
    alarm->SetAbove(1);
    CAuditTrail trail;
    auto extras = Extras({CAuditTrailExtra::MakeText("zone 3"), CAuditTrailExtra::MakeInteger(4),
                          CAuditTrailExtra::MakeAlarm(alarm)});
    // The helper keeps copies only: the alarm made above is gone, its copy
    // lives in the extras.
    const CObject* kept = extras[2].GetAlarm();
    // AddEntry copies the extras, so the alarm behind kept stays alive in the local list until the
    // end of the test.
    trail.AddEntry(12, "OPERATOR", When(12, 0), &extras);
    ASSERT_TRUE(StoreTrail(file, trail));
    CAuditTrail back;
    ASSERT_TRUE(LoadTrail(file, back));
    ASSERT_EQ(back.GetCount(), 1);
    const auto& got = back.GetEntry(0)->GetExtras();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].GetText(), CString("zone 3"));
    EXPECT_EQ(got[1].GetInteger(), 4);
    EXPECT_EQ(got[2].GetType(), CAuditTrailExtra::typeAlarm);
    const auto* loaded = dynamic_cast<const CAlarm*>(got[2].GetAlarm());
    ASSERT_NE(loaded, nullptr);
    // Comparing addresses means something only because kept is still alive; a freed address could
    // be given out again.
    EXPECT_NE(loaded, kept);
    EXPECT_EQ(loaded->GetAnalysisName(), CString("Peak"));
    // 251.5 and 250.0 are exact in binary, so plain equality holds after storing and loading.
    EXPECT_EQ(loaded->GetMeasuredValue(), 251.5);
    EXPECT_EQ(loaded->GetLimit(), 250.0);
    EXPECT_EQ(loaded->GetAbove(), 1);
}

TEST(AuditTrail, MissingEntryStreamFailsTheLoad)
{
    ScratchDir dir;
    const std::string file = dir.File("short.vek");
    {
        // The trail promises two entries; only the first stream is there.
        CStructuredStorage root(file.c_str(), CStructuredStorage::modeCreate);
        ASSERT_TRUE(model_a::WriteStream(root, "Trail", ArchiveBytes().Class("CAuditTrail", 1).I32(2).bytes));
        CAuditTrailEntry entry(10, "X", When(1, 0));
        ASSERT_TRUE(model_a::WriteStream(root, "AuditTrail0", ToBytes(entry)));
        // The file has to be closed here, before LoadTrail opens it again by name.
        ASSERT_TRUE(root.Close());
    }
    CAuditTrail back;
    // Entry 0 is read and added first; the load then fails on the absent AuditTrail1.
    EXPECT_FALSE(LoadTrail(file, back));
    // What was read before the failure stays for the caller to discard.
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(back.GetEntry(0)->GetEventCode(), 10);
}

TEST(AuditTrail, PlainArchiveCannotHoldEntries)
{
    // Outside a document the entry streams have nowhere to go: an empty
    // trail still stores, a filled one refuses rather than losing entries.
    CAuditTrail empty;
    EXPECT_EQ(ToBytes(empty), ArchiveBytes().Class("CAuditTrail", 1).I32(0).bytes);
    CAuditTrail back;
    EXPECT_TRUE(FromBytes(ArchiveBytes().Class("CAuditTrail", 1).I32(0).bytes, back));
    // Only the count differs from the load above: one promised entry needs a stream that a plain
    // archive cannot offer.
    EXPECT_FALSE(FromBytes(ArchiveBytes().Class("CAuditTrail", 1).I32(1).bytes, back));

    CAuditTrail filled;
    filled.AddEntry(3, "X");
    EXPECT_THROW(
        {
            try {
                ToBytes(filled);
            } catch (CArchiveException* e) {
                // The exception arrives as a pointer that the catcher must release. EXPECT_THROW
                // would not do that, so it is deleted here and replaced by a standard exception
                // thrown by value.
                e->Delete();
                throw std::runtime_error("refused");
            }
        },
        std::runtime_error);
}

}  // namespace audit_trail_test

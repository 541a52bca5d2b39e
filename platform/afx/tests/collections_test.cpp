/*
 * Checks the array, list and map classes and the runtime class information beneath them: positions
 * and bounds, the bytes a collection stores, and loading those bytes back. Stored collections
 * begin with their count, followed by the elements, and the object collections share the archive's
 * numbering of classes and objects. They hold plain pointers, so tests that load objects delete
 * each distinct one themselves. ThrowsInvalidArg covers misuse of a collection, while ArchiveCause
 * from the support header covers damaged data.
 */
#include "platform/afx/tests/archive_test_support.h"

#include <gtest/gtest.h>

namespace collections_test {

using namespace afx_test;

namespace {

// True only for CInvalidArgException, which is thrown as a pointer and must be freed with Delete.
// False means nothing was thrown; another exception passes through and fails the calling test.
bool ThrowsInvalidArg(const std::function<void()>& step)
{
    try {
        step();
    } catch (CInvalidArgException* e) {
        e->Delete();
        return true;
    }
    return false;
}

}  // namespace

// A serializable object whose body is one WORD, so it adds exactly two bytes after its tag in the
// expected sequences.
class CTestItem : public CObject
{
    DECLARE_SERIAL(CTestItem)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << id;
        else
            ar >> id;
    }
    WORD id = 0;
};

IMPLEMENT_SERIAL(CTestItem, CObject, 1)

TEST(CArrayTest, GrowInsertRemoveAndBounds)
{
    CArray<int> a;
    EXPECT_EQ(a.Add(1), 0);
    EXPECT_EQ(a.Add(2), 1);
    a.InsertAt(1, 9, 2);  // 1 9 9 2
    a.SetAtGrow(6, 5);    // 1 9 9 2 0 0 5
    ASSERT_EQ(a.GetSize(), 7);
    EXPECT_EQ(a[4], 0);
    a.RemoveAt(1, 2);  // 1 2 0 0 5
    EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{1, 2, 0, 0, 5}));
    // The size is 5 here, so inserting at 7 leaves 5 and 6 as zeros and makes the size 8.
    a.InsertAt(7, 3);  // past the end: grows with zeros
    EXPECT_EQ(a.GetSize(), 8);
    EXPECT_EQ(a.GetUpperBound(), 7);
    EXPECT_EQ(a[7], 3);

    // 8 is one past the last index. In the RemoveAt check below the index 7 is valid, but two
    // elements from there would pass the end.
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.GetAt(8); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetAt(-1, 0); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.RemoveAt(7, 2); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { a.SetSize(-1); }));

    CArray<int> b;
    b.Add(4);
    // Append returns the index of the first element it added, which is the old size 1. Copy
    // further down replaces the contents instead, so the size falls from 9 to 8.
    EXPECT_EQ(b.Append(a), 1);
    EXPECT_EQ(b.GetSize(), 9);
    b.Copy(a);
    EXPECT_EQ(b.GetSize(), 8);
}

TEST(CArrayTest, StringArrayStoresCountThenStrings)
{
    CStringArray a;
    a.Add("ab");
    a.Add(CString(std::string(300, 'q')));
    const Bytes bytes = Store([&](CArchive& ar) { a.Serialize(ar); });
    // The count 2 is a word, then come the strings with their own prefixes: 0x02 for "ab", and
    // 0xFF with the word 0x012C for 300.
    const Bytes head = {0x02, 0x00, 0x02, 'a', 'b', 0xFF, 0x2C, 0x01};
    ASSERT_EQ(bytes.size(), head.size() + 300);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), head);

    CStringArray back;
    // Loading must replace what the array held; if it appended, the size would be 3.
    back.Add("stale");
    Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back[0], "ab");
    EXPECT_EQ(back[1].GetLength(), 300);
}

TEST(CArrayTest, NumberArraysStoreRawLittleEndianElements)
{
    CDWordArray dw;
    dw.Add(0x01020304);
    dw.Add(5);
    // Elements follow the count without any prefix, four bytes each here and two in the word
    // array. The double 1.0 below is 0x3FF0000000000000, low byte first.
    EXPECT_EQ(Store([&](CArchive& ar) { dw.Serialize(ar); }),
              (Bytes{0x02, 0x00, 0x04, 0x03, 0x02, 0x01, 0x05, 0x00, 0x00, 0x00}));
    CWordArray w;
    w.Add(0xABCD);
    EXPECT_EQ(Store([&](CArchive& ar) { w.Serialize(ar); }), (Bytes{0x01, 0x00, 0xCD, 0xAB}));
    CArray<double> d;
    d.Add(1.0);
    const Bytes dBytes = Store([&](CArchive& ar) { d.Serialize(ar); });
    EXPECT_EQ(dBytes, (Bytes{0x01, 0x00, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    CArray<double> dBack;
    Load(dBytes, [&](CArchive& ar) { dBack.Serialize(ar); });
    ASSERT_EQ(dBack.GetSize(), 1);
    EXPECT_EQ(dBack[0], 1.0);
}

TEST(CArrayTest, DamagedCountsEndInEndOfFileNotInAHugeBlock)
{
    // Counts of about two billion with almost nothing behind them.
    const Bytes hugeCount = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x02};
    // The count reads as 0xFFFF and then 0x7FFFFFFF, with two bytes left. The load has to fail on
    // the missing data, so the count cannot be taken as a size to reserve up front.
    CDWordArray dw;
    EXPECT_EQ(ArchiveCause([&] { Load(hugeCount, [&](CArchive& ar) { dw.Serialize(ar); }); }),
              CArchiveException::endOfFile);
    CStringArray sa;
    sa.Add("kept");
    EXPECT_EQ(ArchiveCause([&] { Load(hugeCount, [&](CArchive& ar) { sa.Serialize(ar); }); }),
              CArchiveException::endOfFile);
    ASSERT_EQ(sa.GetSize(), 1);  // a failed load leaves the array as it was
    EXPECT_EQ(sa[0], "kept");
    CObArray oa;
    // Two null references are valid elements, so the load gets past the count and fails only when
    // it looks for a third.
    const Bytes nullsThenEnd = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(ArchiveCause([&] { Load(nullsThenEnd, [&](CArchive& ar) { oa.Serialize(ar); }); }),
              CArchiveException::endOfFile);
}

TEST(CObArrayTest, StoresObjectsAndSharedReferencesWithoutOwningThem)
{
    CTestItem one, two;
    one.id = 1;
    two.id = 2;
    CObArray a;
    a.Add(&one);
    a.Add(&two);
    a.Add(&one);
    a.Add(nullptr);
    const Bytes bytes = Store([&](CArchive& ar) { ar << &a; });
    // The indices run on through both classes: CObArray is 1, the array 2, CTestItem 3, the first
    // item 4 and the second 5. The array's own index is given before its elements are stored,
    // which is why CTestItem is not 2.
    const Bytes expected = Concat({{0xFF, 0xFF, 0x00, 0x00, 0x08, 0x00},
                                   Text("CObArray"),
                                   {0x04, 0x00},
                                   {0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00},
                                   Text("CTestItem"),
                                   {0x01, 0x00},
                                   {0x03, 0x80, 0x02, 0x00},  // CTestItem is class 3
                                   {0x04, 0x00},              // object 4 is the first item
                                   {0x00, 0x00}});
    EXPECT_EQ(bytes, expected);

    CObArray* back = nullptr;
    Load(bytes, [&](CArchive& ar) { ar >> back; });
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetSize(), 4);
    // Sharing survives the round trip: positions 0 and 2 hold one object, so only 0 and 1 are
    // deleted below, and that before the array that holds the pointers.
    EXPECT_EQ(back->GetAt(0), back->GetAt(2));
    EXPECT_EQ(back->GetAt(3), nullptr);
    EXPECT_EQ(static_cast<CTestItem*>(back->GetAt(1))->id, 2);
    // The array does not delete its objects; the owner does.
    delete back->GetAt(0);
    delete back->GetAt(1);
    delete back;

    // The typed wrapper returns CTestItem pointers, so no cast is needed to reach id.
    CTypedPtrArray<CObArray, CTestItem*> typed;
    typed.Add(&two);
    EXPECT_EQ(typed[0]->id, 2);
}

TEST(CListTest, PositionsWalkInsertAndRemove)
{
    CList<int> l;
    l.AddTail(2);
    l.AddTail(4);
    l.AddHead(1);
    // A position stays with its element while others are inserted around it, so p4 serves both
    // insertions.
    POSITION p4 = l.Find(4);
    ASSERT_NE(p4, nullptr);
    l.InsertBefore(p4, 3);
    l.InsertAfter(p4, 5);
    std::vector<int> forward;
    // GetNext returns the element at pos and moves pos on; pos becomes null after the last
    // element, which ends the loop. GetPrev does the same towards the head.
    for (POSITION pos = l.GetHeadPosition(); pos;)
        forward.push_back(l.GetNext(pos));
    EXPECT_EQ(forward, (std::vector<int>{1, 2, 3, 4, 5}));
    std::vector<int> backward;
    for (POSITION pos = l.GetTailPosition(); pos;)
        backward.push_back(l.GetPrev(pos));
    EXPECT_EQ(backward, (std::vector<int>{5, 4, 3, 2, 1}));

    // FindIndex counts from 0, so 2 is the third element, and 5 is just past the end of five
    // elements and gives null.
    EXPECT_EQ(l.GetAt(l.FindIndex(2)), 3);
    EXPECT_EQ(l.FindIndex(5), nullptr);
    EXPECT_EQ(l.Find(9), nullptr);
    // Taking out 3, then the head 1 and the tail 5, leaves 2 and 4.
    l.RemoveAt(l.Find(3));
    EXPECT_EQ(l.RemoveHead(), 1);
    EXPECT_EQ(l.RemoveTail(), 5);
    EXPECT_EQ(l.GetCount(), 2);
    EXPECT_EQ(l.GetHead(), 2);
    EXPECT_EQ(l.GetTail(), 4);
    l.RemoveAll();
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_TRUE(ThrowsInvalidArg([&] { l.RemoveHead(); }));
}

TEST(CListTest, StringListRoundTrip)
{
    CStringList l;
    l.AddTail("one");
    l.AddTail("two");
    const Bytes bytes = Store([&](CArchive& ar) { l.Serialize(ar); });
    // A word for the count, then each string from head to tail with a one-byte length.
    EXPECT_EQ(bytes, Concat({{0x02, 0x00, 0x03}, Text("one"), {0x03}, Text("two")}));
    CStringList back;
    Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.GetHead(), "one");
    EXPECT_EQ(back.GetTail(), "two");
}

TEST(CMapTest, LookupSetRemoveAndIterationOrder)
{
    CMapStringToString m;
    m.SetAt("a", "1");
    m.SetAt("b", "2");
    m["r"] = "3";  // "r" hashes to the bucket of "a" and is met before it
    // The key exists already, so its value is replaced and the count stays 3.
    m.SetAt("a", "one");
    EXPECT_EQ(m.GetCount(), 3);
    CString v;
    EXPECT_TRUE(m.Lookup("a", v));
    EXPECT_EQ(v, "one");
    EXPECT_FALSE(m.Lookup("zz", v));

    std::vector<std::string> keys;
    CString key, value;
    for (POSITION pos = m.GetStartPosition(); pos;) {
        m.GetNextAssoc(pos, key, value);
        keys.push_back(key.str());
    }
    // The order follows the buckets, not the insertions: "r" went in last and comes first. A
    // change to the hash, the number of buckets or the place of new entries in a bucket would
    // change this list.
    EXPECT_EQ(keys, (std::vector<std::string>{"r", "a", "b"}));

    EXPECT_TRUE(m.RemoveKey("r"));
    EXPECT_FALSE(m.RemoveKey("r"));
    EXPECT_EQ(m.GetCount(), 2);
    m.RemoveAll();
    EXPECT_EQ(m.GetStartPosition(), nullptr);

    CMap<int, int, double, double> numbers;
    for (int i = 0; i < 100; ++i)
        numbers[i * 16] = i;
    double d = 0;
    // The key 672 must still lead to 42 among a hundred entries.
    EXPECT_TRUE(numbers.Lookup(16 * 42, d));
    EXPECT_EQ(d, 42.0);
    EXPECT_EQ(numbers.GetCount(), 100);
}

TEST(CMapTest, StringMapRoundTrip)
{
    CMapStringToString m;
    m.SetAt("k1", "v1");
    m.SetAt("k2", "v2");
    const Bytes bytes = Store([&](CArchive& ar) { m.Serialize(ar); });
    // The count takes 2 bytes, and each of the four strings takes 3, a length byte and two
    // characters. Only the size is compared, so the test does not fix the order of the entries.
    EXPECT_EQ(bytes.size(), 2u + 4 * 3);
    CMapStringToString back;
    Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    CString v;
    EXPECT_TRUE(back.Lookup("k2", v));
    EXPECT_EQ(v, "v2");
    EXPECT_EQ(back.GetCount(), 2);
}

TEST(CMapTest, ObjectMapsRoundTripKeysAndObjects)
{
    CTestItem first, second;
    first.id = 7;
    second.id = 9;

    CMapWordToOb byWord;
    byWord.SetAt(3, &first);
    byWord.SetAt(5, &second);
    const Bytes wordBytes = Store([&](CArchive& ar) { byWord.Serialize(ar); });
    ASSERT_GE(wordBytes.size(), 4u);
    EXPECT_EQ(wordBytes[0], 2);  // the count leads
    EXPECT_EQ(wordBytes[1], 0);
    CMapWordToOb wordBack;
    Load(wordBytes, [&](CArchive& ar) { wordBack.Serialize(ar); });
    EXPECT_EQ(wordBack.GetCount(), 2);
    for (WORD key : {WORD(3), WORD(5)}) {
        CObject* value = nullptr;
        ASSERT_TRUE(wordBack.Lookup(key, value)) << key;
        // Gives null if the loaded object is of another class, so the class is checked before id
        // is read.
        auto* item = DYNAMIC_DOWNCAST(CTestItem, value);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->id, key == 3 ? 7 : 9);
        // The map does not own its values. Each key has its own object here, so each is deleted
        // once.
        delete item;
    }

    CMapStringToOb byName;
    byName.SetAt("a", &first);
    byName.SetAt("b", &first);  // the same object twice is stored once
    const Bytes nameBytes = Store([&](CArchive& ar) { byName.Serialize(ar); });
    CMapStringToOb nameBack;
    Load(nameBytes, [&](CArchive& ar) { nameBack.Serialize(ar); });
    EXPECT_EQ(nameBack.GetCount(), 2);
    CObject* a = nullptr;
    CObject* b = nullptr;
    ASSERT_TRUE(nameBack.Lookup("a", a));
    ASSERT_TRUE(nameBack.Lookup("b", b));
    // Both keys lead to the same object after loading, as they did before storing, hence the
    // single delete at the end.
    EXPECT_EQ(a, b);
    ASSERT_NE(DYNAMIC_DOWNCAST(CTestItem, a), nullptr);
    EXPECT_EQ(static_cast<CTestItem*>(a)->id, 7);
    delete a;
}

TEST(RuntimeClassTest, KindsCastsAndNames)
{
    CObArray a;
    CObject* p = &a;
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CObArray)));
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(p->IsKindOf(RUNTIME_CLASS(CStringArray)));
    EXPECT_EQ(DYNAMIC_DOWNCAST(CObArray, p), &a);
    // The two casts differ on a wrong class: the dynamic one returns null, the static one throws.
    EXPECT_EQ(DYNAMIC_DOWNCAST(CStringArray, p), nullptr);
    EXPECT_TRUE(ThrowsInvalidArg([&] { (void)STATIC_DOWNCAST(CStringArray, p); }));
    EXPECT_EQ(CRuntimeClass::FromName("CStringArray"), RUNTIME_CLASS(CStringArray));
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
    EXPECT_TRUE(p->IsSerializable());
    CPtrArray ptrs;
    // CPtrArray holds bare pointers and does not count as serializable, whereas CObArray does.
    EXPECT_FALSE(ptrs.IsSerializable());
    // CreateObject makes an instance from the class information alone, and the caller must delete
    // it. For CPtrArray, which cannot be created this way, it returns null, as the last check
    // shows.
    CObject* made = RUNTIME_CLASS(CStringList)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CStringList)));
    delete made;
    EXPECT_EQ(RUNTIME_CLASS(CPtrArray)->CreateObject(), nullptr);
}

}  // namespace collections_test

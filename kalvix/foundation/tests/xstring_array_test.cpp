#include "kalvix/foundation/xstring_array.h"

#include "kalvix/foundation/tests/archive_bytes.h"
#include "platform/afx/exceptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace xstring_array_test {

namespace {

std::vector<BYTE> Store(CXStringArray& a)
{
    return ArchiveBytes([&](CArchive& ar) { a.Serialize(ar); });
}

void Load(const std::vector<BYTE>& bytes, CXStringArray& a)
{
    ReadArchiveBytes(bytes, [&](CArchive& ar) { a.Serialize(ar); });
}

TEST(XStringArray, GrowShrinkAndRemove)
{
    CXStringArray a;
    a.SetAtGrow(4, "e");
    ASSERT_EQ(a.GetSize(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a.GetAt(i), "") << i;
    EXPECT_EQ(a.GetAt(4), "e");

    a.SetAt(0, CString("a"));
    a.SetSize(2);
    EXPECT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a.GetAt(0), "a");
    a.SetSize(4);
    EXPECT_EQ(a.GetAt(3), "");  // a new empty string, not the old "e"

    EXPECT_EQ(a.AddText("x"), 4);
    EXPECT_EQ(a.Add(CString("y")), 5);
    a.RemoveAt(1, 3);
    ASSERT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a.GetAt(0), "a");
    EXPECT_EQ(a.GetAt(1), "x");
    EXPECT_EQ(*a.ElementAt(2), "y");
    a.FreeExtra();
    EXPECT_EQ(a.GetCapacity(), 3);
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);
}

TEST(XStringArray, SortIsCaseSensitiveByteOrder)
{
    CXStringArray a;
    a.AddText("B");
    a.AddText("a");
    a.AddText("A");
    a.AddText("\xE9t\xE9");  // bytes above 0x7F sort after ASCII
    a.AddText("Ab");
    a.Sort(CompareXStrings);
    const char* expected[] = {"A", "Ab", "B", "a", "\xE9t\xE9"};
    ASSERT_EQ(a.GetSize(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a.GetAt(i), expected[i]) << i;
}

TEST(XStringArray, CopyIsDeep)
{
    CXStringArray a;
    a.AddText("one");
    CXStringArray b(a);
    b.SetAt(0, CString("two"));
    EXPECT_EQ(a.GetAt(0), "one");
    a = b;
    EXPECT_EQ(a.GetAt(0), "two");
}

TEST(XStringArray, StoredBytesUseTheArchivePrefixes)
{
    CXStringArray a;
    a.AddText("ab");
    a.Add(CString('x', 300));
    const std::vector<BYTE> bytes = Store(a);
    ASSERT_EQ(bytes.size(), 2u + 3u + 3u + 300u);
    const std::vector<BYTE> head(bytes.begin(), bytes.begin() + 8);
    EXPECT_EQ(head, (std::vector<BYTE>{0x02, 0x00, 0x02, 'a', 'b', 0xFF, 0x2C, 0x01}));
    EXPECT_EQ(bytes.back(), 'x');

    CXStringArray back;
    back.AddText("stale");
    Load(bytes, back);
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back.GetAt(0), "ab");
    EXPECT_EQ(back.GetAt(1).GetLength(), 300);
}

TEST(XStringArray, ReadsWideStringsAndLargeCounts)
{
    // Count 1, then a string written by a wide-character build: 0xFF 0xFFFE,
    // length 2, then two UTF-16 characters.
    const std::vector<BYTE> wide = {0x01, 0x00, 0xFF, 0xFE, 0xFF, 0x02, 'h', 0x00, 'i', 0x00};
    CXStringArray a;
    Load(wide, a);
    ASSERT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a.GetAt(0), "hi");

    CXStringArray many;
    many.SetSize(0x10000);
    many.SetAt(0xFFFF, CString("last"));
    const std::vector<BYTE> bytes = Store(many);
    // A count of 0xFFFF or more is 0xFFFF followed by a 32-bit count.
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 6),
              (std::vector<BYTE>{0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}));
    CXStringArray back;
    Load(bytes, back);
    ASSERT_EQ(back.GetSize(), 0x10000);
    EXPECT_EQ(back.GetAt(0xFFFF), "last");
}

TEST(XStringArray, TruncatedArchiveKeepsWhatWasRead)
{
    // Three strings announced, the second is cut short.
    const std::vector<BYTE> bytes = {0x03, 0x00, 0x01, 'a', 0x05, 'b', 'c'};
    CXStringArray a;
    try {
        Load(bytes, a);
        FAIL() << "a short read must throw";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        e->Delete();
    }
    ASSERT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a.GetAt(0), "a");
    EXPECT_EQ(a.GetAt(2), "");
}

TEST(XStringArray, ImpossibleCountFromADamagedFileIsRefused)
{
    // 0x7FFFFFFF strings announced in a ten-byte file.
    const std::vector<BYTE> bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 'a', 0x01, 'b'};
    CXStringArray a;
    a.AddText("kept");
    try {
        Load(bytes, a);
        FAIL() << "an impossible count must throw";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        e->Delete();
    }
    ASSERT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a.GetAt(0), "kept");
}

TEST(XStringArray, IsCreatableByClassName)
{
    CRuntimeClass* rc = CRuntimeClass::FromName("CXStringArray");
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(rc->m_wSchema, 0u);
    CObject* object = rc->CreateObject();
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CXStringArray)));
    delete object;
}

} // namespace

}  // namespace xstring_array_test

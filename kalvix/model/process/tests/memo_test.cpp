/*
 * Checks how a memo is built, copied, compared, stored and loaded, above all how it handles the
 * picture it holds. SampleMemo gives a memo with non-default fields for copies and round trips,
 * while MemoHead builds raw record bytes so that older schemas and damaged records can be loaded.
 * The storage tests write a compound file in a scratch directory, close it and read it back into
 * another memo. Equality leaves the picture out, so pixels are compared separately wherever a
 * picture matters.
 */
#include "kalvix/model/process/memo.h"

#include "kalvix/testing/model_a_fixture.h"

#include <gtest/gtest.h>

namespace memo_test {

using namespace model_a;

namespace {

CMemo SampleMemo()
{
    // The last argument sets the memo type and a pointer style one higher, here 2 and 3.
    CMemo memo(CString("Peak"), CMilliseconds(120000), 245.5, CMilliseconds(150500), 250.25, 2);
    memo.SetPointerStyle(3);
    memo.SetSecondColour(0x123456);
    memo.SetColour(0x00FF00);
    memo.SetPointerHidden(1);
    memo.m_nTransparentColour = 0xFF00FF;
    memo.m_bShowValue = 1;
    memo.m_nSymbolIndex = 4;
    return memo;
}

// Common fields 2 to 10 of a memo record.
ArchiveBytes MemoHead(int schema)
{
    // The order of these calls is the record layout, so a field moved here shifts all that follow.
    // Callers append the fields that their schema adds.
    ArchiveBytes b;
    b.Class("CMemo", schema).Str("old").I64(1000).F64(20.5).I64(2000).F64(30.5);
    b.I32(2).I32(0x010203).I32(0x0A0B0C).I32(1);
    return b;
}

}  // namespace

TEST(Memo, DefaultsAndValueConstructor)
{
    CMemo plain;
    EXPECT_EQ(plain.GetPointerStyle(), 1);
    EXPECT_EQ(plain.GetColour(), 0xFFFFFFu);
    EXPECT_EQ(plain.GetMemoType(), 0);
    EXPECT_EQ(plain.m_pSymbol, nullptr);

    // A type of 1 must give pointer style 2, whereas the default memo pairs type 0 with style 1.
    CMemo valued(CString("t"), CMilliseconds(5), 1.0, CMilliseconds(6), 2.0, 1);
    EXPECT_EQ(valued.GetPointerStyle(), 2);
    EXPECT_EQ(valued.GetMemoType(), 1);
    EXPECT_EQ(valued.GetSecondColour(), 0u);
    EXPECT_EQ(valued.GetColour(), 0xFFFFFFu);
}

TEST(Memo, CopiesOwnTheirPictureAndEqualityIgnoresIt)
{
    // Lives on the heap so that it can be destroyed while its copy is still in use.
    auto* source = new CMemo(SampleMemo());
    source->SetSymbol(MakePicture(4, 3, 10));
    CMemo copy(*source);
    ASSERT_NE(copy.m_pSymbol, nullptr);
    EXPECT_NE(copy.m_pSymbol, source->m_pSymbol);
    // Taken before the delete, because the source's picture handle must not be used afterwards.
    const Bytes pixels = PixelsOf(source->m_pSymbol);
    delete source;
    EXPECT_EQ(PixelsOf(copy.m_pSymbol), pixels);

    CMemo other(copy);
    // The two memos now hold pictures of different size, 4 by 3 and 2 by 2, and still have to
    // compare equal.
    other.SetSymbol(MakePicture(2, 2, 99));
    EXPECT_TRUE(copy == other);
    other.m_nSymbolIndex = 5;
    EXPECT_FALSE(copy == other);

    // Assigns the memo to itself through a reference. An assignment that released the old picture
    // before copying would lose the pixels here.
    CMemo& self = copy;
    copy = self;
    EXPECT_EQ(PixelsOf(copy.m_pSymbol), pixels);
}

TEST(Memo, RoundTripKeepsEveryFieldAndPicture)
{
    ScratchDir dir;
    CMemo memo = SampleMemo();
    memo.SetSymbol(MakePicture(5, 4, 3));
    ASSERT_TRUE(StoreChild(dir.File("a.stg"), memo, "Memo0"));

    CMemo loaded;
    ASSERT_TRUE(LoadChild(dir.File("a.stg"), loaded, "Memo0"));
    EXPECT_TRUE(loaded == memo);
    // Needed beside the equality check, which would also pass with a lost picture.
    EXPECT_EQ(PixelsOf(loaded.m_pSymbol), PixelsOf(memo.m_pSymbol));

    // A record alone in its storage keeps the picture under the shared name.
    const auto tree = DumpFile(dir.File("a.stg"));
    EXPECT_TRUE(tree.count("Memo0\\MemoSymbol\\BMPImage"));
}

TEST(Memo, OlderSchemasLoadTheirDefaults)
{
    ScratchDir dir;
    {
        CStructuredStorage root(dir.File("old.stg").c_str(), CStructuredStorage::modeCreate);
        // Ends after the common fields, as schema 1 adds nothing to them.
        ASSERT_TRUE(WriteStream(root, "S1", MemoHead(1).bytes));
        // Schema 3: type, picture flag 0, transparent colour and show value.
        ASSERT_TRUE(WriteStream(root, "S3", MemoHead(3).I32(2).I32(0).I32(0x00FE00).I32(1).bytes));
        // A schema 3 record that claims a picture nobody stored.
        ASSERT_TRUE(WriteStream(root, "S3pic", MemoHead(3).I32(1).I32(1).I32(7).I32(0).bytes));
        ASSERT_TRUE(root.Close());
    }
    CStructuredStorage root(dir.File("old.stg").c_str(), CStructuredStorage::modeRead);

    CMemo s1;
    ASSERT_TRUE(root.SerializeStream("S1", &s1));
    EXPECT_EQ(s1.GetText(), CString("old"));
    EXPECT_EQ(s1.GetMemoType(), 0);
    EXPECT_EQ(s1.GetPointerStyle(), 2);
    EXPECT_EQ(s1.GetSecondColour(), 0x010203u);
    EXPECT_EQ(s1.GetColour(), 0x0A0B0Cu);
    EXPECT_EQ(s1.IsPointerHidden(), 1);
    EXPECT_EQ(s1.m_pSymbol, nullptr);
    // Not in the record, so the values of the default memo have to survive the load.
    EXPECT_EQ(s1.m_nTransparentColour, 0u);
    EXPECT_EQ(s1.m_bShowValue, 0);
    EXPECT_EQ(s1.m_nSymbolIndex, 0);

    CMemo s3;
    ASSERT_TRUE(root.SerializeStream("S3", &s3));
    EXPECT_EQ(s3.GetMemoType(), 2);
    EXPECT_EQ(s3.m_nTransparentColour, 0x00FE00u);
    EXPECT_EQ(s3.m_bShowValue, 1);
    // The symbol index comes with schema 4 and keeps its default here.
    EXPECT_EQ(s3.m_nSymbolIndex, 0);

    CMemo missing;
    // Given a picture beforehand, so the null check shows that loading drops the old one when the
    // announced picture is absent.
    missing.SetSymbol(MakePicture(2, 2, 1));
    ASSERT_TRUE(root.SerializeStream("S3pic", &missing));
    EXPECT_EQ(missing.m_pSymbol, nullptr);
    // Comes after the picture flag in the record. Reading 7 shows that the absent picture did not
    // shift the later fields.
    EXPECT_EQ(missing.m_nTransparentColour, 7u);
}

TEST(Memo, TruncatedRecordFailsToLoad)
{
    ScratchDir dir;
    {
        CStructuredStorage root(dir.File("t.stg").c_str(), CStructuredStorage::modeCreate);
        Bytes cut = MemoHead(4).bytes;
        // The head alone already lacks what schema 4 adds, and dropping 3 more bytes cuts into its
        // last field.
        cut.resize(cut.size() - 3);
        ASSERT_TRUE(WriteStream(root, "Cut", cut));
        ASSERT_TRUE(root.Close());
    }
    CStructuredStorage root(dir.File("t.stg").c_str(), CStructuredStorage::modeRead);
    CMemo memo;
    EXPECT_FALSE(root.SerializeStream("Cut", &memo));
}

// Memos kept side by side as streams of one storage (as a recipe keeps
// them) each keep their own picture; the first one also fills the shared
// sub-storage that older readers look at.
TEST(Memo, MemosSideBySideKeepTheirOwnPictures)
{
    ScratchDir dir;
    CMemo first = SampleMemo();
    first.SetSymbol(MakePicture(3, 3, 1));
    CMemo second = SampleMemo();
    second.SetSymbol(MakePicture(3, 3, 100));
    // Has no picture and is stored last, so it would expose a reader that falls back on the shared
    // picture.
    CMemo none = SampleMemo();
    {
        CStructuredStorage root(dir.File("r.stg").c_str(), CStructuredStorage::modeCreate);
        CStructuredStorage memos("Memos", &root);
        ASSERT_TRUE(memos.SerializeStream("Memo0", &first));
        ASSERT_TRUE(memos.SerializeStream("Memo1", &second));
        ASSERT_TRUE(memos.SerializeStream("Memo2", &none));
        ASSERT_TRUE(root.Close());
    }
    CStructuredStorage root(dir.File("r.stg").c_str(), CStructuredStorage::modeRead);
    CStructuredStorage memos("Memos", &root);
    CMemo a, b, c;
    ASSERT_TRUE(memos.SerializeStream("Memo0", &a));
    ASSERT_TRUE(memos.SerializeStream("Memo1", &b));
    ASSERT_TRUE(memos.SerializeStream("Memo2", &c));
    EXPECT_EQ(PixelsOf(a.m_pSymbol), PixelsOf(first.m_pSymbol));
    EXPECT_EQ(PixelsOf(b.m_pSymbol), PixelsOf(second.m_pSymbol));
    EXPECT_EQ(c.m_pSymbol, nullptr);

    HDIB shared = nullptr;
    {
        // Opened under the memos' common parent, not under one memo, since the shared picture sits
        // beside the memo streams.
        CStructuredStorage symbol("MemoSymbol", &memos);
        const Bytes bmp = ReadStream(symbol, "BMPImage");
        shared = ReadDibFromBmpBuffer(bmp.data(), bmp.size());
    }
    ASSERT_NE(shared, nullptr);
    // Must match the first memo even though the second was stored later, so later pictures may not
    // overwrite it.
    EXPECT_EQ(PixelsOf(shared), PixelsOf(first.m_pSymbol));
    // This handle was never given to a memo, so the test has to free it.
    DibFree(shared);
}

// A picture that cannot be encoded is not announced in the record.
TEST(Memo, UnencodablePictureIsStoredAsNoPicture)
{
    ScratchDir dir;
    CMemo memo = SampleMemo();
    HDIB broken = DibAlloc(16);   // too small for any bitmap header
    memo.SetSymbol(broken);
    ASSERT_TRUE(StoreChild(dir.File("b.stg"), memo));
    CMemo loaded;
    ASSERT_TRUE(LoadChild(dir.File("b.stg"), loaded));
    EXPECT_EQ(loaded.m_pSymbol, nullptr);
    // Holds although memo still has its unusable picture and loaded has none, because equality
    // ignores pictures.
    EXPECT_TRUE(loaded == memo);
    EXPECT_FALSE(DumpFile(dir.File("b.stg")).count("Record\\MemoSymbol\\BMPImage"));
}

}  // namespace memo_test

/*
 * Stores values, strings and objects through CArchive, compares the bytes with sequences written
 * out by hand, and loads bytes back to check the values. Store and Load run a lambda over an
 * archive in memory; ArchiveCause turns a thrown archive exception into its cause number. The
 * small serializable classes each give one feature something to act on: object and class
 * references, schemas, a renamed class, ownership during a failed read. Classes and objects share
 * one numbering that starts at 1 in each archive, so the expected tags depend on the order in
 * which a test stores things. The expected bytes are the stored format itself: a change that
 * breaks them also breaks reading of existing archives.
 */
#include "platform/afx/tests/archive_test_support.h"

#include <gtest/gtest.h>

namespace archive_test {

using namespace afx_test;

// ---------------------------------------------------------------- fixtures

class CTestPoint : public CObject
{
    DECLARE_SERIAL(CTestPoint)
public:
    CTestPoint() = default;
    explicit CTestPoint(int v) : x(v) {}
    void Serialize(CArchive& ar) override
    {
        // The body is one int, four bytes. The byte tests count on that size, for instance when
        // they compute where 0x7FFE stored points end.
        if (ar.IsStoring())
            ar << x;
        else
            ar >> x;
    }
    int x = 0;
};
IMPLEMENT_SERIAL(CTestPoint, CObject, 1)

class CTestOther : public CObject
{
    DECLARE_SERIAL(CTestOther)
public:
    // Writes and reads nothing, so a stored object of this class is its tag alone.
    void Serialize(CArchive&) override {}
};
IMPLEMENT_SERIAL(CTestOther, CObject, 1)

// Accepts every stored schema and remembers the one it was read with.
class CTestVersioned : public CObject
{
    DECLARE_SERIAL(CTestVersioned)
public:
    void Serialize(CArchive& ar) override
    {
        // The schema is asked for only while loading, and just once per object, because
        // GetObjectSchema gives its value a single time and then returns -1.
        if (ar.IsLoading())
            schemaSeen = ar.GetObjectSchema();
    }
    // Stays 0 if no load took place, which no stored schema in these tests uses.
    UINT schemaSeen = 0;
};
// VERSIONABLE_SCHEMA is a flag beside the number: objects are stored with schema 3, and loading
// hands other schemas to Serialize instead of throwing badSchema.
IMPLEMENT_SERIAL(CTestVersioned, CObject, VERSIONABLE_SCHEMA | 3)

class CTestRenamed : public CObject
{
    DECLARE_SERIAL(CTestRenamed)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsLoading())
            ar >> value;
    }
    int value = 0;
};
// The alias on the next line registers a second name for the same class, so archives that hold
// "CTestFormerName" still load and yield a CTestRenamed.
IMPLEMENT_SERIAL(CTestRenamed, CObject, 1)
IMPLEMENT_SERIAL_ALIAS(CTestRenamed, "CTestFormerName")

// Counts live instances; holds a child read after its own number.
class CTestNode : public CObject
{
    DECLARE_SERIAL(CTestNode)
public:
    CTestNode() { ++alive; }
    // The node owns its child. Deleting the root frees the whole chain, and a null child is
    // harmless to delete.
    ~CTestNode() override
    {
        --alive;
        delete child;
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << value << child;
        else {
            // If the data ends here, child is still null, so the destructor that cleans up the
            // half-read node has nothing stray to delete.
            ar >> value;
            // No class is requested, so a child of another class is accepted. The nested read
            // finishes before the assignment: when it throws, child stays null and the nested
            // object has to be freed by the archive.
            child = ar.ReadObject(nullptr);
        }
    }
    int value = 0;
    CObject* child = nullptr;
    // Shared by all nodes in the process, so a test that counts must set it to 0 first.
    static int alive;
};
int CTestNode::alive = 0;
IMPLEMENT_SERIAL(CTestNode, CObject, 1)

// ---------------------------------------------------------------- strings

TEST(ArchiveBytes, StringLengthPrefixes)
{
    struct Case
    {
        std::size_t length;
        Bytes prefix;
    };
    // Up to 254 the length is one byte. From 255 it is 0xFF and a word, and from 65534 it is 0xFF,
    // the word 0xFFFF and a double word. 65534 (0xFFFE) cannot use the word form, since that word
    // marks a wide string. For 70000 = 0x00011170 the last four bytes are 70 11 01 00.
    const Case cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // The filler runs through the alphabet instead of repeating one letter, so bytes lost,
        // doubled or shifted at a buffer edge change the text.
        std::string text(c.length, 'x');
        for (std::size_t i = 0; i < c.length; ++i)
            text[i] = static_cast<char>('a' + i % 26);
        const Bytes bytes = Store([&](CArchive& ar) { ar << CString(text); });
        // The size must be right before the next lines cut the bytes at the prefix length; with
        // fewer bytes the iterators would run past the end.
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix);
        EXPECT_EQ(std::string(bytes.begin() + static_cast<long>(c.prefix.size()), bytes.end()), text);

        // Starts with other text so that the length 0 case shows reading really empties the
        // string.
        CString back("not read");
        Load(bytes, [&](CArchive& ar) { ar >> back; });
        EXPECT_EQ(back.str(), text);
    }
}

TEST(ArchiveBytes, WindowsCodePageBytesPassUnchanged)
{
    // The literal is split before "C" because a hex escape takes every hex digit that follows:
    // "\xB0C" would be one escape, not two characters. The text is 8 bytes long.
    const CString text("\xE9t\xE9 \x80 \xB0"
                       "C");
    const Bytes bytes = Store([&](CArchive& ar) { ar << text; });
    EXPECT_EQ(bytes, Concat({{0x08},
                             Text("\xE9t\xE9 \x80 \xB0"
                                  "C")}));
}

TEST(ArchiveBytes, WideStringsAreReadAndConverted)
{
    // 0xFF 0xFFFE marks UTF-16; then the usual length prefix in characters.
    const Bytes shortForm = {0xFF, 0xFE, 0xFF, 0x04, 'a', 0x00, 0xE9, 0x00, 0xAC, 0x20, 0x3A, 0x04};
    CString s;
    Load(shortForm, [&](CArchive& ar) { ar >> s; });
    // Four UTF-16 units were stored: 'a', 0x00E9, 0x20AC and 0x043A. The third is the euro sign,
    // which Windows-1252 keeps at 0x80.
    EXPECT_EQ(s, CString("a\xE9\x80?"));  // Cyrillic has no Windows-1252 form

    // After the wide marker the length follows the narrow rule: 300 does not fit one byte, so it
    // is 0xFF and the word 0x012C. It counts UTF-16 units, not bytes, so 600 bytes follow.
    Bytes longForm = {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01};
    for (int i = 0; i < 300; ++i) {
        longForm.push_back('z');
        longForm.push_back(0);
    }
    Load(longForm, [&](CArchive& ar) { ar >> s; });
    EXPECT_EQ(s, CString(std::string(300, 'z')));
}

// A wide string as stored: 0xFF 0xFFFE, the length in characters, UTF-16LE.
Bytes WideString(const std::u16string& text)
{
    // The length is a single byte, so the text must have fewer than 255 UTF-16 units; 255 would
    // read as the mark of the longer form. A surrogate pair counts as two.
    Bytes out = {0xFF, 0xFE, 0xFF, static_cast<unsigned char>(text.size())};
    for (char16_t cu : text) {
        out.push_back(static_cast<unsigned char>(cu & 0xFF));
        out.push_back(static_cast<unsigned char>(cu >> 8));
    }
    return out;
}

TEST(ArchiveBytes, WideStringsNoteWhatTheyCannotHold)
{
    // "Zo\u00EB" fits Windows-1252 and reads exactly; "\u6E29\u5EA6" (two
    // characters) and a character beyond the BMP (a surrogate pair, one
    // character) do not.
    const Bytes bytes = Concat({WideString(u"Zo\u00EB"), WideString(u"\u6E29\u5EA6"), WideString(u"a?\U0001F600")});
    // Scopes nest. The loads below report to the innermost one, and this one shows when the count
    // moves outwards.
    CArchive::CLostTextScope outer;
    {
        CArchive::CLostTextScope scope;
        Load(bytes, [&](CArchive& ar) {
            CString zoe, temperature, emoji;
            ar >> zoe;
            EXPECT_EQ(zoe, CString("Zo\xEB"));
            // The count is checked between reads: text that fits must not raise it, and it then
            // grows over the whole archive, not per string.
            EXPECT_EQ(ar.GetLostCharCount(), 0u);
            ar >> temperature >> emoji;
            EXPECT_EQ(temperature, CString("??"));
            EXPECT_EQ(emoji, CString("a??"));
            // Two characters from the second string and one from the third. The question mark
            // stored in "a?" is real text and is not counted, though it looks the same in the
            // result.
            EXPECT_EQ(ar.GetLostCharCount(), 3u);
            // The first text is kept whole and in UTF-8, the six bytes of the two characters. The
            // later loss in the third string does not replace it.
            EXPECT_EQ(ar.GetFirstLostText(), "\xE6\xB8\xA9\xE5\xBA\xA6");
        });
        // Load has destroyed its archive by now, so the scope must hold its own copy of the count
        // and text.
        EXPECT_EQ(scope.GetCount(), 3u);
        EXPECT_EQ(scope.GetFirstText(), "\xE6\xB8\xA9\xE5\xBA\xA6");
        EXPECT_EQ(outer.GetCount(), 0u);
    }
    // The inner scope passes its count on when it ends.
    EXPECT_EQ(outer.GetCount(), 3u);

    // Representable text alone leaves no note, and narrow strings are
    // written as they always were.
    CArchive::CLostTextScope clean;
    CString zoe;
    Load(WideString(u"Zo\u00EB"), [&](CArchive& ar) { ar >> zoe; });
    EXPECT_EQ(clean.GetCount(), 0u);
    EXPECT_EQ(Store([&](CArchive& ar) { ar << zoe; }), Bytes({0x03, 'Z', 'o', 0xEB}));
}

TEST(ArchiveBytes, LoneSurrogatesAreNotedToo)
{
    CArchive::CLostTextScope scope;
    CString s;
    // Built from single units because a string literal may not name a surrogate by itself. The
    // high one is followed by 'y' rather than a low one, the low one ends the text.
    Load(WideString(std::u16string{u'x', char16_t(0xD800), u'y', char16_t(0xDC00)}), [&](CArchive& ar) { ar >> s; });
    EXPECT_EQ(s, CString("x?y?"));
    // Each half counts as one lost character, and the 'y' after the high surrogate survives: a
    // failed pairing must not swallow the next unit.
    EXPECT_EQ(scope.GetCount(), 2u);
}

// ---------------------------------------------------------------- numbers and counts

TEST(ArchiveBytes, NumbersAreLittleEndianWithFixedSizes)
{
    // The casts pick the operator and so the stored size. In all 1+2+4+4+4+8+8+4+1+1 = 37 bytes
    // are written; LONG takes four even where the platform's long is eight.
    const Bytes bytes = Store([](CArchive& ar) {
        ar << static_cast<BYTE>(0x12) << static_cast<WORD>(0x3456) << static_cast<DWORD>(0x789ABCDE) << -2
           << static_cast<LONG>(-3) << static_cast<LONGLONG>(0x0102030405060708LL) << 1.5 << 0.25f << true << 'q';
    });
    // 1.5 is the double 0x3FF8000000000000 and 0.25f the float 0x3E800000, both stored low byte
    // first, and the bool is one byte.
    const Bytes expected = {0x12, 0x56, 0x34, 0xDE, 0xBC, 0x9A, 0x78, 0xFE, 0xFF, 0xFF, 0xFF, 0xFD, 0xFF,
                            0xFF, 0xFF, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0xF8, 0x3F, 0x00, 0x00, 0x80, 0x3E, 0x01, 'q'};
    EXPECT_EQ(bytes, expected);

    BYTE b;
    WORD w;
    DWORD dw;
    int i;
    LONG l;
    LONGLONG ll;
    double d;
    float f;
    bool flag;
    char ch;
    // The values carry no type marks, so they must be read in the order and with the types they
    // were written.
    Load(bytes, [&](CArchive& ar) { ar >> b >> w >> dw >> i >> l >> ll >> d >> f >> flag >> ch; });
    EXPECT_EQ(b, 0x12);
    EXPECT_EQ(w, 0x3456);
    EXPECT_EQ(dw, 0x789ABCDEu);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(l, -3);
    EXPECT_EQ(ll, 0x0102030405060708LL);
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(f, 0.25f);
    EXPECT_TRUE(flag);
    EXPECT_EQ(ch, 'q');
}

TEST(ArchiveBytes, CountPrefixes)
{
    struct Case
    {
        DWORD_PTR count;
        Bytes bytes;
    };
    // A count is a word up to 0xFFFE; 0xFFFF announces a double word, so the count 0xFFFF itself
    // needs the long form. Unlike a string length, 0xFFFE has no special meaning here.
    const Case cases[] = {
        {0, {0x00, 0x00}},
        {5, {0x05, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteCount(c.count); }), c.bytes);
        DWORD_PTR back = 0;
        Load(c.bytes, [&](CArchive& ar) { back = ar.ReadCount(); });
        EXPECT_EQ(back, c.count);
    }
}

// ---------------------------------------------------------------- objects

TEST(ArchiveBytes, SecondObjectOfAClassRefersToTheClassByIndex)
{
    CTestPoint a(7), b(9);
    const Bytes bytes = Store([&](CArchive& ar) { ar << &a << &b; });
    // A new class is the tag 0xFFFF, its schema, the length of its name and the name. The class
    // takes index 1 and the first point index 2. The second point starts with 0x8001, the class
    // bit 0x8000 with index 1.
    const Bytes expected = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00},
                                   Text("CTestPoint"),
                                   {0x07, 0x00, 0x00, 0x00},
                                   {0x01, 0x80},  // class index 1
                                   {0x09, 0x00, 0x00, 0x00}});
    EXPECT_EQ(bytes, expected);

    CTestPoint* pa = nullptr;
    CTestPoint* pb = nullptr;
    Load(bytes, [&](CArchive& ar) { ar >> pa >> pb; });
    ASSERT_NE(pa, nullptr);
    ASSERT_NE(pb, nullptr);
    EXPECT_NE(pa, pb);
    EXPECT_EQ(pa->x, 7);
    EXPECT_EQ(pb->x, 9);
    EXPECT_TRUE(pb->IsKindOf(RUNTIME_CLASS(CTestPoint)));
    // Objects made by loading belong to the caller; the archive does not delete them.
    delete pa;
    delete pb;
}

TEST(ArchiveBytes, ObjectWrittenTwiceIsStoredOnceThenReferenced)
{
    CTestPoint a(3);
    const Bytes bytes = Store([&](CArchive& ar) { ar << &a << static_cast<CObject*>(nullptr) << &a; });
    const Bytes expected = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00},
                                   Text("CTestPoint"),
                                   {0x03, 0x00, 0x00, 0x00},
                                   {0x00, 0x00},    // null
                                   {0x02, 0x00}});  // object index 2 (the class is 1)
    EXPECT_EQ(bytes, expected);

    CObject* first = nullptr;
    // Starts as a pointer that is not null and is never followed, so the check below proves the
    // null was read.
    CObject* null = reinterpret_cast<CObject*>(1);
    CObject* again = nullptr;
    Load(bytes, [&](CArchive& ar) { ar >> first >> null >> again; });
    EXPECT_EQ(null, nullptr);
    EXPECT_EQ(first, again);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(static_cast<CTestPoint*>(first)->x, 3);
    // Both variables point to one object, so it is deleted once.
    delete first;
}

TEST(ArchiveBytes, IndicesFrom0x7FFFUseTheBigTags)
{
    // Index 1 is CTestPoint, objects take 2 .. 0x7FFF; CTestOther is then 0x8000.
    std::vector<std::unique_ptr<CTestPoint>> points;
    // 0x7FFE points fill the indices 2 to 0x7FFF exactly. One fewer, and the next class would not
    // land on 0x8000.
    for (int i = 0; i < 0x7FFE; ++i)
        points.push_back(std::make_unique<CTestPoint>(i));
    CTestOther o1, o2;
    const Bytes bytes = Store([&](CArchive& ar) {
        for (auto& p : points)
            ar << p.get();
        ar << &o1 << &o2 << points.back().get() << &o1;
    });
    // The first point takes 6 header bytes, 10 for the name and 4 for its value. The other 0x7FFD
    // take 6 each, a two-byte class tag and the value, which gives 20 + 32765 * 6 = 196610.
    const std::size_t pointsEnd = 6 + 10 + 4 + (0x7FFE - 1) * 6;
    const Bytes tail(bytes.begin() + static_cast<long>(pointsEnd), bytes.end());
    // The word 0x7FFF announces a double word with the index, and there the class bit is
    // 0x80000000. Index 0x7FFF needs this form as well, because as a plain word it would be the
    // announcement itself.
    const Bytes expectedTail = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00},
                                       Text("CTestOther"),
                                       {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x80},    // class 0x8000
                                       {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00},    // object 0x7FFF
                                       {0xFF, 0x7F, 0x01, 0x80, 0x00, 0x00}});  // object 0x8001
    ASSERT_GE(bytes.size(), pointsEnd);
    EXPECT_EQ(tail, expectedTail);

    std::vector<CObject*> read;
    Load(bytes, [&](CArchive& ar) {
        for (int i = 0; i < 0x7FFE + 4; ++i)
            read.push_back(ar.ReadObject(nullptr));
    });
    // Positions in the list start at 0: the points are at 0 to 0x7FFD, the two CTestOther at
    // 0x7FFE and 0x7FFF, and the two repeated references at 0x8000 and 0x8001.
    EXPECT_EQ(static_cast<CTestPoint*>(read[0x7FFD])->x, 0x7FFD);
    EXPECT_TRUE(read[0x7FFE]->IsKindOf(RUNTIME_CLASS(CTestOther)));
    EXPECT_TRUE(read[0x7FFF]->IsKindOf(RUNTIME_CLASS(CTestOther)));
    EXPECT_NE(read[0x7FFE], read[0x7FFF]);
    EXPECT_EQ(read[0x8000], read[0x7FFD]);
    EXPECT_EQ(read[0x8001], read[0x7FFE]);
    // Stops before the last two entries, which repeat pointers already in the list; deleting them
    // would free those objects twice.
    for (int i = 0; i < 0x7FFE + 2; ++i)
        delete read[static_cast<std::size_t>(i)];
}

TEST(ArchiveBytes, StoredClassNameCreatesTheRegisteredClass)
{
    const Bytes bytes = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00}, Text("CTestPoint"), {0x2A, 0, 0, 0}});
    CObject* p = nullptr;
    // With no class requested, the name in the bytes alone decides what is created. The value 0x2A
    // is 42.
    Load(bytes, [&](CArchive& ar) { p = ar.ReadObject(nullptr); });
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, "CTestPoint");
    EXPECT_EQ(static_cast<CTestPoint*>(p)->x, 42);
    delete p;
}

TEST(ArchiveBytes, FormerClassNameCreatesTheCurrentClass)
{
    const Bytes bytes = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0F, 0x00}, Text("CTestFormerName"), {0x05, 0, 0, 0}});
    CTestRenamed* p = nullptr;
    Load(bytes, [&](CArchive& ar) { ar >> p; });
    ASSERT_NE(p, nullptr);
    // The object reports its current class, not the name it was found under.
    EXPECT_EQ(p->GetRuntimeClass(), RUNTIME_CLASS(CTestRenamed));
    EXPECT_EQ(p->value, 5);
    delete p;
    EXPECT_EQ(CRuntimeClass::FromName("CTestFormerName"), RUNTIME_CLASS(CTestRenamed));
}

TEST(ArchiveBytes, VersionableClassReadsOlderSchemas)
{
    // Schema 1 stored; the class is now 3 and versionable. The class reference
    // of the second object keeps the stored schema.
    const Bytes bytes = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0E, 0x00}, Text("CTestVersioned"), {0x01, 0x80}});
    CObject* a = nullptr;
    CObject* b = nullptr;
    Load(bytes, [&](CArchive& ar) { ar >> a >> b; });
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Schema 1 comes from the bytes, not from the class's own 3. The second object has only a
    // class tag, so its schema must have been remembered with the class.
    EXPECT_EQ(static_cast<CTestVersioned*>(a)->schemaSeen, 1u);
    EXPECT_EQ(static_cast<CTestVersioned*>(b)->schemaSeen, 1u);
    delete a;
    delete b;

    CTestVersioned v;
    // Only the number 3 reaches the bytes; the versionable flag is not stored.
    EXPECT_EQ(Store([&](CArchive& ar) { ar << &v; }),
              Concat({{0xFF, 0xFF, 0x03, 0x00, 0x0E, 0x00}, Text("CTestVersioned")}));
}

TEST(ArchiveBytes, DamagedOrForeignArchivesThrowWithTheirCause)
{
    // Everything up to the value of a first point. Cases append what follows, so the damage sits
    // after a valid header.
    const Bytes pointHeader = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00}, Text("CTestPoint")});
    struct Case
    {
        const char* what;
        Bytes bytes;
        int cause;
    };
    // Tags below 0x8000 refer to objects and those above to classes, in the one shared numbering.
    // After one whole point, index 1 is the class and 2 the point, so the tag 0x0001 has a valid
    // index of the wrong kind. In the last case the name is registered, but it is not the
    // CTestPoint that the read asks for.
    const Case cases[] = {
        {"unknown class", Concat({{0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00}, Text("CNope")}), CArchiveException::badClass},
        {"class name longer than any class", Concat({{0xFF, 0xFF, 0x01, 0x00, 0x50, 0x00}, Text(std::string(80, 'C'))}),
         CArchiveException::badClass},
        {"other schema, not versionable",
         Concat({{0xFF, 0xFF, 0x02, 0x00, 0x0A, 0x00}, Text("CTestPoint"), {1, 0, 0, 0}}),
         CArchiveException::badSchema},
        {"object cut short", Concat({pointHeader, {0x01, 0x00}}), CArchiveException::endOfFile},
        {"class name cut short", {0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00, 'C', 'T'}, CArchiveException::endOfFile},
        {"empty archive", {}, CArchiveException::endOfFile},
        {"reference to nothing", {0x05, 0x00}, CArchiveException::badIndex},
        {"class reference to nothing", {0x03, 0x80}, CArchiveException::badIndex},
        {"class index 0", {0x00, 0x80}, CArchiveException::badIndex},
        {"object reference that names a class", Concat({pointHeader, {1, 0, 0, 0}, {0x01, 0x00}}),
         CArchiveException::badIndex},
        {"stored class is not the requested one", Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00}, Text("CTestOther")}),
         CArchiveException::badClass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives outside the step, so that objects returned before the exception can still be
        // deleted. That happens where a whole point comes before the damage.
        std::vector<CObject*> got;
        EXPECT_EQ(ArchiveCause([&] {
                      Load(c.bytes, [&](CArchive& ar) {
                          for (int i = 0; i < 3; ++i)
                              got.push_back(ar.ReadObject(RUNTIME_CLASS(CTestPoint)));
                      });
                  }),
                  c.cause);
        for (CObject* p : got)
            delete p;
    }
}

TEST(ArchiveBytes, ShortReadsOfValuesAndStringsThrowEndOfFile)
{
    // The last case claims 0x7FFFFFFE characters and holds one. It must end as a short read, not
    // as a failure to get a block of that size.
    const std::pair<const char*, Bytes> cases[] = {
        {"string body", {0x05, 'a', 'b'}},
        {"string length word", {0xFF, 0x01}},
        {"huge string length", {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0x7F, 'x'}},
    };
    for (const auto& [what, caseBytes] : cases) {
        SCOPED_TRACE(what);
        // A plain reference for the lambda below, since C++ before C++20 does not let a lambda
        // capture a structured binding.
        const Bytes& bytes = caseBytes;
        CString s;
        EXPECT_EQ(ArchiveCause([&] { Load(bytes, [&](CArchive& ar) { ar >> s; }); }), CArchiveException::endOfFile);
    }
    int i;
    EXPECT_EQ(ArchiveCause([&] { Load({1, 2, 3}, [&](CArchive& ar) { ar >> i; }); }), CArchiveException::endOfFile);
    double d;
    EXPECT_EQ(ArchiveCause([&] {
                  Load({1, 2, 3, 4, 5, 6, 7}, [&](CArchive& ar) { ar >> d; });
              }),
              CArchiveException::endOfFile);
}

TEST(ArchiveBytes, HalfReadObjectIsFreedWhenItsDataEnds)
{
    CTestNode::alive = 0;
    {
        CTestNode outer;
        outer.value = 1;
        outer.child = new CTestNode;
        static_cast<CTestNode*>(outer.child)->value = 2;
        const Bytes bytes = Store([&](CArchive& ar) { ar << &outer; });
        // The stored form ends with the child's value (4 bytes) and its null child (2). Dropping 3
        // bytes cuts into the child's value, so the exception arises while both nodes are half
        // read.
        const Bytes cut(bytes.begin(), bytes.end() - 3);
        EXPECT_EQ(ArchiveCause([&] { Load(cut, [&](CArchive& ar) { ar.ReadObject(nullptr); }); }),
                  CArchiveException::endOfFile);
        // The test's own two nodes still live; a higher number would mean that a half-read node
        // leaked.
        EXPECT_EQ(CTestNode::alive, 2);  // only the two of this test remain

        CObject* back = nullptr;
        Load(bytes, [&](CArchive& ar) { back = ar.ReadObject(RUNTIME_CLASS(CTestNode)); });
        ASSERT_NE(back, nullptr);
        auto* node = static_cast<CTestNode*>(back);
        EXPECT_EQ(node->value, 1);
        ASSERT_NE(node->child, nullptr);
        EXPECT_EQ(static_cast<CTestNode*>(node->child)->value, 2);
        delete back;
    }
    EXPECT_EQ(CTestNode::alive, 0);
}

TEST(ArchiveModes, ReadingWhileStoringAndWritingWhileLoadingThrow)
{
    // The cause names what the archive can do, not what was tried: reading from a storing archive
    // gives writeOnly, and writing to a loading one readOnly.
    EXPECT_EQ(ArchiveCause([] {
                  Store([](CArchive& ar) {
                      int i;
                      ar >> i;
                  });
              }),
              CArchiveException::writeOnly);
    EXPECT_EQ(ArchiveCause([] { Load({1, 0, 0, 0}, [](CArchive& ar) { ar << 1; }); }), CArchiveException::readOnly);
    EXPECT_EQ(ArchiveCause([] {
                  Load({0, 0}, [](CArchive& ar) { ar.WriteObject(nullptr); });
              }),
              CArchiveException::readOnly);
}

TEST(ArchiveModes, SerializeClassAndMappedObjects)
{
    CTestPoint outside(1);
    const Bytes bytes = Store([&](CArchive& ar) {
        ar.SerializeClass(RUNTIME_CLASS(CTestPoint));
        ar.SerializeClass(RUNTIME_CLASS(CTestPoint));
        // Gives the object the next index, 2, without writing anything. The store that follows
        // therefore writes only the reference 0x0002, and no body.
        ar.MapObject(&outside);
        ar << &outside;
    });
    EXPECT_EQ(bytes, Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00}, Text("CTestPoint"), {0x01, 0x80}, {0x02, 0x00}}));

    CTestPoint mine(5);
    CObject* ref = nullptr;
    // Loading must make the same calls in the same order, because SerializeClass and MapObject
    // keep the indices in step with the stored ones.
    Load(bytes, [&](CArchive& ar) {
        ar.SerializeClass(RUNTIME_CLASS(CTestPoint));
        EXPECT_EQ(ar.GetObjectSchema(), 1u);
        // The first call used the schema up; a second one gets -1 until another class is read.
        EXPECT_EQ(ar.GetObjectSchema(), static_cast<UINT>(-1));
        ar.SerializeClass(RUNTIME_CLASS(CTestPoint));
        ar.MapObject(&mine);
        ar >> ref;
    });
    // The reference leads to the object mapped while loading. Nothing was created, so there is
    // nothing to delete.
    EXPECT_EQ(ref, &mine);
}

TEST(ArchiveFile, BufferedArchiveOverAFileLeavesThePositionWhereReadingStopped)
{
    const std::string path = ::testing::TempDir() + "afx_archive_file.bin";
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store, 256);
        for (int i = 0; i < 5000; ++i)
            ar << i;
        ar << CString(std::string(1000, 'k'));
        // The archive writes through a 256-byte buffer, so the file has its full length only after
        // Close. The string adds a 3-byte prefix, 0xFF and the word 1000.
        ar.Close();
        EXPECT_EQ(file.GetLength(), 5000u * 4 + 3 + 1000);
    }
    CFile file(path.c_str(), CFile::modeRead);
    {
        CArchive ar(&file, CArchive::load, 256);
        EXPECT_EQ(ar.m_strFileName, CString(path.c_str()));
        for (int i = 0; i < 10; ++i) {
            int v;
            ar >> v;
            ASSERT_EQ(v, i);
        }
        ar.Close();
    }
    // Ten ints are 40 bytes, though the buffer had fetched more than that from the file. Close has
    // to move the file back to the first byte not consumed, so that others can read on from there.
    EXPECT_EQ(file.GetPosition(), 40u);
    // The string starts behind the 5000 ints, at byte 20000.
    file.Seek(4 * 5000, CFile::begin);
    CArchive ar(&file, CArchive::load);
    CString s;
    ar >> s;
    EXPECT_EQ(s.GetLength(), 1000);
    CFile::Remove(path.c_str());
}

TEST(ArchiveText, WriteStringAndReadStringLines)
{
    // WriteString adds neither a length nor a line end, so the second text is joined to the first
    // only by the line end it already has.
    const Bytes bytes = Store([](CArchive& ar) {
        ar.WriteString("first\r\n");
        ar.WriteString("second\nthird");
    });
    EXPECT_EQ(bytes, Text("first\r\nsecond\nthird"));
    std::vector<std::string> lines;
    Load(bytes, [&](CArchive& ar) {
        CString line;
        // Both "\r\n" and "\n" end a line and are dropped. The last line has no end and is still
        // delivered; only the call after it returns false.
        while (ar.ReadString(line))
            lines.push_back(line.str());
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "third"}));
}

}  // namespace archive_test

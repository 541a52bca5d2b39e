#include "kalvix/storage/structured_storage.h"

#include "kalvix/foundation/worker_pool.h"
#include "kalvix/foundation/xstring_array.h"
#include "kalvix/storage/ptstg_storage.h"
#include "platform/afx/archive.h"
#include "document_fixture.h"
#include "storage_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace structured_storage_test {

namespace {

using Bytes = std::vector<BYTE>;

// A record with a collection: its members go into a child storage "Zones",
// one stream per member, counted by listing the child when reading.
class CZonesRecord : public CObject
{
public:
    void Serialize(CArchive& ar) override
    {
        CStructuredStorage* storage = CStructuredStorage::FromArchive(ar);
        if (ar.IsStoring()) {
            ar << static_cast<int>(42);
            CStructuredStorage zones("Zones", storage);
            for (std::size_t i = 0; i < zones_.size(); ++i) {
                CString name;
                name.Format("Zone%d", static_cast<int>(i));
                CRawRecord member(zones_[i]);
                if (!zones.SerializeStream(name, &member))
                    AfxThrowArchiveException(CArchiveException::genericException);
            }
        } else {
            int marker = 0;
            ar >> marker;
            if (marker != 42)
                AfxThrowArchiveException(CArchiveException::badSchema);
            std::unique_ptr<CXStringArray> list(storage->ListElements(nullptr, "Zones"));
            if (!list)
                AfxThrowArchiveException(CArchiveException::genericException);
            CStructuredStorage zones("Zones", storage);
            zones_.clear();
            for (int i = 0; i < list->GetSize(); ++i) {
                CString name;
                name.Format("Zone%d", i);
                CRawRecord member;
                if (!zones.SerializeStream(name, &member))
                    AfxThrowArchiveException(CArchiveException::genericException);
                zones_.push_back(member.bytes);
            }
        }
    }
    std::vector<Bytes> zones_;
};

// A record that fails while being read or written.
class CFailingRecord : public CObject
{
public:
    void Serialize(CArchive&) override { AfxThrowArchiveException(CArchiveException::badClass); }
};

Bytes Random(std::size_t n, unsigned seed)
{
    Bytes out(n);
    std::uint32_t x = seed * 2654435761u + 7;
    for (auto& b : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<BYTE>(x);
    }
    return out;
}

// Readings as a logger records them: a heating curve with noise in every
// sample, stored as doubles. Deflate gains only about a seventh on them.
Bytes NoisyReadings(std::size_t count)
{
    Bytes out(count * sizeof(double));
    std::uint32_t x = 12345;
    for (std::size_t i = 0; i < count; ++i) {
        x = x * 1103515245u + 12345u;
        const double noise = (static_cast<double>(x >> 8) / (1u << 24) - 0.5) * 0.6;
        const double value = 25 + 200 * (1 - std::exp(-static_cast<double>(i) / 3000.0)) + noise;
        std::memcpy(out.data() + i * sizeof(double), &value, sizeof value);
    }
    return out;
}

Bytes Repeating(std::size_t n)
{
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<BYTE>("temperature"[i % 11]);
    return out;
}

Bytes RawStream(CStructuredStorage& storage, const char* name)
{
    std::unique_ptr<CPTStgStream> s(storage.GetHandle()->OpenStream(name, TRUE));
    Bytes out(static_cast<std::size_t>(s->GetLength()));
    if (!out.empty())
        s->Read(out.data(), static_cast<UINT>(out.size()));
    return out;
}

void PutRawStream(CStructuredStorage& storage, const char* name, const Bytes& bytes)
{
    std::unique_ptr<CPTStgStream> s(storage.GetHandle()->CreateStream(name, TRUE));
    if (!bytes.empty())
        s->Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

Bytes ZlibHeader(std::uint32_t plain)
{
    return {'Z', 'L', 'I', 'B', static_cast<BYTE>(plain), static_cast<BYTE>(plain >> 8),
            static_cast<BYTE>(plain >> 16), static_cast<BYTE>(plain >> 24)};
}

Bytes Deflate(const Bytes& plain)
{
    uLongf n = compressBound(plain.size());
    Bytes out(n);
    compress2(out.data(), &n, plain.data(), plain.size(), 6);
    out.resize(n);
    return out;
}

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

template <typename F>
LONG RaisedStatus(F f)
{
    try {
        f();
    } catch (CPTStgException* e) {
        const LONG sc = e->m_sc;
        e->Delete();
        return sc;
    }
    ADD_FAILURE() << "no CPTStgException";
    return 0;
}

// A source file that fails after handing out some bytes.
class CBrokenFile : public CMemFile
{
public:
    explicit CBrokenFile(UINT good) : m_good(good) {}
    UINT Read(void* buf, UINT n) override
    {
        if (m_good == 0)
            AfxThrowFileException(CFileException::hardIO, 5, "source");
        const UINT k = n < m_good ? n : m_good;
        std::memset(buf, 'x', k);
        m_good -= k;
        return k;
    }

private:
    UINT m_good;
};

} // namespace

TEST(StructuredStorage, CompressionRulesForWrittenStreams)
{
    struct Case
    {
        const char* what;
        Bytes plain;
        bool compressed;
    } cases[] = {
        {"empty", {}, false},
        {"7 bytes", Repeating(7), false},
        {"16 compressible bytes", Bytes(16, 0), false},
        {"17 compressible bytes", Bytes(17, 0), true},
        {"17 random bytes", Random(17, 1), false},
        {"100000 compressible bytes", Repeating(100000), true},
        {"100000 random bytes", Random(100000, 2), false},
        // Large streams are deflated only when that saves at least a quarter.
        {"a megabyte of noisy readings", NoisyReadings(1 << 17), false},
        {"a megabyte of repeated text", Repeating(1 << 20), true},
    };
    StorageDir dir;
    const std::string path = dir.File("zlib.vek");
    {
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeCreate);
        for (const auto& c : cases) {
            CRawRecord record(c.plain);
            ASSERT_EQ(root.SerializeStream(c.what, &record), 1) << c.what;
        }
        ASSERT_EQ(root.Close(), 1);
    }
    CStructuredStorage root(path.c_str(), CStructuredStorage::modeRead);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes raw = RawStream(root, c.what);
        if (c.compressed) {
            ASSERT_GE(raw.size(), 8u);
            EXPECT_EQ(Bytes(raw.begin(), raw.begin() + 8), ZlibHeader(static_cast<std::uint32_t>(c.plain.size())));
            EXPECT_LT(raw.size() - 8, c.plain.size());
        } else {
            EXPECT_EQ(raw, c.plain);
        }
        CRawRecord back;
        ASSERT_EQ(root.SerializeStream(c.what, &back), 1);
        EXPECT_EQ(back.bytes, c.plain);
    }
}

TEST(StructuredStorage, StreamsReadOnceLetGoOfTheirBytesAndFailWhenReadAgain)
{
    const Bytes plain = NoisyReadings(20000);   // stored as it is
    const Bytes packed = Repeating(50000);      // stored deflated
    StorageDir dir;
    const std::string path = dir.File("drop.vek");
    {
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeCreate);
        CRawRecord a(plain), b(packed);
        ASSERT_EQ(root.SerializeStream("Plain", &a), 1);
        ASSERT_EQ(root.SerializeStream("Packed", &b), 1);
        ASSERT_EQ(root.Close(), 1);
    }
    const auto stored = [&] {
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeRead);
        return std::make_pair(RawStream(root, "Plain"), RawStream(root, "Packed"));
    }();
    constexpr LONG kReverted = static_cast<LONG>(0x80030102);
    {
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeRead);
        root.SetDropStreamsAfterRead(TRUE);
        // A record that fails to read leaves the bytes for another try.
        CFailingRecord failing;
        EXPECT_EQ(root.SerializeStream("Plain", &failing), 0);
        for (const auto& [name, bytes] : {std::make_pair("Plain", plain), std::make_pair("Packed", packed)}) {
            SCOPED_TRACE(name);
            CRawRecord first;
            ASSERT_EQ(root.SerializeStream(name, &first), 1);
            EXPECT_EQ(first.bytes, bytes);
            // Read again, the stream fails loudly instead of reading as empty.
            CRawRecord second;
            EXPECT_EQ(root.SerializeStream(name, &second), 0);
            EXPECT_EQ(root.GetLastError(), kReverted);
            CMemFile target;
            EXPECT_EQ(root.ReadStreamToFile(name, &target), 0);
            EXPECT_EQ(root.GetLastError(), kReverted);
            EXPECT_EQ(target.GetLength(), 0u);
        }
    }
    // The file keeps every stream whole.
    CStructuredStorage root(path.c_str(), CStructuredStorage::modeRead);
    EXPECT_EQ(RawStream(root, "Plain"), stored.first);
    EXPECT_EQ(RawStream(root, "Packed"), stored.second);
}

TEST(StructuredStorage, CompressionCanBeSwitchedOff)
{
    StorageDir dir;
    CStructuredStorage root(dir.File("plain.vek").c_str(), CStructuredStorage::modeCreate);
    root.SetCompressed(FALSE);
    CStructuredStorage child("Child", &root);
    EXPECT_FALSE(child.IsCompressed());
    CRawRecord record(Repeating(5000));
    ASSERT_EQ(child.SerializeStream("ClassData", &record), 1);
    EXPECT_EQ(RawStream(child, "ClassData"), Repeating(5000));
}

TEST(StructuredStorage, DamagedOrShortStreamsAreReadAsPlainBytes)
{
    const Bytes plain = Repeating(300);
    const Bytes packed = Deflate(plain);
    Bytes flipped = packed;
    flipped[flipped.size() / 2] ^= 0x55;
    struct Case
    {
        const char* what;
        Bytes raw;
    } cases[] = {
        {"garbage after the marker", Concat(ZlibHeader(300), Random(40, 3))},
        {"damaged deflate data", Concat(ZlibHeader(300), flipped)},
        {"stated length too short", Concat(ZlibHeader(299), packed)},
        {"stated length too long", Concat(ZlibHeader(301), packed)},
        {"absurd stated length", Concat(ZlibHeader(0xFFFFFFFF), packed)},
        {"marker only", ZlibHeader(0)},
        {"fewer than 8 bytes", {'Z', 'L', 'I', 'B', 1}},
        {"no marker", Random(50, 4)},
    };
    StorageDir dir;
    const std::string path = dir.File("damaged.vek");
    {
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeCreate);
        for (const auto& c : cases)
            PutRawStream(root, c.what, c.raw);
        PutRawStream(root, "good", Concat(ZlibHeader(300), packed));
    }
    CStructuredStorage root(path.c_str(), CStructuredStorage::modeRead);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRawRecord back;
        ASSERT_EQ(root.SerializeStream(c.what, &back), 1);
        EXPECT_EQ(back.bytes, c.raw);
        CMemFile copy;
        ASSERT_EQ(root.ReadStreamToFile(c.what, &copy), 1);
        EXPECT_EQ(copy.GetLength(), c.raw.size());
    }
    CRawRecord good;
    ASSERT_EQ(root.SerializeStream("good", &good), 1);
    EXPECT_EQ(good.bytes, plain);
}

// A record that takes the rest of its stream in one read (as a trace takes
// its readings: straight from the file into its place), or only the first
// bytes of it.
class CWholeReadRecord : public CObject
{
public:
    explicit CWholeReadRecord(std::size_t limit = SIZE_MAX) : limit(limit) {}
    void Serialize(CArchive& ar) override
    {
        bytes.assign(static_cast<std::size_t>(std::min<ULONGLONG>(ar.GetBytesLeft(), limit)), 0);
        if (ar.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size())
            AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    std::size_t limit;
    Bytes bytes;
};

// Records for streams read side by side: every other one takes its stream
// in one read.
struct SAlternateRecords
{
    explicit SAlternateRecords(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            if (i % 2 == 0) {
                small.push_back(std::make_unique<CRawRecord>());
                records.push_back(small.back().get());
            } else {
                whole.push_back(std::make_unique<CWholeReadRecord>());
                records.push_back(whole.back().get());
            }
        }
    }
    const Bytes& BytesOf(std::size_t i) const
    {
        return i % 2 == 0 ? static_cast<CRawRecord*>(records[i])->bytes
                          : static_cast<CWholeReadRecord*>(records[i])->bytes;
    }
    std::vector<std::unique_ptr<CRawRecord>> small;
    std::vector<std::unique_ptr<CWholeReadRecord>> whole;
    std::vector<CObject*> records;
};

// Streams read side by side read exactly as each read by SerializeStream:
// good ones to their plain bytes, damaged or plain ones as they are stored
// (a damaged check sum at the very end included, and a record that reads
// only part of its stream still has the rest checked); missing names give
// 0; one thread reads them all in turn.
TEST(StructuredStorage, StreamsReadSideBySideReadAsWhenReadInTurn)
{
    const Bytes plain = Repeating(300);
    const Bytes packed = Deflate(plain);
    Bytes flipped = packed;
    flipped[flipped.size() / 2] ^= 0x55;
    Bytes badSum = packed;
    badSum.back() ^= 0x01;
    const Bytes large = Repeating(3000000);
    struct Case
    {
        const char* what;
        Bytes raw;
        Bytes read;
    } cases[] = {
        {"good", Concat(ZlibHeader(300), packed), plain},
        {"large", Concat(ZlibHeader(3000000), Deflate(large)), large},
        {"damaged deflate data", Concat(ZlibHeader(300), flipped), Concat(ZlibHeader(300), flipped)},
        {"damaged check sum", Concat(ZlibHeader(300), badSum), Concat(ZlibHeader(300), badSum)},
        {"stated length too long", Concat(ZlibHeader(301), packed), Concat(ZlibHeader(301), packed)},
        {"stated length too short", Concat(ZlibHeader(299), packed), Concat(ZlibHeader(299), packed)},
        {"no marker", Random(50, 4), Random(50, 4)},
    };
    StorageDir dir;
    const std::string path = dir.File("sidebyside.vek");
    {
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeCreate);
        for (const auto& c : cases)
            PutRawStream(root, c.what, c.raw);
    }
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        CWorkerPool::SetThreadLimit(threads);
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeRead);
        std::vector<std::string> names{"missing"};
        for (const auto& c : cases)
            names.push_back(c.what);
        names.push_back("good");
        SAlternateRecords records(names.size());
        const std::vector<char> read = root.ReadStreamsSideBySide(names, records.records);
        ASSERT_EQ(read.size(), names.size());
        EXPECT_EQ(read[0], 0);
        for (std::size_t i = 1; i < names.size(); ++i) {
            SCOPED_TRACE(names[i]);
            EXPECT_EQ(read[i], 1);
            const Bytes& expected = i <= std::size(cases) ? cases[i - 1].read : plain;
            EXPECT_EQ(records.BytesOf(i), expected);
        }
        // A record that stops early: the rest of a damaged stream is still
        // checked, and the record read again as the stream is stored.
        CWholeReadRecord damaged(10), good(10);
        std::vector<CObject*> both{&damaged, &good};
        ASSERT_EQ(root.ReadStreamsSideBySide({"damaged check sum", "large"}, both), (std::vector<char>{1, 1}));
        EXPECT_EQ(damaged.bytes, Bytes(cases[3].raw.begin(), cases[3].raw.begin() + 10));
        EXPECT_EQ(good.bytes, Bytes(large.begin(), large.begin() + 10));
    }
    CWorkerPool::SetThreadLimit(0);
}

// Many streams of one size, as a run's probes are: the first ones read are
// inflated whole, the last ones may be inflated as they are read. Each kind
// of damage, early among them and again at the end, reads as SerializeStream
// reads it (the bytes as stored), and the good streams read their plain
// bytes, on any number of threads.
TEST(StructuredStorage, DamagedStreamsAmongManyOfOneSizeReadAsWhenReadInTurn)
{
    const Bytes plain = NoisyReadings(8192);
    const Bytes packed = Deflate(plain);
    const auto size = static_cast<std::uint32_t>(plain.size());
    Bytes badSum = packed;
    badSum.back() ^= 0x01;
    Bytes flipped = packed;
    flipped[flipped.size() / 2] ^= 0x55;
    const Bytes cut(packed.begin(), packed.end() - 100);
    struct Case
    {
        const char* what;
        Bytes raw;
    } const damaged[] = {
        {"bad check sum", Concat(ZlibHeader(size), badSum)},
        {"damaged deflate data", Concat(ZlibHeader(size), flipped)},
        {"packed bytes cut short", Concat(ZlibHeader(size), cut)},
        {"more plain bytes than stated", Concat(ZlibHeader(size - 8), packed)},
        {"fewer plain bytes than stated", Concat(ZlibHeader(size + 8), packed)},
        {"garbage after the head", Concat(ZlibHeader(size), Random(packed.size(), 9))},
    };
    // The damaged streams first, eight good ones, the damaged ones again.
    std::vector<std::string> names;
    std::vector<Bytes> raws;
    for (int round = 0; round < 2; ++round) {
        if (round == 1)
            for (int i = 0; i < 8; ++i) {
                names.push_back("good " + std::to_string(i));
                raws.push_back(Concat(ZlibHeader(size), packed));
            }
        for (const Case& c : damaged) {
            names.push_back(std::string(c.what) + " " + std::to_string(round));
            raws.push_back(c.raw);
        }
    }
    StorageDir dir;
    const std::string path = dir.File("many.vek");
    {
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeCreate);
        for (std::size_t i = 0; i < names.size(); ++i)
            PutRawStream(root, names[i].c_str(), raws[i]);
    }
    // Each stream read on its own.
    std::vector<Bytes> inTurn;
    {
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeRead);
        for (const std::string& name : names) {
            CRawRecord record;
            ASSERT_EQ(root.SerializeStream(name.c_str(), &record), 1) << name;
            inTurn.push_back(record.bytes);
        }
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(inTurn[i], names[i].rfind("good", 0) == 0 ? plain : raws[i]) << names[i];
    for (const int threads : {2, 4}) {
        SCOPED_TRACE(threads);
        CWorkerPool::SetThreadLimit(threads);
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeRead);
        SAlternateRecords records(names.size());
        EXPECT_EQ(root.ReadStreamsSideBySide(names, records.records), std::vector<char>(names.size(), 1));
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(records.BytesOf(i), inTurn[i]) << names[i];
    }
    CWorkerPool::SetThreadLimit(0);
}

// A record holding one string.
class CTextRecord : public CObject
{
public:
    void Serialize(CArchive& ar) override { ar >> text; }
    CString text;
};

// Text the program cannot hold, read side by side on other threads, is told
// to the reading thread's scope as when each stream is read in turn: once a
// stream, with the first such text.
TEST(StructuredStorage, TextLostInStreamsReadSideBySideIsToldToTheReader)
{
    // "Zo\u00EB" holds; "\u6E29\u5EA6" has no Western European form.
    const Bytes heldText = {0xFF, 0xFE, 0xFF, 3, 'Z', 0, 'o', 0, 0xEB, 0};
    const Bytes lostText = {0xFF, 0xFE, 0xFF, 2, 0x29, 0x6E, 0xA6, 0x5E};
    StorageDir dir;
    const std::string path = dir.File("texts.vek");
    {
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeCreate);
        PutRawStream(root, "held", heldText);
        PutRawStream(root, "lost", lostText);
        PutRawStream(root, "lost packed", Concat(ZlibHeader(static_cast<std::uint32_t>(lostText.size())), Deflate(lostText)));
    }
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        CWorkerPool::SetThreadLimit(threads);
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeRead);
        CTextRecord held, lost, packed;
        std::vector<CObject*> records{&held, &lost, &packed};
        CArchive::CLostTextScope scope;
        ASSERT_EQ(root.ReadStreamsSideBySide({"held", "lost", "lost packed"}, records),
                  (std::vector<char>{1, 1, 1}));
        EXPECT_EQ(held.text, CString("Zo\xEB"));
        EXPECT_EQ(lost.text, CString("??"));
        EXPECT_EQ(scope.GetCount(), 4u);
        EXPECT_EQ(scope.GetFirstText(), "\u6E29\u5EA6");
    }
    CWorkerPool::SetThreadLimit(0);
}

TEST(StructuredStorage, RewriteInReadWriteModeTruncatesToTheNewContent)
{
    StorageDir dir;
    const std::string path = dir.File("rewrite.vek");
    {
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeCreate);
        CRawRecord record(Random(1000, 5));
        ASSERT_EQ(root.SerializeStream("ClassData", &record), 1);
    }
    {
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeReadWrite);
        CRawRecord shorter(Random(20, 6));
        ASSERT_EQ(root.SerializeStream("ClassData", &shorter), 1);
        // Mode 2 creates a missing stream.
        CRawRecord fresh(Random(3, 7));
        ASSERT_EQ(root.SerializeStream("New", &fresh), 1);
        ASSERT_EQ(root.Close(), 1);
    }
    CStructuredStorage root(path.c_str(), CStructuredStorage::modeRead);
    EXPECT_EQ(RawStream(root, "ClassData"), Random(20, 6));
    EXPECT_EQ(RawStream(root, "New"), Random(3, 7));
}

TEST(StructuredStorage, FailuresReportTheirCodes)
{
    StorageDir dir;
    const std::string path = dir.File("codes.vek");
    {
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeCreate);
        CRawRecord record(Random(10, 1));
        ASSERT_EQ(root.SerializeStream("ClassData", &record), 1);
        // A record whose serialize function fails: 0, but no error code.
        CFailingRecord failing;
        EXPECT_EQ(root.SerializeStream("Broken", &failing), 0);
        EXPECT_EQ(root.GetLastError(), 0);
        EXPECT_EQ(root.GetStreamName(), CString(""));
    }
    CStructuredStorage root(path.c_str(), CStructuredStorage::modeRead);
    CRawRecord record;
    EXPECT_EQ(root.SerializeStream("Missing", &record), 0);
    EXPECT_EQ(root.GetLastError(), static_cast<LONG>(0x80030002));
    CMemFile target;
    EXPECT_EQ(root.ReadStreamToFile("Missing", &target), 0);
    EXPECT_EQ(root.GetLastError(), static_cast<LONG>(0x80030002));
    // Writing in read mode.
    CMemFile source;
    EXPECT_EQ(root.WriteStreamFromFile("ClassData", &source), 0);
    EXPECT_EQ(root.GetLastError(), static_cast<LONG>(0x87010001));
    EXPECT_EQ(root.CreatePath("A\\B"), 0);
    EXPECT_EQ(root.GetLastError(), static_cast<LONG>(0x87010001));
    // A successful operation clears the last error.
    ASSERT_EQ(root.SerializeStream("ClassData", &record), 1);
    EXPECT_EQ(root.GetLastError(), 0);
    // A record that cannot be read from the stream's bytes.
    CFailingRecord failing;
    EXPECT_EQ(root.SerializeStream("ClassData", &failing), 0);
}

TEST(StructuredStorage, WriteStreamFromFileWritesNothingWhenTheSourceFails)
{
    StorageDir dir;
    CStructuredStorage root(dir.File("source.vek").c_str(), CStructuredStorage::modeCreate);
    CMemFile good;
    const Bytes content = Repeating(20000);
    good.Write(content.data(), static_cast<UINT>(content.size()));
    good.SeekToBegin();
    ASSERT_EQ(root.WriteStreamFromFile("Copy", &good), 1);
    // The copy is compressed (default level) and reads back whole.
    const Bytes raw = RawStream(root, "Copy");
    EXPECT_EQ(Bytes(raw.begin(), raw.begin() + 4), Bytes({'Z', 'L', 'I', 'B'}));
    CMemFile back;
    ASSERT_EQ(root.ReadStreamToFile("Copy", &back), 1);
    EXPECT_EQ(back.GetLength(), content.size());

    // A read error after two full chunks: result 0, the code of the file
    // exception, and the stream keeps what it held.
    CBrokenFile broken(16384);
    EXPECT_EQ(root.WriteStreamFromFile("Copy", &broken), 0);
    EXPECT_EQ(root.GetLastError(), static_cast<LONG>(0x87010000 | CFileException::hardIO));
    CMemFile still;
    ASSERT_EQ(root.ReadStreamToFile("Copy", &still), 1);
    EXPECT_EQ(still.GetLength(), content.size());
    CBrokenFile brokenNew(8192);
    EXPECT_EQ(root.WriteStreamFromFile("NotThere", &brokenNew), 0);
    std::unique_ptr<CXStringArray> list(root.ListElements());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSize(), 1);
}

TEST(StructuredStorage, CopyingHonoursTheMaximumCount)
{
    StorageDir dir;
    CStructuredStorage root(dir.File("max.vek").c_str(), CStructuredStorage::modeCreate);
    CMemFile source;
    const Bytes content = Random(20000, 9);
    source.Write(content.data(), static_cast<UINT>(content.size()));
    source.SeekToBegin();
    ASSERT_EQ(root.WriteStreamFromFile("Part", &source, 10000), 1);
    EXPECT_EQ(source.GetPosition(), 10000u);
    EXPECT_EQ(RawStream(root, "Part"), Bytes(content.begin(), content.begin() + 10000));
    struct Case
    {
        DWORD max;
        ULONGLONG expected;
    } cases[] = {{0xFFFFFFFF, 10000}, {8, 8}, {8192, 8192}, {9000, 9000}, {0, 0}};
    for (const auto& c : cases) {
        CMemFile target;
        ASSERT_EQ(root.ReadStreamToFile("Part", &target, c.max), 1);
        EXPECT_EQ(target.GetLength(), c.expected) << c.max;
    }
}

TEST(StructuredStorage, CreatePathMakesEveryLevel)
{
    StorageDir dir;
    CStructuredStorage root(dir.File("path.vek").c_str(), CStructuredStorage::modeCreate);
    ASSERT_EQ(root.CreatePath("A\\B\\C"), 1);
    for (const char* sub : {"A", "A\\B", "A\\B\\C"}) {
        std::unique_ptr<CXStringArray> list(root.ListElements(nullptr, sub));
        EXPECT_NE(list, nullptr) << sub;
    }
    std::unique_ptr<CXStringArray> top(root.ListElements());
    ASSERT_EQ(top->GetSize(), 1);
    EXPECT_EQ(top->GetAt(0), CString("d,A"));
    ASSERT_EQ(root.CreatePath("A\\B\\C"), 1); // existing levels are fine
    EXPECT_EQ(root.CreatePath(""), 1);
    EXPECT_EQ(root.CreatePath(std::string(40, 'L').c_str()), 0);
    EXPECT_EQ(root.GetLastError(), 0); // the name exception carries no status
}

TEST(StructuredStorage, ListElementsOrderPatternAndSubPath)
{
    StorageDir dir;
    CStructuredStorage root(dir.File("list.vek").c_str(), CStructuredStorage::modeCreate);
    CRawRecord record(Random(5, 1));
    ASSERT_EQ(root.SerializeStream("ClassData", &record), 1);
    ASSERT_EQ(root.CreatePath("Zones"), 1);
    {
        CStructuredStorage zones("Zones", &root);
        for (const char* name : {"Zone0", "Zone1", "Other"})
            ASSERT_EQ(zones.SerializeStream(name, &record), 1);
    }
    std::unique_ptr<CXStringArray> all(root.ListElements());
    ASSERT_EQ(all->GetSize(), 2);
    EXPECT_EQ(all->GetAt(0), CString("d,Zones"));
    EXPECT_EQ(all->GetAt(1), CString("f,ClassData"));

    std::unique_ptr<CXStringArray> zones(root.ListElements("^Zone[0-9]", "Zones"));
    ASSERT_NE(zones, nullptr);
    ASSERT_EQ(zones->GetSize(), 2);
    EXPECT_EQ(zones->GetAt(0), CString("f,Zone0"));
    // A pattern that does not compile filters nothing.
    std::unique_ptr<CXStringArray> unfiltered(root.ListElements("(", "Zones"));
    ASSERT_NE(unfiltered, nullptr);
    EXPECT_EQ(unfiltered->GetSize(), 3);
    // A missing sub-path gives null and the status.
    EXPECT_EQ(root.ListElements(nullptr, "Nothing"), nullptr);
    EXPECT_EQ(root.GetLastError(), static_cast<LONG>(0x80030002));
}

TEST(StructuredStorage, ChildrenFollowTheirParentsMode)
{
    StorageDir dir;
    const std::string path = dir.File("children.vek");
    {
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeCreate);
        auto* child = new CStructuredStorage("Zones", &root); // created when missing
        auto* grandchild = new CStructuredStorage("Zone0", child);
        EXPECT_EQ(grandchild->GetPath(), CString("\\Zones\\Zone0\\"));
        EXPECT_EQ(grandchild->GetRootName(), CString(path.c_str()));
        EXPECT_EQ(root.GetPath(), CString("\\"));
        EXPECT_EQ(grandchild->GetMode(), CStructuredStorage::modeCreate);
        delete grandchild;
        // The child left undeleted is deleted with its parent.
    }
    {
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeRead);
        EXPECT_EQ(RaisedStatus([&] { CStructuredStorage missing("Vekfiles", &root); }), static_cast<LONG>(0x80030002));
        CStructuredStorage existing("Zones\\Zone0", &root);
        EXPECT_EQ(existing.GetMode(), CStructuredStorage::modeRead);
    }
    CStructuredStorage root(path.c_str(), CStructuredStorage::modeReadWrite);
    CStructuredStorage created("Vekfiles", &root);
    EXPECT_NE(created.GetHandle(), nullptr);
    // Only the last element of a path is created.
    EXPECT_EQ(RaisedStatus([&] { CStructuredStorage deep("X\\Y", &root); }), static_cast<LONG>(0x80030002));
}

TEST(StructuredStorage, RecordsWithCollectionsRoundTrip)
{
    StorageDir dir;
    const std::string path = dir.File("record.vek");
    CZonesRecord written;
    written.zones_ = {Repeating(100), Random(30, 1), {}};
    {
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeCreate);
        ASSERT_EQ(root.CreatePath("Vekfiles"), 1);
        ASSERT_EQ(root.SerializeChildObject("Vekfiles\\Vekfile0", &written), 1);
        ASSERT_EQ(root.Close(), 1);
    }
    CStructuredStorage root(path.c_str(), CStructuredStorage::modeRead);
    CZonesRecord read;
    ASSERT_EQ(root.SerializeChildObject("Vekfiles\\Vekfile0", &read), 1);
    EXPECT_EQ(read.zones_, written.zones_);
    CZonesRecord other;
    EXPECT_EQ(root.SerializeChildObject("Vekfiles\\Vekfile1", &other), 0);
    EXPECT_EQ(root.GetLastError(), static_cast<LONG>(0x80030002));
}

TEST(StructuredStorage, InvalidRootModeAndMissingFileRaise)
{
    StorageDir dir;
    try {
        CStructuredStorage bad(dir.File("x.vek").c_str(), 3);
        ADD_FAILURE();
    } catch (CPTStgException* e) {
        EXPECT_EQ(e->m_sc, 0);
        EXPECT_EQ(e->m_strMessage, CString("CStructuredStorage: Invalid mode supplied"));
        e->Delete();
    }
    EXPECT_EQ(RaisedStatus([&] { CStructuredStorage s(dir.File("none.vek").c_str(), 0); }),
              static_cast<LONG>(0x80030002));
}

TEST(StructuredStorage, FailedCloseKeepsThePreviousFile)
{
    StorageDir dir;
    const std::string path = dir.File("keep.vek");
    {
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeCreate);
        CRawRecord record(Random(500, 1));
        ASSERT_EQ(root.SerializeStream("ClassData", &record), 1);
    }
    const auto before = FileBytes(path);
    {
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeReadWrite);
        CRawRecord record(Random(900, 2));
        ASSERT_EQ(root.SerializeStream("ClassData", &record), 1);
        ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
        EXPECT_EQ(root.Close(), 0);
        EXPECT_EQ(root.GetLastError(), static_cast<LONG>(0x80030005));
        chmod(dir.Path().c_str(), 0755);
    }
    EXPECT_EQ(FileBytes(path), before);
    // After the folder is writable again, the next save goes through.
    {
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeReadWrite);
        CRawRecord record(Random(900, 2));
        ASSERT_EQ(root.SerializeStream("ClassData", &record), 1);
        EXPECT_EQ(root.Close(), 1);
    }
    CStructuredStorage root(path.c_str(), CStructuredStorage::modeRead);
    CRawRecord back;
    ASSERT_EQ(root.SerializeStream("ClassData", &back), 1);
    EXPECT_EQ(back.bytes, Random(900, 2));
}

TEST(StructuredStorage, ProposedMemberNamesAreFree)
{
    StorageDir dir;
    CStructuredStorage root(dir.File("names.vek").c_str(), CStructuredStorage::modeCreate);
    EXPECT_EQ(root.ProposeMemberName("Zone"), CString("Zone00"));
    CRawRecord record(Random(5, 1));
    ASSERT_EQ(root.SerializeStream("Zone00", &record), 1);
    ASSERT_EQ(root.SerializeStream("zone01", &record), 1);
    EXPECT_EQ(root.ProposeMemberName("Zone"), CString("Zone02"));
}

}  // namespace structured_storage_test

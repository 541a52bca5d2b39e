#include "kalvix/storage/structured_storage.h"

#include "kalvix/foundation/memory_policy.h"
#include "kalvix/foundation/regular_expression.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/foundation/xstring_array.h"
#include "kalvix/storage/child_list.h"
#include "kalvix/storage/ptstg_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/collections.h"
#include "platform/afx/exceptions.h"

#include <libdeflate.h>
#include <sys/mman.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

IMPLEMENT_DYNAMIC(CZMemFile, CMemFile)
IMPLEMENT_DYNAMIC(CStructuredStorage, CObject)

namespace {

constexpr BYTE kMarker[4] = {'Z', 'L', 'I', 'B'};
constexpr UINT kChunk = 8192;
// The buffer of a record's archive.
constexpr UINT kArchiveBuffer = 4096;
// Streams of up to this many plain bytes are always stored plain.
constexpr ULONGLONG kPlainLimit = 16;
// Records are deflated at the fastest level: higher ones take two to four
// times as long for about one per cent less.
constexpr int kRecordLevel = 1;
// The own error code for a write asked of a storage opened for reading.
constexpr LONG kWriteInReadMode = 1;

struct FreeDeleter
{
    void operator()(BYTE* p) const { std::free(p); }
};

// Streams of more plain bytes than this are compressed only when samples of
// them shrink by at least a quarter: noisy readings shrink by about a tenth,
// which does not pay for the time deflating and inflating them takes.
constexpr ULONGLONG kSampledSize = 256 * 1024;
constexpr uLong kSamplePiece = 16 * 1024;

bool WorthCompressing(const BYTE* data, ULONGLONG size, int level)
{
    if (size <= kSampledSize)
        return true;
    std::vector<BYTE> packed(compressBound(kSamplePiece));
    uLong plainTotal = 0, packedTotal = 0;
    // The start, the middle and the end of the stream.
    for (const ULONGLONG at : {ULONGLONG{0}, (size - kSamplePiece) / 2, size - kSamplePiece}) {
        uLongf packedLength = static_cast<uLongf>(packed.size());
        if (compress2(packed.data(), &packedLength, data + at, kSamplePiece, level) != Z_OK)
            return false;
        plainTotal += kSamplePiece;
        packedTotal += packedLength;
    }
    return packedTotal * 4 <= plainTotal * 3;
}

// Inflates a whole zlib stream into out, which holds exactly plain bytes:
// true only when the stream ends within the input, its check sum right, and
// inflates to exactly that many bytes (fewer or more is damaged data). A
// stream whose packed and plain sizes are both known is inflated at once by
// libdeflate, about one and a half times as fast as zlib's inflate on a
// run's readings; one decompressor per thread is kept, as setting one up for
// every small record costs more than inflating it. Touches nothing but the
// bytes given: streams inflate side by side.
bool InflateWhole(BYTE* out, ULONGLONG plain, const BYTE* in, ULONGLONG inLength)
{
    struct SDecompressor
    {
        libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
        ~SDecompressor() { libdeflate_free_decompressor(decompressor); }
    };
    thread_local SDecompressor held;
    if (held.decompressor == nullptr)
        AfxThrowMemoryException();
    BYTE spare = 0;
    return libdeflate_zlib_decompress(held.decompressor, in, static_cast<std::size_t>(inLength), plain ? out : &spare,
                                      static_cast<std::size_t>(plain), nullptr) == LIBDEFLATE_SUCCESS;
}

// Whether a compressed stream's head may be taken at its word: deflate
// cannot shrink data by more than about 1:1032, so a larger stated length
// marks damaged data; so does one beyond the cap.
bool PlausiblePacked(ULONGLONG plain, ULONGLONG packed)
{
    return plain <= CStructuredStorage::kMaxPlainLength && plain <= packed * 1032 + 64 && packed <= 0xFFFFFFFFULL;
}

ULONGLONG StatedPlainLength(const BYTE* head)
{
    return static_cast<ULONGLONG>(head[4]) | static_cast<ULONGLONG>(head[5]) << 8 |
           static_cast<ULONGLONG>(head[6]) << 16 | static_cast<ULONGLONG>(head[7]) << 24;
}

// The deflated bytes of a compressed stream (after its marker and stated
// length) and the plain length it states: false for a stream stored plain, or
// one whose head is damaged or states a length it cannot hold.
bool FindPackedBytes(CPTStgStream* pStream, const BYTE*& packedBytes, ULONGLONG& packedLength, ULONGLONG& plainLength)
{
    // The head first: plain bytes are read from the stream as they are
    // (large ones may still be in the file), compressed ones in place.
    BYTE head[8];
    const UINT headLength = pStream->Read(head, sizeof head);
    pStream->SeekToBegin();
    if (headLength < sizeof head || std::memcmp(head, kMarker, 4) != 0)
        return false;
    ULONGLONG length = 0;
    const BYTE* stored = pStream->View(&length);
    if (length < 8)
        return false;
    const ULONGLONG plain = StatedPlainLength(stored);
    const ULONGLONG packed = length - 8;
    if (!PlausiblePacked(plain, packed))
        return false;
    packedBytes = stored + 8;
    packedLength = packed;
    plainLength = plain;
    return true;
}

// The head of a compressed stream read from the stream itself (its bytes
// stay in the file): the stream is left just past the head. False, the
// stream back at its start, for one stored plain or with a damaged head.
bool ReadPackedHead(CPTStgStream* pStream, ULONGLONG& packedLength, ULONGLONG& plainLength)
{
    BYTE head[8];
    const ULONGLONG length = pStream->GetLength();
    if (length < sizeof head || pStream->Read(head, sizeof head) < sizeof head || std::memcmp(head, kMarker, 4) != 0 ||
        !PlausiblePacked(StatedPlainLength(head), length - sizeof head)) {
        pStream->SeekToBegin();
        return false;
    }
    packedLength = length - sizeof head;
    plainLength = StatedPlainLength(head);
    return true;
}

// The plain bytes of a compressed stream, inflated as a record reads them:
// a large read (a trace's readings) is inflated straight into its place,
// and the compressed bytes come from the stream a piece at a time, so that
// neither the plain nor the compressed bytes are held whole. Reading only;
// seeking only forwards.
class CInflatingFile : public CFile
{
public:
    CInflatingFile(CPTStgStream* pStream, ULONGLONG packedLength, ULONGLONG plainLength)
        : m_pStream(pStream), m_packedLeft(packedLength), m_plain(plainLength)
    {
        if (inflateInit(&m_z) != Z_OK)
            AfxThrowMemoryException();
    }
    ~CInflatingFile() override { inflateEnd(&m_z); }

    UINT Read(void* lpBuf, UINT nCount) override
    {
        const UINT n = static_cast<UINT>(std::min<ULONGLONG>(nCount, m_plain - std::min(m_plain, m_position)));
        const UINT got = Inflate(static_cast<BYTE*>(lpBuf), n);
        m_position += got;
        return got;
    }
    void Write(const void*, UINT) override { AfxThrowNotSupportedException(); }
    void SetLength(ULONGLONG) override { AfxThrowNotSupportedException(); }
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override
    {
        const ULONGLONG base = nFrom == begin ? 0 : nFrom == current ? m_position : m_plain;
        if (lOff < 0 && static_cast<ULONGLONG>(-lOff) > base)
            AfxThrowFileException(CFileException::badSeek);
        const ULONGLONG target = lOff < 0 ? base - static_cast<ULONGLONG>(-lOff) : base + static_cast<ULONGLONG>(lOff);
        if (target < m_position)
            AfxThrowFileException(CFileException::badSeek);
        BYTE skipped[kChunk];
        while (m_position < target && Read(skipped, static_cast<UINT>(std::min<ULONGLONG>(sizeof skipped,
                                                                                        target - m_position))) > 0) {
        }
        return m_position;
    }
    ULONGLONG GetLength() const override { return m_plain; }
    ULONGLONG GetPosition() const override { return m_position; }
    void Flush() override {}
    void Close() override {}
    void Abort() override {}

    // Inflates what the record left unread: true when the stream held
    // exactly the plain bytes it states and ended whole (its check sum
    // right), as a stream inflated at once must.
    bool Finish()
    {
        BYTE rest[kChunk];
        while (!m_failed && !m_ended)
            if (Inflate(rest, sizeof rest) == 0 && !m_ended)
                m_failed = true;
        return !m_failed && m_z.total_out == m_plain;
    }

private:
    UINT Inflate(BYTE* out, UINT count)
    {
        if (m_failed || m_ended || count == 0)
            return 0;
        m_z.next_out = out;
        m_z.avail_out = count;
        while (m_z.avail_out > 0) {
            if (m_z.avail_in == 0 && !Refill()) {
                m_failed = true;  // the compressed bytes end before the data does
                break;
            }
            const int rc = inflate(&m_z, Z_NO_FLUSH);
            if (rc == Z_STREAM_END) {
                m_ended = true;
                break;
            }
            if (rc != Z_OK && !(rc == Z_BUF_ERROR && m_z.avail_in == 0)) {
                m_failed = true;
                break;
            }
        }
        return count - m_z.avail_out;
    }
    bool Refill()
    {
        if (m_packedLeft == 0)
            return false;
        m_in.resize(kPackedPiece);
        const UINT n = static_cast<UINT>(std::min<ULONGLONG>(m_packedLeft, kPackedPiece));
        const UINT got = m_pStream->Read(m_in.data(), n);
        if (got == 0)
            return false;
        m_packedLeft -= got;
        m_z.next_in = m_in.data();
        m_z.avail_in = got;
        return true;
    }

    static constexpr UINT kPackedPiece = 256 * 1024;
    CPTStgStream* m_pStream;
    ULONGLONG m_packedLeft;
    ULONGLONG m_plain;
    ULONGLONG m_position = 0;
    z_stream m_z{};
    bool m_failed = false;
    bool m_ended = false;
    std::vector<BYTE> m_in;
};

std::unique_ptr<BYTE, FreeDeleter> AllocatePlain(ULONGLONG plain)
{
    std::unique_ptr<BYTE, FreeDeleter> block(static_cast<BYTE*>(std::malloc(plain ? plain : 1)));
    if (!block)
        AfxThrowMemoryException();
    return block;
}

// A memory file taking over the block of plain bytes.
CZMemFile* AdoptPlain(std::unique_ptr<BYTE, FreeDeleter> block, ULONGLONG plain)
{
    auto mem = std::make_unique<CZMemFile>();
    mem->Adopt(block.release(), static_cast<SIZE_T>(plain));
    return mem.release();
}

// Blocks for the streams read side by side to be inflated whole in, each
// the room for one stream's packed and plain bytes, kept for the next stream
// once its record is read. Inflating whole is faster than inflating as the
// record reads, but holds a second copy of the stream while the record
// reads its own. The blocks together hold no more than the plain bytes of
// the streams not yet begun (whose records do not hold their readings yet)
// and an eighth of all: opening a run takes at its peak little more memory
// than its readings take once read. A block beyond that goes back to the
// system as soon as it is free, and a stream that finds no room is inflated
// as its record reads it.
class CWholeInflateBlocks
{
public:
    struct SBlock
    {
        // The mapping, and within it the block on a 2 MB boundary.
        void* mapped = nullptr;
        std::size_t mappedLength = 0;
        BYTE* bytes = nullptr;
        std::size_t room = 0;
        BYTE* Packed() const { return bytes; }
        BYTE* Plain(ULONGLONG packedLength) const { return bytes + packedLength; }
    };

    // For streams of `total` plain bytes in all.
    explicit CWholeInflateBlocks(ULONGLONG total) : m_left(total), m_spare(total / 8) {}
    ~CWholeInflateBlocks()
    {
        for (SBlock* block : m_free)
            Release(block);
    }
    CWholeInflateBlocks(const CWholeInflateBlocks&) = delete;
    CWholeInflateBlocks& operator=(const CWholeInflateBlocks&) = delete;

    // A block for a stream beginning now, of `cost` packed and plain bytes
    // together: null when the blocks would hold more than they may.
    SBlock* Take(ULONGLONG plain, ULONGLONG cost)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_left -= std::min(m_left, plain);
        Trim();
        SBlock* block = nullptr;
        if (!m_free.empty()) {
            block = m_free.back();
            m_free.pop_back();
            if (block->room >= cost)
                return block;
            Release(block);
        }
        // On whole 2 MB pages: a block is faulted in a few pages at a time.
        const std::size_t room = (static_cast<std::size_t>(cost) + kPage - 1) & ~(kPage - 1);
        if (m_held + room > m_left + m_spare)
            return nullptr;
        auto fresh = std::make_unique<SBlock>();
        fresh->mappedLength = room + kPage;
        fresh->mapped = mmap(nullptr, fresh->mappedLength, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (fresh->mapped == MAP_FAILED)
            return nullptr;
        fresh->bytes = reinterpret_cast<BYTE*>((reinterpret_cast<std::uintptr_t>(fresh->mapped) + kPage - 1) & ~(kPage - 1));
        fresh->room = room;
        AdviseHugePages(fresh->bytes, room);
        m_held += room;
        return fresh.release();
    }
    void Give(SBlock* block)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_free.push_back(block);
        Trim();
    }

    // Reads the packed bytes of a compressed stream (the stream just past
    // its head) and inflates them whole into the block: false for damaged
    // data (packed bytes missing, a bad check sum, more or fewer plain bytes
    // than stated).
    static bool Inflate(const SBlock& block, CPTStgStream* pStream, ULONGLONG packedLength, ULONGLONG plain)
    {
        for (ULONGLONG got = 0; got < packedLength;) {
            const UINT n = pStream->Read(block.Packed() + got, static_cast<UINT>(packedLength - got));
            if (n == 0)
                return false;
            got += n;
        }
        return InflateWhole(block.Plain(packedLength), plain, block.Packed(), packedLength);
    }

private:
    // Free blocks beyond what the blocks may hold go back to the system.
    void Trim()
    {
        while (m_held > m_left + m_spare && !m_free.empty()) {
            Release(m_free.back());
            m_free.pop_back();
        }
    }
    void Release(SBlock* block)
    {
        munmap(block->mapped, block->mappedLength);
        m_held -= block->room;
        delete block;
    }

    static constexpr std::size_t kPage = std::size_t{2} << 20;
    std::mutex m_mutex;
    // The plain bytes of the streams not yet begun.
    ULONGLONG m_left;
    // What the blocks may hold beyond that.
    const ULONGLONG m_spare;
    ULONGLONG m_held = 0;
    std::vector<SBlock*> m_free;
};

} // namespace

CStructuredStorage::CStructuredStorage(const char* path, int nMode)
    : m_strName(path), m_nMode(nMode), m_bRoot(TRUE), m_bCompressed(TRUE)
{
    m_lastError.SetFacility(kFacilityStructuredStorage);
    switch (nMode) {
    case modeRead:
        m_pHandle = new CPTStgStorage(4, path, PTSTG_READ);
        break;
    case modeCreate:
        m_pHandle = new CPTStgStorage(3, path, PTSTG_CREATE);
        break;
    case modeReadWrite:
        m_pHandle = new CPTStgStorage(4, path, PTSTG_READWRITE);
        break;
    default:
        throw new CPTStgException(0, CString("CStructuredStorage: Invalid mode supplied"));
    }
}

CStructuredStorage::CStructuredStorage(const char* name, CStructuredStorage* pParent)
    : m_strName(name), m_pParent(pParent), m_bRoot(FALSE)
{
    m_lastError.SetFacility(kFacilityStructuredStorage);
    if (!pParent)
        AfxThrowInvalidArgException();
    m_nMode = pParent->m_nMode;
    m_bCompressed = pParent->m_bCompressed;
    if (CPTStgStorage* parentHandle = pParent->m_pHandle) {
        if (m_nMode == modeRead)
            m_pHandle = parentHandle->OpenStorage(name, PTSTG_READ);
        else if (m_nMode == modeCreate || m_nMode == modeReadWrite)
            m_pHandle = parentHandle->OpenStorage(name, PTSTG_CREATE_MISSING | PTSTG_READWRITE);
    }
    pParent->AddChild(this);
}

CStructuredStorage::~CStructuredStorage()
{
    delete m_pHandle;
    m_pHandle = nullptr;
    if (m_pParent)
        m_pParent->RemoveChild(this);
    // Children still registered lose their parent; they are deleted last first.
    while (auto* child = static_cast<CStructuredStorage*>(child_list::PopNewest(m_pChildren))) {
        child->m_pParent = nullptr;
        delete child;
    }
    delete m_pChildren;
}

void CStructuredStorage::AddChild(CStructuredStorage* pChild) { child_list::Add(m_pChildren, pChild); }

void CStructuredStorage::RemoveChild(CStructuredStorage* pChild) { child_list::Remove(m_pChildren, pChild); }

void CStructuredStorage::StoreException(CException* e)
{
    m_lastError.SetCode(GetExceptionCode(e));
    e->Delete();
}

CStructuredStorage* CStructuredStorage::FromArchive(const CArchive& ar)
{
    return reinterpret_cast<CStructuredStorage*>(ar.m_pDocument);
}

CString CStructuredStorage::GetRootName() const
{
    const CStructuredStorage* s = this;
    while (s->m_pParent)
        s = s->m_pParent;
    return s->m_strName;
}

namespace {
thread_local CStructuredStorage::CUnreadScope* t_unreadScope = nullptr;
} // namespace

CStructuredStorage::CUnreadScope::CUnreadScope() : m_pOuter(t_unreadScope)
{
    t_unreadScope = this;
}

CStructuredStorage::CUnreadScope::~CUnreadScope()
{
    t_unreadScope = m_pOuter;
}

void CStructuredStorage::NoteUnread(const char* element) const
{
    if (t_unreadScope == nullptr || element == nullptr)
        return;
    const std::string part = std::string(static_cast<const char*>(GetPath())) + element;
    std::vector<std::string>& parts = t_unreadScope->m_parts;
    if (std::find(parts.begin(), parts.end(), part) == parts.end())
        parts.push_back(part);
}

CString CStructuredStorage::GetPath() const
{
    if (m_bRoot || !m_pParent)
        return CString("\\");
    CString path = m_pParent->GetPath();
    path += m_strName;
    path += "\\";
    return path;
}

// ---------------------------------------------------------------------------
// Compressed streams

void CZMemFile::Adopt(BYTE* block, SIZE_T size)
{
    Close();
    m_lpBuffer = block;
    m_nBufferSize = m_nFileSize = size;
    m_nPosition = 0;
    m_bAutoDelete = TRUE;
}

void CZMemFile::GrowFile(SIZE_T dwNewLen)
{
    // Doubling keeps appending linear; the fixed steps of CMemFile would
    // move the whole block again every few kilobytes.
    if (dwNewLen > m_nBufferSize && m_nGrowBytes != 0)
        dwNewLen = std::max<SIZE_T>(dwNewLen, 2 * m_nBufferSize);
    CMemFile::GrowFile(dwNewLen);
}

CZMemFile* CStructuredStorage::OpenPlainSource(CPTStgStream* pStream)
{
    const BYTE* packed = nullptr;
    ULONGLONG packedLength = 0;
    ULONGLONG plainLength = 0;
    if (!FindPackedBytes(pStream, packed, packedLength, plainLength))
        return nullptr;
    std::unique_ptr<BYTE, FreeDeleter> block = AllocatePlain(plainLength);
    if (!InflateWhole(block.get(), plainLength, packed, packedLength))
        return nullptr;
    return AdoptPlain(std::move(block), plainLength);
}

void CStructuredStorage::WritePlainBytes(CPTStgStream* pStream, const BYTE* data, ULONGLONG size, int level) const
{
    StgBytes stored;
    bool compressed = false;
    if (m_bCompressed && size > kPlainLimit && size <= 0xFFFFFFFFULL && WorthCompressing(data, size, level)) {
        uLongf packedLength = compressBound(static_cast<uLong>(size));
        stored.resize(8 + packedLength);
        if (compress2(stored.data() + 8, &packedLength, data, static_cast<uLong>(size), level) == Z_OK &&
            packedLength < size) {
            std::memcpy(stored.data(), kMarker, 4);
            for (int i = 0; i < 4; ++i)
                stored[4 + static_cast<std::size_t>(i)] = static_cast<BYTE>(size >> (8 * i));
            stored.resize(8 + packedLength);
            compressed = true;
        }
    }
    if (!compressed)
        stored.assign(data, data + size);
    // The stream takes the bytes over as they are.
    pStream->Assign(std::move(stored));
}

// ---------------------------------------------------------------------------
// Operations

std::vector<char> CStructuredStorage::ReadStreamsSideBySide(const std::vector<std::string>& streamNames,
                                                            const std::vector<CObject*>& records)
{
    const std::size_t count = std::min(streamNames.size(), records.size());
    std::vector<char> read(count, 0);
    std::vector<std::unique_ptr<CPTStgStream>> streams(count);
    if (m_nMode == modeRead && m_pHandle && CWorkerPool::Shared().GetThreadsFor(count) >= 2) {
        m_lastError.Clear();
        // The streams are opened and their heads read here, one after the
        // other; each record is then read on the calculation threads from
        // its own stream, touching nothing else of the document: a
        // compressed stream inflated whole into a block where one is free,
        // else as it is read, a plain one read from the file straight into
        // the record.
        struct SPacked
        {
            ULONGLONG length = 0;
            ULONGLONG plain = 0;
            bool compressed = false;
        };
        std::vector<SPacked> packed(count);
        for (std::size_t i = 0; i < count; ++i) {
            if (!records[i])
                continue;
            try {
                streams[i].reset(m_pHandle->OpenStream(streamNames[i].c_str(), TRUE));
                packed[i].compressed = ReadPackedHead(streams[i].get(), packed[i].length, packed[i].plain);
            } catch (CException* e) {
                e->Delete();
                streams[i].reset();
            }
        }
        // Anything but a record or stream that does not read goes on to the
        // caller as it would from SerializeStream.
        std::vector<CException*> thrown(count, nullptr);
        // Text a record could not hold is told to the reading thread's
        // scope: each stream's is kept here and handed on below.
        struct SLostText
        {
            ULONGLONG count = 0;
            std::string first;
        };
        std::vector<SLostText> lost(count);
        ULONGLONG total = 0;
        for (const SPacked& stream : packed)
            total += stream.compressed ? stream.plain : 0;
        CWholeInflateBlocks blocks(total);
        CWorkerPool::Shared().ForEach(count, [&](std::size_t i) {
            if (!streams[i])
                return;
            CArchive::CLostTextScope lostText;
            // The block goes back for the next stream however the record ends.
            struct SHeld
            {
                CWholeInflateBlocks& blocks;
                CWholeInflateBlocks::SBlock* block;
                ~SHeld()
                {
                    if (block)
                        blocks.Give(block);
                }
            } held{blocks, nullptr};
            try {
                std::unique_ptr<CInflatingFile> inflating;
                CMemFile whole;
                CFile* file = streams[i].get();
                if (packed[i].compressed &&
                    (held.block = blocks.Take(packed[i].plain, packed[i].length + packed[i].plain)) != nullptr) {
                    // Damaged data is read again, and noted, one stream at a
                    // time below.
                    if (!CWholeInflateBlocks::Inflate(*held.block, streams[i].get(), packed[i].length, packed[i].plain))
                        return;
                    whole.Attach(held.block->Plain(packed[i].length), static_cast<UINT>(packed[i].plain));
                    file = &whole;
                } else if (packed[i].compressed) {
                    inflating = std::make_unique<CInflatingFile>(streams[i].get(), packed[i].length, packed[i].plain);
                    file = inflating.get();
                }
                const auto bufferSize = static_cast<int>(std::clamp<ULONGLONG>(file->GetLength(), 128, kArchiveBuffer));
                CArchive ar(file, CArchive::load, bufferSize);
                ar.m_pDocument = reinterpret_cast<CDocument*>(this);
                try {
                    records[i]->Serialize(ar);
                    ar.Abort();
                } catch (CException* e) {
                    ar.Abort();
                    if (!e->IsKindOf(RUNTIME_CLASS(CNotSupportedException)) &&
                        !e->IsKindOf(RUNTIME_CLASS(CArchiveException)))
                        throw;
                    e->Delete();
                    return;
                }
                read[i] = !inflating || inflating->Finish() ? 1 : 0;
                if (read[i])
                    lost[i] = {lostText.GetCount(), lostText.GetFirstText()};
                // Handed on below, in the streams' order, whichever thread
                // read it.
                lostText.Clear();
            } catch (CFileException* e) {
                e->Delete();
            } catch (CException* e) {
                thrown[i] = e;
            }
        });
        for (const SLostText& text : lost)
            if (text.count > 0) {
                // A scope of this thread's own hands it on to the one
                // around the reading as it closes.
                CArchive::CLostTextScope relay;
                relay.Add(text.count, text.first);
            }
        CException* first = nullptr;
        for (CException* e : thrown)
            if (e != nullptr) {
                if (first == nullptr)
                    first = e;
                else
                    e->Delete();
            }
        if (first != nullptr)
            throw first;
    }
    // Each stream read whole lets go of its bytes where that is asked; every
    // other one (missing, damaged, or one thread only) is read as
    // SerializeStream reads it, which also notes what did not read.
    for (std::size_t i = 0; i < count; ++i) {
        if (read[i]) {
            if (m_bDropAfterRead)
                streams[i]->DropContent();
            continue;
        }
        streams[i].reset();
        read[i] = records[i] && SerializeStream(streamNames[i].c_str(), records[i]) ? 1 : 0;
    }
    return read;
}

int CStructuredStorage::SerializeStream(const char* streamName, CObject* pRecord)
{
    m_lastError.Clear();
    if (!m_pHandle || !pRecord) {
        m_lastError.SetCode(m_pHandle ? STG_E_INVALIDPOINTER : STG_E_INVALIDHANDLE);
        return 0;
    }
    m_strStreamName = streamName;
    std::unique_ptr<CPTStgStream> stream;
    try {
        if (m_nMode == modeRead)
            stream.reset(m_pHandle->OpenStream(streamName, TRUE));
        else if (m_nMode == modeCreate)
            stream.reset(m_pHandle->CreateStream(streamName, TRUE));
        else
            stream.reset(m_pHandle->OpenOrCreateStream(streamName, PTSTG_CREATE_MISSING));
    } catch (CException* e) {
        StoreException(e);
        // A stream that is there but cannot be opened is a damaged part.
        const long code = m_lastError.GetCode();
        if (m_nMode == modeRead && code != static_cast<long>(STG_E_FILENOTFOUND)
            && code != static_cast<long>(STG_E_PATHNOTFOUND))
            NoteUnread(streamName);
        m_strStreamName.Empty();
        return 0;
    }

    std::unique_ptr<CZMemFile> mem;
    int result = 1;
    try {
        CFile* file = stream.get();
        if (m_nMode == modeRead) {
            mem.reset(OpenPlainSource(stream.get()));
            if (mem)
                file = mem.get();
        } else {
            mem = std::make_unique<CZMemFile>();
            file = mem.get();
        }
        {
            // A record read from a small stream needs no larger buffer than
            // the stream (a buffer of a page or more is also the slow path of
            // the allocator).
            UINT bufferSize = kArchiveBuffer;
            if (m_nMode == modeRead)
                bufferSize = static_cast<UINT>(std::clamp<ULONGLONG>(file->GetLength(), 128, kArchiveBuffer));
            CArchive ar(file, m_nMode == modeRead ? CArchive::load : CArchive::store, static_cast<int>(bufferSize));
            ar.m_pDocument = reinterpret_cast<CDocument*>(this);
            try {
                pRecord->Serialize(ar);
                ar.Close();
            } catch (CException* e) {
                ar.Abort();
                if (e->IsKindOf(RUNTIME_CLASS(CNotSupportedException)) ||
                    e->IsKindOf(RUNTIME_CLASS(CArchiveException))) {
                    e->Delete();
                    result = 0;
                } else {
                    throw;
                }
            }
        }
        if (result && m_nMode == modeRead && m_bDropAfterRead) {
            // The record holds what it needs; the inflated copy goes first.
            mem.reset();
            stream->DropContent();
        }
        if (result && m_nMode != modeRead) {
            const ULONGLONG size = mem->GetLength();
            std::unique_ptr<BYTE, FreeDeleter> bytes(mem->Detach());
            WritePlainBytes(stream.get(), bytes.get(), size, kRecordLevel);
        }
    } catch (CFileException* e) {
        // The stream itself failed (reading a damaged file, writing).
        StoreException(e);
        result = 0;
    } catch (...) {
        m_strStreamName.Empty();
        throw;
    }
    // A record that does not read whole from its stream.
    if (!result && m_nMode == modeRead)
        NoteUnread(streamName);
    m_strStreamName.Empty();
    return result;
}

int CStructuredStorage::SerializeChildObject(const char* childName, CObject* pRecord, const char* streamName)
{
    m_lastError.Clear();
    std::unique_ptr<CStructuredStorage> child;
    try {
        child = std::make_unique<CStructuredStorage>(childName, this);
    } catch (CException* e) {
        StoreException(e);
        return 0;
    }
    const int result = child->SerializeStream(streamName ? streamName : "ClassData", pRecord);
    if (!result)
        m_lastError.SetCode(child->GetLastError());
    return result;
}

int CStructuredStorage::ReadStreamToFile(const char* streamName, CFile* pTarget, DWORD nMaxBytes)
{
    m_lastError.Clear();
    if (!m_pHandle || !pTarget || m_nMode < modeRead || m_nMode > modeReadWrite)
        return 0;
    m_strStreamName = streamName;
    int result = 1;
    try {
        std::unique_ptr<CPTStgStream> stream(m_pHandle->OpenStream(streamName, m_nMode == modeRead));
        std::unique_ptr<CZMemFile> mem(OpenPlainSource(stream.get()));
        CFile* source = mem ? static_cast<CFile*>(mem.get()) : stream.get();
        std::vector<BYTE> buffer(kChunk);
        DWORD remaining = nMaxBytes;
        for (;;) {
            const UINT want = remaining < kChunk ? remaining : kChunk;
            const UINT got = want ? source->Read(buffer.data(), want) : 0;
            if (got)
                pTarget->Write(buffer.data(), got);
            if (nMaxBytes != 0xFFFFFFFF)
                remaining -= got;
            if (got < kChunk)
                break;
        }
    } catch (CException* e) {
        StoreException(e);
        result = 0;
    }
    m_strStreamName.Empty();
    return result;
}

int CStructuredStorage::WriteStreamFromFile(const char* streamName, CFile* pSource, DWORD nMaxBytes)
{
    m_lastError.Clear();
    if (m_nMode == modeRead) {
        m_lastError.SetCode(kWriteInReadMode);
        return 0;
    }
    if (!m_pHandle || !pSource) {
        m_lastError.SetCode(m_pHandle ? STG_E_INVALIDPOINTER : STG_E_INVALIDHANDLE);
        return 0;
    }
    m_strStreamName = streamName;
    int result = 1;
    try {
        // Everything is read before the stream is touched: a source that fails
        // midway leaves the stream as it was.
        CZMemFile mem;
        std::vector<BYTE> buffer(kChunk);
        DWORD remaining = nMaxBytes;
        for (;;) {
            const UINT want = remaining < kChunk ? remaining : kChunk;
            const UINT got = want ? pSource->Read(buffer.data(), want) : 0;
            if (got)
                mem.Write(buffer.data(), got);
            if (nMaxBytes != 0xFFFFFFFF)
                remaining -= got;
            if (got < kChunk)
                break;
        }
        std::unique_ptr<CPTStgStream> stream(m_nMode == modeCreate
                                                 ? m_pHandle->CreateStream(streamName, TRUE)
                                                 : m_pHandle->OpenOrCreateStream(streamName, PTSTG_CREATE_MISSING));
        const ULONGLONG size = mem.GetLength();
        std::unique_ptr<BYTE, FreeDeleter> bytes(mem.Detach());
        WritePlainBytes(stream.get(), bytes.get(), size, Z_DEFAULT_COMPRESSION);
    } catch (CException* e) {
        StoreException(e);
        result = 0;
    }
    m_strStreamName.Empty();
    return result;
}

int CStructuredStorage::CreatePath(const char* path)
{
    m_lastError.Clear();
    if (!path || !*path)
        return 1;
    if (m_nMode == modeRead) {
        m_lastError.SetCode(kWriteInReadMode);
        return 0;
    }
    if (!m_pHandle) {
        m_lastError.SetCode(STG_E_INVALIDHANDLE);
        return 0;
    }
    try {
        const std::string full(path);
        for (std::size_t at = full.find('\\'); ; at = full.find('\\', at + 1)) {
            const std::string prefix = at == std::string::npos ? full : full.substr(0, at);
            delete m_pHandle->OpenStorage(prefix.c_str(), PTSTG_CREATE_MISSING | PTSTG_READWRITE);
            if (at == std::string::npos)
                break;
        }
    } catch (CException* e) {
        StoreException(e);
        return 0;
    }
    return 1;
}

std::unique_ptr<CXStringArray> CStructuredStorage::ListElements(const char* pattern, const char* subPath)
{
    m_lastError.Clear();
    if (!m_pHandle)
        return nullptr;
    std::unique_ptr<CPTStgStorage> sub;
    std::unique_ptr<CRegularExpression> matcher;
    auto list = std::make_unique<CXStringArray>();
    SStgEnumState state;
    bool walking = false;
    try {
        CPTStgStorage* where = m_pHandle;
        if (subPath && *subPath) {
            sub.reset(m_pHandle->OpenStorage(subPath, TRUE));
            where = sub.get();
        }
        if (pattern) {
            matcher = std::make_unique<CRegularExpression>();
            if (!matcher->Compile(pattern))
                matcher.reset();
        }
        walking = where->EnumStart(1, state) != FALSE;
        if (!walking)
            where->EnumEnd(state);
        while (walking) {
            const CString name = state.pInfo->GetName();
            if (!matcher || matcher->Find(name) >= 0) {
                CString entry;
                entry.Format(state.pInfo->GetType() == 1 ? "d,%s" : "f,%s", static_cast<const char*>(name));
                list->Add(entry);
            }
            if (!where->EnumNext(state)) {
                where->EnumEnd(state);
                walking = false;
            }
        }
    } catch (CException* e) {
        if (walking && sub)
            sub->EnumEnd(state);
        else if (walking)
            m_pHandle->EnumEnd(state);
        StoreException(e);
        return nullptr;
    }
    return list;
}

CString CStructuredStorage::ProposeMemberName(const char* prefix)
{
    CString name;
    for (int n = 0; n < 100000; ++n) {
        name.Format("%s%02d", prefix ? prefix : "", n);
        if (!m_pHandle)
            return name;
        SStgEnumState state;
        BOOL found = FALSE;
        try {
            found = m_pHandle->FindElement(1, name, state);
        } catch (CException* e) {
            e->Delete();
            return name;
        }
        if (!found)
            return name;
        m_pHandle->EnumEnd(state);
    }
    return name;
}

int CStructuredStorage::Close()
{
    m_lastError.Clear();
    int result = 1;
    if (m_pHandle && m_bRoot && m_nMode != modeRead) {
        try {
            m_pHandle->Commit();
        } catch (CException* e) {
            StoreException(e);
            result = 0;
        }
    }
    delete m_pHandle;
    m_pHandle = nullptr;
    return result;
}

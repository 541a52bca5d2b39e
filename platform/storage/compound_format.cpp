// Reading and writing the compound-file format with libgsf.
#include "platform/storage/compound_tree.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input-impl.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-impl.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <new>
#include <unordered_map>
#include <type_traits>
#include <unordered_set>

#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

const std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// Deepest nesting accepted when reading; real documents stay far below it.
constexpr int kMaxDepth = 64;

// libgsf gives every storage it reads its time in the local zone, and GLib
// looks the zone up anew on each call while TZ is unset (a link read and two
// file checks per storage, a good part of opening a small document). Naming
// the default zone file, which is what the C library and Qt read when TZ is
// unset, makes GLib keep it; the times read are the same in any zone. Done
// while the program starts, before any thread could read the environment.
const bool g_defaultZoneNamed = setenv("TZ", ":/etc/localtime", 0) == 0;

void InitGsf()
{
    (void)g_defaultZoneNamed;
    static std::once_flag once;
    std::call_once(once, [] {
        gsf_init();
        // A damaged file is reported to the caller as a status; libgsf's own
        // complaints about it would only clutter the terminal.
        for (const char* domain : {"libgsf:msole", "libgsf", static_cast<const char*>(nullptr)})
            g_log_set_handler(domain, GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_MESSAGE),
                              [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    });
}

constexpr std::int64_t kUnixEpochAsFileTime = 116444736000000000LL;

std::uint64_t ToFileTime(GDateTime* time)
{
    if (!time)
        return 0;
    const std::int64_t ticks = g_date_time_to_unix(time) * 10000000LL + g_date_time_get_microsecond(time) * 10LL +
                               kUnixEpochAsFileTime;
    return ticks > 0 ? static_cast<std::uint64_t>(ticks) : 0;
}

// Null for 0 (no time) and for times GLib cannot hold.
GDateTime* FromFileTime(std::uint64_t fileTime)
{
    if (fileTime == 0 || fileTime > static_cast<std::uint64_t>(INT64_MAX))
        return nullptr;
    const std::int64_t sinceEpoch = static_cast<std::int64_t>(fileTime) - kUnixEpochAsFileTime;
    const std::int64_t seconds = sinceEpoch >= 0 ? sinceEpoch / 10000000LL : -((-sinceEpoch + 9999999LL) / 10000000LL);
    const std::int64_t micros = (sinceEpoch - seconds * 10000000LL) / 10;
    GDateTime* whole = g_date_time_new_from_unix_utc(seconds);
    if (!whole)
        return nullptr;
    GDateTime* exact = g_date_time_add(whole, micros);
    g_date_time_unref(whole);
    return exact;
}

// The bytes of a file being parsed. libgsf reads the allocation table and
// the directory sector by sector, again for every element it opens, and the
// layout reads them once more: each of those reads is served from blocks of
// the file read once and kept for the parse, instead of costing a seek and
// a read of the system. Reads of a block or more into the reader's own
// buffer go straight from the file and are not kept.
class FileCache
{
public:
    FileCache(int fd, std::uint64_t size) : m_fd(fd), m_size(size) {}
    FileCache(const FileCache&) = delete;
    FileCache& operator=(const FileCache&) = delete;

    std::uint64_t Size() const { return m_size; }

    // count bytes at offset into out; false when the file does not hold them.
    bool Read(std::uint64_t offset, std::size_t count, std::uint8_t* out)
    {
        if (offset > m_size || count > m_size - offset)
            return false;
        if (count >= kBlock)
            return StgPreadAll(m_fd, out, count, offset);
        while (count > 0) {
            const std::uint64_t index = offset / kBlock;
            const std::uint8_t* block = Block(index);
            if (!block)
                return false;
            const std::size_t into = static_cast<std::size_t>(offset - index * kBlock);
            const std::size_t n = std::min<std::size_t>(count, kBlock - into);
            std::memcpy(out, block + into, n);
            out += n;
            offset += n;
            count -= n;
        }
        return true;
    }

    // count bytes at offset, in place when they lie in one block, else
    // copied into scratch; null when the file does not hold them.
    const std::uint8_t* View(std::uint64_t offset, std::size_t count, std::vector<std::uint8_t>& scratch)
    {
        if (offset > m_size || count > m_size - offset)
            return nullptr;
        const std::uint64_t index = offset / kBlock;
        if (count > 0 && (offset + count - 1) / kBlock == index) {
            const std::uint8_t* block = Block(index);
            return block ? block + (offset - index * kBlock) : nullptr;
        }
        scratch.resize(std::max<std::size_t>(count, 1));
        return Read(offset, count, scratch.data()) ? scratch.data() : nullptr;
    }

    // A scratch buffer for one reader, kept as long as the cache.
    std::vector<std::uint8_t>* NewScratch()
    {
        m_scratch.emplace_back();
        return &m_scratch.back();
    }

private:
    static constexpr std::size_t kBlock = 64 * 1024;

    const std::uint8_t* Block(std::uint64_t index)
    {
        auto& block = m_blocks[index];
        if (!block.empty())
            return block.data();
        const std::uint64_t at = index * kBlock;
        const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, m_size - at));
        block.resize(length);
        if (!StgPreadAll(m_fd, block.data(), length, at)) {
            block.clear();
            return nullptr;
        }
        return block.data();
    }

    int m_fd;
    std::uint64_t m_size;
    // Filled by the read right after they are sized: not cleared first.
    std::unordered_map<std::uint64_t, StgBytes> m_blocks;
    std::deque<std::vector<std::uint8_t>> m_scratch;
};

// A libgsf input over a FileCache. libgsf keeps the position; a pointer
// handed out stays valid until the same input reads again.
struct CachedInput
{
    GsfInput base;
    FileCache* cache;
    std::vector<std::uint8_t>* scratch;
};

struct CachedInputClass
{
    GsfInputClass base;
};

GsfInput* CachedInputNew(FileCache* cache, const char* name);

const guint8* CachedInputRead(GsfInput* input, size_t count, guint8* buffer)
{
    auto* self = reinterpret_cast<CachedInput*>(input);
    const auto at = static_cast<std::uint64_t>(input->cur_offset);
    try {
        if (buffer)
            return self->cache->Read(at, count, buffer) ? buffer : nullptr;
        return self->cache->View(at, count, *self->scratch);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Nothing to move: every read says where it starts.
gboolean CachedInputSeek(GsfInput*, gsf_off_t, GSeekType)
{
    return FALSE;
}

GsfInput* CachedInputDup(GsfInput* input, GError**)
{
    return CachedInputNew(reinterpret_cast<CachedInput*>(input)->cache, nullptr);
}

void CachedInputClassInit(gpointer klass, gpointer)
{
    auto* inputClass = static_cast<GsfInputClass*>(klass);
    inputClass->Read = CachedInputRead;
    inputClass->Seek = CachedInputSeek;
    inputClass->Dup = CachedInputDup;
}

// A GObject class of our own below a libgsf one.
GType RegisterClass(GType parent, const char* name, std::size_t classSize, GClassInitFunc init,
                    std::size_t instanceSize)
{
    GTypeInfo info = {};
    info.class_size = static_cast<guint16>(classSize);
    info.class_init = init;
    info.instance_size = static_cast<guint16>(instanceSize);
    return g_type_register_static(parent, name, &info, GTypeFlags(0));
}

GType CachedInputType()
{
    static const GType type = RegisterClass(GSF_INPUT_TYPE, "KalvixStgCachedInput", sizeof(CachedInputClass),
                                            CachedInputClassInit, sizeof(CachedInput));
    return type;
}

GsfInput* CachedInputNew(FileCache* cache, const char* name)
{
    std::vector<std::uint8_t>* scratch = nullptr;
    try {
        scratch = cache->NewScratch();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    auto* input = static_cast<CachedInput*>(g_object_new(CachedInputType(), nullptr));
    input->cache = cache;
    input->scratch = scratch;
    gsf_input_set_size(GSF_INPUT(input), static_cast<gsf_off_t>(cache->Size()));
    if (name)
        gsf_input_set_name(GSF_INPUT(input), name);
    return GSF_INPUT(input);
}

// Where the streams of a file lie, from its own tables, to leave large
// streams in the file until they are read and to read small ones from the
// mini stream without a libgsf stream object each. Anything that does not
// add up leaves a stream to be read the usual way (and judged by libgsf).
struct FileLayout
{
    std::vector<StgDirEntry> entries;
    // Each storage entry's children, sorted by stored name.
    std::vector<std::vector<std::uint32_t>> children;
    std::vector<std::uint32_t> fat;
    std::size_t sectorSize = 0;
    std::uint64_t miniCutoff = 0;
    std::uint64_t fileSize = 0;
    std::shared_ptr<StgFileSource> source;
    // The mini stream: its table, where its bytes lie in the file, its
    // sector size (0 when small streams are left to libgsf).
    std::vector<std::uint32_t> miniFat;
    std::vector<StgExtent> miniExtents;
    std::uint64_t miniSize = 0;
    std::size_t miniSectorSize = 0;
    // The file's bytes while it is parsed.
    FileCache* cache = nullptr;
};

bool ReadFileLayout(FileCache& cache, FileLayout* layout);
void ReadMiniLayout(const std::uint8_t* header, FileLayout* layout);
// The extents of a large stream's sectors; false when its chain is not
// sound or leaves the file.
bool StreamExtents(const FileLayout& layout, const StgDirEntry& entry, std::vector<StgExtent>* extents);
// The bytes of a small stream, read from the mini stream; false when its
// chain is not sound or anything about it is unusual.
bool ReadMiniStream(const FileLayout& layout, const StgDirEntry& entry, StgBytes* data);
// The entry of a storage's child by name, or kStgNoEntry (also for a name
// two children share).
std::uint32_t FindEntry(const FileLayout& layout, std::uint32_t parent, const char* utf8Name)
{
    if (parent >= layout.children.size())
        return kStgNoEntry;
    const std::u16string name = StgUtf8ToUtf16(utf8Name);
    const auto& children = layout.children[parent];
    const auto [first, last] = std::equal_range(
        children.begin(), children.end(), name, [&layout](const auto& a, const auto& b) {
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::u16string>)
                return a < layout.entries[b].name;
            else
                return layout.entries[a].name < b;
        });
    // Two of one name: leave it to the usual reading.
    return last - first == 1 ? *first : kStgNoEntry;
}

// Streams from this size on (those the format keeps in ordinary sectors)
// are left in the file when they can be.
constexpr std::uint64_t kLazyStreamSize = 4096;

struct Budget
{
    // Stream bytes still acceptable: every stream's sectors lie inside the
    // file, so a sound file never holds more stream bytes than its own size.
    std::uint64_t remaining;
    // Stream bytes are read into the tree's own buffers (a file) instead of
    // handed out by the input (memory).
    bool readInto;
    // The file's layout when large streams stay in the file.
    const FileLayout* layout = nullptr;
};

StgStatus ReadChildren(GsfInfile* in, StgNode& node, int depth, Budget& budget, std::uint32_t entry = kStgNoEntry)
{
    if (depth > kMaxDepth)
        return STG_E_DOCFILECORRUPT;
    const int count = gsf_infile_num_children(in);
    // Two elements of one name could not be told apart: the file is damaged.
    // (Names of ASCII alone, the usual ones, by a key of ASCII; others
    // never equal them.)
    std::unordered_set<std::string> asciiKeys;
    std::unordered_set<std::u32string> keys;
    for (int i = 0; i < count; ++i) {
        const char* name = gsf_infile_name_by_index(in, i);
        if (!name)
            return STG_E_DOCFILECORRUPT;
        auto sub = std::make_shared<StgNode>();
        sub->name = name;
        sub->parent = &node;
        if (std::all_of(sub->name.begin(), sub->name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            std::string key = sub->name;
            for (char& c : key)
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 0x20);
            if (!asciiKeys.insert(std::move(key)).second)
                return STG_E_DOCFILECORRUPT;
        } else {
            std::u32string key = StgNameKey(sub->name);
            const bool plain = std::all_of(key.begin(), key.end(), [](char32_t c) { return c < 0x80; });
            if (plain ? !asciiKeys.insert(std::string(key.begin(), key.end())).second
                      : !keys.insert(std::move(key)).second)
                return STG_E_DOCFILECORRUPT;
        }
        const std::uint32_t subEntry = budget.layout ? FindEntry(*budget.layout, entry, name) : kStgNoEntry;
        // A large stream that the file's own tables locate is left in the
        // file without opening it through libgsf (whose walk of its chain
        // would only repeat the one made here).
        if (subEntry != kStgNoEntry) {
            const StgDirEntry& stored = budget.layout->entries[subEntry];
            if (stored.type == 2 && stored.size >= kLazyStreamSize && stored.size <= 0xFFFFFFFFULL &&
                stored.size <= budget.remaining && StreamExtents(*budget.layout, stored, &sub->extents)) {
                sub->type = STGTY_STREAM;
                budget.remaining -= stored.size;
                sub->source = budget.layout->source;
                sub->pendingSize = stored.size;
                node.children.push_back(std::move(sub));
                continue;
            }
            sub->extents.clear();
            // A small stream is read from the mini stream the same way.
            if (stored.type == 2 && stored.size > 0 && stored.size <= budget.remaining &&
                ReadMiniStream(*budget.layout, stored, &sub->data)) {
                sub->type = STGTY_STREAM;
                budget.remaining -= stored.size;
                node.children.push_back(std::move(sub));
                continue;
            }
        }
        GsfInput* child = gsf_infile_child_by_index(in, i);
        if (!child)
            return STG_E_DOCFILECORRUPT;
        StgStatus status = STG_S_OK;
        if (GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0) {
            sub->type = STGTY_STORAGE;
            if (GSF_IS_INFILE_MSOLE(child))
                gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(child), sub->clsid);
            sub->modified = ToFileTime(gsf_input_get_modtime(child));
            status = ReadChildren(GSF_INFILE(child), *sub, depth + 1, budget, subEntry);
        } else {
            sub->type = STGTY_STREAM;
            const gsf_off_t size = gsf_input_size(child);
            if (size < 0 || static_cast<std::uint64_t>(size) > budget.remaining) {
                status = STG_E_DOCFILECORRUPT;
            } else {
                budget.remaining -= static_cast<std::uint64_t>(size);
                // Read in one piece. From memory, libgsf hands out the bytes
                // of a stream whose sectors follow each other in place, so
                // that they are copied once, into the tree; from a file they
                // are read straight into the tree, into a buffer that is not
                // cleared first.
                if (size > 0 && budget.readInto) {
                    sub->data.resize(static_cast<std::size_t>(size));
                    if (!gsf_input_read(child, static_cast<size_t>(size), sub->data.data()))
                        status = STG_E_READFAULT;
                } else if (size > 0) {
                    const guint8* bytes = gsf_input_read(child, static_cast<size_t>(size), nullptr);
                    if (!bytes)
                        status = STG_E_READFAULT;
                    else
                        sub->data.assign(bytes, bytes + size);
                }
            }
        }
        g_object_unref(child);
        if (status != STG_S_OK)
            return status;
        node.children.push_back(std::move(sub));
    }
    return STG_S_OK;
}

StgStatus ParseInput(GsfInput* input, std::uint64_t size, bool readInto, std::shared_ptr<StgNode>* root,
                     const FileLayout* layout = nullptr)
{
    GError* error = nullptr;
    GsfInfile* infile = gsf_infile_msole_new(input, &error);
    if (error)
        g_error_free(error);
    StgStatus status = STG_E_DOCFILECORRUPT;
    if (infile) {
        try {
            auto tree = std::make_shared<StgNode>();
            tree->type = STGTY_STORAGE;
            tree->name = "Root Entry";
            gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(infile), tree->clsid);
            Budget budget{size, readInto, layout};
            status = ReadChildren(infile, *tree, 0, budget, layout ? 0 : kStgNoEntry);
            if (status == STG_S_OK)
                *root = std::move(tree);
        } catch (const std::bad_alloc&) {
            status = STG_E_INSUFFICIENTMEMORY;
        }
        g_object_unref(infile);
    }
    return status;
}

StgStatus WriteChildren(GsfOutfile* out, const StgNode& node)
{
    for (const auto& child : node.Sorted()) {
        GsfOutput* sub = gsf_outfile_new_child(out, child->name.c_str(), child->type == STGTY_STORAGE);
        if (!sub)
            return STG_E_CANTSAVE;
        StgStatus status = STG_S_OK;
        if (child->type == STGTY_STORAGE) {
            static const std::uint8_t zero[16] = {};
            if (std::memcmp(child->clsid, zero, 16) != 0)
                gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(sub), child->clsid);
            if (GDateTime* time = FromFileTime(child->modified)) {
                gsf_output_set_modtime(sub, time);
                g_date_time_unref(time);
            }
            status = WriteChildren(GSF_OUTFILE(sub), *child);
        } else if (child->dropped) {
            // Never written as empty: its bytes are gone.
            status = STG_E_REVERTED;
        } else if (child->Pending()) {
            // Still in the file it came from: written through a buffer.
            StgBytes buffer;
            std::uint64_t done = 0;
            while (status == STG_S_OK && done < child->pendingSize) {
                const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(child->pendingSize - done, 1 << 20));
                buffer.resize(chunk);
                status = child->ReadPending(done, buffer.data(), chunk);
                if (status == STG_S_OK && !gsf_output_write(sub, chunk, buffer.data()))
                    status = STG_E_CANTSAVE;
                done += chunk;
            }
        } else {
            std::size_t done = 0;
            while (status == STG_S_OK && done < child->data.size()) {
                const std::size_t chunk = std::min<std::size_t>(child->data.size() - done, 1 << 20);
                if (!gsf_output_write(sub, chunk, child->data.data() + done))
                    status = STG_E_CANTSAVE;
                done += chunk;
            }
        }
        if (!gsf_output_close(sub) && status == STG_S_OK)
            status = STG_E_CANTSAVE;
        g_object_unref(sub);
        if (status != STG_S_OK)
            return status;
    }
    return STG_S_OK;
}

std::uint64_t StreamBytes(const StgNode& node)
{
    std::uint64_t total = node.type == STGTY_STREAM ? node.StreamSize() : 0;
    for (const auto& child : node.children)
        total += StreamBytes(*child);
    return total;
}

// A libgsf output that writes into a vector of the caller, so that the
// written file needs no copy out of libgsf's own memory output.
struct VectorOutput
{
    GsfOutput base;
    std::vector<std::uint8_t>* bytes;
    bool failed;
};

struct VectorOutputClass
{
    GsfOutputClass base;
};

gboolean VectorOutputWrite(GsfOutput* output, size_t count, const guint8* data)
{
    auto* self = reinterpret_cast<VectorOutput*>(output);
    std::vector<std::uint8_t>& bytes = *self->bytes;
    const auto at = static_cast<std::size_t>(output->cur_offset);
    try {
        if (at == bytes.size()) {
            bytes.insert(bytes.end(), data, data + count);
        } else {
            if (at + count > bytes.size())
                bytes.resize(at + count);
            std::memcpy(bytes.data() + at, data, count);
        }
    } catch (const std::bad_alloc&) {
        self->failed = true;
        return FALSE;
    }
    return TRUE;
}

// libgsf moves the position itself; a write past the end fills the gap.
gboolean VectorOutputSeek(GsfOutput*, gsf_off_t, GSeekType)
{
    return TRUE;
}

gboolean VectorOutputClose(GsfOutput*)
{
    return TRUE;
}

void VectorOutputClassInit(gpointer klass, gpointer)
{
    auto* output = static_cast<GsfOutputClass*>(klass);
    output->Write = VectorOutputWrite;
    output->Seek = VectorOutputSeek;
    output->Close = VectorOutputClose;
}

GType VectorOutputType()
{
    static const GType type = RegisterClass(GSF_OUTPUT_TYPE, "KalvixStgVectorOutput", sizeof(VectorOutputClass),
                                            VectorOutputClassInit, sizeof(VectorOutput));
    return type;
}

GsfOutput* VectorOutputNew(std::vector<std::uint8_t>* bytes)
{
    auto* output = static_cast<VectorOutput*>(g_object_new(VectorOutputType(), nullptr));
    output->bytes = bytes;
    output->failed = false;
    return GSF_OUTPUT(output);
}

} // namespace

bool StgHasSignature(const std::uint8_t* data, std::size_t size)
{
    return size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

StgStatus StgParseTree(const std::uint8_t* data, std::size_t size, std::shared_ptr<StgNode>* root)
{
    if (!StgHasSignature(data, size))
        return STG_E_INVALIDHEADER;
    InitGsf();
    GsfInput* input = gsf_input_memory_new(data, static_cast<gsf_off_t>(size), FALSE);
    if (!input)
        return STG_E_INSUFFICIENTMEMORY;
    const StgStatus status = ParseInput(input, size, false, root);
    g_object_unref(input);
    return status;
}

StgStatus StgParseFile(int fd, const char* name, std::shared_ptr<StgNode>* root, bool lazy)
{
    struct stat info;
    if (fstat(fd, &info) != 0 || info.st_size < 0)
        return STG_E_READFAULT;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    FileCache cache(fd, size);
    std::uint8_t head[sizeof kSignature];
    const std::size_t got = static_cast<std::size_t>(std::min<std::uint64_t>(size, sizeof head));
    if (!cache.Read(0, got, head))
        return STG_E_READFAULT;
    if (!StgHasSignature(head, got))
        return STG_E_INVALIDHEADER;
    InitGsf();
    GsfInput* input = CachedInputNew(&cache, name);
    if (!input)
        return STG_E_INSUFFICIENTMEMORY;
    // The layout of a file read lazily, on a descriptor of its own that
    // outlives the parse (and the caller's, should the caller close it).
    std::unique_ptr<FileLayout> layout;
    if (lazy && size > 0) {
        const int sourceFd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (sourceFd >= 0) {
            layout = std::make_unique<FileLayout>();
            layout->source = std::make_shared<StgFileSource>(sourceFd);
            try {
                if (!ReadFileLayout(cache, layout.get()))
                    layout.reset();
            } catch (const std::bad_alloc&) {
                layout.reset();
            }
        }
    }
    const StgStatus status = ParseInput(input, static_cast<std::uint64_t>(size), true, root, layout.get());
    g_object_unref(input);
    return status;
}

StgStatus StgSerializeTree(const StgNode& root, std::vector<std::uint8_t>* out)
{
    InitGsf();
    out->clear();
    try {
        // Room for the whole file at once: the streams, their last sectors
        // and the tables (a few per cent at most).
        const std::uint64_t streams = StreamBytes(root);
        out->reserve(static_cast<std::size_t>(streams + streams / 32 + 64 * 1024));
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    GsfOutput* sink = VectorOutputNew(out);
    GsfOutfile* outfile = gsf_outfile_msole_new(sink);
    StgStatus status = STG_E_CANTSAVE;
    if (outfile) {
        static const std::uint8_t zero[16] = {};
        if (std::memcmp(root.clsid, zero, 16) != 0)
            gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(outfile), root.clsid);
        try {
            status = WriteChildren(outfile, root);
        } catch (const std::bad_alloc&) {
            status = STG_E_INSUFFICIENTMEMORY;
        }
        if (!gsf_output_close(GSF_OUTPUT(outfile)) && status == STG_S_OK)
            status = STG_E_CANTSAVE;
        g_object_unref(outfile);
    }
    if (status == STG_S_OK && reinterpret_cast<VectorOutput*>(sink)->failed)
        status = STG_E_INSUFFICIENTMEMORY;
    if (!gsf_output_is_closed(sink))
        gsf_output_close(sink);
    g_object_unref(sink);
    // libgsf links the entries of each storage as a chain; the format wants
    // a red-black tree.
    if (status == STG_S_OK)
        status = StgBalanceDirectory(out->data(), out->size());
    if (status != STG_S_OK)
        out->clear();
    return status;
}

// ---------------------------------------------------------------------------
// The directory

namespace {

constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kEntrySize = 128;
constexpr std::uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr std::uint8_t kTypeStorage = 1;
constexpr std::uint8_t kTypeRoot = 5;
constexpr std::uint8_t kRed = 0;
constexpr std::uint8_t kBlack = 1;

std::uint16_t Le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t Le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void SetLe32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The children of a storage, found by walking its tree whatever its shape.
bool CollectChildren(const std::vector<StgDirEntry>& entries, std::uint32_t first, std::vector<bool>& seen,
                     std::vector<std::uint32_t>* children)
{
    std::vector<std::uint32_t> pending;
    if (first != kStgNoEntry)
        pending.push_back(first);
    while (!pending.empty()) {
        const std::uint32_t at = pending.back();
        pending.pop_back();
        // An entry reached twice would make a loop or a shared subtree.
        if (at >= entries.size() || seen[at])
            return false;
        seen[at] = true;
        children->push_back(at);
        for (std::uint32_t next : {entries[at].left, entries[at].right})
            if (next != kStgNoEntry)
                pending.push_back(next);
    }
    return true;
}

// One stored directory entry; a file of 512-byte sectors keeps only the low
// half of a stream's size.
StgDirEntry ParseEntry(const std::uint8_t* p, unsigned shift)
{
    StgDirEntry entry;
    const std::size_t units = std::min<std::size_t>(Le16(p + 0x40) / 2, 32);
    entry.name.resize(units > 0 ? units - 1 : 0);
    for (std::size_t c = 0; c + 1 < units; ++c)
        entry.name[c] = static_cast<char16_t>(Le16(p + 2 * c));
    entry.type = p[0x42];
    entry.colour = p[0x43];
    entry.left = Le32(p + 0x44);
    entry.right = Le32(p + 0x48);
    entry.child = Le32(p + 0x4C);
    entry.start = Le32(p + 0x74);
    entry.size = Le32(p + 0x78);
    if (shift != 9)
        entry.size |= static_cast<std::uint64_t>(Le32(p + 0x7C)) << 32;
    return entry;
}

} // namespace

bool StgPreadAll(int fd, void* out, std::size_t count, std::uint64_t offset)
{
    auto* bytes = static_cast<std::uint8_t*>(out);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = pread(fd, bytes + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

// The allocation table and the directory of a compound file whose bytes
// readAt reads (count bytes at an offset; false when the file does not hold
// them): the header checked, the table assembled from its sectors (those
// that follow each other in one read), the directory's chain walked.
StgStatus ReadTables(const std::uint8_t* header, std::uint64_t fileSize,
                     const std::function<bool(std::uint64_t, std::size_t, std::uint8_t*)>& readAt,
                     std::vector<std::uint32_t>* fat, std::vector<StgDirEntry>* entries, std::size_t* sectorSizeOut)
{
    entries->clear();
    const unsigned shift = Le16(header + 0x1E);
    if (shift != 9 && shift != 12)
        return STG_E_DOCFILECORRUPT;
    const std::size_t sectorSize = std::size_t{1} << shift;
    const std::size_t perSector = sectorSize / 4;
    const std::uint64_t sectors = fileSize / sectorSize;
    const std::uint32_t fatCount = Le32(header + 0x2C);
    if (fatCount > sectors)
        return STG_E_DOCFILECORRUPT;
    // Whole sectors inside the file only.
    auto readSectors = [&](std::uint32_t sector, std::size_t count, std::uint8_t* out) {
        if (sector > kMaxRegularSector)
            return false;
        const std::uint64_t at = (static_cast<std::uint64_t>(sector) + 1) * sectorSize;
        return at + count * sectorSize <= fileSize && readAt(at, count * sectorSize, out);
    };
    std::vector<std::uint8_t> buffer(sectorSize);

    // The sectors of the allocation table: 109 in the header, the rest in a
    // chain of extension sectors.
    std::vector<std::uint32_t> fatSectors;
    for (std::uint32_t i = 0; i < fatCount && i < 109; ++i)
        fatSectors.push_back(Le32(header + 0x4C + 4 * i));
    std::uint32_t extension = Le32(header + 0x44);
    for (std::uint64_t steps = 0; fatSectors.size() < fatCount; ++steps) {
        if (steps > sectors || !readSectors(extension, 1, buffer.data()))
            return STG_E_DOCFILECORRUPT;
        for (std::size_t i = 0; i + 1 < perSector && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(Le32(buffer.data() + 4 * i));
        extension = Le32(buffer.data() + sectorSize - 4);
    }
    // The table's sectors are read straight into it (runs that follow each
    // other in one read), then put in the host's byte order.
    fat->resize(fatSectors.size() * perSector);
    auto* table = reinterpret_cast<std::uint8_t*>(fat->data());
    for (std::size_t i = 0; i < fatSectors.size();) {
        std::size_t j = i + 1;
        while (j < fatSectors.size() && fatSectors[j - 1] < kMaxRegularSector && fatSectors[j] == fatSectors[j - 1] + 1)
            ++j;
        if (!readSectors(fatSectors[i], j - i, table + i * sectorSize))
            return STG_E_DOCFILECORRUPT;
        i = j;
    }
    if constexpr (std::endian::native != std::endian::little)
        for (std::uint32_t& value : *fat)
            value = Le32(reinterpret_cast<const std::uint8_t*>(&value));

    std::uint32_t sector = Le32(header + 0x30);
    for (std::size_t steps = 0; sector <= kMaxRegularSector; ++steps) {
        if (sector >= fat->size() || steps > fat->size() || !readSectors(sector, 1, buffer.data()))
            return STG_E_DOCFILECORRUPT;
        const std::size_t at = (static_cast<std::size_t>(sector) + 1) * sectorSize;
        for (std::size_t k = 0; k < sectorSize / kEntrySize; ++k) {
            StgDirEntry entry = ParseEntry(buffer.data() + k * kEntrySize, shift);
            entry.offset = at + k * kEntrySize;
            entries->push_back(std::move(entry));
        }
        sector = (*fat)[sector];
    }
    if (entries->empty() || entries->front().type != kTypeRoot)
        return STG_E_DOCFILECORRUPT;
    *sectorSizeOut = sectorSize;
    return STG_S_OK;
}

bool ReadFileLayout(FileCache& cache, FileLayout* layout)
{
    const std::uint64_t fileSize = cache.Size();
    std::uint8_t header[kHeaderSize];
    if (fileSize < kHeaderSize || !cache.Read(0, kHeaderSize, header) || !StgHasSignature(header, kHeaderSize))
        return false;
    auto readAt = [&cache](std::uint64_t at, std::size_t count, std::uint8_t* out) {
        return cache.Read(at, count, out);
    };
    if (ReadTables(header, fileSize, readAt, &layout->fat, &layout->entries, &layout->sectorSize) != STG_S_OK)
        return false;
    // Each storage's children; an entry reached twice spoils the layout.
    std::vector<bool> seen(layout->entries.size(), false);
    seen[0] = true;
    layout->children.resize(layout->entries.size());
    for (std::size_t parent = 0; parent < layout->entries.size(); ++parent) {
        const std::uint8_t type = layout->entries[parent].type;
        if ((type == kTypeStorage || type == kTypeRoot) &&
            !CollectChildren(layout->entries, layout->entries[parent].child, seen, &layout->children[parent]))
            return false;
    }
    layout->miniCutoff = Le32(header + 0x38);
    layout->fileSize = fileSize;
    layout->cache = &cache;
    // Each storage's children sorted by name, for look-ups by name.
    for (auto& children : layout->children)
        std::sort(children.begin(), children.end(), [&](std::uint32_t a, std::uint32_t b) {
            return layout->entries[a].name < layout->entries[b].name;
        });
    ReadMiniLayout(header, layout);
    return true;
}
// The extents of the chain of sectors from start on that holds size bytes:
// exactly as many sectors as the size needs, each inside the file, ended by
// the end-of-chain mark, none used twice.
bool ChainExtents(const FileLayout& layout, std::uint32_t start, std::uint64_t size, std::vector<StgExtent>* extents)
{
    extents->clear();
    constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
    const std::size_t sectorSize = layout.sectorSize;
    if (size == 0 || sectorSize == 0)
        return false;
    const std::uint64_t count = (size + sectorSize - 1) / sectorSize;
    if (count > layout.fat.size())
        return false;
    std::uint32_t sector = start;
    std::uint64_t position = 0;
    for (std::uint64_t left = count; left > 0;) {
        if (sector > kMaxRegularSector || sector >= layout.fat.size())
            return false;
        // A run of sectors that follow each other in the file.
        const std::uint32_t first = sector;
        std::uint64_t run = 1;
        while (run < left && layout.fat[sector] == sector + 1 && sector + 1 < layout.fat.size()) {
            ++sector;
            ++run;
        }
        const std::uint64_t offset = (static_cast<std::uint64_t>(first) + 1) * sectorSize;
        const std::uint64_t length = std::min<std::uint64_t>(run * sectorSize, size - position);
        if (offset + length > layout.fileSize)
            return false;
        extents->push_back(StgExtent{position, offset, length});
        position += length;
        left -= run;
        sector = layout.fat[sector];
    }
    if (sector != kEndOfChain)
        return false;
    // A chain that comes back on itself is no stream's.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
    spans.reserve(extents->size());
    for (const StgExtent& e : *extents)
        spans.emplace_back(e.offset, e.offset + e.length);
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i)
        if (spans[i].first < spans[i - 1].second)
            return false;
    return true;
}

bool StreamExtents(const FileLayout& layout, const StgDirEntry& entry, std::vector<StgExtent>* extents)
{
    extents->clear();
    if (entry.type != 2 || entry.size < layout.miniCutoff)
        return false;
    return ChainExtents(layout, entry.start, entry.size, extents);
}

// The mini stream's table (a chain of ordinary sectors) and where the mini
// stream (the root entry's stream) lies; left empty when either does not
// add up, so that small streams are read through libgsf.
void ReadMiniLayout(const std::uint8_t* header, FileLayout* layout)
{
    constexpr unsigned kMiniShift = 6;
    const StgDirEntry& root = layout->entries.front();
    const std::uint32_t tableSectors = Le32(header + 0x40);
    if (Le16(header + 0x20) != kMiniShift || root.size == 0 || root.size > layout->fileSize || tableSectors == 0)
        return;
    std::vector<StgExtent> tableExtents;
    const std::uint64_t tableBytes = static_cast<std::uint64_t>(tableSectors) * layout->sectorSize;
    if (tableBytes > layout->fileSize || !ChainExtents(*layout, Le32(header + 0x3C), tableBytes, &tableExtents) ||
        !ChainExtents(*layout, root.start, root.size, &layout->miniExtents)) {
        layout->miniExtents.clear();
        return;
    }
    layout->miniFat.resize(static_cast<std::size_t>(tableBytes / 4));
    auto* table = reinterpret_cast<std::uint8_t*>(layout->miniFat.data());
    for (const StgExtent& e : tableExtents)
        if (!layout->cache->Read(e.offset, static_cast<std::size_t>(e.length), table + e.position)) {
            layout->miniFat.clear();
            layout->miniExtents.clear();
            return;
        }
    if constexpr (std::endian::native != std::endian::little)
        for (std::uint32_t& value : layout->miniFat)
            value = Le32(reinterpret_cast<const std::uint8_t*>(&value));
    layout->miniSize = root.size;
    layout->miniSectorSize = std::size_t{1} << kMiniShift;
}

bool ReadMiniStream(const FileLayout& layout, const StgDirEntry& entry, StgBytes* data)
{
    constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
    const std::size_t unit = layout.miniSectorSize;
    if (unit == 0 || entry.type != 2 || entry.size == 0 || entry.size >= layout.miniCutoff || !layout.cache)
        return false;
    const std::uint64_t count = (entry.size + unit - 1) / unit;
    if (count > layout.miniFat.size())
        return false;
    data->resize(static_cast<std::size_t>(entry.size));
    std::uint32_t sector = entry.start;
    std::uint64_t done = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        // Every sector whole inside the mini stream, as libgsf reads it.
        const std::uint64_t at = static_cast<std::uint64_t>(sector) * unit;
        if (sector >= layout.miniFat.size() || at + unit > layout.miniSize)
            break;
        // The extent of the mini stream that holds it (sectors of the file
        // are whole multiples of mini sectors, so none straddles two).
        auto extent = std::upper_bound(layout.miniExtents.begin(), layout.miniExtents.end(), at,
                                       [](std::uint64_t value, const StgExtent& e) { return value < e.position; });
        if (extent == layout.miniExtents.begin())
            break;
        --extent;
        if (at + unit > extent->position + extent->length)
            break;
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(unit, entry.size - done));
        if (!layout.cache->Read(extent->offset + (at - extent->position), n, data->data() + done))
            break;
        done += n;
        sector = layout.miniFat[sector];
    }
    // Exactly as many sectors as the size needs, then the end of the chain
    // (which also rules out a chain that comes back on itself).
    if (done != entry.size || sector != kEndOfChain) {
        data->clear();
        return false;
    }
    return true;
}
} // namespace

StgStatus StgReadDirectory(const std::uint8_t* image, std::size_t size, std::vector<StgDirEntry>* entries)
{
    entries->clear();
    if (size < kHeaderSize || !StgHasSignature(image, size))
        return STG_E_INVALIDHEADER;
    auto readAt = [image](std::uint64_t at, std::size_t count, std::uint8_t* out) {
        std::memcpy(out, image + at, count);
        return true;
    };
    std::vector<std::uint32_t> fat;
    std::size_t sectorSize = 0;
    return ReadTables(image, size, readAt, &fat, entries, &sectorSize);
}

StgStatus StgBalanceDirectory(std::uint8_t* image, std::size_t size)
{
    std::vector<StgDirEntry> entries;
    StgStatus status = StgReadDirectory(image, size, &entries);
    if (status != STG_S_OK)
        return status;
    std::vector<bool> seen(entries.size(), false);
    seen[0] = true;
    for (std::size_t parent = 0; parent < entries.size(); ++parent) {
        if (entries[parent].type != kTypeStorage && entries[parent].type != kTypeRoot)
            continue;
        std::vector<std::uint32_t> children;
        if (!CollectChildren(entries, entries[parent].child, seen, &children))
            return STG_E_DOCFILECORRUPT;
        std::sort(children.begin(), children.end(), [&](std::uint32_t a, std::uint32_t b) {
            return StgNameLess16(entries[a].name, entries[b].name);
        });
        // A balanced tree over the sorted names: every level is full but
        // perhaps the last, whose nodes are red, so that every path holds
        // the same number of black nodes.
        std::size_t fullLevels = 0;
        while ((std::size_t{2} << fullLevels) - 1 <= children.size())
            ++fullLevels;
        const std::function<std::uint32_t(std::size_t, std::size_t, std::size_t)> build =
            [&](std::size_t lo, std::size_t hi, std::size_t depth) -> std::uint32_t {
            if (lo >= hi)
                return kStgNoEntry;
            const std::size_t mid = lo + (hi - lo) / 2;
            StgDirEntry& node = entries[children[mid]];
            node.left = build(lo, mid, depth + 1);
            node.right = build(mid + 1, hi, depth + 1);
            node.colour = depth < fullLevels ? kBlack : kRed;
            return children[mid];
        };
        entries[parent].child = build(0, children.size(), 0);
    }
    entries[0].left = entries[0].right = kStgNoEntry;
    entries[0].colour = kBlack;
    for (const auto& entry : entries) {
        if (entry.type == 0)
            continue;
        std::uint8_t* p = image + entry.offset;
        p[0x43] = entry.colour;
        SetLe32(p + 0x44, entry.left);
        SetLe32(p + 0x48, entry.right);
        SetLe32(p + 0x4C, entry.child);
    }
    return STG_S_OK;
}

// Reading and writing the compound-file format with libgsf.
#include "platform/storage/compound_tree.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output-impl.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

namespace {

const std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// Deepest nesting accepted when reading; real documents stay far below it.
constexpr int kMaxDepth = 64;

void InitGsf()
{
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

struct Budget
{
    // Stream bytes still acceptable: every stream's sectors lie inside the
    // file, so a sound file never holds more stream bytes than its own size.
    std::uint64_t remaining;
};

StgStatus ReadChildren(GsfInfile* in, StgNode& node, int depth, Budget& budget)
{
    if (depth > kMaxDepth)
        return STG_E_DOCFILECORRUPT;
    const int count = gsf_infile_num_children(in);
    for (int i = 0; i < count; ++i) {
        const char* name = gsf_infile_name_by_index(in, i);
        GsfInput* child = gsf_infile_child_by_index(in, i);
        if (!child || !name)
            return STG_E_DOCFILECORRUPT;
        auto sub = std::make_shared<StgNode>();
        sub->name = name;
        sub->parent = &node;
        StgStatus status = STG_S_OK;
        if (GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0) {
            sub->type = STGTY_STORAGE;
            if (GSF_IS_INFILE_MSOLE(child))
                gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(child), sub->clsid);
            sub->modified = ToFileTime(gsf_input_get_modtime(child));
            status = ReadChildren(GSF_INFILE(child), *sub, depth + 1, budget);
        } else {
            sub->type = STGTY_STREAM;
            const gsf_off_t size = gsf_input_size(child);
            if (size < 0 || static_cast<std::uint64_t>(size) > budget.remaining) {
                status = STG_E_DOCFILECORRUPT;
            } else {
                budget.remaining -= static_cast<std::uint64_t>(size);
                sub->data.resize(static_cast<std::size_t>(size));
                std::size_t done = 0;
                while (status == STG_S_OK && done < sub->data.size()) {
                    const std::size_t chunk = std::min<std::size_t>(sub->data.size() - done, 1 << 16);
                    if (!gsf_input_read(child, chunk, sub->data.data() + done))
                        status = STG_E_READFAULT;
                    done += chunk;
                }
            }
        }
        g_object_unref(child);
        if (status != STG_S_OK)
            return status;
        // Two elements of one name could not be told apart: the file is damaged.
        if (node.Find(sub->name))
            return STG_E_DOCFILECORRUPT;
        node.children.push_back(std::move(sub));
    }
    return STG_S_OK;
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
            Budget budget{size};
            status = ReadChildren(infile, *tree, 0, budget);
            if (status == STG_S_OK)
                *root = std::move(tree);
        } catch (const std::bad_alloc&) {
            status = STG_E_INSUFFICIENTMEMORY;
        }
        g_object_unref(infile);
    }
    g_object_unref(input);
    return status;
}

StgStatus StgSerializeTree(const StgNode& root, std::vector<std::uint8_t>* out)
{
    InitGsf();
    GsfOutput* sink = gsf_output_memory_new();
    if (!sink)
        return STG_E_INSUFFICIENTMEMORY;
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
    if (status == STG_S_OK) {
        const gsf_off_t size = gsf_output_size(sink);
        const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink));
        if (size < 0 || (size > 0 && !bytes)) {
            status = STG_E_CANTSAVE;
        } else {
            try {
                out->assign(bytes, bytes + size);
            } catch (const std::bad_alloc&) {
                status = STG_E_INSUFFICIENTMEMORY;
            }
        }
    }
    if (!gsf_output_is_closed(sink))
        gsf_output_close(sink);
    g_object_unref(sink);
    return status;
}

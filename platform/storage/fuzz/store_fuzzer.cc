// libFuzzer target: arbitrary bytes opened as a document through the document
// store; the version, the stored class of every storage and the records the
// store itself knows (pictures with text, file lists) are read from each
// storage. Built by scripts/fuzz.sh only.
#include "kalvix/foundation/xstring_array.h"
#include "kalvix/storage/file_list.h"
#include "kalvix/storage/png_file.h"
#include "kalvix/storage/stored_class.h"
#include "kalvix/storage/structured_storage.h"
#include "kalvix/storage/vek_store.h"
#include "platform/afx/exceptions.h"
#include "platform/storage/fuzz/scratch_file.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

void ReadRecords(CVekStore& store, const CString& path, int depth)
{
    if (depth > 8)
        return;
    CRuntimeClass cls{};
    store.ReadClassInfo(&cls, nullptr, path);
    IsStoredClass(&store, "CPngFile", path);
    IsStoredClass(&store, "CFileList", path);
    CPngFile picture;
    store.ReadObject(&picture, nullptr, path);
    CFileList list;
    store.ReadObject(&list, nullptr, path);

    std::unique_ptr<CXStringArray> children(store.GetRootStorage()->ListElements(nullptr, path));
    if (!children)
        return;
    for (int i = 0; i < children->GetSize() && i < 16; ++i) {
        const CString entry = children->GetAt(i);
        if (entry[0] == 'd')
            ReadRecords(store, path + "\\" + entry.Mid(2), depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = scratch_file::Make("kalvix-store-fuzz-");
    if (!scratch_file::Write(path, data, size))
        return 0;

    CVekStore store(path.c_str());
    if (!store.Open(0))
        return 0;
    std::unique_ptr<CXStringArray> top(store.GetRootStorage()->ListElements());
    if (top)
        for (int i = 0; i < top->GetSize() && i < 16; ++i) {
            const CString entry = top->GetAt(i);
            if (entry[0] == 'd')
                ReadRecords(store, entry.Mid(2), 0);
        }
    store.Close();
    return 0;
}

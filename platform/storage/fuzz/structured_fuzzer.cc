// libFuzzer target: arbitrary bytes opened as a document file through the
// structured-storage layer; every stream of every storage is copied out in
// its plain form (compressed streams inflated). Built by scripts/fuzz.sh only.
#include "kalvix/foundation/xstring_array.h"
#include "kalvix/storage/ptstg_storage.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/storage/fuzz/scratch_file.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

void WalkStorage(CStructuredStorage& storage, int depth)
{
    if (depth > 70)
        return;
    std::unique_ptr<CXStringArray> list(storage.ListElements());
    if (!list)
        return;
    for (int i = 0; i < list->GetSize(); ++i) {
        const CString entry = list->GetAt(i);
        const CString name = entry.Mid(2);
        if (entry[0] == 'f') {
            CMemFile plain;
            storage.ReadStreamToFile(name, &plain);
            CMemFile first;
            storage.ReadStreamToFile(name, &first, 100);
            if (first.GetLength() > 100 || first.GetLength() > plain.GetLength())
                __builtin_trap();
        } else {
            try {
                CStructuredStorage child(name, &storage);
                WalkStorage(child, depth + 1);
            } catch (CException* e) {
                e->Delete();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = scratch_file::Make("kalvix-fuzz-");
    if (!scratch_file::Write(path, data, size))
        return 0;
    try {
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeRead);
        WalkStorage(root, 0);
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}

// Load and save functions of the survey and limit documents.
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/documents/document_files_internal.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/storage/path_functions.h"

namespace {
constexpr const char* kFurnaceClassRoot = "FurnaceClassSpecification";
constexpr unsigned kMsgFurnaceClassWrongClass = 24463;
constexpr unsigned kMsgFurnaceClassSaveException = 24462;
constexpr unsigned kStrFurnaceClassExtension = 24419;
}  // namespace

// A null specification gives 0 before the file is touched. Otherwise the shared record loader does
// the work, and its result is handed on unchanged.
int LoadFurnaceClassSpecification(CFurnaceClassSpecification* specification, CString path, int messages)
{
    if (!specification)
        return 0;
    // The callback captures by reference the parameters of this call, so it may run only before
    // this function returns. It records the path exactly as the caller gave it.
    return LoadDocumentRecord(specification, path, "CFurnaceClassSpecification", kFurnaceClassRoot, messages,
                              IndustryStringId(kMsgFurnaceClassWrongClass), kMsgException,
                              [&] { specification->m_strFilePath = path; });
}

int SaveFurnaceClassSpecification(CFurnaceClassSpecification* specification, CString path)
{
    if (!specification)
        return 0;
    // The old extension is cut before the document's own is added, so "limits.old" is saved as
    // "limits" plus that extension. The caller is not told the final name.
    CString finalPath = RemoveFileExtension(path);
    finalPath += DocumentExtension(kStrFurnaceClassExtension, ".fcs");
    return SaveDocumentRecord(specification, finalPath, kFurnaceClassRoot,
                              IndustryStringId(kMsgFurnaceClassSaveException));
}

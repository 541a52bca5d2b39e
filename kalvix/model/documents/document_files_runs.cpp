// Loading a run file by name. Unlike the other kinds, every message of a run
// load is shown only when asked for, and the caller also gets its text.
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/documents/document_files_internal.h"

#include "kalvix/model/documents/model_classes.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/storage/stored_class.h"
#include "kalvix/storage/vek_store.h"
#include "platform/afx/exceptions.h"

namespace {

constexpr const char* kVekfileRoot = "Vekfiles\\Vekfile0";
constexpr unsigned kMsgVekfileWrongClass = 24310;
constexpr unsigned kMsgVekfileException = 24311;

}  // namespace

int LoadVekfile(CVekfile* run, CString path, CString& errorText, int messages)
{
    RegisterModelClasses();
    if (!run)
        return 0;
    auto tell = [&](const CString& text) {
        if (!messages)
            return;
        ShowDocumentMessage(text);
        errorText = text;
    };
    try {
        CDocumentCallStore store(path);
        if (!store->Open(0)) {
            tell(FormatStoreErrorMessage(store->GetLastError(), path));
            return 0;
        }
        if (!IsStoredClass(store.get(), "CVekfile", kVekfileRoot)) {
            tell(FormatResourceString(kMsgVekfileWrongClass, store->GetPath()));
            return 0;
        }
        // The store is closed right after the run is read.
        run->SetDropProbeStreamsOnLoad(true);
        const int read = store->ReadObject(run, nullptr, kVekfileRoot);
        run->SetDropProbeStreamsOnLoad(false);
        if (!read) {
            tell(FormatStoreErrorMessage(store->GetLastError(), path));
            return 0;
        }
        if (!run->m_bKeepFilenameOnLoad)
            run->SetFilename(path);
        return 1;
    } catch (CException* e) {
        e->Delete();
        tell(FormatResourceString(kMsgVekfileException, path));
        return 0;
    }
}

int IsVekfile(CString path, int messages)
{
    return IsStoredClassFile(path, messages, "CVekfile", kVekfileRoot);
}

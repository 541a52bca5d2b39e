// Load and save of tolerance-curve documents.
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/documents/document_files_internal.h"

#include "kalvix/foundation/string_helpers.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve_additional_parameters.h"
#include "kalvix/storage/stored_class.h"
#include "kalvix/storage/structured_storage.h"
#include "kalvix/storage/vek_store.h"
#include "platform/afx/exceptions.h"

#include <memory>
#include <vector>

namespace {

constexpr const char* kToleranceCurveRoot = "ToleranceCurves\\ToleranceCurve0";
constexpr const char* kToleranceCurveStorage = "ToleranceCurves";
constexpr const char* kIdealCurveRoot = "IdealCurves\\IdealCurve0";
constexpr unsigned kMsgCurveWrongClass = 24327;
constexpr unsigned kMsgCurveSaveException = 24329;

// The class name of the tolerance curve at the root path, read from the
// record itself (a curve record opens with the run's class record, so its own
// class records lie behind the run part); empty when it is not a curve.
CString StoredCurveKind(CVekStore* store)
{
    // Every kind's record holds the plain curve's class record too: the kind
    // named behind the common part decides, so that a kind's own data (F0
    // values, cure schedules, ...) is read with it.
    const CString kind = CToleranceCurve::ReadStoredKindName(store->GetRootStorage(), kToleranceCurveRoot);
    if (!kind.IsEmpty())
        return kind;
    if (IsStoredClass(store, "CToleranceCurve", kToleranceCurveRoot))
        return CString("CToleranceCurve");
    return CString();
}

// The curve no longer points at a process file of the document.
void DropProcessFile(CToleranceCurve* curve)
{
    curve->SetProcessFileOwned(false);   // let go without deleting
    curve->SetProcessFile(nullptr);
    curve->SetProcessFileOwned(true);
}

int ReadCurve(CVekStore* store, CToleranceCurve* curve, const CString& storedKind)
{
    // A curve of the stored kind reads the record itself, and so does the
    // plain curve: it reads the common part of every kind.
    if (storedKind == curve->GetRuntimeClass()->m_lpszClassName ||
        curve->GetRuntimeClass() == RUNTIME_CLASS(CToleranceCurve)) {
        const int read = store->ReadObject(curve, nullptr, kToleranceCurveRoot) ? 1 : 0;
        DropProcessFile(curve);
        return read;
    }
    // A curve of another kind: read its common part and copy it over.
    CToleranceCurve temporary;
    const int read = store->ReadObject(&temporary, nullptr, kToleranceCurveRoot) ? 1 : 0;
    DropProcessFile(&temporary);
    if (read)
        curve->CopyFrom(temporary);
    DropProcessFile(curve);
    return read;
}

int ReadIdealCurve(CVekStore* store, CToleranceCurve* curve)
{
    CIdealCurve ideal;
    if (!store->ReadObject(&ideal, nullptr, kIdealCurveRoot))
        return 0;
    ideal.SetProcessFileOwned(false);
    ideal.SetProcessFile(nullptr);
    // The ideal becomes the whole band: every limit is a copy of it.
    curve->RemoveAllProbes();
    static_cast<CIdealCurve&>(*curve) = ideal;
    curve->SetValid(1);
    // An ideal-curve file holds its ideal as its only trace (or at the ideal
    // position of a band): every position of the band becomes a copy of it.
    const CProbeResult* found = curve->GetIdealTrace() ? curve->GetIdealTrace() : curve->GetTrace(0);
    if (found) {
        CProbeResult ideal(0);
        ideal.CopyFrom(found);
        curve->RemoveAllProbes();
        for (int position = 0; position < 5; ++position) {
            auto* copy = new CProbeResult(0);
            copy->CopyFrom(&ideal);
            curve->SetTrace(copy, position);
        }
        curve->SetPointCount(ideal.GetSampleCount());
    }
    if (store->GetVersion() == 4.0)
        curve->SetBandCount(0);
    DropProcessFile(curve);
    return 1;
}

// Writes the record at the storage path and closes the file; the store's
// error is shown when either fails.
int WriteAndCloseCurveStore(CVekStore* store, CObject* record, const char* storagePath, const CString& path)
{
    if (!store->WriteObject(record, nullptr, storagePath) || !store->Close()) {
        ShowDocumentMessage(FormatStoreErrorMessage(store->GetLastError(), path));
        return 0;
    }
    return 1;
}

}  // namespace

int LoadToleranceCurve(CToleranceCurve* curve, CString path, int messages)
{
    if (!curve)
        return 0;
    try {
        CDocumentCallStore store(path);
        if (!store->Open(0)) {
            if (messages)
                ShowDocumentMessage(FormatStoreErrorMessage(store->GetLastError(), path));
            return 0;
        }
        int read = 0;
        const CString storedKind = StoredCurveKind(store.get());
        if (!storedKind.IsEmpty()) {
            read = ReadCurve(store.get(), curve, storedKind);
        } else {
            // Otherwise only an ideal-curve record is a curve.
            read = ReadIdealCurve(store.get(), curve);
            if (!read) {
                ShowDocumentMessage(FormatResourceString(kMsgCurveWrongClass, store->GetPath()));
                return 0;
            }
        }
        if (!read)
            return 0;
        if (!curve->m_bKeepFilenameOnLoad)
            curve->SetFilename(path);
        return 1;
    } catch (CException* e) {
        e->Delete();
        if (messages)
            ShowDocumentMessage(FormatResourceString(kMsgException, path));
        return 0;
    }
}

int SaveToleranceCurve(CToleranceCurve* curve, CString path)
{
    if (!curve)
        return 0;
    try {
        CDocumentCallStore store(path);
        if (!store->Create()) {
            ShowDocumentMessage(FormatStoreErrorMessage(store->GetLastError(), path));
            return 0;
        }
        CStructuredStorage* root = store->GetRootStorage();
        if (!root || !root->CreatePath(kToleranceCurveStorage)) {
            ShowDocumentMessage(FormatStoreErrorMessage(store->GetLastError(), path));
            return 0;
        }
        return WriteAndCloseCurveStore(store.get(), curve, kToleranceCurveRoot, path);
    } catch (CException* e) {
        e->Delete();
        ShowDocumentMessage(FormatResourceString(kMsgCurveSaveException, path));
        return 0;
    }
}

int LoadToleranceCurveRecord(CObject* record, CString path, const char* storageName, int messages)
{
    if (!record || !storageName)
        return 0;
    try {
        CDocumentCallStore store(path);
        if (!store->Open(0)) {
            if (messages)
                ShowDocumentMessage(FormatStoreErrorMessage(store->GetLastError(), path));
            return 0;
        }
        const CString storage = CString(kToleranceCurveRoot) + "\\" + storageName;
        return store->ReadObject(record, nullptr, storage.GetString()) ? 1 : 0;
    } catch (CException* e) {
        e->Delete();
        if (messages)
            ShowDocumentMessage(FormatResourceString(kMsgException, path));
        return 0;
    }
}

int SaveToleranceCurveRecord(CObject* record, CString path, const char* storageName)
{
    if (!record || !storageName)
        return 0;
    try {
        CDocumentCallStore store(path);
        if (!store->Open(1)) {
            ShowDocumentMessage(FormatStoreErrorMessage(store->GetLastError(), path));
            return 0;
        }
        const CString storage = CString(kToleranceCurveRoot) + "\\" + storageName;
        return WriteAndCloseCurveStore(store.get(), record, storage.GetString(), path);
    } catch (CException* e) {
        e->Delete();
        ShowDocumentMessage(FormatResourceString(kMsgCurveSaveException, path));
        return 0;
    }
}

int LoadToleranceCurveAdditionalParameters(CToleranceCurveAdditionalParameters* parameters, CString path,
                                           int messages)
{
    return LoadToleranceCurveRecord(parameters, path, "AdditionalInformation", messages);
}

int SaveToleranceCurveAdditionalParameters(CToleranceCurveAdditionalParameters* parameters, CString path)
{
    return SaveToleranceCurveRecord(parameters, path, "AdditionalInformation");
}

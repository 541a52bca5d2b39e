/*
 * Keeps a memo's text, its two time and value points and display settings, and an optional picture
 * whose handle the memo owns. Ownership runs through SetSymbol, which frees the old picture;
 * assignment goes through CopyPicture, and the destructor frees what is left. Serialize puts the
 * plain fields in the archive stream but the picture in a sub-storage beside it, named by
 * SymbolStorageName. A flag in the record links the two, so writing and reading must derive the
 * same name from the stream.
 */
#include "kalvix/model/process/memo.h"

#include "kalvix/foundation/xstring_array.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

IMPLEMENT_SERIAL(CMemo, CObject, 4 | VERSIONABLE_SCHEMA)

CMemo::CMemo() = default;

CMemo::CMemo(const CString& text, const CMilliseconds& positionTime, double positionValue,
             const CMilliseconds& endTime, double endValue, int memoType)
    : m_strText(text), m_positionTime(positionTime), m_dPositionValue(positionValue), m_endTime(endTime),
      m_dEndValue(endValue), m_nMemoType(memoType), m_nPointerStyle(2)
{
}

// Assignment ends up in SetSymbol, which frees the picture held so far, so m_pSymbol must already
// be initialised when the body runs.
CMemo::CMemo(const CMemo& other) : CObject()
{
    *this = other;
}

CMemo& CMemo::operator=(const CMemo& other)
{
    if (this == &other)
        return *this;
    m_strText = other.m_strText;
    m_positionTime = other.m_positionTime;
    m_dPositionValue = other.m_dPositionValue;
    m_endTime = other.m_endTime;
    m_dEndValue = other.m_dEndValue;
    m_nMemoType = other.m_nMemoType;
    m_nPointerStyle = other.m_nPointerStyle;
    m_nSecondColour = other.m_nSecondColour;
    m_nColour = other.m_nColour;
    m_bPointerHidden = other.m_bPointerHidden;
    // Both memos free their handle on destruction, so the raw handle must not simply be assigned.
    SetSymbol(CModelStorage::CopyPicture(other.m_pSymbol));
    m_nTransparentColour = other.m_nTransparentColour;
    m_bShowValue = other.m_bShowValue;
    m_nSymbolIndex = other.m_nSymbolIndex;
    return *this;
}

CMemo::~CMemo()
{
    DibFree(m_pSymbol);
}

// Takes ownership: the caller must not free the picture afterwards. Setting the handle already
// held returns early, as it would otherwise be freed and then kept.
void CMemo::SetSymbol(HDIB picture)
{
    if (picture == m_pSymbol)
        return;
    DibFree(m_pSymbol);
    m_pSymbol = picture;
}

// The picture takes no part, only its index and colours. Values are compared exactly, without
// tolerance.
bool CMemo::operator==(const CMemo& other) const
{
    if (this == &other)
        return true;
    return m_strText == other.m_strText && m_positionTime.GetMilliseconds() == other.m_positionTime.GetMilliseconds() &&
           m_dPositionValue == other.m_dPositionValue &&
           m_endTime.GetMilliseconds() == other.m_endTime.GetMilliseconds() && m_dEndValue == other.m_dEndValue &&
           m_nMemoType == other.m_nMemoType && m_nPointerStyle == other.m_nPointerStyle &&
           m_nSecondColour == other.m_nSecondColour && m_nColour == other.m_nColour &&
           m_bPointerHidden == other.m_bPointerHidden && m_nTransparentColour == other.m_nTransparentColour &&
           m_bShowValue == other.m_bShowValue && m_nSymbolIndex == other.m_nSymbolIndex;
}

// "Memo3" gives "Memo3Symbol". The limit of 25 leaves room for the 6 added characters within the
// 31 that a structured storage element name may have.
CString CMemo::SymbolStorageName(const CString& streamName)
{
    // A memo alone in its storage (record in "ClassData") keeps the shared
    // name; memos side by side as streams get "<stream>Symbol".
    if (streamName.IsEmpty() || streamName == "ClassData" || streamName.GetLength() > 25)
        return CString(kSharedSymbolStorage);
    CString name(streamName);
    name += "Symbol";
    return name;
}

void CMemo::Serialize(CArchive& ar)
{
    // Without a storage behind the archive there is no place for a picture: it is not written, and
    // a flag read from the record is ignored.
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    const CString streamName = storage ? storage->GetStreamName() : CString();
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CMemo));
        ar << m_strText << m_positionTime << m_dPositionValue << m_endTime << m_dEndValue;
        ar << m_nPointerStyle << m_nSecondColour << m_nColour << m_bPointerHidden << m_nMemoType;
        int flag = 0;
        if (m_pSymbol && storage) {
            const CString own = SymbolStorageName(streamName);
            // The flag is raised only after the picture was written, so the record does not
            // announce one that failed to store.
            if (CModelStorage::WritePicture(storage, own, m_pSymbol)) {
                flag = 1;
                // Older readers only know the shared name: the first memo
                // with a picture also fills that one.
                if (own != kSharedSymbolStorage) {
                    auto shared = CModelStorage::OpenSub(storage, kSharedSymbolStorage);
                    bool present = false;
                    if (shared) {
                        // A shared storage that cannot be listed counts as not filled. The
                        // exception is caught by pointer and has to be released with Delete().
                        try {
                            std::unique_ptr<CXStringArray> list(shared->ListElements());
                            present = list && list->GetSize() > 0;
                        } catch (CException* e) {
                            e->Delete();
                        }
                    }
                    // Released first, so this sub-storage is no longer held open when WritePicture
                    // goes to the same name.
                    shared.reset();
                    if (!present)
                        CModelStorage::WritePicture(storage, kSharedSymbolStorage, m_pSymbol);
                }
            }
        }
        ar << flag << m_nTransparentColour << m_bShowValue << m_nSymbolIndex;
        return;
    }

    // Schema 2 added the memo type, schema 3 the picture flag, transparent colour and show-value
    // setting, schema 4 the symbol index. Fields an older record lacks keep the value the object
    // already had.
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CMemo), &schema);
    if (schema < 1 || schema > 4)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_strText >> m_positionTime >> m_dPositionValue >> m_endTime >> m_dEndValue;
    ar >> m_nPointerStyle >> m_nSecondColour >> m_nColour >> m_bPointerHidden;
    if (schema >= 2)
        ar >> m_nMemoType;
    if (schema <= 2)
        return;
    int flag = 0;
    ar >> flag;
    // Drops the earlier picture first, so a record with flag 0 leaves the memo without one.
    SetSymbol(nullptr);
    if (flag != 0 && storage) {
        HDIB picture = CModelStorage::ReadPicture(storage, SymbolStorageName(streamName));
        if (!picture)
            picture = CModelStorage::ReadPicture(storage, kSharedSymbolStorage);
        SetSymbol(picture);
    }
    ar >> m_nTransparentColour >> m_bShowValue;
    if (schema >= 4)
        ar >> m_nSymbolIndex;
}

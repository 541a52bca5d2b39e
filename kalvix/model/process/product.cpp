/*
 * Holds a product's data, copies and compares it, and reads and writes it as an archive record
 * with larger parts kept in structured storage beside it. The picture handle and both lists of
 * probe pictures are owned through raw pointers, so a copy duplicates them and the destructor
 * frees them. CopyFrom serves the copy constructor, assignment and Clone, and leaves the probe map
 * and pictures to CopyProbeMapFrom. Serialize accepts schemas 1 to 15, and m_nLoadMask, which has
 * to be set before loading, chooses which large parts are brought in.
 */
#include "kalvix/model/process/product.h"

#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/model_units_internal.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cmath>

// 15 is the schema written today. A new stored field needs a higher number here, a matching upper
// limit in Serialize and a read guarded by that schema, or older records will be read out of step.
IMPLEMENT_SERIAL(CProduct, CObject, 15 | VERSIONABLE_SCHEMA)

namespace {
// These names are part of the stored form: saving and loading look up the pictures by them, so a
// changed name no longer finds the pictures in existing files.
constexpr const char* kProbeBitmapsStorage = "ProductProbeBitmaps";
constexpr const char* kStandardProbeBitmapsStorage = "ProductProbeStandardBitmaps";
constexpr const char* kPictureStorage = "ProductImage";

// Makes a deep copy, so both products can free their own pictures. Null slots are copied as null
// to keep the indexes aligned. The target is emptied first, so the two lists must not be the same
// object; CopyProbeMapFrom returns early for that case.
void CopyPictureList(CProbeBitmapList& target, const CProbeBitmapList& source)
{
    DeleteProbeBitmaps(target);
    for (const CProbeBitmap* picture : source)
        target.push_back(picture ? new CProbeBitmap(*picture) : nullptr);
}

// Compares by content and in order, so the same pictures in another sequence are unequal. A null
// slot on either side counts as a difference and is tested before the dereference.
bool EqualPictureLists(const CProbeBitmapList& a, const CProbeBitmapList& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!a[i] || !b[i] || !a[i]->IsEqual(*b[i]))
            return false;
    return true;
}

// Returns null both for an index out of range and for an empty slot. The list keeps ownership of
// the picture.
CProbeBitmap* PictureAt(const CProbeBitmapList& list, int i)
{
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : nullptr;
}

// On success the list owns the picture; when the call is refused, it stays with the caller. An
// index equal to the size is refused, so an empty list takes nothing here and appending goes
// through AddProbeBitmap or AddStandardProbeBitmap.
void InsertPicture(CProbeBitmapList& list, int index, CProbeBitmap* picture)
{
    if (!picture || index < 0 || index >= static_cast<int>(list.size()))
        return;
    list.insert(list.begin() + index, picture);
}

// The picture is deleted first because erase drops only the pointer. Later pictures move down by
// one index.
void RemovePicture(CProbeBitmapList& list, int index)
{
    if (index < 0 || index >= static_cast<int>(list.size()))
        return;
    delete list[static_cast<std::size_t>(index)];
    list.erase(list.begin() + index);
}

void ReadVector(CArchive& ar, CProduct::Vector3& v)
{
    ar >> v[0] >> v[1] >> v[2];
}

void WriteVector(CArchive& ar, const CProduct::Vector3& v)
{
    ar << v[0] << v[1] << v[2];
}

// The count sits in the archive and the pictures in the storage under the given name. The count is
// therefore consumed even when the pictures are not wanted, which keeps the next field in place.
// Pictures held before are freed in both cases.
void ReadPictureList(CArchive& ar, CProbeBitmapList& list, bool read, const char* name)
{
    int count = 0;
    ar >> count;
    CModelStorage::CheckCount(count);
    DeleteProbeBitmaps(list);
    if (!read)
        return;
    list.assign(static_cast<std::size_t>(count), nullptr);
    if (count > 0)
        LoadProbeBitmaps(count, CModelStorage::StorageOf(ar), list, name);
}
}  // namespace

CProduct::CProduct() = default;

// The default member values are in place before CopyFrom runs, so SetImage finds a null handle
// here and not an undefined one to free.
CProduct::CProduct(const CProduct& other) : CObject()
{
    CopyFrom(other);
}

CProduct& CProduct::operator=(const CProduct& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CProduct::~CProduct()
{
    DibFree(m_pPicture);
    DeleteProbeBitmaps(m_probeBitmaps);
    DeleteProbeBitmaps(m_standardProbeBitmaps);
}

// The caller owns the result. A derived class has to override this, since it creates a plain
// CProduct.
CProduct* CProduct::Clone() const
{
    auto* product = new CProduct;
    product->CopyFrom(*this);
    return product;
}

// Does not carry over m_nLoadMask or m_bModified: a new copy has mask -1, which loads everything,
// and counts as unmodified. A field added to the class needs a line here or in CopyProbeMapFrom,
// and usually one in IsEqual and Serialize.
void CProduct::CopyFrom(const CProduct& source)
{
    if (this == &source)
        return;
    CopyProbeMapFrom(source);
    m_nProductType = source.m_nProductType;
    m_strName = source.m_strName;
    m_strFamily = source.m_strFamily;
    m_strComments = source.m_strComments;
    m_thickness = source.m_thickness;
    m_bProbeAlignment = source.m_bProbeAlignment;
    m_nProbeAlignmentParameter = source.m_nProbeAlignmentParameter;
    m_bReadOnlyAccepted = source.m_bReadOnlyAccepted;
    m_strFilePath = source.m_strFilePath;
    m_nSpare = source.m_nSpare;
    m_nLayerCount = source.m_nLayerCount;
    m_nLayoutKind = source.m_nLayoutKind;
    m_nGridLayerCount = source.m_nGridLayerCount;
    m_nGridSize = source.m_nGridSize;
    m_strPassword = source.m_strPassword;
    m_bUnlocked = source.m_bUnlocked;
    m_bPredicted = source.m_bPredicted;
    m_bLayoutOption = source.m_bLayoutOption;
    m_bProbeMapOption = source.m_bProbeMapOption;
    m_nOption13 = source.m_nOption13;
}

void CProduct::CopyProbeMapFrom(const CProduct& source)
{
    if (this == &source)
        return;
    m_probeMap = source.m_probeMap;
    // The backup belongs to the map just replaced. If it were kept and happened to have the same
    // size, RestoreProbeMapBackup would write the old entries over the new ones.
    m_probeMapBackup.clear();
    // The positions mean nothing without the extent they were placed in.
    m_length = source.m_length;
    m_width = source.m_width;
    // SetImage takes ownership, so it is given a copy; sharing the handle would have both
    // destructors free it.
    SetImage(CModelStorage::CopyPicture(source.m_pPicture));
    m_strNote = source.m_strNote;
    m_nPictureType = source.m_nPictureType;
    CopyPictureList(m_probeBitmaps, source.m_probeBitmaps);
    CopyPictureList(m_standardProbeBitmaps, source.m_standardProbeBitmaps);
    m_bLayered = source.m_bLayered;
    m_nOption14 = source.m_nOption14;
    m_vectorA = source.m_vectorA;
    m_vectorB = source.m_vectorB;
}

// Leaves out the picture handle, m_bUnlocked, the map backup, the load mask and the modified flag.
// The map sizes are compared before the loop, which indexes both maps with the same i.
bool CProduct::IsEqual(const CProduct& other) const
{
    if (this == &other)
        return true;
    if (m_nProductType != other.m_nProductType || m_strName != other.m_strName || m_strFamily != other.m_strFamily ||
        m_strComments != other.m_strComments || m_nPictureType != other.m_nPictureType ||
        !(m_length == other.m_length) || !(m_width == other.m_width) || !(m_thickness == other.m_thickness) ||
        m_probeMap.size() != other.m_probeMap.size())
        return false;
    for (std::size_t i = 0; i < m_probeMap.size(); ++i)
        if (!m_probeMap[i].IsEqual(other.m_probeMap[i]))
            return false;
    return m_bProbeAlignment == other.m_bProbeAlignment &&
           m_nProbeAlignmentParameter == other.m_nProbeAlignmentParameter &&
           m_bReadOnlyAccepted == other.m_bReadOnlyAccepted && m_strPassword == other.m_strPassword &&
           m_strFilePath == other.m_strFilePath && m_nSpare == other.m_nSpare && m_bLayered == other.m_bLayered &&
           m_nLayerCount == other.m_nLayerCount && m_nLayoutKind == other.m_nLayoutKind &&
           m_nGridLayerCount == other.m_nGridLayerCount && m_nGridSize == other.m_nGridSize &&
           m_bPredicted == other.m_bPredicted && m_vectorA == other.m_vectorA && m_vectorB == other.m_vectorB &&
           m_bLayoutOption == other.m_bLayoutOption && m_strNote == other.m_strNote &&
           m_bProbeMapOption == other.m_bProbeMapOption && EqualPictureLists(m_probeBitmaps, other.m_probeBitmaps) &&
           EqualPictureLists(m_standardProbeBitmaps, other.m_standardProbeBitmaps) &&
           m_nOption13 == other.m_nOption13 && m_nOption14 == other.m_nOption14;
}

// Takes ownership of the handle and frees the one held before, so a handle fetched earlier with
// GetImage is no longer valid afterwards. Passing the current handle does nothing, as freeing it
// would leave the product with a dead picture. Null removes the picture.
void CProduct::SetImage(HDIB picture)
{
    if (picture == m_pPicture)
        return;
    DibFree(m_pPicture);
    m_pPicture = picture;
}

// Keeps what MakeStored returns, not the typed text, so a typed password has to be compared
// through CheckPassword.
void CProduct::SetPassword(const CString& typed)
{
    m_strPassword = CDocumentPassword::MakeStored(typed);
}

int CProduct::CheckPassword(const CString& typed) const
{
    return CDocumentPassword::Check(typed, m_strPassword) ? 1 : 0;
}

// Keeps z below the layer count by moving entries down to the last layer, counted from 0. With k =
// 3, a z of 3 or 5 becomes 2, while 2 stays. Raising the count later does not bring the former z
// back.
void CProduct::LimitZ(int k)
{
    for (CProbeMapEntry& entry : m_probeMap)
        if (entry.m_z.GetMillimeters() >= k)
            entry.m_z = Mm(k - 1);
}

void CProduct::SetLayerCount(int k)
{
    m_nLayerCount = k;
    LimitZ(k);
}

void CProduct::SetGridLayerCount(int k)
{
    m_nGridLayerCount = k;
    LimitZ(k);
}

// ---------------------------------------------------------------------------
// Probe map

CProbeMapEntry* CProduct::GetProbeMapEntry(int i)
{
    // The pointer leads into the vector, so adding, inserting or removing entries, or changing the
    // probe count, can leave it dangling.
    return i >= 0 && i < GetProbeMapEntryCount() ? &m_probeMap[static_cast<std::size_t>(i)] : nullptr;
}

const CProbeMapEntry* CProduct::GetProbeMapEntry(int i) const
{
    return i >= 0 && i < GetProbeMapEntryCount() ? &m_probeMap[static_cast<std::size_t>(i)] : nullptr;
}

// With duplicate probe numbers the first entry in map order wins; null means that no entry has the
// number. The pointer has the same short life as that of GetProbeMapEntry.
CProbeMapEntry* CProduct::FindProbeMapEntry(int probeNumber)
{
    for (CProbeMapEntry& entry : m_probeMap)
        if (entry.m_nProbeNumber == probeNumber)
            return &entry;
    return nullptr;
}

// A negative count is taken as 0. Without renumberAll only added entries are set up: going from 3
// to 5 gives the new ones numbers 4 and 5. With it, every entry is replaced by a default one, so
// labels and positions are lost, not just the numbers.
void CProduct::SetProbeCount(int n, int renumberAll)
{
    if (n < 0)
        n = 0;
    const int oldCount = GetProbeMapEntryCount();
    m_probeMap.resize(static_cast<std::size_t>(n));
    for (int i = renumberAll ? 0 : oldCount; i < n; ++i) {
        CProbeMapEntry entry;
        entry.m_nProbeNumber = i + 1;
        m_probeMap[static_cast<std::size_t>(i)] = entry;
    }
}

void CProduct::ResetProbeMap()
{
    for (std::size_t i = 0; i < m_probeMap.size(); ++i) {
        CProbeMapEntry entry;
        entry.m_nProbeNumber = static_cast<int>(i) + 1;
        m_probeMap[i] = entry;
    }
}

int CProduct::AddProbeMapEntry(const CProbeMapEntry& entry)
{
    m_probeMap.push_back(entry);
    return GetProbeMapEntryCount() - 1;
}

// Returns 1 when done and 0 for a refused index. The end position is refused too; AddProbeMapEntry
// appends. Probe numbers are left as they are until RenumberProbes is called.
int CProduct::InsertProbeMapEntry(int index, const CProbeMapEntry& entry)
{
    if (index < 0 || index >= GetProbeMapEntryCount())
        return 0;
    m_probeMap.insert(m_probeMap.begin() + index, entry);
    return 1;
}

int CProduct::SetProbeMapEntry(int index, const CProbeMapEntry& entry)
{
    if (index < 0 || index >= GetProbeMapEntryCount())
        return 0;
    m_probeMap[static_cast<std::size_t>(index)] = entry;
    return 1;
}

int CProduct::RemoveProbeMapEntry(int index)
{
    if (index < 0 || index >= GetProbeMapEntryCount())
        return 0;
    m_probeMap.erase(m_probeMap.begin() + index);
    return 1;
}

// Bit 0 of the interval mask marks an enabled entry. The loop runs from the end so that an erase
// does not shift entries still to be visited. The backup loses the same index, which keeps both
// vectors paired for RestoreProbeMapBackup.
void CProduct::RemoveDisabledProbeMapEntries()
{
    for (int i = GetProbeMapEntryCount() - 1; i >= 0; --i) {
        if (m_probeMap[static_cast<std::size_t>(i)].IsIntervalMaskBitSet(0))
            continue;
        m_probeMap.erase(m_probeMap.begin() + i);
        if (i < static_cast<int>(m_probeMapBackup.size()))
            m_probeMapBackup.erase(m_probeMapBackup.begin() + i);
    }
}

// Entries are matched by index alone, so a backup of another size is ignored. The backup is kept
// and can be restored again.
void CProduct::RestoreProbeMapBackup()
{
    if (m_probeMapBackup.empty() || m_probeMapBackup.size() != m_probeMap.size())
        return;
    for (std::size_t i = 0; i < m_probeMap.size(); ++i)
        m_probeMap[i] = m_probeMapBackup[i];
}

void CProduct::RenumberProbes()
{
    for (std::size_t i = 0; i < m_probeMap.size(); ++i)
        m_probeMap[i].m_nProbeNumber = static_cast<int>(i) + 1;
}

// Turns a map index into a position among the enabled entries, counted from 0. With entries on,
// off, on, index 2 gives 1 and index 1 gives -1. An index out of range gives the position of the
// last enabled entry, or -1 if there is none.
int CProduct::GetEnabledProbePosition(int i) const
{
    const int n = GetProbeMapEntryCount();
    if (i >= 0 && i < n && !m_probeMap[static_cast<std::size_t>(i)].IsIntervalMaskBitSet(0))
        return -1;
    const int last = (i >= 0 && i < n) ? i : n - 1;
    int count = 0;
    for (int k = 0; k <= last; ++k)
        if (m_probeMap[static_cast<std::size_t>(k)].IsIntervalMaskBitSet(0))
            ++count;
    return count - 1;
}

// The reverse of GetEnabledProbePosition: with entries on, off, on, position 1 gives index 2. The
// second mask test is needed because the count stays the same across disabled entries. Returns -1
// when there is no such position.
int CProduct::GetEntryOfEnabledPosition(int k) const
{
    int count = 0;
    for (int i = 0; i < GetProbeMapEntryCount(); ++i) {
        if (m_probeMap[static_cast<std::size_t>(i)].IsIntervalMaskBitSet(0))
            ++count;
        if (count - 1 == k && m_probeMap[static_cast<std::size_t>(i)].IsIntervalMaskBitSet(0))
            return i;
    }
    return -1;
}

int CProduct::CountEntriesOfMeasurementType(int type, int enabledOnly, int excludeSpecialProbes) const
{
    int count = 0;
    for (const CProbeMapEntry& entry : m_probeMap) {
        if (entry.GetMeasurementType() != type)
            continue;
        if (enabledOnly && !entry.IsIntervalMaskBitSet(0))
            continue;
        if (excludeSpecialProbes && (entry.GetProbeType() == 7 || entry.GetProbeType() == 17))
            continue;
        ++count;
    }
    return count;
}

// Entries are compared index by index, so the same probes in another order do not match.
bool CProduct::HasSameProbePositions(const CProduct* other) const
{
    if (!other || other->m_probeMap.size() != m_probeMap.size())
        return false;
    for (std::size_t i = 0; i < m_probeMap.size(); ++i)
        if (!m_probeMap[i].HasSamePosition(&other->m_probeMap[i]) ||
            m_probeMap[i].m_nProbeNumber != other->m_probeMap[i].m_nProbeNumber)
            return false;
    return true;
}

// Values from 1000000.0 upward are passed over. On a tie the first entry wins. The result is 0
// when nothing qualifies, even for an empty map, so callers must check for entries before
// indexing.
int CProduct::GetIndexOfSmallestX() const
{
    int index = -1;
    for (int i = 0; i < GetProbeMapEntryCount(); ++i) {
        const double x = m_probeMap[static_cast<std::size_t>(i)].m_x.GetMillimeters();
        if (x < 1000000.0 && (index < 0 || x < m_probeMap[static_cast<std::size_t>(index)].m_x.GetMillimeters()))
            index = i;
    }
    return index < 0 ? 0 : index;
}

// Only x values above 0 compete; if there are none the result is 0, also for an empty map.
int CProduct::GetIndexOfLargestX() const
{
    int index = -1;
    for (int i = 0; i < GetProbeMapEntryCount(); ++i) {
        const double x = m_probeMap[static_cast<std::size_t>(i)].m_x.GetMillimeters();
        if (x > 0.0 && (index < 0 || x > m_probeMap[static_cast<std::size_t>(index)].m_x.GetMillimeters()))
            index = i;
    }
    return index < 0 ? 0 : index;
}

// Shifts all entries by the same amount when the smallest x is negative, which keeps their
// distances: -30 and 20 become 0 and 50. A smallest x of 0 or more leaves the map alone.
void CProduct::NormaliseXPositions()
{
    if (m_probeMap.empty())
        return;
    const std::size_t smallest = static_cast<std::size_t>(GetIndexOfSmallestX());
    const double x0 = m_probeMap[smallest].m_x.GetMillimeters();
    if (!(x0 < 0.0) || !(x0 < 1000000.0))
        return;
    for (CProbeMapEntry& entry : m_probeMap)
        entry.m_x = Mm(entry.m_x.GetMillimeters() - x0);
    // Sets the leftmost entry to exactly zero, whatever the subtraction and conversion gave.
    m_probeMap[smallest].m_x = Mm(0.0);
}

// Clears x only; y and z keep their values.
void CProduct::ClearProbePositions()
{
    for (CProbeMapEntry& entry : m_probeMap)
        entry.m_x = Mm(0.0);
}

// ---------------------------------------------------------------------------
// Probe pictures

CProbeBitmap* CProduct::GetProbeBitmap(int i) const
{
    return PictureAt(m_probeBitmaps, i);
}

CProbeBitmap* CProduct::GetStandardProbeBitmap(int i) const
{
    return PictureAt(m_standardProbeBitmaps, i);
}

void CProduct::InsertProbeBitmap(int index, CProbeBitmap* picture)
{
    InsertPicture(m_probeBitmaps, index, picture);
}

void CProduct::InsertStandardProbeBitmap(int index, CProbeBitmap* picture)
{
    InsertPicture(m_standardProbeBitmaps, index, picture);
}

void CProduct::RemoveProbeBitmap(int index)
{
    RemovePicture(m_probeBitmaps, index);
}

void CProduct::RemoveStandardProbeBitmap(int index)
{
    RemovePicture(m_standardProbeBitmaps, index);
}

// Searches the entries each picture carries itself, not the product's probe map. The first picture
// in list order wins, and the product still owns it.
CProbeBitmap* CProduct::FindProbeBitmapOfProbe(int probeNumber) const
{
    for (CProbeBitmap* picture : m_probeBitmaps) {
        if (!picture)
            continue;
        for (const CProbeMapEntry& entry : picture->m_entries)
            if (entry.m_nProbeNumber == probeNumber)
                return picture;
    }
    return nullptr;
}

// Keeps the number of map entries and their probe numbers, and clears only labels and positions.
// The picture and both picture lists are freed, so pointers fetched from them earlier become
// invalid.
void CProduct::Reset()
{
    m_strFilePath.Empty();
    m_strName.Empty();
    m_strComments.Empty();
    m_strFamily.Empty();
    for (CProbeMapEntry& entry : m_probeMap) {
        entry.SetLabel(CString());
        entry.m_x = entry.m_y = entry.m_z = Mm(0.0);
    }
    SetImage(nullptr);
    m_strNote.Empty();
    m_bLayered = 0;
    m_nLayerCount = 2;
    m_nGridLayerCount = 3;
    m_nGridSize = 2;
    m_length = m_width = m_thickness = Mm(100.0);
    m_nOption13 = 1;
    m_nOption14 = 0;
    DeleteProbeBitmaps(m_probeBitmaps);
    DeleteProbeBitmaps(m_standardProbeBitmaps);
}

// ---------------------------------------------------------------------------
// Stored form

void CProduct::Serialize(CArchive& ar)
{
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CProduct));
        // The order of the fields is the format, and the loading half has to read them in the same
        // order. The literal 0 fills the place that loading reads into reserved.
        ar << m_strName << m_strFamily << m_strComments << 0 << m_nPictureType << m_length << m_width
           << m_thickness;
        const int n = GetProbeMapEntryCount();
        ar << n;
        if (n > 0 && storage && !StoreProbeMapEntries(n, storage, m_probeMap))
            AfxThrowArchiveException(CArchiveException::genericException);
        // The converted password is also put back into the member, so saving can change the object
        // in memory.
        m_strPassword = CDocumentPassword::ForStoring(m_strPassword);
        ar << m_bProbeAlignment << m_nProbeAlignmentParameter << m_bReadOnlyAccepted << m_strPassword
           << m_strFilePath << m_nSpare;
        // The flag is 1 only if the picture was really written, so loading does not look for one
        // that is missing.
        const int pictureFlag = m_pPicture && CModelStorage::WritePicture(storage, kPictureStorage, m_pPicture);
        ar << pictureFlag << m_nProductType << m_bLayered << m_nLayerCount << m_nLayoutKind;
        WriteVector(ar, m_vectorA);
        ar << m_bLayoutOption;
        WriteVector(ar, m_vectorB);
        ar << m_nGridLayerCount << m_nGridSize << m_strNote << m_bProbeMapOption;
        const int p = static_cast<int>(m_probeBitmaps.size());
        ar << p;
        if (p > 0 && storage && !StoreProbeBitmaps(p, storage, m_probeBitmaps, kProbeBitmapsStorage))
            AfxThrowArchiveException(CArchiveException::genericException);
        ar << m_nOption13 << m_nOption14;
        const int s = static_cast<int>(m_standardProbeBitmaps.size());
        ar << s;
        if (s > 0 && storage &&
            !StoreProbeBitmaps(s, storage, m_standardProbeBitmaps, kStandardProbeBitmapsStorage))
            AfxThrowArchiveException(CArchiveException::genericException);
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CProduct), &schema);
    if (schema < 1 || schema > 15)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_strName >> m_strFamily >> m_strComments;
    int reserved = 0;
    ar >> reserved >> m_nPictureType;
    CMillimeters* dimensions[] = {&m_length, &m_width, &m_thickness};
    for (CMillimeters* dimension : dimensions) {
        // Schema 1 stored the dimensions as whole numbers of millimetres; later schemas store
        // CMillimeters values.
        if (schema == 1) {
            int mm = 0;
            ar >> mm;
            *dimension = Mm(mm);
        } else {
            ar >> *dimension;
        }
    }
    int n = 0;
    ar >> n;
    CModelStorage::CheckCount(n);
    m_probeMap.clear();
    // The mask bits are 1 for the probe map, 2 for the picture, 4 for the probe pictures and 8 for
    // the standard ones. Without bit 1 the map ends up empty, yet reading stays in step because
    // only the count is in the archive.
    if (m_nLoadMask & 1) {
        m_probeMap.assign(static_cast<std::size_t>(n), CProbeMapEntry());
        if (n > 0)
            LoadProbeMapEntries(n, storage, m_probeMap);
    }
    ar >> m_bProbeAlignment >> m_nProbeAlignmentParameter >> m_bReadOnlyAccepted;
    if (schema >= 3)
        ar >> m_strPassword;
    if (schema >= 4)
        ar >> m_strFilePath;
    if (schema >= 5)
        ar >> m_nSpare;
    SetImage(nullptr);
    // Records up to schema 5 end here; the picture flag and all that follows came with later
    // schemas.
    if (schema <= 5)
        return;

    int pictureFlag = 0;
    ar >> pictureFlag;
    if (pictureFlag != 0 && (m_nLoadMask & 2))
        SetImage(CModelStorage::ReadPicture(storage, kPictureStorage));

    // Set before the guarded reads, so that an older record gets defined values for fields it
    // lacks. Schema 6, for example, takes all of them. Here m_nLayoutKind becomes 0, while a new
    // product starts with 3.
    m_nGridLayerCount = 3;
    m_nGridSize = 2;
    m_vectorA = {0.0, 0.0, 0.0};
    m_vectorB = {0.0, 1.0, 0.0};
    m_bLayoutOption = 0;
    m_nProductType = 0;
    m_bLayered = 0;
    m_nLayerCount = 2;
    m_nLayoutKind = 0;

    if (schema >= 7) {
        ar >> m_nProductType >> m_bLayered >> m_nLayerCount >> m_nLayoutKind;
        // Stored values out of range are replaced, not rejected: a type of 3 or -1 becomes 0, a
        // layer count of 1 becomes 2 and a layout kind of 5 becomes 0.
        if (m_nProductType >= 3 || m_nProductType < 0)
            m_nProductType = 0;
        if (m_nLayerCount < 2)
            m_nLayerCount = 2;
        if (m_nLayoutKind >= 5 || m_nLayoutKind < 0)
            m_nLayoutKind = 0;
    }
    if (schema >= 8) {
        ReadVector(ar, m_vectorA);
        ar >> m_bLayoutOption;
    }
    if (schema >= 9) {
        ReadVector(ar, m_vectorB);
        ar >> m_nGridLayerCount >> m_nGridSize;
        if (m_nGridLayerCount < 1)
            m_nGridLayerCount = 1;
        if (m_nGridSize < 1)
            m_nGridSize = 1;
    }
    if (schema >= 10)
        ar >> m_strNote;
    if (schema >= 11)
        ar >> m_bProbeMapOption;
    if (schema >= 12)
        ReadPictureList(ar, m_probeBitmaps, (m_nLoadMask & 4) != 0, kProbeBitmapsStorage);
    if (schema >= 13)
        ar >> m_nOption13;
    if (schema >= 14)
        ar >> m_nOption14;
    if (schema >= 15)
        ReadPictureList(ar, m_standardProbeBitmaps, (m_nLoadMask & 8) != 0, kStandardProbeBitmapsStorage);
}

/*
 * Loads, saves, turns and archives the small pictures placed along an oven, together with their
 * place. CMimicFile adds a display name and a source to a PNG file and carries both in the file's
 * text entries. CMimic owns one such picture by value and writes its place into the archive
 * stream, while the picture goes to a child of the storage behind the archive. Older records are
 * converted while they are read.
 */
#include "kalvix/model/process/mimic.h"

#include "kalvix/model/documents/model_storage.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <string>
#include <utility>

IMPLEMENT_SERIAL(CMimicFile, CPngFile, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CMimic, CObject, 3 | VERSIONABLE_SCHEMA)

namespace {
constexpr const char* kPictureChild = "MimicFile";
}

// ---------------------------------------------------------------------------
// CMimicFile

CMimicFile::CMimicFile(const CMimicFile& other) : CPngFile(other), m_strName(other.m_strName), m_strSource(other.m_strSource)
{
}

CMimicFile& CMimicFile::operator=(const CMimicFile& other)
{
    if (this == &other)
        return *this;
    CPngFile::operator=(other);
    m_strName = other.m_strName;
    m_strSource = other.m_strSource;
    return *this;
}

void CMimicFile::Clear()
{
    CPngFile::operator=(CPngFile());
    m_strName.Empty();
    m_strSource.Empty();
}

bool CMimicFile::LoadFromFile(const char* path)
{
    const bool loaded = CPngFile::LoadFromFile(path);
    // The base class name holds the path, which GetPath returns; m_strName is the display name.
    if (loaded)
        CPngFile::SetName(path);
    m_strName = GetText(kNameText);
    m_strSource = GetText(kSourceText);
    if (m_strName.IsEmpty() && path) {
        // The file's name without folder and extension.
        std::string title(path);
        // Example: "C:\pics\board.v2.png" gives "board.v2", as only the last extension is cut.
        const std::size_t slash = title.find_last_of("\\/");
        if (slash != std::string::npos)
            title.erase(0, slash + 1);
        const std::size_t dot = title.find_last_of('.');
        if (dot != std::string::npos)
            title.erase(dot);
        m_strName = title.c_str();
    }
    return loaded;
}

int CMimicFile::SaveToFile(const char* path)
{
    // The texts must be set before the base class writes the file, or LoadFromFile would not find
    // them there.
    SetText(kNameText, m_strName);
    SetText(kSourceText, m_strSource);
    return CPngFile::SaveToFile(path);
}

void CMimicFile::RotateHalfTurn()
{
    HDIB dib = GetBitmap();
    // Other bit depths are left unturned, because the swap below moves exactly three bytes per
    // pixel.
    if (!dib || !IsValidDib(dib) || DibBitCount(dib) != 24)
        return;
    const int width = DibWidth(dib);
    const int height = DibHeight(dib);
    const std::size_t row = DibRowSize(width, 24);
    std::uint8_t* bits = DibBitsPointer(DibData(dib));
    // Row order and pixel order both reverse: swap pixel k with pixel
    // count - 1 - k in reading order.
    const long long count = static_cast<long long>(width) * height;
    // Addresses go through the row size, so padding bytes at the end of a row are never swapped.
    auto at = [&](long long k) {
        const long long y = k / width;
        const long long x = k % width;
        return bits + static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x) * 3;
    };
    // Stopping at half the count keeps pixels from being swapped back. In a 3 x 3 picture k runs
    // from 0 to 3 and the middle pixel 4 stays.
    for (long long k = 0; k < count / 2; ++k) {
        std::uint8_t* a = at(k);
        std::uint8_t* b = at(count - 1 - k);
        for (int c = 0; c < 3; ++c)
            std::swap(a[c], b[c]);
    }
}

void CMimicFile::Serialize(CArchive& ar)
{
    CPngFile::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CMimicFile));
        ar << m_strName << m_strSource;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CMimicFile), &schema);
    if (schema != 1)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_strName >> m_strSource;
}

// ---------------------------------------------------------------------------
// CMimic

CMimic::CMimic(const CMimic& other) : CObject()
{
    *this = other;
}

CMimic& CMimic::operator=(const CMimic& other)
{
    if (this == &other)
        return *this;
    m_position = other.m_position;
    m_time = other.m_time;
    m_nPlacement = other.m_nPlacement;
    m_picture = other.m_picture;
    return *this;
}

// Compares position, time and placement; the picture, with its name and source, does not take
// part.
bool CMimic::operator==(const CMimic& other) const
{
    if (this == &other)
        return true;
    return m_position == other.m_position && m_time.GetMilliseconds() == other.m_time.GetMilliseconds() &&
           m_nPlacement == other.m_nPlacement;
}

bool CMimic::IsLegacyPicture() const
{
    const CString source = GetSource();
    // The text must go on after the prefix: "_v4" alone is not a match, "_v4a" is.
    return source.GetLength() >= 4 && source.Left(3) == CString("_v4");
}

void CMimic::Serialize(CArchive& ar)
{
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CMimic));
        // The literal 0 fills the slot that loading reads into value and ignores; dropping it
        // would shift the placement.
        ar << m_position << m_time << 0 << m_nPlacement;
        if (storage && !CModelStorage::SerializeChild(storage, kPictureChild, &m_picture))
            AfxThrowArchiveException(CArchiveException::genericException);
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CMimic), &schema);
    if (schema < 1 || schema > 3)
        AfxThrowArchiveException(CArchiveException::badSchema);
    int value = 0;
    if (schema <= 2)
        ar >> value;   // a leading value older records carry
    if (schema == 1) {
        // Schema 1 kept the position as whole millimetres.
        ar >> value;
        m_position = CMillimeters(static_cast<double>(value), kLengthMillimeters);
    } else {
        ar >> m_position;
    }
    ar >> m_time >> value >> m_nPlacement;
    if (schema <= 2) {
        m_picture.Clear();
    } else if (storage) {
        // A missing picture leaves the one the mimic had.
        CMimicFile picture(m_picture);
        if (CModelStorage::SerializeChild(storage, kPictureChild, &picture))
            m_picture = picture;
    }
}

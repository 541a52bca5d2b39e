#include "kalvix/storage/png_file.h"

#include "kalvix/storage/bitmap_file.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cstring>
#include <memory>

IMPLEMENT_SERIAL(CPngFile, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr const char* kImageStorage = "MimicImage";
constexpr const char* kImageStream = "BMPImage";
// Largest entry count accepted from a stored record.
constexpr int kMaxStoredEntries = 100000;

// Nearest-pixel stretch (no half-tone) of a 24-bit bottom-up DIB.
HDIB StretchDib24(HDIB dib, int width, int height)
{
    const int sourceWidth = DibWidth(dib);
    const int sourceHeight = DibHeight(dib);
    if (sourceWidth <= 0 || sourceHeight <= 0)
        return nullptr;
    HDIB result = CreateDib24(width, height);
    if (!result)
        return nullptr;
    const auto* sh = reinterpret_cast<const DibInfoHeader*>(DibData(dib));
    const auto* dh = reinterpret_cast<const DibInfoHeader*>(DibData(result));
    const uint8_t* source = DibData(dib) + DibBitsOffset(*sh);
    uint8_t* target = DibData(result) + DibBitsOffset(*dh);
    const uint32_t sourceRow = DibRowSize(sourceWidth, 24);
    const uint32_t targetRow = DibRowSize(width, 24);
    for (int y = 0; y < height; ++y) {
        // Rows are counted from the top, as the picture is seen, so that the
        // top-left pixel stays where it was.
        const int fromTop = static_cast<int>(static_cast<long long>(height - 1 - y) * sourceHeight / height);
        const int sy = sourceHeight - 1 - fromTop;
        for (int x = 0; x < width; ++x) {
            const int sx = static_cast<int>(static_cast<long long>(x) * sourceWidth / width);
            std::memcpy(target + static_cast<size_t>(y) * targetRow + static_cast<size_t>(x) * 3,
                        source + static_cast<size_t>(sy) * sourceRow + static_cast<size_t>(sx) * 3, 3);
        }
    }
    return result;
}

} // namespace

CPngFile::CPngFile(const CPngFile& other) : CObject()
{
    *this = other;
}

CPngFile& CPngFile::operator=(const CPngFile& other)
{
    if (this == &other)
        return *this;
    m_strName = other.m_strName;
    m_pPicture.reset(other.m_pPicture ? CopyGlobalBlock(other.m_pPicture.get()) : nullptr);
    m_dwCornerColour = other.m_dwCornerColour;
    m_keys = other.m_keys;
    m_texts = other.m_texts;
    return *this;
}

CString CPngFile::KeywordOf(int nType)
{
    static const char* const kKeywords[] = {"Author",  "Title",   "Description", "Creation Time", "Copyright",
                                            "Disclaimer", "Warning", "Software", "Source", "Comment",
                                            "Caption", "E-Mail",  "URL"};
    if (nType < 0 || nType >= static_cast<int>(sizeof kKeywords / sizeof kKeywords[0]))
        return CString();
    return kKeywords[nType];
}

CString CPngFile::GetText(int nType) const
{
    const CString keyword = KeywordOf(nType);
    for (std::size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i] == keyword)
            return m_texts[i];
    return CString();
}

void CPngFile::SetText(int nType, const char* text)
{
    const CString keyword = KeywordOf(nType);
    for (std::size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i] == keyword) {
            m_texts[i] = text ? text : "";
            return;
        }
    m_keys.push_back(keyword);
    m_texts.emplace_back(text ? text : "");
}

void CPngFile::TakePicture(DibPtr picture, bool bShrink)
{
    DibPtr held;
    if (picture)
        held.reset(MakeDib24(picture.get()));
    if (held && bShrink && (DibWidth(held.get()) > kMaxSide || DibHeight(held.get()) > kMaxSide))
        held.reset(StretchDib24(held.get(), kMaxSide, kMaxSide));
    m_pPicture = std::move(held);
}

void CPngFile::UpdateCornerColour()
{
    if (!m_pPicture || !IsValidDib(m_pPicture.get())) {
        m_dwCornerColour = kNoPictureColour;
        return;
    }
    // The first bytes of the top row (the last row of a bottom-up DIB).
    const auto* h = reinterpret_cast<const DibInfoHeader*>(DibData(m_pPicture.get()));
    const int height = DibHeight(m_pPicture.get());
    const uint8_t* top = DibData(m_pPicture.get()) + DibBitsOffset(*h) +
                         static_cast<size_t>(height - 1) * DibRowSize(h->biWidth, 24);
    m_dwCornerColour = (static_cast<DWORD>(top[0]) << 16) | (static_cast<DWORD>(top[1]) << 8) | top[2];
}

void CPngFile::SetBitmap(HDIB dib)
{
    TakePicture(DibPtr(dib), true);
    m_keys.clear();
    m_texts.clear();
    UpdateCornerColour();
}

bool CPngFile::LoadFromFile(const char* path)
{
    // The picture held now is replaced only once the new one has been read.
    CPngTextList texts;
    DibPtr loaded(LoadBitmapFile(path, &texts, FALSE));
    if (!loaded)
        return false;
    TakePicture(std::move(loaded), true);
    if (!m_pPicture) {
        UpdateCornerColour();
        return false;
    }
    m_keys.clear();
    m_texts.clear();
    for (int i = 0; i < texts.Count(); ++i) {
        m_keys.emplace_back(texts.keys[static_cast<std::size_t>(i)].c_str());
        m_texts.emplace_back(texts.texts[static_cast<std::size_t>(i)].c_str());
    }
    UpdateCornerColour();
    return true;
}

int CPngFile::SaveToFile(const char* path)
{
    if (!m_pPicture)
        return 0;
    CPngTextList texts;
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        texts.keys.emplace_back(static_cast<const char*>(m_keys[i]));
        texts.texts.emplace_back(static_cast<const char*>(m_texts[i]));
    }
    return SaveBitmapFile(path, m_pPicture.get(), &texts);
}

void CPngFile::Serialize(CArchive& ar)
{
    CStructuredStorage* storage = CStructuredStorage::FromArchive(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CPngFile));
        ar << m_strName;
        ar << static_cast<DWORD>(m_dwCornerColour);
        if (m_pPicture) {
            // A picture that cannot be kept fails the save rather than vanish.
            if (!storage)
                AfxThrowArchiveException(CArchiveException::genericException);
            const std::vector<uint8_t> bmp = BmpBytesFromDib(m_pPicture.get());
            if (bmp.empty())
                AfxThrowArchiveException(CArchiveException::genericException);
            auto* image = new CStructuredStorage(kImageStorage, storage); // the parent deletes it
            CMemFile mem(1024);
            mem.Write(bmp.data(), static_cast<UINT>(bmp.size()));
            mem.SeekToBegin();
            if (!image->WriteStreamFromFile(kImageStream, &mem))
                AfxThrowArchiveException(CArchiveException::genericException);
            ar << static_cast<int>(1);
        } else {
            ar << static_cast<int>(0);
        }
        ar << static_cast<int>(m_keys.size());
        for (std::size_t i = 0; i < m_keys.size(); ++i)
            ar << m_texts[i] << m_keys[i];
        return;
    }

    ar.ReadClass(RUNTIME_CLASS(CPngFile));
    int flag = 0;
    DWORD corner = 0;
    ar >> m_strName >> corner >> flag;
    m_dwCornerColour = corner;
    m_pPicture.reset();
    if (flag && storage) {
        try {
            auto* image = new CStructuredStorage(kImageStorage, storage); // the parent deletes it
            CMemFile mem(1024);
            if (image->GetHandle() && image->ReadStreamToFile(kImageStream, &mem)) {
                const ULONGLONG size = mem.GetLength();
                std::unique_ptr<BYTE, void (*)(void*)> bytes(mem.Detach(), std::free);
                DibPtr dib(ReadDibFromBmpBuffer(bytes.get(), static_cast<size_t>(size)));
                if (dib)
                    TakePicture(std::move(dib), false);
            }
        } catch (CException* e) {
            e->Delete(); // the record stays without picture
        }
    }
    int count = 0;
    ar >> count;
    if (count < 0 || count > kMaxStoredEntries)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_keys.clear();
    m_texts.clear();
    for (int i = 0; i < count; ++i) {
        CString text, key;
        ar >> text >> key;
        m_texts.push_back(text);
        m_keys.push_back(key);
    }
}

/*
 * Moves numbers, strings, arrays of doubles and object graphs between memory and a CFile through
 * one buffer, in a fixed little-endian format. The typed operators turn values into bytes for
 * Write or take them from ReadExact, and both directions work on the same buffer pointers, which
 * FillBuffer and Flush reset. Objects and classes are numbered in Maps in the order they are first
 * met, so loading has to repeat the calls of storing in the same order for references to resolve.
 * A caller that wants to learn of write errors has to call Close before the destructor runs.
 */
#include "platform/afx/archive.h"

#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Class tags have the top bit set and object tags have it clear; 0x7FFF announces a 32-bit index.
// A short index must therefore stay below 0x7FFF: 0x8000 | 0x7FFF would read as wNewClassTag.
constexpr WORD wNullTag = 0;
constexpr WORD wNewClassTag = 0xFFFF;
constexpr WORD wClassTag = 0x8000;
constexpr DWORD dwBigClassTag = 0x80000000u;
constexpr WORD wBigObjectTag = 0x7FFF;

// Longest run read into a string at once, so a damaged length prefix ends in
// a short read instead of a huge allocation.
constexpr std::size_t kStringChunk = 64 * 1024;

// Shifting the value instead of copying its memory makes the result independent of the machine's
// byte order: the WORD 0x1234 becomes 34 12.
template <typename T>
void PutLE(BYTE* p, T v)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
        p[i] = static_cast<BYTE>((static_cast<unsigned long long>(v) >> (8 * i)) & 0xFF);
}

// Innermost live scope of this thread, or null. The scopes form a stack linked through m_pOuter,
// so they have to end in the reverse order of their creation.
thread_local CArchive::CLostTextScope* t_lostTextScope = nullptr;

// The inverse of PutLE. The bytes are gathered in an unsigned 64-bit value, so no shift meets a
// sign bit.
template <typename T>
T GetLE(const BYTE* p)
{
    unsigned long long v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<unsigned long long>(p[i]) << (8 * i);
    return static_cast<T>(v);
}

}  // namespace

// The numbering that lets a repeated object or class be written as an index. Storing uses the
// stored map, loading the loaded vector, and both count with mapCount.
struct CArchive::Maps
{
    struct Entry
    {
        // Holds a CObject* or a CRuntimeClass*. isClass tells which, and has to be checked before
        // casting back.
        void* p;
        bool isClass;
    };
    // Loading: index -> object or class; index 0 is the null object.
    std::vector<Entry> loaded{Entry{nullptr, false}};
    // Storing: object or class -> index.
    std::unordered_map<const void*, DWORD> stored;
    // Loading: stored schema of versionable classes that differ from the current one.
    std::unordered_map<const CRuntimeClass*, UINT> schemas;
    // Next index to hand out; it starts at 1 because 0 means null. While loading it equals
    // loaded.size(), so a push without the increment would break the numbering.
    DWORD mapCount = 1;
    // Loading: characters of wide strings a CString could not hold.
    ULONGLONG lostChars = 0;
    std::string firstLost;
};

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_pFile(pFile), m_nMode(nMode), m_maps(std::make_unique<Maps>())
{
    if (!pFile)
        AfxThrowInvalidArgException();
    m_strFileName = pFile->GetFilePath();
    // The floor of 128 bytes makes single-byte reads go through the buffer, which lets ReadString
    // step back by one byte.
    if (nBufSize < 128)
        nBufSize = 128;
    m_nBufSize = static_cast<UINT>(nBufSize);
    // A caller's buffer is used in place and is not freed here, so it has to outlive the archive.
    if (lpBuf)
        m_lpBufStart = static_cast<BYTE*>(lpBuf);
    else {
        m_ownBuffer = std::make_unique_for_overwrite<BYTE[]>(m_nBufSize);
        m_lpBufStart = m_ownBuffer.get();
    }
    m_lpBufCur = m_lpBufStart;
    // Loading: nothing read yet. Storing: the whole buffer is free.
    m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
}

CArchive::~CArchive()
{
    // After Close or Abort the file pointer is null and nothing is left to do. An exception must
    // not leave a destructor, so it is caught and deleted here.
    if (m_pFile && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
}


void CArchive::CheckLoading() const
{
    if (!IsLoading())
        AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
}

void CArchive::CheckStoring() const
{
    if (!IsStoring())
        AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
}

void CArchive::Flush()
{
    if (!m_pFile)
        return;
    // Storing writes only the filled part of the buffer. m_lpBufMax stays at the buffer's end, so
    // the whole buffer is free again.
    if (IsStoring()) {
        if (m_lpBufCur != m_lpBufStart)
            m_pFile->Write(m_lpBufStart, static_cast<UINT>(m_lpBufCur - m_lpBufStart));
        m_lpBufCur = m_lpBufStart;
    } else {
        // Give back what was read ahead, so the file position is where the
        // archive's reading stopped.
        if (m_lpBufMax != m_lpBufCur)
            m_pFile->Seek(-static_cast<LONGLONG>(m_lpBufMax - m_lpBufCur), CFile::current);
        // An empty read buffer makes the next Read fetch from the file again. With 4096 bytes read
        // ahead and 100 used, the file has just moved back by 3996.
        m_lpBufCur = m_lpBufMax = m_lpBufStart;
    }
}

void CArchive::Close()
{
    // The flush needs the file, so it comes before the detach. If it throws, the archive stays
    // attached.
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_pFile = nullptr;
}

// Moves the unread bytes to the front, then reads until nBytesNeeded are present or the file ends.
// Too few bytes is no error here; the caller looks at what arrived. nBytesNeeded must not exceed
// the buffer size.
void CArchive::FillBuffer(UINT nBytesNeeded)
{
    CheckLoading();
    if (!m_pFile)
        AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
    const UINT nUnused = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
    if (nUnused && m_lpBufCur != m_lpBufStart)
        std::memmove(m_lpBufStart, m_lpBufCur, nUnused);
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = m_lpBufStart + nUnused;
    UINT nTotal = nUnused;
    while (nTotal < nBytesNeeded) {
        // Asks for all the free room, not just the bytes needed, so later small reads are served
        // from memory.
        const UINT n = m_pFile->Read(m_lpBufMax, m_nBufSize - nTotal);
        if (n == 0)
            break;
        nTotal += n;
        m_lpBufMax += n;
    }
}

// Empties the buffer first and goes to the file only when nothing is left in it, which keeps the
// bytes in order. A short result means the data ended; ReadExact turns that into an exception.
UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    CheckLoading();
    if (nMax == 0)
        return 0;
    BYTE* out = static_cast<BYTE*>(lpBuf);
    UINT nDone = 0;
    while (nDone < nMax) {
        UINT nAvail = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
        if (nAvail == 0) {
            const UINT nLeft = nMax - nDone;
            // A request of at least a buffer's size gains nothing from an extra copy. The buffer
            // is empty at this point, so bypassing it skips no data.
            if (nLeft >= m_nBufSize) {
                // Large reads go straight to the file.
                const UINT n = m_pFile ? m_pFile->Read(out + nDone, nLeft) : 0;
                nDone += n;
                if (n < nLeft)
                    break;
                continue;
            }
            FillBuffer(nLeft);
            nAvail = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
            if (nAvail == 0)
                break;
        }
        const UINT n = std::min(nAvail, nMax - nDone);
        std::memcpy(out + nDone, m_lpBufCur, n);
        m_lpBufCur += n;
        nDone += n;
    }
    return nDone;
}

void CArchive::ReadExact(void* lpBuf, UINT nCount)
{
    if (Read(lpBuf, nCount) != nCount)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
}

// Data that fits is only copied. Otherwise the buffer is flushed first, so older bytes reach the
// file before newer ones. With 4000 of 4096 bytes used, writing 200 flushes the 4000 and puts the
// 200 at the start; writing 5000 flushes and then goes straight to the file.
void CArchive::Write(const void* lpBuf, UINT nMax)
{
    CheckStoring();
    if (nMax == 0)
        return;
    if (!m_pFile)
        AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
    const BYTE* in = static_cast<const BYTE*>(lpBuf);
    const UINT nFree = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
    if (nMax <= nFree) {
        std::memcpy(m_lpBufCur, in, nMax);
        m_lpBufCur += nMax;
        return;
    }
    Flush();
    if (nMax >= m_nBufSize)
        m_pFile->Write(in, nMax);
    else {
        std::memcpy(m_lpBufCur, in, nMax);
        m_lpBufCur += nMax;
    }
}

void CArchive::WriteString(LPCTSTR lpsz)
{
    // Neither a length nor the terminating zero is written, so the reader has to find the end by a
    // line break. A null pointer writes nothing.
    if (lpsz)
        Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

// Unlike the CString form, this one keeps the line end, as a single '\n': "ab\r\n" gives "ab\n". A
// line longer than nMax - 1 characters is cut, and the next call goes on with the rest.
LPTSTR CArchive::ReadString(LPTSTR lpsz, UINT nMax)
{
    CheckLoading();
    if (!lpsz || nMax == 0)
        return nullptr;
    UINT n = 0;
    bool any = false;
    // Leaves room for the terminator. With nMax 1 nothing is read and the result is nullptr.
    while (n + 1 < nMax) {
        char ch;
        if (Read(&ch, 1) != 1)
            break;
        any = true;
        if (ch == '\r') {
            char next;
            // Only '\r' followed by '\n' is a line end. After a lone '\r' the next byte is put
            // back and the '\r' is kept as text.
            if (Read(&next, 1) == 1) {
                if (next == '\n') {
                    lpsz[n++] = '\n';
                    break;
                }
                --m_lpBufCur;  // the byte just read is still in the buffer
            }
            lpsz[n++] = ch;
            continue;
        }
        lpsz[n++] = ch;
        if (ch == '\n')
            break;
    }
    lpsz[n] = '\0';
    return any ? lpsz : nullptr;
}

// An empty line gives TRUE and an empty string; FALSE means that not a single byte was left. A
// last line without '\n' still counts as a line.
BOOL CArchive::ReadString(CString& rString)
{
    CheckLoading();
    std::string line;
    bool any = false;
    for (;;) {
        char ch;
        if (Read(&ch, 1) != 1)
            break;
        any = true;
        if (ch == '\n')
            break;
        line += ch;
    }
    // Removes one '\r' at most, and also does so when the data ended without a '\n'.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    rString = std::move(line);
    return any;
}

// The largest value of each width announces the next wider one: 0xFFFF leads to a DWORD, and
// 0xFFFFFFFF there leads to 64 bits.
DWORD_PTR CArchive::ReadCount()
{
    WORD wCount;
    *this >> wCount;
    if (wCount != 0xFFFF)
        return wCount;
    DWORD dwCount;
    *this >> dwCount;
    if (dwCount != 0xFFFFFFFFu)
        return dwCount;
    unsigned long long qwCount;
    *this >> qwCount;
    return static_cast<DWORD_PTR>(qwCount);
}

void CArchive::WriteCount(DWORD_PTR dwCount)
{
    // 0xFFFF itself has to take the longer form, since as a WORD it is the escape: 65534 is stored
    // in 2 bytes, 65535 in 6.
    if (dwCount < 0xFFFF)
        *this << static_cast<WORD>(dwCount);
    else {
        *this << static_cast<WORD>(0xFFFF);
        if (dwCount < 0xFFFFFFFFu)
            *this << static_cast<DWORD>(dwCount);
        else {
            *this << static_cast<DWORD>(0xFFFFFFFFu);
            *this << static_cast<unsigned long long>(dwCount);
        }
    }
}

// ------------------------------------------------------------ numbers

#define AFX_ARCHIVE_PUT(TYPE, STORED)                                                                                  \
    CArchive& CArchive::operator<<(TYPE v)                                                                             \
    {                                                                                                                  \
        CheckStoring();                                                                                                \
        BYTE b[sizeof(STORED)];                                                                                        \
        PutLE<STORED>(b, static_cast<STORED>(v));                                                                      \
        Write(b, sizeof b);                                                                                            \
        return *this;                                                                                                  \
    }

// Signed values go through the unsigned type of the same width, so an int of -2 is stored as FE FF
// FF FF.
AFX_ARCHIVE_PUT(BYTE, BYTE)
AFX_ARCHIVE_PUT(WORD, WORD)
AFX_ARCHIVE_PUT(int, DWORD)
AFX_ARCHIVE_PUT(unsigned int, DWORD)
AFX_ARCHIVE_PUT(long long, unsigned long long)
AFX_ARCHIVE_PUT(unsigned long long, unsigned long long)
#undef AFX_ARCHIVE_PUT

CArchive& CArchive::operator<<(float f)
{
    DWORD bits;
    static_assert(sizeof bits == sizeof f);
    // Copies the bit pattern rather than converting the value, so the integer operator can settle
    // the byte order.
    std::memcpy(&bits, &f, sizeof f);
    return *this << bits;
}

CArchive& CArchive::operator<<(double d)
{
    unsigned long long bits;
    static_assert(sizeof bits == sizeof d);
    std::memcpy(&bits, &d, sizeof d);
    return *this << bits;
}

namespace {

// Values per block of the array transfers: well inside what one Read or
// Write call (UINT bytes) takes.
constexpr std::size_t kDoublesPerBlock = std::size_t{1} << 20;

// Reverses the bytes of each value on a big-endian machine and does nothing on a little-endian
// one. The swap is its own inverse, so it serves both directions.
void SwapToLittleEndian(double* values, std::size_t count)
{
    if constexpr (std::endian::native != std::endian::little) {
        for (std::size_t i = 0; i < count; ++i) {
            BYTE b[sizeof(double)];
            std::memcpy(b, values + i, sizeof b);
            std::reverse(b, b + sizeof b);
            std::memcpy(values + i, b, sizeof b);
        }
    } else {
        (void)values;
        (void)count;
    }
}

} // namespace

void CArchive::WriteDoubles(const double* values, std::size_t count)
{
    CheckStoring();
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min(count - done, kDoublesPerBlock);
        if constexpr (std::endian::native == std::endian::little) {
            Write(values + done, static_cast<UINT>(n * sizeof(double)));
        } else {
            // The caller's values are const, so the swap works on a copy, one block at a time.
            std::vector<double> block(values + done, values + done + n);
            SwapToLittleEndian(block.data(), n);
            Write(block.data(), static_cast<UINT>(n * sizeof(double)));
        }
        done += n;
    }
}

ULONGLONG CArchive::GetBytesLeft() const
{
    const auto buffered = static_cast<ULONGLONG>(m_lpBufMax - m_lpBufCur);
    if (!m_pFile)
        return buffered;
    const ULONGLONG length = m_pFile->GetLength();
    const ULONGLONG position = m_pFile->GetPosition();
    // The comparison keeps the unsigned subtraction from wrapping when the position lies beyond
    // the end of the file.
    return buffered + (length > position ? length - position : 0);
}

// Reads straight into the caller's array and swaps there. If the data runs out, blocks already
// read stay in the array when endOfFile is thrown.
void CArchive::ReadDoubles(double* values, std::size_t count)
{
    CheckLoading();
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min(count - done, kDoublesPerBlock);
        ReadExact(values + done, static_cast<UINT>(n * sizeof(double)));
        SwapToLittleEndian(values + done, n);
        done += n;
    }
}

// The cast back to TYPE restores the sign: a stored WORD of 0xFFFE read into a short gives -2.
#define AFX_ARCHIVE_GET(TYPE, STORED)                                                                                  \
    CArchive& CArchive::operator>>(TYPE& v)                                                                            \
    {                                                                                                                  \
        CheckLoading();                                                                                                \
        BYTE b[sizeof(STORED)];                                                                                        \
        ReadExact(b, sizeof b);                                                                                        \
        v = static_cast<TYPE>(GetLE<STORED>(b));                                                                       \
        return *this;                                                                                                  \
    }

// The long types take 8 bytes here because their operator<< forwards to the long long forms.
// Changing the stored type of one side alone would shift everything read after it.
AFX_ARCHIVE_GET(BYTE, BYTE)
AFX_ARCHIVE_GET(WORD, WORD)
AFX_ARCHIVE_GET(short, WORD)
AFX_ARCHIVE_GET(char, BYTE)
AFX_ARCHIVE_GET(signed char, BYTE)
AFX_ARCHIVE_GET(int, DWORD)
AFX_ARCHIVE_GET(unsigned int, DWORD)
AFX_ARCHIVE_GET(long long, unsigned long long)
AFX_ARCHIVE_GET(unsigned long long, unsigned long long)
AFX_ARCHIVE_GET(long, unsigned long long)
AFX_ARCHIVE_GET(unsigned long, unsigned long long)
#undef AFX_ARCHIVE_GET

CArchive& CArchive::operator>>(bool& b)
{
    BYTE by;
    *this >> by;
    b = by != 0;
    return *this;
}

CArchive& CArchive::operator>>(float& f)
{
    DWORD bits;
    *this >> bits;
    std::memcpy(&f, &bits, sizeof f);
    return *this;
}

CArchive& CArchive::operator>>(double& d)
{
    unsigned long long bits;
    *this >> bits;
    std::memcpy(&d, &bits, sizeof d);
    return *this;
}

// ------------------------------------------------------------ strings

CArchive& CArchive::operator<<(const CString& s)
{
    CheckStoring();
    const std::size_t nLength = static_cast<std::size_t>(s.GetLength());
    if (nLength < 0xFF)
        *this << static_cast<BYTE>(nLength);
    else {
        *this << static_cast<BYTE>(0xFF);
        // The limit is 0xFFFE, not 0xFFFF, because a WORD of 0xFFFE marks wide text. A length of
        // 300 is written as FF 2C 01, and 65534 takes the DWORD form.
        if (nLength < 0xFFFE)
            *this << static_cast<WORD>(nLength);
        else {
            *this << static_cast<WORD>(0xFFFF);
            if (nLength < 0xFFFFFFFFu)
                *this << static_cast<DWORD>(nLength);
            else {
                *this << static_cast<DWORD>(0xFFFFFFFFu);
                *this << static_cast<unsigned long long>(nLength);
            }
        }
    }
    Write(s.GetString(), static_cast<UINT>(nLength));
    return *this;
}

// Reads the length prefix, then the text in chunks, converting wide text to Windows-1252 on the
// way. The target is assigned last, so it keeps its old value if a read throws.
CArchive& CArchive::operator>>(CString& s)
{
    CheckLoading();
    bool wide = false;
    unsigned long long nLength = 0;
    BYTE bLen;
    *this >> bLen;
    if (bLen < 0xFF)
        nLength = bLen;
    else {
        WORD wLen;
        *this >> wLen;
        if (wLen == 0xFFFE) {
            // UTF-16 text follows, with a length prefix of its own.
            wide = true;
            *this >> bLen;
            if (bLen < 0xFF)
                nLength = bLen;
            else
                *this >> wLen;
        }
        // A wide string with a one-byte length is complete by now. wLen then still holds the
        // 0xFFFE marker and must not be taken for a length.
        if (!wide || bLen == 0xFF) {
            if (wLen < 0xFFFF)
                nLength = wLen;
            else {
                DWORD dwLen;
                *this >> dwLen;
                if (dwLen < 0xFFFFFFFFu)
                    nLength = dwLen;
                else
                    *this >> nLength;
            }
        }
    }

    std::string text;
    const std::size_t charSize = wide ? 2 : 1;
    std::vector<BYTE> chunk;
    // Wide strings: the text as stored (UTF-8), a high surrogate waiting for
    // its pair, and the characters that had no Windows-1252 form.
    std::string stored;
    // Lives outside the chunk loop because a surrogate pair can be split between two chunks.
    char16_t pendingHigh = 0;
    ULONGLONG nLost = 0;
    // Adds one '?' for a whole character, so a surrogate pair shortens the text by one against its
    // stored length.
    const auto takeUnheld = [&](char32_t cp) {
        text += '?';
        ++nLost;
        kalvix::afx::AppendUtf8(stored, cp);
    };
    while (nLength > 0) {
        const std::size_t nChars = static_cast<std::size_t>(std::min<unsigned long long>(nLength, kStringChunk));
        chunk.resize(nChars * charSize);
        ReadExact(chunk.data(), static_cast<UINT>(chunk.size()));
        if (wide) {
            for (std::size_t i = 0; i < nChars; ++i) {
                const char16_t cu = static_cast<char16_t>(chunk[2 * i] | (chunk[2 * i + 1] << 8));
                if (pendingHigh) {
                    const char16_t high = std::exchange(pendingHigh, char16_t{0});
                    if (cu >= 0xDC00 && cu <= 0xDFFF) {
                        // Joins the two halves: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) +
                        // 0x200 = 0x1F600.
                        takeUnheld(0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (cu - 0xDC00));
                        continue;
                    }
                    // Only the waiting half is replaced. The current unit is no part of it and
                    // goes on through the checks below.
                    takeUnheld(0xFFFD);  // a lone high surrogate
                }
                if (cu >= 0xD800 && cu <= 0xDBFF) {
                    pendingHigh = cu;
                    continue;
                }
                if (cu >= 0xDC00 && cu <= 0xDFFF) {
                    takeUnheld(0xFFFD);  // a lone low surrogate
                    continue;
                }
                const char ch = kalvix::afx::UnicodeToCp1252(cu);
                // The converter's '?' means that there is no such character, unless the text
                // really held a question mark.
                if (ch == '?' && cu != u'?') {
                    takeUnheld(cu);
                    continue;
                }
                text += ch;
                kalvix::afx::AppendUtf8(stored, cu);
            }
        } else
            text.append(reinterpret_cast<const char*>(chunk.data()), nChars);
        nLength -= nChars;
    }
    // The text ended on a high surrogate whose other half did not come.
    if (pendingHigh)
        takeUnheld(0xFFFD);
    if (nLost > 0) {
        // Has to be tested before the count is raised, or the first affected string would not be
        // kept.
        if (m_maps->lostChars == 0)
            m_maps->firstLost = stored;
        m_maps->lostChars += nLost;
        if (t_lostTextScope)
            t_lostTextScope->Add(nLost, stored);
    }
    s = std::move(text);
    return *this;
}

ULONGLONG CArchive::GetLostCharCount() const
{
    return m_maps->lostChars;
}

const std::string& CArchive::GetFirstLostText() const
{
    return m_maps->firstLost;
}

// Puts itself on top of the thread's stack and remembers the scope below it.
CArchive::CLostTextScope::CLostTextScope() : m_pOuter(std::exchange(t_lostTextScope, this)) {}

CArchive::CLostTextScope::~CLostTextScope()
{
    // The outer scope is made current again, then receives the total. It takes over the text only
    // if it had counted nothing itself.
    t_lostTextScope = m_pOuter;
    if (m_pOuter && m_nCount > 0)
        m_pOuter->Add(m_nCount, m_strFirst);
}

void CArchive::CLostTextScope::Add(ULONGLONG nCount, const std::string& text)
{
    if (m_nCount == 0)
        m_strFirst = text;
    m_nCount += nCount;
}

// ------------------------------------------------------------ objects

void CArchive::CheckCount() const
{
    // The highest index handed out is nMaxMapCount - 1, which keeps the top bit free for
    // dwBigClassTag.
    if (m_maps->mapCount >= nMaxMapCount)
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
}

// Gives the object the next index without writing or reading any bytes. Storing and loading have
// to call it at the same point of the sequence, or later indices differ. While storing, an object
// that already has an index keeps it.
void CArchive::MapObject(const CObject* pOb)
{
    if (IsStoring()) {
        if (pOb && !m_maps->stored.count(pOb)) {
            CheckCount();
            m_maps->stored[pOb] = m_maps->mapCount++;
        }
    } else {
        CheckCount();
        m_maps->loaded.push_back({const_cast<CObject*>(pOb), false});
        ++m_maps->mapCount;
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    CheckStoring();
    if (!pClassRef)
        AfxThrowInvalidArgException();
    if (!pClassRef->IsSerializable())
        AfxThrowNotSupportedException();
    // Classes and objects share one map and one numbering. The first object of a class gives index
    // 1 to the class and 2 to itself; a second object of that class is written as 0x8001 and gets
    // 3.
    auto it = m_maps->stored.find(pClassRef);
    if (it != m_maps->stored.end()) {
        // A class written before: its index tagged with the class bit.
        const DWORD nClassIndex = it->second;
        if (nClassIndex < wBigObjectTag)
            *this << static_cast<WORD>(wClassTag | nClassIndex);
        else {
            *this << wBigObjectTag;
            *this << static_cast<DWORD>(dwBigClassTag | nClassIndex);
        }
        return;
    }
    *this << wNewClassTag;
    pClassRef->Store(*this);
    CheckCount();
    m_maps->stored[pClassRef] = m_maps->mapCount++;
}

// Objects are recognised by address, so one already written has to stay alive while the archive is
// storing. A new object at the same address would be written as a reference to the old one.
void CArchive::WriteObject(const CObject* pOb)
{
    CheckStoring();
    if (!pOb) {
        *this << wNullTag;
        return;
    }
    auto it = m_maps->stored.find(pOb);
    if (it != m_maps->stored.end()) {
        // Stored before: only its index.
        const DWORD nObIndex = it->second;
        if (nObIndex < wBigObjectTag)
            *this << static_cast<WORD>(nObIndex);
        else {
            *this << wBigObjectTag;
            *this << nObIndex;
        }
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    CheckCount();
    // The index is given before Serialize runs, so an object that points back to this one, even
    // through others, writes a reference instead of recursing without end.
    m_maps->stored[pOb] = m_maps->mapCount++;
    const_cast<CObject*>(pOb)->Serialize(*this);
}

// Returns the class, or nullptr with *pObTag set when the tag refers to an object. Without pObTag
// such a reference throws. ReadObject relies on this to tell the two cases apart.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    CheckLoading();
    if (pClassRefRequested && !pClassRefRequested->IsSerializable())
        AfxThrowNotSupportedException();

    WORD wTag;
    DWORD obTag;
    *this >> wTag;
    if (wTag == wBigObjectTag)
        *this >> obTag;
    else
        obTag = (static_cast<DWORD>(wTag & wClassTag) << 16) | (wTag & ~wClassTag);

    if (!(obTag & dwBigClassTag)) {
        // An object reference where a class was wanted.
        if (!pObTag)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        *pObTag = obTag;
        return nullptr;
    }

    CRuntimeClass* pClassRef;
    UINT nSchema;
    if (wTag == wNewClassTag) {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        if (!pClassRef)
            AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema) {
            if (!(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
                AfxThrowArchiveException(CArchiveException::badSchema, m_strFileName);
            // Later objects of the class carry only its index, so the differing schema is kept for
            // them here.
            m_maps->schemas[pClassRef] = nSchema;
        }
        CheckCount();
        m_maps->loaded.push_back({pClassRef, true});
        ++m_maps->mapCount;
    } else {
        const DWORD nClassIndex = obTag & ~dwBigClassTag;
        // The index comes from the file, so it is checked for range and kind before the pointer is
        // cast.
        if (nClassIndex == 0 || nClassIndex >= m_maps->loaded.size() || !m_maps->loaded[nClassIndex].isClass)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        pClassRef = static_cast<CRuntimeClass*>(m_maps->loaded[nClassIndex].p);
        auto it = m_maps->schemas.find(pClassRef);
        nSchema = it != m_maps->schemas.end() ? it->second : (pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA);
    }

    if (pClassRefRequested && !pClassRef->IsDerivedFrom(pClassRefRequested))
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);

    // Without pSchema the schema is left for GetObjectSchema to pick up.
    if (pSchema)
        *pSchema = nSchema;
    else
        m_nObjectSchema = nSchema;
    return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef);
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    return ReadObject(pClassRefRequested, nullptr);
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested, BOOL* pbCreated)
{
    if (pbCreated)
        *pbCreated = FALSE;
    CheckLoading();
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);

    // Index 0 passes these checks and yields the null object, since entry 0 is a null non-class.
    if (!pClassRef) {
        // A reference to an object read before (or the null object).
        if (obTag >= m_maps->loaded.size() || m_maps->loaded[obTag].isClass)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        CObject* pOb = static_cast<CObject*>(m_maps->loaded[obTag].p);
        if (pOb && pClassRefRequested && !pOb->IsKindOf(pClassRefRequested))
            AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        return pOb;
    }

    CObject* pOb = pClassRef->CreateObject();
    if (!pOb)
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    CheckCount();
    // Kept as an index because reading nested objects can grow the vector and move its entries.
    const std::size_t slot = m_maps->loaded.size();
    // Registered before Serialize, as in WriteObject, so the numbers agree and references back to
    // this object resolve while it is still being read.
    m_maps->loaded.push_back({pOb, false});
    ++m_maps->mapCount;

    // Nested reads set the schema for their own objects; saving it here gives the enclosing object
    // its value back.
    const UINT nSchemaSave = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // Nobody else holds the half-read object yet.
        m_maps->loaded[slot].p = nullptr;
        m_nObjectSchema = nSchemaSave;
        delete pOb;
        throw;
    }
    m_nObjectSchema = nSchemaSave;
    if (pbCreated)
        *pbCreated = TRUE;
    return pOb;
}

UINT CArchive::GetObjectSchema()
{
    const UINT nResult = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return nResult;
}

/*
 * Offers one file interface over three kinds of storage: a descriptor, a block of memory and a
 * stdio stream. Opening a disk file runs through OpenDescriptor, which opens, locks and if asked
 * empties it before m_hFile is set; CStdioFile then wraps that descriptor in a stream, which takes
 * over closing it. CMemFile leaves m_hFile unused and works on its buffer, size and position
 * fields. Open reports failure by its return value and an optional error object, while reads,
 * writes and seeks throw.
 */
#include "platform/afx/file.h"

#include "platform/afx/exceptions.h"
#include "platform/afx/system_path.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CMemFile, CFile)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {

// Records a failure for the Open path, which returns FALSE instead of throwing. Callers may pass a
// null pError if the return value is enough for them.
void FillError(CFileException* pError, int nErrno, LPCTSTR lpszFileName)
{
    if (!pError)
        return;
    pError->m_cause = CFileException::OsErrorToException(nErrno);
    pError->m_lOsError = nErrno;
    pError->m_strFileName = lpszFileName;
}

// The lock that keeps the share mode against other opens of the same file.
int LockFor(UINT nOpenFlags)
{
    // The low two bits hold the access mode and bits 4 to 6 the share mode. For example, 0x22 is
    // modeReadWrite with shareDenyWrite and gives LOCK_EX, while 0x20 is modeRead with
    // shareDenyWrite and gives LOCK_SH.
    const UINT access = nOpenFlags & 0x3;
    const UINT share = nOpenFlags & 0x70;
    if (share == CFile::shareExclusive || share == CFile::shareDenyRead)
        return LOCK_EX;
    // A writer locks out other lock holders unless it asked for shareDenyNone.
    if (access != CFile::modeRead)
        return share == CFile::shareDenyNone ? 0 : LOCK_EX;
    // Readers that deny writing share the lock among themselves, yet block a writer that wants
    // LOCK_EX.
    if (share == CFile::shareDenyWrite)
        return LOCK_SH;
    // Zero means no lock: OpenDescriptor then skips flock, so a plain reader is not refused
    // because of someone else's lock.
    return 0;
}

}  // namespace

// ------------------------------------------------------------ CFile

CFile::CFile() = default;

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags)
{
    // The local object only collects the error; what gets thrown is a new heap object, since
    // handlers call Delete on it. During construction the call reaches CFile::Open, not an
    // override in a derived class.
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile()
{
    // Closes directly rather than through Close, which can throw. A descriptor owned by a stream
    // is no longer seen here, because CStdioFile's destructor resets m_hFile first.
    if (m_hFile != hFileNull)
        ::close(m_hFile);
}

BOOL CFile::OpenDescriptor(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Reopening drops the previous file first, and an error from that Close is thrown, not
    // returned through pError.
    if (m_hFile != hFileNull)
        Close();
    m_strFileName = lpszFileName;
    if (!lpszFileName || !*lpszFileName) {
        FillError(pError, ENOENT, lpszFileName);
        return FALSE;
    }

    // Set whatever the flags say, so a program started with exec does not inherit the descriptor.
    int flags = O_CLOEXEC;
    switch (nOpenFlags & 0x3) {
    case modeRead:
        flags |= O_RDONLY;
        break;
    case modeWrite:
        flags |= O_WRONLY;
        break;
    default:
        flags |= O_RDWR;
        break;
    }
    // O_TRUNC is left out on purpose: it would empty the file before the lock below has been
    // obtained.
    if (nOpenFlags & modeCreate)
        flags |= O_CREAT;

    const int fd = kalvix::afx::OpenPath(lpszFileName, flags, 0666);
    if (fd < 0) {
        FillError(pError, errno, lpszFileName);
        return FALSE;
    }
    struct stat st;
    // The system lets a directory be opened for reading, so it has to be turned away here; EACCES
    // makes the cause accessDenied.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        FillError(pError, EACCES, lpszFileName);
        return FALSE;
    }
    if (const int lock = LockFor(nOpenFlags); lock != 0) {
        // LOCK_NB makes a conflicting open fail at once instead of waiting. The lock belongs to
        // the open file and goes away when its descriptor is closed, so there is no unlock step.
        if (::flock(fd, lock | LOCK_NB) != 0) {
            // Saved first because close may overwrite errno.
            const int err = errno;
            ::close(fd);
            FillError(pError, err == EWOULDBLOCK ? EWOULDBLOCK : err, lpszFileName);
            return FALSE;
        }
    }
    // Only now that the file is ours may it be emptied.
    if ((nOpenFlags & modeCreate) && !(nOpenFlags & modeNoTruncate) && ::ftruncate(fd, 0) != 0) {
        const int err = errno;
        ::close(fd);
        FillError(pError, err, lpszFileName);
        return FALSE;
    }
    // Set last, so every failure above leaves the object closed with no descriptor to clean up.
    m_hFile = fd;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    return OpenDescriptor(lpszFileName, nOpenFlags, pError);
}

void CFile::ThrowErrno(int nErrno) const
{
    CFileException::ThrowErrno(nErrno, m_strFileName);
}

// Repeats short reads until nCount bytes are in, so a result below nCount means the end of the
// file was reached. Asking for 100 bytes with 30 left returns 30, and the next call returns 0.
UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (m_hFile == hFileNull)
        ThrowErrno(EBADF);
    BYTE* p = static_cast<BYTE*>(lpBuf);
    UINT nDone = 0;
    while (nDone < nCount) {
        const ssize_t n = ::read(m_hFile, p + nDone, nCount - nDone);
        if (n < 0) {
            // A signal interrupted the call before any data was moved; trying again loses nothing.
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        if (n == 0)
            break;
        nDone += static_cast<UINT>(n);
    }
    return nDone;
}

// Returns only when all bytes were accepted. If it throws partway, the bytes of earlier rounds are
// already in the file.
void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (m_hFile == hFileNull)
        ThrowErrno(EBADF);
    const BYTE* p = static_cast<const BYTE*>(lpBuf);
    UINT nDone = 0;
    while (nDone < nCount) {
        const ssize_t n = ::write(m_hFile, p + nDone, nCount - nDone);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        // No progress without an error would loop forever, so it is reported as a full disk.
        if (n == 0)
            ThrowErrno(ENOSPC);
        nDone += static_cast<UINT>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    if (m_hFile == hFileNull)
        ThrowErrno(EBADF);
    // Any value other than begin and current counts from the end.
    const int whence = nFrom == begin ? SEEK_SET : (nFrom == current ? SEEK_CUR : SEEK_END);
    const off_t pos = ::lseek(m_hFile, static_cast<off_t>(lOff), whence);
    // The cause is badSeek whatever the errno, which is still passed on as the system error.
    if (pos < 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const
{
    if (m_hFile == hFileNull)
        ThrowErrno(EBADF);
    struct stat st;
    if (::fstat(m_hFile, &st) != 0)
        ThrowErrno(errno);
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    if (m_hFile == hFileNull)
        ThrowErrno(EBADF);
    // Growing the file fills the new part with zeros. The file position does not move, even if it
    // now lies past the end.
    if (::ftruncate(m_hFile, static_cast<off_t>(dwNewLen)) != 0)
        ThrowErrno(errno);
}

ULONGLONG CFile::GetPosition() const
{
    if (m_hFile == hFileNull)
        ThrowErrno(EBADF);
    // A move by zero bytes reports the position without changing it.
    const off_t pos = ::lseek(m_hFile, 0, SEEK_CUR);
    if (pos < 0)
        ThrowErrno(errno);
    return static_cast<ULONGLONG>(pos);
}

void CFile::Flush()
{
    if (m_hFile == hFileNull)
        return;
    // Asks the system to write its cached data to the device. EINVAL and EROFS are tolerated
    // because they come from descriptors that do not support syncing, such as pipes.
    if (::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        ThrowErrno(errno);
}

void CFile::Close()
{
    if (m_hFile == hFileNull)
        return;
    const int fd = m_hFile;
    // Cleared before closing, so that a throw below leaves the object closed and the destructor
    // does not close the same number again.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    // After EINTR, Linux has already released the descriptor; a retry could hit a number that
    // another thread has just been given.
    if (::close(fd) != 0 && errno != EINTR)
        ThrowErrno(errno);
}

void CFile::Abort()
{
    if (m_hFile != hFileNull)
        ::close(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
}

CString CFile::GetFileName() const
{
    // Accepts both separators and takes the later one. In "docs\a.txt" the backslash is at 4, so
    // the name starts at 5; with no separator, -1 + 1 keeps the whole string.
    const int slash = std::max(m_strFileName.ReverseFind('/'), m_strFileName.ReverseFind('\\'));
    return m_strFileName.Mid(slash + 1);
}

CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // A dot at position 0 does not start an extension: ".profile" stays whole, while "a.tar.gz"
    // becomes "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}

namespace {

BOOL StatusFromStat(const struct stat& st, LPCTSTR lpszFileName, CFileStatus& rStatus)
{
    rStatus.m_ctime = CTime(static_cast<long long>(st.st_ctime));
    rStatus.m_mtime = CTime(static_cast<long long>(st.st_mtime));
    rStatus.m_atime = CTime(static_cast<long long>(st.st_atime));
    rStatus.m_size = static_cast<ULONGLONG>(st.st_size);
    rStatus.m_attribute = 0;
    if (S_ISDIR(st.st_mode))
        rStatus.m_attribute |= CFile::directory;
    // Looks at the owner's write bit alone, not at whether this process may write.
    if (!(st.st_mode & S_IWUSR))
        rStatus.m_attribute |= CFile::readOnly;
    rStatus.m_szFullName[0] = '\0';
    if (lpszFileName) {
        CString full;
        // If the path cannot be resolved, the name is reported as the caller gave it.
        const char* name = kalvix::afx::ResolvePath(lpszFileName, full) ? full.GetString() : lpszFileName;
        std::strncpy(rStatus.m_szFullName, name, sizeof rStatus.m_szFullName - 1);
        // strncpy adds no terminator when the name fills the space, so the last byte is set by
        // hand.
        rStatus.m_szFullName[sizeof rStatus.m_szFullName - 1] = '\0';
    }
    return TRUE;
}

}  // namespace

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    struct stat st;
    // Asks the descriptor, not the path, so the size and times are those of the open file even if
    // its name now leads elsewhere.
    if (m_hFile == hFileNull || ::fstat(m_hFile, &st) != 0)
        return FALSE;
    return StatusFromStat(st, m_strFileName.IsEmpty() ? nullptr : m_strFileName.GetString(), rStatus);
}

BOOL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus)
{
    struct stat st;
    if (!lpszFileName || kalvix::afx::StatPath(lpszFileName, st) != 0)
        return FALSE;
    return StatusFromStat(st, lpszFileName, rStatus);
}

void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName)
{
    if (kalvix::afx::RenamePath(lpszOldName, lpszNewName) != 0)
        CFileException::ThrowErrno(errno, lpszOldName);
}

void CFile::Remove(LPCTSTR lpszFileName)
{
    if (kalvix::afx::RemovePath(lpszFileName) != 0)
        CFileException::ThrowErrno(errno, lpszFileName);
}

// ------------------------------------------------------------ CMemFile

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : m_nGrowBytes(nGrowBytes)
{
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile()
{
    Close();
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    // Must come first: it frees a block the object still owns, and it sets m_bAutoDelete to TRUE,
    // which the last line here has to undo so that the caller's buffer is not freed.
    Close();
    m_lpBuffer = lpBuffer;
    m_nBufferSize = lpBuffer ? nBufferSize : 0;
    m_nGrowBytes = nGrowBytes;
    // A fixed buffer counts as full of data, a growable one as empty space. Attaching 100 bytes
    // gives length 100 with nGrowBytes 0, but length 0 with nGrowBytes 64.
    m_nFileSize = nGrowBytes == 0 ? m_nBufferSize : 0;
    m_nPosition = 0;
    m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach()
{
    // The block is forgotten without being freed. m_nGrowBytes stays, so a growable file can be
    // written again and will allocate a fresh block that it owns.
    BYTE* p = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = TRUE;
    return p;
}

// Alloc, Realloc and Free work on the same blocks, so a derived class that replaces one must keep
// all three compatible.
BYTE* CMemFile::Alloc(SIZE_T nBytes)
{
    return static_cast<BYTE*>(std::malloc(nBytes));
}
BYTE* CMemFile::Realloc(BYTE* lpMem, SIZE_T nBytes)
{
    return static_cast<BYTE*>(std::realloc(lpMem, nBytes));
}
void CMemFile::Free(BYTE* lpMem)
{
    std::free(lpMem);
}

// Makes room for dwNewLen bytes but leaves the file length to the caller. With an empty buffer and
// steps of 1024, a request for 1500 gives (1500 + 1023) / 1024 = 2 steps, so 2048 bytes.
void CMemFile::GrowFile(SIZE_T dwNewLen)
{
    if (dwNewLen <= m_nBufferSize)
        return;
    if (m_nGrowBytes == 0)
        AfxThrowMemoryException();
    // Whole growth steps beyond the current block.
    const SIZE_T nSteps = (dwNewLen - m_nBufferSize + m_nGrowBytes - 1) / m_nGrowBytes;
    const SIZE_T nNewBufferSize = m_nBufferSize + nSteps * m_nGrowBytes;
    // The result goes into a local first: when realloc fails the old block is still valid, and
    // m_lpBuffer must keep pointing to it.
    BYTE* p = m_lpBuffer ? Realloc(m_lpBuffer, nNewBufferSize) : Alloc(nNewBufferSize);
    if (!p)
        AfxThrowMemoryException();
    m_lpBuffer = p;
    m_nBufferSize = nNewBufferSize;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // Seek may leave the position past the end; this check also keeps the unsigned subtraction
    // below from wrapping.
    if (nCount == 0 || m_nPosition >= m_nFileSize)
        return 0;
    const UINT nRead = static_cast<UINT>(std::min<SIZE_T>(nCount, m_nFileSize - m_nPosition));
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, nRead);
    m_nPosition += nRead;
    return nRead;
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    if (m_nPosition + nCount > m_nBufferSize)
        GrowFile(m_nPosition + nCount);
    // Bytes skipped over by a seek past the end read as zeros.
    if (m_nPosition > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    // With 10 bytes in the file and the position at 14, writing 3 bytes zeroes 10 to 13, fills 14
    // to 16 and makes the length 17.
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition += nCount;
    if (m_nPosition > m_nFileSize)
        m_nFileSize = m_nPosition;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    // Values other than current and end count from the start, unlike CFile::Seek, where unknown
    // values count from the end.
    LONGLONG base = 0;
    if (nFrom == current)
        base = static_cast<LONGLONG>(m_nPosition);
    else if (nFrom == end)
        base = static_cast<LONGLONG>(m_nFileSize);
    const LONGLONG lNewPos = base + lOff;
    if (lNewPos < 0)
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    // A position past the end is allowed and takes no memory until something is written there.
    m_nPosition = static_cast<SIZE_T>(lNewPos);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    // Growing comes first because the zero fill needs the room. The fill also clears bytes left
    // over from before an earlier shrink.
    if (dwNewLen > m_nBufferSize)
        GrowFile(static_cast<SIZE_T>(dwNewLen));
    if (dwNewLen > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, static_cast<SIZE_T>(dwNewLen) - m_nFileSize);
    // Shrinking pulls the position back, which CFile::SetLength does not do: at position 8, a new
    // length of 4 moves it to 4. The buffer keeps its size.
    if (dwNewLen < m_nPosition)
        m_nPosition = static_cast<SIZE_T>(dwNewLen);
    m_nFileSize = static_cast<SIZE_T>(dwNewLen);
}

void CMemFile::Close()
{
    // An attached block is left to its owner. The object can be used again afterwards, with the
    // same growth step.
    if (m_lpBuffer && m_bAutoDelete)
        Free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = TRUE;
}

// ------------------------------------------------------------ CStdioFile

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags)
{
    CFileException e;
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CStdioFile::~CStdioFile()
{
    if (m_pStream) {
        // fclose also closes the descriptor, so m_hFile must be reset before the CFile destructor
        // runs, or it would be closed twice.
        std::fclose(m_pStream);
        m_pStream = nullptr;
        m_hFile = hFileNull;
    }
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Closing through the stream writes out what it still buffers.
    if (m_pStream)
        Close();
    if (!OpenDescriptor(lpszFileName, nOpenFlags, pError))
        return FALSE;
    const UINT access = nOpenFlags & 0x3;
    // fdopen never truncates: the descriptor was already emptied or kept as asked.
    const char* mode = access == modeRead ? "rb" : (access == modeWrite ? "wb" : "r+b");
    // The mode has to agree with the access the descriptor was opened with, or fdopen can fail.
    m_pStream = ::fdopen(m_hFile, mode);
    if (!m_pStream) {
        // No stream took over the descriptor, so it is closed by hand here.
        const int err = errno;
        ::close(m_hFile);
        m_hFile = hFileNull;
        FillError(pError, err, lpszFileName);
        return FALSE;
    }
    // Text mode depends on typeBinary alone; typeText is not looked at.
    m_bText = (nOpenFlags & typeBinary) == 0;
    return TRUE;
}

BOOL CStdioFile::ReadString(CString& rString)
{
    if (!m_pStream)
        ThrowErrno(EBADF);
    std::string line;
    bool any = false;
    for (;;) {
        const int c = std::fgetc(m_pStream);
        if (c == EOF) {
            if (std::ferror(m_pStream))
                ThrowErrno(EIO);
            break;
        }
        // Tells an empty line from the end of the file: a lone "\n" gives TRUE with an empty
        // string. A last line without "\n" also gives TRUE, and the call after it gives FALSE.
        any = true;
        if (c == '\n')
            break;
        line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    rString = std::move(line);
    return any;
}

LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax)
{
    if (!m_pStream)
        ThrowErrno(EBADF);
    if (!lpsz || nMax == 0)
        return nullptr;
    if (!std::fgets(lpsz, static_cast<int>(nMax), m_pStream)) {
        if (std::ferror(m_pStream))
            ThrowErrno(EIO);
        lpsz[0] = '\0';
        return nullptr;
    }
    if (m_bText) {
        const std::size_t n = std::strlen(lpsz);
        // Joins a "\r\n" ending into "\n" in place, so "ab\r\n" becomes "ab\n". In binary mode the
        // pair is kept.
        if (n >= 2 && lpsz[n - 2] == '\r' && lpsz[n - 1] == '\n') {
            lpsz[n - 2] = '\n';
            lpsz[n - 1] = '\0';
        }
    }
    return lpsz;
}

void CStdioFile::WriteString(LPCTSTR lpsz)
{
    if (!lpsz)
        AfxThrowInvalidArgException();
    Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

// Delivers the bytes as stored, with no line-end conversion even in text mode. On a modeReadWrite
// file, C stdio requires a Seek between reading and writing, which callers must do themselves.
UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    if (!m_pStream)
        ThrowErrno(EBADF);
    const std::size_t n = std::fread(lpBuf, 1, nCount, m_pStream);
    if (n < nCount && std::ferror(m_pStream))
        ThrowErrno(EIO);
    return static_cast<UINT>(n);
}

void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    if (!m_pStream)
        ThrowErrno(EBADF);
    const char* p = static_cast<const char*>(lpBuf);
    if (!m_bText) {
        // EIO stands in for an errno of 0, which would otherwise be mapped to the cause none.
        if (std::fwrite(p, 1, nCount, m_pStream) != nCount)
            ThrowErrno(errno ? errno : EIO);
        return;
    }
    // Text mode: each "\n" goes out as "\r\n".
    UINT start = 0;
    // Runs one step past the data so that the piece after the last "\n" is written too. For
    // "a\nb", i = 1 writes "a" and "\r\n", and i = 3 writes "b".
    for (UINT i = 0; i <= nCount; ++i) {
        if (i == nCount || p[i] == '\n') {
            if (i > start && std::fwrite(p + start, 1, i - start, m_pStream) != i - start)
                ThrowErrno(errno ? errno : EIO);
            if (i < nCount && std::fwrite("\r\n", 1, 2, m_pStream) != 2)
                ThrowErrno(errno ? errno : EIO);
            start = i + 1;
        }
    }
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    if (!m_pStream)
        ThrowErrno(EBADF);
    const int whence = nFrom == begin ? SEEK_SET : (nFrom == current ? SEEK_CUR : SEEK_END);
    if (::fseeko(m_pStream, static_cast<off_t>(lOff), whence) != 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    // Reports the position through ftello, as the descriptor's own offset can differ because of
    // buffering.
    return GetPosition();
}

ULONGLONG CStdioFile::GetLength() const
{
    if (!m_pStream)
        ThrowErrno(EBADF);
    // Buffered bytes are not yet in the file, so without this the size from fstat could be too
    // small.
    std::fflush(m_pStream);
    return CFile::GetLength();
}

ULONGLONG CStdioFile::GetPosition() const
{
    if (!m_pStream)
        ThrowErrno(EBADF);
    const off_t pos = ::ftello(m_pStream);
    if (pos < 0)
        ThrowErrno(errno);
    return static_cast<ULONGLONG>(pos);
}

void CStdioFile::Flush()
{
    // Hands the buffer to the system but, unlike CFile::Flush, does not call fsync.
    if (m_pStream && std::fflush(m_pStream) != 0)
        ThrowErrno(errno);
}

void CStdioFile::Close()
{
    if (!m_pStream)
        return;
    FILE* stream = m_pStream;
    // The fields are reset before fclose, which releases the stream even when it fails; a throw
    // then cannot lead to a second fclose.
    m_pStream = nullptr;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    if (std::fclose(stream) != 0)
        ThrowErrno(errno);
}

void CStdioFile::Abort()
{
    // Buffered data is still written out here, but a failure to do so goes unreported.
    if (m_pStream)
        std::fclose(m_pStream);
    m_pStream = nullptr;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
}

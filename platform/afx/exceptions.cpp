/*
 * Turns failures into heap-allocated exception objects and supplies their message text. An errno
 * value is mapped to a cause, and the thrown file exception carries both, along with the path.
 * Both GetErrorMessage overloads go through the virtual MessageText, so a class changes its
 * wording by overriding that one method.
 */
#include "platform/afx/exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)

void CException::Delete()
{
    // Valid only for an object made with new, as the AfxThrow functions do; a CFileException on
    // the stack, used to collect an Open error, must not get this call.
    delete this;
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    // Done before the buffer check, so the help context is set even when the call returns FALSE.
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0)
        return FALSE;
    const CString text = MessageText();
    // nMaxError is at least 1 here, so the subtraction cannot wrap. "Out of memory." has 14 bytes;
    // with nMaxError 5, n is 4 and the buffer gets "Out " plus the terminator.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(text.GetLength()), nMaxError - 1);
    std::memcpy(lpszError, text.GetString(), n);
    lpszError[n] = '\0';
    // A cut message still counts as success; FALSE here means there was no text, and the buffer
    // then holds an empty string.
    return !text.IsEmpty();
}

CString CException::GetErrorMessage() const
{
    return MessageText();
}

// Classes without their own text, such as CUserException, end up here.
CString CException::MessageText() const
{
    return CString();
}

namespace {

CString WithFile(const char* text, const CString& file)
{
    CString s(text);
    if (!file.IsEmpty()) {
        s += " (";
        s += file;
        s += ")";
    }
    return s;
}

}  // namespace

// Several errno values share one cause, so the mapping cannot be reversed; throwers pass the raw
// value along in m_lOsError as well.
int CFileException::OsErrorToException(LONG lOsError)
{
    switch (lOsError) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EBUSY:
        return removeCurrentDir;
    case ENOTEMPTY:
        return directoryFull;
    case ESPIPE:
    case EINVAL:
    case EOVERFLOW:
        return badSeek;
    case EIO:
        return hardIO;
    // This is what a refused non-blocking flock reports. On Linux EAGAIN has the same value, so a
    // separate case for it would not compile.
    case EWOULDBLOCK:
        return sharingViolation;
    case EDEADLK:
        return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    default:
        return genericException;
    }
}

void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName)
{
    AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName)
{
    ThrowOsError(nErrno, lpszFileName);
}

CString CFileException::MessageText() const
{
    // Indexed by m_cause, so the order must match the enum: diskFull is 13 and picks the
    // fourteenth text. A new cause needs its text at the same position.
    static const char* const texts[] = {
        "No error occurred.",
        "An unspecified error occurred while accessing the file.",
        "The file could not be found.",
        "The path is invalid.",
        "Too many files are open.",
        "Access to the file was denied.",
        "The file handle is invalid.",
        "The current working directory cannot be removed.",
        "The directory is full.",
        "The file pointer could not be positioned.",
        "A hardware I/O error occurred.",
        "The file is in use by another program (sharing violation).",
        "A locked region could not be accessed.",
        "The disk is full.",
        "The end of the file was reached unexpectedly.",
    };
    // m_cause is a public int that can hold any value; one outside the table gets the
    // unspecified-error text.
    const char* text = (m_cause >= 0 && m_cause < static_cast<int>(_countof(texts))) ? texts[m_cause] : texts[1];
    return WithFile(text, m_strFileName);
}

CString CArchiveException::MessageText() const
{
    // Follows the CArchiveException enum, whose numbers differ from the file causes: endOfFile is
    // 3 here but 14 there.
    static const char* const texts[] = {
        "No error occurred.",
        "An unspecified error occurred while reading or writing the document.",
        "The document is open for reading and cannot be written.",
        "The document ends unexpectedly; it may be damaged.",
        "The document is open for writing and cannot be read.",
        "The document refers to an object that is not in it; it may be damaged.",
        "The document holds an object of an unknown or unexpected type.",
        "The document holds an object in a version this program cannot read.",
        "The archive buffer is full.",
    };
    const char* text = (m_cause >= 0 && m_cause < static_cast<int>(_countof(texts))) ? texts[m_cause] : texts[1];
    return WithFile(text, m_strFileName);
}

CString CMemoryException::MessageText() const
{
    return "Out of memory.";
}
CString CNotSupportedException::MessageText() const
{
    return "The operation is not supported.";
}
CString CInvalidArgException::MessageText() const
{
    return "An invalid argument was passed.";
}

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}

void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}

void AfxThrowMemoryException()
{
    throw new CMemoryException;
}
void AfxThrowNotSupportedException()
{
    throw new CNotSupportedException;
}
void AfxThrowInvalidArgException()
{
    throw new CInvalidArgException;
}

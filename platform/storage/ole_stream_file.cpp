#include "platform/storage/ole_stream_file.h"

#include "platform/afx/exceptions.h"
#include "platform/storage/compound_file.h"

IMPLEMENT_DYNAMIC(COleStreamFile, CFile)

COleStreamFile::COleStreamFile(CCompoundStream* pStream) : m_pStream(pStream) {}

COleStreamFile::~COleStreamFile()
{
    Abort();
}

void COleStreamFile::Attach(CCompoundStream* pStream)
{
    Abort();
    m_pStream = pStream;
}

CCompoundStream* COleStreamFile::Detach()
{
    CCompoundStream* stream = m_pStream;
    m_pStream = nullptr;
    return stream;
}

int COleStreamFile::CauseFromStatus(StgStatus status)
{
    switch (static_cast<std::uint32_t>(status)) {
    case 0x80030002u: return CFileException::fileNotFound;
    case 0x80030003u: return CFileException::badPath;
    case 0x80030004u: return CFileException::tooManyOpenFiles;
    case 0x80030005u: return CFileException::accessDenied;
    case 0x80030006u: return CFileException::invalidFile;
    case 0x80030019u: return CFileException::badSeek;
    case 0x80030001u:
    case 0x8003001Du:
    case 0x8003001Eu: return CFileException::hardIO;
    case 0x80030020u: return CFileException::sharingViolation;
    case 0x80030021u: return CFileException::lockViolation;
    case 0x80030070u: return CFileException::diskFull;
    default: return CFileException::genericException;
    }
}

void COleStreamFile::ThrowStatus(StgStatus status, LPCTSTR lpszName)
{
    throw new CFileException(CauseFromStatus(status), status, lpszName);
}

UINT COleStreamFile::Read(void* lpBuf, UINT nCount)
{
    if (!m_pStream)
        ThrowStatus(STG_E_INVALIDHANDLE, m_strFileName);
    std::uint32_t read = 0;
    const StgStatus status = m_pStream->Read(lpBuf, nCount, &read);
    if (StgFailed(status))
        ThrowStatus(status, m_strFileName);
    return read;
}

void COleStreamFile::Write(const void* lpBuf, UINT nCount)
{
    if (!m_pStream)
        ThrowStatus(STG_E_INVALIDHANDLE, m_strFileName);
    std::uint32_t written = 0;
    const StgStatus status = m_pStream->Write(lpBuf, nCount, &written);
    if (StgFailed(status))
        ThrowStatus(status, m_strFileName);
    if (written != nCount)
        ThrowStatus(STG_E_MEDIUMFULL, m_strFileName);
}

ULONGLONG COleStreamFile::Seek(LONGLONG lOff, UINT nFrom)
{
    if (!m_pStream)
        ThrowStatus(STG_E_INVALIDHANDLE, m_strFileName);
    std::uint64_t position = 0;
    const StgStatus status = m_pStream->Seek(lOff, nFrom, &position);
    if (StgFailed(status))
        ThrowStatus(status == STG_E_INVALIDFUNCTION ? STG_E_SEEKERROR : status, m_strFileName);
    return position;
}

ULONGLONG COleStreamFile::GetLength() const
{
    if (!m_pStream)
        ThrowStatus(STG_E_INVALIDHANDLE, m_strFileName);
    StgStat stat;
    const StgStatus status = m_pStream->Stat(&stat);
    if (StgFailed(status))
        ThrowStatus(status, m_strFileName);
    return stat.size;
}

void COleStreamFile::SetLength(ULONGLONG dwNewLen)
{
    if (!m_pStream)
        ThrowStatus(STG_E_INVALIDHANDLE, m_strFileName);
    const StgStatus status = m_pStream->SetSize(dwNewLen);
    if (StgFailed(status))
        ThrowStatus(status, m_strFileName);
}

void COleStreamFile::Assign(StgBytes&& bytes)
{
    if (!m_pStream)
        ThrowStatus(STG_E_INVALIDHANDLE, m_strFileName);
    const StgStatus status = m_pStream->Assign(std::move(bytes));
    if (StgFailed(status))
        ThrowStatus(status, m_strFileName);
}

const BYTE* COleStreamFile::View(ULONGLONG* pSize) const
{
    if (!m_pStream)
        ThrowStatus(STG_E_INVALIDHANDLE, m_strFileName);
    const std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
    const StgStatus status = m_pStream->View(&data, &size);
    if (StgFailed(status))
        ThrowStatus(status, m_strFileName);
    *pSize = size;
    return data;
}

BOOL COleStreamFile::DropContent()
{
    if (!m_pStream)
        ThrowStatus(STG_E_INVALIDHANDLE, m_strFileName);
    const StgStatus status = m_pStream->DropContent();
    if (StgFailed(status))
        ThrowStatus(status, m_strFileName);
    return status == STG_S_OK;
}

ULONGLONG COleStreamFile::GetPosition() const
{
    if (!m_pStream)
        ThrowStatus(STG_E_INVALIDHANDLE, m_strFileName);
    std::uint64_t position = 0;
    const StgStatus status = m_pStream->Seek(0, STREAM_SEEK_CUR, &position);
    if (StgFailed(status))
        ThrowStatus(status, m_strFileName);
    return position;
}

void COleStreamFile::Close()
{
    CCompoundStream* stream = Detach();
    if (!stream)
        return;
    const StgStatus status = stream->ReleaseChecked();
    if (StgFailed(status))
        ThrowStatus(status, m_strFileName);
}

void COleStreamFile::Abort()
{
    if (CCompoundStream* stream = Detach())
        stream->Release();
}

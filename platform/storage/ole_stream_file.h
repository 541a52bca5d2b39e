// A file over a stream of a compound file, so that CArchive can read and
// write storage streams. Failures of the stream throw CFileException* whose
// m_lOsError holds the storage status.
#pragma once

#include "platform/afx/file.h"
#include "platform/storage/compound_file.h"
#include "platform/storage/stg_status.h"

class COleStreamFile : public CFile
{
    DECLARE_DYNAMIC(COleStreamFile)
public:
    // Takes over one reference of the stream (may be null).
    explicit COleStreamFile(CCompoundStream* pStream = nullptr);
    ~COleStreamFile() override;

    // Takes over one reference; the file must not hold a stream yet.
    void Attach(CCompoundStream* pStream);
    // Gives the stream (and its reference) back to the caller.
    CCompoundStream* Detach();
    CCompoundStream* GetStream() const { return m_pStream; }

    BOOL Open(LPCTSTR, UINT, CFileException* = nullptr) override { return FALSE; }
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG dwNewLen) override;
    ULONGLONG GetPosition() const override;
    void Flush() override {}
    // Makes the bytes the stream's whole content, taken over without a copy;
    // the position moves to the end.
    void Assign(StgBytes&& bytes);
    // The stream's content in place, without a copy: valid until the stream
    // is written, resized or destroyed.
    const BYTE* View(ULONGLONG* pSize) const;
    // Lets go of the stream's bytes once they were read, where the document
    // allows it (CCompoundStream::DropContent): TRUE when they were let go.
    BOOL DropContent();
    // Releases the stream; throws when that was the file's last handle and
    // writing the file back failed.
    void Close() override;
    void Abort() override;

    // The file cause that goes with a storage status.
    static int CauseFromStatus(StgStatus status);
    [[noreturn]] static void ThrowStatus(StgStatus status, LPCTSTR lpszName = nullptr);

private:
    CCompoundStream* m_pStream = nullptr;
};

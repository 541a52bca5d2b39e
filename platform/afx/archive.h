#pragma once
// CArchive: the binary serialisation stream of documents, byte for byte the
// class library's archive format, so documents written on Windows open here
// and the other way round.
//
//   numbers    little-endian; bool, char and BYTE 1 byte; WORD and short 2;
//              int, LONG, DWORD, UINT, float 4; LONGLONG, long, double 8
//   strings    length BYTE (< 0xFF), else 0xFF + WORD (< 0xFFFE), else
//              0xFF 0xFFFF + DWORD, then the bytes; the wide form
//              0xFF 0xFFFE + length + UTF-16 is read (and converted) too:
//              a character Windows-1252 has no form for becomes '?', and the
//              archive (and the innermost CLostTextScope of its thread)
//              notes it. Strings are always written in the narrow form.
//   counts     WORD (< 0xFFFF), else 0xFFFF + DWORD
//   objects    null: WORD 0; first object of a class: 0xFFFF, schema WORD,
//              name length WORD, name; later objects of that class:
//              0x8000 | class index; an object stored before: its index;
//              indices from 0x7FFF on use the tag 0x7FFF + DWORD
//              (0x80000000 | index for a class)
//
// Errors throw CArchiveException*: endOfFile on a short read, writeOnly when
// loading from a storing archive, readOnly when storing into a loading one,
// badClass for an unknown or unexpected class, badSchema for a schema that
// differs from the class's (unless the class is VERSIONABLE_SCHEMA),
// badIndex for a reference to nothing.
//
// ReadObject/ReadClass with a requested class that has no schema (not
// IMPLEMENT_SERIAL) throw CNotSupportedException*, pass nullptr to accept
// any class. Objects read are owned by the caller; the archive only remembers them to
// resolve references.

#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <cstddef>
#include <memory>
#include <string>

class CFile;
class CDocument;

class CArchive
{
public:
    enum Mode : UINT
    {
        store = 0,
        load = 1,
        bNoFlushOnDelete = 2,
        bNoByteSwap = 4,
    };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    ~CArchive();  // flushes a storing archive (errors are swallowed: Close first)
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    CFile* GetFile() const { return m_pFile; }

    // Writes what is buffered to the file (storing); gives unread bytes back
    // to the file position (loading).
    void Flush();
    void Close();  // Flush, then detach from the file
    void Abort();  // detach without writing what is buffered

    // Raw bytes. Read returns fewer bytes at the end of the file (no throw).
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Arrays of doubles in one block, each value stored as operator<< stores
    // one (8 bytes, little-endian). ReadDoubles throws endOfFile when the
    // archive holds fewer values.
    void WriteDoubles(const double* values, std::size_t count);
    void ReadDoubles(double* values, std::size_t count);
    // Bytes a loading archive can still read: what it has read ahead plus
    // the rest of its file.
    ULONGLONG GetBytesLeft() const;
    // Text lines: WriteString writes the text as it is (no length, no line
    // end); ReadString reads to "\n" and drops "\r\n"/"\n" (FALSE at the end).
    void WriteString(LPCTSTR lpsz);
    BOOL ReadString(CString& rString);
    LPTSTR ReadString(LPTSTR lpsz, UINT nMax);

    DWORD_PTR ReadCount();
    void WriteCount(DWORD_PTR dwCount);

    // Objects and classes.
    CObject* ReadObject(const CRuntimeClass* pClass);
    // The same; *pbCreated tells whether the object was made by this read
    // (FALSE for a reference to an object read before, or null), so that a
    // reader that owns what it reads never takes one object twice.
    CObject* ReadObject(const CRuntimeClass* pClass, BOOL* pbCreated);
    void WriteObject(const CObject* pOb);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                             DWORD* pObTag = nullptr);
    void WriteClass(const CRuntimeClass* pClassRef);
    void SerializeClass(const CRuntimeClass* pClassRef);
    // Registers an object that was not read through ReadObject (or written
    // through WriteObject) so later references resolve to it.
    void MapObject(const CObject* pOb);
    // The stored schema of the object being read (once: then (UINT)-1).
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    CArchive& operator<<(BYTE by);
    CArchive& operator<<(WORD w);
    CArchive& operator<<(short w) { return *this << static_cast<WORD>(w); }
    CArchive& operator<<(char ch) { return *this << static_cast<BYTE>(ch); }
    CArchive& operator<<(signed char ch) { return *this << static_cast<BYTE>(ch); }
    CArchive& operator<<(bool b) { return *this << static_cast<BYTE>(b ? 1 : 0); }
    CArchive& operator<<(int i);
    CArchive& operator<<(unsigned int u);
    CArchive& operator<<(long long l);
    CArchive& operator<<(unsigned long long l);
    CArchive& operator<<(long l) { return *this << static_cast<long long>(l); }
    CArchive& operator<<(unsigned long l) { return *this << static_cast<unsigned long long>(l); }
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);
    CArchive& operator<<(const CString& s);
    CArchive& operator<<(const char* psz) { return *this << CString(psz); }
    CArchive& operator<<(const CObject* pOb)
    {
        WriteObject(pOb);
        return *this;
    }

    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(short& w);
    CArchive& operator>>(char& ch);
    CArchive& operator>>(signed char& ch);
    CArchive& operator>>(bool& b);
    CArchive& operator>>(int& i);
    CArchive& operator>>(unsigned int& u);
    CArchive& operator>>(long long& l);
    CArchive& operator>>(unsigned long long& l);
    CArchive& operator>>(long& l);
    CArchive& operator>>(unsigned long& l);
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);
    CArchive& operator>>(CString& s);
    // Characters of wide strings read so far that a CString cannot hold
    // (each became '?'), and the first string that had one, as it was stored
    // (UTF-8).
    ULONGLONG GetLostCharCount() const;
    const std::string& GetFirstLostText() const;

    // Collects, while it lives, what every archive reading on this thread
    // could not hold, so that whoever opens a document can tell the user
    // once. Scopes nest: an inner one passes its count on to the outer one
    // when it ends.
    class CLostTextScope
    {
    public:
        CLostTextScope();
        ~CLostTextScope();
        CLostTextScope(const CLostTextScope&) = delete;
        CLostTextScope& operator=(const CLostTextScope&) = delete;

        ULONGLONG GetCount() const { return m_nCount; }
        const std::string& GetFirstText() const { return m_strFirst; }
        void Add(ULONGLONG nCount, const std::string& text);
        // Forgets what was told, so that closing hands nothing on.
        void Clear()
        {
            m_nCount = 0;
            m_strFirst.clear();
        }

    private:
        CLostTextScope* m_pOuter;
        ULONGLONG m_nCount = 0;
        std::string m_strFirst;
    };

    CArchive& operator>>(CObject*& pOb)
    {
        pOb = ReadObject(nullptr);
        return *this;
    }
    CArchive& operator>>(const CObject*& pOb)
    {
        pOb = ReadObject(nullptr);
        return *this;
    }

    // Set by the document that owns the archive; the archive does not use it.
    CDocument* m_pDocument = nullptr;
    CString m_strFileName;

    // Largest number of objects and classes one archive may map.
    static constexpr DWORD nMaxMapCount = 0x3FFFFFFE;

private:
    void CheckLoading() const;
    void CheckStoring() const;
    void FillBuffer(UINT nBytesNeeded);
    void ReadExact(void* lpBuf, UINT nCount);  // throws endOfFile when short
    void CheckCount() const;

    struct Maps;

    CFile* m_pFile;
    UINT m_nMode;
    std::unique_ptr<BYTE[]> m_ownBuffer;
    BYTE* m_lpBufStart = nullptr;
    BYTE* m_lpBufCur = nullptr;
    BYTE* m_lpBufMax = nullptr;
    UINT m_nBufSize = 0;
    UINT m_nObjectSchema = static_cast<UINT>(-1);
    std::unique_ptr<Maps> m_maps;
};

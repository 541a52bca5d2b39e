// One storage of an open document file, root or child, through which every
// record is serialized into a stream. Streams longer than 16 bytes are kept
// compressed behind the 8-byte header "ZLIB" + plain length when that makes
// them smaller.
#pragma once

#include "kalvix/foundation/error_code.h"
#include "platform/afx/file.h"

#include <memory>
#include <string>
#include <vector>

class CArchive;
class CException;
class CPTStgStorage;
class CPTStgStream;
class CXStringArray;
class CObArray;

// The memory file that holds the plain form of a stream. It grows
// geometrically, and can take over a block that already holds the bytes.
class CZMemFile : public CMemFile
{
    DECLARE_DYNAMIC(CZMemFile)
public:
    CZMemFile() : CMemFile(8192) {}
    // Takes over a malloc() block holding size bytes as the whole file.
    void Adopt(BYTE* block, SIZE_T size);

protected:
    void GrowFile(SIZE_T dwNewLen) override;
};

class CStructuredStorage : public CObject
{
    DECLARE_DYNAMIC(CStructuredStorage)
public:
    enum Mode
    {
        modeRead = 0,
        modeCreate = 1,
        modeReadWrite = 2,
    };

    // The root storage of the file at the path: mode 0 opens it read-only,
    // 1 creates it (replacing an existing file when it is saved), 2 opens it
    // read-write. Raises CPTStgException on failure.
    CStructuredStorage(const char* path, int nMode);
    // The storage of that name or backslash path below the parent, created
    // when missing in modes 1 and 2. Registers with the parent, which deletes
    // it if its user has not done so first.
    CStructuredStorage(const char* name, CStructuredStorage* pParent);
    ~CStructuredStorage() override;
    CStructuredStorage(const CStructuredStorage&) = delete;
    CStructuredStorage& operator=(const CStructuredStorage&) = delete;

    // Each returns 1 on success and 0 on failure, the cause in GetLastError.
    int SerializeStream(const char* streamName, CObject* pRecord);
    int SerializeChildObject(const char* childName, CObject* pRecord, const char* streamName = nullptr);
    int ReadStreamToFile(const char* streamName, CFile* pTarget, DWORD nMaxBytes = 0xFFFFFFFF);
    int WriteStreamFromFile(const char* streamName, CFile* pSource, DWORD nMaxBytes = 0xFFFFFFFF);
    int CreatePath(const char* path);
    // "d,<name>" for storages and "f,<name>" for streams, in directory order;
    // null on failure.
    std::unique_ptr<CXStringArray> ListElements(const char* pattern = nullptr, const char* subPath = nullptr);
    // A member name "<prefix>NN" not used yet in this storage.
    CString ProposeMemberName(const char* prefix);
    // Root only: writes the file back now and lets it go; 0 when writing
    // failed (the file on disk is then the one that was there before).
    int Close();

    int GetMode() const { return m_nMode; }
    CPTStgStorage* GetHandle() const { return m_pHandle; }
    BOOL IsCompressed() const { return m_bCompressed; }
    // For storages whose streams are each read once into objects that keep
    // their values (a run's probe traces): each stream read through
    // SerializeStream lets go of its stored bytes once its record was read
    // whole, where the document allows it (opened read-only), so that the
    // file does not stay in memory beside the values. A later read of such a
    // stream fails.
    void SetDropStreamsAfterRead(BOOL bDrop) { m_bDropAfterRead = bDrop; }
    void SetCompressed(BOOL bCompressed) { m_bCompressed = bCompressed; }
    CString GetName() const { return m_strName; }
    CString GetStreamName() const { return m_strStreamName; }
    CStructuredStorage* GetParent() const { return m_pParent; }
    BOOL IsRoot() const { return m_bRoot; }
    CString GetRootName() const;
    CString GetPath() const;
    LONG GetLastError() const { return m_lastError.GetCode(); }

    // The storage an archive is serializing into (held in its document
    // pointer while a record's serialize function runs).
    static CStructuredStorage* FromArchive(const CArchive& ar);

    // Reads each named stream's record into its object as SerializeStream
    // would (a record that does not read whole gives 0 and is noted), the
    // streams side by side on the calculation threads (CWorkerPool), each
    // record from its own stream: a compressed one inflated as the record
    // reads it, so that large reads go straight into the record's own
    // memory and no stream's bytes are held whole. For records whose reading
    // touches nothing but themselves and their archive (a run's probe
    // traces). A stream that is missing or does not read here, and every
    // stream with one thread, is read by SerializeStream afterwards, in turn
    // (a record that failed is read again: its Serialize must set what it
    // reads). Read mode only.
    std::vector<char> ReadStreamsSideBySide(const std::vector<std::string>& streamNames,
                                            const std::vector<CObject*>& records);

    // Largest plain length accepted from a compressed stream's header.
    static constexpr ULONGLONG kMaxPlainLength = 1ULL << 30;

    // What of the documents read while the innermost scope of the thread is
    // open could not be read: each part its path below the file's root
    // ("\\Vekfiles\\Vekfile0\\ProbeResults\\ProbeResult0"), once. A
    // stream that is there and does not read whole is noted; a missing one
    // is not (the record knows whether it needs it, and notes it then).
    class CUnreadScope
    {
    public:
        CUnreadScope();
        ~CUnreadScope();
        CUnreadScope(const CUnreadScope&) = delete;
        CUnreadScope& operator=(const CUnreadScope&) = delete;
        const std::vector<std::string>& GetParts() const { return m_parts; }

    private:
        friend class CStructuredStorage;
        CUnreadScope* m_pOuter;
        std::vector<std::string> m_parts;
    };
    // Notes the element of this storage as not read (nothing outside a
    // scope).
    void NoteUnread(const char* element) const;

private:
    void AddChild(CStructuredStorage* pChild);
    void RemoveChild(CStructuredStorage* pChild);
    // The file the record is read from: a memory file with the inflated
    // bytes of a compressed stream (owned by the caller), or null when the
    // stream is to be read as it is (its position is then at its start).
    static CZMemFile* OpenPlainSource(CPTStgStream* pStream);
    // Makes the plain bytes the stream's whole content, compressed at the
    // level when that is worthwhile.
    void WritePlainBytes(CPTStgStream* pStream, const BYTE* data, ULONGLONG size, int level) const;
    void StoreException(CException* e);

    CString m_strName;
    CString m_strStreamName;
    int m_nMode = modeRead;
    CPTStgStorage* m_pHandle = nullptr;
    CStructuredStorage* m_pParent = nullptr;
    BOOL m_bRoot = FALSE;
    CObArray* m_pChildren = nullptr;
    CErrorCode m_lastError;
    BOOL m_bCompressed = TRUE;
    BOOL m_bDropAfterRead = FALSE;
};

// Helpers for tests of documents: plain bytes of a stream, class records as
// the archive writes them, and records that write given bytes.
#pragma once

#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using DocBytes = std::vector<unsigned char>;

// The plain (inflated) bytes of a stream of a closed document file.
inline DocBytes PlainStream(const std::string& file, const char* streamPath)
{
    CStructuredStorage root(file.c_str(), CStructuredStorage::modeRead);
    CMemFile mem;
    if (!root.ReadStreamToFile(streamPath, &mem))
        return {};
    DocBytes out(static_cast<std::size_t>(mem.GetLength()));
    mem.SeekToBegin();
    if (!out.empty())
        mem.Read(out.data(), static_cast<UINT>(out.size()));
    return out;
}

// Writes plain bytes into a stream of an open storage.
inline void PutPlainStream(CStructuredStorage& storage, const char* streamPath, const DocBytes& bytes)
{
    CMemFile mem;
    if (!bytes.empty())
        mem.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    mem.SeekToBegin();
    if (!storage.WriteStreamFromFile(streamPath, &mem))
        throw std::runtime_error("cannot write fixture stream");
}

// 0xFFFF, schema, name length, name.
inline DocBytes ClassRecordBytes(unsigned schema, const std::string& name)
{
    DocBytes out{0xFF, 0xFF, static_cast<unsigned char>(schema), static_cast<unsigned char>(schema >> 8),
                 static_cast<unsigned char>(name.size()), static_cast<unsigned char>(name.size() >> 8)};
    out.insert(out.end(), name.begin(), name.end());
    return out;
}

inline DocBytes Concat(std::initializer_list<DocBytes> parts)
{
    DocBytes out;
    for (const DocBytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline bool StartsWith(const DocBytes& bytes, const DocBytes& prefix)
{
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// A record whose stored form is exactly its bytes.
class CRawRecord : public CObject
{
public:
    CRawRecord() = default;
    explicit CRawRecord(DocBytes b) : bytes(std::move(b)) {}
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            if (!bytes.empty())
                ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        } else {
            bytes.clear();
            unsigned char buf[1024];
            for (UINT n; (n = ar.Read(buf, sizeof buf)) > 0;)
                bytes.insert(bytes.end(), buf, buf + n);
        }
    }
    DocBytes bytes;
};

// A record that fails half-way through being written or read.
class CBrokenRecord : public CObject
{
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << static_cast<int>(7);
        AfxThrowArchiveException(CArchiveException::genericException);
    }
};

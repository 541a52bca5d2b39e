#include "kalvix/logger/logger_dump.h"

#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <zip.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_SERIAL(CLoggerDumpFile, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CLoggerDumpFolder, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CLoggerDump, CObject, 1 | VERSIONABLE_SCHEMA)

namespace {

// A stored folder or file count above this is damage, not data (a logger
// lists a few dozen files).
constexpr int kLoggerDumpMostStored = 1 << 20;

int ReadLoggerDumpCount(CArchive& ar)
{
    int count = 0;
    ar >> count;
    if (count < 0 || count > kLoggerDumpMostStored)
        AfxThrowArchiveException(CArchiveException::badIndex);
    return count;
}

CStructuredStorage* LoggerDumpStorage(CArchive& ar)
{
    CStructuredStorage* storage = CStructuredStorage::FromArchive(ar);
    if (storage == nullptr)
        AfxThrowArchiveException(CArchiveException::genericException);
    return storage;
}

// Each element in a storage "<prefix><index>" below the list's storage.
template <typename T>
void StoreLoggerDumpList(CStructuredStorage* parent, const char* listName, const char* prefix,
                         const std::vector<std::unique_ptr<T>>& items)
{
    if (items.empty())
        return;
    CStructuredStorage list(listName, parent);
    char name[48];
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::snprintf(name, sizeof name, "%s%zu", prefix, i);
        if (!list.SerializeChildObject(name, items[i].get()))
            AfxThrowArchiveException(CArchiveException::genericException);
    }
}

template <typename T>
void LoadLoggerDumpList(CStructuredStorage* parent, const char* listName, const char* prefix, int count,
                        std::vector<std::unique_ptr<T>>& items)
{
    if (count <= 0)
        return;
    CStructuredStorage list(listName, parent);
    char name[48];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "%s%d", prefix, i);
        auto item = std::make_unique<T>();
        if (!list.SerializeChildObject(name, item.get()))
            AfxThrowArchiveException(CArchiveException::endOfFile);
        items.push_back(std::move(item));
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Files

void CLoggerDumpFile::SetData(const CString& text)
{
    SetData(text.GetString(), static_cast<std::size_t>(text.GetLength()));
}

void CLoggerDumpFile::SetData(const void* bytes, std::size_t length)
{
    const auto* begin = static_cast<const unsigned char*>(bytes);
    if (begin == nullptr)
        length = 0;
    m_bytes.assign(begin, begin + length);
}

void CLoggerDumpFile::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CLoggerDumpFile));
        ar << m_strName << static_cast<int>(m_bytes.size());
        if (!m_bytes.empty())
            ar.Write(m_bytes.data(), static_cast<UINT>(m_bytes.size()));
        return;
    }
    ar.ReadClass(RUNTIME_CLASS(CLoggerDumpFile));
    CString name;
    ar >> name;
    int count = 0;
    ar >> count;
    // The count must fit in what the stream still holds: a damaged count
    // must not size the data far beyond the file.
    if (count < 0 || static_cast<ULONGLONG>(count) > ar.GetBytesLeft())
        AfxThrowArchiveException(CArchiveException::endOfFile);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count));
    if (count > 0 && ar.Read(bytes.data(), static_cast<UINT>(count)) != static_cast<UINT>(count))
        AfxThrowArchiveException(CArchiveException::endOfFile);
    m_strName = name;
    m_bytes = std::move(bytes);
}

// ---------------------------------------------------------------------------
// Folders

CLoggerDumpFolder* CLoggerDumpFolder::AddFolder(const CString& name)
{
    m_folders.push_back(std::make_unique<CLoggerDumpFolder>(name));
    return m_folders.back().get();
}

CLoggerDumpFile* CLoggerDumpFolder::AddFile(const CString& name)
{
    m_files.push_back(std::make_unique<CLoggerDumpFile>(name));
    return m_files.back().get();
}

void CLoggerDumpFolder::AddFolder(CLoggerDumpFolder* folder)
{
    if (folder != nullptr)
        m_folders.emplace_back(folder);
}

void CLoggerDumpFolder::AddFile(CLoggerDumpFile* file)
{
    if (file != nullptr)
        m_files.emplace_back(file);
}

CLoggerDumpFolder* CLoggerDumpFolder::GetFolder(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_folders.size() ? m_folders[index].get() : nullptr;
}

CLoggerDumpFile* CLoggerDumpFolder::GetFile(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_files.size() ? m_files[index].get() : nullptr;
}

CLoggerDumpFile* CLoggerDumpFolder::FindFile(const CString& name) const
{
    for (const auto& file : m_files)
        if (file->GetName() == name)
            return file.get();
    return nullptr;
}

CLoggerDumpFolder* CLoggerDumpFolder::FindFolder(const CString& name) const
{
    for (const auto& folder : m_folders)
        if (folder->GetName() == name)
            return folder.get();
    return nullptr;
}

void CLoggerDumpFolder::Serialize(CArchive& ar)
{
    CStructuredStorage* storage = LoggerDumpStorage(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CLoggerDumpFolder));
        ar << m_strName << static_cast<int>(m_folders.size()) << static_cast<int>(m_files.size());
        StoreLoggerDumpList(storage, "LoggerDumpFolders", "LoggerDumpFolder", m_folders);
        StoreLoggerDumpList(storage, "LoggerDumpFiles", "LoggerDumpFile", m_files);
        return;
    }
    ar.ReadClass(RUNTIME_CLASS(CLoggerDumpFolder));
    CString name;
    ar >> name;
    const int folderCount = ReadLoggerDumpCount(ar);
    const int fileCount = ReadLoggerDumpCount(ar);
    m_strName = name;
    m_folders.clear();
    LoadLoggerDumpList(storage, "LoggerDumpFolders", "LoggerDumpFolder", folderCount, m_folders);
    m_files.clear();
    LoadLoggerDumpList(storage, "LoggerDumpFiles", "LoggerDumpFile", fileCount, m_files);
}

// ---------------------------------------------------------------------------
// The dump

void CLoggerDump::Serialize(CArchive& ar)
{
    CStructuredStorage* storage = LoggerDumpStorage(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CLoggerDump));
        ar << m_strName;
        if (!storage->SerializeChildObject("RootLoggerDumpFolder", &m_root))
            AfxThrowArchiveException(CArchiveException::genericException);
        return;
    }
    ar.ReadClass(RUNTIME_CLASS(CLoggerDump));
    ar >> m_strName;
    if (!storage->SerializeChildObject("RootLoggerDumpFolder", &m_root))
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

std::vector<unsigned char> LoggerDumpZipText(const std::vector<unsigned char>& data)
{
    std::vector<unsigned char> text;
    text.reserve(data.size() + data.size() / 16);
    const std::size_t end = !data.empty() && data.back() == 0 ? data.size() - 1 : data.size();
    for (std::size_t i = 0; i < end; ++i) {
        const unsigned char c = data[i];
        if (c == '\n' && i > 0 && data[i - 1] != '\r')
            text.push_back('\r');
        text.push_back(c == 0 ? '?' : c);
    }
    return text;
}

bool IsSafeLoggerDumpEntryName(const CString& name)
{
    const std::string entry = name.GetString();
    if (entry.empty() || entry.front() == '/' || entry.find('\\') != std::string::npos)
        return false;
    std::size_t start = 0;
    while (start <= entry.size()) {
        std::size_t slash = entry.find('/', start);
        if (slash == std::string::npos)
            slash = entry.size();
        if (entry.compare(start, slash - start, "..") == 0 && slash - start == 2)
            return false;
        start = slash + 1;
    }
    return true;
}

namespace {

class CLoggerDumpZipWriter
{
public:
    CLoggerDumpZipWriter(zip_t* archive, const CString& password) : m_archive(archive), m_password(password) {}

    bool WriteFolder(const std::string& prefix, const CLoggerDumpFolder& folder)
    {
        for (const auto& sub : folder.GetFolders()) {
            std::string path = prefix + sub->GetName().GetString() + "/";
            if (prefix.empty() && path.front() == '/')
                path.erase(0, 1);
            if (!IsSafeLoggerDumpEntryName(path.c_str()) || zip_dir_add(m_archive, path.c_str(), 0) < 0)
                return false;
            if (!WriteFolder(path, *sub))
                return false;
        }
        for (const auto& file : folder.GetFiles()) {
            std::string name = prefix + file->GetName().GetString();
            const std::size_t comma = name.find(',', prefix.size());
            if (comma != std::string::npos)
                name.erase(comma);
            if (!IsSafeLoggerDumpEntryName(name.c_str()) || !AddFile(name, *file))
                return false;
        }
        return true;
    }

private:
    bool AddFile(const std::string& name, const CLoggerDumpFile& file)
    {
        // The kit reads the bytes only when the archive is closed.
        m_contents.push_back(name.find(".txt") != std::string::npos ? LoggerDumpZipText(file.GetData())
                                                                    : file.GetData());
        const std::vector<unsigned char>& bytes = m_contents.back();
        zip_source_t* source = zip_source_buffer(m_archive, bytes.empty() ? nullptr : bytes.data(), bytes.size(), 0);
        if (source == nullptr)
            return false;
        const zip_int64_t index = zip_file_add(m_archive, name.c_str(), source, ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
            return false;
        }
        const auto at = static_cast<zip_uint64_t>(index);
        return zip_set_file_compression(m_archive, at, ZIP_CM_DEFLATE, 0) == 0 &&
               zip_file_set_encryption(m_archive, at, ZIP_EM_TRAD_PKWARE, m_password.GetString()) == 0;
    }

    zip_t* m_archive;
    CString m_password;
    std::deque<std::vector<unsigned char>> m_contents;
};

bool LoggerDumpPathExists(const CString& path)
{
    struct stat info;
    return ::stat(path.GetString(), &info) == 0;
}

}  // namespace

bool CLoggerDump::ExportToZip(const CString& path, const CString& password) const
{
    const bool existed = LoggerDumpPathExists(path);
    int error = 0;
    zip_t* archive = zip_open(path.GetString(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        return false;
    bool ok = false;
    {
        CLoggerDumpZipWriter writer(archive, password);
        ok = writer.WriteFolder(std::string(), m_root);
        if (ok)
            ok = zip_close(archive) == 0;
        if (!ok)
            zip_discard(archive);
    }
    // Whatever the kit may have left of a failed archive goes; a file that
    // was there before stays as it was (the kit replaces it only on success).
    if (!ok && !existed && LoggerDumpPathExists(path))
        ::unlink(path.GetString());
    return ok;
}

#pragma once
// A logger dump: the raw contents of a 21-series logger kept for diagnosis,
// as a tree of folders and files under a root folder (the files of the
// logger's file system and its memory areas). Stored either as a document
// file ("LoggerDumpFile", each folder and file in a storage of its own) or
// as a password-protected zip archive that mirrors the tree.

#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <cstddef>
#include <memory>
#include <vector>

class CArchive;

class CLoggerDumpFile : public CObject
{
    DECLARE_SERIAL(CLoggerDumpFile)
public:
    CLoggerDumpFile() = default;
    explicit CLoggerDumpFile(const CString& name) : m_strName(name) {}
    // The name as the logger lists it; fields after a "," are not part of
    // the file's own name.
    CString GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    // Replaces the data: the text's characters (no terminator), or the bytes.
    void SetData(const CString& text);
    void SetData(const void* bytes, std::size_t length);
    const std::vector<unsigned char>& GetData() const { return m_bytes; }
    void Serialize(CArchive& ar) override;

    std::vector<unsigned char> m_bytes;

private:
    CString m_strName;
};

class CLoggerDumpFolder : public CObject
{
    DECLARE_SERIAL(CLoggerDumpFolder)
public:
    CLoggerDumpFolder() = default;
    explicit CLoggerDumpFolder(const CString& name) : m_strName(name) {}
    CString GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    CLoggerDumpFolder* AddFolder(const CString& name);
    CLoggerDumpFile* AddFile(const CString& name);
    // Takes ownership; a null pointer is ignored.
    void AddFolder(CLoggerDumpFolder* folder);
    void AddFile(CLoggerDumpFile* file);
    // Null outside the list.
    CLoggerDumpFolder* GetFolder(int index) const;
    CLoggerDumpFile* GetFile(int index) const;
    void RemoveAllFolders() { m_folders.clear(); }
    void RemoveAllFiles() { m_files.clear(); }
    const std::vector<std::unique_ptr<CLoggerDumpFolder>>& GetFolders() const { return m_folders; }
    const std::vector<std::unique_ptr<CLoggerDumpFile>>& GetFiles() const { return m_files; }
    // The file of that name directly in this folder, or null.
    CLoggerDumpFile* FindFile(const CString& name) const;
    CLoggerDumpFolder* FindFolder(const CString& name) const;
    void Serialize(CArchive& ar) override;

private:
    CString m_strName;
    std::vector<std::unique_ptr<CLoggerDumpFolder>> m_folders;
    std::vector<std::unique_ptr<CLoggerDumpFile>> m_files;
};

class CLoggerDump : public CObject
{
    DECLARE_SERIAL(CLoggerDump)
public:
    CLoggerDump() = default;
    explicit CLoggerDump(const CString& rootName) : m_root(rootName) {}
    CLoggerDumpFolder& GetRoot() { return m_root; }
    const CLoggerDumpFolder& GetRoot() const { return m_root; }
    // The full path of the file the dump is written to.
    CString GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    void Serialize(CArchive& ar) override;

    // Writes the tree as a zip archive at the path: every entry deflated
    // and under traditional PKWARE encryption with the password. The root
    // folder's own name is no part of the entry names. Fails (false, no
    // archive left behind that was not there before) when the zip kit
    // reports an error or a name from the logger would make an entry that
    // unpacks outside its folder (a ".." part, an absolute path, a
    // backslash).
    bool ExportToZip(const CString& path, const CString& password) const;

private:
    CString m_strName;
    CLoggerDumpFolder m_root;
};

// What a zip entry of a ".txt" file holds: every NUL but a final one as
// "?", a final NUL dropped, and a carriage return before each line feed
// that has none (a line feed at the very start stays bare).
std::vector<unsigned char> LoggerDumpZipText(const std::vector<unsigned char>& data);
// Whether an entry name of the archive stays inside the folder it is
// unpacked into.
bool IsSafeLoggerDumpEntryName(const CString& name);

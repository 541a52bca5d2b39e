#pragma once
// A logger dump: the raw contents of a 21-series logger kept for diagnosis,
// as a tree of folders and files under a root folder (the files of the
// logger's file system and its memory areas).

#include "platform/afx/afxstring.h"

#include <memory>
#include <vector>

class CLoggerDumpFile
{
public:
    explicit CLoggerDumpFile(const CString& name) : m_strName(name) {}
    CString GetName() const { return m_strName; }
    std::vector<unsigned char> m_bytes;

private:
    CString m_strName;
};

class CLoggerDumpFolder
{
public:
    explicit CLoggerDumpFolder(const CString& name) : m_strName(name) {}
    CString GetName() const { return m_strName; }
    CLoggerDumpFolder* AddFolder(const CString& name);
    CLoggerDumpFile* AddFile(const CString& name);
    const std::vector<std::unique_ptr<CLoggerDumpFolder>>& GetFolders() const { return m_folders; }
    const std::vector<std::unique_ptr<CLoggerDumpFile>>& GetFiles() const { return m_files; }
    // The file of that name directly in this folder, or null.
    CLoggerDumpFile* FindFile(const CString& name) const;
    CLoggerDumpFolder* FindFolder(const CString& name) const;

private:
    CString m_strName;
    std::vector<std::unique_ptr<CLoggerDumpFolder>> m_folders;
    std::vector<std::unique_ptr<CLoggerDumpFile>> m_files;
};

class CLoggerDump
{
public:
    explicit CLoggerDump(const CString& rootName) : m_root(rootName) {}
    CLoggerDumpFolder& GetRoot() { return m_root; }
    const CLoggerDumpFolder& GetRoot() const { return m_root; }

private:
    CLoggerDumpFolder m_root;
};

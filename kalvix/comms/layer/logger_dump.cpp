/*
 * Builds and searches the tree that holds a dump; lookups compare exact names within one folder
 * and do not descend into subfolders.
 */
#include "kalvix/comms/layer/logger_dump.h"

CLoggerDumpFolder* CLoggerDumpFolder::AddFolder(const CString& name)
{
    // The returned pointer stays good as the vector grows, since only the owning unique_ptr moves.
    m_folders.push_back(std::make_unique<CLoggerDumpFolder>(name));
    return m_folders.back().get();
}

CLoggerDumpFile* CLoggerDumpFolder::AddFile(const CString& name)
{
    m_files.push_back(std::make_unique<CLoggerDumpFile>(name));
    return m_files.back().get();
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

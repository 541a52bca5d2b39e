/*
 * Imports a board in two stages: a temporary CIDFReader finds the version and, if needed, tells
 * board and library files apart, then the reader for that version does the reading. That reader is
 * kept, since it owns the board and the error code asked for later.
 */
#include "kalvix/prediction/idf/idf_file.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/storage/file_list.h"
#include "kalvix/storage/path_functions.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CIDFFile, CObject)

CIDFFile::~CIDFFile() = default;

BOOL CIDFFile::Import(const char* boardPath, const char* libraryPath, int keepSmallHoles, int skipSections,
                      int keyByNameOnly, const CIdfTextSource* source)
{
    // Ends the previous import: its board is deleted, so pointers from GetPcb become invalid.
    m_reader.reset();
    m_error = 0;
    const CIdfTextSource& texts = source ? *source : CIdfFileSource::Instance();
    CString board = boardPath ? boardPath : "";
    CString library = libraryPath ? libraryPath : "";
    double version = 0.0;
    {
        CIDFReader detector(board, library, &texts);
        if (!detector.DetectVersion(board, version))
            return FALSE;
    }
    // An empty library path is not NULL and starts no search.
    if (!libraryPath && board.Find('.') >= 0 && texts.IsFileSystem())
    {
        const CString folder = GetDirectoryFromPath(board);
        // For "panel.emn" the pattern is "panel.*", which also finds the board file itself.
        const CString pattern = RemoveFileExtension(GetFileNameFromPath(board)) + ".*";
        board.Empty();
        library.Empty();
        CFileSearch search;
        search.Search(folder, pattern, 0, 1, 0);
        CIDFReader detector(board, library, &texts);
        for (const CFileStatus& status : search.GetFiles())
        {
            int kind = -1;
            if (!detector.DetectFileType(status.m_szFullName, kind))
                continue;
            // If several files of one kind match, the last one found is used.
            if (kind == 1)
                board = status.m_szFullName;
            else if (kind == 0)
                library = status.m_szFullName;
        }
        if (library.IsEmpty())
        {
            m_error = 9;
            return FALSE;
        }
        if (board.IsEmpty())
        {
            m_error = 3;
            return FALSE;
        }
    }
    if (std::fabs(version - 2.0) <= 1e-9)
        m_reader = std::make_unique<CIDF20Reader>(board, library, &texts);
    else if (std::fabs(version - 3.0) <= 1e-9)
        m_reader = std::make_unique<CIDF30Reader>(board, library, &texts);
    else
        return FALSE;
    m_reader->SetKeepSmallHoles(keepSmallHoles);
    m_reader->SetSkipSections(skipSections);
    m_reader->SetKeyByNameOnly(keyByNameOnly);
    return m_reader->Read();
}

int CIDFFile::GetError() const
{
    // An error of the search comes first, as no reader exists then.
    if (m_error != 0)
        return m_error;
    return m_reader ? m_reader->GetErrorCode() : 0;
}

CPcb* CIDFFile::GetPcb() const
{
    return m_reader ? m_reader->GetPcb() : nullptr;
}

#pragma once
// CIDFFile: the import of an IDF board file and its library file into a
// board model. The version comes from the board file's header; without a
// library path, the files of the board file's name with any extension in its
// folder are searched (names compared without regard to case) for the board
// and the library file.
//
// GetError: 9 no library file beside the board file, 3 library files but no
// board file; otherwise the reader's code (0x80000000 plus 8 when the library
// file failed); 0 for a failed board file, a failed version detection or an
// unsupported version.

#include "kalvix/prediction/idf/idf_version_readers.h"

#include <memory>

class CIDFFile : public CObject
{
    DECLARE_DYNAMIC(CIDFFile)
public:
    CIDFFile() = default;
    ~CIDFFile() override;

    // TRUE when both files were read. The source defaults to files; the
    // sibling search needs files.
    BOOL Import(const char* boardPath, const char* libraryPath, int keepSmallHoles, int skipSections,
                int keyByNameOnly, const CIdfTextSource* source = nullptr);
    int GetError() const;
    // The reader's board (owned by the reader); NULL before an import.
    CPcb* GetPcb() const;
    CIDFReader* GetReader() const { return m_reader.get(); }

private:
    std::unique_ptr<CIDFReader> m_reader;
    int m_error = 0;
};

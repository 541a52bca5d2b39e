// The mimic definitions of the legacy user file "VTLUSERS.INI": a legacy
// run names the mimics of its oven only by number, and the pictures and names
// behind those numbers are read from the "[MIMICS]" section of that file.
#pragma once

#include "platform/afx/afxstring.h"

#include <istream>
#include <vector>

class CV4MimicInfo
{
public:
    void Set(int number, const char* name, const char* text, const char* picturePath);
    int GetNumber() const { return m_nNumber; }
    CString GetName() const { return m_strName; }
    CString GetText() const { return m_strText; }
    CString GetPicturePath() const { return m_strPicturePath; }

private:
    int m_nNumber = 0;
    CString m_strName;
    CString m_strText;
    CString m_strPicturePath;
};

class CV4MimicArray
{
public:
    CV4MimicArray() = default;
    ~CV4MimicArray() = default;

    // Looks for the user file under the legacy software's folder on the
    // program's drive (drive C for a program run from a network path), then
    // in the program folder; the number of definitions read.
    int LoadFromUserFile();
    // Reads the mimic section of the file's lines; the number read.
    int LoadFromStream(std::istream& in);
    // key "=" description "," picture "," number "," rest: 1 when appended.
    int ParseMimicLine(const char* line);
    const CV4MimicInfo* FindById(int number) const;
    int GetSize() const { return static_cast<int>(m_mimics.size()); }
    const CV4MimicInfo& GetAt(int i) const { return m_mimics[static_cast<size_t>(i)]; }

    // The places LoadFromUserFile opens, in order, for a program folder.
    static std::vector<CString> GetUserFileCandidates(const char* programFolder);

private:
    std::vector<CV4MimicInfo> m_mimics;
};

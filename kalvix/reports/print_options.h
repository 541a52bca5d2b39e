#pragma once
// Print settings kept in the options file (section "PRINTING"), and the
// results-export selection entries.

#include <string>
#include <vector>

class CIniFile;

class CPrintOptions
{
public:
    // 0 without a file, else 1. The report layout settings join this section
    // as the print views come.
    int Load(CIniFile* ini);
    int Save(CIniFile* ini) const;
    void RestoreDefaults();
};

// One entry of the results display / export selection.
struct CResultsSetOption
{
    int m_kind = 0;
    int m_category = 0;
    unsigned short m_analysisType = 99; // 99: none
    int m_on = 0;
};

// Loads and saves the on flags of a selection: for each position i (from 0)
// item 1 of the key "ResultsSetOptionOn" followed by i. A key that cannot be
// read leaves the flag.
void LoadResultsSetOptions(const CIniFile* ini, const std::string& section, std::vector<CResultsSetOption>& options);
void SaveResultsSetOptions(CIniFile* ini, const std::string& section, const std::vector<CResultsSetOption>& options);

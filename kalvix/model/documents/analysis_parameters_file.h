// A small document that keeps a set of analysis settings, so the analyses of
// one recipe can be saved once and applied to others; and the factory that
// makes the analysis-parameters object of a type code.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <vector>

class CAnalysisParameters;
class CAnalysisParametersFile;
class CRecipe;

// A new object for the analysis type code, null for a code this program does
// not know. The caller owns it.
CAnalysisParameters* CreateAnalysisParameters(int type);

// A slope time of 0 (from an older file) becomes 10 s; true when it did.
bool DefaultZeroSlopeTime(CAnalysisParameters* slope);
// The time setting of wave-solder settings becomes 0 ms.
void ClearWaveSolderTimeSetting(CAnalysisParameters* waveSolder);

// update 1: each non-empty target entry takes the settings of the first source
// entry of its type and instance (a locked entry, with respectLocks, is left
// alone and the result is 0). update 0: the target becomes clones of the
// source. 0 when a list is missing.
int ApplyAnalysisParameters(const std::vector<CAnalysisParameters*>* source, std::vector<CAnalysisParameters*>* target,
                            int update, int respectLocks);

// A loaded file applied to a recipe: each of the recipe's sets takes the
// file's set of its type and instance (a set locked by its own password keeps
// its values), and with chill a food recipe's chill rise/fall set takes the
// file's chill set. 0 when a locked set kept its values.
int ApplyAnalysisParametersFile(const CAnalysisParametersFile& file, CRecipe& recipe, bool chill);
// The file about to be saved takes clones of the recipe's sets and, with
// chill, of a food recipe's chill rise/fall set.
void FillAnalysisParametersFile(CAnalysisParametersFile& file, const CRecipe& recipe, bool chill);

class CAnalysisParametersFile : public CObject
{
    DECLARE_SERIAL(CAnalysisParametersFile)
public:
    static constexpr int kSchema = 2;

    CAnalysisParametersFile() = default;
    CAnalysisParametersFile(const CAnalysisParametersFile&) = delete;
    CAnalysisParametersFile& operator=(const CAnalysisParametersFile&) = delete;
    ~CAnalysisParametersFile() override;

    std::vector<CAnalysisParameters*>& GetParameters() { return m_aParameters; }
    const std::vector<CAnalysisParameters*>& GetParameters() const { return m_aParameters; }
    std::vector<CAnalysisParameters*>& GetSecondaryParameters() { return m_aSecondaryParameters; }
    const std::vector<CAnalysisParameters*>& GetSecondaryParameters() const { return m_aSecondaryParameters; }
    CString GetPath() const { return m_strPath; }
    void SetPath(const CString& path) { m_strPath = path; }
    void RemoveAll();

    void Serialize(CArchive& ar) override;

    std::vector<CAnalysisParameters*> m_aParameters;            // owned, entries may be empty
    std::vector<CAnalysisParameters*> m_aSecondaryParameters;   // owned, entries may be empty
    CString m_strPath;
};

// The stored form of a list of analysis settings, shared by the files and the
// recipes: the count of entries written and their type codes go into the
// record, each entry into "<storageName>\AnalysisParameter%d". Empty entries
// are not written. Returns the count written.
int WriteAnalysisParametersList(CArchive& ar, const std::vector<CAnalysisParameters*>& list, const char* storageName);
// Reads what WriteAnalysisParametersList wrote (the count read first by the
// caller); entries of unknown type codes stay empty. With read 0 only the
// type codes are read past and the list is left empty.
void ReadAnalysisParametersList(CArchive& ar, int count, std::vector<CAnalysisParameters*>& list,
                                const char* storageName, int read = 1);

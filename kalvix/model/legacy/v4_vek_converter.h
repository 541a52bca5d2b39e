// The one way from a version-4 run file to the current model: opens the file,
// reads its two passes and fills a run (or a curve, which is a run too) from
// them; in summary mode it reads only what the run-folder index lists. The
// document store hands it every file that is not a compound file.
#pragma once

#include "kalvix/model/legacy/v4_vek_file.h"
#include "kalvix/storage/vek_store.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"

#include <memory>
#include <vector>

class CFile;
class CIdealCurve;
class CObject;
class COven;
class CProbe;
class CProcessFile;
class CProduct;
class CMemo;
class CRecipe;
class CResetParameters;
class CSampleInterval;
class CToleranceCurve;
class CVekfile;

class CV4VekConverter
{
public:
    CV4VekConverter();
    ~CV4VekConverter();
    CV4VekConverter(const CV4VekConverter&) = delete;
    CV4VekConverter& operator=(const CV4VekConverter&) = delete;

    // Opens the file and reads its passes; true when pass 0 and pass 1 are
    // valid and no further pass exists. Only regular files are opened.
    bool Open(const char* path, int summary);
    // 1 when the target is of a class the converter fills and was filled.
    int Convert(CObject* pTarget);

    CString GetPath() const { return m_strPath; }
    int GetFileKind() const;
    CString GetRunName() const;
    CString GetProcessName() const;
    CString GetProductName() const;
    // A recorded run's download date (the date code of its file name).
    COleDateTime GetFileDate() const;
    COleDateTime GetStartDateTime() const;
    COleDateTime ComputeStampDate(bool useTriggerRecord) const;

    int GetPassCount() const { return static_cast<int>(m_passes.size()); }
    CV4VekFile* GetPass(int i) const;

private:
    bool OpenFile(const char* path);
    int ConvertRun(CVekfile& run);
    void FillResetParameters(CResetParameters& parameters) const;
    void FillProbe(int probe, CProbe& target) const;
    void FillSampleInterval(CSampleInterval& interval) const;
    void ConvertProbeResults(CVekfile& run) const;
    void ConvertMemos(CVekfile& run);
    // Memo n (from 1) of pass 1.
    CMemo MakeMemo(int n) const;
    void ConvertZoom(CVekfile& run);
    void ConvertOverlay(CVekfile& run) const;
    void AddToleranceCurveFromFile(CRecipe& recipe) const;
    void AddIdealCurveFromFile(CRecipe& recipe) const;
    void ApplyIdealCurve(CIdealCurve& curve) const;
    void ApplyToleranceCurve(CToleranceCurve& curve) const;

    // The set-up: process file, oven, product and recipe.
    void ConvertProcessFile(CProcessFile& file) const;
    void ConvertOven(COven& oven) const;
    void ConvertProduct(CProduct& product) const;
    void ConvertRecipe(CRecipe& recipe) const;
    void ConvertRecipeMemos(CRecipe& recipe) const;
    void ConvertCustomUnits(CRecipe& recipe) const;
    void ConvertLineSpeed(CRecipe& recipe) const;
    void ConvertOvenSettings(CRecipe& recipe) const;
    void ConvertOvenStart(CRecipe& recipe) const;
    void ConvertAnalysisParameters(CRecipe& recipe) const;

    CString m_strPath;
    std::unique_ptr<CFile> m_pFile;
    int m_nOpen = 0;
    std::vector<std::unique_ptr<CV4VekFile>> m_passes;
};

// The store's reader of legacy files, on the converter.
class CV4VekStoreLegacy : public CVekStoreLegacy
{
public:
    int Open(const char* path) override;
    int Convert(CObject* pRecord) override;
    int GetFileKind() const override;

private:
    CV4VekConverter m_converter;
};

// Makes the document store read legacy files through the converter.
void RegisterV4VekConverter();

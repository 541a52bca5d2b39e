#pragma once
// Print settings kept in the options file (section "PRINTING"), and the
// results-export selection entries.

#include "kalvix/foundation/millimeters.h"

#include <string>
#include <vector>

class CIniFile;

// One entry of the results display / export selection.
struct CResultsSetOption
{
    int m_kind = 0;
    int m_category = 0;
    unsigned short m_analysisType = 99; // 99: none
    int m_on = 0;
};

class CPrintOptions
{
public:
    // Report types.
    enum
    {
        ReportTypeStandard = 0,
        ReportTypeGraph = 1,
        ReportTypeViewData = 2,
        ReportTypeAuditTrail = 4,
        ReportTypeMeasurementOffsets = 5,
        ReportTypeFurnaceSurvey = 6,
        ReportTypeImportFormat = 7,
        ReportTypeF0 = 8,
        ReportTypeBakeChart = 9,
        ReportTypeBakeChartGraph = 10,
        ReportTypeSPC = 11,
        ReportTypeBrazingSurvey = 12,
        ReportTypeReflowSurvey = 13,
    };

    // Product family codes of the installation (the values of the global
    // options' family setting).
    static constexpr int kFamilyOven = 2;
    static constexpr int kFamilyReflow = 3;
    static constexpr int kFamilyFurnace = 5;
    static constexpr int kFamilyFood = 6;

    CPrintOptions();

    // The installation the settings are read for: the family decides the
    // default report items and which stored report types are kept. Set it
    // before Reset and Load.
    void SetProductFamily(int family, int furnaceSurveyingVariant);

    // Every setting to its default; the company logo and the results-set list
    // are kept.
    void Reset();
    int ResetToDefaults()
    {
        Reset();
        return 1;
    }
    void RestoreDefaults() { Reset(); }

    // Section "PRINTING". 0 without a file, else 1. Nothing is written while
    // the results-set choices come from the operator-mode settings.
    int LoadFromIni(CIniFile* ini);
    int SaveToIni(CIniFile* ini) const;
    int Load(CIniFile* ini) { return LoadFromIni(ini); }
    int Save(CIniFile* ini) const { return SaveToIni(ini); }

    void LoadResultsSetChoices(CIniFile* ini);
    void SaveResultsSetChoices(CIniFile* ini) const;

    void SetReportType(int type)
    {
        ReportType = type;
        JobReportType = type;
    }
    void SetSPCReportType(int type)
    {
        SPCReportType = type;
        JobReportType = type;
    }

    // The template password is held and stored only as a salted hash.
    void SetReportTemplatePassword(const std::string& clear, const std::string& confirmation);
    bool CheckReportTemplatePassword(const std::string& typed) const;
    bool HasReportTemplatePassword() const { return !ReportTemplatePass.empty(); }

    static int GetMinFontScalerPercent() { return 70; }
    static int GetMaxFontScalerPercent() { return 170; }
    static int GetFontScalerPageStep() { return 1; }

    CMillimeters MarginTop;
    CMillimeters MarginLeft;
    CMillimeters MarginRight;
    CMillimeters MarginBottom;
    std::string ReportTitle;
    std::string SPCReportTitle;
    std::string UserFooter;
    std::string SPCUserFooter;
    int FirstPageNumber = 1;
    int ReportType = 0;
    int SPCReportType = 11;
    unsigned int ItemsToInclude = 0x1C1FF;
    unsigned int SPCItemsToInclude = 0x3000;
    int SortBy = 1;
    int ViewDataEveryN = 1;
    int ViewDataHideBlankLines = 0;
    double ReportFontScaler = 1.0;
    std::string ReportFontName;
    int UseBlackForColours = 1;
    int PrinterType = 0;
    int BlackGraphGridLines = 0;
    int PrintProbeMemos = 1;
    std::string CompanyLogo;
    int JobReportType = 0;
    int ShowProcessNotesInPrintOut = 1;
    int ShowOvenNotesInPrintOut = 1;
    int ShowRecipeNotesInPrintOut = 1;
    int ShowProductNotesInPrintOut = 1;
    std::vector<CResultsSetOption> ResultsSetOptions;
    int OperatorModeResultsSets = 0;
    double PDFFontScaler = 1.0;
    std::string PDFReportFontName;
    std::string JobPDFFilePath;
    int JobPDFPageSize = 0;
    int PDFPageSize = 0;
    int JobPDFAction = 0;
    int PDFAction = 0;
    int ShowFullPathInPrintout = 0;
    std::string ReportTemplateFilePath;
    std::string ReportTemplateComments;
    std::string ReportTemplatePass; // stored (hashed) form
    std::string ReportTemplateConf; // stored (hashed) form
    int ReportTemplateUnlocked = 0;
    int ExcludeDownloadTimeFromPrintout = 0;
    int TUSSetPointGraphHeightPercent = 25;

private:
    void CorrectReportTypes();

    int m_family = 0;
    int m_surveyingVariant = 0;
};

// Loads and saves the on flags of a selection: for each position i (from 0)
// item 1 of the key "ResultsSetOptionOn" followed by i. A key that cannot be
// read leaves the flag.
void LoadResultsSetOptions(const CIniFile* ini, const std::string& section, std::vector<CResultsSetOption>& options);
void SaveResultsSetOptions(CIniFile* ini, const std::string& section, const std::vector<CResultsSetOption>& options);

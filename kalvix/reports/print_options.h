#pragma once
// Print settings kept in the options file (section "PRINTING") and in
// report template files, and the results-export selection entries.

#include "kalvix/foundation/millimeters.h"
#include "platform/afx/object.h"

#include <memory>
#include <string>
#include <vector>

class CArchive;
class CCalCertInfo;
class CFurnaceSurveyDetails;
class CIniFile;
class CResultsSet;
class CMeasurementCorrection;
class CMultipleLoggerPrintData;
struct SFileObject;

// One entry of the results display / export selection.
struct CResultsSetOption
{
    int m_kind = 0;
    int m_category = 0;
    unsigned short m_analysisType = 99; // 99: none
    int m_on = 1;                       // a new choice starts chosen
};

// The first entry whose kind and category match and, unless the kind is 1
// (a combined set), whose analysis type matches in its low 16 bits. Without
// a list or a match the set counts as chosen (1) and a change does nothing.
int IsResultsSetOptionOn(const std::vector<CResultsSetOption>* options, int kind, int category, int analysisType);
void SetResultsSetOptionOn(std::vector<CResultsSetOption>* options, int kind, int category, int analysisType, int on);
// One choice per results set, in order (kind, category, type of the set's
// first analysis or 99); with keep each keeps the choice it had, else (and
// for a set not chosen before) it is on. Nothing without either list.
void RebuildResultsSetOptions(const std::vector<const CResultsSet*>* sets, std::vector<CResultsSetOption>* options,
                              bool keep);

class CPrintOptions : public CObject
{
    DECLARE_SERIAL(CPrintOptions)
public:
    static constexpr unsigned kSchema = 5;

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
    // Copies every setting, the results-set choices, the measurement
    // correction, the certificates and the furnace survey details (as
    // objects of their own); the SPC file list and the multi-logger data are
    // not copied.
    CPrintOptions(const CPrintOptions& other);
    CPrintOptions& operator=(const CPrintOptions& other);
    ~CPrintOptions() override;

    // The report template record. A record of an older schema leaves the
    // settings it lacks as they were; a template read starts locked. Inside a
    // structured storage the furnace survey details go to the child storage
    // "PrintOptionsFurnaceSurveyDetails"; a template without them (or with
    // damaged ones) leaves the details held as they were.
    void Serialize(CArchive& ar) override;

    // The template every furnace survey report starts from; always present,
    // owned by these options.
    CFurnaceSurveyDetails* GetFurnaceSurveyDetails() const { return m_surveyDetails.get(); }

    // Results-set choices of a run taken in operator mode: the report type
    // becomes the standard one (the reflow survey in the reflow family) and
    // each choice of the operator-mode list sets the matching entry. While
    // these choices are in use the settings are not written to the options
    // file. Nothing happens without an operator-mode list.
    void UseOperatorModeResultsSets(const std::vector<CResultsSetOption>* operatorModeChoices);
    // The report of the next print of a run of this run type: a reflow
    // operator's run (run type 7) of the reflow family prints the reflow
    // survey report whatever report type the user saved, as it did when it
    // was taken. A one-off report already asked for stays; the type goes
    // back to the saved one at the end of the print.
    void UseOperatorRunReportType(int runType);

    // One-off payloads of a print. The setters free the object held before
    // and take ownership of the new one (null allowed).
    CMeasurementCorrection* GetMeasurementCorrection() const { return m_measurementCorrection.get(); }
    void SetMeasurementCorrection(CMeasurementCorrection* correction);
    int GetCalibrationCertificateCount() const { return static_cast<int>(m_certificates.size()); }
    // Null outside the list (or for an empty entry).
    CCalCertInfo* GetCalibrationCertificate(int index) const;
    // Takes ownership.
    void AddCalibrationCertificate(CCalCertInfo* certificate);
    // Frees the entry held at the index and takes the new one; outside the
    // list nothing happens (and the new certificate stays the caller's).
    bool SetCalibrationCertificate(int index, CCalCertInfo* certificate);
    void RemoveCalibrationCertificate(int index);
    void ClearCalibrationCertificates();
    // A print ended or was cancelled: the next job is of the user's report
    // type again, and what a window handed over for this one print (the
    // correction, certificates, loggers, SPC file list, PDF path, the PDF's
    // page size and action) goes.
    void EndPrintJob();
    // The runs the SPC file list report prints (the SPC wizard's list; it
    // stays the caller's, null: none).
    const std::vector<SFileObject*>* GetSPCFileList() const { return m_spcFileList; }
    void SetSPCFileList(const std::vector<SFileObject*>* files) { m_spcFileList = files; }
    // The loggers the survey loggers report prints (owned; null: none).
    const CMultipleLoggerPrintData* GetMultipleLoggerPrintData() const { return m_multipleLoggers.get(); }
    void SetMultipleLoggerPrintData(CMultipleLoggerPrintData* loggers);

    // The installation the settings are read for: the family decides the
    // default report items and which stored report types are kept. Set it
    // before Reset and Load. The surveying variant is the furnace survey
    // installation with the furnace-surveying start-up: its start-up sets
    // the report type, so the stored one is kept as it was.
    void SetProductFamily(int family, int furnaceSurveyingVariant);
    int GetProductFamily() const { return m_family; }
    int GetFurnaceSurveyingVariant() const { return m_surveyingVariant; }

    // Every setting to its default, the furnace survey details a new default
    // record and no measurement correction; the company logo, the
    // results-set list, the certificates and the other one-off lists are kept.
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
    // Remembered for the file; no report reads it.
    int SPCReportType = 11;
    unsigned int ItemsToInclude = 0x1C1FF;
    unsigned int SPCItemsToInclude = 0x3000;
    int SortBy = 1;
    int ViewDataEveryN = 1;
    int ViewDataHideBlankLines = 0;
    // The printed view-data table opens with its title row.
    int ViewDataShowTitleRow = 1;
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
    // The run details of a report leave out the download time.
    int ExcludeDownloadTimeFromPrintout = 0;
    int TUSSetPointGraphHeightPercent = 25;
    // Calibration certificates of this print without the logo, the
    // headings and the statement: only the title and the four tables.
    int JobPlainCertificates = 0;

private:
    void CorrectReportTypes();
    void CopySettings(const CPrintOptions& other);

    std::unique_ptr<CFurnaceSurveyDetails> m_surveyDetails;
    std::unique_ptr<CMeasurementCorrection> m_measurementCorrection;
    std::vector<std::unique_ptr<CCalCertInfo>> m_certificates;
    const std::vector<SFileObject*>* m_spcFileList = nullptr;
    std::unique_ptr<CMultipleLoggerPrintData> m_multipleLoggers;

    int m_family = 0;
    int m_surveyingVariant = 0;
};

// Loads and saves the on flags of a selection: for each position i (from 0)
// item 1 of the key "ResultsSetOptionOn" followed by i. A key that cannot be
// read leaves the flag.
void LoadResultsSetOptions(const CIniFile* ini, const std::string& section, std::vector<CResultsSetOption>& options);
void SaveResultsSetOptions(CIniFile* ini, const std::string& section, const std::vector<CResultsSetOption>& options);

// Load and save functions of the parameter documents: bake-chart and
// furnace-survey analysis parameters, furnace-survey templates and the two
// kinds of measurement-correction files.
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/documents/document_files_internal.h"

#include "kalvix/logger/logger_dump.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/vek_store.h"
#include "platform/afx/exceptions.h"

#include <memory>

namespace {

// The storage path inside the file where the record lies. Load and save of a kind use the same
// constant, here and for the other roots below, so a changed name would leave files already saved
// without a record where the loader looks.
constexpr const char* kBakeChartRoot = "BakeChartAnalysisParameters";
constexpr unsigned kMsgBakeChartWrongClass = 24385;
constexpr unsigned kMsgBakeChartReadOnly = 24388;
constexpr unsigned kStrBakeChartExtension = 24461;
constexpr unsigned kMsgParametersSaveException = 24309;

// Thermocouple and logger corrections share this root and the class checked on load; the save
// functions differ in the extension they write.
constexpr const char* kCorrectionRoot = "MeasurementCorrection";
constexpr unsigned kMsgCorrectionWrongClass = 24448;
constexpr unsigned kMsgCorrectionSaveException = 24447;
constexpr unsigned kStrThermocoupleExtension = 24446;
constexpr unsigned kStrLoggerExtension = 24468;

constexpr const char* kSurveyRoot = "FurnaceSurveyAnalysisParameters";
// Templates hold the same class as survey parameter files but under a root of their own, so the
// survey loader, which looks under the root above, does not find a template's record.
constexpr const char* kTemplateRoot = "Template";
constexpr unsigned kMsgSurveyWrongClass = 24473;
constexpr unsigned kMsgSurveySaveException = 24323;
constexpr unsigned kStrSurveyExtension = 24381;

constexpr const char* kValueRoot = "VantrelValueAnalysisParameters";
constexpr unsigned kStrValueExtension = 1617;
constexpr unsigned kMsgValueSaveException = 1622;
constexpr unsigned kMsgValueWrongClass = 1623;
constexpr unsigned kMsgValueReadException = 366;

constexpr const char* kLoggerDumpRoot = "LoggerDumpFile";
constexpr unsigned kMsgLoggerDumpSaveException = 286;
constexpr unsigned kMsgLoggerDumpWrongClass = 24475;

constexpr const char* kResetMethodRoot = "Method";
constexpr unsigned kMsgResetMethodSaveException = 555;
constexpr unsigned kMsgResetMethodWrongClass = 586;

// Swaps the extension of the path for the text of the string id, or for the fallback when the
// string has none. The text is appended as it is, so it must bring its own dot: "line1.old" with
// ".tcf" becomes "line1.tcf".
CString WithExtension(const CString& path, unsigned id, const char* fallback)
{
    CString finalPath = RemoveFileExtension(path);
    finalPath += DocumentExtension(id, fallback);
    return finalPath;
}

}  // namespace

// ---------------------------------------------------------------------------
// Bake-chart analysis parameters

int LoadBakeChartAnalysisParameters(CBakeChartAnalysisParameters* parameters, CString path, int messages,
                                    int readOnlyWarning)
{
    if (!parameters)
        return 0;
    // The wrong-class message of this kind is shown only when asked for.
    if (!messages && !IsStoredClassFile(path, 0, "CBakeChartAnalysisParameters", kBakeChartRoot))
        return 0;
    // With messages set, a file of another class is reported from here through the id passed in; a
    // silent call has already left at the test above.
    return LoadDocumentRecord(parameters, path, "CBakeChartAnalysisParameters", kBakeChartRoot, messages,
                              kMsgBakeChartWrongClass, kMsgException, [&] {
                                  // Runs only after a successful read. The warning depends on
                                  // readOnlyWarning being exactly 1, not on messages, and does not
                                  // turn the load into a failure.
                                  if (readOnlyWarning == 1 && !DocumentFileIsWritable(path))
                                      ShowString(kMsgBakeChartReadOnly);
                                  parameters->SetFilePath(path);
                              });
}

int SaveBakeChartAnalysisParameters(CBakeChartAnalysisParameters* parameters, CString path)
{
    if (!parameters)
        return 0;
    // Kept in a variable because the same path is needed twice: for the write and, afterwards, as
    // the path the parameters remember.
    const CString finalPath = WithExtension(path, kStrBakeChartExtension, ".bcp");
    // A failed save returns before the path is set, so the parameters go on naming their earlier
    // file.
    if (!SaveDocumentRecord(parameters, finalPath, kBakeChartRoot, kMsgParametersSaveException))
        return 0;
    // The file written, which is where the parameters are found again.
    parameters->SetFilePath(finalPath);
    return 1;
}

// ---------------------------------------------------------------------------
// Measurement corrections

int LoadMeasurementCorrection(CMeasurementCorrection* correction, CString path, int messages)
{
    if (!correction)
        return 0;
    // The extension plays no part in loading: the class at the root decides, which is why files
    // from both save functions can be read here. The path is remembered only once the record has
    // been read.
    return LoadDocumentRecord(correction, path, "CMeasurementCorrection", kCorrectionRoot, messages,
                              IndustryStringId(kMsgCorrectionWrongClass), kMsgException,
                              [&] { correction->SetFilePath(path); });
}

int LoadMeasurementCorrectionFile(CMeasurementCorrection* correction, CString path, int messages)
{
    return LoadMeasurementCorrection(correction, path, messages);
}

int SaveMeasurementCorrection(CMeasurementCorrection* correction, CString path)
{
    // A correction without a file (made in memory) has nowhere to be
    // written: an empty path would become ".tcf" in the working folder.
    if (!correction || path.IsEmpty())
        return 0;
    // The correction's own file path is left alone here, so after a save under another name it
    // still holds what it held before.
    return SaveDocumentRecord(correction, WithExtension(path, kStrThermocoupleExtension, ".tcf"), kCorrectionRoot,
                              IndustryStringId(kMsgCorrectionSaveException));
}

int SaveLoggerCorrectionFactors(CMeasurementCorrection* correction, CString path)
{
    if (!correction)
        return 0;
    return SaveDocumentRecord(correction, WithExtension(path, kStrLoggerExtension, ".lcf"), kCorrectionRoot,
                              kMsgCorrectionSaveException);
}

// ---------------------------------------------------------------------------
// Furnace-survey analysis parameters and templates

int LoadFurnaceSurveyAnalysisParameters(CFurnaceSurveyAnalysisParameters* parameters, CString path)
{
    // There is no messages parameter for this kind, so the flag is fixed at 1 and failures are
    // shown.
    return LoadDocumentRecord(parameters, path, "CFurnaceSurveyAnalysisParameters", kSurveyRoot, 1,
                              kMsgSurveyWrongClass, kMsgException, nullptr);
}

int SaveFurnaceSurveyAnalysisParameters(CFurnaceSurveyAnalysisParameters* parameters, CString path)
{
    if (!parameters)
        return 0;
    // The last argument makes the exception message name the path the caller passed, not the one
    // written: for "a.old" the file is "a.fsp" but the message says "a.old".
    return SaveDocumentRecord(parameters, WithExtension(path, kStrSurveyExtension, ".fsp"), kSurveyRoot,
                              kMsgSurveySaveException, &path);
}

// ---------------------------------------------------------------------------
// Value-analysis parameters

int LoadValueAnalysisParameters(CVantrelValueAnalysisParameters* parameters, CString path, int messages)
{
    if (!parameters)
        return 0;
    // This kind reports a read exception with its own string instead of the shared kMsgException.
    return LoadDocumentRecord(parameters, path, "CVantrelValueAnalysisParameters", kValueRoot, messages,
                              kMsgValueWrongClass, kMsgValueReadException, nullptr);
}

int SaveValueAnalysisParameters(CVantrelValueAnalysisParameters* parameters, CString path)
{
    if (!parameters)
        return 0;
    return SaveDocumentRecord(parameters, WithExtension(path, kStrValueExtension, ".vnv"), kValueRoot,
                              kMsgValueSaveException, &path);
}

int LoadFurnaceSurveyTemplate(CFurnaceSurveyAnalysisParameters* parameters, CString path, int loadSetPoints)
{
    if (!parameters)
        return 0;
    // Reading replaces the contents of the parameters, set points included, so a copy of the
    // caller's state is taken before the file is opened. It stays null when the set points are to
    // come from the file.
    std::unique_ptr<CAnalysisParameters> kept;
    if (!loadSetPoints)
        kept.reset(parameters->Clone());
    try {
        // The store lives only inside the try block, so the file is closed before the set points
        // are put back below.
        CDocumentCallStore store(path);
        if (!store->Open(0)) {
            ShowDocumentMessage(FormatStoreErrorMessage(store->GetLastError(), path));
            return 0;
        }
        if (!store->ReadObject(parameters, nullptr, kTemplateRoot))
            return 0;
    } catch (CException* e) {
        // The exception is caught by pointer and has to be released with Delete.
        e->Delete();
        ShowString(kMsgException);
        return 0;
    }
    // A dynamic_cast of a null pointer gives null, so this block is skipped when no copy was made.
    if (const auto* own = dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(kept.get())) {
        // The set points from the file go first, or both sets would be mixed. With 3 set points of
        // the caller and 5 in the template, the list drops from 5 to 0 and ends at 3.
        parameters->ClearSetPoints();
        for (int i = 0; i < own->GetSetPointCount(); ++i)
            if (const CFurnaceSurveyAnalysisSetPoint* setPoint = own->GetSetPoint(i))
                parameters->AddSetPoint(*setPoint);
    }
    return 1;
}

int SaveFurnaceSurveyTemplate(CFurnaceSurveyAnalysisParameters* parameters, CString path, int includeSetPoints)
{
    if (!parameters)
        return 0;
    // Declared at function level because record may point into it: the copy must live until the
    // write below has finished.
    std::unique_ptr<CAnalysisParameters> copy;
    CObject* record = parameters;
    if (!includeSetPoints) {
        // The set points are cleared on a clone, so the caller's parameters keep theirs.
        copy.reset(parameters->Clone());
        // The clone is held as the base class, which is why the cast is needed to reach
        // ClearSetPoints.
        if (auto* withoutSetPoints = dynamic_cast<CFurnaceSurveyAnalysisParameters*>(copy.get()))
            withoutSetPoints->ClearSetPoints();
        record = copy.get();
    }
    // The path is used as given; unlike survey parameter files, a template gets no extension here.
    return SaveDocumentRecord(record, path, kTemplateRoot, kMsgSurveySaveException);
}

// ---------------------------------------------------------------------------
// Logger dumps

int SaveLoggerDump(CLoggerDump* dump, CString path)
{
    if (!dump)
        return 0;
    // The dump takes the path as its name before the write, and keeps it even if the write fails.
    dump->SetName(path);
    return SaveDocumentRecord(dump, path, kLoggerDumpRoot, kMsgLoggerDumpSaveException);
}

int SaveLoggerDumpAsZip(CLoggerDump* dump, CString path, CString password)
{
    if (!dump)
        return 0;
    dump->SetName(path);
    // The archive is written by the dump itself, not through SaveDocumentRecord, so a reported
    // failure has to be shown here; it uses the same string as a plain dump save.
    if (dump->ExportToZip(path, password))
        return 1;
    ShowDocumentMessage(FormatResourceString(kMsgLoggerDumpSaveException, path));
    return 0;
}

int LoadLoggerDump(CLoggerDump* dump, CString path, int messages)
{
    if (!dump)
        return 0;
    return LoadDocumentRecord(dump, path, "CLoggerDump", kLoggerDumpRoot, messages, kMsgLoggerDumpWrongClass,
                              kMsgException, nullptr);
}

// ---------------------------------------------------------------------------
// Stored reset methods

int LoadResetParameters(CResetParameters* parameters, CString path)
{
    if (!parameters)
        return 0;
    // The fixed 1 is the messages flag, as callers have no way to ask for a silent load.
    return LoadDocumentRecord(parameters, path, "CResetParameters", kResetMethodRoot, 1, kMsgResetMethodWrongClass,
                              kMsgException, nullptr);
}

int SaveResetParameters(CResetParameters* parameters, CString path)
{
    if (!parameters)
        return 0;
    return SaveDocumentRecord(parameters, path, kResetMethodRoot, kMsgResetMethodSaveException);
}

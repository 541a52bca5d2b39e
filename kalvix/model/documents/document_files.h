// Loading and saving one document record by file name: ovens, products and
// any other record kind at the caller's storage path. Each call opens its
// file, works and closes it again before it returns.
#pragma once

#include "platform/afx/afxstring.h"

#include <functional>

class CBakeChartAnalysisParameters;
class CFurnaceClassSpecification;
class CFurnaceSurveyAnalysisParameters;
class CLoggerDump;
class CResetParameters;
class CMeasurementCorrection;
class COven;
class CObject;
class COvenPassFailParameters;
class CProcessFile;
class CProduct;
class CRecipe;
class CReflowRecipe;
class CToleranceCurve;
class CToleranceCurveAdditionalParameters;
class CVantrelValueAnalysisParameters;
class CVekfile;
class CVekStore;

// Where the functions send their messages (text and message-box style).
// The user interface registers its message box at start-up; without a
// handler the messages are dropped.
using DocumentMessageHandler = std::function<void(const CString& text, unsigned style)>;
void SetDocumentMessageHandler(DocumentMessageHandler handler);

// Message-box style of every message of these functions: exclamation, OK.
constexpr unsigned kDocumentMessageStyle = 0x30;
// Shows a text through the handler, as these functions show theirs (for
// readers of other document files that report the same way).
void ShowDocumentMessage(const CString& text);
void ShowDocumentMessage(const CString& text, unsigned style);

// Each returns 1 on success and 0 on failure.
int LoadOven(COven* oven, CString path, int messages, int readOnlyWarning);
int SaveOven(COven* oven, CString path);
int LoadProduct(CProduct* product, CString path, int messages, int readOnlyWarning);
int SaveProduct(CProduct* product, CString path);
int LoadProcessFile(CProcessFile* processFile, CString path, int messages, int readOnlyWarning);
int SaveProcessFile(CProcessFile* processFile, CString path);
// Recipes: a file of another recipe kind is read as a plain recipe and copied
// into the caller's, which keeps its kind.
int LoadRecipe(CRecipe* recipe, CString path, int messages, int readOnlyWarning);
// Only files holding a reflow recipe; a recipe without exactly five analyses
// gets its standard set rebuilt.
int LoadReflowRecipe(CReflowRecipe* recipe, CString path, int messages, int readOnlyWarning);
// Writes the recipe extension in place of the old one (or of none).
int SaveRecipe(CRecipe* recipe, CString path);
int LoadOvenPassFailParameters(COvenPassFailParameters* parameters, CString path, int messages);
int SaveOvenPassFailParameters(COvenPassFailParameters* parameters, CString path);
// Wave-solder recipes start from a time setting of 0 ms.
void ApplyRecipeLoadFixups(CRecipe* recipe);
int LoadFurnaceClassSpecification(CFurnaceClassSpecification* specification, CString path, int messages);
int SaveFurnaceClassSpecification(CFurnaceClassSpecification* specification, CString path);
// Tolerance-curve documents. A file holding an ideal curve loads as a curve
// whose four limits are copies of its ideal; the curve keeps no process file.
int LoadToleranceCurve(CToleranceCurve* curve, CString path, int messages);
int SaveToleranceCurve(CToleranceCurve* curve, CString path);
// A record kept beside the curve of a tolerance-curve file, in its own
// storage under "ToleranceCurves\ToleranceCurve0" (storageName): read from
// the file, or written into the file that exists (the curve is kept).
int LoadToleranceCurveRecord(CObject* record, CString path, const char* storageName, int messages);
int SaveToleranceCurveRecord(CObject* record, CString path, const char* storageName);
// The wizard's band choices ("AdditionalInformation").
int LoadToleranceCurveAdditionalParameters(CToleranceCurveAdditionalParameters* parameters, CString path,
                                           int messages);
int SaveToleranceCurveAdditionalParameters(CToleranceCurveAdditionalParameters* parameters, CString path);
// Run files: every message only with the messages flag, and each message
// shown is also left in errorText (unchanged when none is shown). The run
// takes the path as its file name unless it keeps its own. A file that is
// a run file but does not read whole is damaged: with damage given, the run
// keeps what could be read and damage says what could not (probe by probe);
// without it, the file is refused with that text.
int LoadVekfile(CVekfile* run, CString path, CString& errorText, int messages, CString* damage = nullptr);
// Bake-chart parameters keep the path of the file they were read from or
// written to.
int LoadBakeChartAnalysisParameters(CBakeChartAnalysisParameters* parameters, CString path, int messages,
                                    int readOnlyWarning);
int SaveBakeChartAnalysisParameters(CBakeChartAnalysisParameters* parameters, CString path);
// Thermocouple and logger correction factors: one record kind, told apart
// by the extension; either load function reads both.
int LoadMeasurementCorrection(CMeasurementCorrection* correction, CString path, int messages);
int LoadMeasurementCorrectionFile(CMeasurementCorrection* correction, CString path, int messages);
int SaveMeasurementCorrection(CMeasurementCorrection* correction, CString path);
int SaveLoggerCorrectionFactors(CMeasurementCorrection* correction, CString path);
int LoadFurnaceSurveyAnalysisParameters(CFurnaceSurveyAnalysisParameters* parameters, CString path);
// Value-analysis parameter files (root "VantrelValueAnalysisParameters"). The
// save always writes the value-parameters extension in place of the path's.
// A file of another kind is reported whatever messages says; a file that
// cannot be opened or read only with messages 1.
int LoadValueAnalysisParameters(CVantrelValueAnalysisParameters* parameters, CString path, int messages);
int SaveValueAnalysisParameters(CVantrelValueAnalysisParameters* parameters, CString path);
int SaveFurnaceSurveyAnalysisParameters(CFurnaceSurveyAnalysisParameters* parameters, CString path);
// A template holds survey parameters; without the set-point flags the
// caller's set points stay (load) or none are written (save).
int LoadFurnaceSurveyTemplate(CFurnaceSurveyAnalysisParameters* parameters, CString path, int loadSetPoints);
int SaveFurnaceSurveyTemplate(CFurnaceSurveyAnalysisParameters* parameters, CString path, int includeSetPoints);
// A logger dump as a document file (the dump at "LoggerDumpFile"), the path
// as given. 0 when the file could not be written (the failure is shown), so
// that no stale file goes out as the dump.
int SaveLoggerDump(CLoggerDump* dump, CString path);
// Stored reset methods (the reset parameters at "Method"), the path as given;
// failures are shown.
int LoadResetParameters(CResetParameters* parameters, CString path);
int SaveResetParameters(CResetParameters* parameters, CString path);
int LoadLoggerDump(CLoggerDump* dump, CString path, int messages);
// The same dump as a zip archive under the password; a failure is shown
// with the path and nothing is left of the archive.
int SaveLoggerDumpAsZip(CLoggerDump* dump, CString path, CString password);
int LoadStoredObject(CObject* record, CString path, CString className, CString rootPath, int messages,
                     int unused = 1);
// A failed write is told to the user (the store's error text, or the
// exception's message) unless messages is 0.
int SaveStoredObject(CObject* record, CString path, CString extension, CString rootPath, int messages = 1);
// A kind with messages of its own: every failure is shown, a file of another
// kind with the string wrongClassId (%1 the path). beforeRead, when given,
// runs on the open store after the class check, before the record is read.
int LoadStoredObjectOfKind(CObject* record, CString path, CString className, CString rootPath,
                           unsigned wrongClassId, const std::function<void(CVekStore&)>& beforeRead = nullptr);
// Writes the record at the path as given; a write that throws is shown with
// the string exceptionId (%1 the path), any other failure with the store's
// error text.
int SaveStoredObjectOfKind(CObject* record, CString path, CString rootPath, unsigned exceptionId);

// Kind tests: 1 when the file holds a record of the class (or one derived
// from it) at the kind's storage path.
int IsOvenFile(CString path, int messages);
int IsCharacterizedOvenFile(CString path, int messages);
int IsUncharacterizedOvenFile(CString path, int messages);
int IsProductFile(CString path, int messages);
int IsNodedPcbFile(CString path, int messages);
int IsProcessFile(CString path, int messages);
int IsRecipeFile(CString path, int messages);
int IsVekfile(CString path, int messages);
int IsStoredClassFile(CString path, int messages, CString className, CString rootPath);

// The text of a failed store operation for the user.
CString FormatStoreErrorMessage(long code, CString path);
// The string resource with "%1" replaced by the argument.
CString FormatResourceString(unsigned id, CString argument);

// Display texts of the model's codes, audit-trail entries, logger names,
// default run-file names and raw logger bytes.
//
// Every text comes from the string table by id; a code without a row gives an
// empty text unless its table names a default. The functions keep no state.
// Where a text depends on the application (product family, options, the
// units formatter) the caller passes what is needed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class COleDateTime;
class CUnitsFormatter;
class CFileVersionInfo;

std::string GetCommsErrorText(int code);
std::string GetLoggerTypeName(int type);
// The text of a logger's battery type code; empty for none (0).
std::string GetBatteryTypeName(int type);
std::string GetProbeTypeName(int type);
std::string GetCalibrationSensorTypeName(int type);
std::string GetMeasurementTypeName(int type);
std::string GetStartupModeName(int mode, int productFamily);
// haveOptions false (no global options yet) gives an empty text.
std::string GetResultsSetOptionText(int kind, int category, int analysisType, bool showPuForFo,
                                    bool haveOptions = true);
int GetSolarAnalysisNameId(int recipeType);
std::string GetSolarAnalysisName(int recipeType);
std::string GetTelemetryLocationText(int location);
std::string GetLoggerConditionText(int condition);

// Run texts, from the run's source kind, run type, real-time flag (the run
// was recorded live), real-time end code and 16-bit status word.
unsigned GetRunSourceTextId(int sourceKind, int runType, bool realTime);
std::string GetRunSourceText(int sourceKind, int runType, bool realTime);
std::string GetRunEndText(int endCode);
std::string GetRunWarningText(std::uint16_t statusWord, int endCode);

// One extra of an audit-trail entry. Types: 1 alarm (text = its description,
// made by the caller for the run), 2 string, 3 integer, 4 real, 5 temperature
// (°C), 6 slope (°C per ms), 7 temperature difference, 8 date, 9 time of day.
struct SAuditTrailArgument
{
    int type = 2;
    std::string text;
    long long integer = 0;
    double real = 0;
    double dateTime = 0;   // days since 1899-12-30 for types 8 and 9
    bool dateTimeValid = true;
};

std::string FormatAuditTrailArgument(const SAuditTrailArgument& argument, const CUnitsFormatter* formatter);
// Fills "%1", "%2", ... of the template with the arguments in one pass: the
// longest placeholder that names an argument wins ("%12" before "%1"), and an
// inserted text is never searched again. Placeholders without an argument
// stay as they are.
std::string ExpandAuditTrailText(std::string_view templateText, const std::vector<std::string>& argumentTexts);
std::string ExpandAuditTrailText(std::string_view templateText, const std::vector<SAuditTrailArgument>& arguments,
                                 const CUnitsFormatter* formatter);

// Logger display names made from a serial with the name template (text 134).
std::string FormatLoggerName(std::string_view serial);
bool IsLoggerNameFormatted(std::string_view name);
void StripLoggerNamePrefix(std::string& name);
void StripLeadingZeros(std::string& text);
void ShortenText(std::string& text, int cutPosition);

// File-name parts of the correction files, joined with ", ".
std::string GetCorrectionFileNames(const std::vector<std::string>* paths);

// Title of a reflow prediction (empty unless the prediction mode is 3).
struct SPredictionTitleInfo
{
    int mode = 0;
    bool hasPredictedRun = false;
    std::string runFileName;      // path of the predicted run
    std::string limitsName;       // path or name of the process limits, may be empty
};
std::string GetPredictionTitle(const SPredictionTitleInfo* info);

std::string GetProductVersionLine(std::string_view productDisplayName, const CFileVersionInfo& versionInfo);

// Path under which a new run is saved without asking.
struct SDefaultRunFileNameInput
{
    double startDateTime = 0;        // days since 1899-12-30; 0 = now
    std::string runFileFolder;       // the options' run-file folder
    bool automaticFileName = false;  // the options' automatic-file-name switch
    bool useProcessFile = false;     // option "UseProcessFile"
    std::string processFilePath;     // the run's process file
    int defaultFilenameBasedOn = 0;  // 0 process file, 1 product
    std::string productName;
    bool createFolderForAutoName = false;
    int productFamily = 0;
    std::string extension;           // the extension the run will be saved with, for the clash check
};
// Names from the run, the options and the user become valid file names (no
// folder separators, no "..", no control characters); when the path is taken
// already, " (2)", " (3)" ... is added so no earlier run is overwritten.
std::string MakeDefaultRunFileName(const SDefaultRunFileNameInput* input, std::string_view name, int* isDefault);
std::string MakeValidFileName(std::string_view name);

bool IsStringInArray(std::string_view text, const std::vector<std::string>* array);

// length counts a terminating byte at buffer[length - 1]. Zero bytes before
// it become "?" in the buffer; bare line feeds get a carriage return.
std::string BytesToText(char* buffer, int length);
std::string FormatHexDump(const unsigned char* buffer, int length, bool showCharacters);

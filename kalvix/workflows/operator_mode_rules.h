#pragma once
// The rules of the operator-mode wizard that need no window: which pages
// follow which for the operator-mode settings, how an automatically saved
// run and its PDF report are named, which run-file names the operator may
// type, and how the fixed logger set-up of operator mode is fitted to the
// logger it programs.

#include "platform/afx/afxstring.h"

#include <functional>
#include <utility>
#include <vector>

class COleDateTime;
class CProbeProfile;
class CResetParameters;
class CSampleProfile;

namespace operator_mode_rules {
// The sample interval of the operator-mode set-up before any is stored.
inline constexpr long long kOperatorDefaultSampleIntervalMs = 2000;
} // namespace operator_mode_rules

// What decides the operator-mode wizard's page order.
struct SOperatorModeSequenceOptions
{
    bool operatorAccounts = false;       // the users manager holds an operator account
    bool promptResetParameters = false;  // "PromptResetParameters"
    bool transducerPages = false;        // neither "PromptResetParameters" nor "XLResetParametersSetup"
    bool processFilePage = false;        // "PromptProcessFile" 0 and the process-file feature shown
    bool disableViewing = false;         // "DisableViewingOfResults"
    bool disablePrinting = false;        // "DisablePrinting"
    bool promptResultsFile = false;      // "PromptResultsFile"
};

// The operator-mode wizard's pages by number (from 1).
enum EOperatorModePage {
    kOperatorPageName = 1,
    kOperatorPagePassword = 2,
    kOperatorPageConnect = 3,
    kOperatorPageIdentify = 4,
    kOperatorPageBattery = 5,
    kOperatorPageTransducer = 6,
    kOperatorPageDib = 7,
    kOperatorPageProbes = 8,
    kOperatorPageProbesAmbrel = 9,
    kOperatorPageTrigger = 10,
    kOperatorPageLabels = 11,
    kOperatorPagePassFailFile = 12,
    kOperatorPageProgram = 13,
    kOperatorPageProgramFixed = 14,
    kOperatorPageInformReset = 15,
    kOperatorPageInformDownload = 16,
    kOperatorPageDownload = 17,
    kOperatorPageProcessFile = 18,
    kOperatorPageVerdict = 19,
    kOperatorPageViewOrSave = 20,
    kOperatorPageResults = 21,
    kOperatorPagePrint = 22,
    kOperatorPageRunAgain = 23,
    kOperatorPageSave = 24,
    kOperatorPageCount = 24,
};

struct SOperatorModeSequence
{
    int firstPage = kOperatorPageConnect;
    int programmingPage = kOperatorPageProgramFixed;
    // Each declared page with its successors, choice 0 first; an empty list
    // marks the last page.
    std::vector<std::pair<int, std::vector<int>>> next;

    // The successors of a page (empty when it is not declared).
    std::vector<int> SuccessorsOf(int page) const;
};
SOperatorModeSequence OperatorModeWizardSequence(const SOperatorModeSequenceOptions& options);

// The baseline-survey operator wizard: run by the operator start-up
// screen, started from the main window (the verdict is its last page), or
// only its save page for a run that has no file yet.
enum ESurveyOperatorMode { kSurveyOperatorMode = 0, kSurveyFromMainWindow = 1, kSurveySaveMode = 2 };
enum ESurveyOperatorPage {
    kSurveyPageName = 1,
    kSurveyPagePassword = 2,
    kSurveyPageSurvey = 3,
    kSurveyPageConnect = 4,
    kSurveyPageVerdict = 11,
    kSurveyPageViewResults = 12,
    kSurveyPageResults = 13,
    kSurveyPagePrint = 14,
    kSurveyPageRunAgain = 15,
    kSurveyPageCount = 15,
};
// Operator accounts lead in through the name page (operator mode only);
// viewing and printing disabled take their pages out.
SOperatorModeSequence SurveyOperatorWizardSequence(int mode, bool operatorAccounts, bool disableViewing,
                                                   bool disablePrinting);

// --- run names

// The base of an automatic run name: the results prefix when the operator
// does not name runs and a prefix is set, else the process file's title,
// else the default text.
CString OperatorRunBaseName(bool promptResultsFile, const CString& resultsPrefix, const CString& processFilePath,
                            const CString& defaultBase);
// The folder an automatic run goes to: the run-file folder with a trailing
// separator and, when the operator does not name runs and the base is not
// the default text, the base's sub-folder in it (with its separator).
CString OperatorRunFolder(const CString& runFileFolder, const CString& base, bool promptResultsFile,
                          const CString& defaultBase);
// base + " " + the start time as "%y-%m-%d %H-%M" (now when the start time
// is not valid) + extension.
CString OperatorRunFileName(const CString& base, const COleDateTime& start, const COleDateTime& now,
                            const CString& extension);
// The path itself when no file has it, else the first of "name (2).ext",
// "name (3).ext" ... that is free, so that a run started in the same minute
// as the last one is kept beside it.
CString UniqueRunFilePath(const CString& path, const std::function<bool(const CString&)>& exists);
// The PDF report of a run: for a run without a file name "PDF <now as
// %Y-%m-%d %H-%M-%S>.pdf" in the reports folder (the run-file folder when
// the reports folder does not exist); else beside the run, its title
// followed by the suffix text.
CString OperatorPdfFilePath(const CString& runPath, const CString& reportsFolder, bool reportsFolderExists,
                            const CString& runFileFolder, const COleDateTime& now, const CString& suffix);
// A folder with one trailing separator (empty stays empty).
CString WithTrailingSeparator(const CString& folder);
// The file title of a path: no folder, no extension.
CString PathTitle(const CString& path);

// What is wrong with a run-file name the operator typed.
enum ERunFileNameProblem { kRunFileNameOk = 0, kRunFileNameBlank, kRunFileNameBadCharacter };
// Blank: empty or spaces only; a bad character is one of < > : / \ | " * .
// or ?.
ERunFileNameProblem CheckRunFileName(const CString& name);

// --- the fixed logger set-up

// The trigger type a logger type accepts for the wanted type.
int FitOperatorTriggerType(int loggerType, int triggerType);
// Trigger levels are kept within -150 ... 1750 degrees Celsius.
double ClampOperatorTriggerLevel(double level);
// Whether probe i of a logger list is enabled by the set-up: beyond the
// set-up's probes or enabled there; the probe after an enabled humidity
// probe of the logger list is always on.
std::vector<bool> OperatorEnabledProbes(const CProbeProfile& logger, const CProbeProfile& setup,
                                        bool* hasHumidity = nullptr);
// A probe list cut back from its end or extended with enabled temperature
// probes to count probes.
void ResizeOperatorProbes(CProbeProfile& probes, int count);
// A type-7 logger's probe list (L probes) and the set-up's (S) brought
// together: with the transducer pages offered the set-up follows the logger
// (when L > 0), else the logger's list follows the set-up (when S > 0).
void FitType7ProbeCounts(CProbeProfile& logger, CProbeProfile& setup, bool transducerPages);
// The interval the operator-mode set-up asks for: its first interval, or
// the set-up's default when it holds none or 0 ms (a settings file without
// the interval), so a logger is never programmed without an interval.
long long OperatorSetupSampleInterval(const CSampleProfile& samples);
// Writes the operator-mode set-up into the parameters a logger of the type
// is programmed with (probes, one sample interval, one trigger); a
// date-time trigger in the past is moved to five minutes after now.
void ApplyOperatorSetup(CResetParameters& target, const CResetParameters& setup, int loggerType,
                        long long sampleIntervalMs, const COleDateTime& now);

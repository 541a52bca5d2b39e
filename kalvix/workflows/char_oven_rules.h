#pragma once
// The rules of the oven characterisation wizard that need no window: its
// page numbers and successor lists, the choices its pages make, the steps of
// the run alignment, the repair of zone setting ranges and the name of the
// characterised-oven file.

#include "platform/afx/afxstring.h"

#include <vector>

// The characterisation wizard's pages by number (from 1).
enum ECharWizardPage : int {
    kCharPageNewOrContinue = 1,
    kCharPageSelectCharOven,
    kCharPageSelectOven,
    kCharPageOvenPassword,
    kCharPageOvenZones,
    kCharPageZoneSettings,
    kCharPageSelectRecipe,
    kCharPageZoneTemperatures,
    kCharPageProfileZones,
    kCharPageOvenSettings,
    kCharPagePromptOvenSetup,
    kCharPageStabilise,
    kCharPageConnect,
    kCharPageResetLogger,
    kCharPageBattery,
    kCharPageCheckSensors,
    kCharPageProgram,
    kCharPageInformReset,
    kCharPageInformDownload,
    kCharPageDownload,
    kCharPageGraphResults,
    kCharPageAlign,
    kCharPageAnotherRun,
    kCharPageSave,
    kCharPageCount = kCharPageSave
};

// One declared page: its successors (empty: the last page) and an explicit
// Back target (0: none).
struct SCharWizardStep
{
    int page = 0;
    std::vector<int> next;
    int backPage = 0;
};

// The successor lists in declaration order (the first is the start page):
// runCount accepted runs, continuing a saved characterisation, and the
// developer option that skips logger programming.
std::vector<SCharWizardStep> CharWizardSequence(int runCount, int continuing, int skipProgramming);

// The index picked from the graph-results page's successors (23, 11, 22):
// an accepted run goes to the alignment once it makes three, else to the
// another-run question; a rejected run is repeated.
int CharGraphResultsChoice(int runValid, int runCount, int runAdded);
// The download page's successors (21, 11, 23).
int CharDownloadChoice(int completed, int runCount);
// The another-run page's successors (11, 24, 22).
int CharAnotherRunChoice(int anotherRun, int finish);

// The alignment offset after one step of the spin button: one sample
// interval (20 with Shift) up or down, rounded to a whole multiple of the
// step (half a step rounds toward zero) unless rounding gives the old
// offset back. Milliseconds.
long long StepAlignmentOffset(long long offset, long long interval, int up, int shift);
// A run's new start from its start and the shift made on its trace; never
// before 0.
long long AlignedRunStart(long long runStart, long long initialOffset, long long offset);

// The lowest and highest zone setting a characterisation may use, degrees
// Celsius.
inline constexpr double kCharZoneSettingLowest = 20.0;
inline constexpr double kCharZoneSettingHighest = 600.0;
// A stored setting as shown in the display unit: 0 becomes the default
// (lowest setting: 20, highest: 600) and a value outside the allowed range
// the range's end (lowest: 20, highest: 600); *repairedCelsius is what must
// be written back (unchanged when nothing was repaired) and the result is 1
// when something was.
int RepairZoneSetting(double storedCelsius, int highest, int fahrenheit, double* display, double* repairedCelsius);
// A pair typed in the display unit put in order after column 3 (the lowest)
// or 4 (the highest) changed: one display degree apart inside lo..hi.
void OrderZoneSettings(int column, double lo, double hi, double* low, double* high);

// The name proposed for a new characterised-oven file: "identifier(label)",
// or the label alone without identifier.
CString ProposeCharOvenName(const CString& identifier, const CString& label);
// What the typed name leaves for a file name: without extension; empty for
// blanks. *bad is 1 when it holds a character a file title may not hold.
CString CleanCharOvenName(const CString& typed, int* blank, int* bad);

// The three sensor readings of a live packet: channel c is taken only when
// it lies below the packet's reading count minus one; the others are 0.
void TakeArtefactSensorReadings(const double* readings, int count, const int channels[3], double out[3]);

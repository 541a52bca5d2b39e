/*
 * Holds the decisions of a wizard that gathers up to three oven runs, aligns them and saves the
 * result. CharWizardSequence lays out the pages with their possible successors, and the three
 * choice functions return numbers that match positions in those successor lists. The remaining
 * functions are independent helpers for shifting a run, repairing and ordering zone settings,
 * naming the oven and picking sensor readings. None of them keeps state, so a caller passes in the
 * current counts and flags each time.
 */
#include "kalvix/workflows/char_oven_rules.h"

#include "kalvix/storage/path_functions.h"

#include <cmath>
#include <cstdlib>

// The order inside a successor list matters, because CharDownloadChoice, CharGraphResultsChoice
// and CharAnotherRunChoice count on it. Reordering a list here means changing the matching
// function too.
std::vector<SCharWizardStep> CharWizardSequence(int runCount, int continuing, int skipProgramming)
{
    std::vector<SCharWizardStep> steps;
    auto add = [&steps](int page, std::vector<int> next, int back = 0) {
        steps.push_back(SCharWizardStep{page, std::move(next), back});
    };
    // From three runs on there is nothing left to record, and the sequence is only the align and
    // save pages.
    if (runCount < 3) {
        if (continuing == 1) {
            add(kCharPageAnotherRun, {kCharPagePromptOvenSetup, kCharPageSave, kCharPageAlign});
        } else {
            add(kCharPageNewOrContinue, {kCharPageSelectCharOven, kCharPageSelectOven});
            add(kCharPageSelectCharOven, {kCharPageAnotherRun, kCharPageAlign});
            add(kCharPageSelectOven, {kCharPageZoneSettings, kCharPageOvenZones, kCharPageOvenPassword});
            add(kCharPageOvenPassword, {kCharPageZoneSettings});
            add(kCharPageOvenZones, {kCharPageZoneSettings});
            add(kCharPageZoneSettings, {kCharPageSelectRecipe});
            add(kCharPageSelectRecipe, {kCharPagePromptOvenSetup, kCharPageZoneTemperatures}, kCharPageSelectOven);
            add(kCharPageZoneTemperatures, {kCharPageOvenSettings});
            add(kCharPageOvenSettings, {kCharPagePromptOvenSetup});
        }
        // The way back to the recipe page is given only when continuing is 0; otherwise back is 0,
        // the default of add.
        add(kCharPagePromptOvenSetup, {kCharPageStabilise}, continuing == 0 ? kCharPageSelectRecipe : 0);
        add(kCharPageStabilise, {kCharPageConnect});
        if (!skipProgramming) {
            add(kCharPageConnect, {kCharPageResetLogger});
            add(kCharPageResetLogger, {kCharPageBattery});
            add(kCharPageBattery, {kCharPageProgram, kCharPageCheckSensors});
            add(kCharPageCheckSensors, {kCharPageProgram});
            add(kCharPageProgram, {kCharPageInformReset});
            add(kCharPageInformReset, {kCharPageInformDownload});
        } else {
            add(kCharPageConnect, {kCharPageInformDownload});
        }
        add(kCharPageInformDownload, {kCharPageDownload});
        add(kCharPageDownload, {kCharPageGraphResults, kCharPagePromptOvenSetup, kCharPageAnotherRun});
        add(kCharPageGraphResults, {kCharPageAnotherRun, kCharPagePromptOvenSetup, kCharPageAlign});
        // When continuing is 1 this page already opens the sequence, so adding it again would list
        // it twice.
        if (continuing != 1)
            add(kCharPageAnotherRun, {kCharPagePromptOvenSetup, kCharPageSave, kCharPageAlign});
    }
    add(kCharPageAlign, {kCharPageSave});
    add(kCharPageSave, {});
    return steps;
}

int CharGraphResultsChoice(int runValid, int runCount, int runAdded)
{
    if (!runValid)
        return 1;
    // Counts the current run if it has not been added yet: runCount 2 with runAdded 0 makes 3 and
    // gives 2, the align page; with runAdded 1 it stays 2 and gives 0, the page for another run.
    return runCount + (runAdded ? 0 : 1) > 2 ? 2 : 0;
}

int CharDownloadChoice(int completed, int runCount)
{
    // An incomplete download leads to the page for another run when earlier runs exist, else back
    // to the oven set-up prompt.
    if (completed)
        return 0;
    return runCount > 0 ? 2 : 1;
}

int CharAnotherRunChoice(int anotherRun, int finish)
{
    if (anotherRun)
        return 0;
    return finish ? 2 : 1;
}

long long StepAlignmentOffset(long long offset, long long interval, int up, int shift)
{
    long long step = interval;
    if (shift)
        step *= 20;
    const long long moved = up ? offset + step : offset - step;
    // A step of zero would divide by zero below.
    if (step <= 0)
        return moved;
    // Nearest whole multiple, a remainder of exactly half a step toward zero.
    long long whole = moved / step;
    // Division truncates toward zero, so rest carries the sign of moved. Offset 250 up by 100
    // gives 350, whole 3 and rest 50, exactly half, so the result is 300. Offset 30 down by 100
    // gives -70, whole 0 and rest -70, which rounds to -100.
    const long long rest = moved - whole * step;
    if (2 * std::llabs(rest) > step)
        whole += rest > 0 ? 1 : -1;
    const long long rounded = whole * step;
    return rounded == offset ? moved : rounded;
}

long long AlignedRunStart(long long runStart, long long initialOffset, long long offset)
{
    // Only the change since initialOffset moves the run, and a start before zero is held at 0:
    // start 5000, initial 200 and offset -6000 give -1200, hence 0.
    const long long start = runStart + (offset - initialOffset);
    return start < 0 ? 0 : start;
}

namespace {

double CharZoneToDisplay(double celsius, int fahrenheit)
{
    return fahrenheit ? celsius * 9.0 / 5.0 + 32.0 : celsius;
}

}  // namespace

int RepairZoneSetting(double storedCelsius, int highest, int fahrenheit, double* display, double* repairedCelsius)
{
    const double fallback = highest ? kCharZoneSettingHighest : kCharZoneSettingLowest;
    // The bounds go through the same conversion as the value, so a setting exactly on a limit
    // compares equal and passes in either unit.
    const double lo = CharZoneToDisplay(kCharZoneSettingLowest, fahrenheit);
    const double hi = CharZoneToDisplay(kCharZoneSettingHighest, fahrenheit);
    int repaired = 0;
    double celsius = storedCelsius;
    // A stored 0 counts as not set and takes the limit that highest selects.
    if (celsius == 0.0) {
        celsius = fallback;
        repaired = 1;
    }
    double shown = CharZoneToDisplay(celsius, fahrenheit);
    if (shown < lo || shown > hi) {
        // The replacement follows highest, not the nearer bound: a lowest setting above the range
        // drops to the lower limit.
        shown = highest ? hi : lo;
        celsius = fallback;
        repaired = 1;
    }
    *display = shown;
    *repairedCelsius = celsius;
    return repaired;
}

void OrderZoneSettings(int column, double lo, double hi, double* low, double* high)
{
    // Equal values count as out of order, as the two must end up at least 1 apart.
    if (*low < *high)
        return;
    // The edited column keeps its value where it can and the other one gives way. With hi 300, a
    // low of 300 becomes 299 and high 300; with lo 20, a high of 20 in column 4 becomes 21 and low
    // 20. Other columns change nothing.
    if (column == 3) {
        *low = std::min(*low, hi - 1);
        *high = *low + 1;
    } else if (column == 4) {
        *high = std::max(*high, lo + 1);
        *low = *high - 1;
    }
}

CString ProposeCharOvenName(const CString& identifier, const CString& label)
{
    if (identifier.IsEmpty())
        return label;
    return identifier + "(" + label + ")";
}

CString CleanCharOvenName(const CString& typed, int* blank, int* bad)
{
    CString name = RemoveFileExtension(typed);
    // Trimming serves only the blank test; the returned name keeps its outer blanks. A blank name
    // is not reported as bad as well, so at most one flag is set.
    CString trimmed = name;
    trimmed.Trim();
    *blank = trimmed.IsEmpty() ? 1 : 0;
    *bad = !*blank && !IsValidFileTitle(name) ? 1 : 0;
    return name;
}

void TakeArtefactSensorReadings(const double* readings, int count, const int channels[3], double out[3])
{
    for (int i = 0; i < 3; ++i) {
        // Written first so that all three outputs are defined even without readings or with a
        // negative channel.
        out[i] = 0.0;
        if (readings != nullptr && channels[i] >= 0 && channels[i] < count - 1)
            out[i] = readings[channels[i]];
    }
}

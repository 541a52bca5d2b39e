// Writes the sample run of the build's program folder: six probes through an
// oven of four heated zones, twenty minutes at one reading a second. With
// "data" after the size the run also carries an F0 and a temperature
// difference results set (probes 1 and 2), whose data pages the analysis
// view shows.
//
//   kalvix_sample_run OUTPUT.vek [PROBES [SECONDS [data]]] [--start=YYYY-MM-DDTHH:MM] [--shift=DEGREES]
//   kalvix_sample_run OUTPUT.vek --industry=food|furnace|reflow|kiln|solar|two-loggers|wave
//   kalvix_sample_run OUTPUT.fcs --furnace-classes
//   kalvix_sample_run OUTPUT.tcf --correction
//
// --start gives the run's start (12 January 2026, 09:30 otherwise) and
// --shift raises every reading by the degrees given, so that a series of
// runs for a trend differs from run to run. --industry writes another
// industry's sample instead, with the recipe of that industry:
//   food     a retort cycle of three probes (the retort and two cans' cold
//            spots) that come up to 121 °C in ten minutes, hold it for
//            fifteen and cool in ten, one reading a second, the F0 at
//            121.1 °C;
//   furnace  a uniformity survey of nine probes at 400, 600 and 800 °C
//            (±6 °C), one reading every 10 s, its set-point windows located;
//   reflow   a lead-free reflow profile of six probes: preheat, soak, a peak
//            of about 245 °C and the cooling, two readings a second;
//   kiln     a firing of six probes to 1000 °C over eight hours with half an
//            hour's soak and the cooling, one reading a minute;
//   solar    a solar cell firing of six probes: drying near 250 °C and a
//            spike to about 760 °C within a minute and a half, ten readings a
//            second;
//   two-loggers  the reflow profile recorded by two loggers travelling
//            together, six probes on the first and four on the second
//            (numbered 7 to 10 after the first logger's);
//   wave     a wave-solder run on a wave machine: eight probes of a pallet
//            through the preheat and one solder wave, the last two the
//            speed probes 40 mm apart, ten readings a second.
// --furnace-classes writes a furnace class file of six classes (±3, ±5, ±8,
// ±10, ±14 and ±28 °C) and --correction a thermocouple correction of the
// survey's nine probes at 200, 400, 600, 800 and 1000 °C.
//   kalvix_sample_run OUTPUT.vek --process=SAMPLE.pro
// --process also writes the process file of the oven run's product, oven and
// recipe, the one the process-file chooser lists in the samples folder. Each
// sample run names its set-up as a recorded run does: the process file it
// was run with, the product, the oven and the recipe.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/recipes/solar_recipe.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/registry/stored_classes.h"
#include "platform/afx/datetime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Probe p of the retort cycle at t seconds: the retort itself (probe 0),
// then cold spots that follow it a minute later each and hold a little
// below it.
double RetortReading(int probe, int t)
{
    const double lag = 60.0 * probe;
    const double top = 121.1 - 0.4 * probe;
    const double comeUp = 600.0;
    const double holdEnd = 1500.0;
    const double cooled = 2100.0;
    const double at = t - lag;
    if (at <= 0)
        return 20.0;
    if (at <= comeUp)
        return 20.0 + (top - 20.0) * at / comeUp;
    // The cold spots cool as late as they came up.
    if (at <= holdEnd)
        return top;
    const double fall = (at - holdEnd) / (cooled - holdEnd);
    return std::max(30.0, top - (top - 30.0) * std::min(1.0, fall));
}

// A batch oven (a retort, a furnace, a kiln) with one heated stage over the
// whole run.
COven* MakeBatchOven(long long runMs)
{
    auto* oven = new COven;
    oven->SetOvenTypeCode(1);
    CZone outside;
    outside.SetInsideOven(0);
    oven->AddZone(outside);
    CZone stage;
    stage.SetHeated(1);
    stage.SetDuration(CMilliseconds(runMs));
    oven->AddZone(stage);
    oven->AddZone(outside);
    return oven;
}

// The names of a sample's set-up: its process file's, product's, oven's and
// recipe's.
struct SSetUpNames
{
    const char* process;
    const char* product;
    const char* oven;
    const char* recipe;
};

constexpr SSetUpNames kOvenSetUp{"Sample Oven Process.pro", "Sample circuit board", "Sample Oven", "Sample Recipe"};
constexpr SSetUpNames kRetortSetUp{"Sample Retort Process.pro", "Sample cans", "Sample Retort",
                                   "Sample Sterilisation"};
constexpr SSetUpNames kFurnaceSetUp{"Sample Furnace Process.pro", "Sample heat-treated parts", "Sample Furnace",
                                    "Sample Uniformity Survey"};
constexpr SSetUpNames kReflowSetUp{"Sample Reflow Process.pro", "Sample circuit board", "Sample Reflow Oven",
                                   "Sample Lead-free Profile"};
constexpr SSetUpNames kKilnSetUp{"Sample Kiln Process.pro", "Sample ceramic ware", "Sample Kiln", "Sample Firing"};
constexpr SSetUpNames kTwoLoggerSetUp{"Sample Two Logger Process.pro", "Sample circuit board", "Sample Reflow Oven",
                                      "Sample Lead-free Profile"};
constexpr SSetUpNames kWaveSetUp{"Sample Wave Solder Process.pro", "Sample pallet board", "Sample Wave Machine",
                                 "Sample Wave Solder"};
constexpr SSetUpNames kSolarSetUp{"Sample Solar Process.pro", "Sample solar cells", "Sample Firing Furnace",
                                  "Sample Cell Firing"};

// Names the process file's product (one made when it has none), oven and
// recipe.
void NameSetUp(CProcessFile& file, const SSetUpNames& names)
{
    file.SetProcessName(names.process);
    if (file.GetProduct() == nullptr)
        file.SetProduct(new CProduct);
    file.GetProduct()->SetProductName(names.product);
    if (COven* oven = file.GetOven())
        oven->SetManufacturer(names.oven);
    if (CRecipe* recipe = file.GetRecipe())
        recipe->SetName(names.recipe);
}

// The run's start, logger, oven, recipe and a product, with their names.
void Equip(CVekfile& run, COven* oven, CRecipe* recipe, const COleDateTime& start, const SSetUpNames& names)
{
    run.SetStartDateTime(start);
    run.SetLoggerName("Sample logger");
    auto* file = new CProcessFile;
    file->SetOven(oven, 0);
    file->SetRecipe(recipe, 0);
    NameSetUp(*file, names);
    run.SetProcessFile(file);
}

// Writes the run; the exit status.
int Write(CVekfile& run, const char* path)
{
    if (!WriteSampleRun(&run, path)) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    return 0;
}

// The run equipped and written.
int WriteRun(CVekfile& run, COven* oven, CRecipe* recipe, const COleDateTime& start, const SSetUpNames& names,
             const char* path)
{
    Equip(run, oven, recipe, start, names);
    return Write(run, path);
}

int WriteRetortRun(const char* path, const COleDateTime& start)
{
    constexpr int kSeconds = 2400;
    std::unique_ptr<CVekfile> run = MakeSampleRun(3, kSeconds, RetortReading, false);
    auto* recipe = new CFoodRecipe;
    recipe->CreateDefaultAnalyses(1);
    // A sterilisation: F0 at 121.1 degrees, z 10, D 1.2 minutes.
    if (auto* f0 = dynamic_cast<CF0AnalysisParameters*>(recipe->FindAnalysisParameters(10, 0));
        f0 != nullptr && f0->GetLethalityParametersCount() > 0) {
        f0->SetReferenceTemperature(0, CDegreesC(121.1, kUnitCelsius));
        f0->SetZValue(0, CDegreesC(10.0, kUnitCelsius));
        f0->SetDValue(0, CMilliseconds(72000));
        f0->SetLethalityName(0, "F0 121.1");
        f0->SetSelectedSet(0);
    }
    return WriteRun(*run, MakeBatchOven((kSeconds - 1) * 1000LL), recipe, start, kRetortSetUp, path);
}

// The run's process file, as the run carries it, written to its own file
// (none asked: nothing); the exit status.
int WriteProcess(const CVekfile& run, const char* processPath)
{
    if (processPath == nullptr || run.GetProcessFile() == nullptr)
        return 0;
    CProcessFile file(*run.GetProcessFile());
    if (!SaveProcessFile(&file, processPath)) {
        std::fprintf(stderr, "cannot write %s\n", processPath);
        return 1;
    }
    return 0;
}

int WriteFurnaceSurveyRun(const char* path, const COleDateTime& start, const char* processPath)
{
    using namespace sample_survey;
    std::unique_ptr<CVekfile> run = MakeSampleRun(kProbes, kSamples, Reading, false, kIntervalMs);
    auto* recipe = new CFurnaceRecipe;
    recipe->CreateDefaultAnalyses();
    auto* survey = dynamic_cast<CFurnaceSurveyAnalysisParameters*>(
        recipe->FindAnalysisParameters(CFurnaceSurveyAnalysisParameters::kTypeCode, 0));
    if (survey == nullptr) {
        survey = new CFurnaceSurveyAnalysisParameters;
        recipe->AddAnalysisParameters(survey);
    }
    survey->ClearSetPoints();
    for (const double temperature : kSetPoints) {
        CFurnaceSurveyAnalysisSetPoint point;
        point.SetSetPointTemperature(CDegreesC(temperature, kUnitCelsius));
        point.SetLowerTolerance(CDegreesC(-kTolerance, kUnitCelsius));
        point.SetUpperTolerance(CDegreesC(kTolerance, kUnitCelsius));
        survey->AddSetPoint(point);
    }
    Equip(*run, MakeBatchOven((kSamples - 1) * kIntervalMs), recipe, start, kFurnaceSetUp);
    // The furnace's set-up for its next runs: its set points, no windows yet.
    if (WriteProcess(*run, processPath) != 0)
        return 1;
    // Surveyed: the set points' windows found in the readings.
    run->SetFurnaceSurveyRun(true, false);
    run->CalculateSetPointTimes(true, false);
    return Write(*run, path);
}

// Six probes of a lead-free reflow profile at t seconds, each a little
// later and cooler than the one before.
double ReflowReading(int probe, double t)
{
    const double at = t - 4.0 * probe;
    const double peak = 246.0 - 1.5 * probe;
    if (at <= 0.0)
        return 25.0;
    if (at <= 90.0)
        return 25.0 + (150.0 - 25.0) * at / 90.0;            // preheat
    if (at <= 180.0)
        return 150.0 + (185.0 - 150.0) * (at - 90.0) / 90.0; // soak
    if (at <= 230.0) {
        const double u = (at - 180.0) / 50.0;                 // up to the peak
        return 185.0 + (peak - 185.0) * std::sin(u * 1.5707963267948966);
    }
    return std::max(40.0, peak - 2.5 * (at - 230.0));         // cooling
}

int WriteReflowRun(const char* path, const COleDateTime& start)
{
    constexpr int kSamples = 721;   // 0 s to 360 s
    constexpr long long kIntervalMs = 500;
    std::unique_ptr<CVekfile> run = MakeSampleRun(
        6, kSamples, [](int p, int i) { return ReflowReading(p, i * 0.5); }, false, kIntervalMs);
    auto* recipe = new CReflowRecipe;
    recipe->CreateDefaultAnalyses();
    return WriteRun(*run, MakeSampleOven((kSamples - 1) * kIntervalMs, 6), recipe, start, kReflowSetUp, path);
}

// The reflow profile recorded by two loggers: the first logger's six
// probes, and the second's four, later and cooler again, as one run of two
// loggers whose probes are numbered across them.
int WriteTwoLoggerRun(const char* path, const COleDateTime& start)
{
    constexpr int kSamples = 721;   // 0 s to 360 s
    constexpr long long kIntervalMs = 500;
    constexpr int kFirst = 6;
    constexpr int kSecond = 4;
    std::unique_ptr<CVekfile> run = MakeSampleRun(
        kFirst, kSamples, [](int p, int i) { return ReflowReading(p, i * 0.5); }, false, kIntervalMs);
    auto* recipe = new CReflowRecipe;
    recipe->CreateDefaultAnalyses();
    Equip(*run, MakeSampleOven((kSamples - 1) * kIntervalMs, 6), recipe, start, kTwoLoggerSetUp);
    run->SetLoggerName("Sample logger 1");
    run->m_bMultiLogger = 1;
    run->m_nOrdinaryChannels = kFirst;
    std::unique_ptr<CVekfile> second = MakeSampleRun(
        kSecond, kSamples, [](int p, int i) { return ReflowReading(p + kFirst, i * 0.5); }, false, kIntervalMs);
    second->SetStartDateTime(start);
    second->SetLoggerName("Sample logger 2");
    second->m_bMultiLogger = 1;
    second->m_nOrdinaryChannels = kSecond;
    if (run->AddOverlay(second.get()) < 0)
        return 1;
    second.release();
    run->MergeMultiLoggerSet(1);
    return Write(*run, path);
}

// A pallet probe through a wave-solder machine at t seconds: the preheat
// to about 115 °C over a minute, one solder wave that the probe meets at
// `wave` seconds for about three seconds, and the cooling after it.
double WaveReading(int probe, double t, double wave)
{
    const double preheatEnd = 60.0;
    const double top = 115.0 - 2.0 * probe;
    double value = t <= preheatEnd ? 25.0 + (top - 25.0) * t / preheatEnd : top;
    const double contact = 1.5;
    const double peak = 255.0 - probe;
    if (std::fabs(t - wave) < contact)
        value += (peak - top) * (1.0 - std::fabs(t - wave) / contact);
    else if (t > wave)
        value = std::max(40.0, top - 1.5 * (t - wave - contact));
    return value;
}

// Eight probes of a pallet on a wave machine: three fixture probes, three
// board probes and the two speed probes, which meet the wave one and two
// seconds after the others (40 mm apart: 40 mm a second).
int WriteWaveSolderRun(const char* path, const COleDateTime& start)
{
    constexpr int kProbes = 8;
    constexpr int kSamples = 1201;   // 0 s to 120 s
    constexpr long long kIntervalMs = 100;
    static constexpr double kWaves[kProbes] = {70.0, 70.0, 70.0, 70.0, 70.0, 70.0, 71.0, 72.0};
    std::unique_ptr<CVekfile> run = MakeSampleRun(
        kProbes, kSamples, [](int p, int i) { return WaveReading(p, i * 0.1, kWaves[p]); }, false, kIntervalMs);
    auto* oven = MakeSampleOven((kSamples - 1) * kIntervalMs, 6);
    oven->SetOvenTypeCode(3);
    auto* recipe = new CReflowRecipe;
    recipe->SetRecipeType(7);
    recipe->CreateDefaultAnalyses();
    Equip(*run, oven, recipe, start, kWaveSetUp);
    run->GetProcessFile()->GetProduct()->SetProbeCount(kProbes, 1);
    run->m_nSpeedProbeDistance = 40;
    run->MakeWaveSolderRun();
    return Write(*run, path);
}

// Six probes of a kiln firing at t hours: 145 °C an hour to 600 °C, 200 °C
// an hour to 1000 °C, half an hour's soak, then the kiln cools; the probes
// lag and lead the kiln a little.
double KilnReading(int probe, double hours)
{
    const double offset = (probe % 2 == 0 ? -1.0 : 1.0) * 2.0 * (probe / 2);
    const double lag = 0.05 * probe;
    const double at = hours - lag;
    double kiln = 20.0;
    if (at <= 0.0)
        kiln = 20.0;
    else if (at <= 4.0)
        kiln = 20.0 + 145.0 * at;
    else if (at <= 6.0)
        kiln = 600.0 + 200.0 * (at - 4.0);
    else if (at <= 6.5)
        kiln = 1000.0;
    else
        kiln = 20.0 + 980.0 * std::exp(-(at - 6.5) / 2.2);
    return kiln + (at > 0.0 ? offset : 0.0);
}

int WriteKilnRun(const char* path, const COleDateTime& start)
{
    constexpr int kSamples = 721;   // 12 hours
    constexpr long long kIntervalMs = 60000;
    std::unique_ptr<CVekfile> run = MakeSampleRun(
        6, kSamples, [](int p, int i) { return KilnReading(p, i / 60.0); }, false, kIntervalMs);
    auto* recipe = new CKilnRecipe;
    recipe->CreateDefaultAnalyses();
    return WriteRun(*run, MakeBatchOven((kSamples - 1) * kIntervalMs), recipe, start, kKilnSetUp, path);
}

// Six probes of a solar cell firing at t seconds: drying at about 250 °C,
// then a short spike to the firing peak and a fast cooling.
double SolarReading(int probe, double t)
{
    const double at = t - 0.8 * probe;
    const double peak = 765.0 - 4.0 * probe;
    if (at <= 5.0)
        return 25.0;
    if (at <= 20.0)
        return 25.0 + (250.0 - 25.0) * (at - 5.0) / 15.0;   // into the dryer
    if (at <= 45.0)
        return 250.0 + 10.0 * std::sin((at - 20.0) * 0.25);  // drying
    if (at <= 55.0)
        return 250.0 + (550.0 - 250.0) * (at - 45.0) / 10.0; // preheat
    if (at <= 60.0)
        return 550.0 + (peak - 550.0) * (at - 55.0) / 5.0;   // to the peak
    return 25.0 + (peak - 25.0) * std::exp(-(at - 60.0) / 6.0);
}

int WriteSolarRun(const char* path, const COleDateTime& start)
{
    constexpr int kSamples = 901;   // 0 s to 90 s
    constexpr long long kIntervalMs = 100;
    std::unique_ptr<CVekfile> run = MakeSampleRun(
        6, kSamples, [](int p, int i) { return SolarReading(p, i * 0.1); }, false, kIntervalMs);
    auto* recipe = new CSolarRecipe;
    recipe->CreateDefaultAnalyses();
    return WriteRun(*run, MakeSampleOven((kSamples - 1) * kIntervalMs, 6), recipe, start, kSolarSetUp, path);
}

int WriteFurnaceClasses(const char* path)
{
    CFurnaceClassSpecification classes;
    classes.m_strName = "Sample furnace classes";
    for (const double band : {3.0, 5.0, 8.0, 10.0, 14.0, 28.0})
        classes.AddClass(-band, band);
    if (SaveFurnaceClassSpecification(&classes, path) == 0) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    return 0;
}

// The survey's nine probes calibrated at five reference temperatures, each
// reading a little off in a way of its own.
int WriteSurveyCorrection(const char* path)
{
    CMeasurementCorrection correction;
    correction.m_nLoggerCorrection = 0;
    for (unsigned probe = 1; probe <= static_cast<unsigned>(sample_survey::kProbes); ++probe) {
        CMeasurementCorrectionProbes group;
        group.AddProbe(probe);
        group.m_strGroupText = "Type N thermocouple";
        group.m_strProbeType = "N";
        for (const double reference : {200.0, 400.0, 600.0, 800.0, 1000.0}) {
            const double off = 0.1 * static_cast<double>(static_cast<int>(probe % 5) - 2) + 0.0005 * reference;
            group.AddSetPoint(CMeasurementCorrectionSetPoint(reference, reference + off, reference + off + 0.1));
        }
        correction.AddCorrectionProbes(&group);
    }
    correction.CalculateCoefficients();
    if (SaveMeasurementCorrection(&correction, path) == 0) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    return 0;
}

// What --help prints, and the usage line of a call without an output.
void PrintUsage(std::FILE* to, const char* program)
{
    std::fprintf(to,
                 "usage: %s OUTPUT.vek [PROBES [SECONDS [data]]] [--start=YYYY-MM-DDTHH:MM] [--shift=DEGREES]\n"
                 "       [--first=DEGREES] [--maximum-above=DEGREES]\n"
                 "       %s OUTPUT.vek --industry=food|furnace|reflow|kiln|solar|two-loggers|wave\n"
                 "       %s OUTPUT.vek [--industry=furnace] --process=SAMPLE.pro\n"
                 "       %s OUTPUT.fcs --furnace-classes\n"
                 "       %s OUTPUT.tcf --correction\n"
                 "Writes a sample run, furnace class file or thermocouple correction file.\n"
                 "  PROBES, SECONDS  the oven run's probes (6) and its readings, one a second (1200)\n"
                 "  data             the oven run carries an F0 and a temperature difference results set\n"
                 "  --start=...      the run's start (2026-01-12T09:30)\n"
                 "  --shift=DEGREES  every reading raised by the degrees given\n"
                 "  --first=DEGREES  the oven run's first reading of #1\n"
                 "  --maximum-above=DEGREES  the oven run's recipe fails a probe whose maximum is above\n"
                 "  --industry=...   another industry's sample run, with the recipe of that industry\n"
                 "  --process=FILE   also the process file of the oven run's (or the furnace survey's) product,\n"
                 "                   oven and recipe\n"
                 "  --furnace-classes  six furnace classes (+-3, 5, 8, 10, 14 and 28 degC)\n"
                 "  --correction     the furnace survey's nine probes calibrated at 200 to 1000 degC\n"
                 "  --help           this text\n",
                 program, program, program, program, program);
}

} // namespace

int main(int argc, char** argv)
{
    // The options out of the way of the positional arguments.
    COleDateTime start(2026, 1, 12, 9, 30, 0);
    double shift = 0;
    double first = std::nan("");
    double maximumAbove = std::nan("");
    std::string industry;
    bool classes = false;
    bool correction = false;
    const char* processPath = nullptr;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0;
        if (std::sscanf(argv[i], "--start=%d-%d-%dT%d:%d", &year, &month, &day, &hour, &minute) == 5) {
            start = COleDateTime(year, month, day, hour, minute, 0);
            if (start.GetStatus() != COleDateTime::valid) {
                std::fprintf(stderr, "not a start: %s\n", argv[i]);
                return 2;
            }
        } else if (std::strncmp(argv[i], "--shift=", 8) == 0) {
            shift = std::atof(argv[i] + 8);
        } else if (std::strncmp(argv[i], "--first=", 8) == 0) {
            first = std::atof(argv[i] + 8);
        } else if (std::strncmp(argv[i], "--maximum-above=", 16) == 0) {
            maximumAbove = std::atof(argv[i] + 16);
        } else if (std::strncmp(argv[i], "--industry=", 11) == 0) {
            industry = argv[i] + 11;
        } else if (std::strcmp(argv[i], "--furnace-classes") == 0) {
            classes = true;
        } else if (std::strcmp(argv[i], "--correction") == 0) {
            correction = true;
        } else if (std::strncmp(argv[i], "--process=", 10) == 0) {
            processPath = argv[i] + 10;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            PrintUsage(stdout, argv[0]);
            return 0;
        } else if (std::strncmp(argv[i], "--", 2) == 0) {
            std::fprintf(stderr, "unknown option %s (--help lists them)\n", argv[i]);
            return 2;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (argc < 2) {
        PrintUsage(stderr, argv[0]);
        return 2;
    }
    RegisterStoredClasses();
    if (classes)
        return WriteFurnaceClasses(argv[1]);
    if (correction)
        return WriteSurveyCorrection(argv[1]);
    if (industry == "food")
        return WriteRetortRun(argv[1], start);
    if (industry == "furnace")
        return WriteFurnaceSurveyRun(argv[1], start, processPath);
    if (industry == "reflow")
        return WriteReflowRun(argv[1], start);
    if (industry == "kiln")
        return WriteKilnRun(argv[1], start);
    if (industry == "solar")
        return WriteSolarRun(argv[1], start);
    if (industry == "two-loggers")
        return WriteTwoLoggerRun(argv[1], start);
    if (industry == "wave")
        return WriteWaveSolderRun(argv[1], start);
    if (!industry.empty()) {
        std::fprintf(stderr, "no sample for the industry %s\n", industry.c_str());
        return 2;
    }
    const int probes = argc > 2 ? std::atoi(argv[2]) : 6;
    const int samples = argc > 3 ? std::atoi(argv[3]) : 1200;
    if (probes < 1 || samples < 2) {
        std::fprintf(stderr, "need at least one probe and two readings\n");
        return 2;
    }
    // The run's analyses share the display options these own: they outlive
    // the run.
    CF0Analysis f0Analysis;
    CTemperatureDifferenceAnalysis differenceAnalysis;
    std::unique_ptr<CVekfile> run = MakeSampleRun(
        probes, samples,
        [samples, shift, first](int p, int i) {
            return p == 0 && i == 0 && !std::isnan(first) ? first : SampleOvenReading(p, i, samples) + shift;
        },
        true);
    // "Maximum above" the degrees for every probe, switched on.
    if (!std::isnan(maximumAbove) && run->GetRecipe() != nullptr) {
        CRecipe* recipe = run->GetRecipe();
        auto* maxMin = dynamic_cast<CMaximumMinimumAnalysisParameters*>(
            recipe->FindAnalysisParameters(CMaximumMinimumAnalysisParameters::kTypeCode, 0));
        if (maxMin == nullptr) {
            maxMin = new CMaximumMinimumAnalysisParameters;
            recipe->AddAnalysisParameters(maxMin);
        }
        maxMin->AddDefaultAlarmParameters(CMaximumMinimumAnalysisParameters::alarmMaximumAbove);
        CAlarmParameters* rule = maxMin->GetAlarmParameters(maxMin->GetAlarmParametersCount() - 1);
        rule->SetDoubleValue(maximumAbove);
        rule->SetActive(1);
    }
    run->SetStartDateTime(start);
    run->SetLoggerName("Sample logger");
    NameSetUp(*run->GetProcessFile(), kOvenSetUp);
    if (argc > 4 && std::strcmp(argv[4], "data") == 0 && run->GetRecipe() != nullptr) {
        auto* f0 = new CF0AnalysisParameters;
        f0->SetDefaultLethalityParameters(1, 10);
        run->GetRecipe()->AddAnalysisParameters(f0);
        auto* difference = new CTemperatureDifferenceAnalysisParameters;
        difference->SetProbeA(0);
        difference->SetProbeB(probes > 1 ? 1 : 0);
        run->GetRecipe()->AddAnalysisParameters(difference);
        f0Analysis.SetDisplayOptions(new CF0AnalysisDisplayOptions);
        CResultsSet f0Set;
        f0Set.SetName("F0");
        f0Set.AddAnalysis(&f0Analysis);
        run->AddResultsSet(f0Set);
        differenceAnalysis.SetDisplayOptions(new CTemperatureDifferenceAnalysisDisplayOptions);
        differenceAnalysis.SetFlags(1);
        CResultsSet differenceSet;
        differenceSet.SetName("Temperature difference");
        differenceSet.AddAnalysis(&differenceAnalysis);
        run->AddResultsSet(differenceSet);
        run->ResetResultsSets(false, false, 99);
        run->CalculateRun(true, false, 99);
    }
    if (!WriteSampleRun(run.get(), argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    if (processPath != nullptr) {
        CProcessFile file;
        file.SetOven(MakeSampleOven((samples - 1) * 1000LL, 6), 0);
        file.SetRecipe(new COvenRecipe, 0);
        NameSetUp(file, kOvenSetUp);
        if (!SaveProcessFile(&file, processPath)) {
            std::fprintf(stderr, "cannot write %s\n", processPath);
            return 1;
        }
    }
    return 0;
}

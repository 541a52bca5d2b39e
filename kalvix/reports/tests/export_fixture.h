// What the export and import tests share: the English texts, a formatter in
// a chosen locale and small runs built in place.
#pragma once

#include "kalvix/foundation/clipboard_text_export.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/reports/import/csv_import.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/afx/datetime.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace export_fixture {

inline void LoadEnglishTexts()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    std::ifstream file(std::string(KALVIX_SOURCE_DIR) + "/langpack/en/strings.tsv");
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    if (!CStringTable::Instance().LoadTsv(text.str(), &error))
        ADD_FAILURE() << "the English language pack does not load: " << error;
}

// A formatter with the given separators (UK otherwise), hh:mm:ss times.
inline std::unique_ptr<CUnitsFormatter> MakeFormatter(char list = ',', char decimal = '.')
{
    CLocaleSettings locale;
    locale.listSeparator = list;
    locale.decimalSeparator = decimal;
    if (decimal == ',')
        locale.thousandsSeparator = '.';
    auto formatter = std::make_unique<CUnitsFormatter>(locale);
    formatter->SetTimeUnit(3);
    formatter->SetTemperatureDecimals(1);
    return formatter;
}

// A probe numbered number with values every interval ms from time 0.
inline CProbeResult* MakeProbe(int number, const std::vector<double>& values, long long interval = 1000)
{
    auto* probe = new CProbeResult(number);
    probe->SetMeasurementType(0);
    probe->SetProbeType(2);
    probe->SetData(values.data(), static_cast<int>(values.size()), CMilliseconds(interval), 0);
    return probe;
}

// A run of probes 1..count, each with samples readings of 20 + probe + i/10.
inline std::unique_ptr<CVekfile> MakeRun(int count, int samples, long long interval = 1000,
                                         const char* path = "C:\\Runs\\Oven run.vek")
{
    auto run = std::make_unique<CVekfile>(0);
    run->SetFilename(path);
    run->SetStartDateTime(COleDateTime(2024, 1, 2, 3, 4, 5));
    run->SetLoggerName("Logger 7");
    for (int p = 1; p <= count; ++p) {
        std::vector<double> values;
        for (int i = 0; i < samples; ++i)
            values.push_back(20.0 + p + i / 10.0);
        CProbeResult* probe = MakeProbe(p, values, interval);
        probe->SetLabel(CString(("P" + std::to_string(p)).c_str()));
        run->AddProbeResult(probe);
    }
    return run;
}

// The text the fake clipboard received last.
class CFakeClipboard : public IClipboardService
{
public:
    CFakeClipboard() { SetClipboardService(this); }
    ~CFakeClipboard() override { SetClipboardService(nullptr); }
    bool SetText(const std::string& formatName, const std::string& text) override
    {
        format = formatName;
        this->text = text;
        ++calls;
        return true;
    }
    std::string format;
    std::string text;
    int calls = 0;
};

// The program's set-up for imported runs while it lives, as the document
// gives it: an oven recipe that starts the oven 45 s in, on a temperature.
struct SScopedImportSetUp
{
    SScopedImportSetUp()
    {
        CCSVImport::SetProcessFileAssigner([](CVekfile& run, const CString&) {
            auto* file = new CProcessFile;
            auto* recipe = new COvenRecipe;
            COvenStart start;
            start.SetStartMode(COvenStart::modeTemperature);
            start.SetStartType(COvenStart::typeTemperature);
            start.SetTime(CMilliseconds(45000));
            recipe->SetOvenStart(start);
            file->SetRecipe(recipe, 0);
            run.SetProcessFile(file);
        });
    }
    ~SScopedImportSetUp() { CCSVImport::SetProcessFileAssigner(nullptr); }
    SScopedImportSetUp(const SScopedImportSetUp&) = delete;
    SScopedImportSetUp& operator=(const SScopedImportSetUp&) = delete;
};

// What a command prints, and its exit status.
inline std::string Output(const std::string& command, int& status)
{
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return text;
    }
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
        text += buffer.data();
    status = pclose(pipe);
    return text;
}

}  // namespace export_fixture

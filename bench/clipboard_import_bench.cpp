// A table pasted from a spreadsheet, 40 columns x 100,000 rows of
// temperatures with one decimal, parsed into cells and built into a run:
// under 3 s for the two together.
//
//   clipboard_import_bench [--columns N] [--rows N] [--repeat N]
// Prints one bench= line and exits 1 when the limit is missed.
#include "bench/bench_timing.h"
#include "kalvix/dialogs/import/clipboard_measurements.h"
#include "kalvix/dialogs/import/paste_run_builder.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/vekfile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

double Milliseconds(std::chrono::steady_clock::time_point since)
{
    // The clock is steady, so a change of the system time during a round cannot distort the
    // result. The value keeps its fraction of a millisecond.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv)
{
    int columns = 40, rows = 100000, repeat = 3;
    // Options are read as name and value pairs. A name without a value at the end is ignored, and
    // an unknown name is skipped together with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--columns"))
            columns = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--rows"))
            rows = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--repeat"))
            repeat = std::atoi(argv[i + 1]);
    }
    std::string text;
    // Seven bytes a cell is enough at the default size: the largest value, at r % 3000 = 2999 and
    // c = 39, is 20.0 + 299.9 + 11.7 = 331.6, five characters, plus a tab or the two-character
    // line end. The cast comes first so that the product is formed in size_t, not int.
    text.reserve(static_cast<std::size_t>(columns) * rows * 7);
    char cell[32];
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const double value = 20.0 + (r % 3000) * 0.1 + c * 0.3;
            std::snprintf(cell, sizeof cell, "%.1f%s", value, c + 1 < columns ? "\t" : "\r\n");
            text += cell;
        }

    CUnitsFormatter formatter;
    SPasteImport import;
    import.interval = CMilliseconds(1000);
    std::vector<double> parse, build;
    for (int round = 0; round < repeat; ++round) {
        CImportClipBoardMeasurements table;
        CFixedClipboardText source(text);
        table.SetTextSource(&source);
        table.SetUnitsFormatter(&formatter);
        int reason = 0;
        auto start = std::chrono::steady_clock::now();
        // The '.' matches the decimal point written by "%.1f" above. A table of the wrong size
        // fails the bench too, so a fast but incomplete parse cannot pass.
        if (!table.ParseClipboard('.', reason) || table.GetRowCount() != rows || table.GetColumnCount() != columns) {
            std::printf("bench=clipboard_import result=fail reason=%d\n", reason);
            return 1;
        }
        parse.push_back(Milliseconds(start));
        start = std::chrono::steady_clock::now();
        // The run is released at the end of the round, after the build time is stored, so freeing
        // it is not counted.
        std::unique_ptr<CVekfile> run(BuildRunFromPaste(table, import));
        build.push_back(Milliseconds(start));
        if (!run || run->GetProbeCount(true) != columns) {
            std::printf("bench=clipboard_import result=fail reason=build\n");
            return 1;
        }
    }
    std::sort(parse.begin(), parse.end());
    std::sort(build.begin(), build.end());
    // With the default three rounds this is index 1, the middle time.
    const double parseMs = parse[parse.size() / 2];
    const double buildMs = build[build.size() / 2];
    const double limit = bench::PassLimit(3000.0);
    const bool pass = parseMs + buildMs < limit;
    std::printf("bench=clipboard_import columns=%d rows=%d parse_ms=%.1f build_ms=%.1f ms=%.1f limit_ms=%.0f result=%s\n",
                columns, rows, parseMs, buildMs, parseMs + buildMs, limit, pass ? "pass" : "fail");
    return pass ? 0 : 1;
}

// Import of a generated IDF 3.0 board (300 x 200 mm, 400 components, 60
// drilled holes) and its node build at 4 mm (76 x 51 = 3876 nodes), with the
// components of both sides.
//
//   bench=board_build nodes=<n> ms=<best of 5> limit=1000 peak_mb=<mb> mb_limit=64 result=<pass|fail>
//
// Options: --dir <folder> for the generated files (default: the temporary
// folder).
#include "bench/bench_timing.h"
#include "kalvix/foundation/memory_policy.h"
#include "kalvix/prediction/idf/idf_file.h"
#include "kalvix/prediction/nodes/node_holder.h"
#include "bench/bench_board.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

constexpr double kLimitMs = 1000.0;
constexpr double kLimitMb = 64.0;

}  // namespace

int main(int argc, char** argv)
{
    // The program keeps freed memory as the real one does.
    KeepFreedMemory();
    const std::string stem = BenchBoardStem(argc, argv, "board_build_bench");
    const std::string board = stem + ".emn";
    const std::string library = stem + ".emp";
    WriteBenchBoard(board, library);

    double best = 1e300;
    int nodes = 0;
    bool built = true;
    for (int run = 0; run < 5; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        CIDFFile file;
        if (!file.Import(board.c_str(), library.c_str(), 0, 0, 0))
        {
            built = false;
            break;
        }
        CPcb pcb(*file.GetPcb());
        CNodeHolder grid(0);
        const double cell = 4;
        grid.SetCellSize(CMillimetersSize(cell, cell));
        grid.SetSubCellSize(CMillimetersSize(cell, cell));
        grid.SetGridSize(static_cast<int>(300 / cell) + 1, static_cast<int>(200 / cell) + 1);
        grid.ChooseDisplayBlockSize(300, 200);
        grid.CreateNodes();
        built = built && grid.Build(&pcb, 1, 1, 1) != 0;
        const auto stop = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(stop - start).count());
        int rows = 0;
        int columns = 0;
        grid.GetGridSize(rows, columns);
        nodes = rows * columns;
    }
    std::filesystem::remove(board);
    std::filesystem::remove(library);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peakMb = usage.ru_maxrss / 1024.0;
    const double limitMs = bench::PassLimit(kLimitMs);
    const bool pass = built && nodes == 3876 && best <= limitMs && peakMb <= kLimitMb;
    std::printf("bench=board_build nodes=%d ms=%.1f limit=%.0f peak_mb=%.1f mb_limit=%.0f result=%s\n", nodes, best,
                limitMs, peakMb, kLimitMb, pass ? "pass" : "fail");
    return pass ? 0 : 1;
}

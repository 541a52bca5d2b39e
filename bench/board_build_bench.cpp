// Import of a generated IDF 3.0 board (300 x 200 mm, 400 components, 60
// drilled holes) and its node build at 4 mm (76 x 51 = 3876 nodes), with the
// components of both sides.
//
//   bench=board_build nodes=<n> ms=<best of 5> limit=1000 peak_mb=<mb> mb_limit=64 result=<pass|fail>
//
// Options: --dir <folder> for the generated files (default: the temporary
// folder).
#include "kalvix/foundation/memory_policy.h"
#include "kalvix/prediction/idf/idf_file.h"
#include "kalvix/prediction/nodes/node_holder.h"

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

void WriteBoard(const std::string& board, const std::string& library)
{
    std::ofstream out(board, std::ios::binary);
    out << ".HEADER\r\nBOARD_FILE 3.0 \"Bench CAD\" 2026/12/01.10:00:00 1\r\nbench MM\r\n.END_HEADER\r\n";
    out << ".BOARD_OUTLINE MCAD\r\n1.6\r\n0 0 0 0\r\n0 300 0 0\r\n0 300 200 0\r\n0 0 200 0\r\n0 0 0 0\r\n"
           ".END_BOARD_OUTLINE\r\n";
    out << ".DRILLED_HOLES\r\n";
    for (int i = 0; i < 60; ++i)
        out << "3.2 " << 10 + (i % 10) * 28 << " " << 5 + (i / 10) * 38 << " PTH BOARD MTG MCAD\r\n";
    out << ".END_DRILLED_HOLES\r\n.PLACEMENT\r\n";
    const char* packages[] = {"SOIC8", "SOT23", "CAP0805", "QFP64"};
    for (int i = 0; i < 400; ++i)
    {
        const double x = 8 + (i % 25) * 11.5;
        const double y = 12 + (i / 25) * 11.5;
        out << packages[i % 4] << " P" << i % 4 << " U" << i << "\r\n";
        out << x << " " << y << " 0 " << (i % 3) * 90 << " " << (i % 5 == 0 ? "BOTTOM" : "TOP") << " PLACED\r\n";
    }
    out << ".END_PLACEMENT\r\n";

    std::ofstream lib(library, std::ios::binary);
    lib << ".HEADER\r\nLIBRARY_FILE 3.0 \"Bench CAD\" 2026/12/01.10:00:00 1\r\n.END_HEADER\r\n";
    const double sizes[][3] = {{5, 4, 1.75}, {3, 1.4, 1.1}, {2, 1.3, 1.25}, {10, 10, 1.6}};
    for (int k = 0; k < 4; ++k)
    {
        const double x = sizes[k][0] / 2;
        const double y = sizes[k][1] / 2;
        lib << ".ELECTRICAL\r\n" << packages[k] << " P" << k << " MM " << sizes[k][2] << "\r\n";
        lib << "0 " << -x << " " << -y << " 0\r\n0 " << x << " " << -y << " 0\r\n0 " << x << " " << y << " 0\r\n0 "
            << -x << " " << y << " 0\r\n0 " << -x << " " << -y << " 0\r\n.END_ELECTRICAL\r\n";
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // The program keeps freed memory as the real one does.
    KeepFreedMemory();
    std::string dir = std::filesystem::temp_directory_path().string();
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--dir") == 0)
            dir = argv[i + 1];
    const std::string stem = dir + "/board_build_bench_" + std::to_string(::getpid());
    const std::string board = stem + ".emn";
    const std::string library = stem + ".emp";
    WriteBoard(board, library);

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
    const bool pass = built && nodes == 3876 && best <= kLimitMs && peakMb <= kLimitMb;
    std::printf("bench=board_build nodes=%d ms=%.1f limit=%.0f peak_mb=%.1f mb_limit=%.0f result=%s\n", nodes, best,
                kLimitMs, peakMb, kLimitMb, pass ? "pass" : "fail");
    return pass ? 0 : 1;
}

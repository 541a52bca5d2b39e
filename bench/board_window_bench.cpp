// The noded board window over the generated benchmark board (300 x 200 mm,
// 400 components with labels, 3876 nodes at 4 mm shown one cell per node):
// building the scene from the product, and one step of a board map
// (recolouring the cells and drawing at 800 x 600), off screen.
//
//   bench=board_window_build cells=3876 ... limit_ms=1500.0 result=<pass|fail>
//   bench=board_window_step cells=3876 ... limit_ms=100.0 result=<pass|fail>
//
// Options: --dir <folder> for the generated files (default: the temporary
// folder).
#include "bench/bench_board.h"
#include "bench/bench_timing.h"
#include "kalvix/foundation/member_ptr.h"
#include "kalvix/prediction/nodes/node_holder.h"
#include "kalvix/prediction/product/idf_board_import.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"

#include <QApplication>

#include <cstdio>
#include <filesystem>

namespace {

constexpr double kBuildLimitMs = 1500.0;
constexpr double kStepLimitMs = 100.0;

// Node values that change with every step, as a predicted board map does.
struct SBenchNodeValues
{
    int Value(int, va_list args)
    {
        const int x = va_arg(args, int);
        const int y = va_arg(args, int);
        *va_arg(args, double*) = (x * 7 + y * 3 + step * 11) % 256;
        return 1;
    }
    int step = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string stem = BenchBoardStem(argc, argv, "board_window_bench");
    const std::string board = stem + ".emn";
    WriteBenchBoard(board, stem + ".emp");
    CNodedPcb product;
    const int imported = ImportIdfIntoNodedPcb(&product, board.c_str(), 4.0, 0, 0, 0.0, 0);
    std::filesystem::remove(board);
    std::filesystem::remove(stem + ".emp");
    if (!imported || product.GetNodeHolder() == nullptr) {
        std::printf("bench=board_window_build result=fail (board not imported)\n");
        return 1;
    }
    product.GetNodeHolder()->SetDisplayBlockSize(1);

    CGNodedPcbWindow window;
    window.resize(800, 600);
    window.SetShowComponentLabels(1);
    window.SetShowProbes(1);
    window.SetShowHoles(1);
    bool pass = true;
    const bench::Timing build = bench::Measure(5, [&] { window.SetProduct(&product, 1, 0); });
    int columns = 0, rows = 0;
    window.GetCellGrid(columns, rows);
    const std::string keys = "cells=" + std::to_string(columns * rows);
    pass &= bench::Report("board_window_build", keys, build, kBuildLimitMs);

    SBenchNodeValues values;
    window.SetColourCellsByValue(1);
    window.SetNodeValueProvider(new CMemberPtr<SBenchNodeValues>(&values, &SBenchNodeValues::Value));
    const bench::Timing step = bench::Measure(20, [&] {
        ++values.step;
        window.SetAnimationStep(values.step);
        const QImage picture = window.RenderToImage(800, 600);
        if (picture.isNull())
            pass = false;
    });
    pass &= bench::Report("board_window_step", keys, step, kStepLimitMs);
    return pass ? 0 : 1;
}

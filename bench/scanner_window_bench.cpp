// The scanner-data window over a 4000 x 4000 scan: building its picture
// from the matrix, and repainting it at the last zoom step (16 x 16 screen
// pixels a cell) at 800 x 600, off screen; the process's peak memory.
//
//   bench=scanner_window_build cells=16000000 ... limit_ms=1000.0 result=<pass|fail>
//   bench=scanner_window_repaint zoom_step=4 ... limit_ms=30.0 result=<pass|fail>
//   bench=scanner_window_memory peak_mb=<m> limit_mb=300 result=<pass|fail>
#include "bench/bench_timing.h"
#include "kalvix/graph/ui/views/scanner_data_dlg.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>

#include <sys/resource.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kScannerBenchSide = 4000;
constexpr double kScannerBuildLimitMs = 1000.0;
constexpr double kScannerRepaintLimitMs = 30.0;
constexpr double kScannerMemoryLimitMb = 300.0;

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A scan of tenths of a degree that varies across and down, as a
    // heated board does.
    // The document keeps the grid alone: the rows read are gone once it
    // holds them.
    const CScannerDataGrid grid = [] {
        CScannerDataGrid::Matrix scan(static_cast<size_t>(kScannerBenchSide));
        for (int y = 0; y < kScannerBenchSide; ++y) {
            auto& row = scan[static_cast<size_t>(y)];
            row.resize(static_cast<size_t>(kScannerBenchSide));
            for (int x = 0; x < kScannerBenchSide; ++x)
                row[static_cast<size_t>(x)] = 200 + (x * 3 + y * 2) % 2400;
        }
        return CScannerDataGrid(scan);
    }();
    CScannerDataWnd window;
    window.resize(800, 600);
    window.SetRange(20, 260);
    window.SetData(&grid);
    const std::string cells = "cells=" + std::to_string(kScannerBenchSide * kScannerBenchSide);
    bool pass = bench::Report("scanner_window_build", cells, bench::Measure(5, [&] { window.BuildBitmap(); }),
                              kScannerBuildLimitMs);

    for (int i = 0; i < CScannerDataWnd::kMaxZoomStep; ++i)
        window.ZoomIn();
    QImage target(800, 600, QImage::Format_RGB32);
    int position = 0;
    pass &= bench::Report("scanner_window_repaint", "zoom_step=4 " + cells, bench::Measure(20, [&] {
                              position = (position + 7) % 101;
                              window.GetHorizontalBar()->setValue(position);
                              window.GetVerticalBar()->setValue(100 - position);
                              window.render(&target);
                          }),
                          kScannerRepaintLimitMs);

    // The repaint drew the picture, not only the background.
    if ((target.pixel(400, 300) & 0xFFFFFFu) == 0xFFFFFFu) {
        std::printf("bench=scanner_window_repaint result=fail (nothing drawn)\n");
        pass = false;
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peakMb = usage.ru_maxrss / 1024.0;
    const bool memory = peakMb <= kScannerMemoryLimitMb;
    std::printf("bench=scanner_window_memory peak_mb=%.1f limit_mb=%.0f result=%s\n", peakMb, kScannerMemoryLimitMb,
                memory ? "pass" : "fail");
    return pass && memory ? 0 : 1;
}

// The 3-D graph of a large run: handing 40 probes of 200,000 samples to the
// window (each line cut to the box, the range, the ticks and the fit) and
// one frame drawn by the painter renderer at a window's size.
#include "bench/bench_timing.h"
#include "kalvix/dialogs/ui/three_d_graph_window.h"

#include <QApplication>
#include <QImage>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    int probes = 40;
    int samples = 200000;
    // --save PATH keeps the frame drawn, to compare the look of two builds.
    const char* save = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--probes") == 0)
            probes = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--samples") == 0)
            samples = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--save") == 0)
            save = argv[i + 1];
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    char name[] = "three_d_graph_bench";
    char* qtArgv[] = {name, nullptr};
    QApplication application(qtArgc, qtArgv);
    std::setlocale(LC_NUMERIC, "C");

    std::vector<C3DGraphLine> lines(static_cast<size_t>(probes));
    for (int p = 0; p < probes; ++p) {
        C3DGraphLine& line = lines[static_cast<size_t>(p)];
        line.name = "#" + std::to_string(p + 1);
        line.colour = RGB(40 + 5 * p, 255 - 5 * p, 128);
        line.times.resize(static_cast<size_t>(samples));
        line.values.resize(static_cast<size_t>(samples));
        for (int i = 0; i < samples; ++i) {
            line.times[static_cast<size_t>(i)] = static_cast<float>(i) * 100.0f;
            line.values[static_cast<size_t>(i)] =
                static_cast<float>(25.0 + 200.0 * std::sin(i * 3.14159 / samples) + 3.0 * std::sin(i * 0.37 + p));
        }
    }
    const std::string keys = "probes=" + std::to_string(probes) + " samples=" + std::to_string(samples);
    C3DGraphWindow window;
    window.resize(1280, 800);
    const bench::Timing fit = bench::Measure(5, [&] { window.SetLines(lines); });
    bool pass = bench::Report("three_d_graph_fit", keys, fit, 200.0);
    const bench::Timing frame = bench::Measure(20, [&] {
        const QImage picture = window.RenderFrame(1280, 800);
        (void)picture;
    });
    pass = bench::Report("three_d_graph_frame", keys + " size=1280x800", frame, 50.0) && pass;
    if (save != nullptr)
        window.RenderFrame(1280, 800).save(QString::fromLocal8Bit(save));
    return pass ? 0 : 1;
}

// The edit-points dialog on a run of 40 probes x 2,500 readings (the most
// the grid shows): opening it, which fills the grid once, under 500 ms.
//
//   edit_points_bench [--probes N] [--samples N] [--repeat N]
// Prints one bench= line and exits 1 when the limit is missed.
#include "bench/bench_timing.h"
#include "kalvix/dialogs/ui/profile/edit_vekfile_points_dlg.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"

#include <QApplication>
#include <QFont>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    int probes = 40, samples = 2500, repeat = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--probes"))
            probes = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--samples"))
            samples = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--repeat"))
            repeat = std::max(1, std::atoi(argv[i + 1]));
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));

    CGlobalOptions options;
    CUnitsFormatter formatter;
    CFakeAppServices services;
    services.options = &options;
    services.unitsFormatter = &formatter;

    CVekfile run;
    std::vector<double> values(static_cast<size_t>(samples));
    for (int p = 0; p < probes; ++p) {
        for (int i = 0; i < samples; ++i)
            values[static_cast<size_t>(i)] = 25.0 + 210.0 * std::sin(3.14159 * i / samples) - 0.37 * p;
        // A few markers among the readings.
        for (int i = p; i < samples; i += 250)
            values[static_cast<size_t>(i)] = kUnsetGap;
        auto* probe = new CProbeResult(p + 1);
        probe->SetProbeType(2);
        probe->SetData(values.data(), samples, CMilliseconds(1000), 0);
        run.AddProbeResult(probe);
    }

    const bench::Timing open = bench::Measure(repeat, [&run] {
        CEditVekfilePointsDlg dialog(&run);
        dialog.EnsureInitialised();
    });
    const std::string keys = "probes=" + std::to_string(probes) + " rows=" + std::to_string(samples);
    return bench::Report("edit_points_fill", keys, open, 500.0) ? 0 : 1;
}

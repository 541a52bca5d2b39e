// Writes the sample run of the build's program folder: six probes through an
// oven of four heated zones, twenty minutes at one reading a second.
//
//   kalvix_sample_run OUTPUT.vek [PROBES [SECONDS]]
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/registry/stored_classes.h"
#include "platform/afx/datetime.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.vek [PROBES [SECONDS]]\n", argv[0]);
        return 2;
    }
    const int probes = argc > 2 ? std::atoi(argv[2]) : 6;
    const int samples = argc > 3 ? std::atoi(argv[3]) : 1200;
    if (probes < 1 || samples < 2) {
        std::fprintf(stderr, "need at least one probe and two readings\n");
        return 2;
    }
    RegisterStoredClasses();
    std::unique_ptr<CVekfile> run = MakeSampleRun(
        probes, samples, [samples](int p, int i) { return SampleOvenReading(p, i, samples); }, true);
    run->SetStartDateTime(COleDateTime(2026, 1, 12, 9, 30, 0));
    run->SetLoggerName("Sample logger");
    if (!WriteSampleRun(run.get(), argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

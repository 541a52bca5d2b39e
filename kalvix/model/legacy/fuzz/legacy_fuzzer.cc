// libFuzzer target: arbitrary bytes read as a version-4 run file. Every pass
// is walked in full and in summary mode and every run value derived; then
// the bytes are written to a file and converted through the converter into
// a run, both curve kinds and a process file, as the document store does.
// Built by scripts/fuzz.sh; ctest replays the seed corpus.
#include "kalvix/model/curves/ideal_curve.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/model_classes.h"
#include "kalvix/model/legacy/v4_vek_converter.h"
#include "kalvix/model/legacy/v4_vek_file.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// The results are thrown away, as the calls themselves are what is exercised. The counts come from
// the input, so each loop over them also has a fixed limit, such as 8 probes or 16 zones, which
// keeps a huge count from stalling a run.
void WalkValues(CV4VekFile& pass)
{
    CMillimeters length, width, x, y;
    pass.GetBoardSize(length, width);
    for (int p = 0; p < pass.GetProbeCount() && p < 8; ++p) {
        pass.GetProbePosition(x, y, p);
        pass.GetProbeTimeOffset(p);
        pass.GetProbeLabel(p);
        pass.IsProbeChannelUsed(p);
        for (unsigned i = 0; i < 4; ++i)
            pass.GetSample(p, i);
    }
    pass.GetLineSpeed();
    pass.GetCycleTime();
    pass.GetOvenStartMethod();
    CMilliseconds start, end, time;
    double lower = 0, upper = 0, value = 0;
    pass.GetZoom(start, end, lower, upper);
    double temperatures[5];
    CMilliseconds times[3];
    pass.GetCureSchedule(temperatures, times);
    for (int z = 0; z < pass.GetZoneCount() && z < 16; ++z) {
        pass.GetZoneStart(z);
        pass.GetZoneSetTemperature1(z);
        pass.GetZoneSetTemperature2(z);
        pass.GetZoneName(z);
    }
    // Memos are numbered from 1, unlike probes, zones and features, so the loop includes the count
    // itself.
    for (int n = 1; n <= pass.GetMemoCount() && n <= 8; ++n) {
        pass.GetMemoPosition(n, time, value);
        pass.GetMemoText(n);
    }
    for (int i = 0; i < pass.GetFeatureCount() && i < 8; ++i) {
        pass.GetFeatureTime(i);
        pass.GetFeatureId(i);
        pass.GetFeatureKind(i);
    }
    pass.GetNotes();
    pass.GetLoggerName();
    pass.GetIdealCurveFileName();
    pass.GetToleranceCurveFileName();
}

void ReadPasses(const uint8_t* data, size_t size, int summary)
{
    // CMemFile takes a writable buffer while the input is const, hence the copy. It must outlive
    // the file object, which works on this memory.
    std::vector<uint8_t> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    for (int i = 0; i < 3; ++i) {
        // Each pass is searched for from the start of the same file, so the position left by the
        // previous read is reset.
        file.SeekToBegin();
        CV4VekFile pass(summary);
        pass.SetPass(i);
        pass.SetPath("C:\\Runs\\B9917302.VEK");
        try {
            if (pass.ReadFile(file) == 0)
                break;
        } catch (CException* e) {
            // MFC exceptions are thrown as pointers and release themselves through Delete; without
            // it, refused inputs would leak over a long run.
            e->Delete();
            break;
        }
        pass.IsValid();
        WalkValues(pass);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs above 1 MiB (1,048,576 bytes) are skipped.
    if (size > (1u << 20))
        return 0;
    ReadPasses(data, size, 0);
    ReadPasses(data, size, 1);

    RegisterModelClasses();
    char path[] = "/tmp/kalvix_legacy_fuzz_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    // An empty input counts as written, so the converter also meets an empty file. A short write
    // skips the conversion, but the temporary file is still removed below.
    const bool written = size == 0 || write(fd, data, size) == static_cast<ssize_t>(size);
    close(fd);
    if (written) {
        CV4VekConverter converter;
        if (converter.Open(path, 0)) {
            CVekfile run(0);
            converter.Convert(&run);
            CToleranceCurve curve;
            converter.Convert(&curve);
            CIdealCurve ideal;
            converter.Convert(&ideal);
            CProcessFile process;
            converter.Convert(&process);
        }
    }
    std::remove(path);
    return 0;
}

// Shared pieces of the run file tests: probes with values, a run that fills
// every stored part we can build, and old-schema records written field by
// field.
#pragma once

#include "kalvix/model/probes/probe_result.h"
#include "kalvix/testing/model_a_fixture.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"

#include <functional>

namespace vekfile_test {

using model_a::Bytes;

inline CProbeResult* MakeProbe(int number, int measurementType = 0, int probeType = 2, int samples = 4,
                               long long interval = 1000, double first = 20.0)
{
    auto* probe = new CProbeResult(number);
    probe->SetMeasurementType(measurementType);
    probe->SetProbeType(probeType);
    std::vector<double> values;
    for (int i = 0; i < samples; ++i)
        values.push_back(first + 10.0 * i + number);
    probe->SetData(values.data(), samples, CMilliseconds(interval), 0);
    return probe;
}

inline CVekfile* MakeRunWithProbes(std::initializer_list<int> numbers)
{
    auto* run = new CVekfile(0);
    for (int n : numbers)
        run->AddProbeResult(MakeProbe(n));
    return run;
}

// Bytes of an archive written with the real operators; the schema of the
// leading class record is patched to the one asked for.
inline Bytes ArchiveOf(int schema, const std::function<void(CArchive&)>& body)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteClass(RUNTIME_CLASS(CVekfile));
        body(ar);
        ar.Close();
    }
    const auto size = static_cast<std::size_t>(file.GetLength());
    Bytes bytes(size);
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(size));
    bytes[2] = static_cast<std::uint8_t>(schema & 0xFF);
    bytes[3] = static_cast<std::uint8_t>(schema >> 8);
    return bytes;
}

// Writes the record as "Record"\"ClassData" of a new compound file.
inline void WriteRecordFile(const std::string& path, const Bytes& record)
{
    CStructuredStorage root(path.c_str(), CStructuredStorage::modeCreate);
    {
        CStructuredStorage child("Record", &root);
        model_a::WriteStream(child, "ClassData", record);
    }
    root.Close();
}

// Rows 1 to 22 of an old record with empty lists and no owned objects.
inline void WriteRowsUpTo22(CArchive& ar, int schema, int startTimes = 1)
{
    ar << 0 << 0 << 0 << 0;   // overlay flag, probes, memos, alarms
    ar << CString("op") << CString("notes") << COleDateTime() << COleDateTime() << CString("run.vek")
       << CDegreesC(31.0, kUnitCelsius) << CString("logger");
    ar << 7 << 8 << 9 << 0;   // reserved and the creation argument
    ar << startTimes;
    for (int i = 0; i < startTimes; ++i)
        ar << CMilliseconds(1000LL * i);
    if (schema >= 2)
        ar << 2;   // edit kind
    ar << 0 << 0;  // process file, reset parameters
    CZoom().Serialize(ar);
    CZoom().Serialize(ar);
    CZoom().Serialize(ar);
    ar << 0 << 0;  // saved zooms, zoom mode
    ar << 0 << 0 << 0;   // overlays, calculations, calibration details
}

}  // namespace vekfile_test

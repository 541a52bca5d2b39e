#pragma once
// The calibration certificate a logger keeps in its calibration area 17, as
// the simulated logger serves it: laid out field by field for the tests that
// read it.

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace certificate_records {

inline void PutLe(std::string& record, std::size_t at, const void* value)
{
    std::memcpy(&record[at], value, 4);
}

// A certificate of up to four boards of type-K probes at five set points
// (100 to 500), with result(p, k) as probe p's result at set point k.
inline std::string CertificateRecord(const std::vector<int>& boardProbes, int serial,
                                     const std::function<float(int probe, int point)>& result)
{
    std::string record(1660, '\0');
    record[0] = 17;
    const float end = 9999.0f;
    int probes = 0;
    for (int b = 0; b < 4; ++b) {
        const int count = b < static_cast<int>(boardProbes.size()) ? boardProbes[static_cast<std::size_t>(b)] : 0;
        probes += count;
        const std::size_t at = 660 + 88 * static_cast<std::size_t>(b);
        const int type = 2;
        PutLe(record, at, &type);
        PutLe(record, at + 4, &count);
        for (int k = 0; k < 10; ++k) {
            const float point = count > 0 && k < 5 ? 100.0f * static_cast<float>(k + 1) : end;
            PutLe(record, at + 8 + 4 * static_cast<std::size_t>(k), &point);
        }
    }
    for (int p = 0; p < 16; ++p)
        for (int k = 0; k < 10; ++k) {
            const float value = p < probes && k < 5 ? result(p, k) : end;
            PutLe(record, 1012 + 40 * static_cast<std::size_t>(p) + 4 * static_cast<std::size_t>(k), &value);
        }
    PutLe(record, 1656, &serial);
    return record;
}

// Probe p reads the set point less (p + 1) / 10 + drop.
inline std::string BoardsCertificateRecord(const std::vector<int>& boardProbes, int serial, float drop)
{
    return CertificateRecord(boardProbes, serial, [drop](int p, int k) {
        return 100.0f * static_cast<float>(k + 1) - 0.1f * static_cast<float>(p + 1) - drop;
    });
}

}  // namespace certificate_records

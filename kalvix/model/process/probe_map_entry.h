// Where one logger probe sits on the product, and the lists of entries kept
// in a "Probes" sub-storage.
#pragma once

#include "kalvix/foundation/millimeters.h"
#include "kalvix/logger/probe.h"

#include <vector>

class CProbeCalibration;
class CStructuredStorage;

class CProbeMapEntry : public CProbe
{
    DECLARE_SERIAL(CProbeMapEntry)
public:
    CProbeMapEntry() = default;
    CProbeMapEntry(const CProbeMapEntry& other);
    CProbeMapEntry& operator=(const CProbeMapEntry& other);
    ~CProbeMapEntry() override;

    bool IsEqual(const CProbeMapEntry& other) const;
    bool HasSamePosition(const CProbeMapEntry* other) const;
    bool HasSameProbeNumber(const CProbeMapEntry* other) const;

    CMillimeters GetX() const { return m_x; }
    CMillimeters GetY() const { return m_y; }
    CMillimeters GetZ() const { return m_z; }
    void SetX(const CMillimeters& x) { m_x = x; }
    void SetY(const CMillimeters& y) { m_y = y; }
    void SetZ(const CMillimeters& z) { m_z = z; }
    int GetProbeNumber() const { return m_nProbeNumber; }
    void SetProbeNumber(int number) { m_nProbeNumber = number; }
    CProbeCalibration* GetCalibration() const { return m_pCalibration; }
    // Takes ownership; null removes the calibration.
    void SetCalibration(CProbeCalibration* calibration);

    void Serialize(CArchive& ar) override;

    CMillimeters m_x;
    CMillimeters m_y;
    CMillimeters m_z;
    CProbeCalibration* m_pCalibration = nullptr;
    int m_nProbeNumber = 0;
};

// Writes entries 0..n-1 as "Probes"\"Probe%d"\"ClassData" of the storage.
bool StoreProbeMapEntries(int n, CStructuredStorage* storage, std::vector<CProbeMapEntry>& entries);
// Reads n entries into the array (which must hold n elements); each entry
// starts from the defaults and a probe number 0 becomes its index + 1.
void LoadProbeMapEntries(int n, CStructuredStorage* storage, std::vector<CProbeMapEntry>& entries);

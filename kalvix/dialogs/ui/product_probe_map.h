// A product and a run as the probe map editor sees them: the product's
// picture, size and probe-map entries, and the run's probes.
#pragma once

#include "kalvix/foundation/probe_map_source.h"

#include <memory>
#include <vector>

class CBitmap;
class CProduct;
class CProbeMapEntry;
class CVekfile;

class CProductProbeMapEntry : public IProbeMapEntry
{
public:
    explicit CProductProbeMapEntry(CProbeMapEntry* entry) : m_entry(entry) {}
    int GetProbeNumber() const override;
    CMillimeters GetXPosition() const override;
    CMillimeters GetYPosition() const override;
    void SetXPosition(const CMillimeters& x) override;
    void SetYPosition(const CMillimeters& y) override;
    int GetProbeType() const override;
    BOOL IsIntervalMaskBitSet(int bit) const override;

private:
    CProbeMapEntry* m_entry;
};

class CProductProbeMap : public IProbeMapProduct
{
public:
    // The product must outlive the map; its entries are taken as they are
    // now (make a new map after the probe map changed).
    explicit CProductProbeMap(CProduct* product);
    ~CProductProbeMap() override;

    int GetProbeMapEntryCount() const override { return static_cast<int>(m_entries.size()); }
    IProbeMapEntry* GetProbeMapEntry(int index) override;
    CMillimeters GetLength() const override;
    CMillimeters GetWidth() const override;
    const CBitmap* GetImage() const override { return m_picture.get(); }
    int GetPictureType() const override;
    void SetPictureType(int type) override;
    // 4 draws the quarter cross of a divided map.
    int GetMapDivision() const override { return m_division; }
    void SetMapDivision(int division) { m_division = division; }
    BOOL HasProbePicture(int probeNumber) const override;

private:
    CProduct* m_product;
    std::vector<CProductProbeMapEntry> m_entries;
    std::unique_ptr<CBitmap> m_picture;
    int m_division = 1;
};

class CRunProbeMap : public IProbeMapRun
{
public:
    explicit CRunProbeMap(const CVekfile* run);
    ~CRunProbeMap() override;
    const IProbeMapRunProbe* GetProbeResult(int index) const override;

private:
    class CRunProbe;
    const CVekfile* m_run;
    std::vector<std::unique_ptr<CRunProbe>> m_probes;
};

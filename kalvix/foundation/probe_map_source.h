// What the probe map editor needs of a product, its probe-map entries and a
// recorded run. The process and run models implement these interfaces (the
// foundation does not include the model): a product is a picture of a
// length x width in millimetres with numbered probes placed on it, positions
// measured from the picture's top-right corner, x to the left along the
// length and y downwards along the width.
#pragma once

#include "kalvix/foundation/millimeters.h"
#include "platform/afx/types.h"

class CBitmap;

class IProbeMapEntry
{
public:
    virtual ~IProbeMapEntry() = default;
    virtual int GetProbeNumber() const = 0;  // 0 when not assigned
    virtual CMillimeters GetXPosition() const = 0;
    virtual CMillimeters GetYPosition() const = 0;
    virtual void SetXPosition(const CMillimeters& x) = 0;
    virtual void SetYPosition(const CMillimeters& y) = 0;
    virtual int GetProbeType() const = 0;
    virtual BOOL IsIntervalMaskBitSet(int bit) const = 0;
};

class IProbeMapProduct
{
public:
    virtual ~IProbeMapProduct() = default;
    virtual int GetProbeMapEntryCount() const = 0;
    virtual IProbeMapEntry* GetProbeMapEntry(int index) = 0;  // null out of range
    virtual CMillimeters GetLength() const = 0;
    virtual CMillimeters GetWidth() const = 0;
    virtual const CBitmap* GetImage() const = 0;  // null when there is none
    virtual int GetPictureType() const = 0;        // quarter turns clockwise, 0..3
    virtual void SetPictureType(int type) = 0;
    virtual int GetMapDivision() const = 0;
    virtual BOOL HasProbePicture(int probeNumber) const = 0;
};

class IProbeMapRunProbe
{
public:
    virtual ~IProbeMapRunProbe() = default;
    virtual BOOL IsEnabled() const = 0;
    virtual int GetMeasurementType() const = 0;  // 0 temperature
    virtual int GetProbeType() const = 0;
    virtual int GetValidRunCount() const = 0;
    virtual BOOL IsDerived() const = 0;
};

class IProbeMapRun
{
public:
    virtual ~IProbeMapRun() = default;
    virtual const IProbeMapRunProbe* GetProbeResult(int index) const = 0;  // null when none
};

// An enabled temperature probe (not of type 7) with valid runs, not derived.
inline bool IsDisplayableProbe(const IProbeMapRunProbe* probe)
{
    return probe && probe->IsEnabled() && probe->GetMeasurementType() == 0 && probe->GetProbeType() != 7 &&
           probe->GetValidRunCount() > 0 && !probe->IsDerived();
}

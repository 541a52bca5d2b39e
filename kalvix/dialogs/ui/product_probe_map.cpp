/*
 * Adapts a product and a run to the interfaces of the probe map editor. The adapters hold plain
 * pointers to the model objects and own only their wrappers and the converted picture. Wrappers
 * are made once, in the constructors, while positions, sizes and probe states are read from the
 * model at each call. Changes of a position or of the picture type go straight to the model.
 */
#include "kalvix/dialogs/ui/product_probe_map.h"

#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/gdi_objects.h"

// ---------------------------------------------------------------------------
// CProductProbeMapEntry

int CProductProbeMapEntry::GetProbeNumber() const
{
    return m_entry->GetProbeNumber();
}

CMillimeters CProductProbeMapEntry::GetXPosition() const
{
    return m_entry->GetX();
}

CMillimeters CProductProbeMapEntry::GetYPosition() const
{
    return m_entry->GetY();
}

void CProductProbeMapEntry::SetXPosition(const CMillimeters& x)
{
    m_entry->SetX(x);
}

void CProductProbeMapEntry::SetYPosition(const CMillimeters& y)
{
    m_entry->SetY(y);
}

int CProductProbeMapEntry::GetProbeType() const
{
    return m_entry->GetProbeType();
}

BOOL CProductProbeMapEntry::IsIntervalMaskBitSet(int bit) const
{
    return m_entry->IsIntervalMaskBitSet(bit) ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------
// CProductProbeMap

CProductProbeMap::CProductProbeMap(CProduct* product) : m_product(product)
{
    for (int i = 0; i < product->GetProbeMapEntryCount(); ++i)
        m_entries.emplace_back(product->GetProbeMapEntry(i));
    // The picture is converted once here, so GetImage() returns the same bitmap for the life of
    // the map.
    m_picture = BitmapFromDib(product->GetImage(), nullptr);
}

CProductProbeMap::~CProductProbeMap() = default;

IProbeMapEntry* CProductProbeMap::GetProbeMapEntry(int index)
{
    // The pointer leads into m_entries, which does not grow after the constructor, so it holds as
    // long as the map does.
    return index >= 0 && index < GetProbeMapEntryCount() ? &m_entries[static_cast<size_t>(index)] : nullptr;
}

CMillimeters CProductProbeMap::GetLength() const
{
    return m_product->GetLength();
}

CMillimeters CProductProbeMap::GetWidth() const
{
    return m_product->GetWidth();
}

int CProductProbeMap::GetPictureType() const
{
    // Picture types above 3 are not turns of the picture.
    const int type = m_product->GetPictureType();
    // A stored type of 5, for example, is reported as 0, while the product keeps its 5.
    return type >= 0 && type <= 3 ? type : 0;
}

void CProductProbeMap::SetPictureType(int type)
{
    m_product->SetPictureType(type);
}

BOOL CProductProbeMap::HasProbePicture(int probeNumber) const
{
    return m_product->FindProbeBitmapOfProbe(probeNumber) != nullptr ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------
// CRunProbeMap

class CRunProbeMap::CRunProbe : public IProbeMapRunProbe
{
public:
    explicit CRunProbe(const CProbeResult* probe) : m_probe(probe) {}
    BOOL IsEnabled() const override { return m_probe->IsEnabled() ? TRUE : FALSE; }
    int GetMeasurementType() const override { return m_probe->GetMeasurementType(); }
    int GetProbeType() const override { return m_probe->GetProbeType(); }
    int GetValidRunCount() const override { return m_probe->GetRunCount(); }
    BOOL IsDerived() const override { return m_probe->IsDerived() ? TRUE : FALSE; }

private:
    const CProbeResult* m_probe;
};

CRunProbeMap::CRunProbeMap(const CVekfile* run) : m_run(run)
{
    // A null run gives an empty map. A missing probe still takes a place in the list, so an index
    // here means the same probe as in the run.
    for (int i = 0; run != nullptr && i < run->GetProbeCount(); ++i) {
        const CProbeResult* probe = run->GetProbeResult(i);
        m_probes.push_back(probe != nullptr ? std::make_unique<CRunProbe>(probe) : nullptr);
    }
}

// Defined here because the header only declares CRunProbe, and destroying the unique_ptr list
// needs the whole class.
CRunProbeMap::~CRunProbeMap() = default;

const IProbeMapRunProbe* CRunProbeMap::GetProbeResult(int index) const
{
    // Null is the answer both for an index out of range and for a place without a probe.
    return index >= 0 && index < static_cast<int>(m_probes.size()) ? m_probes[static_cast<size_t>(index)].get()
                                                                     : nullptr;
}

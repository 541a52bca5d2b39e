#pragma once

// A named span of consecutive oven zones of a reflow recipe (a stage of the
// solder profile).

#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

class CProfileZone : public CObject
{
    DECLARE_SERIAL(CProfileZone)
public:
    CProfileZone() = default;
    CProfileZone(const CString& name, int firstZone, int lastZone, int zoneFlag);
    CProfileZone(const CProfileZone& other);
    CProfileZone& operator=(const CProfileZone& other);
    ~CProfileZone() override = default;

    bool IsEqual(const CProfileZone& other) const;

    const CString& GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    int GetFirstZone() const { return m_nFirstZone; }
    void SetFirstZone(int zone) { m_nFirstZone = zone; }
    int GetLastZone() const { return m_nLastZone; }
    void SetLastZone(int zone) { m_nLastZone = zone; }
    int GetZoneFlag() const { return m_nZoneFlag; }
    void SetZoneFlag(int flag) { m_nZoneFlag = flag; }

    void Serialize(CArchive& ar) override;

    CString m_strName;
    int m_nFirstZone = -1;   // oven zone index, entry zone = 0
    int m_nLastZone = -1;
    int m_nZoneFlag = 1;
};

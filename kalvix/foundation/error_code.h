#pragma once
// CErrorCode: a failure reported as a composed 32-bit code,
// 0x80000000 | facility << 16 | detail, 0 meaning no error. The object that
// owns it sets the facility once, in its constructor.

#include "platform/afx/object.h"

// Facilities in use.
enum ErrorFacility : DWORD {
    kFacilityStructuredStorage = 0x701,
    kFacilityVekStore = 0x702,
    kFacilityProtocol = 0x710,
    kFacilityProtocolSupervisor = 0x711,
    kFacilityCommsLayer = 0x712,
    kFacilityMaths = 0x720,  // 0x720 + module, see numeric_utils.h
    kFacilityVekfile = 0x730,
    kFacilityTrendAnalysis = 0x742,
    kFacilityPredictor = 0x750,
    kFacilityCharacterizedOven = 0x751,
};

class CErrorCode : public CObject {
    DECLARE_DYNAMIC(CErrorCode)
public:
    CErrorCode() = default;
    CErrorCode(const CErrorCode& other) = default;
    CErrorCode& operator=(const CErrorCode& other) = default;
    ~CErrorCode() override = default;

    void SetFacility(DWORD facility) { m_facility = facility; }
    DWORD GetFacility() const { return m_facility; }

    // 0 clears; a negative code (already composed elsewhere) is stored as it
    // is; a positive detail is composed with the facility.
    void SetCode(LONG detail);
    LONG GetCode() const { return m_code; }
    void Clear() { m_code = 0; }

    // The composed code of a facility and a positive detail.
    static LONG Compose(DWORD facility, LONG detail);

private:
    LONG m_code = 0;
    DWORD m_facility = 0;
};

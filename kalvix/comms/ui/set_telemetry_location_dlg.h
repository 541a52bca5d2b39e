// CSetTelemetryLocation: the location (frequency group) of a radio
// transmitter or of the radio receivers, and for the programmable group its
// base frequency, offset and narrow-band flag. The module given is changed
// only on OK; the caller writes it to the transmitter or the receivers.
#pragma once

#include "platform/ui/dialog.h"

class CRax21;

inline constexpr UINT IDD_SET_TELEMETRY_LOCATION = 3408;
inline constexpr UINT IDC_LOCATION_PROMPT = 4737;
inline constexpr UINT IDC_LOCATION_LIST = 1773;
inline constexpr UINT IDC_LOCATION_BASE_LABEL = 4740;
inline constexpr UINT IDC_LOCATION_BASE = 5457;
inline constexpr UINT IDC_LOCATION_OFFSET_LABEL = 4741;
inline constexpr UINT IDC_LOCATION_BASE_UNIT = 4742;
inline constexpr UINT IDC_LOCATION_OFFSET = 5458;
inline constexpr UINT IDC_LOCATION_OFFSET_UNIT = 4743;
inline constexpr UINT IDC_LOCATION_NARROW_BAND = 5573;

class CSetTelemetryLocation : public CDialog
{
    Q_OBJECT

public:
    // The location codes of the list's items.
    static constexpr int kProgrammableCode = 3;
    static constexpr int kUnsetCode = 20;

    CSetTelemetryLocation(QWidget* parent, CRax21* module, bool receivers, bool programmableAllowed);
    ~CSetTelemetryLocation() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSelectionChanged();
    int GetSelectedCode() const;
    // Selects the item of the code; false when it is not listed.
    bool SelectCode(int code);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool IsProgrammableSelected() const;

    CRax21* m_pModule;
    bool m_bReceivers;
    bool m_bProgrammableAllowed;
    double m_dBaseMegahertz = 0.0;
    double m_dOffsetKilohertz = 0.0;
    int m_nNarrowBand = 0;
};

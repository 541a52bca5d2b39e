#pragma once
// CSetTelemetryLocation: the technician confirms the location (the
// regional frequency plan) of a Rax21 module before it is written. The
// record is edited in place; Cancel leaves its location and power alone.

#include "platform/ui/dialog.h"

class CRax21;

namespace kalvixcomms {

class CSetTelemetryLocation : public CDialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 3408;

    CSetTelemetryLocation(QWidget* parent, CRax21* module, int receiver, const CString& decimalSeparator);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSelChangeLocation();

private:
    // Saving reads the two edits into the record; false (with the message
    // shown and the focus on the edit) when a value is out of range.
    bool ExchangeFrequencies(bool save);

    CRax21* m_module;
    int m_receiver;
    CString m_separator;
};

}  // namespace kalvixcomms

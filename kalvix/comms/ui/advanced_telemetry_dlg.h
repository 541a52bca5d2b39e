// The radio settings of a logger's telemetry module before it is
// programmed: the channel within the module's frequency group, picked from
// the group's frequencies, and the interleave count; the frequency of the
// receivers' channel is shown beside it, in red when its plan differs.
#pragma once

#include "platform/ui/dialog.h"

#include <vector>

class CGlobalOptions;
class CRax21;
class CUnitsFormatter;

inline constexpr UINT IDD_ADVANCED_TELEMETRY = 3385;

class CAdvancedTelemetryDlg : public CDialog
{
    Q_OBJECT

public:
    static constexpr int kInterleaveEdit = 5361;
    static constexpr int kSpin = 1679;
    static constexpr int kFrequencyEdit = 5035;
    static constexpr int kUnitText = 5360;
    static constexpr int kWantedText = 5454;
    static constexpr int kHelpId = 1465;

    // module: edited in place on OK, not owned; units and options null: the
    // application's.
    CAdvancedTelemetryDlg(QWidget* parent, CRax21* module, const CUnitsFormatter* units = nullptr,
                          const CGlobalOptions* options = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void Step(int direction);
    void OnFrequencyEditLeft();
    int GetIndex() const { return m_nIndex; }
    // The wanted frequency is drawn in red.
    bool IsWantedTextRed() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The index of the group's frequency the box holds; -1 for none.
    int FindTypedFrequency() const;
    void ShowIndex();

    CRax21* m_pModule;
    const CUnitsFormatter* m_pUnits;
    const CGlobalOptions* m_pOptions;
    std::vector<double> m_frequencies;
    int m_nIndex = 0;
    int m_nInterleaves = 1;
    int m_nListDecimals = 3;
    int m_nWantedDecimals = 3;
    int m_nMaxInterleaves = 4;
};

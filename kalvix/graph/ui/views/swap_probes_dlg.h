// Exchanges the recorded data of two probes of a run, for a run whose two
// thermocouples were plugged into each other's sockets; the places keep
// their labels and numbers.
#pragma once

#include "platform/ui/dialog.h"

class CVekfile;
class QComboBox;

class CSwapProbesDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 2475;
    enum EControl { kFirstProbe = 1784, kSecondProbe = 3603 };

    explicit CSwapProbesDlg(CVekfile* run, QWidget* parent = nullptr);
    ~CSwapProbesDlg() override;

    BOOL OnInitDialog() override;
    // Two different probes are swapped and the dialog closes; the same one
    // twice, or a refused swap, keeps it open with a message.
    void OnOK() override;

    QComboBox* GetFirstList() const { return m_first; }
    QComboBox* GetSecondList() const { return m_second; }

private:
    CVekfile* m_run;
    QComboBox* m_first;
    QComboBox* m_second;
};

// CNoiseRejectionDlg: the program-wide logger settings of the options'
// logger page: noise rejection (50 or 60 Hz), the maximum logger temperature
// with its warning and reset block, and the defaults applied when loggers
// are programmed, the default sample interval among them. Layout 3300 (the
// Ambrel line) shows only the temperature, its warning, the internal
// temperature download and the rejection.
#pragma once

#include "kalvix/options/options_sheet_rules.h"
#include "platform/ui/dialog.h"

#include <memory>

class CBitmap;
class CUnitsFormatter;
class QLineEdit;

class CNoiseRejectionDlg : public CDialog
{
    Q_OBJECT
public:
    enum : UINT { IDD_STANDARD = 3064, IDD_AMBREL = 3300 };
    enum : int
    {
        IDC_MAX_TEMPERATURE = 4864,
        IDC_WARN = 1792,
        IDC_BLOCK_RESET = 1822,
        IDC_INTERNAL_TEMPERATURE = 5125,
        IDC_PRE_TRIGGER = 5126,
        IDC_USE_DEFAULT_INTERVAL = 5494,
        IDC_INTERVAL = 1318,
        IDC_INTERVAL_SPIN = 1407,
        IDC_EVENT_MARK = 5486,
        IDC_BUTTONS_DISABLED = 5537,
        IDC_BUTTONS_HEADING = 5538,
        IDC_BUTTONS_NOTE = 5539,
        IDC_SLOWER_SAMPLING = 5573,
        IDC_50HZ = 4733,
        IDC_60HZ = 4734,
        IDC_OPEN_CIRCUIT = 5574,
        IDC_TEMPERATURE_UNIT = 2712,
        IDC_INTERVAL_UNIT = 5495,
        IDC_AMBREL_PICTURE = 5135,
        IDC_AMBREL_LOGGERS = 3521,
    };
    static constexpr long long kShortestIntervalMs = 50;
    static constexpr long long kLongestIntervalMs = 3000000;

    // The interval put on the ladder 50 ms, 100 ms, 200 ms ... 900 ms, 1 s,
    // 2 s ... 3000 s; and one rung up (+1) or down (-1) from it.
    static long long NormaliseIntervalMs(long long milliseconds);
    static long long StepIntervalMs(long long milliseconds, int step);

    CNoiseRejectionDlg(UINT templateId, QWidget* parent = nullptr);
    ~CNoiseRejectionDlg() override;

    BOOL OnInitDialog() override;
    bool IsAmbrelLayout() const { return GetTemplateId() == IDD_AMBREL; }

    // The dialog's help topic.
    static constexpr UINT kHelpTopic = 805;
    void OnHelp();
    void OnBlockResetClicked();
    void OnUseDefaultIntervalClicked();
    // The edit's text read (unreadable: 50 ms), put on the ladder, shown.
    void NormaliseSampleInterval();
    void StepSampleInterval(int step);
    long long GetEditedIntervalMs() const { return m_nEditedIntervalMs; }

    SLoggerSettingsValues m_values;
    bool m_bNoiseTypeChanged = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowInterval();

    const CUnitsFormatter* m_pUnits = nullptr;
    long long m_nEditedIntervalMs = 0;
    QLineEdit* m_pInterval = nullptr;
    std::unique_ptr<CBitmap> m_pAmbrelPicture;
};

// Edits the logger page's settings through the dialog of the layout for
// the logger family; IDOK when accepted.
int RunNoiseRejectionDialog(SLoggerSettingsValues& values, bool ambrel, QWidget* parent);

#pragma once
// The modeless tool window in which the user says where the oven starts on
// the current run: as a time on the run, as the temperature the probes
// reach, as a distance along the line, or detected from the probe data.
// The window never changes the run itself: OK hands the chosen start to its
// owner, which moves the run's time origin when it ends the adjust mode.
// While the window is open the graph's oven-start cursor reports its moves
// through SetStartTime.

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/ui/dialog.h"

#include <functional>

class CVekfile;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the window needs of the document that owns it.
struct SOvenStartHost
{
    // The document's current run (the window works only on the run it was
    // opened on while that one stays current).
    std::function<CVekfile*()> currentRun;
    // A predicted profile or a converted copy (run type 11) is shown.
    std::function<bool()> editingForbidden;
    // The start OK chose: a time on the run's recording axis, or the
    // temperature at which the probes start.
    std::function<void(const CMilliseconds&)> setPendingTime;
    std::function<void(const CDegreesC&)> setPendingTemperature;
    // Ends the adjust mode (cancelled, start type); destroys the tool.
    std::function<void(bool cancelled, int type)> endAdjustMode;
    // Detection by the probes' gradients: 0 rise or fall per probe without
    // applying it (false: nothing found); 1 rising and 2 falling applied to
    // the run with the views refreshed.
    std::function<bool(int mode, CMilliseconds& found)> detectStart;
    std::function<void(int mode)> applyAutomaticStart;
    // Moves the graph's oven-start cursor to a time relative to the origin.
    std::function<void(const CMilliseconds&)> moveCursor;
};

class CAdjustOvenStartDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 467, IDD_KILN = 3076, IDC_VALUE = 1675, IDC_KIND = 1775, IDC_DETECT = 2611,
           IDC_AUTO_RISING = 2705, IDC_AUTO_FALLING = 1754, IDC_UNIT = 2712, IDC_LOCKED_TEXT = 2711,
           IDC_LOCK = 2714, IDC_DWELL = 4781, IDC_DWELL_UNIT = 4782, IDC_INTRO = 2157, IDC_DETECT_TEXT = 2161,
           IDC_KIND_TEXT = 2162 };
    // The kinds of start, the item data of the kind list.
    enum EStartKind { kKindDistance = 0, kKindTime = 1, kKindTemperature = 3 };

    CAdjustOvenStartDlg(QWidget* parent, SOvenStartHost host, int templateId = IDD);
    ~CAdjustOvenStartDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Non-zero: the download goes on with its next step when the window closes.
    void SetCloseAction(int action) { m_closeAction = action; }
    int GetCloseAction() const { return m_closeAction; }
    // The cursor moved (time relative to the run's origin at opening).
    void SetStartTime(const CMilliseconds& time);
    // The cursor's second line moved (kiln layout: the dwell follows).
    void SetEndTime(const CMilliseconds& time);

    void OnKindChanged();
    void OnDetect();
    // mode 0 rising (button 2705), 1 falling (button 1754).
    void OnAutomaticStart(int mode);

    int GetSelectedKind() const;
    bool IsEditingAllowed() const { return m_editAllowed; }
    bool IsKilnLayout() const { return m_kiln; }
    const CMilliseconds& GetStartTime() const { return m_startTime; }
    const CMillimeters& GetStartDistance() const { return m_startDistance; }
    const CDegreesC& GetStartTemperature() const { return m_startTemperature; }
    const CMilliseconds& GetDwellTime() const { return m_dwellTime; }
    QLineEdit* GetValueEdit() const { return m_value; }
    QComboBox* GetKindCombo() const { return m_kind; }
    QLabel* GetUnitLabel() const { return m_unit; }
    QLabel* GetLockedText() const { return m_lockedText; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool TimeOfDayMode() const;
    CString TimeOfDayText() const;
    void ShowUnit(int kind);
    void RefillControls();
    void WriteRecipe(int mode, int type);
    void EndMode(bool cancelled, int type);

    SOvenStartHost m_host;
    CVekfile* m_run = nullptr;
    CMilliseconds m_startTime;
    CDegreesC m_startTemperature;
    CMillimeters m_startDistance;
    CMilliseconds m_dwellTime{36000000};
    CMilliseconds m_endTime;
    CMilliseconds m_origin;
    // The time of day typed in time-of-day mode (ms since midnight).
    long long m_typedTimeOfDay = 0;
    int m_startMode = 3;
    int m_startType = 4;
    int m_closeAction = 0;
    bool m_kiln = false;
    bool m_closing = false;
    bool m_editAllowed = false;
    bool m_ready = false;
    QLineEdit* m_value = nullptr;
    QComboBox* m_kind = nullptr;
    QLabel* m_unit = nullptr;
    QLabel* m_lockedText = nullptr;
    QLabel* m_lock = nullptr;
    QLineEdit* m_dwell = nullptr;
    QPushButton* m_detect = nullptr;
    QPushButton* m_rising = nullptr;
    QPushButton* m_falling = nullptr;
};

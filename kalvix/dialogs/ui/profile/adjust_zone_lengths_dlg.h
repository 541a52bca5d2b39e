#pragma once
// The modeless tool window in which the user fits the oven's zones to the
// recorded profile. While it is open the main graph shows a line at each
// zone boundary; a dragged line reaches the window through the document
// (OnZoneBoundaryMoved), which resizes that zone at once. OK carries the
// zone positions into the recipe's line-speed table and hands back to the
// document; Cancel has the document put the zones back (RestoreZones).

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/model/process/oven.h"
#include "platform/ui/dialog.h"

#include <functional>
#include <vector>

class CVekfile;
class QLabel;

// What the window needs of the document that owns it.
struct SZoneLengthsHost
{
    // The document's current run.
    std::function<CVekfile*()> currentRun;
    // A predicted profile or a converted copy (run type 11) is shown.
    std::function<bool()> editingForbidden;
    // The position along the oven (mm) of a time on the graph's zone lines.
    std::function<double(const CMilliseconds&)> timeToOvenPosition;
    // Updates the document's views with a hint.
    std::function<void(int hint)> updateViews;
    // Ends the adjust mode (cancelled); destroys the tool.
    std::function<void(bool cancelled)> endAdjustMode;
};

class CAdjustZoneLengths : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 2777, IDC_HEADING = 5410, IDC_ZONE_TITLE = 2051, IDC_ZONE_VALUE = 5409, IDC_TOTAL = 5411,
           IDC_LOCK = 2714, IDC_LOCKED_TEXT = 2710 };
    // The shortest zone a drag leaves, and the longest.
    static constexpr double kShortestZoneMm = 5.0;
    static constexpr double kLongestZoneMm = 500000.0;
    static constexpr long long kShortestZoneMs = 1000;

    CAdjustZoneLengths(QWidget* parent, SZoneLengthsHost host);
    ~CAdjustZoneLengths() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The line at the end of zone index (the oven's list, entry and exit
    // pseudo-zones included) was dragged to the given time.
    void OnZoneBoundaryMoved(int zone, const CMilliseconds& time);
    // Every zone back as it was when the window opened.
    void RestoreZones();

    bool IsChanged() const { return m_changed; }
    bool IsEditingAllowed() const { return m_editAllowed; }
    int GetShownZone() const { return m_shownZone; }
    CString GetZoneTitle() const;
    CString GetTotal() const;

private:
    COven* Oven() const;
    void ShowZone(int zone);
    void ShowTotal();

    SZoneLengthsHost m_host;
    CVekfile* m_run = nullptr;
    std::vector<CZone> m_openingZones;
    bool m_changed = false;
    bool m_editAllowed = true;
    int m_shownZone = 1;
    QLabel* m_heading = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_value = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_lock = nullptr;
    QLabel* m_lockedText = nullptr;
};

// The zone calculation of an analysis page on the process sheet: whether the
// analysis runs over the whole oven, each heated zone or zone ranges typed
// into an edit ("1-3,5" or a zone group's name), and the zone choices this
// hands the page's alarm grid. The page owns the block and tells it how to
// reach its grids.
#pragma once

#include "platform/afx/afxstring.h"

#include <functional>
#include <vector>

class CDataExchange;
class CDialog;
class CThresholdGrid;
class CTimeAtAlarmGrid;
class COven;
class COvenZoneGroup;
class CVekfile;
class CZoneCalculation;
class QGridLayout;

// Whether an analysis may be calculated per zone: the oven has heated zones,
// the run (if any) is not a real-time run, and the user's customisation
// shows the oven zones feature.
bool IsZoneCalculationOffered(int heatedZones, const CVekfile* run);

class CProcessZoneBlock
{
public:
    enum {
        IDC_WHOLE_OVEN = 33533,
        IDC_EACH_ZONE = 33534,
        IDC_ZONE_RANGES = 33535,
        IDC_ZONE_RANGE_EDIT = 33536,
        IDC_ZONE_RANGE_LABEL = 24079,
        IDC_ZONE_OPTION = 33577,
    };
    enum { kTypeEachZone = 0, kTypeWholeOven = 1, kTypeRanges = 2 };

    // How the block reaches the page's grids.
    struct SGridHooks
    {
        // New zone choices for the grids (text, count, keep choices, force);
        // an alarm grid takes them only in its conditional layout.
        std::function<void(const CString&, int, bool, bool)> applyChoices;
        // Whether the grids' zone columns are active.
        std::function<void(bool)> setZoneColumnActive;
    };

    CProcessZoneBlock();
    ~CProcessZoneBlock();

    // The hooks over a grid with the shared zone members (UpdateZoneChoices,
    // SetZoneColumnEnabled).
    template <typename TGrid>
    static SGridHooks GridHooks(TGrid* grid)
    {
        SGridHooks hooks;
        hooks.applyChoices = [grid](const CString& text, int count, bool keep, bool force) {
            grid->UpdateZoneChoices(text, count, keep ? TRUE : FALSE, force ? TRUE : FALSE);
        };
        hooks.setZoneColumnActive = [grid](bool active) { grid->SetZoneColumnEnabled(active ? TRUE : FALSE); };
        return hooks;
    }

    // The hooks over a time-at alarm grid and its level grid together.
    static SGridHooks GridHooks(CTimeAtAlarmGrid* grid, CThresholdGrid* levels);

    // The recipe wizard's pages offer the zones whenever the oven has heated
    // zones, whatever the customisation shows; withoutLiteZones also turns
    // zone alarms and group names off in the Ambrel and lite families.
    void UseWizardRules(bool withoutLiteZones);
    // Whether alarms may be given per zone (the options' "EnableAlarmsByZone").
    bool AlarmsByZone() const;

    // The controls in one row of the page's layout; withOption adds the
    // whole-oven option box.
    void Create(CDialog* page, QGridLayout* layout, int row, bool withOption, SGridHooks hooks);
    // Takes the oven's zones and the options, hides the block when asked and
    // selects the record's type (the whole oven when zones cannot be
    // chosen). text and count: the zone choices the grids start with.
    void Initialise(const COven* oven, const CVekfile* run, const CZoneCalculation& record, bool hide,
                    CString& text, int& count);
    void SetEditable(bool editable);
    // The radios drive the edit, the option box and the grids' zone column;
    // apply also rebuilds the grids' zone choices.
    void UpdateZoneControls(bool apply);
    // The typed ranges, clamped to the zones, as the grids' choices.
    void ApplyZoneRangeText(bool keepChoices);
    // The typed ranges into and out of the edit; a bad range fails it.
    void Exchange(CDataExchange* pDX);
    // The chosen type (and ranges) into the record.
    void Store(CZoneCalculation& record) const;
    int CheckedType() const;
    int GetZoneCount() const { return m_nZones; }
    bool AreZoneOptionsAvailable() const { return m_bZoneOptions; }
    const std::vector<int>& GetFirsts() const { return m_firsts; }
    const std::vector<int>& GetLasts() const { return m_lasts; }

private:
    CString AllZonesText() const;
    bool IsLiteFamily() const;

    CDialog* m_page = nullptr;
    SGridHooks m_hooks;
    bool m_bOption = false;
    bool m_bEditable = true;
    bool m_bZoneOptions = true;
    bool m_bGroupNames = false;
    bool m_bWizard = false;
    bool m_bWithoutLiteZones = false;
    int m_nZones = 0;
    std::vector<COvenZoneGroup> m_groups;
    std::vector<int> m_firsts;
    std::vector<int> m_lasts;
};

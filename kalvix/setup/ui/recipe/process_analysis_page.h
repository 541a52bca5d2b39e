// The parameter page of one analysis on the process sheet's calculations
// page: a child window that edits one analysis-parameters set of the recipe
// in place. Every show reloads it from the set; its saving data exchange
// writes the set, and only while the page is editable.
#pragma once

#include "platform/ui/dialog.h"

#include <functional>

class CAlarmGrid;
class CAnalysisParameters;
class CProduct;
class CVekfile;
class QGridLayout;
class QHBoxLayout;

class CPPageProcessAnalysisDlg : public CDialog
{
    Q_OBJECT

public:
    explicit CPPageProcessAnalysisDlg(UINT templateId, QWidget* parent = nullptr);
    ~CPPageProcessAnalysisDlg() override;

    // Enables or disables the page's controls and grids.
    virtual void SetEditable(BOOL editable) { m_bEditable = editable; }
    BOOL IsEditable() const { return m_bEditable; }
    // The page shown: its values taken again from its parameters.
    virtual void OnShowPage() {}

    // The alarm buttons: the conditional layout on or off (leaving it
    // brings back the kind's default alarms), add and delete; each followed
    // by AfterAlarmChange. Nothing on a page without ButtonGrid or while it
    // is not editable.
    virtual void OnConditionalAlarms();
    virtual void OnAddAlarm();
    virtual void OnDeleteAlarm();

protected:
    enum { IDC_CONDITIONAL_ALARMS = 33962, IDC_ADD_ALARM_BUTTON = 33964, IDC_DELETE_ALARM_BUTTON = 33965 };
    // The alarm buttons in a row of the page's layout: add and delete, after
    // the switch of the conditional layout when asked.
    void AddAlarmButtons(QGridLayout* layout, int row, bool withSwitch = true);
    // Add and delete shown only in the conditional layout (delete enabled
    // only when deletable), and the switch's caption for the layout.
    void ShowAlarmButtons(bool conditional, bool deletable);

    // What the shared alarm buttons act on: the grid (null: no buttons
    // work), its layout, the kind's default alarms, whether an alarm may be
    // added now, and what follows each change.
    virtual CAlarmGrid* ButtonGrid() const { return nullptr; }
    virtual bool IsConditionalLayout() const { return false; }
    virtual void SetConditionalLayout(bool /*conditional*/) {}
    virtual void ResetDefaultAlarms() {}
    virtual bool CanAddAlarm() const { return true; }
    virtual void AfterAlarmChange() {}
    // A "1" to "n" choice of count entries for the fixed alarms, keeping
    // the previous choice where it still exists; in the conditional layout
    // the combo stays empty and rowChoices gets the count instead.
    void FillNumberedCombo(int comboId, int count, bool conditional, const std::function<void(int)>& rowChoices);

    // Hands the alarm grid what every page's grid needs before it loads its
    // rows: the units, the probe count (the options' default when none was
    // given; written back), the probe colours, the parameters, the run, the
    // product and the editable flag. False without the application's units
    // formatter or options, and then the grid is left alone.
    // A caption, the edit of the id and, when given, its unit caption in one
    // row for the page's layout.
    QHBoxLayout* CaptionedEdit(const char* caption, int editId, int unitId = 0);

    bool ConfigureAlarmGrid(CAlarmGrid* grid, CAnalysisParameters* parameters, CVekfile* run, CProduct* product,
                            int& probeCount) const;

    BOOL m_bEditable = TRUE;
};

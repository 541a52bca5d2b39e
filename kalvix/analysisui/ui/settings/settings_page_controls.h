// Small helpers the settings pages share: a button's check state, a
// control enabled or shown by id (nothing for a missing id), and the
// product-limit check of a temperature.
#pragma once

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid_notifications.h"

#include <functional>
#include <initializer_list>
#include <vector>

class CAlarmGrid;
class CAnalysisParameters;
class CAnalysisPropertySheet;
class CAnalysisView;
class CGXGrid;
class QObject;
class QWidget;
class CDataExchange;
class CHelpUtility;
class QCheckBox;
class QHBoxLayout;
class CProbeButtonBank;
class CProbeColors;
class CPropertyPage;
class CUnitsFormatter;
class CVekfile;

namespace kalvix::settings {

// The control of that id on a page or dialog.
bool IsItemChecked(const QWidget* window, int id);
// Radios of one group are set one by one (the others keep their state).
void SetItemChecked(const QWidget* window, int id, bool on);
void EnableItem(const QWidget* window, int id, bool on);
void ShowItem(const QWidget* window, int id, bool on);
// Saving, a temperature (Celsius) outside the product limits of the
// formatter fails the exchange with the range message.
void ValidateProductTemperature(CDataExchange* pDX, const CUnitsFormatter* formatter, double celsius);

// A check box with its text, a control of the owner (page or dialog) under
// the id.
QCheckBox* MakeCheckBox(QWidget* owner, int id, const char* text);

// A place for a grid on a page, found again by its object name.
QWidget* MakeGridPlace(const char* name, int minimumHeight);
// The grid made over the page's place of that name (the page itself when
// there is none) with the control id, initialised and given the view's
// grid font.
void CreateGridInPlace(CPropertyPage* page, CGXGrid* grid, const char* placeName, int id, const CAnalysisView* view);
// An alarm grid's context from its page: the formatter and the probe
// colours of the view and sheet, the run and its probe count, the working
// copy, the help, the editable flag and the rows it shows.
void SetAlarmGridContext(CAlarmGrid* grid, const CAnalysisView* view, const CAnalysisPropertySheet* sheet,
                         CVekfile* run, CAnalysisParameters* copy, int editable, int visibleRows);


// One alarm kind a page's OK tells the run check of a live run about, with
// the check type it is checked under.
struct SAlarmCheckKind
{
    int alarmId;
    int checkType;
};
// Before OK writes the copy back: on a live run the run's check learns,
// kind by kind, which alarms changed from target to copy. Nothing for a
// finished run.
void TellLiveAlarmChecks(const CAnalysisView* view, const CVekfile* run, const CAnalysisParameters* target,
                         const CAnalysisParameters* copy, std::initializer_list<SAlarmCheckKind> kinds);
// After OK wrote the recipe back: a live run's check builds its checks of
// each type afresh (what they watch changed). Nothing for a finished run.
void RebuildLiveChecks(const CAnalysisView* view, CVekfile* run, std::initializer_list<int> checkTypes);

// The probe buttons of a page: one for each of the first probeCount probes
// (the page's count: of the run alone, or of the run and its overlays), at
// most maxButtons, 12 a row, placed over the placeholder (which is hidden);
// button i has the id firstId + i. The run's own probes count even while
// the base run is hidden.
CProbeButtonBank* MakeProbeButtonBank(CPropertyPage* page, int bankId, int placeholderId, const CVekfile* run,
                                      const CProbeColors* colours, int firstId, int probeCount, int maxButtons);
// The buttons' states: a probe that is not a temperature probe, or of probe
// type 7, is disabled; a probe switched on in the run is up (taking part)
// when selected, latched down when not; one switched off is latched down
// and disabled. Not editable: every button disabled.
void SetProbeButtonStates(CProbeButtonBank* bank, const CVekfile* run, const std::function<bool(int)>& selected,
                          bool editable);
// Whether button i of the bank is up (its probe takes part).
bool IsProbeButtonUp(const CProbeButtonBank* bank, int index);

// The row of a page's probe buttons: the place the bank goes over and the
// button that opens the probe list.
QHBoxLayout* MakeProbeBankRow(CPropertyPage* page, int placeId, int listId, const char* listText, int height,
                              std::function<void()> onList);
// The probe list over count probes (at most limit), its choice begun from
// the bank's buttons and, past them, from included; true on OK of an
// editable list, selection then holding one flag per probe.
bool ChooseProbesInList(const CProbeButtonBank* bank, CVekfile* run, const CProbeColors* colours, CHelpUtility* help,
                        int count, int limit, int editable, const std::function<int(int)>& included,
                        std::vector<int>& selection);

} // namespace kalvix::settings

/*
 * Gives the settings pages one way to reach their controls by id, set up their grids and probe
 * buttons, and pass alarm changes to a live run. The by-id helpers look the control up at each
 * call and keep no state. A grid is placed by object name, so its place must exist on the page
 * before the grid is made. For the probe buttons, the bank is built first, its states are set from
 * the run, and the list dialog then starts from those states. Button index and probe index are the
 * same number throughout, by way of one shared lookup.
 */
#include "kalvix/analysisui/ui/settings/settings_page_controls.h"

#include "kalvix/analysisui/ui/analysis_page_requests.h"
#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/probe_list_dlg.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/dialog.h"
#include "platform/ui/property_sheet.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace kalvix::settings {

bool IsItemChecked(const QWidget* window, int id)
{
    // A missing id and a control that is not a button both end as null in the cast, so both read
    // as unchecked.
    const auto* button = qobject_cast<const QAbstractButton*>(kalvix::ui::FindControl(window, id));
    return button != nullptr && button->isChecked();
}

void SetItemChecked(const QWidget* window, int id, bool on)
{
    if (auto* button = qobject_cast<QAbstractButton*>(kalvix::ui::FindControl(window, id))) {
        // Qt refuses to uncheck the checked button of an auto-exclusive group and unchecks its
        // siblings when another is checked. Lifting the flag lets this one button take either
        // state alone; it is put back afterwards so that user clicks are exclusive again.
        const bool exclusive = button->autoExclusive();
        button->setAutoExclusive(false);
        button->setChecked(on);
        button->setAutoExclusive(exclusive);
    }
}

void EnableItem(const QWidget* window, int id, bool on)
{
    if (QWidget* item = kalvix::ui::FindControl(window, id))
        item->setEnabled(on);
}

void ShowItem(const QWidget* window, int id, bool on)
{
    if (QWidget* item = kalvix::ui::FindControl(window, id))
        item->setVisible(on);
}

void ValidateProductTemperature(CDataExchange* pDX, const CUnitsFormatter* formatter, double celsius)
{
    // Without a formatter, or with one that has no product limits, there is no range to hold the
    // value to and the exchange goes on unchecked.
    if (const CProductLimits* limits = formatter != nullptr ? formatter->GetProductLimits() : nullptr)
        CUnitsExchange::DDV_Temperature(pDX, celsius, CDegreesC(limits->GetMinimumTemperature(), kUnitCelsius),
                                        CDegreesC(limits->GetMaximumTemperature(), kUnitCelsius));
}

QCheckBox* MakeCheckBox(QWidget* owner, int id, const char* text)
{
    auto* box = new QCheckBox(QString::fromLatin1(text), owner);
    kalvix::ui::SetControlId(box, id);
    return box;
}

QWidget* MakeGridPlace(const char* name, int minimumHeight)
{
    auto* place = new QWidget;
    place->setObjectName(QString::fromLatin1(name));
    place->setMinimumHeight(minimumHeight);
    (new QVBoxLayout(place))->setContentsMargins(0, 0, 0, 0);
    return place;
}

void CreateGridInPlace(CPropertyPage* page, CGXGrid* grid, const char* placeName, int id, const CAnalysisView* view)
{
    auto* place = page->findChild<QWidget*>(QString::fromLatin1(placeName));
    // A place lends its minimum height, but never less than 40: a minimum of 20 gives 40, one of
    // 200 gives 200. Without a place the grid gets 140.
    const int height = place != nullptr ? std::max(place->minimumHeight(), 40) : 140;
    grid->Create(0, CRect(0, 0, 400, height), place != nullptr ? place : page, static_cast<UINT>(id));
    if (place != nullptr && place->layout() != nullptr)
        place->layout()->addWidget(grid);
    // Initialising comes after Create, when the grid has its window and parent, and the font is
    // applied last, over the initialised grid.
    grid->Initialize();
    ApplyPageGridFont(grid, view);
}

// View, sheet and run are dereferenced without a check, so all three must be there. The grid is
// given plain pointers to the formatter, colours, working copy and help; the casts drop const
// because its members are not const.
void SetAlarmGridContext(CAlarmGrid* grid, const CAnalysisView* view, const CAnalysisPropertySheet* sheet,
                         CVekfile* run, CAnalysisParameters* copy, int editable, int visibleRows)
{
    grid->m_pUnitsFormatter = const_cast<CUnitsFormatter*>(view->GetUnitsFormatter());
    grid->m_nProbeCount = run->GetProbeCount(false, true);
    grid->m_pProbeColours = const_cast<CProbeColors*>(sheet->GetProbeColours());
    grid->m_pAnalysisParameters = copy;
    grid->SetVekfile(run);
    grid->m_pHelpUtility = sheet->GetHelpUtility();
    grid->m_bEditable = editable;
    grid->m_nMaxVisibleRows = visibleRows;
}

// Target and copy go into the request together so that they can be compared, which is why the call
// must come while the target still holds the old values. Each request is a local of its loop turn,
// so its address is good only during Ask.
void TellLiveAlarmChecks(const CAnalysisView* view, const CVekfile* run, const CAnalysisParameters* target,
                         const CAnalysisParameters* copy, std::initializer_list<SAlarmCheckKind> kinds)
{
    if (view == nullptr || run == nullptr || !run->IsRealTime())
        return;
    for (const SAlarmCheckKind& kind : kinds) {
        SLiveAlarmChecksRequest request;
        request.run = run;
        request.oldParameters = target;
        request.newParameters = copy;
        request.alarmId = kind.alarmId;
        request.checkType = kind.checkType;
        view->PageHandlers().Ask(kLiveAlarmChecksCode, &request);
    }
}

// Uses the same request code as the change notice, but fills in rebuildRun and leaves the
// parameter sets and the alarm id at their defaults.
void RebuildLiveChecks(const CAnalysisView* view, CVekfile* run, std::initializer_list<int> checkTypes)
{
    if (view == nullptr || run == nullptr || !run->IsRealTime())
        return;
    for (const int type : checkTypes) {
        SLiveAlarmChecksRequest request;
        request.run = run;
        request.rebuildRun = run;
        request.checkType = type;
        view->PageHandlers().Ask(kLiveAlarmChecksCode, &request);
    }
}

namespace settings_page_controls {

constexpr int kProbeButtonSize = 30;
constexpr int kProbeButtonsPerRow = 12;
constexpr UINT IDS_PROBE_BUTTON_PREFIX = 33658;
constexpr UINT IDS_PROBE_TYPE_SEVEN_BUTTON = 33995;

const CProbeResult* BankProbe(const CVekfile* run, int index)
{
    // In the runs' order, as the buttons' captions and measurement types
    // are read: probe i of the run, then those of its overlays.
    CVekfile::SProbeLookup how;
    how.runOrder = true;
    how.ignoreShown = true;
    return run->GetProbeResultGlobal(index, how);
}

} // namespace settings_page_controls

using namespace settings_page_controls;

// Builds the bank in the placeholder's parent, or on the page when there is no placeholder, and
// registers the bank and each button as page controls so that they can be found by id.
CProbeButtonBank* MakeProbeButtonBank(CPropertyPage* page, int bankId, int placeholderId, const CVekfile* run,
                                      const CProbeColors* colours, int firstId, int probeCount, int maxButtons)
{
    QWidget* place = page->GetDlgItem(placeholderId);
    auto* bank = new CProbeButtonBank(place != nullptr ? place->parentWidget() : page);
    page->AddControl(bank, bankId);
    bank->SetLatchLimit(-1);
    bank->SetSingleLatch(0);
    // A null run gives no buttons, so the loop below can use run freely. With 30 probes and a
    // maximum of 24, 24 buttons are made.
    const int count = run != nullptr ? std::min(probeCount, maxButtons) : 0;
    // Twelve buttons still fit one row; the thirteenth brings the second.
    bank->SetRowCount(count > kProbeButtonsPerRow ? 2 : 1);
    bank->SetButtonsPerRow(kProbeButtonsPerRow);
    for (int i = 0; i < count; ++i) {
        const CProbeResult* probe = BankProbe(run, i);
        CString caption;
        if (probe != nullptr && probe->IsProbeTypeCode7())
            caption = kalvix::ui::LoadKitString(IDS_PROBE_TYPE_SEVEN_BUTTON);
        else
            caption.Format("%s%d", static_cast<const char*>(kalvix::ui::LoadKitString(IDS_PROBE_BUTTON_PREFIX)),
                           run->GetProbeNumber(i, true));
        auto* button = new CProbeButton;
        button->SetPushOnPushOff(1);
        button->resize(kProbeButtonSize, kProbeButtonSize);
        // Taken after the resize, when the button already has its 30 by 30 size.
        button->SaveClientRect();
        button->SetCaption(caption);
        button->SetTextColour(GetProbeButtonColour(i, run, colours, TRUE));
        button->SetMarkerType(probe != nullptr ? probe->GetMeasurementType() : 0);
        bank->AddButton(button);
        page->AddControl(button, firstId + i);
    }
    bank->ArrangeButtons();
    if (place != nullptr) {
        // replaceWidget returns the placeholder's old layout item, or null if it was not in that
        // layout, and deleting null does nothing. The placeholder widget itself lives on, hidden.
        if (QLayout* layout = place->parentWidget() != nullptr ? place->parentWidget()->layout() : nullptr)
            delete layout->replaceWidget(place, bank);   // the placeholder's item is ours
        // The size is read after ArrangeButtons has laid the buttons out.
        bank->setMinimumSize(bank->GetWidth(), bank->GetHeight());
        place->hide();
    }
    bank->show();
    return bank;
}

void SetProbeButtonStates(CProbeButtonBank* bank, const CVekfile* run, const std::function<bool(int)>& selected,
                          bool editable)
{
    if (bank == nullptr || run == nullptr)
        return;
    // The bank must have been built from the same run, as button i is matched to probe i here.
    for (int i = 0; i < bank->GetButtonCount(); ++i) {
        CEnhancedButton* button = bank->GetButton(i);
        const CProbeResult* probe = BankProbe(run, i);
        const bool temperature = run->GetProbeMeasurementType(i, true) == 0;
        if (probe == nullptr || probe->IsProbeTypeCode7() || !temperature) {
            button->SetState(CEnhancedButton::StateDisabled);
            button->setEnabled(false);
            continue;
        }
        const bool on = probe->IsEnabled() != 0;
        // The callback is asked only for a temperature probe that is switched on; one switched off
        // is latched without asking.
        button->SetState(on && selected(i) ? CEnhancedButton::StateNormal : CEnhancedButton::StateLatched);
        button->setEnabled(on && editable);
    }
    bank->ArrangeButtons();
}

// A disabled button counts as not up, as does a null bank or a null button.
bool IsProbeButtonUp(const CProbeButtonBank* bank, int index)
{
    const CEnhancedButton* button = bank != nullptr ? bank->GetButton(index) : nullptr;
    return button != nullptr && button->GetState() == CEnhancedButton::StateNormal;
}

// The row has no owner yet: the caller must add it to a layout. The place takes the spare width
// through its stretch of 1. With the page as context, the click connection ends when the page is
// destroyed.
QHBoxLayout* MakeProbeBankRow(CPropertyPage* page, int placeId, int listId, const char* listText, int height,
                              std::function<void()> onList)
{
    auto* row = new QHBoxLayout;
    auto* place = new QWidget;
    place->setMinimumHeight(height);
    row->addWidget(page->AddControl(place, placeId), 1);
    auto* list = new QPushButton(QString::fromLatin1(listText));
    row->addWidget(page->AddControl(list, listId));
    QObject::connect(list, &QPushButton::clicked, page, std::move(onList));
    return row;
}

bool ChooseProbesInList(const CProbeButtonBank* bank, CVekfile* run, const CProbeColors* colours, CHelpUtility* help,
                        int count, int limit, int editable, const std::function<int(int)>& included,
                        std::vector<int>& selection)
{
    selection.assign(static_cast<size_t>(std::max(count, 0)), 0);
    const int buttons = bank != nullptr ? bank->GetButtonCount() : 0;
    // With 10 probes and 8 buttons, flags 0 to 7 come from the bank and flags 8 and 9 from
    // included.
    for (int i = 0; i < count; ++i)
        selection[static_cast<size_t>(i)] = i < buttons ? (IsProbeButtonUp(bank, i) ? 1 : 0) : included(i);
    int rows = 0;
    int perRow = 0;
    GetProbeButtonLayout(count, rows, perRow);
    CProbeListDlg dialog(nullptr, rows, perRow, std::min(count, limit), const_cast<CProbeColors*>(colours), run,
                         nullptr, &selection, editable, help, 0, 0);
    // The caller's old selection is gone by now even on Cancel, so it may be used only when this
    // returns true.
    return dialog.DoModal() == IDOK && editable;
}

} // namespace kalvix::settings

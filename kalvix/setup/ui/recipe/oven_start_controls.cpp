/*
 * Carries a recipe's oven start between the model and a page's mode box, kind box and value field.
 * Show selects the stored mode and hands over to OnModeChanged, which hides the value controls and
 * brings back those the mode needs; a value start goes on to OnKindChanged, and ShowStartValue
 * then fills the field. Mode and kind reach an editable recipe as soon as these handlers run,
 * while a typed value waits for Store. FillModes has to run before Show, because Show looks the
 * stored mode up in the filled box.
 */
#include "kalvix/setup/ui/recipe/oven_start_controls.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/qt_convert.h"

#include <QComboBox>

#include <cmath>

namespace oven_start_controls {
constexpr UINT IDS_START_TEMPERATURE_CAPTION = 479;
constexpr UINT IDS_START_VALUE_CAPTION = 480;
constexpr UINT IDS_START_KIND_DISTANCE = 474;
constexpr UINT IDS_START_KIND_TIME = 475;
constexpr int kOvenStartNoMode = COvenStart::modeNone;

// The modes in the order offered, with their captions.
struct SOvenStartModeItem
{
    UINT text;
    int mode;
};
// The position in this list matters only for display, since each box entry carries its mode as
// data. The first entry left after FillModes' filter is also what Show falls back to: the rising
// trigger, or the temperature mode for reflow.
constexpr SOvenStartModeItem kOvenStartModes[] = {
    {377, COvenStart::modeTriggerRising}, {378, COvenStart::modeTriggerFalling}, {473, COvenStart::modeTemperature},
    {379, COvenStart::modeNone},          {477, 4},                              {380, COvenStart::modeValue},
};

// With nothing selected, currentData() is an invalid variant and toInt() would give 0, which could
// pass for a real mode or kind. The caller therefore names the value to use in that case.
int ComboData(const QComboBox* combo, int none)
{
    return combo->currentIndex() < 0 ? none : combo->currentData().toInt();
}

CString StartText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}
} // namespace oven_start_controls

COvenStartControls::COvenStartControls(QWidget* host, QComboBox* mode, QComboBox* kind, bool reflow)
    : m_host(host), m_mode(mode), m_kind(kind), m_bReflow(reflow)
{
}

bool COvenStartControls::IsEditable() const
{
    // Without an editable check set, a recipe counts as editable. The check is asked anew on each
    // call, so the answer can change while the page is open.
    return m_pRecipe != nullptr && (!m_editable || m_editable());
}

QWidget* COvenStartControls::Item(int id) const
{
    return kalvix::ui::FindControl(m_host, id);
}

void COvenStartControls::SetText(int id, const CString& text) const
{
    SetDlgItemString(m_host, id, text);
}

void COvenStartControls::FillModes()
{
    using namespace oven_start_controls;
    // Clearing first lets the list be filled again without doubling its entries.
    m_mode->clear();
    for (const SOvenStartModeItem& item : kOvenStartModes) {
        // Reflow runs carry no trigger input.
        if (m_bReflow && (item.mode == COvenStart::modeTriggerRising || item.mode == COvenStart::modeTriggerFalling))
            continue;
        m_mode->addItem(kalvix::ui::ToQString(StartText(item.text)), item.mode);
    }
    m_mode->setCurrentIndex(0);
    SetText(IDC_VALUE_UNIT, CString(CUnitsExchange::Formatter().GetTemperatureUnitText().c_str()));
}

void COvenStartControls::Show()
{
    using namespace oven_start_controls;
    if (m_pRecipe == nullptr)
        return;
    COvenStart& start = m_pRecipe->GetOvenStart();
    // This has to be settled before the kind box is rebuilt: a timed recipe gets no distance entry
    // there, so a stored distance would have nothing to select. A locked recipe is left as stored,
    // and OnModeChanged merely shows the time kind for it.
    const bool timed = IsTimedRecipeType(m_pRecipe->GetRecipeType()) != 0;
    // Recipes given by times start after a time, not a distance.
    if (timed && IsEditable() && start.GetStartMode() == COvenStart::modeValue &&
        start.GetStartType() == COvenStart::typeDistance)
        start.SetStartType(COvenStart::typeTime);
    m_kind->clear();
    if (!timed)
        m_kind->addItem(kalvix::ui::ToQString(StartText(IDS_START_KIND_DISTANCE)), COvenStart::typeDistance);
    m_kind->addItem(kalvix::ui::ToQString(StartText(IDS_START_KIND_TIME)), COvenStart::typeTime);
    // The reflow line has no trigger modes.
    int mode = start.GetStartMode();
    if (m_bReflow && m_bTriggerAsNone && (mode == COvenStart::modeTriggerRising || mode == COvenStart::modeTriggerFalling))
        mode = kOvenStartNoMode;
    // A mode that is not in the box gives -1 and falls back to the first entry. OnModeChanged
    // reads the box afterwards, so an editable recipe takes over the mode shown here.
    const int index = m_mode->findData(mode);
    m_mode->setCurrentIndex(index < 0 ? 0 : index);
    // Called directly, because setCurrentIndex raises no change signal when the index stays the
    // same, and the value controls must still be brought into line with the recipe.
    OnModeChanged();
}

// Goes by the mode and type stored in the recipe, not by the boxes, so callers write those first.
// Modes without a value leave the field untouched. The exchange runs towards the controls on local
// copies, so nothing is written back.
void COvenStartControls::ShowStartValue()
{
    if (m_pRecipe == nullptr)
        return;
    CDataExchange dx(m_host, FALSE);
    COvenStart& start = m_pRecipe->GetOvenStart();
    if (start.GetStartMode() == COvenStart::modeTemperature) {
        CDegreesC temperature = start.GetTemperature();
        CUnitsExchange::DDX_Temperature(&dx, IDC_VALUE, temperature);
        return;
    }
    if (start.GetStartMode() != COvenStart::modeValue)
        return;
    switch (start.GetStartType()) {
    case COvenStart::typeDistance: {
        CMillimeters distance = start.GetDistance();
        CUnitsExchange::DDX_Length(&dx, IDC_VALUE, distance);
        break;
    }
    case COvenStart::typeTime: {
        CMilliseconds time = start.GetTime();
        CUnitsExchange::DDX_Time(&dx, IDC_VALUE, time);
        break;
    }
    case COvenStart::typeClockTime: {
        // The time of day of the stored date.
        const double day = static_cast<double>(start.GetClockTime());
        // The whole part counts days and the fraction is the time of day: 45000.75 leaves 0.75,
        // times 86400000 ms gives 64800000 ms, or 18:00. Rounding keeps a fraction that is
        // slightly short in binary from losing a millisecond.
        std::int64_t ms = static_cast<std::int64_t>(std::llround((day - std::floor(day)) * 86400000.0));
        CUnitsExchange::DDX_Time(&dx, IDC_VALUE, ms);
        break;
    }
    default:
        break;
    }
}

void COvenStartControls::OnModeChanged()
{
    using namespace oven_start_controls;
    // Everything is hidden first, so each branch below shows just what it needs and the modes
    // without a value need no code of their own. Standing before the recipe check, it also clears
    // the controls of a page that has no recipe.
    for (int id : {IDC_VALUE_UNIT, IDC_VALUE_CAPTION, IDC_VALUE_NOTE, IDC_VALUE, IDC_KIND})
        if (QWidget* control = Item(id))
            control->hide();
    if (m_pRecipe == nullptr)
        return;
    COvenStart& start = m_pRecipe->GetOvenStart();
    const bool editable = IsEditable();
    const int mode = ComboData(m_mode, kOvenStartNoMode);
    if (mode == COvenStart::modeTemperature) {
        SetText(IDC_VALUE_CAPTION, StartText(IDS_START_TEMPERATURE_CAPTION));
        SetText(IDC_VALUE_UNIT, CString(CUnitsExchange::Formatter().GetTemperatureUnitText().c_str()));
        for (int id : {IDC_VALUE_CAPTION, IDC_VALUE_UNIT, IDC_VALUE})
            if (QWidget* control = Item(id))
                control->show();
        // Must come before ShowStartValue, which picks the quantity to display by the stored mode.
        if (editable)
            start.SetStartMode(COvenStart::modeTemperature);
        ShowStartValue();
    } else if (mode == COvenStart::modeValue) {
        int type = start.GetStartType();
        if (m_kind->findData(type) < 0)
            type = COvenStart::typeTime; // a clock time, or a distance where only times are offered
        // Show adds the time kind for every recipe, so the fallback type is found here.
        m_kind->setCurrentIndex(m_kind->findData(type));
        if (editable) {
            start.SetStartMode(COvenStart::modeValue);
            start.SetStartType(type);
        }
        OnKindChanged();
    } else if (editable) {
        // Trigger modes, no mode and mode 4 have no value field, so storing the mode is all there
        // is to do.
        start.SetStartMode(mode);
    }
}

void COvenStartControls::OnKindChanged()
{
    using namespace oven_start_controls;
    SetText(IDC_VALUE_CAPTION, oven_setup_wizard_pages::IndustryText(IDS_START_VALUE_CAPTION));
    for (int id : {IDC_VALUE_CAPTION, IDC_VALUE_NOTE, IDC_VALUE, IDC_KIND, IDC_VALUE_UNIT})
        if (QWidget* control = Item(id))
            control->show();
    if (m_pRecipe == nullptr)
        return;
    COvenStart& start = m_pRecipe->GetOvenStart();
    const int kind = ComboData(m_kind, COvenStart::typeDistance);
    if (IsEditable()) {
        start.SetStartMode(COvenStart::modeValue);
        start.SetStartType(kind);
    }
    const CUnitsFormatter& formatter = CUnitsExchange::Formatter();
    switch (kind) {
    case COvenStart::typeDistance:
        SetText(IDC_VALUE_UNIT, CString(formatter.GetLengthUnitText().c_str()));
        break;
    case COvenStart::typeTime:
        SetText(IDC_VALUE_UNIT, CString(TimeUnitLabel(formatter).c_str()));
        break;
    default:
        SetText(IDC_VALUE_UNIT, CString());
        break;
    }
    // A locked recipe keeps its own kind: show what it stores.
    if (IsEditable() || start.GetStartType() == kind)
        ShowStartValue();
}

// Reads the value field into local copies by the stored mode, then writes the recipe by the mode
// chosen in the box. Should the two differ, say a stored distance with temperature chosen, the
// text goes into the distance copy, which is not used, and the temperature keeps its stored value.
void COvenStartControls::Store(CDataExchange* pDX)
{
    using namespace oven_start_controls;
    if (m_pRecipe == nullptr || !IsEditable())
        return;
    COvenStart& start = m_pRecipe->GetOvenStart();
    const int storedMode = start.GetStartMode();
    double celsius = start.GetTemperature().GetCelsius();
    CMillimeters distance = start.GetDistance();
    CMilliseconds time = start.GetTime();
    const bool readValue = !(m_bReflow && (storedMode == COvenStart::modeTriggerRising ||
                                           storedMode == COvenStart::modeTriggerFalling));
    if (readValue) {
        if (storedMode == COvenStart::modeTemperature)
            CUnitsExchange::DDX_Temperature(pDX, IDC_VALUE, celsius);
        else if (storedMode == COvenStart::modeValue && start.GetStartType() == COvenStart::typeDistance)
            CUnitsExchange::DDX_Length(pDX, IDC_VALUE, distance);
        else if (storedMode == COvenStart::modeValue && start.GetStartType() == COvenStart::typeTime)
            CUnitsExchange::DDX_Time(pDX, IDC_VALUE, time);
    }
    const int mode = ComboData(m_mode, kOvenStartNoMode);
    if (mode == COvenStart::modeTemperature) {
        // The limits are checked ahead of the setters, so a check that ends the exchange leaves
        // the recipe as it was. Without product limits the temperature is taken unchecked.
        const CProductLimits* limits = CUnitsExchange::Formatter().GetProductLimits();
        if (limits != nullptr)
            CUnitsExchange::DDV_Temperature(pDX, celsius, CDegreesC(limits->GetMinimumTemperature(), kUnitCelsius),
                                            CDegreesC(limits->GetMaximumTemperature(), kUnitCelsius));
        start.SetStartMode(mode);
        // The kind box has no entry for this type. When the user later switches to a value start,
        // OnModeChanged does not find it there and begins with the time kind.
        start.SetStartType(COvenStart::typeTemperature);
        start.SetTemperature(CDegreesC(celsius, kUnitCelsius));
        return;
    }
    start.SetStartMode(mode);
    if (mode == COvenStart::modeValue) {
        const int kind = ComboData(m_kind, COvenStart::typeDistance);
        // Just the quantity of the chosen kind is written; the other one stays in the recipe as it
        // was.
        start.SetStartType(kind);
        if (kind == COvenStart::typeDistance)
            start.SetDistance(distance);
        else if (kind == COvenStart::typeTime)
            start.SetTime(time);
    }
}

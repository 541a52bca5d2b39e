/*
 * Lets the user edit the graph's zoom, tick intervals, live chart and right axis, with an optional
 * custom scale for the axis. Controls are built once and found by id afterwards; LoadFields writes
 * the members to them and DoDataExchange reads them back, in full or, while the axis type is being
 * switched, for the custom units alone. SelectedIndex picks the row in both the combo box and
 * m_choices, and the range fields, unit texts and custom units entry follow from it. Code that
 * fills fields clears m_bTrackEdits first, so that the change handlers react to the user's typing
 * alone. On saving, the custom units entry has to be stored before the right-axis range, because
 * the range is converted back through it.
 */
#include "kalvix/graph/ui/options/graph_options_axes.h"

#include "kalvix/controls/ui/resizing_property_sheet.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace graph_options_axes {

// The formatter's display unit for Fahrenheit.
constexpr int kGoaFahrenheitDisplay = 1;
// Smallest minor temperature interval accepted on saving, in Celsius degrees even when the fields
// show Fahrenheit.
constexpr double kGoaMinimumMinorInterval = 0.1;
// Celsius degrees added above the lower end when both zoom temperatures are the same, so that the
// zoom never gets an empty height.
constexpr double kGoaEqualZoomSpan = 10.0;
// Milliseconds added to the start when both zoom times are the same.
constexpr std::int64_t kGoaEqualZoomTime = 1000;
// Milliseconds; a shorter live period is raised to this without a message.
constexpr std::int64_t kGoaShortestLivePeriod = 1000;
constexpr UINT IDS_GOA_HIDE_CUSTOM_UNITS = 335;
constexpr UINT IDS_GOA_SHOW_CUSTOM_UNITS = 334;
constexpr UINT IDS_GOA_DISPLAYED_ORDER = 39401;
// Largest size, either side of zero, of a value shown at a custom scale limit. It also bounds the
// right-axis range while custom units are in use.
constexpr double kGoaDisplayedBound = 1000000.0;
// The controls that follow the "Use custom units" box. The box itself is in the list and has to be
// skipped when the others are disabled, or it could not be ticked again.
constexpr int kGoaCustomPanelIds[] = {IDC_GOA_USE_CUSTOM_UNITS, IDC_GOA_CUSTOM_NAME,   IDC_GOA_CUSTOM_UNIT,
                                      IDC_GOA_RAW_LOW,          IDC_GOA_RAW_HIGH,      IDC_GOA_DISPLAYED_LOW,
                                      IDC_GOA_DISPLAYED_HIGH};

// Creates an edit and registers it under its id, which is how the rest of the page finds it again.
// The edit has no parent here; the form layout that receives it supplies one.
QLineEdit* GoaEdit(CPropertyPage* page, int id)
{
    auto* edit = new QLineEdit;
    page->AddControl(edit, id);
    return edit;
}

// Callers use the result without a null test, so the id must belong to a check box that
// BuildControls has already added.
QCheckBox* GoaCheck(const CPropertyPage* page, int id)
{
    return page->GetDlgItemAs<QCheckBox>(id);
}

// Uses the fallback when the string table yields an empty text, so the button is not left blank.
QString GoaButtonText(UINT id, const char* fallback)
{
    const std::string text = LoadStringText(id);
    return kalvix::ui::ToQString(text.empty() ? std::string(fallback) : text);
}

// Raw limits of types 5 and 6 as typed: type 6 in thousands.
double GoaRawScale(int type)
{
    // A typed 20 for type 6 stands for a raw 20000; for other types the typed and raw numbers are
    // the same.
    return type == 6 ? 1000.0 : 1.0;
}

bool GoaFahrenheit(const CUnitsFormatter* formatter)
{
    return formatter != nullptr && formatter->GetTemperatureUnit() == kGoaFahrenheitDisplay;
}

// The share of the bounds' span the right-axis range may reach beyond them.
constexpr double kGoaRangeWidening = 0.3;
constexpr UINT IDS_GOA_LOW_LIMIT_TEXT = 5436;
constexpr UINT IDS_GOA_HIGH_LIMIT_TEXT = 5437;
constexpr UINT IDS_GOA_SCALE_EXAMPLE = 5438;
constexpr UINT IDS_GOA_PLUS_SIGN = 33137;
// Humidity shown as a dew point is a temperature.
constexpr int kGoaDewPointUnit = 4;

QLabel* GoaLabel(CPropertyPage* page, int id)
{
    auto* label = new QLabel;
    page->AddControl(label, id);
    return label;
}

// Compares with an absolute tolerance, since the values come from parsed text and an exact
// comparison of doubles could miss equal ones.
bool GoaNear(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}

// Custom values back to raw ones: the inverse of the entry's scale.
double GoaFromCustomUnits(const CAxisCustomUnits& units, double value)
{
    // An entry that is not in use, or whose scale has no span, returns the value unchanged; the
    // second test also keeps the division below from dividing by zero.
    if (units.Use == 0 || units.Max - units.Min == 0.0)
        return value;
    double lower = 0, upper = 0;
    GetSensorInputRange(units.SensorType, 0, &units, lower, upper);
    // With Min 0, Max 100 and an input range of 4000 to 20000, a shown 25 is a quarter of the
    // scale and becomes 0.25 * 16000 + 4000 = 8000.
    return (value - units.Min) / (units.Max - units.Min) * (upper - lower) + lower;
}

} // namespace graph_options_axes

using namespace graph_options_axes;

// Builds the controls at once, so they exist before any exchange or lookup by id. The formatter is
// kept as a plain pointer and is not deleted here, so it has to outlive the page.
CGraphOptionsAxes::CGraphOptionsAxes(int mode3D, const CUnitsFormatter* formatter)
    : CPropertyPage(IDD_GRAPH_OPTIONS_AXES), Mode3D(mode3D), m_pFormatter(formatter)
{
    SetCaption("Axes");
    // Without a formatter from the caller the application's is taken. It may still be null after
    // this, which is why the methods fall back to CUnitsExchange::Formatter() each time.
    if (m_pFormatter == nullptr)
        if (IAppServices* services = GetAppServices())
            m_pFormatter = services->GetUnitsFormatter();
    BuildControls();
}

CGraphOptionsAxes::~CGraphOptionsAxes() = default;

void CGraphOptionsAxes::BuildControls()
{
    // Two columns: the run's zoom and right axis on the left, the charts'
    // intervals and the live chart on the right; the custom units below.
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    auto* leftColumn = new QVBoxLayout;
    auto* rightColumn = new QVBoxLayout;
    columns->addLayout(leftColumn);
    columns->addLayout(rightColumn);
    layout->addLayout(columns);
    auto* zoom = new QGroupBox(QStringLiteral("Zoom"));
    auto* zoomForm = new QFormLayout(zoom);
    zoomForm->addRow(QStringLiteral("Start time"), GoaEdit(this, IDC_GOA_ZOOM_START));
    zoomForm->addRow(QStringLiteral("End time"), GoaEdit(this, IDC_GOA_ZOOM_END));
    zoomForm->addRow(QStringLiteral("Lowest temperature"), GoaEdit(this, IDC_GOA_ZOOM_LOW));
    zoomForm->addRow(QStringLiteral("Highest temperature"), GoaEdit(this, IDC_GOA_ZOOM_HIGH));
    auto* full = new QPushButton(QStringLiteral("Full zoom"));
    zoomForm->addRow(AddControl(full, IDC_GOA_FULL_ZOOM));
    leftColumn->addWidget(zoom);

    auto* ticks = new QGroupBox(QStringLiteral("Tick intervals"));
    auto* tickForm = new QFormLayout(ticks);
    tickForm->addRow(AddControl(new QCheckBox(QStringLiteral("Fixed time intervals")), IDC_GOA_TIME_TICKS));
    tickForm->addRow(QStringLiteral("Major"), GoaEdit(this, IDC_GOA_TIME_MAJOR));
    tickForm->addRow(QStringLiteral("Minor"), GoaEdit(this, IDC_GOA_TIME_MINOR));
    tickForm->addRow(
        AddControl(new QCheckBox(QStringLiteral("Fixed temperature intervals")), IDC_GOA_TEMPERATURE_TICKS));
    tickForm->addRow(QStringLiteral("Major"), GoaEdit(this, IDC_GOA_TEMPERATURE_MAJOR));
    tickForm->addRow(QStringLiteral("Minor"), GoaEdit(this, IDC_GOA_TEMPERATURE_MINOR));
    rightColumn->addWidget(ticks);

    auto* right = new QGroupBox(QStringLiteral("Right axis"));
    auto* rightForm = new QFormLayout(right);
    rightForm->addRow(QStringLiteral("Shows"), AddControl(new QComboBox, IDC_GOA_RIGHT_AXIS_TYPE));
    rightForm->addRow(QStringLiteral("Lowest value"), GoaEdit(this, IDC_GOA_RANGE_MIN));
    rightForm->addRow(QStringLiteral("Highest value"), GoaEdit(this, IDC_GOA_RANGE_MAX));
    rightForm->addRow(GoaLabel(this, IDC_GOA_RANGE_UNIT));
    auto* defaultRange = new QPushButton(QStringLiteral("Default range"));
    rightForm->addRow(AddControl(defaultRange, IDC_GOA_DEFAULT_RANGE));
    auto* customButton = new QPushButton(GoaButtonText(IDS_GOA_SHOW_CUSTOM_UNITS, "Custom units >>"));
    rightForm->addRow(AddControl(customButton, IDC_GOA_CUSTOM_UNITS_BUTTON));
    leftColumn->addWidget(right);
    leftColumn->addStretch(1);
    auto* custom = new QGroupBox(QStringLiteral("Custom units"));
    // ShowCustomUnitsPanel finds the group box by this name, so the two strings must stay the
    // same.
    custom->setObjectName(QStringLiteral("graphOptionsCustomUnits"));
    auto* customForm = new QFormLayout(custom);
    customForm->addRow(AddControl(new QCheckBox(QStringLiteral("Use custom units")), IDC_GOA_USE_CUSTOM_UNITS));
    customForm->addRow(QStringLiteral("Name"), GoaEdit(this, IDC_GOA_CUSTOM_NAME));
    customForm->addRow(QStringLiteral("Unit"), GoaEdit(this, IDC_GOA_CUSTOM_UNIT));
    customForm->addRow(GoaLabel(this, IDC_GOA_RAW_LOW_LABEL), GoaEdit(this, IDC_GOA_RAW_LOW));
    customForm->addRow(GoaLabel(this, IDC_GOA_RAW_HIGH_LABEL), GoaEdit(this, IDC_GOA_RAW_HIGH));
    customForm->addRow(GoaLabel(this, IDC_GOA_RAW_LOW_TEXT), GoaEdit(this, IDC_GOA_DISPLAYED_LOW));
    customForm->addRow(GoaLabel(this, IDC_GOA_RAW_HIGH_TEXT), GoaEdit(this, IDC_GOA_DISPLAYED_HIGH));
    customForm->addRow(GoaLabel(this, IDC_GOA_SCALE_EXAMPLE));
    // The panel starts hidden; ShowCustomUnitsPanel reveals it and enlarges the sheet to make
    // room.
    custom->hide();
    layout->addWidget(custom);

    auto* live = new QGroupBox(QStringLiteral("Live chart"));
    auto* liveForm = new QFormLayout(live);
    liveForm->addRow(QStringLiteral("Period"), GoaEdit(this, IDC_GOA_LIVE_PERIOD));
    liveForm->addRow(AddControl(new QCheckBox(QStringLiteral("Keep the traces centred")), IDC_GOA_LIVE_CENTRE));
    liveForm->addRow(QStringLiteral("Temperature span"), GoaEdit(this, IDC_GOA_LIVE_SPAN));
    rightColumn->addWidget(live);
    rightColumn->addStretch(1);
    layout->addStretch(1);

    // A zoom edit by the user marks the zoom as changed, and DoDataExchange reads the zoom fields
    // only when that mark is set.
    for (int id : {IDC_GOA_ZOOM_START, IDC_GOA_ZOOM_END, IDC_GOA_ZOOM_LOW, IDC_GOA_ZOOM_HIGH})
        connect(GetDlgItemAs<QLineEdit>(id), &QLineEdit::textChanged, this, [this] {
            if (m_bTrackEdits)
                ZoomChanged = 1;
        });
    for (int id : {IDC_GOA_LIVE_PERIOD, IDC_GOA_LIVE_SPAN})
        connect(GetDlgItemAs<QLineEdit>(id), &QLineEdit::textChanged, this, [this] {
            if (m_bTrackEdits)
                TelemetryChanged = 1;
        });
    // The clicked signal comes from the user and not from setChecked, so LoadFields can set this
    // box without marking the live chart as changed.
    connect(GoaCheck(this, IDC_GOA_LIVE_CENTRE), &QCheckBox::clicked, this, [this] {
        TelemetryChanged = 1;
        ApplyChecks();
    });
    for (int id : {IDC_GOA_TIME_TICKS, IDC_GOA_TEMPERATURE_TICKS})
        connect(GoaCheck(this, id), &QCheckBox::clicked, this, [this] { ApplyChecks(); });
    connect(full, &QPushButton::clicked, this, [this] { OnFullZoom(); });
    // The activated signal is sent for a choice by the user, not for setCurrentIndex, so filling
    // the list or restoring its selection does not start a type change.
    connect(GetDlgItemAs<QComboBox>(IDC_GOA_RIGHT_AXIS_TYPE), qOverload<int>(&QComboBox::activated), this,
            [this](int index) { OnRightAxisTypeChanged(index); });
    connect(customButton, &QPushButton::clicked, this, [this] { OnCustomUnitsButton(); });
    connect(defaultRange, &QPushButton::clicked, this, [this] { OnDefaultRange(); });
    // Typing either end turns an automatic range into a fixed one. Code that fills these fields
    // sets RangeIsAutomatic itself, as the handler stays silent with tracking off.
    for (int id : {IDC_GOA_RANGE_MIN, IDC_GOA_RANGE_MAX})
        connect(GetDlgItemAs<QLineEdit>(id), &QLineEdit::textChanged, this, [this] {
            if (!m_bTrackEdits)
                return;
            RightAxisRangeChanged = 1;
            RangeIsAutomatic = 0;
        });
    // The custom name is left out of this list because neither the scale example nor the range
    // depends on it.
    for (int id : {IDC_GOA_CUSTOM_UNIT, IDC_GOA_RAW_LOW, IDC_GOA_RAW_HIGH, IDC_GOA_DISPLAYED_LOW,
                   IDC_GOA_DISPLAYED_HIGH})
        connect(GetDlgItemAs<QLineEdit>(id), &QLineEdit::textChanged, this, [this, id] {
            if (!m_bTrackEdits)
                return;
            // A value shown at a limit is also the range's end there.
            if (id == IDC_GOA_DISPLAYED_LOW || id == IDC_GOA_DISPLAYED_HIGH) {
                const CUnitsFormatter& f = m_pFormatter != nullptr ? *m_pFormatter : CUnitsExchange::Formatter();
                double value = 0;
                // Typing 50 as the upper displayed value puts the formatted 50 into the range's
                // upper end. Tracking is still on, so that field's own handler marks the range as
                // changed and fixed; SaveRightAxisRange makes it automatic again if both ends
                // match the scale. Text that does not parse leaves the range alone.
                if (f.ParseDouble(GetDlgItemAs<QLineEdit>(id)->text().toStdString(), value))
                    GetDlgItemAs<QLineEdit>(id == IDC_GOA_DISPLAYED_LOW ? IDC_GOA_RANGE_MIN : IDC_GOA_RANGE_MAX)
                        ->setText(kalvix::ui::ToQString(f.FormatValue(value, 1)));
            }
            UpdateScaleExample();
        });
    connect(GoaCheck(this, IDC_GOA_USE_CUSTOM_UNITS), &QCheckBox::clicked, this, [this] { OnUseCustomUnitsClicked(); });
}

// Rebuilds the list of axis types together with each type's data extents, selects the type the
// page was opened with, and works out the range to show for it. It ends in ShowCustomUnits, which
// fills the fields from the result.
void CGraphOptionsAxes::FillRightAxisChoices()
{
    auto* combo = GetDlgItemAs<QComboBox>(IDC_GOA_RIGHT_AXIS_TYPE);
    combo->clear();
    // Set before the early return, so that without custom units SelectedChoice and
    // SelectedCustomUnits yield null whatever m_choices still holds.
    SelectedIndex = -1;
    if (CustomUnits == nullptr)
        return;
    IAppServices* services = GetAppServices();
    const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    const int family = options != nullptr ? options->GetProductFamily() : kFamilyReflow;
    std::vector<int> types;
    // Type 3 is offered to three families, and type 7 to all but the furnace one. A food product
    // gets 3, 4, 5, 6, 7 and a furnace 4, 5, 6; without options the reflow family applies, giving
    // 4, 5, 6, 7.
    if (family == kFamilyFood || family == kFamilyKiln || family == kFamilyOven)
        types.push_back(3);
    types.insert(types.end(), {4, 5, 6});
    if (family != kFamilyFurnace)
        types.push_back(7);
    m_choices.clear();
    const CVekfile* run = services != nullptr ? services->GetCurrentVekfile() : nullptr;
    const CUnitsFormatter& f = m_pFormatter != nullptr ? *m_pFormatter : CUnitsExchange::Formatter();
    for (int type : types) {
        combo->addItem(kalvix::ui::ToQString(GetMeasurementTypeName(type)), type);
        SRightAxisChoice choice;
        choice.type = type;
        CZoom extents;
        // Extents whose low end lies above the high end count as no data. The hasData flag matters
        // later: without it the range fields are shown but not saved.
        if (run != nullptr && run->CalculateExtents(extents, type) && extents.GetLowValue() <= extents.GetHighValue()) {
            choice.low = extents.GetLowValue();
            choice.high = extents.GetHighValue();
            choice.hasData = true;
        } else if (type == 3) {
            GetSensorInputRange(3, f.GetHumidityUnit(), nullptr, choice.low, choice.high);
        }
        // One choice is added for each combo row, in the same order, because SelectedIndex is used
        // for both lists.
        m_choices.push_back(choice);
    }
    const int opened = combo->findData(OpenedRightAxisType);
    // An opened type that this family does not offer falls back to the first row.
    SelectedIndex = opened >= 0 ? opened : 0;
    combo->setCurrentIndex(SelectedIndex);
    // The range shown for the opened type: the run's fixed one when it is
    // of that type (humidity only in the unit it was stored in), else the
    // data's.
    if (const SRightAxisChoice* choice = SelectedChoice()) {
        const int type = choice->type;
        const bool humidityKept = type == 3 && run != nullptr && run->m_nAxisUnit == f.GetHumidityUnit();
        RangeIsAutomatic = 1;
        ShownRangeInCustomUnits = 0;
        // A RangeSensorType of 8, which SaveRightAxisRange stores for an automatic range, matches
        // no type here, so the data's extents are taken instead.
        if (RangeSensorType == type && ((type >= 4 && type <= 7) || humidityKept)) {
            ShownRangeMin = std::min(RangeMin, RangeMax);
            ShownRangeMax = std::max(RangeMin, RangeMax);
            ShownRangeFromData = 0;
            RangeIsAutomatic = 0;
        } else {
            ShownRangeMin = choice->low;
            ShownRangeMax = choice->high;
            ShownRangeFromData = 1;
        }
        // The opened range is converted once, here, and flagged. FillRangeFields tests the flag so
        // that it does not show custom numbers as raw ones or convert them again.
        if (const CAxisCustomUnits* units = SelectedCustomUnits(); units != nullptr && units->Use) {
            ShownRangeMin = units->Convert(ShownRangeMin);
            ShownRangeMax = units->Convert(ShownRangeMax);
            ShownRangeInCustomUnits = 1;
        }
    }
    ShowCustomUnits();
}

const CGraphOptionsAxes::SRightAxisChoice* CGraphOptionsAxes::SelectedChoice() const
{
    // The pointer leads into m_choices and holds only until the list is filled again.
    return SelectedIndex >= 0 && SelectedIndex < static_cast<int>(m_choices.size()) ? &m_choices[SelectedIndex]
                                                                                      : nullptr;
}

// Turns a raw value into the number the range fields show. In Fahrenheit a type 7 value is scaled
// without an offset, so 10 shows as 18, while a dew point goes through the full temperature
// conversion. A raw 2500 of type 6 shows as 2.5.
double CGraphOptionsAxes::RangeToDisplay(int type, double raw) const
{
    const CUnitsFormatter& f = m_pFormatter != nullptr ? *m_pFormatter : CUnitsExchange::Formatter();
    if (type == 3 && f.GetHumidityUnit() == kGoaDewPointUnit && GoaFahrenheit(&f))
        return f.ConvertTemperatureForDisplay(raw);
    if (type == 7 && GoaFahrenheit(&f))
        return raw * 9.0 / 5.0;
    if ((type == 5 && f.GetMassUnit() == 1) || type == 6)
        return raw / 1000.0;
    return raw;
}

// The inverse of RangeToDisplay, with the same tests in the same order. A change to one must be
// made in the other, or a range would shift each time it is shown and saved.
double CGraphOptionsAxes::RangeFromDisplay(int type, double shown) const
{
    const CUnitsFormatter& f = m_pFormatter != nullptr ? *m_pFormatter : CUnitsExchange::Formatter();
    if (type == 3 && f.GetHumidityUnit() == kGoaDewPointUnit && GoaFahrenheit(&f))
        return f.ConvertTemperatureFromDisplay(shown);
    if (type == 7 && GoaFahrenheit(&f))
        return shown * 5.0 / 9.0;
    if ((type == 5 && f.GetMassUnit() == 1) || type == 6)
        return shown * 1000.0;
    return shown;
}

// Writes both ends with tracking off, so RangeIsAutomatic and RightAxisRangeChanged keep their
// values and the caller decides them. Tracking is on afterwards whatever it was before, so a
// caller that needs it off has to clear it again.
void CGraphOptionsAxes::PutRange(double low, double high, int decimals)
{
    const CUnitsFormatter& f = m_pFormatter != nullptr ? *m_pFormatter : CUnitsExchange::Formatter();
    m_bTrackEdits = 0;
    GetDlgItemAs<QLineEdit>(IDC_GOA_RANGE_MIN)->setText(kalvix::ui::ToQString(f.FormatValue(low, decimals)));
    GetDlgItemAs<QLineEdit>(IDC_GOA_RANGE_MAX)->setText(kalvix::ui::ToQString(f.FormatValue(high, decimals)));
    m_bTrackEdits = 1;
}

// Picks the range to show: the opened one while its type and scale are still selected, else the
// custom scale's ends, the data's extents or the input range, in that order of preference.
// applyCustom has an effect only when the type has an entry and its box is ticked.
void CGraphOptionsAxes::FillRangeFields(bool applyCustom)
{
    const SRightAxisChoice* choice = SelectedChoice();
    if (choice == nullptr)
        return;
    const CUnitsFormatter& f = m_pFormatter != nullptr ? *m_pFormatter : CUnitsExchange::Formatter();
    const int type = choice->type;
    const CAxisCustomUnits* units = SelectedCustomUnits();
    const bool custom = applyCustom && units != nullptr && GoaCheck(this, IDC_GOA_USE_CUSTOM_UNITS)->isChecked();
    if (custom) {
        if (type == OpenedRightAxisType && ShownRangeInCustomUnits) {
            PutRange(ShownRangeMin, ShownRangeMax, 1);
            RangeIsAutomatic = ShownRangeFromData;
        } else {
            // The values shown at the two limits.
            m_bTrackEdits = 0;
            GetDlgItemAs<QLineEdit>(IDC_GOA_RANGE_MIN)->setText(GetDlgItemAs<QLineEdit>(IDC_GOA_DISPLAYED_LOW)->text());
            GetDlgItemAs<QLineEdit>(IDC_GOA_RANGE_MAX)->setText(GetDlgItemAs<QLineEdit>(IDC_GOA_DISPLAYED_HIGH)->text());
            m_bTrackEdits = 1;
            RangeIsAutomatic = 1;
        }
        return;
    }
    const int decimals = f.GetMeasurementDecimals(type);
    // A range that was converted to custom units at opening is not usable here once the box is
    // unticked, so the data's extents are shown in its place.
    if (type == OpenedRightAxisType && !ShownRangeInCustomUnits) {
        PutRange(RangeToDisplay(type, ShownRangeMin), RangeToDisplay(type, ShownRangeMax), decimals);
        RangeIsAutomatic = ShownRangeFromData;
    } else if (choice->hasData) {
        PutRange(RangeToDisplay(type, choice->low), RangeToDisplay(type, choice->high), decimals);
        RangeIsAutomatic = 1;
    } else {
        double low = 0, high = 0;
        // With no data there is nothing for an automatic range to follow, so the input range is
        // shown as a fixed one.
        GetSensorInputRange(type, f.GetHumidityUnit(), units, low, high);
        PutRange(RangeToDisplay(type, low), RangeToDisplay(type, high), decimals);
        RangeIsAutomatic = 0;
    }
}

// Resets the range to the ends of the custom scale as typed, or to the data's extents, or to the
// input range where there is no data. It marks the range automatic last, so saving stores no fixed
// type for it.
void CGraphOptionsAxes::OnDefaultRange()
{
    const SRightAxisChoice* choice = SelectedChoice();
    if (choice == nullptr || Mode3D)
        return;
    const CUnitsFormatter& f = m_pFormatter != nullptr ? *m_pFormatter : CUnitsExchange::Formatter();
    if (SelectedCustomUnits() != nullptr && GoaCheck(this, IDC_GOA_USE_CUSTOM_UNITS)->isChecked()) {
        double low = 0, high = 0;
        f.ParseDouble(GetDlgItemAs<QLineEdit>(IDC_GOA_DISPLAYED_LOW)->text().toStdString(), low);
        f.ParseDouble(GetDlgItemAs<QLineEdit>(IDC_GOA_DISPLAYED_HIGH)->text().toStdString(), high);
        PutRange(low, high, 1);
    } else {
        const int type = choice->type;
        double low = choice->low, high = choice->high;
        if (!choice->hasData)
            GetSensorInputRange(type, f.GetHumidityUnit(), SelectedCustomUnits(), low, high);
        PutRange(RangeToDisplay(type, low), RangeToDisplay(type, high), f.GetMeasurementDecimals(type));
    }
    RangeIsAutomatic = 1;
}

// Rewrites the texts beside the displayed values and an example that pairs the middles of both
// scales. It works from the fields as typed, not from the stored entry, so it can run at each
// keystroke.
void CGraphOptionsAxes::UpdateScaleExample()
{
    const CAxisCustomUnits* units = SelectedCustomUnits();
    const SRightAxisChoice* choice = SelectedChoice();
    if (units == nullptr || choice == nullptr)
        return;
    const CUnitsFormatter& f = m_pFormatter != nullptr ? *m_pFormatter : CUnitsExchange::Formatter();
    const int type = choice->type;
    const bool use = GoaCheck(this, IDC_GOA_USE_CUSTOM_UNITS)->isChecked();
    const std::string typeUnit = f.GetQuantityUnitText(type);
    const std::string customUnit = GetDlgItemAs<QLineEdit>(IDC_GOA_CUSTOM_UNIT)->text().toStdString();
    if (use)
        GetDlgItemAs<QLabel>(IDC_GOA_RANGE_UNIT)->setText(kalvix::ui::ToQString(customUnit));
    // Text that does not parse yields the fallback, since a field may be half typed when this
    // runs.
    const auto read = [&f, this](int id, double fallback) {
        double value = fallback;
        return f.ParseDouble(GetDlgItemAs<QLineEdit>(id)->text().toStdString(), value) ? value : fallback;
    };
    // The typed input limits, raw, within what the entry can hold.
    double lower = 0, upper = 0;
    GetSensorInputRange(type, f.GetHumidityUnit(), units, lower, upper);
    if (type == 5 || type == 6) {
        const double bound = 100000.0;
        const double lowest = type == 6 ? 0.0 : -bound;
        const double scale = GoaRawScale(type);
        // Type 6 is typed in thousands, so the fallback is divided by the scale first and the
        // result multiplied back. Typed limits of 4 and 20 become 4000 and 20000.
        lower = std::clamp(read(IDC_GOA_RAW_LOW, lower / scale) * scale, lowest, bound);
        upper = std::clamp(read(IDC_GOA_RAW_HIGH, upper / scale) * scale, lowest, bound);
        // The limits may be typed in either order; the texts still name the smaller one as the low
        // limit, as the saved entry does.
        if (lower > upper)
            std::swap(lower, upper);
    }
    const auto signedText = [&f](double value) {
        const std::string text = f.FormatValue(value, 1);
        return value > 0 ? LoadStringText(IDS_GOA_PLUS_SIGN) + text : text;
    };
    const auto put = [this](int id, const std::string& text) {
        GetDlgItemAs<QLabel>(id)->setText(kalvix::ui::ToQString(text));
    };
    put(IDC_GOA_RAW_LOW_TEXT,
        FormatMessageText(LoadStringText(IDS_GOA_LOW_LIMIT_TEXT), {signedText(RangeToDisplay(type, lower)), typeUnit}));
    put(IDC_GOA_RAW_HIGH_TEXT,
        FormatMessageText(LoadStringText(IDS_GOA_HIGH_LIMIT_TEXT), {signedText(RangeToDisplay(type, upper)), typeUnit}));
    const double shownLow = std::clamp(read(IDC_GOA_DISPLAYED_LOW, 0.0), -kGoaDisplayedBound, kGoaDisplayedBound);
    const double shownHigh = std::clamp(read(IDC_GOA_DISPLAYED_HIGH, 0.0), -kGoaDisplayedBound, kGoaDisplayedBound);
    // For type 6 limits of 4000 and 20000 the middle is 12000, shown as 12; with displayed values
    // 0 and 100 the example pairs it with 50.
    const std::string rawMiddle = f.FormatValue(RangeToDisplay(type, (lower + upper) / 2.0), 1) + typeUnit;
    const std::string shownMiddle = f.FormatValue((shownLow + shownHigh) / 2.0, 1) + " " + customUnit;
    put(IDC_GOA_SCALE_EXAMPLE, FormatMessageText(LoadStringText(IDS_GOA_SCALE_EXAMPLE), {rawMiddle, shownMiddle}));
}

// Returns 8 when nothing is selected, the same number that marks an automatic range in
// RangeSensorType; the list never offers it as a type.
int CGraphOptionsAxes::SelectedType() const
{
    const auto* combo = GetDlgItemAs<QComboBox>(IDC_GOA_RIGHT_AXIS_TYPE);
    return SelectedIndex >= 0 && SelectedIndex < combo->count() ? combo->itemData(SelectedIndex).toInt() : 8;
}

// Returns the entry itself for writing: SaveCustomUnits stores through this pointer. Null means
// that the selected type has no custom units or that nothing is selected.
CAxisCustomUnits* CGraphOptionsAxes::SelectedCustomUnits() const
{
    return SelectedIndex >= 0 ? FindAxisCustomUnits(CustomUnits, SelectedType()) : nullptr;
}

void CGraphOptionsAxes::ShowCustomUnitsPanel(bool show)
{
    // Compared before the flag is overwritten, so that showing a panel already open does not
    // enlarge the sheet a second time.
    const bool changed = (CustomUnitsPanelShown != 0) != show;
    CustomUnitsPanelShown = show ? 1 : 0;
    if (auto* panel = findChild<QGroupBox*>(QStringLiteral("graphOptionsCustomUnits"))) {
        // The sheet grows by the panel's height while it shows.
        const int height = panel->sizeHint().height() + 10;
        panel->setVisible(show);
        // In a sheet that is not a CResizingPropertySheet the panel is still shown or hidden, but
        // no size is changed.
        if (changed)
            if (auto* sheet = dynamic_cast<CResizingPropertySheet*>(GetSheet()))
                sheet->ResizeSheet(0, show ? height : -height);
    }
    GetDlgItemAs<QPushButton>(IDC_GOA_CUSTOM_UNITS_BUTTON)
        ->setText(show ? GoaButtonText(IDS_GOA_HIDE_CUSTOM_UNITS, "Custom units <<")
                       : GoaButtonText(IDS_GOA_SHOW_CUSTOM_UNITS, "Custom units >>"));
}

// Brings the whole right-axis part in line with the selected type. The entry's fields have to be
// filled first, because the scale example and the range fields are then computed from those
// fields.
void CGraphOptionsAxes::ShowCustomUnits()
{
    const CAxisCustomUnits* units = SelectedCustomUnits();
    GetDlgItem(IDC_GOA_CUSTOM_UNITS_BUTTON)->setEnabled(units != nullptr && !Mode3D);
    const CUnitsFormatter& f = m_pFormatter != nullptr ? *m_pFormatter : CUnitsExchange::Formatter();
    const std::string typeUnit = f.GetQuantityUnitText(SelectedType());
    GetDlgItemAs<QLabel>(IDC_GOA_RANGE_UNIT)->setText(kalvix::ui::ToQString(typeUnit));
    if (units == nullptr) {
        // A type without an entry closes a panel left open by the previous type, which would
        // otherwise show that type's values.
        if (CustomUnitsPanelShown)
            ShowCustomUnitsPanel(false);
        FillRangeFields(false);
        return;
    }
    const int type = units->SensorType;
    // With tracking on, setting the displayed values would copy them into the range fields and
    // mark the range as edited.
    m_bTrackEdits = 0;
    GoaCheck(this, IDC_GOA_USE_CUSTOM_UNITS)->setChecked(units->Use != 0);
    GetDlgItemAs<QLineEdit>(IDC_GOA_CUSTOM_NAME)->setText(kalvix::ui::ToQString(units->Name));
    GetDlgItemAs<QLineEdit>(IDC_GOA_CUSTOM_UNIT)->setText(kalvix::ui::ToQString(units->Unit));
    const double scale = GoaRawScale(type);
    // The entry holds raw limits, so a type 6 limit of 4000 is shown as 4.
    GetDlgItemAs<QLineEdit>(IDC_GOA_RAW_LOW)->setText(kalvix::ui::ToQString(f.FormatValue(units->LimitMin / scale, 1)));
    GetDlgItemAs<QLineEdit>(IDC_GOA_RAW_HIGH)->setText(kalvix::ui::ToQString(f.FormatValue(units->LimitMax / scale, 1)));
    GetDlgItemAs<QLineEdit>(IDC_GOA_DISPLAYED_LOW)->setText(kalvix::ui::ToQString(f.FormatValue(units->Min, 1)));
    GetDlgItemAs<QLineEdit>(IDC_GOA_DISPLAYED_HIGH)->setText(kalvix::ui::ToQString(f.FormatValue(units->Max, 1)));
    // The same message serves as the field's label with an empty value, and in UpdateScaleExample
    // as a text with the value filled in.
    GetDlgItemAs<QLabel>(IDC_GOA_RAW_LOW_LABEL)
        ->setText(kalvix::ui::ToQString(FormatMessageText(LoadStringText(IDS_GOA_LOW_LIMIT_TEXT), {"", typeUnit})));
    GetDlgItemAs<QLabel>(IDC_GOA_RAW_HIGH_LABEL)
        ->setText(kalvix::ui::ToQString(FormatMessageText(LoadStringText(IDS_GOA_HIGH_LIMIT_TEXT), {"", typeUnit})));
    m_bTrackEdits = 1;
    UpdateScaleExample();
    // Called directly because setChecked above sends no clicked signal. It enables the fields and
    // fills the range for the box's new state.
    OnUseCustomUnitsClicked();
}

// Follows the state of the box on the page and leaves the entry alone; Use is stored when the page
// is saved.
void CGraphOptionsAxes::OnUseCustomUnitsClicked()
{
    const bool use = GoaCheck(this, IDC_GOA_USE_CUSTOM_UNITS)->isChecked();
    const int type = SelectedType();
    for (int id : kGoaCustomPanelIds) {
        if (id == IDC_GOA_USE_CUSTOM_UNITS)
            continue;
        // Only types 5 and 6 take their input limits from the entry.
        const bool limits = id == IDC_GOA_RAW_LOW || id == IDC_GOA_RAW_HIGH;
        GetDlgItem(id)->setEnabled(use && (!limits || type == 5 || type == 6));
    }
    // The range's unit and ends follow the scale in use.
    const CUnitsFormatter& f = m_pFormatter != nullptr ? *m_pFormatter : CUnitsExchange::Formatter();
    const std::string unit = use ? GetDlgItemAs<QLineEdit>(IDC_GOA_CUSTOM_UNIT)->text().toStdString()
                                 : f.GetQuantityUnitText(type);
    GetDlgItemAs<QLabel>(IDC_GOA_RANGE_UNIT)->setText(kalvix::ui::ToQString(unit));
    FillRangeFields(use);
}

void CGraphOptionsAxes::OnCustomUnitsButton()
{
    if (SelectedCustomUnits() == nullptr || Mode3D)
        return;
    ShowCustomUnitsPanel(!CustomUnitsPanelShown);
}

// Saves the custom units of the type being left, then shows the new type. Range ends typed for the
// old type are not kept: returning to it fills them afresh.
void CGraphOptionsAxes::OnRightAxisTypeChanged(int index)
{
    auto* combo = GetDlgItemAs<QComboBox>(IDC_GOA_RIGHT_AXIS_TYPE);
    // The activated signal also arrives when the current row is picked again; refilling the fields
    // then would discard what was typed.
    if (index == SelectedIndex)
        return;
    if (SelectedIndex >= 0) {
        // The flag makes DoDataExchange stop after the custom units, so an unfinished zoom or
        // interval elsewhere on the page cannot block the switch.
        SavingCustomUnitsOnly = 1;
        const BOOL kept = UpdateData(TRUE);
        SavingCustomUnitsOnly = 0;
        if (!kept) {
            const QSignalBlocker block(combo);
            // A refused value puts the old row back. SelectedIndex has not moved yet, so the list,
            // the entry and the fields still belong together.
            combo->setCurrentIndex(SelectedIndex);
            return;
        }
    }
    // Moved only after the save, since SaveCustomUnits finds its entry through SelectedIndex.
    SelectedIndex = index;
    ShowCustomUnits();
}

// Stores the panel's fields in the selected type's entry. Name, unit, limits and scale are written
// at the end, after the checks, so that a check which ends the exchange leaves the old ones in
// place.
void CGraphOptionsAxes::SaveCustomUnits(CDataExchange* pDX)
{
    CAxisCustomUnits* units = SelectedCustomUnits();
    // An entry is written only while its panel is open; with the panel closed it keeps its earlier
    // contents.
    if (units == nullptr || !CustomUnitsPanelShown)
        return;
    const int type = SelectedType();
    units->SensorType = type;
    // Unticking the box only clears Use. The name, limits and scale stay in the entry and appear
    // again when the panel is next filled.
    if (!GoaCheck(this, IDC_GOA_USE_CUSTOM_UNITS)->isChecked()) {
        units->Use = 0;
        return;
    }
    CString name, unit;
    DDX_Text(pDX, IDC_GOA_CUSTOM_NAME, name);
    DDV_MaxChars(pDX, name, kGoaCustomTextLength);
    DDX_Text(pDX, IDC_GOA_CUSTOM_UNIT, unit);
    DDV_MaxChars(pDX, unit, kGoaCustomTextLength);
    // Types other than 5 and 6 keep the limits the entry already has, as their limit fields are
    // disabled.
    double limitMin = units->LimitMin, limitMax = units->LimitMax;
    if (type == 5 || type == 6) {
        // The bounds apply to the typed numbers: 100 for type 6 is a raw 100000, the same raw
        // bound as for type 5.
        const double bound = type == 6 ? 100.0 : 100000.0;
        const double lowestLimit = type == 6 ? 0.0 : -bound;
        double low = 0, high = 0;
        CUnitsExchange::DDX_Double(pDX, IDC_GOA_RAW_LOW, low, 1);
        CUnitsExchange::DDV_Double(pDX, low, lowestLimit, bound);
        CUnitsExchange::DDX_Double(pDX, IDC_GOA_RAW_HIGH, high, 1);
        CUnitsExchange::DDV_Double(pDX, high, lowestLimit, bound);
        // Limits may be typed in either order: 20 and 4 for type 6 are stored as 4000 and 20000.
        // The displayed values below, in contrast, must ascend.
        limitMin = std::min(low, high) * GoaRawScale(type);
        limitMax = std::max(low, high) * GoaRawScale(type);
    }
    double shownLow = 0, shownHigh = 0;
    CUnitsExchange::DDX_Double(pDX, IDC_GOA_DISPLAYED_LOW, shownLow, 1);
    CUnitsExchange::DDV_Double(pDX, shownLow, -kGoaDisplayedBound, kGoaDisplayedBound);
    CUnitsExchange::DDX_Double(pDX, IDC_GOA_DISPLAYED_HIGH, shownHigh, 1);
    CUnitsExchange::DDV_Double(pDX, shownHigh, shownLow, kGoaDisplayedBound);
    // Values are scaled back by the difference of the two: equal ones
    // would divide by zero.
    if (shownHigh <= shownLow) {
        AfxMessageBox(IDS_GOA_DISPLAYED_ORDER, MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    units->Use = 1;
    units->Name = name;
    units->Unit = unit;
    units->LimitMin = limitMin;
    units->LimitMax = limitMax;
    units->Min = shownLow;
    units->Max = shownHigh;
}

// Enables the fields that depend on a check box. It reads the boxes as they stand, so code that
// sets them with setChecked must call this afterwards.
void CGraphOptionsAxes::ApplyChecks()
{
    const auto enable = [this](int id, bool on) {
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(on);
    };
    enable(IDC_GOA_LIVE_SPAN, GoaCheck(this, IDC_GOA_LIVE_CENTRE)->isChecked());
    const bool time = GoaCheck(this, IDC_GOA_TIME_TICKS)->isChecked();
    enable(IDC_GOA_TIME_MAJOR, time);
    enable(IDC_GOA_TIME_MINOR, time);
    const bool temperature = GoaCheck(this, IDC_GOA_TEMPERATURE_TICKS)->isChecked();
    enable(IDC_GOA_TEMPERATURE_MAJOR, temperature);
    enable(IDC_GOA_TEMPERATURE_MINOR, temperature);
}

BOOL CGraphOptionsAxes::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    FillRightAxisChoices();
    // The 3-D view leaves the tick intervals and live chart editable. DoDataExchange tests Mode3D
    // as well, so the disabled zoom and right axis are not written either.
    if (Mode3D)
        for (int id : {IDC_GOA_ZOOM_HIGH, IDC_GOA_ZOOM_LOW, IDC_GOA_ZOOM_END, IDC_GOA_ZOOM_START, IDC_GOA_FULL_ZOOM,
                       IDC_GOA_RIGHT_AXIS_TYPE, IDC_GOA_RANGE_MIN, IDC_GOA_RANGE_MAX, IDC_GOA_DEFAULT_RANGE,
                       IDC_GOA_CUSTOM_UNITS_BUTTON})
            GetDlgItem(id)->setEnabled(false);
    GoaCheck(this, IDC_GOA_TEMPERATURE_TICKS)->setChecked(SpecifyYAxisTickInterval != 0);
    GoaCheck(this, IDC_GOA_TIME_TICKS)->setChecked(SpecifyXAxisTickInterval != 0);
    ApplyChecks();
    // Cleared last, so that the flags report only what the user does after the page has opened.
    ZoomChanged = 0;
    TelemetryChanged = 0;
    RightAxisRangeChanged = 0;
    return TRUE;
}

// Puts the run's full zoom into the zoom fields; without a run, or in the 3-D view, it does
// nothing.
void CGraphOptionsAxes::OnFullZoom()
{
    IAppServices* services = GetAppServices();
    const CVekfile* run = services != nullptr ? services->GetCurrentVekfile() : nullptr;
    if (run == nullptr || Mode3D)
        return;
    Zoom = run->GetFullZoom();
    // Restricts LoadFields to the zoom, so that unsaved text in the interval and live chart fields
    // is not overwritten by the members.
    ZoomOnly = 1;
    LoadFields();
    ZoomOnly = 0;
    // LoadFields writes without tracking, so the mark is set by hand. If the full zoom is already
    // the user's zoom there is nothing to save, and an earlier mark is dropped.
    ZoomChanged = run->GetFullZoom() != run->GetUserZoom() ? 1 : 0;
}

void CGraphOptionsAxes::LoadFields()
{
    const CUnitsFormatter& units = m_pFormatter != nullptr ? *m_pFormatter : CUnitsExchange::Formatter();
    m_bTrackEdits = 0;
    const auto put = [this](int id, const std::string& text) {
        GetDlgItemAs<QLineEdit>(id)->setText(kalvix::ui::ToQString(text));
    };
    put(IDC_GOA_ZOOM_LOW, units.FormatTemperature(Zoom.GetLowValue()));
    put(IDC_GOA_ZOOM_HIGH, units.FormatTemperature(Zoom.GetHighValue()));
    put(IDC_GOA_ZOOM_START, units.FormatTime(Zoom.GetStartTime()));
    put(IDC_GOA_ZOOM_END, units.FormatTime(Zoom.GetEndTime()));
    if (!ZoomOnly) {
        put(IDC_GOA_LIVE_PERIOD, units.FormatTime(TelemetryViewPeriod));
        put(IDC_GOA_LIVE_SPAN, units.FormatTemperatureDifference(TelemetryYAxisRange.GetCelsius()));
        GoaCheck(this, IDC_GOA_LIVE_CENTRE)->setChecked(TelemetryCenterInYAxis != 0);
        put(IDC_GOA_TIME_MAJOR, units.FormatTime(XAxisMajorTickInterval));
        put(IDC_GOA_TIME_MINOR, units.FormatTime(XAxisMinorTickInterval));
        // Intervals are differences: Fahrenheit scales them without offset.
        const int decimals = units.GetTemperatureDecimals();
        // A minor interval of 0.55 Celsius degrees becomes 0.99 in Fahrenheit, and rounding to one
        // decimal shows it as 1.0. Adding the usual 32 would be wrong for a difference.
        const double scale = GoaFahrenheit(&units) ? 9.0 / 5.0 : 1.0;
        const double power = std::pow(10.0, decimals);
        put(IDC_GOA_TEMPERATURE_MAJOR,
            units.FormatValue(std::round(YAxisMajorTickInterval * scale * power) / power, decimals));
        put(IDC_GOA_TEMPERATURE_MINOR,
            units.FormatValue(std::round(YAxisMinorTickInterval * scale * power) / power, decimals));
    }
    m_bTrackEdits = 1;
}

// Handles loading, a save of the custom units alone during a type change, and the full save. The
// full save takes the zoom, live chart, intervals, custom units and right axis in turn, and the
// members of one part are set before the next part is checked.
void CGraphOptionsAxes::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate) {
        LoadFields();
        return;
    }
    if (SavingCustomUnitsOnly) {
        SaveCustomUnits(pDX);
        return;
    }
    const CUnitsFormatter& units = m_pFormatter != nullptr ? *m_pFormatter : CUnitsExchange::Formatter();
    const CProductLimits* limits = units.GetProductLimits();
    // Without product limits, wide fixed bounds stand in, so that the checks below still have a
    // range to work with.
    const double lowestC = limits != nullptr ? limits->GetMinimumTemperature() : -1000.0;
    const double highestC = limits != nullptr ? limits->GetMaximumTemperature() : 10000.0;
    const std::int64_t longest = limits != nullptr ? limits->GetMaximumTime() : 0x7fffffffLL;
    const CDegreesC lowest(lowestC, kUnitCelsius);
    const CDegreesC highest(highestC, kUnitCelsius);
    const bool fahrenheit = GoaFahrenheit(&units);

    // An untouched zoom is not read back, since its text is formatted and could replace the stored
    // values with rounded ones.
    if (ZoomChanged && !Mode3D) {
        std::int64_t end = 0, start = 0;
        CUnitsExchange::DDX_Time(pDX, IDC_GOA_ZOOM_END, end);
        CUnitsExchange::DDX_Time(pDX, IDC_GOA_ZOOM_START, start);
        // Reversed ends are exchanged, not refused. Equal ones are then spread: a start and end of
        // 5000 ms become 5000 and 6000, and two temperatures of 100 become 100 and 110.
        if (end < start)
            std::swap(start, end);
        if (end == start)
            end = start + kGoaEqualZoomTime;
        double high = 0, low = 0;
        CUnitsExchange::DDX_Temperature(pDX, IDC_GOA_ZOOM_HIGH, high);
        CUnitsExchange::DDV_Temperature(pDX, high, lowest, highest);
        CUnitsExchange::DDX_Temperature(pDX, IDC_GOA_ZOOM_LOW, low);
        CUnitsExchange::DDV_Temperature(pDX, low, lowest, highest);
        if (high < low)
            std::swap(low, high);
        if (high == low)
            high = low + kGoaEqualZoomSpan;
        Zoom.SetStartTime(CMilliseconds(start));
        Zoom.SetEndTime(CMilliseconds(end));
        Zoom.SetLowValue(low);
        Zoom.SetHighValue(high);
    }

    std::int64_t period = 0;
    CUnitsExchange::DDX_Time(pDX, IDC_GOA_LIVE_PERIOD, period);
    TelemetryViewPeriod = CMilliseconds(std::max(period, kGoaShortestLivePeriod));
    TelemetryCenterInYAxis = GoaCheck(this, IDC_GOA_LIVE_CENTRE)->isChecked() ? 1 : 0;
    // The span is read only while its field is enabled; otherwise the stored one stays as it was.
    if (TelemetryCenterInYAxis) {
        double span = 0;
        CUnitsExchange::DDX_Temperature(pDX, IDC_GOA_LIVE_SPAN, span, false);
        // One Fahrenheit degree is about 0.556 Celsius degrees, so the lower bound of 0.55 accepts
        // a typed 1 in that unit.
        CUnitsExchange::DDV_Temperature(pDX, span, CDegreesC(fahrenheit ? 0.55 : 1.0, kUnitCelsius), highest, false);
        TelemetryYAxisRange = CDegreesC(span, kUnitCelsius);
    }

    SpecifyXAxisTickInterval = GoaCheck(this, IDC_GOA_TIME_TICKS)->isChecked() ? 1 : 0;
    if (SpecifyXAxisTickInterval) {
        std::int64_t major = 0, minor = 0;
        CUnitsExchange::DDX_Time(pDX, IDC_GOA_TIME_MAJOR, major);
        CUnitsExchange::DDV_Time(pDX, major, CMilliseconds(1), CMilliseconds(longest));
        CUnitsExchange::DDX_Time(pDX, IDC_GOA_TIME_MINOR, minor);
        // The major interval is the upper bound for the minor one, so it has to be read and
        // checked first. The temperature intervals below follow the same order.
        CUnitsExchange::DDV_Time(pDX, minor, CMilliseconds(1), CMilliseconds(major));
        XAxisMajorTickInterval = CMilliseconds(major);
        XAxisMinorTickInterval = CMilliseconds(minor);
    }

    SpecifyYAxisTickInterval = GoaCheck(this, IDC_GOA_TEMPERATURE_TICKS)->isChecked() ? 1 : 0;
    if (SpecifyYAxisTickInterval) {
        double major = 0, minor = 0;
        CUnitsExchange::DDX_Temperature(pDX, IDC_GOA_TEMPERATURE_MAJOR, major, false);
        CUnitsExchange::DDV_Temperature(pDX, major, CDegreesC(fahrenheit ? 5.0 / 9.0 : 1.0, kUnitCelsius), highest,
                                        false);
        CUnitsExchange::DDX_Temperature(pDX, IDC_GOA_TEMPERATURE_MINOR, minor, false);
        CUnitsExchange::DDV_Temperature(pDX, minor, CDegreesC(kGoaMinimumMinorInterval, kUnitCelsius),
                                        CDegreesC(major, kUnitCelsius), false);
        YAxisMajorTickInterval = major;
        YAxisMinorTickInterval = minor;
    }

    // Has to run before SaveRightAxisRange, which converts the typed range with the entry's new
    // limits and scale.
    SaveCustomUnits(pDX);
    if (SelectedIndex >= 0 && !Mode3D) {
        RightAxisType = SelectedType();
        SaveRightAxisRange(pDX);
    }
}

// Reads the range in the units shown and stores it as raw values in ascending order. For a type
// without data it returns at once, so the earlier range stays although RightAxisType has already
// changed.
void CGraphOptionsAxes::SaveRightAxisRange(CDataExchange* pDX)
{
    const SRightAxisChoice* choice = SelectedChoice();
    if (choice == nullptr || !choice->hasData)
        return;
    const CUnitsFormatter& f = m_pFormatter != nullptr ? *m_pFormatter : CUnitsExchange::Formatter();
    const int type = choice->type;
    const CAxisCustomUnits* units = SelectedCustomUnits();
    const bool custom = units != nullptr && GoaCheck(this, IDC_GOA_USE_CUSTOM_UNITS)->isChecked();
    // The bounds: the custom scale's, or the type's input range widened to
    // the data's, in the units the fields show.
    double lowest = -kGoaDisplayedBound, highest = kGoaDisplayedBound;
    int decimals = 1;
    if (!custom) {
        GetSensorInputRange(type, f.GetHumidityUnit(), units, lowest, highest);
        // Data may lie outside the type's input range; widening the bounds keeps a range taken
        // from that data acceptable. Type 3 is held to its input range.
        if (type >= 4 && type <= 7) {
            lowest = std::min(lowest, choice->low);
            highest = std::max(highest, choice->high);
        }
        lowest = RangeToDisplay(type, lowest);
        highest = RangeToDisplay(type, highest);
        decimals = f.GetMeasurementDecimals(type);
    }
    // For shown bounds of 0 and 100 the widening is 30, so the ends may run from -30 to 130.
    const double widening = (highest - lowest) * kGoaRangeWidening;
    double low = 0, high = 0;
    CUnitsExchange::DDX_Double(pDX, IDC_GOA_RANGE_MIN, low, decimals);
    CUnitsExchange::DDV_Double(pDX, low, lowest - widening, highest + widening);
    CUnitsExchange::DDX_Double(pDX, IDC_GOA_RANGE_MAX, high, decimals);
    CUnitsExchange::DDV_Double(pDX, high, low, highest + widening);
    if (low > high)
        std::swap(low, high);
    if (custom) {
        // Ends equal to the custom scale's own count as automatic even if typed. This also undoes
        // the fixed mark set when a displayed value is copied into the range.
        if (GoaNear(low, units->Min) && GoaNear(high, units->Max))
            RangeIsAutomatic = 1;
        low = GoaFromCustomUnits(*units, low);
        high = GoaFromCustomUnits(*units, high);
    } else {
        low = RangeFromDisplay(type, low);
        high = RangeFromDisplay(type, high);
    }
    RangeMin = std::min(low, high);
    RangeMax = std::max(low, high);
    // The ends are stored in both cases, but 8 marks them as automatic, so FillRightAxisChoices
    // goes back to the data's extents instead of using them.
    RangeSensorType = RangeIsAutomatic ? 8 : type;
}

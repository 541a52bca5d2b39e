/*
 * Builds an options page of unit lists and moves the choices between the widgets and the global
 * options. The constructor creates the controls, OnInitDialog fills them from the options, and
 * OnOK writes the selections back. Temperature is the exception: a change goes to the options and
 * the units formatter at once, so OnCancel has to put the starting unit back. Custom units are
 * edited in a page-owned working copy that reaches the graph options only in OnOK. The
 * m_initialised flag links these steps, because selection changes, OnOK and OnCancel touch no
 * options until filling has finished.
 */
#include "kalvix/options/ui/units_options_page.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/options_sheet_rules.h"
#include "kalvix/options/ui/options_sheet.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace units_options_page {

constexpr UINT IDS_UNITS_CELSIUS_NAME = 33173;
constexpr UINT IDS_UNITS_FAHRENHEIT_NAME = 33174;
constexpr UINT IDS_UNITS_SLOPE_PREFIX = 33132;
constexpr UINT IDS_UNITS_HUMIDITY_DEW_POINT = 33151;
// Indexed directly by the size unit value, so the values from GetSizeUnitItems must stay within 0
// to 4 and follow this order.
constexpr UINT kUnitsSizeTexts[] = {314, 315, 316, 317, 318};

CString UnitsText(UINT id) { return kalvix::ui::LoadKitString(id); }
CString UnitsText(const std::string& text) { return CString(text.c_str()); }

// Returns null when the application services are absent, so callers test the result before using
// it.
CUnitsFormatter* UnitsFormatter()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetUnitsFormatter() : nullptr;
}

} // namespace units_options_page

using namespace units_options_page;

CGlobalOptionsUnitsDlg::CGlobalOptionsUnitsDlg()
    : COptionsPage(IDD, 39100), m_customUnits(std::make_unique<std::vector<CAxisCustomUnits>>())
{
    auto* layout = new QGridLayout(this);
    int row = 0;
    // Each tuple holds the label id, list id and caption string id of one grid row.
    for (auto [label, list, text] : {std::tuple{IDC_TEMPERATURE_LABEL, IDC_TEMPERATURE, 39142u},
                                     std::tuple{IDC_SIZE_LABEL, IDC_SIZE, 39143u},
                                     std::tuple{IDC_TIME_LABEL, IDC_TIME, 39144u},
                                     std::tuple{IDC_SLOPE_LABEL, IDC_SLOPE, 39145u},
                                     std::tuple{IDC_LINE_SPEED_LABEL, IDC_LINE_SPEED, 39146u},
                                     std::tuple{IDC_HUMIDITY_LABEL, IDC_HUMIDITY, 39147u}}) {
        layout->addWidget(AddControl(new QLabel(kalvix::ui::ToQString(UnitsText(text))), label), row, 0);
        layout->addWidget(AddControl(new QListWidget, list), row, 1);
        ++row;
        // The check box takes an extra row directly under the time list. Temperature, size and
        // time use rows 0 to 2, the box row 3, slope, line speed and humidity rows 4 to 6, and the
        // button row 7.
        if (list == IDC_TIME)
            layout->addWidget(AddControl(new QCheckBox(kalvix::ui::ToQString(UnitsText(39148))), IDC_TIME_OF_DAY),
                              row++, 1);
    }
    auto* custom = new QPushButton(kalvix::ui::ToQString(UnitsText(39149)));
    layout->addWidget(AddControl(custom, IDC_CUSTOM_UNITS), row, 1);
    // Filling the list also emits currentRowChanged, so without the flag test opening the page
    // would already write to the options and the formatter.
    connect(GetList(IDC_TEMPERATURE), &QListWidget::currentRowChanged, this, [this] {
        if (m_initialised)
            OnTemperatureChanged();
    });
    connect(custom, &QPushButton::clicked, this, [this] { OnCustomUnits(); });
}

CGlobalOptionsUnitsDlg::~CGlobalOptionsUnitsDlg() = default;

QListWidget* CGlobalOptionsUnitsDlg::GetList(int id) const { return GetDlgItemAs<QListWidget>(id); }

// Pairs values[i] with texts[i], so texts needs at least as many entries as values. The unit value
// is stored under Qt::UserRole, which lets Selected return it whatever row it sits in.
void CGlobalOptionsUnitsDlg::Fill(int id, const std::vector<int>& values, const std::vector<CString>& texts,
                                  int current)
{
    QListWidget* list = GetList(id);
    list->clear();
    for (size_t i = 0; i < values.size(); ++i) {
        // Passing the list as parent appends the item and gives the list ownership, so clear()
        // deletes it on a refill.
        auto* item = new QListWidgetItem(kalvix::ui::ToQString(texts[i]), list);
        item->setData(Qt::UserRole, values[i]);
    }
    list->setCurrentRow(FindUnitItem(values, current));
}

// Returns the stored unit value, not the row number, or -1 when no row is current. Callers treat a
// negative result as "leave the option alone".
int CGlobalOptionsUnitsDlg::Selected(int id) const
{
    QListWidgetItem* item = GetList(id)->currentItem();
    return item != nullptr ? item->data(Qt::UserRole).toInt() : -1;
}

BOOL CGlobalOptionsUnitsDlg::OnInitDialog()
{
    CGlobalOptions* options = GetGlobalOptions();
    CUnitsFormatter* formatter = UnitsFormatter();
    if (options == nullptr || formatter == nullptr)
        return FALSE;
    // Kept for OnCancel, since later selection changes overwrite the stored option immediately.
    m_initialTemperatureUnit = options->GetTemperatureUnit();
    // Makes one text per value in the same order, as Fill requires.
    auto texts = [](const std::vector<int>& values, auto text) {
        std::vector<CString> out;
        for (int value : values)
            out.push_back(text(value));
        return out;
    };
    const std::vector<int> temperatures = GetTemperatureUnitItems();
    Fill(IDC_TEMPERATURE, temperatures, texts(temperatures, [formatter](int unit) {
             return UnitsText(unit == 0 ? IDS_UNITS_CELSIUS_NAME : IDS_UNITS_FAHRENHEIT_NAME) + " (" +
                    UnitsText(formatter->GetTemperatureUnitText(true, unit)) + ")";
         }), m_initialTemperatureUnit);
    const std::vector<int> sizes = GetSizeUnitItems();
    Fill(IDC_SIZE, sizes, texts(sizes, [](int unit) { return UnitsText(kUnitsSizeTexts[unit]); }),
         options->GetSizeUnit());
    const std::vector<int> times = GetTimeFormatItems();
    Fill(IDC_TIME, times, texts(times, [formatter](int format) {
             return UnitsText(formatter->GetTimeUnitText(false, true, format));
         }), options->GetTimeUnit());
    // Shared by the slope and line speed lists, whose values are both time bases.
    auto slopeText = [formatter](int base) {
        return UnitsText(IDS_UNITS_SLOPE_PREFIX) + UnitsText(formatter->GetSlopeUnitText(true, base));
    };
    const std::vector<int> slopes = GetSlopeTimeItems();
    Fill(IDC_SLOPE, slopes, texts(slopes, slopeText), options->GetSlopeTimeUnit());
    const std::vector<int> speeds = GetLineSpeedTimeItems(options->GetLinespeedTime());
    Fill(IDC_LINE_SPEED, speeds, texts(speeds, slopeText), options->GetLinespeedTime());
    const std::vector<int> humidities = GetHumidityUnitItems();
    Fill(IDC_HUMIDITY, humidities, texts(humidities, [formatter](int unit) {
             // Units 0 to 3 get their text from the formatter. From 4 upwards the text is the dew
             // point string with both temperature unit texts inserted, Celsius (0) first.
             if (unit < 4)
                 return UnitsText(formatter->GetHumidityUnitText(true, unit));
             const CString inserts[] = {UnitsText(formatter->GetTemperatureUnitText(true, 0)),
                                        UnitsText(formatter->GetTemperatureUnitText(true, 1))};
             return FormatInserts(UnitsText(IDS_UNITS_HUMIDITY_DEW_POINT), inserts, 2);
         }), options->GetHumidityUnit());
    GetDlgItemAs<QCheckBox>(IDC_TIME_OF_DAY)->setChecked(options->GetUseTimeOfDayFormat() != 0);

    QListWidget* timeList = GetList(IDC_TIME);
    // Sizes the list to its rows: one font height per entry, plus one pixel and the frame at top
    // and bottom. With 3 entries, a font height of 16 and a frame of 1, that gives 48 + 1 + 2 =
    // 51.
    timeList->setFixedHeight(timeList->fontMetrics().height() * timeList->count() + 1 + 2 * timeList->frameWidth());
    CGlobalOptionsPropertySheet* sheet = GetOptionsSheet();
    // Without an options sheet the humidity row stays visible. The list is filled even when
    // hidden, so OnOK still finds its selection.
    const bool humidity = sheet == nullptr || sheet->IsAnalysisShown(kHumidityAnalysisType);
    // Hidden controls leave no gap in the grid layout.
    GetDlgItem(IDC_HUMIDITY_LABEL)->setVisible(humidity);
    GetList(IDC_HUMIDITY)->setVisible(humidity);
    *m_customUnits = options->GetGraphOptions().AxisCustomUnitsList;
    // Set only after all lists are filled. The early FALSE return skips it, so a page that failed
    // to load its values does not store any.
    m_initialised = true;
    return TRUE;
}

void CGlobalOptionsUnitsDlg::EnableControls(bool editable)
{
    for (int id : {IDC_TEMPERATURE, IDC_SIZE, IDC_TIME, IDC_TIME_OF_DAY, IDC_SLOPE, IDC_LINE_SPEED, IDC_HUMIDITY,
                   IDC_CUSTOM_UNITS})
        GetDlgItem(id)->setEnabled(editable);
}

void CGlobalOptionsUnitsDlg::OnTemperatureChanged()
{
    // Clearing the list can leave no current row, and the resulting -1 must not be stored as a
    // unit.
    const int unit = Selected(IDC_TEMPERATURE);
    CGlobalOptions* options = GetGlobalOptions();
    if (unit < 0 || options == nullptr)
        return;
    options->SetTemperatureUnit(unit);
    if (CUnitsFormatter* formatter = UnitsFormatter())
        formatter->SetTemperatureUnit(unit);
}

void CGlobalOptionsUnitsDlg::OnCustomUnits()
{
    CGlobalOptionsPropertySheet* sheet = GetOptionsSheet();
    if (sheet == nullptr || !sheet->GetHooks().editCustomUnits)
        return;
    // The hook edits a copy, so any result other than IDOK leaves the page's list as it was.
    std::vector<CAxisCustomUnits> copy = *m_customUnits;
    if (sheet->GetHooks().editCustomUnits(copy, this) == IDOK)
        *m_customUnits = std::move(copy);
}

void CGlobalOptionsUnitsDlg::OnOK()
{
    CGlobalOptions* options = GetGlobalOptions();
    if (options == nullptr || !m_initialised)
        return;
    using Setter = void (CGlobalOptions::*)(const int&);
    // Maps each list to the options setter for its value. A list without a selection is skipped
    // and its option keeps the old value.
    for (auto [id, set] : {std::pair<int, Setter>{IDC_TEMPERATURE, &CGlobalOptions::SetTemperatureUnit},
                           std::pair<int, Setter>{IDC_SIZE, &CGlobalOptions::SetSizeUnit},
                           std::pair<int, Setter>{IDC_TIME, &CGlobalOptions::SetTimeUnit},
                           std::pair<int, Setter>{IDC_SLOPE, &CGlobalOptions::SetSlopeTimeUnit},
                           std::pair<int, Setter>{IDC_LINE_SPEED, &CGlobalOptions::SetLinespeedTime},
                           std::pair<int, Setter>{IDC_HUMIDITY, &CGlobalOptions::SetHumidityUnit}}) {
        const int value = Selected(id);
        if (value >= 0)
            (options->*set)(value);
    }
    options->SetUseTimeOfDayFormat(GetDlgItemAs<QCheckBox>(IDC_TIME_OF_DAY)->isChecked() ? 1 : 0);
    options->GetGraphOptions().AxisCustomUnitsList = *m_customUnits;
}

void CGlobalOptionsUnitsDlg::OnCancel()
{
    // Only temperature needs undoing here, in both the options and the formatter. The other
    // choices are still held by the page and were never written.
    COptionsPage::OnCancel();
    CGlobalOptions* options = GetGlobalOptions();
    if (options == nullptr || !m_initialised)
        return;
    options->SetTemperatureUnit(m_initialTemperatureUnit);
    if (CUnitsFormatter* formatter = UnitsFormatter())
        formatter->SetTemperatureUnit(m_initialTemperatureUnit);
}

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

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace graph_options_axes {

// The formatter's display unit for Fahrenheit.
constexpr int kGoaFahrenheitDisplay = 1;
constexpr double kGoaMinimumMinorInterval = 0.1;
constexpr double kGoaEqualZoomSpan = 10.0;
constexpr std::int64_t kGoaEqualZoomTime = 1000;
constexpr std::int64_t kGoaShortestLivePeriod = 1000;
constexpr UINT IDS_GOA_HIDE_CUSTOM_UNITS = 335;
constexpr UINT IDS_GOA_SHOW_CUSTOM_UNITS = 334;
constexpr UINT IDS_GOA_DISPLAYED_ORDER = 39401;
constexpr double kGoaDisplayedBound = 1000000.0;
constexpr int kGoaCustomPanelIds[] = {IDC_GOA_USE_CUSTOM_UNITS, IDC_GOA_CUSTOM_NAME,   IDC_GOA_CUSTOM_UNIT,
                                      IDC_GOA_RAW_LOW,          IDC_GOA_RAW_HIGH,      IDC_GOA_DISPLAYED_LOW,
                                      IDC_GOA_DISPLAYED_HIGH};

QLineEdit* GoaEdit(CPropertyPage* page, int id)
{
    auto* edit = new QLineEdit;
    page->AddControl(edit, id);
    return edit;
}

QCheckBox* GoaCheck(const CPropertyPage* page, int id)
{
    return page->GetDlgItemAs<QCheckBox>(id);
}

QString GoaButtonText(UINT id, const char* fallback)
{
    const std::string text = LoadStringText(id);
    return QString::fromStdString(text.empty() ? std::string(fallback) : text);
}

// Raw limits of types 5 and 6 as typed: type 6 in thousands.
double GoaRawScale(int type)
{
    return type == 6 ? 1000.0 : 1.0;
}

bool GoaFahrenheit(const CUnitsFormatter* formatter)
{
    return formatter != nullptr && formatter->GetTemperatureUnit() == kGoaFahrenheitDisplay;
}

} // namespace graph_options_axes

using namespace graph_options_axes;

CGraphOptionsAxes::CGraphOptionsAxes(int mode3D, const CUnitsFormatter* formatter)
    : CPropertyPage(IDD_GRAPH_OPTIONS_AXES), Mode3D(mode3D), m_pFormatter(formatter)
{
    SetCaption("Axes");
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
    auto* customButton = new QPushButton(GoaButtonText(IDS_GOA_SHOW_CUSTOM_UNITS, "Custom units >>"));
    rightForm->addRow(AddControl(customButton, IDC_GOA_CUSTOM_UNITS_BUTTON));
    leftColumn->addWidget(right);
    leftColumn->addStretch(1);
    auto* custom = new QGroupBox(QStringLiteral("Custom units"));
    custom->setObjectName(QStringLiteral("graphOptionsCustomUnits"));
    auto* customForm = new QFormLayout(custom);
    customForm->addRow(AddControl(new QCheckBox(QStringLiteral("Use custom units")), IDC_GOA_USE_CUSTOM_UNITS));
    customForm->addRow(QStringLiteral("Name"), GoaEdit(this, IDC_GOA_CUSTOM_NAME));
    customForm->addRow(QStringLiteral("Unit"), GoaEdit(this, IDC_GOA_CUSTOM_UNIT));
    customForm->addRow(QStringLiteral("Lower input limit"), GoaEdit(this, IDC_GOA_RAW_LOW));
    customForm->addRow(QStringLiteral("Upper input limit"), GoaEdit(this, IDC_GOA_RAW_HIGH));
    customForm->addRow(QStringLiteral("Shown at the lower limit"), GoaEdit(this, IDC_GOA_DISPLAYED_LOW));
    customForm->addRow(QStringLiteral("Shown at the upper limit"), GoaEdit(this, IDC_GOA_DISPLAYED_HIGH));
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
    connect(GoaCheck(this, IDC_GOA_LIVE_CENTRE), &QCheckBox::clicked, this, [this] {
        TelemetryChanged = 1;
        ApplyChecks();
    });
    for (int id : {IDC_GOA_TIME_TICKS, IDC_GOA_TEMPERATURE_TICKS})
        connect(GoaCheck(this, id), &QCheckBox::clicked, this, [this] { ApplyChecks(); });
    connect(full, &QPushButton::clicked, this, [this] { OnFullZoom(); });
    connect(GetDlgItemAs<QComboBox>(IDC_GOA_RIGHT_AXIS_TYPE), qOverload<int>(&QComboBox::activated), this,
            [this](int index) { OnRightAxisTypeChanged(index); });
    connect(customButton, &QPushButton::clicked, this, [this] { OnCustomUnitsButton(); });
    connect(GoaCheck(this, IDC_GOA_USE_CUSTOM_UNITS), &QCheckBox::clicked, this, [this] { OnUseCustomUnitsClicked(); });
}

void CGraphOptionsAxes::FillRightAxisChoices()
{
    auto* combo = GetDlgItemAs<QComboBox>(IDC_GOA_RIGHT_AXIS_TYPE);
    combo->clear();
    SelectedIndex = -1;
    if (CustomUnits == nullptr)
        return;
    IAppServices* services = GetAppServices();
    const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    const int family = options != nullptr ? options->GetProductFamily() : kFamilyReflow;
    std::vector<int> types;
    if (family == kFamilyFood || family == kFamilyKiln || family == kFamilyOven)
        types.push_back(3);
    types.insert(types.end(), {4, 5, 6});
    if (family != kFamilyFurnace)
        types.push_back(7);
    for (int type : types)
        combo->addItem(QString::fromStdString(GetMeasurementTypeName(type)), type);
    const int opened = combo->findData(OpenedRightAxisType);
    SelectedIndex = opened >= 0 ? opened : 0;
    combo->setCurrentIndex(SelectedIndex);
    ShowCustomUnits();
}

int CGraphOptionsAxes::SelectedType() const
{
    const auto* combo = GetDlgItemAs<QComboBox>(IDC_GOA_RIGHT_AXIS_TYPE);
    return SelectedIndex >= 0 && SelectedIndex < combo->count() ? combo->itemData(SelectedIndex).toInt() : 8;
}

CAxisCustomUnits* CGraphOptionsAxes::SelectedCustomUnits() const
{
    return SelectedIndex >= 0 ? FindAxisCustomUnits(CustomUnits, SelectedType()) : nullptr;
}

void CGraphOptionsAxes::ShowCustomUnitsPanel(bool show)
{
    const bool changed = (CustomUnitsPanelShown != 0) != show;
    CustomUnitsPanelShown = show ? 1 : 0;
    if (auto* panel = findChild<QGroupBox*>(QStringLiteral("graphOptionsCustomUnits"))) {
        // The sheet grows by the panel's height while it shows.
        const int height = panel->sizeHint().height() + 10;
        panel->setVisible(show);
        if (changed)
            if (auto* sheet = dynamic_cast<CResizingPropertySheet*>(GetSheet()))
                sheet->ResizeSheet(0, show ? height : -height);
    }
    GetDlgItemAs<QPushButton>(IDC_GOA_CUSTOM_UNITS_BUTTON)
        ->setText(show ? GoaButtonText(IDS_GOA_HIDE_CUSTOM_UNITS, "Custom units <<")
                       : GoaButtonText(IDS_GOA_SHOW_CUSTOM_UNITS, "Custom units >>"));
}

void CGraphOptionsAxes::ShowCustomUnits()
{
    const CAxisCustomUnits* units = SelectedCustomUnits();
    GetDlgItem(IDC_GOA_CUSTOM_UNITS_BUTTON)->setEnabled(units != nullptr && !Mode3D);
    if (units == nullptr) {
        if (CustomUnitsPanelShown)
            ShowCustomUnitsPanel(false);
        return;
    }
    const CUnitsFormatter& f = m_pFormatter != nullptr ? *m_pFormatter : CUnitsExchange::Formatter();
    const int type = units->SensorType;
    m_bTrackEdits = 0;
    GoaCheck(this, IDC_GOA_USE_CUSTOM_UNITS)->setChecked(units->Use != 0);
    GetDlgItemAs<QLineEdit>(IDC_GOA_CUSTOM_NAME)->setText(QString::fromUtf8(units->Name.GetString()));
    GetDlgItemAs<QLineEdit>(IDC_GOA_CUSTOM_UNIT)->setText(QString::fromUtf8(units->Unit.GetString()));
    const double scale = GoaRawScale(type);
    GetDlgItemAs<QLineEdit>(IDC_GOA_RAW_LOW)->setText(QString::fromStdString(f.FormatValue(units->LimitMin / scale, 1)));
    GetDlgItemAs<QLineEdit>(IDC_GOA_RAW_HIGH)->setText(QString::fromStdString(f.FormatValue(units->LimitMax / scale, 1)));
    GetDlgItemAs<QLineEdit>(IDC_GOA_DISPLAYED_LOW)->setText(QString::fromStdString(f.FormatValue(units->Min, 1)));
    GetDlgItemAs<QLineEdit>(IDC_GOA_DISPLAYED_HIGH)->setText(QString::fromStdString(f.FormatValue(units->Max, 1)));
    m_bTrackEdits = 1;
    OnUseCustomUnitsClicked();
}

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
}

void CGraphOptionsAxes::OnCustomUnitsButton()
{
    if (SelectedCustomUnits() == nullptr || Mode3D)
        return;
    ShowCustomUnitsPanel(!CustomUnitsPanelShown);
}

void CGraphOptionsAxes::OnRightAxisTypeChanged(int index)
{
    auto* combo = GetDlgItemAs<QComboBox>(IDC_GOA_RIGHT_AXIS_TYPE);
    if (index == SelectedIndex)
        return;
    if (SelectedIndex >= 0) {
        SavingCustomUnitsOnly = 1;
        const BOOL kept = UpdateData(TRUE);
        SavingCustomUnitsOnly = 0;
        if (!kept) {
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(SelectedIndex);
            return;
        }
    }
    SelectedIndex = index;
    ShowCustomUnits();
}

void CGraphOptionsAxes::SaveCustomUnits(CDataExchange* pDX)
{
    CAxisCustomUnits* units = SelectedCustomUnits();
    if (units == nullptr || !CustomUnitsPanelShown)
        return;
    const int type = SelectedType();
    units->SensorType = type;
    if (!GoaCheck(this, IDC_GOA_USE_CUSTOM_UNITS)->isChecked()) {
        units->Use = 0;
        return;
    }
    CString name, unit;
    DDX_Text(pDX, IDC_GOA_CUSTOM_NAME, name);
    DDV_MaxChars(pDX, name, kGoaCustomTextLength);
    DDX_Text(pDX, IDC_GOA_CUSTOM_UNIT, unit);
    DDV_MaxChars(pDX, unit, kGoaCustomTextLength);
    double limitMin = units->LimitMin, limitMax = units->LimitMax;
    if (type == 5 || type == 6) {
        const double bound = type == 6 ? 100.0 : 100000.0;
        const double lowestLimit = type == 6 ? 0.0 : -bound;
        double low = 0, high = 0;
        CUnitsExchange::DDX_Double(pDX, IDC_GOA_RAW_LOW, low, 1);
        CUnitsExchange::DDV_Double(pDX, low, lowestLimit, bound);
        CUnitsExchange::DDX_Double(pDX, IDC_GOA_RAW_HIGH, high, 1);
        CUnitsExchange::DDV_Double(pDX, high, lowestLimit, bound);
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
    if (Mode3D)
        for (int id : {IDC_GOA_ZOOM_HIGH, IDC_GOA_ZOOM_LOW, IDC_GOA_ZOOM_END, IDC_GOA_ZOOM_START, IDC_GOA_FULL_ZOOM,
                       IDC_GOA_RIGHT_AXIS_TYPE, IDC_GOA_CUSTOM_UNITS_BUTTON})
            GetDlgItem(id)->setEnabled(false);
    GoaCheck(this, IDC_GOA_TEMPERATURE_TICKS)->setChecked(SpecifyYAxisTickInterval != 0);
    GoaCheck(this, IDC_GOA_TIME_TICKS)->setChecked(SpecifyXAxisTickInterval != 0);
    ApplyChecks();
    ZoomChanged = 0;
    TelemetryChanged = 0;
    RightAxisRangeChanged = 0;
    return TRUE;
}

void CGraphOptionsAxes::OnFullZoom()
{
    IAppServices* services = GetAppServices();
    const CVekfile* run = services != nullptr ? services->GetCurrentVekfile() : nullptr;
    if (run == nullptr || Mode3D)
        return;
    Zoom = run->GetFullZoom();
    ZoomOnly = 1;
    LoadFields();
    ZoomOnly = 0;
    ZoomChanged = run->GetFullZoom() != run->GetUserZoom() ? 1 : 0;
}

void CGraphOptionsAxes::LoadFields()
{
    const CUnitsFormatter& units = m_pFormatter != nullptr ? *m_pFormatter : CUnitsExchange::Formatter();
    m_bTrackEdits = 0;
    const auto put = [this](int id, const std::string& text) {
        GetDlgItemAs<QLineEdit>(id)->setText(QString::fromStdString(text));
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
        const double scale = GoaFahrenheit(&units) ? 9.0 / 5.0 : 1.0;
        const double power = std::pow(10.0, decimals);
        put(IDC_GOA_TEMPERATURE_MAJOR,
            units.FormatValue(std::round(YAxisMajorTickInterval * scale * power) / power, decimals));
        put(IDC_GOA_TEMPERATURE_MINOR,
            units.FormatValue(std::round(YAxisMinorTickInterval * scale * power) / power, decimals));
    }
    m_bTrackEdits = 1;
}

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
    const double lowestC = limits != nullptr ? limits->GetMinimumTemperature() : -1000.0;
    const double highestC = limits != nullptr ? limits->GetMaximumTemperature() : 10000.0;
    const std::int64_t longest = limits != nullptr ? limits->GetMaximumTime() : 0x7fffffffLL;
    const CDegreesC lowest(lowestC, kUnitCelsius);
    const CDegreesC highest(highestC, kUnitCelsius);
    const bool fahrenheit = GoaFahrenheit(&units);

    if (ZoomChanged && !Mode3D) {
        std::int64_t end = 0, start = 0;
        CUnitsExchange::DDX_Time(pDX, IDC_GOA_ZOOM_END, end);
        CUnitsExchange::DDX_Time(pDX, IDC_GOA_ZOOM_START, start);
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
    if (TelemetryCenterInYAxis) {
        double span = 0;
        CUnitsExchange::DDX_Temperature(pDX, IDC_GOA_LIVE_SPAN, span, false);
        CUnitsExchange::DDV_Temperature(pDX, span, CDegreesC(fahrenheit ? 0.55 : 1.0, kUnitCelsius), highest, false);
        TelemetryYAxisRange = CDegreesC(span, kUnitCelsius);
    }

    SpecifyXAxisTickInterval = GoaCheck(this, IDC_GOA_TIME_TICKS)->isChecked() ? 1 : 0;
    if (SpecifyXAxisTickInterval) {
        std::int64_t major = 0, minor = 0;
        CUnitsExchange::DDX_Time(pDX, IDC_GOA_TIME_MAJOR, major);
        CUnitsExchange::DDV_Time(pDX, major, CMilliseconds(1), CMilliseconds(longest));
        CUnitsExchange::DDX_Time(pDX, IDC_GOA_TIME_MINOR, minor);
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

    SaveCustomUnits(pDX);
    if (SelectedIndex >= 0 && !Mode3D)
        RightAxisType = SelectedType();
}

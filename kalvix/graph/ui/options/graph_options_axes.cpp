#include "kalvix/graph/ui/options/graph_options_axes.h"

#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/data_exchange.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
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
    auto* layout = new QVBoxLayout(this);
    auto* zoom = new QGroupBox(QStringLiteral("Zoom"));
    auto* zoomForm = new QFormLayout(zoom);
    zoomForm->addRow(QStringLiteral("Start time"), GoaEdit(this, IDC_GOA_ZOOM_START));
    zoomForm->addRow(QStringLiteral("End time"), GoaEdit(this, IDC_GOA_ZOOM_END));
    zoomForm->addRow(QStringLiteral("Lowest temperature"), GoaEdit(this, IDC_GOA_ZOOM_LOW));
    zoomForm->addRow(QStringLiteral("Highest temperature"), GoaEdit(this, IDC_GOA_ZOOM_HIGH));
    auto* full = new QPushButton(QStringLiteral("Full zoom"));
    zoomForm->addRow(AddControl(full, IDC_GOA_FULL_ZOOM));
    layout->addWidget(zoom);

    auto* ticks = new QGroupBox(QStringLiteral("Tick intervals"));
    auto* tickForm = new QFormLayout(ticks);
    tickForm->addRow(AddControl(new QCheckBox(QStringLiteral("Fixed time intervals")), IDC_GOA_TIME_TICKS));
    tickForm->addRow(QStringLiteral("Major"), GoaEdit(this, IDC_GOA_TIME_MAJOR));
    tickForm->addRow(QStringLiteral("Minor"), GoaEdit(this, IDC_GOA_TIME_MINOR));
    tickForm->addRow(
        AddControl(new QCheckBox(QStringLiteral("Fixed temperature intervals")), IDC_GOA_TEMPERATURE_TICKS));
    tickForm->addRow(QStringLiteral("Major"), GoaEdit(this, IDC_GOA_TEMPERATURE_MAJOR));
    tickForm->addRow(QStringLiteral("Minor"), GoaEdit(this, IDC_GOA_TEMPERATURE_MINOR));
    layout->addWidget(ticks);

    auto* live = new QGroupBox(QStringLiteral("Live chart"));
    auto* liveForm = new QFormLayout(live);
    liveForm->addRow(QStringLiteral("Period"), GoaEdit(this, IDC_GOA_LIVE_PERIOD));
    liveForm->addRow(AddControl(new QCheckBox(QStringLiteral("Keep the traces centred")), IDC_GOA_LIVE_CENTRE));
    liveForm->addRow(QStringLiteral("Temperature span"), GoaEdit(this, IDC_GOA_LIVE_SPAN));
    layout->addWidget(live);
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
    if (Mode3D)
        for (int id : {IDC_GOA_ZOOM_HIGH, IDC_GOA_ZOOM_LOW, IDC_GOA_ZOOM_END, IDC_GOA_ZOOM_START, IDC_GOA_FULL_ZOOM})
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
}

/*
 * Lets the user edit a recipe's temperature axis range and, optionally, its major and minor tick
 * intervals. The constructor builds the controls, OnInitDialog fetches the units formatter, and
 * DoDataExchange moves values between recipe and fields in either direction. The recipe side is in
 * Celsius, while the fields show the formatter's scale. Both directions need the recipe and the
 * formatter, so without either one the exchange does nothing.
 */
#include "kalvix/setup/ui/process_axis_zoom_dlg.h"

#include "kalvix/analysisui/ui/alarm_grids/exchange_formatter_scope.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/recipes/recipe.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <utility>

namespace process_axis_zoom_dlg {
// The formatter's code of the Fahrenheit scale.
constexpr int kAxisZoomFahrenheit = 1;
// Two axis ends closer than this are one value.
constexpr double kAxisZoomSameEnds = 1e-9;
} // namespace process_axis_zoom_dlg

// The recipe is kept by pointer, so accepted edits land in the caller's object, which must outlive
// the dialog's use of it.
CProcessAxisZoomDlg::CProcessAxisZoomDlg(QWidget* parent, CRecipe* recipe) : CDialog(IDD, parent), m_pRecipe(recipe)
{
    auto* layout = new QGridLayout(this);
    int row = 0;
    for (auto [edit, unit, label] : {std::tuple{IDC_MINIMUM, IDC_MINIMUM_UNIT, "Minimum temperature:"},
                                     std::tuple{IDC_MAXIMUM, IDC_MAXIMUM_UNIT, "Maximum temperature:"}}) {
        layout->addWidget(new QLabel(QString::fromLatin1(label)), row, 0);
        layout->addWidget(AddControl(new QLineEdit, edit), row, 1);
        // Only the last widget of a line advances row, so label, edit and unit share one grid row.
        layout->addWidget(AddControl(new QLabel, unit), row++, 2);
    }
    m_ticks = new QCheckBox(QStringLiteral("Set the tick intervals"));
    layout->addWidget(AddControl(m_ticks, IDC_TICKS_GIVEN), row++, 0, 1, 3);
    // clicked fires for the user's clicks but not for setChecked, which is why OnInitDialog has to
    // call ApplyTicksCheck itself.
    connect(m_ticks, &QCheckBox::clicked, this, [this] { ApplyTicksCheck(); });
    for (auto [edit, label] : {std::pair{IDC_MAJOR, "Major interval:"}, std::pair{IDC_MINOR, "Minor interval:"}}) {
        layout->addWidget(new QLabel(QString::fromLatin1(label)), row, 0);
        layout->addWidget(AddControl(new QLineEdit, edit), row++, 1);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    AddControl(help, IDC_HELP_BUTTON);
    layout->addWidget(buttons, row, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDialog::reject);
    connect(help, &QPushButton::clicked, this, [] {
        if (IAppServices* app = GetAppServices())
            app->ShowDialogHelp(IDD);
    });
}

void CProcessAxisZoomDlg::ApplyTicksCheck()
{
    const BOOL on = m_ticks->isChecked() ? TRUE : FALSE;
    EnableDlgItem(IDC_MAJOR, on);
    EnableDlgItem(IDC_MINOR, on);
}

BOOL CProcessAxisZoomDlg::OnInitDialog()
{
    const IAppServices* app = GetAppServices();
    m_formatter = app ? app->GetUnitsFormatter() : nullptr;
    // Stops before the unit labels are set, since neither they nor the exchange can work without a
    // formatter.
    if (m_formatter == nullptr)
        return FALSE;
    const CString unit = m_formatter->GetTemperatureUnitText().c_str();
    SetDlgItemText(IDC_MINIMUM_UNIT, unit);
    SetDlgItemText(IDC_MAXIMUM_UNIT, unit);
    CDialog::OnInitDialog();
    // Must follow the base call, where an MFC-style dialog loads its fields and the check box gets
    // its state.
    ApplyTicksCheck();
    return TRUE;
}

void CProcessAxisZoomDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace process_axis_zoom_dlg;
    CDialog::DoDataExchange(pDX);
    if (m_pRecipe == nullptr || m_formatter == nullptr)
        return;
    CRecipe& recipe = *m_pRecipe;
    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemText(IDC_MINIMUM, m_formatter->FormatTemperature(recipe.m_dValueRangeLow).c_str());
        SetDlgItemText(IDC_MAXIMUM, m_formatter->FormatTemperature(recipe.m_dValueRangeHigh).c_str());
        m_ticks->setChecked(recipe.m_nReserved3 != 0);
        // The intervals are differences: Fahrenheit scales them, no offset.
        const int decimals = m_formatter->GetTemperatureDecimals();
        // An interval of 5 degrees Celsius shows as 9 in Fahrenheit; adding the usual offset of 32
        // would give a wrong 41.
        const double scale = m_formatter->GetTemperatureUnit() == kAxisZoomFahrenheit ? 9.0 / 5.0 : 1.0;
        const double power = std::pow(10.0, decimals);
        // Rounds to the displayed decimals: with one decimal, 4.212 becomes 42.12, then 42, then
        // 4.2.
        for (auto [id, value] : {std::pair{IDC_MAJOR, recipe.m_dReserved3}, std::pair{IDC_MINOR, recipe.m_dReserved4}})
            SetDlgItemText(id, m_formatter->FormatValue(std::round(value * scale * power) / power, decimals).c_str());
        return;
    }
    const CProductLimits* limits = m_formatter->GetProductLimits();
    if (limits == nullptr)
        return;
    const CExchangeFormatterScope units(m_formatter);
    const CDegreesC lowest(limits->GetMinimumTemperature(), kUnitCelsius);
    const CDegreesC highest(limits->GetMaximumTemperature(), kUnitCelsius);
    // Input goes into locals first, so an exchange that leaves by an exception has not
    // half-changed the recipe.
    double minimum = 0, maximum = 0;
    CUnitsExchange::DDX_Temperature(pDX, IDC_MINIMUM, minimum);
    CUnitsExchange::DDV_Temperature(pDX, minimum, lowest, highest);
    CUnitsExchange::DDX_Temperature(pDX, IDC_MAXIMUM, maximum);
    CUnitsExchange::DDV_Temperature(pDX, maximum, lowest, highest);
    // Ends typed in reverse are accepted: 200 and 100 are stored as 100 to 200.
    if (minimum > maximum)
        std::swap(minimum, maximum);
    // Keeps the axis from having zero length: 150 and 150 become 150 to 151, in Celsius.
    if (std::fabs(maximum - minimum) < kAxisZoomSameEnds)
        maximum = minimum + 1.0;
    const int given = m_ticks->isChecked() ? 1 : 0;
    // Starting from the stored intervals means an unticked box writes them back unchanged, and the
    // disabled fields are not read.
    double major = recipe.m_dReserved3, minor = recipe.m_dReserved4;
    if (given) {
        // One degree of the user's scale at the least.
        const double oneDegree = m_formatter->GetTemperatureUnit() == kAxisZoomFahrenheit ? 5.0 / 9.0 : 1.0;
        CUnitsExchange::DDX_Temperature(pDX, IDC_MAJOR, major, false);
        // Limits are passed in Celsius, so for a Fahrenheit user the smallest major interval is
        // 5/9, about 0.556.
        CUnitsExchange::DDV_Temperature(pDX, major, CDegreesC(oneDegree, kUnitCelsius), highest, false);
        CUnitsExchange::DDX_Temperature(pDX, IDC_MINOR, minor, false);
        // The major interval just read is the upper limit here, so it must be exchanged first;
        // with a major of 10, the minor may be at most 10.
        CUnitsExchange::DDV_Temperature(pDX, minor, CDegreesC(kMinimumMinorInterval, kUnitCelsius),
                                        CDegreesC(major, kUnitCelsius), false);
    }
    recipe.m_dValueRangeLow = minimum;
    recipe.m_dValueRangeHigh = maximum;
    recipe.m_nReserved3 = given;
    recipe.m_dReserved3 = major;
    recipe.m_dReserved4 = minor;
}

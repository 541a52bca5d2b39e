/*
 * Property page for the palette range and probe order of the 3-D graph, with a small chart that
 * previews the colour scale. The constructor builds the controls, OnInitDialog fills them and
 * creates the preview, each edit is filtered, clamped and redrawn through OnChangeValue, and OnOK
 * writes the options back. Fields hold text in the display unit, while limits, stored values and
 * palette are in Celsius. A null m_pMimic marks a page that has not been set up, and m_bClamping
 * marks text changes made by the page itself.
 */
#include "kalvix/graph/ui/options/graph_options_3d.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/calculated_palette.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/tools/palette_scale.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/qt_convert.h"
#include "platform/chart/canvas.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace graph_options_3d {

// A COLORREF stores blue, green, red from the high byte down, so this is red 0xAC, green 0xA8,
// blue 0x99.
constexpr COLORREF kGo3FrameColour = 0x99A8AC;
constexpr int kGo3FahrenheitDisplay = 1;

// The values are shown by the units formatter, so they are read with its
// decimal separator (the user's regional setting).
QString Go3DecimalSeparator(const CUnitsFormatter* formatter)
{
    return formatter != nullptr ? QString(QChar::fromLatin1(formatter->GetDecimalSeparator())) : QStringLiteral(".");
}

// With a comma as separator, "1,5" is read as 1.5. Text that does not start with a number, the
// empty string included, gives 0 and no error.
double Go3ParseNumber(const QString& text, const CUnitsFormatter* formatter)
{
    QString plain = text.trimmed();
    plain.replace(Go3DecimalSeparator(formatter), QStringLiteral("."));
    return std::atof(plain.toStdString().c_str());
}

} // namespace graph_options_3d

using namespace graph_options_3d;

SPaletteMimicLabels LayOutPaletteMimicLabels(double bottom, double top, int rows)
{
    // The same search as the charts' colour scales: rows - 1 steps from the
    // bottom reach the top, or the step before the first that falls short.
    const SPaletteScale scale = LayOutPaletteScale(bottom, top, rows - 1);
    return SPaletteMimicLabels{scale.step, scale.rows, scale.first};
}

CGraphOptions3D::CGraphOptions3D(UINT caption, CGlobalOptions* options, const CUnitsFormatter* formatter)
    : CPropertyPage(IDD_GRAPH_OPTIONS_3D), m_pOptions(options), m_pFormatter(formatter)
{
    const std::string text = caption != 0 ? LoadStringText(caption) : std::string();
    SetCaption(text.empty() ? "3-D graph" : text.c_str());
    // Arguments left null are taken from the application services. They may still be null
    // afterwards, which is why the other methods test them.
    IAppServices* services = GetAppServices();
    if (m_pOptions == nullptr && services != nullptr)
        m_pOptions = services->GetGlobalOptions();
    if (m_pFormatter == nullptr && services != nullptr)
        m_pFormatter = services->GetUnitsFormatter();

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* form = new QFormLayout;
    const auto row = [this, form](const char* label, int edit, int unit) {
        auto* line = new QHBoxLayout;
        line->addWidget(AddControl(new QLineEdit, edit));
        line->addWidget(AddControl(new QLabel, unit));
        form->addRow(QString::fromUtf8(label), line);
    };
    row("Palette top", IDC_GO3_TOP, IDC_GO3_TOP_UNIT);
    row("Palette bottom", IDC_GO3_BOTTOM, IDC_GO3_BOTTOM_UNIT);
    left->addLayout(form);
    left->addWidget(AddControl(new QCheckBox(QStringLiteral("Reverse the probe order in depth")), IDC_GO3_REVERSE_ORDER));
    auto* solar = new QLabel(QStringLiteral("The probes are drawn in the order of the panel."));
    left->addWidget(AddControl(solar, IDC_GO3_SOLAR_NOTE));
    left->addStretch(1);
    layout->addLayout(left, 1);
    // Only reserves the space; OnInitDialog puts the chart here and takes over this minimum size.
    auto* place = new QLabel;
    place->setMinimumSize(140, 220);
    layout->addWidget(AddControl(place, IDC_GO3_MIMIC));

    // Connected before the fields are filled, so the setText calls in OnInitDialog already reach
    // OnChangeValue.
    connect(GetDlgItemAs<QLineEdit>(IDC_GO3_BOTTOM), &QLineEdit::textChanged, this, [this] { OnChangeBottomValue(); });
    connect(GetDlgItemAs<QLineEdit>(IDC_GO3_TOP), &QLineEdit::textChanged, this, [this] { OnChangeTopValue(); });
}

CGraphOptions3D::~CGraphOptions3D()
{
    // The chart is also a Qt child of the page. Deleting it here removes it from the child list,
    // so the base class does not delete it a second time; for a page never opened the pointer is
    // null and nothing happens.
    delete m_pMimic;
}

bool CGraphOptions3D::Fahrenheit() const
{
    return m_pFormatter != nullptr && m_pFormatter->GetTemperatureUnit() == kGo3FahrenheitDisplay;
}

// The second argument of the conversion is 1 for temperatures, here and elsewhere in the page, and
// 0 where DrawPaletteMimic converts the minimum span, which is a difference.
double CGraphOptions3D::ReadCelsius(int id) const
{
    const double value = Go3ParseNumber(GetDlgItemAs<QLineEdit>(id)->text(), m_pFormatter);
    return Fahrenheit() ? FahrenheitToCelsius(value, 1) : value;
}

BOOL CGraphOptions3D::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (m_pOptions == nullptr || m_pFormatter == nullptr)
        return FALSE;
    const QString unit = kalvix::ui::ToQString(std::string_view(m_pFormatter->GetTemperatureUnitText()));
    GetDlgItemAs<QLabel>(IDC_GO3_TOP_UNIT)->setText(unit);
    GetDlgItemAs<QLabel>(IDC_GO3_BOTTOM_UNIT)->setText(unit);
    // Without product limits the members keep the values they had.
    if (const CProductLimits* limits = m_pFormatter->GetProductLimits()) {
        m_lowerLimit = limits->GetMinimumTemperature();
        m_upperLimit = limits->GetMaximumTemperature();
    }
    const CGraphOptions& graph = m_pOptions->GetGraphOptions();
    // No chart exists yet, so OnChangeValue stops after filtering: stored values appear as they
    // are, without being clamped, until the user edits them.
    GetDlgItemAs<QLineEdit>(IDC_GO3_BOTTOM)->setText(
        kalvix::ui::ToQString(m_pFormatter->FormatTemperature(graph.PaletteBottomValue3D)));
    GetDlgItemAs<QLineEdit>(IDC_GO3_TOP)->setText(
        kalvix::ui::ToQString(m_pFormatter->FormatTemperature(graph.PaletteTopValue3D)));
    GetDlgItemAs<QCheckBox>(IDC_GO3_REVERSE_ORDER)->setChecked(graph.ReverseProbeZOrder3D != 0);

    // The mimic takes the placeholder's place.
    QWidget* place = GetDlgItem(IDC_GO3_MIMIC);
    // From here on, edits are clamped and redrawn, and OnOK will save.
    m_pMimic = new CGraph(this);
    m_pMimic->setObjectName(QStringLiteral("PaletteMimic"));
    m_pMimic->setMinimumSize(place->minimumSize());
    if (QLayout* layout = this->layout())
        delete layout->replaceWidget(place, m_pMimic);   // the placeholder's item is ours
    place->hide();
    m_pMimic->raise();
    m_pMimic->GetAspect().view3D = false;
    for (long axis : {atLeft, atRight, atTop, atBottom})
        m_pMimic->GetAxis(axis).SetVisible(FALSE);
    m_pMimic->SetTitleVisible(0, FALSE);
    m_pMimic->SetLegendVisible(FALSE);
    m_pMimic->SetPanelColor(RGB(255, 255, 255));
    m_pMimic->SetBackWallColor(RGB(255, 255, 255));
    m_pMimic->SetMargins(0, 0, 0, 0);
    m_pMimic->SetPanelMargin(0, 0, 0, 0);
    m_pMimic->SetOnAfterDraw([this](CGraph* chart) { return DrawPaletteMimic(chart); });
    m_pMimic->show();

    const int family = m_pOptions->GetProductFamily();
    // Sets the explicit hidden flag that OnOK reads through isHidden(). Unlike isVisible(), that
    // flag does not depend on whether the page itself is on show.
    GetDlgItem(IDC_GO3_REVERSE_ORDER)->setVisible(family != kFamilySolar);
    GetDlgItem(IDC_GO3_SOLAR_NOTE)->setVisible(family == kFamilySolar);
    m_pMimic->Repaint();
    return TRUE;
}

// Keeps digits, minus signs and the decimal separator: with a comma separator "12a,5" becomes
// "12,5". The field is written only when something was dropped, because setText moves the cursor
// to the end.
void CGraphOptions3D::FilterNumberText(QLineEdit* edit)
{
    if (edit == nullptr)
        return;
    const QString separator = Go3DecimalSeparator(m_pFormatter);
    const QString text = edit->text();
    QString kept;
    for (const QChar c : text)
        if (c.isDigit() || c == QLatin1Char('-') || separator.contains(c))
            kept += c;
    if (kept != text)
        edit->setText(kept);
}

void CGraphOptions3D::OnChangeBottomValue()
{
    OnChangeValue(IDC_GO3_BOTTOM);
}

void CGraphOptions3D::OnChangeTopValue()
{
    OnChangeValue(IDC_GO3_TOP);
}

// Handles both fields: cleans the text, limits the edited value, then decides whether the pair is
// worth redrawing.
void CGraphOptions3D::OnChangeValue(int id)
{
    // setText emits textChanged at once, so the page's own corrections come back in here and have
    // to be ignored.
    if (m_bClamping)
        return;
    auto* edit = GetDlgItemAs<QLineEdit>(id);
    m_bClamping = true;
    FilterNumberText(edit);
    m_bClamping = false;
    if (m_pMimic == nullptr)
        return;
    const double value = ReadCelsius(id);
    // std::clamp needs a low bound no greater than the high one, hence the std::max. With limits 0
    // and 500, a typed 700 puts 500 in the field; a value within the limits comes back unchanged
    // and the text is left alone.
    const double clamped = std::clamp(value, m_lowerLimit, std::max(m_lowerLimit, m_upperLimit));
    if (clamped != value) {
        m_bClamping = true;
        edit->setText(kalvix::ui::ToQString(m_pFormatter->FormatTemperature(clamped)));
        m_bClamping = false;
    }
    // Both fields are read again because the edited one may just have been rewritten and rounded
    // by the formatter.
    const double bottom = ReadCelsius(IDC_GO3_BOTTOM);
    const double top = ReadCelsius(IDC_GO3_TOP);
    // Either form asks for at least m_minimumSpan between the two values. With a span of 10,
    // bottom 100 and top 105 request no repaint, since the user may still be typing.
    if (id == IDC_GO3_BOTTOM ? bottom <= top - m_minimumSpan : top >= bottom + m_minimumSpan)
        m_pMimic->Repaint();
}

void CGraphOptions3D::OnOK()
{
    // A page never opened has nothing typed: the options stay.
    if (m_pMimic != nullptr && m_pOptions != nullptr && m_pFormatter != nullptr) {
        CGraphOptions& graph = m_pOptions->GetGraphOptions();
        const double bottom = ReadCelsius(IDC_GO3_BOTTOM);
        const double top = ReadCelsius(IDC_GO3_TOP);
        // Bottom is stored first because the lowest permitted top is derived from it. With limits
        // 0 and 500 and a span of 10, typed values 200 and 205 are stored as 200 and 210. Editing
        // does not enforce the span, so it is done here.
        graph.PaletteBottomValue3D = std::max(m_lowerLimit, bottom);
        graph.PaletteTopValue3D = std::max(graph.PaletteBottomValue3D + m_minimumSpan, std::min(m_upperLimit, top));
        // Hidden in the solar family: the stored value goes back unchanged.
        if (!GetDlgItem(IDC_GO3_REVERSE_ORDER)->isHidden())
            graph.ReverseProbeZOrder3D = GetDlgItemAs<QCheckBox>(IDC_GO3_REVERSE_ORDER)->isChecked() ? 1 : 0;
    }
    CPropertyPage::OnOK();
}

// Runs after the chart has drawn itself and paints the frame, then one coloured bar and number per
// row, highest value at the top.
int CGraphOptions3D::DrawPaletteMimic(CGraph* chart)
{
    // Cleared before any early return, so the list describes the latest drawing only.
    m_drawnLabels.clear();
    if (chart == nullptr || m_pFormatter == nullptr)
        return 0;
    CTCanvas canvas = chart->GetCanvas();
    // Restores the canvas when the function ends, on the early return below as well.
    const CCanvasStateSaver saver(canvas);
    const long width = chart->width();
    const long height = chart->height();
    canvas.GetPen().SetColor(kGo3FrameColour);
    canvas.Line(0, 0, width - 1, 0);
    canvas.LineTo(width - 1, height - 1);
    canvas.LineTo(0, height - 1);
    canvas.LineTo(0, 0);

    // The labels go by the typed values, in the display unit.
    double bottom = Go3ParseNumber(GetDlgItemAs<QLineEdit>(IDC_GO3_BOTTOM)->text(), m_pFormatter);
    double top = Go3ParseNumber(GetDlgItemAs<QLineEdit>(IDC_GO3_TOP)->text(), m_pFormatter);
    // Bottom and top are in the display unit here, so the span must be too before they are
    // compared. A pair that is too close gets the frame alone.
    const double span = Fahrenheit() ? CelsiusToFahrenheit(m_minimumSpan, 0) : m_minimumSpan;
    if (top < bottom + span)
        return 0;
    const bool fahrenheit = Fahrenheit();
    CCalculatedPalette palette;
    // The palette works in Celsius, so the colours do not depend on the display unit; each row's
    // value is converted the same way before its lookup.
    palette.SetRange(fahrenheit ? FahrenheitToCelsius(bottom, 1) : bottom, fahrenheit ? FahrenheitToCelsius(top, 1) : top);

    canvas.SetBackMode(TRANSPARENT);
    CTFont font = canvas.GetFont();
    // The labels in the page's own font, at its height in pixels whether it
    // was given in points or pixels.
    const QFont dialogFont = this->font();
    font.SetName(dialogFont.family().toStdString());
    font.SetCharset(GetUICharSet());
    const int pixels = QFontInfo(dialogFont).pixelSize();
    if (pixels > 0)
        font.SetHeight(pixels);
    font.SetBold(dialogFont.weight() >= QFont::Bold);
    font.SetColor(RGB(0, 0, 0));
    // A wide sample number fixes the row height and the text column for all rows. The minimum of 1
    // protects the division below.
    const long rowHeight = std::max(1L, canvas.TextHeight(" 2000.0"));
    const long textWidth = canvas.TextWidth(" 2000.0");
    const int rows = static_cast<int>((height - 2) / rowHeight);
    const SPaletteMimicLabels labels = LayOutPaletteMimicLabels(bottom, top, rows);
    double value = labels.first;
    for (int i = 0; i < labels.count; ++i, value -= labels.step) {
        const long rowTop = 2 + i * rowHeight;
        // With height 212 and row height 14 the division gives 15 rows, but the last would end at
        // 2 + 15 * 14 = 212, on the frame, so 14 are drawn.
        if (rowTop + rowHeight >= height)
            break;
        const COLORREF colour = palette.GetColour(fahrenheit ? FahrenheitToCelsius(value, 1) : value);
        canvas.GetPen().SetColor(colour);
        canvas.GetBrush().SetColor(colour);
        // With width 140 and text width 40 the bar runs from 6 to 88 and the number from 94 to
        // 134, which leaves a gap of 6.
        canvas.FillRect(6, rowTop, width - textWidth - 12, rowTop + rowHeight);
        canvas.GetPen().SetColor(RGB(0, 0, 0));
        canvas.GetBrush().SetColor(RGB(255, 255, 255));
        // Right alignment makes the x below the right edge of the text, so the numbers line up at
        // the frame whatever their length.
        canvas.SetTextAlign(TA_RIGHT);
        canvas.TextOut(width - 6, rowTop, m_pFormatter->FormatDouble(value, 2, 1));
        canvas.SetTextAlign(TA_LEFT);
        // Holds the values actually drawn, in the display unit, from the top down.
        m_drawnLabels.push_back(value);
    }
    return 0;
}

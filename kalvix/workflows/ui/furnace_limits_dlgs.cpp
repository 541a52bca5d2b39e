/*
 * Fills two read-only windows from a process file. Each constructor builds the labels and grids
 * and registers them under their control ids; each OnInitDialog then puts in values through the
 * application's units formatter. The furnace window takes one of two paths, chosen once in its
 * constructor: a furnace survey run gets a block of detail lines, anything else the line speed and
 * the zones grid. The limits window copies its limits and level from the recipe before it creates
 * its grids, because the grids are given the addresses of those copies.
 */
#include "kalvix/workflows/ui/furnace_limits_dlgs.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/reports/furnace_survey_details.h"
#include "kalvix/setup/ui/oven_setup_grid.h"
#include "kalvix/workflows/ui/baseline_limits_grid.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include <cmath>

namespace furnace_limits_dlgs {
namespace {

constexpr UINT kFurnaceInformationCaption = 41750;
constexpr UINT kFurnaceLimitsCaption = 41751;
constexpr UINT kFurnaceStoppedLine = 41752;
constexpr UINT kFurnaceOvenLabel = 41753;
constexpr UINT kFurnaceLevelLabel = 41754;
constexpr UINT kFurnaceSpeedLabel = 383;
// Not a text id like its neighbours: it goes to ApplyOptionsGridFont for the zones grid, where the
// limits grids pass 0.
constexpr int kFurnaceGridFont = 510;
constexpr UINT kFurnaceNotGiven = 41757;
constexpr UINT kFurnaceSetPointsLabel = 41756;
// The survey details that describe the furnace itself: its identification,
// its location and the class it was surveyed for.
constexpr int kFurnaceDetailItems[] = {1, 2, 8};

QString FurnaceText(UINT id) { return kalvix::ui::ToQString(CString(LoadStringText(id))); }

// Null when there are no application services, so callers check the result before they format
// anything with it.
const CUnitsFormatter* FurnaceFormatter()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetUnitsFormatter() : nullptr;
}

// Puts the value in place of "%s" in the loaded text. A text without that mark comes back
// unchanged, and the value is then not shown.
QString FurnaceFormat(UINT id, const std::string& value)
{
    return FurnaceText(id).replace("%s", kalvix::ui::ToQString(CString(value)));
}

} // namespace
} // namespace furnace_limits_dlgs

// A run that is no furnace survey is dropped here, so elsewhere a non-null m_run means survey mode
// and needs no second test. File and run are kept as plain pointers and read again in
// OnInitDialog, so they must live at least until then.
CFurnaceInformationDlg::CFurnaceInformationDlg(QWidget* parent, const CProcessFile* file, CVekfile* run)
    : CDialog(IDD, parent), m_file(file), m_run(run != nullptr && run->IsFurnaceSurveyRun() ? run : nullptr)
{
    using namespace furnace_limits_dlgs;
    setWindowTitle(FurnaceText(kFurnaceInformationCaption));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_oven = new QLabel(this);
    m_speed = new QLabel(this);
    m_speedUnit = new QLabel(this);
    m_stopped = new QLabel(FurnaceText(kFurnaceStoppedLine), this);
    m_stopped->setWordWrap(true);
    AddControl(m_oven, IDC_FURNACE_OVEN);
    AddControl(m_speed, IDC_FURNACE_SPEED);
    AddControl(m_speedUnit, IDC_FURNACE_SPEED_UNIT);
    AddControl(m_stopped, IDC_FURNACE_STOPPED);
    form->addRow(new QLabel(FurnaceText(kFurnaceOvenLabel), this), m_oven);
    // The unit label stands in the caption column of this row; OnInitDialog gives it the speed
    // caption with the unit worked in. To hide the row, both labels have to be hidden.
    form->addRow(m_speedUnit, m_speed);
    layout->addLayout(form);
    m_details = new QLabel(this);
    // Values from the survey are shown literally. With QLabel's automatic format, a value that
    // looks like markup would be rendered as rich text.
    m_details->setTextFormat(Qt::PlainText);
    m_details->setWordWrap(true);
    AddControl(m_details, IDC_FURNACE_DETAILS);
    layout->addWidget(m_details);
    layout->addWidget(m_stopped);
    m_zones = new COvenSetupGrid(this);
    m_zones->setMinimumSize(360, 200);
    AddControl(m_zones, IDC_FURNACE_ZONES);
    layout->addWidget(m_zones);
    layout->addWidget(CreateDialogButtons(this, IDD));
}

BOOL CFurnaceInformationDlg::OnInitDialog()
{
    using namespace furnace_limits_dlgs;
    CDialog::OnInitDialog();
    const CUnitsFormatter* units = FurnaceFormatter();
    if (units == nullptr || m_file == nullptr)
        return FALSE;
    const COven* oven = m_file->GetOven();
    if (oven != nullptr)
        m_oven->setText(kalvix::ui::ToQString(oven->GetManufacturer()));
    m_details->setVisible(m_run != nullptr);
    if (m_run != nullptr) {
        // A batch furnace has no line and no zones of a conveyor.
        for (QWidget* conveyor : {static_cast<QWidget*>(m_speed), static_cast<QWidget*>(m_speedUnit),
                                  static_cast<QWidget*>(m_stopped), static_cast<QWidget*>(m_zones)})
            conveyor->hide();
        FillSurveyDetails(*units);
        return FALSE;
    }
    bool stopped = false;
    const CRecipe* recipe = m_file->GetRecipe();
    // Just the first speed is shown. Without a recipe or a speed the field stays empty and stopped
    // stays false, so an unknown speed is not reported as a line standing still.
    if (recipe != nullptr && recipe->GetLineSpeed().GetSpeedCount() > 0) {
        const double speed = recipe->GetLineSpeed().GetSpeed(0);
        m_speed->setText(kalvix::ui::ToQString(CString(units->FormatSpeed(speed))));
        // Tests the stored speed and not the formatted text: 0.0 counts as stopped, while 0.001
        // does not, even if rounding should display it as zero.
        stopped = std::fabs(speed) < 1e-9;
    }
    m_speedUnit->setText(FurnaceFormat(kFurnaceSpeedLabel, units->GetSpeedUnitText()));
    m_stopped->setVisible(stopped);

    // The zones inside the oven with their set temperatures, read only
    // (the grid's cells are all disabled, so nothing writes to the file).
    m_zones->Initialize();
    // Units and file are handed over before Setup and Fill, which work from them.
    m_zones->SetUnitsFormatter(units);
    m_zones->SetProcessFile(const_cast<CProcessFile*>(m_file));
    m_zones->Setup();
    ApplyOptionsGridFont(m_zones, kFurnaceGridFont, FALSE);
    m_zones->Fill();
    m_zones->EnableAllCells(FALSE);
    return FALSE;
}

// Needs a non-null m_run, as the recipe is fetched from it without a check; OnInitDialog calls
// this in survey mode only. The lines are collected first and set in one go, replacing whatever
// the label held.
void CFurnaceInformationDlg::FillSurveyDetails(const CUnitsFormatter& units)
{
    using namespace furnace_limits_dlgs;
    // The furnace's own lines of the survey details, as the report prints
    // them; one not filled in says so.
    CFurnaceSurveyDetails details;
    details.SetFormatter(const_cast<CUnitsFormatter*>(&units));
    details.AttachRun(m_run, FALSE);
    QStringList lines;
    for (const int item : kFurnaceDetailItems) {
        CString label;
        CString value;
        // An item the details do not know gets no line at all, unlike an item that is known but
        // blank, which keeps its label.
        if (!details.FindItem(item, label, value))
            continue;
        // Blanks alone count as not filled in: a value of three spaces shows the "not given" text
        // after the label.
        const QString shown = value.Trim().IsEmpty() ? FurnaceText(kFurnaceNotGiven) : kalvix::ui::ToQString(value);
        lines << kalvix::ui::ToQString(label) + ": " + shown;
    }
    // A missing recipe, missing parameters and parameters of another type all end as a null
    // pointer here, since dynamic_cast passes null through. In those cases the set points line is
    // left out; a survey with a count of 0 does get the line, marked as not given.
    if (const auto* survey = dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
            m_run->GetRecipe() != nullptr
                ? m_run->GetRecipe()->FindAnalysisParameters(CFurnaceSurveyAnalysisParameters::kTypeCode, 0)
                : nullptr)) {
        QStringList points;
        // Each point carries its own unit, so two points read as "value unit, value unit" once
        // joined. The stored temperatures are in Celsius and the formatter turns them into the
        // text shown.
        for (int i = 0; i < survey->GetSetPointCount(); ++i)
            points << kalvix::ui::ToQString(CString(units.FormatTemperature(
                          survey->GetSetPoint(i)->GetSetPointTemperature().GetCelsius()))) +
                          " " + kalvix::ui::ToQString(CString(units.GetTemperatureUnitText()));
        lines << FurnaceText(kFurnaceSetPointsLabel) + ": " +
                     (points.isEmpty() ? FurnaceText(kFurnaceNotGiven) : points.join(", "));
    }
    m_details->setText(lines.join("\n"));
}

// A missing file, or a recipe that is no CFurnaceRecipe, leaves the default limits and a level of
// 0.0, and the window still opens.
CViewZAVLimitsDlg::CViewZAVLimitsDlg(QWidget* parent, const CProcessFile* file)
    : CDialog(IDD, parent), m_formatter(furnace_limits_dlgs::FurnaceFormatter())
{
    using namespace furnace_limits_dlgs;
    const auto* recipe = file != nullptr ? dynamic_cast<const CFurnaceRecipe*>(file->GetRecipe()) : nullptr;
    if (recipe != nullptr) {
        // Copied by value, so the grid below works on the dialog's own record and not on the
        // recipe's.
        if (const CTemperatureLimits* limits = recipe->GetTemperatureLimits())
            m_temperatureLimits = *limits;
        if (const CTimeLimits* limits = recipe->GetTimeLimits())
            m_timeLimits = *limits;
        const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(
            recipe->GetTimeAtLevelParameters());
        // The count is checked before level 0 is read. Further levels are ignored: with levels 180
        // and 210 stored in that order, 180 is the one shown.
        if (levels != nullptr && levels->GetLevelCount() > 0)
            m_level = levels->GetLevel(0);
    }
    setWindowTitle(FurnaceText(kFurnaceLimitsCaption));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_levelText = new QLabel(this);
    m_unitText = new QLabel(this);
    auto* level = new QHBoxLayout;
    level->addWidget(m_levelText);
    level->addWidget(m_unitText);
    level->addStretch(1);
    form->addRow(new QLabel(FurnaceText(kFurnaceLevelLabel), this), level);
    AddControl(m_levelText, IDC_LIMITS_LEVEL);
    AddControl(m_unitText, IDC_LIMITS_UNIT);
    layout->addLayout(form);
    auto* grids = new QHBoxLayout;
    // Each grid gets one of the two records and null for the other; the second argument goes with
    // that choice, 1 for temperature and 0 for time. The records are members, so their addresses
    // stay good for as long as the dialog exists.
    m_temperatureGrid = new CBaseLineSurveyLimitsGrid(this, 1, &m_temperatureLimits, nullptr);
    m_timeGrid = new CBaseLineSurveyLimitsGrid(this, 0, nullptr, &m_timeLimits);
    AddControl(m_temperatureGrid, IDC_LIMITS_PEAK);
    AddControl(m_timeGrid, IDC_LIMITS_TIME);
    grids->addWidget(m_temperatureGrid);
    grids->addWidget(m_timeGrid);
    layout->addLayout(grids);
    layout->addWidget(CreateDialogButtons(this, IDD));
}

CViewZAVLimitsDlg::~CViewZAVLimitsDlg() = default;

BOOL CViewZAVLimitsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Both grids go through the same steps, with the formatter set before the values are filled in
    // and the cells disabled last. The formatter is passed on even when null; the check after the
    // loop guards the two level labels.
    for (CBaseLineSurveyLimitsGrid* grid : {m_temperatureGrid, m_timeGrid}) {
        grid->SetUnitsFormatter(m_formatter);
        grid->InitialiseGrid();
        ApplyOptionsGridFont(grid, 0, FALSE);
        grid->FillValues(true);
        grid->EnableAllCells(FALSE);
    }
    if (m_formatter == nullptr)
        return FALSE;
    // A recipe without levels shows the initial 0.0 here, formatted like a stored level.
    m_levelText->setText(kalvix::ui::ToQString(CString(m_formatter->FormatTemperature(m_level, true))));
    m_unitText->setText(kalvix::ui::ToQString(CString(m_formatter->GetTemperatureUnitText())));
    return FALSE;
}

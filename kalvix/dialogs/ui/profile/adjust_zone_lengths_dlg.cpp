/*
 * Lets the user resize an oven's zones while its labels show the zone last touched and the oven's
 * total. OnInitDialog takes the run from the host, copies the zones and decides whether editing is
 * allowed; it must run before a drag can have any effect. Each drag then goes through
 * OnZoneBoundaryMoved, which changes the live oven, has it recompute its zone positions, refreshes
 * the labels and notifies the host's views. HasZoneLengths selects between millimetres and
 * milliseconds throughout. Closing hands control to the host, and RestoreZones can write the
 * copied zones back.
 */
#include "kalvix/dialogs/ui/profile/adjust_zone_lengths_dlg.h"

#include "kalvix/dialogs/ui/profile/tool_window_lock_row.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace adjust_zone_lengths_local {

constexpr UINT kZoneLengthsReflowHeading = 183;
constexpr UINT kZoneLengthsHeading = 546;
constexpr UINT kZoneLengthsHeatedTitle = 1717;
constexpr UINT kZoneLengthsOtherTitle = 1718;
constexpr UINT kZoneLengthsLockText = 2714;
constexpr UINT kZoneLengthsLockedText = 2711;
constexpr UINT kZoneLengthsCaption = 38620;

// With industry set, the id is first mapped to the resource for the current industry; otherwise it
// is loaded as it is. Of the texts here, only the general heading asks for the mapping.
std::string ZoneLengthsText(UINT id, bool industry = false)
{
    const int resource = industry ? GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText) : static_cast<int>(id);
    return LoadStringText(static_cast<std::uint32_t>(resource));
}

QString ZoneLengthsQText(const std::string& text)
{
    return kalvix::ui::ToQString(std::string_view(text));
}

// Null when there are no application services, so callers have to check the result before
// formatting.
const CUnitsFormatter* ZoneLengthsFormatter()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetUnitsFormatter() : nullptr;
}

// The resource's "%s" placeholders filled in order (a "%d" taken as one).
std::string FillZoneLengthsText(std::string format, const std::vector<std::string>& values)
{
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'd')) {
            out += next < values.size() ? values[next] : std::string();
            ++next;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

} // namespace adjust_zone_lengths_local

CAdjustZoneLengths::CAdjustZoneLengths(QWidget* parent, SZoneLengthsHost host)
    : CDialog(IDD, parent), m_host(std::move(host))
{
    // Non-modal, because the zone lines are dragged in the main graph while this window stays
    // open.
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    // The zone changed last, and under it the oven's total beside its
    // heading.
    m_heading = new QLabel(this);
    AddControl(m_heading, IDC_HEADING);
    auto* grid = new QGridLayout;
    m_title = new QLabel(this);
    AddControl(m_title, IDC_ZONE_TITLE);
    m_value = new QLabel(this);
    AddControl(m_value, IDC_ZONE_VALUE);
    m_total = new QLabel(this);
    AddControl(m_total, IDC_TOTAL);
    grid->addWidget(m_title, 0, 0);
    grid->addWidget(m_value, 0, 1);
    grid->addWidget(m_heading, 1, 0);
    grid->addWidget(m_total, 1, 1);
    layout->addLayout(grid);
    // The row helper fills in m_lock and m_lockedText, which OnInitDialog later uses without a
    // null check.
    AddToolWindowLockRow(*this, *layout, m_lock, IDC_LOCK, m_lockedText, IDC_LOCKED_TEXT);
    layout->addWidget(CreateDialogButtons(this, IDD));
}

CAdjustZoneLengths::~CAdjustZoneLengths() = default;

// Looks the oven up again on each call and gives null without a run or process file. The other
// methods rely on that null to do nothing.
COven* CAdjustZoneLengths::Oven() const
{
    CProcessFile* file = m_run != nullptr ? m_run->GetProcessFile() : nullptr;
    return file != nullptr ? file->GetOven() : nullptr;
}

BOOL CAdjustZoneLengths::OnInitDialog()
{
    using namespace adjust_zone_lengths_local;
    CDialog::OnInitDialog();
    m_run = m_host.currentRun ? m_host.currentRun() : nullptr;
    const CUnitsFormatter* formatter = ZoneLengthsFormatter();
    CProcessFile* file = m_run != nullptr ? m_run->GetProcessFile() : nullptr;
    COven* oven = file != nullptr ? file->GetOven() : nullptr;
    if (formatter == nullptr || oven == nullptr) {
        // Dropping the run makes Oven() return null, so later drags, refreshes and restores have
        // no effect, although m_editAllowed is still true here.
        m_run = nullptr;
        return TRUE;
    }
    setWindowTitle(ZoneLengthsQText(ZoneLengthsText(kZoneLengthsCaption)));
    // Copies by value, taken before any drag can change the oven; RestoreZones depends on them and
    // on their order matching the zone indexes.
    m_openingZones.clear();
    for (int i = 0; i < oven->GetZoneCount(); ++i)
        m_openingZones.push_back(*oven->GetZone(i));

    // The lock label appears for any password-protected file, red while locked and black once
    // unlocked. The locked text has a wider condition: it also shows when the host forbids
    // editing, even if the file has no password.
    const bool locked = file->IsPasswordProtected() && file->IsUnlocked() == 0;
    m_lock->setText(ZoneLengthsQText(ZoneLengthsText(kZoneLengthsLockText)));
    m_lock->setVisible(file->IsPasswordProtected());
    m_lock->setStyleSheet(locked ? QStringLiteral("color: #ff0000;") : QStringLiteral("color: #000000;"));
    m_editAllowed = !locked && !(m_host.editingForbidden && m_host.editingForbidden());
    m_lockedText->setText(ZoneLengthsQText(ZoneLengthsText(kZoneLengthsLockedText)));
    m_lockedText->setVisible(!m_editAllowed);

    const std::string unit = oven->HasZoneLengths() ? formatter->GetLengthUnitText() : TimeUnitLabel(*formatter);
    const int type = oven->GetOvenTypeCode();
    const CGlobalOptions* options = GetAppServices() != nullptr ? GetAppServices()->GetGlobalOptions() : nullptr;
    const bool reflow = options != nullptr && options->GetProductFamily() == kFamilyReflow;
    const bool reflowHeading = reflow && (type == 3 || type == 5);
    const std::string heading =
        reflowHeading ? ZoneLengthsText(kZoneLengthsReflowHeading) : ZoneLengthsText(kZoneLengthsHeading, true);
    m_heading->setText(ZoneLengthsQText(FillZoneLengthsText(heading, {unit})));
    // Starts at index 1 because the oven's list also holds the entry pseudo-zone.
    ShowZone(1);
    ShowTotal();
    return TRUE;
}

void CAdjustZoneLengths::OnZoneBoundaryMoved(int zone, const CMilliseconds& time)
{
    const CUnitsFormatter* formatter = adjust_zone_lengths_local::ZoneLengthsFormatter();
    COven* oven = Oven();
    CZone* moved = oven != nullptr ? oven->GetZone(zone) : nullptr;
    if (formatter == nullptr || moved == nullptr || !m_editAllowed)
        return;
    if (oven->HasZoneLengths()) {
        if (!m_host.timeToOvenPosition)
            return;
        const double position = m_host.timeToOvenPosition(time);
        // The new length runs from the zone's own start to the dragged line. With a start of 1200
        // mm, a drag to 1500 gives 300 mm; a drag back to 1190 gives -10, which is raised to 5 mm,
        // so a zone cannot become empty or negative.
        const double length =
            std::clamp(position - moved->GetStartPosition().GetMillimeters(), kShortestZoneMm, kLongestZoneMm);
        moved->SetLength(CMillimeters(length, kLengthMillimeters));
    } else {
        // A timed zone starts where the window of the zone before it does.
        std::vector<CZoom> windows;
        m_run->GetZoneWindows(windows, 0);
        // Index 0, or a window list that is too short, falls back to a start of 0.
        const long long start = zone - 1 >= 0 && zone - 1 < static_cast<int>(windows.size())
                                    ? windows[static_cast<size_t>(zone - 1)].GetStartTime().GetMilliseconds()
                                    : 0;
        // A start of 30000 ms and a drag to 30400 give 400 ms, raised to 1000. The product's
        // maximum time then caps the result, but the cap itself is never taken below 1000 ms, so
        // the minimum wins over a smaller limit.
        long long duration = std::max(time.GetMilliseconds() - start, kShortestZoneMs);
        if (const CProductLimits* limits = formatter->GetProductLimits())
            duration = std::min(duration, std::max<long long>(limits->GetMaximumTime(), kShortestZoneMs));
        moved->SetDuration(CMilliseconds(duration));
    }
    m_changed = true;
    // Must follow the resize and precede the view update: the next length drag measures from the
    // zone's stored start position.
    oven->RecalculateZonePositions();
    ShowZone(zone);
    ShowTotal();
    if (m_host.updateViews)
        m_host.updateViews(kHintZonesChanged);
}

// Writes the copies back by index and recomputes the positions. It neither refreshes the labels,
// notifies the views nor clears m_changed.
void CAdjustZoneLengths::RestoreZones()
{
    COven* oven = Oven();
    if (oven == nullptr)
        return;
    for (int i = 0; i < static_cast<int>(m_openingZones.size()); ++i)
        oven->SetZone(i, m_openingZones[static_cast<size_t>(i)]);
    oven->RecalculateZonePositions();
}

void CAdjustZoneLengths::ShowZone(int zone)
{
    using namespace adjust_zone_lengths_local;
    const CUnitsFormatter* formatter = ZoneLengthsFormatter();
    const COven* oven = Oven();
    const CZone* shown = oven != nullptr ? oven->GetZone(zone) : nullptr;
    if (formatter == nullptr || shown == nullptr)
        return;
    m_shownZone = zone;
    std::string value, unit;
    if (oven->HasZoneLengths()) {
        value = formatter->FormatLength(shown->GetLength());
        unit = formatter->GetLengthUnitText();
    } else {
        value = formatter->FormatTime(shown->GetDuration());
        unit = TimeUnitLabel(*formatter);
    }
    // The heated number counts from zero and is negative for other zones, so a result of 2 is
    // shown as 3, while a negative one selects the title without a number.
    const int heated = oven->GetHeatedZoneNumber(zone);
    std::string title;
    if (heated >= 0) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", heated + 1);
        title = FillZoneLengthsText(ZoneLengthsText(kZoneLengthsHeatedTitle), {number, unit});
    } else {
        title = FillZoneLengthsText(ZoneLengthsText(kZoneLengthsOtherTitle), {unit});
    }
    m_title->setText(adjust_zone_lengths_local::ZoneLengthsQText(title));
    m_value->setText(adjust_zone_lengths_local::ZoneLengthsQText(value));
}

void CAdjustZoneLengths::ShowTotal()
{
    const CUnitsFormatter* formatter = adjust_zone_lengths_local::ZoneLengthsFormatter();
    const COven* oven = Oven();
    if (formatter == nullptr || oven == nullptr)
        return;
    // The two totals cover different zones: lengths are summed over the untimed ones, durations
    // only over those inside the oven. Raw values are added and formatted once at the end.
    std::string total;
    if (oven->HasZoneLengths()) {
        // Every zone that is not timed, the entry and exit included.
        double length = 0.0;
        for (int i = 0; i < oven->GetZoneCount(); ++i)
            if (const CZone* zone = oven->GetZone(i); zone != nullptr && !zone->IsTimedZone())
                length += zone->GetLength().GetMillimeters();
        total = formatter->FormatLength(CMillimeters(length, kLengthMillimeters));
    } else {
        long long duration = 0;
        for (int i = 0; i < oven->GetZoneCount(); ++i)
            if (const CZone* zone = oven->GetZone(i); zone != nullptr && zone->IsInsideOven())
                duration += zone->GetDuration().GetMilliseconds();
        total = formatter->FormatTime(CMilliseconds(duration));
    }
    m_total->setText(adjust_zone_lengths_local::ZoneLengthsQText(total));
}

CString CAdjustZoneLengths::GetZoneTitle() const
{
    return kalvix::ui::ToCString(m_title->text());
}


CString CAdjustZoneLengths::GetTotal() const
{
    return kalvix::ui::ToCString(m_total->text());
}

void CAdjustZoneLengths::OnOK()
{
    // The recipe's per-zone line speeds follow the zone positions.
    if (CProcessFile* file = m_run != nullptr ? m_run->GetProcessFile() : nullptr)
        file->ResetLineSpeedDistances();
    CDialog::OnOK();
    // Has to stay last, since the host destroys this window in the call; no member may be used
    // afterwards. The speed distances are therefore reset first, while m_run can still be reached.
    if (m_host.endAdjustMode)
        m_host.endAdjustMode(false);
}

// Changes no zones itself; passing true tells the host that the edit was cancelled.
void CAdjustZoneLengths::OnCancel()
{
    CDialog::OnCancel();
    if (m_host.endAdjustMode)
        m_host.endAdjustMode(true);
}

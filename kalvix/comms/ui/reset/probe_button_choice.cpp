/*
 * Maps a probe profile onto a bank of buttons and reads the user's choice back from it. Probes and
 * buttons are walked in step, and a humidity probe takes two profile entries but one button, so
 * the button index falls behind the probe index by one for each humidity probe passed.
 * LoadProbeButtonStates must run first: it sets the states and stores the measurement type on each
 * button, which the channel count and the humidity test read without the profile. Likewise
 * PlaceProbeTypePictures makes the cells that ShowProbeTypePictures fills.
 */
#include "kalvix/comms/ui/reset/probe_button_choice.h"

#include "kalvix/comms/ui/probe_type_picture.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/logger/logger_capacity.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/qt_convert.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

// The entry after a humidity probe is its second channel and is skipped. Kinds 0, humidity, its
// second channel and 5 give 3; a kind not named here adds nothing.
int CountProfileChannels(const CProbeProfile& profile)
{
    int channels = 0;
    for (int i = 0; i < profile.GetProbeCount(); ++i) {
        const int kind = profile.GetProbe(i)->GetMeasurementType();
        if (kind == kHumidityMeasurement) {
            ++channels;
            ++i;
        } else if (kind == 0 || kind == 5 || kind == 6) {
            ++channels;
        }
    }
    return channels;
}

void LoadProbeButtonStates(CProbeButtonBank& bank, CProbeProfile& profile, bool allSelected, bool probeOneFixed)
{
    // Bit 0 set on no probe would leave every button out, so the bit is then set on all of them.
    // This changes the caller's profile, not just the buttons.
    bool any = false;
    for (int i = 0; i < profile.GetProbeCount(); ++i)
        any = any || profile.GetProbe(i)->IsIntervalMaskBitSet(0);
    if (!any)
        for (int i = 0; i < profile.GetProbeCount(); ++i)
            profile.GetProbe(i)->SetIntervalMaskBit(0, 1);
    int button = 0;
    // Stops at whichever runs out first, so buttons beyond the profile keep their state.
    for (int m = 0; m < profile.GetProbeCount() && button < bank.GetButtonCount(); ++m, ++button) {
        const CProbe* probe = profile.GetProbe(m);
        // Selecting through allSelected or probeOneFixed affects the button alone; the probe's
        // mask stays as it is.
        const bool selected = allSelected || probe->IsIntervalMaskBitSet(0) || (m == 0 && probeOneFixed);
        CEnhancedButton* entry = bank.GetButton(button);
        entry->SetState(selected ? CEnhancedButton::StateNormal : CEnhancedButton::StateLatched);
        entry->setProperty("measurementType", probe->GetMeasurementType());
        entry->SetMarkerType(probe->GetMeasurementType());
        if (probe->GetMeasurementType() == kHumidityMeasurement)
            ++m; // a humidity probe's second channel has no button
    }
    if (probeOneFixed && bank.GetButtonCount() > 0)
        bank.GetButton(0)->setProperty("fixed", true);
}

void ColourProbeButtons(CProbeButtonBank& bank)
{
    CGlobalOptions* options = GetProgramOptions();
    const CProbeColors* colours = options != nullptr ? options->GetProbeColors() : nullptr;
    // Without options or probe colours the buttons keep the colours they have.
    if (colours == nullptr)
        return;
    for (int i = 0; i < bank.GetButtonCount(); ++i)
        bank.GetButton(i)->SetTextColour(colours->GetProbeColour(i, -1));
}

int CountSelectedButtons(const CProbeButtonBank& bank)
{
    int count = 0;
    for (int i = 0; i < bank.GetButtonCount(); ++i)
        count += bank.GetButton(i)->GetState() == CEnhancedButton::StateNormal ? 1 : 0;
    return count;
}

// A selected temperature and a selected humidity button give 1 + 2 = 3; latched buttons add
// nothing.
int CountSelectedChannels(const CProbeButtonBank& bank)
{
    int count = 0;
    for (int i = 0; i < bank.GetButtonCount(); ++i) {
        const CEnhancedButton* button = bank.GetButton(i);
        if (button->GetState() == CEnhancedButton::StateNormal)
            count += button->property("measurementType").toInt() == kHumidityMeasurement ? 2 : 1;
    }
    return count;
}

bool HasSelectedHumidityButton(const CProbeButtonBank& bank)
{
    for (int i = 0; i < bank.GetButtonCount(); ++i) {
        const CEnhancedButton* button = bank.GetButton(i);
        if (button->GetState() == CEnhancedButton::StateNormal &&
            button->property("measurementType").toInt() == kHumidityMeasurement)
            return true;
    }
    return false;
}

// For temperature, humidity, its second channel and temperature, probes 0 to 3 map to buttons 0,
// 1, 1 and 2.
bool IsProbeButtonSelected(const CProbeButtonBank& bank, const CProbeProfile& profile, int probe)
{
    int button = 0;
    for (int m = 0; m < probe && m < profile.GetProbeCount(); ++m) {
        if (profile.GetProbe(m)->GetMeasurementType() == kHumidityMeasurement) {
            // Leaving before the increment keeps the index on the humidity probe's own button.
            if (m + 1 == probe)
                break; // the second channel of this humidity probe
            ++m;
        }
        ++button;
    }
    if (button >= bank.GetButtonCount())
        return true;
    return bank.GetButton(button)->GetState() == CEnhancedButton::StateNormal;
}

void PlaceProbeTypePictures(QWidget& place, CProbeButtonBank& bank, int rows, bool largeSet,
                            std::vector<QLabel*>& cells)
{
    // The old cells are deleted here, so the vector must hold no cell that has already been
    // destroyed, for example along with its parent.
    for (QLabel* cell : cells)
        delete cell;
    cells.clear();
    const int cellHeight = largeSet ? 16 : 12;
    // One pixel stays free above and below a picture: large cells need 18, small ones 14.
    const int room = cellHeight + 2;
    for (int row = 0; row + 1 < rows; ++row)
        bank.SetRowVerticalGap(row, static_cast<UINT>(2 + room));
    bank.move(0, room);
    bank.ArrangeButtons();
    place.setMinimumHeight(room + bank.GetHeight() + 2);
    place.setMinimumWidth(bank.GetWidth() + 2);
    for (int k = 0; k < bank.GetButtonCount(); ++k) {
        // The bank has to be moved and arranged before this. Button positions are relative to the
        // bank, and adding its position turns them into coordinates of place, the parent of the
        // cells.
        const QRect button = bank.GetButton(k)->geometry().translated(bank.pos());
        auto* cell = new QLabel(&place);
        cell->setObjectName(QStringLiteral("ProbeTypePicture%1").arg(k + 1));
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        cell->setAlignment(Qt::AlignCenter);
        cell->setGeometry(button.x(), button.y() - cellHeight - 1, button.width(), cellHeight);
        // A child made after its parent is visible stays hidden until it is shown.
        cell->show();
        cells.push_back(cell);
    }
}

// The cells must be in button order, as PlaceProbeTypePictures leaves them. A null profile, or a
// cell past its end, counts as having no probe.
void ShowProbeTypePictures(const CProbeProfile* profile, bool largeSet, const std::vector<QLabel*>& cells)
{
    int m = 0;
    for (QLabel* cell : cells) {
        const CProbe* probe = profile != nullptr && m < profile->GetProbeCount() ? profile->GetProbe(m) : nullptr;
        const int measurement = probe != nullptr ? probe->GetMeasurementType() : 0;
        // Steps over a humidity probe's second channel, so the next cell gets the next button's
        // probe.
        m += measurement == kHumidityMeasurement ? 2 : 1;
        const UINT id = probe != nullptr ? GetProbeTypeBitmapId(measurement, probe->GetProbeType(), largeSet) : 0;
        // A voltage or current input shows as such whatever its probe type.
        const int code = measurement == 5   ? 100
                         : measurement == 6 ? 101
                         : probe != nullptr ? GetThermocoupleTypeCode(probe->GetProbeType(), measurement)
                                            : 0;
        const QImage picture = ProbeTypePicture(id, code, kalvix::ui::ToQString(GetThermocoupleTypeLetter(code)),
                                                QSize(cell->width() - 2, cell->height()));
        // Clearing removes a picture left from an earlier profile.
        if (picture.isNull())
            cell->clear();
        else
            cell->setPixmap(QPixmap::fromImage(picture));
    }
}

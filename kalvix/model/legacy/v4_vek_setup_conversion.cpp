// The set-up of a version-4 run: a complete process file (oven with its
// zones framed by an entry and an exit zone and its mimics, product with its
// probe map, recipe with memos, units, line speed, zone temperatures, oven
// start and analyses) built from the records of pass 1. Missing records give
// the reader's defaults; nothing here fails as a whole.
#include "kalvix/model/legacy/v4_vek_converter.h"

#include "kalvix/foundation/file_version_info.h"
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/documents/creation_hooks.h"
#include "kalvix/model/legacy/v4_mimic_array.h"
#include "kalvix/model/legacy/v4_vek_helper.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/mimic.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/storage/path_functions.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr unsigned kV4PlaceholderPicture = 24290;
constexpr unsigned kV4UnknownMimicText = 33417;

HDIB V4DrawPlaceholderPicture();

// The mimic picture of a legacy definition (turned by half a turn), or the
// placeholder picture from the language pack.
void V4LoadMimicPicture(const CV4MimicInfo* info, CMimicFile& picture)
{
    if (info) {
        const CString path = ToLocalPath(info->GetPicturePath());
        if (CV4VekHelper::IsRegularFile(path) && picture.LoadFromFile(path)) {
            picture.RotateHalfTurn();
            picture.SetSource(info->GetName());
            picture.SetName(info->GetText());
            return;
        }
    }
    picture.Clear();
    const CString folder = JoinLocalPath(GetModuleDirectory().c_str(), "Langpack/bitmaps");
    for (const char* name : {"24290.png", "24290.bmp"}) {
        static_assert(kV4PlaceholderPicture == 24290);
        const CString path = JoinLocalPath(folder, name);
        if (CV4VekHelper::IsRegularFile(path) && picture.LoadFromFile(path))
            break;
    }
    if (!picture.GetBitmap())
        picture.SetBitmap(V4DrawPlaceholderPicture());
    picture.SetSource("_v4Unknown");
    picture.SetName(LoadStringText(kV4UnknownMimicText).c_str());
}


// The picture of a mimic the legacy user file does not describe, when the
// language pack ships none: a 24 by 24 grey tile with a dark frame and a
// cross, on a white ground that the oven picture treats as transparent (its
// corner colour).
HDIB V4DrawPlaceholderPicture()
{
    constexpr int kSide = 24;
    constexpr int kRowBytes = kSide * 3;
    constexpr int kImageBytes = kRowBytes * kSide;
    constexpr int kHeaderBytes = 14 + 40;
    std::vector<uint8_t> bmp(static_cast<std::size_t>(kHeaderBytes + kImageBytes), 0);
    const auto put32 = [&bmp](std::size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bmp[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<uint32_t>(bmp.size()));
    put32(10, kHeaderBytes);
    put32(14, 40);
    put32(18, kSide);
    put32(22, kSide);
    bmp[26] = 1;
    bmp[28] = 24;
    put32(34, kImageBytes);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            uint8_t grey = 255;  // the ground
            if (x >= 2 && x < kSide - 2 && y >= 2 && y < kSide - 2) {
                const bool frame = x < 4 || x >= kSide - 4 || y < 4 || y >= kSide - 4;
                const bool cross = x == y || x + 1 == y || x == kSide - 1 - y || x + 1 == kSide - 1 - y;
                grey = frame || cross ? 64 : 192;
            }
            uint8_t* pixel = &bmp[static_cast<std::size_t>(kHeaderBytes + y * kRowBytes + x * 3)];
            pixel[0] = pixel[1] = pixel[2] = grey;
        }
    }
    return ReadDibFromBmpBuffer(bmp.data(), bmp.size());
}

}  // namespace

void CV4VekConverter::ConvertProcessFile(CProcessFile& file) const
{
    const CV4VekFile& pass = *GetPass(1);
    file.SetIdentityText(pass.GetOperatorName());
    file.SetSiteText(pass.GetBuildingName());
    auto oven = std::make_unique<COven>();
    ConvertOven(*oven);
    file.SetOven(oven.release(), 1);
    std::unique_ptr<CProduct> product(CreateProduct());
    ConvertProduct(*product);
    file.SetProduct(product.release());
    std::unique_ptr<CRecipe> recipe(CreateRecipe());
    ConvertRecipe(*recipe);
    file.SetRecipe(recipe.release(), 1);
}

void CV4VekConverter::ConvertOven(COven& oven) const
{
    const CV4VekFile& pass = *GetPass(1);
    oven.SetManufacturer(CString());
    oven.SetType(CString());
    oven.SetComments(CString());
    oven.SetLength(pass.GetOvenLength());
    for (int z = 0; z < pass.GetZoneCount(); ++z) {
        CZone zone;
        zone.SetName(pass.GetZoneName(z));
        zone.SetLength(pass.GetZoneLength(z));
        zone.SetStartPosition(pass.GetZoneStart(z));
        zone.SetInsideOven(1);
        oven.AddZone(zone);
    }
    CZone entry, exit;
    entry.SetInsideOven(0);
    exit.SetInsideOven(0);
    if (oven.GetZoneCount() > 0)
        oven.InsertZone(0, entry);
    else
        oven.AddZone(entry);
    oven.AddZone(exit);

    CV4MimicArray definitions;
    definitions.LoadFromUserFile();
    for (int i = 0; i < pass.GetFeatureCount(); ++i) {
        // The identity byte is read as 0 to 255.
        const CV4MimicInfo* info = definitions.FindById(pass.GetFeatureId(i) & 0xFF);
        CMimic mimic;
        mimic.SetPosition(pass.GetFeaturePosition(i));
        mimic.SetTime(pass.GetFeatureTime(i));
        mimic.SetPlacement(pass.GetFeatureKind(i));
        V4LoadMimicPicture(info, mimic.m_picture);
        oven.AddMimic(mimic);
    }
    if (pass.GetFeatureCount() > 0)
        oven.SortMimics();
    oven.SetReadOnlyAccepted(0);
}

void CV4VekConverter::ConvertProduct(CProduct& product) const
{
    const CV4VekFile& pass = *GetPass(1);
    CString name = pass.GetProductName();
    name.Trim();
    product.SetProductName(name);
    product.SetImage(pass.LoadNotesBitmap());
    switch (pass.GetBoardOrientation()) {
    case 1:
        product.SetPictureType(0);
        break;
    case 2:
        product.SetPictureType(3);
        break;
    case 3:
        product.SetPictureType(2);
        break;
    default:
        product.SetPictureType(1);
        break;
    }
    product.SetFamily(CString());
    product.SetComments(CString());
    CMillimeters length, width;
    pass.GetBoardSize(length, width);
    product.SetLength(length);
    product.SetWidth(width);
    product.SetThickness(CMillimeters(1.0, kLengthMillimeters));
    product.SetProbeAlignmentMode(pass.GetXYInfoFlag());
    product.SetProbeAlignmentParameter(0);
    product.SetReadOnlyAccepted(0);
    for (int p = 0; p < pass.GetProbeCount(); ++p) {
        CProbeMapEntry entry;
        CMillimeters x, y;
        pass.GetProbePosition(x, y, p);
        entry.SetX(x);
        entry.SetY(y);
        entry.SetZ(CMillimeters(0.0, kLengthMillimeters));
        FillProbe(p, entry);
        entry.SetProbeNumber(pass.GetProbeNumber(p));
        product.AddProbeMapEntry(entry);
    }
}

void CV4VekConverter::ConvertRecipe(CRecipe& recipe) const
{
    const CV4VekFile& pass = *GetPass(1);
    recipe.SetComments(CString());
    recipe.SetName(CString());
    recipe.SetFamily(CString());
    recipe.SetLegacyTime(pass.GetCycleTime());
    recipe.SetOvenFile(CString());
    ConvertRecipeMemos(recipe);
    ConvertCustomUnits(recipe);
    ConvertLineSpeed(recipe);
    ConvertOvenSettings(recipe);
    ConvertOvenStart(recipe);
    ConvertAnalysisParameters(recipe);
    recipe.SetLegacyValue(0);
}

void CV4VekConverter::ConvertRecipeMemos(CRecipe& recipe) const
{
    // A set-up file's memos belong to its recipe, a run's to the run.
    if (GetFileKind() != CV4VekHelper::kindSetup)
        return;
    for (int n = 1; n <= GetPass(1)->GetMemoCount(); ++n)
        recipe.AddMemo(MakeMemo(n));
}

void CV4VekConverter::ConvertCustomUnits(CRecipe& recipe) const
{
    const CV4VekFile& pass = *GetPass(1);
    CCustomUnits units;
    units.SetUse(pass.HasUnitsFlag() ? 1 : 0);
    units.SetName(pass.GetUnitsName());
    units.SetSetting1(static_cast<int>(pass.GetUnitsLongValue()));
    units.SetSetting2(static_cast<int>(pass.GetUnitsSecondWord()));
    units.SetSetting3(static_cast<int>(pass.GetUnitsFirstWord()));
    units.SetSetting4(static_cast<int>(pass.GetUnitsFirstWord()));
    recipe.SetCustomUnits(units);
}

void CV4VekConverter::ConvertLineSpeed(CRecipe& recipe) const
{
    CLineSpeed speed;
    speed.Initialise(CLineSpeed::modeSingle, 1);
    speed.SetFirstSpeed(GetPass(1)->GetLineSpeed());
    speed.SetPosition(0, CMillimeters(0.0, kLengthMillimeters));
    recipe.SetLineSpeed(speed);
}

void CV4VekConverter::ConvertOvenSettings(CRecipe& recipe) const
{
    const CV4VekFile& pass = *GetPass(1);
    const int zones = pass.GetZoneCount();
    const CDegreesC zero(0.0, kUnitCelsius);
    COvenSettings settings(0);
    settings.SetZoneCount(zones + 2);
    settings.SetZoneSettings(0, zero, zero, 0);
    for (int z = 0; z < zones; ++z)
        settings.SetZoneSettings(z + 1, pass.GetZoneSetTemperature2(z), pass.GetZoneSetTemperature1(z), 0);
    settings.SetZoneSettings(zones + 1, zero, zero, 0);
    recipe.SetOvenSettings(settings);
}

void CV4VekConverter::ConvertOvenStart(CRecipe& recipe) const
{
    const CV4VekFile& pass = *GetPass(1);
    const CMilliseconds entry = pass.GetOvenEntryTime();
    COvenStart start;
    start.SetStartMode(pass.GetOvenStartMethod());
    start.SetStartType(1);
    start.SetDistance(
        CMillimeters(static_cast<double>(entry.GetMilliseconds()) * pass.GetLineSpeed(), kLengthMillimeters));
    start.SetTime(entry);
    COleDateTime clock = GetStartDateTime()
        + CV4VekHelper::SpanFromSeconds(static_cast<int32_t>(entry.GetMilliseconds() / 1000));
    clock.SetStatus(COleDateTime::valid);
    start.SetClockTime(clock);
    const CV4VekGlobal2* global2 = pass.GetGlobal2();
    start.SetTemperature(global2 ? global2->GetStartTemperature() : CDegreesC(0.0, kUnitCelsius));
    recipe.SetOvenStart(start);
}

void CV4VekConverter::ConvertAnalysisParameters(CRecipe& recipe) const
{
    const CV4VekFile& pass = *GetPass(1);
    recipe.AddAnalysisParameters(new CMaximumMinimumAnalysisParameters(0));
    auto timeAt = std::make_unique<CTimeAtMeasurementAnalysisParameters>(0);
    for (int i = 0; i < 3; ++i)
        timeAt->AddLevel(pass.GetScribeLevel(i), 1, -1);
    recipe.AddAnalysisParameters(timeAt.release());
    double t[5] = {};
    CMilliseconds m[3];
    if (pass.GetCureSchedule(t, m)) {
        CCureSchedule schedule(1);
        schedule.SetTemperature3(CDegreesC(t[0], kUnitCelsius));
        schedule.SetTemperature2(CDegreesC(t[1], kUnitCelsius));
        schedule.SetTemperature1(CDegreesC(t[2], kUnitCelsius));
        schedule.SetLowerTemperatureLimit(CDegreesC(t[3], kUnitCelsius));
        schedule.SetUpperTemperatureLimit(CDegreesC(t[4], kUnitCelsius));
        schedule.SetTime3(m[0]);
        schedule.SetTime2(m[1]);
        schedule.SetTime1(m[2]);
        auto value = std::make_unique<CVantrelValueAnalysisParameters>();
        value->AddCureSchedule(schedule);
        value->SetSelectedCureSchedule(0);
        recipe.AddAnalysisParameters(value.release());
    }
}

/*
 * Translates the pass/fail settings of a run between an owned recipe and the logger's byte block,
 * and stores them in an archive. ToLoggerBlock and FromLoggerBlock are mirror images: both find
 * the same three analyses in the recipe and use the same offsets, flags and alarm ids, so a change
 * to one needs its counterpart in the other. The test switches and the probe count live beside the
 * recipe, while limits, levels and probe selections live in its analyses. Copies are deep, and a
 * null recipe is a valid state that the methods check for.
 */
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"

#include "kalvix/model/model_units_internal.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/documents/creation_hooks.h"
#include "kalvix/model/recipes/logger_pass_fail_block.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_SERIAL(COvenPassFailParameters, CPassFailParameters, COvenPassFailParameters::kSchema | VERSIONABLE_SCHEMA)

namespace {

// Alarm ids that tell which side of a limit an alarm guards: 1 is an upper limit, 2 a lower one.
// Both block conversions depend on them.
constexpr int kDirectionMaximum = 1;
constexpr int kDirectionMinimum = 2;
using Block = CLoggerPassFailBlock;

struct Analyses {
    CVantrelValueAnalysisParameters* value = nullptr;
    CTimeAtMeasurementAnalysisParameters* level = nullptr;
    CMaximumMinimumAnalysisParameters* peak = nullptr;
    bool Complete() const { return value && level && peak; }
};

// Looks up the three analyses by type code and checks their class with dynamic_cast, so an absent
// analysis and one of another class both end as null and make Complete() false. The pointers are
// borrowed from the recipe and must not be used after it is deleted or replaced.
Analyses AnalysesOf(const CRecipe* recipe)
{
    Analyses a;
    if (!recipe)
        return a;
    a.value = dynamic_cast<CVantrelValueAnalysisParameters*>(
        recipe->FindAnalysisParameters(COvenPassFailParameters::kValueType, 0));
    a.level = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(
        recipe->FindAnalysisParameters(COvenPassFailParameters::kLevelType, 0));
    a.peak = dynamic_cast<CMaximumMinimumAnalysisParameters*>(
        recipe->FindAnalysisParameters(COvenPassFailParameters::kPeakType, 0));
    return a;
}

std::uint64_t MaskOf(const CAlarmParameters* alarm, int count)
{
    // Starts at 0 so that a null alarm selects no probes.
    std::uint64_t mask = 0;
    if (alarm)
        alarm->GetProbeMask(mask, count);
    return mask;
}

}  // namespace

COvenPassFailParameters::COvenPassFailParameters(const CRecipe* recipe) : m_pRecipe(new COvenRecipe)
{
    if (recipe)
        m_pRecipe->CopyFrom(*recipe, 1);
}

COvenPassFailParameters::COvenPassFailParameters(const COvenPassFailParameters& other)
    : CPassFailParameters(), m_pRecipe(new COvenRecipe)
{
    // CopyFrom deletes the recipe made in the initialiser list and puts a clone of the other one
    // in its place, or null if the other has none.
    CopyFrom(&other);
}

COvenPassFailParameters& COvenPassFailParameters::operator=(const COvenPassFailParameters& other)
{
    CopyFrom(&other);
    return *this;
}

COvenPassFailParameters::~COvenPassFailParameters()
{
    delete m_pRecipe;
}

CPassFailParameters* COvenPassFailParameters::Clone() const
{
    auto* clone = new COvenPassFailParameters;
    clone->CopyFrom(this);
    return clone;
}

void COvenPassFailParameters::CopyFrom(const COvenPassFailParameters* other)
{
    // The self test matters because the next step deletes the recipe that would then be cloned.
    if (!other || other == this)
        return;
    delete m_pRecipe;
    m_pRecipe = other->m_pRecipe ? other->m_pRecipe->Clone() : nullptr;
    m_bValueTest = other->m_bValueTest;
    m_bLevelTest = other->m_bLevelTest;
    m_bPeakTest = other->m_bPeakTest;
    m_bFourthSwitch = other->m_bFourthSwitch;
    m_nProbeCount = other->m_nProbeCount;
    m_strFilePath = other->m_strFilePath;
}

void COvenPassFailParameters::SetRecipe(const CRecipe* recipe)
{
    // Copies into the existing recipe object instead of replacing it, so pointers handed out by
    // GetRecipe stay valid, unlike after CopyFrom.
    if (m_pRecipe && recipe)
        m_pRecipe->CopyFrom(*recipe, 1);
}

// ---------------------------------------------------------------------------
// The logger block

void COvenPassFailParameters::ToLoggerBlock(CLoggerPassFailBlock& block)
{
    const Analyses a = AnalysesOf(m_pRecipe);
    // Checked before the first write, so a recipe without all three analyses leaves the block
    // untouched.
    if (!a.Complete())
        return;
    std::uint8_t* bytes = block.Data();
    // Clears the 188 bytes from offset 20 on. Fields that the code below skips, such as the limits
    // of an absent alarm or the entries of unused levels, therefore reach the logger as 0 and not
    // as leftovers of an earlier use of the block.
    std::memset(bytes + Block::offFlags, 0, Block::kSize - Block::offFlags);
    block.SetRecipeName(m_pRecipe->GetName());
    // One byte is written; the three above it are already 0, so a count of 4 reads back as 4
    // through GetI32.
    bytes[Block::offValueCount] = static_cast<std::uint8_t>(m_nProbeCount & 0xFF);
    std::uint32_t flags = m_bValueTest ? static_cast<std::uint32_t>(Block::flagValueTest) : 0u;

    if (const CCureSchedule* cure = a.value->GetCureSchedule(0)) {
        block.SetI32(Block::offCureLower, Block::TemperatureToBlock(cure->GetLowerTemperatureLimit().GetCelsius()));
        block.SetI32(Block::offCureUpper, Block::TemperatureToBlock(cure->GetUpperTemperatureLimit().GetCelsius()));
        const CDegreesC temperatures[] = {cure->GetTemperature3(), cure->GetTemperature2(), cure->GetTemperature1()};
        const CMilliseconds times[] = {cure->GetTime3(), cure->GetTime2(), cure->GetTime1()};
        // Points are stored in descending order, 8 bytes each: point 3 at bytes 32 and 36, point 2
        // at 40 and 44, point 1 at 48 and 52, with the temperature before the time.
        for (int i = 0; i < 3; ++i) {
            block.SetI32(Block::offCurePoint3 + 8 * i, Block::TemperatureToBlock(temperatures[i].GetCelsius()));
            block.SetI32(Block::offCurePoint3 + 8 * i + 4, Block::TimeToBlock(times[i].GetMilliseconds()));
        }
    }
    for (int k = 0; k < a.value->GetAlarmParametersCount(); ++k) {
        const CAlarmParameters* alarm = a.value->GetAlarmParameters(k);
        if (!alarm)
            continue;
        // The block has one mask for both value limits, and it comes from the first alarm, before
        // the level filter below. A different probe selection on a later alarm is not carried
        // over.
        if (k == 0)
            block.SetMask(Block::offValueMask, MaskOf(alarm, m_nProbeCount));
        if (alarm->GetLevelIndex() != -1 && alarm->GetLevelIndex() != 0)
            continue;
        // The enable flag and the limit are set independently, so a disabled alarm still passes on
        // its number and FromLoggerBlock can restore it. If several alarms match, the last one
        // supplies the number.
        if (alarm->GetAlarmId() == kDirectionMaximum) {
            if (alarm->IsEnabled())
                flags |= Block::flagMaximumValue;
            if (alarm->IsDoubleKind())
                block.SetU32(Block::offMaximumValue, Block::ValueToBlock(alarm->GetDoubleValue()));
        } else if (alarm->GetAlarmId() == kDirectionMinimum) {
            if (alarm->IsEnabled())
                flags |= Block::flagMinimumValue;
            if (alarm->IsDoubleKind())
                block.SetU32(Block::offMinimumValue, Block::ValueToBlock(alarm->GetDoubleValue()));
        }
    }

    std::uint32_t levelWord = m_bLevelTest ? Block::kLevelTestBit : 0;
    const int levels = std::min(a.level->GetLevelCount(), Block::kMaxLevels);
    bool levelMaskSet = false;
    // Levels fill the entries from 0 upwards without gaps. Two levels set bits 0 and 1 of the
    // level word and use the entries at bytes 68 and 80; a level beyond the third is left out.
    for (int i = 0; i < levels; ++i) {
        levelWord |= 1u << i;
        const std::size_t entry = Block::offLevels + 12 * static_cast<std::size_t>(i);
        block.SetI32(entry, Block::TemperatureToBlock(a.level->GetLevel(i)));
        // The level switch is written twice: once as the top bit of the level word and once for
        // each level in the flags, as 0x20, 0x100 and 0x800.
        if (m_bLevelTest)
            flags |= Block::LevelSwitchBit(i);
        for (int k = 0; k < a.level->GetAlarmParametersCount(); ++k) {
            const CAlarmParameters* alarm = a.level->GetAlarmParameters(k);
            // An alarm with level index -1 applies to all levels, so its time is repeated in every
            // entry written here.
            if (!alarm || (alarm->GetLevelIndex() != i && alarm->GetLevelIndex() != -1))
                continue;
            // All levels share one mask and one count, taken from the first alarm that matches a
            // level. Without such an alarm both stay 0.
            if (!levelMaskSet) {
                block.SetMask(Block::offLevelMask, MaskOf(alarm, m_nProbeCount));
                block.SetI32(Block::offLevelCount, m_nProbeCount);
                levelMaskSet = true;
            }
            if (alarm->GetAlarmId() == kDirectionMaximum) {
                if (alarm->IsEnabled())
                    flags |= Block::LevelMaximumBit(i);
                if (alarm->IsTimeKind())
                    block.SetI32(entry + 8, Block::TimeToBlock(alarm->GetTimeValue().GetMilliseconds()));
            } else if (alarm->GetAlarmId() == kDirectionMinimum) {
                if (alarm->IsEnabled())
                    flags |= Block::LevelMinimumBit(i);
                if (alarm->IsTimeKind())
                    block.SetI32(entry + 4, Block::TimeToBlock(alarm->GetTimeValue().GetMilliseconds()));
            }
        }
    }
    block.SetU32(Block::offLevelWord, levelWord);

    if (m_bPeakTest)
        flags |= Block::flagPeakTest;
    for (int k = 0; k < a.peak->GetAlarmParametersCount(); ++k) {
        const CAlarmParameters* alarm = a.peak->GetAlarmParameters(k);
        if (!alarm)
            continue;
        // As with the value test, the first alarm supplies the mask whatever its id, while the
        // limit below needs an upper-limit alarm.
        if (k == 0) {
            block.SetMask(Block::offPeakMask, MaskOf(alarm, m_nProbeCount));
            block.SetI32(Block::offPeakCount, m_nProbeCount);
        }
        if ((alarm->GetLevelIndex() == -1 || alarm->GetLevelIndex() == 0) &&
            alarm->GetAlarmId() == kDirectionMaximum) {
            if (alarm->IsEnabled())
                flags |= Block::flagMaximumPeak;
            if (alarm->IsDoubleKind())
                block.SetI32(Block::offPeak, Block::TemperatureToBlock(alarm->GetDoubleValue()));
        }
    }
    if (m_bFourthSwitch)
        flags |= Block::flagFourthSwitch;
    // Written last because all three tests add bits to the flags on the way.
    block.SetU32(Block::offFlags, flags);
}

void COvenPassFailParameters::FromLoggerBlock(const CLoggerPassFailBlock& block)
{
    // Starting from a fresh object resets everything the block does not carry, including the file
    // path, and the default analyses give the code below something to fill. CopyFrom deletes the
    // previous recipe, so pointers obtained earlier from GetRecipe are no longer valid.
    COvenPassFailParameters fresh;
    fresh.m_pRecipe->CreateDefaultAnalyses();
    CopyFrom(&fresh);
    // The lookup has to follow CopyFrom, since it must find the analyses of the new recipe. If one
    // is missing, the object keeps the default settings and nothing is read from the block.
    const Analyses a = AnalysesOf(m_pRecipe);
    if (!a.Complete())
        return;
    const std::uint32_t flags = block.GetU32(Block::offFlags);

    // Existing schedules go first so that the one built here ends up at index 0, where
    // ToLoggerBlock looks for it.
    a.value->RemoveAllCureSchedules();
    CCureSchedule cure(1);
    m_pRecipe->SetName(block.GetRecipeName());
    m_nProbeCount = block.GetI32(Block::offValueCount);
    m_bValueTest = (flags & Block::flagValueTest) ? 1 : 0;
    const CDegreesC temperatures[] = {Celsius(Block::TemperatureFromBlock(block.GetI32(Block::offCurePoint3))),
                                      Celsius(Block::TemperatureFromBlock(block.GetI32(Block::offCurePoint3 + 8))),
                                      Celsius(Block::TemperatureFromBlock(block.GetI32(Block::offCurePoint3 + 16)))};
    const CMilliseconds times[] = {CMilliseconds(Block::TimeFromBlock(block.GetI32(Block::offCurePoint3 + 4))),
                                   CMilliseconds(Block::TimeFromBlock(block.GetI32(Block::offCurePoint3 + 12))),
                                   CMilliseconds(Block::TimeFromBlock(block.GetI32(Block::offCurePoint3 + 20)))};
    cure.SetTemperature3(temperatures[0]);
    cure.SetTime3(times[0]);
    cure.SetTemperature2(temperatures[1]);
    cure.SetTime2(times[1]);
    cure.SetTemperature1(temperatures[2]);
    cure.SetTime1(times[2]);
    cure.SetLowerTemperatureLimit(Celsius(Block::TemperatureFromBlock(block.GetI32(Block::offCureLower))));
    cure.SetUpperTemperatureLimit(Celsius(Block::TemperatureFromBlock(block.GetI32(Block::offCureUpper))));
    a.value->AddCureSchedule(cure);

    // The default alarms are dropped so that just one lower and one upper limit remain. Both get
    // the same mask, and both are created even when their flag is off, with the enabled argument
    // 0, which keeps the number from the block.
    a.value->DeleteAlarmParameters();
    const std::uint64_t valueMask = block.GetMask(Block::offValueMask);
    const int valueCount = block.GetI32(Block::offValueCount);
    auto* minimum = new CAlarmParametersDouble(kDirectionMinimum, block.GetU32(Block::offMinimumValue),
                                               (flags & Block::flagMinimumValue) ? 1 : 0, 0);
    minimum->SetProbesFromMask(valueMask, valueCount);
    a.value->AddAlarmParameters(minimum);
    auto* maximum = new CAlarmParametersDouble(kDirectionMaximum, block.GetU32(Block::offMaximumValue),
                                               (flags & Block::flagMaximumValue) ? 1 : 0, 0);
    maximum->SetProbesFromMask(valueMask, valueCount);
    a.value->AddAlarmParameters(maximum);

    const std::uint32_t levelWord = block.GetU32(Block::offLevelWord);
    m_bLevelTest = (levelWord & Block::kLevelTestBit) ? 1 : 0;
    int levels = 0;
    for (int bit = 0; bit < Block::kMaxLevels; ++bit)
        if (levelWord & (1u << bit))
            ++levels;
    a.level->ClearLevels();
    a.level->DeleteAlarmParameters();
    const std::uint64_t levelMask = block.GetMask(Block::offLevelMask);
    const int levelCount = block.GetI32(Block::offLevelCount);
    // Each level gets a lower and an upper time limit whose level index is g, the value
    // ToLoggerBlock matches against. A stored time of 1200 becomes 60000 ms, and a stored
    // temperature of 3200 becomes 200 degrees.
    for (int g = 0; g < levels; ++g) {
        const std::size_t entry = Block::offLevels + 12 * static_cast<std::size_t>(g);
        a.level->AddLevel(Block::TemperatureFromBlock(block.GetI32(entry)), 1, -1);
        auto* shortest = new CAlarmParametersTime(kDirectionMinimum,
                                                  CMilliseconds(Block::TimeFromBlock(block.GetI32(entry + 4))),
                                                  (flags & Block::LevelMinimumBit(g)) ? 1 : 0, g);
        shortest->SetProbesFromMask(levelMask, levelCount);
        a.level->AddAlarmParameters(shortest);
        auto* longest = new CAlarmParametersTime(kDirectionMaximum,
                                                 CMilliseconds(Block::TimeFromBlock(block.GetI32(entry + 8))),
                                                 (flags & Block::LevelMaximumBit(g)) ? 1 : 0, g);
        longest->SetProbesFromMask(levelMask, levelCount);
        a.level->AddAlarmParameters(longest);
    }

    m_bPeakTest = (flags & Block::flagPeakTest) ? 1 : 0;
    a.peak->DeleteAlarmParameters();
    // The block has a single peak limit, an upper one in sixteenths of a degree: 4000 becomes 250.
    auto* peak = new CAlarmParametersDouble(kDirectionMaximum,
                                            Block::TemperatureFromBlock(block.GetI32(Block::offPeak)),
                                            (flags & Block::flagMaximumPeak) ? 1 : 0, 0);
    peak->SetProbesFromMask(block.GetMask(Block::offPeakMask), block.GetI32(Block::offPeakCount));
    a.peak->AddAlarmParameters(peak);
    m_bFourthSwitch = (flags & Block::flagFourthSwitch) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Stored form

void COvenPassFailParameters::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(COvenPassFailParameters));
        // The flag tells the loading side whether a recipe child exists. The fields must be
        // written in the order in which they are read below.
        ar << (m_pRecipe ? 1 : 0);
        if (m_pRecipe &&
            !CModelStorage::SerializeChild(CModelStorage::StorageOf(ar), "Recipe", m_pRecipe))
            AfxThrowArchiveException(CArchiveException::genericException);
        ar << m_bValueTest << m_bLevelTest << m_bPeakTest << m_bFourthSwitch << m_nProbeCount << m_strFilePath;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(COvenPassFailParameters), &schema);
    if (schema < 1 || schema > static_cast<UINT>(kSchema))
        AfxThrowArchiveException(CArchiveException::badSchema);
    // The pointer is cleared straight after the delete, so an exception while reading cannot leave
    // the destructor with a recipe that is already gone.
    delete m_pRecipe;
    m_pRecipe = nullptr;
    int present = 0;
    ar >> present;
    if (present == 1) {
        // The new recipe is stored in the member before loading, so the destructor still frees it
        // if the load throws. With a flag other than 1 the recipe stays null.
        m_pRecipe = ::CreateRecipe();
        LoadRecipeChild(ar, m_pRecipe);
    }
    ar >> m_bValueTest >> m_bLevelTest >> m_bPeakTest >> m_bFourthSwitch >> m_nProbeCount >> m_strFilePath;
}

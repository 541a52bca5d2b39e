// The predictor's stored form: class "CPredictor", schema 13, with the
// board, the oven, the ideal profile, the result recipes, the tolerance
// bands, the source run, the base recipe and the process limits in child
// storages. Every older schema is read; newer fields keep their values.
#include "kalvix/foundation/xstring_array.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/prediction_tolerances.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

// Stores a predictor as one stream of plain values plus child storages for its larger objects, and
// reads it back. A flag or a count in the stream announces each child or list, so the stream tells
// the reader what to open in the storage. Both halves of Serialize must run through the values in
// the same order, as nothing in the stream names them. A new value goes at the end under a higher
// schema number, and the loading half tests that number before it reads the value.
// VERSIONABLE_SCHEMA makes ReadClass report an older number instead of throwing.
IMPLEMENT_SERIAL(CPredictor, CObject, VERSIONABLE_SCHEMA | 13)

namespace
{
// The child storage of the process limits: the name as it stands, percent
// sign included (files of every version use it so).
const char* const kLimitsChild = "RecipePredictionProcessLimits%d";

// Returning the value lets a read stand inside a condition. Each call moves the archive on, so
// calls must keep the order of writing.
int ReadPredictorInt(CArchive& ar)
{
    int value = 0;
    ar >> value;
    return value;
}

// Writes (present flag 1 and the child) or a flag 0.
void StoreChild(CArchive& ar, CStructuredStorage* storage, const char* name, CObject* record)
{
    // The flag is 0 without a storage too, even when the record exists, so the reader does not
    // look for a child that was not written.
    ar << (record && storage ? 1 : 0);
    if (record && storage && !CModelStorage::SerializeChild(storage, name, record))
        AfxThrowArchiveException(CArchiveException::genericException);
}

// One more than the highest index of the storages named prefix<index>
// inside a collection: a stored count above it names elements that are not
// there (a damaged count), which the reader refuses.
int CountStoredElements(CStructuredStorage* collection, const char* prefix)
{
    std::unique_ptr<CXStringArray> names(collection ? collection->ListElements() : nullptr);
    if (!names)
        return 0;
    const std::size_t length = std::strlen(prefix);
    // Starting at -1 makes a collection without a matching name give 0.
    int highest = -1;
    for (int i = 0; i < names->GetSize(); ++i)
    {
        const CString entry = names->GetAt(i);
        const char* text = entry;
        // Names are compared after a leading "d,", so "d,Recipe7" matches the prefix "Recipe" and
        // leaves "7" to be parsed.
        if (std::strncmp(text, "d,", 2) != 0 || std::strncmp(text + 2, prefix, length) != 0)
            continue;
        char* end = nullptr;
        const long index = std::strtol(text + 2 + length, &end, 10);
        // The number must run to the end of the name, which drops entries that go on with other
        // text. The upper bound keeps the cast to int in range.
        if (end && *end == '\0' && index >= 0 && index < 1000000 && index > highest)
            highest = static_cast<int>(index);
    }
    // The highest index counts, not the number of entries, because StoreList leaves gaps: Recipe0
    // and Recipe4 alone give 5.
    return highest + 1;
}

// Writes the list (count, then the non-empty elements in the collection).
template <typename T>
void StoreList(CArchive& ar, CStructuredStorage* storage, const std::vector<T*>& list, const char* collection,
               const char* pattern)
{
    const int n = static_cast<int>(list.size());
    // The count includes null entries, so that the index of each element survives the round trip.
    ar << n;
    if (n <= 0 || !storage)
        return;
    auto sub = CModelStorage::OpenSub(storage, collection);
    if (!sub)
        AfxThrowArchiveException(CArchiveException::genericException);
    char name[48];
    for (int j = 0; j < n; ++j)
    {
        // A null entry writes no child. The others keep their own j in the name and so their place
        // in the list.
        if (!list[static_cast<std::size_t>(j)])
            continue;
        // The buffer must hold the longest name: "PredictionTolerance" with a ten-digit index
        // takes 29 characters and the terminator.
        std::snprintf(name, sizeof name, pattern, j);
        if (!CModelStorage::SerializeChild(sub.get(), name, list[static_cast<std::size_t>(j)]))
            AfxThrowArchiveException(CArchiveException::genericException);
    }
}

// Reads a list of n elements; an element whose storage cannot be read stays
// empty (the storage keeps the error).
template <typename T>
void LoadList(CArchive& ar, CStructuredStorage* storage, std::vector<T*>& list, const char* collection,
              const char* prefix, const char* pattern)
{
    const int n = CModelStorage::CheckCount(ReadPredictorInt(ar));
    // With a count of zero the list is left as it is, so the caller must have emptied it.
    if (n <= 0)
        return;
    std::unique_ptr<CStructuredStorage> sub = storage ? CModelStorage::OpenSub(storage, collection) : nullptr;
    // This test comes before the list is sized, so a damaged count does not lead to a large
    // allocation.
    if (!sub || n > CountStoredElements(sub.get(), prefix))
        AfxThrowArchiveException(CArchiveException::badIndex);
    // All slots are null until filled, so an exception halfway leaves no wild pointers. The
    // assignment overwrites old pointers without deleting them, another reason for the caller to
    // empty the list first.
    list.assign(static_cast<std::size_t>(n), nullptr);
    char name[48];
    for (int j = 0; j < n; ++j)
    {
        std::snprintf(name, sizeof name, pattern, j);
        auto element = std::make_unique<T>();
        if (CModelStorage::SerializeChild(sub.get(), name, element.get()))
            list[static_cast<std::size_t>(j)] = element.release();
        else
            list[static_cast<std::size_t>(j)] = new T;
    }
}
}  // namespace

void CPredictor::Serialize(CArchive& ar)
{
    // The storage can be null. The plain values are still handled then, and each use of a child
    // tests the pointer.
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    if (ar.IsStoring())
    {
        ar.WriteClass(RUNTIME_CLASS(CPredictor));
        StoreChild(ar, storage, "Product", m_product);
        StoreChild(ar, storage, "Oven", m_oven);
        StoreChild(ar, storage, "IdealProfile", m_idealProfile);
        ar << m_lineSpeed;
        StoreList(ar, storage, m_recipes, "Recipes", "Recipe%d");
        ar << m_startTemperature.GetCelsius();
        StoreList(ar, storage, m_tolerances, "PredictionTolerances", "PredictionTolerance%d");
        // This slot is read in every schema, so it has to stay in the stream. The real search mode
        // follows further down.
        ar << 0;  // the legacy search flag
        ar << m_description;
        ar << m_liquidusTemperature.GetCelsius();
        ar << m_synchronous;
        ar << m_minimumPeakTemperature.GetCelsius();
        ar << static_cast<long long>(m_minimumTimeAboveLiquidus.GetMilliseconds());
        ar << static_cast<long long>(m_maximumTimeAboveLiquidus.GetMilliseconds());
        ar << static_cast<long long>(m_targetTimeAboveLiquidus.GetMilliseconds());
        ar << m_targetPeakTemperature.GetCelsius();
        ar << m_predictionName;
        ar << m_highestRegionTemperature << m_lowestRegionTemperature;
        ar << m_searchMode;
        StoreChild(ar, storage, "EasyPredictionVekfile", m_sourceRun);
        StoreChild(ar, storage, "OriginalPredictionRecipe", m_baseRecipe);
        ar << m_maximumPeakTemperature.GetCelsius();
        ar << static_cast<int>(m_probeFactors.size());
        for (double factor : m_probeFactors)
            ar << factor;
        StoreChild(ar, storage, kLimitsChild, m_processLimits);
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CPredictor), &schema);
    // Schema 0 and numbers above kSchema are refused before any member changes.
    if (schema < 1 || schema > static_cast<UINT>(kSchema))
        AfxThrowArchiveException(CArchiveException::badSchema);
    const int s = static_cast<int>(schema);
    if (ReadPredictorInt(ar) == 1)
    {
        // The board is attached first and filled through the same pointer, so the predictor has a
        // board even when its child cannot be read. The ideal profile below is handled the same
        // way.
        auto* board = new CNodedPcb;
        SetProduct(board);
        if (storage)
            CModelStorage::SerializeChild(storage, "Product", board);
    }
    if (ReadPredictorInt(ar) == 1)
    {
        auto* oven = new CCharacterizedOven;
        // The smart pointer owns the oven and m_oven is a plain pointer to it. The reset may
        // destroy the oven m_oven pointed at, so the next line must follow at once.
        m_ownedOven.reset(oven);
        m_oven = oven;
        if (storage)
            CModelStorage::SerializeChild(storage, "Oven", oven);
    }
    if (ReadPredictorInt(ar) == 1)
    {
        auto* profile = new CToleranceCurve;
        SetIdealProfile(profile);
        if (storage)
            CModelStorage::SerializeChild(storage, "IdealProfile", profile);
    }
    ar >> m_lineSpeed;
    DeleteRecipeList(m_recipes);
    // The selected index belonged to the list just deleted.
    m_selectedRecipe = -1;
    LoadList(ar, storage, m_recipes, "Recipes", "Recipe", "Recipe%d");
    double value = 0;
    ar >> value;
    m_startTemperature = CDegreesC(value, 1);
    DeleteTolerances();
    LoadList(ar, storage, m_tolerances, "PredictionTolerances", "PredictionTolerance", "PredictionTolerance%d");
    const int legacy = ReadPredictorInt(ar);
    // This is the mode for files below schema 9. Later files overwrite it with the stored mode.
    m_searchMode = legacy != 0 ? 1 : 0;
    long long ms = 0;
    // From here each block belongs to the schema that added it. A schema 5 file, for example, ends
    // after the minimum time above liquidus, and all later blocks are skipped.
    if (s >= 2)
        ar >> m_description;
    if (s >= 3)
    {
        ar >> value;
        m_liquidusTemperature = CDegreesC(value, 1);
    }
    if (s >= 4)
        ar >> m_synchronous;
    if (s >= 5)
    {
        ar >> value;
        m_minimumPeakTemperature = CDegreesC(value, 1);
        ar >> ms;
        m_minimumTimeAboveLiquidus = CMilliseconds(ms);
    }
    if (s >= 6)
    {
        ar >> ms;
        m_maximumTimeAboveLiquidus = CMilliseconds(ms);
        ar >> ms;
        m_targetTimeAboveLiquidus = CMilliseconds(ms);
        ar >> value;
        m_targetPeakTemperature = CDegreesC(value, 1);
    }
    if (s >= 7)
        ar >> m_predictionName;
    if (s >= 8)
        ar >> m_highestRegionTemperature >> m_lowestRegionTemperature;
    bool baseRead = false;
    if (s >= 9)
    {
        ar >> m_searchMode;
        // A stored mode above 3 falls back to 0.
        if (m_searchMode > 3)
            m_searchMode = 0;
        // These members are cleared here because the later blocks assign them just when their flag
        // is set. Without this, a flag of 0 would leave the run or base recipe of the previous
        // state in place.
        delete m_sourceRun;
        m_sourceRun = nullptr;
        delete m_baseRecipe;
        m_baseRecipe = nullptr;
        m_probeFactors.clear();
    }
    if (s >= 10)
    {
        if (ReadPredictorInt(ar) != 0)
        {
            auto run = std::make_unique<CVekfile>();
            // The run's reflow recipe takes the predictor's liquidus, which is why this has to
            // come after the schema 3 block.
            if (storage && CModelStorage::SerializeChild(storage, "EasyPredictionVekfile", run.get()))
                if (auto* reflow = dynamic_cast<CReflowRecipe*>(run->GetRecipe()))
                    reflow->SetReflowTemperature(m_liquidusTemperature);
            m_sourceRun = run.release();
        }
        if (ReadPredictorInt(ar) != 0)
        {
            auto recipe = std::make_unique<CRecipe>();
            if (storage)
                CModelStorage::SerializeChild(storage, "OriginalPredictionRecipe", recipe.get());
            m_baseRecipe = recipe.release();
            // Set even when the child could not be read, so the legacy step below does not replace
            // this recipe.
            baseRead = true;
        }
    }
    if (s >= 11)
    {
        ar >> value;
        m_maximumPeakTemperature = CDegreesC(value, 1);
    }
    if (s >= 12)
    {
        const int count = CModelStorage::CheckCount(ReadPredictorInt(ar));
        m_probeFactors.assign(static_cast<std::size_t>(count), 0.0);
        for (double& factor : m_probeFactors)
            ar >> factor;
    }
    if (s >= 13 && ReadPredictorInt(ar) != 0)
    {
        // The liquidus read above stays (the limits' own is read next).
        auto* limits = new CRecipePredictionProcessLimits;
        // The old limits go just when the file brings new ones. A flag of 0 leaves the present
        // limits in place.
        delete m_processLimits;
        m_processLimits = limits;
        if (storage)
            CModelStorage::SerializeChild(storage, kLimitsChild, limits);
    }
    // A file with the legacy flag set and no base recipe of its own gets a copy of its first
    // result as the base. The writer above stores the flag as 0, so its files do not come here.
    if (legacy != 0 && !baseRead && !m_recipes.empty() && m_recipes.front())
    {
        delete m_baseRecipe;
        m_baseRecipe = m_recipes.front()->Clone();
    }
    // This comes last because it needs the mode in its final form, after both places that can set
    // it.
    if (m_searchMode == 0 || m_searchMode == 1)
        SelectPredictionNodes(0, 0, 0);
}

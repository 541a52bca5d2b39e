/*
 * Ties an oven, a product and a recipe together with some texts and a password, and runs the
 * operations that need more than one of them. Each part has a raw pointer that the code works
 * through and a unique_ptr that is filled only while the part is owned, so the two must be changed
 * together. Saving puts the texts and one presence flag per part into the stream and the parts
 * into named sub-storages. Loading reads six schemas, creates each present part through a creation
 * hook and then fills it if the load mask asks for it.
 */
#include "kalvix/model/process/process_file.h"

#include "kalvix/foundation/owned_part.h"

#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/documents/creation_hooks.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/documents/typed_child_loading.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

// kSchema is also the upper limit checked in Serialize, so raising it changes both the form
// written and the forms accepted.
IMPLEMENT_SERIAL(CProcessFile, CObject, CProcessFile::kSchema | VERSIONABLE_SCHEMA)

namespace {

// IsWaveSolder accepts both codes; SetUpWaveSolder switches an oven of another type to 5.
constexpr int kWaveSolderOvenType = 5;
constexpr int kWaveOvenType = 3;

template <class T>
bool SamePart(const T* a, const T* b)
{
    // With at least one null, comparing the pointers gives true only when both are null.
    if (!a || !b)
        return a == b;
    return a->IsEqual(*b);
}

}  // namespace

// Defined here and not in the header because the unique_ptr members need the complete part types,
// which the header only forward-declares.
CProcessFile::CProcessFile() = default;

CProcessFile::CProcessFile(const CProcessFile& other) : CObject()
{
    CopyContents(other);
}

CProcessFile& CProcessFile::operator=(const CProcessFile& other)
{
    // Without this test, self-assignment would delete the parts before they could be cloned.
    if (this == &other)
        return *this;
    DeleteOwnedParts();
    CopyContents(other);
    return *this;
}

CProcessFile::~CProcessFile()
{
    DeleteOwnedParts();
}

void CProcessFile::DeleteOwnedParts()
{
    // Only owned parts are deleted. Borrowed ones are just forgotten when the raw pointers are
    // cleared.
    m_ownedOven.reset();
    m_ownedProduct.reset();
    m_ownedRecipe.reset();
    m_pOven = nullptr;
    m_pProduct = nullptr;
    m_pRecipe = nullptr;
}

void CProcessFile::CopyContents(const CProcessFile& other)
{
    m_strIdentity = other.m_strIdentity;
    m_strSite = other.m_strSite;
    m_strProcessName = other.m_strProcessName;
    m_strProcessLite = other.m_strProcessLite;
    m_strProductLite = other.m_strProductLite;
    m_strPassword = other.m_strPassword;
    m_bUnlocked = other.m_bUnlocked;
    m_strNotes = other.m_strNotes;
    // Cloning goes through the raw pointer, so the copy owns its parts even where the source only
    // borrows them. The load mask is not copied: a new object has all three bits set and an
    // assigned one keeps its own.
    m_ownedOven.reset(other.m_pOven ? other.m_pOven->Clone() : nullptr);
    m_pOven = m_ownedOven.get();
    m_ownedProduct.reset(other.m_pProduct ? other.m_pProduct->Clone() : nullptr);
    m_pProduct = m_ownedProduct.get();
    m_ownedRecipe.reset(other.m_pRecipe ? other.m_pRecipe->Clone() : nullptr);
    m_pRecipe = m_ownedRecipe.get();
}

bool CProcessFile::IsEqual(const CProcessFile& other) const
{
    if (this == &other)
        return true;
    // The unlocked state and the load mask do not count as content, so files that differ only
    // there are equal.
    return m_strIdentity == other.m_strIdentity && m_strSite == other.m_strSite &&
           m_strProcessName == other.m_strProcessName && m_strPassword == other.m_strPassword &&
           SamePart(m_pOven, other.m_pOven) && SamePart(m_pRecipe, other.m_pRecipe) &&
           SamePart(m_pProduct, other.m_pProduct) && m_strProcessLite == other.m_strProcessLite &&
           m_strProductLite == other.m_strProductLite && m_strNotes == other.m_strNotes;
}

// ---------------------------------------------------------------------------
// Parts

void CProcessFile::SetOven(COven* oven, int deleteOld)
{
    // Only the exact value 1 asks for the old oven to be deleted; any other number counts as no.
    TakeOwnedPart(m_ownedOven, m_pOven, oven, deleteOld == 1);
}

void CProcessFile::SetOwnsOven(int owns)
{
    KeepOwnedPart(m_ownedOven, m_pOven, owns);
}

void CProcessFile::SetOwnsProduct(int owns)
{
    KeepOwnedPart(m_ownedProduct, m_pProduct, owns);
}

void CProcessFile::SetOwnsRecipe(int owns)
{
    KeepOwnedPart(m_ownedRecipe, m_pRecipe, owns);
}

void CProcessFile::SetProduct(CProduct* product)
{
    // Unlike the oven and the recipe, the product leaves the caller no choice about the old one.
    TakeOwnedPart(m_ownedProduct, m_pProduct, product, true);
}

void CProcessFile::SetRecipe(CRecipe* recipe, int deleteOld)
{
    TakeOwnedPart(m_ownedRecipe, m_pRecipe, recipe, deleteOld == 1);
}

CRecipe* CProcessFile::CreateDefaultParts()
{
    DeleteOwnedParts();
    m_ownedOven.reset(::CreateOven());
    m_pOven = m_ownedOven.get();
    m_ownedProduct.reset(::CreateProduct());
    m_pProduct = m_ownedProduct.get();
    m_ownedRecipe.reset(::CreateRecipe());
    m_pRecipe = m_ownedRecipe.get();
    return m_pRecipe;
}

int CProcessFile::IsRecipeCompatible(const CRecipe* recipe, int flag) const
{
    // A null recipe is never compatible, whereas a missing oven is passed on for the recipe to
    // judge.
    return recipe ? recipe->IsCompatibleWithOven(m_pOven, flag) : 0;
}

void CProcessFile::AdaptRecipeToOven(CRecipe* recipe) const
{
    if (recipe && m_pOven)
        recipe->AdaptToOven(*m_pOven);
}

CRecipe* CProcessFile::CreateOwnedRecipe()
{
    m_ownedRecipe.reset(::CreateRecipe());
    m_pRecipe = m_ownedRecipe.get();
    return m_pRecipe;
}

void CProcessFile::SetPassword(const CString& typed)
{
    // The member holds the form made by MakeStored, and CheckPassword compares typed text against
    // that form. Assigning plain text to the member would bypass this.
    m_strPassword = CDocumentPassword::MakeStored(typed);
}

int CProcessFile::CheckPassword(const CString& typed) const
{
    return CDocumentPassword::Check(typed, m_strPassword) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Operations on two parts

int CProcessFile::ComputeZoneTimes(std::vector<CZoneTimeWindow>& windows, int first, int last) const
{
    // The leading :: is needed, since the plain name would find this method and not the free
    // function.
    return ::ComputeZoneTimes(m_pOven, m_pRecipe, windows, first, last);
}

int CProcessFile::GetAllZoneTimes(std::vector<CZoneTimeWindow>& windows) const
{
    // Zones count from 0, so an oven with 5 zones asks for 0 to 4. Without an oven the range is 0
    // to 0.
    return ComputeZoneTimes(windows, 0, m_pOven ? m_pOven->GetZoneCount() - 1 : 0);
}

int CProcessFile::GetZoneTime(int index, CZoneTimeWindow& window) const
{
    return ::GetZoneTime(m_pOven, m_pRecipe, index, window);
}

void CProcessFile::ResetLineSpeedDistances()
{
    ::ResetLineSpeedDistances(m_pOven, m_pRecipe);
}

void CProcessFile::ApplyOvenType()
{
    ::ApplyOvenType(m_pOven, m_pProduct, m_pRecipe);
}

int CProcessFile::IsWaveSolder() const
{
    if (!m_pOven)
        return 0;
    const int type = m_pOven->GetOvenTypeCode();
    return (type == kWaveOvenType || type == kWaveSolderOvenType) ? 1 : 0;
}

void CProcessFile::SetUpWaveSolder()
{
    // The steps below change all three parts, so nothing is touched unless all are there.
    if (!m_pOven || !m_pProduct || !m_pRecipe)
        return;
    int type = m_pOven->GetOvenTypeCode();
    // An oven of type 3 or 5 keeps its type; one of type 1, for example, becomes 5.
    if (type != kWaveOvenType && type != kWaveSolderOvenType) {
        type = kWaveSolderOvenType;
        m_pOven->SetOvenTypeCode(type);
    }
    const int probeCount = m_pProduct->GetProbeMapEntryCount();
    // The cast gives null both when nothing is found and when the object found is of another
    // class; either way a new set is added.
    auto* waveSolder = dynamic_cast<CWaveSolderAnalysisParameters*>(
        m_pRecipe->FindAnalysisParameters(CWaveSolderAnalysisParameters::kTypeCode, 0));
    if (!waveSolder) {
        waveSolder = new CWaveSolderAnalysisParameters;
        m_pRecipe->AddAnalysisParameters(waveSolder);
        waveSolder->ResetAlarmParameters(nullptr, type, probeCount);
    } else if (waveSolder->m_nOvenTypeCode != type) {
        // Existing alarm settings are rebuilt only when they were made for another oven type. With
        // the same type they stay as they are.
        waveSolder->ResetAlarmParameters(nullptr, type, probeCount);
    }
    // Type 5 gives product type 2 and recipe type 11; type 3 gives product type 1 and recipe type
    // 7.
    if (type == kWaveSolderOvenType) {
        m_pProduct->SetProductType(2);
        m_pRecipe->SetRecipeType(11);
    } else {
        m_pRecipe->SetRecipeType(7);
        m_pProduct->SetProductType(1);
    }
    m_pProduct->SetProbeAlignmentMode(1);
    m_pProduct->SetProbeAlignmentParameter(1);
}

namespace {

// Calls visit for every probe selection of the recipe's alarm rules; stops
// when visit returns false. False when it was stopped.
template <class Visit>
bool ForEachAlarmSelection(const CRecipe* recipe, Visit visit)
{
    if (!recipe)
        return true;
    for (int i = 0; i < recipe->GetAnalysisParametersCount(); ++i) {
        const CAnalysisParameters* analysis = recipe->GetAnalysisParameters(i);
        if (!analysis)
            continue;
        for (int k = 0; k < analysis->GetAlarmParametersCount(); ++k) {
            // The alarm is not const although the recipe is, which lets ResetAlarmProbesBeyond
            // change selections through this same walk.
            CAlarmParameters* alarm = analysis->GetAlarmParameters(k);
            if (alarm && alarm->GetProbes() && !visit(*alarm->GetProbes()))
                return false;
        }
    }
    return true;
}

bool SelectionWithin(const CAlarmProbes& probes, int probeCount)
{
    // With 4 probes the highest index allowed is 3, so 4 fails. The value -1 passes at any count,
    // and an empty selection is within.
    for (int probe : probes.GetProbes())
        if (probe != -1 && probe > probeCount - 1)
            return false;
    return true;
}

}  // namespace

int CProcessFile::AreAlarmProbesWithin(int probeCount) const
{
    // The walk stops at the first selection out of range. Without a recipe there is nothing to
    // object to and the result is 1.
    return ForEachAlarmSelection(m_pRecipe, [probeCount](CAlarmProbes& probes) {
               return SelectionWithin(probes, probeCount);
           })
               ? 1
               : 0;
}

void CProcessFile::ResetAlarmProbesBeyond(int probeCount)
{
    ForEachAlarmSelection(m_pRecipe, [probeCount](CAlarmProbes& probes) {
        // One probe out of range replaces the whole selection: with 4 probes, 1 and 5 become
        // SelectAll, not just 1.
        if (!SelectionWithin(probes, probeCount))
            probes.SelectAll();
        // Returning true keeps the walk going, so later selections are corrected as well.
        return true;
    });
}

// ---------------------------------------------------------------------------
// Stored form

void CProcessFile::Serialize(CArchive& ar)
{
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CProcessFile));
        ar << m_strIdentity << m_strSite << m_strProcessName;
        // The stream holds just these flags for the parts, in the order oven, product, recipe. A
        // part that the load mask skips therefore does not shift the fields after it.
        ar << (m_pOven ? 1 : 0) << (m_pProduct ? 1 : 0) << (m_pRecipe ? 1 : 0);
        if (storage) {
            CObject* parts[] = {m_pOven, m_pProduct, m_pRecipe};
            const char* names[] = {"Oven", "Product", "Recipe"};
            for (int i = 0; i < 3; ++i)
                if (parts[i] && !CModelStorage::SerializeChild(storage, names[i], parts[i]))
                    AfxThrowArchiveException(CArchiveException::genericException);
        }
        // The result is kept in the member too, so after a save the object and the file hold the
        // same text.
        m_strPassword = CDocumentPassword::ForStoring(m_strPassword);
        ar << m_strPassword << m_strProcessLite << m_strProductLite << m_strNotes;
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CProcessFile), &schema);
    if (schema < 1 || schema > static_cast<UINT>(kSchema))
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_strIdentity >> m_strSite;
    if (schema >= 2)
        ar >> m_strProcessName;

    int present = 0;
    // The part of an earlier load goes before the flag is read, so a flag of 0 leaves no oven
    // behind.
    m_ownedOven.reset();
    m_pOven = nullptr;
    ar >> present;
    if (present == 1) {
        m_ownedOven.reset(::CreateOven());
        m_pOven = m_ownedOven.get();
        // The oven exists even when its bit is off, but then stays as the hook made it. A mask of
        // 5 (1 + 4) reads oven and product and leaves the recipe as created.
        if (m_nLoadMask & kLoadOven)
            LoadOvenChild(ar, m_pOven);
    }
    m_ownedProduct.reset();
    m_pProduct = nullptr;
    ar >> present;
    if (present == 1) {
        m_ownedProduct.reset(::CreateProduct());
        m_pProduct = m_ownedProduct.get();
        if (m_nLoadMask & kLoadProduct)
            LoadProductChild(ar, m_pProduct);
    }
    m_ownedRecipe.reset();
    m_pRecipe = nullptr;
    ar >> present;
    if (present == 1) {
        // This call is virtual, so a derived class can decide which kind of recipe gets filled.
        CreateOwnedRecipe();
        if (m_nLoadMask & kLoadRecipe)
            LoadRecipeChild(ar, m_pRecipe);
    }

    // Adds a zero zone at each end, so 5 stored zones become 7. It has to follow the loading of
    // the recipe, whose zones it extends.
    if (schema == 3 && m_pRecipe) {
        // Zone temperatures of this form were kept for the inner zones only.
        COvenSettings& zones = m_pRecipe->GetOvenSettings();
        const CDegreesC zero(0.0, kUnitCelsius);
        zones.InsertZone(0, zero, zero, 0);
        zones.AddZone(zero, zero, 0);
    }
    // Later fields were added at the end: the password with schema 3, the two lite texts with 5
    // and the notes with 6. A schema 4 file thus ends after the password.
    if (schema >= 3)
        ar >> m_strPassword;
    if (schema >= 5)
        ar >> m_strProcessLite >> m_strProductLite;
    if (schema >= 6)
        ar >> m_strNotes;
}

// ---------------------------------------------------------------------------

int GetFurnaceSurveySetPointCount(const CProcessFile* processFile)
{
    if (!processFile || !processFile->GetRecipe())
        return 0;
    const auto* survey =
        dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(processFile->GetRecipe()->FindAnalysisParameters(18, 0));
    // The result is also 0 when the parameters found are of another class, because the cast then
    // gives null.
    return survey ? survey->GetSetPointCount() : 0;
}

bool CProcessFile::HasOvenAndRecipeFiles() const
{
    // The null tests come first so that the paths are read only from existing parts. The product
    // plays no role here.
    return m_pOven != nullptr && m_pRecipe != nullptr && !m_pOven->GetFilePath().IsEmpty() &&
           !m_pRecipe->GetFilePath().IsEmpty();
}

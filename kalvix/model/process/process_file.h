// A process: the oven, the product and the recipe that belong together, with
// a few texts, a password and notes. A document of its own (".pro") and the
// set-up every run file carries.
#pragma once

#include "kalvix/model/probes/zone_time_window.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <memory>
#include <vector>

class COven;
class CProduct;
class CRecipe;

// Related settings of an oven type code (the process-file pages and the
// set-up wizards use them as well).
int RecipeTypeForOvenType(int ovenType);
int ProductLayoutForOvenType(int ovenType, int currentLayout);
int ProductTypeForOvenType(int ovenType);

class CProcessFile : public CObject
{
    DECLARE_SERIAL(CProcessFile)
public:
    static constexpr int kSchema = 6;
    // Load-mask bits: which parts the next load reads.
    static constexpr int kLoadOven = 1;
    static constexpr int kLoadRecipe = 2;
    static constexpr int kLoadProduct = 4;

    CProcessFile();
    CProcessFile(const CProcessFile& other);
    CProcessFile& operator=(const CProcessFile& other);
    ~CProcessFile() override;

    bool IsEqual(const CProcessFile& other) const;

    // Parts.
    COven* GetOven() const { return m_pOven; }
    CProduct* GetProduct() const { return m_pProduct; }
    CRecipe* GetRecipe() const { return m_pRecipe; }
    void SetOven(COven* oven, int deleteOld);
    void SetProduct(CProduct* product);
    void SetRecipe(CRecipe* recipe, int deleteOld);
    // Each part set is owned (deleted with the file) until let go: these
    // take the part held into the file's ownership, or let it go without
    // deleting it.
    void SetOwnsOven(int owns);
    void SetOwnsProduct(int owns);
    void SetOwnsRecipe(int owns);
    int OwnsOven() const { return m_ownedOven ? 1 : 0; }
    int OwnsProduct() const { return m_ownedProduct ? 1 : 0; }
    int OwnsRecipe() const { return m_ownedRecipe ? 1 : 0; }
    // Both the oven and the recipe were loaded from files of their own.
    bool HasOvenAndRecipeFiles() const;

    // Deletes the owned parts and installs new ones from the creation hooks;
    // returns the new recipe.
    virtual CRecipe* CreateDefaultParts();
    virtual int IsRecipeCompatible(const CRecipe* recipe, int flag) const;
    virtual int IsValid() const { return 1; }
    virtual void AdaptRecipeToOven(CRecipe* recipe) const;
    // A new recipe of the kind the program wants becomes the (owned) recipe;
    // the previous one is not deleted.
    virtual CRecipe* CreateOwnedRecipe();

    // Texts.
    CString GetIdentityText() const { return m_strIdentity; }
    void SetIdentityText(const CString& s) { m_strIdentity = s; }
    CString GetSiteText() const { return m_strSite; }
    void SetSiteText(const CString& s) { m_strSite = s; }
    CString GetProcessName() const { return m_strProcessName; }
    void SetProcessName(const CString& s) { m_strProcessName = s; }
    CString GetProcessLite() const { return m_strProcessLite; }
    void SetProcessLite(const CString& s) { m_strProcessLite = s; }
    CString GetProductLite() const { return m_strProductLite; }
    void SetProductLite(const CString& s) { m_strProductLite = s; }
    CString GetNotes() const { return m_strNotes; }
    void SetNotes(const CString& s) { m_strNotes = s; }

    // Password: the same stored form and check as the oven's.
    CString GetPassword() const { return m_strPassword; }
    void SetPassword(const CString& typed);
    bool IsPasswordProtected() const { return !m_strPassword.IsEmpty(); }
    int CheckPassword(const CString& typed) const;
    int IsUnlocked() const { return m_bUnlocked; }
    void SetUnlocked(int unlocked) { m_bUnlocked = unlocked; }

    int GetLoadMask() const { return m_nLoadMask; }
    void SetLoadMask(int mask) { m_nLoadMask = mask; }

    // Time windows the product spends in the oven zones first..last.
    int ComputeZoneTimes(std::vector<CZoneTimeWindow>& windows, int first, int last) const;
    int GetAllZoneTimes(std::vector<CZoneTimeWindow>& windows) const;
    int GetZoneTime(int index, CZoneTimeWindow& window) const;
    void ResetLineSpeedDistances();
    void ApplyOvenType();
    void SetUpWaveSolder();
    int IsWaveSolder() const;
    int AreAlarmProbesWithin(int probeCount) const;
    void ResetAlarmProbesBeyond(int probeCount);

    void Serialize(CArchive& ar) override;

    CString m_strIdentity;
    CString m_strSite;
    CString m_strProcessName;
    CString m_strProcessLite;
    CString m_strProductLite;
    // The parts; each also in its m_owned... when the file owns it.
    COven* m_pOven = nullptr;
    std::unique_ptr<COven> m_ownedOven;
    CProduct* m_pProduct = nullptr;
    std::unique_ptr<CProduct> m_ownedProduct;
    CRecipe* m_pRecipe = nullptr;
    std::unique_ptr<CRecipe> m_ownedRecipe;
    CString m_strPassword;
    int m_bUnlocked = 0;
    CString m_strNotes;
    int m_nLoadMask = kLoadOven | kLoadRecipe | kLoadProduct;

private:
    void DeleteOwnedParts();
    void CopyContents(const CProcessFile& other);
};

// Set points of the recipe's furnace-survey parameters; 0 without them.
int GetFurnaceSurveySetPointCount(const CProcessFile* processFile);

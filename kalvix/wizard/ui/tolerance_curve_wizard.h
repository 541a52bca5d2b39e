// The base of the wizards that make or edit a tolerance curve (or a kiln's
// ideal curve). It adds no page; it holds every choice the shared pages
// read and write (creation method, run, probes, bands, duration, liquidus,
// files), each behind a virtual accessor pair so that a process's wizard can
// redirect it. The process wizards (with their pages) live in the set-up
// windows, which register their factory at start-up; CreateToleranceCurveWizard
// reaches them through it.
//
// Band traces of a curve: 0 upper outer, 1 upper inner, 2 ideal, 3 lower
// inner, 4 lower outer; band widths are temperature differences from the
// ideal trace.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/wizard/ui/wizard.h"

#include <functional>

class CCmdTarget;
class CGlobalOptions;
class CToleranceCurve;
class CUnitsFormatter;
class CVekfile;

class CToleranceCurveWizard : public CWizard
{
    Q_OBJECT

public:
    static constexpr int kDefaultCurvePointCount = 50;
    static constexpr __int64 kDefaultDuration = 480000;
    enum ECreationMethod { kFromRun = 0, kFromSpecification = 1, kFromBandValues = 2, kFromFile = 3 };

    // The wizard owns the curve passed in (none: a new curve) and deletes it.
    CToleranceCurveWizard(CCmdTarget* document, CToleranceCurve* curve, QWidget* parent = nullptr);
    ~CToleranceCurveWizard() override;

    int CreatePages() override;
    int DefineSequence() override;
    void OnFinish() override;

    // --- the accessors the pages use ---
    // Makes the curve from the choices and keeps it (SetToleranceCurve);
    // non-zero when a curve was built. The base builds nothing.
    virtual int BuildToleranceCurve() { return 0; }
    // Plain store: the previous curve is not deleted.
    virtual void SetToleranceCurve(CToleranceCurve* curve) { m_pCurve = curve; }
    virtual CToleranceCurve* GetToleranceCurve() const { return m_pCurve; }
    // Deletes the curve held and holds none.
    void DeleteToleranceCurve();
    virtual int IsEditingExistingCurve() const { return m_bEditing; }
    virtual void SetPointCount(int count) { m_nPointCount = count; }
    virtual int GetPointCount() const { return m_nPointCount; }
    virtual void SetCreationMethod(int method) { m_nCreationMethod = method; }
    virtual int GetCreationMethod() const { return m_nCreationMethod; }
    // Deletes a previous owned run; the new one is not owned until
    // SetRunFileOwned(1), and the path is emptied.
    virtual void SetRunFile(CVekfile* run);
    // The owned run, else the preset run, else the document's current run.
    virtual CVekfile* GetRunFile() const;
    virtual void SetRunFilePath(const CString& path) { m_strRunFilePath = path; }
    virtual const CString* GetRunFilePath() const { return &m_strRunFilePath; }
    virtual void SetRunFileOwned(int owned) { m_bRunFileOwned = owned; }
    virtual int IsRunFileOwned() const { return m_bRunFileOwned; }
    virtual void SetUseSeveralProbes(int several) { m_bUseSeveralProbes = several; }
    virtual int GetUseSeveralProbes() const { return m_bUseSeveralProbes; }
    virtual void SetProbeMask(unsigned mask) { m_nProbeMask = mask; }
    virtual unsigned GetProbeMask() const { return m_nProbeMask; }
    virtual void SetSelectedProbe(int probe) { m_nSelectedProbe = probe; }
    virtual int GetSelectedProbe() const { return m_nSelectedProbe; }
    virtual void SetBandPageBranch(int branch) { m_nBandPageBranch = branch; }
    virtual int GetBandPageBranch() const { return m_nBandPageBranch; }
    // 0 no band, 1 one band (outer widths), 2 inner and outer bands.
    virtual void SetBandCount(int count) { m_nBandCount = count; }
    virtual int GetBandCount() const { return m_nBandCount; }
    virtual void SetUpperInnerWidth(const CDegreesC& width) { m_upperInner = width; }
    virtual const CDegreesC& GetUpperInnerWidth() const { return m_upperInner; }
    virtual void SetLowerInnerWidth(const CDegreesC& width) { m_lowerInner = width; }
    virtual const CDegreesC& GetLowerInnerWidth() const { return m_lowerInner; }
    virtual void SetUpperOuterWidth(const CDegreesC& width) { m_upperOuter = width; }
    virtual const CDegreesC& GetUpperOuterWidth() const { return m_upperOuter; }
    virtual void SetLowerOuterWidth(const CDegreesC& width) { m_lowerOuter = width; }
    virtual const CDegreesC& GetLowerOuterWidth() const { return m_lowerOuter; }
    virtual void SetDuration(const CMilliseconds& duration) { m_duration = duration; }
    virtual const CMilliseconds& GetDuration() const { return m_duration; }
    virtual void SetLiquidusTemperature(const CDegreesC& temperature) { m_liquidus = temperature; }
    virtual CDegreesC GetLiquidusTemperature() const { return m_liquidus; }
    virtual void SetBandWidthsKnown(int known) { m_bBandWidthsKnown = known; }
    virtual int AreBandWidthsKnown() const { return m_bBandWidthsKnown; }
    virtual void SetLoadedFromFile(int loaded) { m_bLoadedFromFile = loaded; }
    int IsLoadedFromFile() const { return m_bLoadedFromFile; }
    virtual void SetSourceFilePath(const CString& path) { m_strSourceFilePath = path; }
    virtual CString GetSourceFilePath() const { return m_strSourceFilePath; }
    // Takes the band choices stored with the curve (in it, else in its
    // file); always 0.
    virtual int ApplyAdditionalParameters(CToleranceCurve* curve);

    // --- further state ---
    void SetPresetRunFile(CVekfile* run) { m_pPresetRun = run; }
    void SelectAllProbes() { m_nProbeMask = 0xffff; }
    int IsProbeSelected(int probe) const;
    void SelectProbe(int probe, int on);
    // 0 reflow, 1 furnace, 2 oven, 3 food, 4 kiln; the run-usage page
    // branches for kinds 1 to 3 only.
    int GetProcessKind() const { return m_nProcessKind; }
    void SetProcessKind(int kind) { m_nProcessKind = kind; }
    CCmdTarget* GetDocument() const { return m_pDocument; }
    CUnitsFormatter* GetUnitsFormatter() const;
    CGlobalOptions* GetGlobalOptions() const;

    // --- the curve read from a CSV or text file ---
    CVekfile* GetImportedCurve() const { return m_pImportedCurve; }
    int GetImportColumnKind() const { return m_nImportColumnKind; }
    // Reads and checks the file; 1 when it was taken as the imported
    // curve, else 0 after telling the user (the previous curve stays).
    int LoadFromFile(const CString& path);
    // The five traces in order 0 >= 1 >= 2 >= 3 >= 4 at every sample and
    // within the temperature span; firstBadSample is the 1-based sample
    // of an order fault, else -1.
    static int CheckImportedBands(const CVekfile* curve, int celsius, int& firstBadSample);

protected:
    CCmdTarget* m_pDocument = nullptr;
    CToleranceCurve* m_pCurve = nullptr;
    int m_bEditing = 0;
    int m_nPointCount = kDefaultCurvePointCount;
    int m_nCreationMethod = kFromRun;
    CVekfile* m_pRunFile = nullptr;
    CVekfile* m_pPresetRun = nullptr;
    CString m_strRunFilePath;
    int m_bRunFileOwned = 0;
    int m_bUseSeveralProbes = 1;
    unsigned m_nProbeMask = 0xffff;
    int m_nSelectedProbe = 0;
    int m_nBandPageBranch = 1;
    int m_nBandCount = 1;
    CDegreesC m_upperInner;
    CDegreesC m_lowerInner;
    CDegreesC m_upperOuter;
    CDegreesC m_lowerOuter;
    CMilliseconds m_duration;
    CDegreesC m_liquidus;
    int m_bBandWidthsKnown = 1;
    int m_bLoadedFromFile = 0;
    CString m_strSourceFilePath;
    int m_nProcessKind = 0;
    CVekfile* m_pImportedCurve = nullptr;
    int m_nImportColumnKind = 0;
};

// The folder the save pages of curves start in: the options' tolerance-curve
// folder; where none is set (a new installation), the run-file folder, else
// the user's documents folder (the home folder without one), never nothing.
CString ToleranceCurveSaveFolder(const CGlobalOptions* options);

// The file a save page writes: the typed name without its extension plus the
// extension, in the folder. Strict: a name of blanks shows the empty-name
// message (through the industry's texts), one that is no file title message
// 1182; 0 then, or when the name or folder is empty.
int ResolveToleranceCurveSavePath(const CString& typedName, const CString& folder, const CString& extension,
                                  int strict, UINT emptyNameMessage, CString& path);
// Whether the file may be written: it does not exist, or it is the file of
// the curve being edited (case ignored), or the user answers Yes.
int MayWriteToleranceCurveFile(const CString& path, const CString& ownPath, int editing, UINT question);

// The process wizards' factory, registered by the set-up windows: the
// wizard of a product family (EProductFamily) on the curve (taken over).
using ToleranceCurveWizardFactory =
    std::function<CToleranceCurveWizard*(int productFamily, CCmdTarget* document, CToleranceCurve* curve)>;
void SetToleranceCurveWizardFactory(ToleranceCurveWizardFactory factory);

// The wizard of a product family, prepared with its process kind and point
// count; the caller owns it. Without a registered factory the base wizard.
CToleranceCurveWizard* CreateToleranceCurveWizard(int productFamily, CCmdTarget* document, CToleranceCurve* curve);
// The same for the installation's family (the application's settings).
CToleranceCurveWizard* CreateToleranceCurveWizard(CCmdTarget* document, CToleranceCurve* curve);

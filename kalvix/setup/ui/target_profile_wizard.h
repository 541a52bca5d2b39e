// The wizard that creates a target profile (from a recorded run or from a
// default shape) or edits an existing one, and saves it as a file. It holds
// the profile, its regions, the chosen run and probe; its pages reach them
// only through the accessors below, which a process's wizard may redirect.
// The construction of the line and the regions is CTargetProfileConstruction's.
#pragma once

#include "kalvix/model/curves/target_profile_construction.h"
#include "kalvix/wizard/ui/wizard.h"

class CGlobalOptions;
class CSlopeRegion;
class CTargetProfileEditParameters;
class CToleranceCurve;
class CUnitsFormatter;
class CVekfile;

class CTargetProfileWizard : public CWizard
{
    Q_OBJECT

public:
    enum { IDD = 309, kPageCapacity = 20, kCaptionPrefix = 173, kDefaultPicture = 1583 };

    // A given profile is edited in place and stays the caller's; without one
    // the wizard makes a new profile and owns it.
    CTargetProfileWizard(QWidget* parent, CToleranceCurve* profile);
    ~CTargetProfileWizard() override;

    int CreatePages() override;
    int DefineSequence() override;
    void OnFinish() override;

    virtual BOOL BuildTargetProfile();
    virtual BOOL LoadTargetProfile();
    virtual BOOL SaveTargetProfile();
    virtual BOOL RebuildTargetProfile();
    virtual std::unique_ptr<CTargetProfileEditParameters> LoadEditParameters(const CString& path);
    virtual void SetTargetProfile(CToleranceCurve* profile);
    virtual CToleranceCurve* GetTargetProfile() const { return m_construction.GetTargetProfile(); }
    virtual void SetTargetProfilePath(const CString& path) { m_strProfilePath = path; }
    virtual CString GetTargetProfilePath() const { return m_strProfilePath; }
    virtual int IsEditingExisting() const { return m_bEditingExisting; }
    // Takes the run (null: the document's current run is examined) and picks
    // its first enabled probe; the probe count when it has none enabled.
    virtual int SetRunFile(CVekfile* run);
    // The run the wizard opened, else the document's current run.
    virtual CVekfile* GetRunFile() const;
    virtual void SetRunFilePath(const CString& path) { m_strRunFilePath = path; }
    virtual CString GetRunFilePath() const { return m_strRunFilePath; }
    virtual void SetRunFileOwned(int owned) { m_bRunFileOwned = owned; }
    virtual int IsRunFileOwned() const { return m_bRunFileOwned; }
    virtual void SetProbeIndex(int index) { m_nProbeIndex = index; }
    virtual int GetProbeIndex() const { return m_nProbeIndex; }
    virtual void SetDuration(const CMilliseconds& duration) { m_construction.SetDuration(duration); }
    virtual CMilliseconds GetDuration() const { return m_construction.GetDuration(); }
    virtual void SetLiquidusTemperature(const CDegreesC& liquidus) { m_construction.SetLiquidusTemperature(liquidus); }
    virtual CDegreesC GetLiquidusTemperature() const { return m_construction.GetLiquidusTemperature(); }
    virtual CTargetProfileEditParameters* GetEditParameters() const { return m_construction.GetEditParameters(); }
    virtual CSlopeRegion* SplitRegion(int index) { return m_construction.SplitRegion(index); }
    virtual BOOL RemoveRegion(int index) { return m_construction.RemoveRegion(index) ? TRUE : FALSE; }

    CTargetProfileConstruction& GetConstruction() { return m_construction; }
    CUnitsFormatter* GetUnitsFormatter() const;
    CGlobalOptions* GetGlobalOptions() const;

protected:
    // The edit page of the sequence (a process's wizard brings its own).
    virtual CWizardDlgBase* CreateEditPage();
    virtual UINT GetEditPageTemplate() const;

    CTargetProfileConstruction m_construction;
    CString m_strProfilePath;
    int m_bEditingExisting = 0;
    CVekfile* m_pRunFile = nullptr;
    CString m_strRunFilePath;
    int m_bRunFileOwned = 0;
    int m_nProbeIndex = 0;
};

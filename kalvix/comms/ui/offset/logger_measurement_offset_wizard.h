#pragma once
// The logger measurement offset wizard: builds or edits a logger
// correction, one group per probe channel with the channel's readings at
// reference temperatures, typed in by hand, read from the certificates in
// the logger or taken from those a run file carries (one correction per
// certificate, saved one after the other). A correction given to it is
// edited instead.

#include "platform/afx/afxstring.h"
#include "kalvix/wizard/ui/wizard.h"

#include <functional>
#include <memory>
#include <vector>

class CCalCertInfo;
class CMeasurementCorrection;
class CVekfile;

class CLoggerMeasurementOffsetWizard : public CWizard
{
    Q_OBJECT

public:
    enum { IDD = 309 };
    enum ESource { kSourceByHand = 0, kSourceLogger = 1, kSourceRunFile = 2 };
    // The logger type whose certificates go straight to the readings page.
    static constexpr int kCertificateLoggerType = 19;

    // Reads the connected logger's certificates into the list (the reader
    // reports its own failures); 1 on success.
    using CertificateReader = std::function<int(std::vector<CCalCertInfo*>& certificates)>;

    // correction: the one to edit (the wizard takes it), or null for a new
    // one of probeCount probes (0: the options' default number).
    CLoggerMeasurementOffsetWizard(QWidget* parent, CMeasurementCorrection* correction, const CString& filePath,
                                   int probeCount);
    ~CLoggerMeasurementOffsetWizard() override;

    int CreatePages() override;
    int DefineSequence() override;

    CMeasurementCorrection* GetCurrentCorrection() const;
    CMeasurementCorrection* GetCurrentGrouping() const;
    // Groups of grouping i; 0 out of range.
    int GetGroupCount(int i) const;
    int GetCorrectionCount() const { return static_cast<int>(m_corrections.size()); }
    bool IsLastCertificate() const { return m_nCurrentCertificate >= GetCorrectionCount() - 1; }
    void AddCorrection(CMeasurementCorrection* correction);
    void AddGrouping(CMeasurementCorrection* grouping);
    void DeleteCorrections();
    void DeleteGroupings();
    // A new correction of the current probe count, each probe of type "K"
    // with the default set point and reading; null without options.
    CMeasurementCorrection* BuildDefaultCorrection() const;
    // Replaces the corrections and groupings by one of each per
    // certificate; nothing for null.
    void BuildFromCertificates(const std::vector<CCalCertInfo*>* certificates);
    static void CopyCertificates(const std::vector<CCalCertInfo*>* source, std::vector<CCalCertInfo*>* destination);
    // The options' last logger type (25 without options).
    static int GetLastLoggerType();
    static bool IsCelsiusDisplay();

    // The connected logger's certificates, for the connect-lead page.
    void SetCertificateReader(CertificateReader reader) { m_readCertificates = std::move(reader); }
    const CertificateReader& GetCertificateReader() const { return m_readCertificates; }
    // The document's current run (null: none), for the source page.
    void SetCurrentRun(const CVekfile* run) { m_pCurrentRun = run; }
    const CVekfile* GetCurrentRun() const { return m_pCurrentRun; }
    void SetRealTimeModeActive(bool active) { m_bRealTimeMode = active; }
    bool IsRealTimeModeActive() const { return m_bRealTimeMode; }

    CString m_strFilePath;
    CString m_strFolder;
    std::unique_ptr<CMeasurementCorrection> m_pUnedited;
    int m_nSource = kSourceByHand;
    int m_nProbeCount = 0;
    int m_bAllProbesAssigned = 0;
    int m_bGroupsListed = 0;
    int m_bSingleType = 1;
    int m_bReturningFromOffsets = 0;
    int m_nChosenGroup = 0;
    int m_bEditing = 0;
    int m_nGroupCount = 0;
    int m_nCurrentCertificate = 0;
    int m_nLoggerType = 23;

private:
    std::vector<std::unique_ptr<CMeasurementCorrection>> m_corrections;
    std::vector<std::unique_ptr<CMeasurementCorrection>> m_groupings;
    CertificateReader m_readCertificates;
    const CVekfile* m_pCurrentRun = nullptr;
    bool m_bRealTimeMode = false;
};

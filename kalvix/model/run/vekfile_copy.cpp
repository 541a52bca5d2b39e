// The deep copy of a run, member group by member group, and the routines that
// empty parts of a run after a merge or take parts over from another run.
#include "kalvix/model/run/vekfile.h"

#include "kalvix/model/model_archive_internal.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "kalvix/model/run/virtual_probe_calculation_parameters.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"

namespace {
// The class of the copy follows the stored kind, not the class of the source object. The caller
// owns the result and has to expect null.
CVirtualProbeCalculationParameters* CopyDefinitionOfKind(const CVirtualProbeCalculationParameters* source)
{
    if (!source)
        return nullptr;
    switch (source->m_nKind) {
    case CVirtualProbeCalculationParameters::kindMean: {
        auto* made = new CVirtualProbeCalculationMeanParameters;
        // If the source really is a mean definition, all its fields are copied. If it only carries
        // the kind, just the base part is, and the fields of the mean class keep their constructor
        // values.
        if (auto* mean = dynamic_cast<const CVirtualProbeCalculationMeanParameters*>(source))
            *made = *mean;
        else
            static_cast<CVirtualProbeCalculationParameters&>(*made) = *source;
        return made;
    }
    case CVirtualProbeCalculationParameters::kindFirstDerivative: {
        auto* made = new CVirtualProbeCalculationFDParameters;
        // Same rule as for the mean: the fields special to the first derivative, such as its
        // period, are copied only when the source object has them.
        if (auto* fd = dynamic_cast<const CVirtualProbeCalculationFDParameters*>(source))
            *made = *fd;
        else
            static_cast<CVirtualProbeCalculationParameters&>(*made) = *source;
        return made;
    }
    // These four kinds need nothing beyond the base class, so its copy constructor is enough.
    case CVirtualProbeCalculationParameters::kindMaximumPeakDifference:
    case CVirtualProbeCalculationParameters::kindHighest:
    case CVirtualProbeCalculationParameters::kindLowest:
    case CVirtualProbeCalculationParameters::kindDifference:
        return new CVirtualProbeCalculationParameters(*source);
    // An unlisted kind yields null, which CopyFrom still puts in its list so that the other
    // definitions keep their positions.
    default:
        return nullptr;
    }
}

} // namespace

// The copy options are read from this run, not from the source, so they must be set before the
// copy starts. The steps also depend on their order: the overlays come after the process file and
// zooms that are passed on to them.
void CVekfile::CopyFrom(const CVekfile& source)
{
    // 1. Header integers.
    m_nCreateArg = source.m_nCreateArg;
    m_nReserved4 = source.m_nReserved4;
    m_nReserved1 = source.m_nReserved1;
    m_nReserved2 = source.m_nReserved2;
    m_nReserved3 = source.m_nReserved3;

    // 2. The process file: shared when the source borrows it.
    m_bProcessFileBorrowed = source.m_bProcessFileBorrowed;
    // A borrowed file belongs to someone else, so both runs may point to it. A file that the
    // source owns is copied, since otherwise two runs would each hold the same file as their own.
    if (source.m_bProcessFileBorrowed)
        m_pProcessFile = source.m_pProcessFile;
    else
        m_pProcessFile = CopyOrNull(source.m_pProcessFile);

    // 3-4. Logger records.
    CopyLoggerRecordsFrom(source);

    // 5-7. Modes, texts, zooms.
    m_nZoomMode = source.m_nZoomMode;
    m_bIsOverlay = source.m_bIsOverlay;
    m_nOverlayMode = source.m_nOverlayMode;
    m_strOperator = source.m_strOperator;
    m_strNotes = source.m_strNotes;
    m_strSurveyNotes = source.m_strSurveyNotes;
    m_strFilename = source.m_strFilename;
    m_strCompany = source.m_strCompany;
    m_strSite = source.m_strSite;
    m_bShowExtraProbe7 = source.m_bShowExtraProbe7;
    m_bShowExtraProbe17 = source.m_bShowExtraProbe17;
    m_strLogger = source.m_strLogger;
    m_dtDownload = source.m_dtDownload;
    m_dtStart = source.m_dtStart;
    m_dtRun = source.m_dtRun;
    m_tempLoggerInternal = source.m_tempLoggerInternal;
    m_nEditKind = source.m_nEditKind;
    m_zoomUser = source.m_zoomUser;
    m_zoomFull = source.m_zoomFull;
    m_bFullZoomWithOverlays = source.m_bFullZoomWithOverlays;
    m_zoomThird = source.m_zoomThird;
    m_zoomFourth = source.m_zoomFourth;
    m_bKeepFilenameOnLoad = source.m_bKeepFilenameOnLoad;
    m_tCursor = source.m_tCursor;
    m_nCursorValue = source.m_nCursorValue;
    // Only the pointer is taken over, so the copy refers to the same base run as the source.
    // Copies of overlays get a new one in the overlay step below.
    m_pBaseRun = source.m_pBaseRun;

    // 8. A copy always starts with the run's own error code.
    m_errorCode.SetFacility(kFacilityVekfile);
    m_errorCode.SetCode(1840);

    // 9. Status values.
    m_pRunCheck = source.m_pRunCheck;
    m_nStopReason = source.m_nStopReason;
    m_nSourceType = source.m_nSourceType;
    m_nHumidityCompanionProbe = source.m_nHumidityCompanionProbe;
    m_nRunType = source.m_nRunType;
    m_bRealTime = source.m_bRealTime;
    m_bSeparateLoggerTabs = source.m_bSeparateLoggerTabs;
    m_multiLoggerResults = source.m_multiLoggerResults;
    m_bTelemetry = source.m_bTelemetry;
    m_nMissedSamples = source.m_nMissedSamples;
    m_dMissedPercent = source.m_dMissedPercent;
    m_nLongestGapStart = source.m_nLongestGapStart;
    m_nLongestGap = source.m_nLongestGap;
    m_nReadingCount = source.m_nReadingCount;
    m_nReadingCountHigh = source.m_nReadingCountHigh;
    m_bHasFilename = source.m_bHasFilename;
    m_nLiveState = source.m_nLiveState;
    m_bFirstLiveReading = source.m_bFirstLiveReading;
    m_bOvenStartApplied = source.m_bOvenStartApplied;
    m_bRealTimeViewFixed = source.m_bRealTimeViewFixed;

    // 10-11. Lists of values, then the probe lists under the copy options.
    m_astrSourceFiles = source.m_astrSourceFiles;
    m_aStartTimes = source.m_aStartTimes;
    CopyProbeListsFrom(source);

    // 12. Memos and the other by-value lists.
    if (m_nCopyOptions & copyNoMemos)
        m_aMemos.clear();
    else
        m_aMemos = source.m_aMemos;
    CopyAnalysisListsFrom(source);
    m_aSavedZooms = source.m_aSavedZooms;
    CopyResultsSetsListFrom(source);

    // 13. Overlays: deep copies that point back to this run.
    m_aOverlays.assign(source.m_aOverlays.size(), nullptr);
    // Flags start at 0, so an overlay for which the source has no flag is hidden in the copy.
    m_abOverlayVisible.assign(source.m_aOverlays.size(), 0);
    // An empty overlay slot stays empty instead of being dropped, because overlays and visibility
    // flags are matched by index.
    for (std::size_t i = 0; i < source.m_aOverlays.size(); ++i) {
        const CVekfile* from = source.m_aOverlays[i];
        if (from) {
            auto* overlay = new CVekfile(0);
            // The options go in before the assignment, because a copy takes them from its target.
            // They return to 0 afterwards so that a later assignment to this overlay is a full
            // one.
            overlay->m_nCopyOptions = m_nCopyOptions;
            *overlay = *from;
            overlay->m_nCopyOptions = 0;
            // This has to follow the assignment, which has just brought in the base run of the
            // source overlay.
            overlay->m_pBaseRun = this;
            m_aOverlays[i] = overlay;
        }
        if (i < source.m_abOverlayVisible.size())
            m_abOverlayVisible[i] = source.m_abOverlayVisible[i];
    }
    // Runs after the loop because it hands this run's process file and zooms to the overlays that
    // are now in the list.
    SyncOverlays();

    // 14. Audit trail (the other records of this step are logger records).
    delete m_pAuditTrail;
    m_pAuditTrail = CopyOrNull(source.m_pAuditTrail);

    // 15.
    m_nLoggerType = source.m_nLoggerType;
    m_dtCorrection = source.m_dtCorrection;
    m_strCorrection = source.m_strCorrection;
    m_adwSavedMemoColours = source.m_adwSavedMemoColours;
    m_adwSavedMemoSymbols = source.m_adwSavedMemoSymbols;
    m_bHasExtraResults = source.m_bHasExtraResults;
    m_nReferenceProbe = source.m_nReferenceProbe;
    m_wLastErrorExtra = source.m_wLastErrorExtra;
    m_wLastError = source.m_wLastError;
    m_nTriggerState = source.m_nTriggerState;
    m_nSpeedProbeDistance = source.m_nSpeedProbeDistance;

    // 16.
    delete m_pFurnaceSurveyDetails;
    m_pFurnaceSurveyDetails = CopyOrNull(source.m_pFurnaceSurveyDetails);
    m_tProcessEnd = source.m_tProcessEnd;
    m_strReportTitle = source.m_strReportTitle;
    m_bSampleIntervalsSet = source.m_bSampleIntervalsSet;
    m_nLoadMask = source.m_nLoadMask;
    m_nLoadMask2 = source.m_nLoadMask2;
    delete m_pVersionInfo;
    m_pVersionInfo = CopyOrNull(source.m_pVersionInfo);
    m_pMeanProbeParameters = source.m_pMeanProbeParameters;
    // The old picture is cleared first, and the name is set together with the new one. Without a
    // picture in the source the name is emptied, so a name doesn't remain with no image.
    ClearNotesImage();
    if (source.m_pNotesImage) {
        m_pNotesImage = CModelStorage::CopyPicture(source.m_pNotesImage);
        m_strNotesImageName = source.m_strNotesImageName;
    } else {
        m_strNotesImageName.Empty();
    }
    m_wTelemetryTx = source.m_wTelemetryTx;
    m_bShowBaseRun = source.m_bShowBaseRun;
    m_bMultiLogger = source.m_bMultiLogger;

    // 17.
    for (CVirtualProbeCalculationParameters* item : m_aDerivedProbeParameters)
        delete item;
    // The items were deleted just above, so the pointers must go before the new copies are
    // appended.
    m_aDerivedProbeParameters.clear();
    for (const CVirtualProbeCalculationParameters* item : source.m_aDerivedProbeParameters)
        m_aDerivedProbeParameters.push_back(CopyDefinitionOfKind(item));
    m_tempLogged1 = source.m_tempLogged1;
    m_nLogged1a = source.m_nLogged1a;
    m_nLogged1b = source.m_nLogged1b;
    m_dtLogged1 = source.m_dtLogged1;
    m_tempLogged2 = source.m_tempLogged2;
    m_nLogged2a = source.m_nLogged2a;
    m_nLogged2b = source.m_nLogged2b;
    m_tempLogged3 = source.m_tempLogged3;
    m_bDetailsLocked = source.m_bDetailsLocked;
    m_dwRunFlags = source.m_dwRunFlags;
    delete m_pToleranceCurve;
    // Set to null at once, so that the member doesn't point to a freed run if creating the new
    // curve throws.
    m_pToleranceCurve = nullptr;
    // The tolerance curve is a run itself and is copied by the same assignment. The recursion ends
    // at a run that has no curve.
    if (source.m_pToleranceCurve) {
        m_pToleranceCurve = new CVekfile(0);
        *m_pToleranceCurve = *source.m_pToleranceCurve;
    }
    m_nRunStatus = source.m_nRunStatus;
    m_nWholeRunVerdict = source.m_nWholeRunVerdict;
    m_bRoundValues = source.m_bRoundValues;
    m_nOrdinaryChannels = source.m_nOrdinaryChannels;
    m_bOffsetProbeNumbers = source.m_bOffsetProbeNumbers;

    // 18.
    m_nAxisMeasurementType = source.m_nAxisMeasurementType;
    m_dAxisLow = source.m_dAxisLow;
    m_dAxisHigh = source.m_dAxisHigh;
    m_nAxisUnit = source.m_nAxisUnit;
    ClearAxisCustomUnits();
    // An empty slot becomes a default record, so the list keeps its length and positions and the
    // copy has no null entries here.
    for (const CAxisCustomUnits* item : source.m_aAxisCustomUnits)
        m_aAxisCustomUnits.push_back(item ? new CAxisCustomUnits(*item) : new CAxisCustomUnits);
    m_nNoiseRejection = source.m_nNoiseRejection;
    m_debugLogBytes.m_bytes = source.m_debugLogBytes.m_bytes;
    m_configBytes.m_bytes = source.m_configBytes.m_bytes;
    m_nWaveProbeLayout = source.m_nWaveProbeLayout;
    m_dwellTime = source.m_dwellTime;
    m_nContactProbes = source.m_nContactProbes;
    m_nSpeedProbe1 = source.m_nSpeedProbe1;
    m_nSpeedProbe2 = source.m_nSpeedProbe2;
    m_anTelemetryRx = source.m_anTelemetryRx;
    m_adNotesX = source.m_adNotesX;
    m_adNotesY = source.m_adNotesY;
    m_nMultiLoggerNumber = source.m_nMultiLoggerNumber;
    m_bExtentsEnabledOnly = source.m_bExtentsEnabledOnly;
    ClearReportImages();
    // Pictures that are missing or can't be copied are left out, so this list may come out shorter
    // than the source's, and its indexes may differ.
    for (HDIB picture : source.m_aReportImages)
        if (picture)
            if (HDIB copy = CModelStorage::CopyPicture(picture))
                m_aReportImages.push_back(copy);
}

// Passes the shared view and process file down to each overlay and, by recursion, to theirs. Call
// it again after changing any of them on this run, or the overlays keep the former values.
void CVekfile::SyncOverlays()
{
    for (CVekfile* overlay : m_aOverlays) {
        if (!overlay)
            continue;
        // The overlay only borrows the file, and the flag set with it marks that. Without the
        // flag, copying the overlay would treat the file as its own.
        overlay->m_pProcessFile = m_pProcessFile;
        overlay->m_bProcessFileBorrowed = 1;
        overlay->m_nZoomMode = m_nZoomMode;
        overlay->m_zoomUser = m_zoomUser;
        overlay->m_zoomFull = m_zoomFull;
        overlay->m_zoomThird = m_zoomThird;
        // Replaced rather than appended, so that repeated calls never
        // multiply the overlay's saved zooms (they are not stored).
        overlay->m_aSavedZooms = m_aSavedZooms;
        overlay->SyncOverlays();
    }
}

// Each thread has its own flag, so a copy being made on one thread doesn't change how copies on
// another are made.
thread_local bool CVekfile::s_bCopySharesReadings = false;

CVekfile* CVekfile::CreateIndependentCopy(const CVekfile& source)
{
    // The flag is static, so it reaches the copy constructor, which takes no options, and the
    // copies nested inside it. It must be on for this one construction only.
    s_bCopySharesReadings = true;
    CVekfile* copy = nullptr;
    // If the copy throws, the flag is reset before the exception goes on; otherwise later ordinary
    // copies on this thread would run with it set.
    try {
        copy = new CVekfile(source);
    } catch (...) {
        s_bCopySharesReadings = false;
        throw;
    }
    s_bCopySharesReadings = false;
    // A copy of a run that borrows its process file would borrow too, and so depend on the owner's
    // lifetime. Here it gets a file of its own and is marked as owning it.
    if (copy->m_bProcessFileBorrowed) {
        copy->m_pProcessFile = CopyOrNull(source.m_pProcessFile);
        copy->m_bProcessFileBorrowed = 0;
    }
    // The copy stands as a run of its own even when it was made from an overlay.
    copy->m_bIsOverlay = 0;
    return copy;
}

// The options replace those set before and stay until they are changed. They act when this run is
// the target of a copy, so set them on the receiving run. Only direct overlays are included.
void CVekfile::SetCopyOptions(unsigned options, bool withOverlays)
{
    m_nCopyOptions = options;
    if (withOverlays)
        for (CVekfile* overlay : m_aOverlays)
            if (overlay)
                overlay->m_nCopyOptions = options;
}

// Takes over all four zooms and replaces the saved ones. The overlays are not updated here;
// SyncOverlays does that.
void CVekfile::CopyZoomsFrom(const CVekfile& source)
{
    m_nZoomMode = source.m_nZoomMode;
    m_zoomUser = source.m_zoomUser;
    m_zoomFull = source.m_zoomFull;
    m_zoomThird = source.m_zoomThird;
    m_zoomFourth = source.m_zoomFourth;
    RemoveAllSavedZooms();
    m_aSavedZooms = source.m_aSavedZooms;
}

// The flags are bits that can be combined: 1 for notes, 2 for company, 4 for site, 8 for process
// and 16 for product. A value of 5 copies notes and site and leaves the rest.
void CVekfile::CopyTextsFrom(const CVekfile& source, unsigned flags)
{
    if (flags & 1u)
        SetNotes(source.m_strNotes);
    if (flags & 2u)
        m_strCompany = source.m_strCompany;
    if (flags & 4u)
        m_strSite = source.m_strSite;
    // Process and product live in the process file, so both runs need one; otherwise these two
    // bits are passed over silently. If this run borrows its file, the change shows in every run
    // that uses it.
    if (m_pProcessFile && source.m_pProcessFile) {
        if (flags & 8u)
            m_pProcessFile->SetProcessLite(source.m_pProcessFile->GetProcessLite());
        if (flags & 16u)
            m_pProcessFile->SetProductLite(source.m_pProcessFile->GetProductLite());
    }
}

// May be called before every entry: an existing trail is kept with its entries, and only a missing
// one is created.
bool CVekfile::EnsureAuditTrail()
{
    if (!m_pAuditTrail)
        m_pAuditTrail = new CAuditTrail;
    return m_pAuditTrail != nullptr;
}

void CVekfile::ClearRunDetails()
{
    DeleteBackupProbeResults();
    ClearAnnotations();
    m_strFilename.Empty();
    m_strLogger.Empty();
    m_strCompany.Empty();
    m_strSite.Empty();
    delete m_pAuditTrail;
    // The null matters, because EnsureAuditTrail tests the pointer to decide whether a new trail
    // is needed.
    m_pAuditTrail = nullptr;
    delete m_pFurnaceSurveyDetails;
    m_pFurnaceSurveyDetails = nullptr;
    m_strReportTitle.Empty();
    m_bSampleIntervalsSet = 0;
    ClearNotesImage();
    m_strNotesImageName.Empty();
    m_wTelemetryTx = 0;
    m_tempLogged1 = CDegreesC();
    m_nLogged1a = m_nLogged1b = 0;
    {
        // The date value is reset but its status is put back, since a new COleDateTime counts as
        // valid. A date that was marked null or invalid stays so.
        const COleDateTime::DateTimeStatus status = m_dtLogged1.GetStatus();
        m_dtLogged1 = COleDateTime();
        m_dtLogged1.SetStatus(status);
    }
    m_tempLogged2 = CDegreesC();
    m_nLogged2a = m_nLogged2b = 0;
    m_tempLogged3 = CDegreesC();
    m_bDetailsLocked = 0;
    m_dwRunFlags = 0;
    ClearRecord(Rec::LoggerStatistics);
    delete m_pToleranceCurve;
    m_pToleranceCurve = nullptr;
    // This is the same value that GetRunStatus returns for a run without alarms.
    m_nRunStatus = 2;
    m_nWholeRunVerdict = -1;
    m_bRoundValues = 0;
    m_nOrdinaryChannels = 0;
    m_bOffsetProbeNumbers = 0;
    ClearRecord(Rec::LoggerPassFail);
    ClearValueLists();
}

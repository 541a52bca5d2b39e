// The stored form of a run: one record in the run's stream, with the owned
// objects and collections in sub-storages beside it. Every schema from 0 up
// to the current one is read; only the current one is written.
#include "kalvix/model/run/vekfile.h"

#include "kalvix/model/model_archive_internal.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/curves/ideal_curve.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cstdio>
#include <memory>

namespace {

// A sub-storage the record announces: missing while loading is an error of
// the whole load (the record cannot be completed from what is there).
std::unique_ptr<CStructuredStorage> OpenAnnounced(CStructuredStorage* parent, const char* name)
{
    // The saving side opens its Memos, ProcessFiles, Zooms and overlay collections through here
    // too, so a null result aborts a save with the same archive exception as a load.
    auto sub = CModelStorage::OpenSub(parent, name);
    if (!sub)
        AfxThrowArchiveException(CArchiveException::genericException);
    return sub;
}

// Flags are stored as whole ints, and the callers test them differently: the process file and the
// audit trail want a value above 0, the record flags accept anything but 0. Where Store writes a
// RecordCount for a single record, the loader reads it back through this as a flag.
int ReadFlag(CArchive& ar)
{
    int flag = 0;
    ar >> flag;
    return flag;
}

} // namespace

// The class header written here carries the schema, and ReadClass hands it back on loading. Store
// and LoadBody must therefore agree on the body that follows it, field by field and in the same
// order.
void CVekfile::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CVekfile));
        Store(ar);
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CVekfile), &schema);
    // Checked before any member is touched, so a record with a schema above kSchema is refused
    // with the run still as it was. A schema equal to kSchema passes.
    if (schema > static_cast<UINT>(kSchema))
        AfxThrowArchiveException(CArchiveException::badSchema);
    LoadBody(ar, schema);
}

// Reads the body alone, with no class header in front of it: the schema comes from the archive's
// current object instead of from ReadClass. From there on the path is the same as in Serialize.
void CVekfile::Load(CArchive& ar)
{
    if (!ar.IsLoading())
        AfxThrowArchiveException(CArchiveException::writeOnly);
    LoadBody(ar, ar.GetObjectSchema());
}

// ---------------------------------------------------------------------------
// Store

void CVekfile::Store(CArchive& ar)
{
    // Serialize has already tested the direction; this guards a direct call with a loading archive
    // before anything is written.
    if (!ar.IsStoring())
        AfxThrowArchiveException(CArchiveException::readOnly);
    // This may be null. The counts and flags below still go into the stream in that case, which
    // keeps the row order the same, and the children guarded by it are left out.
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);

    // Rows 1-4: overlay flag, probe results, memos, alarms.
    ar << m_bIsOverlay;
    // The count goes out ahead of the records because the loader needs it to know how many to ask
    // for, and whether to ask at all.
    ar << RecordCount(Rec::ProbeResults);
    StoreRecord(storage, Rec::ProbeResults);
    const int memoCount = GetMemoCount();
    ar << memoCount;
    // The names run from 0, so three memos become Memo0, Memo1 and Memo2. LoadRecordsAndMemos
    // builds the same names from the count alone, so the pattern has to stay the same on both
    // sides.
    if (memoCount > 0 && storage) {
        auto memos = OpenAnnounced(storage, "Memos");
        char name[32];
        for (int i = 0; i < memoCount; ++i) {
            std::snprintf(name, sizeof name, "Memo%d", i);
            CModelStorage::SerializeChild(memos.get(), name, &m_aMemos[static_cast<std::size_t>(i)]);
        }
    }
    ar << RecordCount(Rec::Alarms);
    StoreRecord(storage, Rec::Alarms);

    // Rows 5-14.
    ar << m_strOperator << m_strNotes << m_dtDownload << m_dtStart << m_strFilename << m_tempLoggerInternal
       << m_strLogger;
    // LoadDetailsAndProcessFile reads these four ints for every schema, with no test around them.
    // Dropping or reordering one would shift every later field of the record.
    ar << m_nReserved1 << m_nReserved2 << m_nReserved3 << m_nCreateArg;
    ar << static_cast<int>(m_aStartTimes.size());
    for (const CMilliseconds& t : m_aStartTimes)
        ar << t;
    ar << m_nEditKind;

    // Row 15: the process file, unless shared with a base run or borrowed.
    if (m_pProcessFile && !m_bIsOverlay && !m_bProcessFileBorrowed) {
        // Two flags go out for a stored file but a single 0 when there is none. The loader reads
        // the second one only after a positive first one, and only for a run that is not an
        // overlay, so the pair must stay together.
        ar << 1 << 1;
        if (storage) {
            auto files = OpenAnnounced(storage, "ProcessFiles");
            CModelStorage::SerializeChild(files.get(), "ProcessFile0", m_pProcessFile);
        }
    } else {
        ar << 0;
    }

    // Row 16: reset parameters.
    ar << RecordCount(Rec::ResetParameters);
    StoreRecord(storage, Rec::ResetParameters);

    // Rows 17-19: zooms.
    m_zoomUser.Serialize(ar);
    m_zoomFull.Serialize(ar);
    m_zoomThird.Serialize(ar);
    const int zoomCount = GetSavedZoomCount();
    // An overlay still writes its count although its zooms are not stored. The loader skips them
    // by the same m_bIsOverlay, which row 1 has restored by then.
    ar << zoomCount;
    if (zoomCount > 0 && !m_bIsOverlay && storage) {
        auto zooms = OpenAnnounced(storage, "Zooms");
        char name[32];
        for (int i = 0; i < zoomCount; ++i) {
            std::snprintf(name, sizeof name, "Zoom%d", i);
            CModelStorage::SerializeChild(zooms.get(), name, &m_aSavedZooms[static_cast<std::size_t>(i)]);
        }
    }
    ar << m_nZoomMode;

    // Row 20: overlaid runs.
    const int overlayCount = static_cast<int>(m_aOverlays.size());
    // Null entries are included in this count. SerializeOverlays writes no child for them, and the
    // loader drops the names it cannot read.
    ar << overlayCount;
    if (overlayCount > 0)
        SerializeOverlays(storage, overlayCount, "OverlaidVekfiles", "OverlaidVekfile%d", true);

    // Rows 21-22.
    ar << RecordCount(Rec::Calculations);
    StoreRecord(storage, Rec::Calculations);
    ar << RecordCount(Rec::CalibrationDetails);
    StoreRecord(storage, Rec::CalibrationDetails);

    // Rows 23-33.
    ar << m_nOverlayMode;
    // The size goes first because the loader sizes its list from it before reading the values. It
    // is independent of the overlay count above.
    ar << static_cast<int>(m_abOverlayVisible.size());
    for (int visible : m_abOverlayVisible)
        ar << visible;
    ar << RecordCount(Rec::OverlayParameters);
    StoreRecord(storage, Rec::OverlayParameters);
    // The last value is 1 only for run type 1; type 2, for instance, writes 0. The full type
    // follows in rows 40-51, and a load from schema 19 on takes it from there, but this int must
    // still be written because every load from schema 7 on reads it.
    ar << m_nStopReason << m_nSourceType << m_bTelemetry << (m_nRunType == 1 ? 1 : 0);
    ar << RecordCount(Rec::ProbeCalibrationOffsets);
    StoreRecord(storage, Rec::ProbeCalibrationOffsets);
    ar << RecordCount(Rec::LoggerMeasurementOffsets);
    StoreRecord(storage, Rec::LoggerMeasurementOffsets);
    ar << m_strSurveyNotes;

    // Row 34: backups and one smoothing factor per backup.
    const int backups = RecordCount(Rec::BackupProbeResults);
    ar << backups;
    StoreRecord(storage, Rec::BackupProbeResults);
    // Exactly one factor per backup is written, since the loader reads as many as the backup count
    // and finds no count of their own. Three backups with the single factor 5 give 5, 0, 0;
    // factors beyond the number of backups are not stored.
    for (int i = 0; i < backups; ++i)
        ar << (i < static_cast<int>(m_anSmoothingFactors.size()) ? m_anSmoothingFactors[static_cast<std::size_t>(i)]
                                                                  : 0);

    // Rows 35-38.
    ar << m_nMissedSamples << static_cast<int>(m_dMissedPercent + 0.5) << m_nLongestGapStart << m_nLongestGap;
    m_astrSourceFiles.Serialize(ar);

    // Row 39: the audit trail, inline.
    if (m_pAuditTrail) {
        // The trail sits in the stream itself and not in a sub-storage, so its bytes lie between
        // this flag and row 40. A loader has to read it to reach the fields behind it.
        ar << 1;
        m_pAuditTrail->Serialize(ar);
    } else {
        ar << 0;
    }

    // Rows 40-51.
    ar << m_nLoggerType << m_dtCorrection << m_strCorrection << m_strCompany << m_strSite << m_bHasExtraResults;
    ar << RecordCount(Rec::FurnaceSurveyDetails);
    StoreRecord(storage, Rec::FurnaceSurveyDetails);
    // The casts fix the stored width at 16 bits. The loader reads these two into WORD locals, so
    // both sides must keep that width.
    ar << m_nRunType << m_nReferenceProbe << static_cast<WORD>(m_wLastErrorExtra) << static_cast<WORD>(m_wLastError);
    // The percentage goes out a second time, now as a double. Rows 35-38 hold it rounded to an
    // int, where 12.5 becomes 13, and a load from schema 22 on replaces that rounded value with
    // this one.
    ar << m_dMissedPercent << m_nSpeedProbeDistance << m_tProcessEnd << m_strReportTitle;

    // Row 52: version info, no flag.
    if (m_pVersionInfo && storage)
        CModelStorage::SerializeChild(storage, "VersionInfo", m_pVersionInfo);

    // Row 53: the notes picture; the flag says whether it could be encoded.
    int pictureFlag = 0;
    // The picture is written before its flag because the flag is the outcome of the write. No
    // picture, no storage or a failed write all leave 0, and the loader then does not look for the
    // child.
    if (m_pNotesImage && storage)
        pictureFlag = CModelStorage::WritePicture(storage, "VekfileNotesImage", m_pNotesImage) ? 1 : 0;
    ar << pictureFlag;

    // Rows 54-60.
    ar << static_cast<WORD>(m_wTelemetryTx) << m_bShowBaseRun << m_bMultiLogger;
    ar << RecordCount(Rec::DerivedProbeParameters);
    StoreRecord(storage, Rec::DerivedProbeParameters);
    ar << m_tempLogged1 << m_nLogged1a << m_nLogged1b << m_dtLogged1 << m_tempLogged2 << m_nLogged2a << m_nLogged2b
       << m_tempLogged3;
    ar << m_bDetailsLocked << m_dwRunFlags;

    // Rows 61-71.
    ar << RecordCount(Rec::LoggerStatistics);
    StoreRecord(storage, Rec::LoggerStatistics);
    ar << m_nRunStatus << m_bRoundValues << m_nOrdinaryChannels << m_bOffsetProbeNumbers;
    ar << m_bShowExtraProbe7;
    ar << RecordCount(Rec::ExtraProbeResults);
    StoreRecord(storage, Rec::ExtraProbeResults);
    ar << m_strNotesImageName;
    ar << RecordCount(Rec::SlopeMarkers);
    StoreRecord(storage, Rec::SlopeMarkers);
    ar << RecordCount(Rec::LoggerPassFail);
    StoreRecord(storage, Rec::LoggerPassFail);
    ar << RecordCount(Rec::CalCertInfo);
    StoreRecord(storage, Rec::CalCertInfo);
    ar << RecordCount(Rec::Alerts);
    StoreRecord(storage, Rec::Alerts);

    // Rows 72-76.
    ar << m_nAxisMeasurementType << m_dAxisLow << m_dAxisHigh;
    ar << RecordCount(Rec::AxisCustomUnits);
    StoreRecord(storage, Rec::AxisCustomUnits);
    ar << m_nAxisUnit << m_nNoiseRejection;
    ar << RecordCount(Rec::TelemetryParameters);
    StoreRecord(storage, Rec::TelemetryParameters);
    // These values are stored inline after the telemetry record, so they are read back even when
    // the mask leaves that record out.
    ar << static_cast<int>(m_anTelemetryRx.size());
    for (int rx : m_anTelemetryRx)
        ar << rx;

    // Rows 77-81.
    ar << static_cast<int>(m_adNotesX.size());
    for (double x : m_adNotesX)
        ar << x;
    ar << static_cast<int>(m_adNotesY.size());
    for (double y : m_adNotesY)
        ar << y;
    ar << m_nReserved4 << m_bShowExtraProbe17;
    // Neither a count nor a flag goes into the stream for this child. A loader that passes over it
    // by mask or schema therefore stays in step with the record; the same holds for
    // Vek21ConfigBytesArray below.
    if (storage)
        CModelStorage::SerializeChild(storage, "DebugLogBytesArray", &m_debugLogBytes);
    ar << m_nWaveProbeLayout << m_nContactProbes << m_nSpeedProbe1 << m_nSpeedProbe2;
    if (storage)
        CModelStorage::SerializeChild(storage, "Vek21ConfigBytesArray", &m_configBytes);

    // Row 82: the report pictures; an empty entry leaves a gap in the names.
    const int pages = GetReportImageCount();
    // Empty entries are counted as well. Three pages with the second one empty write 3 and the
    // children VekfileNotesImage0 and VekfileNotesImage2; LoadReportImages tries all three names
    // and ends with two pictures.
    ar << pages;
    if (storage) {
        char name[48];
        for (int i = 0; i < pages; ++i) {
            // The index still advances for an empty entry, so the pages behind it keep the number
            // of their place in the list.
            if (!m_aReportImages[static_cast<std::size_t>(i)])
                continue;
            std::snprintf(name, sizeof name, "VekfileNotesImage%d", i);
            CModelStorage::WritePicture(storage, name, m_aReportImages[static_cast<std::size_t>(i)]);
        }
    }
}

// ---------------------------------------------------------------------------
// Load

void CVekfile::LoadBody(CArchive& ar, unsigned schema)
{
    // Both Serialize and Load have tested the direction before they come here; the check covers
    // any other caller.
    if (!ar.IsLoading())
        AfxThrowArchiveException(CArchiveException::writeOnly);
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    // The helpers share one stream position, so they must run in the order Store writes. They also
    // depend on each other's results: m_bIsOverlay from the first steers the memos, process file,
    // zooms and slope markers, m_nEditKind from the second decides the source type, and
    // m_bSavedByOldVersion must be settled before the run flags are completed.
    LoadRecordsAndMemos(ar, storage);
    LoadDetailsAndProcessFile(ar, storage, schema);
    LoadZoomsOverlaysAndCalculations(ar, storage);
    // Records of schema 0 to 2 hold nothing for rows 23-71. The defaults inside these four helpers
    // are not applied to them either, so those members keep the values they had before the load.
    if (schema >= 3) {
        // The flag is carried over to the next helper because a record before schema 19 has no run
        // type of its own, and this is what the type is derived from.
        const int oldFurnaceFlag = LoadOverlayModeAndSource(ar, storage, schema);
        LoadBackupsAuditTrailAndRunType(ar, storage, schema, oldFurnaceFlag);
        LoadReferenceVersionAndTelemetryFlags(ar, storage, schema);
        LoadRunFlagsAndLoggerRecords(ar, storage, schema);
    }
    // Called for every schema, since the helper also sets defaults for records too old to hold
    // these rows.
    LoadAxisAndTelemetry(ar, storage, schema);
    LoadNotesPointsAndWaveLayout(ar, storage, schema);
    LoadReportImages(ar, storage, schema);
}

// Shows the pattern of the loaders that follow: a count or flag is read whatever the mask says,
// because it stands in the stream, and the mask decides only whether the sub-storage is opened.
// Skipping the read together with the record would put every later field out of place.
void CVekfile::LoadRecordsAndMemos(CArchive& ar, CStructuredStorage* storage)
{
    const unsigned mask = m_nLoadMask;
    char name[48];
    // Rows 1-4.
    ar >> m_bIsOverlay;
    {
        const int count = ReadCount(ar);
        // Cleared before the test, so an empty or masked-out record leaves no results from an
        // earlier load behind.
        ClearRecord(Rec::ProbeResults);
        if (count > 0 && (mask & loadProbeResults))
            LoadRecord(storage, Rec::ProbeResults, count);
    }
    {
        const int count = ReadCount(ar);
        m_aMemos.clear();
        if (count > 0 && !m_bIsOverlay && (mask & loadMemos) && storage) {
            auto memos = OpenAnnounced(storage, "Memos");
            // The list takes its full size first, so a memo that does not read leaves a default
            // entry and the others keep their places. If Memo1 of three fails, Memo0 and Memo2 are
            // still at 0 and 2.
            m_aMemos.assign(static_cast<std::size_t>(count), CMemo());
            for (int i = 0; i < count; ++i) {
                // Read into a local and copied only on success, so that a read which stops halfway
                // leaves the default entry in the list and not a half-filled one.
                CMemo memo;
                std::snprintf(name, sizeof name, "Memo%d", i);
                if (CModelStorage::SerializeChild(memos.get(), name, &memo))
                    m_aMemos[static_cast<std::size_t>(i)] = memo;
            }
        }
    }
    {
        const int count = ReadCount(ar);
        ClearRecord(Rec::Alarms);
        if (count > 0 && (mask & loadAlarms))
            LoadRecord(storage, Rec::Alarms, count);
    }
}

void CVekfile::LoadDetailsAndProcessFile(CArchive& ar, CStructuredStorage* storage, unsigned schema)
{
    const unsigned mask = m_nLoadMask;
    // Rows 5-13.
    ar >> m_strOperator >> m_strNotes >> m_dtDownload >> m_dtStart >> m_strFilename >> m_tempLoggerInternal >>
        m_strLogger;
    ar >> m_nReserved1 >> m_nReserved2 >> m_nReserved3 >> m_nCreateArg;
    {
        const int count = ReadCount(ar);
        m_aStartTimes.assign(static_cast<std::size_t>(count), CMilliseconds());
        for (int i = 0; i < count; ++i)
            ar >> m_aStartTimes[static_cast<std::size_t>(i)];
    }
    // Records of schema 0 and 1 have no edit kind, and the member keeps its earlier value.
    // LoadOverlayModeAndSource uses it to settle the source type.
    if (schema >= 2)
        ar >> m_nEditKind;

    // Row 15: the process file.
    {
        const int present = ReadFlag(ar);
        if (present > 0) {
            // Done before the second flag and the mask are looked at, so a file that is announced
            // but left out by the mask ends with the run holding none, not the previous one.
            ReleaseProcessFile();
            if (!m_bIsOverlay) {
                // Read only when the run is not an overlay. Store writes a lone 0 for an overlay
                // and so never reaches this branch with one.
                const int second = ReadFlag(ar);
                if (second != 0 && (mask & loadProcessFile)) {
                    CProcessFile* file = CreateProcessFile();
                    // With no storage the run keeps the process file just as CreateProcessFile
                    // made it.
                    if (file && storage) {
                        auto files = OpenAnnounced(storage, "ProcessFiles");
                        CModelStorage::SerializeChild(files.get(), "ProcessFile0", file);
                    }
                }
            }
        } else if (m_bIsOverlay) {
            // With no file announced, an overlay gives up the one it holds, while a run that is
            // not an overlay keeps its own.
            ReleaseProcessFile();
        }
    }

    // Row 16: reset parameters.
    {
        // Store writes a record count here, but it is taken as a plain flag: whatever the value,
        // one record is asked for.
        const int flag = ReadFlag(ar);
        ClearRecord(Rec::ResetParameters);
        if (flag != 0 && (mask & loadResetParameters))
            LoadRecord(storage, Rec::ResetParameters, 1);
    }
}

void CVekfile::LoadZoomsOverlaysAndCalculations(CArchive& ar, CStructuredStorage* storage)
{
    const unsigned mask = m_nLoadMask;
    char name[48];
    // Rows 17-19: zooms.
    m_zoomUser.Serialize(ar);
    m_zoomFull.Serialize(ar);
    m_zoomThird.Serialize(ar);
    {
        const int count = ReadCount(ar);
        m_aSavedZooms.clear();
        if (count > 0 && !m_bIsOverlay && (mask & loadSavedZooms) && storage) {
            auto zooms = OpenAnnounced(storage, "Zooms");
            // Same scheme as for the memos: full size first, then each zoom that reads replaces
            // its default entry, so an unreadable one does not shift the rest.
            m_aSavedZooms.assign(static_cast<std::size_t>(count), CZoom());
            for (int i = 0; i < count; ++i) {
                CZoom zoom;
                std::snprintf(name, sizeof name, "Zoom%d", i);
                if (CModelStorage::SerializeChild(zooms.get(), name, &zoom))
                    m_aSavedZooms[static_cast<std::size_t>(i)] = zoom;
            }
        }
    }
    ar >> m_nZoomMode;

    // Row 20: overlaid runs.
    {
        const int count = ReadCount(ar);
        // The old overlays go first because SerializeOverlays adds to the list. This also happens
        // when the mask leaves the overlays out, so none survive from an earlier load.
        DeleteOverlays(0);
        if (count > 0 && (mask & loadOverlays))
            SerializeOverlays(storage, count, "OverlaidVekfiles", "OverlaidVekfile%d", false);
    }

    // Rows 21-22.
    {
        const int count = ReadCount(ar);
        ClearRecord(Rec::Calculations);
        if (count > 0 && (mask & loadCalculations))
            LoadRecord(storage, Rec::Calculations, count);
    }
    {
        const int flag = ReadFlag(ar);
        ClearRecord(Rec::CalibrationDetails);
        if (flag != 0 && (mask & loadCalibrationDetails))
            LoadRecord(storage, Rec::CalibrationDetails, 1);
    }
}

// Returns the furnace flag of rows 23-33, or 0 for schemas below 7, which do not have it. Each
// schema test adds the fields that came with that schema, in stream order, so a new field needs
// its own test at the place where Store writes it.
int CVekfile::LoadOverlayModeAndSource(CArchive& ar, CStructuredStorage* storage, unsigned schema)
{
    const unsigned mask = m_nLoadMask;
    int oldFurnaceFlag = 0;
    // Rows 23-33.
    ar >> m_nOverlayMode;
    {
        const int count = ReadCount(ar);
        m_abOverlayVisible.assign(static_cast<std::size_t>(count), 0);
        for (int i = 0; i < count; ++i)
            ar >> m_abOverlayVisible[static_cast<std::size_t>(i)];
    }
    // Only schema 3 has a line speed at this point. It is read to move the stream past it, and the
    // value is dropped.
    if (schema == 3) {
        CLineSpeed discarded;
        discarded.Serialize(ar);
    }
    if (schema >= 4) {
        const int flag = ReadFlag(ar);
        // With a flag of 0 the record is not touched at all. With the flag set but the mask bit
        // off, -1 is passed in place of 1, the negative form also used for the slope markers to
        // keep the size without reading the members.
        if (flag != 0) {
            ClearRecord(Rec::OverlayParameters);
            LoadRecord(storage, Rec::OverlayParameters, (mask & loadOverlayParameters) ? 1 : -1);
        }
    }
    if (schema >= 5)
        ar >> m_nStopReason;
    if (schema >= 6) {
        // A stored 2 stays whatever the edit kind is. Any other value gives way to edit kind 0 or
        // 1: a stored 5 with edit kind 1 becomes 4, but with edit kind 2 it stays 5.
        ar >> m_nSourceType;
        // The edit kind decides the source type of merged and adjusted runs.
        if (m_nSourceType != 2) {
            if (m_nEditKind == 0)
                m_nSourceType = 3;
            else if (m_nEditKind == 1)
                m_nSourceType = 4;
        }
    } else if (m_nSourceType != 2) {
        // Schemas 3 to 5 do not store the source type, so the same rule is applied to the value
        // the member already has.
        if (m_nEditKind == 0)
            m_nSourceType = 3;
        else if (m_nEditKind == 1)
            m_nSourceType = 4;
    }
    if (schema >= 7) {
        ar >> m_bTelemetry;
        ar >> oldFurnaceFlag;
    }
    if (schema >= 8) {
        int flag = ReadFlag(ar);
        ClearRecord(Rec::ProbeCalibrationOffsets);
        if (flag != 0 && (mask & loadProbeCalibrationOffsets))
            LoadRecord(storage, Rec::ProbeCalibrationOffsets, 1);
        flag = ReadFlag(ar);
        ClearRecord(Rec::LoggerMeasurementOffsets);
        if (flag != 0 && (mask & loadLoggerMeasurementOffsets))
            LoadRecord(storage, Rec::LoggerMeasurementOffsets, 1);
    }
    if (schema >= 9)
        ar >> m_strSurveyNotes;
    return oldFurnaceFlag;
}

void CVekfile::LoadBackupsAuditTrailAndRunType(CArchive& ar, CStructuredStorage* storage, unsigned schema,
                                               int oldFurnaceFlag)
{
    const unsigned mask = m_nLoadMask;
    // Row 34.
    ClearRecord(Rec::BackupProbeResults);
    // The backups were cleared above this test, so a record before schema 10 ends with none.
    if (schema >= 10) {
        const int count = ReadCount(ar);
        if (count > 0 && (mask & loadBackupProbeResults))
            LoadRecord(storage, Rec::BackupProbeResults, count);
        // The factors stand in the stream, so they are read for the full count even when the mask
        // leaves the backups themselves out.
        m_anSmoothingFactors.assign(static_cast<std::size_t>(count), 0);
        for (int i = 0; i < count; ++i)
            ar >> m_anSmoothingFactors[static_cast<std::size_t>(i)];
    }

    // Rows 35-38.
    if (schema >= 11) {
        // The stream holds a rounded int here, hence the local. For schemas 11 to 21 this whole
        // number is the final percentage; later ones read the exact value in the next helper.
        int rounded = 0;
        ar >> m_nMissedSamples >> rounded >> m_nLongestGapStart >> m_nLongestGap;
        m_dMissedPercent = static_cast<double>(rounded);
    }
    if (schema >= 12)
        m_astrSourceFiles.Serialize(ar);

    // Row 39: the audit trail, whatever the mask.
    delete m_pAuditTrail;
    // Reset at once, so the pointer does not dangle if the allocation or the read below throws,
    // and so that a record without a trail leaves none.
    m_pAuditTrail = nullptr;
    if (schema >= 13) {
        if (ReadFlag(ar) > 0) {
            // Handed to the run before it is read: if Serialize throws, the half-read trail
            // already has its owner and is not leaked.
            m_pAuditTrail = new CAuditTrail;
            m_pAuditTrail->Serialize(ar);
        }
    }

    // Rows 40-43.
    if (schema >= 14)
        ar >> m_nLoggerType;
    else
        m_nLoggerType = 13;
    if (schema >= 15) {
        ar >> m_dtCorrection >> m_strCorrection;
    } else {
        // A new COleDateTime would also bring its own status. Saving the old status and putting it
        // back resets the date value alone, so a date marked null or invalid stays marked so.
        const COleDateTime::DateTimeStatus status = m_dtCorrection.GetStatus();
        m_dtCorrection = COleDateTime();
        m_dtCorrection.SetStatus(status);
        m_strCorrection.Empty();
    }
    if (schema >= 16)
        ar >> m_strCompany >> m_strSite;
    if (schema >= 17)
        ar >> m_bHasExtraResults;
    else
        m_bHasExtraResults = 0;

    // Rows 44-45: furnace-survey details and the run type.
    if (schema >= 18) {
        const int flag = ReadFlag(ar);
        if (flag != 0 && (mask & loadFurnaceSurveyDetails))
            LoadRecord(storage, Rec::FurnaceSurveyDetails, 1);
    }
    if (schema >= 19) {
        ar >> m_nRunType;
        // Valid types are 0 to 11. A stored 12 or -1 is taken as type 0, so the code behind this
        // sees no type outside that range.
        if (m_nRunType >= 12 || m_nRunType < 0)
            m_nRunType = 0;
    } else {
        m_nRunType = oldFurnaceFlag != 0 ? 1 : 0;
        // Survey details came with schema 18, so an older survey run has no flag for them. The
        // record is cleared and then requested with -1, as there are no stored members to read.
        if (m_nRunType == 1 && schema < 18) {
            ClearRecord(Rec::FurnaceSurveyDetails);
            LoadRecord(storage, Rec::FurnaceSurveyDetails, -1);
        }
    }
}

void CVekfile::LoadReferenceVersionAndTelemetryFlags(CArchive& ar, CStructuredStorage* storage, unsigned schema)
{
    const unsigned mask = m_nLoadMask;
    // Rows 46-51.
    if (schema >= 20)
        ar >> m_nReferenceProbe;
    else
        m_nReferenceProbe = 0;
    if (schema >= 21) {
        // Read through WORD locals to match the 16 bits Store writes; the members take the values
        // afterwards.
        WORD extra = 0, last = 0;
        ar >> extra >> last;
        m_wLastErrorExtra = extra;
        m_wLastError = last;
    } else {
        m_wLastErrorExtra = 0;
        m_wLastError = 0;
    }
    // Replaces the rounded percentage read with rows 35-38. Records before schema 22 keep the
    // rounded one.
    if (schema >= 22)
        ar >> m_dMissedPercent;
    if (schema >= 23)
        ar >> m_nSpeedProbeDistance;
    else
        m_nSpeedProbeDistance = 100;
    if (schema >= 24)
        ar >> m_tProcessEnd;
    else
        m_tProcessEnd = CMilliseconds();
    if (schema >= 25)
        ar >> m_strReportTitle;
    else
        m_strReportTitle.Empty();

    // Row 52: version info.
    delete m_pVersionInfo;
    // A fresh object is set up whether or not anything is read into it, so m_pVersionInfo is not
    // null after this point even when the mask leaves version info out.
    m_pVersionInfo = new CVersionInfo;
    bool versionLoaded = false;
    if (schema >= 26 && (mask & loadVersionInfo) && storage)
        versionLoaded = CModelStorage::SerializeChild(storage, "VersionInfo", m_pVersionInfo);
    // The run counts as saved by an old version until its first-save version shows otherwise. A
    // schema below 26, a mask without loadVersionInfo, a null storage or a failed read all leave
    // the 1 in place. With version info, 3.208 keeps it, while 3.209 and 4.0 set it to 0.
    m_bSavedByOldVersion = 1;
    if (versionLoaded) {
        const int major = m_pVersionInfo->m_nFirstMajor;
        const int minor = m_pVersionInfo->m_nFirstMinor;
        // A first save not known (-1) is a record of this program made
        // without a save that stamps it (a curve, a run inside another
        // document): not an old version, or the first reload would mark it.
        if (major > 3 || (major == 3 && minor > 208) || major == -1)
            m_bSavedByOldVersion = 0;
    }

    // Row 53: the notes picture.
    ClearNotesImage();
    if (schema >= 27) {
        const int flag = ReadFlag(ar);
        if (flag != 0 && (mask & loadNotesImage) && storage)
            m_pNotesImage = CModelStorage::ReadPicture(storage, "VekfileNotesImage");
    }

    // Rows 54-59.
    if (schema >= 28) {
        WORD tx = 0;
        ar >> tx;
        m_wTelemetryTx = tx;
    }
    if (schema >= 29)
        ar >> m_bShowBaseRun;
    if (schema >= 30)
        ar >> m_bMultiLogger;
    if (schema >= 31) {
        const int count = ReadCount(ar);
        ClearRecord(Rec::DerivedProbeParameters);
        if (count > 0 && (mask & loadDerivedProbeParameters))
            LoadRecord(storage, Rec::DerivedProbeParameters, count);
    }
    if (schema >= 32)
        ar >> m_tempLogged1 >> m_nLogged1a >> m_nLogged1b >> m_dtLogged1 >> m_tempLogged2 >> m_nLogged2a >>
            m_nLogged2b >> m_tempLogged3;
    if (schema >= 33)
        ar >> m_bDetailsLocked;
}

void CVekfile::LoadRunFlagsAndLoggerRecords(CArchive& ar, CStructuredStorage* storage, unsigned schema)
{
    const unsigned mask = m_nLoadMask;
    // Row 60 and the run-flag fix-ups.
    if (schema >= 34)
        ar >> m_dwRunFlags;
    else
        m_dwRunFlags = 0;
    // The second bit is added for type 2 runs of schema 37 or lower unless the first bit is set:
    // flags 0x8 become 0xA, flags 0x1 stay. Below schema 34 the flags start from 0, so every type
    // 2 run gets it. m_nRunType must already be final here.
    if (m_nRunType == 2 && schema <= 37 && !(m_dwRunFlags & 0x1u))
        m_dwRunFlags |= 0x2u;
    // Relies on LoadReferenceVersionAndTelemetryFlags having run for this record. The bit is added
    // and not taken away, so one that was stored stays set.
    if (m_bSavedByOldVersion)
        m_dwRunFlags |= 0x4u;

    // Rows 61-65.
    ClearRecord(Rec::LoggerStatistics);
    if (schema >= 35) {
        const int flag = ReadFlag(ar);
        if (flag != 0 && (mask & loadLoggerStatistics))
            LoadRecord(storage, Rec::LoggerStatistics, 1);
    }
    if (schema >= 36)
        ar >> m_nRunStatus;
    else
        m_nRunStatus = 2;
    if (schema >= 37)
        ar >> m_bRoundValues;
    else
        m_bRoundValues = 0;
    if (schema >= 38)
        ar >> m_nOrdinaryChannels;
    else
        m_nOrdinaryChannels = 0;
    if (schema >= 39)
        ar >> m_bOffsetProbeNumbers;
    else
        m_bOffsetProbeNumbers = 0;

    // Row 66: extra probe results.
    ClearRecord(Rec::ExtraProbeResults);
    if (schema >= 40) {
        ar >> m_bShowExtraProbe7;
        const int count = ReadCount(ar);
        if (count > 0 && (mask & loadExtraProbeResults))
            LoadRecord(storage, Rec::ExtraProbeResults, count);
    }

    // Rows 67-68.
    if (schema >= 41)
        ar >> m_strNotesImageName;
    if (schema >= 42) {
        // The sign carries the decision: four stored markers are passed as 4 for a base run under
        // the mask and as -4 for an overlay. A stored 0 passes 0 either way.
        const int count = ReadCount(ar);
        ClearRecord(Rec::SlopeMarkers);
        // The list always takes the stored size; members are read only
        // for a base run under the mask.
        LoadRecord(storage, Rec::SlopeMarkers,
                   (count > 0 && !m_bIsOverlay && (mask & loadSlopeMarkers)) ? count : -count);
    }

    // Row 69.
    ClearRecord(Rec::LoggerPassFail);
    if (schema >= 43) {
        const int flag = ReadFlag(ar);
        if (flag != 0 && (mask & loadLoggerPassFail))
            LoadRecord(storage, Rec::LoggerPassFail, 1);
    }

    // Row 70.
    ClearRecord(Rec::CalCertInfo);
    if (schema >= 44) {
        const int count = ReadCount(ar);
        // As with the slope markers, the mask changes the sign of the count and not whether
        // LoadRecord is called, so the list gets its stored size in both cases.
        LoadRecord(storage, Rec::CalCertInfo, (count > 0 && (mask & loadCalCertInfo)) ? count : -count);
    }

    // Row 71.
    if (schema >= 45) {
        const int count = ReadCount(ar);
        ClearRecord(Rec::Alerts);
        if (count > 0 && (mask & loadAlerts))
            LoadRecord(storage, Rec::Alerts, count);
    }
}

void CVekfile::LoadAxisAndTelemetry(CArchive& ar, CStructuredStorage* storage, unsigned schema)
{
    const unsigned mask = m_nLoadMask;
    // Rows 72-76, for every schema.
    ClearRecord(Rec::TelemetryParameters);
    // The values below are appended, so the list has to be empty first. Clearing it outside the
    // schema test also leaves it empty for records before schema 50.
    m_anTelemetryRx.clear();
    if (schema >= 46) {
        ar >> m_nAxisMeasurementType >> m_dAxisLow >> m_dAxisHigh;
        // In schemas 46 to 50 a measurement type of 7 or more is turned into 8; 6 and below are
        // kept. From schema 51 on the stored number is used as it is.
        if (schema < 51 && m_nAxisMeasurementType >= 7)
            m_nAxisMeasurementType = 8;
    }
    if (schema >= 47) {
        const int count = ReadCount(ar);
        ClearRecord(Rec::AxisCustomUnits);
        if (count > 0 && (mask & loadAxisCustomUnits))
            LoadRecord(storage, Rec::AxisCustomUnits, count);
    }
    // For schemas 46 and 47 this also overrides the type read above: a stored 2 ends as 8, because
    // there is no axis unit to go with it.
    if (schema >= 48)
        ar >> m_nAxisUnit;
    else
        m_nAxisMeasurementType = 8;
    if (schema >= 49)
        ar >> m_nNoiseRejection;
    else
        m_nNoiseRejection = 2;
    if (schema >= 50) {
        const int flag = ReadFlag(ar);
        if (flag != 0 && (mask & loadTelemetryParameters))
            LoadRecord(storage, Rec::TelemetryParameters, 1);
        // Outside the mask test on purpose of position: the count and its values follow the flag
        // in the stream and must be consumed in any case.
        const int count = ReadCount(ar);
        for (int i = 0; i < count; ++i) {
            int rx = 0;
            ar >> rx;
            m_anTelemetryRx.push_back(rx);
        }
    }
}

void CVekfile::LoadNotesPointsAndWaveLayout(CArchive& ar, CStructuredStorage* storage, unsigned schema)
{
    const unsigned mask = m_nLoadMask;
    // Rows 77-78.
    if (schema >= 52) {
        // Has to come before the loops, which append to the lists. Records before schema 52 skip
        // this and leave the lists as they were.
        ClearValueLists();
        int count = ReadCount(ar);
        for (int i = 0; i < count; ++i) {
            double x = 0.0;
            ar >> x;
            m_adNotesX.push_back(x);
        }
        count = ReadCount(ar);
        for (int i = 0; i < count; ++i) {
            double y = 0.0;
            ar >> y;
            m_adNotesY.push_back(y);
        }
    }
    if (schema >= 53) {
        ar >> m_nReserved4 >> m_bShowExtraProbe17;
    } else {
        // Older files used 17 for the channel that is now 18.
        RenumberProbeType(17, 18);
    }

    // Rows 79-81.
    if (schema >= 54 && (mask & loadDebugLogBytes) && storage)
        CModelStorage::SerializeChild(storage, "DebugLogBytesArray", &m_debugLogBytes);
    if (schema >= 55)
        ar >> m_nWaveProbeLayout >> m_nContactProbes >> m_nSpeedProbe1 >> m_nSpeedProbe2;
    {
        // Boards of other than six probes: layout 1 with the last two probes
        // measuring the conveyor speed.
        const int showBase = m_bShowBaseRun;
        // The base run is switched on for the count alone, so that a run stored with its base
        // hidden is still judged with its own probes. The stored setting is put back right after.
        m_bShowBaseRun = 1;
        const int n = CountProbesOfType(0, false, false, true, false);
        m_bShowBaseRun = showBase;
        // The traces of an ideal or tolerance curve are no probe board.
        const bool curve = dynamic_cast<const CIdealCurve*>(this) != nullptr;
        // A board of eight probes with layout 0 is given layout 1. Six probes, no probes or a
        // stored layout other than 0 are left alone, so the layout and show-base fields must have
        // been read before this step.
        if (!curve && n > 0 && m_nWaveProbeLayout == 0 && n != 6)
            SetWaveSolderProbeLayout(1, n);
    }
    if (schema >= 56 && (mask & loadConfigBytes) && storage)
        CModelStorage::SerializeChild(storage, "Vek21ConfigBytesArray", &m_configBytes);
}

void CVekfile::LoadReportImages(CArchive& ar, CStructuredStorage* storage, unsigned schema)
{
    const unsigned mask = m_nLoadMask;
    char name[48];
    // Row 82: the report pictures (the count only under the mask).
    if (schema >= 57 && (mask & loadReportImages)) {
        ClearReportImages();
        // Under a mask without loadReportImages this count stays unread. That is possible only
        // because it is the last value of the record; a field added behind it would need the count
        // to be read first in every case.
        const int count = ReadCount(ar);
        for (int i = 0; i < count && storage; ++i) {
            std::snprintf(name, sizeof name, "VekfileNotesImage%d", i);
            // A page that is not there (a gap left by an empty entry) is
            // skipped; later pages move up.
            HDIB picture = CModelStorage::ReadPicture(storage, name);
            if (picture)
                m_aReportImages.push_back(picture);
        }
    }
}

// ---------------------------------------------------------------------------
// Overlaid runs

void CVekfile::SerializeOverlays(CStructuredStorage* storage, int count, const char* collection,
                                 const char* pattern, bool storing)
{
    // Covers both directions: without a storage, or with nothing to do, the collection is not
    // opened and so cannot raise an error. The count in the stream is the caller's business.
    if (!storage || count <= 0)
        return;
    auto sub = OpenAnnounced(storage, collection);
    char name[48];
    if (storing) {
        // The child is named after its index in the list, so a null entry leaves a gap in the
        // names and the others keep their numbers.
        for (int i = 0; i < count && i < static_cast<int>(m_aOverlays.size()); ++i) {
            CVekfile* overlay = m_aOverlays[static_cast<std::size_t>(i)];
            if (!overlay)
                continue;
            std::snprintf(name, sizeof name, pattern, i);
            CModelStorage::SerializeChild(sub.get(), name, overlay);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        // The pointer owns the run until AddOverlay accepts it with a result of 0 or more; release
        // then passes it on. An overlay that does not read or is turned down is deleted at the end
        // of its pass.
        std::unique_ptr<CVekfile> overlay(CreateEmptyRun());
        std::snprintf(name, sizeof name, pattern, i);
        // Overlays read their own sub-storages (and their own overlays)
        // through the child object; one that does not read is dropped, and
        // so is every one past the tenth.
        if (!CModelStorage::SerializeChild(sub.get(), name, overlay.get()))
            sub->NoteUnread(name);
        else if (AddOverlay(overlay.get()) >= 0)
            overlay.release();
    }
}

// Trend files: the storage "TrendAnalysis" holds the trend analysis record,
// its file list, and child storages for the items, the run results and both
// result grids.
#include "kalvix/spc/trend_storage.h"

#include "kalvix/spc/spc_file_search.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/documents/analysis_parameters_file.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/spc/spc_file_search.h"
#include "kalvix/spc/spc_files.h"
#include "kalvix/spc/vekfile_analysis_results.h"
#include "kalvix/storage/file_list.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/stored_class.h"
#include "kalvix/storage/structured_storage.h"
#include "kalvix/storage/vek_store.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

// Stores a trend as one object stream plus named child storages, and reads it back. Each Serialize
// method handles both directions, so its storing and loading branches must keep the same fields in
// the same order. CTrendAnalysis::Serialize drives the rest: it writes counts into its own stream
// and passes items, run results and grid cells to child storages. While loading, counts are
// checked against fixed limits and a bad one throws an archive exception. LoadTrendAnalysis
// catches that exception and copies into the caller's trend only after a complete read;
// SaveTrendAnalysis sets the new path only after a successful save.
IMPLEMENT_SERIAL(CTrendAnalysis, CObject, VERSIONABLE_SCHEMA | 8)
IMPLEMENT_SERIAL(CTrendAnalysisParameters, CObject, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CProbeUsage, CObject, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CTrendAnalysisResult, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CVekfileAnalysisResults, CObject, VERSIONABLE_SCHEMA | 2)

namespace trend_storage {
// Loading and saving share this name, so changing it would keep files saved earlier from being
// recognized.
constexpr const char* kTrendRoot = "TrendAnalysis";
constexpr unsigned kNotATrendFile = 24391;
constexpr unsigned kUnreadableFile = 24311;
constexpr int kMaxItems = 10000;
constexpr int kMaxRuns = 1000000;
constexpr int kMaxColumns = 100000;
// The separate limits on items and columns would still allow 10000 * 100000 = 1000000000 cells, so
// the product has a limit of its own.
constexpr long long kMaxCells = 10000000;

// The bytes left in the archive's stream: a count of fixed-size elements
// that cannot fit is refused before anything is allocated.
void CheckFits(CArchive& ar, long long count, long long elementSize)
{
    CFile* file = ar.GetFile();
    // A negative count would pass the size comparison below, so it is refused first, even when the
    // archive has no file.
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    if (file != nullptr) {
        // CArchive reads ahead through a buffer, so the file position can lie past elements that
        // are not extracted yet. The 4096 extra bytes allow for that. With 100 bytes left and
        // elements of 8 bytes, 524 elements (4192 bytes) pass and 525 (4200 bytes) are refused.
        const long long left = static_cast<long long>(file->GetLength()) - static_cast<long long>(file->GetPosition());
        if (count * elementSize > left + 4096)
            AfxThrowArchiveException(CArchiveException::endOfFile);
    }
}

// Reads a count that is usable as a size: 0 and the limit itself pass, while a negative or larger
// value ends the load with an exception.
int ReadCount(CArchive& ar, int limit)
{
    int count = 0;
    ar >> count;
    if (count < 0 || count > limit)
        AfxThrowArchiveException(CArchiveException::badIndex);
    return count;
}

CStructuredStorage* StorageOf(CArchive& ar)
{
    return CStructuredStorage::FromArchive(ar);
}

// A negative b means the format takes one number. Zero is a real second index, so "Result%d_%d"
// with 2 and 0 gives Result2_0, while "Param%d" with 3 gives Param3. The format must have as many
// placeholders as numbers passed.
CString ChildName(const char* format, int a, int b = -1)
{
    CString name;
    if (b < 0)
        name.Format(format, a);
    else
        name.Format(format, a, b);
    return name;
}
} // namespace trend_storage
using namespace trend_storage;

void CProbeUsage::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CProbeUsage));
        ar << m_mode << m_combine << m_probe << m_firstProbe << m_lastProbe << m_perProbe;
        return;
    }
    UINT schema = 2;
    ar.ReadClass(RUNTIME_CLASS(CProbeUsage), &schema);
    ar >> m_mode >> m_combine >> m_probe >> m_firstProbe >> m_lastProbe;
    // Schema 1 files end before this field, so it gets its default here and is read only from
    // schema 2 on.
    m_perProbe = 1;
    if (schema >= 2)
        ar >> m_perProbe;
}

// The number of limits is not stored: loading expects exactly m_rows * m_columns of them. With 3
// rows and 2 columns it reads 6 doubles and takes the next integer as the target count, so
// m_limits must have that size when the parameters are saved.
void CTrendAnalysisParameters::Serialize(CArchive& ar)
{
    CStructuredStorage* storage = StorageOf(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CTrendAnalysisParameters));
        // Zero stands for no analysis. The type has to be stored because loading creates the
        // object from it.
        ar << static_cast<int>(m_analysis ? m_analysis->GetType() : 0);
        ar << static_cast<int>(m_analysisParameters ? 1 : 0);
        if (m_analysisParameters)
            ar << static_cast<int>(m_analysisParameters->GetType());
        // The three zeros hold places in the stream that loading reads and drops. Leaving them out
        // would shift every field after them.
        ar << static_cast<int>(m_resultItem) << 0 << 0 << 0;
        if (m_analysisParameters)
            CModelStorage::SerializeChild(storage, "AnalysisParameters", m_analysisParameters.get());
        CModelStorage::SerializeChild(storage, "ProbeUsage", &m_probeUsage);
        ar << m_name << m_orderLimits << m_bCheckLimits << m_rows << m_columns;
        for (double limit : m_limits)
            ar << limit;
        ar << static_cast<int>(m_targets.size());
        for (double target : m_targets)
            ar << target;
        ar << m_bOwnCaption << m_nCaptionId;
        return;
    }
    UINT schema = 2;
    ar.ReadClass(RUNTIME_CLASS(CTrendAnalysisParameters), &schema);
    int analysisType = 0, hasParameters = 0, reserved = 0, resultItem = 0;
    ar >> analysisType >> hasParameters;
    m_analysisParameters.reset();
    if (hasParameters) {
        int parametersType = 0;
        ar >> parametersType;
        m_analysisParameters.reset(CreateAnalysisParameters(parametersType));
        // Parameters whose type cannot be created, or whose child storage cannot be read, end up
        // as null, and the load goes on without them. The child has a storage of its own, so it
        // can be read here although saving writes it after the result item.
        if (m_analysisParameters && !CModelStorage::SerializeChild(storage, "AnalysisParameters", m_analysisParameters.get()))
            m_analysisParameters.reset();
    }
    ar >> resultItem >> reserved >> reserved >> reserved;
    m_resultItem = static_cast<unsigned>(resultItem);
    m_probeUsage = CProbeUsage();
    CModelStorage::SerializeChild(storage, "ProbeUsage", &m_probeUsage);
    int rows = 0, columns = 0;
    ar >> m_name >> m_orderLimits >> m_bCheckLimits >> rows >> columns;
    // A limit table must have at least one row and one to four columns. The check comes before the
    // members are set, so the old dimensions stay when the load is refused.
    if (rows <= 0 || columns <= 0 || rows > kMaxColumns || columns > 4)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // The product is formed in 64 bits before the allocation, and each limit takes 8 bytes.
    CheckFits(ar, static_cast<long long>(rows) * columns, 8);
    m_rows = rows;
    m_columns = columns;
    m_limits.assign(static_cast<size_t>(rows) * static_cast<size_t>(columns), 0.0);
    for (double& limit : m_limits)
        ar >> limit;
    const int targets = ReadCount(ar, kMaxColumns);
    CheckFits(ar, targets, 8);
    m_targets.assign(static_cast<size_t>(targets), 0.0);
    for (double& target : m_targets)
        ar >> target;
    m_analysis.reset(CreateAnalysis(analysisType));
    // Schema 1 has no caption fields, so these defaults stand unless the file is of schema 2 or
    // later.
    m_bOwnCaption = 0;
    m_nCaptionId = -1;
    if (schema >= 2)
        ar >> m_bOwnCaption >> m_nCaptionId;
}

void CTrendAnalysisResult::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CTrendAnalysisResult));
        ar << static_cast<int>(m_values.size());
        for (double v : m_values)
            ar << v;
        // No count is written for the statistics. Loading reads as many as m_statistics holds in
        // memory, so changing its size changes the file layout and needs a new schema.
        for (double s : m_statistics)
            ar << s;
        // The flags take 16 bits in the file, which is why loading reads them through a short
        // before it assigns the member.
        ar << m_span << m_minimumRuns << m_fitValid << m_fitKind << m_a << m_b << m_c << m_alarmState
           << static_cast<short>(m_flags) << m_magnitude;
        return;
    }
    UINT schema = 1;
    ar.ReadClass(RUNTIME_CLASS(CTrendAnalysisResult), &schema);
    const int count = ReadCount(ar, kMaxRuns);
    CheckFits(ar, count, 8);
    m_values.assign(static_cast<size_t>(count), 0.0);
    for (double& v : m_values)
        ar >> v;
    for (double& s : m_statistics)
        ar >> s;
    short flags = 0;
    ar >> m_span >> m_minimumRuns >> m_fitValid >> m_fitKind >> m_a >> m_b >> m_c >> m_alarmState >> flags
        >> m_magnitude;
    m_flags = flags;
}

void CVekfileAnalysisResults::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CVekfileAnalysisResults));
        ar << m_dateStatus << m_date << m_rows << m_columns;
        for (double v : m_values)
            ar << v;
        ar << static_cast<int>(m_flags.size());
        for (std::uint32_t f : m_flags)
            ar << static_cast<unsigned>(f);
        return;
    }
    UINT schema = 2;
    ar.ReadClass(RUNTIME_CLASS(CVekfileAnalysisResults), &schema);
    int rows = 0, columns = 0;
    ar >> m_dateStatus >> m_date >> rows >> columns;
    // Empty tables are allowed here, unlike in the limit table of the parameters. The largest
    // product, 10000 * 100000, is formed in 64 bits for the size check.
    if (rows < 0 || columns < 0 || rows > kMaxItems || columns > kMaxColumns)
        AfxThrowArchiveException(CArchiveException::badIndex);
    CheckFits(ar, static_cast<long long>(rows) * columns, 8);
    // This has to come before the loop, which reads as many values as m_values holds at that
    // point.
    Initialize(rows, columns);
    for (double& v : m_values)
        ar >> v;
    // Files of schema 1 carry no flags, so the list stays empty for them. From schema 2 on it has
    // its own count, independent of the rows and columns.
    m_flags.clear();
    if (schema >= 2) {
        const int count = ReadCount(ar, kMaxItems);
        CheckFits(ar, count, 4);
        m_flags.assign(static_cast<size_t>(count), 0);
        for (std::uint32_t& f : m_flags) {
            unsigned word = 0;
            ar >> word;
            f = word;
        }
    }
}

// The order of the fields is the file format. Fields added by later schemas stand at the end, so
// that an older file simply stops earlier. A new field therefore goes last, with a higher number
// in IMPLEMENT_SERIAL and a schema test in the loading branch.
void CTrendAnalysis::Serialize(CArchive& ar)
{
    CStructuredStorage* storage = StorageOf(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CTrendAnalysis));
        // The SPC search is the kind a trend file keeps.
        auto* search = dynamic_cast<CSPCFileSearch*>(m_fileSearch.get());
        // The flag tells loading whether a "Search" child exists. A search of another class is
        // written as if there were none.
        ar << m_autoUpdate << static_cast<int>(search != nullptr ? 1 : 0);
        if (search != nullptr)
            CModelStorage::SerializeChild(storage, "Search", search);
        ar << m_timeUnit << static_cast<int>(m_fileList ? 1 : 0);
        if (m_fileList)
            CModelStorage::SerializeChild(storage, "Files", m_fileList.get());
        ar << static_cast<int>(m_offsets.size());
        for (unsigned offset : m_offsets)
            ar << offset;
        StoreTrendDate(ar, m_startTime);
        ar << GetParameterSetCount();
        {
            // The count stands in the main stream and the items in a sub storage, named by their
            // index. The block releases the sub storage before the next one is opened.
            auto items = CModelStorage::OpenSub(storage, "TrendAnalysisParameters");
            for (int i = 0; i < GetParameterSetCount(); ++i)
                CModelStorage::SerializeChild(items.get(), ChildName("Param%d", i), m_sets[static_cast<size_t>(i)].parameters.get());
        }
        ar << GetRunResultCount();
        {
            auto runs = CModelStorage::OpenSub(storage, "VekfileAnalysisResults");
            for (int i = 0; i < GetRunResultCount(); ++i)
                CModelStorage::SerializeChild(runs.get(), ChildName("Result%d", i), m_runResults[static_cast<size_t>(i)].get());
        }
        // Both dimensions are written as zero when either is missing, so loading never meets a
        // grid with items but no probes.
        const bool hasGrid = GetParameterSetCount() > 0 && m_probeCount > 0;
        ar << (hasGrid ? GetParameterSetCount() : 0) << (hasGrid ? m_probeCount : 0);
        if (hasGrid) {
            auto grid = CModelStorage::OpenSub(storage, "TrendAnalysisResults");
            // A cell without a result is skipped, yet the stored dimensions still count it.
            // Loading fills such a place with a new result object.
            for (int i = 0; i < GetParameterSetCount(); ++i)
                for (int p = 0; p < m_probeCount; ++p)
                    if (CTrendAnalysisResult* result = GetResult(i, p))
                        CModelStorage::SerializeChild(grid.get(), ChildName("Result%d_%d", i, p), result);
        }
        // Overall results are stored for all items or for none: if one of three items lacks its
        // own, 0 and 0 are written and the other two are left out.
        bool hasOverall = GetParameterSetCount() > 0;
        for (const SSet& set : m_sets)
            hasOverall = hasOverall && set.overall != nullptr;
        ar << (hasOverall ? GetParameterSetCount() : 0) << (hasOverall ? 1 : 0);
        if (hasOverall) {
            auto grid = CModelStorage::OpenSub(storage, "OverallTrendAnalysisResults");
            for (int i = 0; i < GetParameterSetCount(); ++i)
                CModelStorage::SerializeChild(grid.get(), ChildName("Result%d_%d", i, 0), GetOverallResult(i));
        }
        ar << m_pathName << m_bStrict << m_probeMismatch << m_missingValues << m_templateRunPath;
        // The zooms go into this same stream and not into child storages, so their place in the
        // order matters.
        m_zoom->Serialize(ar);
        m_fullZoom->Serialize(ar);
        ar << m_zoomMode << m_currentItem << m_forecastHorizon << m_minimumRunCount << m_bForecast;
        ar << GetSearchStringCount();
        for (const CString& text : m_searchStrings)
            ar << text;
        ar << m_nTrendKind;
        // The set points a survey's measures are laid out by.
        ar << static_cast<int>(m_setPointColumns.size());
        for (double celsius : m_setPointColumns)
            ar << celsius;
        return;
    }

    UINT schema = 8;
    ar.ReadClass(RUNTIME_CLASS(CTrendAnalysis), &schema);
    int hasSearch = 0, hasFiles = 0;
    ar >> m_autoUpdate >> hasSearch;
    if (hasSearch) {
        // A search this trend cannot hold leaves the new one empty.
        if (auto* search = dynamic_cast<CSPCFileSearch*>(CreateSearch()))
            CModelStorage::SerializeChild(storage, "Search", search);
    }
    ar >> m_timeUnit >> hasFiles;
    // The old list is dropped first, and a new one is kept only when its child was read. A failed
    // read leaves no list instead of a partly filled one.
    m_fileList.reset();
    if (hasFiles) {
        auto files = std::make_unique<CFileList>();
        if (CModelStorage::SerializeChild(storage, "Files", files.get()))
            m_fileList = std::move(files);
    }
    const int offsets = ReadCount(ar, kMaxRuns);
    CheckFits(ar, offsets, 4);
    m_offsets.assign(static_cast<size_t>(offsets), 0);
    for (unsigned& offset : m_offsets)
        ar >> offset;
    m_startTime = LoadTrendDate(ar);

    const int items = ReadCount(ar, kMaxItems);
    m_sets.clear();
    {
        auto storageOfItems = CModelStorage::OpenSub(storage, "TrendAnalysisParameters");
        // Each counted item gets a parameters object, even without the sub storage, so m_sets has
        // exactly as many entries as the count says and no entry with null parameters.
        for (int i = 0; i < items; ++i) {
            SSet set;
            set.parameters = std::make_unique<CTrendAnalysisParameters>();
            if (storageOfItems)
                CModelStorage::SerializeChild(storageOfItems.get(), ChildName("Param%d", i), set.parameters.get());
            m_sets.push_back(std::move(set));
        }
    }
    const int runs = ReadCount(ar, kMaxRuns);
    m_runResults.clear();
    {
        auto storageOfRuns = CModelStorage::OpenSub(storage, "VekfileAnalysisResults");
        for (int i = 0; i < runs; ++i) {
            auto run = std::make_unique<CVekfileAnalysisResults>();
            if (storageOfRuns)
                CModelStorage::SerializeChild(storageOfRuns.get(), ChildName("Result%d", i), run.get());
            m_runResults.push_back(std::move(run));
        }
    }
    int rows = 0, columns = 0;
    ar >> rows >> columns;
    // The grid may not have more rows than there are items, because the row number indexes m_sets
    // below. The cell limit matters because each cell becomes an object: 5000 rows and 2001
    // columns each pass alone, but make 10005000 cells and are refused.
    if (rows < 0 || columns < 0 || rows > items || columns > kMaxColumns
        || static_cast<long long>(rows) * columns > kMaxCells)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_probeCount = rows > 0 ? columns : 0;
    {
        auto grid = CModelStorage::OpenSub(storage, "TrendAnalysisResults");
        for (int i = 0; i < rows; ++i)
            for (int p = 0; p < columns; ++p) {
                // The result is added whether or not its child was read, so the position in
                // results remains the probe index: Result1_2 ends up in m_sets[1].results[2].
                auto result = std::make_unique<CTrendAnalysisResult>(1);
                if (grid)
                    CModelStorage::SerializeChild(grid.get(), ChildName("Result%d_%d", i, p), result.get());
                m_sets[static_cast<size_t>(i)].results.push_back(std::move(result));
            }
    }
    ar >> rows >> columns;
    // The same two variables now hold the dimensions of the overall grid, which has one column
    // when it was stored and none otherwise.
    if (rows < 0 || rows > items || columns < 0 || columns > 1)
        AfxThrowArchiveException(CArchiveException::badIndex);
    {
        auto grid = CModelStorage::OpenSub(storage, "OverallTrendAnalysisResults");
        for (int i = 0; i < rows && columns == 1; ++i) {
            auto result = std::make_unique<CTrendAnalysisResult>(1);
            if (grid)
                CModelStorage::SerializeChild(grid.get(), ChildName("Result%d_%d", i, 0), result.get());
            m_sets[static_cast<size_t>(i)].overall = std::move(result);
        }
    }
    ar >> m_pathName >> m_bStrict >> m_probeMismatch >> m_missingValues;
    if (schema > 1)
        ar >> m_templateRunPath;
    // The failed run count and the results set are not in the file, so whatever the object held
    // before is cleared.
    m_failedRuns = 0;
    m_resultsSet->Clear();
    // Each test admits the fields that one schema added. A schema 4 file gives the template path,
    // the zooms and the current item and then ends; the forecast fields, search strings and trend
    // kind keep the values the object already had.
    if (schema > 2) {
        m_zoom->Serialize(ar);
        m_fullZoom->Serialize(ar);
        ar >> m_zoomMode;
    }
    if (schema > 3)
        ar >> m_currentItem;
    if (schema > 4)
        ar >> m_forecastHorizon >> m_minimumRunCount >> m_bForecast;
    if (schema > 5) {
        const int count = ReadCount(ar, kMaxItems);
        m_searchStrings.assign(static_cast<size_t>(count), CString());
        for (CString& text : m_searchStrings)
            ar >> text;
    }
    if (schema > 6)
        ar >> m_nTrendKind;
    // Unlike the other late fields, the set points are cleared for older files too.
    m_setPointColumns.clear();
    if (schema > 7) {
        const int count = ReadCount(ar, kMaxColumns);
        CheckFits(ar, count, 8);
        m_setPointColumns.assign(static_cast<size_t>(count), 0.0);
        for (double& celsius : m_setPointColumns)
            ar >> celsius;
    }
}

int LoadTrendAnalysis(CTrendAnalysis* trend, const CString& path, int messages)
{
    if (trend == nullptr)
        return 0;
    auto tell = [messages](const CString& text) {
        if (messages)
            ShowDocumentMessage(text);
    };
    // Read into a fresh object: the trend the caller holds changes only when
    // the whole file was read.
    auto fresh = std::make_unique<CSimpleTrendAnalysis>();
    try {
        CVekStore store(path);
        if (!store.Open(0)) {
            tell(FormatStoreErrorMessage(store.GetLastError(), path));
            return 0;
        }
        // The stored class is checked before reading, so that a valid compound file of another
        // kind gets its own message and not a read error.
        if (!IsStoredClass(&store, "CTrendAnalysis", kTrendRoot)) {
            tell(FormatResourceString(kNotATrendFile, path));
            return 0;
        }
        if (!store.ReadObject(fresh.get(), nullptr, kTrendRoot)) {
            tell(FormatStoreErrorMessage(store.GetLastError(), path));
            return 0;
        }
    } catch (CException* e) {
        // Exceptions from the count checks arrive here. MFC exceptions are thrown as pointers, and
        // the handler that ends one has to delete it.
        e->Delete();
        tell(FormatResourceString(kUnreadableFile, path));
        return 0;
    }
    // This replaces the path that was read from the file, which can be outdated once a file has
    // been moved. It comes before Copy because nothing sets the path on the caller's trend
    // afterwards.
    fresh->SetPathName(path);
    trend->Copy(*fresh);
    return 1;
}

int SaveTrendAnalysis(CTrendAnalysis* trend, const CString& path, int messages)
{
    if (trend == nullptr || path.IsEmpty())
        return 0;
    // The extension is whatever RemoveFileExtension cuts off the end of the path; it is empty when
    // nothing is cut.
    const CString extension = path.Mid(RemoveFileExtension(path).GetLength());
    if (!SaveStoredObject(trend, path, extension, kTrendRoot, messages))
        return 0;
    // The path changes only after a successful save, so a failed one leaves the trend tied to its
    // earlier file.
    trend->SetPathName(path);
    return 1;
}

/*
 * Collects the records of one pass of a legacy file in typed lists and answers questions about
 * names, probes and samples from them. SetPass chooses the pass before ReadFile runs, and ReadFile
 * gives the records one by one to AddRecord, which sorts them by type and sub-code. In summary
 * mode records are first read without their data, and the few that are needed are read again in
 * full. The pointers handed out by the getters belong to this object and end when the pass
 * changes.
 */
#include "kalvix/model/legacy/v4_vek_file.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/legacy/v4_vek_helper.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"
#include "kalvix/storage/path_functions.h"

#include <cmath>
#include <cstring>

namespace {

// Copies a general record into a new object of its typed class. The caller owns the copy; the
// source is left as it is.
template <class T>
T* V4TypedCopy(const CV4VekRecord& record)
{
    auto* p = new T;
    p->CopyFrom(record);
    return p;
}

// An index out of range throws here, whereas GetProbe and GetArchive return null.
template <class T>
T* V4At(const std::vector<std::unique_ptr<T>>& list, int i)
{
    if (i < 0 || i >= static_cast<int>(list.size()))
        AfxThrowInvalidArgException();
    return list[static_cast<size_t>(i)].get();
}

// Counts matches from 1 in reading order. With sub-codes 2, 3, 2 a search for the second 2 returns
// the third record; too large an n gives null.
template <class T>
T* V4Find(const std::vector<std::unique_ptr<T>>& list, unsigned subCode, int n)
{
    int seen = 0;
    for (const auto& p : list) {
        if (p->GetSubCode() == subCode && ++seen == n)
            return p.get();
    }
    return nullptr;
}

// Marker values of the temperature type for the raw markers 0xFFF9 up.
double V4MarkerValue(unsigned raw)
{
    // Markers without a case of their own, 0xFFFB and 0xFFFD, mean no value; GetSample uses 0xFFFD
    // itself when there is nothing to read.
    switch (raw) {
    case 0xFFF9: return kUnsetAboveRange;
    case 0xFFFA: return kUnsetBrokenConnection;
    case 0xFFFC: return kUnsetEventMark;
    case 0xFFFE: return kUnsetBelowRange;
    case 0xFFFF: return kUnsetGap;
    default: return kUnsetNoValueAtTime;
    }
}

}  // namespace

CV4VekFile::CV4VekFile(int summary) : m_nSummary(summary) {}

CV4VekFile::~CV4VekFile() = default;

void CV4VekFile::SetPass(int n)
{
    // Setting the same number again keeps the records; another number drops them, so records of
    // two passes do not mix.
    if (n == m_nPass)
        return;
    m_pGlobal0.reset();
    m_pGlobal1.reset();
    m_pGlobal2.reset();
    m_probes.clear();
    m_texts.clear();
    m_processes.clear();
    m_archives.clear();
    m_users.clear();
    m_userTexts.clear();
    m_nPass = n;
}

// Reads until a record does not come back complete. The result counts the records that belong to
// this pass, including those summary mode skips, so 0 means that the pass does not occur.
int CV4VekFile::ReadFile(CFile& file)
{
    int count = 0;
    for (;;) {
        auto record = std::make_unique<CV4VekRecord>();
        if (record->ReadRecord(file, m_nSummary != 0) != CV4VekHeader::readComplete)
            break;
        CV4VekRecord* p = record.release();
        // A result of 1 means AddRecord has dealt with the record and the pointer is no longer
        // valid; after 0 it still belongs to this loop.
        if (AddRecord(p, file))
            ++count;
        else
            delete p;
    }
    // Waits until the loop is done, because the channel table and the probes are both needed
    // whatever their order in the file.
    if (m_pGlobal1 && !m_probes.empty())
        RenumberProbes();
    BuildZoneData();
    return count;
}

int CV4VekFile::RereadWithData(CV4VekRecord* pRecord, CFile& file)
{
    try {
        // The file stands just behind the record, so going back by its length reaches its start: a
        // record of 64 bytes at 1000 leaves the file at 1064. Reading it again moves the file on
        // to the next record.
        file.Seek(-static_cast<LONGLONG>(pRecord->GetLength()), CFile::current);
        pRecord->ReadRecord(file, false);
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    return 1;
}

int CV4VekFile::AddRecord(CV4VekRecord* pRecord, CFile& file)
{
    if (static_cast<int>(pRecord->GetPassNumber()) != m_nPass)
        return 0;
    const bool summary = m_nSummary != 0;
    const unsigned sub = pRecord->GetSubCode();
    // The typed copy is made before this runs, as its argument, so the general record can be
    // deleted here.
    const auto take = [pRecord](auto& list, auto* typed) {
        list.emplace_back(typed);
        delete pRecord;
        return 1;
    };
    const auto skip = [pRecord]() {
        delete pRecord;
        return 1;
    };
    switch (pRecord->GetRecordType()) {
    case 0:
        // A channel number marks a probe only outside pass 0; in pass 0 the sub-code alone
        // decides.
        if (pRecord->GetChannel() != 0 && pRecord->GetPassNumber() != 0) {
            if (summary)
                return skip();
            return take(m_probes, V4TypedCopy<CV4VekProbe>(*pRecord));
        }
        if (sub == 0) {
            // The first global record is read in summary mode too, since IsValid requires it for
            // both passes.
            if (summary && !RereadWithData(pRecord, file))
                return 0;
            m_pGlobal0.reset(V4TypedCopy<CV4VekGlobal>(*pRecord));
            // Here the record is used up rather than passed over: its copy is already stored,
            // replacing any earlier one.
            return skip();
        }
        if (sub == 1 || sub == 2) {
            if (summary)
                return skip();
            if (sub == 1)
                m_pGlobal1.reset(V4TypedCopy<CV4VekGlobal1>(*pRecord));
            else
                m_pGlobal2.reset(V4TypedCopy<CV4VekGlobal2>(*pRecord));
            return skip();
        }
        return 0;
    case 1:
        if (summary) {
            // Sub-code 0 holds the run title and probe labels, the only texts kept in summary
            // mode.
            if (sub != 0)
                return skip();
            if (!RereadWithData(pRecord, file))
                return 0;
        }
        return take(m_texts, V4TypedCopy<CV4VekText>(*pRecord));
    case 2:
        if (summary)
            return skip();
        return take(m_processes, V4TypedCopy<CV4VekProcess>(*pRecord));
    case 5:
        if (summary)
            return skip();
        return take(m_users, V4TypedCopy<CV4VekUser>(*pRecord));
    case 6:
        if (summary) {
            // Sub-codes 1 and 2 hold the process and product names.
            if (sub != 1 && sub != 2)
                return skip();
            if (!RereadWithData(pRecord, file))
                return 0;
        }
        return take(m_archives, V4TypedCopy<CV4VekArchive>(*pRecord));
    case 7:
        if (summary)
            return skip();
        return take(m_userTexts, V4TypedCopy<CV4VekUserText>(*pRecord));
    default:
        return 0;
    }
}

// Gives the probes, in reading order, the channel numbers of the table entries in use. With
// entries 5, 0xFFFF, 7 two probes get channels 1 and 3.
void CV4VekFile::RenumberProbes()
{
    size_t next = 0;
    const unsigned n = m_pGlobal1->GetChannelCount();
    for (unsigned i = 0; i < n && next < m_probes.size(); ++i) {
        if (m_pGlobal1->GetChannelEntry(i) != 0xFFFF)
            m_probes[next++]->SetChannel(i + 1);
    }
}

bool CV4VekFile::IsSetFile() const
{
    return std::strncmp(CV4VekHelper::GetFileName(m_strPath).GetString(), "SET", 3) == 0;
}

// Pass 1 needs all three global records and, except in a set file, at least one probe. Summary
// mode asks for the first global record alone, because the others are skipped there.
bool CV4VekFile::IsValid() const
{
    if (m_nPass == 0)
        return m_pGlobal0 != nullptr;
    if (m_nPass != 1 || m_strPath.IsEmpty())
        return false;
    if (m_nSummary)
        return m_pGlobal0 != nullptr;
    return (IsSetFile() || !m_probes.empty()) && m_pGlobal0 && m_pGlobal1 && m_pGlobal2;
}

CV4VekProbe* CV4VekFile::GetProbe(int i) const
{
    return i >= 0 && i < GetProbeCount() ? m_probes[static_cast<size_t>(i)].get() : nullptr;
}

int CV4VekFile::GetProbeNumber(int i) const
{
    const CV4VekProbe* p = GetProbe(i);
    return p ? static_cast<int>(p->GetChannel()) : 0;
}

unsigned CV4VekFile::GetChannelCount() const
{
    return m_pGlobal1 ? m_pGlobal1->GetChannelCount() : 0;
}

long long CV4VekFile::GetTotalSampleCount() const
{
    long long total = 0;
    for (const auto& p : m_probes)
        total += p->GetSampleCount();
    return total;
}

CMilliseconds CV4VekFile::GetSampleInterval() const
{
    return m_pGlobal1 ? m_pGlobal1->GetSampleInterval() : CMilliseconds(0);
}

CDegreesC CV4VekFile::GetSample(int probe, unsigned i) const
{
    const CV4VekProbe* p = GetProbe(probe);
    // A missing probe is treated like the marker 0xFFFD, so the caller gets a temperature without
    // a value instead of an error.
    const unsigned raw = p ? p->GetRawSample(i) : 0xFFFD;
    if (raw >= 0xFFF9 || !m_pGlobal1)
        return CDegreesC(V4MarkerValue(raw >= 0xFFF9 ? raw : 0xFFFD), kUnitCelsius);
    const double m = m_pGlobal1->GetScaleMultiplier();
    const double d = m_pGlobal1->GetScaleDivisor();
    const double o = m_pGlobal1->GetScaleOffset();
    if (d == 0.0)
        return CDegreesC(V4MarkerValue(0xFFFD), kUnitCelsius);
    // The scaled value is in hundredths of a degree; it is rounded to a whole hundredth and then
    // cut down to tenths. A scaled 2509 gives 25.0 and 2510 gives 25.1; floor also goes downwards
    // below zero, so -5 gives -0.1.
    return CDegreesC(std::floor((raw * m / d + o + 0.5) / 10.0) / 10.0, kUnitCelsius);
}

bool CV4VekFile::IsProbeChannelUsed(int probe) const
{
    const CV4VekProbe* p = GetProbe(probe);
    if (!p || !m_pGlobal1)
        return true;
    const int c = static_cast<int16_t>(p->GetChannel());
    // Channels count from 1 and the table from 0. Channel 0 wraps to 65535, which the range check
    // then catches.
    const unsigned index = static_cast<uint16_t>(c - 1);
    if (index >= m_pGlobal1->GetChannelCount())
        return true;
    // Read as a signed 16-bit number, an entry with the top bit set, such as 0xFFFF, is negative
    // and means unused.
    return static_cast<int16_t>(m_pGlobal1->GetChannelEntry(index)) >= 0;
}

CString CV4VekFile::GetProbeLabel(int probe) const
{
    const CV4VekProbe* p = GetProbe(probe);
    if (!p)
        return CString();
    for (const auto& t : m_texts) {
        // Channel 0 is left out because its text is the run title, which GetRunTitle looks for.
        if (t->GetSubCode() == 0 && t->GetChannel() != 0 && t->GetChannel() == p->GetChannel()) {
            CString s = t->GetText();
            return s.Trim();
        }
    }
    return CString();
}

CV4VekText* CV4VekFile::GetText(int i) const { return V4At(m_texts, i); }
CV4VekText* CV4VekFile::FindText(unsigned subCode, int n) const { return V4Find(m_texts, subCode, n); }
CV4VekProcess* CV4VekFile::GetProcess(int i) const { return V4At(m_processes, i); }
CV4VekProcess* CV4VekFile::FindProcess(unsigned subCode, int n) const { return V4Find(m_processes, subCode, n); }
CV4VekArchive* CV4VekFile::GetArchive(int i) const
{
    return i >= 0 && i < GetArchiveCount() ? m_archives[static_cast<size_t>(i)].get() : nullptr;
}
CV4VekArchive* CV4VekFile::FindArchive(unsigned subCode, int n) const { return V4Find(m_archives, subCode, n); }
CV4VekUser* CV4VekFile::GetUser(int i) const { return V4At(m_users, i); }
CV4VekUser* CV4VekFile::FindUser(unsigned subCode, int n) const { return V4Find(m_users, subCode, n); }
CV4VekUserText* CV4VekFile::GetUserText(int i) const { return V4At(m_userTexts, i); }
CV4VekUserText* CV4VekFile::FindUserText(unsigned subCode, int n) const { return V4Find(m_userTexts, subCode, n); }

CString CV4VekFile::GetRunTitle() const
{
    for (const auto& t : m_texts) {
        if (t->GetSubCode() == 0 && t->GetChannel() == 0) {
            CString s = t->GetText();
            return s.Trim();
        }
    }
    return CString();
}

CString CV4VekFile::GetProcessName() const
{
    const CV4VekArchive* a = FindArchive(1, 1);
    return a ? a->GetText() : CString();
}

CString CV4VekFile::GetProductName() const
{
    const CV4VekArchive* a = FindArchive(2, 1);
    return a ? a->GetText() : CString();
}

// Empty in summary mode, where archive records with sub-code 3 are skipped.
CString CV4VekFile::GetBuildingName() const
{
    const CV4VekArchive* a = FindArchive(3, 1);
    return a ? a->GetText() : CString();
}

CString CV4VekFile::GetOperatorName() const
{
    const CV4VekUser* u = FindUser(1, 1);
    return u ? u->GetText() : CString();
}

CString CV4VekFile::GetOverlayFileName() const
{
    // A user record wins over the user text even when its own text is empty.
    if (const CV4VekUser* u = FindUser(2, 1))
        return u->GetText();
    if (const CV4VekUserText* t = FindUserText(2, 1))
        return t->GetText();
    return CString();
}

// One stored name serves both kinds of curve: the name of an ideal curve file comes back for that
// kind and is empty when a tolerance curve is asked for.
CString CV4VekFile::CurveFileName(int kind) const
{
    // A user record of the wrong kind does not fall back to the user text.
    CString name;
    if (const CV4VekUser* u = FindUser(3, 1))
        name = u->GetText();
    else if (const CV4VekUserText* t = FindUserText(3, 1))
        name = t->GetText();
    return CV4VekHelper::GetFileKind(name) == kind ? name : CString();
}

CString CV4VekFile::GetIdealCurveFileName() const
{
    return CurveFileName(CV4VekHelper::kindIdealCurve);
}

CString CV4VekFile::GetToleranceCurveFileName() const
{
    return CurveFileName(CV4VekHelper::kindToleranceCurve);
}

CString CV4VekFile::GetNotesPictureFileName() const
{
    const CV4VekUserText* t = FindUserText(1, 1);
    return t ? t->GetText() : CString();
}

HDIB CV4VekFile::LoadNotesBitmap() const
{
    const CString name = GetNotesPictureFileName();
    if (name.IsEmpty())
        return nullptr;
    const CString path = ToLocalPath(name);
    // The path comes from the run file, so it is checked to be a regular file before the picture
    // is loaded.
    if (!CV4VekHelper::IsRegularFile(path))
        return nullptr;
    return LoadDibFromFile(path, nullptr);
}

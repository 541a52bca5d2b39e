#include "kalvix/model/legacy/v4_vek_converter.h"

#include "kalvix/model/legacy/v4_vek_helper.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

#include <cstdlib>
#include <sys/stat.h>

namespace {

constexpr unsigned kV4TriggerTime = 30;
constexpr unsigned kV4RTInfo = 31;

}  // namespace

CV4VekConverter::CV4VekConverter() = default;

CV4VekConverter::~CV4VekConverter() = default;

CV4VekFile* CV4VekConverter::GetPass(int i) const
{
    return i >= 0 && i < GetPassCount() ? m_passes[static_cast<size_t>(i)].get() : nullptr;
}

bool CV4VekConverter::OpenFile(const char* path)
{
    // A run names other files (overlay, curves) that are opened through
    // here too: only regular files, never devices, pipes or folders.
    struct stat st {};
    if (!path || !*path || stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    auto file = std::make_unique<CFile>();
    if (!file->Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return false;
    m_pFile = std::move(file);
    m_strPath = path;
    m_nOpen = 1;
    return true;
}

bool CV4VekConverter::Open(const char* path, int summary)
{
    if (!OpenFile(path))
        return false;
    try {
        for (int i = 0;; ++i) {
            m_pFile->SeekToBegin();
            auto pass = std::make_unique<CV4VekFile>(summary);
            pass->SetPass(i);
            pass->SetPath(m_strPath);
            if (pass->ReadFile(*m_pFile) == 0)
                return m_passes.size() >= 2;
            if (!pass->IsValid())
                return false;
            m_passes.push_back(std::move(pass));
        }
    } catch (CException* e) {
        // A damaged file is refused like any other unreadable one.
        e->Delete();
        return false;
    }
}

int CV4VekConverter::GetFileKind() const
{
    return CV4VekHelper::GetFileKind(m_strPath);
}

CString CV4VekConverter::GetRunName() const
{
    const CV4VekFile* pass = GetPass(1);
    return pass ? pass->GetRunTitle() : CString();
}

CString CV4VekConverter::GetProcessName() const
{
    const CV4VekFile* pass = GetPass(1);
    return pass ? pass->GetProcessName() : CString();
}

CString CV4VekConverter::GetProductName() const
{
    const CV4VekFile* pass = GetPass(1);
    return pass ? pass->GetProductName() : CString();
}

COleDateTime CV4VekConverter::GetFileDate() const
{
    if (GetFileKind() == CV4VekHelper::kindRun) {
        CString name = CV4VekHelper::GetFileName(m_strPath);
        name.MakeUpper();
        return CV4VekHelper::DateFromCode(name);
    }
    return ComputeStampDate(false);
}

COleDateTime CV4VekConverter::ComputeStampDate(bool useTriggerRecord) const
{
    const CV4VekFile* run = GetPass(1);
    const CV4VekFile* file = GetPass(0);
    if (useTriggerRecord && run) {
        const CV4VekProcess* trigger = run->FindProcess(kV4TriggerTime, 1);
        if (trigger && trigger->HasBytes(0, 5) && trigger->ByteAt(0) == 0)
            return CV4VekHelper::DateFromSeconds(trigger->I32At(1));
    }
    const CV4VekGlobal* global = file ? file->GetGlobal0() : nullptr;
    COleDateTime base = global ? global->DateTimeStamp() : CV4VekHelper::DateFromCode("B501000");
    const int deviceType = run && run->GetGlobal0() ? run->GetGlobal0()->GetDeviceType() : 0;
    if (deviceType == 0 || deviceType == 1 || !global)
        return base;
    COleDateTime result = base + CV4VekHelper::SpanFromSeconds(global->GetDeltaT0())
        + CV4VekHelper::SpanFromSeconds(global->GetStampSeconds());
    result.SetStatus(COleDateTime::valid);
    return result;
}

COleDateTime CV4VekConverter::GetStartDateTime() const
{
    const CV4VekFile* run = GetPass(1);
    const CV4VekGlobal* global = run ? run->GetGlobal0() : nullptr;
    const int deviceType = global ? global->GetDeviceType() : 0;
    const double version = global ? std::strtod(global->GetVersion().GetString(), nullptr) : 0.0;
    switch (deviceType) {
    case 0:
        return version == 1.99 ? COleDateTime() : ComputeStampDate(false);
    case 1:
        return GetFileKind() == CV4VekHelper::kindRun
            ? CV4VekHelper::DateFromCode(CV4VekHelper::GetFileName(m_strPath))
            : COleDateTime();
    case 6:
    case 7:
        return ComputeStampDate(static_cast<int>(version) > 4);
    case 255:
        return ComputeStampDate(true);
    default:
        return ComputeStampDate(false);
    }
}

int CV4VekConverter::Convert(CObject* pTarget)
{
    if (!pTarget || !m_nOpen || GetPassCount() < 2)
        return 0;
    // By the exact class: a derived class (a curve) is not a plain run.
    if (pTarget->GetRuntimeClass() == RUNTIME_CLASS(CVekfile))
        return ConvertRun(*static_cast<CVekfile*>(pTarget));
    return 0;
}

int CV4VekConverter::ConvertRun(CVekfile& run)
{
    const CV4VekFile& pass = *GetPass(1);
    // Not yet filled here, for want of the run operations they need: the
    // reset parameters (probe, sample and trigger profiles), the probe
    // results with their samples, the process file of the set-up with its
    // referenced tolerance and ideal curves, and the overlay run.
    run.SetOvenStartOffset(pass.GetOvenEntryTime(), true, false, false);
    ConvertZoom(run);
    ConvertMemos(run);
    run.SetReadingCount(static_cast<int>(pass.GetTotalSampleCount()), 0);
    run.SetFilename(CV4VekHelper::MakeValidFileName(pass.GetRunTitle()));
    run.SetNotes(pass.GetNotes());
    const CString loggerName = pass.GetLoggerName();
    run.SetLoggerName(loggerName);
    const int32_t id = pass.GetGlobal0() ? pass.GetGlobal0()->GetIDNumber() : 0;
    int sourceType = 0, origin = 2;
    if (loggerName.IsEmpty() && id == 9999) {
        sourceType = 3;
        origin = 0;
    } else if (loggerName.IsEmpty() && id == 9998) {
        sourceType = 4;
        origin = 1;
    }
    run.SetSourceType(sourceType);
    run.SetEditKind(origin);
    run.SetOperatorName(pass.GetOperatorName());
    run.SetDownloadDateTime(GetFileDate());
    run.SetStartDateTime(GetStartDateTime());
    const CV4VekProcess* rtInfo = pass.FindProcess(kV4RTInfo, 1);
    run.SetSeparateLoggerTabs(rtInfo && rtInfo->ByteAt(4) == 'X' ? 1 : 0, false);
    run.SetSeparateLoggerTabs(0, false);
    run.SetKeepFilenameOnLoad(1);
    run.SetHasFilename(0);
    return 1;
}

void CV4VekConverter::ConvertMemos(CVekfile& run)
{
    if (GetFileKind() == CV4VekHelper::kindSetup)
        return;
    const CV4VekFile& pass = *GetPass(1);
    for (int n = 1; n <= pass.GetMemoCount(); ++n) {
        CMemo memo;
        memo.SetText(pass.GetMemoText(n));
        CMilliseconds time;
        double value = 0.0;
        pass.GetMemoPosition(n, time, value);
        memo.SetPosition(time, value);
        pass.GetMemoPoint(n, time, value);
        memo.SetEndPoint(time, value);
        memo.SetColour(static_cast<unsigned>(pass.GetMemoColour(n)));
        run.AddMemo(memo);
    }
}

void CV4VekConverter::ConvertZoom(CVekfile& run)
{
    run.UpdateFullZoom(0, 0, true, true);
    CMilliseconds start, end;
    double lower = 0.0, upper = 0.0;
    if (GetPass(1)->GetZoom(start, end, lower, upper)) {
        const CZoom zoom(start, end, lower, upper);
        run.AddSavedZoom(zoom);
        run.SetUserZoom(zoom);
        run.SetZoomMode(2);
    } else {
        run.SetUserZoom(run.GetFullZoom());
        run.SetZoomMode(0);
    }
}

int CV4VekStoreLegacy::Open(const char* path)
{
    return m_converter.Open(path, 0) ? 1 : 0;
}

int CV4VekStoreLegacy::Convert(CObject* pRecord)
{
    return m_converter.Convert(pRecord);
}

int CV4VekStoreLegacy::GetFileKind() const
{
    return m_converter.GetFileKind();
}

namespace {

CVekStoreLegacy* MakeV4VekStoreLegacy()
{
    return new CV4VekStoreLegacy;
}

}  // namespace

void RegisterV4VekConverter()
{
    SetVekStoreLegacyFactory(&MakeV4VekStoreLegacy);
}

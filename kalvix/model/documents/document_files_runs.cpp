// Loading a run file by name. Unlike the other kinds, every message of a run
// load is shown only when asked for, and the caller also gets its text.
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/documents/document_files_internal.h"

#include "kalvix/foundation/xstring_array.h"
#include "kalvix/model/documents/model_classes.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/storage/stored_class.h"
#include "kalvix/storage/structured_storage.h"
#include "kalvix/storage/vek_store.h"
#include "platform/afx/exceptions.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kVekfileRoot = "Vekfiles\\Vekfile0";
constexpr unsigned kMsgVekfileWrongClass = 24310;
constexpr unsigned kMsgVekfileException = 24311;
// A run file whose parts do not all read: the file named, then what was
// lost, then what becomes of the run.
constexpr unsigned kMsgRunDamaged = 47371;
constexpr unsigned kMsgRunDamagedProbes = 47372;
constexpr unsigned kMsgRunDamagedRecordedProbes = 47373;
constexpr unsigned kMsgRunDamagedExtraChannels = 47374;
constexpr unsigned kMsgRunDamagedOtherParts = 47375;
constexpr unsigned kMsgRunDamagedOverlay = 47376;
constexpr unsigned kMsgRunDamagedPosition = 47377;
constexpr unsigned kMsgRunDamagedUnreadable = 47378;
constexpr unsigned kMsgRunDamagedWholeOverlay = 47379;
constexpr unsigned kMsgDocumentDamaged = 47382;

std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '\\') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

// The number that ends a member's name ("ProbeResult12": 12), or -1.
int TrailingNumber(const std::string& name, const std::string& stem)
{
    const std::size_t at = name.rfind(stem);
    if (at == std::string::npos || at + stem.size() >= name.size())
        return -1;
    const std::string digits = name.substr(at + stem.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::atoi(digits.c_str());
}

// What could not be read of one run of the file (the run itself or one of
// its overlays).
struct SLostOfRun
{
    std::map<std::string, std::set<int>> probes;   // list name -> positions
    std::vector<std::string> others;
    bool whole = false;                            // an overlay not read at all
};

// A probe by the name the user knows it by: its number where the probes that
// were read show that numbers follow positions, else its position.
CString ProbeName(const CVekfile* run, int position)
{
    bool numbered = run != nullptr;
    // (a place whose probe was lost is empty: every place is looked at)
    const int places = run != nullptr ? run->GetProbeCount(true, false, true) + position + 1 : 0;
    for (int i = 0; numbered && i < places; ++i) {
        const CProbeResult* probe = run->GetProbeResult(i, false, true);
        if (probe != nullptr && probe->GetProbeNumber() != i + 1)
            numbered = false;
    }
    CString name;
    if (numbered)
        name.Format("#%d", position + 1);
    else
        name = FormatResourceString(kMsgRunDamagedPosition, CString(std::to_string(position + 1).c_str()));
    return name;
}

CString JoinTexts(const std::vector<CString>& texts)
{
    CString joined;
    for (const CString& text : texts) {
        if (!joined.IsEmpty())
            joined += ", ";
        joined += text;
    }
    return joined;
}

// The user's words for the parts of the run file that could not be read.
CString DescribeLostParts(const CVekfile& run, const std::vector<std::string>& unread, const CString& path)
{
    static const std::pair<const char*, const char*> kProbeLists[] = {
        {"ProbeResults", "ProbeResult"}, {"BackupProbeResults", "BackupProbeResult"},
        {"ExtraProbeResults", "ExtraProbeResult"}};
    // Owner -1 is the run itself, n its overlay n.
    std::map<int, SLostOfRun> lost;
    for (const std::string& part : unread) {
        std::vector<std::string> names = SplitPath(part);
        int owner = -1;
        std::size_t from = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const int overlay = TrailingNumber(names[i], "OverlaidVekfile");
            if (names[i].rfind("OverlaidVekfile", 0) == 0 && overlay >= 0) {
                owner = overlay;
                from = i + 1;
            } else if (names[i] == "Vekfile0" && owner == -1) {
                from = i + 1;
            }
        }
        std::vector<std::string> tail(names.begin() + static_cast<std::ptrdiff_t>(std::min(from, names.size())),
                                      names.end());
        if (!tail.empty() && tail.back() == "ClassData")
            tail.pop_back();
        SLostOfRun& of = lost[owner];
        if (tail.empty()) {
            of.whole = true;
            continue;
        }
        bool probe = false;
        for (const auto& [list, stem] : kProbeLists)
            if (tail.size() == 2 && tail[0] == list) {
                const int position = TrailingNumber(tail[1], stem);
                if (position >= 0) {
                    of.probes[list].insert(position);
                    probe = true;
                }
            }
        if (probe)
            continue;
        std::string name;
        for (const std::string& t : tail)
            name += (name.empty() ? "" : "\\") + t;
        if (std::find(of.others.begin(), of.others.end(), name) == of.others.end())
            of.others.push_back(name);
    }
    CString text = FormatResourceString(kMsgRunDamaged, path);
    // The overlays keep their places only when none was lost whole.
    const bool overlaysInPlace = std::none_of(lost.begin(), lost.end(), [](const auto& l) { return l.second.whole; });
    for (const auto& [owner, of] : lost) {
        const CVekfile* which = owner < 0                                                    ? &run
                                : overlaysInPlace && owner < run.GetOverlayCount() ? run.GetOverlay(owner)
                                                                                   : nullptr;
        const CString number(std::to_string(owner + 1).c_str());
        if (of.whole) {
            text += "\r\n" + FormatResourceString(kMsgRunDamagedWholeOverlay, number);
            continue;
        }
        const CString lead = owner >= 0 ? FormatResourceString(kMsgRunDamagedOverlay, number) : CString();
        const auto line = [&](unsigned id, const std::set<int>& positions) {
            std::vector<CString> names;
            for (int position : positions)
                names.push_back(ProbeName(which, position));
            text += "\r\n" + lead + (lead.IsEmpty() ? "" : " ") + FormatResourceString(id, JoinTexts(names));
        };
        if (auto it = of.probes.find("ProbeResults"); it != of.probes.end())
            line(kMsgRunDamagedProbes, it->second);
        if (auto it = of.probes.find("BackupProbeResults"); it != of.probes.end())
            line(kMsgRunDamagedRecordedProbes, it->second);
        if (auto it = of.probes.find("ExtraProbeResults"); it != of.probes.end())
            line(kMsgRunDamagedExtraChannels, it->second);
        std::vector<CString> others;
        for (const std::string& other : of.others)
            if (!other.empty())
                others.push_back(CString(other.c_str()));
        if (!others.empty())
            text += "\r\n" + lead + (lead.IsEmpty() ? "" : " ") + FormatResourceString(kMsgRunDamagedOtherParts, JoinTexts(others));
    }
    return text;
}

// The file has a run's storage with its record's stream.
bool HoldsRunStorage(CVekStore* store)
{
    CStructuredStorage* root = store != nullptr ? store->GetRootStorage() : nullptr;
    if (root == nullptr)
        return false;
    std::unique_ptr<CXStringArray> elements(root->ListElements(nullptr, kVekfileRoot));
    if (!elements)
        return false;
    for (int i = 0; i < elements->GetSize(); ++i)
        if (CString(elements->GetAt(i)) == "f,ClassData")
            return true;
    return false;
}

}  // namespace

int LoadVekfile(CVekfile* run, CString path, CString& errorText, int messages, CString* damage)
{
    RegisterModelClasses();
    if (!run)
        return 0;
    // messages 0: nothing is said; 1: the reason is shown and given back;
    // 2: it is only given back, for a caller that shows it itself (the
    // document, which told a missing file twice).
    auto tell = [&](const CString& text) {
        if (!messages)
            return;
        if (messages != 2)
            ShowDocumentMessage(text);
        errorText = text;
    };
    try {
        CDocumentCallStore store(path);
        if (!store->Open(0)) {
            tell(IsDamagedDocumentFile(path) ? FormatResourceString(kMsgDocumentDamaged, path)
                                             : FormatStoreErrorMessage(store->GetLastError(), path));
            return 0;
        }
        if (!IsStoredClass(store.get(), "CVekfile", kVekfileRoot)) {
            // A run's storage whose record does not tell its class: a run
            // file that is damaged, not a file of another kind.
            tell(HoldsRunStorage(store.get()) ? FormatResourceString(kMsgRunDamagedUnreadable, path)
                                              : FormatResourceString(kMsgVekfileWrongClass, store->GetPath()));
            return 0;
        }
        // The store is closed right after the run is read.
        run->SetDropProbeStreamsOnLoad(true);
        CStructuredStorage::CUnreadScope unread;
        const int read = store->ReadObject(run, nullptr, kVekfileRoot);
        run->SetDropProbeStreamsOnLoad(false);
        if (!read) {
            // A run file whose run record does not read: it is damaged.
            tell(FormatResourceString(kMsgRunDamagedUnreadable, path));
            return 0;
        }
        if (!unread.GetParts().empty()) {
            // Never shown as if it were whole: the caller that can show the
            // run as damaged is told what was lost; any other refuses it.
            const CString lost = DescribeLostParts(*run, unread.GetParts(), path);
            if (damage == nullptr) {
                tell(lost);
                return 0;
            }
            *damage = lost;
            // What could be read stands as a run of its own.
            run->DropLostProbes();
        }
        if (!run->m_bKeepFilenameOnLoad)
            run->SetFilename(path);
        return 1;
    } catch (CException* e) {
        e->Delete();
        tell(FormatResourceString(kMsgVekfileException, path));
        return 0;
    }
}

int IsVekfile(CString path, int messages)
{
    return IsStoredClassFile(path, messages, "CVekfile", kVekfileRoot);
}

/*
 * Holds the receivers as heap objects behind raw pointers and carries them through copying,
 * reordering, merging with reported hardware and storage in the settings file. An entry belongs to
 * the network until DetachReceiver hands it back or a removal, a copy into this network or the
 * destructor deletes it. List positions serve as indexes for callers and as suffixes of the stored
 * keys, so moving, merging or removing changes what an index means, while a receiver object keeps
 * its address until it is deleted.
 */
#include "kalvix/comms/telemetry/radio_receiver_network.h"

#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/foundation/ini_file.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

const std::string kSection = "RADIO_RECEIVER_NETWORK";
const std::string kCountKey = "NumberOfRadioReceivers";
// This key and the band, base and offset keys get the list index appended, as in RadioReceiverID0;
// the count and the master index are stored once.
const std::string kIdKey = "RadioReceiverID";
const std::string kBandKey = "RadioReceiverFrequencyBand";
const std::string kBaseKey = "RadioReceiverBaseFrequency";
const std::string kOffsetKey = "RadioReceiverFrequencyOffset";
const std::string kMasterKey = "RadioReceiverMasterReceiver";
// Load gives this to an entry without a stored band; being above 39, it yields no working
// frequency.
constexpr unsigned char kBandNotSet = 255;

// A key counts only when present with a value.
bool ReadText(const CIniFile& file, const std::string& key, std::string& value)
{
    return file.ReadString(kSection, key, value) && !value.empty();
}

// On false the value is left untouched, so the caller's default stands. Text that does not start
// with a number reads as 0 and still counts as present.
bool ReadNumber(const CIniFile& file, const std::string& key, int& value)
{
    std::string text;
    if (!ReadText(file, key, text))
        return false;
    value = std::atoi(text.c_str());
    return true;
}

bool ReadReal(const CIniFile& file, const std::string& key, double& value)
{
    std::string text;
    if (!ReadText(file, key, text))
        return false;
    value = std::atof(text.c_str());
    return true;
}

bool IsBaseAndOffsetBand(unsigned char band) { return band >= 30 && band <= 39; }

} // namespace

CRadioReceiverNetwork::CRadioReceiverNetwork(const CRadioReceiverNetwork& other) : CObject()
{
    CopyFrom(other);
}

CRadioReceiverNetwork& CRadioReceiverNetwork::operator=(const CRadioReceiverNetwork& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CRadioReceiverNetwork::~CRadioReceiverNetwork()
{
    RemoveAll();
}

// Copies deeply, so that two networks never own the same receiver and delete it twice. Null
// entries are dropped, which can shift the indexes against the source.
void CRadioReceiverNetwork::CopyFrom(const CRadioReceiverNetwork& other)
{
    // Without this check RemoveAll would delete the very receivers about to be copied.
    if (this == &other)
        return;
    RemoveAll();
    for (const CRadioReceiver* receiver : other.m_receivers)
        if (receiver != nullptr)
            m_receivers.push_back(new CRadioReceiver(*receiver));
}

// Pointers obtained earlier from GetReceiver dangle after this.
void CRadioReceiverNetwork::RemoveAll()
{
    for (CRadioReceiver* receiver : m_receivers)
        delete receiver;
    m_receivers.clear();
}

CRadioReceiver* CRadioReceiverNetwork::GetReceiver(int index) const
{
    return index >= 0 && index < GetReceiverCount() ? m_receivers[static_cast<size_t>(index)] : nullptr;
}

void CRadioReceiverNetwork::AddReceiver(CRadioReceiver* receiver)
{
    m_receivers.push_back(receiver);
}

void CRadioReceiverNetwork::InsertReceiver(int index, CRadioReceiver* receiver)
{
    // An index outside the list appends instead of failing, so the receiver handed over is always
    // owned.
    if (index < 0 || index > GetReceiverCount())
        index = GetReceiverCount();
    m_receivers.insert(m_receivers.begin() + index, receiver);
}

// Returns no pointer: fetch it with GetReceiver first, as MoveReceiver does, or the receiver is
// lost to its new owner.
void CRadioReceiverNetwork::DetachReceiver(int index)
{
    if (index >= 0 && index < GetReceiverCount())
        m_receivers.erase(m_receivers.begin() + index);
}

void CRadioReceiverNetwork::RemoveReceiver(int index)
{
    if (index < 0 || index >= GetReceiverCount())
        return;
    delete m_receivers[static_cast<size_t>(index)];
    m_receivers.erase(m_receivers.begin() + index);
}

// RemoveReceiver does not apply this rule itself; ask here before calling it.
bool CRadioReceiverNetwork::CanRemoveReceiver(int index) const
{
    const CRadioReceiver* receiver = GetReceiver(index);
    return GetReceiverCount() > 1 && receiver != nullptr && !receiver->m_bOnline;
}

bool CRadioReceiverNetwork::CanMoveReceiver(int index) const
{
    const CRadioReceiver* receiver = GetReceiver(index);
    return receiver != nullptr && !(receiver->m_bMaster && receiver->m_bOnline);
}

void CRadioReceiverNetwork::MoveReceiver(int from, int to, bool resetMaster)
{
    CRadioReceiver* moving = GetReceiver(from);
    CRadioReceiver* target = GetReceiver(to);
    if (from != to && moving != nullptr && target != nullptr) {
        if (resetMaster) {
            moving->m_bMaster = 0;
            target->m_bMaster = 0;
        }
        // Both indexes were checked against the full list, so the target is at most the count of
        // the shortened one. With A, B, C, moving 0 to 2 leaves B, C and then inserts at the end:
        // B, C, A.
        DetachReceiver(from);
        InsertReceiver(to, moving);
    }
    // Runs even when nothing moved, so a call with equal indexes still marks the first receiver as
    // master.
    if (resetMaster && !m_receivers.empty() && m_receivers.front() != nullptr)
        m_receivers.front()->m_bMaster = 1;
}

bool CRadioReceiverNetwork::SetFrequencyBand(unsigned char band, double baseMegahertz, double offsetMegahertz)
{
    bool changed = false;
    for (CRadioReceiver* receiver : m_receivers) {
        if (receiver == nullptr)
            continue;
        if (receiver->GetBand() != band) {
            receiver->SetBand(band);
            changed = true;
        }
        // Base and offset are written even where the band already matched, and writing them does
        // not count as a change in the result.
        if (IsBaseAndOffsetBand(band) && baseMegahertz > 0 && offsetMegahertz > 0) {
            receiver->SetBaseFrequency(baseMegahertz);
            receiver->SetFrequencyOffset(offsetMegahertz);
        }
    }
    return changed;
}

void CRadioReceiverNetwork::ClearOnlineFlags()
{
    for (CRadioReceiver* receiver : m_receivers)
        if (receiver != nullptr)
            receiver->m_bOnline = 0;
}

void CRadioReceiverNetwork::MergeReported(const std::vector<CRadioReceiver>& reported)
{
    if (!m_receivers.empty())
        ClearOnlineFlags();
    for (const CRadioReceiver& receiver : reported) {
        auto same = std::find_if(m_receivers.begin(), m_receivers.end(), [&receiver](const CRadioReceiver* r) {
            return r != nullptr && r->m_nReceiverId == receiver.m_nReceiverId;
        });
        // Assigning in place keeps the entry's position and address. An ID that occurs twice in
        // the reported list ends up as one entry holding the later values.
        if (same != m_receivers.end())
            **same = receiver;
        else
            m_receivers.push_back(new CRadioReceiver(receiver));
    }
}

void CRadioReceiverNetwork::OrderOnlineFirst()
{
    std::stable_partition(m_receivers.begin(), m_receivers.end(),
                          [](const CRadioReceiver* r) { return r != nullptr && r->m_bOnline; });
    auto master = std::find_if(m_receivers.begin(), m_receivers.end(),
                               [](const CRadioReceiver* r) { return r != nullptr && r->m_bMaster; });
    // Rotating moves the master to the front and shifts those before it back by one. For A
    // offline, B online, C offline master, D online, the partition gives B, D, A, C and the
    // rotation C, B, D, A, so even an offline master leads.
    if (master != m_receivers.end() && master != m_receivers.begin())
        std::rotate(m_receivers.begin(), master, master + 1);
}

bool CRadioReceiverNetwork::Save(CIniFile* file) const
{
    if (file == nullptr)
        return false;
    file->WriteInt(kSection, kCountKey, GetReceiverCount());
    int master = 0;
    for (int i = 0; i < GetReceiverCount(); ++i) {
        const CRadioReceiver* receiver = m_receivers[static_cast<size_t>(i)];
        if (receiver == nullptr)
            continue;
        const std::string n = std::to_string(i);
        // Written unsigned, so an ID held as -1 is stored as 65535; Load casts it back to the same
        // 16 bits.
        file->WriteInt(kSection, kIdKey + n, static_cast<unsigned short>(receiver->m_nReceiverId));
        file->WriteInt(kSection, kBandKey + n, receiver->GetBand());
        file->WriteDouble(kSection, kBaseKey + n, receiver->GetBaseFrequency(), 4);
        file->WriteDouble(kSection, kOffsetKey + n, receiver->GetFrequencyOffset(), 4);
        if (receiver->m_bMaster)
            master = i;
    }
    // With several masters the last index wins; with none, 0 is stored and the first receiver
    // becomes master on loading.
    file->WriteInt(kSection, kMasterKey, master);
    return true;
}

bool CRadioReceiverNetwork::Load(const CIniFile* file)
{
    if (file == nullptr)
        return false;
    int count = 0;
    if (!ReadNumber(*file, kCountKey, count) || count == 0)
        return false;
    for (int i = 0; i < count; ++i) {
        auto* receiver = new CRadioReceiver;
        // Set before reading, so that a missing key leaves a recognizable unset value rather than
        // the module's own default.
        receiver->SetBand(kBandNotSet);
        receiver->SetBaseFrequency(0.0);
        receiver->SetFrequencyOffset(0.0);
        const std::string n = std::to_string(i);
        int number = 0;
        double real = 0.0;
        if (ReadNumber(*file, kIdKey + n, number))
            receiver->m_nReceiverId = static_cast<std::int16_t>(static_cast<unsigned short>(number & 0xFFFF));
        if (ReadNumber(*file, kBandKey + n, number))
            receiver->SetBand(static_cast<unsigned char>(number & 0xFF));
        if (ReadReal(*file, kBaseKey + n, real))
            receiver->SetBaseFrequency(real);
        if (ReadReal(*file, kOffsetKey + n, real))
            receiver->SetFrequencyOffset(real);
        AddReceiver(receiver);
    }
    int master = -1;
    // The stored index counts from the front of the list, so it names the receiver that was saved
    // as master when Load began with an empty network. An index out of range marks none.
    if (ReadNumber(*file, kMasterKey, master) && master >= 0 && master < GetReceiverCount())
        if (CRadioReceiver* receiver = GetReceiver(master))
            receiver->m_bMaster = 1;
    return true;
}

// The radio receivers of the installation as one ordered list: the master
// receiver (on USB) first, the others reached through it. The network owns
// its receivers and keeps, from one run of the program to the next, each
// one's ID, frequency band, base frequency and offset and which is master
// (section "RADIO_RECEIVER_NETWORK" of the settings file); whether a
// receiver answered since the program started is never stored.
#pragma once

#include "platform/afx/object.h"

#include <vector>

class CIniFile;
class CRadioReceiver;

class CRadioReceiverNetwork : public CObject
{
public:
    CRadioReceiverNetwork() = default;
    CRadioReceiverNetwork(const CRadioReceiverNetwork& other);
    CRadioReceiverNetwork& operator=(const CRadioReceiverNetwork& other);
    ~CRadioReceiverNetwork() override;

    // Copies of the other network's receivers in place of this one's.
    void CopyFrom(const CRadioReceiverNetwork& other);
    void RemoveAll();

    int GetReceiverCount() const { return static_cast<int>(m_receivers.size()); }
    // Null outside the list.
    CRadioReceiver* GetReceiver(int index) const;
    // The network takes the receiver.
    void AddReceiver(CRadioReceiver* receiver);
    // Before the entry at the index (at the end for the count).
    void InsertReceiver(int index, CRadioReceiver* receiver);
    // Out of the list without deleting it (the caller takes it).
    void DetachReceiver(int index);
    void RemoveReceiver(int index);

    // More than one receiver and this one not online.
    bool CanRemoveReceiver(int index) const;
    // An online master stays where it is.
    bool CanMoveReceiver(int index) const;
    // Moves the entry (the target index counts in the shortened list); with
    // resetMaster the two lose their master flag and whatever receiver is
    // then first becomes the master.
    void MoveReceiver(int from, int to, bool resetMaster);
    // The band on every receiver (and, for the plans of bands 30 to 39,
    // the base frequency and offset when both are above 0); whether any
    // band changed.
    bool SetFrequencyBand(unsigned char band, double baseMegahertz, double offsetMegahertz);
    void ClearOnlineFlags();
    // The receivers the hardware reported: into an empty network as copies
    // in their order; otherwise every receiver loses its online mark, a
    // reported receiver replaces the first one of its ID (all fields) and
    // one of a new ID is appended.
    void MergeReported(const std::vector<CRadioReceiver>& reported);
    // The online receivers first, in their order (the others keep theirs),
    // then the first master at the front; no master marks change.
    void OrderOnlineFirst();

    // False without a file; Load also when the file holds no receivers.
    // Loading appends to the list.
    bool Load(const CIniFile* file);
    bool Save(CIniFile* file) const;

private:
    std::vector<CRadioReceiver*> m_receivers;
};

// A picture of (part of) the product with the probes drawn on it, and the
// lists of such pictures kept in a sub-storage.
#pragma once

#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "platform/afx/afxstring.h"

#include <vector>

class CStructuredStorage;

class CProbeBitmap : public CObject
{
    DECLARE_SERIAL(CProbeBitmap)
public:
    CProbeBitmap() = default;
    CProbeBitmap(const CProbeBitmap& other);
    CProbeBitmap& operator=(const CProbeBitmap& other);
    ~CProbeBitmap() override;

    bool IsEqual(const CProbeBitmap& other) const;

    CString GetText() const { return m_strText; }
    void SetText(const CString& text) { m_strText = text; }
    HDIB GetPicture() const { return m_pPicture; }
    // Takes ownership; null removes the picture.
    void SetPicture(HDIB picture);

    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    CProbeMapEntry* GetEntry(int i);
    void AddEntry(const CProbeMapEntry& entry) { m_entries.push_back(entry); }
    void RemoveEntry(int i);
    void RemoveAllEntries() { m_entries.clear(); }

    void Serialize(CArchive& ar) override;

    HDIB m_pPicture = nullptr;
    CString m_strText;
    std::vector<CProbeMapEntry> m_entries;
};

// An owning list of probe pictures; a slot may be empty (null).
using CProbeBitmapList = std::vector<CProbeBitmap*>;

// Writes each present picture i as "<name>"\"ProbeBitmap%d"\"ClassData".
bool StoreProbeBitmaps(int n, CStructuredStorage* storage, CProbeBitmapList& pictures, const char* name);
// Fills the n slots of the list (which must hold n slots) with new pictures
// read from the named sub-storage; a missing member gives a default picture.
void LoadProbeBitmaps(int n, CStructuredStorage* storage, CProbeBitmapList& pictures, const char* name);
// Deletes every picture and empties the list.
void DeleteProbeBitmaps(CProbeBitmapList& pictures);

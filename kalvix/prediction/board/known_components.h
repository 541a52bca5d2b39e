#pragma once
// The heights and material classes last used for part numbers, kept from
// board to board in a small text file ("Components.txt" in the program
// folder): one component a line, "part number,height in mm,class" with
// "\r\n" line ends. A part number holding a comma or starting with a double
// quote is written in double quotes (a quote inside doubled); the reader
// takes a quoted first field, and a line without quotes as before.

#include "kalvix/foundation/millimeters.h"
#include "platform/afx/afxstring.h"

#include <memory>
#include <vector>

class CPcb;

class CBasicComponent : public CObject
{
    DECLARE_DYNAMIC(CBasicComponent)
public:
    CBasicComponent() = default;
    CBasicComponent(const CString& partNumber, double heightMm, int materialClass)
    {
        Set(partNumber, heightMm, materialClass);
    }
    CBasicComponent(const CBasicComponent& other) = default;
    CBasicComponent& operator=(const CBasicComponent& other) = default;
    ~CBasicComponent() override = default;

    void Set(const CString& partNumber, double heightMm, int materialClass)
    {
        m_partNumber = partNumber;
        m_height.SetValue(heightMm, kLengthMillimeters);
        m_materialClass = materialClass;
    }
    CString GetPartNumber() const { return m_partNumber; }
    CMillimeters GetHeight() const { return m_height; }
    int GetMaterialClass() const { return m_materialClass; }

private:
    CString m_partNumber;
    CMillimeters m_height;
    int m_materialClass = 2;
};

class CKnownComponents : public CObject
{
    DECLARE_DYNAMIC(CKnownComponents)
public:
    CKnownComponents() = default;
    ~CKnownComponents() override = default;

    // Replaces the list by the file's lines (malformed ones skipped) and
    // sorts it; a file that cannot be opened or read leaves the list as it
    // was and gives false with the reason (the file error's message).
    bool Load(const char* path, CString* reason = nullptr);
    // Writes the list; an empty list leaves the file alone (true). False
    // with the reason when the file could not be written (the old one kept).
    bool Save(const char* path, CString* reason = nullptr) const;
    // The entry of the part number; NULL when the sorted walk passes it.
    CBasicComponent* Find(const CString& partNumber) const;
    // Sets height and class of every library definition whose part number
    // is in the list.
    void ApplyTo(CPcb* pcb) const;
    // Takes height and class of every library definition with a part number
    // and a height into the list.
    void LearnFrom(CPcb* pcb);
    void Add(CBasicComponent* component);
    void AddCopy(const CBasicComponent* component);
    void RemoveAll() { m_components.clear(); }
    void Sort();
    int GetCount() const { return static_cast<int>(m_components.size()); }
    const CBasicComponent* GetAt(int index) const { return m_components[static_cast<std::size_t>(index)].get(); }
    static int CompareNames(const CBasicComponent& a, const CBasicComponent& b);

private:
    std::vector<std::unique_ptr<CBasicComponent>> m_components;
};

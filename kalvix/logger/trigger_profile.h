// The conditions that start and end a logger's recording: one quantity per
// condition, the start conditions of the runs with an end trigger, and the
// list of them a reset programs.
#pragma once

#include "platform/afx/datetime.h"
#include "platform/afx/object.h"

#include <vector>

class CArchive;

// One condition as a plain value. Which fields matter depends on the type: the level for rising
// and falling triggers, the time for a date trigger. The setters check nothing and leave the other
// fields alone, so changing the type keeps the old level and time.
class CTriggerQuantity : public CObject
{
    DECLARE_SERIAL(CTriggerQuantity)
public:
    // The type is archived as its number, so existing values must keep their meaning; a new type
    // needs a new number.
    enum Type {
        typeNone = 0,
        typeRising = 1,
        typeFalling = 2,
        typeDateTime = 3,
        typeButton = 4,
        typeExternal = 5,
        typeDuration = 6,
        typeCombined = 7,
    };

    CTriggerQuantity() = default;
    // CObject cannot be copied, so the base is built afresh and the members follow through
    // CopyFrom. A member added to the class must be added there too, or copies lose it silently.
    CTriggerQuantity(const CTriggerQuantity& other) : CObject() { CopyFrom(other); }
    CTriggerQuantity& operator=(const CTriggerQuantity& other)
    {
        CopyFrom(other);
        return *this;
    }
    ~CTriggerQuantity() override = default;
    void CopyFrom(const CTriggerQuantity& other);
    bool operator==(const CTriggerQuantity& other) const;

    int GetTriggerType() const { return m_nType; }
    void SetTriggerType(int type) { m_nType = type; }
    double GetTriggerLevel() const { return m_dLevel; }
    void SetTriggerLevel(double level) { m_dLevel = level; }
    // Returns a copy, so changing the result does not alter the trigger; SetTriggerTime does that.
    COleDateTime GetTriggerTime() const { return m_time; }
    void SetTriggerTime(const COleDateTime& time) { m_time = time; }
    int GetDefinedFlag() const { return m_nDefined; }
    void SetDefinedFlag(int flag) { m_nDefined = flag; }
    int GetTriggerChannel() const { return m_nChannel; }
    void SetTriggerChannel(int channel) { m_nChannel = channel; }

    void Serialize(CArchive& ar) override;

    int m_nReserved = 0;
    int m_nCombinationMask = 0;   // not stored
    double m_dDuration = 0.0;     // ms, not stored

private:
    int m_nType = typeNone;
    double m_dLevel = 0.0;
    COleDateTime m_time;
    int m_nDefined = 0;
    int m_nChannel = 0;
};

// An ordered list of quantities plus an end trigger, which is held apart from the list and is not
// counted by GetCount.
class CTriggerDefinitions : public CObject
{
    DECLARE_SERIAL(CTriggerDefinitions)
public:
    // Gives the end trigger the button type, where a quantity by itself starts as typeNone.
    CTriggerDefinitions();
    CTriggerDefinitions(const CTriggerDefinitions& other) : CObject() { CopyFrom(other); }
    CTriggerDefinitions& operator=(const CTriggerDefinitions& other)
    {
        CopyFrom(other);
        return *this;
    }
    ~CTriggerDefinitions() override = default;
    void CopyFrom(const CTriggerDefinitions& other);
    bool operator==(const CTriggerDefinitions& other) const;

    int AddTriggerQuantity(const CTriggerQuantity& quantity);
    int GetCount() const { return static_cast<int>(m_quantities.size()); }
    // Gives null for an index outside the list. The pointer leads into the vector, so adding or
    // removing a quantity can leave it dangling.
    CTriggerQuantity* GetTriggerQuantity(int i);
    const CTriggerQuantity* GetTriggerQuantity(int i) const;
    int SetTriggerQuantity(int i, const CTriggerQuantity& quantity);
    int RemoveTriggerQuantity(int i);
    // Never null, since it points at a member; it stays valid as long as this object lives.
    CTriggerQuantity* GetEndTrigger() { return &m_endTrigger; }
    const CTriggerQuantity* GetEndTrigger() const { return &m_endTrigger; }

    // Quantity i goes to stream "TriggerDefinition%d"; the end trigger is
    // not stored.
    void Serialize(CArchive& ar) override;

private:
    std::vector<CTriggerQuantity> m_quantities;
    CTriggerQuantity m_endTrigger;
};

// The outermost list, owning its definitions by value. Copying a profile therefore copies every
// definition and quantity, and the two can then be changed independently.
class CTriggerProfile : public CObject
{
    DECLARE_SERIAL(CTriggerProfile)
public:
    CTriggerProfile() = default;
    CTriggerProfile(const CTriggerProfile& other) : CObject() { CopyFrom(other); }
    CTriggerProfile& operator=(const CTriggerProfile& other)
    {
        CopyFrom(other);
        return *this;
    }
    ~CTriggerProfile() override = default;
    void CopyFrom(const CTriggerProfile& other);
    bool operator==(const CTriggerProfile& other) const;

    int AddTriggerDefinitions(const CTriggerDefinitions& definitions);
    // Empties the list only; m_nProfileSetting keeps its value.
    void RemoveAll() { m_definitions.clear(); }
    int GetCount() const { return static_cast<int>(m_definitions.size()); }
    CTriggerDefinitions* GetTriggerDefinitions(int i);
    const CTriggerDefinitions* GetTriggerDefinitions(int i) const;
    int SetTriggerDefinitionsAt(int i, const CTriggerDefinitions& definitions);
    int RemoveTriggerDefinitions(int i);

    // Definitions i go to child storage "TriggerProfile%d".
    void Serialize(CArchive& ar) override;

    // Takes part in copying and comparison, so two profiles with equal lists but different
    // settings are unequal.
    int m_nProfileSetting = 0;

private:
    std::vector<CTriggerDefinitions> m_definitions;
};

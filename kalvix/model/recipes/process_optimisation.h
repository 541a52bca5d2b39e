#pragma once
// The process optimisation a recipe keeps for the prediction selection
// dialog: a temperature change per oven zone, a line-speed change in percent
// and the line speed or process time that results.

#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/object.h"

#include <vector>

class CProcessOptimisation : public CObject
{
    DECLARE_SERIAL(CProcessOptimisation)
public:
    CProcessOptimisation() = default;
    CProcessOptimisation(const CProcessOptimisation& other);
    CProcessOptimisation& operator=(const CProcessOptimisation& other);
    ~CProcessOptimisation() override = default;

    // Copies every field; nothing when given none or itself.
    virtual void CopyTo(CProcessOptimisation* target) const;
    virtual int IsEqual(const CProcessOptimisation* other) const;

    CMilliseconds GetProcessTime() const { return m_processTime; }

    void Serialize(CArchive& ar) override;

    CMilliseconds m_firstTime;
    double m_dLineSpeed = 0.0;
    CMilliseconds m_processTime;
    std::vector<double> m_zoneChanges;   // one per oven zone, in zone order
    int m_nSpeedChange = 0;              // percent, -99 to 100
    std::vector<CMilliseconds> m_times;
};

// The wizards that make a tolerance curve (or a kiln's ideal curve) from
// recorded runs, one class per process kind; what they share: the process
// kind the pages read (0 reflow, 1 furnace, 2 oven, 3 food; kinds 1 to 3
// change how a recorded run is used) and the number of points to which
// curves derived from runs are resampled. CreateToleranceCurveWizard picks
// the class of the installation's product family. The pages come with the
// wizards' own work; until then a wizard ends at once.
#pragma once

#include "kalvix/wizard/ui/wizard.h"

class CCmdTarget;
class CToleranceCurve;

class CToleranceCurveWizard : public CWizard
{
    Q_OBJECT

public:
    static constexpr int kDefaultCurvePointCount = 50;

    CToleranceCurveWizard(CCmdTarget* document, CToleranceCurve* curve, QWidget* parent = nullptr);
    ~CToleranceCurveWizard() override;

    int CreatePages() override;
    int DefineSequence() override;

    int GetProcessKind() const { return m_processKind; }
    void SetProcessKind(int kind) { m_processKind = kind; }
    int GetCurvePointCount() const { return m_curvePointCount; }
    void SetCurvePointCount(int count) { m_curvePointCount = count; }
    CCmdTarget* GetDocument() const { return m_document; }
    // The curve edited; null for a new one.
    CToleranceCurve* GetCurve() const { return m_curve; }

protected:
    CCmdTarget* m_document = nullptr;
    CToleranceCurve* m_curve = nullptr;
    int m_processKind = 0;
    int m_curvePointCount = kDefaultCurvePointCount;
};

class CReflowToleranceCurveWizard : public CToleranceCurveWizard
{
    Q_OBJECT
public:
    using CToleranceCurveWizard::CToleranceCurveWizard;
};

class CFurnaceToleranceCurveWizard : public CToleranceCurveWizard
{
    Q_OBJECT
public:
    using CToleranceCurveWizard::CToleranceCurveWizard;
};

class COvenToleranceCurveWizard : public CToleranceCurveWizard
{
    Q_OBJECT
public:
    using CToleranceCurveWizard::CToleranceCurveWizard;
};

class CFoodToleranceCurveWizard : public CToleranceCurveWizard
{
    Q_OBJECT
public:
    using CToleranceCurveWizard::CToleranceCurveWizard;
};

// A kiln's ideal curve: the process kind stays the class's own.
class CKilnIdealCurveWizard : public CToleranceCurveWizard
{
    Q_OBJECT
public:
    CKilnIdealCurveWizard(CCmdTarget* document, CToleranceCurve* curve, QWidget* parent = nullptr);
};

// The wizard of a product family (EProductFamily), prepared with its
// process kind and point count; the caller owns it.
CToleranceCurveWizard* CreateToleranceCurveWizard(int productFamily, CCmdTarget* document, CToleranceCurve* curve);
// The same for the installation's family (the application's settings).
CToleranceCurveWizard* CreateToleranceCurveWizard(CCmdTarget* document, CToleranceCurve* curve);

// What a logger that grades a run itself is told to test: three analyses of
// an oven recipe (product value, time at up to three levels, peak
// temperature), the probes of each test, the probe count and four switches.
// Kept as a document of its own and with downloaded runs, and exchanged with
// the logger as the 208-byte pass/fail block.
#pragma once

#include "kalvix/model/parameters/pass_fail_parameters.h"
#include "platform/afx/afxstring.h"

class CLoggerPassFailBlock;
class CRecipe;

class COvenPassFailParameters : public CPassFailParameters
{
    DECLARE_SERIAL(COvenPassFailParameters)
public:
    static constexpr int kSchema = 1;
    // The analysis type codes the tests use.
    static constexpr int kValueType = 7;
    static constexpr int kLevelType = 3;
    static constexpr int kPeakType = 2;

    // A default oven recipe, or one that copies the given recipe.
    explicit COvenPassFailParameters(const CRecipe* recipe = nullptr);
    COvenPassFailParameters(const COvenPassFailParameters& other);
    COvenPassFailParameters& operator=(const COvenPassFailParameters& other);
    ~COvenPassFailParameters() override;

    CPassFailParameters* Clone() const override;
    void CopyFrom(const COvenPassFailParameters* other);

    CRecipe* GetRecipe() const { return m_pRecipe; }
    // The held recipe copies the given one (nothing without a held recipe).
    void SetRecipe(const CRecipe* recipe);
    CString GetFilePath() const { return m_strFilePath; }
    void SetFilePath(const CString& path) { m_strFilePath = path; }

    // Fills bytes 20 to 207 of the block from the parameters; the header is
    // left as it is. Nothing without a recipe holding the three analyses.
    void ToLoggerBlock(CLoggerPassFailBlock& block);
    // Replaces the parameters by what the block says.
    void FromLoggerBlock(const CLoggerPassFailBlock& block);

    void Serialize(CArchive& ar) override;

    CRecipe* m_pRecipe = nullptr;   // owned, may be null after a load
    int m_bValueTest = 0;
    int m_bLevelTest = 0;
    int m_bPeakTest = 0;
    int m_bFourthSwitch = 0;
    int m_nProbeCount = -1;
    CString m_strFilePath;
};

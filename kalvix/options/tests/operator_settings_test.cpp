/*
 * Loads operator wizard and operator-mode settings from an options file through the global
 * options, saves them and reads single keys back. The same options object is then loaded from a
 * file without those sections, which shows what a reload does to values already held. At the end
 * the analysis lists of two other product families are built directly, without a file.
 */
#include "kalvix/options/global_options.h"
#include "kalvix/foundation/ini_file.h"
#include "kalvix/workflows/operator_mode_options.h"

#include "test_folder.h"

namespace operator_settings_test {

TEST(OperatorSettings, LoadedAndSavedWithTheOptions)
{
    TestFolder folder;
    const std::string path = folder.Path("Vantrel.ini");
    TestFolder::Put(path, "[ZAV_MARQUON_OPERATOR_WIZARD]\nZAVSampleInterval=2500.7\nAlwaysPrint=1\n"
                          "[OPERATOR_MODE_WIZARD_OPTIONS]\nEnableOperatorMode=1\nProcessFileName=p.prc\nNumberOfProbes=25\n"
                          "[OPERATOR_MODE_WIZARD_ANALYSES]\nOperatorModeResultsSetOptionOn1=0\n");
    CGlobalOptions options(kFamilyOven);
    options.SetIniFile(path);
    ASSERT_EQ(options.Load(), 1);
    COperatorWizardSettings* wizard = options.GetOperatorWizardSettings();
    // The fraction is cut on reading, 2500.7 to 2500, and is lost for good: Save later writes
    // 2500.0.
    EXPECT_EQ(wizard->GetSampleInterval(), 2500);
    EXPECT_EQ(wizard->GetAlwaysPrint(), 1);
    COperatorModeWizardOptions* mode = options.GetOperatorModeWizardOptions();
    EXPECT_EQ(mode->m_enableOperatorMode, 1);
    EXPECT_EQ(mode->m_processFileName, "p.prc");
    auto& analyses = mode->GetAnalysisOptions()->GetOptions();
    ASSERT_EQ(analyses.size(), 4u); // oven: value, humidity, maximum/minimum, peak difference
    EXPECT_EQ(analyses[0].m_analysisType, 7);
    // The number in the key is the zero-based index: On1 switches off analyses[1], while
    // analyses[2], which has no key, stays on.
    EXPECT_EQ(analyses[1].m_on, 0);
    EXPECT_EQ(analyses[2].m_on, 1);

    ASSERT_EQ(options.Save(), 1);
    CIniFile ini(path);
    std::string v;
    ini.ReadString("ZAV_MARQUON_OPERATOR_WIZARD", "ZAVSampleInterval", v);
    EXPECT_EQ(v, "2500.0");
    // The loaded file had no On3 key, so finding it here shows that Save also writes entries that
    // were never read.
    ini.ReadString("OPERATOR_MODE_WIZARD_ANALYSES", "OperatorModeResultsSetOptionOn3", v);
    EXPECT_EQ(v, "1");
    ini.ReadString("OPERATOR_MODE_WIZARD_OPTIONS", "NumberOfProbes", v); // at most 20 probes are read
    EXPECT_EQ(v, "20");

    // Without the section the interval goes back to 5000 ms.
    TestFolder::Put(path, "[UNITS]\n");
    // The reload goes into the object that held 2500, so the 5000 below must be set by Load
    // itself.
    ASSERT_EQ(options.Load(), 1);
    EXPECT_EQ(options.GetOperatorWizardSettings()->GetSampleInterval(), 5000);
    EXPECT_EQ(options.GetOperatorWizardSettings()->GetAlwaysPrint(), 1);

    // Other families have no operator-mode analyses.
    EXPECT_TRUE(COperatorModeWizardAnalysisOptions(kFamilyKiln).GetOptions().empty());
    EXPECT_EQ(COperatorModeWizardAnalysisOptions(kFamilyFood).GetOptions()[2].m_kind, 1);
}

}  // namespace operator_settings_test

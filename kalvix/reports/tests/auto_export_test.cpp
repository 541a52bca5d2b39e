// The real-time auto export file and the convection coefficients text.
#include "kalvix/reports/export/auto_export.h"
#include "kalvix/reports/export/convection_coefficients_export.h"

#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/reports/tests/export_fixture.h"
#include "kalvix/testing/model_a_fixture.h"
#include "platform/afx/system_path.h"

#include <gtest/gtest.h>

namespace auto_export_test {

using namespace export_fixture;

// Exports small runs and compares the complete text produced, for the real-time file and for the
// convection coefficients. The first is read back from disk, the second is taken from a fake
// clipboard, and both tests load the English texts and choose the separators through the formatter
// beforehand. The file is read in binary mode so that the \r\n line ends are compared as written;
// a file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RealTimeExport, StampLinesAndReplacement)
{
    LoadEnglishTexts();
    model_a::ScratchDir dir;
    auto formatter = MakeFormatter(';', ',');
    auto run = MakeRun(2, 0);
    run->SetStartDateTime(COleDateTime(2023, 12, 31, 23, 0, 0));
    run->SetLoggerName("Logger #00417");
    // The last sample 1 day 2 h 3 min 4 s after the start.
    const long long last = ((24 + 2) * 60 + 3) * 60000LL + 4000;
    // Two samples spaced by this interval put the second one 93,784,000 ms after the start, so 31
    // December 23:00:00 becomes 2 January 01:03:04, across the year's end. Only this newest value,
    // 123.4, is expected in the file.
    run->GetProbeResult(0)->SetData(std::vector<double>{20.0, 123.4}.data(), 2, CMilliseconds(last), 0);

    const std::string folder = dir.File("out");
    kalvix::afx::MakeFolder(folder.c_str());
    // A folder given with or without its closing slash has to lead to the same path.
    EXPECT_EQ(CAutoExport(CString((folder + "/").c_str()), formatter.get()).GetPath(),
              CAutoExport(CString(folder.c_str()), formatter.get()).GetPath());
    CAutoExport exporter(CString(folder.c_str()), formatter.get());
    EXPECT_EQ(exporter.Export(run.get()), 1);
    // The logger line keeps just the part of the name after "#", leading zeros included, and the
    // value takes the formatter's decimal comma.
    const std::string expected = "DN.Kiln.LoggerID;02-Jan-2024 01:03:04;00417\r\n"
                                 "DN.Kiln.Thermocouple1;02-Jan-2024 01:03:04;123,4\r\n";
    const std::string path = folder + "/RealTimeExport.txt";
    EXPECT_EQ(ReadFile(path), expected) << "a probe without samples has no line";

    for (int update = 0; update < 5; ++update)
        exporter.Export(run.get());
    EXPECT_EQ(ReadFile(path), expected) << "each update replaces the file";
    std::vector<kalvix::afx::SFolderEntry> entries;
    kalvix::afx::ListFolder(folder.c_str(), entries);
    EXPECT_EQ(entries.size(), 1u) << "no temporary file is left behind";

    CAutoExport missing(CString(dir.File("no such folder").c_str()), formatter.get());
    EXPECT_EQ(missing.Export(run.get()), 1) << "a folder that cannot be written is no error";
}

TEST(ConvectionCoefficientsExport, TitleEmptyLineAndNumberedLines)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(',', '.');
    CFakeClipboard clipboard;
    CPredictor predictor;
    CConvectionCoefficientsTextExport none(nullptr, formatter.get(), 0);
    none.Export(&predictor);
    EXPECT_EQ(clipboard.calls, 0) << "no oven, no coefficients: the clipboard stays as it was";

    auto* oven = new CCharacterizedOven;
    auto artefact = MakeRun(1, 3);
    oven->AddArtefactRun(*artefact);
    ASSERT_TRUE(oven->CreateCoefficientSeries(FALSE));
    CProbeResult* series = oven->GetConvectionCoefficients();
    ASSERT_NE(series, nullptr);
    // Known values replace the series just created. The unset gap in third place must still get
    // its numbered line, with string 33101 instead of a number.
    series->SetData(std::vector<double>{12.5, 30.0, kUnsetGap}.data(), 3, CMilliseconds(1000), 0);
    predictor.SetOven(oven);
    CConvectionCoefficientsTextExport exporter(nullptr, formatter.get(), 0);
    exporter.Export(&predictor);
    EXPECT_EQ(clipboard.text, "# Convection Coefficients\r\n\r\n1,12.5\r\n2,30.0\r\n3," + LoadStringText(33101) + "\r\n");
}

}  // namespace auto_export_test

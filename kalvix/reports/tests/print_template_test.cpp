// Report template records, the owned payloads of a print and the
// results-set choices of operator mode.

#include "kalvix/reports/print_options.h"

#include "kalvix/foundation/encryption.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/foundation/ini_file.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

#include "kalvix/reports/tests/record_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace print_template_test {

namespace {

using record_bytes::Bytes;

using record_bytes::Load;
using record_bytes::Store;

// The type comes in as an int and is cut to 16 bits when stored, so 0x10003 becomes 3. The
// arguments follow the order in which the entries are compared: kind, category, type, then the
// mark.
CResultsSetOption Choice(int kind, int category, int type, int on)
{
    CResultsSetOption o;
    o.m_kind = kind;
    o.m_category = category;
    o.m_analysisType = static_cast<unsigned short>(type);
    o.m_on = on;
    return o;
}

// A template with a value other than the default in every stored field.
CPrintOptions Template()
{
    // A field that the reader or writer leaves out stays at its default in the loaded object.
    // Values that differ from the defaults turn such a gap into a failed comparison.
    CPrintOptions p;
    p.MarginLeft.SetValue(10.5, kLengthMillimeters);
    p.MarginTop.SetValue(11.0, kLengthMillimeters);
    p.MarginRight.SetValue(12.0, kLengthMillimeters);
    p.MarginBottom.SetValue(13.0, kLengthMillimeters);
    p.ReportTitle = "Line 4";
    p.SPCReportTitle = "SPC of line 4";
    p.ReportType = 2;
    p.SPCReportType = 12;
    // The highest and the lowest of the 32 bits are set, so a loss at either end shows.
    p.ItemsToInclude = 0x80000001u;
    p.SPCItemsToInclude = 0x7;
    p.SortBy = 0;
    p.ViewDataEveryN = 5;
    p.ReportFontScaler = 1.25;
    p.ReportFontName = "Sans";
    p.UseBlackForColours = 0;
    p.PrinterType = 2;
    p.BlackGraphGridLines = 1;
    p.PrintProbeMemos = 0;
    p.CompanyLogo = "/logos/a.png";
    p.JobReportType = 4;
    p.ShowProcessNotesInPrintOut = 0;
    p.ShowOvenNotesInPrintOut = 0;
    p.ShowRecipeNotesInPrintOut = 0;
    p.ShowProductNotesInPrintOut = 0;
    // 0xFFFE must come back as 65534; read as a signed 16-bit number it would be -2.
    p.ResultsSetOptions = {Choice(0, 1, 3, 0), Choice(1, 2, 0xFFFE, 1)};
    // The damaged-record test searches the stored bytes for this 0.8, so both places must change
    // together.
    p.PDFFontScaler = 0.8;
    p.PDFReportFontName = "Serif";
    p.JobPDFFilePath = "/out/job.pdf";
    p.JobPDFPageSize = 1;
    p.PDFPageSize = 1;
    p.JobPDFAction = 2;
    p.PDFAction = 1;
    p.ShowFullPathInPrintout = 1;
    p.ReportTemplateFilePath = "/templates/t.kpt";
    p.ReportTemplateComments = "for the night shift";
    p.SetReportTemplatePassword("secret", "secret");
    // Both footers are one character long because kSchema2To5Bytes counts on it. A longer text
    // here needs a larger constant, or the schema 1 record is cut in the wrong place.
    p.UserFooter = "F";
    p.SPCUserFooter = "G";
    p.ViewDataHideBlankLines = 1;
    p.FirstPageNumber = 3;
    p.ExcludeDownloadTimeFromPrintout = 1;
    return p;
}

// Compares fields kept in a record and serves for both loaded and copied options. The graph height
// and the unlocked state are not part of a record, so callers check those themselves.
void ExpectStoredFieldsEqual(const CPrintOptions& a, const CPrintOptions& b)
{
    EXPECT_DOUBLE_EQ(a.MarginLeft.GetMillimeters(), b.MarginLeft.GetMillimeters());
    EXPECT_DOUBLE_EQ(a.MarginBottom.GetMillimeters(), b.MarginBottom.GetMillimeters());
    EXPECT_EQ(a.ReportTitle, b.ReportTitle);
    EXPECT_EQ(a.SPCReportTitle, b.SPCReportTitle);
    EXPECT_EQ(a.ReportType, b.ReportType);
    EXPECT_EQ(a.SPCReportType, b.SPCReportType);
    EXPECT_EQ(a.ItemsToInclude, b.ItemsToInclude);
    EXPECT_EQ(a.SPCItemsToInclude, b.SPCItemsToInclude);
    EXPECT_EQ(a.SortBy, b.SortBy);
    EXPECT_EQ(a.ViewDataEveryN, b.ViewDataEveryN);
    EXPECT_DOUBLE_EQ(a.ReportFontScaler, b.ReportFontScaler);
    EXPECT_EQ(a.ReportFontName, b.ReportFontName);
    EXPECT_EQ(a.UseBlackForColours, b.UseBlackForColours);
    EXPECT_EQ(a.PrinterType, b.PrinterType);
    EXPECT_EQ(a.BlackGraphGridLines, b.BlackGraphGridLines);
    EXPECT_EQ(a.PrintProbeMemos, b.PrintProbeMemos);
    EXPECT_EQ(a.CompanyLogo, b.CompanyLogo);
    EXPECT_EQ(a.JobReportType, b.JobReportType);
    EXPECT_EQ(a.ShowProductNotesInPrintOut, b.ShowProductNotesInPrintOut);
    // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(a.ResultsSetOptions.size(), b.ResultsSetOptions.size());
    for (size_t i = 0; i < a.ResultsSetOptions.size(); ++i)
    {
        EXPECT_EQ(a.ResultsSetOptions[i].m_kind, b.ResultsSetOptions[i].m_kind);
        EXPECT_EQ(a.ResultsSetOptions[i].m_category, b.ResultsSetOptions[i].m_category);
        EXPECT_EQ(a.ResultsSetOptions[i].m_analysisType, b.ResultsSetOptions[i].m_analysisType);
        EXPECT_EQ(a.ResultsSetOptions[i].m_on, b.ResultsSetOptions[i].m_on);
    }
    EXPECT_EQ(a.OperatorModeResultsSets, b.OperatorModeResultsSets);
    EXPECT_DOUBLE_EQ(a.PDFFontScaler, b.PDFFontScaler);
    EXPECT_EQ(a.PDFReportFontName, b.PDFReportFontName);
    EXPECT_EQ(a.JobPDFFilePath, b.JobPDFFilePath);
    EXPECT_EQ(a.JobPDFPageSize, b.JobPDFPageSize);
    EXPECT_EQ(a.PDFPageSize, b.PDFPageSize);
    EXPECT_EQ(a.JobPDFAction, b.JobPDFAction);
    EXPECT_EQ(a.PDFAction, b.PDFAction);
    EXPECT_EQ(a.ShowFullPathInPrintout, b.ShowFullPathInPrintout);
    EXPECT_EQ(a.ReportTemplateFilePath, b.ReportTemplateFilePath);
    EXPECT_EQ(a.ReportTemplateComments, b.ReportTemplateComments);
    // The stored texts are compared, so a password that was hashed must come back as exactly the
    // same hash.
    EXPECT_EQ(a.ReportTemplatePass, b.ReportTemplatePass);
    EXPECT_EQ(a.ReportTemplateConf, b.ReportTemplateConf);
    EXPECT_EQ(a.UserFooter, b.UserFooter);
    EXPECT_EQ(a.SPCUserFooter, b.SPCUserFooter);
    EXPECT_EQ(a.ViewDataHideBlankLines, b.ViewDataHideBlankLines);
    EXPECT_EQ(a.FirstPageNumber, b.FirstPageNumber);
    EXPECT_EQ(a.ExcludeDownloadTimeFromPrintout, b.ExcludeDownloadTimeFromPrintout);
}

// Bytes of the record after the class header up to the reserved string.
constexpr size_t kHeaderBytes = 2 + 2 + 2 + 13;
// UserFooter "F", SPCUserFooter "G" and the three ints of schemas 3 to 5.
constexpr size_t kSchema2To5Bytes = 2 + 2 + 4 * 3;

} // namespace

TEST(PrintTemplateRecord, RoundTripKeepsEveryStoredFieldAndStartsLocked)
{
    CPrintOptions source = Template();
    // The record does not carry this height, so the loaded options must still show their default
    // 25 and not 40.
    source.TUSSetPointGraphHeightPercent = 40; // not part of the record
    const Bytes bytes = Store(source);

    // The checks below read up to 27 bytes, 19 of header and an 8-byte margin, so a shorter record
    // has to stop the test here.
    ASSERT_GT(bytes.size(), kHeaderBytes + 8);
    // These are the archive's mark for a new class (0xFFFF), schema 5 and the name length 13, each
    // two bytes with the low byte first. The 13 letters of the name follow without a terminator.
    const unsigned char header[] = {0xFF, 0xFF, 5, 0, 13, 0};
    EXPECT_EQ(0, std::memcmp(bytes.data(), header, sizeof header));
    EXPECT_EQ(0, std::memcmp(bytes.data() + 6, "CPrintOptions", 13));
    double left = 0;
    // The margin starts at byte 19, which is not aligned for a double, so it is copied out instead
    // of being read through a cast pointer.
    std::memcpy(&left, bytes.data() + kHeaderBytes, 8);
    EXPECT_DOUBLE_EQ(left, 10.5); // MarginLeft comes first, then MarginTop

    CPrintOptions loaded;
    // The target starts unlocked, and loading must lock it again even though the record has no
    // field for this.
    loaded.ReportTemplateUnlocked = 1;
    // Three entries are already present while the record holds two. The load must replace the
    // list, since appending would give five.
    loaded.ResultsSetOptions = {Choice(0, 0, 0, 1), Choice(0, 0, 0, 1), Choice(0, 0, 0, 1)};
    ASSERT_TRUE(Load(bytes, loaded));
    ExpectStoredFieldsEqual(source, loaded);
    EXPECT_EQ(loaded.TUSSetPointGraphHeightPercent, 25);
    EXPECT_EQ(loaded.ReportTemplateUnlocked, 0);
    EXPECT_TRUE(loaded.CheckReportTemplatePassword("secret"));
    // Written again it gives the same bytes.
    EXPECT_EQ(Store(loaded), bytes);
}

TEST(PrintTemplateRecord, OlderSchemaLeavesTheLaterFieldsAlone)
{
    CPrintOptions source = Template();
    Bytes bytes = Store(source);
    // Bytes 0 and 1 hold the class mark, so byte 2 is the low byte of the schema. The high byte is
    // already 0.
    bytes[2] = 1; // schema 1 knows nothing of the footers and later fields
    // Later schemas add their fields at the end, so cutting the tail leaves a valid schema 1
    // record. The tail is 16 bytes: a length byte and one letter for each of the two footers, and
    // three 4-byte ints.
    bytes.resize(bytes.size() - kSchema2To5Bytes);

    CPrintOptions loaded;
    // Set beforehand to show that the load leaves absent fields alone instead of resetting them.
    // The two switches checked at the end stay at their default 0, though the source had them at
    // 1.
    loaded.UserFooter = "kept";
    loaded.SPCUserFooter = "kept too";
    loaded.FirstPageNumber = 9;
    ASSERT_TRUE(Load(bytes, loaded));
    EXPECT_EQ(loaded.ReportTitle, "Line 4");
    EXPECT_EQ(loaded.ReportTemplateComments, "for the night shift");
    EXPECT_EQ(loaded.UserFooter, "kept");
    EXPECT_EQ(loaded.SPCUserFooter, "kept too");
    EXPECT_EQ(loaded.ViewDataHideBlankLines, 0);
    EXPECT_EQ(loaded.FirstPageNumber, 9);
    EXPECT_EQ(loaded.ExcludeDownloadTimeFromPrintout, 0);
}

TEST(PrintTemplateRecord, DamagedRecordsFailAsArchiveErrors)
{
    CPrintOptions source = Template();
    const Bytes good = Store(source);

    struct Case { const char* what; Bytes bytes; };
    // Half of the record ends in the middle of the fields, so the reader runs out of bytes.
    Bytes shortRecord(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    Bytes newerSchema = good;
    // Schema 6 is the first number above the 5 that the writer produces, and it must be refused
    // although the rest of the record is good.
    newerSchema[2] = 6;
    // The results-set count sits after the 5 ints that follow the details flag;
    // find it by storing a template with a known list and patching it.
    CPrintOptions marked = Template();
    // With an empty list the count is 0 and no entries follow it. The flag and the PDF font scaler
    // then sit at fixed distances behind the count, which the search below needs.
    marked.ResultsSetOptions.clear();
    Bytes negativeCount = Store(marked);
    const size_t tail = 4 /*OperatorModeResultsSets*/ + 8 /*PDFFontScaler*/;
    Bytes probe = negativeCount;
    size_t countAt = 0;
    // Each step looks at 16 bytes: the count, the 4-byte flag and the 8-byte scaler. The bound
    // keeps that window inside the record.
    for (size_t i = kHeaderBytes; i + 4 + tail <= probe.size(); ++i)
    {
        int v = 1;
        std::memcpy(&v, probe.data() + i, 4);
        double scaler = 0;
        // The scaler lies 8 bytes after the start of the count, 4 for the count itself and 4 for
        // the flag.
        std::memcpy(&scaler, probe.data() + i + 8, 8);
        // The exact comparison with 0.8 holds because the record keeps the double bit for bit, and
        // Template set it from the same literal.
        if (v == 0 && scaler == 0.8)
        {
            countAt = i;
            break;
        }
    }
    // The search starts at byte 19, so 0 can stand for "not found". Without this check the patch
    // would overwrite the header, and the record would be refused for the wrong reason.
    ASSERT_NE(countAt, 0u);
    const int minusOne = -1;
    // Only the count changes, to four bytes of 0xFF. Taken as unsigned this would ask for
    // 4294967295 entries.
    std::memcpy(negativeCount.data() + countAt, &minusOne, 4);

    for (const Case& c : {Case{"short", shortRecord}, Case{"newer schema", newerSchema},
                          Case{"negative count", negativeCount}})
    {
        SCOPED_TRACE(c.what);
        CPrintOptions loaded;
        EXPECT_FALSE(Load(c.bytes, loaded));
    }
}

TEST(PrintTemplateRecord, PasswordWrittenAsTypedIsHashedOnRead)
{
    CPrintOptions source = Template();
    // Both fields are set directly and not through SetReportTemplatePassword, so the record holds
    // the typed word and the load has something to hash.
    source.ReportTemplatePass = "plain";
    source.ReportTemplateConf = "plain";
    CPrintOptions loaded;
    ASSERT_TRUE(Load(Store(source), loaded));
    EXPECT_TRUE(CEncryption::IsPasswordHash(loaded.ReportTemplatePass));
    EXPECT_TRUE(CEncryption::IsPasswordHash(loaded.ReportTemplateConf));
    EXPECT_TRUE(loaded.HasReportTemplatePassword());
    EXPECT_TRUE(loaded.CheckReportTemplatePassword("plain"));
    EXPECT_FALSE(loaded.CheckReportTemplatePassword("other"));
}

TEST(PrintOptionsPayloads, CopiesOwnSeparateCertificatesAndCorrection)
{
    // The source lives on the heap so that it can be destroyed before the copies are looked at
    // again.
    auto source = std::make_unique<CPrintOptions>(Template());
    for (int serial : {101, 202})
    {
        auto* c = new CCalCertInfo;
        c->m_nSerialNumber = serial;
        c->m_strReference = "ref";
        // The list takes over each certificate, so the test does not delete them.
        source->AddCalibrationCertificate(c);
    }
    auto* correction = new CMeasurementCorrection;
    correction->SetFilePath("/c/one.kmc");
    source->SetMeasurementCorrection(correction);
    // The unlocked state and the graph height do not travel in a record, but a copy in memory must
    // carry both.
    source->ReportTemplateUnlocked = 1;
    source->OperatorModeResultsSets = 1;
    source->TUSSetPointGraphHeightPercent = 33;

    CPrintOptions copy(*source);
    CPrintOptions assigned;
    // The target already owns a certificate. Assignment must drop it first, so the count checked
    // below is 2 and not 3.
    assigned.AddCalibrationCertificate(new CCalCertInfo);
    assigned = *source;
    for (CPrintOptions* target : {&copy, &assigned})
    {
        ExpectStoredFieldsEqual(*source, *target);
        EXPECT_EQ(target->ReportTemplateUnlocked, 1);
        EXPECT_EQ(target->TUSSetPointGraphHeightPercent, 33);
        ASSERT_EQ(target->GetCalibrationCertificateCount(), 2);
        for (int i = 0; i < 2; ++i)
        {
            // Each copy needs objects of its own with equal contents. A shared pointer would be
            // deleted by more than one owner.
            EXPECT_NE(target->GetCalibrationCertificate(i), source->GetCalibrationCertificate(i));
            EXPECT_EQ(*target->GetCalibrationCertificate(i), *source->GetCalibrationCertificate(i));
        }
        ASSERT_NE(target->GetMeasurementCorrection(), nullptr);
        // The plain pointer is still valid here because the source owns it until the reset after
        // the loop.
        EXPECT_NE(target->GetMeasurementCorrection(), correction);
        EXPECT_EQ(target->GetMeasurementCorrection()->GetFilePath(), "/c/one.kmc");
    }
    source.reset(); // the copies stand on their own
    EXPECT_EQ(copy.GetCalibrationCertificate(1)->GetSerialNumber(), 202);
    EXPECT_EQ(assigned.GetMeasurementCorrection()->GetFilePath(), "/c/one.kmc");

    // Both names stand for the same object. An assignment that emptied its target first would lose
    // the two certificates it is about to copy.
    CPrintOptions& self = copy;
    copy = self;
    EXPECT_EQ(copy.GetCalibrationCertificateCount(), 2);
    EXPECT_EQ(copy.GetCalibrationCertificate(0)->GetSerialNumber(), 101);
}

TEST(PrintOptionsPayloads, CertificateListIndicesOutsideTheListDoNothing)
{
    CPrintOptions p;
    for (int serial : {1, 2, 3})
    {
        auto* c = new CCalCertInfo;
        c->m_nSerialNumber = serial;
        p.AddCalibrationCertificate(c);
    }
    // With three entries the valid indices are 0 to 2, so -1 and 3 test just outside both ends.
    p.RemoveCalibrationCertificate(-1);
    p.RemoveCalibrationCertificate(3);
    EXPECT_EQ(p.GetCalibrationCertificateCount(), 3);
    EXPECT_EQ(p.GetCalibrationCertificate(3), nullptr);
    EXPECT_EQ(p.GetCalibrationCertificate(-1), nullptr);
    // A refused certificate stays with the caller. The test keeps ownership through spare, and the
    // list must not delete it as well.
    auto spare = std::make_unique<CCalCertInfo>();
    EXPECT_FALSE(p.SetCalibrationCertificate(3, spare.get()));

    // Removing the middle of the serials 1, 2, 3 closes the gap, so index 1 then holds serial 3.
    p.RemoveCalibrationCertificate(1);
    ASSERT_EQ(p.GetCalibrationCertificateCount(), 2);
    EXPECT_EQ(p.GetCalibrationCertificate(1)->GetSerialNumber(), 3);
    // Null is accepted as an entry: the slot becomes empty while the count stays 2. A null from
    // the getter can therefore mean an empty slot as well as an index outside the list.
    EXPECT_TRUE(p.SetCalibrationCertificate(0, nullptr));
    EXPECT_EQ(p.GetCalibrationCertificate(0), nullptr);

    // A copy keeps the empty entry empty.
    CPrintOptions copy(p);
    ASSERT_EQ(copy.GetCalibrationCertificateCount(), 2);
    EXPECT_EQ(copy.GetCalibrationCertificate(0), nullptr);
    EXPECT_EQ(copy.GetCalibrationCertificate(1)->GetSerialNumber(), 3);

    p.ClearCalibrationCertificates();
    EXPECT_EQ(p.GetCalibrationCertificateCount(), 0);
    p.SetMeasurementCorrection(new CMeasurementCorrection);
    // Setting null removes the correction set just before; the options own that object, so the
    // test does not delete it.
    p.SetMeasurementCorrection(nullptr);
    EXPECT_EQ(p.GetMeasurementCorrection(), nullptr);
}

TEST(PrintOptionsOperatorMode, ChoicesOfTheOperatorModeListSetTheMatchingEntries)
{
    struct Case { int family; int reportType; };
    // Operator mode changes the report type to one that depends on the family: 0 for the oven and
    // 13 for reflow.
    for (const Case c : {Case{CPrintOptions::kFamilyOven, 0}, Case{CPrintOptions::kFamilyReflow, 13}})
    {
        SCOPED_TRACE(c.family);
        CPrintOptions p;
        p.SetProductFamily(c.family, 0);
        // The start value ViewData differs from both expected types, so the change made by the
        // call can be seen.
        p.SetReportType(CPrintOptions::ReportTypeViewData);
        p.ResultsSetOptions = {Choice(0, 1, 3, 1), Choice(0, 1, 5, 1), Choice(1, 2, 7, 1), Choice(0, 4, 3, 1)};
        const std::vector<CResultsSetOption> operatorMode = {
            Choice(0, 1, 5, 0),        // matches the second entry by type
            Choice(1, 2, 99, 0),       // kind 1: the type does not count
            Choice(0, 4, 0x10003, 0),  // type compared in 16 bits
            Choice(0, 9, 3, 0),        // no such set
        };
        p.UseOperatorModeResultsSets(&operatorMode);
        EXPECT_EQ(p.OperatorModeResultsSets, 1);
        EXPECT_EQ(p.ReportType, c.reportType);
        EXPECT_EQ(p.JobReportType, c.reportType);
        // No operator mode choice has type 3 in category 1, so this entry keeps its 1. Type 5 in
        // the same category must not reach it.
        EXPECT_EQ(p.ResultsSetOptions[0].m_on, 1);
        EXPECT_EQ(p.ResultsSetOptions[1].m_on, 0);
        // The entry has type 7 and the choice has 99, yet they match because kind 1 is compared by
        // kind and category only.
        EXPECT_EQ(p.ResultsSetOptions[2].m_on, 0);
        // Choice has already cut 0x10003 to 3, which is the type of this entry.
        EXPECT_EQ(p.ResultsSetOptions[3].m_on, 0);
    }

    CPrintOptions untouched;
    untouched.SetReportType(CPrintOptions::ReportTypeGraph);
    // A null list leaves both the mode and the report type as they were.
    untouched.UseOperatorModeResultsSets(nullptr);
    EXPECT_EQ(untouched.OperatorModeResultsSets, 0);
    EXPECT_EQ(untouched.ReportType, CPrintOptions::ReportTypeGraph);
}

TEST(PrintOptionsOperatorMode, OperatorChoicesAreNotSavedUntilTheRunChoicesAreLoaded)
{
    const auto dir = std::filesystem::temp_directory_path() / ("kalvix-template-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "Vantrel.ini").string();
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the ini object is made.
    std::ofstream(path) << "[PRINTING]\nReportTitle=Before\n";
    CIniFile ini(path);

    CPrintOptions p;
    p.ReportTitle = "After";
    // The list is empty but not null, and that is enough to switch operator mode on.
    const std::vector<CResultsSetOption> operatorMode;
    p.UseOperatorModeResultsSets(&operatorMode);
    // The call reports 1 even though it writes nothing; the title read back below is what proves
    // it.
    EXPECT_EQ(p.SaveToIni(&ini), 1);
    std::string title;
    ini.ReadString("PRINTING", "ReportTitle", title);
    EXPECT_EQ(title, "Before");

    // This call ends operator mode, so the same save now writes "After".
    p.LoadResultsSetChoices(&ini);
    EXPECT_EQ(p.OperatorModeResultsSets, 0);
    EXPECT_EQ(p.SaveToIni(&ini), 1);
    ini.ReadString("PRINTING", "ReportTitle", title);
    EXPECT_EQ(title, "After");
    // The test uses only EXPECT, so a failed check does not skip this removal.
    std::filesystem::remove_all(dir);
}

TEST(ResultsSetChoices, LookUpsWithoutListOrMatchCountAsChosen)
{
    std::vector<CResultsSetOption> list = {Choice(0, 1, 3, 0)};
    // A missing list and, below, a missing entry both count as chosen, so a set is left out only
    // when an entry says 0.
    EXPECT_EQ(IsResultsSetOptionOn(nullptr, 0, 1, 3), 1);
    EXPECT_EQ(IsResultsSetOptionOn(&list, 0, 1, 4), 1);
    // Here the wide type reaches the look-up uncut. 0x10003 has to be reduced to 3 there, which
    // finds the entry marked 0.
    EXPECT_EQ(IsResultsSetOptionOn(&list, 0, 1, 3 + 0x10000), 0);
    SetResultsSetOptionOn(nullptr, 0, 1, 3, 1);
    // The list has no entry for category 2, so the call must leave the one entry it has at 0.
    SetResultsSetOptionOn(&list, 0, 2, 3, 1);
    EXPECT_EQ(list[0].m_on, 0);
}

}  // namespace print_template_test

// Furnace survey print-options files: captured from one run and its print
// options, saved, loaded and applied to another run.

#include "kalvix/reports/furnace_survey_print_options.h"

#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "kalvix/reports/furnace_survey_details.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace furnace_survey_print_options_test {

namespace {

CScopedStringTable FileTexts()
{
    return CScopedStringTable({{1782, "*.ksp"}, {2391, "Correction ids"}, {2505, "None"}, {2078, "No text"}});
}

class SurveyScratchDir
{
public:
    SurveyScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kalvix-ksp-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~SurveyScratchDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string File(const char* name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// Turns an id into the position that SetItem and GetItem expect, or -1 when the id is absent. User
// items share id 0, so for them it finds the first one.
int IndexOfItem(const CFurnaceSurveyDetails& d, int itemId)
{
    for (int i = 0; i < d.GetItemCount(); ++i)
        if (d.Items()[static_cast<size_t>(i)].itemId == itemId)
            return i;
    return -1;
}

// A survey run with a product of the given probe map.
void MakeSurveyRun(CVekfile& run, std::initializer_list<int> probes)
{
    // The run is marked as a survey, then the product goes to the process and the process to the
    // run. Entries keep the order given, so with {1, 2, 3} entry 2 has probe number 3.
    run.SetFurnaceSurveyRun(true, false);
    auto* process = new CProcessFile;
    auto* product = new CProduct;
    for (int number : probes)
    {
        CProbeMapEntry entry;
        entry.SetProbeNumber(number);
        product->AddProbeMapEntry(entry);
    }
    process->SetProduct(product);
    run.SetProcessFile(process);
}

// Reads from the details object, not from the run. The capture test uses it for item 20 and checks
// the other items through the run's own texts.
std::string ValueOf(const CFurnaceSurveyDetails& d, int itemId)
{
    CString label, value;
    BOOL le = 0, ve = 0;
    int id = 0;
    d.GetItem(IndexOfItem(d, itemId), label, value, le, ve, id);
    return std::string(value);
}

} // namespace

TEST(FurnaceSurveyPrintOptions, CaptureThenApplyCarriesTheLookToAnotherRun)
{
    auto strings = FileTexts();
    SurveyScratchDir dir;
    CUnitsFormatter formatter;

    // The source: run, print options and their survey details.
    CVekfile source;
    // The source run is declared before the options whose details are attached to it. The options
    // are therefore destroyed first, while the run they point to still exists.
    MakeSurveyRun(source, {1, 2, 3});
    CFurnaceSurveyVekfileDetails* sd = source.GetFurnaceSurveyDetails();
    sd->m_strReportTitle = "Furnace 4 survey";
    sd->m_strLogoPath = "/logos/plant.bmp";
    // These pairs are entered on the run, not on the print options' details, and still have to
    // reach the target.
    sd->AddItem("Batch", "B-7");
    sd->AddItem("Load", "Full");
    source.SetOperatorName("Ann");
    source.AddReportImage(CreateDib24(4, 3));
    CPrintOptions options;
    options.FirstPageNumber = 3;
    options.ReportFontScaler = 1.25;
    options.MarginLeft.SetValue(12.0, kLengthMillimeters);
    options.MarginBottom.SetValue(7.5, kLengthMillimeters);
    options.PrintProbeMemos = 0;
    // 0x40000 and 0x800000 belong to the four bits the file carries. The low bits 0x3 do not and
    // must not turn up in the target.
    options.ItemsToInclude = 0x40000u | 0x800000u | 0x3u;
    CFurnaceSurveyDetails* details = options.GetFurnaceSurveyDetails();
    details->AttachRun(&source, TRUE);
    details->SetFormatter(&formatter);
    details->SetItem(IndexOfItem(*details, 1), "", "Furnace 4");
    details->SetItem(IndexOfItem(*details, 15), "", "Ben");
    details->SetItem(IndexOfItem(*details, 20), "", "P-100");
    // Item 8 belongs to the run group but not to the template group. It is set here to show that
    // such a value stays behind.
    details->SetItem(IndexOfItem(*details, 8), "", "Class 2");

    // The name has no extension. Capturing appends it, so the file is look.ksp, and the run
    // remembers the completed path.
    const std::string path = dir.File("look");
    ASSERT_EQ(CFurnaceSurveyPrintOptions::CaptureToFile(path.c_str(), options, source, details, &formatter,
                                                        sd->GetLogoPath()),
              1);
    const std::string saved = path + ".ksp";
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(std::string(sd->GetPrintOptionsPath()), saved);

    // The target: another run and other print options.
    CVekfile target;
    MakeSurveyRun(target, {7});
    // The target differs from the source in probe count, number of pairs, names and pictures, so
    // each check below can tell a carried value from one that was left alone.
    CFurnaceSurveyVekfileDetails* td = target.GetFurnaceSurveyDetails();
    td->AddItem("Extra 1", "x");
    td->AddItem("Extra 2", "y");
    td->AddItem("Extra 3", "z");
    // This field holds the text that GetItemText(8) returns below.
    td->m_strText5 = "Class 9";
    target.SetOperatorName("Zed");
    target.SetLoggerName("LOG 42");
    // Pictures of its own, which the file's replace.
    target.AddReportImage(CreateDib24(8, 8));
    target.AddReportImage(CreateDib24(9, 9));
    CPrintOptions other;
    // 0x1000000 and 0x80000 are the other two carried bits, set here so that applying has to clear
    // them. 0x4 is not carried and has to survive.
    other.ItemsToInclude = 0x1000000u | 0x80000u | 0x4u;
    CFurnaceSurveyDetails* otherDetails = other.GetFurnaceSurveyDetails();
    // The test never attaches these details to the target run, yet the run's own texts must change
    // as well.
    ASSERT_EQ(CFurnaceSurveyPrintOptions::ApplyFromFile(saved.c_str(), other, target, otherDetails, &formatter, 0), 1);

    EXPECT_EQ(std::string(td->GetReportTitle()), "Furnace 4 survey");
    EXPECT_EQ(std::string(td->GetLogoPath()), "/logos/plant.bmp");
    EXPECT_EQ(std::string(td->GetPrintOptionsPath()), saved);
    // The single probe 7 gives way to the source's three. The test stops on a wrong count, because
    // the next line reads entry 2.
    ASSERT_EQ(target.GetProduct()->GetProbeMapEntryCount(), 3);
    EXPECT_EQ(target.GetProduct()->GetProbeMapEntry(2)->GetProbeNumber(), 3);
    // Template items and user items travel; the run's own items stay.
    EXPECT_EQ(std::string(td->GetItemText(1)), "Furnace 4");
    EXPECT_EQ(std::string(td->GetItemText(15)), "Ben");
    EXPECT_EQ(ValueOf(*otherDetails, 20), "P-100");
    EXPECT_EQ(std::string(td->GetItemText(8)), "Class 9") << "item 8 is no template item";
    // Operator and logger describe the run and not the look, so the source's "Ann" must not appear
    // here.
    EXPECT_EQ(std::string(target.GetOperatorName()), "Zed");
    EXPECT_EQ(std::string(target.GetLoggerName()), "LOG 42");
    // The target had three pairs and the file brings two, so the third is removed and "Load"
    // stands at position 1.
    ASSERT_EQ(td->GetItemCount(), 2) << "fewer user items drop the run's extra pairs";
    CString label, value;
    ASSERT_TRUE(td->GetItem(1, label, value));
    EXPECT_EQ(std::string(label), "Load");
    EXPECT_EQ(std::string(value), "Full");
    // Page settings; of the item bits only the four carried ones change.
    EXPECT_EQ(other.FirstPageNumber, 3);
    EXPECT_DOUBLE_EQ(other.ReportFontScaler, 1.25);
    EXPECT_DOUBLE_EQ(other.MarginLeft.GetMillimeters(), 12.0);
    EXPECT_DOUBLE_EQ(other.MarginBottom.GetMillimeters(), 7.5);
    EXPECT_EQ(other.PrintProbeMemos, 0);
    // Starting from 0x1000000 | 0x80000 | 0x4, the first two are cleared, 0x40000 and 0x800000 are
    // set from the file, and 0x4 is kept. The source's 0x3 is ignored.
    EXPECT_EQ(other.ItemsToInclude, 0x40000u | 0x800000u | 0x4u);
    // The two pictures of 8 by 8 and 9 by 9 are replaced, not added to: the one left is the 4 by 3
    // picture from the source.
    ASSERT_EQ(target.GetReportImageCount(), 1) << "the run's pictures are the file's";
    EXPECT_EQ(DibWidth(target.GetReportImage(0)), 4);
    EXPECT_EQ(DibHeight(target.GetReportImage(0)), 3);
}

TEST(FurnaceSurveyPrintOptions, StoredRecordReadsBackEqual)
{
    auto strings = FileTexts();
    SurveyScratchDir dir;
    CFurnaceSurveyPrintOptions record;
    record.m_reportTitle = "Title";
    record.m_logoPath = "logo.bmp";
    record.m_firstPageNumber = 9;
    record.m_fontScaler = 0.8;
    record.m_itemsToInclude = 0x80000u;
    record.SetMarginTop(CMillimeters(20.0, kLengthMillimeters));
    record.GetSurveyDetails()->AddUserItem("Batch", "B-7");
    const std::string path = dir.File("record.ksp");
    // The path already ends in .ksp and is used as it is; the load below opens the same name.
    ASSERT_EQ(record.SaveToFile(path.c_str()), 1);

    CFurnaceSurveyPrintOptions read;
    ASSERT_EQ(read.LoadFromFile(path.c_str(), 0), 1);
    EXPECT_EQ(std::string(read.GetReportTitle()), "Title");
    EXPECT_EQ(std::string(read.GetLogoPath()), "logo.bmp");
    EXPECT_EQ(std::string(read.m_reservedText), "");
    EXPECT_EQ(read.m_firstPageNumber, 9);
    EXPECT_DOUBLE_EQ(read.m_fontScaler, 0.8);
    EXPECT_EQ(read.m_itemsToInclude, 0x80000u);
    EXPECT_DOUBLE_EQ(read.GetMarginTop().GetMillimeters(), 20.0);
    // The left margin was never set, so this is the 5 mm a new record starts with.
    EXPECT_DOUBLE_EQ(read.GetMarginLeft().GetMillimeters(), 5.0);
    EXPECT_EQ(read.GetSurveyDetails()->GetUserItemCount(), 1);
    EXPECT_EQ(read.GetPictureCount(), 0);
    // HasPictures tells whether the record has a say about pictures, not whether it holds one. It
    // is true here with a count of 0, unlike a schema 1 file, which leaves the run's pictures
    // alone.
    EXPECT_TRUE(read.HasPictures()) << "a file of this schema says the look has no pictures";
}

TEST(FurnaceSurveyPrintOptions, BadFilesChangeNothing)
{
    auto strings = FileTexts();
    SurveyScratchDir dir;
    CUnitsFormatter formatter;
    CVekfile run;
    MakeSurveyRun(run, {1});
    run.GetFurnaceSurveyDetails()->m_strReportTitle = "Mine";
    CPrintOptions options;
    options.FirstPageNumber = 4;
    // The bits are taken before the first attempt, so the comparison does not depend on the
    // default value.
    const unsigned items = options.ItemsToInclude;

    const std::string garbage = dir.File("garbage.ksp");
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before it is opened below.
    std::ofstream(garbage) << "not a compound file";
    for (const std::string& path : {garbage, dir.File("missing.ksp")})
    {
        EXPECT_EQ(CFurnaceSurveyPrintOptions::ApplyFromFile(path.c_str(), options, run,
                                                            options.GetFurnaceSurveyDetails(), &formatter, 0),
                  0)
            << path;
        EXPECT_EQ(std::string(run.GetFurnaceSurveyDetails()->GetReportTitle()), "Mine");
        // A refused file must not be remembered as the run's print-options file either.
        EXPECT_EQ(std::string(run.GetFurnaceSurveyDetails()->GetPrintOptionsPath()), "");
        EXPECT_EQ(options.FirstPageNumber, 4);
        EXPECT_EQ(options.ItemsToInclude, items);
    }

    // A file of another kind (a report template) is refused too.
    CPrintOptions templ;
    const std::string other = dir.File("other.ksp");
    // The template is saved under the object name that print-options files use, so the lookup
    // succeeds and the refusal has to come from the class of the stored object.
    ASSERT_EQ(SaveStoredObject(&templ, other.c_str(), ".ksp", "FurnaceSurveyPrintOptions"), 1);
    EXPECT_EQ(CFurnaceSurveyPrintOptions::ApplyFromFile(other.c_str(), options, run, options.GetFurnaceSurveyDetails(),
                                                        &formatter, 0),
              0);
    EXPECT_EQ(std::string(run.GetFurnaceSurveyDetails()->GetReportTitle()), "Mine");
}

// A file of schema 1 holds the texts only: applied, it gives the run its
// title and logo and keeps the run's own probe map, picture, notes pictures
// and user items and the page settings.
TEST(FurnaceSurveyPrintOptions, AnOldFileWithoutProductOrDetailsKeepsTheRunsOwn)
{
    CPrintOptions options;
    options.FirstPageNumber = 7;
    CFurnaceSurveyPrintOptions record;
    // The old file has no page settings. Filling the record from the options first means that
    // applying it writes the same values back; without this the first page number 7 would give way
    // to the record's own starting value.
    record.PresetFrom(options);
    ASSERT_EQ(archive_bytes::ReadWholeRecord(
                  archive_bytes::ReadHexFile(std::string(KALVIX_SOURCE_DIR) +
                                             "/kalvix/reports/tests/data/furnace_survey_print_options_schema1.hex"),
                  record),
              archive_bytes::RecordRead::Whole);
    EXPECT_EQ(std::string(record.GetReportTitle()), "Old title");
    EXPECT_EQ(std::string(record.GetLogoPath()), "logo.bmp");
    // Null means the file says nothing about probe map or details, which differs from holding an
    // empty one. Apply has to test both pointers before using them.
    EXPECT_EQ(record.GetProduct(), nullptr);
    EXPECT_EQ(record.GetSurveyDetails(), nullptr);

    CUnitsFormatter formatter;
    CVekfile run;
    MakeSurveyRun(run, {1, 2});
    // The label marks this map as the run's own, so a replacement with the same number of entries
    // would still be noticed.
    run.GetProduct()->GetProbeMapEntry(1)->SetLabel("Rear");
    run.GetProduct()->SetImage(CreateDib24(4, 3));
    run.AddReportImage(CreateDib24(6, 5));
    CFurnaceSurveyDetails* details = options.GetFurnaceSurveyDetails();
    ASSERT_NE(details, nullptr);
    details->AttachRun(&run, TRUE);
    details->AddUserItem("Batch", "B-7");
    // The count includes the pair just added, so losing it would show.
    const int items = details->GetItemCount();
    int probeMaps = 0;
    // The callback takes a product, and this record has none, so the counter must stay at 0.
    record.Apply(options, run, details, &formatter, [&probeMaps](const CProduct&) { ++probeMaps; });
    EXPECT_EQ(std::string(run.GetFurnaceSurveyDetails()->GetReportTitle()), "Old title");
    EXPECT_EQ(probeMaps, 0);
    ASSERT_EQ(run.GetProduct()->GetProbeMapEntryCount(), 2);
    EXPECT_EQ(std::string(run.GetProduct()->GetProbeMapEntry(1)->GetLabel()), "Rear");
    EXPECT_NE(run.GetProduct()->GetImage(), nullptr);
    EXPECT_EQ(details->GetItemCount(), items);
    EXPECT_EQ(options.FirstPageNumber, 7);
    ASSERT_EQ(run.GetReportImageCount(), 1) << "the file keeps no pictures: the run's stay";
    // Width 6 identifies the run's own report picture; the product image is 4 wide.
    EXPECT_EQ(DibWidth(run.GetReportImage(0)), 6);
    // The run is declared after the options and so is destroyed before them. Detaching here keeps
    // the details from holding a pointer to a run that no longer exists.
    details->Detach();
}

} // namespace furnace_survey_print_options_test

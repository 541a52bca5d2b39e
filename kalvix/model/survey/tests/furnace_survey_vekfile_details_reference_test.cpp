// Furnace survey run details of every schema that changed the layout, laid
// out by hand (tests/data) and read through the real reader.
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace furnace_survey_vekfile_details_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

// Reads one record per listed schema into a fresh details object and checks which fields that
// schema fills. The read must report Whole before any field is compared.
TEST(FurnaceSurveyVekfileDetailsReferenceFile, EverySchemaReadsItsFieldsAndKeepsTheRest)
{
    for (int s : {1, 2, 3, 5}) {
        SCOPED_TRACE(s);
        CFurnaceSurveyVekfileDetails details;
        // Set before the read so that a field the record does not hold can be told from one read
        // as empty: schemas 1 and 2 must leave this text in place, and from schema 3 on the stored
        // t8 replaces it.
        details.m_strText8 = CString("held");
        std::string path(KALVIX_SOURCE_DIR);
        path += "/kalvix/model/survey/tests/data/furnace_survey_vekfile_details_schema";
        path += std::to_string(s);
        path += ".hex";
        ASSERT_EQ(ReadWholeRecord(ReadHexFile(path), details), RecordRead::Whole);
        EXPECT_EQ(details.m_strText1, CString("t1"));
        EXPECT_EQ(details.m_strText3, CString("t3"));
        EXPECT_DOUBLE_EQ(details.m_surveyTemperature.GetCelsius(), 850.0);
        EXPECT_EQ(details.m_strText5, CString("t5"));
        // Asserted because the next lines index entries 1 and 2.
        ASSERT_EQ(details.m_items.size(), 4u);
        EXPECT_EQ(details.m_items[1], CString("F-12"));
        EXPECT_EQ(details.m_items[2], CString("Class"));
        EXPECT_EQ(details.m_strText6, CString(s >= 2 ? "t6" : ""));
        EXPECT_EQ(details.m_strText7, CString(s >= 2 ? "t7" : ""));
        if (s >= 3) {
            EXPECT_DOUBLE_EQ(static_cast<double>(details.m_surveyDate), 45030.0);
        }
        EXPECT_EQ(details.m_strText8, CString(s >= 3 ? "t8" : "held"));
        // Of the schemas in this loop only 5 carries the logo path and the instructions.
        EXPECT_EQ(details.GetLogoPath(), CString(s >= 4 ? "C:\\logo.bmp" : ""));
        EXPECT_EQ(details.GetInstructions(), CString(s >= 5 ? "Follow the steps" : ""));
    }
}

}  // namespace furnace_survey_vekfile_details_reference_test

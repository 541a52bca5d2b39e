/*
 * Moves the look of a furnace survey report from one run to another through a stored file. Capture
 * copies the run's title, product, survey details and pictures, plus the page settings, into a
 * record, and Serialize writes that record or reads it back in the same field order. Apply then
 * copies the record onto another run and passes over a part that the record or the run lacks. The
 * two static functions work on a temporary record, so the run and the print options change after
 * the file was stored or loaded successfully. Pictures are raw handles: the record copies them
 * from and to runs and frees its own.
 */
#include "kalvix/reports/furnace_survey_print_options.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/survey_report_pictures.h"
#include "kalvix/model/run/survey_report_title.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "kalvix/reports/furnace_survey_details.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/storage/path_functions.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <cstdio>

namespace {

constexpr const char* kSurveyPrintOptionsRoot = "FurnaceSurveyPrintOptions";
constexpr const char* kSurveyPrintOptionsClass = "CFurnaceSurveyPrintOptions";
constexpr const char* kSurveyPrintOptionsProductChild = "Product";
constexpr const char* kSurveyPrintOptionsDetailsChild = "FurSurPrintOptsSurveyDetails";
constexpr std::uint32_t kSurveyPrintOptionsExtension = 1782;
constexpr int kSurveyPrintOptionsMaxPictures = 1000;

// Saving and loading both build the child names here, so picture 0 is found again as
// "VekfileNotesImage0". The longest int still fits: 17 letters, 11 characters of number and the
// terminator make 29 of the 48.
void SurveyPictureName(char (&name)[48], int index)
{
    std::snprintf(name, sizeof name, "VekfileNotesImage%d", index);
}

} // namespace

// The versionable flag lets ReadClass hand back an older schema number instead of rejecting the
// file, which the schema branches of Serialize depend on.
IMPLEMENT_SERIAL(CFurnaceSurveyPrintOptions, CObject, CFurnaceSurveyPrintOptions::kSchema | VERSIONABLE_SCHEMA)

CFurnaceSurveyPrintOptions::CFurnaceSurveyPrintOptions()
    : m_product(std::make_unique<CProduct>()), m_surveyDetails(std::make_unique<CFurnaceSurveyDetails>()),
      m_marginLeft(5.0, kLengthMillimeters), m_marginTop(5.0, kLengthMillimeters),
      m_marginRight(5.0, kLengthMillimeters), m_marginBottom(5.0, kLengthMillimeters)
{
}

CFurnaceSurveyPrintOptions::~CFurnaceSurveyPrintOptions()
{
    ClearPictures();
}

// Leaves m_hasPictures alone; both callers that refill the list set it themselves.
void CFurnaceSurveyPrintOptions::ClearPictures()
{
    for (HDIB picture : m_notesImages)
        DibFree(picture);
    m_notesImages.clear();
}

CString CFurnaceSurveyPrintOptions::FileExtension()
{
    CString extension(LoadStringText(kSurveyPrintOptionsExtension).c_str());
    // The string may be a file filter pattern: "*.abc" would come back as ".abc", ready to be
    // appended to a bare path.
    extension.Remove('*');
    return extension;
}

void CFurnaceSurveyPrintOptions::Serialize(CArchive& ar)
{
    CStructuredStorage* storage = CModelStorage::StorageOf(ar);
    if (ar.IsStoring())
    {
        ar.WriteClass(RUNTIME_CLASS(CFurnaceSurveyPrintOptions));
        ar << m_reportTitle << m_logoPath << m_reservedText;
        // The flag records whether the child was really written, not just whether a product
        // exists, so the loader looks for a child when there is one to read.
        const bool productWritten =
            m_product && storage && CModelStorage::SerializeChild(storage, kSurveyPrintOptionsProductChild, m_product.get());
        ar << (productWritten ? 1 : 0);
        const bool detailsWritten = m_surveyDetails && storage &&
            CModelStorage::SerializeChild(storage, kSurveyPrintOptionsDetailsChild, m_surveyDetails.get());
        ar << (detailsWritten ? 1 : 0);
        ar << m_firstPageNumber << m_fontScaler;
        ar << m_marginLeft << m_marginTop << m_marginRight << m_marginBottom;
        // The reading branch takes these fields back in exactly this order; a new field needs a
        // higher kSchema and a branch of its own there.
        ar << static_cast<int>(m_itemsToInclude) << m_printProbeMemos;
        ar << GetPictureCount();
        char name[48];
        for (int i = 0; i < GetPictureCount() && storage; ++i)
        {
            SurveyPictureName(name, i);
            CModelStorage::WritePicture(storage, name, m_notesImages[static_cast<size_t>(i)]);
        }
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CFurnaceSurveyPrintOptions), &schema);
    if (schema < 1 || schema > kSchema)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_reportTitle >> m_logoPath >> m_reservedText;
    // A file without a product or details (an older schema, or none was
    // stored) has none to apply: the default ones would wipe the run's
    // probe map and user items.
    std::unique_ptr<CProduct> product;
    std::unique_ptr<CFurnaceSurveyDetails> details;
    if (schema >= 2)
    {
        int flag = 0;
        ar >> flag;
        if (flag && storage)
        {
            product = std::make_unique<CProduct>();
            // A child that cannot be read does not fail the whole load: the product ends up null
            // and Apply then leaves the run's probe map alone.
            if (!CModelStorage::SerializeChild(storage, kSurveyPrintOptionsProductChild, product.get()))
                product.reset();
        }
    }
    if (schema >= 3)
    {
        int flag = 0;
        ar >> flag;
        if (flag && storage)
        {
            details = std::make_unique<CFurnaceSurveyDetails>();
            if (!CModelStorage::SerializeChild(storage, kSurveyPrintOptionsDetailsChild, details.get()))
                details.reset();
        }
    }
    // For a schema 1 file both are null here, which replaces the default objects made by the
    // constructor.
    m_product = std::move(product);
    m_surveyDetails = std::move(details);
    // With schemas 1 to 3 the page members keep the values they had before the load, which
    // ApplyFromFile has preset from the print options.
    if (schema >= 4)
    {
        int items = 0;
        ar >> m_firstPageNumber >> m_fontScaler;
        ar >> m_marginLeft >> m_marginTop >> m_marginRight >> m_marginBottom;
        ar >> items >> m_printProbeMemos;
        // Bits outside the carried set are dropped: a stored 0x40001 becomes 0x40000.
        m_itemsToInclude = static_cast<unsigned>(items) & kCarriedItems;
    }
    if (schema >= 5)
    {
        int count = 0;
        ar >> count;
        count = CModelStorage::CheckCount(count, kSurveyPrintOptionsMaxPictures);
        ClearPictures();
        // Set even for a count of 0, so a file saved without pictures empties the run's list on
        // Apply, whereas a schema 4 file leaves that list untouched.
        m_hasPictures = true;
        char name[48];
        for (int i = 0; i < count && storage; ++i)
        {
            SurveyPictureName(name, i);
            // A picture that cannot be read is skipped and the following ones move up, so the list
            // may be shorter than the stored count.
            if (HDIB picture = CModelStorage::ReadPicture(storage, name))
                m_notesImages.push_back(picture);
        }
    }
}

void CFurnaceSurveyPrintOptions::PresetFrom(const CPrintOptions& options)
{
    m_firstPageNumber = options.FirstPageNumber;
    m_fontScaler = options.ReportFontScaler;
    m_marginLeft = options.MarginLeft;
    m_marginTop = options.MarginTop;
    m_marginRight = options.MarginRight;
    m_marginBottom = options.MarginBottom;
    m_itemsToInclude = options.ItemsToInclude & kCarriedItems;
    m_printProbeMemos = options.PrintProbeMemos;
}

void CFurnaceSurveyPrintOptions::Capture(const CPrintOptions& options, CVekfile& run, CFurnaceSurveyDetails* details,
                                         CUnitsFormatter* formatter, const CString& logoPath)
{
    m_reportTitle = run.GetFurnaceSurveyDetails() ? GetSurveyReportTitle(run) : CString();
    m_logoPath = logoPath;
    if (m_product && run.GetProduct())
        m_product = std::make_unique<CProduct>(*run.GetProduct());
    if (details && m_surveyDetails)
    {
        // CopyFrom ends with no run and no formatter on the copy and detaches the source record,
        // so attaching and setting the formatter have to follow it. The refresh comes last because
        // it reads the current texts through both.
        m_surveyDetails->CopyFrom(*details);
        m_surveyDetails->AttachRun(&run, TRUE);
        m_surveyDetails->SetFormatter(formatter);
        m_surveyDetails->RefreshFromRun(TRUE);
        // The record keeps the texts; it is stored without the run.
        m_surveyDetails->Detach();
    }
    PresetFrom(options);
    ClearPictures();
    // Each block is copied because ClearPictures frees whatever the list holds, and the run keeps
    // its own blocks.
    for (int i = 0; i < run.GetReportImageCount(); ++i)
        if (HDIB picture = run.GetReportImage(i))
            m_notesImages.push_back(CModelStorage::CopyPicture(picture));
    m_hasPictures = true;
}

void CFurnaceSurveyPrintOptions::Apply(CPrintOptions& options, CVekfile& run, CFurnaceSurveyDetails* details,
                                       CUnitsFormatter* formatter, const ApplyProbeMapFunction& applyProbeMap) const
{
    // A run without survey details takes neither title nor logo, but the remaining parts are still
    // applied.
    CFurnaceSurveyVekfileDetails* runDetails = run.GetFurnaceSurveyDetails();
    if (runDetails)
    {
        SetSurveyReportTitle(run, m_reportTitle);
        runDetails->m_strLogoPath = m_logoPath;
    }
    if (m_product)
    {
        if (applyProbeMap)
            applyProbeMap(*m_product);
        else if (CProduct* product = run.GetProduct())
            product->CopyProbeMapFrom(*m_product);
    }
    if (details && m_surveyDetails)
    {
        // The order matters: CopyFrom clears run and formatter, so both are set afterwards.
        // Attaching with FALSE keeps the user items of the file, where TRUE would replace them
        // with the run's. They are then written to the run with their values, followed by the
        // template items.
        details->CopyFrom(*m_surveyDetails);
        details->AttachRun(&run, FALSE);
        details->SetFormatter(formatter);
        details->WriteUserItemsToRun(TRUE);
        details->ApplyToRun(TRUE);
    }
    options.FirstPageNumber = m_firstPageNumber;
    options.ReportFontScaler = m_fontScaler;
    options.MarginLeft = m_marginLeft;
    options.MarginTop = m_marginTop;
    options.MarginRight = m_marginRight;
    options.MarginBottom = m_marginBottom;
    options.PrintProbeMemos = m_printProbeMemos;
    // Replaces the four carried bits and keeps all others: options of 0x40003 with a record of
    // 0x1000000 give 0x1000003.
    options.ItemsToInclude = (options.ItemsToInclude & ~kCarriedItems) | (m_itemsToInclude & kCarriedItems);
    // The run's pictures become the file's; a file written before files
    // kept pictures leaves the run's as they are.
    if (m_hasPictures)
    {
        // The run is handed copies, since the record frees its own blocks when it is destroyed.
        std::vector<CDibBlock*> pictures;
        pictures.reserve(m_notesImages.size());
        for (HDIB picture : m_notesImages)
            pictures.push_back(CModelStorage::CopyPicture(picture));
        ReplaceReportPictures(run, std::move(pictures));
    }
}

int CFurnaceSurveyPrintOptions::SaveToFile(const CString& path)
{
    return SaveStoredObject(this, path, FileExtension(), kSurveyPrintOptionsRoot);
}

int CFurnaceSurveyPrintOptions::LoadFromFile(const CString& path, int messages)
{
    return LoadStoredObject(this, path, kSurveyPrintOptionsClass, kSurveyPrintOptionsRoot, messages);
}

int CFurnaceSurveyPrintOptions::CaptureToFile(const CString& path, const CPrintOptions& options, CVekfile& run,
                                              CFurnaceSurveyDetails* details, CUnitsFormatter* formatter,
                                              const CString& logoPath)
{
    CFurnaceSurveyPrintOptions record;
    record.Capture(options, run, details, formatter, logoPath);
    if (!record.SaveToFile(path))
        return 0;
    if (CFurnaceSurveyVekfileDetails* runDetails = run.GetFurnaceSurveyDetails())
    {
        // SaveToFile puts its own extension in place of the given one, so the same name is rebuilt
        // here: with ".abc" as the extension, "look.txt" is remembered as "look.abc".
        CString saved = RemoveFileExtension(path);
        saved += FileExtension();
        runDetails->m_strPrintOptionsPath = saved;
    }
    return 1;
}

int CFurnaceSurveyPrintOptions::ApplyFromFile(const CString& path, CPrintOptions& options, CVekfile& run,
                                              CFurnaceSurveyDetails* details, CUnitsFormatter* formatter, int messages,
                                              const ApplyProbeMapFunction& applyProbeMap)
{
    CFurnaceSurveyPrintOptions record;
    // Has to precede the load: afterwards it would overwrite the page settings read from the file.
    record.PresetFrom(options);
    // The load fills the local record, so a failure returns before run or options are touched.
    if (!record.LoadFromFile(path, messages))
        return 0;
    if (CFurnaceSurveyVekfileDetails* runDetails = run.GetFurnaceSurveyDetails())
        runDetails->m_strPrintOptionsPath = path;
    record.Apply(options, run, details, formatter, applyProbeMap);
    return 1;
}

/*
 * Keeps the print and report settings and moves them between three places: the PRINTING section of
 * the INI file, a template archive and other CPrintOptions objects. Standing settings have Job
 * counterparts that a single print may change and that EndPrintJob sets back. SetProductFamily has
 * to come before Reset, LoadFromIni and CorrectReportTypes, because the family decides the default
 * items, the key of the saved report type and which types are allowed. The results-set list has to
 * be rebuilt from the current sets before its choices are loaded, since they are stored by
 * position.
 */
#include "kalvix/reports/print_options.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"

#include "kalvix/foundation/encryption.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/foundation/ini_file.h"
#include "kalvix/reports/furnace_survey_details.h"
#include "kalvix/reports/multiple_logger_print_data.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

namespace {

const char kPrinting[] = "PRINTING";
constexpr double kDefaultMarginMm = 6.35;
constexpr unsigned int kDefaultPrintItems = 0x1C1FF;
constexpr unsigned int kFurnaceSurveyItems = 0x1040000;

// Each industry's own report choice beside the last one chosen: switching
// the installation to an industry that cannot print a kind (an oven and the
// F0 report) and back keeps the choice of each.
std::string IndustryReportTypeKey(int family)
{
    // Family 3 gives "ReportTypeIndustry3". The family's number is part of the key, so renumbering
    // the families would part installations from their saved choices.
    return "ReportTypeIndustry" + std::to_string(family);
}

void ReadMargin(const CIniFile& ini, const char* key, CMillimeters& margin)
{
    // Read into a local first, so that a key that cannot be read leaves the margin as it was.
    double mm = 0.0;
    if (ini.ReadDouble(kPrinting, key, mm))
        margin.SetValue(mm, kLengthMillimeters);
}

void ReadBits(const CIniFile& ini, const char* key, unsigned int& bits)
{
    // Written as a signed "%d" like every integer of the file.
    int v = 0;
    // The cast undoes the one in SaveToIni, so a mask with its top bit set survives the trip:
    // 0x80000000 is passed on as -2147483648 and comes back as the same bits.
    if (ini.ReadInt(kPrinting, key, v))
        bits = static_cast<unsigned int>(v);
}

// A password read from the file: a value written by hand or by an older
// version is the password as typed, and is hashed at once.
void ReadPassword(const CIniFile& ini, const char* key, std::string& stored)
{
    // Cleared before reading, so that a file without the key means no password instead of keeping
    // the one held before.
    stored.clear();
    std::string v;
    if (!ini.ReadString(kPrinting, key, v))
        return;
    stored = CEncryption::IsPasswordHash(v) ? v : CEncryption::MakeStoredPassword(v);
}

bool IsOneOf(int v, int a, int b, int c)
{
    return v == a || v == b || v == c;
}

bool Matches(const CResultsSetOption& o, int kind, int category, int analysisType)
{
    // For kind 1 the analysis type plays no part, so (1, 4, 7) and (1, 4, 9) name the same option;
    // for other kinds all three values have to agree. The type is narrowed to the width in which
    // the option stores it.
    return o.m_kind == kind && o.m_category == category &&
           (kind == 1 || o.m_analysisType == static_cast<unsigned short>(analysisType));
}

void WriteText(CArchive& ar, const std::string& text)
{
    // Goes through a C string, so the text ends at its first NUL character. ReadText is the
    // counterpart, and the two have to keep using the same form.
    ar << CString(text.c_str());
}

void ReadText(CArchive& ar, std::string& text)
{
    CString s;
    ar >> s;
    text = static_cast<const char*>(s);
}

void WriteLength(CArchive& ar, const CMillimeters& length)
{
    // Lengths are stored in millimetres whatever unit is shown to the user, and ReadLength sets
    // them in the same unit.
    ar << length.GetMillimeters();
}

void ReadLength(CArchive& ar, CMillimeters& length)
{
    double mm = 0.0;
    ar >> mm;
    length.SetValue(mm, kLengthMillimeters);
}

// Entries of the results-set list read from a template: more than any run
// has sets is a damaged record.
constexpr int kMaxResultsSetOptions = 100000;

} // namespace

int IsResultsSetOptionOn(const std::vector<CResultsSetOption>* options, int kind, int category, int analysisType)
{
    // The first match decides. Without a list or a match the answer is on, so a set that nobody
    // has made a choice about is printed.
    if (options)
        for (const CResultsSetOption& o : *options)
            if (Matches(o, kind, category, analysisType))
                return o.m_on;
    return 1;
}

void SetResultsSetOptionOn(std::vector<CResultsSetOption>* options, int kind, int category, int analysisType, int on)
{
    if (!options)
        return;
    // Changes the first match only, the same entry that IsResultsSetOptionOn reads. A set that is
    // not in the list is not added.
    for (CResultsSetOption& o : *options)
        if (Matches(o, kind, category, analysisType))
        {
            o.m_on = on;
            return;
        }
}

// The versionable schema lets Serialize receive the number of an older record and read it field by
// field. A new field goes at the end of the record, with a higher kSchema and a check on reading.
IMPLEMENT_SERIAL(CPrintOptions, CObject, CPrintOptions::kSchema | VERSIONABLE_SCHEMA)

namespace {
// The details' child storage. The name the details were meant to have
// ("PrintOptionsFurnaceSurveyDetails", 32 characters) is one character longer
// than a compound-file member name may be, so no file can hold it; the
// details live under that name cut to the longest name allowed.
constexpr const char* kSurveyDetailsChild = "PrintOptionsFurnaceSurveyDetail";
}

// The details have to exist before Reset runs, because Reset copies fresh values into them through
// the pointer.
CPrintOptions::CPrintOptions() : m_surveyDetails(std::make_unique<CFurnaceSurveyDetails>())
{
    Reset();
}

CPrintOptions::CPrintOptions(const CPrintOptions& other)
    : CObject(), m_surveyDetails(std::make_unique<CFurnaceSurveyDetails>())
{
    CopySettings(other);
}

CPrintOptions& CPrintOptions::operator=(const CPrintOptions& other)
{
    // Copying onto itself would lose data: CopySettings drops the loggers and clears the
    // certificates before it reads those of the source.
    if (this != &other)
        CopySettings(other);
    return *this;
}

CPrintOptions::~CPrintOptions() = default;

// The one place that lists what a copy takes over; the copy constructor and the assignment both
// rely on it, so a new setting has to be added here by hand. The survey details are copied into
// the existing record, which keeps its address.
void CPrintOptions::CopySettings(const CPrintOptions& o)
{
    m_surveyDetails->CopyFrom(*o.m_surveyDetails);
    MarginTop = o.MarginTop;
    MarginLeft = o.MarginLeft;
    MarginRight = o.MarginRight;
    MarginBottom = o.MarginBottom;
    ReportTitle = o.ReportTitle;
    SPCReportTitle = o.SPCReportTitle;
    UserFooter = o.UserFooter;
    SPCUserFooter = o.SPCUserFooter;
    FirstPageNumber = o.FirstPageNumber;
    ReportType = o.ReportType;
    SPCReportType = o.SPCReportType;
    ItemsToInclude = o.ItemsToInclude;
    SPCItemsToInclude = o.SPCItemsToInclude;
    SortBy = o.SortBy;
    ViewDataEveryN = o.ViewDataEveryN;
    ViewDataHideBlankLines = o.ViewDataHideBlankLines;
    ViewDataShowTitleRow = o.ViewDataShowTitleRow;
    ReportFontScaler = o.ReportFontScaler;
    ReportFontName = o.ReportFontName;
    UseBlackForColours = o.UseBlackForColours;
    PrinterType = o.PrinterType;
    BlackGraphGridLines = o.BlackGraphGridLines;
    PrintProbeMemos = o.PrintProbeMemos;
    CompanyLogo = o.CompanyLogo;
    JobReportType = o.JobReportType;
    JobPlainCertificates = o.JobPlainCertificates;
    ShowProcessNotesInPrintOut = o.ShowProcessNotesInPrintOut;
    ShowOvenNotesInPrintOut = o.ShowOvenNotesInPrintOut;
    ShowRecipeNotesInPrintOut = o.ShowRecipeNotesInPrintOut;
    ShowProductNotesInPrintOut = o.ShowProductNotesInPrintOut;
    ResultsSetOptions = o.ResultsSetOptions;
    OperatorModeResultsSets = o.OperatorModeResultsSets;
    PDFFontScaler = o.PDFFontScaler;
    PDFReportFontName = o.PDFReportFontName;
    JobPDFFilePath = o.JobPDFFilePath;
    JobPDFPageSize = o.JobPDFPageSize;
    PDFPageSize = o.PDFPageSize;
    JobPDFAction = o.JobPDFAction;
    PDFAction = o.PDFAction;
    ShowFullPathInPrintout = o.ShowFullPathInPrintout;
    ReportTemplateFilePath = o.ReportTemplateFilePath;
    ReportTemplateComments = o.ReportTemplateComments;
    ReportTemplatePass = o.ReportTemplatePass;
    ReportTemplateConf = o.ReportTemplateConf;
    ReportTemplateUnlocked = o.ReportTemplateUnlocked;
    ExcludeDownloadTimeFromPrintout = o.ExcludeDownloadTimeFromPrintout;
    TUSSetPointGraphHeightPercent = o.TUSSetPointGraphHeightPercent;
    m_family = o.m_family;
    m_surveyingVariant = o.m_surveyingVariant;

    // The copy gets a correction of its own, since both objects delete theirs.
    m_measurementCorrection.reset(o.m_measurementCorrection
                                      ? new CMeasurementCorrection(*o.m_measurementCorrection)
                                      : nullptr);
    // The one-off lists stay with the options they were handed to.
    m_spcFileList = nullptr;
    m_multipleLoggers.reset();
    m_certificates.clear();
    // Sized first and then filled, so an empty entry stays empty at its index and the certificate
    // numbers agree with those of the source.
    m_certificates.resize(o.m_certificates.size());
    for (size_t i = 0; i < o.m_certificates.size(); ++i)
        if (o.m_certificates[i])
            m_certificates[i] = std::make_unique<CCalCertInfo>(*o.m_certificates[i]);
}

void CPrintOptions::SetMultipleLoggerPrintData(CMultipleLoggerPrintData* loggers)
{
    if (loggers != m_multipleLoggers.get())
        m_multipleLoggers.reset(loggers);
}

// Ends what was set for one print: the job's report type and PDF choices fall back to the standing
// ones, and the correction, certificates and logger data are deleted. It must therefore run only
// when nothing in the print still points at them. The SPC file list is only let go, not deleted.
void CPrintOptions::EndPrintJob()
{
    JobReportType = ReportType;
    JobPlainCertificates = 0;
    SetMeasurementCorrection(nullptr);
    ClearCalibrationCertificates();
    SetMultipleLoggerPrintData(nullptr);
    m_spcFileList = nullptr;
    JobPDFFilePath.clear();
    // A window's choice for one PDF (the certificates' write-then-open)
    // does not carry over to the next.
    JobPDFAction = PDFAction;
    JobPDFPageSize = PDFPageSize;
}

void CPrintOptions::SetMeasurementCorrection(CMeasurementCorrection* correction)
{
    // The check keeps a second call with the same pointer from deleting the object that is to be
    // kept.
    if (correction != m_measurementCorrection.get())
        m_measurementCorrection.reset(correction);
}

CCalCertInfo* CPrintOptions::GetCalibrationCertificate(int index) const
{
    // Null can mean an index outside the list or an entry that holds no certificate;
    // GetCalibrationCertificateCount tells the two apart.
    if (index < 0 || index >= GetCalibrationCertificateCount())
        return nullptr;
    return m_certificates[static_cast<size_t>(index)].get();
}

void CPrintOptions::AddCalibrationCertificate(CCalCertInfo* certificate)
{
    // The list becomes the owner. A null pointer is stored as an empty entry and still counts.
    m_certificates.emplace_back(certificate);
}

bool CPrintOptions::SetCalibrationCertificate(int index, CCalCertInfo* certificate)
{
    // On false the certificate has not been taken over and still belongs to the caller.
    if (index < 0 || index >= GetCalibrationCertificateCount())
        return false;
    auto& slot = m_certificates[static_cast<size_t>(index)];
    if (slot.get() != certificate)
        slot.reset(certificate);
    return true;
}

void CPrintOptions::RemoveCalibrationCertificate(int index)
{
    // Later certificates move down by one: after removing index 0 of three, the former 1 is 0. A
    // caller that removes several has to go from the highest index down. An index outside the list
    // is ignored.
    if (index >= 0 && index < GetCalibrationCertificateCount())
        m_certificates.erase(m_certificates.begin() + index);
}

void CPrintOptions::ClearCalibrationCertificates()
{
    m_certificates.clear();
}

void CPrintOptions::UseOperatorModeResultsSets(const std::vector<CResultsSetOption>* operatorModeChoices)
{
    if (!operatorModeChoices)
        return;
    // With this flag set SaveToIni writes nothing, so the operator's choices do not replace the
    // saved settings. LoadResultsSetChoices clears it again.
    OperatorModeResultsSets = 1;
    SetReportType(m_family == kFamilyReflow ? ReportTypeReflowSurvey : ReportTypeStandard);
    // Only entries already in ResultsSetOptions are switched, so the list has to be built before
    // this call; choices for other sets have no effect.
    for (const CResultsSetOption& choice : *operatorModeChoices)
        SetResultsSetOptionOn(&ResultsSetOptions, choice.m_kind, choice.m_category, choice.m_analysisType,
                              choice.m_on);
}

void CPrintOptions::UseOperatorRunReportType(int runType)
{
    constexpr int kReflowOperatorRun = 7;
    // Changes this job only, and only while the job still follows the standing type. A type picked
    // for the job alone is left as chosen.
    if (m_family == kFamilyReflow && runType == kReflowOperatorRun && JobReportType == ReportType)
        JobReportType = ReportTypeReflowSurvey;
}

// Storing and loading have to go through the same fields in the same order, as the record carries
// no names. Storing always writes the newest layout and returns; loading accepts the older ones as
// well.
void CPrintOptions::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteClass(RUNTIME_CLASS(CPrintOptions));
        WriteLength(ar, MarginLeft);
        WriteLength(ar, MarginTop);
        WriteLength(ar, MarginRight);
        WriteLength(ar, MarginBottom);
        WriteText(ar, ReportTitle);
        WriteText(ar, SPCReportTitle);
        ar << ReportType << SPCReportType << ItemsToInclude << SPCItemsToInclude << SortBy << ViewDataEveryN;
        ar << ReportFontScaler;
        WriteText(ar, ReportFontName);
        ar << UseBlackForColours << PrinterType << BlackGraphGridLines << PrintProbeMemos;
        WriteText(ar, CompanyLogo);
        // Holds the place of a text that loading reads and drops. Without it every field behind it
        // would be read from the wrong position.
        WriteText(ar, std::string());
        // The details have a child storage of their own; outside a storage
        // there is nowhere to put them and the flag says none were written.
        CStructuredStorage* storage = CModelStorage::StorageOf(ar);
        const bool detailsWritten =
            storage && CModelStorage::SerializeChild(storage, kSurveyDetailsChild, m_surveyDetails.get());
        ar << (detailsWritten ? 1 : 0);
        ar << JobReportType << ShowProcessNotesInPrintOut << ShowOvenNotesInPrintOut << ShowRecipeNotesInPrintOut
           << ShowProductNotesInPrintOut;
        // The number of entries goes ahead of them, because loading needs it to know where the
        // list ends. The analysis type is widened to int here and narrowed again on reading.
        ar << static_cast<int>(ResultsSetOptions.size());
        for (const CResultsSetOption& o : ResultsSetOptions)
            ar << o.m_kind << o.m_category << static_cast<int>(o.m_analysisType) << o.m_on;
        ar << OperatorModeResultsSets << PDFFontScaler;
        WriteText(ar, PDFReportFontName);
        WriteText(ar, JobPDFFilePath);
        ar << JobPDFPageSize << PDFPageSize << JobPDFAction << PDFAction << ShowFullPathInPrintout;
        WriteText(ar, ReportTemplateFilePath);
        WriteText(ar, ReportTemplateComments);
        WriteText(ar, ReportTemplatePass);
        WriteText(ar, ReportTemplateConf);
        WriteText(ar, UserFooter);
        WriteText(ar, SPCUserFooter);
        ar << ViewDataHideBlankLines << FirstPageNumber << ExcludeDownloadTimeFromPrintout;
        return;
    }

    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CPrintOptions), &schema);
    // Checked before any field is read, so a record with number 0 or one newer than kSchema throws
    // with the settings still unchanged.
    if (schema < 1 || schema > kSchema)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ReadLength(ar, MarginLeft);
    ReadLength(ar, MarginTop);
    ReadLength(ar, MarginRight);
    ReadLength(ar, MarginBottom);
    ReadText(ar, ReportTitle);
    ReadText(ar, SPCReportTitle);
    ar >> ReportType >> SPCReportType >> ItemsToInclude >> SPCItemsToInclude >> SortBy >> ViewDataEveryN;
    ar >> ReportFontScaler;
    ReadText(ar, ReportFontName);
    ar >> UseBlackForColours >> PrinterType >> BlackGraphGridLines >> PrintProbeMemos;
    ReadText(ar, CompanyLogo);
    std::string reserved;
    ReadText(ar, reserved);
    int hasDetails = 0;
    ar >> hasDetails; // the details sit in a child storage of their own
    // Read into a fresh record, taken over once the whole template has read,
    // so that a missing or damaged child leaves the details as they were.
    std::unique_ptr<CFurnaceSurveyDetails> details;
    if (hasDetails)
        if (CStructuredStorage* storage = CModelStorage::StorageOf(ar))
        {
            // A failed read drops this record, and the null pointer later tells that there is
            // nothing to copy.
            details = std::make_unique<CFurnaceSurveyDetails>();
            if (!CModelStorage::SerializeChild(storage, kSurveyDetailsChild, details.get()))
                details.reset();
        }
    ar >> JobReportType >> ShowProcessNotesInPrintOut >> ShowOvenNotesInPrintOut >> ShowRecipeNotesInPrintOut >>
        ShowProductNotesInPrintOut;
    int count = 0;
    ar >> count;
    // Checked before the list is sized, so a damaged count cannot ask for a huge allocation. 0 is
    // fine and gives an empty list; -1 and 100001 throw.
    if (count < 0 || count > kMaxResultsSetOptions)
        AfxThrowArchiveException(CArchiveException::badIndex);
    ResultsSetOptions.assign(static_cast<size_t>(count), CResultsSetOption());
    for (CResultsSetOption& o : ResultsSetOptions)
    {
        // Read as an int because that is how it was written; reading straight into the unsigned
        // short would take too few bytes and shift the rest of the record.
        int type = 0;
        ar >> o.m_kind >> o.m_category >> type >> o.m_on;
        o.m_analysisType = static_cast<unsigned short>(type);
    }
    ar >> OperatorModeResultsSets >> PDFFontScaler;
    ReadText(ar, PDFReportFontName);
    ReadText(ar, JobPDFFilePath);
    ar >> JobPDFPageSize >> PDFPageSize >> JobPDFAction >> PDFAction >> ShowFullPathInPrintout;
    ReadText(ar, ReportTemplateFilePath);
    ReadText(ar, ReportTemplateComments);
    ReadText(ar, ReportTemplatePass);
    ReadText(ar, ReportTemplateConf);
    // A password written as typed by an older version still locks the
    // template; it is held hashed from now on.
    for (std::string* stored : {&ReportTemplatePass, &ReportTemplateConf})
        if (!stored->empty() && !CEncryption::IsPasswordHash(*stored))
            *stored = CEncryption::MakeStoredPassword(*stored);
    // Each step covers the fields added with that schema. A record of schema 3 brings the footers
    // and the blank-line setting, while FirstPageNumber and ExcludeDownloadTimeFromPrintout keep
    // the values they had.
    if (schema >= 2)
    {
        ReadText(ar, UserFooter);
        ReadText(ar, SPCUserFooter);
    }
    if (schema >= 3)
        ar >> ViewDataHideBlankLines;
    if (schema >= 4)
        ar >> FirstPageNumber;
    if (schema >= 5)
        ar >> ExcludeDownloadTimeFromPrintout;
    // Reached only when no read has thrown. The plain settings above were overwritten as they came
    // in, so after an exception they may be partly new while the survey details are still the old
    // ones.
    if (details)
        m_surveyDetails->CopyFrom(*details);
    // The unlocked state is not part of the record; clearing it keeps an unlock given for the
    // previous template from applying to this one.
    ReportTemplateUnlocked = 0;
}

void CPrintOptions::SetProductFamily(int family, int furnaceSurveyingVariant)
{
    // Only stores the values. Report types that do not suit the new family stay until
    // CorrectReportTypes runs, which LoadFromIni does by itself.
    m_family = family;
    m_surveyingVariant = furnaceSurveyingVariant ? 1 : 0;
}

// Sets the standing settings back to their defaults and deletes the measurement correction. The
// product family, the results-set list, the certificates and the logger data are left alone, so a
// reset does not change what is installed or which sets are listed.
void CPrintOptions::Reset()
{
    // In place: the windows that show the details keep the same record.
    CFurnaceSurveyDetails fresh;
    m_surveyDetails->CopyFrom(fresh);
    m_measurementCorrection.reset();
    MarginTop.SetValue(kDefaultMarginMm, kLengthMillimeters);
    MarginLeft.SetValue(kDefaultMarginMm, kLengthMillimeters);
    MarginRight.SetValue(kDefaultMarginMm, kLengthMillimeters);
    MarginBottom.SetValue(kDefaultMarginMm, kLengthMillimeters);
    ReportTitle.clear();
    SPCReportTitle.clear();
    UserFooter.clear();
    SPCUserFooter.clear();
    FirstPageNumber = 1;
    ReportType = ReportTypeStandard;
    SPCReportType = ReportTypeSPC;
    // The furnace items are included only when the family was set before this call; changing the
    // family afterwards does not add them.
    ItemsToInclude = kDefaultPrintItems | (m_family == kFamilyFurnace ? kFurnaceSurveyItems : 0u);
    SPCItemsToInclude = 0x3000;
    SortBy = 1;
    ViewDataEveryN = 1;
    ViewDataHideBlankLines = 0;
    ViewDataShowTitleRow = 1;
    ReportFontScaler = 1.0;
    ReportFontName.clear();
    UseBlackForColours = 1;
    PrinterType = 0;
    BlackGraphGridLines = 0;
    PrintProbeMemos = 1;
    JobReportType = ReportTypeStandard;
    ShowProcessNotesInPrintOut = 1;
    ShowOvenNotesInPrintOut = 1;
    ShowRecipeNotesInPrintOut = 1;
    ShowProductNotesInPrintOut = 1;
    PDFFontScaler = 1.0;
    PDFReportFontName.clear();
    JobPDFFilePath.clear();
    JobPDFPageSize = 0;
    PDFPageSize = 0;
    JobPDFAction = 0;
    PDFAction = 0;
    ShowFullPathInPrintout = 0;
    ReportTemplateFilePath.clear();
    ReportTemplateComments.clear();
    ReportTemplatePass.clear();
    ReportTemplateConf.clear();
    ExcludeDownloadTimeFromPrintout = 0;
    TUSSetPointGraphHeightPercent = 25;
}

// Puts back to standard a report type the current family cannot print, such as one saved before
// the installation changed its industry. Audit trail is handled first and by itself: it is allowed
// for a furnace only with the surveying variant.
void CPrintOptions::CorrectReportTypes()
{
    const bool furnace = m_family == kFamilyFurnace;
    const bool surveying = furnace && m_surveyingVariant;
    if (furnace && !surveying && ReportType == ReportTypeAuditTrail)
        ReportType = ReportTypeStandard;
    // Looks at both the standing type and the job's type. In an oven installation F0 held as the
    // job's type alone is enough for a reset.
    const auto either = [this](int t) { return ReportType == t || JobReportType == t; };
    // Each line ties types to the family that may use them: 5, 6 and 12 to furnaces, the furnace
    // survey to the surveying variant, F0 to food, the two bake charts to ovens and the reflow
    // survey to reflow. One line that holds is enough.
    const bool reset =
        (!furnace && (IsOneOf(ReportType, 5, 6, 12) || IsOneOf(JobReportType, 5, 6, 12))) ||
        (!surveying && ReportType == ReportTypeFurnaceSurvey) ||
        (m_family != kFamilyFood && either(ReportTypeF0)) ||
        (m_family != kFamilyOven && (either(ReportTypeBakeChart) || either(ReportTypeBakeChartGraph))) ||
        (m_family != kFamilyReflow && either(ReportTypeReflowSurvey));
    if (reset)
        SetReportType(ReportTypeStandard);
}

// Returns 0 only without a file. Most values are read straight into their member; those with a
// limited range are checked, and those that must not outlive a missing key are set to a default
// first.
int CPrintOptions::LoadFromIni(CIniFile* ini)
{
    if (!ini)
        return 0;
    const CIniFile& in = *ini;
    ReadMargin(in, "MarginLeft", MarginLeft);
    ReadMargin(in, "MarginRight", MarginRight);
    ReadMargin(in, "MarginTop", MarginTop);
    ReadMargin(in, "MarginBottom", MarginBottom);
    in.ReadString(kPrinting, "ReportTitle", ReportTitle);
    in.ReadString(kPrinting, "SPCReportTitle", SPCReportTitle);
    in.ReadString(kPrinting, "UserFooter", UserFooter);
    in.ReadString(kPrinting, "SPCUserFooter", SPCUserFooter);
    // A page number of 0 or below becomes 1.
    if (in.ReadInt(kPrinting, "FirstPageNumber", FirstPageNumber) && FirstPageNumber < 1)
        FirstPageNumber = 1;
    int type = 0;
    if (in.ReadInt(kPrinting, "ReportType", type))
        SetReportType(type);
    // The family's own key is read after the general one and wins: with ReportType 4 and
    // ReportTypeIndustry2 set to 1, family 2 ends up with type 1. Family 0 has no key of its own.
    if (m_family != 0 && in.ReadInt(kPrinting, IndustryReportTypeKey(m_family).c_str(), type))
        SetReportType(type);
    in.ReadInt(kPrinting, "SPCReportType", SPCReportType);
    in.ReadInt(kPrinting, "SortBy", SortBy);
    ReadBits(in, "ItemsToInclude", ItemsToInclude);
    ReadBits(in, "SPCItemsToInclude", SPCItemsToInclude);
    in.ReadInt(kPrinting, "ViewDataEveryN", ViewDataEveryN);
    in.ReadInt(kPrinting, "ViewDataHideBlankLines", ViewDataHideBlankLines);
    in.ReadInt(kPrinting, "ViewDataShowTitleRow", ViewDataShowTitleRow);
    in.ReadString(kPrinting, "ReportFontName", ReportFontName);
    in.ReadDouble(kPrinting, "ReportFontScaler", ReportFontScaler);
    in.ReadString(kPrinting, "PDFReportFontName", PDFReportFontName);
    double scaler = 0.0;
    // Both limits are excluded: a scaler of 0 or 10 is ignored and the present one stays, so the
    // PDF text cannot vanish through a zero in the file.
    if (in.ReadDouble(kPrinting, "PDFFontScaler", scaler) && scaler > 0.0 && scaler < 10.0)
        PDFFontScaler = scaler;
    in.ReadInt(kPrinting, "UseBlackForColours", UseBlackForColours);
    int printer = 0;
    // Goes through a local so that a number outside 0 to 2 leaves the present printer type in
    // place.
    if (in.ReadInt(kPrinting, "PrinterType", printer) && printer >= 0 && printer <= 2)
        PrinterType = printer;
    in.ReadInt(kPrinting, "BlackGraphGridLines", BlackGraphGridLines);
    in.ReadInt(kPrinting, "PrintProbeMemos", PrintProbeMemos);
    in.ReadString(kPrinting, "CompanyLogo", CompanyLogo);

    // Has to follow both reads of the report type, as the general key may hold one chosen under
    // another family.
    CorrectReportTypes();

    in.ReadInt(kPrinting, "ShowProcessNotesInPrintOut", ShowProcessNotesInPrintOut);
    in.ReadInt(kPrinting, "ShowOvenNotesInPrintOut", ShowOvenNotesInPrintOut);
    in.ReadInt(kPrinting, "ShowRecipeNotesInPrintOut", ShowRecipeNotesInPrintOut);
    in.ReadInt(kPrinting, "ShowProductNotesInPrintOut", ShowProductNotesInPrintOut);
    // The job's value follows the standing one, so the first PDF after loading already uses the
    // saved choice instead of waiting for EndPrintJob.
    if (in.ReadInt(kPrinting, "PDFPageSize", PDFPageSize))
        JobPDFPageSize = PDFPageSize;
    if (in.ReadInt(kPrinting, "PDFAction", PDFAction))
        JobPDFAction = PDFAction;
    in.ReadInt(kPrinting, "ShowFullPathInPrintout", ShowFullPathInPrintout);
    // Emptied first, so that a path from an earlier load does not stay when the file names none.
    ReportTemplateFilePath.clear();
    in.ReadString(kPrinting, "ReportTemplateFilePath", ReportTemplateFilePath);
    ReadPassword(in, "ReportTemplatePass", ReportTemplatePass);
    ReadPassword(in, "ReportTemplateConf", ReportTemplateConf);
    ExcludeDownloadTimeFromPrintout = 0;
    in.ReadInt(kPrinting, "ExcludeDownloadTimeFromPrintout", ExcludeDownloadTimeFromPrintout);
    TUSSetPointGraphHeightPercent = 25;
    in.ReadInt(kPrinting, "TUSSetPointGraphHeightPercent", TUSSetPointGraphHeightPercent);
    // Kept within 14 to 60 percent: 10 becomes 14 and 80 becomes 60. A file without the key gives
    // 25.
    if (TUSSetPointGraphHeightPercent < 14)
        TUSSetPointGraphHeightPercent = 14;
    else if (TUSSetPointGraphHeightPercent > 60)
        TUSSetPointGraphHeightPercent = 60;
    return 1;
}

int CPrintOptions::SaveToIni(CIniFile* ini) const
{
    if (!ini)
        return 0;
    // Operator mode has changed the report type and the sets for its own use, so nothing is
    // written. The call still counts as done and returns 1, while 0 means there was no file.
    if (OperatorModeResultsSets)
        return 1;
    CIniFile& out = *ini;
    out.WriteDouble(kPrinting, "MarginLeft", MarginLeft.GetMillimeters(), 1);
    out.WriteDouble(kPrinting, "MarginRight", MarginRight.GetMillimeters(), 1);
    out.WriteDouble(kPrinting, "MarginTop", MarginTop.GetMillimeters(), 1);
    out.WriteDouble(kPrinting, "MarginBottom", MarginBottom.GetMillimeters(), 1);
    out.WriteString(kPrinting, "ReportTitle", ReportTitle);
    out.WriteString(kPrinting, "SPCReportTitle", SPCReportTitle);
    out.WriteString(kPrinting, "UserFooter", UserFooter);
    out.WriteString(kPrinting, "SPCUserFooter", SPCUserFooter);
    out.WriteInt(kPrinting, "FirstPageNumber", FirstPageNumber);
    // With the surveying variant the report type is not written, so whatever the file already
    // holds under these keys stays. In other cases it goes under the general key and, for a family
    // other than 0, under the family's own as well.
    if (!(m_family == kFamilyFurnace && m_surveyingVariant)) {
        out.WriteInt(kPrinting, "ReportType", ReportType);
        if (m_family != 0)
            out.WriteInt(kPrinting, IndustryReportTypeKey(m_family).c_str(), ReportType);
    }
    out.WriteInt(kPrinting, "SPCReportType", SPCReportType);
    out.WriteInt(kPrinting, "SortBy", SortBy);
    out.WriteInt(kPrinting, "ItemsToInclude", static_cast<int>(ItemsToInclude));
    out.WriteInt(kPrinting, "SPCItemsToInclude", static_cast<int>(SPCItemsToInclude));
    out.WriteInt(kPrinting, "ViewDataEveryN", ViewDataEveryN);
    out.WriteInt(kPrinting, "ViewDataHideBlankLines", ViewDataHideBlankLines);
    out.WriteInt(kPrinting, "ViewDataShowTitleRow", ViewDataShowTitleRow);
    out.WriteString(kPrinting, "ReportFontName", ReportFontName);
    out.WriteDouble(kPrinting, "ReportFontScaler", ReportFontScaler, 2);
    out.WriteString(kPrinting, "PDFReportFontName", PDFReportFontName);
    out.WriteDouble(kPrinting, "PDFFontScaler", PDFFontScaler, 2);
    out.WriteInt(kPrinting, "UseBlackForColours", UseBlackForColours);
    out.WriteInt(kPrinting, "PrintProbeMemos", PrintProbeMemos);
    // Writes the on and off choices into the same section, by position in the list.
    SaveResultsSetChoices(ini);
    out.WriteString(kPrinting, "CompanyLogo", CompanyLogo);
    out.WriteInt(kPrinting, "ShowProcessNotesInPrintOut", ShowProcessNotesInPrintOut);
    out.WriteInt(kPrinting, "ShowOvenNotesInPrintOut", ShowOvenNotesInPrintOut);
    out.WriteInt(kPrinting, "ShowRecipeNotesInPrintOut", ShowRecipeNotesInPrintOut);
    out.WriteInt(kPrinting, "ShowProductNotesInPrintOut", ShowProductNotesInPrintOut);
    out.WriteInt(kPrinting, "PDFPageSize", PDFPageSize);
    out.WriteInt(kPrinting, "PDFAction", PDFAction);
    out.WriteInt(kPrinting, "ShowFullPathInPrintout", ShowFullPathInPrintout);
    out.WriteString(kPrinting, "ReportTemplateFilePath", ReportTemplateFilePath);
    // Both passwords are written as they are held, with no hashing here; ReadPassword recognises a
    // hash when the file is loaded and takes it over unchanged.
    out.WriteString(kPrinting, "ReportTemplatePass", ReportTemplatePass);
    out.WriteString(kPrinting, "ReportTemplateConf", ReportTemplateConf);
    out.WriteInt(kPrinting, "ExcludeDownloadTimeFromPrintout", ExcludeDownloadTimeFromPrintout);
    out.WriteInt(kPrinting, "TUSSetPointGraphHeightPercent", TUSSetPointGraphHeightPercent);
    return 1;
}

void CPrintOptions::LoadResultsSetChoices(CIniFile* ini)
{
    // Ends operator mode, so that SaveToIni writes again. The list must already match the current
    // sets, as only its existing entries get a value.
    OperatorModeResultsSets = 0;
    LoadResultsSetOptions(ini, kPrinting, ResultsSetOptions);
}

void CPrintOptions::SaveResultsSetChoices(CIniFile* ini) const
{
    SaveResultsSetOptions(ini, kPrinting, ResultsSetOptions);
}

void CPrintOptions::SetReportTemplatePassword(const std::string& clear, const std::string& confirmation)
{
    // Takes both texts as typed and keeps only what MakeStoredPassword returns. The two are not
    // compared here, so a mismatch has to be caught by the caller.
    ReportTemplatePass = CEncryption::MakeStoredPassword(clear);
    ReportTemplateConf = CEncryption::MakeStoredPassword(confirmation);
}

bool CPrintOptions::CheckReportTemplatePassword(const std::string& typed) const
{
    return CEncryption::CheckPassword(typed, ReportTemplatePass);
}

void LoadResultsSetOptions(const CIniFile* ini, const std::string& section, std::vector<CResultsSetOption>& options)
{
    if (!ini)
        return;
    // The key carries only the position, so entry 2 uses number 2 whatever set it stands for.
    // Saving and loading therefore need a list in the same order, and choices in the file beyond
    // the list's end are not read.
    for (size_t i = 0; i < options.size(); ++i)
        ini->ReadListInt(section, "ResultsSetOptionOn" + CIniFile::FormatInt(static_cast<int>(i)), 1, options[i].m_on);
}

void SaveResultsSetOptions(CIniFile* ini, const std::string& section, const std::vector<CResultsSetOption>& options)
{
    if (!ini)
        return;
    // Writes only as many keys as the list has entries; those of a longer list saved earlier are
    // not touched here.
    for (size_t i = 0; i < options.size(); ++i)
        ini->WriteListInt(section, "ResultsSetOptionOn" + CIniFile::FormatInt(static_cast<int>(i)), 1, options[i].m_on);
}

// Makes the list match the given sets, one entry per set in the same order, skipping null ones.
// With keep, sets that were already listed retain their on or off state; without it every entry
// starts on.
void RebuildResultsSetOptions(const std::vector<const CResultsSet*>* sets, std::vector<CResultsSetOption>* options,
                              bool keep)
{
    if (!sets || !options)
        return;
    // Copied before the list is cleared, because the old states are looked up while the new list
    // is being filled.
    const std::vector<CResultsSetOption> previous = keep ? *options : std::vector<CResultsSetOption>();
    options->clear();
    for (const CResultsSet* set : *sets) {
        if (!set)
            continue;
        CResultsSetOption option;
        option.m_kind = set->GetKind();
        option.m_category = set->GetCategory();
        const CAnalysis* first = set->GetAnalysis(0);
        // A set without any analysis gets type 99, so that it still has a value to be matched by
        // on the next rebuild.
        option.m_analysisType = static_cast<unsigned short>(first ? first->GetType() : 99);
        // Looked up by kind, category and type rather than by position, so a choice follows its
        // set when others come or go. If (2, 5, 7) was off and the sets are now (2, 5, 8) and (2,
        // 5, 7), the new one is on and the old one stays off.
        option.m_on = keep ? IsResultsSetOptionOn(&previous, option.m_kind, option.m_category, option.m_analysisType) : 1;
        options->push_back(option);
    }
}

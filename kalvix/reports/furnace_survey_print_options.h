#pragma once
// The content of a furnace survey print-options file: the look of a furnace
// survey report kept for other runs (title, logo, product with its probe map,
// the template items of the survey details, page settings and notes
// pictures). Built from a run and the print options ("capture") and put back
// on another run ("apply").

#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/pictures/dib.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <functional>
#include <memory>
#include <vector>

class CArchive;
class CFurnaceSurveyDetails;
class CPrintOptions;
class CProduct;
class CUnitsFormatter;
class CVekfile;

class CFurnaceSurveyPrintOptions : public CObject
{
    DECLARE_SERIAL(CFurnaceSurveyPrintOptions)
public:
    static constexpr unsigned kSchema = 5;
    // The report-section bits of the print options' items that the file
    // carries: bits 18, 19, 23 and 24.
    static constexpr unsigned kCarriedItems = 0x40000u | 0x80000u | 0x800000u | 0x1000000u;

    CFurnaceSurveyPrintOptions();
    ~CFurnaceSurveyPrintOptions() override;
    CFurnaceSurveyPrintOptions(const CFurnaceSurveyPrintOptions&) = delete;
    CFurnaceSurveyPrintOptions& operator=(const CFurnaceSurveyPrintOptions&) = delete;

    void Serialize(CArchive& ar) override;

    // Fills the record from the run, the print options and their survey
    // details (template items refreshed from the run, user items taken from
    // it). The logo path is the one being edited.
    void Capture(const CPrintOptions& options, CVekfile& run, CFurnaceSurveyDetails* details,
                 CUnitsFormatter* formatter, const CString& logoPath);
    // The page settings the print options hold; a file of an older schema
    // keeps these where it has no fields of its own.
    void PresetFrom(const CPrintOptions& options);
    // Takes the record's product's probe map into the run (the window that
    // applies the file, which has the document fit it to the run's probes);
    // empty: the run's product copies the probe map as it stands.
    using ApplyProbeMapFunction = std::function<void(const CProduct& source)>;

    // Puts the record on the run and the print options: title and logo, the
    // probe map of the product, the template and user items, the page
    // settings and carried item bits, and the notes pictures.
    void Apply(CPrintOptions& options, CVekfile& run, CFurnaceSurveyDetails* details, CUnitsFormatter* formatter,
               const ApplyProbeMapFunction& applyProbeMap = {}) const;

    // Files under the root "FurnaceSurveyPrintOptions". Save writes the
    // extension of string 1782 in place of the path's; both return 0 on a
    // failure, which the storage layer reports (with messages set).
    int SaveToFile(const CString& path);
    int LoadFromFile(const CString& path, int messages);
    static CString FileExtension();

    // The whole save and load of a file for a run: capture and save, or
    // load (preset from the print options) and apply. On success the path
    // becomes the run's print-options path. 0 on a failure, which leaves run
    // and print options as they were.
    static int CaptureToFile(const CString& path, const CPrintOptions& options, CVekfile& run,
                             CFurnaceSurveyDetails* details, CUnitsFormatter* formatter, const CString& logoPath);
    static int ApplyFromFile(const CString& path, CPrintOptions& options, CVekfile& run,
                             CFurnaceSurveyDetails* details, CUnitsFormatter* formatter, int messages,
                             const ApplyProbeMapFunction& applyProbeMap = {});

    CString GetReportTitle() const { return m_reportTitle; }
    CString GetLogoPath() const { return m_logoPath; }
    CMillimeters GetMarginLeft() const { return m_marginLeft; }
    CMillimeters GetMarginTop() const { return m_marginTop; }
    CMillimeters GetMarginRight() const { return m_marginRight; }
    CMillimeters GetMarginBottom() const { return m_marginBottom; }
    void SetMarginLeft(const CMillimeters& m) { m_marginLeft = m; }
    void SetMarginTop(const CMillimeters& m) { m_marginTop = m; }
    void SetMarginRight(const CMillimeters& m) { m_marginRight = m; }
    void SetMarginBottom(const CMillimeters& m) { m_marginBottom = m; }
    CProduct* GetProduct() const { return m_product.get(); }
    CFurnaceSurveyDetails* GetSurveyDetails() const { return m_surveyDetails.get(); }
    int GetPictureCount() const { return static_cast<int>(m_notesImages.size()); }
    // Whether the record holds the run's notes pictures (captured, or read
    // from a file that stores them); a record without them leaves a run's
    // pictures alone.
    bool HasPictures() const { return m_hasPictures; }

    CString m_reportTitle;
    CString m_logoPath;
    CString m_reservedText;
    int m_firstPageNumber = 1;
    double m_fontScaler = 1.0;
    unsigned m_itemsToInclude = 0x40000u | 0x1000000u;
    int m_printProbeMemos = 1;

private:
    void ClearPictures();

    std::unique_ptr<CProduct> m_product;
    std::unique_ptr<CFurnaceSurveyDetails> m_surveyDetails;
    CMillimeters m_marginLeft;
    CMillimeters m_marginTop;
    CMillimeters m_marginRight;
    CMillimeters m_marginBottom;
    std::vector<HDIB> m_notesImages;  // owned
    bool m_hasPictures = false;
};

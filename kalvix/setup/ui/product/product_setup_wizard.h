// The product set-up wizard: the kind of oven the product is made for, its
// picture and size, the number of probes, where each probe sits, and the
// product file with its comments and password. The wizard owns the product
// it edits (a new default product when it is given none) and deletes it
// with itself; the save page writes the file.
#pragma once

#include "kalvix/wizard/ui/wizard.h"

#include <memory>

class CProduct;

class CProductSetupWizardDlg : public CWizard
{
    Q_OBJECT

public:
    enum { IDD = 309, kPageCapacity = 20 };
    // Page numbers in the order the wizard adds them.
    enum { kPasswordPage = 1, kInstructionsPage, kPicturePage, kSelectProbesPage, kProbeMapPage, kSavePage };

    // product null: a new product. path: the product's file (empty for a
    // new file).
    CProductSetupWizardDlg(QWidget* parent, std::unique_ptr<CProduct> product, const CString& path);
    ~CProductSetupWizardDlg() override;

    int CreatePages() override;
    int DefineSequence() override;

    CProduct* GetProduct() const { return m_product.get(); }
    // The product folder, ending in a backslash.
    CString GetProductFolder() const;
    int IsExistingProductFile() const { return m_bExistingFile; }

    // A new product: the default probe count, each probe numbered and
    // labelled with its number at (0, 0), 100 mm by 100 mm; a board that
    // may carry a node model in the reflow family.
    static std::unique_ptr<CProduct> MakeNewProduct(int probeCount, int productFamily);

private:
    std::unique_ptr<CProduct> m_product;
    int m_bExistingFile = 0;
    CString m_strFolder;
    CString m_strFileName;
};

// Runs the wizard modally on a copy of the product given (a new product when
// none); on OK the product given takes the result. IDOK or IDCANCEL.
int RunProductSetupWizard(CProduct* product, const CString& path, QWidget* parent);

// The save page of the oven and product set-up wizards: the folder (chosen
// with Browse or, when the folder is fixed, from a list of its files), the
// file's title, comments and an optional password with its confirmation.
// Completing the page writes the file; a locked file goes through unwritten.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "platform/afx/afxstring.h"

class CFileListBox;
class CGlobalOptions;
class IAppServices;

class CSetupSavePage : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum {
        IDC_BROWSE = 5242,
        IDC_COMMENTS = 1880,
        IDC_PASSWORD = 2685,
        IDC_CONFIRMATION = 1715,
        IDC_LOCKED_NOTE = 2697,
        IDC_COMMENTS_LABEL = 1932,
        IDC_LIST_LABEL = 4725,
    };
    static constexpr int kMaxTitleLength = 254;
    static constexpr int kMaxPasswordLength = 16;

    ~CSetupSavePage() override;

    int HideFinish() override { return m_bHideFinish; }
    void OnActivatePage(BOOL show, BOOL forward) override;
    // Checks the entries and writes the file; 1 complete. isCurrent 0 (Finish
    // on an earlier page) saves only under a name given here before.
    int IsPageComplete(BOOL isCurrent) override;

    void ShowFolder();
    void OnBrowse();
    void OnListSelectionChanged();
    void SetStoredFileName(const CString& name) { m_strFileName = name; }
    const CString& GetStoredFileName() const { return m_strFileName; }
    const CString& GetFolder() const { return m_strFolder; }
    // A separator is appended when the folder has none.
    void SetFolder(const CString& folder);
    bool IsEditable() const { return !IsLocked(); }
    CFileListBox* GetFileList() const { return m_list; }

protected:
    // What differs between the kinds of file on the page itself.
    struct SSavePageKind
    {
        int folderId;
        int listId;
        int titleId;
        int commentsLength;
        int blankTitleMessage;
        UINT invalidTitleMessage;
        // Statics of their own above the folder and above the passwords (0
        // none: a plain label stands above the passwords).
        int introId = 0;
        int passwordTextId = 0;
    };
    // The files offered in place of Browse, when the folder is fixed.
    struct SSaveListedFolder
    {
        int fixed = 0;
        CString folder;
        CString pattern;
        int searchSubFolders = 0;
    };
    // How Browse asks for the file.
    struct SSavePrompt
    {
        UINT filterId = 0;
        UINT extensionId = 0;
        UINT kindNameId = 0;
        int folderKind = 0;
        CString startFolder;
    };

    // The list is made by the kind (it lists the kind's files); folder ends
    // in a separator.
    CSetupSavePage(UINT templateId, CWizard* wizard, const SSavePageKind& kind, CFileListBox* list,
                   const CString& fileName, const CString& folder, int hideFinish);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The document the page writes.
    virtual bool HasDocument() const = 0;
    virtual bool IsLocked() const = 0;
    virtual CString GetComments() const = 0;
    virtual void SetComments(const CString& comments) = 0;
    virtual void SetPassword(const CString& password) = 0;
    // The title proposed while the page has no file name.
    virtual CString DefaultTitle() const = 0;
    // With its leading full stop.
    virtual CString FileExtension() const = 0;
    virtual SSaveListedFolder ListedFolder(const CGlobalOptions& options) const = 0;
    virtual SSavePrompt Prompt(const IAppServices* app) const = 0;
    // A file is at path: true when it may be written over.
    virtual bool MayReplace(const CString& path) = 0;
    // Writes the document under path (fileName its last part); 1 written.
    virtual int WriteDocument(const CString& path, const CString& fileName) = 0;

    CString m_strFileName;
    CString m_strFolder;

private:
    // The typed title must hold more than blanks and be a valid file title;
    // a typed password needs an equal confirmation. The edit at fault gets
    // the focus.
    bool CheckEntries(const CString& title);
    // A chosen file's name into the title edit, its folder into the page's.
    void TakeChosenFile(const CString& path);

    SSavePageKind m_kind;
    int m_bHideFinish;
    CString m_strTitle;
    CString m_strComments;
    CString m_strPassword;
    CString m_strConfirmation;
    CFileListBox* m_list;
};

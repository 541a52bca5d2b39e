#pragma once
// The descriptive sheet of a furnace survey: an ordered list of label/value
// items (furnace identification, survey date and time, operator, logger,
// thermocouple and correction data, free user items) that a furnace survey
// report prints. The print options keep one as the template every furnace
// survey report starts from.

#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <memory>
#include <vector>

class CArchive;
class CLoggerInformationArray;
class CTime;
class CUnitsFormatter;
class CVekfile;

class CFurnaceSurveyDetails : public CObject
{
    DECLARE_SERIAL(CFurnaceSurveyDetails)
public:
    static constexpr unsigned kSchema = 2;

    struct SItemStruct
    {
        CString label;
        CString value;
        int itemId = 0;          // 0: user item, 1 to 22: fixed kinds
        BOOL labelEditable = 0;  // set only for user items
        BOOL valueEditable = 0;
    };

    // The 22 fixed items with their labels in the current language and empty
    // values; no run, no formatter.
    CFurnaceSurveyDetails();
    ~CFurnaceSurveyDetails() override;
    CFurnaceSurveyDetails(const CFurnaceSurveyDetails&) = delete;
    CFurnaceSurveyDetails& operator=(const CFurnaceSurveyDetails&) = delete;

    // Stores or loads the items. Items numbered the old way (with the
    // retired kind 3) are renumbered while loading.
    void Serialize(CArchive& ar) override;

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    int GetUserItemCount() const;

    // False when the index is outside the list. The value is the stored one
    // while no run is attached (or there is no formatter); attached, most
    // items read the run and its survey details (item 3's label follows the
    // run's correction).
    BOOL GetItem(int index, CString& label, CString& value, BOOL& labelEditable, BOOL& valueEditable,
                 int& itemId) const;
    // The first item of the kind; false when there is none (the outputs then
    // hold the last item's texts) or the list is empty.
    BOOL FindItem(int itemId, CString& label, CString& value) const;

    // Stores the label (user items) and the value (editable items, and the
    // logger and correction reference of a run not downloaded from a logger)
    // and writes them through to the run. Nothing while detached.
    void SetItem(int index, const CString& label, const CString& value);

    // Appends a user item (both flags set), also to the attached run.
    void AddUserItem(const CString& label, const CString& value);
    // False outside the list or for a fixed item; removes the run's pair too.
    BOOL RemoveUserItem(int index);
    // Drops every user item and appends n empty ones.
    void SetUserItemCount(int n);
    // The n-th user item (from 0); nothing when there are fewer.
    void SetUserItem(int n, const CString& label, const CString& value);

    // Takes ownership of the time (null allowed); used only when loading
    // records of the first schema.
    void SetFileCreationTime(CTime* time);
    const CTime* GetFileCreationTime() const { return m_fileCreationTime.get(); }

    void SetFormatter(CUnitsFormatter* formatter) { m_formatter = formatter; }
    CUnitsFormatter* GetFormatter() const { return m_formatter; }
    // The options' register of known loggers: a run without survey details
    // takes its thermocouple type from its logger's entry there.
    void SetLoggerList(const CLoggerInformationArray* loggers) { m_loggers = loggers; }
    const CLoggerInformationArray* GetLoggerList() const { return m_loggers; }
    CVekfile* GetRun() const { return m_run; }
    // Detaches from any run (the values read back as stored).
    void Detach() { m_run = nullptr; }
    // Attaches the run (null detaches); with takeUserItems the record's user
    // items are replaced by the run's.
    void AttachRun(CVekfile* run, BOOL takeUserItems);
    // Gives the run's survey details exactly the record's user items;
    // without keepValues their values are emptied first.
    void WriteUserItemsToRun(BOOL keepValues);
    // Writes the template items (or, without the flag, the run items) to the
    // attached run, and reads their current texts back into the record.
    void ApplyToRun(BOOL templateItemsOnly);
    void RefreshFromRun(BOOL templateItemsOnly);
    // The text of a computed item over the run and its multi-logger runs;
    // empty without a run or a formatter.
    CString BuildRunText(int itemId) const;
    // The thermocouple type of the attached run where none is typed in: for
    // a run without survey details the type its logger is registered with;
    // else the types the applied correction names, else the probes' own.
    CString RunThermocoupleType() const;

    // Empties this record and appends the other's items with their current
    // values; the other record is detached, and this record ends with no run,
    // no formatter and no creation time.
    void CopyFrom(CFurnaceSurveyDetails& other);

    // Items whose values come from a run, and the subset a print-options file
    // carries from run to run.
    static BOOL IsRunItem(int itemId);
    static BOOL IsTemplateItem(int itemId);

    // The stored texts, used by tests and the pages that show the record.
    const std::vector<SItemStruct>& Items() const { return m_items; }

private:
    void RenumberOldItems(unsigned schema);
    bool PassesFilter(int itemId, BOOL templateItemsOnly) const;
    CString CurrentValue(const SItemStruct& item, CString& label) const;

    std::vector<SItemStruct> m_items;
    CVekfile* m_run = nullptr;               // not owned
    CUnitsFormatter* m_formatter = nullptr;  // not owned
    const CLoggerInformationArray* m_loggers = nullptr;  // not owned
    std::unique_ptr<CTime> m_fileCreationTime;
};

// The thermocouple type the survey details give a run (typed in, else by
// the rules of RunThermocoupleType): what the report, the export and the
// correction dialogs all name it by.
CString SurveyThermocoupleType(CVekfile& run, CUnitsFormatter* formatter, const CLoggerInformationArray* loggers);

// The details as a document of their own ("FurnaceSurveyDetails" at the
// root), the path as given; 1 on success. Every failure is shown. Loading
// hands the file's creation time to the details before they are read, so
// that records of the first schema written before the renumbering of the
// item kinds are renumbered.
int LoadFurnaceSurveyDetails(CFurnaceSurveyDetails* details, CString path);
int SaveFurnaceSurveyDetails(CFurnaceSurveyDetails* details, CString path);

// Saving, reading and recognising prediction files through the document
// store.
#include "kalvix/dialogs/prediction_file.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/vek_store.h"
#include "platform/afx/exceptions.h"

#include <utility>

namespace
{
constexpr const char* kPredictionRoot = "Prediction";
constexpr unsigned kPredictionExtensionId = 1111;
constexpr unsigned kPredictionExceptionId = 286;

// Callers may pass null when they don't want the text.
void SetPredictionError(CString* error, const CString& text)
{
    if (error)
        *error = text;
}

// The store's error text; without the language pack's texts, the path and
// the code.
CString StoreErrorText(const CVekStore& store, const CString& path)
{
    CString text = FormatStoreErrorMessage(store.GetLastError(), path);
    if (text.IsEmpty())
        text.Format("%s: error %ld", static_cast<const char*>(path), static_cast<long>(store.GetLastError()));
    return text;
}

// The static is built on the first call, so registering works whatever the start-up order. It
// begins empty, and an empty std::function throws when called, which is why users test it first.
PredictionPathPrompt& PathPrompt()
{
    static PredictionPathPrompt prompt;
    return prompt;
}

PredictionErrorDisplay& ErrorDisplay()
{
    static PredictionErrorDisplay display;
    return display;
}

// A text of the language pack with the path in its %1 place; the text is
// never used as a printf format, so a translation cannot break the call.
CString TextWithPath(unsigned id, const CString& path, const char* fallback)
{
    CString text = FormatResourceString(id, path);
    if (text.IsEmpty())
        text = CString(fallback) + path;
    return text;
}

CString ExceptionText(const CString& path)
{
    return TextWithPath(kPredictionExceptionId, path, "The prediction could not be saved to ");
}
}  // namespace

PredictionPathPrompt SetPredictionPathPrompt(PredictionPathPrompt prompt)
{
    // After the swap the parameter holds the previous prompt, so a caller can put it back later.
    std::swap(PathPrompt(), prompt);
    return prompt;
}

PredictionErrorDisplay SetPredictionErrorDisplay(PredictionErrorDisplay display)
{
    std::swap(ErrorDisplay(), display);
    return display;
}

bool SavePredictionFile(CPredictor* prediction, const CString& path, CString* error, bool prompt, CString* written)
{
    if (!prediction)
        return false;
    CString target = path;
    // The prompt edits target in place, with the given path as its proposal. A cancel, a missing
    // prompt or an empty answer returns before error or written is touched.
    if (target.IsEmpty() || prompt)
    {
        if (!PathPrompt() || !PathPrompt()(target) || target.IsEmpty())
            return false;
    }
    // Runs after the prompt, so a name the user typed is completed too. The loaded string is
    // appended as it is and must bring its own dot: "trial" becomes "trial.pdn" with the fallback.
    if (GetFileExtension(target).IsEmpty())
    {
        CString extension(LoadStringText(kPredictionExtensionId).c_str());
        target += extension.IsEmpty() ? CString(".pdn") : extension;
    }
    // Set before the store is touched, so the caller learns the path even if the save then fails.
    if (written)
        *written = target;
    try
    {
        CVekStore store(target);
        // This bool hides the parameter of the same name for the rest of the block; the caller's
        // string has been filled by now.
        const bool written = store.Create() && store.WriteObject(prediction, nullptr, kPredictionRoot) != 0;
        // Closing counts as part of the save: a failed Close is reported like a failed write. It
        // is skipped here when writing failed, and the branch below then does it.
        if (!written || !store.Close())
        {
            // The text is taken before the clean-up Close, while the failed call is still the
            // latest one on the store.
            SetPredictionError(error, StoreErrorText(store, target));
            if (store.IsOpen())
                store.Close();
            return false;
        }
        return true;
    }
    catch (CException* e)
    {
        // MFC exceptions are caught by pointer and must be released with Delete; nothing may use e
        // after this.
        e->Delete();
        const CString text = ExceptionText(target);
        SetPredictionError(error, text);
        // Only an exception is displayed here. The store failures above reach the caller through
        // error alone.
        if (ErrorDisplay())
            ErrorDisplay()(text);
        return false;
    }
}

bool LoadPredictionFile(CPredictor* prediction, const CString& path, CString* error)
{
    if (!prediction)
        return false;
    try
    {
        CVekStore store(path);
        if (!store.Open(0))
        {
            SetPredictionError(error, StoreErrorText(store, path));
            return false;
        }
        // The outcome is kept in a local so that the store is closed on success and failure alike,
        // and the error text is fetched before that.
        const bool read = store.ReadObject(prediction, nullptr, kPredictionRoot) != 0;
        if (!read)
            SetPredictionError(error, StoreErrorText(store, path));
        store.Close();
        return read;
    }
    catch (CException* e)
    {
        e->Delete();
        SetPredictionError(error, ExceptionText(path));
        return false;
    }
}

bool IsPredictionFile(const CString& path)
{
    // Looks under the same root name that saving writes to, so the constant serves both sides.
    return IsStoredClassFile(path, 0, "CPredictor", kPredictionRoot) != 0;
}

namespace
{
constexpr const char* kProcessLimitsStorage = "RecipePredictionProcessLimits";
constexpr unsigned kProcessLimitsExtensionId = 1543;
constexpr unsigned kNotProcessLimitsFileId = 1550;
constexpr unsigned kProcessLimitsSaveExceptionId = 1575;
constexpr unsigned kReadExceptionId = 366;

// With no display registered the failure passes silently, and the false result is all the caller
// gets.
void ShowProcessLimitsError(const CString& text)
{
    if (ErrorDisplay())
        ErrorDisplay()(text);
}
}  // namespace

bool SaveProcessLimitsFile(CRecipePredictionProcessLimits* limits, const CString& path)
{
    if (!limits)
        return false;
    CString extension(LoadStringText(kProcessLimitsExtensionId).c_str());
    if (extension.IsEmpty())
        extension = ".plm";
    // Any extension is replaced, not just a missing one: "oven.txt" becomes "oven.plm" with the
    // fallback. The path is built outside the try block because the handler names it too.
    const CString target = RemoveFileExtension(path) + extension;
    try
    {
        CVekStore store(target);
        const bool written = store.Create() && store.WriteObject(limits, nullptr, kProcessLimitsStorage) != 0;
        if (!written || !store.Close())
        {
            const CString text = StoreErrorText(store, target);
            if (store.IsOpen())
                store.Close();
            ShowProcessLimitsError(text);
            return false;
        }
        return true;
    }
    catch (CException* e)
    {
        e->Delete();
        ShowProcessLimitsError(
            TextWithPath(kProcessLimitsSaveExceptionId, target, "The process limits could not be saved to "));
        return false;
    }
}

bool LoadProcessLimitsFile(CRecipePredictionProcessLimits* limits, const CString& path)
{
    if (!limits)
        return false;
    try
    {
        CVekStore store(path);
        if (!store.Open(0))
        {
            ShowProcessLimitsError(StoreErrorText(store, path));
            return false;
        }
        CRuntimeClass found{};
        // The class name is checked for null before the comparison. When held is false the object
        // is never read, and the flag later picks the message: 1550 for no such record, the
        // store's text for one that failed to read.
        const bool held = store.ReadClassInfo(&found, nullptr, kProcessLimitsStorage) != 0 && found.m_lpszClassName &&
                          CString(found.m_lpszClassName) == "CRecipePredictionProcessLimits";
        // Read into a scratch record: a damaged file leaves the caller's as it was.
        CRecipePredictionProcessLimits read;
        const bool ok = held && store.ReadObject(&read, nullptr, kProcessLimitsStorage) != 0;
        store.Close();
        if (!ok)
        {
            ShowProcessLimitsError(held ? StoreErrorText(store, path)
                                        : TextWithPath(kNotProcessLimitsFileId, path, "No process limits in "));
            return false;
        }
        read.SetFilePath(path);
        // The only change to the caller's record, made once reading has succeeded.
        limits->CopyFrom(read);
        return true;
    }
    catch (CException* e)
    {
        e->Delete();
        // Unlike the other failures, this text is shown as loaded, without the path.
        ShowProcessLimitsError(CString(LoadStringText(kReadExceptionId).c_str()));
        return false;
    }
}

#pragma once
// Prediction files: a compound file whose root object "Prediction" holds a
// predictor (class header "CPredictor"). Asking the user for a path and
// showing a failure belong to the user-interface side, which registers both.

#include "platform/afx/afxstring.h"

#include <functional>

class CPredictor;
class CRecipePredictionProcessLimits;

// Asks the user for a path to save a prediction to (the proposed path in,
// the chosen one out); false when cancelled.
using PredictionPathPrompt = std::function<bool(CString& path)>;
// Shows a failure text to the user.
using PredictionErrorDisplay = std::function<void(const CString& text)>;
// Each returns the one it replaces.
PredictionPathPrompt SetPredictionPathPrompt(PredictionPathPrompt prompt);
PredictionErrorDisplay SetPredictionErrorDisplay(PredictionErrorDisplay display);

// Stores the predictor. With an empty path or prompt set the user is asked
// for a path first (false when cancelled or when nobody can ask); a path
// without extension gets the prediction extension (string 1111). False with
// the store's error text in error (when given) on any failure; the file that
// was there stays then. A failure by exception is also shown to the user.
// written (when given) receives the path written to, or tried, once known.
bool SavePredictionFile(CPredictor* prediction, const CString& path, CString* error, bool prompt = false,
                        CString* written = nullptr);
// Reads a prediction file into the predictor; false with the error text.
bool LoadPredictionFile(CPredictor* prediction, const CString& path, CString* error);
// Whether the file holds a prediction.
bool IsPredictionFile(const CString& path);

// Process-limits files: a compound file whose sub-storage
// "RecipePredictionProcessLimits" holds the record. Saving gives the path the
// process-limits extension (string 1543) in place of its own and replaces a
// file that is there; a failure is shown (error display) with the store's
// error and the path. False at once without a record.
bool SaveProcessLimitsFile(CRecipePredictionProcessLimits* limits, const CString& path);
// Reads the record and sets its path; a file that holds no process limits
// shows message 1550 and leaves the record as it was.
bool LoadProcessLimitsFile(CRecipePredictionProcessLimits* limits, const CString& path);

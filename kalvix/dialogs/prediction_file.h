#pragma once
// Prediction files: a compound file whose root object "Prediction" holds a
// predictor (class header "CPredictor"). The path is given: asking the user
// for one belongs to the file chooser of the user-interface side.

#include "platform/afx/afxstring.h"

class CPredictor;

// Stores the predictor; a path without extension gets the prediction
// extension (string 1111). False with the store's error text in error (when
// given) on any failure; the file that was there stays then.
bool SavePredictionFile(CPredictor* prediction, const CString& path, CString* error);
// Reads a prediction file into the predictor; false with the error text.
bool LoadPredictionFile(CPredictor* prediction, const CString& path, CString* error);
// Whether the file holds a prediction.
bool IsPredictionFile(const CString& path);

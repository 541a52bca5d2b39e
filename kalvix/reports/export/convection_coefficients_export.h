// The convection coefficients of a prediction's characterised oven as text.
#pragma once

#include "kalvix/foundation/clipboard_text_export.h"

class CPredictor;

class CConvectionCoefficientsTextExport : public CClipboardTextExport
{
public:
    CConvectionCoefficientsTextExport(void* parent, const CUnitsFormatter* formatter, int csv)
        : CClipboardTextExport(parent, formatter, csv)
    {
    }

    // Nothing without a predictor, its oven or the oven's coefficients.
    void Export(const CPredictor* predictor);
};

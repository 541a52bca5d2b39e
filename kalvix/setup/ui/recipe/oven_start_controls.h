// The oven start controls a recipe page shows: how a recorded run finds the
// moment the product entered the oven (mode 1629), the kind of value that
// gives it (1952) and the value (1675) with its captions (1956, 1957) and
// unit (1955). The recipe wizard's oven start page and the process sheet's
// recipe settings page both hold one; it edits the recipe's oven start in
// place while the page allows it.
#pragma once

#include "platform/afx/afxstring.h"

#include <functional>

class CDataExchange;
class CRecipe;
class QComboBox;
class QWidget;

class COvenStartControls
{
public:
    enum {
        IDC_MODE = 1629,
        IDC_KIND = 1952,
        IDC_VALUE = 1675,
        IDC_VALUE_CAPTION = 1956,
        IDC_VALUE_UNIT = 1955,
        IDC_VALUE_NOTE = 1957,
    };

    // host: the page holding the controls (by their ids). reflow: the
    // installation makes reflow ovens (no trigger modes).
    COvenStartControls(QWidget* host, QComboBox* mode, QComboBox* kind, bool reflow);

    void SetRecipe(CRecipe* recipe) { m_pRecipe = recipe; }
    // Reflow: a stored trigger mode is shown as no mode (else as the first
    // mode offered).
    void SetTriggerShownAsNone(bool on) { m_bTriggerAsNone = on; }
    // Whether the page may change the recipe now.
    void SetEditableCheck(std::function<bool()> editable) { m_editable = std::move(editable); }

    // The modes offered, and the temperature unit.
    void FillModes();
    // On showing the page: the kinds for the recipe, the stored mode chosen.
    void Show();
    void OnModeChanged();
    void OnKindChanged();
    // The stored value of the current mode and kind into the value field.
    void ShowStartValue();
    // The saving exchange: the chosen mode, kind and value into the recipe.
    void Store(CDataExchange* pDX);

private:
    bool IsEditable() const;
    QWidget* Item(int id) const;
    void SetText(int id, const CString& text) const;

    QWidget* m_host;
    QComboBox* m_mode;
    QComboBox* m_kind;
    bool m_bReflow;
    bool m_bTriggerAsNone = false;
    CRecipe* m_pRecipe = nullptr;
    std::function<bool()> m_editable;
};

// Probe buttons: one toggle button per probe, labelled with the probe number
// in the probe's colour (darkened where it is too light to read on the
// face), in a bank that never lets the last probe go. A
// latched probe button (the probe switched off) shows its number greyed and
// struck through on a pressed-in face; marker type 3 adds nine dots in the
// bottom-right corner.
#pragma once

#include "kalvix/controls/ui/buttons/button_bank.h"

class CProbeButton : public CEnhancedButton
{
    Q_OBJECT

public:
    explicit CProbeButton(QWidget* parent = nullptr);
    ~CProbeButton() override;

    // Caption and pressed caption; the tooltip becomes "Probe <text>".
    void SetCaption(const CString& text) override;
    // The number in the probe's colour, made readable on the face where the
    // colour is too light for it (the text colour stays the probe's).
    COLORREF GetCaptionColour() const;
    int DrawTextNormal(CDC* dc) override;
    int DrawTextPressed(CDC* dc) override;
    int DrawTextLatched(CDC* dc) override;
    int DrawMarker(CDC* dc) override;
};

class CProbeButtonBank : public CButtonBank
{
    Q_OBJECT

public:
    // Latch limit 1 with single latch: one probe always stays unlatched.
    explicit CProbeButtonBank(QWidget* parent = nullptr);
    ~CProbeButtonBank() override;
};

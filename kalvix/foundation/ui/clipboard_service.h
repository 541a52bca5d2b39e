// The clipboard of the text exports over QClipboard: plain text, and for the
// "CSV" format text/csv beside text/plain. The program's text is
// Windows-1252; the clipboard gets it as Unicode.
#pragma once

#include "kalvix/foundation/clipboard_text_export.h"

class CQtClipboardService : public IClipboardService
{
public:
    bool SetText(const std::string& formatName, const std::string& text) override;
};

// Registers one service for the process (the application at start).
void InstallQtClipboardService();

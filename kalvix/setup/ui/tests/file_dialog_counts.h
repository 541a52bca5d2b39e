// Counting the file dialogs a page's file commands open: every dialog is
// cancelled, and those of the program's own fixed-folder kind are counted
// apart (a page whose folder setting is fixed keeps the user in it).
#pragma once

#include "kalvix/dialogs/ui/fixed_file_dialog.h"
#include "platform/ui/modal_loop.h"

#include <QDialog>

#include <functional>

struct SFileDialogCounts
{
    int dialogs = 0;
    int fixedFolder = 0;
};

inline SFileDialogCounts CountFileDialogs(const std::function<void()>& commands)
{
    SFileDialogCounts counts;
    kalvix::ui::CScopedModalLoopHandler loop([&counts](QDialog& dialog) {
        ++counts.dialogs;
        counts.fixedFolder += dynamic_cast<CFixedFileDialog*>(&dialog) != nullptr ? 1 : 0;
        return static_cast<int>(IDCANCEL);
    });
    commands();
    return counts;
}

// The windows the file dialog cannot make itself, because they belong to
// windows above it: a product's probe map beside the file list; and the
// board window of the set-up selection page.
#pragma once

void RegisterFileDialogPreviews();
void UnregisterFileDialogPreviews();

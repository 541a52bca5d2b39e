// The windows the file dialog cannot make itself, because they belong to
// windows above it: a product's probe map beside the file list.
#pragma once

void RegisterFileDialogPreviews();
void UnregisterFileDialogPreviews();

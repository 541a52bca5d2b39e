// The process sheet behind the document: on the run's process file (the
// document's edit command) and on a set-up file opened alone for editing.
#pragma once

#include <functional>

class CKalvixDoc;
class QWidget;

void RegisterProcessSheet(CKalvixDoc& document, std::function<QWidget*()> parent);

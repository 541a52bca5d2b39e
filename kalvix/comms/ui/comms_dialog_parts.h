// Pieces the communications windows build alike: the row of buttons at the
// foot of a dialog, and the up-down spin beside a frequency that only says
// which way to step.
#pragma once

#include <functional>
#include <initializer_list>
#include <utility>

class CDialog;
class QHBoxLayout;
class QSpinBox;

// Right-aligned buttons by control id and caption; IDOK and IDCANCEL call
// the dialog's OnOK and OnCancel, IDHELP shows the topic of the dialog's
// template.
QHBoxLayout* MakeDialogButtonRow(CDialog* dialog, std::initializer_list<std::pair<int, const char*>> buttons);
// A spin whose arrows call step with -1 or +1; it keeps no position.
QSpinBox* MakeStepSpin(CDialog* dialog, int id, std::function<void(int)> step);

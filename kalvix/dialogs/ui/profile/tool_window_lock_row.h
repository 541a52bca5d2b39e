#pragma once
// The lock row at the foot of the run-editing tool windows: the lock
// indicator and beside it the text that says the run cannot be changed,
// hidden until a window needs it.

class CDialog;
class QBoxLayout;
class QLabel;

void AddToolWindowLockRow(CDialog& dialog, QBoxLayout& layout, QLabel*& lock, int lockId, QLabel*& lockedText,
                          int lockedTextId);

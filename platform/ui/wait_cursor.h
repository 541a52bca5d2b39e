#pragma once
// CWaitCursor: the busy cursor over every window of the program while it
// lives (a file being written or read, a long calculation). Nothing happens
// in a program without windows.

class CWaitCursor
{
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    bool m_set = false;
};

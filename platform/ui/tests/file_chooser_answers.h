// A test's stand-in for the user at the program's file choosers: each time
// one asks (the window's own prompt, with its checks, runs as in the
// program), the answer gets whether a file is opened and the name proposed
// and fills the path; false cancels. Asked() counts the questions.
#pragma once

#include "platform/ui/file_dialog.h"

#include <functional>
#include <vector>

namespace kalvix::ui::test {

class CFileChooserAnswers
{
public:
    using Answer = std::function<bool(CString& path, bool open, const CString& proposed)>;

    explicit CFileChooserAnswers(Answer answer)
        : m_answer(std::move(answer)),
          m_handler([this](const SFileChooserRequest& request, std::vector<CString>& paths, int&) {
              ++m_asked;
              CString path;
              if (!m_answer(path, request.open, request.fileName) || path.IsEmpty())
                  return false;
              paths = {path};
              return true;
          })
    {
    }
    int Asked() const { return m_asked; }

private:
    Answer m_answer;
    int m_asked = 0;
    CScopedFileChooserHandler m_handler;
};

} // namespace kalvix::ui::test

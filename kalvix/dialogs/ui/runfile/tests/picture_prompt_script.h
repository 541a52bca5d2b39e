// For the tests of the windows that choose pictures: message boxes are
// recorded by help id and answered, the file chooser returns the next path
// (none when it is empty) and records the folder it starts in, and picture
// files are written on demand.
#pragma once

#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class CPicturePromptScript
{
public:
    CPicturePromptScript()
        : m_boxes([this](const kalvix::ui::SMessageBoxRequest& r) {
              asked.push_back(r.helpId);
              return answer;
          }),
          m_chooser([this](const kalvix::ui::SFileChooserRequest& request, std::vector<CString>& paths, int&) {
              startFolders.push_back(request.initialFolder.str());
              if (nextPath.empty())
                  return false;
              paths = {CString(nextPath)};
              return true;
          })
    {
    }

    // A PNG file of that size in the folder; its path.
    static std::string WritePicture(const std::filesystem::path& folder, const char* name, int width, int height)
    {
        const std::filesystem::path path = folder / name;
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        return path.string();
    }

    std::vector<UINT> asked;
    int answer = IDNO;
    std::string nextPath;
    std::vector<std::string> startFolders;

private:
    kalvix::ui::CScopedMessageBoxHandler m_boxes;
    kalvix::ui::CScopedFileChooserHandler m_chooser;
};

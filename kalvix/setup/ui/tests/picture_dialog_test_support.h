// What the tests of the picture dialogs share: a folder for picture files
// written on demand, the shrink question's text, and message boxes answered
// No and recorded.
#pragma once

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/options/global_options.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <string>
#include <vector>

class CPictureDialogTest : public ::testing::Test
{
protected:
    CPictureDialogTest()
    {
        kalvix::ui::test::App();
        // The program's picture choices read its options, as the program has.
        app.options = &options;
        m_assistant = GetAssistantMessageBoxes();
        SetAssistantMessageBoxes(0);
    }
    ~CPictureDialogTest() override { SetAssistantMessageBoxes(m_assistant); }

    // A picture file of the size, one colour.
    CString PictureFile(int width, int height, Qt::GlobalColor colour = Qt::darkCyan)
    {
        const QString path = dir.path() + QString("/p%1x%2.bmp").arg(width).arg(height);
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path, "BMP"));
        return CString(path.toUtf8().constData());
    }

    QTemporaryDir dir;
    CGlobalOptions options;
    CFakeAppServices app;
    CScopedStringTable texts{{{1598, "shrink?"}}};
    std::vector<std::string> messages;
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDNO;
    }};

private:
    int m_assistant = 0;
};

// A grid made and initialised for a test, with the texts the grid shows, a
// fixed locale and the message boxes and beeps caught.
#pragma once

#include "grid/grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/locale_formatter.h"
#include "platform/ui/dc.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kalvix::grid::test {

inline CLocaleSettings TestLocale()
{
    CLocaleSettings settings;
    settings.shortDatePicture = "dd/MM/yyyy";
    return settings;
}

class GridFixture : public ::testing::Test
{
protected:
    GridFixture()
        : m_texts({{33136, "-"},
                   {50300, "The copied block and the selection differ in size."},
                   {50301, "The pasted cells would reach beyond the grid."},
                   {50302, "Enter a value from %1 to %2."},
                   {50303, "The step is not a number."},
                   {50305, "Not a number."},
                   {50306, "Enter a date as %s."},
                   {50308, "Enter a time from %1 to %2 (%3)."},
                   {50309, "Enter a time as %1."}}),
          m_boxes([this](const kalvix::ui::SMessageBoxRequest& r) {
              messages.emplace_back(r.text);
              return boxAnswer;
          }),
          m_beeps([this](UINT) { ++beeps; })
    {
        kalvix::ui::test::App();
        CGXGrid::SetSystemLocaleSettings(TestLocale());
        GXInitialize();
        grid = std::make_unique<CGXGrid>();
        grid->Initialize();
        grid->resize(600, 400);
        grid->SetClientSize(600, 400);
    }
    ~GridFixture() override { CGXGrid::SetSystemLocaleSettings(CLocaleSettings()); }

    // Types text into the current cell and presses a key.
    void Type(const std::string& text)
    {
        for (char ch : text)
            grid->ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(ch));
    }
    void Press(UINT key) { grid->ProcessKeys(nullptr, WM_KEYDOWN, key); }

    // Cell (row, col) drawn by its own control in rect on a grey picture a
    // little larger, with the cell's interior grey too.
    QImage RenderCell(DWORD row, DWORD col, const CRect& rect, int margin = 0)
    {
        QImage image(rect.right + margin, rect.bottom + margin, QImage::Format_RGB32);
        image.fill(qRgb(192, 192, 192));
        CDC dc(&image);
        CGXControl* control = grid->GetControl(row, col);
        control->SetCurrentCell(row, col);
        CGXStyle style = grid->LookupStyleRowCol(row, col);
        style.SetInterior(CGXBrush(RGB(192, 192, 192)));
        control->Draw(&dc, rect, row, col, style, nullptr);
        dc.Flush();
        return image;
    }

    CScopedStringTable m_texts;
    kalvix::ui::CScopedMessageBoxHandler m_boxes;
    kalvix::ui::CScopedBeepHandler m_beeps;
    std::vector<std::string> messages;
    int boxAnswer = IDOK;   // what every message box answers
    int beeps = 0;
    std::unique_ptr<CGXGrid> grid;
};

} // namespace kalvix::grid::test

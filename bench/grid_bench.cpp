// Painting a large grid: 10,000 rows x 40 columns of text, number, date,
// header, probe button, probe-button bank, check box, tick toggle, marker and
// colour cells in a
// 1920 x 1080 viewport, scrolled 200 times and jumped to the end. One screen must paint in under 16 ms (95th percentile).
//
//   grid_bench [--rows N] [--cols N] [--steps N]
// Prints one line per measurement and exits 1 when a limit is missed.
#include "bench/bench_timing.h"
#include "kalvix/foundation/memory_policy.h"
#include "grid/date_time_edit_control.h"
#include "grid/grid.h"
#include "grid/marker_cell.h"
#include "grid/number_edit_control.h"
#include "grid/probe_button.h"
#include "grid/toggle_control.h"
#include "platform/ui/dc.h"

#include <QApplication>
#include <QFont>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <time.h>

namespace {
// The processor time of this thread: what a paint costs whatever else the
// machine runs.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Seconds and nanoseconds are joined into milliseconds: 1 s and 500,000,000 ns give 1500.0.
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The values are taken by copy, so sorting them here leaves the caller's list in the order the
// frames were painted.
double Percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    // Rounds to the nearest rank. The default run has 201 frames, 200 scroll steps and the jump,
    // so 0.95 * 200 + 0.5 = 190.5 gives index 190, and the median is index 100.
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5));
    return values[index];
}
} // namespace

int main(int argc, char** argv)
{
    // The program keeps freed memory as the real one does.
    KeepFreedMemory();
    int rows = 10000, cols = 40, steps = 200;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--rows"))
            rows = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--cols"))
            cols = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--steps"))
            steps = std::atoi(argv[i + 1]);
    }
    // Must come before the QApplication is constructed, which reads the variable. A platform
    // already set in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A count of one shows Qt the program name but none of the bench's own options.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // A fixed family and size keep the text work from depending on the desktop's default font.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));

    GXInitialize();
    CGXGrid grid;
    grid.Initialize();
    grid.resize(1920, 1080);
    grid.SetClientSize(1920, 1080);
    const auto fillStart = std::chrono::steady_clock::now();
    // Updates are locked for the whole fill, and the returned state is put back once the last cell
    // is written. The calls in between also pass GX_NOUPDATE where they take it.
    const BOOL locked = grid.LockUpdate(TRUE);
    grid.SetRowCount(static_cast<ROWCOL>(rows), GX_NOUPDATE);
    grid.SetColCount(static_cast<ROWCOL>(cols), GX_NOUPDATE);
    // Data columns count from 1, since row 0 holds the headings written here.
    for (int c = 1; c <= cols; ++c) {
        CString header;
        header.Format("Column %d", c);
        grid.SetValueRange(CGXRange(0, static_cast<ROWCOL>(c)), header, gxOverride, GX_NOUPDATE);
        CGXStyle columnStyle;
        // The remainder picks the kind of column: 1, 5, 9 hold numbers, 2, 6, 10 dates, 3, 7, 11
        // header cells, and 4, 8, 12 the click cells. The fill loop below tests the same
        // remainders, so a change here must be made there too.
        switch (c % 4) {
        case 1:
            columnStyle.SetControl(GX_IDS_CTRL_NUMBEREDIT)
                .SetUserAttribute(GX_UA_NUMBER_FLAGS, "6")
                .SetUserAttribute(GX_UA_NUMBER_TYPE, "3")
                .SetUserAttribute(GX_UA_NUMBER_DECIMALS, "2")
                .SetHorizontalAlignment(GX_RIGHT);
            break;
        case 2:
            columnStyle.SetControl(GX_IDS_CTRL_DATETIMEEDIT).SetUserAttribute(GX_UA_DATETIME_MODE, "1");
            break;
        case 3:
            columnStyle.SetControl(GX_IDS_CTRL_HEADER).SetInterior(CGXBrush(RGB(230, 230, 230)));
            break;
        default:
            // Every fourth column holds one of the click cells in turn.
            switch ((c / 4) % 5) {
            case 1:
                columnStyle.SetControl(GX_IDS_CTRL_PROBEBUTTON)
                    .SetUserAttribute(GX_UA_PROBE_PRESSED, "4")
                    .SetUserAttribute(GX_UA_PROBE_OVER, "1")
                    .SetHorizontalAlignment(GX_CENTER);
                break;
            case 2:
                columnStyle.SetControl(GX_IDS_CTRL_CHECKBOX3D).SetChoiceList("On").SetInterior(RGB(192, 192, 192));
                break;
            case 3:
                columnStyle.SetControl(GX_IDS_CTRL_TICKTOGGLE)
                    .SetUserAttribute(GX_UA_TICK_SHOW_CROSS, "1")
                    .SetHorizontalAlignment(GX_CENTER)
                    .SetVerticalAlignment(GX_VCENTER);
                break;
            case 4:
                columnStyle.SetControl(GX_IDS_CTRL_COLOR);
                break;
            // Columns 20 and 40 get no column style, because their cells are turned into banks and
            // markers one by one in the fill loop.
            default:
                break;
            }
            break;
        }
        // The style goes to the whole column in one call, and the columns left empty above are
        // passed over.
        if (!columnStyle.IsEmpty())
            grid.SetStyleRange(CGXRange().SetCols(static_cast<ROWCOL>(c)), &columnStyle, gxOverride, 0, nullptr,
                               GX_NOUPDATE, 0);
    }
    // Both controls are fetched once, before the loop, because the same objects format the cells
    // of all number and date columns.
    auto* number = dynamic_cast<CGXNumberEditControl*>(grid.GetRegisteredControl(GX_IDS_CTRL_NUMBEREDIT));
    auto* date = dynamic_cast<CGXDateTimeEditControl*>(grid.GetRegisteredControl(GX_IDS_CTRL_DATETIMEEDIT));
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            const ROWCOL row = static_cast<ROWCOL>(r), col = static_cast<ROWCOL>(c);
            if (c % 4 == 1) {
                CGXStyle style = grid.LookupStyleRowCol(row, col);
                // The value differs by row and column, so row 2 of column 5 shows 2 * 1.25 + 5 =
                // 7.5.
                number->FormatNumber(row, col, style, r * 1.25 + c, TRUE, GX_NOUPDATE);
            } else if (c % 4 == 2) {
                CGXStyle style = grid.LookupStyleRowCol(row, col);
                // The day stays within 1 to 28 and the month within 1 to 12, so the date exists in
                // any month. Row 28 of column 2 gives day 1, month 3.
                date->FormatDate(row, col, style, CGXDate(static_cast<WORD>(1 + r % 28), static_cast<WORD>(1 + c % 12), 2026),
                                 GX_NOUPDATE);
            } else if (c % 4 == 0 && (c / 4) % 5 == 1) {
                // Probe buttons in every state but the pressed one.
                CGXStyle style;
                style.SetValue(CString("Probe ") + CString(std::to_string(r).c_str()))
                    .SetUserAttribute(GX_UA_PROBE_STATE, CString(std::to_string(r % 4).c_str()))
                    .SetDraw3dFrame(r % 4 == 0 || r % 4 == 3 ? GX_FRAME_RAISED : GX_FRAME_NORMAL);
                grid.SetStyleRange(CGXRange(row, col), &style, gxOverride, 0, nullptr, GX_NOUPDATE, 0);
            } else if (c % 4 == 0 && ((c / 4) % 5 == 2 || (c / 4) % 5 == 3)) {
                // Every third row is off and the others are on, so both pictures of the check box
                // and the tick are painted.
                grid.SetValueRange(CGXRange(row, col), r % 3 == 0 ? "0" : "1", gxOverride, GX_NOUPDATE);
            } else if (c % 4 == 0 && (c / 4) % 5 == 0) {
                // Probe-button banks and markers take turns in these columns.
                if ((c / 4) % 10 == 5)
                    grid.MakeCellAProbeButtonBank(row, col, 8, 4, "None", "Probes");
                else
                    grid.MakeCellAMarker(row, col, r % 4, TRUE);
            } else if (c % 4 == 0 && (c / 4) % 5 == 4) {
                CString colour;
                // The colour cell gets its colour as a decimal number in text. Row 1 of column 16
                // is RGB(1, 7, 80), which is 1 + 7 * 256 + 80 * 65536 = 5244673.
                colour.Format("%d", static_cast<int>(RGB(r % 256, (r * 7) % 256, c * 5)));
                grid.SetValueRange(CGXRange(row, col), colour, gxOverride, GX_NOUPDATE);
            } else {
                CString text;
                // Reached by the header-style columns alone, as the branches above take the other
                // three remainders.
                text.Format("R%d C%d", r, c);
                grid.SetValueRange(CGXRange(row, col), text, gxOverride, GX_NOUPDATE);
            }
        }
    grid.LockUpdate(locked);
    const double fillMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - fillStart).count();
    // The fill time is printed for information and has no limit or result.
    std::printf("bench=grid_fill rows=%d cols=%d total_ms=%.1f\n", rows, cols, fillMs);

    QImage screen(1920, 1080, QImage::Format_RGB32);
    std::vector<double> frames, cpuFrames;
    auto paint = [&] {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMs();
        {
            // The inner block destroys the device context before the clocks are read, so whatever
            // its destructor does counts towards the frame.
            CDC dc(&screen);
            grid.OnGridDraw(&dc, CRect(0, 0, 1920, 1080));
        }
        cpuFrames.push_back(ThreadCpuMs() - cpuStart);
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    };
    // This frame is painted and then dropped from both lists, so the percentiles describe a grid
    // that has been drawn before.
    paint();   // the first screen warms the font caches
    frames.clear();
    cpuFrames.clear();
    for (int i = 0; i < steps; ++i) {
        // Three new rows come into view at each step, so 200 steps move the view by 600 rows.
        grid.SetTopRow(grid.GetTopRow() + 3, GX_NOUPDATE);
        // Every tenth step also moves one column to the right. The remainder wraps the position:
        // from column 40 of 40 it goes to 40 % 40 + 1 = 1.
        if (i % 10 == 9)
            grid.SetLeftCol(grid.GetLeftCol() % static_cast<ROWCOL>(cols) + 1, GX_NOUPDATE);
        paint();
    }
    // The top row is worked out backwards from the last row, so the final frame shows the end of
    // the grid.
    grid.SetTopRow(grid.CalcTopRowFromBottomRow(static_cast<ROWCOL>(rows)), GX_NOUPDATE);
    paint();

    const double limit = bench::PassLimit(16.0);
    const double median = Percentile(frames, 0.5), p95 = Percentile(frames, 0.95),
                 worst = *std::max_element(frames.begin(), frames.end());
    // The verdict rests on elapsed time. The processor time is printed beside it, which helps tell
    // a slow paint from a busy machine.
    const bool pass = p95 < limit;
    std::printf("bench=grid_paint rows=%d cols=%d width=1920 height=1080 frames=%zu cpu_p95_ms=%.2f median_ms=%.2f "
                "p95_ms=%.2f max_ms=%.2f limit_ms=%.1f result=%s\n",
                rows, cols, frames.size(), Percentile(cpuFrames, 0.95), median, p95, worst, limit,
                pass ? "pass" : "fail");
    return pass ? 0 : 1;
}

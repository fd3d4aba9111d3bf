#include "scheduler/ganttpainter.h"

#include "scheduler/ganttrowlayout.h"
#include "scheduler/ganttviewstate.h"
#include "scheduler/timescale.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {
// The line is smoothed, so a pixel on it is a blend of red and the background.
bool isOnRedLine(const QColor& pixel)
{
    return pixel.red() > 200 && pixel.green() < 120 && pixel.blue() < 120;
}

// Two linked bars painted into an image, 20 pixels per day from Monday 2026-12-07, with the
// current time on Thursday 12-10 at noon (x = 70).
class GanttPainterTest : public ::testing::Test
{
protected:
    GanttPainterTest()
    {
        scale.setUnitWidth(20);
        scale.setOrigin(DateTime::fromDate(2026, 12, 7));
        SchedulerEvent first;
        first.id = 1;
        first.start = DateTime::fromDate(2026, 12, 7);
        first.finish = DateTime::fromDate(2026, 12, 9);
        first.labelColor = 0x0000FFFF;
        first.complete = 50;
        first.links = {{TaskLink::Kind::FinishToStart, 2, -1}};
        SchedulerEvent second;
        second.id = 2;
        second.start = DateTime::fromDate(2026, 12, 12);
        second.finish = DateTime::fromDate(2026, 12, 14);
        layout.setEvents({first, second});
        state.now = DateTime::fromDate(2026, 12, 10, 12);
    }

    QImage paint()
    {
        QImage image(400, 200, QImage::Format_RGB32);
        QPainter painter(&image);
        GanttPainter(scale, layout, state).paint(painter, image.rect());
        return image;
    }

    TimeScale scale;
    GanttRowLayout layout;
    GanttViewState state;
};
} // namespace

TEST_F(GanttPainterTest, PaintsBarsInLabelColoursAndLinksInNavy)
{
    const QImage image = paint();
    // Row 0: y 40..76, bar y 49..67; row 1: y 76..112.
    EXPECT_EQ(image.pixelColor(30, 58), QColor(255, 255, 0));     // label colour, no progress style
    EXPECT_EQ(image.pixelColor(130, 94), QColor(166, 202, 240));  // default bar colour
    EXPECT_EQ(image.pixelColor(48, 76), GanttPainter::LinkColor); // along the row boundary
}

TEST_F(GanttPainterTest, ProgressStyleAndTotalProgressLine)
{
    state.progressStyle = true;
    state.totalProgressLine = true;
    const QImage image = paint();
    EXPECT_EQ(image.pixelColor(10, 58), QColor(255, 255, 0).darker(150)); // the done half
    EXPECT_EQ(image.pixelColor(30, 55), QColor(255, 255, 0));
    // Below the last row the line runs straight down the current time.
    EXPECT_TRUE(isOnRedLine(image.pixelColor(70, 180)));
    EXPECT_FALSE(isOnRedLine(image.pixelColor(75, 180)));
    EXPECT_EQ(image.pixelColor(20, 58), GanttPainter::TotalProgressColor); // completion point
}

TEST_F(GanttPainterTest, DaysOutsideTheWorkDaySetAreShaded)
{
    // Below the rows, in the middle of each day's column: Monday 12-07 is at x 10, Wednesday
    // 12-09 at 50, Saturday 12-12 at 110, Sunday 12-13 at 130.
    const QColor free(255, 255, 255);
    const struct
    {
        const char* name;
        int workDays;
        bool monday, wednesday, saturday, sunday; // shaded
    } cases[] = {
        {"Monday to Friday", 0x3E, false, false, true, true},
        {"every day", 0x7F, false, false, false, false},
        {"Saturday a work day", 0x7E, false, false, false, true},
        {"only Wednesday off", 0x7F & ~0x08, false, true, false, false},
        {"no work days stored as such", 0, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scale.setWorkDays(c.workDays);
        const QImage image = paint();
        EXPECT_EQ(image.pixelColor(10, 150) != free, c.monday);
        EXPECT_EQ(image.pixelColor(50, 150) != free, c.wednesday);
        EXPECT_EQ(image.pixelColor(110, 150) != free, c.saturday);
        EXPECT_EQ(image.pixelColor(130, 150) != free, c.sunday);
    }
}

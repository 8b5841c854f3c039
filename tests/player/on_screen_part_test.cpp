#include "large_screen.h"
#include "player_setup.h"

#include "player/colour_key_mask.h"
#include "player/on_screen_part.h"

#include <QWindow>

#include <gtest/gtest.h>

#include <climits>

using namespace player_test;

namespace {

TEST(OnScreenPart, NativeWindowIsNoLargerThanTheScreenAndCoversWhatItCanShow) {
    const QRect screen(0, 0, 1920, 1080);
    struct Case {
        QRect window;  // left, top, width, height
        QRect screen;
        QRect native;
        QPoint offset;
    };
    for (const Case& c : {
             Case{{100, 200, 64, 74}, screen, {100, 200, 64, 74}, {0, 0}},
             Case{{-30, 1050, 64, 74}, screen, {-30, 1050, 64, 74}, {0, 0}},  // partly off: kept whole
             Case{{40000, -40000, 64, 74}, screen, {32767, -32767, 64, 74}, {0, 0}},  // X11's range
             Case{{-10, -10, INT_MAX, INT_MAX}, screen, {0, 0, 1920, 1080}, {10, 10}},
             Case{{100, 200, INT_MAX, INT_MAX}, screen, {100, 200, 1920, 1080}, {0, 0}},
             Case{{40000, 0, INT_MAX, 3000}, screen, {32767, 0, 1920, 1080}, {0, 0}},
             Case{{-5000, 0, 3000, 50}, screen, {-3920, 0, 1920, 50}, {1080, 0}},  // ends left of the screen
             Case{{300, 300, -500, INT_MIN}, screen, {300, 300, 1, 1}, {0, 0}},  // no size: one pixel, never the screen's size
             Case{{0, 0, 0, 40}, screen, {0, 0, 1, 40}, {0, 0}},
             // Two monitors side by side, the left one at negative places.
             Case{{-2000, 0, 5000, 10}, {-1920, 0, 3840, 1080}, {-1920, 0, 3840, 10}, {80, 0}},
         }) {
        const OnScreenPart part =
            BoundToScreen(c.window.x(), c.window.y(), c.window.width(), c.window.height(), c.screen);
        EXPECT_EQ(part.native, c.native) << c.window.x() << "," << c.window.y();
        EXPECT_EQ(part.offset, c.offset) << c.window.x() << "," << c.window.y();
    }
}

// A state asks for a window of nearly 2^31 pixels each way: the formulas,
// the end test and the tracking see that size, while the native window (and
// its backing store) is the screen's, with the image at its place in the whole.
TEST(OnScreenPart, HugeStateKeepsItsSizeButItsNativeWindowIsTheScreensWithTheImageInPlace) {
    PlayerInstall install;
    install.AddPack(QStringLiteral("walk"), QStringLiteral("walk.wdlp"),
                    "[happy_end]\ncolimg=3\n"
                    "[config1]\nx=100\ny=100\nlimx=100\nlimy=100\n"
                    "[config2]\nx=-10\ny=-10\ngifwidth=2147483647\ngifheight=2147483637\nlimx=width\nlimy=height\n",
                    {{QStringLiteral("1.gif"), BigGif()}, {QStringLiteral("2.gif"), BigGif()}});
    install.Finish({QStringLiteral("walk")});
    Windows windows;
    EXPECT_EQ(Step(), QStringList());
    ASSERT_EQ(StateIndex, 2);

    EXPECT_EQ(Form7->size(), QSize(INT_MAX, INT_MAX));
    EXPECT_EQ(QPoint(EndLeft, EndTop), QPoint(INT_MAX, INT_MAX));
    QWidget* native = Form7;
    EXPECT_EQ(native->geometry(), QRect(0, 0, 1920, 1080));

    // The image stands at (0, 8) of the whole window, 10 pixels up and left
    // of the screen's corner; the shape shows its pixels there.
    const QRegion frame = ColourKeyMask::OpaqueRegion(Form7->sImage1->CurrentFrame());
    ASSERT_TRUE(frame.contains(QPoint(16, 32)));  // the fixture's dark dot
    ASSERT_TRUE(Form7->windowHandle());
    EXPECT_EQ(Form7->windowHandle()->mask(), frame.translated(-10, -2));
    EXPECT_EQ(native->grab().toImage().pixel(6, 30), Form7->sImage1->CurrentFrame().pixel(16, 32));

    // Walking on, the native window stays and the image moves within it.
    Form7->move(-3, -10);
    EXPECT_EQ(native->geometry(), QRect(0, 0, 1920, 1080));
    EXPECT_EQ(Form7->windowHandle()->mask(), frame.translated(-3, -2));

    Form7->Timer3->SetEnabled(false);
    QCursor::setPos(1000, 500);
    Form7->Timer2Timer();
    EXPECT_TRUE(Form7->Timer3->Enabled()) << "the pointer is over the window";
}

}  // namespace

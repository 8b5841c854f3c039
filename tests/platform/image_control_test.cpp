/*
 * Tests TImage, the control that shows a picture: it draws the current frame at its natural size
 * from its top-left corner, lets the parent show through transparent pixels when transparent,
 * plays its own copy of a TGIFImage and signals every frame it shows. Window puts the control at
 * (8, 8) in a window filled with kKey, and At reads a pixel of the window's rendered grab, so
 * control coordinates are offset by 8.
 */
#include "platform/frame_clock.h"
#include "platform/gif_image.h"
#include "platform/image_control.h"
#include "support/test_env.h"

#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const QString kGifs = QStringLiteral(MORVALLIN_FIXTURES_DIR "/gif/");
const QColor kKey(240, 240, 240);

// Counts the control's frame-change signals.
struct ChangeCount {
    explicit ChangeCount(TImage& image) {
        QObject::connect(&image, &TImage::FrameChanged, &image, [this] { ++count; });
    }
    int count = 0;
};

// A window filled with the colour key holding an image control at (8, 8).
struct Window {
    Window() : image(&window) {
        window.resize(120, 120);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, kKey);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        image.setGeometry(8, 8, 100, 100);
    }
    // Renders the whole window again at each call, so it sees what the latest change drew.
    QColor At(int x, int y) { return window.grab().toImage().pixelColor(x, y); }
    QWidget window;
    TImage image;
};

TEST(ImageControl, DrawsTheFrameAtNaturalSizeFromTheTopLeftLeavingTransparentPixels) {
    ManualFrameClock clock;
    TGIFImage gif(clock);
    gif.LoadFromFile(kGifs + "walk_64x64.gif");  // dot of radius 8 at (16, 32), clear 8 x 8 corner
    Window w;
    w.image.SetTransparent(true);
    w.image.SetPicture(gif);
    EXPECT_EQ(w.At(8 + 16, 8 + 32), QColor(20, 20, 120));
    EXPECT_EQ(w.At(8 + 30, 8 + 32), kKey);  // a stretched image would have the dot here
    EXPECT_EQ(w.At(8 + 80, 8 + 80), kKey);  // beyond the 64 x 64 picture
    EXPECT_EQ(w.At(8 + 2, 8 + 2), kKey);    // transparent pixel

    QPalette palette = w.image.palette();
    palette.setColor(QPalette::Window, QColor(0, 128, 0));
    w.image.setPalette(palette);
    w.image.SetTransparent(false);
    EXPECT_EQ(w.At(8 + 2, 8 + 2), QColor(0, 128, 0));
    // Opaque mode fills only the picture's 64 x 64 area with the control's palette; the rest of
    // the control still shows the key.
    EXPECT_EQ(w.At(8 + 80, 8 + 80), kKey);
}

TEST(ImageControl, PlaysItsOwnCopyAndSignalsEachShownFrame) {
    ManualFrameClock clock;
    TGIFImage gif(clock);
    gif.LoadFromFile(kGifs + "loop_forever.gif");  // red, green, blue for 60, 120, 240 ms
    gif.SetAnimate(true);
    Window w;
    w.window.show();
    ChangeCount changes(w.image);
    w.image.SetPicture(gif);
    // Setting the picture shows its first frame and signals once.
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(w.image.CurrentFrame().pixelColor(0, 0), QColor(255, 0, 0));

    gif.SetAnimationSpeed(50);  // the copy keeps the speed it was given
    clock.Advance(60);
    EXPECT_EQ(changes.count, 2);
    EXPECT_EQ(w.image.CurrentFrame().pixelColor(0, 0), QColor(0, 255, 0));
    clock.Advance(120);
    EXPECT_EQ(changes.count, 3);
    // After 60 + 120 ms the copy shows blue, while the source, never started, stays on frame 0.
    EXPECT_EQ(w.At(8, 8), QColor(0, 0, 255));
    EXPECT_FALSE(gif.Animating());
    EXPECT_EQ(gif.CurrentFrameIndex(), 0);
}

TEST(ImageControl, CopyStartsPlayingWhenTheControlShows) {
    ManualFrameClock clock;
    TGIFImage gif(clock);
    gif.LoadFromFile(kGifs + "loop_forever.gif");
    gif.SetAnimate(true);
    Window w;
    w.image.SetPicture(gif);
    EXPECT_FALSE(w.image.Animation().Animating());
    w.window.show();
    EXPECT_TRUE(w.image.Animation().Animating());
}

TEST(ImageControl, StillPictureAndClearing) {
    ManualFrameClock clock;
    TGIFImage gif(clock);
    gif.LoadFromFile(kGifs + "loop_forever.gif");
    gif.SetAnimate(true);
    Window w;
    w.window.show();
    QPixmap placeholder(105, 105);
    placeholder.fill(QColor(10, 20, 30));
    ChangeCount changes(w.image);

    // Set through the property system; the stored pixmap then counts as the picture.
    w.image.setProperty("pixmap", placeholder);  // as a layout sets it
    EXPECT_TRUE(w.image.HasPicture());
    EXPECT_EQ(w.image.CurrentFrame().size(), QSize(105, 105));
    EXPECT_EQ(w.At(8, 8), QColor(10, 20, 30));

    w.image.SetPicture(gif);
    EXPECT_TRUE(w.image.Pixmap().isNull());
    // The frames of loop_forever are 8 x 8.
    EXPECT_EQ(w.image.CurrentFrame().size(), QSize(8, 8));

    w.image.ClearPicture();
    EXPECT_FALSE(w.image.HasPicture());
    EXPECT_TRUE(w.image.CurrentFrame().isNull());
    EXPECT_EQ(clock.Pending(), 0);  // the cleared copy no longer plays
    EXPECT_EQ(w.At(8, 8), kKey);
    // One change each for the pixmap, the picture and the clearing.
    EXPECT_EQ(changes.count, 3);
}

}  // namespace

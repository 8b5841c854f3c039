#include "platform/colors.h"
#include "platform/image_control.h"
#include "player/colour_key_mask.h"

#include <QPixmap>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// A 4 × 2 picture: key colour, red, transparent, blue / transparent, key,
// green, key with half alpha over the key (still the key once drawn).
QImage Picture() {
    QImage image(4, 2, QImage::Format_ARGB32);
    const QRgb key = ToQColor(clBtnFace).rgb();
    const QRgb row0[] = {key, qRgb(255, 0, 0), qRgba(0, 0, 0, 0), qRgb(0, 0, 255)};
    const QRgb row1[] = {qRgba(0, 0, 0, 0), key, qRgb(0, 255, 0), key};
    for (int x = 0; x < 4; ++x) {
        image.setPixel(x, 0, row0[x]);
        image.setPixel(x, 1, row1[x]);
    }
    return image;
}

TEST(ColourKeyMask, OnlyPixelsThatAreNeitherTransparentNorTheKeyAreShown) {
    const QRegion region = ColourKeyMask::OpaqueRegion(Picture());
    QRegion expected;
    for (QPoint p : {QPoint(1, 0), QPoint(3, 0), QPoint(2, 1)})
        expected += QRect(p, QSize(1, 1));
    EXPECT_EQ(region, expected);
}

// The mask is the native window's shape; it is set once the window exists
// and again when a change of flags creates the window anew.
TEST(ColourKeyMask, WindowShowsThePictureWhereTheImageControlStandsAndNothingWithoutOne) {
    QWidget window;
    window.resize(20, 20);
    auto* image = new TImage(&window);
    image->setGeometry(0, 8, 3, 12);  // narrower than the picture: its last column is cut
    new ColourKeyMask(&window, image);
    image->SetPixmap(QPixmap::fromImage(Picture()));
    window.show();
    QRegion expected = QRect(1, 8, 1, 1);
    expected += QRect(2, 9, 1, 1);
    ASSERT_TRUE(window.windowHandle());
    EXPECT_EQ(window.windowHandle()->mask(), expected);
    EXPECT_TRUE(window.mask().isEmpty()) << "painting is not clipped to the outline";

    window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window.show();
    EXPECT_EQ(window.windowHandle()->mask(), expected);

    image->ClearPicture();
    const QRegion nothing = window.windowHandle()->mask();
    EXPECT_FALSE(nothing.isEmpty()) << "an empty mask would show the whole window";
    EXPECT_FALSE(nothing.intersects(window.rect()));
}

}  // namespace

#pragma once

#include "platform/gif_image.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

// The image control of the animation window. Its picture is either a still
// pixmap (the layout's placeholder) or its own copy of a GIF image, which it
// plays independently of the original. The picture is drawn at its natural
// size from the control's top-left corner, not stretched; with Transparent
// on, the GIF's transparent pixels leave the control's background unpainted.
class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap pixmap READ Pixmap WRITE SetPixmap)
    Q_PROPERTY(bool transparent READ Transparent WRITE SetTransparent)
public:
    explicit TImage(QWidget* parent = nullptr);

    // The picture becomes a copy of gif with its animation settings at this
    // moment; the copy starts playing when the control is showing.
    void SetPicture(const TGIFImage& gif);
    // A still picture.
    void SetPixmap(const QPixmap& pixmap);
    QPixmap Pixmap() const { return pixmap_; }
    // The control then shows nothing.
    void ClearPicture();
    bool HasPicture() const { return !pixmap_.isNull() || !gif_.Empty(); }

    // The size is held within the toolkit's largest widget size: the
    // picture draws only at its natural size anyway, and beyond that limit
    // the toolkit's sums of place and size overflow and nothing is drawn.
    void resize(int width, int height);

    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);

    // The control's own copy of the GIF picture (empty for a still picture).
    const TGIFImage& Animation() const { return gif_; }
    // What the picture shows now; null without a picture.
    QImage CurrentFrame() const;

signals:
    // The shown picture changed: a new picture, a cleared one, or the next GIF frame.
    void FrameChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void PictureChanged();

    QPixmap pixmap_;
    TGIFImage gif_;
    bool transparent_ = false;
    bool startWhenShown_ = false;
};

/*
 * Shows one picture at a time, a still pixmap or the control's own GIF copy: each setter clears
 * the other kind, then PictureChanged repaints and emits FrameChanged. A GIF set while the control
 * is hidden waits in startWhenShown_ until showEvent starts it, and every GIF frame change
 * repaints too.
 */
#include "platform/image_control.h"

#include <QPainter>

#include <algorithm>

TImage::TImage(QWidget* parent) : QWidget(parent) {
    connect(&gif_, &TGIFImage::FrameChanged, this, [this] {
        update();
        emit FrameChanged();
    });
}

void TImage::SetPicture(const TGIFImage& gif) {
    // Cleared first because CurrentFrame prefers any non-null pixmap over the GIF.
    pixmap_ = QPixmap();
    gif_.Assign(gif);
    startWhenShown_ = !isVisible();
    if (!startWhenShown_)
        gif_.StartAnimation();
    PictureChanged();
}

void TImage::SetPixmap(const QPixmap& pixmap) {
    gif_.Clear();
    startWhenShown_ = false;
    pixmap_ = pixmap;
    PictureChanged();
}

void TImage::ClearPicture() {
    SetPixmap(QPixmap());
}

void TImage::resize(int width, int height) {
    QWidget::resize(std::min(width, QWIDGETSIZE_MAX), std::min(height, QWIDGETSIZE_MAX));
}

void TImage::SetTransparent(bool transparent) {
    if (transparent == transparent_)
        return;
    transparent_ = transparent;
    update();
}

QImage TImage::CurrentFrame() const {
    return pixmap_.isNull() ? gif_.CurrentFrame() : pixmap_.toImage();
}

void TImage::paintEvent(QPaintEvent*) {
    if (!HasPicture())
        return;
    QPainter painter(this);
    const QImage frame = CurrentFrame();
    if (!transparent_)
        painter.fillRect(frame.rect(), palette().window());
    painter.drawImage(0, 0, frame);
}

void TImage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (startWhenShown_) {
        startWhenShown_ = false;
        gif_.StartAnimation();
    }
}

void TImage::PictureChanged() {
    update();
    emit FrameChanged();
}

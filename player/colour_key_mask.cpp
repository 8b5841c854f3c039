#include "player/colour_key_mask.h"

#include "platform/colors.h"
#include "platform/image_control.h"

#include <QBitmap>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

namespace {
// A mask that shows nothing: an empty region would remove the mask and show
// the whole window.
const QRegion kNothingShown(-1, -1, 1, 1);
}  // namespace

ColourKeyMask::ColourKeyMask(QWidget* window, TImage* image)
    : QObject(window), window_(window), image_(image) {
    connect(image, &TImage::FrameChanged, this, &ColourKeyMask::FrameChanged);
    window->installEventFilter(this);
    // The image control may stand in a widget of its own inside the window:
    // the shape follows wherever either moves.
    for (QWidget* inside = image; inside && inside != window; inside = inside->parentWidget())
        inside->installEventFilter(this);
    FrameChanged();
}

QRegion ColourKeyMask::OpaqueRegion(const QImage& frame) {
    if (frame.isNull())
        return {};
    const QColor key = ToQColor(clBtnFace);
    // Transparent pixels show the window's background, the colour key.
    QImage onKey(frame.size(), QImage::Format_RGB32);
    onKey.fill(key);
    QPainter(&onKey).drawImage(0, 0, frame);
    return QRegion(QPixmap::fromImage(onKey).createMaskFromColor(key, Qt::MaskInColor));
}

void ColourKeyMask::FrameChanged() {
    const QImage frame = image_->CurrentFrame();
    const qint64 id = image_->Pixmap().isNull() ? frame.cacheKey() : image_->Pixmap().cacheKey();
    auto found = regions_.constFind(id);
    if (found == regions_.constEnd()) {
        // Keep the regions of one picture: as many frames as it has.
        if (regions_.size() >= std::max(image_->Animation().FrameCount(), 1))
            regions_.clear();
        found = regions_.insert(id, OpaqueRegion(frame));
    }
    frameRegion_ = *found;
    Place();
}

void ColourKeyMask::Place() {
    // The image control draws from its top-left corner and clips at its size.
    const QRegion shown =
        frameRegion_.intersected(QRect(QPoint(0, 0), image_->size())).translated(image_->mapTo(window_, QPoint(0, 0)));
    mask_ = shown.isEmpty() ? kNothingShown : shown;
    Apply();
}

void ColourKeyMask::Apply() {
    QWindow* native = window_->windowHandle();
    if (native && native->mask() != mask_)
        native->setMask(mask_);
}

// A native window that is created, or created anew (a change of the window's
// flags can do that), starts without a shape.
bool ColourKeyMask::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show))
        Apply();
    else if (watched != window_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        Place();
    return false;
}

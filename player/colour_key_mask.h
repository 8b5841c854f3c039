#pragma once

#include <QHash>
#include <QObject>
#include <QRegion>

class QWidget;
class TImage;

// Makes the animation window see-through wherever it would show the colour
// key (the button face): its background, the image's transparent pixels and
// pixels of exactly that colour. The region of each frame is built once and
// the window's mask is set only when the shown frame changes.
//
// The mask is the native window's shape (QWindow::setMask), not a widget
// mask: a widget mask would also clip every paint and backing-store flush to
// the many rectangles of a sprite's outline, which costs more than the frame
// itself. The X server clips the window to its shape in either case. The
// shape is set again whenever the native window is created anew.
class ColourKeyMask : public QObject {
public:
    ColourKeyMask(QWidget* window, TImage* image);

    // The see-through mask of a frame: its pixels that are neither
    // transparent nor of the colour key, in the frame's coordinates.
    static QRegion OpaqueRegion(const QImage& frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FrameChanged();
    void Place();  // the shown frame's region where the image control stands now
    void Apply();

    QWidget* window_;
    TImage* image_;
    QHash<qint64, QRegion> regions_;  // by frame, for the picture shown now
    QRegion frameRegion_;             // the shown frame's, in its own coordinates
    QRegion mask_;                    // in the window's coordinates
};

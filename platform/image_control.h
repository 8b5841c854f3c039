#pragma once

#include <QWidget>

// The image control of the animation window: shows a picture (an animated
// GIF copy, or the layout's placeholder) at its own size.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);
};

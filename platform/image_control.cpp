#include "platform/image_control.h"

TImage::TImage(QWidget* parent) : QWidget(parent) {}

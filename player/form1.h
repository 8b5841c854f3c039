#pragma once

#include "platform/colors.h"
#include "ui_form1.h"

#include <QWidget>

// The desktop bar: a borderless, alpha-blended window that shows only its
// colour, laid along one edge of the screen.
class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    void FormCreate();
    // Copies the transparency slider into the alpha value: at the first pass
    // of the message loop after the creation, then at every change of the slider.
    void Timer1Timer();

    // The bar colour, a stored colour value (button face in the layout).
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    // Alpha value 0 (invisible) to 255 (opaque); 100 in the layout.
    int AlphaBlendValue() const { return alphaBlendValue_; }
    void SetAlphaBlendValue(int value);

private:
    TColor color_ = clBtnFace;
    int alphaBlendValue_ = 100;
};

extern TForm1* Form1;

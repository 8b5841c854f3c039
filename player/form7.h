#pragma once

#include "script/language.h"
#include "ui_form7.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

class GatedTimer;
class PointerWatch;
class TIniFile;
class TPaxCompiler;
class TPaxProgram;
class TTimer;
class TsAlphaHints;

// The animation window: a borderless, colour-keyed window that holds only
// the state's animated image and walks across the desktop.
class TForm7 : public QWidget, public Ui::TForm7 {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);

    TTimer* Timer1 = nullptr;  // 100 ms: the animation step
    // Cursor tracking: runs Timer2Timer when the pointer moves and when the
    // program moves, resizes, shows or hides this window or the bar, at most
    // once per 10 ms, instead of polling the cursor.
    PointerWatch* Timer2 = nullptr;
    // 1 ms, off at start: shows the hover hint. It wakes the program only
    // while no balloon shows, since its ticks do nothing while one does.
    GatedTimer* Timer3 = nullptr;
    TTimer* Timer4 = nullptr;  // 3000 ms: hides the hover hint
    TsAlphaHints* sAlphaHints1 = nullptr;  // the hover hint's balloon

    // The window's place and size as the program holds them: 32-bit values,
    // which the step moves and tests and the formulas read, whatever a pack
    // asks for. The native window holds only what the screen can show of it
    // (BoundToScreen), and the content is drawn at its place in the whole.
    // These hide QWidget's own, which report the native window.
    int x() const { return left_; }
    int y() const { return top_; }
    QPoint pos() const { return {left_, top_}; }
    int width() const { return width_; }
    int height() const { return height_; }
    QSize size() const { return {width_, height_}; }
    void move(int left, int top);
    void move(QPoint place) { move(place.x(), place.y()); }
    void resize(int width, int height);

    void FormCreate();
    void FormPaint();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();
    void sAlphaHints1ShowHint(QString& HintStr, bool& CanShow, QPoint& HintPos);

    // Evaluates a formula text to an integer.
    int readiniformula(const QString& text);
    TPaxPascalLanguage PaxPascalLanguage1;    // the formulas' language, shared by every call
    TPaxCompiler* PaxCompiler1 = nullptr;     // the running formula call's own compiler
    TPaxProgram* PaxProgram1 = nullptr;       // the running formula call's own program

    // Routines of the window's own handlers.
    void LoadPack(int Index);
    void PlaceBar();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    QPoint nativePos_;  // where the native window was last moved
    // The window's whole client area, which holds the image control; it
    // lies in the native window where the native window's part of it shows.
    QWidget* wholeArea_ = nullptr;

    // Fits the native window and the whole area to the window's place and size.
    void PlaceNativeWindow();

    // The parts of the animation step that handle the end of a state.
    void EndState();
    void PlayNextState(const TIniFile& StateIni);
    void EndPack();
};

extern TForm7* Form7;

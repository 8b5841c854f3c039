#pragma once

#include "script/language.h"
#include "ui_form7.h"

#include <QPoint>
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

    // The window's place as the program holds it: 32-bit values, which the
    // step moves and tests, while the native window is held within X11's
    // 16-bit range (a pack walking beyond it must still reach its end).
    // These hide QWidget's own, which report the native window's place.
    int x() const { return left_; }
    int y() const { return top_; }
    QPoint pos() const { return {left_, top_}; }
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
    QPoint nativePos_;  // where the native window was last moved

    // The parts of the animation step that handle the end of a state.
    void EndState();
    void PlayNextState(const TIniFile& StateIni);
    void EndPack();
};

extern TForm7* Form7;

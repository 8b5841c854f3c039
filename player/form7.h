#pragma once

#include "script/language.h"
#include "ui_form7.h"

#include <QPoint>
#include <QString>
#include <QWidget>

class TIniFile;
class TPaxCompiler;
class TPaxProgram;
class TTimer;

// The animation window: a borderless, colour-keyed window that holds only
// the state's animated image and walks across the desktop.
class TForm7 : public QWidget, public Ui::TForm7 {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);

    TTimer* Timer1 = nullptr;  // 100 ms: the animation step
    TTimer* Timer2 = nullptr;  // 1 ms: cursor tracking
    TTimer* Timer3 = nullptr;  // 1 ms, off at start: shows the hover hint
    TTimer* Timer4 = nullptr;  // 3000 ms: hides the hover hint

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
    // The parts of the animation step that handle the end of a state.
    void EndState();
    void PlayNextState(const TIniFile& StateIni);
    void EndPack();
};

extern TForm7* Form7;

// TForm7::readiniformula: a formula text of a pack's state ("x", "y",
// "limx", "limy") compiled as a small Pascal program and run over the screen
// and window size.
#include "player/form7.h"

#include "app/form3.h"
#include "platform/message_box.h"
#include "player/playback_state.h"
#include "script/compiler.h"
#include "script/program.h"

#include <memory>
#include <string>

namespace {

// This call's own compiler and program. While the call runs they are held
// in the window's fields PaxCompiler1 and PaxProgram1; at its end, on every
// path, exactly these two are freed (compiler first) and the fields get back
// the pair of the call that a message box of this one may have interrupted.
class FormulaObjects {
public:
    // Both are created before either field is set, so that no field is left
    // pointing at a freed compiler if creating the program throws.
    explicit FormulaObjects(TForm7& form)
        : form_(form),
          outerCompiler_(form.PaxCompiler1),
          outerProgram_(form.PaxProgram1),
          compiler_(std::make_unique<TPaxCompiler>()),
          program_(std::make_unique<TPaxProgram>()) {
        form.PaxCompiler1 = compiler_.get();
        form.PaxProgram1 = program_.get();
    }
    ~FormulaObjects() {
        compiler_.reset();
        program_.reset();
        form_.PaxCompiler1 = outerCompiler_;
        form_.PaxProgram1 = outerProgram_;
    }
    FormulaObjects(const FormulaObjects&) = delete;
    FormulaObjects& operator=(const FormulaObjects&) = delete;

    TPaxCompiler& Compiler() { return *compiler_; }
    TPaxProgram& Program() { return *program_; }

private:
    TForm7& form_;
    TPaxCompiler* outerCompiler_;
    TPaxProgram* outerProgram_;
    std::unique_ptr<TPaxCompiler> compiler_;
    std::unique_ptr<TPaxProgram> program_;
};

}  // namespace

int TForm7::readiniformula(const QString& text) {
    FormulaObjects objects(*this);
    TPaxCompiler& compiler = objects.Compiler();
    // Nothing assigns rez before the program runs; a failed compile leaves
    // it at 0, the result and the number Form3's Label1 shows on that path.
    int32_t rez = 0;
    // The window's size as it stands when the formula is evaluated.
    int32_t formWidth = width();
    int32_t formHeight = height();

    compiler.Reset();
    compiler.RegisterLanguage(PaxPascalLanguage1);
    compiler.RegisterHeader(0, "procedure ShowMessage(const Msg: string);",
                            [](const std::string& message) { ShowMessage(QString::fromStdString(message)); });
    compiler.RegisterVariable(0, "rez:integer;", &rez);
    compiler.RegisterVariable(0, "maxtop:integer;", &MaxTop);
    compiler.RegisterVariable(0, "maxleft:integer;", &MaxLeft);
    compiler.RegisterVariable(0, "width:integer;", &formWidth);
    compiler.RegisterVariable(0, "height:integer;", &formHeight);
    compiler.AddModule("main", PaxPascalLanguage1.GetLanguageName());
    compiler.AddCode("main", "begin");
    compiler.AddCode("main", "rez:=" + text.toStdString() + ";");
    compiler.AddCode("main", "end.");

    if (compiler.Compile(objects.Program())) {
        objects.Program().Run();
    } else {
        Form3->show();
        Form3->raise();
        Form3->activateWindow();
        Form3->Label1->setText(QString::number(rez));
        ShowMessage(QStringLiteral("Error compile"));
    }
    return rez;
}

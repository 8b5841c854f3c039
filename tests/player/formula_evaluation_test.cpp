/*
 * Exercises readiniformula, which evaluates a script formula over MaxLeft, MaxTop and the window's
 * current width and height and returns the integer result. A failed compile returns 0, shows the
 * main window with its label set to "0" and raises one "Error compile" box, while a runtime fault
 * escapes as script::ScriptRuntimeError. After every call, nested ones included, the compiler and
 * program fields are null again.
 */
#include "support/modal_answerer.h"
#include "support/test_env.h"
#include "support/test_windows.h"

#include "platform/handler.h"
#include "script/errors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class FormulaEvaluation : public testing::Test {
protected:
    // The label is preset to "7" so a test can tell whether a failed compile wrote "0" into it.
    void SetUp() override {
        Form7 = new TForm7();
        MaxLeft = 1920;
        MaxTop = 1080;
        Form7->resize(200, 160);
        ASSERT_EQ(Form7->size(), QSize(200, 160));
        Form3->Label1->setText(QStringLiteral("7"));
    }
    void TearDown() override {
        MaxLeft = 0;
        MaxTop = 0;
    }

    // The compiler and program exist only during a call; both fields must be null once it returns,
    // however it ended.
    void ExpectFieldsFree() {
        EXPECT_EQ(Form7->PaxCompiler1, nullptr);
        EXPECT_EQ(Form7->PaxProgram1, nullptr);
    }

    TestWindows windows;
};

TEST_F(FormulaEvaluation, UsesScreenSizeAndTheWindowsCurrentSize) {
    ModalAnswerer answerer;
    EXPECT_EQ(Form7->readiniformula(QStringLiteral("0")), 0);
    // 1920 - 200 = 1720, 1080 - 160 = 920 and (1920 - 200) div 2 = 860.
    EXPECT_EQ(Form7->readiniformula(QStringLiteral("maxleft-width")), 1720);
    EXPECT_EQ(Form7->readiniformula(QStringLiteral("maxtop-height")), 920);
    EXPECT_EQ(Form7->readiniformula(QStringLiteral("(MaxLeft - Width) div 2")), 860);
    // Size and screen are read at each call: 1280 - 300 = 980 and 1080 - 100 = 980.
    Form7->resize(300, 100);
    MaxLeft = 1280;
    EXPECT_EQ(Form7->readiniformula(QStringLiteral("maxleft-width")), 980);
    EXPECT_EQ(Form7->readiniformula(QStringLiteral("maxtop-height")), 980);
    EXPECT_TRUE(answerer.Texts().isEmpty());
    EXPECT_FALSE(Form3->isVisible());
    ExpectFieldsFree();
}

TEST_F(FormulaEvaluation, FailedCompileShowsMainWindowAndErrorOncePerFormula) {
    ModalAnswerer answerer;
    // All four are expected to fail to compile, each raising exactly one box and leaving the
    // fields null.
    const QString failing[] = {QStringLiteral("1+"), QString(), QStringLiteral("maxright"),
                               QStringLiteral("maxleft/2")};
    for (const QString& formula : failing) {
        EXPECT_EQ(Form7->readiniformula(formula), 0) << formula.toStdString();
        EXPECT_TRUE(Form3->isVisible());
        EXPECT_EQ(Form3->Label1->text(), QStringLiteral("0"));
        ExpectFieldsFree();
    }
    EXPECT_EQ(answerer.Texts(), QStringList(4, QStringLiteral("Error compile")));
    // The window stays shown after the box is closed.
    EXPECT_TRUE(Form3->isVisible());
}

TEST_F(FormulaEvaluation, FormulaMayShowAMessageAfterAssigningTheResult) {
    ModalAnswerer answerer;
    // The first expression gives the result; ShowMessage runs afterwards, and width reads 200.
    EXPECT_EQ(Form7->readiniformula(QStringLiteral("0; ShowMessage('here')")), 0);
    EXPECT_EQ(Form7->readiniformula(QStringLiteral("1; ShowMessage('Ширина ' + IntToStr(width))")), 1);
    EXPECT_EQ(answerer.Texts(), (QStringList{"here", "Ширина 200"}));
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_EQ(Form3->Label1->text(), QStringLiteral("7"));
}

TEST_F(FormulaEvaluation, RunTimeFaultEscapesAsAnErrorAndFreesTheObjects) {
    ModalAnswerer answerer;
    // Width 200 makes the divisor zero; the error passes straight out of readiniformula yet still
    // frees both objects.
    EXPECT_THROW(Form7->readiniformula(QStringLiteral("maxleft div (width - 200)")),
                 script::ScriptRuntimeError);
    ExpectFieldsFree();
    // In an event handler it ends in the application's error box.
    RunGuarded([] { Form7->readiniformula(QStringLiteral("1 div 0")); });
    EXPECT_EQ(answerer.Texts(), QStringList{QStringLiteral("Division by zero.")});
    EXPECT_FALSE(Form3->isVisible());
    ExpectFieldsFree();
}

// A message box of one call runs a nested event loop; a timer there may
// evaluate further formulas. They use and free only their own pair, and the
// interrupted call goes on with its own.
TEST_F(FormulaEvaluation, NestedCallUsesOnlyItsOwnCompilerAndProgram) {
    TPaxCompiler* outerCompiler = nullptr;
    TPaxProgram* outerProgram = nullptr;
    int nestedResult = -1;
    int failedResult = -1;
    QStringList nestedTexts;
    // Fires once the outer call's ShowMessage starts its nested event loop, while the outer pair
    // is still live.
    QTimer::singleShot(0, [&] {
        // Runs inside the outer call's message box.
        outerCompiler = Form7->PaxCompiler1;
        outerProgram = Form7->PaxProgram1;
        {
            ModalAnswerer answerer;
            nestedResult = Form7->readiniformula(QStringLiteral("maxleft-width"));
            failedResult = Form7->readiniformula(QStringLiteral("1+"));
            nestedTexts = answerer.Texts();
        }
        // The nested calls leave the outer pair in the fields exactly as they found it.
        EXPECT_EQ(Form7->PaxCompiler1, outerCompiler);
        EXPECT_EQ(Form7->PaxProgram1, outerProgram);
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("outer"));
        box->button(QMessageBox::Ok)->click();
    });
    // 1080 - 160 = 920, and the rez + 1 run after the box closes gives 921, showing the outer
    // program resumed with its own state.
    EXPECT_EQ(Form7->readiniformula(QStringLiteral("maxtop-height; ShowMessage('outer'); rez := rez + 1")),
              921);
    EXPECT_NE(outerCompiler, nullptr);
    EXPECT_NE(outerProgram, nullptr);
    EXPECT_EQ(nestedResult, 1720);
    EXPECT_EQ(failedResult, 0);
    EXPECT_EQ(nestedTexts, QStringList{QStringLiteral("Error compile")});
    ExpectFieldsFree();
}

}  // namespace

/*
 * Checks how boxes show text: ErrorBoxText decides whether a full stop is added, RunGuarded turns
 * a thrown error into a box and lets the caller go on, and every kind of box stays on the 1920 x
 * 1080 test screen. Modal boxes are answered from inside their own event loop, by a ModalAnswerer
 * or by a zero-delay timer queued before the box opens. The non-modal box of ShowErrorBoxFor is
 * found among the visible boxes and closed by its key.
 */
#include "platform/handler.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "player/large_screen.h"
#include "support/modal_answerer.h"
#include "support/qt_print.h"
#include "support/test_env.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

TEST(ErrorBox, AddsFullStopOnlyAfterCharactersSortingAfterIt) {
    struct Case { const char* in; const char* out; };
    // The stop is added only when the last character's code is above '.'. '"' and '-' sort below
    // it and stay bare, and an empty text stays empty.
    for (const Case& c : {Case{"File not found", "File not found."},
                          Case{"Done.", "Done."},
                          Case{"Why?", "Why?."},  // '?' sorts after '.'
                          Case{"say \"x\"", "say \"x\""},
                          Case{"a-", "a-"},
                          Case{"", ""}}) {
        EXPECT_EQ(ErrorBoxText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    }
    EXPECT_EQ(ErrorBoxText(QStringLiteral("Ошибка")), QStringLiteral("Ошибка."));
}

TEST(ErrorBox, HandlerExceptionIsShownAndExecutionGoesOn) {
    ModalAnswerer answerer;
    bool after = false;
    // The text ends in a quote, which sorts below '.', so the box shows it unchanged.
    RunGuarded([] { throw FileOpenError(QStringLiteral("Cannot open file \"x\"")); });
    after = true;
    ASSERT_EQ(answerer.Texts().size(), 1);
    EXPECT_EQ(answerer.Texts()[0], QStringLiteral("Cannot open file \"x\""));
    EXPECT_EQ(answerer.Titles()[0], QStringLiteral("Morvallin"));
    EXPECT_TRUE(after);
}

namespace {
// Where a box and its OK button lie on the screen.
struct BoxPlace {
    QRect box;
    QRect ok;
    QString text;
};

BoxPlace PlaceOf(QMessageBox* box) {
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    // The button's corner is mapped to global coordinates so it compares with the screen
    // rectangle, and frameGeometry includes the window frame.
    return {box->frameGeometry(), QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()), box->text()};
}
}  // namespace

// Every box fits on the 1920 x 1080 screen with its OK button in reach,
// however long its text: a path 3000 folders deep (no blank to wrap at), a
// text of many short lines. A text cut to fit keeps its start and its end.
TEST(MessageBoxes, FitOnTheScreenWithOkInReach) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_EQ(screen.size(), QSize(1920, 1080));
    const QString deep = "Extracting \"pack.wdlp\": cannot create folder \"/home/u/files/" +
                         QStringLiteral("d/").repeated(3000) + "end\"";
    const QString lines = QStringLiteral("line\n").repeated(500) + "last";
    const std::function<void(const QString&)> modal[] = {ShowMessage, ShowErrorBox};
    for (const QString& text : {deep, lines}) {
        std::vector<BoxPlace> places;
        for (const auto& show : modal) {
            // Both show functions block in the box's own event loop, so this zero-delay timer
            // fires inside that loop, records the box and clicks OK to end the loop.
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr);
                places.push_back(PlaceOf(box));
                box->button(QMessageBox::Ok)->click();
            });
            show(text);
        }
        ShowErrorBoxFor(&text, text);  // a timer's box, not modal
        ASSERT_EQ(VisibleMessageBoxes().size(), 1);
        places.push_back(PlaceOf(VisibleMessageBoxes()[0]));
        CloseErrorBoxFor(&text);

        ASSERT_EQ(places.size(), 3u);
        for (const BoxPlace& place : places) {
            EXPECT_TRUE(screen.contains(place.box)) << place.box.height() << " px tall for " << text.left(20).toStdString();
            EXPECT_TRUE(screen.contains(place.ok)) << place.ok.y();
            EXPECT_EQ(place.text.left(20), text.left(20));
            // Error boxes may add a full stop. The many-lines text ends in "last", and 't' sorts
            // after '.', so its error box ends "ast.". The deep path ends in a quote and gets
            // none.
            EXPECT_TRUE(place.text.endsWith(text.right(3)) || place.text.endsWith(text.right(3) + u'.'));
        }
    }
}

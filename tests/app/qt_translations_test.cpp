// Qt's own texts of the real open and colour dialogs follow the locale: in
// Russian under a Russian one, in English under an English one or none. The
// layout stays left-to-right under every locale, a right-to-left one too.
#include "app/qt_translations.h"
#include "platform/color_dialog.h"
#include "platform/file_dialog.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

// What the dialogs show when the program opens them.
QString ShownDialogTexts() {
    QStringList texts;
    TOpenDialog open;
    open.Filter = QStringLiteral("Morvallin|*.wdlp");
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = open.Shown();
        texts << dialog->windowTitle()
              << dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->text();
        dialog->reject();
    });
    open.Execute(nullptr);
    TColorDialog colour;
    QTimer::singleShot(0, [&] {
        texts << colour.Shown()->windowTitle();
        colour.Shown()->reject();
    });
    colour.Execute(nullptr);
    return texts.join(u'|');
}

const QString kRussian = QStringLiteral("Открыть|&Открыть|Выбор цвета");
const QString kEnglish = QStringLiteral("Open|&Open|Select Color");

// Leaves no translation behind for the other tests.
class QtTranslations : public testing::Test {
protected:
    void TearDown() override { InstallQtTranslations(QLocale::c()); }
};

}  // namespace

TEST_F(QtTranslations, DialogsSpeakTheGivenLocalesLanguage) {
    const struct {
        QLocale locale;
        bool found;
        QString texts;
    } cases[] = {
        {QLocale(QLocale::Russian, QLocale::Russia), true, kRussian},
        {QLocale(QLocale::Russian, QLocale::Ukraine), true, kRussian},
        {QLocale(QLocale::English, QLocale::UnitedStates), true, kEnglish},
        // No translation at all: Qt's English, and the Russian of the call
        // before is gone.
        {QLocale::c(), false, kEnglish},
    };
    InstallQtTranslations(QLocale(QLocale::Russian));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(InstallQtTranslations(c.locale), c.found);
        EXPECT_EQ(ShownDialogTexts(), c.texts);
    }
}

// The child of the next test: the dialogs and the layout direction as the
// program's start-up leaves them, with the locale of the environment.
TEST(QtTranslationsChild, PrintsTheDialogsTextsAndLayoutDirection) {
    if (qEnvironmentVariableIsEmpty("MORVALLIN_TRANSLATIONS_CHILD"))
        GTEST_SKIP() << "run by QtTranslations.FollowTheEnvironmentsLocale";
    InstallQtTranslations();
    std::printf("texts=%s\n", ShownDialogTexts().toUtf8().constData());
    std::printf("direction=%s\n", QGuiApplication::layoutDirection() == Qt::LeftToRight ? "LTR" : "RTL");
}

// The user's locale comes from LANG (or LC_ALL), which the process reads as
// it starts: each case runs this test program again in the given locale.
// Qt's translation of a right-to-left language would also turn the layout
// of every window right-to-left.
TEST_F(QtTranslations, FollowTheEnvironmentsLocale) {
    const struct {
        QString lang;
        QString texts;
    } cases[] = {
        {QStringLiteral("ru_RU.UTF-8"), kRussian},
        {QStringLiteral("en_GB.UTF-8"), kEnglish},
        {QStringLiteral("C"), kEnglish},
        {QStringLiteral("he_IL.UTF-8"), QStringLiteral("פתיחה|&פתח|בחר צבע")},
        {QStringLiteral("ar_EG.UTF-8"), QStringLiteral("افتح|ا&فتح|اختر لونًا")},
        {QStringLiteral("fa_IR.UTF-8"), QStringLiteral("بازکردن|&بازکردن|انتخاب رنگ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang.toStdString());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LANG"), c.lang);
        env.insert(QStringLiteral("MORVALLIN_TRANSLATIONS_CHILD"), QStringLiteral("1"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=QtTranslationsChild.*")});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("texts=") + c.texts + u'\n')) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("direction=LTR\n"))) << output.toStdString();
    }
}

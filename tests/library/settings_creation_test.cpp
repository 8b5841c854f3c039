/*
 * Drives the settings window's creation routine against a temporary install folder and checks what
 * it reads into globals and widgets. Each test starts from a cleared registry that points at the
 * install folder and names the language "creation_test", with an empty playlist. Tests then write
 * list.ini, playlist.txt, config.ini or a language file and call Create. The results are read back
 * from the list boxes, the menu and label captions, the globals LibraryDir, InstallDir,
 * LanguageName and HintText, and the message-box texts and titles the answerer recorded.
 */
#include "support/modal_answerer.h"
#include "support/test_env.h"
#include "support/test_windows.h"

#include "platform/handler.h"

#include <gtest/gtest.h>

#include <optional>

namespace {
// Copies a list widget's item texts in row order, so a whole list can be compared in one
// EXPECT_EQ; an empty widget gives an empty list.
QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Each key sets one caption that the first test checks: MenuConf goes to N1, MenuExit to N3,
// cfglabel1 to sLabel2, cfgbutton1 to sButton1 and msg to HintText, which keeps its markup as raw
// text.
const QByteArray kRussianLanguage =
    "[language]\r\nMenuConf=Параметры\r\nMenuExit=Закрыть\r\ncfglabel1=Прозрачность бара\r\n"
    "cfgbutton1=Цвет\r\nmsg=<b>Привет</b>\r\n";

class SettingsCreation : public testing::Test {
protected:
    // The registry is cleared before the install registers, so no value from an earlier test
    // survives. The empty playlist.txt keeps creation from stopping on the missing-playlist error.
    void SetUp() override {
        ClearRegistry();
        install.Register();
        SetRegistryValue("language", "creation_test");
        install.Write("playlist.txt", "");
    }
    // In UpdateSetting a bad value costs one answered message box and the loop goes on, so an
    // error raised inside FormCreate does not end the test.
    void Create() { RunGuarded([] { Form2->FormCreate(); }); }
    // Tests that expect no language first set N1 to another caption, so a caption left over from
    // an earlier creation cannot pass this check.
    bool LanguageApplied() const { return Form3->N1->text() == QStringLiteral("Параметры"); }

    // SetUp registers this folder's path, and FormCreate takes LibraryDir and InstallDir from it.
    TempInstall install;
    ModalAnswerer answerer;
    TestWindows windows;
};
}  // namespace

// With col=3, list.ini holds sections project1 and project3. B is named in the playlist, so it
// appears only in ListBox2 and A is the only available entry.
TEST_F(SettingsCreation, ReadsInstallFolderListsAndLanguage) {
    install.Write("list.ini",
                  "[conf]\r\ncol=3\r\n[project1]\r\nproject_name=A\r\npath=a.wdlp\r\n"
                  "[project3]\r\nproject_name=B\r\npath=b.wdlp\r\n");
    install.Write("playlist.txt", "B\r\n");
    TestLanguageFile language("creation_test", kRussianLanguage);

    Create();

    EXPECT_TRUE(answerer.Texts().isEmpty());
    EXPECT_EQ(LibraryDir, install.Path());
    EXPECT_EQ(InstallDir, install.Path());
    EXPECT_EQ(LanguageName, QStringLiteral("creation_test"));
    EXPECT_EQ(Items(Form2->ListBox1), QStringList{"A"});
    EXPECT_EQ(Items(Form2->ListBox2), QStringList{"B"});
    // No config.ini is written here, so the update box ends up checked.
    EXPECT_TRUE(Form2->updatecheckbox->isChecked());
    EXPECT_EQ(Form3->N1->text(), QStringLiteral("Параметры"));
    EXPECT_EQ(Form3->N3->text(), QStringLiteral("Закрыть"));
    EXPECT_EQ(Form2->sLabel2->text(), QStringLiteral("Прозрачность бара"));
    EXPECT_EQ(Form2->sButton1->text(), QStringLiteral("Цвет"));
    EXPECT_EQ(HintText, QStringLiteral("<b>Привет</b>"));
    EXPECT_EQ(Form2->sTrackBar1->value(), 100);
}

TEST_F(SettingsCreation, AvailableListFollowsTheIndex) {
    struct Case {
        const char* list;
        const char* playlist;
        QStringList available;
    };
    // The last two cases show that a negative col or a col that is not a number lists nothing; the
    // check after the loop shows that neither raises a message box.
    const Case cases[] = {
        // Letter case is ignored against the playlist.
        {"[conf]\r\ncol=2\r\n[project1]\r\nproject_name=Cat\r\n[project2]\r\nproject_name=Dog\r\n", "cAT\r\n",
         {"Dog"}},
        // A section without "project_name" lists "0"; an empty section counts as absent.
        {"[conf]\r\ncol=3\r\n[project1]\r\npath=x.wdlp\r\n[project2]\r\n[project3]\r\nproject_name=C\r\n", "",
         {"0", "C"}},
        // ... unless the playlist holds an empty line, which matches the empty name.
        {"[conf]\r\ncol=1\r\n[project1]\r\npath=x.wdlp\r\n", "\r\n", {}},
        // Sections above "col" are not looked at; a name in two sections is listed twice.
        {"[conf]\r\ncol=2\r\n[project1]\r\nproject_name=A\r\n[project2]\r\nproject_name=A\r\n"
         "[project3]\r\nproject_name=Z\r\n",
         "", {"A", "A"}},
        // The highest "col" costs no more than a small one.
        {"[conf]\r\ncol=2147483647\r\n[project1]\r\nproject_name=A\r\n[project3]\r\nproject_name=B\r\n", "",
         {"A", "B"}},
        {"[conf]\r\ncol=-1\r\n[project1]\r\nproject_name=A\r\n", "", {}},
        {"[conf]\r\ncol=many\r\n[project1]\r\nproject_name=A\r\n", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        install.Write("list.ini", c.list);
        install.Write("playlist.txt", c.playlist);
        // Clearing before each run makes the compared list only what this creation added.
        Form2->ListBox1->clear();
        Create();
        EXPECT_EQ(Items(Form2->ListBox1), c.available);
    }
    EXPECT_TRUE(answerer.Texts().isEmpty());
}

// Across these cases only 0 and FALSE uncheck the box. A missing file, a missing key, other
// integers and true leave it checked, while yes and an empty value are errors.
TEST_F(SettingsCreation, UpdateSetting) {
    struct Case {
        const char* config;  // nullptr: no "config.ini"
        bool checked;
        bool error;
    };
    const Case cases[] = {
        {nullptr, true, false},
        {"[config]\r\ncolor=0\r\n", true, false},
        {"[config]\r\nupdate=0\r\n", false, false},
        {"[config]\r\nupdate=-1\r\n", true, false},
        {"[config]\r\nupdate=1\r\n", true, false},
        {"[config]\r\nupdate=2\r\n", true, false},
        {"[config]\r\nupdate=true\r\n", true, false},
        {"[config]\r\nupdate=FALSE\r\n", false, false},
        {"[config]\r\nupdate=yes\r\n", true, true},
        {"[config]\r\nupdate=\r\n", true, true},
    };
    install.Write("list.ini", "[conf]\r\ncol=1\r\n[project1]\r\nproject_name=A\r\n");
    install.Write("playlist.txt", "P\r\n");
    TestLanguageFile language("creation_test", kRussianLanguage);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config ? c.config : "no config.ini");
        // Removing the file first makes the nullptr case truly run without config.ini.
        QFile::remove(install.FilePath("config.ini"));
        if (c.config)
            install.Write("config.ini", c.config);
        Form2->updatecheckbox->setChecked(true);
        Form2->ListBox1->clear();
        Form2->ListBox2->clear();
        Form3->N1->setText(QStringLiteral("Настройки"));
        // Message boxes accumulate over the loop, so the count before this creation is kept and
        // only the difference is compared.
        const qsizetype boxes = answerer.Texts().size();

        Create();

        EXPECT_EQ(Form2->updatecheckbox->isChecked(), c.checked);
        EXPECT_EQ(answerer.Texts().size() - boxes, c.error ? 1 : 0);
        // An error ends the creation: no lists, no language file.
        EXPECT_EQ(Items(Form2->ListBox2), c.error ? QStringList() : QStringList{"P"});
        EXPECT_EQ(Items(Form2->ListBox1), c.error ? QStringList() : QStringList{"A"});
        EXPECT_EQ(LanguageApplied(), !c.error);
    }
}

TEST_F(SettingsCreation, MissingPlaylistShowsTheErrorAndStopsBeforeListsAndLanguage) {
    QFile::remove(install.FilePath("playlist.txt"));
    install.Write("list.ini", "[conf]\r\ncol=1\r\n[project1]\r\nproject_name=A\r\n");
    TestLanguageFile language("creation_test", kRussianLanguage);

    Create();

    // Exactly one box, with the missing file named in its text and the application's name as its
    // title.
    ASSERT_EQ(answerer.Texts().size(), 1);
    EXPECT_TRUE(answerer.Texts()[0].contains("playlist.txt"));
    EXPECT_EQ(answerer.Titles()[0], QStringLiteral("Morvallin"));
    // Neither list is filled and the language file is not read, so N1 keeps its earlier caption
    // and LanguageName and HintText stay empty.
    EXPECT_EQ(Form2->ListBox1->count(), 0);
    EXPECT_EQ(Form2->ListBox2->count(), 0);
    EXPECT_TRUE(LanguageName.isEmpty());
    EXPECT_EQ(Form3->N1->text(), QStringLiteral("Настройки"));
    EXPECT_TRUE(HintText.isEmpty());
    // LibraryDir is already set, because the install path is read before the playlist.
    EXPECT_EQ(LibraryDir, install.Path());
}

// An empty key empties its caption, and a missing msg leaves HintText empty rather than "stale". A
// missing file or one without a [language] section keeps the four preset captions.
TEST_F(SettingsCreation, LanguageFileKeysAndDefaults) {
    struct Case {
        const char* text;  // nullptr: no language file
        QStringList captions;  // N1, N3, sLabel2, sButton1, HintText
    };
    const Case cases[] = {
        {nullptr, {"Настройки", "Выход", "Прозрачность", "... Изменить цвет", ""}},
        {"[language]\r\nMenuExit=\r\nmsg=hello\r\n", {"Настройки", "", "Прозрачность", "... Изменить цвет", "hello"}},
        {"[other]\r\nMenuConf=x\r\n", {"Настройки", "Выход", "Прозрачность", "... Изменить цвет", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no language file");
        // The optional lets a case run with no language file at all, and it lives only for one
        // pass of the loop.
        std::optional<TestLanguageFile> language;
        if (c.text)
            language.emplace("creation_test", c.text);
        HintText = QStringLiteral("stale");
        Form3->N1->setText(QStringLiteral("Настройки"));
        Form3->N3->setText(QStringLiteral("Выход"));
        Form2->sLabel2->setText(QStringLiteral("Прозрачность"));
        Form2->sButton1->setText(QStringLiteral("... Изменить цвет"));
        Create();
        EXPECT_EQ((QStringList{Form3->N1->text(), Form3->N3->text(), Form2->sLabel2->text(),
                               Form2->sButton1->text(), HintText}),
                  c.captions);
    }
    EXPECT_TRUE(answerer.Texts().isEmpty());
}

// Only the install path is registered, with no language value. The empty language name then leads
// to the file that TestLanguageFile writes for an empty name.
TEST_F(SettingsCreation, MissingLanguageValueLooksForDotIni) {
    ClearRegistry();
    install.Register();
    TestLanguageFile language("", "[language]\r\nMenuConf=Dot\r\n");
    Create();
    EXPECT_EQ(Form3->N1->text(), QStringLiteral("Dot"));
}

// With no registry values at all, both folders stay empty and files are looked up by bare name.
TEST_F(SettingsCreation, MissingInstallPathUsesBareNames) {
    ClearRegistry();
    Create();  // "playlist.txt" in the current folder: normally missing
    EXPECT_TRUE(LibraryDir.isEmpty());
    EXPECT_TRUE(InstallDir.isEmpty());
    EXPECT_TRUE(QFile::exists(SettingsStorePath()));  // the key was created, empty
}

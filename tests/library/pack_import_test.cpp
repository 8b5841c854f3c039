#include "dialog_driver.h"
#include "library_pack.h"
#include "list_items.h"
#include "support/test_env.h"
#include "support/test_windows.h"

#include "platform/file_dialog.h"
#include "platform/errors.h"
#include "platform/ini_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Fixture(const QString& relative) { return ReadAll(QStringLiteral(MORVALLIN_FIXTURES_DIR "/") + relative); }

// An install folder with "mult/" and "TEMP/", and a folder of packs to
// choose from outside it.
class PackImport : public testing::Test {
protected:
    PackImport() {
        install.MakeDir(QStringLiteral("mult"));
        install.MakeDir(QStringLiteral("TEMP"));
        TestWindows::UseInstallFolder(install.Path());
    }

    QString Chosen(const QString& name) const { return chosen.path() + u'/' + name; }
    QByteArray ListIni() const { return install.Read(QStringLiteral("list.ini")); }

    // The confirmation of `file` in the open dialog: the texts of the message
    // boxes it shows (answered), then the message of the error that ends it.
    QStringList Import(const QString& file) {
        DialogDriver driver;
        Form2->OpenDialog1->FileName = file;
        bool canClose = true;
        QString error;
        try {
            Form2->OpenDialog1CanClose(canClose);
        } catch (const PlatformError& e) {
            error = e.message();
        }
        EXPECT_TRUE(canClose);
        QStringList shown = driver.boxes;
        if (!error.isNull())
            shown << error;
        return shown;
    }

    TempInstall install;
    QTemporaryDir chosen;
    TestWindows windows;
};
}  // namespace

TEST_F(PackImport, PlusAndTheDialogImportIntoAMissingIndexThenAPrefixNameIsNew) {
    WriteNamedPack(Chosen("cats.wdlp"), "Cats");
    WriteNamedPack(Chosen("cat.wdlp"), "Cat");
    DialogDriver driver;
    driver.Plan({true, {}, Chosen("cats.wdlp")});
    driver.Plan({true, {}, Chosen("cat.wdlp")});
    driver.Plan({false, {}, Chosen("cat.wdlp")});  // cancelled: nothing happens

    Form2->AddMultClick();
    Form2->AddMultClick();
    Form2->AddMultClick();

    EXPECT_EQ(driver.boxes, QStringList());
    EXPECT_EQ(driver.unplanned, 0);
    EXPECT_EQ(Items(Form2->ListBox1), QStringList({"Cats", "Cat"}));
    EXPECT_EQ(ListIni(), QByteArray("[project1]\r\nproject_name=Cats\r\npath=cats.wdlp\r\n"
                                    "[conf]\r\ncol=2\r\n"
                                    "[project2]\r\nproject_name=Cat\r\npath=cat.wdlp\r\n"));
    EXPECT_TRUE(install.Exists(QStringLiteral("mult/cats.wdlp")));
    EXPECT_TRUE(install.Exists(QStringLiteral("TEMP/config.ini")));
    EXPECT_TRUE(install.Exists(QStringLiteral("mult/cat.wdlp")));
    EXPECT_FALSE(install.Exists(QStringLiteral(".import")));  // the journal goes with the import
}

TEST_F(PackImport, ARegisteredNameIsRefusedAndTheIndexIsStillRenumbered) {
    WriteNamedPack(Chosen("other.wdlp"), "Cats");
    install.Write(QStringLiteral("list.ini"), "[conf]\r\ncol=1\r\n[project2]\r\nproject_name=Cats\r\npath=cats.wdlp\r\n");

    EXPECT_EQ(Import(Chosen("other.wdlp")), QStringList({"Такой мультик уже есть!"}));

    EXPECT_EQ(Items(Form2->ListBox1), QStringList());
    EXPECT_EQ(ListIni(), QByteArray("[conf]\r\ncol=1\r\n[project1]\r\nproject_name=Cats\r\npath=cats.wdlp\r\n"));
    EXPECT_FALSE(install.Exists(QStringLiteral("mult/other.wdlp")));  // nothing registered: the copy goes
    EXPECT_FALSE(install.Exists(QStringLiteral("mult/cats.wdlp")));
}

TEST_F(PackImport, AFileNameAlreadyInTheStoreImportsTheStoredFile) {
    // The same file twice: the second copy is refused, the stored pack is
    // found registered.
    WriteNamedPack(Chosen("cats.wdlp"), "Cats");
    EXPECT_EQ(Import(Chosen("cats.wdlp")), QStringList());
    EXPECT_EQ(Import(Chosen("cats.wdlp")), QStringList({"Такой мультик уже есть!"}));

    // A new version under that name, after the pack was taken out of the
    // index: the stored file that nothing names gives way to it.
    install.Write(QStringLiteral("list.ini"), "[conf]\r\ncol=0\r\n");
    QDir().mkpath(Chosen("elsewhere"));
    WriteNamedPack(Chosen("elsewhere/cats.wdlp"), "Cats 2");
    EXPECT_EQ(Import(Chosen("elsewhere/cats.wdlp")), QStringList());
    EXPECT_EQ(ListIni(), QByteArray("[conf]\r\ncol=1\r\n[project1]\r\nproject_name=Cats 2\r\npath=cats.wdlp\r\n"));
    EXPECT_EQ(Items(Form2->ListBox1), QStringList({"Cats", "Cats 2"}));
    EXPECT_EQ(install.Read(QStringLiteral("mult/cats.wdlp")), ReadAll(Chosen("elsewhere/cats.wdlp")));

    // While a section gives it as its pack's file, the stored file is kept.
    WriteNamedPack(Chosen("cats.wdlp"), "Cats 3");
    EXPECT_EQ(Import(Chosen("cats.wdlp")), QStringList({"Такой мультик уже есть!"}));
    EXPECT_EQ(install.Read(QStringLiteral("mult/cats.wdlp")), ReadAll(Chosen("elsewhere/cats.wdlp")));

    // Choosing the stored file itself copies nothing and loses nothing.
    install.Write(QStringLiteral("list.ini"), "[conf]\r\ncol=0\r\n");
    EXPECT_EQ(Import(install.FilePath(QStringLiteral("mult/cats.wdlp"))), QStringList());
    EXPECT_EQ(install.Read(QStringLiteral("mult/cats.wdlp")), ReadAll(Chosen("elsewhere/cats.wdlp")));
}

// The index gives a value back without blanks at its ends and with line
// breaks as blanks; loading looks for the pack under the name it reads back,
// so the copy is stored under that name.
TEST_F(PackImport, AFileNameTheIndexGivesBackChangedIsStoredAsItReadsBack) {
    const std::pair<QString, QString> cases[] = {
        {"trailing.wdlp ", "trailing.wdlp"},
        {" \tleading.wdlp", "leading.wdlp"},
        {"two\nlines.wdlp", "two lines.wdlp"},
    };
    for (const auto& [name, readBack] : cases) {
        SCOPED_TRACE(name.toStdString());
        WriteNamedPack(Chosen(name), readBack);
        EXPECT_EQ(Import(Chosen(name)), QStringList());

        const TIniFile index(install.FilePath(QStringLiteral("list.ini")));
        const int number = index.ReadInteger(QStringLiteral("conf"), QStringLiteral("col"), 0);
        EXPECT_EQ(index.ReadString(QStringLiteral("project%1").arg(number), QStringLiteral("path"), {}), readBack);
        EXPECT_EQ(install.Read(QStringLiteral("mult/") + readBack), ReadAll(Chosen(name)));
        EXPECT_FALSE(install.Exists(QStringLiteral("mult/") + name));
    }
}

TEST_F(PackImport, TheLowestFreeSectionIsTakenAndColGrowsByOne) {
    WriteNamedPack(Chosen("new.wdlp"), "New");
    install.Write(QStringLiteral("list.ini"), "[conf]\r\ncol=2\r\n[project1]\r\nproject_name=A\r\npath=a.wdlp\r\n"
                                              "[project3]\r\nproject_name=C\r\npath=c.wdlp\r\n");
    EXPECT_EQ(Import(Chosen("new.wdlp")), QStringList());
    EXPECT_EQ(ListIni(), QByteArray("[conf]\r\ncol=3\r\n[project1]\r\nproject_name=A\r\npath=a.wdlp\r\n"
                                    "[project3]\r\nproject_name=C\r\npath=c.wdlp\r\n"
                                    "[project2]\r\nproject_name=New\r\npath=new.wdlp\r\n"));
}

TEST_F(PackImport, APackWithoutADescriptionIsRegisteredNamelessOnceAndNotListed) {
    WritePack(Chosen("bare.wdlp"), {{"1.gif", "GIF89a"}});
    WritePack(Chosen("bare2.wdlp"), {{"2.gif", "GIF89a"}});
    EXPECT_EQ(Import(Chosen("bare.wdlp")), QStringList());
    EXPECT_EQ(Items(Form2->ListBox1), QStringList());
    EXPECT_EQ(ListIni(), QByteArray("[project1]\r\nproject_name=\r\npath=bare.wdlp\r\n[conf]\r\ncol=1\r\n"));

    EXPECT_EQ(Import(Chosen("bare2.wdlp")), QStringList({"Такой мультик уже есть!"}));
}

TEST_F(PackImport, ABadPackIsRefusedWithAnErrorAndChangesNothing) {
    struct Case {
        const char* what;
        std::vector<PackEntry> entries;  // empty: the file is no zip archive
        QByteArray raw;
    };
    const Case cases[] = {
        {"no zip", {}, "just text, no archive"},
        {"truncated", {}, Fixture("packs/truncated.wdlp")},
        {"climbs out", {{"config.ini", "[happy_end]\r\nproject_name=Evil\r\n"}, {"../escaped.txt", "x"}}, {}},
        {"absolute", {{"config.ini", "[happy_end]\r\nproject_name=Evil\r\n"}, {"/tmp/escaped.txt", "x"}}, {}},
        {"through a link", {{"config.ini", "[happy_end]\r\nproject_name=Evil\r\n"},
                            {"out", "..", true}, {"out/escaped.txt", "x"}}, {}},
    };
    const QByteArray index = "[conf]\r\ncol=1\r\n[project1]\r\nproject_name=Kept\r\npath=kept.wdlp\r\n";
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = Chosen(QStringLiteral("bad%1.wdlp").arg(++n));
        if (c.entries.empty()) {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.raw);
        } else {
            WritePack(file, c.entries);
        }
        install.Write(QStringLiteral("list.ini"), index);

        const QStringList boxes = Import(file);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_NE(boxes[0], QStringLiteral("Такой мультик уже есть!"));
        EXPECT_EQ(ListIni(), index);  // not even renumbered
        EXPECT_EQ(Items(Form2->ListBox1), QStringList());
        EXPECT_FALSE(install.Exists(QStringLiteral("mult/") + QFileInfo(file).fileName()));  // the copy went again
        EXPECT_FALSE(install.Exists(QStringLiteral("escaped.txt")));
        EXPECT_FALSE(install.Exists(QStringLiteral(".import")));
        EXPECT_FALSE(QFileInfo::exists(chosen.path() + QStringLiteral("/../escaped.txt")));
    }
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/escaped.txt")));
}

TEST_F(PackImport, AFailedImportLeavesItsFileNameFreeForAGoodFile) {
    QDir().mkpath(Chosen("bad"));
    QFile bad(Chosen("bad/cats.wdlp"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no archive");
    bad.close();
    WriteNamedPack(Chosen("cats.wdlp"), "Cats");

    EXPECT_EQ(Import(Chosen("bad/cats.wdlp")).size(), 1);
    EXPECT_FALSE(install.Exists(QStringLiteral("mult/cats.wdlp")));
    EXPECT_EQ(Import(Chosen("cats.wdlp")), QStringList());
    EXPECT_EQ(Items(Form2->ListBox1), QStringList({"Cats"}));

    // The registered pack's file is neither replaced nor taken back.
    EXPECT_EQ(Import(Chosen("bad/cats.wdlp")), QStringList({"Такой мультик уже есть!"}));
    EXPECT_EQ(install.Read(QStringLiteral("mult/cats.wdlp")), ReadAll(Chosen("cats.wdlp")));
}

TEST_F(PackImport, AnIndexThatCannotBeWrittenKeepsItsContent) {
    WriteNamedPack(Chosen("new.wdlp"), "New");
    const QByteArray index = "[conf]\r\ncol=0\r\n";
    install.Write(QStringLiteral("list.ini"), index);
    QFile::setPermissions(install.FilePath(QStringLiteral("list.ini")), QFileDevice::ReadOwner);

    const QStringList boxes = Import(Chosen("new.wdlp"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("list.ini")));
    EXPECT_EQ(ListIni(), index);
}

// A registered pack whose file went missing is repaired by importing it
// again: the duplicate message comes, and the copy stays where loading
// looks for it.
TEST_F(PackImport, AReimportOfARegisteredPackWhoseFileIsMissingKeepsTheCopy) {
    WriteNamedPack(Chosen("red.wdlp"), "Red");
    const QByteArray index = "[conf]\r\ncol=1\r\n[project1]\r\nproject_name=Red\r\npath=red.wdlp\r\n";
    install.Write(QStringLiteral("list.ini"), index);

    EXPECT_EQ(Import(Chosen("red.wdlp")), QStringList({"Такой мультик уже есть!"}));

    EXPECT_TRUE(install.Read(QStringLiteral("mult/red.wdlp")) == ReadAll(Chosen("red.wdlp")));  // the stored pack
    EXPECT_EQ(ListIni(), index);
    EXPECT_FALSE(install.Exists(QStringLiteral(".import")));
}

// However a section spells the path of the file that loading opens, that
// file is neither replaced nor taken back by an import of the same file name.
TEST_F(PackImport, AStoredFileThatASectionNamesInAnySpellingIsKept) {
    // "mult/down" leads to "mult/sub/deeper", so "down/../.." is "mult"
    // itself, though as text it would be the library folder.
    install.MakeDir(QStringLiteral("mult/sub/deeper"));
    ASSERT_TRUE(QFile::link(QStringLiteral("sub/deeper"), install.FilePath(QStringLiteral("mult/down"))));
    // Loading "alias.wdlp" opens "red.wdlp" through the link.
    ASSERT_TRUE(QFile::link(QStringLiteral("red.wdlp"), install.FilePath(QStringLiteral("mult/alias.wdlp"))));
    WriteNamedPack(Chosen("red.wdlp"), "Red");
    QDir().mkpath(Chosen("other"));
    WriteNamedPack(Chosen("other/red.wdlp"), "Other");
    const QString spellings[] = {"red.wdlp", "./red.wdlp", "\\red.wdlp", "/red.wdlp", "sub\\..\\red.wdlp",
                                 "down\\..\\..\\red.wdlp", "alias.wdlp"};
    for (const QString& spelling : spellings) {
        for (const QString& chosenFile : {Chosen("red.wdlp"), Chosen("other/red.wdlp")}) {
            SCOPED_TRACE((spelling + u' ' + chosenFile).toStdString());
            const QByteArray index = "[conf]\r\ncol=1\r\n[project1]\r\nproject_name=Red\r\npath=" +
                                     spelling.toUtf8() + "\r\n";
            install.Write(QStringLiteral("list.ini"), index);
            install.Write(QStringLiteral("mult/red.wdlp"), ReadAll(Chosen("red.wdlp")));

            // The stored file is imported, and its pack is registered already.
            EXPECT_EQ(Import(chosenFile), QStringList({"Такой мультик уже есть!"}));

            EXPECT_TRUE(install.Read(QStringLiteral("mult/red.wdlp")) == ReadAll(Chosen("red.wdlp")));  // the stored pack
            EXPECT_EQ(ListIni(), index);
        }
    }
}

// An index that is a link to nowhere reads as empty and is written as a new
// file, as a missing one is: it names no stored file, so a stored file left
// under the chosen name gives way to the chosen one, which is registered.
TEST_F(PackImport, AnIndexLinkedToNowhereNamesNoStoredFile) {
    WriteNamedPack(install.FilePath(QStringLiteral("mult/red.wdlp")), "Stale");
    WriteNamedPack(Chosen("red.wdlp"), "Fresh");
    ASSERT_TRUE(QFile::link(install.FilePath(QStringLiteral("nowhere/list.ini")),
                            install.FilePath(QStringLiteral("list.ini"))));

    EXPECT_EQ(Import(Chosen("red.wdlp")), QStringList());

    EXPECT_EQ(Items(Form2->ListBox1), QStringList({"Fresh"}));
    EXPECT_EQ(ListIni(), QByteArray("[project1]\r\nproject_name=Fresh\r\npath=red.wdlp\r\n[conf]\r\ncol=1\r\n"));
    EXPECT_TRUE(install.Read(QStringLiteral("mult/red.wdlp")) == ReadAll(Chosen("red.wdlp")));  // the chosen pack
}

// A stored file under the chosen name that is only another name of a
// registered pack's file (a link to it, a hard link) is no file a section
// gives as its path: the chosen file takes that name, by a rename that leaves
// the registered pack's file as it was, and is registered.
TEST_F(PackImport, AStoredLinkToARegisteredPackGivesWayToTheChosenFile) {
    const std::pair<const char*, std::function<bool(const QString&, const QString&)>> links[] = {
        {"symbolic link", [](const QString& to, const QString& at) { return QFile::link(to, at); }},
        {"hard link",
         [](const QString& to, const QString& at) {
             return link(QFile::encodeName(to).constData(), QFile::encodeName(at).constData()) == 0;
         }},
    };
    WriteNamedPack(Chosen("red.wdlp"), "Red");
    for (const auto& [what, makeLink] : links) {
        SCOPED_TRACE(what);
        QFile::remove(install.FilePath(QStringLiteral("mult/red.wdlp")));
        WriteNamedPack(install.FilePath(QStringLiteral("mult/blue.wdlp")), "Blue");
        const QByteArray blue = install.Read(QStringLiteral("mult/blue.wdlp"));
        install.Write(QStringLiteral("list.ini"), "[conf]\r\ncol=1\r\n[project1]\r\nproject_name=Blue\r\npath=blue.wdlp\r\n");
        ASSERT_TRUE(makeLink(install.FilePath(QStringLiteral("mult/blue.wdlp")), install.FilePath(QStringLiteral("mult/red.wdlp"))));
        Form2->ListBox1->clear();

        EXPECT_EQ(Import(Chosen("red.wdlp")), QStringList());

        EXPECT_EQ(Items(Form2->ListBox1), QStringList({"Red"}));
        EXPECT_EQ(ListIni(), QByteArray("[conf]\r\ncol=2\r\n[project1]\r\nproject_name=Blue\r\npath=blue.wdlp\r\n"
                                        "[project2]\r\nproject_name=Red\r\npath=red.wdlp\r\n"));
        EXPECT_TRUE(install.Read(QStringLiteral("mult/red.wdlp")) == ReadAll(Chosen("red.wdlp")));  // the chosen pack
        EXPECT_TRUE(install.Read(QStringLiteral("mult/blue.wdlp")) == blue);                        // left as it was
    }
}

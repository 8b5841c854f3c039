// What a crash (kill -9, a power cut) in the middle of an import or a
// removal can leave of the library index. Whole-file writes reach the disk
// by a rename over the file, so the states that list.ini takes are those
// renames: a kill at any moment leaves one of them. This test program
// records each of them (rename is wrapped for the whole program) and checks
// that every one is the index as it was before the operation or as it is
// after, never half a pack's section or a number beyond "col".
#include "dialog_driver.h"
#include "library_pack.h"
#include "support/test_env.h"
#include "support/test_windows.h"

#include "platform/file_dialog.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstdio>
#include <dlfcn.h>

namespace {
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QByteArray> recordedStates;
bool recording = false;
}  // namespace

extern "C" int rename(const char* from, const char* to) noexcept {
    using Rename = int (*)(const char*, const char*);
    static const auto realRename = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    const int result = realRename(from, to);
    if (result == 0 && recording && QFile::decodeName(to).endsWith(QStringLiteral("/list.ini")))
        recordedStates << ReadAll(QFile::decodeName(to));
    return result;
}

namespace {
class IndexKillPoints : public testing::Test {
protected:
    IndexKillPoints() {
        install.MakeDir(QStringLiteral("mult"));
        TestWindows::UseInstallFolder(install.Path());
    }

    // Runs the operation on an index that holds `before` (none when null)
    // and checks every state it left on the way; gives the final content.
    QByteArray StatesOf(const QByteArray& before, const std::function<void()>& operation) {
        if (!before.isNull())
            install.Write(QStringLiteral("list.ini"), before);
        recordedStates.clear();
        recording = true;
        operation();
        recording = false;
        const QByteArray after = install.Read(QStringLiteral("list.ini"));
        EXPECT_FALSE(recordedStates.isEmpty());
        for (const QByteArray& state : std::as_const(recordedStates))
            EXPECT_TRUE(state == before || state == after)
                << "a kill here leaves:\n" << state.constData() << "\nbefore:\n" << before.constData()
                << "\nafter:\n" << after.constData();
        return after;
    }

    TempInstall install;
    TempInstall chosen;
    TestWindows windows;
};
}  // namespace

TEST_F(IndexKillPoints, AnImportLeavesTheIndexWholeAtEveryMoment) {
    WriteNamedPack(chosen.FilePath(QStringLiteral("new.wdlp")), QStringLiteral("New"));
    const struct {
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {{}, "[project1]\r\nproject_name=New\r\npath=new.wdlp\r\n[conf]\r\ncol=1\r\n"},
        // The new pack takes number 1; the renumbering closes the gap at 3.
        {"[conf]\r\ncol=2\r\n[project2]\r\nproject_name=B\r\npath=b.wdlp\r\n"
         "[project4]\r\nproject_name=D\r\npath=d.wdlp\r\n",
         "[conf]\r\ncol=3\r\n[project2]\r\nproject_name=B\r\npath=b.wdlp\r\n"
         "[project3]\r\nproject_name=D\r\npath=d.wdlp\r\n"
         "[project1]\r\nproject_name=New\r\npath=new.wdlp\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before.constData());
        QFile::remove(install.FilePath(QStringLiteral("list.ini")));
        const QByteArray after = StatesOf(c.before, [&] {
            DialogDriver driver;
            Form2->OpenDialog1->FileName = chosen.FilePath(QStringLiteral("new.wdlp"));
            bool canClose = true;
            Form2->OpenDialog1CanClose(canClose);
            EXPECT_EQ(driver.boxes, QStringList());
        });
        EXPECT_EQ(after, c.after);
    }
}

TEST_F(IndexKillPoints, ARemovalLeavesTheIndexWholeAtEveryMoment) {
    const struct {
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {{}, "[conf]\r\ncol=-1\r\n"},
        // Two sections carry the name: both go, and the rest close up.
        {"[conf]\r\ncol=4\r\n[project1]\r\nproject_name=Cats\r\npath=a.wdlp\r\n"
         "[project2]\r\nproject_name=Dogs\r\npath=d.wdlp\r\n[project3]\r\nproject_name=Cats\r\npath=b.wdlp\r\n"
         "[project4]\r\nproject_name=Ants\r\npath=e.wdlp\r\n",
         "[conf]\r\ncol=3\r\n[project1]\r\nproject_name=Dogs\r\npath=d.wdlp\r\n"
         "[project2]\r\nproject_name=Ants\r\npath=e.wdlp\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before.constData());
        QFile::remove(install.FilePath(QStringLiteral("list.ini")));
        Form2->ListBox1->clear();
        Form2->ListBox1->addItem(QStringLiteral("Cats"));
        Form2->ListBox1->setCurrentRow(0);
        const QByteArray after = StatesOf(c.before, [] { Form2->DelMultClick(); });
        EXPECT_EQ(after, c.after);
    }
}

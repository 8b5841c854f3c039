#include "platform/errors.h"
#include "platform/zip_file.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const QString kPacks = QStringLiteral(MORVALLIN_FIXTURES_DIR "/packs/");
const QString kGifs = QStringLiteral(MORVALLIN_FIXTURES_DIR "/gif/");

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a zip archive whose entries carry exactly the given names (stored).
void WriteZip(const QString& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, content] : entries) {
        zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << name;
        zip_set_file_compression(zip, index, ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

TEST(ZipExtraction, StoredAndDeflatedEntriesLandInANewFolderGivenWithBackslashes) {
    TempInstall dir;
    // the play folder's form: install folder + "\files\"
    TZipFile::ExtractZipFile(kPacks + "two_states.wdlp", dir.Path() + "\\files\\");
    EXPECT_TRUE(dir.Read("files/config.ini").contains("project_name=Two states"));  // stored
    EXPECT_EQ(dir.Read("files/1.gif"), FileBytes(kGifs + "walk_64x64.gif"));       // deflated
    EXPECT_EQ(dir.Read("files/2.gif"), FileBytes(kGifs + "loop_forever.gif"));
}

TEST(ZipExtraction, BackslashAndSlashNamesMakeSubFolders) {
    TempInstall dir;
    TZipFile::ExtractZipFile(kPacks + "backslash_folders.wdlp", dir.FilePath("out"));
    EXPECT_EQ(dir.Read("out/extra/deeper/note.txt"), "backslash separated");
    EXPECT_EQ(dir.Read("out/extra/plain.txt"), "slash separated");
    EXPECT_TRUE(QFileInfo(dir.FilePath("out/empty_folder")).isDir());
}

TEST(ZipExtraction, ReplacesFilesOfTheSameNameAndKeepsOthers) {
    TempInstall dir;
    dir.Write("out/config.ini", "old text that is longer than the new one, by far, by very far");
    dir.Write("out/other.txt", "kept");
    TZipFile::ExtractZipFile(kPacks + "two_states.wdlp", dir.FilePath("out"));
    EXPECT_TRUE(dir.Read("out/config.ini").startsWith("[happy_end]"));
    EXPECT_FALSE(dir.Read("out/config.ini").contains("by very far"));
    EXPECT_EQ(dir.Read("out/other.txt"), "kept");
}

// Entry names that leave the folder: the whole extraction is refused before
// any file, also the harmless first entry, is written inside or outside.
TEST(ZipExtraction, EntriesLeavingTheFolderAreRefusedBeforeAnythingIsWritten) {
    for (const char* evil : {"../evil.txt", "sub\\..\\..\\evil.txt", "sub/../../evil.txt", "/evil.txt",
                             "\\evil.txt", "C:\\evil.txt", "C:evil.txt", "c:/evil.txt"}) {
        TempInstall dir;
        WriteZip(dir.FilePath("pack.wdlp"), {{"first.txt", "harmless"}, {evil, "bad"}});
        try {
            TZipFile::ExtractZipFile(dir.FilePath("pack.wdlp"), dir.FilePath("a/b"));
            ADD_FAILURE() << "no error for " << evil;
        } catch (const ArchiveError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(evil))) << error.message().toStdString();
        }
        EXPECT_FALSE(dir.Exists("a/b/first.txt")) << evil;
        EXPECT_FALSE(dir.Exists("a/evil.txt")) << evil;
        EXPECT_FALSE(dir.Exists("evil.txt")) << evil;
        EXPECT_FALSE(QFile::exists("/evil.txt"));
    }
}

TEST(ZipExtraction, ParentEntryFixtureIsRefused) {
    TempInstall dir;
    EXPECT_THROW(TZipFile::ExtractZipFile(kPacks + "parent_entry.wdlp", dir.FilePath("in/files")),
                 ArchiveError);
    EXPECT_FALSE(dir.Exists("in/files/config.ini"));
    EXPECT_FALSE(dir.Exists("in/evil.txt"));
}

TEST(ZipExtraction, DotSegmentsThatStayInsideAreFine) {
    TempInstall dir;
    WriteZip(dir.FilePath("pack.wdlp"), {{"./a/./b.txt", "x"}, {"c//d.txt", "y"}});
    TZipFile::ExtractZipFile(dir.FilePath("pack.wdlp"), dir.FilePath("out"));
    EXPECT_EQ(dir.Read("out/a/b.txt"), "x");
    EXPECT_EQ(dir.Read("out/c/d.txt"), "y");
}

TEST(ZipExtraction, UnreadableArchivesRaiseErrorsNamingTheFile) {
    TempInstall dir;
    dir.MakeDir("a_folder");
    struct Case {
        QString archive;
        bool fileOpenError;  // else ArchiveError
    };
    for (const Case& c : {Case{dir.FilePath("missing.wdlp"), true}, Case{dir.FilePath("a_folder"), true},
                          Case{kPacks + "truncated.wdlp", false}, Case{kGifs + "walk_64x64.gif", false},
                          Case{kGifs + "empty.gif", false}}) {
        try {
            TZipFile::ExtractZipFile(c.archive, dir.FilePath("out"));
            ADD_FAILURE() << "no error for " << c.archive.toStdString();
        } catch (const FileOpenError& error) {
            EXPECT_TRUE(c.fileOpenError) << error.message().toStdString();
            EXPECT_TRUE(error.message().startsWith("Cannot open file \"" + c.archive + "\". "));
        } catch (const ArchiveError& error) {
            EXPECT_FALSE(c.fileOpenError) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(c.archive)) << error.message().toStdString();
        }
    }
    EXPECT_TRUE(QDir(dir.FilePath("out")).isEmpty());
}

TEST(ZipExtraction, DamagedEntryLeavesTheFileItWouldReplaceIntact) {
    TempInstall dir;
    WriteZip(dir.FilePath("pack.wdlp"), {{"config.ini", "[happy_end]\r\nproject_name=New\r\n"}});
    QByteArray bytes = dir.Read("pack.wdlp");
    const qsizetype at = bytes.indexOf("project_name=New");
    ASSERT_GE(at, 0);
    bytes[at] = 'P';  // the stored data no longer matches its checksum
    dir.Write("pack.wdlp", bytes);
    dir.Write("out/config.ini", "old");
    EXPECT_THROW(TZipFile::ExtractZipFile(dir.FilePath("pack.wdlp"), dir.FilePath("out")), ArchiveError);
    EXPECT_EQ(dir.Read("out/config.ini"), "old");
}

}  // namespace

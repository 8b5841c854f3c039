/*
 * Checks TZipFile::ExtractZipFile against fixture packs and against archives built here with
 * libzip, looking at what lands in the target folder and at which error is thrown. WriteZip builds
 * stored archives whose entry names reach the extractor byte for byte. DeclareSize rewrites the
 * sizes an archive claims, so size limits can be tested without large data. The cases cover
 * separators, replacing files, names and links that lead out of the target, damaged or unreadable
 * archives, and size, entry-count and depth limits.
 */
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

// The fixture folders end in a slash, so a file name can be appended directly, as in kPacks +
// "two_states.wdlp".
const QString kPacks = QStringLiteral(MORVALLIN_FIXTURES_DIR "/packs/");
const QString kGifs = QStringLiteral(MORVALLIN_FIXTURES_DIR "/gif/");

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives an empty array, not an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a zip archive whose entries carry exactly the given names (stored).
void WriteZip(const QString& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    // ZIP_TRUNCATE makes an existing file at path be replaced rather than added to. An ASSERT
    // failing in this helper only returns from the helper, not from the calling test.
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, content] : entries) {
        // With freep 0, libzip reads content's bytes only when zip_close writes the archive, so
        // entries must stay alive until the close below.
        zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
        // ZIP_FL_ENC_RAW keeps the name bytes unchanged, so backslashes, drive letters and ".."
        // segments reach the extractor as written.
        const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << name;
        // Stored data appears verbatim in the archive bytes; the damaged-entry test relies on this
        // to find and change it.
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
    // A directory entry with no files still becomes a folder.
    EXPECT_TRUE(QFileInfo(dir.FilePath("out/empty_folder")).isDir());
}

TEST(ZipExtraction, ReplacesFilesOfTheSameNameAndKeepsOthers) {
    TempInstall dir;
    // The old text is longer than the new file, so any leftover tail would show that the file was
    // written over in place instead of truncated.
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
    // Each name leaves the target by ".." segments, a root, or a drive letter with or without a
    // separator. Every iteration uses a fresh TempInstall.
    for (const char* evil : {"../evil.txt", "sub\\..\\..\\evil.txt", "sub/../../evil.txt", "/evil.txt",
                             "\\evil.txt", "C:\\evil.txt", "C:evil.txt", "c:/evil.txt"}) {
        TempInstall dir;
        // The harmless entry comes first, so the checks below show that all names are validated
        // before the first file is written.
        WriteZip(dir.FilePath("pack.wdlp"), {{"first.txt", "harmless"}, {evil, "bad"}});
        try {
            // The target is two levels deep, so one ".." would land in "a" and two in the install
            // root; those are the places checked below.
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
    // "." segments and the empty segment between "//" are dropped and do not count as leaving the
    // folder.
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
    // A missing path and a folder cannot be opened as files and give FileOpenError with a fixed
    // prefix. A truncated archive and GIF files, one of them empty, open but are not archives and
    // give ArchiveError naming the archive.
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
    // None of the failing archives may leave anything in "out".
    EXPECT_TRUE(QDir(dir.FilePath("out")).isEmpty());
}

TEST(ZipExtraction, DamagedEntryLeavesTheFileItWouldReplaceIntact) {
    TempInstall dir;
    WriteZip(dir.FilePath("pack.wdlp"), {{"config.ini", "[happy_end]\r\nproject_name=New\r\n"}});
    QByteArray bytes = dir.Read("pack.wdlp");
    // The first match lies in the entry's data, because the only name in the archive is
    // "config.ini".
    const qsizetype at = bytes.indexOf("project_name=New");
    ASSERT_GE(at, 0);
    bytes[at] = 'P';  // the stored data no longer matches its checksum
    dir.Write("pack.wdlp", bytes);
    dir.Write("out/config.ini", "old");
    EXPECT_THROW(TZipFile::ExtractZipFile(dir.FilePath("pack.wdlp"), dir.FilePath("out")), ArchiveError);
    // The damaged entry must not truncate the file it would replace before its data has been
    // checked.
    EXPECT_EQ(dir.Read("out/config.ini"), "old");
}

// Sets the uncompressed size that the local header and the central
// directory declare for every entry of an archive written by WriteZip.
void DeclareSize(const QString& path, quint32 size) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Every match of the signature is patched, searching on from four bytes past it. The size is
    // written little-endian: 1000 (0x3E8) becomes E8 03 00 00.
    const auto patch = [&](const QByteArray& signature, qsizetype offset) {
        for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 4))
            for (int i = 0; i < 4; ++i)
                bytes[at + offset + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    };
    // In the zip format, the uncompressed size sits 22 bytes into a local file header and 24 bytes
    // into a central directory header.
    patch(QByteArray("PK\x03\x04", 4), 22);
    patch(QByteArray("PK\x01\x02", 4), 24);
    // The patched bytes have the same length as the file, so writing them from offset 0 replaces
    // the whole content.
    file.seek(0);
    file.write(bytes);
}

// A link inside the target that leads out of it: no entry may go through
// it, and the refusal comes before any folder or file is created, inside
// the target or where the link leads.
TEST(ZipExtraction, LinksInsideTheFolderThatLeadOutAreRefusedBeforeAnythingIsCreated) {
    // "lnk" is an absolute link and "sub/lnk" a relative one, both to "outside". "LNK2/../lnk/x"
    // reaches lnk through a dot segment, and "lnk/h/" is a directory entry.
    for (const char* entry : {"lnk/h/x", "lnk/x", "lnk/h/", "LNK2/../lnk/x", "sub/lnk/x"}) {
        TempInstall dir;
        dir.MakeDir("outside");
        dir.MakeDir("files/sub");
        ASSERT_TRUE(QFile::link(dir.FilePath("outside"), dir.FilePath("files/lnk")));
        // The relative target is resolved from files/sub, so it leads to the install's "outside".
        ASSERT_TRUE(QFile::link("../../outside", dir.FilePath("files/sub/lnk")));
        WriteZip(dir.FilePath("pack.wdlp"), {{"first/a.txt", "harmless"}, {entry, "bad"}});
        try {
            TZipFile::ExtractZipFile(dir.FilePath("pack.wdlp"), dir.FilePath("files"));
            ADD_FAILURE() << "no error for " << entry;
        } catch (const ArchiveError& error) {
            EXPECT_TRUE(error.message().contains(dir.FilePath("pack.wdlp"))) << error.message().toStdString();
        }
        EXPECT_TRUE(QDir(dir.FilePath("outside")).isEmpty()) << entry;
        // "files/first" missing shows the refusal came before the harmless first entry's folder
        // was made.
        EXPECT_FALSE(dir.Exists("files/first")) << entry;
    }
}

TEST(ZipExtraction, LinksThatStayInsideAreFollowed) {
    TempInstall dir;
    dir.MakeDir("files/real");
    ASSERT_TRUE(QFile::link(dir.FilePath("files/real"), dir.FilePath("files/lnk")));
    WriteZip(dir.FilePath("pack.wdlp"), {{"lnk/h/x.txt", "x"}});
    TZipFile::ExtractZipFile(dir.FilePath("pack.wdlp"), dir.FilePath("files"));
    // A link whose target stays in the folder is followed, so the file lands under "real".
    EXPECT_EQ(dir.Read("files/real/h/x.txt"), "x");
}

// Archives that would expand beyond the limits, by what they declare, by
// what their data turns out to hold or by the number of their entries, are
// refused naming the pack, and leave no file and no partial file behind.
TEST(ZipExtraction, ArchivesExpandingBeyondTheLimitAreRefusedWithoutPartialFiles) {
    struct Case { const char* what; quint32 declared; int emptyEntries; const char* message; };
    // 100000 repeated bytes compress well, so the archive is small while its data is large.
    const std::string data(100000, 'z');
    // 300u << 20 is 314572800 bytes, 300 MiB. In the third case the data holds 100000 bytes
    // against 1000 declared, so the limit must be enforced while reading. In the last case,
    // "1.gif" plus kMaxEntries empty entries makes 4097.
    for (const Case& c : {Case{"declares 300 MiB", 300u << 20, 0, "would expand to more than 256 MiB"},
                          Case{"declares 4 GiB", 0xFFFFFFF0u, 0, "would expand to more than 256 MiB"},
                          Case{"holds more than declared", 1000, 0, "pack.wdlp"},
                          Case{"holds one entry too many", 0, int(TZipFile::kMaxEntries),
                               "holds 4097 entries, more than the 4096"}}) {
        TempInstall dir;
        // Without ZIP_TRUNCATE or a compression flag, entries get libzip's default compression.
        // The name "1.gif" matches the file written into "files" below.
        zip_t* zip = zip_open(QFile::encodeName(dir.FilePath("pack.wdlp")).constData(), ZIP_CREATE, nullptr);
        ASSERT_NE(zip, nullptr);
        zip_file_add(zip, "1.gif", zip_source_buffer(zip, data.data(), data.size(), 0), 0);
        for (int i = 0; i < c.emptyEntries; ++i)
            zip_file_add(zip, ("e" + std::to_string(i)).c_str(), zip_source_buffer(zip, nullptr, 0, 0), 0);
        ASSERT_EQ(zip_close(zip), 0);
        // A declared size of 0 keeps the sizes libzip wrote.
        if (c.declared != 0)
            DeclareSize(dir.FilePath("pack.wdlp"), c.declared);
        dir.Write("files/1.gif", "old");
        try {
            TZipFile::ExtractZipFile(dir.FilePath("pack.wdlp"), dir.FilePath("files"));
            ADD_FAILURE() << "no error: " << c.what;
        } catch (const ArchiveError& error) {
            EXPECT_TRUE(error.message().contains(dir.FilePath("pack.wdlp"))) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(c.message)) << error.message().toStdString();
        }
        EXPECT_EQ(dir.Read("files/1.gif"), "old") << c.what;
        // Hidden entries are listed too, so a leftover temporary file would show.
        EXPECT_EQ(QDir(dir.FilePath("files")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"1.gif"}) << c.what;
    }
}

TEST(ZipExtraction, ArchiveFilesAboveTheLimitAreNotRead) {
    TempInstall dir;
    QFile big(dir.FilePath("big.wdlp"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // The archive is refused by its file size before any of it is read, and the target folder is
    // not even created.
    ASSERT_TRUE(big.resize(TZipFile::kMaxExpandedBytes + 1));  // sparse: no disk space taken
    big.close();
    try {
        TZipFile::ExtractZipFile(dir.FilePath("big.wdlp"), dir.FilePath("files"));
        ADD_FAILURE() << "no error";
    } catch (const ArchiveError& error) {
        EXPECT_TRUE(error.message().contains("big.wdlp")) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains("more than 256 MiB")) << error.message().toStdString();
    }
    EXPECT_FALSE(dir.Exists("files"));
}

}  // namespace

// An entry nested deeper than the file system allows cannot be created; the
// error names the pack first, so a box that cuts the long path keeps it.
TEST(ZipExtraction, EntryTooDeepToCreateIsRefusedNamingThePack) {
    TempInstall dir;
    std::string deep;
    // 3000 "d/" segments make a path of more than 6000 characters.
    for (int i = 0; i < 3000; ++i)
        deep += "d/";
    WriteZip(dir.FilePath("pack.wdlp"), {{deep + "x.txt", "x"}});
    try {
        TZipFile::ExtractZipFile(dir.FilePath("pack.wdlp"), dir.FilePath("files"));
        ADD_FAILURE() << "no error";
    } catch (const FileCreateError& error) {
        EXPECT_TRUE(error.message().startsWith("Extracting \"" + dir.FilePath("pack.wdlp") + "\": "))
            << error.message().left(200).toStdString();
    }
}

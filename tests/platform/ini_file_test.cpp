/*
 * Tests TIniFile, which reads and writes an INI file named by a path with backslash separators.
 * Lookups ignore letter case, take the first section and key of a name, trim blanks and count a
 * section only while it holds a key; writes keep every other line and the file's encoding and
 * rewrite it with CRLF line ends. A reader reuses the parsed file between reads, so later tests
 * change the file on disk in ways that keep its size and times, through hard links, shared
 * mappings, other processes and symbolic links, and count bytes read through /proc/self/io.
 */
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "platform/text_file.h"
#include "support/error_message.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {
// Joins with a backslash, the separator the reader accepts.
QString IniPath(const TempInstall& dir) { return dir.Path() + "\\list.ini"; }
}  // namespace

TEST(TIniFile, NamesIgnoreCaseFirstMatchWinsBlanksIgnored) {
    TempInstall dir;
    // The orphan key stands before any section and so belongs to none; the later [CONF] is a
    // second section of the same name.
    dir.Write("list.ini",
              "orphan=1\n"
              "[Conf]\n"
              "  COL = 5 \n"
              "col=6\n"
              "empty=\n"
              "[empty]\n"
              "[ project1 ]\n"
              "project_name = Cat and Dog \t\n"
              "[CONF]\n"
              "extra=x\n");
    TIniFile ini(IniPath(dir));
    EXPECT_EQ(ini.ReadString("conf", "Col", "d"), "5");
    EXPECT_EQ(ini.ReadInteger("CONF", "col", 0), 5);
    EXPECT_EQ(ini.ReadString("conf", "extra", "d"), "d");  // only the first [conf] counts
    EXPECT_EQ(ini.ReadString("conf", "empty", "d"), "");   // present and empty: no default
    EXPECT_EQ(ini.ReadString("conf", "orphan", "d"), "d");
    // Blanks, including the trailing tab, are trimmed from the ends of the value but kept inside
    // it.
    EXPECT_EQ(ini.ReadString("Project1", "PROJECT_NAME", "d"), "Cat and Dog");
    EXPECT_EQ(ini.ReadString("project1", "path", "d"), "d");
}

TEST(TIniFile, SectionIsPresentOnlyWhileItHoldsAKey) {
    TempInstall dir;
    // The first [empty] has no key, so the name is absent even though a later [Empty] holds one;
    // project3 holds only a line without '=', while the empty value of project4 still counts as a
    // key.
    dir.Write("list.ini", "[empty]\n\n[project1]\npath=a\n[Empty]\nk=v\n[project3]\njunk\n[project4]\nx=\n");
    TIniFile ini(IniPath(dir));
    EXPECT_FALSE(ini.SectionExists("empty"));
    EXPECT_TRUE(ini.SectionExists("PROJECT1"));
    EXPECT_FALSE(ini.SectionExists("project3"));
    EXPECT_TRUE(ini.SectionExists("project4"));
    EXPECT_FALSE(ini.SectionExists("project2"));
    EXPECT_EQ(ini.ReadSections(), (QStringList{"project1", "project4"}));
}

TEST(TIniFile, MissingFileReadsAsEmpty) {
    TempInstall dir;
    // The folder does not exist either; reads still answer with defaults.
    TIniFile ini(dir.Path() + "nofolder\\list.ini");
    EXPECT_EQ(ini.ReadString("conf", "col", "d"), "d");
    EXPECT_EQ(ini.ReadInteger("conf", "col", 7), 7);
    EXPECT_FALSE(ini.SectionExists("conf"));
    EXPECT_EQ(ini.ReadSections(), QStringList());
}

TEST(TIniFile, ReadIntegerTakesDecimalAndHexElseTheDefault) {
    struct Case { const char* text; int value; };
    // Hex comes as 0x, 0X or $, with an optional sign before $; $ values fill 32 bits, so
    // $FFFFFFFF reads as -1 while $100000000 is out of range. Anything outside int, partial,
    // spaced, fractional, full-width or a word falls back to the default -99.
    const Case cases[] = {{"10", 10}, {"-5", -5}, {"+7", 7}, {"0x10", 16}, {"0X1f", 31}, {"$10", 16},
                          {"$FFFFFFFF", -1}, {"-$10", -16}, {"2147483647", 2147483647},
                          {"-2147483648", -2147483647 - 1}, {"-16777201", -16777201},
                          {"", -99}, {"ten", -99}, {"12abc", -99}, {"0x", -99}, {"$", -99}, {"-", -99},
                          {"2147483648", -99}, {"$100000000", -99}, {"1 2", -99}, {"0x1G", -99},
                          {"1.5", -99}, {"１２", -99}, {"True", -99}};
    TempInstall dir;
    QByteArray text = "[t]\r\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        text += "k" + QByteArray::number(qulonglong(i)) + "=" + cases[i].text + "\r\n";
    dir.Write("list.ini", text);
    TIniFile ini(IniPath(dir));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ini.ReadInteger("t", "k" + QString::number(i), -99), cases[i].value) << cases[i].text;
}

TEST(TIniFile, ValuesReadUpTo2047Characters) {
    TempInstall dir;
    const QByteArray exact(2047, 'a'), longer(3000, 'b');
    dir.Write("list.ini", "[s]\nexact=" + exact + "\nlonger=" + longer + "\n");
    TIniFile ini(IniPath(dir));
    EXPECT_EQ(ini.ReadString("s", "exact", ""), QString(exact));
    // Longer values are cut to their first 2047 characters.
    EXPECT_EQ(ini.ReadString("s", "longer", ""), QString(2047, u'b'));
}

TEST(TIniFile, WriteUpdatesInPlaceAppendsToSectionOrAddsSectionAtEnd) {
    TempInstall dir;
    dir.Write("list.ini", "[conf]\ncol=1\n\n[project1]\nproject_name=Cat\n; note\n");
    TIniFile ini(IniPath(dir));
    ini.WriteInteger("CONF", "COL", 2);
    ini.WriteString("conf", "extra", " x ");
    ini.WriteString("Project2", "path", "b.wdlp");
    // COL is changed in place and keeps its written case "col", extra goes at the end of [conf]
    // before its blank line, and Project2 is added at the end; every line comes back with CRLF.
    EXPECT_EQ(dir.Read("list.ini"),
              "[conf]\r\ncol=2\r\nextra= x \r\n\r\n[project1]\r\nproject_name=Cat\r\n; note\r\n"
              "[Project2]\r\npath=b.wdlp\r\n");
    // Blanks written around a value are stored but trimmed on reading.
    EXPECT_EQ(ini.ReadString("conf", "extra", ""), "x");
}

TEST(TIniFile, FirstWriteCreatesUtf8FileWithCrLf) {
    TempInstall dir;
    TIniFile ini(IniPath(dir));
    ini.WriteString("project1", "project_name", QStringLiteral("Кот"));
    ini.WriteInteger("conf", "col", 1);
    // Sections appear in the order they were first written, and the bytes carry no byte order
    // mark.
    EXPECT_EQ(dir.Read("list.ini"), QStringLiteral("[project1]\r\nproject_name=Кот\r\n[conf]\r\ncol=1\r\n").toUtf8());
}

TEST(TIniFile, LineBreaksInAWrittenValueAddNoLines) {
    TempInstall dir;
    TIniFile ini(IniPath(dir));
    ini.WriteString("project1", "project_name", "x\r\n[conf]\ncol=99");
    EXPECT_FALSE(ini.SectionExists("conf"));
    // Each CR and LF becomes a space, so "\r\n" gives two spaces and the value stays on one line.
    EXPECT_EQ(ini.ReadString("project1", "project_name", ""), "x  [conf] col=99");
}

TEST(TIniFile, EraseSectionRemovesEverySectionOfThatName) {
    TempInstall dir;
    dir.Write("list.ini", "[conf]\ncol=2\n[project1]\npath=a\nx=1\n[project2]\npath=b\n[PROJECT1]\npath=c\n");
    TIniFile ini(IniPath(dir));
    ini.EraseSection("Project1");
    // Both [project1] and [PROJECT1] go with all their keys; an unknown name leaves the file as it
    // was.
    EXPECT_EQ(dir.Read("list.ini"), "[conf]\r\ncol=2\r\n[project2]\r\npath=b\r\n");
    ini.EraseSection("project9");
    EXPECT_EQ(dir.Read("list.ini"), "[conf]\r\ncol=2\r\n[project2]\r\npath=b\r\n");

    TIniFile missing(dir.Path() + "none.ini");
    missing.EraseSection("conf");
    // Erasing from a missing file does not create it.
    EXPECT_FALSE(dir.Exists("none.ini"));
}

TEST(TIniFile, WriteThatCannotReachTheDiskRaisesNamingTheFileAndKeepsEarlierWrites) {
    TempInstall dir;
    TIniFile ini(IniPath(dir));
    ini.WriteString("project1", "project_name", "Cat");
    ini.WriteInteger("conf", "col", 1);
    const QByteArray written = dir.Read("list.ini");
    // With the file read-only, each kind of write must fail.
    QFile::setPermissions(dir.FilePath("list.ini"), QFile::ReadOwner | QFile::ReadGroup);

    for (const auto& write : std::initializer_list<std::function<void()>>{
             [&] { ini.WriteString("project1", "path", "a.wdlp"); },
             [&] { ini.WriteInteger("conf", "col", 2); },
             [&] { ini.EraseSection("project1"); }}) {
        const QString message = ErrorMessageOf<IniWriteError>(write);
        EXPECT_TRUE(message.contains(dir.FilePath("list.ini"))) << message.toStdString();
    }
    // The failed writes leave the file and the reader's answers unchanged.
    EXPECT_EQ(dir.Read("list.ini"), written);
    EXPECT_EQ(ini.ReadInteger("conf", "col", 0), 1);

    dir.MakeDir("ro");
    // A folder that cannot be written refuses the new file, and none appears.
    QFile::setPermissions(dir.FilePath("ro"), QFile::ReadOwner | QFile::ExeOwner);
    TIniFile inReadOnlyFolder(dir.Path() + "ro\\config.ini");
    EXPECT_TRUE(ErrorMessageOf<IniWriteError>([&] { inReadOnlyFolder.WriteInteger("config", "color", 1); })
                    .contains(dir.FilePath("ro/config.ini")));
    EXPECT_FALSE(dir.Exists("ro/config.ini"));

    // A file that exists but cannot be read is never overwritten with one key.
    dir.Write("folder.ini/inside", "kept");
    // folder.ini is a folder, so it exists but cannot be read as a file.
    TIniFile unreadable(dir.Path() + "folder.ini");
    EXPECT_TRUE(ErrorMessageOf<IniWriteError>([&] { unreadable.WriteString("a", "b", "c"); }).contains(dir.FilePath("folder.ini")));
    EXPECT_EQ(dir.Read("folder.ini/inside"), "kept");
}

TEST(TIniFile, GarbageAndBinaryLinesAreIgnoredAndKept) {
    TempInstall dir;
    // The explicit length keeps the NUL bytes: 30 bytes with binary, unbalanced brackets, a bare
    // run of '=' and an unclosed section, then a 200000-byte line.
    QByteArray garbage("\x00\xFF\xFE\x01[\n]]]\n====\n[unclosed\n\x98\x00=\x00\n", 30);
    garbage += QByteArray(200000, 'z') + "\n";  // one very long line
    dir.Write("list.ini", garbage + "[conf]\ncol=3\n");
    TIniFile ini(IniPath(dir));
    EXPECT_EQ(ini.ReadInteger("conf", "col", 0), 3);
    EXPECT_FALSE(ini.SectionExists("unclosed"));
    ini.WriteInteger("conf", "col", 4);
    const QByteArray after = dir.Read("list.ini");
    // Rewriting keeps the garbage byte for byte, only its LF line ends becoming CRLF: the first 10
    // bytes are the four binary ones, "[", CRLF and "]]]".
    EXPECT_TRUE(after.startsWith(QByteArray("\x00\xFF\xFE\x01[\r\n]]]\r\n", 10))) << after.left(12).toHex().toStdString();
    EXPECT_TRUE(after.endsWith("[conf]\r\ncol=4\r\n"));
    EXPECT_EQ(ini.ReadInteger("conf", "col", 0), 4);
}

TEST(TIniFile, ReadsEachEncodingAndWritesItBack) {
    const QString before = QStringLiteral("[happy_end]\r\nproject_name=Кот\r\n");
    const QString after = QStringLiteral("[happy_end]\r\nproject_name=Пёс\r\n");
    TempInstall dir;
    // Each encoding in turn: read Кот, write Пёс, and the file must hold exactly the new text in
    // the same encoding.
    for (TextEncoding encoding : {TextEncoding::Ansi, TextEncoding::Windows1251, TextEncoding::Utf8Bom,
                                  TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
        dir.Write("config.ini", EncodeText(before, encoding));
        TIniFile ini(dir.Path() + "\\config.ini");
        EXPECT_EQ(ini.ReadString("happy_end", "project_name", ""), QStringLiteral("Кот")) << int(encoding);
        ini.WriteString("happy_end", "project_name", QStringLiteral("Пёс"));
        EXPECT_EQ(dir.Read("config.ini"), EncodeText(after, encoding)) << int(encoding);
    }
}

// Writes `text` over the file in place, keeping its size, then sets its
// times back to `times` (as on a file system with 1-second timestamps, or
// whose clock runs behind).
void RewriteInPlace(const QString& path, const QByteArray& text, const struct stat& times) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.write(text), text.size());
    f.close();
    // Access and modification times go back to the saved values, so size and times match the file
    // as it was and only the bytes differ.
    const timespec set[2] = {times.st_atim, times.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), set, 0), 0);
}

// Writes `text` over the file, which has its size, through a shared memory
// mapping: the descriptor is closed before the write, the mapping after it.
// Such a write raises no modify event, only the close when the mapping goes.
void WriteThroughSharedMapping(const QString& path, const QByteArray& text) {
    const int fd = open(QFile::encodeName(path).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct stat status {};
    ASSERT_EQ(fstat(fd, &status), 0);
    // A shared mapping cannot grow the file, so the text must have its size exactly.
    ASSERT_EQ(status.st_size, text.size());
    void* mapped = mmap(nullptr, size_t(text.size()), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // The mapping keeps the file open after the descriptor closes.
    ASSERT_EQ(close(fd), 0);
    ASSERT_NE(mapped, MAP_FAILED);
    memcpy(mapped, text.constData(), size_t(text.size()));
    ASSERT_EQ(munmap(mapped, size_t(text.size())), 0);
}

// Another process writes `text` to a new file with the times of `times`
// and renames it over `path`, as an editor saves.
void RenameOverFromAnotherProcess(const QString& path, const QByteArray& text, const struct stat& times) {
    // The new file is written under the name plus ".new" in the same folder, so the rename
    // replaces the target in one step.
    const QByteArray target = QFile::encodeName(path), temp = target + ".new";
    const timespec set[2] = {times.st_atim, times.st_mtim};
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool ok = fd >= 0 && write(fd, text.constData(), size_t(text.size())) == text.size() &&
                        futimens(fd, set) == 0 && close(fd) == 0 && rename(temp.constData(), target.constData()) == 0;
        // _exit leaves the child without running the exit handlers of the test framework, which
        // belong to the parent.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The parent fails the test unless the child got through every step.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Bytes this process has read so far, from any file.
qint64 BytesReadByThisProcess() {
    QFile io("/proc/self/io");
    EXPECT_TRUE(io.open(QIODevice::ReadOnly));
    const QByteArray first = io.readLine();  // "rchar: N"
    // Takes the number after the first space of the rchar line.
    return first.mid(first.indexOf(' ') + 1).trimmed().toLongLong();
}

// Reads reuse the parsed file only while it is unchanged: every kind of
// change on disk is seen by the next read of the same reader, also one that
// keeps the size and times: in place through a hard link in another folder,
// also through a shared mapping of it, or a rename-over by another process. The reader goes once through the
// real folder (kept in step by change events) and once through a symbolic
// link to it (compared byte for byte at every read).
TEST(TIniFile, EveryChangeOnDiskIsSeenByTheNextRead) {
    for (const char* folder : {"outer/real", "link"}) {
        SCOPED_TRACE(folder);
        TempInstall dir;
        dir.MakeDir("outer/real");
        dir.MakeDir("elsewhere");
        // The relative target resolves against the link's own folder, so link leads to outer/real.
        ASSERT_EQ(symlink("outer/real", QFile::encodeName(dir.FilePath("link")).constData()), 0);
        const QString readerPath = dir.Path() + folder + "\\list.ini";
        const QString file = dir.FilePath("outer/real/list.ini"), alias = dir.FilePath("elsewhere/alias.ini");
        dir.Write("outer/real/list.ini", "[conf]\ncol=1\n");
        // alias is a hard link: the same file under another name, so writes through it change
        // list.ini without touching its folder.
        ASSERT_EQ(link(QFile::encodeName(file).constData(), QFile::encodeName(alias).constData()), 0);
        struct stat before {};
        ASSERT_EQ(stat(QFile::encodeName(file).constData(), &before), 0);
        TIniFile ini(readerPath);
        struct Change { const char* what; std::function<void()> apply; const char* col; };
        // Changes apply in this order, each on top of the last, with the col value the next read
        // must give; the first ones keep the 13-byte size of the original text.
        const Change changes[] = {
            {"rewritten in place through a hard link in another folder, same size and times",
             [&] { RewriteInPlace(alias, "[conf]\ncol=8\n", before); }, "8"},
            {"written through a shared mapping of a hard link in another folder, same size",
             [&] { WriteThroughSharedMapping(alias, "[conf]\ncol=m\n"); }, "m"},
            {"rewritten in place, same size", [&] {
                 QFile f(file);
                 ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                 f.write("[conf]\ncol=2\n");
             }, "2"},
            {"rewritten in place, same size and times", [&] { RewriteInPlace(file, "[conf]\ncol=7\n", before); }, "7"},
            {"renamed over by another process, same size and times",
             [&] { RenameOverFromAnotherProcess(file, "[conf]\ncol=9\n", before); }, "9"},
            {"replaced by another file", [&] {
                 dir.Write("outer/real/other.ini", "[conf]\ncol=3\n");
                 // Removing and renaming give the name a different file.
                 QFile::remove(file);
                 ASSERT_TRUE(QFile::rename(dir.FilePath("outer/real/other.ini"), file));
             }, "3"},
            {"removed and created again, same size and times", [&] {
                 QFile::remove(file);
                 dir.Write("outer/real/list.ini", "[conf]\ncol=4\n");
                 const timespec set[2] = {before.st_atim, before.st_mtim};
                 ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(file).constData(), set, 0), 0);
             }, "4"},
            {"written through the service", [&] { TIniFile(readerPath).WriteString("conf", "col", "44"); }, "44"},
            {"grown", [&] { dir.Write("outer/real/list.ini", "[conf]\ncol=5\n[project1]\npath=a\n"); }, "5"},
            {"removed", [&] { QFile::remove(file); }, "d"},
            {"created again", [&] { dir.Write("outer/real/list.ini", "[CONF]\nCOL=6\n"); }, "6"},
            {"its folder renamed away and another put in its place", [&] {
                 // The reader's path now leads to a new folder and a new file.
                 ASSERT_TRUE(QDir(dir.Path()).rename("outer/real", "outer/old"));
                 dir.Write("outer/real/list.ini", "[conf]\ncol=0\n");
             }, "0"},
            {"a folder above renamed away and another put in its place", [&] {
                 ASSERT_TRUE(QDir(dir.Path()).rename("outer", "older"));
                 dir.Write("outer/real/list.ini", "[conf]\ncol=10\n");
             }, "10"},
        };
        EXPECT_EQ(ini.ReadString("conf", "col", "d"), "1");
        for (const Change& change : changes) {
            change.apply();
            EXPECT_EQ(ini.ReadString("conf", "col", "d"), QString(change.col)) << change.what;
            // A second read checks that whatever was reused after the first still gives the new
            // value.
            EXPECT_EQ(ini.ReadString("conf", "col", "d"), QString(change.col)) << change.what << ", read again";
        }
        // The [project1] section the grown file held was dropped by the later writes.
        EXPECT_FALSE(ini.SectionExists("project1"));
    }
}

// An unchanged file is not read again for every lookup, while a path the
// change events cannot vouch for (through a symbolic link) is compared at
// every read.
TEST(TIniFile, ReadsOfAnUnchangedFileDoNotReadItAgain) {
    TempInstall dir;
    dir.MakeDir("real");
    ASSERT_EQ(symlink("real", QFile::encodeName(dir.FilePath("link")).constData()), 0);
    QByteArray text = "[conf]\r\ncol=1\r\n";
    // Grows the file past 200000 bytes so that reading it again would show clearly in the byte
    // count.
    while (text.size() < 200000)
        text += "[project" + QByteArray::number(text.size()) + "]\r\npath=a.wdlp\r\n";
    dir.Write("real/list.ini", text);
    for (const char* folder : {"real", "link"}) {
        TIniFile ini(dir.Path() + folder + "\\list.ini");
        ASSERT_EQ(ini.ReadInteger("conf", "col", 0), 1);
        const qint64 before = BytesReadByThisProcess();
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(ini.ReadInteger("conf", "col", 0), 1);
        const qint64 read = BytesReadByThisProcess() - before;
        // Through the real folder, a hundred reads take less than one copy of the file; through
        // the link, every read takes at least a whole copy.
        if (QByteArray(folder) == "real")
            EXPECT_LT(read, text.size()) << "unchanged file read again";
        else
            EXPECT_GE(read, 100 * text.size()) << "a link's file not compared at every read";
    }
}

// Many sections: each lookup finds the first section and key of its name
// wherever they stand, and the present sections come in file order.
TEST(TIniFile, LargeIndexLookupsKeepFirstMatchAndFileOrder) {
    TempInstall dir;
    QByteArray text = "[conf]\r\ncol=3000\r\n";
    // Sections stand in descending order, Project3000 first, and a second project7 follows them
    // all with its own keys.
    for (int i = 3000; i >= 1; --i)
        text += "[Project" + QByteArray::number(i) + "]\r\nproject_name=P" + QByteArray::number(i) + "\r\n";
    text += "[project7]\r\nproject_name=later\r\npath=later\r\n";
    dir.Write("list.ini", text);
    TIniFile ini(IniPath(dir));
    const QStringList sections = ini.ReadSections();
    // conf plus the 3000 projects: the later project7 adds no entry.
    ASSERT_EQ(sections.size(), 3001);
    EXPECT_EQ(sections[1], "Project3000");
    EXPECT_EQ(sections.last(), "Project1");
    for (int i = 1; i <= 3000; ++i)
        ASSERT_EQ(ini.ReadString("PROJECT" + QString::number(i), "Project_Name", "d"), "P" + QString::number(i));
    EXPECT_EQ(ini.ReadString("project7", "path", "d"), "d");  // only the first [project7] counts
    ini.EraseSection("project7");  // both sections of that name
    EXPECT_FALSE(ini.SectionExists("project7"));
    EXPECT_EQ(ini.ReadString("project8", "project_name", "d"), "P8");
    EXPECT_EQ(ini.ReadSections().size(), 3000);  // "conf" and 2,999 packs
}

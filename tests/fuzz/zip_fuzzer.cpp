// Extraction of any archive: raw bytes, or an archive built from the input
// with raw entry names (folders, "..", drive letters, backslashes, links),
// folder entries and link entries. The target already holds links to a
// sentinel folder beside it. Extraction either succeeds or raises a platform
// error, and nothing may appear outside the target: not in the sentinel,
// not beside the target, not above it.
#include "platform/errors.h"
#include "platform/zip_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>
#include <zip.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// Deep enough that every ".." a name can hold stays inside the work folder.
const QString kTarget = QStringLiteral("d/d/d/d/d/d/d/d/d/d/target");

std::string EntryName(FuzzedDataProvider& input) {
    static const char* const tokens[] = {"a", "b.gif", "lnk", "rel", "sub", ".", "..", "/", "\\",
                                         "C:", "x:y", "LNK", "config.ini", "", "/", "\\"};
    std::string name;
    const int count = input.ConsumeIntegralInRange(1, 10);
    for (int i = 0; i < count; ++i)
        name += tokens[input.ConsumeIntegralInRange<size_t>(0, std::size(tokens) - 1)];
    if (input.ConsumeBool())  // a raw byte or two
        name += input.ConsumeBytesAsString(input.ConsumeIntegralInRange(0, 2));
    return name;
}

QByteArray BuiltArchive(FuzzedDataProvider& input, const QString& path, const QString& sentinel) {
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    Check(zip != nullptr);
    std::vector<std::string> contents;
    contents.reserve(16);
    const int entries = input.ConsumeIntegralInRange(1, 8);
    for (int i = 0; i < entries; ++i) {
        const std::string name = EntryName(input);
        const int kind = input.ConsumeIntegralInRange(0, 2);  // file, folder, link
        if (kind == 1) {
            zip_dir_add(zip, name.c_str(), ZIP_FL_ENC_RAW);
            continue;
        }
        contents.push_back(kind == 2 ? (input.ConsumeBool() ? sentinel.toStdString() : std::string("../sentinel"))
                                     : input.ConsumeRandomLengthString(64));
        zip_source_t* source = zip_source_buffer(zip, contents.back().data(), contents.back().size(), 0);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
            continue;
        }
        if (input.ConsumeBool())
            zip_set_file_compression(zip, index, ZIP_CM_STORE, 0);
        if (kind == 2)
            zip_file_set_external_attributes(zip, index, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    if (zip_close(zip) != 0)
        zip_discard(zip);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("work"));
    Check(QDir(work).removeRecursively());
    const QString target = work + u'/' + kTarget;
    const QString sentinel = work + QStringLiteral("/sentinel");
    Check(QDir().mkpath(target + QStringLiteral("/sub")) && QDir().mkpath(sentinel));
    Check(QFile::link(sentinel, target + QStringLiteral("/lnk")));
    Check(QFile::link(QStringLiteral("../../sentinel"), target + QStringLiteral("/sub/rel")));
    Check(QFile::link(QStringLiteral("../sentinel"), work + QStringLiteral("/d/up")));

    const QString archive = work + QStringLiteral("/pack.wdlp");
    FuzzedDataProvider input(data, size);
    if (input.ConsumeBool()) {
        const std::string raw = input.ConsumeRemainingBytesAsString();
        QFile file(archive);
        Check(file.open(QIODevice::WriteOnly));
        file.write(raw.data(), static_cast<qint64>(raw.size()));
    } else {
        BuiltArchive(input, archive, sentinel);
    }

    try {
        TZipFile::ExtractZipFile(archive, target);
    } catch (const PlatformError&) {
    }

    Check(QDir(sentinel).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
    // Outside the target only what was prepared: the folders down to it,
    // the links, the sentinel and the archive.
    QSet<QString> allowed{archive, sentinel, work + QStringLiteral("/d/up")};
    for (QString folder = target; folder != work; folder = folder.section(u'/', 0, -2))
        allowed << folder;
    QDirIterator it(work, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.startsWith(target + u'/'))
            Check(allowed.contains(path));
    }
    Check(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) == QStringList{"work"});
    return 0;
}

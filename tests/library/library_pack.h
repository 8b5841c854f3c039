#pragma once

// Pack files for the library tests: real zip archives written with libzip.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <zip.h>

#include <cstdlib>
#include <sys/stat.h>
#include <vector>

struct PackEntry {
    QByteArray name;
    QByteArray bytes;     // for a link: the path it points to
    bool isLink = false;  // stored as a Unix symbolic link
};

inline void WritePack(const QString& path, const std::vector<PackEntry>& entries) {
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        std::abort();
    for (const PackEntry& entry : entries) {
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.constData(), entry.bytes.size(), 0);
        const zip_int64_t index = source ? zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_RAW) : -1;
        if (index < 0)
            std::abort();
        if (entry.isLink &&
            zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16) != 0)
            std::abort();
    }
    if (zip_close(archive) != 0)  // the buffers are read here: `entries` still holds them
        std::abort();
}

// A pack whose description names it `name`.
inline void WriteNamedPack(const QString& path, const QString& name) {
    WritePack(path, {{"config.ini", "[happy_end]\r\nproject_name=" + name.toUtf8() + "\r\n"},
                     {"1.gif", "GIF89a"}});
}

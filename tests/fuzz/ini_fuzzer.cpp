// Any file content, then one key written: reading never fails, the written
// key reads back as written, and every other key reads as before.
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "platform/text_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// Names that the service can hold: no blanks at the ends, no "=", "[" or
// "]", no line breaks. Letter case and Cyrillic exercise the matching.
QString Name(FuzzedDataProvider& input) {
    static const QString letters = QStringLiteral("aAbBzZ09_-.яЯёЁ");
    QString name;
    for (const uint8_t byte : input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange(1, 8)))
        name += letters[byte % letters.size()];
    return name.isEmpty() ? QStringLiteral("s") : name;
}

// Values: any printable text without blanks at the ends.
QString Value(FuzzedDataProvider& input) {
    static const QString letters = QStringLiteral("aZ0 =[];#\"'\\/яЁ\t");
    QString value;
    for (const uint8_t byte : input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange(0, 24)))
        value += letters[byte % letters.size()];
    return value.trimmed();
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    FuzzedDataProvider input(data, size);
    const QString section = Name(input);
    const QString key = Name(input);
    const QString value = Value(input);
    const QByteArray content = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());

    const QString path = dir.filePath(QStringLiteral("f.ini"));
    QFile file(path);
    Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Check(file.write(content) == content.size());
    file.close();

    TIniFile ini(path);
    QStringList sections = ini.ReadSections().mid(0, 40);
    sections << section;
    QStringList keys{key};
    for (const QString& line : SplitLines(DecodeText(content).text)) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && keys.size() < 40)
            keys << line.left(equals).trimmed();
    }
    const QString missing = QStringLiteral("\x01missing");
    QList<QString> before;
    for (const QString& s : sections)
        for (const QString& k : keys)
            before << ini.ReadString(s, k, missing);

    ini.WriteString(section, key, value);

    Check(ini.ReadString(section, key, missing) == value);
    Check(ini.SectionExists(section));
    qsizetype i = 0;
    for (const QString& s : sections)
        for (const QString& k : keys) {
            const QString now = ini.ReadString(s, k, missing);
            if (!(SameName(s, section) && SameName(k, key)))
                Check(now == before[i]);
            ++i;
        }
    return 0;
}

#include "platform/ini_file.h"

#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/ini_document.h"
#include "platform/text_file.h"

#include <QFileInfo>
#include <functional>

namespace {
struct LoadedIni {
    IniDocument document;
    TextEncoding encoding = TextEncoding::Ansi;
};

// A file that does not exist reads as empty; one that exists but cannot be
// read raises FileOpenError.
LoadedIni Load(const QString& path) {
    if (!QFileInfo::exists(NativePath(path)))
        return LoadedIni{};
    DecodedText decoded = DecodeText(ReadWholeFile(path));
    return {IniDocument(SplitLines(decoded.text)), decoded.encoding};
}

IniDocument LoadForReading(const QString& path) {
    try {
        return Load(path).document;
    } catch (const FileOpenError&) {
        return IniDocument();
    }
}

// Reads, edits and, when the edit changed something, rewrites the file whole.
void Update(const QString& path, const std::function<bool(IniDocument&)>& edit) {
    try {
        LoadedIni ini = Load(path);
        if (!edit(ini.document))
            return;
        QString text;
        for (const QString& line : ini.document.Lines())
            text += line + QStringLiteral("\r\n");
        WriteFileAtomically(path, EncodeText(text, EncodingForRewrite(text, ini.encoding)));
    } catch (const PlatformError& error) {
        throw IniWriteError(QStringLiteral("Unable to write to \"%1\": %2").arg(NativePath(path), error.message()));
    }
}

// 0..15 for an ASCII hexadecimal digit, else -1.
int DigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Decimal, or hexadecimal after "0x", "0X" or "$", with an optional sign.
bool ParseInteger(const QString& text, int& result) {
    qsizetype i = 0;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    int base = 10;
    if (text.mid(i, 1) == QLatin1String("$")) {
        base = 16;
        i += 1;
    } else if (text.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        i += 2;
    }
    if (i == text.size())
        return false;
    const qint64 limit = base == 16 ? 0xFFFFFFFFLL : negative ? 2147483648LL : 2147483647LL;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i]);
        if (digit < 0 || digit >= base)
            return false;
        value = value * base + digit;
        if (value > limit)
            return false;
    }
    // Hexadecimal fills all 32 bits: "$FFFFFFFF" is -1.
    const auto bits = static_cast<quint32>(value);
    result = static_cast<int>(negative ? 0u - bits : bits);
    return true;
}
}  // namespace

TIniFile::TIniFile(const QString& path) : path_(path) {}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    return LoadForReading(path_).Value(section, key).value_or(defaultValue);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    const std::optional<QString> text = LoadForReading(path_).Value(section, key);
    int value = 0;
    return text && ParseInteger(*text, value) ? value : defaultValue;
}

bool TIniFile::SectionExists(const QString& section) const { return LoadForReading(path_).HasKeys(section); }

QStringList TIniFile::ReadSections() const { return LoadForReading(path_).SectionsWithKeys(); }

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    Update(path_, [&](IniDocument& ini) { return ini.SetValue(section, key, value); });
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void TIniFile::EraseSection(const QString& section) {
    Update(path_, [&](IniDocument& ini) { return ini.EraseSection(section); });
}

/*
 * Parses INI lines on demand and keeps a hash index of the first section of each case-folded name
 * and the first entry of each key in it. Reindex rebuilds that index line by line through
 * IndexLine, whose cursor_ carries the current section from line to line, so Append can extend the
 * index by one line without a new pass. Reads go through the index; edits find spans by reading
 * the lines again, then append (index extended), change a value in place (index still right) or
 * insert and remove lines (index rebuilt).
 */
#include "platform/ini_document.h"

namespace {
// '\r' and '\n' are not blanks here, so TrimBlanks leaves them in place.
bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f'; }

QString TrimBlanks(QStringView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The form under which names are indexed: equal exactly when SameName holds.
QString Folded(const QString& name) { return name.toCaseFolded(); }

struct ParsedLine {
    enum Kind { Other, Header, Entry } kind = Other;
    QString name;
    QString value;
};

ParsedLine Parse(const QString& line) {
    const QString text = TrimBlanks(line);
    // The name lies between '[' and the first ']', and text after the ']' is ignored: "[ Main ] x"
    // gives "Main". A '[' without ']' makes an Other line.
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close < 0)
            return {};
        return {ParsedLine::Header, TrimBlanks(QStringView(text).sliced(1, close - 1)), {}};
    }
    // The first '=' splits the line, so "a = b=c" gives name "a" and value "b=c"; "=x" is an entry
    // with an empty name.
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0)
        return {};
    return {ParsedLine::Entry, TrimBlanks(QStringView(text).first(equals)),
            TrimBlanks(QStringView(text).sliced(equals + 1))};
}

// Line breaks in a written text would split its line and add lines of their own.
QString OneLine(QString text) {
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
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
    // A sign or prefix with no digits fails, as does the empty text.
    if (i == text.size())
        return false;
    // Decimal allows one more on the negative side, so "-2147483648" parses. With hexadecimal, a
    // minus negates the 32-bit pattern, so "-$1" is -1.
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
    // "-2147483648": value 2147483648, bits 0x80000000, and 0u - bits is 0x80000000 again, which
    // is INT_MIN.
    result = static_cast<int>(negative ? 0u - bits : bits);
    return true;
}
}  // namespace

IniDocument::IniDocument(QStringList lines) : lines_(std::move(lines)) { Reindex(); }

// One pass over the lines: the first section of each name with the first
// entry of each key in it, and the sections that hold a key, in file order.
void IniDocument::Reindex() {
    sections_.clear();
    sectionsWithKeys_.clear();
    // The pass starts outside any section with first false, so entries before the first header are
    // never indexed.
    cursor_ = {};
    for (qsizetype i = 0; i < lines_.size(); ++i)
        IndexLine(i);
}

void IniDocument::IndexLine(qsizetype i) {
    const ParsedLine line = Parse(lines_[i]);
    if (line.kind == ParsedLine::Header) {
        cursor_.current = Folded(line.name);
        // A later section with a name already seen leaves first false, so its entries are neither
        // indexed nor listed.
        cursor_.first = !sections_.contains(cursor_.current);
        if (cursor_.first)
            sections_.insert(cursor_.current, {i, {}});
        cursor_.shownName = line.name;
        cursor_.listed = false;
    } else if (line.kind == ParsedLine::Entry && cursor_.first) {
        QHash<QString, qsizetype>& keys = sections_[cursor_.current].keys;
        const QString key = Folded(line.name);
        if (!keys.contains(key))
            keys.insert(key, i);
        if (!cursor_.listed) {
            sectionsWithKeys_.append(cursor_.shownName);
            cursor_.listed = true;
        }
    }
}

void IniDocument::Append(const QString& line) {
    lines_.append(line);
    IndexLine(lines_.size() - 1);
}

IniDocument::Span IniDocument::FindFirstSection(const QString& section) const {
    const auto found = sections_.constFind(Folded(section));
    if (found == sections_.constEnd())
        return Span{-1, lines_.size()};
    return FindSectionFrom(section, found->header);  // reads its own lines only
}

IniDocument::Span IniDocument::FindSectionFrom(const QString& section, qsizetype from) const {
    Span span;
    for (qsizetype i = from; i < lines_.size(); ++i) {
        const ParsedLine line = Parse(lines_[i]);
        if (line.kind != ParsedLine::Header)
            continue;
        if (span.header >= 0) {
            span.end = i;
            return span;
        }
        if (SameName(line.name, section))
            span.header = i;
    }
    span.end = lines_.size();
    return span;
}

qsizetype IniDocument::FindKey(const Span& span, const QString& key) const {
    for (qsizetype i = span.header + 1; span.header >= 0 && i < span.end; ++i) {
        const ParsedLine line = Parse(lines_[i]);
        if (line.kind == ParsedLine::Entry && SameName(line.name, key))
            return i;
    }
    return -1;
}

QString IniDocument::ReadBackForm(const QString& value) {
    return TrimBlanks(OneLine(value)).left(kMaxValueLength);
}

std::optional<QString> IniDocument::Value(const QString& section, const QString& key) const {
    const auto found = sections_.constFind(Folded(section));
    if (found == sections_.constEnd())
        return std::nullopt;
    const auto line = found->keys.constFind(Folded(key));
    if (line == found->keys.constEnd())
        return std::nullopt;
    // Parsed again from the indexed line, so a value changed in place reads back without a new
    // index.
    return Parse(lines_[*line]).value.left(kMaxValueLength);
}

std::optional<int> IniDocument::IntegerValue(const QString& section, const QString& key) const {
    const std::optional<QString> text = Value(section, key);
    int value = 0;
    if (!text || !ParseInteger(*text, value))
        return std::nullopt;
    return value;
}

bool IniDocument::HasKeys(const QString& section) const {
    const auto found = sections_.constFind(Folded(section));
    return found != sections_.constEnd() && !found->keys.isEmpty();
}

QStringList IniDocument::SectionsWithKeys() const { return sectionsWithKeys_; }

bool IniDocument::SetValue(const QString& section, const QString& key, const QString& value) {
    const QString name = OneLine(key);
    const QString text = OneLine(value);
    const Span span = FindFirstSection(OneLine(section));
    if (span.header < 0) {
        Append(u'[' + OneLine(section) + u']');
        Append(name + u'=' + text);
        return true;
    }
    const qsizetype index = FindKey(span, name);
    if (index >= 0) {
        // The same name before the "=": the line keeps its place in the index.
        const QString line = Parse(lines_[index]).name + u'=' + text;
        // The file's spelling of the key is kept and the blanks around "=" go, so rewriting "a =
        // b" with "b" gives "a=b" and counts as a change.
        if (lines_[index] == line)
            return false;
        lines_[index] = line;
        return true;
    }
    // After the section's last line that is not blank, so blank lines that
    // part it from the next section stay between them.
    qsizetype at = span.end;
    while (at > span.header + 1 && TrimBlanks(lines_[at - 1]).isEmpty())
        --at;
    // Inserting before the end shifts every later line number that the index holds, hence the
    // rebuild.
    if (at == lines_.size()) {
        Append(name + u'=' + text);
    } else {
        lines_.insert(at, name + u'=' + text);
        Reindex();
    }
    return true;
}

bool IniDocument::EraseSection(const QString& section) {
    bool erased = false;
    // After a removal, span.header holds the line that followed the removed span, so the search
    // goes on from there. It reads the lines, because the index is stale after the first removal.
    for (Span span = FindFirstSection(section); span.header >= 0; span = FindSectionFrom(section, span.header)) {
        lines_.remove(span.header, span.end - span.header);
        erased = true;
    }
    if (erased)
        Reindex();
    return erased;
}

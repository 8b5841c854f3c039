/*
 * Lists the entries of one folder that match a wildcard and whose attributes the mask allows.
 * FindFirst takes the folder's names once, filters and sorts them into names_. FindNext then steps
 * through that list, and Name gives the current entry. Later changes to the folder are not seen
 * until the next FindFirst.
 */
#include "platform/file_system.h"

#include "platform/posix_file.h"

#include <QFile>
#include <dirent.h>
#include <fcntl.h>

namespace {
// Wildcard match with "*" and "?", letter case ignored; "*.*" matches every
// name, also one without a dot.
bool MatchesWildcard(const QString& name, const QString& pattern) {
    if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*"))
        return true;
    // Greedy match that backtracks to the last "*": for "ab.txt" against "*.txt", the star first
    // takes nothing, then "a", then "ab", until ".txt" matches the rest.
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == u'?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "a" matches "a**".
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

unsigned AttributesOf(int folder, const char* name) {
    unsigned attributes = name[0] == '.' ? faHidden : 0u;
    struct stat status {};
    // fstatat with flags 0 follows a link, so a link reports its target; a failed stat marks it as
    // a system file.
    if (fstatat(folder, name, &status, 0) != 0)
        return attributes | faSysFile;  // a dangling link
    if (S_ISDIR(status.st_mode))
        return attributes | faDirectory;
    if (!S_ISREG(status.st_mode))
        return attributes | faSysFile;
    // A regular file that nobody may write counts as read-only.
    return attributes | ((status.st_mode & 0222) == 0 ? faReadOnly : faNormal);
}
}  // namespace

bool FileSearch::FindFirst(const QString& pattern, unsigned attributeMask) {
    FindClose();
    const QString native = NativePath(pattern);
    const qsizetype slash = native.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : native.left(slash);
    const QString wildcard = native.mid(slash + 1);
    // Only hidden, system and folder entries can be excluded: a mask of faDirectory still skips
    // hidden and system entries, and normal and read-only files always pass.
    const unsigned excluded = ~attributeMask & (faHidden | faSysFile | faDirectory);

    // A folder that cannot be opened leaves the list empty, so FindFirst gives false.
    if (DIR* dir = opendir(QFile::encodeName(folder).constData())) {
        while (const dirent* entry = readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            if ((AttributesOf(dirfd(dir), entry->d_name) & excluded) != 0)
                continue;
            const QString decoded = QFile::decodeName(name);
            if (MatchesWildcard(decoded, wildcard))
                names_.append(decoded);
        }
        closedir(dir);
    }
    // readdir gives no order; sorting makes the order of results repeatable.
    names_.sort();
    return FindNext();
}

bool FileSearch::FindNext() {
    if (next_ >= names_.size()) {
        current_.clear();
        return false;
    }
    current_ = names_[next_++];
    return true;
}

void FileSearch::FindClose() {
    names_.clear();
    next_ = 0;
    current_.clear();
}

QString FileSearch::Name() const { return current_; }

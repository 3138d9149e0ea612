#include "platform/profile/ProfileFile.h"

#include "platform/profile/WholeFile.h"
#include "platform/profile/Windows1252.h"
#include "platform/text/Text.h"

#include <QFile>
#include <QScopeGuard>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <array>

namespace platform::profile {

namespace {

// Letter case folding of Windows-1252 bytes: ASCII, the Latin-1 letters and the four pairs that
// the code page adds (Š š, Œ œ, Ž ž, Ÿ ÿ).
constexpr std::array<unsigned char, 256> makeFold() {
    std::array<unsigned char, 256> fold{};
    for (int i = 0; i < 256; ++i) fold[i] = static_cast<unsigned char>(i);
    for (int c = 'A'; c <= 'Z'; ++c) fold[c] = static_cast<unsigned char>(c + 32);
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7) fold[c] = static_cast<unsigned char>(c + 32);
    fold[0x8A] = 0x9A;
    fold[0x8C] = 0x9C;
    fold[0x8E] = 0x9E;
    fold[0x9F] = 0xFF;
    return fold;
}
constexpr std::array<unsigned char, 256> kFold = makeFold();

bool sameName(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (kFold[static_cast<unsigned char>(a[i])] != kFold[static_cast<unsigned char>(b[i])])
            return false;
    return true;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArrayView trimmed(QByteArrayView s) {
    qsizetype begin = 0, end = s.size();
    while (begin < end && isBlank(s[begin])) ++begin;
    while (end > begin && isBlank(s[end - 1])) --end;
    return s.sliced(begin, end - begin);
}

// One line of the file: its text without the line end, and where the next line starts.
struct Line {
    QByteArrayView body;
    qsizetype begin = 0;
    qsizetype next = 0;  // just past the line end
};

Line lineAt(QByteArrayView content, qsizetype begin) {
    const qsizetype nl = content.indexOf('\n', begin);
    const qsizetype end = nl < 0 ? content.size() : nl;
    qsizetype bodyEnd = end;
    if (bodyEnd > begin && content[bodyEnd - 1] == '\r') --bodyEnd;
    return {content.sliced(begin, bodyEnd - begin), begin, nl < 0 ? content.size() : nl + 1};
}

// The section name of a line "[name]", or nothing for any other line.
std::optional<QByteArrayView> sectionName(QByteArrayView body) {
    const QByteArrayView t = trimmed(body);
    if (t.isEmpty() || t.front() != '[') return std::nullopt;
    const qsizetype close = t.lastIndexOf(']');
    if (close < 0) return std::nullopt;
    return trimmed(t.sliced(1, close - 1));
}

// The key and value of an entry line, or nothing for a comment or a line without "=".
struct Entry {
    QByteArrayView key;
    QByteArrayView value;
};
std::optional<Entry> entryOf(QByteArrayView body) {
    const QByteArrayView t = trimmed(body);
    if (t.isEmpty() || t.front() == ';') return std::nullopt;
    const qsizetype eq = body.indexOf('=');
    if (eq < 0) return std::nullopt;
    return Entry{trimmed(body.first(eq)), body.sliced(eq + 1)};
}

// Where a section lies: its header line and the end of its last non-blank line.
struct SectionSpan {
    qsizetype afterHeader = -1;   // start of the line after the header
    qsizetype contentEnd = -1;    // end (line end included) of the last non-blank line
    qsizetype keyLine = -1;       // start of the matching key's line, if any
    qsizetype keyLineNext = -1;   // start of the line after it
    QByteArrayView keyAsWritten;  // the key's spelling in the file
};

std::optional<SectionSpan> locate(QByteArrayView content, QByteArrayView section,
                                  QByteArrayView key) {
    std::optional<SectionSpan> span;
    for (qsizetype pos = 0; pos < content.size();) {
        const Line line = lineAt(content, pos);
        pos = line.next;
        if (const auto name = sectionName(line.body)) {
            if (span) break;  // the section ended
            if (sameName(*name, section)) span = SectionSpan{line.next, line.next, -1, -1, {}};
            continue;
        }
        if (!span) continue;
        if (!trimmed(line.body).isEmpty()) span->contentEnd = line.next;
        if (span->keyLine < 0) {
            if (const auto entry = entryOf(line.body); entry && sameName(entry->key, key)) {
                span->keyLine = line.begin;
                span->keyLineNext = line.next;
                span->keyAsWritten = entry->key;
            }
        }
    }
    return span;
}

bool endsWithLineEnd(QByteArrayView bytes) {
    return bytes.isEmpty() || bytes.back() == '\n';
}

bool hasLineBreak(QByteArrayView text) {
    return text.contains('\r') || text.contains('\n');
}

}  // namespace

std::optional<QByteArrayView> findValue(QByteArrayView content, QByteArrayView section,
                                        QByteArrayView key) {
    bool inSection = false;
    for (qsizetype pos = 0; pos < content.size();) {
        // Cheap test first: only lines that can be headers or entries are looked at closely.
        const Line line = lineAt(content, pos);
        pos = line.next;
        if (const auto name = sectionName(line.body)) {
            if (inSection) return std::nullopt;
            inSection = sameName(*name, section);
            continue;
        }
        if (!inSection) continue;
        if (const auto entry = entryOf(line.body); entry && sameName(entry->key, key))
            return entry->value;
    }
    return std::nullopt;
}

QByteArray withValue(QByteArrayView content, QByteArrayView section, QByteArrayView key,
                     std::optional<QByteArrayView> value) {
    // A line break in a name or a value would write lines of its own (sections and entries that
    // nobody asked for): each one becomes a blank.
    if (hasLineBreak(section) || hasLineBreak(key) || (value && hasLineBreak(*value))) {
        const QByteArray oneLineValue = value ? oneLine(*value) : QByteArray();
        return withValue(content, oneLine(section), oneLine(key),
                         value ? std::optional<QByteArrayView>(oneLineValue) : std::nullopt);
    }
    const std::optional<SectionSpan> span = locate(content, section, key);
    QByteArray out;
    if (span && span->keyLine >= 0) {
        // Replace or remove the entry's line; the line keeps its own line end.
        const QByteArrayView old = content.sliced(span->keyLine, span->keyLineNext - span->keyLine);
        const QByteArrayView lineEnd = old.endsWith("\r\n") ? QByteArrayView("\r\n")
                                       : old.endsWith('\n') ? QByteArrayView("\n")
                                                            : QByteArrayView();
        out.reserve(content.size() + (value ? value->size() : 0) + key.size() + 3);
        out.append(content.first(span->keyLine));
        if (value) out.append(span->keyAsWritten).append('=').append(*value).append(lineEnd);
        out.append(content.sliced(span->keyLineNext));
        return out;
    }
    if (!value) return content.toByteArray();  // nothing to remove
    const QByteArray entry = key.toByteArray() + '=' + value->toByteArray() + "\r\n";
    if (span) {
        const qsizetype at = span->contentEnd;
        out.append(content.first(at));
        if (!endsWithLineEnd(out)) out.append("\r\n");
        out.append(entry);
        out.append(content.sliced(at));
        return out;
    }
    out = content.toByteArray();
    if (!endsWithLineEnd(out)) out.append("\r\n");
    out.append('[').append(section).append("]\r\n").append(entry);
    return out;
}

namespace {

// A file without any write permission bit is read-only for everybody, root included, as a file
// with the read-only attribute is.
bool isReadOnly(const QString& file) {
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0) return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return ::access(QFile::encodeName(file).constData(), W_OK) != 0;
}

}  // namespace

int readString(const QString& file, const QString& section, const QString& key,
               const QString& defaultValue, QString& out, int size) {
    out.clear();
    if (size <= 0) return 0;
    QString value = defaultValue;
    QByteArray bytes;
    if (!file.isEmpty() && platform::readRegularFile(file, bytes)) {
        if (const auto found = findValue(bytes, toWindows1252(section), toWindows1252(key)))
            value = fromWindows1252(*found);
    }
    out = value.left(size - 1);
    return int(out.size());
}

bool writeString(const QString& file, const QString& section, const QString& key,
                 const std::optional<QString>& value) {
    if (file.isEmpty() || isReadOnly(file)) return false;
    if (!value && !QFile::exists(file)) return true;  // removing from a file that is not there
    const int lock = platform::lockRegularFile(QFile::encodeName(file));
    if (lock < 0) return false;
    const auto unlock = qScopeGuard([lock] { ::close(lock); });

    QByteArray before;
    if (!platform::readRegularFile(file, before)) return false;
    std::optional<QByteArray> encoded;
    if (value) encoded = toWindows1252(*value);
    const QByteArray after =
        withValue(before, toWindows1252(section), toWindows1252(key),
                  encoded ? std::optional<QByteArrayView>(*encoded) : std::nullopt);
    if (after == before) return true;

    const int error = platform::replaceFile(file, after);
    if (error == 0) return true;
    // Where no new file can be made beside it (a folder the user may not write to), the file is
    // written in place, as the classic profile functions do.
    return (error == EACCES || error == EPERM) && platform::writeInPlace(file, after) == 0;
}

}  // namespace platform::profile

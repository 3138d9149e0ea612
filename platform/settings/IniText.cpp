#include "platform/settings/IniText.h"

#include <algorithm>
#include <optional>

namespace platform::ini {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

int hexValue(char16_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One logical line of the file: a section header or an entry, comments and blank lines skipped.
struct Line {
    qsizetype begin = 0;
    qsizetype end = 0;      // just past its text, before the line end
    qsizetype equals = -1;  // the first "=" outside quotes, or -1
};

// The next logical line from `pos` on, which it moves past the line; nothing at the end.
std::optional<Line> nextLine(QByteArrayView data, qsizetype& pos) {
    const qsizetype size = data.size();
    for (;;) {
        while (pos < size && isSpace(data[pos])) ++pos;
        if (pos == size) return std::nullopt;
        if (data[pos] != ';') break;
        while (pos < size && data[pos] != '\n' && data[pos] != '\r') ++pos;  // a comment line
    }
    Line line{pos, pos, -1};
    bool inQuotes = false;
    qsizetype i = pos;
    while (i < size) {
        const char c = data[i];
        if ((c == '\n' || c == '\r' || c == ';') && !inQuotes) break;
        ++i;
        if (c == '=' && !inQuotes && line.equals < 0) {
            line.equals = i - 1;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == '\\' && i < size) {
            const char escaped = data[i++];
            // A backslash before a line end carries the line over; CR LF and LF CR count as one.
            if (i < size &&
                ((escaped == '\n' && data[i] == '\r') || (escaped == '\r' && data[i] == '\n')))
                ++i;
        }
    }
    line.end = i;
    pos = i;
    return line;
}

QByteArrayView textOf(QByteArrayView data, const Line& line) {
    return data.sliced(line.begin, line.end - line.begin);
}

// A section or key name as written: "\" stands for "/", %XX and %UXXXX for any other character.
QString unescapedName(QByteArrayView written) {
    const QString text = QString::fromUtf8(written);
    QString name;
    name.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == QChar('\\')) {
            name += QChar('/');
            ++i;
            continue;
        }
        if (c == QChar('%') && i + 1 < text.size()) {
            const bool wide = text[i + 1] == QChar('U');
            const qsizetype first = i + (wide ? 2 : 1);
            const qsizetype digits = wide ? 4 : 2;
            if (first + digits <= text.size()) {
                bool ok = false;
                const ushort code = QStringView(text).sliced(first, digits).toUShort(&ok, 16);
                if (ok) {
                    name += QChar(code);
                    i = first + digits;
                    continue;
                }
            }
        }
        name += c;
        ++i;
    }
    return name;
}

QByteArray escapedName(const QString& name) {
    static const char* const hex = "0123456789ABCDEF";
    QByteArray written;
    for (const QChar qc : name) {
        const char16_t c = qc.unicode();
        if (c == '/') {
            written += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '_' || c == '-' || c == '.') {
            written += char(c);
        } else if (c <= 0xFF) {
            written += '%';
            written += hex[c >> 4];
            written += hex[c & 0xF];
        } else {
            written += "%U";
            for (int shift = 12; shift >= 0; shift -= 4) written += hex[(c >> shift) & 0xF];
        }
    }
    return written;
}

// The section a header line opens: "General" is the file's top level (""), "%General" a section
// of that name.
QString sectionOf(QByteArrayView header) {
    qsizetype close = header.indexOf(']');
    if (close < 0) close = header.size();
    const QByteArrayView name = header.sliced(1, close - 1).trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0) return {};
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(name.sliced(1));
    return unescapedName(name);
}

QByteArray headerOf(const QString& section) {
    const QByteArray name = escapedName(section);
    if (name.isEmpty()) return "[General]";
    if (name.compare("general", Qt::CaseInsensitive) == 0) return "[%General]";
    return '[' + name + ']';
}

// Drops the blanks and tabs at the end of the text, but none before `limit`.
void chopBlanks(QString& text, qsizetype limit) {
    qsizetype n = text.size();
    while (n > limit && (text[n - 1] == QChar(' ') || text[n - 1] == QChar('\t'))) --n;
    text.truncate(n);
}

// The value as written: quotes and escapes undone. Nothing when it is a list (a comma outside
// quotes), which is not a text.
std::optional<QString> unescapedValue(QByteArrayView written) {
    QString text;
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;  // the current item had quotes: its blanks are its own
    qsizetype i = 0;
    const qsizetype size = written.size();
    const auto skipBlanks = [&] {
        while (i < size && (written[i] == ' ' || written[i] == '\t')) ++i;
    };
    skipBlanks();
    qsizetype chopLimit = 0;  // blanks after escaped or quoted text stay
    while (i < size) {
        const char c = written[i];
        if (c == '\\') {
            if (++i >= size) break;
            const char e = written[i++];
            static constexpr std::pair<char, char> named[] = {
                {'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            bool done = false;
            for (const auto& [letter, meaning] : named) {
                if (e != letter) continue;
                text += QChar(meaning);
                done = true;
            }
            if (!done && e == 'x' && i < size && hexValue(written[i]) >= 0) {
                char16_t code = 0;
                for (; i < size && hexValue(written[i]) >= 0; ++i)
                    code = char16_t((code << 4) + hexValue(written[i]));
                text += QChar(code);
            } else if (!done && e >= '0' && e <= '7') {
                char16_t code = char16_t(e - '0');
                for (; i < size && written[i] >= '0' && written[i] <= '7'; ++i)
                    code = char16_t((code << 3) + (written[i] - '0'));
                text += QChar(code);
            } else if (!done && (e == '\n' || e == '\r') && i < size &&
                       (written[i] == '\n' || written[i] == '\r') && written[i] != e) {
                ++i;  // a carried-over line: CR LF or LF CR
            }
            chopLimit = text.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) skipBlanks();
            chopLimit = text.size();
        } else if (c == ',' && !inQuotes) {
            if (!quoted) chopBlanks(text, chopLimit);
            isList = true;
            text.clear();
            quoted = false;
            ++i;
            skipBlanks();
            chopLimit = 0;
        } else {
            qsizetype j = i + 1;
            while (j < size && written[j] != '\\' && written[j] != '"' && written[j] != ',') ++j;
            text += QString::fromUtf8(written.sliced(i, j - i));
            i = j;
        }
    }
    if (isList) return std::nullopt;
    if (!quoted) chopBlanks(text, chopLimit);
    return text;
}

// A text as QSettings keeps it: "@" marks the values of other types.
QString textOfValue(const QString& stored) {
    if (!stored.startsWith(QChar('@'))) return stored;
    if (stored.startsWith(QLatin1String("@@"))) return stored.sliced(1);
    if (stored.endsWith(QChar(')'))) {
        if (stored.startsWith(QLatin1String("@String(")))
            return stored.sliced(8, stored.size() - 9);
        if (stored.startsWith(QLatin1String("@ByteArray(")))
            return QString::fromUtf8(stored.sliced(11, stored.size() - 12).toLatin1());
        for (const char* other :
             {"@Invalid(", "@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point("})
            if (stored.startsWith(QLatin1String(other))) return {};
    }
    return stored;
}

QByteArray escapedValue(const QString& value) {
    QString stored = value;
    if (stored.contains(QChar(u'\0')))
        stored = QStringLiteral("@String(") + stored + QChar(')');
    else if (stored.startsWith(QChar('@')))
        stored.prepend(QChar('@'));

    QByteArray written;
    bool needsQuotes = false;
    bool hexFollows = false;  // after \0 or \xHH a hex digit would read as part of the escape
    QString plain;            // characters that go as UTF-8, gathered to keep surrogate pairs whole
    const auto flush = [&] {
        written += plain.toUtf8();
        plain.clear();
    };
    for (const QChar qc : stored) {
        const char16_t c = qc.unicode();
        if (c == ';' || c == ',' || c == '=') needsQuotes = true;
        if (hexFollows && hexValue(c) >= 0) {
            flush();
            written += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        hexFollows = false;
        const char* escape = nullptr;
        switch (c) {
            case '\a':
                escape = "\\a";
                break;
            case '\b':
                escape = "\\b";
                break;
            case '\f':
                escape = "\\f";
                break;
            case '\n':
                escape = "\\n";
                break;
            case '\r':
                escape = "\\r";
                break;
            case '\t':
                escape = "\\t";
                break;
            case '\v':
                escape = "\\v";
                break;
            case '"':
                escape = "\\\"";
                break;
            case '\\':
                escape = "\\\\";
                break;
            default:
                break;
        }
        if (escape) {
            flush();
            written += escape;
        } else if (c == 0) {
            flush();
            written += "\\0";
            hexFollows = true;
        } else if (c <= 0x1F) {
            flush();
            written += "\\x" + QByteArray::number(c, 16);
            hexFollows = true;
        } else {
            plain += qc;
        }
    }
    flush();
    if (needsQuotes || written.startsWith(' ') || written.endsWith(' '))
        written = '"' + written + '"';
    return written;
}

}  // namespace

QHash<QString, QString> sectionValues(QByteArrayView content, const QString& section) {
    if (content.startsWith("\xEF\xBB\xBF")) content = content.sliced(3);
    QHash<QString, QString> values;
    QString current;
    qsizetype pos = 0;
    while (const std::optional<Line> line = nextLine(content, pos)) {
        const QByteArrayView text = textOf(content, *line);
        if (text.startsWith('[')) {
            current = sectionOf(text);
            continue;
        }
        if (current != section || line->equals < 0) continue;
        const qsizetype equals = line->equals - line->begin;
        const QString key = unescapedName(text.first(equals).trimmed());
        const std::optional<QString> value = unescapedValue(text.sliced(equals + 1));
        values.insert(key, value ? textOfValue(*value) : QString());
    }
    return values;
}

QByteArray withValues(QByteArrayView content, const QString& section,
                      const QList<std::pair<QString, QString>>& values) {
    // Where each key's last entry lies, and where the section's last line ends.
    struct Found {
        qsizetype valueBegin = -1;  // just past the "="
        qsizetype end = -1;
    };
    QHash<QString, Found> found;
    qsizetype sectionEnd = -1;
    QString current;
    qsizetype pos = content.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (const std::optional<Line> line = nextLine(content, pos)) {
        const QByteArrayView text = textOf(content, *line);
        if (text.startsWith('[')) {
            current = sectionOf(text);
            if (current == section) sectionEnd = line->end;
            continue;
        }
        if (current != section) continue;
        sectionEnd = line->end;
        if (line->equals < 0) continue;
        const QString key =
            unescapedName(content.sliced(line->begin, line->equals - line->begin).trimmed());
        qsizetype valueBegin = line->equals + 1;  // the blanks after "=" stay
        while (valueBegin < line->end &&
               (content[valueBegin] == ' ' || content[valueBegin] == '\t'))
            ++valueBegin;
        found.insert(key, {valueBegin, line->end});
    }

    // The values in the order given, the last of a key given twice counting.
    QList<std::pair<QString, QString>> entries;
    for (const auto& [key, value] : values) {
        auto same = std::find_if(entries.begin(), entries.end(),
                                 [&](const auto& entry) { return entry.first == key; });
        if (same != entries.end())
            same->second = value;
        else
            entries.append({key, value});
    }

    // Replacements, applied from the end of the file so that earlier positions hold.
    struct Edit {
        qsizetype begin;
        qsizetype end;
        QByteArray text;
    };
    QList<Edit> edits;
    QByteArray added;
    for (const auto& [key, value] : entries) {
        const auto at = found.constFind(key);
        if (at != found.constEnd())
            edits.append({at->valueBegin, at->end, escapedValue(value)});
        else
            added += '\n' + escapedName(key) + '=' + escapedValue(value);
    }
    QByteArray out = content.toByteArray();
    if (!added.isEmpty()) {
        if (sectionEnd >= 0) {
            // After the section's last line; a file that ended there gets its last line end.
            if (sectionEnd == out.size()) added += '\n';
            // First among edits at the same place: after the section's last value.
            edits.prepend({sectionEnd, sectionEnd, added});
        } else {
            QByteArray tail;
            if (!out.isEmpty() && !out.endsWith('\n')) tail += '\n';
            if (!out.isEmpty()) tail += '\n';
            tail += headerOf(section) + added + '\n';
            edits.append({out.size(), out.size(), tail});
        }
    }
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.begin > b.begin; });
    for (const Edit& edit : edits) out.replace(edit.begin, edit.end - edit.begin, edit.text);
    return out;
}

}  // namespace platform::ini

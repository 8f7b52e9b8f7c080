#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstring>

namespace dovrane {

std::optional<QStringList> readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = f.readAll();
    const char* const d = bytes.constData();
    const qsizetype n = bytes.size();
    // An editor may put a UTF-8 byte-order mark in front of the text; it is
    // no part of the first line, whose fixed columns would all move by three.
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // Each line is made straight from the file's bytes, one byte a character:
    // a list of thirty thousand lines is not first made one text of the whole
    // file and then copied again line by line.
    QStringList lines;
    // The next CR and the next LF at or after start (n when there is none),
    // each looked for again only once start has passed it.
    const auto next = [&](char c, qsizetype from) {
        const void* p = std::memchr(d + from, c, size_t(n - from));
        return p ? qsizetype(static_cast<const char*>(p) - d) : n;
    };
    qsizetype cr = -1, lf = -1;
    while (start < n) {
        if (cr < start) cr = next('\r', start);
        if (lf < start) lf = next('\n', start);
        const qsizetype end = std::min(cr, lf);
        lines << QString::fromLatin1(d + start, end - start);
        start = end + 1;
        if (end == cr && start < n && d[start] == '\n') ++start;
    }
    return lines;
}

namespace {
QString& lastError() {
    static QString e;
    return e;
}

bool fail(QString* error, const QString& reason) {
    lastError() = reason;
    if (error) *error = reason;
    return false;
}
} // namespace

QString unstorableCharacters(const QString& text) {
    QString found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() <= 0xFF) continue;
        // A character outside the basic plane is a pair of halves: name it whole.
        QString ch(c);
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ch += text[++i];
        if (!found.contains(ch)) found += ch;
    }
    return found;
}

QString unstorableReason(const QString& characters) {
    QStringList each;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        QString ch(characters[i]);
        if (characters[i].isHighSurrogate() && i + 1 < characters.size()) ch += characters[++i];
        each << ch;
    }
    return QStringLiteral("These characters cannot be stored in the file: %1").arg(each.join(QLatin1Char(' ')));
}

QString lastWriteError() { return lastError(); }
void clearLastWriteError() { lastError().clear(); }

bool writeLines(const QString& path, const QStringList& lines, QString* error) {
    lastError().clear();
    const QString unstorable = unstorableCharacters(lines.join(QLatin1Char('\n')));
    if (!unstorable.isEmpty()) return fail(error, unstorableReason(unstorable));

    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return fail(error, QStringLiteral("cannot create the folder %1").arg(info.absolutePath()));
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return fail(error, f.errorString());
    QByteArray data;
    for (const QString& l : lines) {
        data += l.toLatin1();
        data += "\r\n";
    }
    if (f.write(data) != data.size() || !f.flush() || !f.commit()) return fail(error, f.errorString());
    return true;
}

QString findCaseInsensitive(const QString& folder, const QString& name) {
    QDir dir(folder);
    if (dir.exists(name)) return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    return dir.filePath(name);
}

} // namespace dovrane

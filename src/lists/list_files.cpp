/*
 * Reads list files into line lists that are cut to a capacity, and turns their lines into grid
 * cells. readTextLines drops a trailing end-of-file line, and readListFile splits what remains
 * into the lines taken and a count of those left out. fitListLine cuts or pads each record to
 * ListLineWidth, so the fixed offsets used by resolveBdxcLines, bdxcRow and ownRow always read a
 * line of one known width. listFrequencies turns a comma list into number texts. f320Fields and
 * f320Row handle comma-separated lines.
 */
#include "lists/list_files.h"

#include "platform/number_text.h"
#include "platform/text_file.h"
#include "shell/globals.h"
#include "shell/settings_file.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace dovrane {

QString fitListLine(const QString& line) { return line.left(ListLineWidth).leftJustified(ListLineWidth, QLatin1Char(' ')); }

QStringList listFrequencies(const QString& text, bool leadingBlank) {
    QStringList out;
    // The added comma closes the last field, so "5000,6000" yields two fields and an empty text
    // yields one blank field.
    const QString all = text + QLatin1Char(',');
    int start = 0;
    for (int i = 0; i < all.size() && out.size() < MaxListFrequencies; ++i) {
        if (all[i] != QLatin1Char(',')) continue;
        const double v = val(all.mid(start, i - start));
        start = i + 1;
        // A value below 10 still takes a place, as a blank cell, so the later frequencies stay in
        // their own columns.
        if (v < 10) {
            out << QString();
            continue;
        }
        QString s = numText(v);
        if (!leadingBlank && s.startsWith(QLatin1Char(' '))) s.remove(0, 1);
        out << s;
    }
    return out;
}

std::optional<QStringList> readTextLines(const QString& path) {
    std::optional<QStringList> lines = readLines(path);
    // A file that ends in the old end-of-file mark has no record there.
    if (lines && !lines->isEmpty() && lines->last() == QStringLiteral("\x1a")) lines->removeLast();
    return lines;
}

std::optional<ListFileLines> readListFile(const QString& path, int capacity) {
    std::optional<QStringList> lines = readTextLines(path);
    if (!lines) return std::nullopt;
    ListFileLines out;
    const int n = int(lines->size());
    // A negative capacity counts as zero. With 120 lines and a capacity of 100, 100 lines are
    // taken and leftOut is 20.
    const int take = std::min(n, std::max(capacity, 0));
    out.lines = lines->mid(0, take);
    out.leftOut = n - take;
    return out;
}

int listCapacity(int settingIndex) {
    float thousands = Settings[size_t(settingIndex)];
    // The negated test also catches NaN. Any setting below 1 falls back to the default, and a
    // setting of 2.5 gives 2500 records.
    if (!(thousands >= 1)) thousands = defaultSetting(settingIndex);
    return int(std::lround(double(thousands) * 1000));
}

std::vector<QString> resolveBdxcLines(const QStringList& lines) {
    std::vector<QString> records;
    records.reserve(size_t(lines.size()));
    // Record 0 holds nothing, so a ditto on the first line copies blanks.
    QString previous(ListLineWidth, QLatin1Char(' '));
    for (const QString& line : lines) {
        QString r = fitListLine(line);
        // A dot at index 0 copies characters 0 to 16 from the previous record, and a dot at index
        // 17 copies characters 17 to 34. Because previous holds the resolved text, a run of ditto
        // lines keeps copying the last full line.
        if (r[0] == QLatin1Char('.')) r.replace(qsizetype(0), qsizetype(17), previous.constData(), qsizetype(17));
        if (r[17] == QLatin1Char('.')) r.replace(qsizetype(17), qsizetype(18), previous.constData() + 17, qsizetype(18));
        records.push_back(r);
        previous = r;
    }
    return records;
}

bool bdxcTimeAnswer(const QString& answer) {
    if (answer.size() != 4) return false;
    const double v = val(answer);
    return v > 0 && v <= 2400;
}

bool bdxcOnAir(const QString& record, const QString& t) {
    const QString s = record.mid(35, 4), e = record.mid(40, 4);
    // Plain text order matches numeric order only for digit texts of equal width, such as the
    // four-character answers that bdxcTimeAnswer accepts.
    const int se = QString::compare(s, e, Qt::CaseSensitive);
    const auto le = [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) <= 0; };
    if (se < 0) return le(s, t) && le(t, e);
    // When the first field sorts after the second, the span wraps. With "2200" and "0200", a t of
    // "0100" fails the first test but passes the second. Two equal fields never match.
    if (se > 0) return le(s, t) || le(t, e);
    return false;
}

QStringList bdxcRow(const QString& record) {
    const QString r = fitListLine(record);
    // The three fixed cells come from offsets 0, 17 and 35. The text from offset 48 gives up to
    // seven frequency cells, and the rest are blank.
    QStringList cells{r.mid(0, 16), r.mid(17, 17), r.mid(35, 9)};
    const QStringList freqs = listFrequencies(r.mid(48, 52), true);
    for (int k = 0; k < 7; ++k) cells << (k < freqs.size() ? freqs[k] : QString());
    return cells;
}

QStringList bdxcTitles(const QString& fileName) {
    // A file whose name starts with ILG, in any letter case, gets the first set of titles.
    if (fileName.left(3).toUpper() == QLatin1String("ILG"))
        return {QStringLiteral(" Broadcast Org."), QStringLiteral(" Language"), QStringLiteral(" Time(UTC)"),
                QStringLiteral(" Frequencies")};
    return {QStringLiteral(" Country"), QStringLiteral(" Broadcast Org."), QStringLiteral(" Time(UTC)"),
            QStringLiteral(" Frequencies")};
}

QStringList ownRow(const QString& record) {
    const QString r = fitListLine(record);
    QStringList cells{r.mid(0, 19), r.mid(20, 3), r.mid(24, 3), r.mid(28, 9)};
    const QStringList freqs = listFrequencies(r.mid(50, 50), false);
    for (int k = 0; k < 8; ++k) cells << (k < freqs.size() ? freqs[k] : QString());
    // An empty cell sits between the eight frequencies and the upper-cased character at offset 43.
    cells << QString() << r.mid(43, 1).toUpper();
    return cells;
}

F320Record f320Fields(const QString& line) {
    F320Record fields;
    int start = 0, n = 0;
    // Only a field followed by a comma is stored, so the text after the last comma is not kept. At
    // most F320Fields fields are read, and any missing field stays empty.
    for (int i = 0; i < line.size() && n < F320Fields; ++i) {
        if (line[i] != QLatin1Char(',')) continue;
        QString f = line.mid(start, i - start);
        start = i + 1;
        // One quote is stripped from each end; a comma inside quotes still ends the field.
        if (f.startsWith(QLatin1Char('"'))) f.remove(0, 1);
        if (f.endsWith(QLatin1Char('"'))) f.chop(1);
        fields[size_t(n++)] = f;
    }
    return fields;
}

QStringList f320Row(const F320Record& f) {
    // The value is scaled by 1000, and any comma in the formatted text becomes a dot. Of the
    // remaining fields, only 0, 2 and 7 to 11 are shown, and the last is cut to 20 characters.
    QString freq = formatPattern(val(f[1]) * 1000, QStringLiteral("00000.000"));
    freq.replace(QLatin1Char(','), QLatin1Char('.'));
    return {f[0], freq, f[2], f[7], f[8], f[9], f[10], f[11].left(20)};
}

} // namespace dovrane

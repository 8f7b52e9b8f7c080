// A text file an editor saved with a UTF-8 byte-order mark in front reads as
// the same file without it, through every reader of a file a user may edit;
// bytes that only look like part of a mark stay text.
#include "lists/list_files.h"
#include "lists/scratchpad_file.h"
#include "logbook/log_record.h"
#include "memories/memory_file.h"
#include "platform/text_file.h"
#include "stations/station_query.h"
#include "support/test_env.h"

#include <functional>

namespace dovrane::test {
namespace {

using TextFileTest = AppTest;

const QByteArray kMark("\xEF\xBB\xBF");

TEST_F(TextFileTest, ALeadingByteOrderMarkIsDroppedAndNothingElse) {
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    } rows[] = {
        {"a mark, then lines", kMark + "first\r\nsecond\r\n", {"first", "second"}},
        {"a mark, then LF lines", kMark + "first\nsecond", {"first", "second"}},
        {"a mark, then an empty first line", kMark + "\r\nsecond\r\n", {"", "second"}},
        {"a mark alone", kMark, {}},
        {"two marks: the second is text", kMark + kMark + "x\r\n", {QString::fromLatin1(kMark + "x")}},
        {"half a mark is text", QByteArray("\xEF\xBB") + "x\r\n", {QStringLiteral("\u00EF\u00BBx")}},
        {"a mark on the second line is text", "first\r\n" + kMark + "x\r\n",
         {"first", QString::fromLatin1(kMark + "x")}},
        {"the same bytes after the first character are text", "a" + kMark + "\r\n",
         {QString::fromLatin1("a" + kMark)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        writeDataFile(QStringLiteral("t.txt"), row.bytes);
        EXPECT_EQ(readLines(dataPath(QStringLiteral("t.txt"))), row.lines);
    }
}

// Each reader gives the same result for a file with the mark as for the file
// without it; the summary is what the reader makes of the first line.
TEST_F(TextFileTest, EveryReaderOfAUserFileIgnoresTheByteOrderMark) {
    const QString memoryRecord = QStringLiteral("MEM000 07100000 2 01 1 0 @@@ @@@ @ ");
    const struct {
        const char* name;
        QByteArray content;
        std::function<QString(const QString& path)> firstLine;
    } rows[] = {
        {"list file", "06000.00 Radio One\r\n06005.00 Two\r\n",
         [](const QString& p) {
             const auto l = readListFile(p, 10);
             return l && !l->lines.isEmpty() ? fitListLine(l->lines.first()).left(17) : QString();
         }},
        {"log file", "000 20040307 0130      09410     \r\n",
         [](const QString& p) {
             const auto l = readLogFile(p, 10);
             return l && !l->records.empty() ? l->records[0][0] + l->records[0][3] : QString();
         }},
        {"log screen format", "000100100000010\r\n",
         [](const QString& p) { return readLogGridFormat(p.left(p.lastIndexOf(QLatin1Char('/')))); }},
        {"station list", "06000.00 a\r\n",
         [](const QString& p) {
             StationStore s;
             return loadStationList(p, 10, s).loaded == 1 ? s.records[0].left(10) : QString();
         }},
        {"memory file", (memoryRecord + QStringLiteral("tag")).toLatin1() + "\r\n",
         [](const QString& p) {
             MemoryImage image;
             int bad = -1;
             if (!readMemoryFile(p, 9, image, &bad)) return QString();
             return image.record(0) + QString::number(bad);
         }},
        {"scratchpad", "9410,BBC,,,,,,,\r\n",
         [](const QString& p) {
             const auto rows = readScratchpadFile(p);
             return rows && !rows->isEmpty() ? rows->first().join(QLatin1Char('|')) : QString();
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString name = row.name == std::string("log screen format") ? QStringLiteral("loggridformat.ini")
                                                                          : QStringLiteral("user.txt");
        writeDataFile(name, row.content);
        const QString plain = row.firstLine(dataPath(name));
        ASSERT_FALSE(plain.isEmpty());
        writeDataFile(name, kMark + row.content);
        EXPECT_EQ(row.firstLine(dataPath(name)), plain);
    }
}

} // namespace
} // namespace dovrane::test

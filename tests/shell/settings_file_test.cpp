// The settings file and the window-position file: layout, round trips and the
// reader's handling of short, long, odd and missing files.
#include "shell/common_tables.h"
#include "shell/globals.h"
#include "shell/settings_file.h"
#include "platform/number_text.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace dovrane::test {
namespace {

// Each test sets the program's globals, writes or reads the settings file in ConfigDir and checks
// what the reader and writer make of it; the common tables are built for every test after the base
// set-up.
class SettingsFileTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        initcommontables();
    }

    // A settings file of the given lines, CR LF ended, where the program reads it.
    void writeSettings(const QList<QByteArray>& lines) {
        // Every line gets its own CR LF, the last one too, so {"a", "b"} becomes "a\r\nb\r\n", the
        // layout the writer itself produces.
        QByteArray all;
        for (const QByteArray& l : lines) all += l + "\r\n";
        writeConfigFile(SettingsFileName, all);
    }

    // Writes the bytes exactly as given, with no line ends added, so a test can lay down LF-only
    // or CR-only files; a failed open ends only this helper, not the test.
    static void writeConfigFile(const QString& name, const QByteArray& content) {
        QFile f(ConfigDir + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // Lines 1..4 as given, then Settings(1..31) at their defaults with one changed.
    QList<QByteArray> settingsLines(const QByteArray& line4 = " 0", int index = 0, const QByteArray& value = {}) {
        QList<QByteArray> lines{ConfigDir.toUtf8(), "4530N", "01245E", line4};
        for (int i = 1; i <= 31; ++i)
            lines << (i == index ? value : numTextBytes(defaultSetting(i)));
        return lines;
    }

    // Follows the writer's sign column: a leading space for zero and up, the minus in its place
    // otherwise, so 2 gives " 2" and -5.5 gives "-5.5".
    static QByteArray numTextBytes(float v) {
        return v < 0 ? QByteArray::number(v) : " " + QByteArray::number(v);
    }

    void expectDefaults(int from, int to) {
        for (int i = from; i <= to; ++i) EXPECT_EQ(Settings[size_t(i)], defaultSetting(i)) << "Settings(" << i << ")";
    }
};

TEST_F(SettingsFileTest, WrittenSettingsReadBackIdenticallyAndRewriteTheSameBytes) {
    ConfiguredDataFolder = DataFolder;
    RxLatitude = QStringLiteral("0000N");        // the equator is a place too
    RxLongitude = QStringLiteral("18000W");
    ConfiguredRxType = 3;
    // Index 0 is never written or read; entries 1 to 31 fill Settings(1..31), so values[20] is
    // -1000 and values[21] is 0.5.
    const std::array<float, 32> values{0, 5, 8, -5.5f, 30, 1, 2.5f, 15, 7, -2, 1, 0, 1, 1, 6, 1, 2, 3,
                                       1, 0, -1000, 0.5f, 1, 1, 3, 9, 255, 0, 99, 0, 1, 42};
    for (int i = 1; i <= 31; ++i) Settings[size_t(i)] = values[size_t(i)];

    QString error;
    ASSERT_TRUE(writeSettingsFile(&error)) << error.toStdString();
    const QByteArray first = readDataFile(SettingsFileName);
    const QList<QByteArray> lines = first.split('\n');
    // The file ends with a line end, so splitting 35 lines at LF leaves an empty 36th piece, and
    // the CR of each CR LF stays on its line.
    ASSERT_EQ(lines.size(), 36);                     // 35 lines, each ended
    EXPECT_TRUE(lines.last().isEmpty());
    for (int i = 0; i < 35; ++i) EXPECT_TRUE(lines[i].endsWith('\r')) << "line " << i + 1;
    EXPECT_EQ(lines[1], "0000N\r");
    // The receiver type also takes the sign column's leading space.
    EXPECT_EQ(lines[3], " 3\r");
    EXPECT_EQ(lines[6], "-5.5\r");                   // Settings(3)
    // A value below 1 is written without its leading zero.
    EXPECT_EQ(lines[24], " .5\r");                   // Settings(21)
    EXPECT_EQ(lines[23], "-1000\r");                 // Settings(20)

    const auto written = Settings;
    // Every setting and the type are spoiled first, so each value checked afterwards must come
    // from the file.
    Settings.fill(-1);
    RxType = 0;
    ASSERT_TRUE(readSettingsFile());
    for (int i = 1; i <= 31; ++i) EXPECT_EQ(Settings[size_t(i)], written[size_t(i)]) << "Settings(" << i << ")";
    // Settings(32) is not in the file, yet the reader puts it back to 0 from -1.
    EXPECT_EQ(Settings[32], 0.0f);
    EXPECT_EQ(RxType, 3);
    EXPECT_EQ(ConfiguredRxType, 3);
    EXPECT_EQ(RxLatitude, QStringLiteral("0000N"));
    EXPECT_EQ(RxLongitude, QStringLiteral("18000W"));
    EXPECT_EQ(DataFolder, ConfiguredDataFolder);

    // A second write of what was read gives the same bytes, so write, read and write again is
    // stable.
    ASSERT_TRUE(writeSettingsFile());
    EXPECT_EQ(readDataFile(SettingsFileName), first);
}

// A value the program keeps is written in a form the number value of a line
// reads (digits, one point, no exponent) and with every digit the Single
// needs: each reads back as itself. The ends of each range, three decimals
// inside them, and values below 0.0001, which came out as "1E-05".
TEST_F(SettingsFileTest, EveryNumberWrittenReadsBackAsItself) {
    struct Case {
        int index;
        float value;
    };
    // Index 27 with 1e-45f is the smallest positive float, and index 21 with 1e-30f lies far below
    // 0.0001; each must still be written without an exponent and come back exact.
    const Case cases[] = {
        {3, -13},          {3, 13},           {3, -12.5f},       {3, .5f},
        {4, 1},            {4, 30},           {4, 29.999f},      {4, 1.001f},      {7, 1.00001f},
        {20, -1000},       {20, 1000},        {20, -999.999f},   {20, 999.999f},   {20, 1e-05f},
        {21, -1e-05f},     {21, 0.00009f},    {21, 999.99994f},  {21, -999.99994f}, {21, 1e-30f},
        {23, 1},           {23, 9},           {25, 8.999f},      {26, 0},          {26, 254.999f},
        {27, 255},         {27, 0.001f},      {27, 1e-45f},      {28, 98.999f},    {29, 99},
        {31, 0.0001f},     {31, 3.0000002f},
    };
    RxLatitude = DefaultLatitude;
    RxLongitude = DefaultLongitude;
    for (const Case& c : cases) {
        // Every case starts from the defaults, so only the line under test differs and no value
        // from an earlier case carries over.
        for (int i = 1; i <= 31; ++i) Settings[size_t(i)] = defaultSetting(i);
        Settings[size_t(c.index)] = c.value;
        ConfiguredDataFolder = DataFolder;
        ASSERT_TRUE(writeSettingsFile());
        // Piece c.index + 3 of the LF split is Settings(c.index); trimming drops the CR and the
        // sign column's space.
        const QString line = QString::fromLatin1(readDataFile(SettingsFileName).split('\n').at(c.index + 3)).trimmed();
        SCOPED_TRACE(QStringLiteral("Settings(%1) written as \"%2\"").arg(c.index).arg(line).toStdString());
        EXPECT_FALSE(line.contains(QLatin1Char('E'), Qt::CaseInsensitive));
        // The text must parse through val, the program's own number reader, to the very same
        // float, before the settings reader is involved at all.
        EXPECT_EQ(float(val(line)), c.value);

        // -7 in every slot shows any setting the reader failed to set.
        Settings.fill(-7);
        readSettingsFile();
        EXPECT_EQ(Settings[size_t(c.index)], c.value);
        // No value the program writes may come back as a line it does not understand.
        EXPECT_TRUE(settingsNotUnderstood().isEmpty()) << settingsNotice().toStdString();
    }
}

// The reader takes the leading number of a line: spaces and tabs before it are skipped, text after
// it is dropped, a second point ends it ("12.5.3" gives 12.5), an empty or non-numeric line gives
// 0, and exponents are still read.
TEST_F(SettingsFileTest, NumbersOnTheLinesAreReadAsTheProgramWritesThem) {
    struct Case {
        int index;
        QByteArray text;
        float expected;
    };
    const Case cases[] = {
        {3, " .5", 0.5f}, {3, "-3", -3}, {20, "", 0}, {3, "  -5.5 hours", -5.5f},
        {26, "12.5.3", 12.5f}, {21, "?", 0}, {31, "\t7", 7},
        // as earlier builds wrote the smallest values
        {20, " 1E-05", 1e-05f}, {21, "-9.5E-05", -9.5e-05f}, {27, " 2.5E+02", 250},
    };
    for (const Case& c : cases) {
        writeSettings(settingsLines(" 0", c.index, c.text));
        readSettingsFile();
        EXPECT_EQ(Settings[size_t(c.index)], c.expected) << "line \"" << c.text.toStdString() << "\"";
    }
}

// Halves go to the even neighbour: "2.5" gives 2 and "3.5" gives 4, while "2.6" gives 3; 5, -1 or
// no number gives 0 for both RxType and ConfiguredRxType.
TEST_F(SettingsFileTest, ReceiverTypeIsTheNearestWholeNumber) {
    const std::pair<QByteArray, int> cases[] = {{" 3", 3}, {"2.6", 3}, {"2.5", 2}, {"3.5", 4}, {" 4", 4},
                                                {"5", 0},  {"-1", 0},  {"abc", 0}};
    for (const auto& [text, type] : cases) {
        writeSettings(settingsLines(text));
        readSettingsFile();
        EXPECT_EQ(RxType, type) << "line 4 \"" << text.toStdString() << "\"";
        EXPECT_EQ(ConfiguredRxType, type);
    }
}

TEST_F(SettingsFileTest, MissingFileGivesTheDefaults) {
    // RxType and Settings(4) are moved off their defaults first so the reset can be seen.
    RxType = 4;
    Settings[4] = 9;
    EXPECT_FALSE(readSettingsFile());
    EXPECT_EQ(DataFolder, QDir::homePath() + QStringLiteral("/ReZeri/"));
    EXPECT_EQ(ConfiguredDataFolder, DataFolder);
    EXPECT_EQ(RxType, 0);
    EXPECT_EQ(RxLatitude, DefaultLatitude);
    EXPECT_EQ(RxLongitude, DefaultLongitude);
    EXPECT_TRUE(validLatitude(DefaultLatitude));
    EXPECT_TRUE(validLongitude(DefaultLongitude));
    // Defaults of Settings(0) to Settings(32) in order: Settings(4) is 2, Settings(7) is 15 and
    // Settings(26) is 50.
    const float expected[] = {0, 1, 0, 0, 2, 1, 1, 15, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1,
                              0, 0, 0, 0, 0, 1, 3, 9, 50, 20, 0, 0, 0, 0, 0};
    for (int i = 0; i <= 32; ++i) EXPECT_EQ(Settings[size_t(i)], expected[i]) << "Settings(" << i << ")";
    // File-kind paths are built from the data folder, here its LOG subfolder.
    EXPECT_EQ(FileKindPath[4], DataFolder + QStringLiteral("LOG/"));
}

// A file that stops after Settings(2) still counts as read: the lines it has are used and
// everything after them takes its default.
TEST_F(SettingsFileTest, ShortFileKeepsWhatItHasAndDefaultsTheRest) {
    writeSettings({ConfigDir.toUtf8() + "data/", "4530N", "01245E", " 2", " 3", " 4"});
    EXPECT_TRUE(readSettingsFile());
    EXPECT_EQ(DataFolder, ConfigDir + QStringLiteral("data/"));
    EXPECT_EQ(RxLatitude, QStringLiteral("4530N"));
    EXPECT_EQ(RxType, 2);
    EXPECT_EQ(Settings[1], 3.0f);
    EXPECT_EQ(Settings[2], 4.0f);
    expectDefaults(3, 31);

    // With only the folder line, the location, the type and every setting fall back.
    writeSettings({ConfigDir.toUtf8()});
    readSettingsFile();
    EXPECT_EQ(RxLatitude, DefaultLatitude);
    EXPECT_EQ(RxType, 0);
    expectDefaults(1, 31);
}

TEST_F(SettingsFileTest, LinesAfterTheLastSettingAreIgnored) {
    // The eight extra lines hold 77, which no default equals, so any of them read into
    // Settings(32) would show.
    QList<QByteArray> lines = settingsLines(" 1");
    for (int i = 0; i < 8; ++i) lines << " 77";
    writeSettings(lines);
    readSettingsFile();
    EXPECT_EQ(Settings[32], 0.0f);
    expectDefaults(1, 31);
    EXPECT_EQ(RxType, 1);
}

TEST_F(SettingsFileTest, ValuesTheProgramCannotUseGiveTheirDefaults) {
    struct Case {
        int index;
        QByteArray text;
        float expected;
    };
    // A value out of its setting's range or not a number takes that setting's default: Settings(3)
    // keeps -13 but turns 13.5 into 0, Settings(1) rounds " 4.6" to 5 and keeps it, and
    // Settings(9) keeps 123.25 as it is.
    const Case cases[] = {
        {1, " 7", 1},      {1, " 0", 1},       {1, " 4.6", 5},    {2, " 9", 0},     {3, " 13.5", 0},
        {3, "-13", -13},   {4, " 0", 2},       {4, " 31", 2},     {7, "", 15},      {10, " 2", 0},
        {14, " 9", 1},     {14, " 0", 1},      {17, " 6", 6},     {20, " 1000", 1000}, {21, "-1001", 0},
        {23, " 0", 1},     {24, " 10", 3},     {25, "x", 9},      {26, " 256", 50}, {27, " 255", 255},
        {28, " 100", 0},   {31, " 99", 99},    {30, "-1", 0},
        {4, "99999999999999999999999999999999999999999999", 2},
        {8, "99999999999999999999999999999999999999999999", 0},
        {9, " 123.25", 123.25f},
    };
    for (const Case& c : cases) {
        writeSettings(settingsLines(" 0", c.index, c.text));
        readSettingsFile();
        EXPECT_EQ(Settings[size_t(c.index)], c.expected)
            << "Settings(" << c.index << ") from \"" << c.text.toStdString() << "\"";
        // The 44-digit lines overflow a float; what is kept must still be finite, here the
        // default.
        EXPECT_TRUE(std::isfinite(Settings[size_t(c.index)]));
    }
}

TEST_F(SettingsFileTest, FolderAndLocationLinesMustBeUsable) {
    const QString fallback = QDir::homePath() + QStringLiteral("/ReZeri/");
    const std::pair<QByteArray, QString> folders[] = {
        {"C:\\ReZeri\\", fallback},
        {"relative/path/", fallback},
        {"", fallback},
        {"/data/with\tcontrol/", fallback},
        {"/srv/radio", QStringLiteral("/srv/radio/")},
        {"/srv/r\xc3\xa4" "dio/", QString::fromUtf8("/srv/r\xc3\xa4" "dio/")},
        {"/srv/r\xe4" "dio/", fallback},            // a Latin-1 byte is not UTF-8
    };
    for (const auto& [line, folder] : folders) {
        QList<QByteArray> lines = settingsLines();
        lines[0] = line;
        writeSettings(lines);
        readSettingsFile();
        EXPECT_EQ(DataFolder, folder) << "line 1 \"" << line.toStdString() << "\"";
        // Paths built from the folder follow whichever folder was chosen, the fallback included.
        EXPECT_EQ(FileKindPath[13], folder + QStringLiteral("RTTY/"));
    }

    // A latitude is four digits, degrees then minutes, and an upper-case N or S: minutes above 59
    // or more than 90 degrees fail, while 9000S passes.
    const std::pair<QString, bool> latitudes[] = {
        {"4530N", true}, {"9000S", true}, {"0000N", true}, {"4530n", false}, {"4575N", false},
        {"9001N", false}, {"89.5N", false}, {"530N", false}, {"45300N", false},
    };
    for (const auto& [text, ok] : latitudes) EXPECT_EQ(validLatitude(text), ok) << text.toStdString();
    // A longitude may have four or five digits, so "1245W" and "01245E" both pass, up to 18000;
    // minutes above 59 and lower-case letters fail.
    const std::pair<QString, bool> longitudes[] = {
        {"01245E", true}, {"1245W", true}, {"18000W", true}, {"00000E", true}, {"18001E", false},
        {"01260E", false}, {"01245e", false}, {"245E", false}, {"0124.5E", false},
    };
    for (const auto& [text, ok] : longitudes) EXPECT_EQ(validLongitude(text), ok) << text.toStdString();

    // Each unusable location line falls back to its default on its own.
    QList<QByteArray> lines = settingsLines();
    lines[1] = "4575N";
    lines[2] = "19000E";
    writeSettings(lines);
    readSettingsFile();
    EXPECT_EQ(RxLatitude, DefaultLatitude);
    EXPECT_EQ(RxLongitude, DefaultLongitude);
}

// Each unusable line gives one entry naming the line, what it held and the default used in its
// place; settingsNotice carries the same entries.
TEST_F(SettingsFileTest, LinesThatCannotBeUsedAreNamedWithWhatStandsInTheirPlace) {
    const QString home = QDir::homePath() + QStringLiteral("/ReZeri/");
    struct Case {
        int line;              // 1..35
        QByteArray text;
        QString said;          // what the notice says of it; empty: understood
    } cases[] = {
        {1, "C:\\ReZeri\\", QStringLiteral("line 1, data folder \"C:\\ReZeri\\\": %1 is used").arg(home)},
        {2, "4575N", QStringLiteral("line 2, latitude \"4575N\": 5130N is used")},
        {3, "east", QStringLiteral("line 3, longitude \"east\": 00007W is used")},
        {4, " 7", QStringLiteral("line 4, receiver type \" 7\": 0 is used")},
        {5, " 9", QStringLiteral("line 5, serial port \" 9\": 1 is used")},
        {7, "five", QStringLiteral("line 7, local time minus UTC \"five\": 0 is used")},
        {8, " 40", QStringLiteral("line 8, size of the BDXC list \" 40\": 2 is used")},
        {28, " 12 dB", QStringLiteral("line 28, NRD-545 AGC medium \" 12 dB\": 3 is used")},
        {7, "-3.5", QString()},
        {4, " 2.6", QString()},
        {12, "anything", QString()},     // a placeholder line holds nothing the program uses
        // Control bytes are shown as escapes, printable text as it is.
        {5, "\x01\x02garbage", QStringLiteral("line 5, serial port \"\\x01\\x02garbage\": 1 is used")},
        {2, "45\x7f" "30N", QStringLiteral("line 2, latitude \"45\\x7f30N\": 5130N is used")},
        {3, "\x1b[1mEast\x85", QStringLiteral("line 3, longitude \"\\x1b[1mEast\\x85\": 00007W is used")},
        {3, "\xe9st \\x01", QString::fromLatin1("line 3, longitude \"\xe9st \\x01\": 00007W is used")},
        {1, "/srv/r\tdio/", QStringLiteral("line 1, data folder \"/srv/r\\x09dio/\": %1 is used").arg(home)},
        {30, "\x03", QStringLiteral("line 30, NRD-545 noise reduction \"\\x03\": 0 is used")},
    };
    // One line changes per case, so each case expects at most one entry.
    for (const Case& c : cases) {
        QList<QByteArray> lines = settingsLines();
        // c.line counts from 1, the list from 0.
        lines[c.line - 1] = c.text;
        writeSettings(lines);
        readSettingsFile();
        const QStringList said = settingsNotUnderstood();
        if (c.said.isEmpty()) {
            EXPECT_TRUE(said.isEmpty()) << "line " << c.line << ": " << said.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(settingsNotice().isEmpty());
        } else {
            // Control bytes, 0x7F and 0x85 among them, appear as \x escapes, while another byte
            // above 0x7F shows as its Latin-1 character.
            EXPECT_EQ(said, QStringList{c.said});
            EXPECT_TRUE(settingsNotice().contains(c.said));
        }
    }

    // A byte-order mark in front of the folder is no part of it.
    QList<QByteArray> lines = settingsLines();
    // The mark's three bytes are stripped before the folder is checked, so the folder is used and
    // no entry is made.
    lines[0] = "\xEF\xBB\xBF" + ConfigDir.toUtf8();
    writeSettings(lines);
    readSettingsFile();
    EXPECT_EQ(DataFolder, ConfigDir);
    EXPECT_TRUE(settingsNotUnderstood().isEmpty());

    // A file of nothing but garbage names every line, and a missing file nothing.
    writeSettings(QList<QByteArray>(35, "\x01\x02garbage"));
    readSettingsFile();
    EXPECT_EQ(settingsNotUnderstood().size(), 4 + 29);
    EXPECT_TRUE(settingsNotice().contains(QStringLiteral("and 21 more lines")));
    // Only the newline may be a control character in the notice, so every garbage byte must have
    // been escaped.
    for (QChar c : settingsNotice())
        EXPECT_TRUE(c == QLatin1Char('\n') || c.category() != QChar::Other_Control) << "U+" << int(c.unicode());
    // Reading with no file clears the list the last read left.
    QFile::remove(ConfigDir + SettingsFileName);
    readSettingsFile();
    EXPECT_TRUE(settingsNotUnderstood().isEmpty());
}

TEST_F(SettingsFileTest, ReaderAcceptsEveryLineEndAndFindsTheNameInAnyCase) {
    // This file is named in upper case and ends its lines with LF only; the next one uses CR only.
    const QByteArray lf = ConfigDir.toUtf8() + "\n4530N\n01245E\n 4\n 2\n 8";
    writeConfigFile(QStringLiteral("DOVRANE2.INI"), lf);
    EXPECT_TRUE(readSettingsFile());
    EXPECT_EQ(RxType, 4);
    EXPECT_EQ(Settings[1], 2.0f);
    EXPECT_EQ(Settings[2], 8.0f);
    QFile::remove(ConfigDir + QStringLiteral("DOVRANE2.INI"));

    writeConfigFile(SettingsFileName, ConfigDir.toUtf8() + "\r4530N\r01245E\r 1\r 3\r");
    readSettingsFile();
    EXPECT_EQ(RxType, 1);
    EXPECT_EQ(Settings[1], 3.0f);
}

TEST_F(SettingsFileTest, SettingsAreWrittenWhereTheyAreRead) {
    // The data folder is elsewhere; the file still goes back to ConfigDir.
    ConfiguredDataFolder = ConfigDir + QStringLiteral("elsewhere/");
    ConfiguredRxType = 2;
    ASSERT_TRUE(writeSettingsFile());
    EXPECT_TRUE(QFile::exists(ConfigDir + SettingsFileName));
    EXPECT_FALSE(QFile::exists(ConfiguredDataFolder + SettingsFileName));
    readSettingsFile();
    EXPECT_EQ(DataFolder, ConfiguredDataFolder);
    EXPECT_EQ(RxType, 2);
}

TEST_F(SettingsFileTest, FailedSettingsWriteSaysSoAndKeepsTheOldFile) {
    // A plain file named blocker sits where a folder of ConfigDir must be, so the settings file
    // cannot be created; the writer returns false and fills the error text.
    writeDataFile(QStringLiteral("blocker"), "a file where a folder should be");
    ConfigDir = dataPath(QStringLiteral("blocker/sub/"));
    QString error;
    EXPECT_FALSE(writeSettingsFile(&error));
    EXPECT_FALSE(error.isEmpty());

    // A folder in the file's place cannot be replaced; it stays as it was.
    ConfigDir = DataFolder;
    // A folder with the settings file's name makes the write fail without removing it.
    QDir().mkpath(ConfigDir + SettingsFileName);
    EXPECT_FALSE(writeSettingsFile(&error));
    EXPECT_TRUE(QFileInfo(ConfigDir + SettingsFileName).isDir());
}

// Line k of the positions file holds the left and top of window k, FormLeft[k] and FormTop[k], for
// k from 1 to 42.
class PositionsFileTest : public AppTest {
protected:
    void writePositions(const QByteArray& content) { writeDataFile(PositionsFileName, content); }
};

TEST_F(PositionsFileTest, LeftIsTheFirstNumberAndTopFollowsTheLastComma) {
    FormTop[3] = 77;
    FormTop[5] = 12;
    // "100,200,300" gives left 100 and top 300, "abc" gives left 0, and a line with no comma
    // leaves its top as it was, which is why FormTop[3] is 77 first.
    writePositions(" 1200, 800\r\n100,200,300\r\n500\r\nabc\r\n7,\r\n-3000, 0\r\n");
    EXPECT_TRUE(readPositionsFile());
    EXPECT_EQ(FormLeft[1], 1200);
    EXPECT_EQ(FormTop[1], 800);
    EXPECT_EQ(FormLeft[2], 100);
    EXPECT_EQ(FormTop[2], 300);
    EXPECT_EQ(FormLeft[3], 500);
    EXPECT_EQ(FormTop[3], 77);       // no comma: the top stays
    EXPECT_EQ(FormLeft[4], 0);
    EXPECT_EQ(FormLeft[5], 7);
    EXPECT_EQ(FormTop[5], 0);        // nothing after the comma
    EXPECT_EQ(FormLeft[6], -3000);
    EXPECT_EQ(FormTop[6], 0);
}

TEST_F(PositionsFileTest, ExtraLinesAndImpossibleValuesAreNotUsed) {
    QByteArray content;
    for (int k = 1; k <= 42; ++k) content += QByteArray::number(k * 10) + ", " + QByteArray::number(k) + "\r\n";
    content += " 9999, 9999\r\n 8888, 8888\r\n";
    writePositions(content);
    readPositionsFile();
    EXPECT_EQ(FormLeft[42], 420);
    EXPECT_EQ(FormTop[42], 42);
    EXPECT_EQ(FormLeft[0], 0);

    // Each number is checked on its own against ±40000: 45000 and -40001 become 0, 40000 is kept,
    // and an overflowing 20 digits becomes 0 without losing its top.
    writePositions(" 45000, -40001\r\n 99999999999999999999, 40000\r\n");
    readPositionsFile();
    EXPECT_EQ(FormLeft[1], 0);
    EXPECT_EQ(FormTop[1], 0);
    EXPECT_EQ(FormLeft[2], 0);
    EXPECT_EQ(FormTop[2], 40000);

    ASSERT_TRUE(QFile::remove(dataPath(PositionsFileName)));
    FormLeft[1] = 5;
    EXPECT_FALSE(readPositionsFile());
    EXPECT_EQ(FormLeft[1], 5);       // a missing file changes nothing
}

TEST_F(PositionsFileTest, StoringKeepsPartOfTheWindowOnTheScreen) {
    struct Case {
        int32_t left, top, width;
        int32_t storedLeft, storedTop;
    };
    // The left edge is moved so that left plus width reaches at least 1500: -100 with width 1000
    // ends at 900 and becomes 1500 - 1000 = 500, while -2000 with 4000 ends at 2000 and stays; a
    // negative top becomes 0.
    const Case cases[] = {
        {-3000, 0, 4000, -2500, 0}, {-2000, 10, 4000, -2000, 10}, {2400, -10, 4000, 2400, 0},
        {-100, 0, 1000, 500, 0},    {0, 0, 0, 1500, 0},
    };
    for (const Case& c : cases) {
        storePosition(12, c.left, c.top, c.width);
        EXPECT_EQ(FormLeft[12], c.storedLeft) << c.left << " width " << c.width;
        EXPECT_EQ(FormTop[12], c.storedTop);
    }
    // Indexes 0 and 43 lie outside 1 to 42 and are ignored.
    storePosition(0, 1, 2, 3);
    storePosition(43, 1, 2, 3);
    EXPECT_EQ(FormLeft[0], 0);
}

// Each number keeps a sign column, so 2400 and 1200 give " 2400, 1200" and 40000 and -40000 give "
// 40000,-40000"; a value beyond ±40000 is written as 0, so -45000 and 45000 give " 0, 0".
TEST_F(PositionsFileTest, WriterWritesFortyTwoLinesAndDropsImpossibleValues) {
    FormLeft[1] = 2400;
    FormTop[1] = 1200;
    FormLeft[2] = -3000;
    FormLeft[3] = -45000;
    FormTop[3] = 45000;
    FormLeft[4] = 40000;
    FormTop[4] = -40000;
    FormLeft[42] = 15;
    ASSERT_TRUE(writePositionsFile());
    const QList<QByteArray> lines = readDataFile(PositionsFileName).split('\n');
    ASSERT_EQ(lines.size(), 43);
    EXPECT_EQ(lines[0], " 2400, 1200\r");
    EXPECT_EQ(lines[1], "-3000, 0\r");
    EXPECT_EQ(lines[2], " 0, 0\r");
    EXPECT_EQ(lines[3], " 40000,-40000\r");
    EXPECT_EQ(lines[41], " 15, 0\r");
    EXPECT_EQ(FormLeft[3], -45000);   // only the file leaves the value out

    // What was written reads back the same and writes the same bytes.
    const QByteArray first = readDataFile(PositionsFileName);
    // Ones everywhere, so the read must set each value the file holds.
    FormLeft.fill(1);
    FormTop.fill(1);
    readPositionsFile();
    EXPECT_EQ(FormLeft[2], -3000);
    EXPECT_EQ(FormTop[4], -40000);
    ASSERT_TRUE(writePositionsFile());
    EXPECT_EQ(readDataFile(PositionsFileName), first);
}

TEST_F(PositionsFileTest, FailedWriteSaysSoAndReturnsFalse) {
    // A plain file named blocker stands where the folder must be, so the write fails; exactly one
    // box appears, and it names the positions file.
    writeDataFile(QStringLiteral("blocker"), "x");
    ConfigDir = dataPath(QStringLiteral("blocker/"));
    dialogs.expect(QStringLiteral("could not be saved"));
    EXPECT_FALSE(writePositionsFile());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown().first().text.contains(PositionsFileName));
}

} // namespace
} // namespace dovrane::test

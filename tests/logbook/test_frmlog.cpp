// The logbook windows as a user meets them: load, add, change, delete, sort,
// save and load again; the entry window one at a time; the screen format; a
// click on a frequency that tunes a simulated RX-320 and sets its mode.
#include "receiver/receiver.h"
#include "drivers/model_tables.h"
#include "drivers/rx320/rx320_state.h"
#include "lists/list_table_model.h"
#include "logbook/frmlog.h"
#include "logbook/frmlogformat.h"
#include "logbook/frmloginput.h"
#include "logbook/frmlogsort.h"
#include "logbook/log_record.h"
#include "panels/frmnorx.h"
#include "panels/panel_registry.h"
#include "platform/commport.h"
#include "shell/common_tables.h"
#include "shell/facade.h"
#include "shell/file_kinds.h"
#include "shell/frmsavefile.h"
#include "shell/globals.h"
#include "shell/unloadallforms.h"
#include "sim/rx320_sim.h"
#include "support/paste.h"
#include "support/test_env.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <functional>

namespace dovrane::test {
namespace {

// The file name given to log file kind 4 in every test below.
const QString kName = QStringLiteral("LOG_TEST.TXT");

// Builds a record from pairs of field index and text; fields that are not listed keep their
// default value.
LogRecord rec(std::initializer_list<std::pair<int, const char*>> fields) {
    LogRecord r;
    for (const auto& [f, text] : fields) r[size_t(f)] = QString::fromLatin1(text);
    return r;
}

class LogTest : public AppTest {
protected:
    // The log globals start empty: LogLast -1 means no record, and an empty LogGridFormat means no
    // screen format, so every field is shown.
    void SetUp() override {
        AppTest::SetUp();
        initcommontables();
        setFileKindPaths();
        Settings[6] = 1;
        LogRecords.clear();
        LogBeyond.clear();
        LogLast = -1;
        LogGridFormat.clear();
        FileKindName[4] = kName;
        registerLogFileKind();
    }
    // The log globals are cleared again after the base teardown, so no records reach the next
    // test.
    void TearDown() override {
        resetFacade();
        clearFileKindHandlers();
        AppTest::TearDown();
        LogRecords.clear();
        LogBeyond.clear();
        LogLast = -1;
    }
    // path() is the full name the log code saves to. file() reads the same file relative to the
    // data folder.
    QString path() const { return FileKindPath[4] + kName; }
    QByteArray file() const { return readDataFile(QStringLiteral("LOG/") + kName); }
    // The ASSERT inside this helper ends only the helper, not the calling test.
    void writeLog(const std::vector<LogRecord>& records) { ASSERT_TRUE(writeLogFile(path(), records)); }

    static bool enabled(frmLog* w, const char* name) {
        return w->findChild<QPushButton*>(QLatin1String(name))->isEnabled();
    }
    // Row 0 of the model is the blank row, so record i sits in row i + 1.
    static void select(frmLog* w, int row) { w->grid()->setCurrentIndex(w->model()->index(row, 0)); }
    // Lists the trimmed organisations in storage order, to check order after deletes and sorts.
    static QStringList organisations() {
        QStringList out;
        for (const LogRecord& r : LogRecords) out << r[LogFieldOrganisation].trimmed();
        return out;
    }
};

TEST_F(LogTest, ANewUserLoadsAddsChangesDeletesSortsSavesAndLoadsAgain) {
    writeLog({rec({{0, "20040301"}, {1, "1200"}, {3, "15400"}, {6, "Radio Canada"}, {13, "a"}}),
              rec({{0, "20040302"}, {1, "1300"}, {3, "06195"}, {6, "Deutsche Welle"}, {13, "u"}})});

    frmLog* w = forms::load<frmLog>();
    ASSERT_TRUE(LogOpen);
    // Add and Save stay off until a log is loaded. Only the blank row shows, with 16 columns: the
    // number and 15 fields.
    EXPECT_FALSE(enabled(w, "cmdAddrecord")) << "records can be added once a log is loaded";
    EXPECT_FALSE(enabled(w, "cmdSave"));
    EXPECT_TRUE(enabled(w, "cmdLoad"));
    EXPECT_EQ(w->model()->rowCount(), 1);
    EXPECT_EQ(w->model()->columnCount(), 16) << "no format file: every field and the number";

    ASSERT_TRUE(runLoader(4, 0));
    // LogLast is the index of the last record, so 1 means two records.
    EXPECT_EQ(LogLast, 1);
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblDBname"))->text(), kName);
    EXPECT_TRUE(enabled(w, "cmdAddrecord"));
    ASSERT_EQ(w->model()->rowCount(), 3) << "the blank row, then one row per record";
    // Records are numbered from 000, so grid row 2 is record 001. Its frequency shows padded to
    // the field's width.
    EXPECT_EQ(w->cell(2, 0), QStringLiteral("001"));
    EXPECT_EQ(w->cell(2, 4), QStringLiteral("06195    "));

    // Add: the entry window, one at a time.
    w->cmdAddrecord_Click();
    frmLoginput* in = forms::loaded<frmLoginput>();
    ASSERT_TRUE(in);
    EXPECT_EQ(in->windowTitle(), QStringLiteral("Input Record 002"));
    EXPECT_FALSE(enabled(w, "cmdAddrecord"));
    EXPECT_FALSE(enabled(w, "cmdDeleterecord"));
    EXPECT_FALSE(enabled(w, "cmdSort"));
    w->cmdAddrecord_Click();   // a second Add while it is open does nothing
    EXPECT_EQ(LogLast, 1);
    in->setBox(0, QStringLiteral("20040303"));
    // "930" is stored as "0930". "9410,5" is stored as "09410.500": a decimal comma is accepted,
    // and the value is written as five whole digits and three decimals.
    in->setBox(1, QStringLiteral("930"));
    in->setBox(3, QStringLiteral("9410,5"));
    in->setBox(6, QStringLiteral("BBC"));
    in->setBox(13, QStringLiteral("a"));
    EXPECT_EQ(in->box(6)->maxLength(), 20);
    in->cmdOK_Click();
    EXPECT_FALSE(LoginputOpen);
    ASSERT_EQ(LogLast, 2);
    EXPECT_EQ(LogRecords[2][1], QStringLiteral("0930"));
    EXPECT_EQ(LogRecords[2][3], QStringLiteral("09410.500"));
    // A box left empty stays an empty field.
    EXPECT_EQ(LogRecords[2][2], QString());
    EXPECT_EQ(w->model()->rowCount(), 4);
    EXPECT_TRUE(enabled(w, "cmdAddrecord"));

    // Change: the boxes hold the record without its trailing blanks.
    select(w, 2);
    w->cmdChangerecord_Click();
    in = forms::loaded<frmLoginput>();
    ASSERT_TRUE(in);
    EXPECT_EQ(in->windowTitle(), QStringLiteral("Change record 001"));
    EXPECT_EQ(in->box(6)->text(), QStringLiteral("Deutsche Welle"));
    in->setBox(12, QStringLiteral("fair"));
    in->cmdOK_Click();
    EXPECT_EQ(LogRecords[1][12], QStringLiteral("fair"));
    EXPECT_EQ(LogRecords[1][3], QStringLiteral("06195"));
    EXPECT_EQ(LogLast, 2);

    // Delete the first record, after the question.
    select(w, 1);
    // The delete question names the record number and its padded frequency. Cancel keeps the
    // record, and Ok deletes it.
    dialogs.expect(QStringLiteral("record 000 about frequency 15400    ?"), dialogs::Answer::Cancel);
    w->cmdDeleterecord_Click();
    EXPECT_EQ(LogLast, 2);
    dialogs.expect(QStringLiteral("record 000 about frequency"), dialogs::Answer::Ok);
    w->cmdDeleterecord_Click();
    EXPECT_EQ(organisations(), (QStringList{QStringLiteral("Deutsche Welle"), QStringLiteral("BBC")}));
    EXPECT_EQ(w->model()->rowCount(), 3);

    // Sort on the frequency.
    frmLogsort* sort = forms::load<frmLogsort>();
    EXPECT_EQ(LogSortKey, 0);
    sort->option(2)->setChecked(true);
    EXPECT_EQ(LogSortKey, 2);
    sort->cmdOK_Click();
    EXPECT_FALSE(LogsortOpen);
    EXPECT_EQ(organisations(), (QStringList{QStringLiteral("Deutsche Welle"), QStringLiteral("BBC")}));
    // 06195 sorts before 09410.500, so the order stays. Column 7 is field 6, the organisation,
    // because column 0 holds the number.
    EXPECT_EQ(w->cell(2, 7), QStringLiteral("BBC"));

    // Save, load again: every field comes back padded to its width.
    dialogs.expect(QStringLiteral("File LOG_TEST.TXT already exist."), dialogs::Answer::Yes);
    dialogs.expect(QStringLiteral("The data is now saved\nto the file LOG_TEST.TXT"));
    EXPECT_TRUE(w->cmdSave_Click());
    const std::vector<LogRecord> before = LogRecords;
    ASSERT_TRUE(runLoader(4, 0));
    ASSERT_EQ(LogLast, 1);
    // After reloading, every field has exactly its width, and its trimmed text matches what was
    // saved.
    for (size_t r = 0; r < 2; ++r)
        for (int f = 0; f < LogFields; ++f) {
            EXPECT_EQ(LogRecords[r][size_t(f)].size(), logField(f).width);
            EXPECT_EQ(LogRecords[r][size_t(f)].trimmed(), before[r][size_t(f)].trimmed());
        }

    // Loaded and saved with no change: the same bytes.
    const QByteArray saved = file();
    dialogs.expect(QStringLiteral("already exist"), dialogs::Answer::Yes);
    dialogs.expect(QStringLiteral("The data is now saved"));
    EXPECT_TRUE(w->cmdSave_Click());
    EXPECT_EQ(file(), saved);

    // The blank top row is no record.
    select(w, 0);
    // The blank top row is no record, so Change says so in a dialog titled "Logging".
    dialogs.expect(QStringLiteral("No record selected"));
    w->cmdChangerecord_Click();
    EXPECT_EQ(dialogs.shown().back().title, QStringLiteral("Logging"));

    // Close: saved after the question, then an empty grid, the log kept.
    dialogs.expect(QStringLiteral("already exist"), dialogs::Answer::Yes);
    dialogs.expect(QStringLiteral("The data is now saved"));
    // Close saves after the replace question and then empties the grid, but LogRecords still holds
    // the two records.
    w->cmdClose_Click();
    EXPECT_EQ(w->model()->rowCount(), 1);
    EXPECT_FALSE(enabled(w, "cmdAddrecord"));
    EXPECT_EQ(LogLast, 1);

    dialogs.expect(QStringLiteral("from the Logging window"), dialogs::Answer::No);
    // No to the leaving question still closes the window.
    w->cmdExit_Click();
    EXPECT_FALSE(LogOpen);
}

TEST_F(LogTest, AnEntryLeftEmptyOrCancelledChangesNothing) {
    writeLog({rec({{3, "09410"}, {6, "Only"}})});
    frmLog* w = forms::load<frmLog>();
    ASSERT_TRUE(runLoader(4, 0));

    // First OK is pressed with every box empty, then Cancel after typing. Either way no record is
    // added, and Add is enabled again.
    for (bool cancel : {false, true}) {
        w->cmdAddrecord_Click();
        frmLoginput* in = forms::loaded<frmLoginput>();
        ASSERT_TRUE(in);
        if (cancel) {
            in->setBox(6, QStringLiteral("typed"));
            in->cmdCancel_Click();
        } else {
            in->cmdOK_Click();
        }
        EXPECT_EQ(LogLast, 0);
        EXPECT_EQ(w->model()->rowCount(), 2);
        EXPECT_TRUE(enabled(w, "cmdAddrecord"));
    }

    // A frequency the field cannot hold is refused and the window stays.
    w->cmdAddrecord_Click();
    frmLoginput* in = forms::loaded<frmLoginput>();
    // Six whole digits do not fit the five-digit frequency field, so OK is refused and the window
    // stays open.
    in->setBox(3, QStringLiteral("123456"));
    dialogs.expect(QStringLiteral("does not fit the log"));
    in->cmdOK_Click();
    EXPECT_TRUE(LoginputOpen);
    in->setBox(3, QString());
    in->setBox(6, QStringLiteral("x"));
    in->cmdOK_Click();
    ASSERT_EQ(LogLast, 1);
    // A frequency left empty is stored as "00000".
    EXPECT_EQ(LogRecords[1][3], QStringLiteral("00000"));

    // Deleting every record leaves an empty log.
    for (int i = 0; i < 2; ++i) {
        select(w, 1);
        dialogs.expect(QStringLiteral("You are sure you want to delete"), dialogs::Answer::Ok);
        w->cmdDeleterecord_Click();
    }
    EXPECT_EQ(LogLast, -1);
    EXPECT_EQ(w->model()->rowCount(), 1);
}

TEST_F(LogTest, APastedLineBreakStaysInsideItsRecord) {
    writeLog({rec({{0, "20040301"}, {3, "15400"}, {6, "Radio Canada"}, {12, "fair"}})});
    frmLog* w = forms::load<frmLog>();
    ASSERT_TRUE(runLoader(4, 0));
    w->cmdAddrecord_Click();
    frmLoginput* in = forms::loaded<frmLoginput>();
    ASSERT_TRUE(in);

    // Each text box, as pasted and as its record keeps it: a line break or
    // other control character becomes a blank, after the box's length cut.
    const struct {
        int field;
        QString pasted;
        const char* kept;
    } texts[] = {
        {0, QStringLiteral("20040303\r\n"), "20040303"},
        {2, QStringLiteral("9\t3"), "9 3"},
        {4, QStringLiteral("3\r\n44"), "3 44"},
        {5, QStringLiteral("E\nG"), "E G"},
        {6, QStringLiteral("Radio\r\nAlpha"), "Radio Alpha"},
        {7, QStringLiteral("\tSackville"), " Sackville"},
        {8, QStringLiteral("5\r\n9"), "5 9"},
        {12, QStringLiteral("weak\r\nfade"), "weak fade"},
        {13, QStringLiteral("u\r"), "u"},
        {14, QString(QChar(1)) + QStringLiteral("x"), " x"},
    };
    // The boxes are cut to their length before control characters become blanks. "20040303\r\n" is
    // cut to 8 and keeps the date alone, while "\tSackville" keeps its leading blank.
    for (const auto& t : texts) pasteInto(in->box(t.field), t.pasted);

    // The frequency is a number: the entry refuses it as it refuses a text
    // the log cannot keep, and the window stays open.
    pasteInto(in->box(3), QStringLiteral("9500\r\n"));
    dialogs.expect(QStringLiteral("holds characters the log file cannot keep"));
    in->cmdOK_Click();
    EXPECT_TRUE(LoginputOpen);
    EXPECT_EQ(LogRecords.size(), 1u);
    pasteInto(in->box(3), QStringLiteral("9500"));
    in->cmdOK_Click();
    ASSERT_EQ(LogLast, 1);

    dialogs.expect(QStringLiteral("already exist"), dialogs::Answer::Yes);
    dialogs.expect(QStringLiteral("The data is now saved"));
    EXPECT_TRUE(w->cmdSave_Click());
    // Two records give two lines, each ended by CR LF, so no pasted break split a record.
    EXPECT_EQ(file().count('\n'), 2) << "one line a record";
    EXPECT_EQ(file().count('\r'), 2);
    ASSERT_TRUE(runLoader(4, 0));
    ASSERT_EQ(LogLast, 1);
    EXPECT_EQ(LogRecords[0][12].trimmed(), QStringLiteral("fair"));
    for (const auto& t : texts)
        EXPECT_EQ(LogRecords[1][size_t(t.field)], QString::fromLatin1(t.kept).leftJustified(logField(t.field).width))
            << t.field;
    // The pasted text "9500" is kept padded to the 9-wide field as "09500    ".
    EXPECT_EQ(LogRecords[1][3], QStringLiteral("09500    "));
}

TEST_F(LogTest, AFailedSaveSaysSoAndKeepsTheOldFile) {
    writeLog({rec({{3, "09410"}, {6, "Old"}})});
    const QByteArray old = file();
    frmLog* w = forms::load<frmLog>();
    ASSERT_TRUE(runLoader(4, 0));
    // The character Ω cannot be written to the log file, so saving fails.
    LogRecords[0][12] = QStringLiteral("\u03a9 cannot be kept");
    dialogs.expect(QStringLiteral("already exist"), dialogs::Answer::Yes);
    dialogs.expect(QStringLiteral("Something went wrong"));
    EXPECT_FALSE(w->cmdSave_Click());
    // The failed save leaves the old bytes in place, and the writer registered for the file
    // chooser also reports false.
    EXPECT_EQ(file(), old);
    EXPECT_EQ(runWriter(4), std::optional<bool>(false)) << "the chooser's writer says so too";

    // A file longer than the log holds: what fits, and how many were left out.
    QByteArray lines;
    // 1003 lines give records 0 to 1000 (LogLast 1000, 1001 records). The remaining 2 lines are
    // reported. With the log full, Add refuses and opens no entry window.
    for (int i = 0; i < 1003; ++i) lines += "000 20040307\r\n";
    writeDataFile(QStringLiteral("LOG/") + kName, lines);
    dialogs.expect(QStringLiteral("2 lines at the end of the file were not loaded"));
    ASSERT_TRUE(runLoader(4, 0));
    EXPECT_EQ(LogLast, 1000);
    w->grid()->setCurrentIndex(w->model()->index(1, 0));
    dialogs.expect(QStringLiteral("no record can be added"));
    w->cmdAddrecord_Click();
    EXPECT_FALSE(LoginputOpen);
}

// Close puts the log away only once the file holds it. After a Close whose
// save was declined or failed, the record added tonight is still in the grid,
// Save and Save As still work, and closing the window or ending the program
// still asks; once the way is clear, Save writes it.
TEST_F(LogTest, CloseEmptiesTheLogOnlyWhenItsSaveWroteTheFile) {
    // Each row spoils the save before Close and mends it afterwards; closes says whether that
    // Close should put the log away.
    const QString folder = QDir(FileKindPath[4]).absolutePath();
    const QString logPath = path();
    // Each spoil makes the write fail or the user decline it; its mend undoes that.
    const struct {
        const char* name;
        dialogs::Answer answer;   // to the replace question
        std::function<void()> spoil;
        std::function<void()> mend;
        bool closes;
    } rows[] = {
        {"the save writes the file", dialogs::Answer::Yes, [] {}, [] {}, true},
        {"the log's folder is a file now", dialogs::Answer::Yes,
         [&] {
             ASSERT_TRUE(QDir(folder).removeRecursively());
             QFile f(folder);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         [&] {
             ASSERT_TRUE(QFile::remove(folder));
             ASSERT_TRUE(QDir().mkpath(folder));
         },
         false},
        {"a folder stands at the log's name", dialogs::Answer::Yes,
         [&] {
             // A folder is placed at the log's own name, so the file cannot be replaced.
             ASSERT_TRUE(QFile::remove(logPath));
             ASSERT_TRUE(QDir().mkpath(logPath));
         },
         [&] { ASSERT_TRUE(QDir().rmdir(logPath)); }, false},
        {"a record the file cannot take", dialogs::Answer::Yes,
         [] { LogRecords[0][12] = QStringLiteral("\u03a9 cannot be kept"); },
         [] { LogRecords[0][12] = QStringLiteral("fair"); }, false},
        {"the user answers No", dialogs::Answer::No, [] {}, [] {}, false},
        {"the user answers Cancel", dialogs::Answer::Cancel, [] {}, [] {}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts afresh: a one-record log is loaded and a second record, "Tonight", is
        // added through the entry window.
        writeLog({rec({{0, "20040306"}, {3, "06195"}, {6, "Old"}})});
        frmLog* w = forms::load<frmLog>();
        ASSERT_TRUE(runLoader(4, 0));
        w->cmdAddrecord_Click();
        frmLoginput* in = forms::loaded<frmLoginput>();
        ASSERT_TRUE(in);
        in->setBox(0, QStringLiteral("20040307"));
        in->setBox(3, QStringLiteral("9410"));
        in->setBox(6, QStringLiteral("Tonight"));
        in->cmdOK_Click();
        ASSERT_EQ(LogLast, 1);

        row.spoil();
        dialogs.expect(QStringLiteral("already exist"), row.answer);
        // Only a Yes to the replace question leads on to a second dialog: the saved message, or
        // the request to try again.
        if (row.answer == dialogs::Answer::Yes)
            dialogs.expect(row.closes ? QStringLiteral("The data is now saved") : QStringLiteral("PLEASE TRY AGAIN"));
        w->cmdClose_Click();
        // No queued dialog is left over, so each expected question was shown.
        EXPECT_EQ(dialogs.pending(), 0);
        if (row.closes) {
            EXPECT_EQ(w->model()->rowCount(), 1);
            EXPECT_FALSE(enabled(w, "cmdSave"));
            EXPECT_FALSE(enabled(w, "cmdSaveas"));
            // With the log saved, closing the window and ending the program ask nothing. The file
            // holds both records, read back with room for 10.
            EXPECT_TRUE(toolWindowsMayClose()) << "the log is saved: nothing to ask";
            w->close();
            EXPECT_FALSE(LogOpen);
            ASSERT_TRUE(readLogFile(logPath, 10));
            EXPECT_EQ(readLogFile(logPath, 10)->records.size(), 2u);
            continue;
        }
        // After a declined or failed save, the grid keeps the blank row and both records, and
        // every button needed to save again stays enabled.
        ASSERT_EQ(w->model()->rowCount(), 3) << "the grid still shows the log";
        EXPECT_EQ(w->cell(2, 7).trimmed(), QStringLiteral("Tonight"));
        for (const char* b : {"cmdSave", "cmdSaveas", "cmdClose", "cmdAddrecord"}) EXPECT_TRUE(enabled(w, b)) << b;

        // Closing the window and ending the program both ask; Cancel keeps it.
        dialogs.expect(QStringLiteral("from the Logging window"), dialogs::Answer::Cancel);
        w->close();
        EXPECT_TRUE(LogOpen);
        dialogs.expect(QStringLiteral("from the Logging window"), dialogs::Answer::Cancel);
        EXPECT_FALSE(toolWindowsMayClose());
        EXPECT_TRUE(LogOpen);

        // Once the way is clear, Close saves tonight's record and puts the log away.
        row.mend();
        dialogs.expect(QStringLiteral("already exist"), dialogs::Answer::Yes);
        dialogs.expect(QStringLiteral("The data is now saved"));
        w->cmdClose_Click();
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(w->model()->rowCount(), 1);
        const std::optional<LogFileContent> saved = readLogFile(logPath, 10);
        ASSERT_TRUE(saved);
        ASSERT_EQ(saved->records.size(), 2u);
        EXPECT_EQ(saved->records[1][LogFieldOrganisation].trimmed(), QStringLiteral("Tonight"));
        w->close();
        EXPECT_FALSE(LogOpen);
    }
}

// A log an editor saved with a UTF-8 byte-order mark in front: the first
// record's fields stand in their columns, and a Save writes the log without
// the mark, so the file reads back the same.
TEST_F(LogTest, AByteOrderMarkInFrontOfTheLogIsNoPartOfTheFirstRecord) {
    // Two records, with fields placed so that a shift by the mark's three bytes would show in
    // every field checked.
    writeLog({rec({{0, "20040307"}, {1, "0130"}, {3, "09410"}, {6, "BBC"}, {13, "u"}}),
              rec({{0, "20040308"}, {3, "06195"}, {6, "Deutsche Welle"}})});
    const QByteArray plain = file();
    const struct {
        const char* name;
        QByteArray front;
        bool mark;   // the front is a byte-order mark, not text
    } rows[] = {
        {"no mark", QByteArray(), false},
        {"a UTF-8 byte-order mark", QByteArray("\xEF\xBB\xBF"), true},
    };
    frmLog* w = forms::load<frmLog>();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row writes its front bytes ahead of the same plain log.
        writeDataFile(QStringLiteral("LOG/") + kName, row.front + plain);
        ASSERT_TRUE(runLoader(4, 0));
        ASSERT_EQ(LogLast, 1);
        EXPECT_EQ(LogRecords[0][LogFieldDate], QStringLiteral("20040307"));
        // The fields land in their own columns: the frequency padded to 9 wide and the RX setting
        // padded to 4.
        EXPECT_EQ(LogRecords[0][LogFieldFrequency], QStringLiteral("09410    "));
        EXPECT_EQ(LogRecords[0][LogFieldOrganisation].trimmed(), QStringLiteral("BBC"));
        EXPECT_EQ(LogRecords[0][LogFieldRxSetting], QStringLiteral("u   "));
        EXPECT_EQ(w->cell(1, 1), QStringLiteral("20040307"));
        dialogs.expect(QStringLiteral("already exist"), dialogs::Answer::Yes);
        dialogs.expect(QStringLiteral("The data is now saved"));
        EXPECT_TRUE(w->cmdSave_Click());
        // The save writes the plain bytes, so the mark is gone.
        EXPECT_EQ(file(), plain);
    }
}

// The lines a long log could not hold belong to that file: a log loaded after
// it starts without them, and a Save writes only its own records.
TEST_F(LogTest, ALogLoadedAfterALongerOneSavesOnlyItsOwnRecords) {
    // The 1004 records exceed the 1001 the log holds, so 3 lines are left unloaded.
    std::vector<LogRecord> big;
    for (int i = 0; i < 1004; ++i) {
        LogRecord r = rec({{0, "20040301"}, {3, "15400"}});
        r[LogFieldOrganisation] = QStringLiteral("Big %1").arg(i);
        big.push_back(r);
    }
    const struct {
        const char* name;
        int records;   // in the second file
    } rows[] = {
        {"two records", 2},
        {"an empty file", 0},
        {"a log that fills the capacity", 1001},
    };
    frmLog* w = forms::load<frmLog>();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        writeLog(big);
        dialogs.expect(QStringLiteral("3 lines at the end of the file were not loaded"));
        ASSERT_TRUE(runLoader(4, 0));

        std::vector<LogRecord> small;
        for (int i = 0; i < row.records; ++i) {
            LogRecord r = rec({{0, "20040302"}, {3, "09410"}});
            r[LogFieldOrganisation] = QStringLiteral("Small %1").arg(i);
            small.push_back(r);
        }
        // Loading the second file must drop the first file's unloaded lines. 1001 records fill the
        // log exactly, so no lines are left over and no dialog is shown.
        writeLog(small);
        ASSERT_TRUE(runLoader(4, 0));
        EXPECT_EQ(LogLast, row.records - 1);
        dialogs.expect(QStringLiteral("already exist"), dialogs::Answer::Yes);
        dialogs.expect(QStringLiteral("The data is now saved"));
        EXPECT_TRUE(w->cmdSave_Click());
        EXPECT_EQ(dialogs.pending(), 0);
        const std::optional<LogFileContent> saved = readLogFile(path(), 100000);
        ASSERT_TRUE(saved);
        // The file holds exactly the second file's records, in order. The empty file saves as no
        // records.
        ASSERT_EQ(int(saved->records.size()), row.records);
        for (int i = 0; i < row.records; ++i)
            EXPECT_EQ(saved->records[size_t(i)][LogFieldOrganisation].trimmed(), QStringLiteral("Small %1").arg(i));
    }
}

// A file longer than the log holds keeps the lines that were not loaded:
// every path that saves the log writes them back after the others, whatever
// was done to the records loaded.
TEST_F(LogTest, EverySaveWritesBackTheLinesBeyondTheCapacity) {
    // 1005 records give 1001 loaded and 4 unloaded. Each path must write the 4 back at the end.
    enum class Path { Save, Close, SaveAsSameName, DeleteThenSave, SortThenSave };
    const struct {
        const char* name;
        Path path;
        int lines;   // in the file after the save
    } rows[] = {
        {"Save", Path::Save, 1005},
        {"Close", Path::Close, 1005},
        {"Save As to the same name", Path::SaveAsSameName, 1005},
        {"Delete, then Save", Path::DeleteThenSave, 1004},
        {"Sort, then Save", Path::SortThenSave, 1005},
    };
    // Record i names itself; the loaded ones in falling order, so a sort moves them.
    const auto org = [](int i) { return QStringLiteral("Station %1").arg(i < 1001 ? 2000 - i : i); };
    std::vector<LogRecord> all;
    for (int i = 0; i < 1005; ++i) {
        LogRecord r = rec({{0, "20040307"}, {3, "09410"}});
        r[LogFieldOrganisation] = org(i);
        all.push_back(r);
    }
    frmLog* w = forms::load<frmLog>();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        writeLog(all);
        dialogs.expect(QStringLiteral("4 lines at the end of the file were not loaded"));
        ASSERT_TRUE(runLoader(4, 0));
        ASSERT_EQ(LogLast, 1000);
        switch (row.path) {
        case Path::DeleteThenSave:
            select(w, 1);
            dialogs.expect(QStringLiteral("You are sure you want to delete"), dialogs::Answer::Ok);
            w->cmdDeleterecord_Click();
            // A delete leaves 1004 lines. The first record saved is then org(1), because org(0)
            // was deleted.
            [[fallthrough]];
        case Path::Save:
            dialogs.expect(QStringLiteral("already exist"), dialogs::Answer::Yes);
            dialogs.expect(QStringLiteral("The data is now saved"));
            EXPECT_TRUE(w->cmdSave_Click());
            break;
        case Path::SortThenSave: {
            frmLogsort* sort = forms::load<frmLogsort>();
            // Option 3 is checked. The expected first record, org(1000), was last among those
            // loaded, so the sort reorders them.
            sort->option(3)->setChecked(true);
            sort->cmdOK_Click();
            dialogs.expect(QStringLiteral("already exist"), dialogs::Answer::Yes);
            dialogs.expect(QStringLiteral("The data is now saved"));
            EXPECT_TRUE(w->cmdSave_Click());
            break;
        }
        case Path::Close:
            dialogs.expect(QStringLiteral("already exist"), dialogs::Answer::Yes);
            dialogs.expect(QStringLiteral("The data is now saved"));
            w->cmdClose_Click();
            break;
        case Path::SaveAsSameName: {
            // Save As saves the current FileKind. Giving it the same name brings the replace
            // question first.
            FileKind = 4;
            frmSavefile* s = forms::load<frmSavefile>();
            s->findChild<QComboBox*>(QStringLiteral("cmbSavefile"))->setEditText(kName);
            dialogs.expect(QStringLiteral("This file already exist."), dialogs::Answer::Yes);
            dialogs.expect(QStringLiteral("The data is now saved"));
            s->cmdOK_Click();
            break;
        }
        }
        EXPECT_EQ(dialogs.pending(), 0);
        const std::optional<LogFileContent> saved = readLogFile(path(), 100000);
        ASSERT_TRUE(saved);
        ASSERT_EQ(int(saved->records.size()), row.lines);
        // The four lines not loaded, as they were, at the end.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(saved->records[size_t(row.lines - 4 + k)][LogFieldOrganisation].trimmed(), org(1001 + k));
        EXPECT_EQ(file().left(4), QByteArray("000 "));
        // The last 162 bytes are taken as the last line. Its number continues after the others and
        // wraps at 1000: 1005 lines give "004", and 1004 give "003".
        EXPECT_EQ(file().right(162).left(4), QByteArray::number((row.lines - 1) % 1000).rightJustified(3, '0') + ' ')
            << "numbered on after the others";
        const QString first = saved->records[0][LogFieldOrganisation].trimmed();
        EXPECT_EQ(first, row.path == Path::SortThenSave ? org(1000)
                         : row.path == Path::DeleteThenSave ? org(1) : org(0));
    }
}

TEST_F(LogTest, TheScreenFormatChoosesTheColumns) {
    // One character per field: '1' shows the field. Here fields 3, 6 and 13 show, so 4 columns
    // appear with the number.
    writeDataFile(QStringLiteral("loggridformat.ini"), "000100100000010\r\n");
    writeLog({rec({{0, "20040307"}, {3, "09410"}, {6, "BBC"}, {13, "u"}})});
    frmLog* w = forms::load<frmLog>();
    ASSERT_TRUE(runLoader(4, 0));
    ASSERT_EQ(w->model()->columnCount(), 4);
    EXPECT_EQ(w->titles()->item(0, 1)->text(), QStringLiteral("Frequency"));
    EXPECT_EQ(w->grid()->columnWidth(1), 72);
    EXPECT_EQ(w->cell(1, 3), QStringLiteral("u   "));

    frmLogFormat* f = forms::load<frmLogFormat>();
    // The length text sums the widths of the fields shown. Swapping field 13 (4 wide) for field 0
    // (8 wide) turns 036 into 040.
    EXPECT_EQ(f->lengthText(), QStringLiteral("036"));
    f->check(0)->setChecked(true);
    f->check(13)->setChecked(false);
    // Each check box rewrites LogGridFormat as soon as it changes.
    EXPECT_EQ(LogGridFormat, QStringLiteral("100100100000000"));
    EXPECT_EQ(f->lengthText(), QStringLiteral("040"));
    for (int i = 0; i < 15; ++i) f->check(i)->setChecked(true);
    EXPECT_EQ(f->lengthText(), QStringLiteral("156"));
    f->cmdSave_Click();
    // Saving the format writes the 15 characters followed by CRLF.
    EXPECT_EQ(readDataFile(QStringLiteral("loggridformat.ini")), QByteArray("111111111111111\r\n"));
    f->cmdOK_Click();
    EXPECT_FALSE(LogFormatOpen);
    // OK closes the format window and rebuilds the grid with all 15 fields plus the number.
    ASSERT_EQ(w->model()->columnCount(), 16);
    EXPECT_EQ(w->titles()->item(0, 15)->text(), QStringLiteral("Aux"));
    EXPECT_EQ(w->cell(1, 1), QStringLiteral("20040307"));
}

TEST_F(LogTest, EveryPanelsLoggingItemOpensTheLogWindow) {
    registerPanelWindows();
    frmNoRx* p = forms::load<frmNoRx>();
    ASSERT_TRUE(p && p->isLoaded());
    // The logging item is taken from the panel's menu by its object name and triggered like a user
    // click.
    QAction* item = p->menuItem(QStringLiteral("mnuLog"));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_TRUE(LogOpen);
    frmLog* w = forms::loaded<frmLog>();
    EXPECT_TRUE(w->isVisible());
    p->hide();
    // ReZeri brings back the panel for the receiver type that was hidden.
    w->cmdRezeri_Click();
    EXPECT_TRUE(p->isVisible()) << "ReZeri shows the panel of the receiver type";
    forms::destroyAll();
}

// Records the last frequency A with three decimals, and returns it as the text of its box.
struct BoxPanel : PanelHandlers {
    QString text;
    void frequencyAChanged(double kHz) override { text = QString::number(kHz, 'f', 3); }
    QString frequencyText() const override { return text; }
};

TEST_F(LogTest, AFrequencyClickTunesTheReceiverAndSetsTheRecordsMode) {
    sim::Rx320Sim sim;
    ASSERT_TRUE(sim.start());
    CommPort port;
    port.setDeviceName(sim.devicePath());
    ASSERT_TRUE(port.setSettings(QStringLiteral("1200,N,8,1")));
    ASSERT_TRUE(port.open());
    receiver().usePort(&port);
    RxType = 3;
    initrx320tables();
    receiver().rx320().bw = 2;
    receiver().rx320().agc = 2;
    BoxPanel panel;
    setOpenPanel(&panel);

    // Record 1 has a frequency, a SINPO code, a second frequency and mode "u". Record 2 has no RX
    // setting.
    writeLog({rec({{3, "09410"}, {4, "45444"}, {8, "6195"}, {13, "u"}}), rec({{3, "15400"}, {13, ""}})});
    frmLog* w = forms::load<frmLog>();
    ASSERT_TRUE(runLoader(4, 0));
    // Columns: 0 number, 1 date, 2 start, 3 end, 4 frequency, 5 SINPO, ... 9 the first "//Freq".
    w->grdLog_Click(1, 4);
    EXPECT_EQ(receiver().rx320().freq, 9410);
    EXPECT_EQ(receiver().rx320().mode, 1) << "the record's \"u\" sets USB";
    EXPECT_EQ(LogOpen ? w->frequencyBox()->text() : QString(), QString()) << "this panel fills no box";

    // A click on the SINPO column leaves the receiver where it was.
    w->grdLog_Click(1, 5);   // the SINPO code is no frequency
    EXPECT_EQ(receiver().rx320().freq, 9410);
    w->grdLog_Click(1, 9);
    EXPECT_EQ(receiver().rx320().freq, 6195);
    // A record without an RX setting tunes but keeps the previous mode.
    w->grdLog_Click(2, 4);   // no RX setting: the mode stays
    EXPECT_EQ(receiver().rx320().freq, 15400);
    EXPECT_EQ(receiver().rx320().mode, 1);
    dialogs.expect(QStringLiteral("Frequency outside range"));
    // The blank row has no usable frequency, so the range dialog appears and the receiver stays on
    // 15400.
    w->grdLog_Click(0, 4);
    EXPECT_EQ(receiver().rx320().freq, 15400);

    // Enter in the frequency box tunes to it; a double click empties it.
    w->frequencyBox()->setText(QStringLiteral("7100,5"));
    w->txtFrequencyA_Enter();
    EXPECT_DOUBLE_EQ(receiver().rx320().freq, 7100.5);
    w->txtFrequencyA_DblClick();
    EXPECT_TRUE(w->frequencyBox()->text().isEmpty());

    // Get Current Setting: UTC from the clock, the panel's frequency, the mode letter.
    w->cmdAddrecord_Click();
    frmLoginput* in = forms::loaded<frmLoginput>();
    ASSERT_TRUE(in);
    // The time comes from the clock, the frequency from the panel's text set by the last tune, and
    // the mode as its letter.
    in->cmdGetcurrentsetting_Click();
    EXPECT_EQ(in->box(0)->text(), QStringLiteral("20040307"));
    EXPECT_EQ(in->box(1)->text(), QStringLiteral("0130"));
    EXPECT_EQ(in->box(3)->text(), QStringLiteral("7100.500"));
    EXPECT_EQ(in->box(13)->text(), QStringLiteral("u"));
    // With the frequency box already filled, the button asks before overwriting; No keeps what was
    // typed.
    dialogs.expect(QStringLiteral("current record by current Rx setting"), dialogs::Answer::No);
    in->box(3)->setText(QStringLiteral("1"));
    in->cmdGetcurrentsetting_Click();
    EXPECT_EQ(in->box(3)->text(), QStringLiteral("1"));
    in->cmdCancel_Click();

    // The teardown follows the same order as the scratchpad test: window, panel, facade, port,
    // then simulator.
    w->unload();
    clearOpenPanel(&panel);
    resetFacade();
    port.close();
    sim.stop();
}

} // namespace
} // namespace dovrane::test

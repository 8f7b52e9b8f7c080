// The BDXC, own-list and ".320" windows: loading through the kind's loader,
// the time selection, capacity, garbage files, and a click that tunes each
// simulated receiver (mode letter first or after, as each list does).
#include "drivers/model_tables.h"
#include "support/waits.h"
#include "drivers/rx320/rx320_state.h"
#include "receiver/receiver.h"
#include "lists/frm320files.h"
#include "lists/frmbdxc.h"
#include "lists/frmown.h"
#include "lists/list_table_model.h"
#include "logbook/frmlog.h"
#include "panels/panel_rig.h"
#include "panels/tool_windows.h"
#include "platform/commport.h"
#include "shell/common_tables.h"
#include "shell/facade.h"
#include "shell/facade_rig.h"
#include "shell/file_kinds.h"
#include "shell/globals.h"
#include "sim/ar7030_sim.h"
#include "sim/nrd535_sim.h"
#include "sim/nrd545_sim.h"
#include "sim/rx320_sim.h"
#include "support/test_env.h"

#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableView>
#include <QTableWidget>

namespace dovrane::test {
namespace {

// Country in columns 0-16, organisation 17-34, time 35-47 and frequencies from 48, ended by CR LF
// so that the lines join into a file.
QByteArray bdxcLine(const char* country, const char* org, const char* time, const char* freqs) {
    QByteArray l = QByteArray(country).leftJustified(17, ' ', true);
    l += QByteArray(org).leftJustified(18, ' ', true);
    l += QByteArray(time).leftJustified(13, ' ', true);
    return l + freqs + "\r\n";
}

// The name takes columns 0-19, followed by a fixed country, language and time. The mode letter
// sits at column 43 and the frequencies start at column 50.
QByteArray ownLine(const char* org, char mode, const char* freqs) {
    QByteArray l = QByteArray(org).leftJustified(20, ' ', true) + "SWE ENG 0100-0130";
    l = l.leftJustified(43, ' ') + mode;
    return l.leftJustified(50, ' ') + freqs + "\r\n";
}

// Kinds 1, 2 and 10 are BDXC, the own list and .320 files. Each is read from its folder, BDXC/,
// OWN/ or F320/, and the same numbers are passed to runLoader.
class ListWindowTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        initcommontables();
        setFileKindPaths();
        Settings[4] = 1;
        Settings[5] = 1;
        FileKindName[1] = QStringLiteral("BDX_A07TOE.TXT");
        FileKindName[2] = QStringLiteral("OWN_TEST.TXT");
        FileKindName[10] = QStringLiteral("test.320");
    }
    // The global records and the shown count are cleared after the base teardown, so no test
    // starts with a list that another test loaded.
    void TearDown() override {
        resetFacade();
        clearFileKindHandlers();
        AppTest::TearDown();
        BdxcRecords.clear();
        BdxcShownCount = 0;
        OwnRecords.clear();
        F320Records.clear();
    }
};

TEST_F(ListWindowTest, BdxcSelectsByTimeAndKeepsTheGridOnCancel) {
    writeDataFile(QStringLiteral("BDXC/BDX_A07TOE.TXT"),
                  bdxcLine("Germany", "Deutsche Welle", "2300-0100", "6075,9545") +
                      bdxcLine(".", "DW relay", "1000-1100", "15275") +
                      bdxcLine("Sweden", "Radio Sweden", "1000-1000", "6065,1,2,3,4,5,6,7,8,9,10,11"));
    frmBdxc* w = forms::load<frmBdxc>();
    ASSERT_TRUE(BdxcOpen);
    EXPECT_EQ(w->titles()->item(0, 1)->text(), QStringLiteral(" Broadcast Org"));
    EXPECT_EQ(w->model()->columnCount(), 10);

    dialogs.expectInput(QStringLiteral("Enter time in UTC (Format: hhmm)."), QStringLiteral("2330"));
    // 2330 falls only in 2300-0100, so one record shows. The model keeps a blank row 0 above it,
    // which makes two rows. The dialog's default is the UTC clock as hhmm, which this environment
    // expects to be 0130.
    ASSERT_TRUE(runLoader(1, 0));
    EXPECT_EQ(dialogs.shown().back().defaultText, QStringLiteral("0130")) << "UTC now";
    EXPECT_EQ(dialogs.shown().back().title, QStringLiteral("Selection Criterium"));
    EXPECT_EQ(BdxcShownCount, 1);
    EXPECT_EQ(w->model()->rowCount(), 2);
    EXPECT_EQ(w->cell(1, 3), QStringLiteral(" 6075"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblDBname"))->text(), QStringLiteral("BDX_A07TOE.TXT"));
    // The title gains its trailing dot only once a file has been loaded.
    EXPECT_EQ(w->titles()->item(0, 1)->text(), QStringLiteral(" Broadcast Org."));

    // At 1000 the DW relay line shows, with its country filled in from the ditto, while Sweden's
    // 1000-1000 stays hidden.
    dialogs.expectInput(QStringLiteral("Enter 'all'"), QStringLiteral("1000"));
    ASSERT_TRUE(runLoader(1, 0));
    ASSERT_EQ(BdxcShownCount, 1) << "1000-1000 only shows with all";
    EXPECT_EQ(w->cell(1, 0), QStringLiteral("Germany         ")) << "the ditto resolved";
    EXPECT_EQ(w->cell(1, 1), QStringLiteral("DW relay         ")) << "row 1 of this selection, not of the last";

    // The upper-case ALL counts as "all", and all three records show.
    dialogs.expectInput(QStringLiteral("Enter 'all'"), QStringLiteral("ALL"));
    ASSERT_TRUE(runLoader(1, 0));
    EXPECT_EQ(BdxcShownCount, 3);
    EXPECT_EQ(w->cell(3, 9), QString()) << "the seventh frequency place; the rest are not shown";

    // A new file, then Cancel or 0000: the old list stays, the titles follow the new name.
    FileKindName[1] = QStringLiteral("ILG_X01TOW.TXT");
    writeDataFile(QStringLiteral("BDXC/ILG_X01TOW.TXT"), bdxcLine("A", "B", "0000-2400", "7100"));
    // Both the cancelled answer and 0000 keep the three shown rows. The new one-line file is still
    // read, giving two records (one more than its lines), and the titles switch to the ILG set.
    dialogs.expectInput(QStringLiteral("Enter 'all'"), QString(), true);
    ASSERT_TRUE(runLoader(1, 0));
    EXPECT_EQ(BdxcShownCount, 3);
    EXPECT_EQ(BdxcRecords.size(), 2u);
    EXPECT_EQ(w->titles()->item(0, 1)->text(), QStringLiteral(" Language"));
    dialogs.expectInput(QStringLiteral("Enter 'all'"), QStringLiteral("0000"));
    ASSERT_TRUE(runLoader(1, 0));
    EXPECT_EQ(w->model()->rowCount(), 4);
}

TEST_F(ListWindowTest, LongAndGarbledFilesNeverCrash) {
    // More lines than the list holds: what fits, and a word on the rest.
    QByteArray many;
    // 1005 lines against a capacity of 1000: the five dropped lines are reported before the time
    // question.
    for (int i = 0; i < 1005; ++i) many += bdxcLine("C", "O", "0000-2400", "6000");
    writeDataFile(QStringLiteral("BDXC/BDX_A07TOE.TXT"), many);
    frmBdxc* b = forms::load<frmBdxc>();
    dialogs.expect(QStringLiteral("5 lines at the end of the file were not loaded"));
    dialogs.expectInput(QStringLiteral("Enter 'all'"), QStringLiteral("all"));
    ASSERT_TRUE(runLoader(1, 0));
    EXPECT_EQ(BdxcShownCount, 1000);

    frmOwn* o = forms::load<frmOwn>();
    frm320Files* f = forms::load<frm320Files>();
    // The fixed seed repeats the same junk every run, and one buffer is written as all three
    // kinds. allow lets the time question and the dropped-lines note appear any number of times.
    QRandomGenerator rng(1802);
    dialogs.allow(QStringLiteral("Enter 'all'"));
    dialogs.allow(QStringLiteral("were not loaded"));
    for (int round = 0; round < 10; ++round) {
        QByteArray junk(int(rng.bounded(20000)), '\0');
        for (char& ch : junk) ch = char(rng.bounded(256));
        writeDataFile(QStringLiteral("BDXC/BDX_A07TOE.TXT"), junk);
        writeDataFile(QStringLiteral("OWN/OWN_TEST.TXT"), junk);
        writeDataFile(QStringLiteral("F320/test.320"), junk);
        ASSERT_TRUE(runLoader(1, 0));
        b->select(QStringLiteral("all"));
        ASSERT_TRUE(runLoader(2, 0));
        ASSERT_TRUE(runLoader(10, 0));
        // Cell 12 of the own list is always empty, as in the parser test. The row counts must
        // equal the records held, and every 97th BDXC row is read only to build its texts.
        for (int r = 0; r < o->model()->rowCount(); ++r) EXPECT_EQ(o->cell(r, 12), QString());
        EXPECT_EQ(o->model()->rowCount(), int(OwnRecords.size()));
        EXPECT_EQ(f->model()->rowCount(), int(F320Records.size()));
        for (int r = 0; r < b->model()->rowCount(); r += 97) b->cell(r, 9);
    }
    // A missing file says so and keeps what was shown.
    const int rows = o->model()->rowCount();
    // Kind 2 now points at a file that is not there: the loader returns false and the grid keeps
    // the rows of the earlier load.
    FileKindName[2] = QStringLiteral("OWN_NONE.TXT");
    dialogs.expect(QStringLiteral("could not be read"));
    ASSERT_FALSE(runLoader(2, 0)) << "the loader did not take the file";
    EXPECT_EQ(o->model()->rowCount(), rows);
}

// A list window makes a row's texts only when the row is drawn. Each case is
// a file of the widest real values (names of their full width in capitals,
// frequencies to the hertz at the top of the range, lines cut at their 100th
// column) and the cells every row shows. The rows are read in an order that
// jumps about, then again after a second load of the lines in reverse order,
// then once more after the records in memory are gone: the grid keeps showing
// the rows of its load, each with its own texts.
struct ShownRows {
    const char* name;
    // Loader number as passed to runLoader: 2 for the own list, 10 for .320.
    int kind;
    // File lines without their ends; the load adds CR LF.
    QList<QByteArray> lines;
    // Expected cells for each line in file order; the blank grid row 0 is not listed.
    QList<QStringList> rows;
};

// Nineteen characters, the full width of an own-list name cell, so it shows uncut.
const QString k19 = QStringLiteral("RADIO ROMANIA INTL.");
// The own list's third line is 103 characters long, so its sixth frequency lies past column 100
// and its cell is empty. In the .320 case doubled inner quotes stay doubled, and notes without a
// trailing comma are dropped.
const std::vector<ShownRows> kShownRows{
    {"Own",
     2,
     {"RADIO ROMANIA INTL. ROU ENG 0000-2400      u      29999.999,32016.666,15400.125,9999.995,7125.755",
      "BOSNIA-HERCEGOVINA  WWW WWW 2300-0100      w      ,,,29999.999,10,9.999,32016.666",
      "RADIO ROMANIA INTL. ROU ENG 0000-2400      L      29999.999,32016.666,15400.125,21999.995,7125.755,6000",
      "SHORT"},
     {{k19, "ROU", "ENG", "0000-2400", "29999.999", "32016.666", "15400.125", "9999.995", "7125.755", "", "", "", "", "U"},
      {"BOSNIA-HERCEGOVINA ", "WWW", "WWW", "2300-0100", "", "", "", "29999.999", "10", "", "32016.666", "", "", "W"},
      {k19, "ROU", "ENG", "0000-2400", "29999.999", "32016.666", "15400.125", "21999.995", "7125.755", "", "", "", "",
       "L"},
      {"SHORT              ", "   ", "   ", "         ", "", "", "", "", "", "", "", "", "", " "}}},
    {".320",
     10,
     {"\"RADIO SWEDEN INTL.\",29.999999,USB,2,3,4,5,\"HORBY SWEDEN\",PORTUGUESE,0000,2400,NOTES OF THE STATION AND "
      "MORE,12,13,14,",
      "\"BEACON\",9.41,LSB,,,,,HERE,CW,0000,0030,NOTES WITHOUT THEIR COMMA",
      "\"SAY \"\"HI\"\"\",0.1,AM,,,,,,,,,,",
      "A,32.016666,B,3,4,5,6,7,8,9,10,11,12,13,14,15,16,"},
     {{"RADIO SWEDEN INTL.", "29999.999", "USB", "HORBY SWEDEN", "PORTUGUESE", "0000", "2400", "NOTES OF THE STATION"},
      {"BEACON", "09410.000", "LSB", "HERE", "CW", "0000", "0030", ""},
      {"SAY \"\"HI\"\"", "00100.000", "AM", "", "", "", "", ""},
      {"A", "32016.666", "B", "7", "8", "9", "10", "11"}}},
};

TEST_F(ListWindowTest, RowsMadeWhenDrawnShowWhatTheFileHolds) {
    for (const ShownRows& c : kShownRows) {
        SCOPED_TRACE(c.name);
        // Both windows derive from GridListWindow, so one check serves both.
        GridListWindow* w = c.kind == 2 ? static_cast<GridListWindow*>(forms::load<frmOwn>())
                                        : static_cast<GridListWindow*>(forms::load<frm320Files>());
        const QString path = c.kind == 2 ? QStringLiteral("OWN/OWN_TEST.TXT") : QStringLiteral("F320/test.320");
        const int n = int(c.lines.size());
        // Writes the lines with CR LF, in reverse order if asked, and runs the kind's loader; an
        // ASSERT here returns only from the lambda.
        const auto load = [&](bool reversed) {
            QByteArray text;
            for (int k = 0; k < n; ++k) text += c.lines[reversed ? n - 1 - k : k] + "\r\n";
            writeDataFile(path, text);
            ASSERT_TRUE(runLoader(c.kind, 0));
        };
        // Grid row r shows line r (or its mirror), row 0 is blank; rows read in
        // the order given, the last row read before a load the first after it.
        const auto check = [&](bool reversed, const std::vector<int>& order, const char* when) {
            ASSERT_EQ(w->model()->rowCount(), n + 1) << when;
            for (int r : order) {
                // Reversed, grid row r shows c.rows[n - r]: with four lines, row 1 shows the last.
                // Row 0 expects an empty list, whose value() gives an empty string for every
                // column. Columns are read right to left.
                const QStringList want = r == 0 ? QStringList() : c.rows[reversed ? n - r : r - 1];
                for (int col = w->model()->columnCount() - 1; col >= 0; --col)
                    EXPECT_EQ(w->model()->data(w->model()->index(r, col)).toString(), want.value(col))
                        << when << ", row " << r << ", column " << col;
            }
        };
        load(false);
        check(false, {0, 4, 2, 3, 1}, "first load");
        load(true);
        check(true, {1, 4, 0, 3, 2}, "second load, lines reversed");
        // Paints the grid once, so the view itself asks for the rows' texts.
        w->grid()->viewport()->grab();   // drawn through the view
        // Once the records are cleared, the model has to answer from what it took at load time.
        c.kind == 2 ? OwnRecords.clear() : F320Records.clear();
        check(true, {2, 0, 1, 4, 3}, "records in memory gone");
    }
}

// The panel's frequency handler finds the windows by their open flags.
class ListFanOutTest : public PanelTest {};

TEST_F(ListFanOutTest, ThePanelWritesItsFrequencyIntoEveryOpenListWindow) {
    // Four list windows are loaded, then the own list is unloaded. The QPointer shows the object
    // still exists, so only its closed state keeps the panel from writing it.
    auto* panel = loadPanel<RecordingPanel<1>>();
    frmBdxc* b = forms::load<frmBdxc>();
    frm320Files* f = forms::load<frm320Files>();
    frmLog* l = forms::load<frmLog>();
    frmOwn* o = forms::load<frmOwn>();
    o->frequencyBox()->setText(QStringLiteral("old"));
    const QPointer<frmOwn> closed(o);
    o->unload();
    // 9650 arrives in each open window's box as 9650.00, with two decimals.
    panel->frequencyAChanged(9650);
    for (ListWindow* w : std::initializer_list<ListWindow*>{b, f, l})
        EXPECT_EQ(w->frequencyBox()->text(), QStringLiteral("9650.00")) << w->metaObject()->className();
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->frequencyBox()->text(), QStringLiteral("old")) << "a closed window is not written";
}

// The same clicks on every receiver.
template <class Sim>
class ListClickTest : public ListWindowTest, protected ReceiverLink<Sim> {
protected:
    using Link = ReceiverLink<Sim>;
    using Link::panel;
    using Link::port;
    using Link::sim;
    // The receiver link is attached after the list globals are set and detached before they are
    // torn down.
    void SetUp() override {
        ListWindowTest::SetUp();
        this->attach();
    }
    void TearDown() override {
        this->detach();
        ListWindowTest::TearDown();
    }
    void open() {
        // Port settings indexed by model number, with entry 0 unused: 1200 baud for the AR7030 and
        // RX320, 4800 for the NRD535 and NRD545.
        static const char* kSettings[] = {"", "1200,N,8,1", "4800,N,8,1", "1200,N,8,1", "4800,N,8,1"};
        initModelTables(Model());
        if (Model() == 3) {
            receiver().rx320().bw = 2;
            receiver().rx320().agc = 2;
        }
        this->openDriver(Model(), kSettings[Model()]);
    }
    // Waits for the frequency the receiver reports back; -1 when none comes, which fails every
    // EXPECT_NEAR that uses it.
    double tuned() {
        const std::optional<double> f = awaited([&] { return Update2RxFreq(); });
        return f.value_or(-1);
    }
    // Each simulator's model number, given for each type below.
    static int Model();
};

template <> int ListClickTest<sim::Ar7030Sim>::Model() { return 1; }
template <> int ListClickTest<sim::Nrd535Sim>::Model() { return 2; }
template <> int ListClickTest<sim::Rx320Sim>::Model() { return 3; }
template <> int ListClickTest<sim::Nrd545Sim>::Model() { return 4; }

using Sims = ::testing::Types<sim::Ar7030Sim, sim::Nrd535Sim, sim::Rx320Sim, sim::Nrd545Sim>;
// Every click test runs once on each of the four simulators.
TYPED_TEST_SUITE(ListClickTest, Sims);

TYPED_TEST(ListClickTest, AFrequencyClickTunesWithTheListsModeLetter) {
    this->open();
    this->writeDataFile(QStringLiteral("BDXC/BDX_A07TOE.TXT"), bdxcLine("Sweden", "Radio Sweden", "0000-2400", "6065,9490"));
    this->writeDataFile(QStringLiteral("OWN/OWN_TEST.TXT"), ownLine("Radio Sweden", 'u', "7100,9,11,12,13,14,15,9700"));
    this->writeDataFile(QStringLiteral("F320/test.320"), "\"Beacon\",3.5,LSB,,,,,Here,CW,0000,2400,,\r\n");

    for (const char* name : {"frmBdxc", "frmOwn", "frm320Files"})
        EXPECT_TRUE(toolWindowRegistered(QLatin1String(name))) << name << ": its panel menu item is enabled";
    frmBdxc* b = forms::load<frmBdxc>();
    this->dialogs.expectInput(QStringLiteral("Enter 'all'"), QStringLiteral("all"));
    ASSERT_TRUE(runLoader(1, 0));
    // Row 1, column 4 is the second frequency cell, 9490; frequencies start at column 3.
    b->grdBdxc_Click(1, 4);
    EXPECT_NEAR(this->tuned(), 9490, 0.003);
    b->grdBdxc_Click(1, 2);   // the time column tunes nothing
    EXPECT_NEAR(this->tuned(), 9490, 0.003);
    // The empty cell passes 0, which the range check refuses with this dialog, so 9490 stays
    // tuned.
    this->dialogs.expect(QStringLiteral("Frequency outside range"));
    b->grdBdxc_Click(1, 5);   // an empty frequency cell passes 0
    EXPECT_NEAR(this->tuned(), 9490, 0.003);

    frmOwn* o = forms::load<frmOwn>();
    ASSERT_TRUE(runLoader(2, 0));
    EXPECT_EQ(o->cell(1, 13), QStringLiteral("U"));
    // The own list tunes 7100 and passes the lower-case mode letter, although its cell shows U.
    o->grdOwn_Click(1, 4);
    EXPECT_NEAR(this->tuned(), 7100, 0.003);
    EXPECT_EQ(awaited([&] { return ConvertRx2mfa(); }), QStringLiteral("u"));
    o->grdOwn_Click(1, 11);   // the eighth frequency, shown, tunes too
    EXPECT_NEAR(this->tuned(), 9700, 0.003);

    frm320Files* f = forms::load<frm320Files>();
    ASSERT_TRUE(runLoader(10, 0));
    EXPECT_EQ(f->cell(1, 1), QStringLiteral("03500.000"));
    this->panel.calls.clear();
    // Column 6 holds the end time, yet the click tunes the row's 3500 kHz with mode l for LSB. The
    // Mode call comes before the frequency, and the current cell moves to frequency column 1.
    f->grd320Files_Click(1, 6);
    EXPECT_NEAR(this->tuned(), 3500, 0.003);
    EXPECT_EQ(awaited([&] { return ConvertRx2mfa(); }), QStringLiteral("l"));
    ASSERT_FALSE(this->panel.calls.isEmpty());
    EXPECT_TRUE(this->panel.calls.first().startsWith(QStringLiteral("Mode"))) << "the mode first, then the frequency";
    EXPECT_EQ(f->grid()->currentIndex().column(), 1);

    // The panels' frequency lands in each open window's box.
    this->panel.calls.clear();
    // A frequency typed into each window's box and entered tunes the receiver to 7200.
    for (ListWindow* w : std::initializer_list<ListWindow*>{b, o, f}) {
        w->frequencyBox()->setText(QStringLiteral("7200"));
        w->txtFrequencyA_Enter();
        EXPECT_NEAR(this->tuned(), 7200, 0.003);
    }
}

} // namespace
} // namespace dovrane::test

namespace dovrane::test {
namespace {

// A second file whose question is refused: the grid goes on showing, and a
// click goes on tuning, the rows the last accepted answer chose, although the
// records in memory are the new file's.
struct Refusal {
    const char* name;
    // The text typed into the time question.
    const char* answer;
    // True when the dialog is cancelled rather than answered.
    bool cancelled;
};
// Lets gtest print a parameter by its name.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

// Runs on the AR7030 simulator only.
class BdxcRefusalTest : public ListClickTest<sim::Ar7030Sim>, public ::testing::WithParamInterface<Refusal> {};

TEST_P(BdxcRefusalTest, TheGridAndItsClicksKeepTheLastAcceptedSelection) {
    open();
    FileKindName[1] = QStringLiteral("BDX_A07TOE.TXT");
    writeDataFile(QStringLiteral("BDXC/BDX_A07TOE.TXT"),
                  bdxcLine("Japan", "NHK World", "0000-0100", "11000") +
                      bdxcLine("Sweden", "Radio Sweden", "1100-1300", "6065,9490") +
                      bdxcLine("Germany", "Deutsche Welle", "1000-1400", "15275"));
    frmBdxc* w = forms::load<frmBdxc>();
    // At 1200 NHK's 0000-0100 is off, while Radio Sweden and Deutsche Welle are on, so two rows
    // show.
    dialogs.expectInput(QStringLiteral("Enter 'all'"), QStringLiteral("1200"));
    ASSERT_TRUE(runLoader(1, 0));
    ASSERT_EQ(BdxcShownCount, 2);
    // Every cell of the accepted selection, blank row 0 included, kept to compare after the
    // refusal.
    std::vector<QStringList> shown;
    for (int r = 0; r < w->model()->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < w->model()->columnCount(); ++c) row << w->cell(r, c);
        shown.push_back(row);
    }

    FileKindName[1] = QStringLiteral("BDX_B08TOE.TXT");
    writeDataFile(QStringLiteral("BDXC/BDX_B08TOE.TXT"),
                  bdxcLine("France", "RFI", "0000-2400", "7315,9790") + bdxcLine("China", "CRI", "0000-2400", "7190") +
                      bdxcLine("Cuba", "RHC", "0000-2400", "5040") + bdxcLine("Iran", "IRIB", "0000-2400", "7320"));
    const Refusal& refusal = GetParam();
    dialogs.expectInput(QStringLiteral("Enter 'all'"), QLatin1String(refusal.answer), refusal.cancelled);
    // The refused answer still loads the four new lines, giving five records, one more than the
    // lines. The shown count, the file name label and every cell stay those of the first file.
    ASSERT_TRUE(runLoader(1, 0));
    ASSERT_EQ(BdxcRecords.size(), 5u) << "the new file is in memory";
    EXPECT_EQ(BdxcShownCount, 2);
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblDBname"))->text(), QStringLiteral("BDX_A07TOE.TXT"));
    ASSERT_EQ(w->model()->rowCount(), int(shown.size()));
    for (int r = 0; r < int(shown.size()); ++r)
        for (int c = 0; c < w->model()->columnCount(); ++c)
            EXPECT_EQ(w->cell(r, c), shown[size_t(r)].value(c)) << "row " << r << ", column " << c;

    // Clicks follow what the grid shows: row 1 is Radio Sweden, whose second frequency is 9490,
    // and row 2 is Deutsche Welle at 15275, whatever the new records hold.
    w->grdBdxc_Click(1, 4);
    EXPECT_NEAR(tuned(), 9490, 0.003) << "Radio Sweden's second frequency, on screen in row 1";
    w->grdBdxc_Click(2, 3);
    EXPECT_NEAR(tuned(), 15275, 0.003) << "Deutsche Welle, on screen in row 2";
}

// Cancel, an empty answer, 0000, three digits and 2401 are all answers bdxcTimeAnswer refuses. The
// lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Answers, BdxcRefusalTest,
                         ::testing::Values(Refusal{"Cancel", "", true}, Refusal{"Empty", "", false},
                                           Refusal{"Midnight", "0000", false}, Refusal{"ThreeDigits", "930", false},
                                           Refusal{"PastMidnight", "2401", false}),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

} // namespace
} // namespace dovrane::test

/*
 * Tests the conversion windows that turn a broadcast dBase table or an aero text list into an .ftl
 * station list under RX2DB, along with the finder dialog that picks the source. Each test writes
 * its source files into a folder under DataFolder and loads a window with forms::load. It then
 * reaches the source either through the modal finder, driven by a queued call, or through
 * selectConnect with FileKindPath[0] pointing at the folder. Finally it clicks Convert, pumps
 * events until the window stops converting, and checks the written list and the boxes announced
 * through dialogs.expect. The wait uses a QPointer, so a window that unloads itself when done ends
 * the wait instead of being touched after it is gone.
 */
#include "shell/common_tables.h"
#include "shell/globals.h"
#include "stations/dbase_writer.h"
#include "stations/frmconvertaero.h"
#include "stations/frmconvertilg.h"
#include "stations/frmilgfinddbf.h"
#include "support/test_env.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace dovrane;
using namespace dovrane::test;

namespace {

// Builds one broadcast table row from a frequency and a name; the other fields are fixed. Index 1
// holds the time span and index 2 is left empty; the tests overwrite index 1 with "n/a" or index 2
// with "E" to make rows that give no line.
DbfRow station(int kHz, const char* name) {
    DbfRow r;
    r.values = {QByteArray::number(kHz), "0000-0100", "", name, "EU", "English", "100", "5130N", "00012W"};
    return r;
}

class ConvertWindowsTest : public AppTest {
protected:
    // The base SetUp runs first so the test environment exists before the tables and file-kind
    // paths are set up. The source folder is created here so every later writeFile into it has a
    // place to land.
    void SetUp() override {
        AppTest::SetUp();
        initcommontables();
        setFileKindPaths();
        source = DataFolder + QStringLiteral("source/");
        QDir().mkpath(source);
    }
    // Runs events until the window has finished converting.
    template <class W> void waitWhileConverting(W* window) {
        QPointer<W> w(window);
        // At most 1000 passes of pump(5). The loop also stops as soon as the QPointer goes null or
        // the window reports it is no longer loaded, so a window that closed itself at the end of
        // a conversion is never called again.
        for (int i = 0; i < 1000 && w && w->isLoaded() && w->converting(); ++i) pump(5);
    }
    template <class W> void pickInFinder(W* conv, const QString& file) {
        // The finder is modal: it is worked from a queued call inside its loop.
        QTimer::singleShot(0, [file, this] {
            frmILGfinddbf* f = forms::loaded<frmILGfinddbf>();
            ASSERT_NE(f, nullptr);
            f->setFolder(source);
            f->selectFile(file);
            f->cmdOK_Click();
        });
        conv->cmdLocate_Click();
    }
    // Reads a written list back from the RX2DB folder under DataFolder as Latin-1 text.
    QString ftl(const QString& name) const { return QString::fromLatin1(readDataFile(QStringLiteral("RX2DB/") + name)); }
    QString source;
};

} // namespace

// 450 plain rows descend from 9000 to 8551 kHz (9000 - 449). One more row at 5000 kHz carries "E"
// in its third field.
TEST_F(ConvertWindowsTest, BroadcastTableFoundConvertedAndWrittenInOrder) {
    std::vector<DbfRow> rows;
    for (int i = 0; i < 450; ++i) rows.push_back(station(9000 - i, "Station"));
    rows.push_back(station(5000, "Estimated"));
    rows.back().values[2] = "E";
    ASSERT_TRUE(writeFile(source + QStringLiteral("ilgadata.DBF"), makeDbf(broadcastFields(), rows)));

    frmConvertILG* w = forms::load<frmConvertILG>();
    // Loading the broadcast window sets FindSourceKind to 1 (the aero window below sets 2). The
    // connect frame stays disabled until a source is found.
    EXPECT_EQ(FindSourceKind, 1);
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("fraConnect"))->isEnabled());
    pickInFinder(w, QStringLiteral("ilgadata.DBF"));
    EXPECT_TRUE(w->findChild<QAbstractButton*>(QStringLiteral("optDbconnect_1"))->isChecked());
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblRecord"))->text(),
              QStringLiteral("ILGRadio LW/MW database connected, conversion can be started."));

    // Announces the box the finished conversion must show; the test's dialog handler answers it.
    dialogs.expect(QStringLiteral("Conversion ready"));
    w->cmdConvert_Click();
    // While converting, Exit is disabled, so the window can only be left by Stop or by closing it.
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("cmdExit"))->isEnabled());
    w->cmdConvert_Click();   // a second click while running starts nothing
    waitWhileConverting(w);
    // The window closes itself when the conversion ends, so its open flag is down once the wait is
    // over.
    EXPECT_FALSE(ConvertILGOpen);
    const QStringList lines = ftl(QStringLiteral("ILGADATA.ftl")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Only 450 lines: the "E" row at 5000 kHz is absent from the list. The lines come out
    // ascending even though the rows were written descending, so the first is 08551.00 and the
    // last 09000.00.
    ASSERT_EQ(lines.size(), 450);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("08551.00 0000-0100 Station")));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("09000.00")));
}

// 20000 rows keep the conversion running after a single pump. The loop runs twice: first stopped
// with cmdStop, then by closing the window. Either way, the lines already converted stay written:
// more than none, fewer than all.
TEST_F(ConvertWindowsTest, StopAndCloseKeepWhatWasConverted) {
    std::vector<DbfRow> rows;
    for (int i = 0; i < 20000; ++i) rows.push_back(station(6000 + i, "S"));
    ASSERT_TRUE(writeFile(source + QStringLiteral("ILGSDATA.dbf"), makeDbf(broadcastFields(), rows)));
    // selectConnect(2) takes ILGSDATA from FileKindPath[0] without the finder, so the table is
    // placed in that folder.
    FileKindPath[0] = source;
    for (bool byClose : {false, true}) {
        QPointer<frmConvertILG> w = forms::load<frmConvertILG>();
        w->enableConnect();
        w->selectConnect(2);
        dialogs.expect(QStringLiteral("Conversion ready"));
        w->cmdConvert_Click();
        // One pass of events lets the conversion start. The assertion then makes sure it is still
        // running before it is interrupted.
        pump(0);
        ASSERT_TRUE(w && w->converting());
        if (byClose) w->close();
        else w->cmdStop_Click();
        waitWhileConverting(w.data());
        EXPECT_FALSE(ConvertILGOpen) << byClose;
        // Each converted line ends in CRLF, so counting CRLF counts lines.
        const int n = int(ftl(QStringLiteral("ILGSDATA.ftl")).count(QStringLiteral("\r\n")));
        EXPECT_GT(n, 0) << byClose;
        EXPECT_LT(n, 20000) << byClose;
        // Lets pending events of the closed window run before the next pass loads a new one.
        pump(0);
    }
}

// Option 1 finds ILGADATA, which is plain text and not a table; option 2 finds no ILGSDATA at all.
// Both show the critical error box, fall back to option 0 and leave Convert disabled.
TEST_F(ConvertWindowsTest, TablesThatCannotBeReadAreTold) {
    FileKindPath[0] = source;
    ASSERT_TRUE(writeFile(source + QStringLiteral("ILGADATA.dbf"), QByteArray("not a table at all, only text")));
    // An existing list, so the test can prove a failed connect leaves it byte for byte.
    writeDataFile(QStringLiteral("RX2DB/ILGADATA.ftl"), "good old list\r\n");
    frmConvertILG* w = forms::load<frmConvertILG>();
    w->enableConnect();
    for (int option : {1, 2}) {   // garbage, then no file at all
        dialogs.expect(QStringLiteral("Could not connect to database"));
        w->selectConnect(option);
        EXPECT_TRUE(w->findChild<QAbstractButton*>(QStringLiteral("optDbconnect_0"))->isChecked());
        EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("cmdConvert"))->isEnabled());
    }
    EXPECT_EQ(dialogs.shown().last().title, QStringLiteral("Error"));
    EXPECT_EQ(dialogs.shown().last().icon, dialogs::Icon::Critical);
    EXPECT_EQ(readDataFile(QStringLiteral("RX2DB/ILGADATA.ftl")), QByteArray("good old list\r\n"));
}

// A header line and two lines that differ only after the network name. Type 0 writes aero.ftl with
// the lines as given, minus the header. As the expectations show, type 1 writes aero2.ftl with the
// eight characters after the frequency blanked and the location dropped, so both lines become one.
TEST_F(ConvertWindowsTest, AeroListBothForms) {
    QFile f(source + QStringLiteral("AeroList.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Header\r\n02851.0 xxxxxxxxNAT-A Family A          Gander\r\n02851.0 yyyyyyyyNAT-A Family A          Shanwick\r\n");
    f.close();
    // A fresh window for each type; the pump at the end of a pass lets the closed one go before
    // the next load.
    for (int type : {0, 1}) {
        frmConvertAero* w = forms::load<frmConvertAero>();
        EXPECT_EQ(FindSourceKind, 2);
        pickInFinder(w, QStringLiteral("AeroList.txt"));
        EXPECT_TRUE(w->findChild<QAbstractButton*>(QStringLiteral("optDbconnect_1"))->isChecked());
        w->findChild<QAbstractButton*>(QStringLiteral("optDbtype_%1").arg(type))->setChecked(true);
        dialogs.expect(QStringLiteral("Conversion ready"));
        w->cmdConvert_Click();
        waitWhileConverting(w);
        EXPECT_FALSE(ConvertAeroOpen);
        pump(0);
    }
    EXPECT_EQ(ftl(QStringLiteral("aero.ftl")),
              QStringLiteral("02851.0 xxxxxxxxNAT-A Family A          Gander\r\n02851.0 yyyyyyyyNAT-A Family A          Shanwick\r\n"));
    EXPECT_EQ(ftl(QStringLiteral("aero2.ftl")), QStringLiteral("02851.0         NAT-A Family A        \r\n"));
}

// Every case has a source that yields no line. The test expects exactly one box, the window
// unloaded, and the list in RX2DB as it was before: kept where one existed, still absent where
// none did.
TEST_F(ConvertWindowsTest, ASourceThatGivesNoLineLeavesTheListAsItWas) {
    const QByteArray oldList = "06195.00 0500-0700 Good old station\r\n";
    // Rows whose time field reads "n/a" are converted to no line.
    std::vector<DbfRow> noTimes{station(6195, "No time"), station(7200, "No time")};
    for (DbfRow& r : noTimes) r.values[1] = "n/a";
    // A table with other fields: connecting to it is refused with a box listing the fields the
    // conversion needs.
    const QByteArray otherTable = makeDbf({{"CALL", 'C', 8}, {"FREQ", 'N', 9, 2}, {"NAME", 'C', 20}},
                                          {{{"G3ABC", "7050", "Someone"}}});
    // Control bytes, text and a short line, none of which either aero form turns into a line.
    const QByteArray noise = "\x01\x02garbage\x7f\xff\r\nnot an aero list\r\n12 short\r\n";
    struct Case {
        int dbtype;          // -1 the broadcast window, else the aero window's optDbtype
        const char* source;  // the file the user picks
        QByteArray data;
        const char* list;    // the list it would replace
        bool oldThere;
        QString told;        // the one box that follows
    } cases[] = {
        {-1, "ILGADATA.dbf", otherTable, "ILGADATA.ftl", true,
         QStringLiteral("The table ILGADATA lacks the fields the conversion reads:\nUTC, STATUS, STATION, TARGET, "
                        "LANGUAGE, POWER, LATI, LONGI, NA, CA, SA, EU, AF, ME, AS, AU, PA, COUNTRY, LOCATION")},
        {-1, "ILGSDATA.dbf", makeDbf(broadcastFields(), noTimes), "ILGSDATA.ftl", true,
         QStringLiteral("No station line was converted.\nILGSDATA.ftl was kept as it was.")},
        {0, "aerolist.txt", noise, "aero.ftl", true, QStringLiteral("No station line was converted.\naero.ftl was kept")},
        {1, "aerolist.txt", noise, "aero2.ftl", false, QStringLiteral("No station line was converted.\naero2.ftl was not")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const QString list = QStringLiteral("RX2DB/") + QLatin1String(c.list);
        // Removed first so a case with oldThere false starts without a list, whatever an earlier
        // case left.
        QFile::remove(DataFolder + list);
        if (c.oldThere) writeDataFile(list, oldList);
        ASSERT_TRUE(writeFile(source + QLatin1String(c.source), c.data));
        // Clears the record of shown boxes so the size check below counts only this case's box.
        dialogs.clear();
        dialogs.expect(c.told);
        QPointer<ConvertWindow> w;
        if (c.dbtype < 0) {
            auto* ilg = forms::load<frmConvertILG>();
            w = ilg;
            pickInFinder(ilg, QLatin1String(c.source));
        } else {
            auto* aero = forms::load<frmConvertAero>();
            w = aero;
            pickInFinder(aero, QLatin1String(c.source));
            aero->findChild<QAbstractButton*>(QStringLiteral("optDbtype_%1").arg(c.dbtype))->setChecked(true);
        }
        auto* convert = w->findChild<QAbstractButton*>(QStringLiteral("cmdConvert"));
        // For the table with the wrong fields, connecting already failed and Convert stayed
        // disabled. Every other case converts to nothing.
        if (convert->isEnabled()) {
            convert->click();
            waitWhileConverting(w.data());
        } else {
            // Refused at connecting: nothing to convert, the window stays for another try.
            EXPECT_TRUE(w->findChild<QAbstractButton*>(QStringLiteral("optDbconnect_0"))->isChecked());
            w->cmdExit_Click();
        }
        pump(0);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_TRUE(dialogs.shown().first().text.startsWith(c.told)) << dialogs.shown().first().text.toStdString();
        // In both paths the window ends unloaded, either after converting or through Exit.
        EXPECT_FALSE(w && w->isLoaded());
        if (c.oldThere) EXPECT_EQ(readDataFile(list), oldList);
        else EXPECT_FALSE(QFile::exists(DataFolder + list));
    }
}

// A list already there under another case of the name is the one replaced:
// the folder ends with one list, the new one, so the chooser offers no stale
// list beside it. Two spellings left by an earlier build become one.
TEST_F(ConvertWindowsTest, TheListThereIsReplacedWhateverTheCaseOfItsName) {
    ASSERT_TRUE(writeFile(source + QStringLiteral("ILGADATA.dbf"),
                          makeDbf(broadcastFields(), {station(6195, "New station")})));
    ASSERT_TRUE(writeFile(source + QStringLiteral("aerolist.txt"),
                          "Header\r\n02851.0 xxxxxxxxNAT-A Family A          Gander\r\n"));
    const QByteArray lastYear = "00100.00 last year's list\r\n";
    const struct {
        int dbtype;                // -1 the broadcast window, else the aero window's optDbtype
        QStringList there;         // the lists in the folder before
        const char* kept;          // the one name left
        const char* newStart;      // how the new list begins
    } rows[] = {
        {-1, {QStringLiteral("ILGADATA.FTL")}, "ILGADATA.FTL", "06195.00 0000-0100 New station"},
        {-1, {QStringLiteral("ilgadata.ftl")}, "ilgadata.ftl", "06195.00 0000-0100 New station"},
        {0, {QStringLiteral("AERO.FTL")}, "AERO.FTL", "02851.0 xxxxxxxxNAT-A"},
        {1, {QStringLiteral("Aero2.Ftl")}, "Aero2.Ftl", "02851.0         NAT-A"},
        {0, {QStringLiteral("AERO.FTL"), QStringLiteral("aero.ftl")}, "aero.ftl", "02851.0 xxxxxxxxNAT-A"},
        {0, {}, "aero.ftl", "02851.0 xxxxxxxxNAT-A"},
    };
    const QDir rx2db(DataFolder + QStringLiteral("RX2DB"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kept);
        // Empties RX2DB so each row starts with only the files named in `there`.
        for (const QString& e : rx2db.entryList(QDir::Files)) QFile::remove(rx2db.filePath(e));
        // The last row names no file, so the list is written under the lower-case default name.
        for (const QString& name : row.there) writeDataFile(QStringLiteral("RX2DB/") + name, lastYear);
        dialogs.clear();
        dialogs.expect(QStringLiteral("Conversion ready"));
        QPointer<ConvertWindow> w;
        if (row.dbtype < 0) {
            auto* ilg = forms::load<frmConvertILG>();
            w = ilg;
            pickInFinder(ilg, QStringLiteral("ILGADATA.dbf"));
        } else {
            auto* aero = forms::load<frmConvertAero>();
            w = aero;
            pickInFinder(aero, QStringLiteral("aerolist.txt"));
            aero->findChild<QAbstractButton*>(QStringLiteral("optDbtype_%1").arg(row.dbtype))->setChecked(true);
        }
        w->findChild<QAbstractButton*>(QStringLiteral("cmdConvert"))->click();
        waitWhileConverting(w.data());
        pump(0);
        ASSERT_EQ(dialogs.shown().size(), 1);
        // Exactly one file remains, under the name that was there. When two spellings were there,
        // only aero.ftl is left, as the fifth row expects.
        EXPECT_EQ(rx2db.entryList(QDir::Files), QStringList{QLatin1String(row.kept)});
        EXPECT_TRUE(ftl(QLatin1String(row.kept)).startsWith(QLatin1String(row.newStart)))
            << ftl(QLatin1String(row.kept)).toStdString();
    }
}

// The finder opens at the remembered folder with its file listed, selected as the current row, its
// parents expanded, and scrolled into view. A remembered folder that does not exist opens at the
// home directory, with no file checked.
TEST_F(ConvertWindowsTest, TheFinderTreeOpensAtTheFolderItLists) {
    const QString deep = QDir::cleanPath(source + QStringLiteral("tables/ilg"));
    QDir().mkpath(deep);
    ASSERT_TRUE(writeFile(deep + QStringLiteral("/ILGSDATA.dbf"), makeDbf(broadcastFields(), {station(6195, "A")})));
    // For kind 2 the finder lists the aero text file in DataFolder; for kind 1 it lists the dBase
    // table in the deep folder.
    ASSERT_TRUE(writeFile(DataFolder + QStringLiteral("aerolist.txt"), "Header\r\n"));
    struct Case {
        int kind;              // FindSourceKind
        QString remembered;    // FileKindPath(0) when the finder opens
        QString opensAt;
        const char* listed;    // the file the list shows there
    } cases[] = {{1, deep + QLatin1Char('/'), deep, "ILGSDATA.dbf"},
                 {2, DataFolder, QDir::cleanPath(DataFolder), "aerolist.txt"},
                 {1, source + QStringLiteral("gone/"), QDir::cleanPath(QDir::homePath()), nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remembered.toStdString());
        FindSourceKind = c.kind;
        FileKindPath[0] = c.remembered;
        frmILGfinddbf* f = forms::load<frmILGfinddbf>();
        f->show();
        auto* tree = f->findChild<QTreeView*>(QStringLiteral("dirILG"));
        auto* dirs = qobject_cast<QFileSystemModel*>(tree->model());
        ASSERT_NE(dirs, nullptr);
        // The folders' listings come in from the model's own thread, and each may move the rows.
        for (int i = 0; i < 40; ++i) pump(10);
        // folder() is compared in cleaned form, without the trailing slash the remembered path
        // carries.
        EXPECT_EQ(f->folder(), c.opensAt);
        if (c.listed) {
            EXPECT_EQ(f->files(), QStringList{QLatin1String(c.listed)});
        }
        // The model's own index for the folder; it must exist for the tree checks to mean
        // anything.
        const QModelIndex at = dirs->index(c.opensAt);
        ASSERT_TRUE(at.isValid());
        EXPECT_EQ(dirs->filePath(tree->currentIndex()), c.opensAt);
        // Every ancestor of the folder must be expanded for its row to be reachable in the tree.
        for (QModelIndex p = at.parent(); p.isValid(); p = p.parent())
            EXPECT_TRUE(tree->isExpanded(p)) << dirs->filePath(p).toStdString();
        const QRect shown = tree->visualRect(at);
        // The row's centre inside the viewport means the tree has scrolled the folder into view.
        EXPECT_TRUE(shown.isValid() && tree->viewport()->rect().contains(shown.center()));
        // Unloads the finder so the next case loads a new one that reads the changed
        // FindSourceKind and path.
        f->unload();
    }
}

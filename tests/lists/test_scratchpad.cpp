// The frequency scratchpad: its file's comma format, the window's loader and
// writer behind the file choosers, its questions, and sending a cell to the
// receiver (a simulated RX-320 on a pseudo-terminal).
#include "receiver/receiver.h"
#include "drivers/model_tables.h"
#include "drivers/rx320/rx320_state.h"
#include "lists/frmscratchpad.h"
#include "lists/scratchpad_file.h"
#include "platform/commport.h"
#include "shell/common_tables.h"
#include "shell/facade.h"
#include "shell/file_kinds.h"
#include "shell/globals.h"
#include "sim/rx320_sim.h"
#include "support/paste.h"
#include "support/test_env.h"

#include <QAbstractItemDelegate>
#include <QLineEdit>
#include <QTableWidget>

namespace dovrane::test {
namespace {

// Each field that ends with a comma is one cell, and text after the last comma is dropped. So
// "7100,,9500," gives three cells with an empty middle one, "7100,9500" gives only 7100, and a
// comma-free line gives none. A line holds at most eight cells: ten fields are cut to eight.
TEST(ScratchpadFile, EveryFieldEndedByACommaIsACell) {
    EXPECT_EQ(scratchpadCells(QStringLiteral("7100,,9500,")),
              (QStringList{QStringLiteral("7100"), QString(), QStringLiteral("9500")}));
    EXPECT_EQ(scratchpadCells(QStringLiteral("7100,9500")), QStringList{QStringLiteral("7100")});
    EXPECT_TRUE(scratchpadCells(QStringLiteral("7100")).isEmpty());
    EXPECT_EQ(scratchpadCells(QStringLiteral(",,,,,,,,")).size(), 8);
    EXPECT_EQ(scratchpadCells(QStringLiteral("1,2,3,4,5,6,7,8,9,10,")).size(), 8);
    // Writing puts a comma after every cell, the last one included, so the line reads back as the
    // same cells.
    EXPECT_EQ(scratchpadLine({QStringLiteral("7100"), QString(), QStringLiteral("x y")}), QStringLiteral("7100,,x y,"));
    // A comma typed inside a cell turns into a decimal point, so it cannot split the cell when the
    // line is saved.
    EXPECT_EQ(scratchpadCellText(QStringLiteral("7,125")), QStringLiteral("7.125"));
}

// The fixture names file kind 9 FSP_TEST.TXT, the kind whose loader and writer the scratchpad
// window registers. Teardown clears the handlers and the facade so the next test starts with
// nothing registered.
class ScratchpadTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        initcommontables();
        setFileKindPaths();
        FileKindName[9] = QStringLiteral("FSP_TEST.TXT");
    }
    void TearDown() override {
        resetFacade();
        clearFileKindHandlers();
        AppTest::TearDown();
    }
    void writeFile(const QByteArray& content) { writeDataFile(QStringLiteral("FSP/FSP_TEST.TXT"), content); }
    QByteArray readFile() const { return readDataFile(QStringLiteral("FSP/FSP_TEST.TXT")); }
    // The text "(none)" tells a missing item apart from an item whose text is empty.
    static QString cell(frmScratchpad* w, int r, int c) {
        const QTableWidgetItem* item = w->grid()->item(r, c);
        return item ? item->text() : QStringLiteral("(none)");
    }
    // The cell is made current first because the window's buttons and double click act on the
    // current cell.
    static void type(frmScratchpad* w, int r, int c, const QString& text) {
        w->grid()->setCurrentCell(r, c);
        w->grid()->item(r, c)->setText(text);
    }
};

TEST_F(ScratchpadTest, LoadingShowsTheLinesReadAndOneEmptyRow) {
    frmScratchpad* w = forms::load<frmScratchpad>();
    ASSERT_TRUE(ScratchpadOpen);
    // With no file read yet, the grid has ten rows of eight cells.
    EXPECT_EQ(w->grid()->rowCount(), 10);
    EXPECT_EQ(w->grid()->columnCount(), 8);
    EXPECT_EQ(w->grid()->columnWidth(0), 59);
    // Loading the window registers both the loader and the writer for kind 9.
    EXPECT_TRUE(hasLoader(9, 0));
    EXPECT_TRUE(hasWriter(9));

    // The file has three lines, and the last one ends with LF alone; the loader accepts both
    // endings.
    writeFile("7100,,9500,\r\n,,,,,,,,\r\n7100,9500\n");
    ASSERT_TRUE(runLoader(9, 0));
    // The three lines read give three rows, and one empty row is added after them, so four rows
    // show.
    ASSERT_EQ(w->grid()->rowCount(), 4);
    EXPECT_EQ(cell(w, 0, 0), QStringLiteral("7100"));
    EXPECT_EQ(cell(w, 0, 1), QString());
    EXPECT_EQ(cell(w, 0, 2), QStringLiteral("9500"));
    EXPECT_EQ(cell(w, 2, 0), QStringLiteral("7100"));
    EXPECT_EQ(cell(w, 2, 1), QString()) << "text after the last comma is no cell";
    EXPECT_EQ(w->grid()->currentRow(), 0);

    // Saving straight away writes the rows shown, the empty one included.
    ASSERT_EQ(runWriter(9), std::optional<bool>(true));
    // Every row is written with all eight cells and CRLF. The row read from "7100,9500" is saved
    // as 7100 followed by seven empty cells, and the added empty row is written as well.
    EXPECT_EQ(readFile(), QByteArray("7100,,9500,,,,,,\r\n,,,,,,,,\r\n7100,,,,,,,,\r\n,,,,,,,,\r\n"));

    w->unload();
    // Unloading the window takes its loader away again.
    EXPECT_FALSE(hasLoader(9, 0)) << "without its window the kind has nowhere to load to";
}

TEST_F(ScratchpadTest, EveryCellShownComesBackAfterSaveAndLoad) {
    frmScratchpad* w = forms::load<frmScratchpad>();
    // A file longer than the grid loads its first ten lines.
    QByteArray twelve;
    // The file holds twelve lines, "1000," to "1011,". Only the first ten load, and because the
    // grid is full, no empty row is added.
    for (int i = 0; i < 12; ++i) twelve += QByteArray::number(1000 + i) + ",\r\n";
    writeFile(twelve);
    ASSERT_TRUE(runLoader(9, 0));
    ASSERT_EQ(w->grid()->rowCount(), 10) << "no row is shown that the file could not take back";
    EXPECT_EQ(cell(w, 9, 0), QStringLiteral("1009"));

    // Fill every cell, the last row too, with a decimal comma here and there
    // and pasted line breaks and tabs elsewhere.
    const char* const typed[] = {"%1,%2", "%1\r\n%2", "%1\t%2", "%1\n%2\r"};
    // The index (r + c) % 4 cycles the four shapes across the grid; arg fills in the row and the
    // column.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 8; ++c) type(w, r, c, QString::fromLatin1(typed[(r + c) % 4]).arg(r).arg(c));
    // For cell (9,7), (9+7)%4 = 0 picks "%1,%2", which gives "9,7", and the comma becomes a point.
    EXPECT_EQ(cell(w, 9, 7), QStringLiteral("9.7")) << "a comma would split the cell in the file";
    // For cell (0,1), shape 1 gives "0\r\n1". The CRLF pair becomes a single blank.
    EXPECT_EQ(cell(w, 0, 1), QStringLiteral("0 1")) << "a line break would split the row";
    EXPECT_EQ(cell(w, 1, 1), QStringLiteral("1 1"));
    // For cell (2,1), shape 3 gives "2\n1\r". The LF and the trailing CR each become a blank,
    // which leaves "2 1 ".
    EXPECT_EQ(cell(w, 2, 1), QStringLiteral("2 1 "));
    // And a paste into the cell's own editor.
    QTableWidget* g = w->grid();
    g->setCurrentCell(3, 3);
    // This pastes through the delegate's own line editor, which is a second path into the cell.
    // commitData makes the delegate write the editor's text back into the item.
    g->editItem(g->item(3, 3));
    auto* editor = g->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    pasteInto(editor, QStringLiteral("7100\r\n9500"));
    emit g->itemDelegate()->commitData(editor);
    EXPECT_EQ(cell(w, 3, 3), QStringLiteral("7100 9500"));
    // The rows are captured before the save, so that clearing the grid and loading the file must
    // rebuild exactly these rows.
    const QList<QStringList> shown = w->rows();
    ASSERT_EQ(runWriter(9), std::optional<bool>(true));
    w->cleargridscratchpad();
    EXPECT_EQ(cell(w, 4, 4), QString());
    ASSERT_TRUE(runLoader(9, 0));
    EXPECT_EQ(w->rows(), shown);
    // And once more: nothing creeps in or drops out.
    ASSERT_EQ(runWriter(9), std::optional<bool>(true));
    ASSERT_TRUE(runLoader(9, 0));
    EXPECT_EQ(w->rows(), shown);
    // The file has one line for each of the ten rows: no pasted break added a line.
    EXPECT_EQ(readFile().count('\n'), 10);
}

TEST_F(ScratchpadTest, ClearingAndLeavingAskFirst) {
    frmScratchpad* w = forms::load<frmScratchpad>();
    type(w, 1, 1, QStringLiteral("5000"));
    type(w, 2, 2, QStringLiteral("6000"));
    w->grid()->setCurrentCell(1, 1);
    // Each expect queues the answer for the next dialog whose text contains the phrase.
    dialogs.expect(QStringLiteral("the active scratchpad gridcell"), dialogs::Answer::No);
    w->cmdClrcell_Click();
    EXPECT_EQ(cell(w, 1, 1), QStringLiteral("5000"));
    EXPECT_EQ(dialogs.shown().back().title, QStringLiteral("Clear grid cell check"));
    dialogs.expect(QStringLiteral("the active scratchpad gridcell"), dialogs::Answer::Yes);
    // Answering Yes empties only the current cell, and cell (2,2) keeps its text.
    w->cmdClrcell_Click();
    EXPECT_EQ(cell(w, 1, 1), QString());
    EXPECT_EQ(cell(w, 2, 2), QStringLiteral("6000"));
    dialogs.expect(QStringLiteral("the whole scratchpad grid"), dialogs::Answer::Cancel);
    w->cmdClrgrid_Click();
    EXPECT_EQ(cell(w, 2, 2), QStringLiteral("6000"));
    dialogs.expect(QStringLiteral("the whole scratchpad grid"), dialogs::Answer::Yes);
    w->cmdClrgrid_Click();
    EXPECT_EQ(cell(w, 2, 2), QString());
    // Clearing the whole grid also moves the current cell back to (0,0).
    EXPECT_EQ(w->grid()->currentRow(), 0);
    EXPECT_EQ(w->grid()->currentColumn(), 0);

    dialogs.expect(QStringLiteral("from the Frequency Scratchpad"), dialogs::Answer::Cancel);
    // Leaving asks first. Cancel keeps the window, and No closes it.
    w->cmdExit_Click();
    EXPECT_TRUE(ScratchpadOpen);
    dialogs.expect(QStringLiteral("from the Frequency Scratchpad"), dialogs::Answer::No);
    w->cmdExit_Click();
    EXPECT_FALSE(ScratchpadOpen);
}

struct BoxPanel : PanelHandlers {
    QString text = QStringLiteral("?");
    void frequencyAChanged(double kHz) override { text = QString::number(kHz, 'f', 3); }
    QString frequencyText() const override { return text; }
};

TEST_F(ScratchpadTest, ACellTunesTheReceiverAndTakesWhatThePanelShows) {
    sim::Rx320Sim sim;
    ASSERT_TRUE(sim.start());
    CommPort port;
    port.setDeviceName(sim.devicePath());
    // The port opens at 1200 baud, no parity, 8 data bits and 1 stop bit, on the simulator's
    // pseudo-terminal.
    ASSERT_TRUE(port.setSettings(QStringLiteral("1200,N,8,1")));
    ASSERT_TRUE(port.open());
    receiver().usePort(&port);
    RxType = 3;
    initrx320tables();
    receiver().rx320().bw = 2;
    receiver().rx320().agc = 2;
    BoxPanel panel;
    // The panel must be open before the window is used, because the cell reads its text back from
    // the panel.
    setOpenPanel(&panel);

    frmScratchpad* w = forms::load<frmScratchpad>();
    type(w, 0, 0, QStringLiteral("7100"));
    // A double click tunes the receiver to the cell's 7100. The cell then takes the panel's text,
    // "7100.000".
    w->grdScratchpad_DblClick();
    EXPECT_EQ(receiver().rx320().freq, 7100);
    EXPECT_EQ(cell(w, 0, 0), QStringLiteral("7100.000"));

    // A refused value stays in the cell as typed.
    type(w, 0, 1, QStringLiteral("45000"));
    // 45000 is refused with "Frequency outside range", and the typed text stays in the cell.
    dialogs.expect(QStringLiteral("Frequency outside range"));
    w->grdScratchpad_DblClick();
    EXPECT_EQ(cell(w, 0, 1), QStringLiteral("45000"));
    // An empty cell does nothing at all.
    w->grid()->setCurrentCell(3, 3);
    // No dialog is queued here, so an empty cell must raise none.
    w->grdScratchpad_DblClick();

    // "To Scratchpad " copies the panel's box; "To Receiver" only tunes.
    w->grid()->setCurrentCell(5, 5);
    // To Scratchpad writes the panel's text into the current cell.
    w->cmdRx2sp_Click();
    EXPECT_EQ(cell(w, 5, 5), QStringLiteral("7100.000"));
    type(w, 6, 0, QStringLiteral("9500"));
    // To Receiver tunes to the cell but does not rewrite the cell, unlike the double click.
    w->cmdSp2rx_Click();
    EXPECT_EQ(receiver().rx320().freq, 9500);
    EXPECT_EQ(cell(w, 6, 0), QStringLiteral("9500"));

    // Without a receiver neither button does anything.
    RxType = 0;
    w->grid()->setCurrentCell(7, 0);
    w->cmdRx2sp_Click();
    EXPECT_EQ(cell(w, 7, 0), QString());

    // The window is unloaded before the panel is detached, and the port is closed before the
    // simulator stops.
    w->unload();
    clearOpenPanel(&panel);
    resetFacade();
    port.close();
    sim.stop();
}

} // namespace
} // namespace dovrane::test

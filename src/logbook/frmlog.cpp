/*
 * Implements the Logging window over the shared LogRecords, LogLast and LogBeyond. loadlogfile
 * fills these from file kind kKind and refreshes the window when it is loaded. The model's source
 * in fillloggridheader reads records only when cells are drawn, and the record commands either
 * open frmLoginput or edit LogRecords directly, then call fillgrdlog. Grid row 0 lies blank under
 * the title grid, so grid row r + 1 shows record r throughout. Form_Load must run before
 * fillloggridheader, because it computes fit_, which that method indexes for each shown field.
 */
#include "logbook/frmlog.h"
#include "platform/wire.h"
#include "ui_frmlog.h"

#include "lists/grid_columns.h"
#include "lists/list_table_model.h"
#include "logbook/frmlogformat.h"
#include "logbook/frmloginput.h"
#include "logbook/frmlogsort.h"
#include "logbook/log_record.h"
#include "platform/busycursor.h"
#include "platform/dialogs.h"
#include "shell/facade.h"
#include "shell/file_kinds.h"
#include "shell/frmloadfile.h"
#include "shell/frmsavefile.h"
#include "shell/globals.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>

namespace dovrane {

namespace {

// The log's file kind: it indexes FileKindName and FileKindPath, and is the key for the loader and
// writer registered with the file choosers.
constexpr int kKind = 4;

const QString kLogging = QStringLiteral("Logging");
const QString kNoRecord = QStringLiteral("No record selected");
const QString kReplace = QStringLiteral("File %1 already exist.\nDo you want to replace it ?");
const QString kSaved = QStringLiteral("The data is now saved\nto the file %1");
const QString kSaveFailed =
    QStringLiteral("Something went wrong while\nsaving your data to a file ! ! !\nPLEASE TRY AGAIN\n\n%1");
const QString kExitText = QStringLiteral("Do you want to save data\nfrom the Logging window");
const QString kDeleteText = QStringLiteral("You are sure you want to delete\nrecord %1 about frequency %2?");
const QString kUnreadable = QStringLiteral("The file %1\ncould not be read.");
const QString kLeftOut = QStringLiteral(
    "The log holds at most %1 records:\n%2 lines at the end of the file were not loaded.\n"
    "They are kept, and every save writes them back after the others.");
const QString kFull = QStringLiteral("The log holds at most %1 records:\nno record can be added.");

// The fields a click on a grid cell tunes to: the frequency and the four
// alternative frequencies (the SINPO code is no frequency).
bool tunesField(int field) { return field == LogFieldFrequency || (field >= 8 && field <= 11); }

// The widest text of the number column and of each field as the file holds
// it: dates, times and frequencies in their digits, a language code of three
// capitals, free texts of their full width in capitals.
const std::vector<QString> kWidest{
    QStringLiteral("000"),       QStringLiteral("00000000"), QStringLiteral("0000"),  QStringLiteral("0000"),
    QStringLiteral("00000.000"), QStringLiteral("00000"),    QStringLiteral("WWW"),   anyCapitals(20),
    anyCapitals(20),             QStringLiteral("00000"),    QStringLiteral("00000"), QStringLiteral("00000"),
    QStringLiteral("00000"),     anyCapitals(40),            anyCapitals(4),          anyCapitals(4)};

// Exclamation is the default icon; loadlogfile passes Information for the left-out notice.
void tell(const QString& text, const QString& title, dialogs::Icon icon = dialogs::Icon::Exclamation) {
    dialogs::message(text, dialogs::Buttons::Ok, icon, title);
}

} // namespace

frmLog::frmLog() : GridListWindow(12, &LogOpen), ui(std::make_unique<Ui::frmLog>()) {
    ui->setupUi(this);
    // bindGrid also binds the frame widgets it finds by name, so it must run after setupUi has
    // created them.
    bindGrid(
        ui->grdLog, ui->grdTitles, [this](int row, int column) { grdLog_Click(row, column); }, ui->cmdLoad,
        [this] { cmdLoad_Click(); });
    // The title grid gets an 18-pixel row and a fixed height that holds exactly one row plus its
    // frame.
    ui->grdTitles->verticalHeader()->setDefaultSectionSize(18);
    ui->grdTitles->setFixedHeight(18 + 2 * ui->grdTitles->frameWidth());
    // The titles follow the grid sideways.
    connect(ui->grdLog->horizontalScrollBar(), &QScrollBar::valueChanged, ui->grdTitles->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(ui->cmdSaveas, &QPushButton::clicked, this, [this] { cmdSaveas_Click(); });
    connect(ui->cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(ui->cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(ui->cmdAddrecord, &QPushButton::clicked, this, [this] { cmdAddrecord_Click(); });
    connect(ui->cmdChangerecord, &QPushButton::clicked, this, [this] { cmdChangerecord_Click(); });
    connect(ui->cmdDeleterecord, &QPushButton::clicked, this, [this] { cmdDeleterecord_Click(); });
    connect(ui->cmdFormat, &QPushButton::clicked, this, [this] { cmdFormat_Click(); });
    connect(ui->cmdSort, &QPushButton::clicked, this, [this] { cmdSort_Click(); });
}

frmLog::~frmLog() = default;

void frmLog::Form_Load() {
    // The format is read again each time the window loads. fillLogColumnTables runs before
    // LogColTitle and LogColWidth are read below.
    LogGridFormat = readLogGridFormat(DataFolder);
    fillLogColumnTables();
    // One font and one width per field for every format: those at which each
    // title and each field's widest text show whole.
    const QStringList titles(LogColTitle.begin(), LogColTitle.end());
    const std::vector<int> twips(LogColWidth.begin(), LogColWidth.end());
    std::vector<GridColumn> columns;
    // kWidest.at throws when there are more widths than widest texts, so the column tables and
    // kWidest must stay the same length.
    for (size_t k = 0; k < twips.size(); ++k) columns.push_back({twips[k], kWidest.at(k)});
    fit_ = fitGridColumns(QApplication::font(ui->grdTitles), QApplication::font(ui->grdLog), titles, twips, columns);
    ui->grdTitles->setFont(fit_.titleFont);
    ui->grdLog->setFont(fit_.dataFont);
    useCompactCells(ui->grdTitles);
    useCompactCells(ui->grdLog);
    // There is only the blank row 0 until a log is loaded.
    shownRows_ = 1;
    fillloggridheader();
    setlogbuttons(false);
    registerLogFileKind();
}

void frmLog::fillloggridheader() {
    fields_ = logGridFields(LogGridFormat);
    const int columns = int(fields_.size()) + 1;
    // Cells are read from LogRecords when drawn. Row 0 and rows past LogLast are blank, column 0
    // shows the record number, and column k shows field fields_[k-1]. With fields_ {4, 7}, column
    // 2 shows field 7 of the record.
    model_->setSource(shownRows_, columns, [this](int row, int column) -> QString {
        const int r = row - 1;
        if (r < 0 || r > LogLast || r >= int(LogRecords.size())) return QString();
        if (column == 0) return logNumberText(r);
        const size_t k = size_t(column - 1);
        return k < fields_.size() ? LogRecords[size_t(r)][size_t(fields_[k])] : QString();
    });
    // The number column, then one column per field shown; the widths go on
    // after the model has its columns, in both grids alike.
    std::vector<int> titlePx{fit_.titlePx.at(0)};
    std::vector<int> dataPx{fit_.dataPx.at(0)};
    QTableWidget* t = ui->grdTitles;
    t->setColumnCount(columns);
    t->setItem(0, 0, new QTableWidgetItem(LogColTitle[0]));
    for (int k = 1; k < columns; ++k) {
        const int f = fields_[size_t(k - 1)];
        // Title and width entries sit at f + 1 because entry 0 of each table is the number column;
        // field 4 takes entry 5.
        t->setItem(0, k, new QTableWidgetItem(LogColTitle[size_t(f + 1)]));
        titlePx.push_back(fit_.titlePx.at(size_t(f + 1)));
        dataPx.push_back(fit_.dataPx.at(size_t(f + 1)));
    }
    setGridColumnWidths(t, titlePx);
    setGridColumnWidths(ui->grdLog, dataPx);
}

void frmLog::fillgrdlog() {
    BusyCursor busy;
    // The rows are the blank row plus LogLast + 1 records, so an empty log, with LogLast at -1,
    // shows one row.
    shownRows_ = LogLast + 2;
    model_->refresh(shownRows_);
}

void frmLog::setlogbuttons(bool enable) {
    buttonsOn_ = enable;
    updateButtons();
}

void frmLog::entryWindowChanged() { updateButtons(); }

void frmLog::updateButtons() {
    const bool entryOpen = LoginputOpen;
    // Save As, Save and Format depend only on a log being loaded. Close, Sort and the record
    // buttons also wait for the entry window to close, and Load depends only on that.
    for (QPushButton* b : {ui->cmdSaveas, ui->cmdSave, ui->cmdFormat}) b->setEnabled(buttonsOn_);
    for (QPushButton* b : {ui->cmdClose, ui->cmdSort, ui->cmdDeleterecord, ui->cmdChangerecord, ui->cmdAddrecord})
        b->setEnabled(buttonsOn_ && !entryOpen);
    ui->cmdLoad->setEnabled(!entryOpen);
}

void frmLog::cmdLoad_Click() {
    if (LoginputOpen) return;
    showLoadChooser(kKind);
}

void frmLog::cmdSaveas_Click() { showSaveChooser(kKind); }

bool frmLog::cmdSave_Click() {
    // FileKind is set to the log's kind before checkfileexists and the write run.
    FileKind = kKind;
    const QString name = FileKindName[kKind];
    // Any answer but Yes, Cancel included, returns false, which also keeps cmdClose_Click from
    // emptying the grid.
    if (dialogs::message(kReplace.arg(name), dialogs::Buttons::YesNoCancel, dialogs::Icon::Question,
                         QStringLiteral("Save file")) != dialogs::Answer::Yes)
        return false;
    // Nothing is deleted first: the new file replaces the old one only once
    // it is complete, so a failed save leaves the old one as it was.
    QString error;
    // When checkfileexists gives false, nothing is written and the failure message shows with an
    // empty error text.
    bool written = checkfileexists(false);
    if (written) {
        // The folder is created first, so the write can succeed under a path that does not exist
        // yet.
        QDir().mkpath(FileKindPath[kKind]);
        BusyCursor busy;
        written = writeWholeLog(FileKindPath[kKind] + name, &error);
    }
    if (!written) {
        tell(kSaveFailed.arg(error), QStringLiteral("Save File"));
        return false;
    }
    tell(kSaved.arg(name), QStringLiteral("Save File"));
    return true;
}

void frmLog::cmdClose_Click() {
    // The log is put away only once the file holds it: after a save that was
    // declined or failed the grid, Save and Save As stay, and leaving the
    // window still asks, so no record is dropped unwritten.
    if (!cmdSave_Click()) return;
    shownRows_ = 1;
    model_->refresh(shownRows_);
    setlogbuttons(false);
}

bool frmLog::askToStay() {
    switch (dialogs::message(kExitText, dialogs::Buttons::YesNoCancel, dialogs::Icon::Question,
                             QStringLiteral("Exit"))) {
    // Yes opens the Save As chooser and keeps the window open. Cancel, or any other answer, also
    // keeps it open; only No lets it close.
    case dialogs::Answer::Yes: cmdSaveas_Click(); return true;
    case dialogs::Answer::No: return false;
    default: return true;
    }
}

void frmLog::cmdExit_Click() {
    if (!askToStay()) unload();
}

bool frmLog::keepForUnsavedWork() {
    // The records of a loaded log are gone with the window; with none loaded
    // (or after a Close, which puts the log away only once it is saved) there
    // is nothing to ask.
    return buttonsOn_ && askToStay();
}

void frmLog::cmdAddrecord_Click() {
    if (LoginputOpen) return;
    // LogLast is the last index, so with a capacity of 500 and LogLast at 499 the log is full and
    // the add is refused.
    if (LogLast + 1 >= logCapacity()) {
        tell(kFull.arg(logCapacity()), kLogging);
        return;
    }
    LogAddMode = true;
    BusyCursor busy;
    frmLoginput* w = forms::load<frmLoginput>();
    // If the entry window cannot be loaded, nothing more happens and LogAddMode stays true.
    if (!w) return;
    w->startAdd();
    w->show();
    w->raise();
}

void frmLog::cmdChangerecord_Click() {
    if (LoginputOpen) return;
    LogAddMode = false;
    // The grid row minus one is the record index. With no current cell, row() is -1, which gives
    // -2 and the no-record message.
    LogSelected = ui->grdLog->currentIndex().row() - 1;
    if (LogSelected < 0 || LogSelected > LogLast) {
        tell(kNoRecord, kLogging);
        return;
    }
    BusyCursor busy;
    frmLoginput* w = forms::load<frmLoginput>();
    if (!w) return;
    w->startChange();
    w->show();
    w->raise();
}

void frmLog::cmdDeleterecord_Click() {
    if (LoginputOpen) return;
    const int r = ui->grdLog->currentIndex().row() - 1;
    // The index is checked against LogRecords.size() as well as LogLast, so the erase stays in
    // range even if the two disagree.
    if (r < 0 || r > LogLast || r >= int(LogRecords.size())) {
        tell(kNoRecord, kLogging);
        return;
    }
    const QString question = kDeleteText.arg(logNumberText(r), LogRecords[size_t(r)][LogFieldFrequency]);
    if (dialogs::message(question, dialogs::Buttons::OkCancel, dialogs::Icon::Question,
                         QStringLiteral("Check on Delete")) != dialogs::Answer::Ok)
        return;
    BusyCursor busy;
    // The records after r move down one place, so LogLast is recomputed from the new size before
    // the grid is refilled.
    LogRecords.erase(LogRecords.begin() + r);
    LogLast = int(LogRecords.size()) - 1;
    fillgrdlog();
}

void frmLog::cmdFormat_Click() {
    if (frmLogFormat* w = forms::load<frmLogFormat>()) w->showModal();
}

void frmLog::cmdSort_Click() {
    if (LoginputOpen) return;
    if (frmLogsort* w = forms::load<frmLogsort>()) w->showModal();
}

void frmLog::grdLog_Click(int row, int column) {
    // Column 0 is the number column, and columns past fields_ hold no field, so clicks on either
    // do not tune.
    if (column < 1 || column > int(fields_.size())) return;
    if (!tunesField(fields_[size_t(column - 1)])) return;
    // The text the grid shows is what tuneTo reads, through valComma.
    tuneTo(cell(row, column));
    const int r = row - 1;
    // The receiver setting is sent only when the row maps to a loaded record; the first character
    // of its LogFieldRxSetting goes to SetRx2mfa.
    if (row >= 1 && r <= LogLast && r < int(LogRecords.size())) {
        QString letter = LogRecords[size_t(r)][LogFieldRxSetting].left(1);
        wire::wait([&] { return SetRx2mfa(letter); });
    }
}

bool loadlogfile() {
    const QString name = FileKindName[kKind];
    const QString path = FileKindPath[kKind] + name;
    std::optional<LogFileContent> content;
    {
        // The busy cursor ends with this block, before any message box can show.
        BusyCursor busy;
        content = readLogFile(path, logCapacity());
    }
    if (!content) {
        tell(kUnreadable.arg(path), QStringLiteral("Load File"));
        return false;
    }
    // The shared log is replaced only after a successful read, so an unreadable file leaves the
    // previous log in place.
    LogRecords = std::move(content->records);
    LogBeyond = std::move(content->beyond);
    LogLast = int(LogRecords.size()) - 1;
    // Loading works with the window closed as well; the label, the grid and the buttons are
    // updated only when frmLog is loaded.
    if (frmLog* w = forms::loaded<frmLog>()) {
        if (QLabel* l = w->findChild<QLabel*>(QStringLiteral("lblDBname"))) l->setText(name);
        w->fillgrdlog();
        w->setlogbuttons(true);
    }
    // The notice about left-out lines comes after the grid already shows the loaded records.
    if (content->leftOut > 0)
        tell(kLeftOut.arg(logCapacity()).arg(content->leftOut), QStringLiteral("Load File"),
             dialogs::Icon::Information);
    return true;
}

bool savelogfile() {
    BusyCursor busy;
    // Unlike cmdSave_Click, this asks no question and shows no message; the result goes straight
    // back to the caller.
    return writeWholeLog(FileKindPath[kKind] + FileKindName[kKind]);
}

void sortlog() {
    BusyCursor busy;
    // Only the records are sorted here; the grid is not refilled.
    sortLogRecords(LogRecords, LogSortKey);
}

void registerLogFileKind() {
    registerLoader(kKind, 0, [] { return loadlogfile(); });
    registerWriter(kKind, [] { return savelogfile(); });
}

} // namespace dovrane

/*
 * Edits one log record, either adding one after the last or changing the selected one, chosen by
 * the shared LogAddMode flag that startAdd or startChange sets before the user presses OK. On OK
 * every box is checked, the times and frequency are rewritten into the log's form, and the record
 * goes into the shared LogRecords list, with LogLast kept at its last index. Each step that opens,
 * closes or finishes the window calls logWindowChanged so an open frmLog hears of it, and a stored
 * record also makes that log refill its grid. The current-setting button fills date, start time,
 * frequency and receiver setting from the clock and the receiver.
 */
#include "logbook/frmloginput.h"
#include "platform/wire.h"
#include "ui_frmloginput.h"

#include "logbook/frmlog.h"
#include "logbook/log_record.h"
#include "platform/busycursor.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/one_line_text.h"
#include "shell/facade.h"
#include "shell/globals.h"
#include "platform/date_text.h"
#include "platform/text_file.h"

#include <QApplication>
#include <QLineEdit>

namespace dovrane {

namespace {

const QString kReplaceText = QStringLiteral("You are sure you want to replace the\ncurrent record by current Rx setting\n");
const QString kTitle = QStringLiteral("Log input");
const QString kBadFrequency = QStringLiteral("The frequency %1 does not fit the log:\nit takes 0 to 99999.999 kHz.");
const QString kBadText = QStringLiteral("\"%1\"\nholds characters the log file cannot keep.");

// Every refusal in this window comes up as an OK-only exclamation box under the window's title.
void tell(const QString& text) { dialogs::message(text, dialogs::Buttons::Ok, dialogs::Icon::Exclamation, kTitle); }

// Does nothing when no frmLog is loaded.
void logWindowChanged() {
    if (frmLog* log = forms::loaded<frmLog>()) log->entryWindowChanged();
}

} // namespace

// Each box is found by its object name, txtLoginput_0 up to LogFields-1, and its length is capped
// at that field's width in the log.
frmLoginput::frmLoginput() : Form(14, &LoginputOpen), ui(std::make_unique<Ui::frmLoginput>()) {
    ui->setupUi(this);
    for (int f = 0; f < LogFields; ++f) {
        txtLoginput[size_t(f)] = findChild<QLineEdit*>(QStringLiteral("txtLoginput_%1").arg(f));
        txtLoginput[size_t(f)]->setMaxLength(logField(f).width);
        // A record is one line of the log file: a pasted line break becomes a
        // blank in the texts. The frequency is a number, and refuses it at OK.
        if (f != LogFieldFrequency) keepOnOneLine(txtLoginput[size_t(f)]);
    }
    connect(ui->cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(ui->cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(ui->cmdGetcurrentsetting, &QPushButton::clicked, this, [this] { cmdGetcurrentsetting_Click(); });
}

frmLoginput::~frmLoginput() = default;

QLineEdit* frmLoginput::box(int field) const { return txtLoginput[size_t(field)]; }

void frmLoginput::setBox(int field, const QString& text) {
    // Field numbers outside 0..LogFields-1 are ignored rather than used as an index.
    if (field >= 0 && field < LogFields) txtLoginput[size_t(field)]->setText(text);
}

void frmLoginput::Form_Load() {}

void frmLoginput::Form_Unload() {
    // The open flag is cleared once this step is over; closed by its title
    // bar, the window tells the log afterwards.
    QMetaObject::invokeMethod(qApp, [] { logWindowChanged(); }, Qt::QueuedConnection);
}

void frmLoginput::clearBoxes() {
    for (QLineEdit* b : txtLoginput) b->clear();
}

// The title names the number one past LogLast, the index the new record will get once it is
// appended.
void frmLoginput::startAdd() {
    LogAddMode = true;
    setWindowTitle(QStringLiteral("Input Record ") + logNumberText(LogLast + 1));
    clearBoxes();
    logWindowChanged();
}

// Stored fields lose their trailing blanks for editing, so a stored "SSB   " shows as "SSB". With
// LogSelected out of range the boxes stay empty, though the title still names that number.
void frmLoginput::startChange() {
    LogAddMode = false;
    setWindowTitle(QStringLiteral("Change record ") + logNumberText(LogSelected));
    clearBoxes();
    if (LogSelected >= 0 && LogSelected < int(LogRecords.size()))
        for (int f = 0; f < LogFields; ++f) {
            QString t = LogRecords[size_t(LogSelected)][size_t(f)];
            while (t.endsWith(QLatin1Char(' '))) t.chop(1);
            txtLoginput[size_t(f)]->setText(t);
        }
    logWindowChanged();
}

// An add with every box empty just closes and stores nothing. A change with every box empty goes
// on through the checks below like any other record.
void frmLoginput::cmdOK_Click() {
    int filled = 0;
    for (QLineEdit* b : txtLoginput)
        if (!b->text().isEmpty()) ++filled;
    if (filled == 0 && LogAddMode) {
        unload();
        logWindowChanged();
        return;
    }
    LogRecord record;
    for (int f = 0; f < LogFields; ++f) {
        const QString text = txtLoginput[size_t(f)]->text();
        // The first field holding a character the log file cannot keep, or a control character,
        // stops the whole save: nothing is stored and focus goes to that box.
        if (!unstorableCharacters(text).isEmpty() || holdsControlCharacter(text)) {
            tell(kBadText.arg(text));
            txtLoginput[size_t(f)]->setFocus();
            return;
        }
        record[size_t(f)] = text;
    }
    // Times and frequency are normalized only after every text has passed; a frequency that
    // logFrequencyText rejects stops the save and leaves all boxes as typed.
    record[LogFieldStart] = logTimeText(record[LogFieldStart]);
    record[LogFieldEnd] = logTimeText(record[LogFieldEnd]);
    const std::optional<QString> freq = logFrequencyText(record[LogFieldFrequency]);
    if (!freq) {
        tell(kBadFrequency.arg(record[LogFieldFrequency]));
        txtLoginput[LogFieldFrequency]->setFocus();
        return;
    }
    record[LogFieldFrequency] = *freq;

    if (LogAddMode) {
        LogRecords.push_back(record);
    } else {
        // The selected record can be gone by the time OK is pressed; the window then closes
        // without storing anything.
        if (LogSelected < 0 || LogSelected >= int(LogRecords.size())) {
            unload();
            logWindowChanged();
            return;
        }
        LogRecords[size_t(LogSelected)] = record;
    }
    // Set after either branch, so five records give LogLast 4.
    LogLast = int(LogRecords.size()) - 1;
    clearBoxes();
    unload();
    logWindowChanged();
    // The grid is refilled only after the window is unloaded and the log told, so the refill sees
    // the stored record.
    if (frmLog* log = forms::loaded<frmLog>()) log->fillgrdlog();
}

void frmLoginput::cmdCancel_Click() {
    clearBoxes();
    unload();
    logWindowChanged();
}

// Asks before overwriting only when the frequency box already holds text; any answer but Yes
// leaves every box untouched.
void frmLoginput::cmdGetcurrentsetting_Click() {
    if (!txtLoginput[LogFieldFrequency]->text().isEmpty() &&
        dialogs::message(kReplaceText, dialogs::Buttons::YesNoCancel, dialogs::Icon::Question,
                         QStringLiteral("Replace")) != dialogs::Answer::Yes)
        return;
    // The button stays disabled while the receiver is asked and comes back on after the last
    // answer.
    ui->cmdGetcurrentsetting->setEnabled(false);
    // UTC now, as the title clock's stamp gives it ("yyyymmdd hhmm").
    const QString stamp = formatDatePattern(Clock::utcNow(), QStringLiteral("yyyymmdd hhmm"));
    // The stamp splits into its first 8 characters, the date, and its last 4, the time; the blank
    // between them is dropped.
    txtLoginput[LogFieldDate]->setText(stamp.left(8));
    txtLoginput[LogFieldStart]->setText(stamp.right(4));
    // The receiver's frequency is refreshed first. Only models 1 to 4 with an open panel give a
    // frequency; otherwise the box keeps what it held.
    wire::wait([&] { return Update4RxFreq(); });
    if (RxType >= 1 && RxType <= 4)
        if (PanelHandlers* panel = openPanel()) txtLoginput[LogFieldFrequency]->setText(panel->frequencyText());
    txtLoginput[LogFieldRxSetting]->setText(wire::wait([&] { return ConvertRx2mfa(); }));
    ui->cmdGetcurrentsetting->setEnabled(true);
}

} // namespace dovrane

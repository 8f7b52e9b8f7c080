/*
 * Runs a timed scan over a fixed column of frequency boxes, sampling the signal on each valid row
 * in turn and drawing the levels as a bar graph with a strip of trend colours under each row. The
 * scan state (samples, trends, current row, pass count) lives in scan_, which reads each row's
 * frequency from its box through a lambda when that row comes up. run_ owns the receiver session:
 * Form_Load opens it with the file load and save callbacks, Start and Continue begin it, and Stop,
 * Exit and Close end it. Each timer tick asks scan_ for one step and then redraws the affected
 * row, the trends and the box highlight.
 */
#include "scanning/frmscanlist.h"
#include "platform/wire.h"
#include "scanning/kind_file.h"
#include "ui_frmscanlist.h"

#include "drivers/model_tables.h"
#include "lists/grid_columns.h"
#include "platform/busycursor.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/number_text.h"
#include "platform/one_line_text.h"
#include "platform/text_file.h"
#include "drivers/ar7030/clsar7030.h"
#include "drivers/nrd535/clsnrd535.h"
#include "drivers/nrd545/clsnrd545.h"
#include "drivers/rx320/clsrx320.h"
#include "scanning/level_sample.h"
#include "shell/facade.h"
#include "shell/file_kinds.h"
#include "shell/frmloadfile.h"
#include "shell/frmsavefile.h"
#include "shell/globals.h"
#include "shell/quiet_tune.h"
#include "shell/run_notice.h"
#include "shell/show_panel.h"

#include <QMouseEvent>
#include <QValidator>
#include <QPointer>
#include <QTimer>

namespace dovrane {

namespace {

// File kind index for this window's list; it selects the path and name in FileKindPath and
// FileKindName and is passed to the load and save choosers and to run_.open.
constexpr int kKind = 11;
const QColor kBack(255, 255, 192);
const QColor kWhite(255, 255, 255);
const QColor kCyan(0, 255, 255);
const QString kNoValid = QStringLiteral("No valid\nFrequencies\nfilled in");
const QString kStopped = QStringLiteral("The list scan has stopped");

// Any value other than the three trends, including a row with no trend yet, paints white, the same
// colour an empty trend box has after Clear.
QColor qbColour(int n) {
    switch (n) {
    case TrendRising: return {0, 255, 0};
    case TrendFalling: return {255, 0, 0};
    case TrendSteady: return {255, 255, 0};
    default: return kWhite;
    }
}

// A frequency box refuses, whole, what it may not hold (a paste with a line
// break, a second number after a blank) and keeps its text.
class FrequencyBoxValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return scanlistBoxAccepts(input) ? Acceptable : Invalid;
    }
};

// The Base role is the background of a line edit's text area; the palette is copied, changed and
// set back because palette() returns a copy.
void setBoxBack(QLineEdit* e, const QColor& c) {
    QPalette p = e->palette();
    p.setColor(QPalette::Base, c);
    e->setPalette(p);
}

} // namespace

// The row lambda reads the box text each time scan_ asks, so an edit to a box counts the next time
// that row is reached. It indexes txtFreqlist, which is filled only in the body below, so scan_
// must not call it during construction.
frmScanlist::frmScanlist()
    : Form(39, &ScanlistOpen), ui(std::make_unique<Ui::frmScanlist>()),
      scan_(noticedSample(run_.sampler(), run_.notice()), noticedTune(run_.notice()),
            [this](int row) { return scanlistFrequency(txtFreqlist[size_t(row)]->text(), FreqMin, FreqMax); }) {
    ui->setupUi(this);
    // Boxes are found by object name txtFreqlist_0 onwards; the event filter is the only path from
    // a mouse press on a box to txtFreqlist_Click.
    for (int i = 0; i < ScanlistRows; ++i) {
        txtFreqlist[size_t(i)] = findChild<QLineEdit*>(QStringLiteral("txtFreqlist_%1").arg(i));
        txtFreqlist[size_t(i)]->installEventFilter(this);
        // A box holds a frequency as the panels show it, "00000.000" at most.
        fitTextBox(txtFreqlist[size_t(i)], QStringLiteral("00000.000"));
        // Each box is one line of the scan-list file and is saved as typed:
        // a paste holding a line break, or two numbers, is refused.
        txtFreqlist[size_t(i)]->setValidator(new FrequencyBoxValidator(txtFreqlist[size_t(i)]));
    }
    // The timer is parented to the window, so it is deleted with it; a precise timer keeps the
    // interval close to the delay typed in seconds.
    tmrScanlist_ = new QTimer(this);
    tmrScanlist_->setObjectName(QStringLiteral("tmrScanlist"));
    tmrScanlist_->setTimerType(Qt::PreciseTimer);
    connect(tmrScanlist_, &QTimer::timeout, this, [this] { tmrScanlist_Timer(); });
    connect(ui->cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(ui->cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
    connect(ui->cmdContinue, &QPushButton::clicked, this, [this] { cmdContinue_Click(); });
    connect(ui->cmdCls, &QPushButton::clicked, this, [this] { cmdCls_Click(); });
    connect(ui->cmdLoad, &QPushButton::clicked, this, [this] { cmdLoad_Click(); });
    connect(ui->cmdsaveas, &QPushButton::clicked, this, [this] { cmdsaveas_Click(); });
    connect(ui->cmdRezeri, &QPushButton::clicked, this, [this] { cmdRezeri_Click(); });
    connect(ui->cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

frmScanlist::~frmScanlist() = default;

Canvas* frmScanlist::canvas() const { return ui->picScanlist; }

// Every load resets the window to idle: the scan is emptied, the canvas is set to 620 by 320 and
// redrawn, and only Start, Load, Save, panel and Exit are enabled.
void frmScanlist::Form_Load() {
    scan_.clear();
    tmrScanlist_->stop();
    ui->picScanlist->setBackColor(kBack);
    ui->picScanlist->setCanvasSize(620, 320);
    drawFrame();
    ui->cmdStart->setEnabled(true);
    ui->cmdLoad->setEnabled(true);
    ui->cmdsaveas->setEnabled(true);
    ui->cmdRezeri->setEnabled(true);
    ui->cmdExit->setEnabled(true);
    ui->cmdCls->setEnabled(false);
    ui->cmdStop->setEnabled(false);
    ui->cmdContinue->setEnabled(false);
    // The callbacks look the window up through forms::loaded instead of capturing this, so a load
    // or save asked for while the window is closed returns false.
    run_.open(true, {kKind,
                     [] {
                         frmScanlist* w = forms::loaded<frmScanlist>();
                         return w && w->loadscanlistfile();
                     },
                     [] {
                         frmScanlist* w = forms::loaded<frmScanlist>();
                         return w && w->savescanlistfile();
                     }});
}

void frmScanlist::Form_Unload() {
    // A close mid-run gives the receiver back, as "Exit" does.
    run_.close([this] { tmrScanlist_->stop(); });
}

// The plot spans x 64 to 576 above a baseline at y 271, with eleven ticks on each side 18 pixels
// apart (y 261 up to 81). Row r owns a 25-pixel column starting at x 25r+75, numbered r+1 under
// the baseline, with a white trend box from y 290 to 310 below it.
void frmScanlist::drawFrame() {
    Canvas* c = ui->picScanlist;
    c->clear(kBack);
    const QColor black(0, 0, 0);
    c->line(64, 271, 576, 271, black);
    c->line(64, 271, 64, 75, black);
    c->line(576, 271, 576, 75, black);
    for (int i = 0; i <= 10; ++i) {
        c->line(64, 261 - 18 * i, 55, 261 - 18 * i, black);
        c->line(576, 261 - 18 * i, 585, 261 - 18 * i, black);
    }
    for (int r = 0; r < ScanlistRows; ++r) {
        c->line(25 * r + 75, 273, 25 * r + 94, 273, black);
        c->text(25 * r + 77, 275, numText(double(r + 1)), black);
        c->fillBox(25 * r + 75, 290, 25 * r + 94, 310, kWhite);
        for (int k = 0; k <= 4; ++k) {
            c->line(25 * r + 75 + 4 * k, 289, 25 * r + 76 + 4 * k, 289, black);
            c->line(25 * r + 75 + 4 * k, 311, 25 * r + 76 + 4 * k, 311, black);
        }
    }
    const char* labels[] = {"  S1", "  S5", "  S9", "+24", "+48", "+72"};
    for (int i = 0; i < 6; ++i) c->text(30, 255 - 36 * i, QLatin1String(labels[i]), black);
}

// Sample k of row r is a one-pixel column at x 25r+74+k. The column is first cleared up to y 70
// and then drawn up from 270 by 9 pixels per unit, so a sample of 10 reaches y 180, and each
// 18-pixel tick is 2 units.
void frmScanlist::drawBars(int row) {
    Canvas* c = ui->picScanlist;
    for (int k = 1; k <= ScanlistSamples; ++k) {
        const int x = 25 * row + 74 + k;
        c->line(x, 270, x, 70, kBack);
        c->line(x, 270, x, int(vbRound(270 - 9.0 * scan_.sample(row, k))), Qt::black);
    }
}

// Trend j of row r sits at x 25r+73+2j to 25r+74+2j, so for row 0 trend 1 starts at x 75. The last
// trend is always drawn at the right edge of the box, x 25r+93 to 94, whatever ScanlistTrends is.
void frmScanlist::drawTrends() {
    Canvas* c = ui->picScanlist;
    for (int r = 0; r < ScanlistRows; ++r) {
        for (int j = 1; j < ScanlistTrends; ++j)
            c->fillBox(25 * r + 74 + 2 * j, 290, 25 * r + 73 + 2 * j, 310, qbColour(scan_.trend(r, j)));
        c->fillBox(25 * r + 94, 290, 25 * r + 93, 310, qbColour(scan_.trend(r, ScanlistTrends)));
    }
}

// An index outside 0..ScanlistRows-1 changes nothing, so a tick's row or next can be passed
// without checking.
void frmScanlist::setBoxColour(int row, bool current) {
    if (row >= 0 && row < ScanlistRows) setBoxBack(txtFreqlist[size_t(row)], current ? kCyan : kWhite);
}

// Erases the plot area and every trend box, empties the scan and resets the pass count. Continue
// is disabled because no samples are left to continue from.
void frmScanlist::cmdCls_Click() {
    Canvas* c = ui->picScanlist;
    c->fillBox(65, 270, 575, 70, kBack);
    for (int r = 0; r < ScanlistRows; ++r) c->fillBox(25 * r + 75, 290, 25 * r + 95, 310, kWhite);
    ui->cmdContinue->setEnabled(false);
    ui->cmdStart->setEnabled(true);
    scan_.clear();
    ui->lblRuns->setText(QStringLiteral("0000"));
}

// Start always clears first, so a new run never mixes with old samples.
void frmScanlist::cmdStart_Click() {
    cmdCls_Click();
    for (int r = 0; r < ScanlistRows; ++r) setBoxColour(r, false);
    // When the rounded box value is not what was taken as runs per update, the box is rewritten as
    // 5. The delay box below is checked the same way and rewritten as 2.
    int n = scanlistRunsPerUpdate(ui->txtUpdate->text());
    if (n != valRounded(ui->txtUpdate->text())) ui->txtUpdate->setText(QStringLiteral("5"));
    // The first valid row is tuned now, so the first sample is its own.
    if (!scan_.start(n)) {
        dialogs::message(kNoValid, dialogs::Buttons::Ok, dialogs::Icon::Exclamation, QStringLiteral("Error"));
        return;
    }
    setBoxColour(scan_.currentRow(), true);
    run_.begin();
    // A receiver that does not answer here is told of once, with the run.
    if (run_.sampler() && !run_.sampler()->beginRun()) run_.notice().failed();
    ui->cmdStop->setEnabled(true);
    for (QPushButton* b : {ui->cmdStart, ui->cmdCls, ui->cmdContinue, ui->cmdLoad, ui->cmdsaveas}) b->setEnabled(false);
    const float delay = scanlistDelay(ui->txtDelay->text());
    if (delay != float(val(ui->txtDelay->text()))) ui->txtDelay->setText(QStringLiteral("2"));
    ui->lblStartUTC->setText(UtcTimeText);
    // The delay is in seconds, so 2 gives 2000 ms and 0.5 gives 500 ms.
    tmrScanlist_->setInterval(int(vbRound(double(delay) * 1000)));
    tmrScanlist_->start();
}

// A timeout already queued when the timer stopped is dropped. After scan_.tick() returns, the
// window may have been deleted, unloaded or stopped, and any of these ends the tick before the
// canvas is touched.
void frmScanlist::tmrScanlist_Timer() {
    if (!tmrScanlist_->isActive()) return;
    QPointer<frmScanlist> self(this);
    const ScanlistScan::Tick t = scan_.tick();
    if (!self || !isLoaded() || !tmrScanlist_->isActive()) return;
    // Only the measured row's bars are redrawn. The trend strip is redrawn whole, and the row just
    // done loses its highlight before the result is handled.
    if (t.measured) drawBars(t.row);
    if (t.trends) drawTrends();
    setBoxColour(t.row, false);
    if (t.failed) {
        // One message, after the tick, that names the receiver and the scan.
        run_.stopWith([this] { stopControls(); }, kStopped, QStringLiteral("Scan Frequencies from list"));
        return;
    }
    // The run is stopped first. The message is queued with a zero-time single shot, so it comes up
    // after this tick has returned.
    if (t.noValidRow) {
        cmdStop_Click();
        QTimer::singleShot(0, this, [] {
            dialogs::message(kNoValid, dialogs::Buttons::Ok, dialogs::Icon::Exclamation, QStringLiteral("Error"));
        });
        return;
    }
    // The pass count is shown as four digits, so 12 passes read 0012.
    setBoxColour(t.next, true);
    ui->lblRuns->setText(formatPattern(double(scan_.passes()), QStringLiteral("0000")));
}

// Start is not re-enabled here; Clear does that, so a stopped run is either continued or cleared
// before a new Start.
void frmScanlist::stopControls() {
    tmrScanlist_->stop();
    ui->lblEndUTC->setText(UtcTimeText);
    for (QPushButton* b : {ui->cmdCls, ui->cmdContinue, ui->cmdLoad, ui->cmdsaveas}) b->setEnabled(true);
}

void frmScanlist::cmdStop_Click() {
    // Stop, then tell: a notice the run held comes up over a stopped window.
    run_.stop([this] { stopControls(); });
}

// Continue checks the delay box as Start does and clears the end time. It begins run_ only if the
// run is no longer active, so a run that is still open is not begun twice.
void frmScanlist::cmdContinue_Click() {
    for (QPushButton* b : {ui->cmdStart, ui->cmdCls, ui->cmdContinue, ui->cmdLoad, ui->cmdsaveas}) b->setEnabled(false);
    const float delay = scanlistDelay(ui->txtDelay->text());
    if (delay != float(val(ui->txtDelay->text()))) ui->txtDelay->setText(QStringLiteral("2"));
    tmrScanlist_->setInterval(int(vbRound(double(delay) * 1000)));
    tmrScanlist_->start();
    ui->lblEndUTC->clear();
    scan_.resume();
    if (!run_.active()) run_.begin();
}

// While the timer runs, a click is ignored and the scan keeps the receiver. When idle, a box
// holding a valid in-range frequency tunes the receiver, and wire::wait returns only after
// Change2FreqA is done.
void frmScanlist::txtFreqlist_Click(int index) {
    if (tmrScanlist_->isActive()) return;
    if (std::optional<double> f = scanlistFrequency(txtFreqlist[size_t(index)]->text(), FreqMin, FreqMax))
        wire::wait([&] { return Change2FreqA(*f); });
}

// The press is always passed on to Form, so the box still gets its focus and cursor.
bool frmScanlist::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < ScanlistRows; ++i)
            if (watched == txtFreqlist[size_t(i)]) txtFreqlist_Click(i);
    }
    return Form::eventFilter(watched, event);
}

void frmScanlist::cmdLoad_Click() { showLoadChooser(kKind); }

void frmScanlist::cmdsaveas_Click() { showSaveChooser(kKind); }

void frmScanlist::cmdRezeri_Click() { showCurrentPanel(); }

// Stopping first hands the receiver back before the window unloads.
void frmScanlist::cmdExit_Click() {
    cmdStop_Click();
    unload();
}

// Reached through the run_ callback. It returns false, leaving the boxes untouched, when the file
// cannot be read. It expects scanlistBoxesFromLines to give at least ScanlistRows entries.
// Afterwards Continue is disabled, so the new list is scanned from Start.
bool frmScanlist::loadscanlistfile() {
    BusyCursor busy;
    const std::optional<QStringList> lines = readKindFile(kKind);
    if (!lines) return false;
    const QStringList boxes = scanlistBoxesFromLines(*lines, FreqMin, FreqMax);
    for (int i = 0; i < ScanlistRows; ++i) txtFreqlist[size_t(i)]->setText(boxes[i]);
    ui->cmdStart->setEnabled(true);
    ui->cmdContinue->setEnabled(false);
    return true;
}

// Box texts are taken as they stand, including empty ones, and scanlistFileLines turns them into
// the file's lines with the same frequency limits used when loading.
bool frmScanlist::savescanlistfile() {
    QStringList boxes;
    for (QLineEdit* e : txtFreqlist) boxes << e->text();
    return writeLines(FileKindPath[kKind] + FileKindName[kKind], scanlistFileLines(boxes, FreqMin, FreqMax));
}

} // namespace dovrane

/*
 * Shows the global list of frequency pairs in Rows rows around a scroll position and, on a timer,
 * tunes the receiver to side A or B of each included pair between the start and end numbers.
 * rowPair_ records which pair each row shows, so a tick box or remark edit writes back to that
 * pair in Pairs, and -1 marks an empty row. Each tick finds the next included pair from cur_,
 * tunes it, lets run_.link() judge whether the receiver still answers, and then centres the view
 * on that pair and moves cur_ on. The range and delay boxes are applied on every text change, and
 * loading replaces Pairs and resets the view through showList.
 */
#include "scanning/frmscanpairs.h"
#include "platform/wire.h"
#include "receiver/receiver.h"
#include "scanning/kind_file.h"
#include "ui_frmscanpairs.h"

#include "drivers/model_tables.h"
#include "drivers/rx_link.h"
#include "lists/grid_columns.h"
#include "platform/busycursor.h"
#include "platform/clickable_label.h"
#include "platform/dialogs.h"
#include "platform/number_text.h"
#include "platform/one_line_text.h"
#include "platform/text_file.h"
#include "shell/facade.h"
#include "shell/file_kinds.h"
#include "shell/frmloadfile.h"
#include "shell/frmsavefile.h"
#include "shell/globals.h"
#include "shell/quiet_tune.h"
#include "shell/run_notice.h"
#include "shell/show_panel.h"

#include <QCheckBox>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

namespace dovrane {

namespace {

// File kind index for the pair list, used for its path, its name and the load and save choosers.
constexpr int kKind = 12;
const QColor kScanned(128, 255, 255);
const QColor kWhite(255, 255, 255);
const QString kNoneIncluded = QStringLiteral("No pair in the scan range\nis included");
const QString kStopped = QStringLiteral("The pair scan has stopped");
const QString kTitle = QStringLiteral("Scan Frequency pairs from list");
const QString kNothingToSave = QStringLiteral("No pairs are loaded,\nso there is nothing to save");

// Autofill is needed for the Window colour to be painted behind a label or the form.
void setBack(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

frmScanpairs::frmScanpairs() : Form(40, &ScanpairsOpen), ui(std::make_unique<Ui::frmScanpairs>()) {
    ui->setupUi(this);
    setBack(this, QColor(255, 255, 192));
    // All rows start empty until showactivepairs assigns pairs.
    rowPair_.fill(-1);
    for (int r = 0; r < Rows; ++r) {
        const size_t i = size_t(r);
        lblNr[i] = findChild<QLabel*>(QStringLiteral("lblNr_%1").arg(r));
        lblChannelA[i] = findChild<ClickableLabel*>(QStringLiteral("lblChannelA_%1").arg(r));
        lblChannelB[i] = findChild<ClickableLabel*>(QStringLiteral("lblChannelB_%1").arg(r));
        // A channel as a pair file holds it, to the hertz.
        for (QLabel* l : {static_cast<QLabel*>(lblChannelA[i]), static_cast<QLabel*>(lblChannelB[i])})
            fitLabel(l, QStringLiteral("00000.000"));
        chkChannel[i] = findChild<QCheckBox*>(QStringLiteral("chkChannel_%1").arg(r));
        txtRemarks[i] = findChild<QLineEdit*>(QStringLiteral("txtRemarks_%1").arg(r));
        // A remark ends its pair's line in the pair file: a pasted line break
        // becomes a blank.
        keepOnOneLine(txtRemarks[i]);
        // The rows stand 16 pixels apart: the box shows its font's full height.
        fitTextBoxHeight(txtRemarks[i]);
        connect(lblChannelA[i], &ClickableLabel::clicked, this, [this, r] { lblChannel_Click(0, r); });
        connect(lblChannelB[i], &ClickableLabel::clicked, this, [this, r] { lblChannel_Click(1, r); });
        // An edit goes to the pair its row showed when it was made.
        connect(chkChannel[i], &QCheckBox::toggled, this, [this, r](bool on) {
            // The pair index is read when the edit happens and bounds-checked, so an edit in an
            // empty row, or after the list shrank, changes nothing. The tick state is stored as 1
            // or 0.
            const int n = rowPair_[size_t(r)];
            if (n >= 0 && n < Pairs.size()) Pairs[n].on = on ? 1 : 0;
        });
        connect(txtRemarks[i], &QLineEdit::textChanged, this, [this, r](const QString& text) {
            const int n = rowPair_[size_t(r)];
            if (n >= 0 && n < Pairs.size()) Pairs[n].remark = text;
        });
    }
    tmrScanpairs_ = new QTimer(this);
    tmrScanpairs_->setObjectName(QStringLiteral("tmrScanpairs"));
    tmrScanpairs_->setTimerType(Qt::PreciseTimer);
    connect(tmrScanpairs_, &QTimer::timeout, this, [this] { tmrScanpairs_Timer(); });
    connect(ui->cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(ui->cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
    connect(ui->cmdContinue, &QPushButton::clicked, this, [this] { cmdContinue_Click(); });
    connect(ui->cmdLoad, &QPushButton::clicked, this, [this] { cmdLoad_Click(); });
    connect(ui->cmdsaveas, &QPushButton::clicked, this, [this] { cmdsaveas_Click(); });
    connect(ui->cmdRezeri, &QPushButton::clicked, this, [this] { cmdRezeri_Click(); });
    connect(ui->cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    // Start, end and delay take effect as soon as they are typed, not only when Start is pressed.
    connect(ui->txtStart, &QLineEdit::textChanged, this, [this] { applyStart(); });
    connect(ui->txtEnd, &QLineEdit::textChanged, this, [this] { applyEnd(); });
    connect(ui->txtDelay, &QLineEdit::textChanged, this, [this] { applyDelay(); });
    // The scroll value is the pair shown in the centre row, row 5.
    connect(ui->vsbActnr, &QScrollBar::valueChanged, this, [this](int v) {
        shown_ = v;
        showactivepairs(shown_);
    });
    // toggled fires on both check and uncheck, so this one connection repaints when either option
    // is chosen.
    connect(ui->optScanAB_0, &QRadioButton::toggled, this, [this] { paintSides(); });
}

frmScanpairs::~frmScanpairs() = default;

// last is -1 for an empty list, which range checks and nextPair receive as is.
PairRange frmScanpairs::range() const { return {start_, end_, int(Pairs.size()) - 1}; }

// delay_, start_ and end_ are reset to 1, 0 and 0 here without reading the boxes; a later edit of
// a box applies its value.
void frmScanpairs::Form_Load() {
    ui->cmdStart->setEnabled(false);
    ui->cmdContinue->setEnabled(false);
    ui->optScanAB_0->setChecked(true);
    paintSides();
    delay_ = 1;
    start_ = end_ = 0;
    // A list loaded while the window was open before is still there.
    if (!Pairs.isEmpty()) showList();
    else showactivepairs(0);
    // The pair scan only tunes: no sampler.
    run_.open(false, {kKind,
                      [] {
                          frmScanpairs* w = forms::loaded<frmScanpairs>();
                          return w && w->loadscanpairsfile();
                      },
                      [] {
                          frmScanpairs* w = forms::loaded<frmScanpairs>();
                          return w && w->savescanpairsfile();
                      }});
}

void frmScanpairs::Form_Unload() {
    run_.close([this] { tmrScanpairs_->stop(); });
}

// Only the centre row, which shows the pair being scanned, marks the side being tuned.
void frmScanpairs::paintSides() {
    const bool a = ui->optScanAB_0->isChecked();
    setBack(lblChannelA[5], a ? kScanned : kWhite);
    setBack(lblChannelB[5], a ? kWhite : kScanned);
}

// Row i shows pair actnr+i-5. With actnr 0, rows 0 to 4 are empty and row 5 shows pair 0. Row 5
// shows any existing pair, but the other rows show only pairs inside the scan range. Signals are
// blocked so that filling a row does not write back into Pairs.
void frmScanpairs::showactivepairs(int actnr) {
    const PairRange r = range();
    for (int row = 0; row < Rows; ++row) {
        const size_t i = size_t(row);
        const int n = actnr + row - 5;
        const bool show = n >= 0 && n <= r.last && (row == 5 || inRange(n, r));
        rowPair_[i] = show ? n : -1;
        QSignalBlocker b1(chkChannel[i]), b2(txtRemarks[i]);
        lblNr[i]->setText(show ? numText(double(n)) : QString());
        lblChannelA[i]->setText(show ? Pairs[n].a : QString());
        lblChannelB[i]->setText(show ? Pairs[n].b : QString());
        chkChannel[i]->setChecked(show && Pairs[n].on == 1);
        txtRemarks[i]->setText(show ? Pairs[n].remark : QString());
        // A row without a pair takes no edits.
        chkChannel[i]->setEnabled(show);
        txtRemarks[i]->setEnabled(show);
    }
}

// The box is rewritten only when the rule gives different text, and its signals are blocked so the
// rewrite does not call applyStart again.
void frmScanpairs::applyStart() {
    const BoxRule rule = pairStartRule(ui->txtStart->text(), range().last);
    start_ = int(rule.value);
    if (rule.shown && *rule.shown != ui->txtStart->text()) {
        QSignalBlocker block(ui->txtStart);
        ui->txtStart->setText(*rule.shown);
    }
}

void frmScanpairs::applyEnd() {
    const BoxRule rule = pairEndRule(ui->txtEnd->text(), range().last);
    // end_ never goes below 0, even for an empty list whose last is -1.
    end_ = std::max(0, int(rule.value));
    if (rule.shown && *rule.shown != ui->txtEnd->text()) {
        QSignalBlocker block(ui->txtEnd);
        ui->txtEnd->setText(*rule.shown);
    }
}

void frmScanpairs::applyDelay() {
    const BoxRule rule = pairDelayRule(ui->txtDelay->text());
    delay_ = float(rule.value);
    if (rule.shown && *rule.shown != ui->txtDelay->text()) {
        QSignalBlocker block(ui->txtDelay);
        ui->txtDelay->setText(*rule.shown);
    }
}

// Stop is not among these controls, so it stays usable during a run.
void frmScanpairs::setRunButtons(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{ui->cmdStart, ui->cmdContinue, ui->cmdLoad, ui->cmdsaveas,
                                                      ui->vsbActnr, ui->optScanAB_0, ui->optScanAB_1})
        w->setEnabled(enabled);
}

// Nothing happens with an empty list. Start always begins at start_. Continue keeps cur_ only
// while it is still inside the range, and otherwise falls back to start_.
void frmScanpairs::startRun(bool fromStart) {
    if (Pairs.isEmpty()) return;
    setRunButtons(false);
    tmrScanpairs_->setInterval(int(vbRound(double(delay_) * 1000)));
    if (fromStart || !inRange(cur_, range())) cur_ = start_;
    run_.begin();
    // An NRD's hold asks the receiver: a silence it met is the run's to tell.
    if (rxNoticePending()) run_.notice().failed();
    tmrScanpairs_->start();
}

void frmScanpairs::cmdStart_Click() { startRun(true); }

void frmScanpairs::cmdContinue_Click() { startRun(false); }

// After a stop, an empty list keeps Start and Continue off.
void frmScanpairs::stopControls() {
    tmrScanpairs_->stop();
    setRunButtons(true);
    if (Pairs.isEmpty()) {
        ui->cmdStart->setEnabled(false);
        ui->cmdContinue->setEnabled(false);
    }
}

void frmScanpairs::cmdStop_Click() {
    // Stop, then tell: a notice the run held comes up over a stopped window.
    run_.stop([this] { stopControls(); });
}

// When no included pair is left from cur_, the run stops and the message is queued to come up
// after this tick.
void frmScanpairs::tmrScanpairs_Timer() {
    if (!tmrScanpairs_->isActive()) return;
    const std::optional<int> found = findIncluded(Pairs, cur_, range());
    if (!found) {
        cmdStop_Click();
        QTimer::singleShot(0, this, [] {
            dialogs::message(kNoneIncluded, dialogs::Buttons::Ok, dialogs::Icon::Exclamation, kTitle);
        });
        return;
    }
    cur_ = *found;
    const ScanPair& p = Pairs[cur_];
    // A channel outside the receiver's range (or not a number) is passed by
    // without a message; the scan goes on with the next pair.
    QPointer<frmScanpairs> self(this);
    // The channel text of the chosen side is tuned with val. The checks after each wait drop the
    // tick if the window was deleted, unloaded or stopped meanwhile.
    const TuneResult result = wire::wait([&] { return tuneQuietly(val(ui->optScanAB_0->isChecked() ? p.a : p.b)); });
    if (!self || !isLoaded() || !tmrScanpairs_->isActive()) return;
    // Now and then the receiver is asked whether it is there.
    const std::optional<bool> answered = run_.link().askAfter(result);
    if (!self || !isLoaded() || !tmrScanpairs_->isActive()) return;
    if (run_.link().judge(result, answered)) {
        // One message, after the tick, that names the receiver and the scan.
        run_.stopWith([this] { stopControls(); }, kStopped, kTitle);
        return;
    }
    // The view is centred on the pair just tuned before cur_ moves on, though the scroll bar keeps
    // its own position.
    showactivepairs(cur_);
    cur_ = nextPair(cur_, range());
}

// Works only while idle, and only for a value within FreqMin..FreqMax.
void frmScanpairs::lblChannel_Click(int side, int row) {
    if (tmrScanpairs_->isActive()) return;
    const double f = val((side == 0 ? lblChannelA : lblChannelB)[size_t(row)]->text());
    if (f >= FreqMin && f <= FreqMax) wire::wait([&] { return Change2FreqA(f); });
}

void frmScanpairs::cmdLoad_Click() { showLoadChooser(kKind); }

void frmScanpairs::cmdsaveas_Click() {
    // No chosen file is replaced by a list of nothing.
    if (Pairs.isEmpty()) {
        dialogs::message(kNothingToSave, dialogs::Buttons::Ok, dialogs::Icon::Exclamation,
                         QStringLiteral("Save Pairs"));
        return;
    }
    showSaveChooser(kKind);
}

void frmScanpairs::cmdRezeri_Click() { showCurrentPanel(); }

void frmScanpairs::cmdExit_Click() {
    cmdStop_Click();
    unload();
}

// A read failure leaves Pairs and the view as they were. On success the list and its file name are
// replaced and the view is rebuilt.
bool frmScanpairs::loadscanpairsfile() {
    BusyCursor busy;
    const std::optional<QStringList> lines = readKindFile(kKind);
    if (!lines) return false;
    Pairs = scanPairsFromLines(*lines);
    PairsFileName = FileKindName[kKind];
    showList();
    return true;
}

// The scroll bar is reset with its signals blocked, so valueChanged does not draw before the range
// is settled. For 30 pairs, last is 29, the maximum is 29 and the end box reads 29.
void frmScanpairs::showList() {
    const int last = int(Pairs.size()) - 1;
    {
        QSignalBlocker block(ui->vsbActnr);
        ui->vsbActnr->setMaximum(std::max(last, 0));
        ui->vsbActnr->setValue(0);
    }
    ui->txtEnd->setText(numText(double(std::max(last, 0))));
    // setText fires textChanged only when the text differs. This call applies the end even when
    // the box already held the same number while the list length changed.
    applyEnd();
    // A start beyond a shorter list comes back into it.
    applyStart();
    if (!inRange(cur_, range())) cur_ = start_;
    ui->lblFilename->setText(PairsFileName);
    showactivepairs(0);
    // An empty file gives nothing to scan.
    ui->cmdStart->setEnabled(!Pairs.isEmpty());
    ui->cmdContinue->setEnabled(false);
}

// An empty list is never written, so a chosen file is not replaced by nothing.
bool frmScanpairs::savescanpairsfile() {
    if (Pairs.isEmpty()) return false;
    return writeLines(FileKindPath[kKind] + FileKindName[kKind], scanPairFileLines(Pairs));
}

} // namespace dovrane

/*
 * Follows the receiver's frequency, kept in TrackFreq, through a loaded station list, and shows
 * the nearby records on 25 row labels paged by 7 buttons. loadList reads a list from
 * FileKindPath[5], turns the controls on and sets the step and choices by the file's name.
 * updatetracking finds the list index for TrackFreq, gather collects the records within the catch
 * range into shown_, and showPage draws one page of them. In Mouse mode the spinner tunes by
 * steps. In Dial mode the receiver is followed: a 250 ms poll for RxModel::Ar7030, or the
 * receiver's dial reports for Nrd535 and Nrd545. leaveDial undoes either mode on Exit, on unload
 * and on destruction.
 */
#include "stations/frmtracking.h"
#include "receiver/receiver.h"
#include "ui_frmtracking.h"

#include "drivers/ar7030/clsar7030.h"
#include "drivers/model_tables.h"
#include "drivers/rx_link.h"
#include "panels/panel_lock.h"
#include "lists/grid_columns.h"
#include "platform/busycursor.h"
#include "platform/dialogs.h"
#include "platform/number_text.h"
#include "platform/wire.h"
#include "shell/dial_reports.h"
#include "shell/facade.h"
#include "shell/frmloadfile.h"
#include "shell/globals.h"
#include "shell/unloadallforms.h"
#include "stations/station_query.h"
#include "stations/station_record.h"
#include "stations/station_texts.h"
#include "platform/text_file.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <cmath>

namespace dovrane {

namespace {

const QColor kOff{255, 255, 192};      // &HC0FFFF
const QColor kOnAir{255, 255, 0};      // &HFFFF
const QColor kAimed{0, 255, 0};        // &HFF00

// Off, and any value other than OnAir or Aimed, gets the pale colour.
QColor colourOf(TrackColour c) {
    switch (c) {
    case TrackColour::OnAir: return kOnAir;
    case TrackColour::Aimed: return kAimed;
    default: return kOff;
    }
}

} // namespace

frmTracking::frmTracking() : Form(32, &TrackingOpen), ui(std::make_unique<Ui::frmTracking>()) {
    ui->setupUi(this);
    // The followed frequency as the panels write it, to the hertz, and a
    // step as fine as the panels' finest, stay whole however narrow the
    // window is made.
    holdTextBoxWidth(ui->txtFrequencyA, QStringLiteral("00000.000"));
    holdTextBoxWidth(ui->txtFreqstep, QStringLiteral("0.000"));
    registerWindow(&TrackingOpen, this);
    // The array order follows the ui suffixes, so index r here is the row r that showPage and
    // lblBingo_Click use.
    lblBingo = {ui->lblBingo_0,  ui->lblBingo_1,  ui->lblBingo_2,  ui->lblBingo_3,  ui->lblBingo_4,
                ui->lblBingo_5,  ui->lblBingo_6,  ui->lblBingo_7,  ui->lblBingo_8,  ui->lblBingo_9,
                ui->lblBingo_10, ui->lblBingo_11, ui->lblBingo_12, ui->lblBingo_13, ui->lblBingo_14,
                ui->lblBingo_15, ui->lblBingo_16, ui->lblBingo_17, ui->lblBingo_18, ui->lblBingo_19,
                ui->lblBingo_20, ui->lblBingo_21, ui->lblBingo_22, ui->lblBingo_23, ui->lblBingo_24};
    cmdShow = {ui->cmdShow_0, ui->cmdShow_1, ui->cmdShow_2, ui->cmdShow_3, ui->cmdShow_4, ui->cmdShow_5, ui->cmdShow_6};
    optMousedial = {ui->optMousedial_0, ui->optMousedial_1};
    optHitsall = {ui->optHitsall_0, ui->optHitsall_1};
    optAlternates = {ui->optAlternates_0, ui->optAlternates_1, ui->optAlternates_2, ui->optAlternates_3};

    // The row labels are ClickableLabel widgets, so the cast gives access to their clicked signal.
    for (int r = 0; r < int(lblBingo.size()); ++r)
        connect(static_cast<ClickableLabel*>(lblBingo[size_t(r)]), &ClickableLabel::clicked, this,
                [this, r] { lblBingo_Click(r); });
    for (int p = 0; p < int(cmdShow.size()); ++p)
        connect(cmdShow[size_t(p)], &QPushButton::clicked, this, [this, p] { cmdShow_Click(p); });
    // Only the toggle to on acts, so each change of mode runs optMousedial_Click once.
    for (int i = 0; i < 2; ++i)
        connect(optMousedial[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optMousedial_Click(i);
        });
    // A change in either option group collects the records again using the current hits choice;
    // showPage reads the alternate choice itself.
    auto regather = [this](bool on) {
        if (on) gather(hitsSelected());
    };
    for (QRadioButton* b : optHitsall) connect(b, &QRadioButton::toggled, this, regather);
    for (QRadioButton* b : optAlternates) connect(b, &QRadioButton::toggled, this, regather);
    connect(ui->spnFreqstep, &SpinButton::SpinDown, this, [this] { spnFreqstep_SpinDown(); });
    connect(ui->spnFreqstep, &SpinButton::SpinUp, this, [this] { spnFreqstep_SpinUp(); });
    connect(ui->cmdLoad, &QPushButton::clicked, this, [this] { cmdLoad_Click(); });
    connect(ui->cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(ui->txtFrequencyA, &QLineEdit::returnPressed, this, [this] { txtFrequencyA_Enter(); });
    // The filter catches a double-click on the frequency box, which clears the box.
    ui->txtFrequencyA->installEventFilter(this);
    tmrDial7030_.setParent(this);
    // In Dial mode the RxModel::Ar7030 receiver is read every 250 ms.
    tmrDial7030_.setInterval(250);
    connect(&tmrDial7030_, &QTimer::timeout, this, [this] { tmrDial7030_Timer(); });
}

// Destroyed in Dial mode (the program ends without the window closing first):
// the receiver stops its reports and is let go all the same.
frmTracking::~frmTracking() { leaveDial(); }

void frmTracking::Form_Load() {
    // ar7030_ is made only when RxType is RxModel::Ar7030 at load time. Without it,
    // tmrDial7030_Timer returns at once.
    if (RxType == int(RxModel::Ar7030)) ar7030_ = std::unique_ptr<clsAR7030>(receiver().newAR7030(nullptr));
    tmrDial7030_.stop();
    setStepControlsVisible(true);
    // These controls stay off until loadList has a list to work on.
    ui->spnFreqstep->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->fraMousedial, ui->fraAlternates, ui->fraHitsall})
        w->setEnabled(false);
    blankRows();
    // The handler looks up the loaded window on each call, so it does nothing once forms::loaded
    // finds no tracking window.
    updatetrackingHandler = [] {
        if (frmTracking* t = forms::loaded<frmTracking>()) t->updatetracking();
    };
    // The load waits for Update4RxFreq to finish before returning.
    wire::wait([&] { return Update4RxFreq(); });
}

void frmTracking::Form_Unload() {
    // The close box cleans up as Exit does: the receiver stops its reports
    // and is let go, and nothing calls into this window any more.
    leaveDial();
    tmrDial7030_.stop();
    // From here on nothing treats the tracking as running or calls back into this window.
    TrackingActive = false;
    updatetrackingHandler = nullptr;
    ar7030_.reset();
    records_.clear();
    shown_.clear();
}

bool frmTracking::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the double-click, so the line edit's own handling of it does not
    // follow the clearing.
    if (watched == ui->txtFrequencyA && event->type() == QEvent::MouseButtonDblClick) {
        ui->txtFrequencyA->clear();
        return true;
    }
    return Form::eventFilter(watched, event);
}

// Button 0 chooses hits; button 1 chooses all.
bool frmTracking::hitsSelected() const { return optHitsall[0]->isChecked(); }

// The index of the first checked button is cast to TrackAlternate. LatLon is returned when none is
// checked.
TrackAlternate frmTracking::alternate() const {
    for (int i = 0; i < 4; ++i)
        if (optAlternates[size_t(i)]->isChecked()) return TrackAlternate(i);
    return TrackAlternate::LatLon;
}

void frmTracking::setStepControlsVisible(bool on) {
    ui->lblFreqstep->setVisible(on);
    ui->txtFreqstep->setVisible(on);
    ui->spnFreqstep->setVisible(on);
}

void frmTracking::blankRows() {
    for (QLabel* l : lblBingo) {
        setBackground(l, kOff);
        // The text is cleared only when there is text, which avoids a needless update.
        if (!l->text().isEmpty()) l->clear();
    }
}

// Kind 5 is the same index that loadtrackingfile uses in FileKindName and loadList uses in
// FileKindPath.
void frmTracking::cmdLoad_Click() { showLoadChooser(5); }

bool frmTracking::loadtrackingfile() {
    const QString name = FileKindName[5];
    const StationLoad result = loadList(name);
    // Told once the busy pointer is gone, as the viewers tell it. A file
    // that cannot be read leaves the list that is tracked as it was.
    if (!result.read)
        dialogs::message(QStringLiteral("The file %1 could not be read.").arg(name), dialogs::Buttons::Ok,
                         dialogs::Icon::Exclamation, QStringLiteral("Load File"));
    else if (result.cut)
        dialogs::message(stationtexts::listCut(result.loaded, result.leftOut, name), dialogs::Buttons::Ok,
                         dialogs::Icon::Information, QStringLiteral("Load File"));
    return result.read;
}

StationLoad frmTracking::loadList(const QString& name) {
    BusyCursor busy;
    StationStore store;
    // The list is read into a local store first. A failed read returns before records_ is cleared,
    // so the list already tracked stays.
    const StationLoad result = loadStationList(QDir(FileKindPath[5]).filePath(name), stationListCapacity(), store);
    if (!result.read) return result;
    records_.clear();
    setWindowTitle(QStringLiteral("Tracking"));
    blankRows();
    // The catch-range box is hidden while the new list is applied and shown again afterwards.
    ui->lblCatchrange->hide();
    ui->txtCatchrange->hide();

    records_ = std::move(store.records);
    // Tracking starts from the frequency currently in the text box.
    TrackFreq = val(ui->txtFrequencyA->text());
    updatetracking();

    ui->lblCatchrange->show();
    ui->txtCatchrange->show();
    ui->spnFreqstep->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->fraMousedial, ui->fraAlternates, ui->fraHitsall})
        w->setEnabled(true);

    // Names are compared in upper case. For example, "aero1.ftl" gets step 3 with hits and
    // alternates fixed, "ilgsdata.ftl" gets step 5, and "ILGADATA.FTL" gets step 9; any other name
    // keeps the choices it had.
    const QString upper = name.toUpper();
    // Both aero lists carry neither times nor positions, so they get the
    // aero choices alike.
    if (upper.startsWith(QLatin1String("AERO")) && upper.endsWith(QLatin1String(".FTL"))) {
        ui->txtFreqstep->setText(QStringLiteral("3"));
        optHitsall[1]->setChecked(true);
        ui->fraHitsall->setEnabled(false);
        optAlternates[0]->setChecked(true);
        ui->fraAlternates->setEnabled(false);
    } else if (upper == QLatin1String("ILGSDATA.FTL") || upper == QLatin1String("ILGADATA.FTL")) {
        ui->txtFreqstep->setText(upper == QLatin1String("ILGSDATA.FTL") ? QStringLiteral("5") : QStringLiteral("9"));
        ui->fraHitsall->setEnabled(true);
        optHitsall[0]->setChecked(true);
        ui->fraAlternates->setEnabled(true);
        optAlternates[1]->setChecked(true);
    }
    optMousedial[0]->setChecked(true);
    setStepControlsVisible(true);
    TrackingActive = true;
    return result;
}

void frmTracking::updatetracking() {
    // A negative index means no record was found. The rows are then left as they are.
    trackIndex_ = trackLookup(records_, TrackFreq);
    if (trackIndex_ < 0) return;
    blankRows();
    gather(hitsSelected());
}

void frmTracking::filltrackinghits() { gather(true); }
void frmTracking::filltrackingall() { gather(false); }
void frmTracking::filltrackingalthits(int page) { showPage(page, true); }
void frmTracking::filltrackingaltall(int page) { showPage(page, false); }

void frmTracking::gather(bool hits) {
    shown_.clear();
    for (QPushButton* b : cmdShow) {
        b->setEnabled(false);
        b->setText(QString());
    }
    // With no index, shown_ stays empty and every page button stays disabled and blank.
    if (trackIndex_ < 0) return;
    QString c = ui->txtCatchrange->text();
    // A decimal comma is read as a point, so "1,5" becomes 1.5.
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    shown_ = gatherTracking(records_, trackIndex_, TrackFreq, val(c), hits, utcNowHhmm());
    const int pages = trackingPages(int(shown_.size()));
    // Buttons 1..pages are enabled. Those after them keep the blank, disabled state set above.
    for (int p = 0; p < pages; ++p) {
        cmdShow[size_t(p)]->setEnabled(true);
        cmdShow[size_t(p)]->setText(QString::number(p + 1));
    }
    showPage(0, hits);
}

void frmTracking::showPage(int page, bool hits) {
    const int now = utcNowHhmm();
    // The target area, Settings[2], is rounded to a whole code before it is passed to trackingRow.
    const int area = int(vbRound(double(Settings[2])));
    for (int r = 0; r < int(lblBingo.size()); ++r) {
        const TrackRow row = trackingRow(shown_, page, r, hits, alternate(), now, area, RxLatitude, RxLongitude);
        QLabel* l = lblBingo[size_t(r)];
        setBackground(l, colourOf(row.colour));
        // The text is set only when it differs, so unchanged rows are not updated again.
        if (l->text() != row.text) l->setText(row.text);
    }
}

void frmTracking::cmdShow_Click(int index) { showPage(index, hitsSelected()); }

void frmTracking::step(bool up) {
    // The spinner is off while the tune waits, and is turned back on only if the window still
    // exists afterwards.
    ui->spnFreqstep->setEnabled(false);
    QPointer<frmTracking> self(this);
    const double stepHz = vbRound(val(ui->txtFreqstep->text()) * 1000);
    // The work is done in hertz: the box's kHz is truncated after adding 0.49 Hz. For example,
    // "9410.0004" with step "5" gives 9410000 + 5000 = 9415000 Hz, which is 9415 kHz. The result
    // is clamped to FreqMin..FreqMax.
    const double fHz = vbInt(val(ui->txtFrequencyA->text()) * 1000 + 0.49);
    double f = (up ? fHz + stepHz : fHz - stepHz) / 1000;
    if (!up && f < FreqMin) f = FreqMin;
    if (up && f > FreqMax) f = FreqMax;
    wire::wait([&] { return Change2FreqA(f); });
    if (self) ui->spnFreqstep->setEnabled(true);
}

void frmTracking::spnFreqstep_SpinDown() { step(false); }
void frmTracking::spnFreqstep_SpinUp() { step(true); }

void frmTracking::txtFrequencyA_Enter() { wire::wait([&] { return Change2FreqA(val(ui->txtFrequencyA->text())); }); }

void frmTracking::optMousedial_Click(int index) {
    QPointer<frmTracking> self(this);
    if (index == 1) {
        // The read counts as answered when wire::wait returns a value.
        const bool answered = wire::wait([&] { return Update2RxFreq(); }).has_value();
        if (!self) return;
        switch (RxModel(RxType)) {
        case RxModel::Ar7030:
            // A receiver that does not answer now would stall every tick.
            if (!answered) return dialFailed();
            // dialRx_ records which follow mode was started, so leaveDial undoes that mode even if
            // RxType changes later.
            dialRx_ = RxType;
            tmrDial7030_.start();
            break;
        case RxModel::Nrd535:
        case RxModel::Nrd545: {
            if (!answered) return dialFailed();
            dialRx_ = RxType;
            // A failed write counts as any driver's does: the user is told
            // once. The model's release hands the receiver its knob.
            const bool started = receiver().startDialReports();
            if (!self) return;
            if (!started) return dialFailed();
            // Followed at once, or once a load or an RTTY run that has the
            // receiver's input to itself is over.
            dialreports::setWanted(true);
            break;
        }
        // Other types start no following, but the step controls are still hidden and the list is
        // looked up once.
        default:
            break;
        }
        setStepControlsVisible(false);
        TrackFreq = val(ui->txtFrequencyA->text());
        updatetracking();
    } else {
        leaveDial();
        setStepControlsVisible(true);
    }
}

void frmTracking::leaveDial() {
    // dialRx_ is cleared first, so a second call (Exit, then Form_Unload, then the destructor)
    // does nothing.
    const int rx = dialRx_;
    dialRx_ = 0;
    if (rx == int(RxModel::Ar7030)) {
        tmrDial7030_.stop();
    } else if (rx == int(RxModel::Nrd535) || rx == int(RxModel::Nrd545)) {
        dialreports::setWanted(false);
        receiver().stopDialReports();
    }
}

void frmTracking::dialFailed() {
    // One box for the fault: the receiver's own notice, taken over, with the
    // end of Dial mode added. It comes after the tick or click that met the
    // fault. With no notice waiting the fault was told before.
    const std::optional<QString> device = takeRxNotice();
    // If Mouse is already checked, checking it again fires no toggle, so leaveDial is called
    // directly.
    if (optMousedial[0]->isChecked()) leaveDial();
    else optMousedial[0]->setChecked(true);   // runs the Mouse step, which leaves Dial
    if (device)
        QTimer::singleShot(0, this, [text = rxNoticeText(*device) + QStringLiteral("\n\n") + stationtexts::BackToMouse] {
            dialogs::message(text, dialogs::Buttons::Ok, dialogs::Icon::Exclamation, QStringLiteral("Error"));
        });
}

void frmTracking::cmdExit_Click() {
    leaveDial();
    records_.clear();
    unload();
}

void frmTracking::tmrDial7030_Timer() {
    // A tick that comes while the last read still waits is left out.
    if (inTick_ || !ar7030_) return;
    inTick_ = true;
    QPointer<frmTracking> self(this);
    // The panel is disabled while the read waits. It is enabled again only if the same panel
    // window is still open.
    Form* panel = windowFor(&AR7030Open);
    if (panel) panel->setEnabled(false);
    const double old = TrackFreq;
    const std::optional<double> f = wire::wait([&] { return ar7030_->FrequencyA(); });
    if (panel && windowFor(&AR7030Open) == panel) panel->setEnabled(true);
    if (!self) return;
    // A failed read ends Dial mode; inTick_ is cleared first so that later ticks are not skipped.
    if (!f) {
        inTick_ = false;
        dialFailed();
        return;
    }
    // Only a change of frequency updates the panel or the lookup.
    if (*f != old) {
        TrackFreq = *f;
        // The panel's handler shows it everywhere and, with a list loaded,
        // runs the lookup itself.
        if (PanelHandlers* p = openPanel()) p->frequencyAChanged(*f);
        else dovrane::updatetracking();
    }
    if (self) inTick_ = false;
}

void frmTracking::lblBingo_Click(int index) {
    if (!LoginputOpen) return;
    Form* log = windowFor(&LoginputOpen);
    if (!log) return;
    const QString line = lblBingo[size_t(index)]->text();
    // A blank row or the separator holds no station.
    if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('='))) return;
    // The fields are taken by fixed column: characters 51..53, 19..38 and 77..88 of the row. They
    // are set through the "text" property, so each box only needs that property and not a set
    // type.
    const std::pair<const char*, QString> boxes[] = {{"txtLoginput_5", line.mid(51, 3)},
                                                     {"txtLoginput_6", line.mid(19, 20)},
                                                     {"txtLoginput_7", line.mid(77, 12)}};
    for (const auto& [name, text] : boxes)
        if (QWidget* box = log->findChild<QWidget*>(QLatin1String(name))) box->setProperty("text", text);
}

bool loadtrackingfile() {
    frmTracking* t = forms::loaded<frmTracking>();
    // Returns false when no tracking window is loaded.
    return t && t->loadtrackingfile();
}

} // namespace dovrane

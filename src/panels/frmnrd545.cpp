/*
 * Drives the NRD-545 receiver panel: button clicks, slider moves and keys become driver commands,
 * and the driver's change events and status reads come back as label texts, slider positions and
 * enabled states. Every handler that changes the mode, filter, ECSS side band or a filter value
 * ends in showReceiverState, which enables controls for the current mode and hold and may call
 * learnFilterLevels. That reads the bandwidth control and passband shift back when they are
 * unknown. The learning_ flag keeps that from running inside a refresh or a mode click, which read
 * the values themselves. Values from the receiver are placed with signals blocked, so they are
 * never sent back; only a user's or key's slider move reaches sendLevel.
 */
#include "panels/frmnrd545.h"
#include "receiver/receiver.h"
#include "ui_frmnrd545.h"

#include "drivers/model_tables.h"
#include "drivers/nrd545/clsnrd545.h"
#include "panels/tool_windows.h"
#include "platform/clickable_label.h"
#include "platform/dialogs.h"
#include "platform/delay.h"
#include "shell/globals.h"
#include "platform/number_text.h"
#include "platform/wire.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QLayout>
#include <QMenuBar>
#include <QMenu>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace dovrane {

namespace {

const QString kMemoryOutside = QStringLiteral("Memory cell outside range");
const QString kError = QStringLiteral("Error");

const QColor kWindowRed{0xD0, 0x00, 0x00};
const QColor kCloseRed{0xFF, 0x80, 0x80};
const QColor kPowerUnknown{0x80, 0x80, 0x80};

constexpr int kModeDelayMs = 100;
// The tone slider value shown as a blank sign and zero; clicking lblTone puts the slider back
// here.
constexpr int kToneCentre = 127;
// The step of the passband-shift and bandwidth-control keys.
constexpr int kKeyStep = 10;

// Position is 1-based, so pos 2 reads s[1]; a missing or non-digit character gives 0, which the
// callers show as code 0, not as unknown.
int statusDigit(const QString& s, int pos) {
    if (pos < 1 || pos > s.size()) return 0;
    const QChar c = s[pos - 1];
    return c.isDigit() ? c.digitValue() : 0;
}

// Modes whose filter the receiver sets by itself: NFM and AMS.
bool fixedFilterMode(int m) { return fixesFilter(RxModel::Nrd545, m); }
// AM and its two side bands (AM-U, AM-L), which a timer event names by their
// own codes and the receiver reports so from a channel: the ECSS buttons
// choose among them.
bool amMode(int m) { return m == nrdmode::Am || m == nrdmode::AmUpper || m == nrdmode::AmLower; }
// Modes that run with the receiver's own AGC: the AM modes, NFM, AMS and WFM.
bool fixedAgcMode(int m) { return amMode(m) || fixedFilterMode(m) || m == nrdmode::Wfm; }

// Code 0 gives the text of 0, code 1 the text of -20.
QString attenuatorText(int code) { return numText(double(code * -20)); }

// Hundredths with two decimals and a point: 999 gives "9.99".
QString hundredths(int v) {
    QString s = formatPattern(v * 0.01, QStringLiteral("0.00"));
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s;
}

} // namespace

// The shared panel setup runs before the model's own bindings so findChild can see the widgets the
// form has built.
frmNRD545::frmNRD545() : NrdPanel(int(RxModel::Nrd545)), ui(std::make_unique<Ui::frmNRD545>()) {
    ui->setupUi(this);
    ui->tuningBlock->setFrameTitle(QStringLiteral("Freq A : 10 k - 30 M"));
    // "f/c" belongs with the frequency.
    if (auto* frame = ui->tuningBlock->findChild<QGroupBox*>(QStringLiteral("fraFreqA")))
        if (frame->layout()) frame->layout()->addWidget(ui->cmdFreqOrChan);
    setupPanel();
    bindModelControls();
    // The two filter sliders span what the receiver takes.
    for (const auto& [slider, range] : {std::pair{ui->vsbBandwidthcontrol, bandwidthControlRange(RxModel::Nrd545, 0)},
                                         std::pair{ui->vsbPassbandshift, passbandShiftRange(RxModel::Nrd545)}}) {
        const QSignalBlocker block(slider);
        slider->setRange(range.lo, range.hi);
    }

    // Only the window is painted red; the menu bar below is given the application's own Window
    // colour back so the menus do not inherit it.
    QPalette p = palette();
    p.setColor(QPalette::Window, kWindowRed);
    setPalette(p);
    setAutoFillBackground(true);
    if (QWidget* bar = panelMenuBar()) {
        // The menus keep the system's colours.
        QPalette mp = bar->palette();
        mp.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
        bar->setPalette(mp);
    }
    setBackground(ui->cmdClose, kCloseRed);
    // Grey until the receiver reports power, when NRD545A_PoweronoffChanged sets the on or off
    // colour.
    setBackground(ui->cmdPowerOnOff, kPowerUnknown);
    for (QLabel* l : std::initializer_list<QLabel*>{ui->lblMode, ui->lblBandwidth, ui->lblbandwidthcontrol, ui->lblPassbandshift, ui->lblAgcspeed,
                      ui->lblIfgain, ui->lblSquelch, ui->lblTone, ui->lblVolume, ui->lblAttenuator, ui->lblLock})
        setBackground(l, nrdcolours::LightYellow);

    if (QAction* a = menuItem(QStringLiteral("mnuConvertaero2"))) a->setText(QStringLiteral("Convert Aero . . ."));
}

frmNRD545::~frmNRD545() = default;

clsNRD545* frmNRD545::driver() const { return NRD545A; }

void frmNRD545::bindModelControls() {
    // Buttons are found by the names prefix_0, prefix_1 and so on; a missing index leaves a null
    // slot that every loop over the arrays skips.
    auto bindArray = [this](auto& array, const char* prefix, auto handler) {
        for (int i = 0; i < int(array.size()); ++i) {
            array[size_t(i)] = findChild<QAbstractButton*>(QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(i));
            if (array[size_t(i)])
                connect(array[size_t(i)], &QAbstractButton::clicked, this, [this, handler, i] { (this->*handler)(i); });
        }
    };
    bindArray(cmdMode, "cmdMode", &frmNRD545::cmdMode_Click);
    bindArray(cmdEcss, "cmdEcss", &frmNRD545::cmdEcss_Click);
    bindArray(cmdBandwidth, "cmdBandwidth", &frmNRD545::cmdBandwidth_Click);
    bindArray(cmdAgcspeed, "cmdAgcspeed", &frmNRD545::cmdAgcspeed_Click);
    bindArray(cmdAttenuator, "cmdAttenuator", &frmNRD545::cmdAttenuator_Click);
    bindArray(cmdLock, "cmdLock", &frmNRD545::cmdLock_Click);
    connect(ui->cmdPowerOnOff, &QAbstractButton::clicked, this, [this] { cmdPowerOnOff_Click(); });
    connect(ui->cmdFreqOrChan, &QAbstractButton::clicked, this, [this] { cmdFreqOrChan_Click(); });
    connect(ui->lblPassbandshift, &ClickableLabel::clicked, this, [this] { lblPassbandshift_Click(); });
    connect(ui->lblTone, &ClickableLabel::clicked, this, [this] { lblTone_Click(); });
    connect(ui->lblVolume, &ClickableLabel::clicked, this, [this] { lblVolume_Click(); });
    // All six sliders share one slot; sendLevel tells them apart by pointer, so a slider added
    // here must also be added there and in readLevel.
    for (QSlider* s : {ui->vsbBandwidthcontrol, ui->vsbPassbandshift, ui->vsbIfgain, ui->vsbSquelch, ui->vsbTone,
                       ui->vsbVolume})
        connect(s, &QSlider::valueChanged, this, [this, s](int v) { sendLevel(s, v); });
}

void frmNRD545::fillDirectMenu(QMenu* menu) {
    addMenuItem(menu, QStringLiteral("mnuUpdate"), QStringLiteral("Update"), [this] { wire::wait([&] { return RxUpdatefull(); }); });
    addStandardItem(menu, QStringLiteral("mnuSetup"));
    addToolItem(menu, QStringLiteral("mnuUserdefs"), QStringLiteral("User Defs . . ."),
                QStringLiteral("frmUserdefs545"));
    addToolItem(menu, QStringLiteral("mnuAdvancedDSP"), QStringLiteral("Advanced DSP . . ."),
                QStringLiteral("frmAdvancedDSP"));
    menu->addSeparator();
    addStandardItem(menu, QStringLiteral("mnuLast20"));
    // The returned action is the standard item, so only its caption differs from other panels.
    addStandardItem(menu, QStringLiteral("mnuScratchpad"))->setText(QStringLiteral("Freq Sratchpad . . ."));
    menu->addSeparator();
    addToolItem(menu, QStringLiteral("mnuRtty"), QStringLiteral("RTTY"), QStringLiteral("frmRtty"));
    menu->addSeparator();
    addStandardItem(menu, QStringLiteral("mnuClose"));
    addStandardItem(menu, QStringLiteral("mnuExit"));
}

// ---- load and unload ----

void frmNRD545::createDriverAndTables() {
    {
        // Every driver event is routed to the matching public handler, so a status or level sent
        // from elsewhere through those handlers shows the same way.
        NRD545A = receiver().newNRD545(this);
        setNrdDriver(NRD545A);
        clsNRD545* d = NRD545A;
        connect(d, &clsNRD545::PoweronoffChanged, this, [this](int v) { NRD545A_PoweronoffChanged(v); });
        connect(d, &clsNRD545::AttenuatorChanged, this, [this](int v) { NRD545A_AttenuatorChanged(v); });
        connect(d, &clsNRD545::BandwidthChanged, this, [this](int v) { NRD545A_BandwidthChanged(v); });
        connect(d, &clsNRD545::BandwidthcontrolChanged, this,
                [this](int v) { NRD545A_BandwidthcontrolChanged(v); });
        connect(d, &clsNRD545::ModeChanged, this, [this](int v) { NRD545A_ModeChanged(v); });
        connect(d, &clsNRD545::EcssChanged, this, [this](int v) { NRD545A_EcssChanged(v); });
        connect(d, &clsNRD545::AgcspeedChanged, this, [this](int v) { NRD545A_AgcspeedChanged(v); });
        connect(d, &clsNRD545::FrequencyAChanged, this, [this](double f) { NRD545A_FrequencyAChanged(f); });
        connect(d, &clsNRD545::PassbandshiftChanged, this, [this](int v) { NRD545A_PassbandshiftChanged(v); });
        connect(d, &clsNRD545::IfgainChanged, this, [this](int v) { NRD545A_IfgainChanged(v); });
        connect(d, &clsNRD545::SquelchChanged, this, [this](int v) { NRD545A_SquelchChanged(v); });
        connect(d, &clsNRD545::RxStatusChanged, this, [this](const QString& s) { NRD545A_RxStatusChanged(s); });
        connect(d, &clsNRD545::ToneChanged, this, [this](int v) { NRD545A_ToneChanged(v); });
        connect(d, &clsNRD545::VolumeChanged, this, [this](int v) { NRD545A_VolumeChanged(v); });
    }
    initnrd545tables();
}

QCoro::Task<bool> frmNRD545::setDriverFrequencyA(double kHz) { co_return NRD545A && wire::wait([&] { return NRD545A->FrequencyA(kHz); }); }

QCoro::Task<> frmNRD545::modelLoad(bool portOpen) {
    // Sliders start blank and disabled; only a refresh on an open port reads their values and
    // enables them.
    blankSliders();
    setInputCircuitIndicator(true);
    if (portOpen && NRD545A) {
        wire::wait([&] { return NRD545A->RttyOnOff(0); });
        wire::wait([&] { return NRD545A->Userdefs(24, 1); });
        // The full refresh also reads all levels when the receiver is held, so the sliders come
        // back enabled.
        wire::wait([&] { return RxUpdatefull(); });
    }
    startHold(portOpen && NRD545A);
    co_return;
}

// ---- the panel lock ----

void frmNRD545::blankSliders() {
    // Label and slider pairs are cleared together so no label shows a value its disabled slider no
    // longer stands for.
    const std::pair<QLabel*, QSlider*> pairs[] = {
        {ui->lblbandwidthcontrol, ui->vsbBandwidthcontrol}, {ui->lblPassbandshift, ui->vsbPassbandshift},
        {ui->lblIfgain, ui->vsbIfgain},                     {ui->lblSquelch, ui->vsbSquelch},
        {ui->lblVolume, ui->vsbVolume},                     {ui->lblTone, ui->vsbTone},
    };
    for (const auto& [label, slider] : pairs) {
        label->clear();
        slider->setEnabled(false);
    }
    // Clearing both flags makes the next showReceiverState on a held receiver read the filter
    // values again.
    bwcKnown_ = false;
    pbsKnown_ = false;
}

// ---- refreshing from the receiver ----

QCoro::Task<bool> frmNRD545::RxUpdatefull() {
    if (!NRD545A) co_return false;
    QPointer<frmNRD545> self(this);
    // The status read comes before learning_ is set; a panel closed during the wait returns true,
    // since the receiver did answer.
    const std::optional<QString> s = wire::wait([&] { return NRD545A->RxStatus(); });
    // A receiver that did not answer leaves the panel as it was.
    if (!s) co_return false;
    if (!self) co_return true;
    // The refresh reads every level itself: nothing is learnt on the way.
    const bool wasLearning = std::exchange(learning_, true);
    const auto restore = qScopeGuard([self, wasLearning] {
        if (self) self->learning_ = wasLearning;
    });
    // With learning_ set, the showReceiverState this triggers does not start learnFilterLevels;
    // the loop below reads the same values in order.
    NRD545A_RxStatusChanged(*s);
    if (!self || !receiver().remote()) co_return true;

    // Each slider is enabled once the receiver has given its value; a
    // receiver that stops answering leaves the rest as they were.
    std::vector<QSlider*> levels;
    // In NFM or AMS the two filter sliders are skipped; the order is bandwidth control, passband
    // shift, IF gain, squelch, tone, volume, and the first failed read stops the rest.
    if (!fixedFilterMode(mode_)) levels = {ui->vsbBandwidthcontrol, ui->vsbPassbandshift};
    for (QSlider* l : {ui->vsbIfgain, ui->vsbSquelch, ui->vsbTone, ui->vsbVolume}) levels.push_back(l);
    for (QSlider* l : levels) {
        if (!self) co_return true;
        if (!readLevel(l)) co_return false;
    }
    co_return true;
}

void frmNRD545::showReceiverState() {
    // ecss_ 1 shows AM-U, 2 shows AM-L and -1 shows "?"; 0 falls through to the mode's own name.
    if (ecss_ != 0)
        ui->lblMode->setText(ecss_ == 1 ? QStringLiteral("AM-U") : ecss_ == 2 ? QStringLiteral("AM-L") : QStringLiteral("?"));
    else if (mode_ >= 0)
        ui->lblMode->setText(modelCodes(RxModel::Nrd545)->mode.holds(mode_) ? tableText(ModeTexts, mode_) : QStringLiteral("?"));
    // Nothing is known of the receiver yet: the controls stay as loaded.
    if (mode_ < 0) return;

    // ECSS buttons act only in AM, AM-U and AM-L; AGC buttons are off in every mode that
    // fixedAgcMode lists.
    for (QAbstractButton* c : cmdEcss)
        if (c) c->setEnabled(amMode(mode_));
    for (QAbstractButton* c : cmdAgcspeed)
        if (c) c->setEnabled(!fixedAgcMode(mode_));

    const bool fixedFilter = fixedFilterMode(mode_);
    for (QAbstractButton* c : cmdBandwidth)
        if (c) c->setEnabled(!fixedFilter);
    // NFM and AMS show "Wid" whatever filter code the receiver last gave.
    if (fixedFilter)
        ui->lblBandwidth->setText(QStringLiteral("Wid"));
    else if (filter_ >= 0)
        ui->lblBandwidth->setText(modelCodes(RxModel::Nrd545)->filter.holds(filter_) ? tableText(BwTexts, filter_)
                                                                       : QStringLiteral("?"));
    ui->lblBandwidth->setEnabled(!fixedFilter);

    // NFM and AMS run without bandwidth control and passband shift: a value
    // from before would show what the receiver is not doing, and a slider
    // would send a command the mode has no use for.
    if (fixedFilter) {
        ui->lblbandwidthcontrol->clear();
        ui->lblPassbandshift->clear();
        bwcKnown_ = false;
        pbsKnown_ = false;
    }
    // A slider is enabled only when the receiver is held and its value has been read since the
    // last blank.
    const bool held = receiver().remote();
    ui->vsbBandwidthcontrol->setEnabled(held && bwcKnown_);
    ui->vsbPassbandshift->setEnabled(held && pbsKnown_);
    // Runs last, after the enabled states are set, because a successful read re-enters this method
    // through the change handlers.
    learnFilterLevels();
}

void frmNRD545::learnFilterLevels() {
    // A held receiver never has a dead control it takes: leaving NFM or AMS,
    // or taking the hold in them, the two values are read as a refresh reads
    // them, whoever changed the mode (a list, Set R2M, the memory scan, a
    // timer event).
    if (learning_ || !receiver().remote() || mode_ < 0 || fixedFilterMode(mode_) || !NRD545A) return;
    if (bwcKnown_ && pbsKnown_) return;
    QPointer<frmNRD545> self(this);
    learning_ = true;
    const auto restore = qScopeGuard([self] {
        if (self) self->learning_ = false;
    });
    // The passband shift is read only if the bandwidth control was already known or its read was
    // answered, so a silent receiver costs one wait, not two.
    const bool answered = bwcKnown_ || readLevel(ui->vsbBandwidthcontrol);
    if (self && answered && !pbsKnown_) readLevel(ui->vsbPassbandshift);
}

bool frmNRD545::readLevel(QSlider* s) {
    if (!NRD545A) return false;
    std::optional<int> v;
    // The slider pointer selects the query; a slider not among the six leaves v empty and the
    // method returns false.
    if (s == ui->vsbBandwidthcontrol) v = wire::wait([&] { return NRD545A->Bandwidthcontrol(); });
    else if (s == ui->vsbPassbandshift) v = wire::wait([&] { return NRD545A->PassBandShift(); });
    else if (s == ui->vsbIfgain) v = wire::wait([&] { return NRD545A->Ifgain(); });
    else if (s == ui->vsbSquelch) v = wire::wait([&] { return NRD545A->Squelch(); });
    else if (s == ui->vsbTone) v = wire::wait([&] { return NRD545A->Tone(); });
    else if (s == ui->vsbVolume) v = wire::wait([&] { return NRD545A->Volume(); });
    // No answer changes nothing: the slider keeps its enabled state and value.
    if (!v) return false;
    // The two filter sliders follow the mode as well (showReceiverState).
    if (s != ui->vsbBandwidthcontrol && s != ui->vsbPassbandshift) s->setEnabled(true);
    if (s == ui->vsbBandwidthcontrol) NRD545A_BandwidthcontrolChanged(*v);
    else if (s == ui->vsbPassbandshift) NRD545A_PassbandshiftChanged(*v);
    else if (s == ui->vsbIfgain) NRD545A_IfgainChanged(*v);
    else if (s == ui->vsbSquelch) NRD545A_SquelchChanged(*v);
    else if (s == ui->vsbTone) NRD545A_ToneChanged(*v);
    else NRD545A_VolumeChanged(*v);
    return true;
}

// Reached from every slider's valueChanged, including setValue calls by the label clicks;
// placeSlider's blocked moves never arrive here.
void frmNRD545::sendLevel(QSlider* s, int v) {
    // Plain commands reach the receiver only while it is held, and the level
    // commands are meant for the same state: nothing goes out otherwise.
    if (!NRD545A || !receiver().remote()) return;
    // The value goes out as the slider holds it, with no range check beyond the slider's own.
    if (s == ui->vsbBandwidthcontrol) wire::wait([&] { return NRD545A->Bandwidthcontrol(v); });
    else if (s == ui->vsbPassbandshift) wire::wait([&] { return NRD545A->PassBandShift(v); });
    else if (s == ui->vsbIfgain) wire::wait([&] { return NRD545A->Ifgain(v); });
    else if (s == ui->vsbSquelch) wire::wait([&] { return NRD545A->Squelch(v); });
    else if (s == ui->vsbTone) wire::wait([&] { return NRD545A->Tone(v); });
    else if (s == ui->vsbVolume) wire::wait([&] { return NRD545A->Volume(v); });
}

// Moves the slider without firing valueChanged, so a value read from the receiver is not sent back
// to it.
void frmNRD545::placeSlider(QSlider* s, int v) {
    const QSignalBlocker block(s);
    s->setValue(v);
}

// ---- the driver's events ----

void frmNRD545::NRD545A_PoweronoffChanged(int v) {
    setBackground(ui->cmdPowerOnOff, v == 1 ? nrdcolours::PowerOn : nrdcolours::PowerOff);
}

void frmNRD545::NRD545A_AttenuatorChanged(int v) {
    ui->lblAttenuator->setText(modelCodes(RxModel::Nrd545)->attenuator.holds(v) ? attenuatorText(v) : QStringLiteral("?"));
}

void frmNRD545::NRD545A_BandwidthChanged(int v) {
    filter_ = v;
    showReceiverState();
}

void frmNRD545::NRD545A_BandwidthcontrolChanged(int v) {
    // Range is checked against the current filter_; outside it the label shows "?", the slider
    // stays put and bwcKnown_ is not set.
    if (!bandwidthControlRange(RxModel::Nrd545, filter_).holds(v)) {
        ui->lblbandwidthcontrol->setText(QStringLiteral("?"));
        return;
    }
    ui->lblbandwidthcontrol->setText(hundredths(v));
    // Sets bwcKnown_ before showReceiverState so that call can enable the slider on a held
    // receiver.
    placeSlider(ui->vsbBandwidthcontrol, v);
    bwcKnown_ = true;
    showReceiverState();
}

void frmNRD545::NRD545A_ModeChanged(int v) {
    mode_ = v;
    // A new mode drops any side band, so AM shows its plain name until an ECSS event names AM-U or
    // AM-L.
    ecss_ = 0;
    showReceiverState();
}

void frmNRD545::NRD545A_EcssChanged(int v) {
    // The side band of synchronous AM: the receiver stays in AM.
    ecss_ = v == 1 || v == 2 ? v : -1;
    showReceiverState();
}

void frmNRD545::NRD545A_AgcspeedChanged(int v) {
    // Example: 0 gives "Off", 3 gives 600 in four digits, "0600"; 10 or any negative stays "?".
    QString t = QStringLiteral("?");
    if (v == 0) t = QStringLiteral("Off");
    else if (v >= 1 && v <= 9) t = formatPattern(v * 200, QStringLiteral("0000"));
    ui->lblAgcspeed->setText(t);
}

void frmNRD545::NRD545A_LockChanged(int v) { showLockState(ui->lblLock, v); }

void frmNRD545::NRD545A_PassbandshiftChanged(int v) {
    if (!passbandShiftRange(RxModel::Nrd545).holds(v)) {
        ui->lblPassbandshift->setText(QStringLiteral("?"));
        return;
    }
    ui->lblPassbandshift->setText(hundredths(v));
    // Setting pbsKnown_ before the state refresh lets showReceiverState enable the slider; a later
    // NFM or AMS clears it again.
    placeSlider(ui->vsbPassbandshift, v);
    pbsKnown_ = true;
    showReceiverState();
}

void frmNRD545::showLevel(QLabel* label, QSlider* slider, int v) {
    // A value the slider cannot hold is shown as unknown and moves nothing.
    if (v < slider->minimum() || v > slider->maximum()) {
        label->setText(QStringLiteral("?"));
        return;
    }
    // Example: 255 times 0.39 is 99.45, which passes through vbInt and the two-digit pattern; 0
    // gives "00".
    label->setText(formatPattern(vbInt(v * 0.39), QStringLiteral("00")));
    placeSlider(slider, v);
}

void frmNRD545::NRD545A_IfgainChanged(int v) { showLevel(ui->lblIfgain, ui->vsbIfgain, v); }
void frmNRD545::NRD545A_SquelchChanged(int v) { showLevel(ui->lblSquelch, ui->vsbSquelch, v); }
void frmNRD545::NRD545A_VolumeChanged(int v) { showLevel(ui->lblVolume, ui->vsbVolume, v); }

void frmNRD545::NRD545A_ToneChanged(int v) {
    if (v < ui->vsbTone->minimum() || v > ui->vsbTone->maximum()) {
        ui->lblTone->setText(QStringLiteral("?"));
        return;
    }
    // Example: 200 gives (200 - 127) * 0.074 = 5.402, rounded to 5 and shown as a plus sign and 5;
    // 100 gives -1.998, rounded to -2 and shown as a minus sign and 2.
    const int t = int(vbRound((v - kToneCentre) * 0.074));
    const QString sign = t > 0 ? QStringLiteral("+") : t < 0 ? QStringLiteral("-") : QStringLiteral(" ");
    ui->lblTone->setText(sign + numText(double(std::abs(t))));
    placeSlider(ui->vsbTone, v);
}

void frmNRD545::NRD545A_RxStatusChanged(const QString& s) {
    ui->lblAttenuator->setText(attenuatorText(statusDigit(s, 2)));
    filter_ = statusDigit(s, 3);
    mode_ = statusDigit(s, 4);
    // A status read names the mode only, so any side band shown before is dropped.
    ecss_ = 0;
    // Unlike NRD545A_AgcspeedChanged, digit 0 here shows "0000" rather than "Off", and no range
    // check applies.
    ui->lblAgcspeed->setText(formatPattern(statusDigit(s, 13) * 200, QStringLiteral("0000")));
    if (txtFrequencyA) {
        // Characters 5 to 12 divided by 1000: "00123456" gives 123.456; a decimal comma from the
        // locale is turned into a point.
        QString f = formatPattern(val(s.mid(4, 8)) / 1000.0, QStringLiteral("####0.000"));
        f.replace(QLatin1Char(','), QLatin1Char('.'));
        txtFrequencyA->setText(f);
    }
    showReceiverState();
}

void frmNRD545::setInputCircuitIndicator(bool on) {
    setBackground(ui->lblAttenuator, on ? nrdcolours::LightYellow : nrdcolours::Orange);
}

// ---- buttons ----

void frmNRD545::cmdMode_Click(int i) {
    if (!NRD545A) return;
    // The button's own refresh reads the filter values: nothing is learnt
    // before it.
    QPointer<frmNRD545> self(this);
    // Set before the Mode command so the ModeChanged event it brings does not read levels before
    // the refresh below does.
    learning_ = true;
    const auto restore = qScopeGuard([self] {
        if (self) self->learning_ = false;
    });
    if (!wire::wait([&] { return NRD545A->Mode(i); })) return;
    // The delay lets the receiver settle in the new mode before the refresh asks for its state.
    delayms(kModeDelayMs);
    // The panel may have closed while the wait let events run.
    if (!self || !self->isLoaded()) return;
    wire::wait([&] { return RxUpdatefull(); });
}

void frmNRD545::cmdEcss_Click(int i) {
    // Button 0 sends 1 and button 1 sends 2, the codes showReceiverState names AM-U and AM-L.
    if (NRD545A) wire::wait([&] { return NRD545A->Ecss(i + 1); });
}

void frmNRD545::cmdBandwidth_Click(int i) {
    if (!NRD545A || !wire::wait([&] { return NRD545A->Bandwidth(i); })) return;
    // The bandwidth control is read back only while held, since each filter has its own range and
    // the old value may not fit it.
    if (!receiver().remote()) return;
    if (const auto v = wire::wait([&] { return NRD545A->Bandwidthcontrol(); })) NRD545A_BandwidthcontrolChanged(*v);
}

void frmNRD545::cmdAgcspeed_Click(int i) {
    // Indices 0 to 2 send a value taken from Settings at 23, 24 or 25, rounded; index 3 sends 0,
    // which the AGC handler shows as "Off".
    if (!NRD545A || i < 0 || i > 3) return;
    wire::wait([&] { return NRD545A->Agcspeed(i == 3 ? 0 : int(vbRound(double(Settings[size_t(23 + i)])))); });
}

void frmNRD545::cmdAttenuator_Click(int i) {
    if (NRD545A) wire::wait([&] { return NRD545A->Attenuator(i); });
}

void frmNRD545::cmdPowerOnOff_Click() {
    // Toggles between 0 and 1 before sending; the button colour changes only when the driver
    // reports power.
    powerState_ = 1 - powerState_;
    if (NRD545A) wire::wait([&] { return NRD545A->PowerOnOff(powerState_); });
}

void frmNRD545::cmdFreqOrChan_Click() {
    if (NRD545A) wire::wait([&] { return NRD545A->FreqOrChan(0); });
}

void frmNRD545::cmdEnterMem_Click() {
    const QString entry = lblMfreq ? lblMfreq->text() : QString();
    // Compared as a wide number first, so no entry can overflow on the way.
    const double n = vbRound(val(entry));
    if (!entry.isEmpty() && n >= 0 && n <= MaxMemNr) {
        // A stored cell changes the receiver's settings, so the whole panel is refreshed on
        // success.
        if (NRD545A && wire::wait([&] { return NRD545A->Rx2Mem(int(n)); })) wire::wait([&] { return RxUpdatefull(); });
    } else {
        dialogs::message(kMemoryOutside, dialogs::Buttons::Ok, dialogs::Icon::Exclamation, kError);
    }
    // The entry is cleared whether or not the cell was taken.
    if (lblMfreq) lblMfreq->clear();
}

void frmNRD545::lblPassbandshift_Click() {
    // setValue here is not blocked, so the change goes through valueChanged and sendLevel to the
    // receiver.
    if (ui->vsbPassbandshift->isEnabled()) ui->vsbPassbandshift->setValue(0);
}

void frmNRD545::lblTone_Click() {
    if (ui->vsbTone->isEnabled()) ui->vsbTone->setValue(kToneCentre);
}

void frmNRD545::lblVolume_Click() {
    if (ui->vsbVolume->isEnabled()) ui->vsbVolume->setValue(0);
}

// ---- keyboard ----

void frmNRD545::sliderKey(QSlider* s, int v) {
    // The keys work the slider, so they do nothing while it cannot act.
    if (!s->isEnabled()) return;
    // The slider clamps the value to its own range, and that clamped value is what sendLevel
    // sends.
    placeSlider(s, v);
    sendLevel(s, s->value());
}

void frmNRD545::modelKey(const KeyAction& action) {
    // All three values are taken before the switch, so each step starts from the slider position
    // the key found.
    const int pbs = ui->vsbPassbandshift->value();
    const int bwc = ui->vsbBandwidthcontrol->value();
    const int vol = ui->vsbVolume->value();
    const CodeRange pbsRange = passbandShiftRange(RxModel::Nrd545);
    // The keys stop within the range the timer editor offers too.
    const CodeRange bwcRange = bandwidthControlStepRange(RxModel::Nrd545, filter_);
    switch (action.command) {
    case KeyCommand::Bandwidth: cmdBandwidth_Click(action.arg); break;
    case KeyCommand::Mode: cmdMode_Click(action.arg); break;
    case KeyCommand::Ecss: cmdEcss_Click(action.arg); break;
    case KeyCommand::LockOn: cmdLock_Click(1); break;
    case KeyCommand::LockOff: cmdLock_Click(0); break;
    case KeyCommand::PbsUp: sliderKey(ui->vsbPassbandshift, std::min(pbs + kKeyStep, pbsRange.hi)); break;
    case KeyCommand::PbsDown: sliderKey(ui->vsbPassbandshift, std::max(pbs - kKeyStep, pbsRange.lo)); break;
    case KeyCommand::PbsCentre: sliderKey(ui->vsbPassbandshift, 0); break;
    case KeyCommand::BwcUp: sliderKey(ui->vsbBandwidthcontrol, std::min(bwc + kKeyStep, bwcRange.hi)); break;
    case KeyCommand::BwcDown: sliderKey(ui->vsbBandwidthcontrol, std::max(bwc - kKeyStep, bwcRange.lo)); break;
    case KeyCommand::BwcLowest: sliderKey(ui->vsbBandwidthcontrol, bwcRange.lo); break;
    case KeyCommand::BwcHighest: sliderKey(ui->vsbBandwidthcontrol, bwcRange.hi); break;
    // Volume moves in steps of 15 and stops at 0 and 255: 245 goes up to 255, 10 goes down to 0.
    case KeyCommand::VolumeUp: sliderKey(ui->vsbVolume, vol <= 240 ? vol + 15 : 255); break;
    case KeyCommand::VolumeDown: sliderKey(ui->vsbVolume, vol >= 15 ? vol - 15 : 0); break;
    case KeyCommand::VolumeZero: sliderKey(ui->vsbVolume, 0); break;
    default: break;
    }
}

} // namespace dovrane

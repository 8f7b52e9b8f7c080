// The NRD-545 panel against a simulated NRD-545: what Go shows, the six
// sliders that act only while the receiver is held, the buttons, the keys,
// memory recall and a receiver that does not answer.
#include "receiver/receiver.h"
#include "support/waits.h"
#include "test_frmnrd5_rig.h"

#include "panels/frmnrd545.h"
#include "sim/nrd545_sim.h"

#include <QComboBox>
#include <QMenu>

namespace dovrane::test {
namespace {

using Setting = sim::NrdSimBase::Setting;
using Levels = sim::Nrd545Sim::Levels;

// Each slider pairs by index with the label at the same place in kSliderLabels; expectSlidersOff
// walks both arrays, so a slider added to one must be added to the other in the same position.
const char* const kSliders[] = {"vsbBandwidthcontrol", "vsbPassbandshift", "vsbIfgain",
                                "vsbSquelch",          "vsbTone",          "vsbVolume"};
// A slider's label is blank whenever its slider cannot act, so an empty string here means "not in
// use" rather than a value of zero.
const char* const kSliderLabels[] = {"lblbandwidthcontrol", "lblPassbandshift", "lblIfgain",
                                     "lblSquelch",          "lblTone",          "lblVolume"};

class Nrd545PanelTest : public NrdPanelTest<sim::Nrd545Sim, frmNRD545, 4> {
protected:
    // One click per character on cmd0to9_<c>; an empty string clicks nothing, which the memory
    // test uses to press Enter with no cell number at all.
    void keypad(frmNRD545* p, const QString& digits) {
        for (QChar c : digits) click(p, QStringLiteral("cmd0to9_") + c);
    }
    // Shared by Go, the release, a refresh while released, the silent receiver and the key test's
    // final release: every slider disabled and every label empty.
    static void expectSlidersOff(frmNRD545* p) {
        for (const char* s : kSliders) EXPECT_FALSE(enabled(p, s)) << s;
        for (const char* l : kSliderLabels) EXPECT_EQ(text(p, l), QString()) << l;
    }
};

TEST_F(Nrd545PanelTest, GoShowsTheReceiverItsMenusAndCloseReturnsItToLocal) {
    // Read back by the labels below as attenuator 1 "-20", filter 1 "Int", mode 4 "AM", 6090000 Hz
    // shown as "6090.000", and AGC 30 shown as "0600".
    sim.setVfo(Setting{1, 1, 4, 6090000, 30});
    frmNRD545* p = go();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(NRD545Open);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("NRD-545"));
    // The port is opened at 4800 baud, no parity, 8 data bits, 1 stop bit, the same as for the
    // NRD-535.
    EXPECT_EQ(receiver().port().settings(), QStringLiteral("4800,N,8,1"));

    // RTTY off, the input tuning circuit on, a status read, remote off.
    EXPECT_EQ(wire(), (Wire{"H1", "H1", "U230", "H0", "H0", "H1", "H1", "U241", "H0", "H0", "H1", "H1", "MM21",
                            "J1999", "MM21", "L999999", "H0", "H0", "H0", "H0"}));
    // Go ends with the receiver back in local, and the U241 on the wire leaves the simulator's
    // user setting 24 at "1".
    EXPECT_FALSE(sim.inRemote());
    EXPECT_EQ(sim.userSetting(24), QByteArray("1"));
    EXPECT_EQ(text(p, "lblAttenuator"), QStringLiteral("-20"));
    EXPECT_EQ(text(p, "lblBandwidth"), QStringLiteral("Int"));
    EXPECT_EQ(text(p, "lblMode"), QStringLiteral("AM"));
    EXPECT_EQ(text(p, "lblAgcspeed"), QStringLiteral("0600"));
    EXPECT_EQ(box(p), QStringLiteral("6090.000"));
    EXPECT_EQ(text(p, "lblLock"), QStringLiteral("Off"));
    // AM: the ECSS buttons are offered, the AGC is the receiver's own.
    EXPECT_TRUE(enabled(p, "cmdEcss_0"));
    EXPECT_FALSE(enabled(p, "cmdAgcspeed_0"));
    // Not held: no slider can act.
    expectSlidersOff(p);

    // The panel's own colours are compared as exact RGB values, so any palette change fails here.
    EXPECT_EQ(p->palette().color(QPalette::Window), QColor(0xD0, 0x00, 0x00));
    EXPECT_EQ(bg(p, "cmdClose"), QColor(0xFF, 0x80, 0x80));
    EXPECT_EQ(bg(p, "cmdPowerOnOff"), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(bg(p, "lblAttenuator"), nrdcolours::LightYellow);
    // The channel button sits inside the frequency frame; it is clicked later and turns on the
    // receiver's channel display.
    EXPECT_NE(control<QWidget>(p, QStringLiteral("fraFreqA"))->findChild<QWidget*>(QStringLiteral("cmdFreqOrChan")),
              nullptr);

    auto* direct = p->findChild<QMenu*>(QStringLiteral("mnuDirect"));
    ASSERT_NE(direct, nullptr);
    QStringList items;
    // Separators are listed as "-" and captions are compared verbatim, so a changed or reordered
    // menu item fails the test.
    for (QAction* a : direct->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{"Update", "Set-up . . .", "User Defs . . .", "Advanced DSP . . .", "-",
                                  "Last 20 Freqs . . .", "Freq Sratchpad . . .", "-", "RTTY", "-", "Close", "Exit"}));
    EXPECT_EQ(caption(p, "mnuConvertaero2"), QStringLiteral("Convert Aero . . ."));
    EXPECT_EQ(caption(p, "mnuConvertaero"), QStringLiteral("Convert Aero . . ."));

    // Values with no text show "?" and leave their slider where it was.
    const Wire wireBefore = wire();
    QSlider* bwc = slider(p, "vsbBandwidthcontrol");
    QSlider* ifg = slider(p, "vsbIfgain");
    // Kept to show that a report with no text leaves its slider where it was.
    const int bwcBefore = bwc->value();
    const int ifgBefore = ifg->value();
    // The label shows hundredths: 999 becomes "9.99", while 0 and 1000 fall outside and show "?".
    for (int v : {0, 1000}) {
        p->NRD545A_BandwidthcontrolChanged(v);
        EXPECT_EQ(text(p, "lblbandwidthcontrol"), QStringLiteral("?"));
        EXPECT_EQ(bwc->value(), bwcBefore);
    }
    p->NRD545A_BandwidthcontrolChanged(999);
    EXPECT_EQ(text(p, "lblbandwidthcontrol"), QStringLiteral("9.99"));
    // The shift shows hundredths with a sign: -230 becomes "-2.30", while 231, one past the key
    // test's end of 230, shows "?".
    p->NRD545A_PassbandshiftChanged(-230);
    EXPECT_EQ(text(p, "lblPassbandshift"), QStringLiteral("-2.30"));
    p->NRD545A_PassbandshiftChanged(231);
    EXPECT_EQ(text(p, "lblPassbandshift"), QStringLiteral("?"));
    // An IF gain of 200 shows "78" in the held test, but 300 has no text.
    p->NRD545A_IfgainChanged(300);
    EXPECT_EQ(text(p, "lblIfgain"), QStringLiteral("?"));
    EXPECT_EQ(ifg->value(), ifgBefore);
    // Squelch 128 shows "49" and tone 127 shows "  0", the centre that lblTone_Click sets.
    p->NRD545A_SquelchChanged(128);
    EXPECT_EQ(text(p, "lblSquelch"), QStringLiteral("49"));
    p->NRD545A_ToneChanged(127);
    EXPECT_EQ(text(p, "lblTone"), QStringLiteral("  0"));
    // The AGC handler gives "?" for 10, yet the status string's AGC 0 is shown as the time "0000".
    p->NRD545A_AgcspeedChanged(10);
    EXPECT_EQ(text(p, "lblAgcspeed"), QStringLiteral("?"));
    p->NRD545A_RxStatusChanged(QStringLiteral("X054012345670"));
    EXPECT_EQ(text(p, "lblAgcspeed"), QStringLiteral("0000")) << "the status shows AGC 0 as a time";
    EXPECT_EQ(text(p, "lblBandwidth"), QStringLiteral("?"));
    // ECSS 2 shows "AM-L" in the buttons test; 3 has no text and shows "?".
    p->NRD545A_EcssChanged(3);
    EXPECT_EQ(text(p, "lblMode"), QStringLiteral("?"));
    p->NRD545A_AttenuatorChanged(0);
    EXPECT_EQ(text(p, "lblAttenuator"), QStringLiteral(" 0"));
    // An unknown lock value shows "Off" rather than "?".
    p->NRD545A_LockChanged(5);
    EXPECT_EQ(text(p, "lblLock"), QStringLiteral("Off"));
    // Nothing of this went to the receiver.
    EXPECT_EQ(wire(), wireBefore);

    // Change2FreqA takes kHz: 15400 tunes the simulator to 15400000 Hz. wire() drains the link
    // before the simulator is read.
    EXPECT_TRUE(awaited([&] { return Change2FreqA(15400); }));
    EXPECT_EQ(box(p), QStringLiteral("15400.000"));
    wire();
    EXPECT_EQ(sim.vfo().hertz, 15400000);

    // Close closes the port, leaves the receiver in local and brings the welcome window back.
    p->cmdClose_Click();
    EXPECT_FALSE(NRD545Open);
    EXPECT_FALSE(receiver().port().isOpen());
    EXPECT_FALSE(sim.inRemote());
    EXPECT_TRUE(forms::loaded<frmWelcome>()->isVisible());
}

TEST_F(Nrd545PanelTest, SlidersActOnlyWhileTheReceiverIsHeld) {
    sim.setVfo(Setting{0, 0, 2, 14200000, 10});
    // The levels are set before Go, so the first held refresh reads these values instead of the
    // simulator's own.
    Levels start;
    start.bandwidthControl = 240;
    start.passbandShift = -120;
    start.ifGain = 200;
    start.squelch = 128;
    start.tone = 255;
    start.volume = 0;
    sim.setLevels(start);
    frmNRD545* p = go();
    ASSERT_NE(p, nullptr);
    clearWire();

    // Held, the refresh reads the six values and shows them without sending
    // them back.
    click(p, QStringLiteral("cmdLock_1"));
    // After the status read come six bare queries, one per slider, none carrying a value, so
    // reading the levels writes nothing back.
    EXPECT_EQ(wire(), (Wire{"H1", "H1", "MM21", "J1999", "MM21", "L999999", "W", "P", "HH", "LL", "KK", "JJ"}));
    for (const char* s : kSliders) EXPECT_TRUE(enabled(p, s)) << s;
    EXPECT_EQ(text(p, "lblbandwidthcontrol"), QStringLiteral("2.40"));
    EXPECT_EQ(text(p, "lblPassbandshift"), QStringLiteral("-1.20"));
    EXPECT_EQ(text(p, "lblIfgain"), QStringLiteral("78"));
    EXPECT_EQ(text(p, "lblSquelch"), QStringLiteral("49"));
    EXPECT_EQ(text(p, "lblTone"), QStringLiteral("+ 9"));
    EXPECT_EQ(text(p, "lblVolume"), QStringLiteral("00"));
    // A slider keeps the receiver's raw value (200, -120) while its label shows the converted text
    // ("78", "-1.20").
    EXPECT_EQ(slider(p, "vsbIfgain")->value(), 200);
    EXPECT_EQ(slider(p, "vsbPassbandshift")->value(), -120);

    // Each slider reaches the receiver.
    slider(p, "vsbBandwidthcontrol")->setValue(500);
    slider(p, "vsbPassbandshift")->setValue(100);
    slider(p, "vsbIfgain")->setValue(10);
    slider(p, "vsbSquelch")->setValue(20);
    slider(p, "vsbTone")->setValue(0);
    slider(p, "vsbVolume")->setValue(255);
    wire();
    Levels l = sim.levels();
    EXPECT_EQ(l.bandwidthControl, 500);
    EXPECT_EQ(l.passbandShift, 100);
    EXPECT_EQ(l.ifGain, 10);
    EXPECT_EQ(l.squelch, 20);
    EXPECT_EQ(l.tone, 0);
    EXPECT_EQ(l.volume, 255);
    // Tone 0 shows "- 9" and volume 255 shows "99", the opposite ends from "+ 9" at 255 and "00"
    // at 0.
    EXPECT_EQ(text(p, "lblTone"), QStringLiteral("- 9"));
    EXPECT_EQ(text(p, "lblVolume"), QStringLiteral("99"));
    EXPECT_EQ(text(p, "lblbandwidthcontrol"), QStringLiteral("5.00"));

    // The labels that centre or silence their slider.
    p->lblTone_Click();
    p->lblVolume_Click();
    p->lblPassbandshift_Click();
    wire();
    l = sim.levels();
    EXPECT_EQ(l.tone, 127);
    EXPECT_EQ(l.volume, 0);
    EXPECT_EQ(l.passbandShift, 0);
    EXPECT_EQ(text(p, "lblTone"), QStringLiteral("  0"));

    // A filter change shows the receiver's bandwidth control for it.
    clearWire();
    click(p, QStringLiteral("cmdBandwidth_2"));
    // The filter change is followed by a bare W, which reads back the bandwidth control the
    // receiver has for the new filter.
    EXPECT_EQ(wire(), (Wire{"B2", "W"}));
    EXPECT_EQ(text(p, "lblBandwidth"), QStringLiteral("Nar"));

    click(p, QStringLiteral("cmdLock_0"));
    EXPECT_FALSE(inRemote());
    expectSlidersOff(p);
    // A refresh while released enables none of them, and a slider moved by
    // the program sends nothing to a receiver that would not take it.
    clearWire();
    // A released refresh sends only the remote switching and the status reads, with no slider
    // queries, and the two setValue calls add nothing to the wire.
    p->menuItem(QStringLiteral("mnuUpdate"))->trigger();
    expectSlidersOff(p);
    slider(p, "vsbPassbandshift")->setValue(50);
    slider(p, "vsbVolume")->setValue(60);
    EXPECT_EQ(wire(), (Wire{"H1", "H1", "MM21", "J1999", "MM21", "L999999", "H0", "H0"}));
}

// The bandwidth control at either end of what the receiver takes: read back
// it is shown with its slider live, and the slider sends it.
TEST_F(Nrd545PanelTest, TheBandwidthControlAtEitherEndIsShownAndSent) {
    const struct {
        int value;
        const char* shown;
        QByteArray command;
    } ends[] = {{999, "9.99", "W999"}, {1, "0.01", "W001"}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.shown);
        sim.setVfo(Setting{0, 0, 2, 14200000, 10});
        Levels l;
        l.bandwidthControl = end.value;
        sim.setLevels(l);
        frmNRD545* p = go();
        ASSERT_NE(p, nullptr);
        click(p, QStringLiteral("cmdLock_1"));
        QSlider* bwc = slider(p, "vsbBandwidthcontrol");
        EXPECT_EQ(text(p, "lblbandwidthcontrol"), QLatin1String(end.shown));
        EXPECT_TRUE(bwc->isEnabled());
        EXPECT_EQ(bwc->value(), end.value);

        // Moving to 500 first makes the return to the end value a change, since a QSlider emits
        // valueChanged only on a change; clearWire leaves only that end's command to compare.
        bwc->setValue(500);
        clearWire();
        bwc->setValue(end.value);
        EXPECT_EQ(wire(), Wire{end.command});
        EXPECT_EQ(sim.levels().bandwidthControl, end.value);
        EXPECT_EQ(text(p, "lblbandwidthcontrol"), QLatin1String(end.shown));
        // A fresh fixture for each end, so the second end starts with a new simulator, panel and
        // link.
        TearDown();
        SetUp();
    }
}

TEST_F(Nrd545PanelTest, ModeFilterAgcMemoryAndOtherButtons) {
    // Channel 500 holds LSB (mode 3), "Nar" (filter 2) and AGC 90, which the recall below shows as
    // "1800".
    sim.setChannel(500, Setting{0, 2, 3, 3985000, 90});
    frmNRD545* p = go();
    ASSERT_NE(p, nullptr);
    click(p, QStringLiteral("cmdLock_1"));

    // NFM and AMS set their own filter: no filter buttons, no bandwidth sliders.
    for (const char* mode : {"cmdMode_5", "cmdMode_6"}) {
        click(p, QLatin1String(mode));
        for (const char* c : {"cmdBandwidth_0", "cmdBandwidth_1", "cmdBandwidth_2", "lblBandwidth",
                              "vsbBandwidthcontrol", "vsbPassbandshift", "cmdAgcspeed_0", "cmdEcss_0"})
            EXPECT_FALSE(enabled(p, c)) << mode << " " << c;
        EXPECT_EQ(text(p, "lblBandwidth"), QStringLiteral("Wid"));
        EXPECT_TRUE(enabled(p, "vsbIfgain"));
    }
    wire();
    // The last mode clicked in the loop, 6, is what the receiver keeps.
    EXPECT_EQ(sim.vfo().mode, 6);
    // USB: filters, both bandwidth sliders and the AGC buttons are back.
    click(p, QStringLiteral("cmdMode_2"));
    for (const char* c : {"cmdBandwidth_0", "vsbBandwidthcontrol", "vsbPassbandshift", "cmdAgcspeed_0"})
        EXPECT_TRUE(enabled(p, c)) << c;
    // ECSS is offered only in AM, so USB turns it off again.
    EXPECT_FALSE(enabled(p, "cmdEcss_1"));
    // WFM, which only the receiver can select: filters yes, AGC no.
    sim.setVfo(Setting{0, 0, 9, 9000000, 10});
    awaited([&] { return p->RxUpdatefull(); });
    EXPECT_EQ(text(p, "lblMode"), QStringLiteral("WFM"));
    EXPECT_TRUE(enabled(p, "cmdBandwidth_0"));
    EXPECT_FALSE(enabled(p, "cmdAgcspeed_0"));
    // AM offers ECSS.
    click(p, QStringLiteral("cmdMode_4"));
    EXPECT_TRUE(enabled(p, "cmdEcss_1"));
    // Button 1 sends ECSS 2, shown as "AM-L".
    click(p, QStringLiteral("cmdEcss_1"));
    wire();
    EXPECT_EQ(sim.levels().ecss, 2);
    EXPECT_EQ(text(p, "lblMode"), QStringLiteral("AM-L"));

    // The AGC buttons send the factors of the settings (defaults 1, 3, 9).
    click(p, QStringLiteral("cmdMode_1"));
    const std::pair<const char*, int> agc[] = {{"cmdAgcspeed_0", 10}, {"cmdAgcspeed_1", 30}, {"cmdAgcspeed_2", 90}};
    const char* shown[] = {"0200", "0600", "1800"};
    for (size_t i = 0; i < 3; ++i) {
        click(p, QLatin1String(agc[i].first));
        wire();
        EXPECT_EQ(sim.vfo().agc, agc[i].second);
        EXPECT_EQ(text(p, "lblAgcspeed"), QLatin1String(shown[i]));
    }
    // The fourth button sends 0, which shows "Off" rather than "0000".
    click(p, QStringLiteral("cmdAgcspeed_3"));
    wire();
    EXPECT_EQ(sim.vfo().agc, 0);
    EXPECT_EQ(text(p, "lblAgcspeed"), QStringLiteral("Off"));

    // Memory recall goes through the receiver.
    keypad(p, QStringLiteral("500"));
    click(p, QStringLiteral("cmdEnterMem"));
    EXPECT_EQ(box(p), QStringLiteral("3985.000"));
    EXPECT_EQ(text(p, "lblMode"), QStringLiteral("LSB"));
    EXPECT_EQ(text(p, "lblBandwidth"), QStringLiteral("Nar"));
    EXPECT_EQ(text(p, "lblAgcspeed"), QStringLiteral("1800"));

    clearWire();
    // 999 is sent as C999; 1000, 99999 and an empty entry raise the range dialog and send nothing.
    keypad(p, QStringLiteral("999"));
    click(p, QStringLiteral("cmdEnterMem"));
    EXPECT_TRUE(wire().contains("C999"));
    clearWire();
    for (const QString& entry : {QStringLiteral("1000"), QStringLiteral("99999"), QString()}) {
        dialogs.expect(QStringLiteral("Memory cell outside range"));
        keypad(p, entry);
        click(p, QStringLiteral("cmdEnterMem"));
        EXPECT_EQ(text(p, "lblMfreq"), QString());
    }
    EXPECT_EQ(wire(), Wire{});

    clearWire();
    click(p, QStringLiteral("cmdAttenuator_1"));
    click(p, QStringLiteral("cmdPowerOnOff"));
    click(p, QStringLiteral("cmdFreqOrChan"));
    // Each button sends one bare command; the channel button's MM21 turns on the simulator's
    // channel display.
    EXPECT_EQ(wire(), (Wire{"A1", "T1", "MM21"}));
    EXPECT_EQ(text(p, "lblAttenuator"), QStringLiteral("-20"));
    EXPECT_EQ(bg(p, "cmdPowerOnOff"), nrdcolours::PowerOn);
    EXPECT_TRUE(sim.channelDisplay());
}

// The labels never show a value the receiver is not using: the bandwidth
// control and passband shift go blank in NFM and AMS and come back with the
// next mode, and the lock shows the hold as it stands after a release that
// could not reach the receiver.
TEST_F(Nrd545PanelTest, TheLabelsShowWhatTheReceiverHas) {
    onALinkOfItsOwn();
    sim.setVfo(Setting{0, 0, 2, 14200000, 10});
    frmNRD545* p = go();
    ASSERT_NE(p, nullptr);
    click(p, QStringLiteral("cmdLock_1"));
    EXPECT_EQ(text(p, "lblbandwidthcontrol"), QStringLiteral("2.40"));
    EXPECT_EQ(text(p, "lblPassbandshift"), QStringLiteral("0.00"));

    // "2.40" is the simulator's own bandwidth control, since this test sets no levels; it returns
    // once the mode leaves 5 or 6.
    const struct {
        const char* mode;
        const char* bwc;
        const char* pbs;
    } modes[] = {{"cmdMode_5", "", ""}, {"cmdMode_2", "2.40", "0.00"}, {"cmdMode_6", "", ""},
                 {"cmdMode_4", "2.40", "0.00"}};
    for (const auto& m : modes) {
        click(p, QLatin1String(m.mode));
        EXPECT_EQ(text(p, "lblbandwidthcontrol"), QLatin1String(m.bwc)) << m.mode;
        EXPECT_EQ(text(p, "lblPassbandshift"), QLatin1String(m.pbs)) << m.mode;
    }
    // The receiver goes away while held.
    expectTheLockAsItStandsOnceTheReceiverHasGone(p);
}

TEST_F(Nrd545PanelTest, KeysUnderTheUsersLockAndSteppingThatKeepsIt) {
    frmNRD545* p = go();
    ASSERT_NE(p, nullptr);
    QWidget* k = keyTarget(p);
    QSlider* pbs = slider(p, "vsbPassbandshift");
    QSlider* bwc = slider(p, "vsbBandwidthcontrol");
    QSlider* vol = slider(p, "vsbVolume");

    // A tool's hold enables the sliders but does not arm the keys.
    receiver().hold(Holder::Run);
    EXPECT_TRUE(pbs->isEnabled());
    clearWire();
    sendKey(k, Qt::Key_Plus, Qt::ShiftModifier, QStringLiteral("+"));
    sendKey(k, Qt::Key_F1, Qt::ControlModifier);
    sendKey(k, Qt::Key_0, Qt::AltModifier, QStringLiteral("0"));
    EXPECT_EQ(wire(), Wire{});
    receiver().release(Holder::Run);
    EXPECT_FALSE(inRemote());

    // Shift+Control+"+" takes the user's lock; Shift+Control+"_" at the end gives it back.
    sendKey(k, Qt::Key_Plus, Qt::ShiftModifier | Qt::ControlModifier, QStringLiteral("+"));
    ASSERT_TRUE(receiver().userLock());
    // The shift keys stop at ±230: 225 goes to 230, -225 to -230, and a further press still sends
    // P-230.
    pbs->setValue(225);
    sendKey(k, Qt::Key_Plus, Qt::ShiftModifier, QStringLiteral("+"));
    EXPECT_EQ(pbs->value(), 230);
    pbs->setValue(-225);
    sendKey(k, Qt::Key_Underscore, Qt::ShiftModifier, QStringLiteral("_"));
    EXPECT_EQ(pbs->value(), -230);
    clearWire();
    sendKey(k, Qt::Key_Underscore, Qt::ShiftModifier, QStringLiteral("_"));
    EXPECT_EQ(wire(), Wire{"P-230"}) << "a key sends even at the end of the range";
    sendKey(k, Qt::Key_ParenRight, Qt::ShiftModifier, QStringLiteral(")"));
    EXPECT_EQ(pbs->value(), 0);

    // Control+F2 and F3 move the bandwidth control by 5 within 10..990, and F1 and F4 jump to 10
    // and 990.
    bwc->setValue(15);
    sendKey(k, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(bwc->value(), 10);
    bwc->setValue(985);
    sendKey(k, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(bwc->value(), 990);
    sendKey(k, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(bwc->value(), 10);
    sendKey(k, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(bwc->value(), 990);

    // Alt+"=" stops at 255 from 245; Alt+"-" then brings 255 down to 240.
    vol->setValue(245);
    sendKey(k, Qt::Key_Equal, Qt::AltModifier, QStringLiteral("="));
    EXPECT_EQ(vol->value(), 255);
    sendKey(k, Qt::Key_Minus, Qt::AltModifier, QStringLiteral("-"));
    EXPECT_EQ(vol->value(), 240);
    wire();
    EXPECT_EQ(sim.levels().volume, 240);
    EXPECT_EQ(sim.levels().bandwidthControl, 990);
    EXPECT_EQ(sim.levels().passbandShift, 0);

    // Shift+X selects mode 6, Shift+F1 filter 2 and Shift+P ECSS 1, each read back from the
    // simulator.
    sendKey(k, Qt::Key_X, Qt::ShiftModifier, QStringLiteral("X"));
    sendKey(k, Qt::Key_F1, Qt::ShiftModifier);
    sendKey(k, Qt::Key_P, Qt::ShiftModifier, QStringLiteral("P"));
    wire();
    EXPECT_EQ(sim.vfo().mode, 6);
    EXPECT_EQ(sim.vfo().bandwidth, 2);
    EXPECT_EQ(sim.levels().ecss, 1);

    // Continuous stepping under the user's lock leaves the lock alone.
    control<QComboBox>(p, QStringLiteral("cmbFreqstep"))->setEditText(QStringLiteral("1"));
    click(p, QStringLiteral("cmdMovefreq"));
    pump(150);
    click(p, QStringLiteral("cmdMovefreq"));
    EXPECT_TRUE(receiver().remote());
    EXPECT_TRUE(vol->isEnabled());
    EXPECT_TRUE(inRemote());
    EXPECT_NE(sim.vfo().hertz, 9500000) << "it stepped";

    sendKey(k, Qt::Key_Underscore, Qt::ShiftModifier | Qt::ControlModifier, QStringLiteral("_"));
    EXPECT_FALSE(receiver().userLock());
    EXPECT_FALSE(inRemote());
    expectSlidersOff(p);
}

TEST_F(Nrd545PanelTest, ASilentReceiverNeverHoldsUpThePanel) {
    // With no answers the panel still opens and shows no frequency it was not given.
    sim.setFault(sim::Fault::Silent);
    dialogs.expect(QStringLiteral("The receiver does not answer"));
    frmNRD545* p = go();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(NRD545Open);
    EXPECT_EQ(box(p), QString());

    // The lock takes, but the unanswered refresh enables no slider; Close still returns the
    // receiver to local.
    click(p, QStringLiteral("cmdLock_1"));
    EXPECT_TRUE(receiver().remote());
    expectSlidersOff(p);
    p->cmdClose_Click();
    EXPECT_FALSE(sim.inRemote());
}

} // namespace
} // namespace dovrane::test

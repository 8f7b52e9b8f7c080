// The picture of what the receiver has, after paths that set it through
// driver objects of their own. An RX-320 that takes every byte and answers
// nothing: after Set R2M, a memory scan step and the panel's own controls,
// the receiver, the picture, the panel and the settings file saved at close
// agree, and the next command is computed from what the panel shows. An NRD
// receiver's RTTY demodulator switched off by a memory fetch under a running
// reception: the RTTY window stops and says so.
#include "receiver/receiver.h"

#include "drivers/model_tables.h"
#include "drivers/rx320/rx320_protocol.h"
#include "memories/memman_rig.h"
#include "panels/frmnrd535.h"
#include "panels/frmnrd545.h"
#include "panels/frmrx320.h"
#include "panels/rx320_settings_file.h"
#include "sim/nrd535_sim.h"
#include "sim/nrd545_sim.h"
#include "sim/rx320_sim.h"
#include "timer/frmrtty.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QSlider>
#include <algorithm>
#include <functional>

namespace dovrane::test {
namespace {

// ---- the RX-320 ----------------------------------------------------------

// A cell unlike the start the panel loads with (10000 kHz, AM, 5400 Hz, medium).
const QString kCwCell = QStringLiteral("MEM000 09500000 3 23 @ 3 @@@ @@@ @ ");

class Rx320Picture : public MemmanRig<sim::Rx320Sim, frmRX320, 3, 1200> {
public:
    using MemmanRig::panel;
    using MemmanRig::setText;
    QSlider* slider(const char* name) { return control<QSlider>(panel, QLatin1String(name)); }
    QString label(const char* name) { return control<QLabel>(panel, QLatin1String(name))->text(); }

    // The receiver's settings as the panel shows them.
    Rx320State shown() {
        auto indexIn = [](const auto& table, const QString& text) {
            const auto at = std::find(table.begin(), table.end(), text);
            return int16_t(at == table.end() ? -1 : at - table.begin());
        };
        Rx320State s;
        s.freq = panel->frequencyText().toDouble();
        s.bw = int16_t(BwTexts.indexOf(label("lblBandwidth")));
        s.mode = indexIn(ModeTexts, label("lblMode"));
        s.agc = indexIn(AgcTexts, label("lblAgcspeed"));
        s.pbs = int16_t(slider("vsbPassbandshift")->value());
        s.bfo = int16_t(slider("vsbBeatfreqosc")->value());
        s.volume = int16_t(slider("vsbVolume")->value());
        s.linelevel = int16_t(slider("vsbLinelevel")->value());
        return s;
    }
    // What the simulated receiver listens to agrees with the picture.
    void expectReceiverHasThePicture() {
        ASSERT_TRUE(sim.waitIdle());
        const Rx320State& pic = receiver().rx320();
        const sim::Rx320SimState rx = sim.state();
        EXPECT_EQ(rx.mode, pic.mode);
        EXPECT_EQ(rx.filter, pic.bw);
        EXPECT_EQ(rx.agc, pic.agc);
        EXPECT_EQ(rx.speakerAtt, rx320::attenuation(pic.volume));
        const auto f = sim.tunedKHz(pic.mode == rx320::CW ? pic.pbs : 0);
        ASSERT_TRUE(f.has_value());
        EXPECT_NEAR(*f, pic.freq, 0.0005);
    }
};

struct Rx320Row {
    const char* path;
    std::function<void(Rx320Picture&, frmMemman*)> act;
    // What the receiver took of it, in the picture.
    std::function<void(const Rx320State&)> took;
};

TEST_F(Rx320Picture, EveryPathLeavesReceiverPicturePanelAndFileAgreeing) {
    const Rx320Row rows[] = {
        {"Set R2M",
         [](Rx320Picture&, frmMemman* m) {
             CurMemNr = 0;
             m->cmdSetrx2mem_Click();
         },
         [](const Rx320State& s) {
             EXPECT_EQ(s.freq, 9500);
             EXPECT_EQ(s.mode, rx320::CW);
             EXPECT_EQ(s.bw, 23);
             EXPECT_EQ(s.agc, 3);
         }},
        {"a memory scan step",
         [](Rx320Picture& t, frmMemman* m) {
             t.setText(m, "txtFrom", QStringLiteral("0"));
             t.setText(m, "txtTo", QStringLiteral("1"));
             m->cmdScanrun_Click();
             m->scanTimer()->stop();
             m->tmrScan_Timer();
             m->cmdScanstop_Click();
         },
         [](const Rx320State& s) {
             EXPECT_EQ(s.freq, 9500);
             EXPECT_EQ(s.mode, rx320::CW);
             EXPECT_EQ(s.bw, 23);
         }},
        {"the passband-shift slider",
         [](Rx320Picture& t, frmMemman*) { t.slider("vsbPassbandshift")->setValue(-400); },
         [](const Rx320State& s) {
             EXPECT_EQ(s.pbs, -400);
             EXPECT_EQ(s.mode, rx320::AM);
         }},
        {"the volume slider", [](Rx320Picture& t, frmMemman*) { t.slider("vsbVolume")->setValue(30); },
         [](const Rx320State& s) { EXPECT_EQ(s.volume, 30); }},
        {"a filter range button",
         [](Rx320Picture& t, frmMemman*) { click(t.panel, QStringLiteral("cmdBwrange_1")); },
         [](const Rx320State& s) { EXPECT_EQ(s.bw, 10); }},
    };
    for (const Rx320Row& row : rows) {
        SCOPED_TRACE(row.path);
        dialogs.allow(QStringLiteral("The receiver does not answer"));
        // Each path starts from the panel's own start values.
        QFile::remove(DataFolder + Rx320SettingsFileName);
        ASSERT_NE(go(), nullptr);
        frmMemman* m = openMemman();
        ASSERT_NE(m, nullptr);
        MemImage.setRecord(0, kCwCell);
        MemImage.setRecord(1, kCwCell);
        sim.setFault(sim::Fault::Silent);

        row.act(*this, m);
        pump(20);
        row.took(receiver().rx320());
        expectReceiverHasThePicture();
        EXPECT_EQ(shown(), receiver().rx320());

        // A passband nudge tunes from what the panel shows.
        Rx320State next = shown();
        next.pbs = int16_t(next.pbs + 50);
        sim.clearCommands();
        slider("vsbPassbandshift")->setValue(next.pbs);
        ASSERT_TRUE(sim.waitIdle());
        const auto cmd = rx320::tuningCommand(rx320::TuningInput{next.freq, next.mode, next.bw, next.pbs, next.bfo, 0, 0});
        ASSERT_TRUE(cmd.has_value());
        EXPECT_EQ(sim.commands(), QList<QByteArray>{*cmd});
        EXPECT_EQ(receiver().rx320(), next);
        EXPECT_EQ(shown(), next);

        // The panel's close saves what it shows.
        panel->cmdClose_Click();
        EXPECT_EQ(readDataFile(Rx320SettingsFileName),
                  (rx320SettingsLines(rx320SettingsFrom(next)).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        forms::destroyAll();
        sim.setFault(sim::Fault::None);
    }
}

// ---- an NRD receiver's RTTY demodulator ---------------------------------

template <class S, class P, int T, int B> struct Nrd {
    using Sim = S;
    using Panel = P;
    static constexpr int Type = T;
    static constexpr int Baud = B;
};
using Nrd535 = Nrd<sim::Nrd535Sim, frmNRD535, 2, 4800>;
using Nrd545 = Nrd<sim::Nrd545Sim, frmNRD545, 4, 4800>;

template <class M> class RttyPicture : public MemmanRig<typename M::Sim, typename M::Panel, M::Type, M::Baud> {};
using NrdModels = ::testing::Types<Nrd535, Nrd545>;
TYPED_TEST_SUITE(RttyPicture, NrdModels);

TYPED_TEST(RttyPicture, AFetchUnderARunningReceptionStopsTheRttyWindow) {
    ASSERT_NE(this->go({{RttyOption, 1.0f}}), nullptr);
    QAction* item = this->panel->menuItem(QStringLiteral("mnuRtty"));
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    frmRtty* w = forms::loaded<frmRtty>();
    ASSERT_NE(w, nullptr);
    w->cmdStart_Click();
    w->tmrGetRTTY()->stop();   // the ticks come from here
    ASSERT_TRUE(w->receiving());
    ASSERT_TRUE(this->sim.waitIdle());
    EXPECT_TRUE(this->sim.rtty());
    EXPECT_TRUE(receiver().rttyOn());
    // With the demodulator on, a tick goes on receiving.
    w->tmrGetRTTY_Timer();
    EXPECT_TRUE(w->receiving());

    frmMemman* m = this->openMemman();
    ASSERT_NE(m, nullptr);
    this->fetch(m, 2, memtext::Fetched);
    ASSERT_TRUE(this->sim.waitIdle());
    EXPECT_FALSE(this->sim.rtty()) << "the fetch switches the demodulator off";
    EXPECT_FALSE(receiver().rttyOn());

    // The window's next tick follows: the run is over, and the user is told why.
    this->dialogs.expect(QStringLiteral("RTTY demodulator was switched off"));
    w->tmrGetRTTY_Timer();
    this->pump(20);
    EXPECT_EQ(this->dialogs.pending(), 0);
    EXPECT_FALSE(w->receiving());
    EXPECT_TRUE(this->template control<QAbstractButton>(w, QStringLiteral("cmdStart"))->isEnabled());
    EXPECT_FALSE(this->template control<QAbstractButton>(w, QStringLiteral("cmdStop"))->isEnabled());
    EXPECT_TRUE(this->template control<QAbstractButton>(w, QStringLiteral("cmdExit"))->isEnabled());

    // Started again, it switches the demodulator back on.
    w->cmdStart_Click();
    w->tmrGetRTTY()->stop();
    EXPECT_TRUE(w->receiving());
    ASSERT_TRUE(this->sim.waitIdle());
    EXPECT_TRUE(this->sim.rtty());
    EXPECT_TRUE(receiver().rttyOn());
    w->cmdStop_Click();
}

} // namespace
} // namespace dovrane::test

// The runs that only tune (a station list's timed scan, a panel's continuous
// stepping) on every receiver that stops answering or whose device vanishes
// in the middle: the run stops by itself with one notice, nothing more goes
// out once it has stopped, and what the window shows is what the receiver
// last took.
#include "receiver/receiver.h"
#include "support/go_rig.h"
#include "support/scripted_dialogs.h"
#include "support/waits.h"

#include "drivers/ar7030/ar7030_protocol.h"
#include "panels/rxpanel.h"
#include "platform/clock.h"
#include "platform/number_text.h"
#include "scanning/tool_run.h"
#include "shell/file_kinds.h"
#include "shell/form.h"
#include "shell/globals.h"
#include "sim/ar7030_sim.h"
#include "sim/nrd_sim_base.h"
#include "sim/rx320_sim.h"
#include "stations/frmilg2rx.h"
#include "stations/station_record.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListView>
#include <QTimer>
#include <functional>

namespace dovrane::test {
namespace {

enum class Run { ViewerScan, Stepping };
enum class Goes { StopsAnswering, DeviceVanishes };
using Param = std::tuple<Run, int, Goes>;

// A line of a broadcast station list, in its fixed columns.
QString station(double kHz, const char* name) {
    return formatPattern(kHz, QStringLiteral("00000.00")) + QStringLiteral(" 0000-2400 ") +
           fitField(QLatin1String(name), 22) + QStringLiteral(" EU       ") + fitField(QStringLiteral("English"), 17) +
           QStringLiteral(" 250     5130N 00012W 000100000 Country      Location    ");
}

// The window's side of one run, as the user and the run's own timer work it.
struct RunOps {
    std::function<bool()> start;
    std::function<void()> tick;
    std::function<bool()> running;
    // The run's timer and controls are as a stopped run leaves them.
    std::function<bool()> controlsStopped;
    // The frequency the window shows as tuned, in kHz: the panel's box,
    // and for a list scan the entry its cursor is on, too.
    std::function<double()> shownKHz;
    std::function<std::optional<double>()> cursorKHz;
    const char* stopText;
};

class RunsGone : public GoRig, public ::testing::WithParamInterface<Param> {
protected:
    void TearDown() override {
        Clock::reset();
        GoRig::TearDown();
    }

    // The frequency the simulated receiver is tuned to, in kHz.
    double tunedKHz(int rxType) const {
        switch (rxType) {
        case 1: return ar7030::frequencyKHz(simulatorAs<sim::Ar7030Sim>().frequencyWord());
        case 3: return simulatorAs<sim::Rx320Sim>().tunedKHz().value_or(-1);
        default: return double(simulatorAs<sim::NrdSimBase>().vfo().hertz) / 1000.0;
        }
    }

    // Whatever the events queued so far (a box shown after a tick) come to.
    static void drainEvents() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    void expectShownAsTuned(const RunOps& op, int rxType) const {
        const double tuned = tunedKHz(rxType);
        EXPECT_NEAR(op.shownKHz(), tuned, 0.011) << "the panel shows another frequency";
        if (op.cursorKHz) {
            const std::optional<double> cursor = op.cursorKHz();
            ASSERT_TRUE(cursor.has_value()) << "no entry under the cursor";
            EXPECT_NEAR(*cursor, tuned, 0.011) << "the cursor is on another entry";
        }
    }

    RunOps viewerOps(PanelForm* panel);
    RunOps steppingOps(PanelForm* panel, int rxType);
};

RunOps RunsGone::viewerOps(PanelForm* panel) {
    // Every entry a frequency of its own, so the cursor's row names what was tuned.
    QByteArray list;
    for (const auto& [kHz, name] : {std::pair{5995.0, "Alpha"}, {6100.0, "Beta"}, {7200.0, "Gamma"},
                                    {9500.0, "Delta"}, {11700.0, "Epsilon"}, {15400.0, "Zeta"}})
        list += station(kHz, name).toLatin1() + "\r\n";
    writeDataFile(QStringLiteral("RX2DB/GONE.ftl"), list);
    auto viewer = [] { return forms::loaded<frmIlg2rx>(); };
    return {[this, viewer] {
                frmIlg2rx* v = forms::load<frmIlg2rx>();
                if (!v) return false;
                FileKind = 3;
                FileSubKind = 1;
                FileKindPath[3] = dataPath(QStringLiteral("RX2DB/"));
                FileKindName[3] = QStringLiteral("GONE.ftl");
                if (!v->loadList()) return false;
                v->findChild<QLineEdit*>(QStringLiteral("txtScandelay"))->setText(QStringLiteral("1"));
                v->cmdScan_Click();
                v->tmrScan().start(600000);   // the ticks come from the test
                return viewer()->scanning();
            },
            [viewer] {
                // Each tick comes when the scan asks the receiver whether it is there.
                Clock::pass(AliveCheck::EveryMs);
                viewer()->tmrScan_Timer();
            },
            [viewer] { return viewer()->scanning(); },
            [viewer] {
                frmIlg2rx* v = viewer();
                return !v->tmrScan().isActive() &&
                       v->findChild<QAbstractButton*>(QStringLiteral("cmdScan"))->text() == QStringLiteral("Start Scan") &&
                       v->findChild<QWidget*>(QStringLiteral("cmdLoad"))->isEnabled() &&
                       v->findChild<QWidget*>(QStringLiteral("cmdExit"))->isEnabled();
            },
            [panel] { return val(qobject_cast<RxPanel*>(panel)->frequencyText()); },
            [viewer]() -> std::optional<double> {
                const QModelIndex at = viewer()->findChild<QListView*>()->currentIndex();
                if (!at.isValid()) return std::nullopt;
                return val(viewer()->entries()[at.row()].left(8));
            },
            "The station scan has stopped"};
}

RunOps RunsGone::steppingOps(PanelForm* panel, int rxType) {
    auto* rx = qobject_cast<RxPanel*>(panel);
    // On an NRD the user's Lock is on: stepping holds the receiver beside it.
    if (rxType == 2 || rxType == 4) {
        if (auto* lock = panel->findChild<QAbstractButton*>(QStringLiteral("cmdLock_1"))) lock->click();
        settle();
    }
    auto* timer = panel->findChild<QTimer*>(QStringLiteral("tmrMovefreq"));
    auto* go = panel->findChild<QAbstractButton*>(QStringLiteral("cmdMovefreq"));
    return {[rx, timer, go] {
                if (!rx || !timer || !go) return false;
                rx->findChild<QComboBox*>(QStringLiteral("cmbFreqstep"))->setEditText(QStringLiteral("5"));
                go->click();
                timer->start(600000);   // the ticks come from the test
                return rx->MoveOn() == 1;
            },
            [rx] {
                Clock::pass(AliveCheck::EveryMs);
                rx->tmrMovefreq_Timer();
            },
            [rx] { return rx->MoveOn() == 1; },
            [timer, go] { return !timer->isActive() && go->text() == QStringLiteral("GO"); },
            [rx] { return val(rx->frequencyText()); },
            nullptr,
            "Continuous stepping has stopped"};
}

TEST_P(RunsGone, TheRunStopsWithOneNoticeAndNothingGoesOutAfter) {
    const auto [run, rxType, goes] = GetParam();
    PanelForm* panel = go(rxType);
    ASSERT_NE(panel, nullptr);
    sim::SimReceiver* rx = simulator();
    RunOps op = run == Run::ViewerScan ? viewerOps(panel) : steppingOps(panel, rxType);
    ASSERT_TRUE(op.start()) << "the run did not start";
    const bool nrd = rxType == 2 || rxType == 4;
    if (nrd) {
        EXPECT_EQ(receiver().holds(Holder::Run), 1) << "the run holds the receiver";
        EXPECT_EQ(receiver().holds(Holder::User), run == Run::Stepping ? 1 : 0);
    }
    // Two good ticks: the receiver takes each and answers when asked.
    for (int i = 0; i < 2; ++i) {
        const double before = op.shownKHz();
        op.tick();
        ASSERT_TRUE(settle());
        ASSERT_TRUE(op.running());
        EXPECT_NE(op.shownKHz(), before) << "the run did not tune";
        expectShownAsTuned(op, rxType);
    }
    drainEvents();

    dialogs.allow(QStringLiteral("does not answer"));
    const qsizetype told = dialogs.shown().size();
    if (goes == Goes::StopsAnswering) rx->setFault(sim::Fault::Silent);
    else rx->stop();
    int ticks = 0;
    while (op.running() && ticks < 6) {
        op.tick();
        ++ticks;
        drainEvents();
    }
    ASSERT_FALSE(op.running()) << "the run went on";
    EXPECT_LE(ticks, SilenceCount::Limit);
    EXPECT_TRUE(op.controlsStopped());
    if (nrd) {
        EXPECT_EQ(receiver().holds(Holder::Run), 0) << "the run kept its hold";
        EXPECT_EQ(receiver().holds(Holder::User), run == Run::Stepping ? 1 : 0) << "the user's lock went with the run";
    }

    ASSERT_TRUE(pumpUntil([&] { return dialogs.shown().size() > told; })) << "no notice";
    drainEvents();
    ASSERT_EQ(dialogs.shown().size(), told + 1) << "one notice";
    const QString text = dialogs.shown().last().text;
    EXPECT_TRUE(text.contains(QStringLiteral("The receiver does not answer"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String(op.stopText))) << text.toStdString();

    // What the window shows is what the receiver took last.
    if (goes == Goes::StopsAnswering) {
        ASSERT_TRUE(settle());
    }
    expectShownAsTuned(op, rxType);

    // Nothing more goes out: not on the line the receiver fell silent on,
    // and not to a device given its name again afterwards.
    if (goes == Goes::DeviceVanishes) {
        ASSERT_TRUE(rx->start());
    }
    ASSERT_TRUE(settle());
    rx->clearBytesReceived();
    for (int i = 0; i < 3; ++i) op.tick();   // ticks already on their way
    drainEvents();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(rx->bytesReceived().isEmpty()) << "the stopped run wrote " << rx->bytesReceived().toHex().toStdString();
    EXPECT_FALSE(op.running());
    EXPECT_EQ(dialogs.shown().size(), told + 1);
}

std::string rowName(const ::testing::TestParamInfo<Param>& info) {
    const auto [run, rxType, goes] = info.param;
    static const char* models[] = {"", "AR7030", "NRD535", "RX320", "NRD545"};
    return std::string(run == Run::ViewerScan ? "ViewerScan" : "Stepping") + "_" + models[rxType] + "_" +
           (goes == Goes::StopsAnswering ? "StopsAnswering" : "DeviceVanishes");
}

INSTANTIATE_TEST_SUITE_P(EveryRunModelAndWay, RunsGone,
                         ::testing::Combine(::testing::Values(Run::ViewerScan, Run::Stepping),
                                            ::testing::Values(1, 2, 3, 4),
                                            ::testing::Values(Goes::StopsAnswering, Goes::DeviceVanishes)),
                         rowName);

} // namespace
} // namespace dovrane::test

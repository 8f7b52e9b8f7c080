// The user's lock and a run's hold on an NRD receiver count together: Lock On
// then Lock Off on the panel while a run holds the receiver leaves it in
// remote, and the run goes on reading it; the run's end then lets it go.
#include "panels/nrdpanel.h"
#include "receiver/receiver.h"
#include "panels/panel_lock.h"
#include "panels/tool_windows.h"
#include "platform/clock.h"
#include "scanning/frmsmeter.h"
#include "shell/globals.h"
#include "shell/show_panel.h"
#include "sim/nrd_sim_base.h"
#include "support/go_rig.h"
#include "support/timer_event.h"
#include "support/waits.h"
#include "timer/frmrxtimer.h"

#include <QTimer>
#include <functional>

namespace dovrane::test {
namespace {

// This Holder names the two kinds of run under test and hides dovrane::Holder inside this
// namespace, which is why the check after the run's end spells out dovrane::Holder::Run.
enum class Holder { Smeter, Timer };

// One run driven by hand: start opens its tool window and begins it, returning whether it is
// going; tick performs one timer step; running reports whether it still goes; stop ends it as the
// user would.
struct RunOps {
    std::function<bool()> start;
    std::function<void()> tick;
    std::function<bool()> running;
    std::function<void()> stop;
};

// Each case pairs a run kind with receiver type 2 or 4, so both NRD models meet both runs.
class OneHold : public GoRig, public ::testing::WithParamInterface<std::tuple<Holder, int>> {
protected:
    // Undoes the Clock::set calls the timer run makes before the rig itself is torn down.
    void TearDown() override {
        Clock::reset();
        GoRig::TearDown();
    }

    RunOps ops(Holder run) {
        if (run == Holder::Smeter)
            return {[] {
                        toolWindowOpener(QStringLiteral("frmSmeter"))();
                        frmSmeter* w = forms::loaded<frmSmeter>();
                        if (!w) return false;
                        w->cmdStart_Click();
                        return w->recording();
                    },
                    [] { forms::loaded<frmSmeter>()->tmrSmeter_Timer(); },
                    [] { return forms::loaded<frmSmeter>()->recording(); },
                    [] { forms::loaded<frmSmeter>()->cmdExit_Click(); }};
        // The timer run's callback sets the test clock to the event's start and keeps it in now_,
        // so each tick can advance from there by one RunTickMs.
        return {[this] {
                    toolWindowOpener(QStringLiteral("frmRxTimer"))();
                    return beginTimerEvent(forms::loaded<frmRxTimer>(), dialogs, [this](const QDateTime& utc) {
                        // Rebuilds the moment from its date and time alone, leaving out utc's time
                        // spec.
                        Clock::set(now_ = QDateTime(utc.date(), utc.time()));
                    });
                },
                [this] {
                    Clock::set(now_ = now_.addMSecs(frmRxTimer::RunTickMs));
                    forms::loaded<frmRxTimer>()->tmrDuration_Timer();
                },
                [] { return forms::loaded<frmRxTimer>()->programme().state() == TimerProgramme::State::Running; },
                [] { forms::loaded<frmRxTimer>()->unload(); }};
    }

    // The clock the timer run's ticks advance, starting from the event time beginTimerEvent
    // reports.
    QDateTime now_;
};

TEST_P(OneHold, LockOnThenOffDuringARunLeavesTheReceiverHeldForIt) {
    const auto [run, rxType] = GetParam();
    auto* panel = dynamic_cast<NrdPanel*>(go(rxType));
    ASSERT_NE(panel, nullptr);
    auto& rx = simulatorAs<sim::NrdSimBase>();
    const RunOps op = ops(run);
    ASSERT_TRUE(op.start()) << "the run did not start";
    // Stopping the timer window's duration timer leaves op.tick as the only source of its ticks.
    if (auto* w = forms::loaded<frmRxTimer>()) w->tmrDuration()->stop();   // the ticks come from the test
    op.tick();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(op.running());
    ASSERT_TRUE(rx.inRemote());
    // The count of message boxes so far; a run that keeps working after the lock is toggled must
    // add none.
    const qsizetype boxes = dialogs.shown().size();

    rx.clearCommands();
    // The user's lock comes and goes while the run's hold stays, so the receiver must stay in
    // remote with no H0 sent.
    panel->cmdLock_Click(1);
    panel->cmdLock_Click(0);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(receiver().userLock());
    EXPECT_TRUE(receiver().remote());
    EXPECT_TRUE(rx.inRemote()) << "the Lock Off released the receiver under the run";
    EXPECT_FALSE(rx.commandTexts().contains("H0"));

    // The run goes on with a receiver that takes its commands.
    rx.clearCommands();
    // Three ticks, each followed by a 20 ms pump, let the run send commands; every one being
    // accepted shows the receiver still takes them.
    for (int i = 0; i < 3; ++i) {
        op.tick();
        pump(20);
    }
    ASSERT_TRUE(settle());
    EXPECT_TRUE(op.running()) << "the run stopped";
    EXPECT_TRUE(rx.inRemote());
    EXPECT_EQ(dialogs.shown().size(), boxes) << dialogs.shown().last().text.toStdString();
    for (const auto& c : rx.commands()) EXPECT_TRUE(c.accepted) << c.text.constData();

    // The run's end is the last hold: the receiver goes back to local.
    op.stop();
    // With the user's lock already off, the run's hold is the last one, so its release must bring
    // the receiver back to local.
    ASSERT_TRUE(settle());
    EXPECT_EQ(receiver().holds(dovrane::Holder::Run), 0);
    EXPECT_FALSE(receiver().remote());
    EXPECT_FALSE(rx.inRemote());
}

INSTANTIATE_TEST_SUITE_P(RunsAndModels, OneHold,
                         ::testing::Combine(::testing::Values(Holder::Smeter, Holder::Timer), ::testing::Values(2, 4)),
                         [](const ::testing::TestParamInfo<std::tuple<Holder, int>>& info) {
                             // Each test name joins the run with the model, as in Timer_NRD545.
                             return std::string(std::get<0>(info.param) == Holder::Smeter ? "Smeter" : "Timer") +
                                    (std::get<1>(info.param) == 2 ? "_NRD535" : "_NRD545");
                         });

} // namespace
} // namespace dovrane::test

// One count of who holds an NRD receiver in remote: the user's Lock, a run,
// continuous stepping, a dialog and tracking's Dial mode take and give back
// in every order, and after each step the receiver on the wire, the
// receiver's picture and the panel's Lock label agree with the rule: remote
// while any holds, local only when none does. Dial mode on the NRD-535 hands
// the receiver its knob ("H0"): it is a holder letting go, and the user's
// lock goes with it.
#include "receiver/receiver.h"

#include "panels/frmadvanceddsp.h"
#include "panels/nrdpanel.h"
#include "panels/tool_windows.h"
#include "scanning/frmsmeter.h"
#include "scanning/measure_interlock.h"
#include "shell/globals.h"
#include "shell/unloadallforms.h"
#include "sim/nrd_sim_base.h"
#include "stations/frmtracking.h"
#include "support/go_rig.h"
#include "support/waits.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QSlider>
#include <array>
#include <optional>
#include <vector>

namespace dovrane::test {
namespace {

enum class Who { User, Run, Stepping, Dialog, Dial };
constexpr std::array<Who, 5> kAll{Who::User, Who::Run, Who::Stepping, Who::Dialog, Who::Dial};

const char* name(Who w) {
    switch (w) {
    case Who::User: return "Lock";
    case Who::Run: return "run";
    case Who::Stepping: return "stepping";
    case Who::Dialog: return "Advanced DSP";
    case Who::Dial: return "Dial mode";
    }
    return "?";
}

struct Step {
    Who who;
    bool take;
};

// What the receiver should be after each step, by the rule alone: remote
// while any holder holds; on the NRD-535 Dial mode's start is its own
// release, and the user's lock goes with it.
class Expected {
public:
    explicit Expected(int rxType) : nrd535_(rxType == 2) {}
    void apply(const Step& s) {
        if (s.who == Who::Dial && nrd535_) {
            if (s.take) held_[size_t(Who::User)] = false;
            return;
        }
        held_[size_t(s.who)] = s.take;
    }
    bool remote() const {
        for (bool h : held_)
            if (h) return true;
        return false;
    }

private:
    bool nrd535_;
    std::array<bool, 5> held_{};
};

class Hold : public GoRig, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        run_.reset();
        forms::destroyAll();
        GoRig::TearDown();
    }

    sim::NrdSimBase& rx() { return simulatorAs<sim::NrdSimBase>(); }
    QString lockLabel() { return panel_->findChild<QLabel*>(QStringLiteral("lblLock"))->text(); }
    QSlider* shift() { return panel_->findChild<QSlider*>(QStringLiteral("vsbPassbandshift")); }
    void click(QWidget* w, const QString& button) { w->findChild<QAbstractButton*>(button)->click(); }
    // Mouse (0) or Dial (1); chosen as the window does once a list is loaded.
    void mouseDial(int i) {
        tracking_->findChild<QAbstractButton*>(QStringLiteral("optMousedial_%1").arg(i))->setChecked(true);
    }

    void act(const Step& s) {
        switch (s.who) {
        case Who::User: click(panel_, QStringLiteral("cmdLock_%1").arg(s.take ? 1 : 0)); break;
        case Who::Run:
            if (s.take) {
                run_.emplace();
                run_->begin();
            } else {
                run_.reset();
            }
            break;
        case Who::Stepping:
            click(panel_, QStringLiteral("cmdMovefreq"));
            if (s.take) pump(120);   // a few steps go out
            break;
        case Who::Dialog:
            if (s.take) {
                panel_->menuItem(QStringLiteral("mnuAdvancedDSP"))->trigger();
                ASSERT_TRUE(AdvancedDSPOpen);
            } else {
                forms::loaded<frmAdvancedDSP>()->cmdExit_Click();
                ASSERT_FALSE(AdvancedDSPOpen);
            }
            break;
        case Who::Dial:
            mouseDial(s.take ? 1 : 0);
            break;
        }
    }

    // One order of takes and give-backs, checked after every step.
    void play(const std::vector<Step>& steps) {
        Expected want(GetParam());
        for (const Step& s : steps) {
            SCOPED_TRACE(std::string(name(s.who)) + (s.take ? " taken" : " given back"));
            const bool before = want.remote();
            want.apply(s);
            ASSERT_TRUE(settle());
            rx().clearCommands();
            act(s);
            ASSERT_TRUE(settle());
            pump(20);
            ASSERT_TRUE(settle());
            const QList<QByteArray> wire = rx().commandTexts();
            EXPECT_EQ(rx().inRemote(), want.remote()) << "on the wire: " << wire.join(' ').toStdString();
            EXPECT_EQ(receiver().remote(), want.remote());
            EXPECT_EQ(lockLabel(), want.remote() ? QStringLiteral("On") : QStringLiteral("Off"));
            EXPECT_EQ(shift()->isEnabled(), want.remote()) << "the sliders follow the picture";
            // A hold that stands is never let go of for a moment, and a
            // receiver that was in local is not taken for nothing.
            // (Dial mode's own "H0" on the NRD-535 is the knob handed over.)
            if (before && want.remote() && !(s.who == Who::Dial && s.take)) {
                EXPECT_FALSE(wire.contains("H0")) << wire.join(' ').toStdString();
            }
            if (!before && !want.remote() && s.who != Who::Stepping && s.who != Who::Dial) {
                EXPECT_FALSE(wire.contains("H1")) << wire.join(' ').toStdString();
            }
        }
        EXPECT_EQ(receiver().totalHolds(), 0);
        // What the receiver ignored was never sent.
        for (const auto& c : rx().commands()) EXPECT_TRUE(c.accepted) << c.text.constData();
    }

    void open() {
        panel_ = dynamic_cast<NrdPanel*>(go(GetParam()));
        ASSERT_NE(panel_, nullptr);
        tracking_ = forms::load<frmTracking>();
        tracking_->show();
        ASSERT_TRUE(settle());
    }

    NrdPanel* panel_ = nullptr;
    frmTracking* tracking_ = nullptr;
    std::optional<MeasurementRun> run_;
};

std::vector<Who> holders(int rxType) {
    std::vector<Who> w;
    for (Who h : kAll)
        if (h != Who::Dialog || rxType == 4) w.push_back(h);   // the Advanced DSP is the NRD-545's
    return w;
}

TEST_P(Hold, EveryHolderInEveryOrder) {
    open();
    const std::vector<Who> all = holders(GetParam());
    for (Who a : all) {
        for (Who b : all) {
            if (a == b) continue;
            // b given back first, and a given back first.
            for (bool aFirst : {false, true}) {
                std::vector<Step> steps{{a, true}, {b, true}};
                if (aFirst) steps.insert(steps.end(), {{a, false}, {b, false}});
                else steps.insert(steps.end(), {{b, false}, {a, false}});
                SCOPED_TRACE(std::string(name(a)) + " then " + name(b) + (aFirst ? ", first out first" : ", last out first"));
                play(steps);
                if (HasFatalFailure()) return;
            }
        }
    }
    // Each holder alone, and a run after all of it still takes and lets go.
    for (Who a : all) play({{a, true}, {a, false}});
    play({{Who::Run, true}, {Who::Run, false}});
}

// In Dial mode on the NRD-535 the receiver has its knob: what needs remote
// is neither sent nor shown as set, and an S-meter run started meanwhile
// takes the receiver back for its length and reads it.
TEST_P(Hold, DialModeHandsTheReceiverItsKnob) {
    if (GetParam() != 2) GTEST_SKIP() << "the NRD-545 keeps remote in Dial mode";
    open();
    click(panel_, QStringLiteral("cmdLock_1"));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(rx().inRemote());
    rx().clearCommands();
    mouseDial(1);
    ASSERT_TRUE(settle());
    const QList<QByteArray> dial = rx().commandTexts();
    const qsizetype i1 = dial.indexOf("I1");
    ASSERT_GE(i1, 0) << dial.join(' ').toStdString();
    EXPECT_EQ(dial.mid(i1), (QList<QByteArray>{"I1", "H0"})) << "the model's release, nothing after it";
    EXPECT_FALSE(rx().inRemote());
    EXPECT_FALSE(receiver().remote());
    EXPECT_FALSE(receiver().userLock()) << "the knob was asked for";
    EXPECT_EQ(lockLabel(), QStringLiteral("Off"));
    EXPECT_FALSE(shift()->isEnabled());

    rx().clearCommands();
    shift()->setValue(500);
    ASSERT_TRUE(settle());
    pump(20);
    EXPECT_TRUE(rx().commandTexts().isEmpty()) << rx().commandTexts().join(' ').toStdString();
    EXPECT_EQ(panel_->findChild<QLabel*>(QStringLiteral("lblPassbandshift"))->text(), QString());

    toolWindowOpener(QStringLiteral("frmSmeter"))();
    frmSmeter* s = forms::loaded<frmSmeter>();
    ASSERT_NE(s, nullptr);
    s->cmdStart_Click();
    ASSERT_TRUE(s->recording());
    EXPECT_TRUE(receiver().remote());
    for (int i = 0; i < 3; ++i) s->tmrSmeter_Timer();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(s->recording()) << "the run stopped on a receiver that answers";
    EXPECT_TRUE(rx().inRemote());
    s->cmdExit_Click();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(rx().inRemote()) << "the knob is the user's again";
    EXPECT_EQ(lockLabel(), QStringLiteral("Off"));

    mouseDial(0);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(rx().inRemote());
    EXPECT_EQ(receiver().totalHolds(), 0);
    for (const auto& c : rx().commands()) EXPECT_TRUE(c.accepted) << c.text.constData();
}

INSTANTIATE_TEST_SUITE_P(Models, Hold, ::testing::Values(2, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 2 ? "NRD535" : "NRD545");
                         });

} // namespace
} // namespace dovrane::test

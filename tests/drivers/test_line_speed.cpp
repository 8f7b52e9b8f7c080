// Every model at its receiver's real line speed: reads that follow each other
// without a pause, bytes still on the line from an earlier exchange, a
// receiver that falls silent under a timer, and a receiver that goes away and
// comes back under an open port.
#include "drivers/ar7030/ar7030_protocol.h"
#include "drivers/ar7030/clsar7030.h"
#include "drivers/model_tables.h"
#include "drivers/nrd/nrd_codec.h"
#include "drivers/nrd535/clsnrd535.h"
#include "drivers/nrd545/clsnrd545.h"
#include "drivers/rx320/clsrx320.h"
#include "drivers/rx320/rx320_state.h"
#include "receiver/receiver.h"
#include "drivers/rx_link.h"
#include "platform/commport.h"
#include "platform/timeouts.h"
#include "platform/wire.h"
#include "shell/globals.h"
#include "sim/ar7030_sim.h"
#include "sim/nrd535_sim.h"
#include "sim/nrd545_sim.h"
#include "sim/rx320_sim.h"
#include "support/test_env.h"
#include "support/waits.h"

#include <QCoreApplication>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>

namespace dovrane {
namespace {

using Setting = sim::NrdSimBase::Setting;

// One receiver model: its simulator as it stands on the desk, the line
// settings, and what the program does with it.
struct Model {
    const char* name;
    const char* settings;
    int baud;
    std::function<std::unique_ptr<sim::SimReceiver>()> makeSim;
    // Makes the driver on the port; returns its S-meter read, its memory read
    // (empty where the model has none, with the record expected) and a
    // write that must reach the receiver.
    struct Ops {
        std::function<bool()> smeter;
        std::function<std::optional<QString>()> memory;
        QString record;  // read once before the run
        std::function<bool()> write;
        // A read inside its own remote on/off, the hold let go first (the
        // receiver is back in local after it); none where no read needs one.
        std::function<bool()> released;
    };
    std::function<Ops(CommPort&, std::shared_ptr<QObject>&)> driver;
    const char* recordHz;  // the frequency the memory record must hold
};

// The status read of an NRD driver once the program's hold is let go, so
// that the driver brackets it.
template <class Rx>
std::optional<QString> released(Rx& rx, CommPort& port) {
    port.receiverOnLine().remoteHeld = 0;
    return test::awaited([&] { return rx.RxStatus(); });
}

template <class Sim>
std::unique_ptr<sim::SimReceiver> made(std::function<void(Sim&)> prepare = nullptr) {
    auto s = std::make_unique<Sim>();
    if (prepare) prepare(*s);
    return s;
}

const std::vector<Model>& models() {
    static const std::vector<Model> m = {
        {"AR7030", "1200,N,8,1", 1200, [] { return made<sim::Ar7030Sim>(); },
         [](CommPort& port, std::shared_ptr<QObject>& keep) {
             initar7030tables();
             auto rx = std::make_shared<clsAR7030>(port);
             keep = rx;
             return Model::Ops{[rx] { return test::awaited([&] { return rx->Smeter(); }).has_value(); },
                               [rx] { return test::awaited([&] { return rx->Memory(1); }); },
                               test::awaited([&] { return rx->Memory(1); }).value_or(QString()),
                               [rx] { return bool(test::awaited([&] { return rx->Mode(5); })); }, nullptr};
         },
         "07000000"},
        {"NRD-535", "4800,N,8,1", 4800,
         [] { return made<sim::Nrd535Sim>([](auto& s) { s.setChannel(12, Setting{0, 1, 4, 6075000, 1}); }); },
         [](CommPort& port, std::shared_ptr<QObject>& keep) {
             initnrd535tables();
             auto rx = std::make_shared<clsNRD535>(port);
             keep = rx;
             // The plain reads act only while the receiver is held.
             test::awaited([&] { return rx->Lockonoff(1); });
             return Model::Ops{[rx] { return test::awaited([&] { return rx->Smeter(); }).has_value(); },
                               [rx] { return test::awaited([&] { return rx->Memory(12); }); },
                               test::awaited([&] { return rx->Memory(12); }).value_or(QString()),
                               [rx] { return bool(test::awaited([&] { return rx->Mode(2); })); },
                               [rx, p = &port] { return released(*rx, *p).has_value(); }};
         },
         "06075000"},
        {"NRD-545", "4800,N,8,1", 4800,
         [] { return made<sim::Nrd545Sim>([](auto& s) { s.setChannel(3, Setting{0, 1, 4, 9500000, 30}); }); },
         [](CommPort& port, std::shared_ptr<QObject>& keep) {
             initnrd545tables();
             auto rx = std::make_shared<clsNRD545>(port);
             keep = rx;
             test::awaited([&] { return rx->Lockonoff(1); });
             return Model::Ops{[rx] { return test::awaited([&] { return rx->Smeter(); }).has_value(); },
                               [rx] { return test::awaited([&] { return rx->Memory(3); }); },
                               test::awaited([&] { return rx->Memory(3); }).value_or(QString()),
                               [rx] { return bool(test::awaited([&] { return rx->Mode(2); })); },
                               [rx, p = &port] { return released(*rx, *p).has_value(); }};
         },
         "09500000"},
        {"RX-320", "1200,N,8,1", 1200, [] { return made<sim::Rx320Sim>(); },
         [](CommPort& port, std::shared_ptr<QObject>& keep) {
             initrx320tables();
             receiver().rx320().freq = 7000;
             auto rx = std::make_shared<clsRX320>(port, receiver().rx320());
             keep = rx;
             // As the program's ticks and clicks call it: they are no coroutines.
             return Model::Ops{[rx] { return wire::wait([&] { return rx->Smeter(); }).has_value(); }, nullptr,
                               QString(), [rx] { return bool(wire::wait([&] { return rx->Mode(1); })); }, nullptr};
         },
         ""},
    };
    return m;
}

class LineSpeedTest : public test::AppTest {
protected:
    void TearDown() override {
        keep.reset();
        port.close();
        if (rig) rig->stop();
        receiver().rx320() = Rx320State{};
        AppTest::TearDown();
    }

    // The model's simulator at its real rate, the port opened on it, the driver made.
    Model::Ops start(const Model& m, const QString& device = QString()) {
        rig = m.makeSim();
        rig->setBaud(m.baud);
        if (!device.isEmpty()) rig->setLinkPath(device);
        EXPECT_TRUE(rig->start());
        port.setDeviceName(device.isEmpty() ? rig->devicePath() : device);
        EXPECT_TRUE(port.setSettings(QLatin1String(m.settings)));
        EXPECT_TRUE(port.open()) << qPrintable(port.errorString());
        return m.driver(port, keep);
    }

    std::unique_ptr<sim::SimReceiver> rig;
    CommPort port;
    std::shared_ptr<QObject> keep;
};

TEST_F(LineSpeedTest, TwentyReadsInARowAllAnswer) {
    for (const Model& m : models()) {
        SCOPED_TRACE(m.name);
        // The receivers' own deadlines: this is about the line, not about waiting.
        replyTimeouts = ReplyTimeouts{};
        const Model::Ops ops = start(m);
        int good = 0;
        for (int i = 0; i < 20; ++i) good += ops.smeter() ? 1 : 0;
        EXPECT_EQ(good, 20) << "S-meter";
        if (ops.memory) {
            EXPECT_TRUE(ops.record.contains(QLatin1String(m.recordHz))) << qPrintable(ops.record);
            good = 0;
            for (int i = 0; i < 20; ++i) good += ops.memory() == ops.record ? 1 : 0;
            EXPECT_EQ(good, 20) << "memory";
        }
        pump(20);
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_FALSE(rxFailing());
        TearDown();
        SetUp();
    }
}

// The reads a scan, a recorder or a memory fetch takes; the released one last,
// as it leaves the receiver in local.
struct Read {
    const char* what;
    std::function<bool()> run;
    bool bracketed;
};
std::vector<Read> readsOf(const Model::Ops& ops) {
    std::vector<Read> reads = {{"S-meter", ops.smeter, false}};
    if (ops.memory) reads.push_back({"memory", [memory = ops.memory] { return memory().has_value(); }, false});
    if (ops.released) reads.push_back({"status in its own remote on/off", ops.released, true});
    return reads;
}

// A receiver that has fallen silent holds the caller for one unanswered
// question, at the receivers' own deadlines and line speeds: the read gives
// up with nothing after the first question the receiver leaves unanswered,
// without asking it again or asking the next (inside its own remote on/off
// the bracket's commands await no answer). How long that takes is the
// benchmarks' to measure.
TEST_F(LineSpeedTest, AnUnansweredReadGivesUpAfterItsFirstQuestion) {
    for (const Model& m : models()) {
        SCOPED_TRACE(m.name);
        replyTimeouts = ReplyTimeouts{};
        const Model::Ops ops = start(m);
        ASSERT_TRUE(ops.smeter()) << "the receiver answers before it falls silent";
        rig->setFault(sim::Fault::Silent);
        dialogs.allow(QStringLiteral("The receiver does not answer"));
        for (const Read& read : readsOf(ops)) {
            ASSERT_TRUE(rig->waitIdle());
            const int asked = rig->repliesSent();
            EXPECT_FALSE(read.run()) << read.what;
            ASSERT_TRUE(rig->waitIdle());
            EXPECT_EQ(rig->repliesSent() - asked, 1) << read.what << ": questions the silent receiver was asked";
        }
        pump(20);
        TearDown();
        SetUp();
    }
}

// A receiver busy for a moment, with its front panel say, answers late; an
// answer that begins well inside the allowance after it could have is still
// read, on every path. The allowance is stretched for the test, so that the
// room left (400 ms) is more than a busy machine adds to the receiver
// thread's wake.
TEST_F(LineSpeedTest, AnAnswerLateByLessThanTheAllowanceIsRead) {
    for (const Model& m : models()) {
        SCOPED_TRACE(m.name);
        replyTimeouts = ReplyTimeouts{};
        replyTimeouts.ar7030ByteMs = replyTimeouts.nrdReplyMs = replyTimeouts.rx320SmeterMs = 1000;
        const Model::Ops ops = start(m);
        rig->setFault(sim::Fault::Late, 600);
        for (const Read& read : readsOf(ops)) EXPECT_TRUE(read.run()) << read.what;
        pump(20);
        EXPECT_TRUE(dialogs.shown().isEmpty());
        TearDown();
        SetUp();
    }
}

// A timer ticks reads at a receiver that has fallen silent, as a scan does:
// one notice, shown after the tick and never inside a driver call, and no
// event runs while a driver call is in progress.
TEST_F(LineSpeedTest, ASilentReceiverUnderATimerGivesOneNoticeOutsideEveryCall) {
    struct Watch : QObject {
        bool inCall = false;
        int eventsInCall = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            // Objects made or dropped inside a call tell their parent at once;
            // that is no event loop.
            const auto t = e->type();
            if (inCall && t != QEvent::ChildAdded && t != QEvent::ChildPolished && t != QEvent::ChildRemoved)
                ++eventsInCall;
            return false;
        }
    };
    for (const Model& m : models()) {
        SCOPED_TRACE(m.name);
        dialogs.clear();
        replyTimeouts.ar7030ByteMs = replyTimeouts.rx320SmeterMs = 60;
        replyTimeouts.nrdReplyMs = 60;
        const Model::Ops ops = start(m);
        rig->setFault(sim::Fault::Silent);
        Watch watch;
        dialogs.allow(QStringLiteral("The receiver does not answer"));
        int shownInTicks = 0;
        qApp->installEventFilter(&watch);
        QTimer tick;
        int ticks = 0;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const auto before = dialogs.shown().size();
            watch.inCall = true;
            // The program's ticks wait for an operation blocking, never
            // running events; so does this one.
            const wire::Blocking likeATick;
            EXPECT_FALSE(ops.smeter());
            watch.inCall = false;
            shownInTicks += int(dialogs.shown().size() - before);
            if (++ticks == 5) tick.stop();
        });
        tick.start(5);
        for (int i = 0; i < 200 && (tick.isActive() || rxNoticePending()); ++i) pump(5);
        qApp->removeEventFilter(&watch);
        EXPECT_EQ(ticks, 5);
        EXPECT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(shownInTicks, 0) << "the notice came up inside a tick";
        EXPECT_EQ(watch.eventsInCall, 0) << "a driver call ran events";
        TearDown();
        SetUp();
    }
}

// The receiver goes away under an open port (an adapter pulled, a receiver
// switched off and on): the first command gives one notice, the next ones
// stay quiet, and once it is back the next command goes through without
// the port being closed and opened by hand.
TEST_F(LineSpeedTest, AReceiverThatGoesAwayIsReportedOnceAndWorksAgainWhenBack) {
    for (const Model& m : models()) {
        SCOPED_TRACE(m.name);
        dialogs.clear();
        const QString device = dataPath(QStringLiteral("ttyRX"));
        const Model::Ops ops = start(m, device);
        ASSERT_TRUE(ops.write());
        pump(20);
        if (!rig->unplug()) GTEST_SKIP() << "this process may not hang up a terminal";
        pump(20);
        EXPECT_FALSE(port.isOpen()) << "a port whose device is gone is closed";

        dialogs.expect(QStringLiteral("The receiver does not answer"));
        EXPECT_FALSE(ops.write());
        EXPECT_EQ(dialogs.pending(), 1) << "the notice waits until the command has returned";
        pump(20);
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_FALSE(ops.write());
        EXPECT_FALSE(ops.smeter());
        pump(20);
        EXPECT_EQ(dialogs.shown().size(), 1);

        rig->plugIn();
        rig->clearBytesReceived();
        EXPECT_TRUE(ops.write()) << "the next command opens the port again";
        EXPECT_TRUE(port.isOpen());
        EXPECT_TRUE(rig->waitIdle());
        EXPECT_FALSE(rig->bytesReceived().isEmpty());
        EXPECT_TRUE(ops.smeter());
        pump(20);
        EXPECT_EQ(dialogs.shown().size(), 1);
        TearDown();
        SetUp();
    }
}

// ---- the AR7030 at 1200 baud: bytes still on the line ----

class Ar7030LineTest : public LineSpeedTest {
protected:
    void SetUp() override {
        LineSpeedTest::SetUp();
        ops = start(models()[0]);
        ar = static_cast<sim::Ar7030Sim*>(rig.get());
        rx = static_cast<clsAR7030*>(keep.get());
    }
    // The same receiver on a 300-baud line: an exchange that depends on when
    // a byte arrives gets four times the room, which a thread that wakes a
    // few milliseconds late on a busy machine cannot use up; the driver's
    // rule is the same.
    void slowLine() {
        keep.reset();
        port.close();
        rig->stop();
        Model slow = models()[0];
        slow.settings = "300,N,8,1";
        slow.baud = 300;
        ops = start(slow);
        ar = static_cast<sim::Ar7030Sim*>(rig.get());
        rx = static_cast<clsAR7030*>(keep.get());
    }
    Model::Ops ops;
    sim::Ar7030Sim* ar = nullptr;
    clsAR7030* rx = nullptr;
};

TEST_F(Ar7030LineTest, ANoisyByteBehindEachAnswerIsNeverTakenForTheNextOne) {
    // The noise byte follows its answer on the line without a gap: the two
    // reach the program together, before the next question goes out. This is
    // about the byte behind the answer, not about the deadline: a receiver
    // thread that wakes late on a busy machine still answers within it.
    replyTimeouts.ar7030ByteMs = test::BusyMachineCapMs;
    ar->setExtraReplyByte(true);
    ar->setFrequencyWord(3766352);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(test::awaited([&] { return rx->FrequencyA(); }), 3766352 / 376.635223);
        EXPECT_EQ(test::awaited([&] { return rx->Mode(); }), 1);
        EXPECT_EQ(test::awaited([&] { return rx->Memory(1); }), ops.record);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The late answer comes 60 ms past its read's deadline, while the next
// question is still on its way (that takes some 170 ms at 300 baud), where
// no answer to it could be.
TEST_F(Ar7030LineTest, AnAnswerJustPastItsDeadlineIsNotTakenByTheNextRead) {
    slowLine();
    replyTimeouts.ar7030ByteMs = 150;
    ar->setReg(0, ar7030::RegFilter, 2);
    ar->setReg(0, ar7030::RegMode, 7);
    dialogs.expect(QStringLiteral("The receiver does not answer"));
    ar->setFault(sim::Fault::Late, replyTimeouts.ar7030ByteMs + 60);
    EXPECT_EQ(test::awaited([&] { return rx->Bandwidth(); }), std::nullopt);
    // Straight on, while the late byte is still coming.
    ar->setFault(sim::Fault::None);
    EXPECT_EQ(test::awaited([&] { return rx->Mode(); }), 7);
    EXPECT_EQ(test::awaited([&] { return rx->Mode(); }), 7);
    pump(20);
}

// The driver's thread is held up right after each question (a busy machine
// can do that) until the answer has long arrived: the answer came after the
// question crossed the line, and is this question's answer, not an early byte.
TEST_F(Ar7030LineTest, AnAnswerThatCameWhileTheDriverWasHeldUpAfterItsQuestionIsRead) {
    replyTimeouts = ReplyTimeouts{};
    ar->setReg(0, ar7030::RegFilter, 2);
    ar->setReg(0, ar7030::RegMode, 7);
    // The answer comes about 45 ms after the write began, the answer is due
    // about 240 ms after.
    port.setPauseAfterWriteMs(150);
    EXPECT_EQ(test::awaited([&] { return rx->Mode(); }), 7);
    EXPECT_EQ(test::awaited([&] { return rx->Bandwidth(); }), 2);
    port.setPauseAfterWriteMs(0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A frequency where the two constants of the frequency word part: written
// with one, read back with the other.
TEST_F(Ar7030LineTest, TheFrequencyWordIsWrittenAndReadWithTheirOwnConstants) {
    ASSERT_TRUE(test::awaited([&] { return rx->FrequencyA(112.37); }));
    EXPECT_TRUE(ar->waitIdle());
    EXPECT_EQ(ar->frequencyWord(), 42322u) << "the read constant would give 42323";
    EXPECT_EQ(test::awaited([&] { return rx->FrequencyA(); }), 42322 / 376.635223);
    EXPECT_NE(42322 / 376.635223, 42322 / 376.6352228);
}

// ---- decoding boundaries ----

TEST(NrdDecoding, StatusAgcDigitIsCutAndTheNrd535MeterStretchesBelowS6) {
    // The NRD-545 status gives the tens digit of the AGC time value, cut, not rounded.
    for (auto [agc, digit] : {std::pair{"015", '1'}, {"006", '0'}, {"099", '9'}, {"010", '1'}}) {
        const auto status = nrd::statusFrom545Line("L999014" + QByteArray("0009500000") + agc + '\r');
        ASSERT_TRUE(status) << agc;
        EXPECT_EQ(*status, QStringLiteral("X01409500000") + QLatin1Char(digit)) << agc;
    }
    // NRD-535: below S6 (raw above 113) the scale is stretched.
    for (auto [raw, s] : {std::pair{113.0f, 6.0f}, {114.0f, 5.86f}, {115.0f, 5.72f}, {116.0f, 5.58f}})
        EXPECT_NEAR(nrd::smeter535(raw), s, 1e-5) << raw;
}

} // namespace
} // namespace dovrane

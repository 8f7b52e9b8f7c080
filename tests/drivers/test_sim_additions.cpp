// What the simulated receivers offer the tools' tests: RTTY text sent unasked
// in chunks, the band of carriers rxsim plays by default, and the commands
// another control program sends each receiver, taken as the receiver takes
// them.
#include "platform/commport.h"
#include "sim/ar7030_sim.h"
#include "sim/nrd535_sim.h"
#include "sim/nrd545_sim.h"
#include "sim/rx320_sim.h"
#include "support/test_env.h"

#include <QElapsedTimer>
#include <thread>

namespace dovrane::test {
namespace {

template <class Sim>
class RttySim : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(sim.start());
        port.setDeviceName(sim.devicePath());
        ASSERT_TRUE(port.setSettings(QStringLiteral("4800,N,8,1")));
        ASSERT_TRUE(port.open());
    }
    void TearDown() override {
        port.close();
        sim.stop();
        AppTest::TearDown();
    }
    // Reads until n bytes came or the time is up; counts the reads that got something.
    QByteArray collect(int n, int* reads) {
        QByteArray got;
        QElapsedTimer t;
        t.start();
        *reads = 0;
        while (got.size() < n && t.elapsed() < 3000) {
            if (port.waitForBytes(1, 50)) {
                got += port.readAll();
                ++*reads;
            }
        }
        return got;
    }
    Sim sim;
    CommPort port;
};

using Rtty535 = RttySim<sim::Nrd535Sim>;
using Rtty545 = RttySim<sim::Nrd545Sim>;

TEST_F(Rtty545, TextArrivesWholeInChunks) {
    const QByteArray text("RYRYRY CQ CQ DE DK0XYZ\r\nTEST 123 \xb0\x7f END\r");
    sim.setBaud(4800);
    // The receiver sends on its own while the program reads.
    std::thread sender([&] { sim.sendRttyText(text, 7, 20); });
    int reads = 0;
    EXPECT_EQ(collect(int(text.size()), &reads), text);
    sender.join();
    EXPECT_GE(reads, 3) << "the text came in pieces";
}

TEST_F(Rtty535, AReceiverThatStoppedAnsweringSendsNoText) {
    sim.setStopAnsweringAfter(2);
    sim.sendRttyText("ABCDEFGHIJKL", 4, 0);
    int reads = 0;
    EXPECT_EQ(collect(12, &reads), QByteArray("ABCDEFGH"));
}

// Each receiver is driven with the bytes another control program sends it, as
// that program sends them. A command the simulator models is answered as the
// receiver answers it; one it does not model is logged as not simulated; none
// of them is a protocol violation. A byte that is no command stays one.
QByteArray hex(const char* h) { return QByteArray::fromHex(QByteArray(h)); }

struct PeerRow {
    const char* what;
    QByteArray sent;
    QByteArray reply;    // exactly what comes back; empty for nothing
    QString logged;      // a log line since the row began contains this
    bool violation = false;
};

// The violations each simulator records: bytes that are no command, commands
// it does not understand, malformed frames.
int violationsOf(const sim::Ar7030Sim& s) { return s.violations(); }
int violationsOf(const sim::Rx320Sim& s) { return s.protocolErrors(); }
int violationsOf(const sim::NrdSimBase& s) {
    return int(s.logLines().filter(QStringLiteral("not understood")).size());
}

template <class Sim>
class PeerTraffic : public AppTest {
protected:
    void open(const QString& settings) {
        ASSERT_TRUE(sim.start());
        port.setDeviceName(sim.devicePath());
        ASSERT_TRUE(port.setSettings(settings));
        ASSERT_TRUE(port.open());
    }
    void TearDown() override {
        port.close();
        sim.stop();
        AppTest::TearDown();
    }
    // Sends the row's bytes and checks what came back, what was logged and
    // whether a violation was recorded.
    void check(const PeerRow& row) {
        SCOPED_TRACE(row.what);
        const qsizetype logBefore = sim.logLines().size();
        const int violationsBefore = violationsOf(sim);
        const int repliesBefore = sim.repliesSent();
        port.discardInput();
        ASSERT_TRUE(port.write(row.sent));
        ASSERT_TRUE(sim.waitIdle(5000));
        ASSERT_TRUE(sim.waitSent(5000));
        QByteArray got;
        if (!row.reply.isEmpty()) got = port.readExactly(int(row.reply.size()), 5000);
        EXPECT_EQ(got.toHex(' '), row.reply.toHex(' '));
        if (row.reply.isEmpty()) {
            EXPECT_EQ(sim.repliesSent(), repliesBefore) << "answered a command that gets no answer";
        }
        const QStringList lines = sim.logLines().mid(logBefore);
        EXPECT_FALSE(lines.filter(row.logged).isEmpty())
            << "no line with \"" << row.logged.toStdString() << "\" in:\n"
            << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(violationsOf(sim) > violationsBefore, row.violation) << lines.join(QLatin1Char('\n')).toStdString();
    }
    Sim sim;
    CommPort port;
};

using PeerAr7030 = PeerTraffic<sim::Ar7030Sim>;
using PeerNrd535 = PeerTraffic<sim::Nrd535Sim>;
using PeerNrd545 = PeerTraffic<sim::Nrd545Sim>;
using PeerRx320 = PeerTraffic<sim::Rx320Sim>;

TEST_F(PeerAr7030, LockLevelsPowerCommandsAndOtherRoutinesAreNoViolations) {
    open(QStringLiteral("1200,N,8,1"));
    const PeerRow rows[] = {
        // Tuning to 7100 kHz between a front-panel lock and its release.
        {"frequency under lock", hex("81 50 31 4a 32 68 3c 6d 3b 6e 24 80"), {}, QStringLiteral("0x81 lock level 1: not simulated")},
        {"lock released", hex("80"), {}, QStringLiteral("0x80 lock level 0: not simulated")},
        {"lock level 2", hex("82"), {}, QStringLiteral("0x82 lock level 2: not simulated")},
        {"attenuator, then routine 6", hex("81 50 33 40 60 26 80"), {}, QStringLiteral("routine 6: not simulated")},
        {"routine 14 before a signal reading", hex("2e 50 33 4f 71 71"), hex("07 02"), QStringLiteral("routine 14: not simulated")},
        {"power off", hex("a9"), {}, QStringLiteral("0xa9 power command: not simulated")},
        {"power on", hex("a0"), {}, QStringLiteral("0xa0 power command: not simulated")},
        // The lock bytes left the pointer alone: the frequency reads back.
        {"frequency read", hex("50 31 4a 71 71 71"), hex("28 cd be"), QStringLiteral("read 0:01c frequency -> 0xbe")},
        {"no lock level 4", hex("84"), {}, QStringLiteral("0x84 protocol violation"), true},
        {"no command 0xa5", hex("a5"), {}, QStringLiteral("0xa5 protocol violation"), true},
    };
    for (const PeerRow& row : rows) check(row);
    EXPECT_EQ(sim.reg(0, 0x30), 0) << "the attenuator written between lock and release";
}

TEST_F(PeerNrd535, QuestionsAndCommandsItDoesNotModelAreNoViolations) {
    open(QStringLiteral("4800,N,8,1"));
    sim.setRemote(true);
    const PeerRow rows[] = {
        {"power question", "T\r", {}, QStringLiteral("not simulated")},
        {"status question", "I\r", {}, QStringLiteral("not simulated")},
        {"squelch question", "Q\r", {}, QStringLiteral("not simulated")},
        {"scan stop", "Y0\r", {}, QStringLiteral("not simulated")},
        {"scan down", "Y-\r", {}, QStringLiteral("not simulated")},
        {"memory write", "E1\r", {}, QStringLiteral("not simulated")},
        {"memory mode", "C\r", {}, QStringLiteral("not simulated")},
        {"memory read without channel", "L\r", {}, QStringLiteral("not simulated")},
        {"recall of an empty channel", "C005\r", {}, QStringLiteral("not simulated")},
        {"noise blanker question", "N\r", {}, QStringLiteral("not simulated")},
        {"passband shift question", "P\r", {}, QStringLiteral("not simulated")},
        {"BFO question", "U2\r", {}, QStringLiteral("not simulated")},
        {"clock without seconds", "R10100\r", {}, QStringLiteral("not simulated")},
        {"power on", "T1\r", {}, QStringLiteral("power on")},
        {"tune", "F07100000\r", {}, QStringLiteral("7100000 Hz")},
        {"S-meter", "M\r", "M113\r", QStringLiteral("nrd535: M")},
        {"no such channel", "C250\r", {}, QStringLiteral("not understood"), true},
        {"no such command", "Z9\r", {}, QStringLiteral("not understood"), true},
    };
    for (const PeerRow& row : rows) check(row);
    EXPECT_EQ(sim.vfo().hertz, 7100000);
}

TEST_F(PeerNrd545, QuestionsAndCommandsItDoesNotModelAreNoViolations) {
    open(QStringLiteral("4800,N,8,1"));
    sim.setRemote(true);
    const PeerRow rows[] = {
        {"status question", "I\r", {}, QStringLiteral("not simulated")},
        {"power question", "T\r", {}, QStringLiteral("not simulated")},
        {"squelch question", "Q\r", {}, QStringLiteral("not simulated")},
        {"scan down", "Y-\r", {}, QStringLiteral("not simulated")},
        {"NR/BC question", "BB\r", {}, QStringLiteral("not simulated")},
        {"dial lock question", "DD\r", {}, QStringLiteral("not simulated")},
        {"dial lock", "DD1\r", {}, QStringLiteral("not simulated")},
        {"AGC fast", "G0\r", {}, QStringLiteral("not simulated")},
        {"AGC slow", "G1\r", {}, QStringLiteral("not simulated")},
        {"notch in three digits", "GG-500\r", {}, QStringLiteral("not simulated")},
        {"memory mode", "MM25\r", {}, QStringLiteral("not simulated")},
        {"CW pitch question", "U14\r", {}, QStringLiteral("not simulated")},
        {"beep", "U001\r", {}, QStringLiteral("not simulated")},
        {"backlight", "AA1\r", {}, QStringLiteral("not simulated")},
        {"memory write", "E1\r", {}, QStringLiteral("not simulated")},
        {"volume", "JJ127\r", {}, QStringLiteral("volume 127")},
        {"volume question", "JJ\r", "JJ127\r", QStringLiteral("nrd545: JJ")},
        {"frequency question", "F\r", "F0009500000\r", QStringLiteral("nrd545: F")},
        {"CW pitch", "U14+0600\r", {}, QStringLiteral("user setting 14 = +0600")},
        {"AGC off", "G2\r", {}, QStringLiteral("AGC off")},
        {"no such command", "Z9\r", {}, QStringLiteral("not understood"), true},
        {"notch in two digits", "GG+50\r", {}, QStringLiteral("not understood"), true},
    };
    for (const PeerRow& row : rows) check(row);
}

TEST_F(PeerRx320, CombinedAudioCommandKeepsTheFraming) {
    open(QStringLiteral("1200,N,8,1"));
    sim.setSmeterReading(256);
    const PeerRow rows[] = {
        {"audio, both outputs", hex("43 7f 1f 0d"), {}, QStringLiteral("C [43 7F 1F 0D] audio attenuation: not simulated")},
        // A CR inside the command is a value, not its end: the tuning command
        // after it is read whole.
        {"audio 13, then a tuning command", hex("43 7f 0d 0d 4e 51 3f 1a a9 55 50 0d"), {},
         QStringLiteral("coarse 20799 fine 6825 bfo 21840")},
        {"signal", "X\r", hex("58 01 00 0d"), QStringLiteral("X signal reading 256")},
        {"no such command", "Z\r", {}, QStringLiteral("unknown command byte"), true},
    };
    for (const PeerRow& row : rows) check(row);
    EXPECT_EQ(sim.state().coarse, 20799);
}

TEST(BandCarriers, CarriersStandAboveTheNoiseFloor) {
    const auto curve = sim::SimReceiver::bandCarriers();
    const struct {
        double kHz;
        double atLeast, atMost;
    } points[] = {{9500, 16.9, 17.1}, {9505, 8, 10}, {9530, 1.5, 1.5}, {6070, 14.9, 15.1}, {100, 1.5, 1.5}};
    for (const auto& p : points) {
        EXPECT_GE(curve(p.kHz), p.atLeast) << p.kHz;
        EXPECT_LE(curve(p.kHz), p.atMost) << p.kHz;
    }
}

} // namespace
} // namespace dovrane::test

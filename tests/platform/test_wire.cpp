// An operation's waits on the line, as a coroutine awaits them: each ends
// when what it waits for comes, at its deadline, or when the line goes
// (closed, its device hung up, the port destroyed), and never resumes into a
// port that has gone.
#include "platform/commport.h"
#include "platform/timeouts.h"
#include "platform/wire.h"
#include "support/pty_peer.h"
#include "support/test_env.h"
#include "support/waits.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>

namespace dovrane::test {
namespace {

class WireTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(peer.start());
        port = std::make_unique<CommPort>();
        port->setDeviceName(peer.devicePath());
        ASSERT_TRUE(port->setSettings(QStringLiteral("9600,N,8,1")));
        ASSERT_TRUE(port->open()) << qPrintable(port->errorString());
    }
    void TearDown() override {
        port.reset();
        peer.stop();
        AppTest::TearDown();
    }
    PtyPeer peer;
    std::unique_ptr<CommPort> port;
};

// What happens on the line while the wait is under way.
enum class Meanwhile { Answer, Nothing, Close, Destroy, HangUp };

struct Row {
    const char* name;
    Meanwhile meanwhile;
    bool waitsTrue;   // bytes()/reply() end with the bytes there
};

TEST_F(WireTest, EveryWaitEndsByItsAnswerItsDeadlineOrTheLineGoing) {
    const Row rows[] = {
        {"answer", Meanwhile::Answer, true},
        {"silence", Meanwhile::Nothing, false},
        {"closed", Meanwhile::Close, false},
        {"destroyed", Meanwhile::Destroy, false},
        {"hung up", Meanwhile::HangUp, false},
    };
    // Only the silent row waits to its deadline; the others end by what
    // happens, so theirs can be generous for a busy machine.
    using Wait = std::function<QCoro::Task<bool>(CommPort&, int ms)>;
    const std::pair<const char*, Wait> waits[] = {
        {"bytes", [](CommPort& p, int ms) { return wire::bytes(p, 3, ms); }},
        {"reply", [](CommPort& p, int ms) -> QCoro::Task<bool> {
             const ReplyDeadline due(p, 3, ms);
             co_return co_await wire::reply(p, 3, due);
         }},
    };
    for (const auto& [waitName, wait] : waits) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(waitName) + ": " + row.name);
            if (row.meanwhile == Meanwhile::HangUp && !peer.unplug()) continue;   // needs the right to hang up
            if (row.meanwhile == Meanwhile::HangUp) peer.plugIn();
            if (!port) {
                port = std::make_unique<CommPort>();
                port->setDeviceName(peer.devicePath());
                ASSERT_TRUE(port->setSettings(QStringLiteral("9600,N,8,1")));
            }
            ASSERT_TRUE(port->open());
            port->discardInput();
            QTimer::singleShot(30, [&] {
                switch (row.meanwhile) {
                case Meanwhile::Answer: peer.send("abc"); break;
                case Meanwhile::Nothing: break;
                case Meanwhile::Close: port->close(); break;
                case Meanwhile::Destroy: port.reset(); break;
                case Meanwhile::HangUp: peer.unplug(); break;
                }
            });
            const int ms = row.meanwhile == Meanwhile::Nothing ? 300 : 10000;
            const bool got = awaited([&] { return wait(*port, ms); });
            EXPECT_EQ(got, row.waitsTrue);
            if (row.meanwhile == Meanwhile::HangUp) peer.plugIn();
            if (port) port->close();
        }
    }
}

TEST_F(WireTest, EarlyBytesAreDroppedAndLateOnesKeptForTheAnswer) {
    QElapsedTimer since;
    since.start();
    peer.send("early");
    // Taken in before the drop begins: bytes still in the device would be
    // judged by when they are read.
    ASSERT_TRUE(awaited([&] { return wire::bytes(*port, 5, 10000); }));
    const qint64 until = since.nsecsElapsed() + 150'000'000;
    QTimer::singleShot(400, [&] { peer.send("late"); });
    const int dropped = awaited([&] { return wire::dropUntil(*port, since, until); });
    EXPECT_EQ(dropped, 5);
    EXPECT_GE(since.nsecsElapsed(), until);
    ASSERT_TRUE(awaited([&] { return wire::bytes(*port, 4, 2000); }));
    EXPECT_EQ(port->readAll(), QByteArray("late"));
}

TEST_F(WireTest, APauseLastsAtLeastItsLengthWhileEventsRun) {
    for (int ms : {1, 7, 40}) {
        int ticks = 0;
        QTimer beat;
        QObject::connect(&beat, &QTimer::timeout, [&] { ++ticks; });
        beat.start(0);
        QElapsedTimer t;
        t.start();
        awaited([&]() -> QCoro::Task<bool> {
            co_await wire::pause(ms);
            co_return true;
        });
        EXPECT_GE(t.nsecsElapsed(), qint64(ms) * 1'000'000) << ms;
        EXPECT_GT(ticks, 0) << "the pause held the event loop";
    }
}

} // namespace
} // namespace dovrane::test

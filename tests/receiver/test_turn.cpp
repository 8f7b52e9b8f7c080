// The receiver's turn: sequences that await it talk one after the other, in
// the order they asked, and input meant for our windows waits for the one
// that talks.
#include "platform/wire.h"
#include "receiver/receiver.h"
#include "support/test_env.h"
#include "support/waits.h"

#include <QCoro/QCoroTask>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

namespace dovrane::test {
namespace {

class TurnTest : public AppTest {};

// A sequence of two operations' worth of pauses, with a way out before the
// second when `leaveEarly`.
QCoro::Task<> sequenceOf(QString name, QStringList* log, bool leaveEarly) {
    const Turn turn = co_await receiver().turn();
    log->append(name + QLatin1Char('+'));
    co_await wire::pause(5);
    if (leaveEarly) {
        log->append(name + QLatin1Char('!'));
        co_return;
    }
    co_await wire::pause(5);
    log->append(name + QLatin1Char('-'));
}

TEST_F(TurnTest, SequencesTalkOneAfterTheOtherInTheOrderAsked) {
    struct Row {
        std::vector<bool> leaveEarly;
        QString expected;
    };
    const Row rows[] = {
        {{false}, "a+ a-"},
        {{false, false, false}, "a+ a- b+ b- c+ c-"},
        // A sequence that ends early gives its turn back all the same.
        {{true, false}, "a+ a! b+ b-"},
        {{false, true, false}, "a+ a- b+ b! c+ c-"},
    };
    for (const Row& row : rows) {
        QStringList log;
        for (size_t i = 0; i < row.leaveEarly.size(); ++i)
            sequenceOf(QString(QChar('a' + int(i))), &log, row.leaveEarly[i]);
        // Only the first began at once; the others wait for it.
        EXPECT_EQ(log.join(' '), QStringLiteral("a+")) << qPrintable(row.expected);
        EXPECT_FALSE(receiver().turns().idle());
        ASSERT_TRUE(untilReceiverIdle());
        EXPECT_EQ(log.join(' '), row.expected);
    }
}

TEST_F(TurnTest, InputForOurWindowsWaitsForTheSequenceThatTalks) {
    QWidget window;
    window.setProperty("dovraneWaitsForSequences", true);
    auto* edit = new QLineEdit(&window);
    window.show();
    QStringList log;
    bool typedBeforeTheEnd = false;
    QObject::connect(edit, &QLineEdit::textChanged, [&] { typedBeforeTheEnd = !log.contains(QStringLiteral("a-")); });
    sequenceOf(QStringLiteral("a"), &log, false);
    QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
    ASSERT_TRUE(untilReceiverIdle());
    ASSERT_TRUE(pumpUntil([&] { return edit->text() == QStringLiteral("x"); }));
    EXPECT_FALSE(typedBeforeTheEnd);
}

} // namespace
} // namespace dovrane::test

// A panel's refresh says whether the receiver answered it, and Set R2M with
// the panel open takes its answer from there: a receiver that has fallen
// silent is never reported as set.
#include "receiver/receiver.h"
#include "support/waits.h"
#include "memories/memory_transfer.h"
#include "panels/frmar7030.h"
#include "panels/frmnrd535.h"
#include "panels/frmnrd545.h"
#include "platform/commport.h"
#include "shell/globals.h"
#include "support/go_rig.h"

namespace dovrane::test {
namespace {

class PanelRefreshAnswer : public GoRig {};

// Returns whether the panel's full refresh was answered. It waits through awaited on whichever of
// the three panel types p turns out to be. A panel of any other type fails the test and counts as
// unanswered.
bool refresh(PanelForm* p) {
    if (auto* a = qobject_cast<frmAR7030*>(p)) return awaited([&] { return a->RxUpdatefull(); });
    if (auto* n = qobject_cast<frmNRD535*>(p)) return awaited([&] { return n->RxUpdatefull(); });
    if (auto* n = qobject_cast<frmNRD545*>(p)) return awaited([&] { return n->RxUpdatefull(); });
    ADD_FAILURE() << "no refresh";
    return false;
}

// Each case first sees the panel's own refresh answered. In silent cases it then switches the
// simulator off and sees a second refresh fail with its notice, so setR2M must judge by the latest
// refresh's answer.
TEST_F(PanelRefreshAnswer, SetR2MWithThePanelOpenIsSentOnlyWhenTheRefreshWasAnswered) {
    using R = MemoryTransfer::SetResult;
    const struct Case {
        int rxType;
        QString record;
        bool silent;
        R result;
    } cases[] = {
        {1, QStringLiteral("MEM000 07100000 1 02 @ @ 000 020 0 "), false, R::Sent},
        {1, QStringLiteral("MEM000 07100000 1 02 @ @ 000 020 0 "), true, R::NotTaken},
        {2, QStringLiteral("MEM000 07100000 2 01 1 0 @@@ @@@ @ "), false, R::Sent},
        {2, QStringLiteral("MEM000 07100000 2 01 1 0 @@@ @@@ @ "), true, R::NotTaken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(modelName(c.rxType)) + (c.silent ? ", silent" : ", answering"));
        PanelForm* p = go(c.rxType);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(refresh(p)) << "the panel's own refresh, answered";
        if (c.silent) {
            simulator()->setFault(sim::Fault::Off);
            dialogs.expect(QStringLiteral("The receiver does not answer"));
            EXPECT_FALSE(refresh(p)) << "the panel's own refresh, unanswered";
            pump(50);
        }
        {
            // The transfer is scoped so it is gone before the pump and the check that no expected
            // dialog is left waiting.
            MemoryTransfer transfer(c.rxType);
            EXPECT_EQ(transfer.setR2M(c.record), c.result);
        }
        pump(50);
        EXPECT_EQ(dialogs.pending(), 0);

        // A fresh rig per case, so no panel, fault or expected dialog carries into the next model
        // or mode.
        TearDown();
        SetUp();
    }
}

} // namespace
} // namespace dovrane::test

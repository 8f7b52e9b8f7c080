#pragma once
// What the two NRD panels share: the Lock buttons (the user's hold of the
// receiver), the Lock label and the controls that act only while the
// receiver is in remote, both following the receiver's picture, the hold
// continuous stepping takes, the unload that returns the receiver to local,
// and the release of the driver.
#include "drivers/nrd/nrddriver.h"
#include "panels/panel_lock.h"
#include "panels/rxpanel.h"
#include "receiver/receiver.h"

#include <QMetaObject>
#include <QPointer>
#include <optional>

namespace dovrane {

class NrdPanel : public RxPanel {
    Q_OBJECT
public:
    explicit NrdPanel(int rxType, QWidget* parent = nullptr);
    ~NrdPanel() override;

    // The Lock buttons: 0 off, 1 on. The user's Lock Off gives back the
    // user's hold only: a run, a dialog or stepping keeps the receiver held.
    void cmdLock_Click(int i);

protected:
    // The model's driver, once the model has made it.
    void setNrdDriver(NrdDriver* driver) { nrd_ = driver; }
    // The lock label shows v (the model's LockChanged handler).
    virtual void showLock(int v) = 0;
    // Blanks and disables the controls that act only while the receiver is held.
    virtual void blankSliders() = 0;

    // The end of the model's load: the receiver's hold acts on this model, the
    // receiver goes back to local (when the port is open) and the panel
    // follows its remote state from now on.
    void startHold(bool portOpen);
    // The Lock label and the controls that need remote, from the receiver's
    // picture: into remote the panel is refreshed (RxUpdatefull), back in
    // local the sliders are blanked and disabled.
    void followRemote(bool remote);

    void modelUnload() override;
    void releaseDriver() override;
    void continuousStarted() override;
    void continuousStopped() override;

private:
    void stopFollowing();

    QPointer<NrdDriver> nrd_;
    // Continuous stepping's hold, beside the user's lock: the user may let
    // go of that while it steps.
    std::optional<ReceiverHold> stepping_;
    QMetaObject::Connection following_;
};

} // namespace dovrane

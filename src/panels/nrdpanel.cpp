#include "panels/nrdpanel.h"
#include "platform/wire.h"

#include "drivers/nrd/nrddriver.h"

namespace dovrane {

NrdPanel::NrdPanel(int rxType, QWidget* parent) : RxPanel(rxType, parent) {}

NrdPanel::~NrdPanel() { stopFollowing(); }

void NrdPanel::stopFollowing() {
    if (following_) disconnect(following_);
    following_ = {};
}

void NrdPanel::startHold(bool portOpen) {
    stopFollowing();
    stepping_.reset();
    receiver().setModel(model().rxType);
    // Every load starts with the receiver in local and the user's lock off.
    if (portOpen) receiver().toLocal();
    following_ = connect(&receiver(), &Receiver::remoteChanged, this, [this](bool on) { followRemote(on); });
    showLock(receiver().remote() ? 1 : 0);
}

void NrdPanel::followRemote(bool remote) {
    showLock(remote ? 1 : 0);
    if (remote) wire::wait([&] { return RxUpdatefull(); });
    else blankSliders();
}

void NrdPanel::cmdLock_Click(int i) {
    Receiver& rx = receiver();
    if (i == 1) {
        const bool wasRemote = rx.remote();
        // A Lock On that did not take is no lock: the next one tries afresh.
        if (!rx.userLock() || !wasRemote) {
            rx.releaseAll(Holder::User);
            if (!rx.hold(Holder::User)) rx.release(Holder::User);
        }
        // Lock On refreshes the panel also when the receiver was held already.
        if (wasRemote && rx.remote()) wire::wait([&] { return RxUpdatefull(); });
    } else if (i == 0) {
        rx.releaseAll(Holder::User);
    } else {
        return;
    }
    showLock(rx.remote() ? 1 : 0);
}

void NrdPanel::continuousStarted() {
    if (!stepping_) stepping_.emplace(Holder::Run);
}

void NrdPanel::continuousStopped() { stepping_.reset(); }

void NrdPanel::modelUnload() {
    // Closing the panel always returns the receiver to local.
    receiver().toLocal();
    stepping_.reset();
    stopFollowing();
    receiver().setModel(0);
}

void NrdPanel::releaseDriver() {
    delete nrd_.data();
    nrd_ = nullptr;
}

} // namespace dovrane

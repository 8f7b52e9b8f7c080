#include "receiver/receiver.h"

#include "drivers/ar7030/clsar7030.h"
#include "drivers/model_tables.h"
#include "drivers/rx_link.h"
#include "drivers/nrd535/clsnrd535.h"
#include "drivers/nrd545/clsnrd545.h"
#include "drivers/rx320/clsrx320.h"
#include "platform/commport.h"
#include "platform/wire.h"

#include <QVariant>
#include <numeric>
#include <utility>

namespace dovrane {

namespace {
bool isNrd(int model) { return model == int(RxModel::Nrd535) || model == int(RxModel::Nrd545); }
} // namespace

Receiver::Receiver() : own_(std::make_unique<CommPort>()), port_(own_.get()) {
    // What is owed on the line (its timers are the port's children) waits
    // for a sequence under way, as a window's ticks do.
    setProperty("dovraneWaitsForSequences", true);
    own_->setParent(this);
    attach();
}

void Receiver::attach() {
    if (!port_) return;
    static const char* kAttached = "dovraneReceiverAttached";
    if (port_->property(kAttached).toBool()) return;
    port_->setProperty(kAttached, true);
    connect(port_, &CommPort::received, this, [this, p = port_] {
        if (port_ == p) emit received();
    });
}

Receiver::~Receiver() {
    delete nrd_.data();
}

void Receiver::retire(QObject* object) {
    if (!object) return;
    if (turns_.idle()) {
        delete object;
        return;
    }
    // Its owner is going: nothing may delete it twice meanwhile.
    object->setParent(this);
    const QPointer<QObject> gone(object);
    auto* once = new QObject(this);
    connect(&turns_, &TurnQueue::becameIdle, once, [gone, once] {
        delete gone.data();
        once->deleteLater();
    });
}

CommPort& Receiver::port() {
    if (!port_) port_ = own_.get();
    return *port_;
}

void Receiver::usePort(CommPort* port) {
    if (port_ == (port ? port : own_.get())) return;
    delete nrd_.data();
    nrd_ = nullptr;
    nrdModel_ = 0;
    port_ = port ? port : own_.get();
    ++lineGeneration_;
    attach();
}

bool Receiver::open(const QString& dataFolder, int portNumber, const QString& lineSettings) {
    CommPort& p = port();
    p.setDataFolder(dataFolder);
    p.setCommPort(portNumber);
    p.setSettings(lineSettings);
    return p.open();
}

void Receiver::close() { port().close(); }
bool Receiver::isOpen() const { return port_ && port_->isOpen(); }
bool Receiver::isWanted() const { return port_ && port_->isWanted(); }
bool Receiver::everOpened() const { return isWanted() && port_->spokenTo().has_value(); }
QString Receiver::deviceName() const { return port_ ? port_->deviceName() : QString(); }
QString Receiver::lineSettings() const { return port_ ? port_->settings() : QString(); }
QString Receiver::errorString() const { return port_ ? port_->errorString() : QString(); }

int Receiver::waiting() { return port().inBufferCount(); }
QByteArray Receiver::readAll() { return port().readAll(); }
void Receiver::discardInput() { port().discardInput(); }
bool Receiver::answers(int rxType) { return receiverAnswers(rxType, port()); }

// Without a parent of its own, a driver is a child of the port it speaks
// on, so it can never outlive it.
clsAR7030* Receiver::newAR7030(QObject* parent) { return new clsAR7030(port(), parent ? parent : &port()); }
clsNRD535* Receiver::newNRD535(QObject* parent) { return new clsNRD535(port(), parent ? parent : &port()); }
clsNRD545* Receiver::newNRD545(QObject* parent) { return new clsNRD545(port(), parent ? parent : &port()); }
clsRX320* Receiver::newRX320(QObject* parent) { return new clsRX320(port(), rx320_, parent ? parent : &port()); }

void Receiver::setModel(int rxType) {
    if (rxType == model_) return;
    model_ = rxType;
    dropHolds();
    port().receiverOnLine().remoteHeld = 0;
    followRemote();
}

void Receiver::dropHolds() {
    holds_.fill(0);
    dialMode_ = dialHolds_ = false;
    ++epoch_;
}

void Receiver::toLocal() {
    dropHolds();
    if (NrdDriver* d = nrd()) wire::wait([&] { return d->Lockonoff(0); });
    else if (port_) port_->receiverOnLine().remoteHeld = 0;
    followRemote();
}

NrdDriver* Receiver::nrd() {
    if (!isNrd(model_)) return nullptr;
    if (nrd_ && nrdModel_ == model_) return nrd_;
    delete nrd_.data();
    nrdModel_ = model_;
    if (model_ == int(RxModel::Nrd535)) nrd_ = new clsNRD535(port(), this);
    else nrd_ = new clsNRD545(port(), this);
    return nrd_;
}

int Receiver::totalHolds() const { return std::accumulate(holds_.begin(), holds_.end(), 0); }

bool Receiver::rttyOn() const { return port_ && port_->receiverOnLine().rttyOn; }

bool Receiver::remote() const { return port_ && port_->receiverOnLine().remoteHeld == 1; }

void Receiver::followRemote() {
    const bool now = remote();
    if (now == shownRemote_) return;
    shownRemote_ = now;
    emit remoteChanged(now);
}

bool Receiver::takeRemote() {
    if (remote()) return true;
    NrdDriver* d = nrd();
    // No line opened by the user: nothing to hold, nothing to tell.
    if (!d || !isWanted()) return false;
    // A hold that did not take leaves the receiver in local, and the picture so.
    const bool ok = wire::wait([&] { return d->Lockonoff(1); });
    followRemote();
    return ok && remote();
}

void Receiver::letGo() {
    NrdDriver* d = nrd();
    if (!d || !isWanted()) return;
    // A release that could not reach the receiver still ends the hold: the
    // next command lets the receiver go by itself.
    wire::wait([&] { return d->Lockonoff(0); });
    followRemote();
}

bool Receiver::hold(Holder who) {
    ++holds_[size_t(who)];
    if (!isNrd(model_)) return true;
    return takeRemote();
}

void Receiver::release(Holder who) {
    int& n = holds_[size_t(who)];
    if (n == 0) return;
    --n;
    if (totalHolds() == 0 && isNrd(model_) && remote()) letGo();
}

void Receiver::releaseAll(Holder who) {
    if (holds_[size_t(who)] == 0) return;
    holds_[size_t(who)] = 1;
    release(who);
}

bool Receiver::startDialReports() {
    NrdDriver* d = nrd();
    if (!d) return false;
    if (dialMode_) return true;
    // The reports are asked for in remote.
    if (!hold(Holder::Dial)) {
        release(Holder::Dial);
        return false;
    }
    if (!wire::wait([&] { return d->DialReports(1); })) {
        release(Holder::Dial);
        return false;
    }
    dialMode_ = true;
    if (!d->dialReleaseIsRemoteOff()) {
        // The knob is free in remote: Dial mode holds the receiver to its end.
        dialHolds_ = true;
        return true;
    }
    // The model's release was the remote-off: the receiver is in local with
    // its knob, and Dial mode's hold has ended with it. The user asked for
    // the knob, so the user's lock goes too; a run or a dialog still under
    // way takes the receiver back for the rest of its work.
    holds_[size_t(Holder::Dial)] = 0;
    holds_[size_t(Holder::User)] = 0;
    port().receiverOnLine().remoteHeld = 0;
    followRemote();
    if (totalHolds() > 0) takeRemote();
    return true;
}

void Receiver::stopDialReports() {
    if (!dialMode_) return;
    dialMode_ = false;
    if (NrdDriver* d = nrd()) wire::wait([&] { return d->DialReports(0); });
    if (std::exchange(dialHolds_, false)) release(Holder::Dial);
}

void Receiver::reset() {
    dropHolds();
    shownRemote_ = false;
    model_ = 0;
    delete nrd_.data();
    nrd_ = nullptr;
    nrdModel_ = 0;
    rx320_ = Rx320State{};
    if (own_) {
        own_->close();
        own_->receiverOnLine() = ReceiverOnLine{};
    }
    port_ = own_.get();
    attach();
}

Receiver& receiver() {
    static Receiver* r = new Receiver;
    return *r;
}

} // namespace dovrane

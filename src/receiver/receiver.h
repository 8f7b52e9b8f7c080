#pragma once
// The receiver: the one object that owns everything about the receiver the
// program controls. Its line (the port and the device the program spoke to),
// the hold that keeps an NRD receiver in remote, and the picture of what the
// receiver has. Windows and tools ask it; none opens the port, counts a hold
// or keeps its own record of the receiver's state.
//
// The line. The user's Go (a panel's load) opens the port; from then on a
// port whose device vanished opens again by itself only on that same device,
// so nothing the program owes or sends later (a run's tick, a release, a
// mute at close) ever reaches another device given the name meanwhile. That
// one waits for the user's next Go.
//
// The hold. Whoever needs an NRD receiver in remote (the user's Lock, each
// run, each dialog, tracking's Dial mode) takes a hold and gives it back on
// every way out. The receiver is in remote while any hold is taken and goes
// back to local only when none is. Dial mode hands the receiver its knob: the
// receiver is then in local whatever else holds it, until Dial mode ends.
#include "drivers/rx320/rx320_state.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>

namespace dovrane {

class CommPort;
class NrdDriver;
class clsAR7030;
class clsNRD535;
class clsNRD545;
class clsRX320;

// Who holds an NRD receiver in remote.
enum class Holder { User, Run, Dialog, Dial };

class Receiver : public QObject {
    Q_OBJECT
public:
    Receiver();
    ~Receiver() override;

    // ---- the line ----
    // The port the receiver speaks on. Tests may hand it a port of their own
    // (nullptr: back to its own).
    CommPort& port();
    void usePort(CommPort* port);
    // The user's Go (a panel's load): opens port number n (its device from
    // "serialports.ini" in the data folder) with the line settings given.
    // On failure, errorString() names the device and the reason.
    bool open(const QString& dataFolder, int portNumber, const QString& lineSettings);
    // The panel's close: what is owed goes out, then the device is let go.
    void close();
    bool isOpen() const;
    // Opened by the user and not closed since (also while its device is gone).
    bool isWanted() const;
    // Opened by the user and its device found at least once since.
    bool everOpened() const;
    QString deviceName() const;
    QString lineSettings() const;
    QString errorString() const;

    // ---- the drivers ----
    // A driver object of the model on the receiver's line, for a window that
    // follows the model's change events. Owned by parent.
    clsAR7030* newAR7030(QObject* parent);
    clsNRD535* newNRD535(QObject* parent);
    clsNRD545* newNRD545(QObject* parent);
    clsRX320* newRX320(QObject* parent);

    // ---- the hold ----
    // The model the hold acts on (RxType while a panel is loaded; 0: none).
    void setModel(int rxType);
    int model() const { return model_; }
    // Takes a hold for `who`: the receiver goes into remote when it is not
    // there yet. True when it is in remote afterwards (always for a receiver
    // that is not an NRD).
    bool hold(Holder who);
    // Gives one hold of `who` back; the last one of all lets the receiver go.
    void release(Holder who);
    // Gives back every hold of `who` (the user's Lock Off).
    void releaseAll(Holder who);
    int holds(Holder who) const { return holds_[size_t(who)]; }
    int totalHolds() const;
    // Whether the NRD receiver is in remote now, as the picture has it.
    bool remote() const;
    // Whether the user holds the lock (the panel's Lock On).
    bool userLock() const { return holds(Holder::User) > 0; }
    // Dial mode: the receiver reports its frequency by itself and the user
    // tunes with its knob ("I1", then the model's release). The hold Dial mode
    // took for the command is let go with the knob. False when a write failed.
    bool startDialReports();
    // Ends Dial mode ("I0"); a receiver still held by others goes back into
    // remote.
    void stopDialReports();
    bool knobGiven() const { return knobGiven_; }

    // ---- the picture ----
    // The RX-320's tuning words: it cannot be asked, so what it took last is
    // the only record of them.
    Rx320State& rx320() { return rx320_; }

    // Back to the start: no holds, no model, the line closed (tests).
    void reset();

signals:
    // The NRD receiver went into remote (true) or back to local (false).
    void remoteChanged(bool remote);
    // Something arrived on the line (queued, after the operation in progress).
    void received();

private:
    NrdDriver* nrd();
    bool takeRemote();
    void letGo();
    void setRemote(bool on);
    void attach();

    std::unique_ptr<CommPort> own_;
    QPointer<CommPort> port_;
    int model_ = 0;
    std::array<int, 4> holds_{};
    bool knobGiven_ = false;
    QPointer<NrdDriver> nrd_;
    int nrdModel_ = 0;
    Rx320State rx320_;
};

// The program's receiver, made on first use and kept to the program's end.
Receiver& receiver();

} // namespace dovrane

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
#include "receiver/turn.h"

#include <QByteArray>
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
    // Changes whenever the receiver is handed another port: a driver object
    // made before speaks on the old one.
    quint64 lineGeneration() const { return lineGeneration_; }
    // The user's Go (a panel's load): opens port number n (its device from
    // "serialports.ini" in the data folder) with the line settings given.
    // On failure, errorString() names the device and the reason.
    bool open(const QString& dataFolder, int portNumber, const QString& lineSettings);
    // The panel's close: what is owed goes out, then the device is let go.
    void close();
    bool isOpen() const;
    // Opened by the user and not closed since (also while its device is gone).
    bool isWanted() const;
    // Opened by the user and its device found at least once since that Go.
    bool everOpened() const;
    QString deviceName() const;
    QString lineSettings() const;
    QString errorString() const;
    // What the receiver sent by itself (RTTY text, dial reports): how much
    // waits, all of it, or none of it.
    int waiting();
    QByteArray readAll();
    void discardInput();
    // Whether a receiver of model rxType answers a question now.
    bool answers(int rxType);

    // ---- the drivers ----
    // A driver object of the model on the receiver's line, for a window that
    // follows the model's change events. Owned by parent, or else by the
    // line it speaks on.
    clsAR7030* newAR7030(QObject* parent);
    clsNRD535* newNRD535(QObject* parent);
    clsNRD545* newNRD545(QObject* parent);
    clsRX320* newRX320(QObject* parent);

    // Deletes a driver object (or anything an operation may still run in)
    // once no sequence talks or waits to: at once when none does.
    void retire(QObject* object);

    // ---- the turn ----
    // co_await turn() before a sequence talks to the receiver; the Turn it
    // gives is held to the sequence's end.
    TurnQueue::Take turn() { return turns_.take(); }
    // The queue of sequences that talk or wait to talk.
    TurnQueue& turns() { return turns_; }

    // ---- the hold ----
    // The model the hold acts on (RxType while an NRD panel is loaded; 0:
    // none). A new model starts with no holds.
    void setModel(int rxType);
    int model() const { return model_; }
    // Takes a hold for `who`: the receiver goes into remote when it is not
    // there yet (also in Dial mode: it is then held for whoever asked, and
    // gets its knob back when the last hold goes). True when it is in remote
    // afterwards (always for a receiver that is not an NRD).
    bool hold(Holder who);
    // Gives one hold of `who` back; the last one of all lets the receiver go.
    void release(Holder who);
    // Gives back every hold of `who` (the user's Lock Off).
    void releaseAll(Holder who);
    int holds(Holder who) const { return holds_[size_t(who)]; }
    int totalHolds() const;
    // Changes whenever every hold is dropped at once (a new model, the
    // panel's load and close, a reset): a hold taken before is gone.
    quint64 holdEpoch() const { return epoch_; }
    // The panel's load and close: every hold is dropped and the receiver is
    // sent back to local, whatever the picture says.
    void toLocal();
    // Whether the NRD receiver is in remote now, as the picture has it.
    bool remote() const;
    // Whether the user holds the lock (the panel's Lock On).
    bool userLock() const { return holds(Holder::User) > 0; }
    // Dial mode: the receiver reports its frequency by itself and the user
    // tunes with its knob ("I1", then the model's release). Where that
    // release is the remote-off, Dial mode's hold ends with it and the
    // receiver is in local; the user's lock goes with it (the user asked for
    // the knob), while a run or a dialog that holds the receiver takes it
    // back into remote until its end. Where the release only frees the knob,
    // Dial mode holds the receiver until it ends. False when a write failed.
    bool startDialReports();
    // Ends Dial mode ("I0") and gives back what it holds.
    void stopDialReports();
    bool dialMode() const { return dialMode_; }
    // The receiver has its knob, in local, in Dial mode.
    bool knobGiven() const { return dialMode_ && !remote(); }

    // ---- the picture ----
    // The RX-320's tuning words: it cannot be asked, so what it took last is
    // the only record of them. Every RX-320 driver object of the program is
    // handed this one, tunes from it and keeps in it what the receiver took.
    Rx320State& rx320() { return rx320_; }
    // Whether the NRD receiver's RTTY demodulator is on: switched on and not
    // switched off since (a memory fetch and a panel's load switch it off).
    bool rttyOn() const;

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
    // Tells the windows when the picture's remote state moved.
    void followRemote();
    void dropHolds();
    void attach();

    TurnQueue turns_;
    std::unique_ptr<CommPort> own_;
    QPointer<CommPort> port_;
    quint64 lineGeneration_ = 0;
    int model_ = 0;
    std::array<int, 4> holds_{};
    bool dialMode_ = false;
    // Dial mode holds the receiver for its whole length (the model's release
    // frees only the knob).
    bool dialHolds_ = false;
    bool shownRemote_ = false;
    quint64 epoch_ = 0;
    QPointer<NrdDriver> nrd_;
    int nrdModel_ = 0;
    Rx320State rx320_;
};

// The program's receiver, made on first use and kept to the program's end.
Receiver& receiver();

// One hold for the lifetime of the object: a run, a dialog, stepping. Given
// back however the holder ends; a hold already dropped (the panel closed
// meanwhile) is not given back twice.
class ReceiverHold {
public:
    explicit ReceiverHold(Holder who) : who_(who) {
        receiver().hold(who_);
        epoch_ = receiver().holdEpoch();
    }
    ~ReceiverHold() {
        if (receiver().holdEpoch() == epoch_) receiver().release(who_);
    }
    ReceiverHold(const ReceiverHold&) = delete;
    ReceiverHold& operator=(const ReceiverHold&) = delete;

private:
    Holder who_;
    quint64 epoch_ = 0;
};

} // namespace dovrane

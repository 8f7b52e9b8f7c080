#pragma once
// The AR7030 as the program sees it: one read and one write per receiver
// setting, each turned into the receiver's byte language on the shared port.
// Nothing is cached: a read always asks the receiver, a write always sends.
//
// Every operation is whole: it selects its own page and address, sends, and
// awaits each answer byte with a deadline, so that, run one after the other,
// no operation's bytes fall between another's and move the receiver's
// address pointer. A read that gets no answer returns nothing; a write that is
// refused or cannot be sent returns false. Only a write that went out raises
// its change event, with the value the caller passed. A mode, filter,
// attenuator or AGC code the receiver does not take (receiverTakes), or a
// memory record that is not one of its own (isRecordOf), is refused before
// anything goes out; those setters say which way they ended (SendResult).
#include "drivers/sent.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

namespace dovrane {

class CommPort;

namespace ar7030 {
class Sequence;
struct LevelRegister;
}

class clsAR7030 : public QObject {
    Q_OBJECT
public:
    explicit clsAR7030(CommPort& port, QObject* parent = nullptr);

    // Sends the read command and returns the receiver's answer byte.
    QCoro::Task<std::optional<int>> readbyte();
    QCoro::Task<bool> Reset();
    // Eight characters of firmware identification.
    QCoro::Task<std::optional<QString>> Firmware();

    QCoro::Task<std::optional<int>> PowerOnOff();          // 1 on, 0 off
    QCoro::Task<bool> PowerOnOff(int v);                   // 0 or 1
    QCoro::Task<std::optional<int>> Attenuator();          // code 0..5
    QCoro::Task<SendResult> Attenuator(int v);
    QCoro::Task<std::optional<int>> Bandwidth();           // filter 1..6
    QCoro::Task<SendResult> Bandwidth(int v);
    QCoro::Task<std::optional<int>> Mode();                // 1..7
    QCoro::Task<SendResult> Mode(int v);
    QCoro::Task<std::optional<int>> Agcspeed();            // 0..3
    QCoro::Task<SendResult> Agcspeed(int v);
    QCoro::Task<std::optional<double>> FrequencyA();       // kHz
    QCoro::Task<bool> FrequencyA(double kHz);
    // Width of fitted filter i (1..6) as "d.d" kHz; "0.0" when none is fitted.
    QCoro::Task<std::optional<QString>> Installedfilter(int i);
    QCoro::Task<std::optional<int>> Volume();              // 0..99
    QCoro::Task<bool> Volume(int v);
    QCoro::Task<std::optional<int>> Leftauxlevel();        // 0..99
    QCoro::Task<bool> Leftauxlevel(int v);
    QCoro::Task<std::optional<int>> Rightauxlevel();       // 0..99
    QCoro::Task<bool> Rightauxlevel(int v);
    QCoro::Task<std::optional<int>> Bass();                // -8..8
    QCoro::Task<bool> Bass(int v);
    QCoro::Task<std::optional<int>> Treble();              // -8..8, even
    QCoro::Task<bool> Treble(int v);
    QCoro::Task<std::optional<int>> PassBandShift();       // raw signed byte 0..255
    QCoro::Task<bool> PassBandShift(int v);
    QCoro::Task<std::optional<int>> Ifgain();              // 0..99
    QCoro::Task<bool> Ifgain(int v);
    QCoro::Task<std::optional<int>> Squelch();             // raw 0..150
    QCoro::Task<bool> Squelch(int v);
    QCoro::Task<std::optional<int>> Beatfreqosc();         // raw signed byte 0..255
    QCoro::Task<bool> Beatfreqosc(int v);
    QCoro::Task<std::optional<float>> Smeter();            // S units 0..18

    // Memory channel n (0..99) as its 35-column MemoryRecord.
    QCoro::Task<std::optional<QString>> Memory(int n);
    QCoro::Task<bool> Memory(int n, QString record);
    // Receiver clock "hh:mm:ss".
    QCoro::Task<std::optional<QString>> RxClock();
    QCoro::Task<bool> RxClock(QString t);

signals:
    void PoweronoffChanged(int v);
    void AttenuatorChanged(int v);
    void BandwidthChanged(int v);
    void ModeChanged(int v);
    void AgcspeedChanged(int v);
    void FrequencyAChanged(double kHz);
    void VolumeChanged(int v);
    void BassChanged(int v);
    void TrebleChanged(int v);
    void PassbandshiftChanged(int v);
    void IfgainChanged(int v);
    void SquelchChanged(int v);
    void BeatfreqoscChanged(int v);
    void LeftauxlevelChanged(int v);
    void RightauxlevelChanged(int v);

private:
    // Sends a whole run of steps; false when it is invalid or not taken.
    QCoro::Task<bool> send(ar7030::Sequence seq);
    // Sends the selection steps, then count reads, one answer byte each.
    QCoro::Task<std::optional<QByteArray>> query(ar7030::Sequence select, int count);
    QCoro::Task<std::optional<int>> readRegister(int page, int address);
    QCoro::Task<std::optional<int>> readLevel(ar7030::LevelRegister reg);
    QCoro::Task<bool> writeLevel(ar7030::LevelRegister reg, int v);
    QCoro::Task<bool> writeShort(int address, int v, int routine, int routine2);
    QCoro::Task<bool> writeByte(int address, int v, int routine, int routine2);

    CommPort& port_;
};

} // namespace dovrane

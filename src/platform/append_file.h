#pragma once
// A text file kept open while lines are added to its end, one byte a
// character (Latin-1), each line ended with CR LF. Used where a run records
// as it goes (the propagation file, the RTTY text file). Each line reaches
// the file when appendLine returns, so a crash loses nothing written so far.
#include <QString>
#include <QtGlobal>

namespace dovrane {

class AppendFile {
public:
    AppendFile();
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens path for appending (created, with its folders, when missing);
    // a file already open is closed first. False and a reason on failure.
    bool open(const QString& path, QString* error = nullptr);
    // Adds text and CR LF. Refuses (false, nothing written) text that
    // Latin-1 cannot hold, or a line when no file is open. A line the disk
    // takes only in part is cut off again, so the file still ends with its
    // last whole line; the reason is the system's own ("No space left on
    // device").
    bool appendLine(const QString& text, QString* error = nullptr);
    void close();
    bool isOpen() const;
    QString path() const;

private:
    int fd_ = -1;
    QString path_;
};

// Whether every character of text has a Latin-1 byte.
bool fitsLatin1(const QString& text);

// For tests: a disk with only `bytes` bytes free for every AppendFile, filling
// as a real one does (a write takes what still fits, the next one fails with
// "No space left on device"); negative for no limit.
void setAppendRoomForTesting(qint64 bytes);

} // namespace dovrane

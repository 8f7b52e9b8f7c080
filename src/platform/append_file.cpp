#include "platform/append_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dovrane {

namespace {

std::atomic<qint64> appendRoom{-1};

// One write(2), through the tests' disk limit when one is set.
ssize_t writeSome(int fd, const char* data, size_t size) {
    const qint64 room = appendRoom.load();
    if (room >= 0) {
        if (room == 0) {
            errno = ENOSPC;
            return -1;
        }
        size = std::min(size, size_t(room));
    }
    const ssize_t written = ::write(fd, data, size);
    if (written > 0 && room >= 0) appendRoom -= written;
    return written;
}

} // namespace

void setAppendRoomForTesting(qint64 bytes) { appendRoom = bytes < 0 ? -1 : bytes; }

bool fitsLatin1(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 0xFF) return false;
    return true;
}

AppendFile::AppendFile() = default;
AppendFile::~AppendFile() { close(); }

bool AppendFile::open(const QString& path, QString* error) {
    close();
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        if (error) *error = QStringLiteral("cannot create the folder %1").arg(info.absolutePath());
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (error) *error = qt_error_string(errno);
        return false;
    }
    fd_ = fd;
    path_ = path;
    return true;
}

bool AppendFile::appendLine(const QString& text, QString* error) {
    if (fd_ < 0) {
        if (error) *error = QStringLiteral("no file is open");
        return false;
    }
    if (!fitsLatin1(text)) {
        if (error) *error = QStringLiteral("the text holds characters that cannot be stored");
        return false;
    }
    const QByteArray line = text.toLatin1() + "\r\n";
    // Written with write(2) itself: a disk that fills takes part of a line
    // and then says why, and both are needed here.
    struct stat st {};
    const bool regular = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    const off_t before = regular ? st.st_size : 0;
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t w = writeSome(fd_, line.constData() + done, size_t(line.size() - done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            const int why = w < 0 ? errno : EIO;
            // Part of a line would be read back as a line of its own (a
            // minute of zeros, a cut text line): the file ends where the
            // last whole line did.
            if (done > 0 && regular) {
                int r;
                do {
                    r = ::ftruncate(fd_, before);
                } while (r < 0 && errno == EINTR);
            }
            if (error) *error = qt_error_string(why);
            return false;
        }
        done += w;
    }
    return true;
}

void AppendFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
}

bool AppendFile::isOpen() const { return fd_ >= 0; }

QString AppendFile::path() const { return path_; }

} // namespace dovrane

/*
 * Writes whole lines at explicit offsets and keeps m_Size as the end of the last good append. Open
 * checks the last byte and removes an unfinished line; Append writes at m_Size, syncs, and moves
 * m_Size only after success, otherwise it calls CutBack. Reads and writes use pread and pwrite, so
 * the descriptor's own position plays no part. One writer per file is assumed, because the size is
 * tracked here and not read again before an append.
 */
#include "platform/services/JsonLinesFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Log.h"

namespace fen {

namespace {

// A line longer than this is not one of ours; the search for the last line stops there.
constexpr std::int64_t kLongestLine = 1 << 20;

std::int64_t FileSize(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

// Reads exactly n bytes or fails: short reads are continued, and an end of file before n counts as
// failure.
bool ReadAt(int fd, char* out, size_t n, std::int64_t at) {
    while (n > 0) {
        const ssize_t got = ::pread(fd, out, n, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        out += got;
        n -= static_cast<size_t>(got);
        at += got;
    }
    return true;
}

// Offset just past the last newline before `end`, 0 when there is none; -1 on a read error.
std::int64_t StartOfLineBefore(int fd, std::int64_t end) {
    char chunk[4096];
    std::int64_t pos = end;
    while (pos > 0 && end - pos < kLongestLine) {
        // Reads backwards in blocks. With end at 5000 the first block covers 904 to 5000 and the
        // second 0 to 904.
        const std::int64_t n = std::min<std::int64_t>(pos, sizeof chunk);
        pos -= n;
        if (!ReadAt(fd, chunk, static_cast<size_t>(n), pos))
            return -1;
        for (std::int64_t i = n - 1; i >= 0; --i)
            if (chunk[i] == '\n')
                return pos + i + 1;
    }
    return pos;
}

} // namespace

JsonLinesFile::~JsonLinesFile() { Close(); }

bool JsonLinesFile::Open(const std::filesystem::path& file) {
    Close();
    m_Path = file;
    struct stat before {};
    // Asked before the open, since O_CREAT hides whether the file was there.
    m_New = ::stat(file.c_str(), &before) != 0;
    m_Fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_Fd < 0) {
        Log::Error("Cannot open " + file.filename().string() + ": " + std::strerror(errno));
        return false;
    }
    m_Size = FileSize(m_Fd);
    if (m_Size < 0) {
        Close();
        return false;
    }
    if (m_Size == 0)
        return true;
    char last = 0;
    if (!ReadAt(m_Fd, &last, 1, m_Size - 1)) {
        Close();
        return false;
    }
    if (last == '\n')
        return true;
    // A write cut short by a crash or a kill: its events are still queued and go again.
    const std::int64_t start = StartOfLineBefore(m_Fd, m_Size);
    if (start < 0 || !CutBack(start)) {
        Close();
        return false;
    }
    Log::Warning("A cut last line was removed from " + file.filename().string());
    return true;
}

void JsonLinesFile::Close() {
    if (m_Fd >= 0)
        ::close(m_Fd);
    m_Fd = -1;
    m_Size = 0;
}

// In a file of the two lines a and bc the size is 5, so end is 4, start is 2 and the result is the
// two bytes bc.
std::string JsonLinesFile::LastLine() const {
    if (m_Fd < 0 || m_Size == 0)
        return {};
    const std::int64_t end = m_Size - 1; // the newline that ends the file
    const std::int64_t start = StartOfLineBefore(m_Fd, end);
    if (start < 0)
        return {};
    std::string line(static_cast<size_t>(end - start), '\0');
    if (!line.empty() && !ReadAt(m_Fd, line.data(), line.size(), start))
        return {};
    return line;
}

bool JsonLinesFile::Append(std::string_view lines) {
    if (m_Fd < 0)
        return false;
    const std::int64_t mark = m_Size;
    std::int64_t at = mark;
    const char* data = lines.data();
    size_t left = lines.size();
    int error = 0;
    while (left > 0) {
        const ssize_t put = ::pwrite(m_Fd, data, left, static_cast<off_t>(at));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            // A write of zero bytes sets no errno, so it is treated as a full disk and not retried
            // forever.
            error = put < 0 ? errno : ENOSPC;
            break;
        }
        data += put;
        left -= static_cast<size_t>(put);
        at += put;
    }
    if (error == 0 && ::fdatasync(m_Fd) != 0)
        error = errno;
    // Syncing a new file does not by itself save its name in the folder, so the folder is synced
    // too.
    if (error == 0 && m_New) {
        if (!SyncFolder())
            error = EIO;
        m_New = false;
    }
    if (error != 0) {
        Log::Error("Cannot write " + m_Path.filename().string() + ": " + std::strerror(error));
        // m_Size still holds the old end here; bytes past it may have reached the file and are cut
        // off.
        CutBack(mark);
        return false;
    }
    m_Size = at;
    return true;
}

bool JsonLinesFile::CutBack(std::int64_t mark) {
    if (m_Fd < 0)
        return false;
    if (::ftruncate(m_Fd, static_cast<off_t>(mark)) != 0 || ::fdatasync(m_Fd) != 0) {
        Log::Error("Cannot cut " + m_Path.filename().string() + " back: " + std::strerror(errno));
        // It is unclear how much was cut, so the real size is asked for.
        m_Size = FileSize(m_Fd);
        return false;
    }
    m_Size = mark;
    return true;
}

bool JsonLinesFile::SyncFolder() const {
    const std::filesystem::path folder = m_Path.has_parent_path() ? m_Path.parent_path() : std::filesystem::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace fen

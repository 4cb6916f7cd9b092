#pragma once
// An append-only file of whole lines that a reader can trust: an append either lands
// whole and synced to the disk, or the file is cut back to where it was, so a failed
// write (disk full, file size limit) never leaves half a line for the next one to
// follow. A line cut by a crash mid-write is removed when the file is opened.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fen {

class JsonLinesFile {
public:
    JsonLinesFile() = default;
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // Opens (or creates) the file for appending and drops a cut last line. False when
    // it cannot be opened; the logs name the file, never its folder.
    bool Open(const std::filesystem::path& file);
    void Close();
    bool isOpen() const { return m_Fd >= 0; }

    // The last whole line without its newline; empty for an empty file.
    std::string LastLine() const;
    // Size in bytes: a mark to cut back to.
    std::int64_t size() const { return m_Size; }

    // Appends text that ends with a newline and syncs it to the disk. On failure the
    // file is cut back to its size before the call and false is returned.
    bool Append(std::string_view lines);
    // Cuts the file back to a mark taken earlier (undoes appends after it) and syncs.
    bool CutBack(std::int64_t mark);

private:
    bool SyncFolder() const;

    int m_Fd = -1;
    std::int64_t m_Size = 0;
    std::filesystem::path m_Path;
    // Created by this open: its folder entry needs a sync after the first append.
    bool m_New = false;
};

} // namespace fen

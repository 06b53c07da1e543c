// File access for readers and exporters.
//
// Readers never touch the disk directly: they open their data file and its
// companions through an IFileSystem, which hands back a CFile holding the
// file's bytes. Every read is bounded by the file's length, so a short or
// truncated file gives short reads (a count the reader checks), never
// undefined behaviour. Tests and fuzzers use an in-memory file system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<uint8_t>;

// The bytes of an opened file, wherever they are: held in memory, or left on
// the disk and read where they lie. One content is shared by every CFile
// opened on it (the open sequence and the reader it calls).
class CFileContent {
public:
    virtual ~CFileContent() = default;
    // The length when the file was opened.
    virtual int64_t Length() const = 0;
    // Copies up to n bytes from offset into buffer; returns the number
    // copied. Fewer at the end, and fewer where the file has shrunk since it
    // was opened or cannot be read any further: the bytes that could be read
    // are all the file has for its readers.
    virtual size_t ReadAt(int64_t offset, void* buffer, size_t n) const = 0;
    // All the bytes, when they are in memory; nullptr when they are not.
    virtual const Bytes* InMemory() const { return nullptr; }
    // The bytes where they lie, Length() of them, when the content can hand
    // them over: held in memory or mapped. Mapped bytes fault when the file
    // has shrunk under the map, so they are read only inside files::Guarded.
    // nullptr when the content is read by copies only.
    virtual const uint8_t* Direct() const {
        const Bytes* bytes = InMemory();
        return bytes ? bytes->data() : nullptr;
    }
    // Whether the file is still as long as it was at the open. A pass over
    // the Direct() bytes that asks after it finds a file cut short under
    // its map, whose last page reads as zeros rather than as a fault.
    virtual bool StillWhole() const { return true; }
    // Hints for a pass over the Direct() bytes: the n bytes from offset are
    // about to be read (mapped in at once, not page by page as they are
    // touched), and have been read (let go, so that the process does not
    // hold the whole file while it passes over it; they stay in the page
    // cache). Bytes in memory ignore both.
    virtual void WillRead(int64_t offset, int64_t n) const { (void)offset, (void)n; }
    virtual void HaveRead(int64_t offset, int64_t n) const { (void)offset, (void)n; }
    // Whether a pass over the Direct() bytes costs less read where they lie
    // than copied out of the page cache: the system maps the file's pages a
    // large block (kLargeBlock) at a time, where its page cache holds them
    // in blocks that large, so that a pass takes a fault a block; pages
    // mapped a few at a time cost more than the copy. Tried, the first time
    // it is asked, on a few whole blocks of the n bytes from offset (mapped
    // in and let go), the most of them deciding, and the answer kept for
    // the file; false where they hold no whole block, for bytes in memory
    // and for content read by copies.
    virtual bool MapsLargeBlocks(int64_t offset, int64_t n) const {
        (void)offset, (void)n;
        return false;
    }
    // Whether the system maps the large block from offset (a block's start
    // in the address space, the block whole within the content) at once;
    // it is left mapped when it does (to be let go with HaveRead), else let
    // go. False for bytes in memory and for content read by copies.
    virtual bool MapsBlockAtOnce(int64_t offset) const {
        (void)offset;
        return false;
    }
    // Those blocks: 2 MiB, aligned so in the address space.
    static constexpr int64_t kLargeBlock = int64_t{2} << 20;
};

namespace files {
// Runs body(context) so that a fault in reading mapped bytes (a file that
// has shrunk since it was mapped) ends the body instead of the process:
// false when it did. The body must leave nothing to clean up when it is cut
// short: it reads and writes memory that is already there, and holds no
// object with a destructor, takes no lock and allocates nothing. A fault
// outside a guarded body goes to the handler there was before.
bool Guarded(void (*body)(void*), void* context);
template <class Body> bool Guarded(Body& body) {
    return Guarded([](void* c) { (*static_cast<Body*>(c))(); }, &body);
}
// Copies n bytes from mapped (or in-memory) bytes, guarded; the number
// copied, fewer from the first page that could not be read.
size_t GuardedCopy(void* to, const uint8_t* from, size_t n);
} // namespace files

// Bytes in memory.
class MemoryContent final : public CFileContent {
public:
    explicit MemoryContent(std::shared_ptr<const Bytes> data);
    int64_t Length() const override { return static_cast<int64_t>(m_data->size()); }
    size_t ReadAt(int64_t offset, void* buffer, size_t n) const override;
    const Bytes* InMemory() const override { return m_data.get(); }

private:
    std::shared_ptr<const Bytes> m_data;
};

// An opened file: its content and a read position. Reads past the end return
// fewer bytes than asked for, as the old framework's CFile::Read did. A file
// whose content is on the disk is read through a small window, so that the
// many small reads of a header walk cost one system call per window, and
// large reads go straight to the caller's buffer.
class CFile {
public:
    explicit CFile(std::shared_ptr<const Bytes> data, std::string path = {});
    explicit CFile(std::shared_ptr<const CFileContent> content, std::string path = {});

    // Reads up to n bytes into buffer; returns the number read (fewer at the
    // end). The many small reads of the readers are served here, inline,
    // from memory or from the window.
    size_t Read(void* buffer, size_t n) {
        const uint8_t* from = nullptr;
        if (n == 0) {
            return 0;
        }
        if (m_memory) {
            if (static_cast<int64_t>(n) <= m_length - m_pos) {
                from = m_memory->data() + m_pos;
            }
        } else if (m_pos >= m_windowStart &&
                   static_cast<int64_t>(n) <=
                       m_windowStart + static_cast<int64_t>(m_windowSize) - m_pos) {
            from = m_window.data() + (m_pos - m_windowStart);
        }
        if (!from) {
            return ReadOn(buffer, n);
        }
        std::memcpy(buffer, from, n);
        m_pos += static_cast<int64_t>(n);
        return n;
    }
    // Reads up to n bytes from offset without moving the position.
    size_t ReadAt(int64_t offset, void* buffer, size_t n);
    // The n bytes from offset: where the content is in memory the bytes
    // themselves, else a copy in scratch. Shorter at the end of the file.
    std::pair<const uint8_t*, size_t> View(int64_t offset, size_t n, Bytes& scratch);
    // Moves to an absolute position. A position beyond the end is refused
    // (returns false, position unchanged); the end itself is allowed.
    bool Seek(int64_t position);
    // Moves relative to the current position, with the same rule.
    bool SeekRelative(int64_t offset);
    int64_t GetPosition() const { return m_pos; }
    // The length at the open, or less once a read has found the file shorter.
    int64_t GetLength() const { return m_length; }
    bool AtEnd() const { return m_pos >= m_length; }
    // Bytes that remain from the position to the end.
    int64_t Remaining() const { return GetLength() - GetPosition(); }

    // Text-mode line read in the manner of CStdioFile::ReadString(buf, n):
    // reads at most maxChars - 1 characters, stopping after a line feed,
    // which is kept in the result. A carriage return before the line feed is
    // dropped (text mode). Returns nullopt at the end of the file.
    std::optional<std::string> ReadString(size_t maxChars);

    // Every byte of the file. Content that is not in memory is read whole
    // for this, once: meant for small files (settings), not for data files.
    const Bytes& Data() const;
    // The file's bytes where they lie (see CFileContent::Direct), the
    // length at the open of them; nullptr when it is read by copies.
    const uint8_t* Direct() const { return m_content->Direct(); }
    bool StillWhole() const { return m_content->StillWhole(); }
    void WillRead(int64_t offset, int64_t n) const { m_content->WillRead(offset, n); }
    void HaveRead(int64_t offset, int64_t n) const { m_content->HaveRead(offset, n); }
    // The content itself, to open the same file again without reading it.
    const std::shared_ptr<const CFileContent>& SharedContent() const { return m_content; }
    const std::string& GetFilePath() const { return m_path; }

private:
    // The byte at pos through the window; false beyond the end.
    bool ByteAt(int64_t pos, uint8_t& byte);
    // Read beyond what memory or the window holds at the position.
    size_t ReadOn(void* buffer, size_t n);
    // Copies from the content, noting a file found shorter than at the open.
    size_t Fetch(int64_t offset, void* buffer, size_t n);

    std::shared_ptr<const CFileContent> m_content;
    const Bytes* m_memory = nullptr; // the content's bytes, when in memory
    int64_t m_length = 0;
    int64_t m_pos = 0;
    std::string m_path;
    // The window over content on the disk.
    Bytes m_window;
    int64_t m_windowStart = 0;
    size_t m_windowSize = 0;
    mutable std::shared_ptr<const Bytes> m_whole; // Data() of content on the disk
};

// Where files come from and go to.
class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    // Opens the file at exactly this path.
    virtual std::unique_ptr<CFile> Open(const std::string& path) const = 0;
    // Whether a readable file is at exactly this path (without reading it
    // where the file system can tell).
    virtual bool Exists(const std::string& path) const { return Open(path) != nullptr; }
    // Names of the entries of a directory (files only), for companion lookup.
    virtual std::vector<std::string> ListDirectory(const std::string& dir) const = 0;
    // Writes a whole file: to a temporary beside it, then renamed over the
    // target, so an interrupted write never leaves a half-written file.
    virtual bool WriteFile(const std::string& path, const Bytes& bytes) = 0;
    // Why the last WriteFile failed, in the system's words ("Permission
    // denied"); empty when it did not fail or the reason is unknown.
    virtual std::string LastWriteError() const { return {}; }
    // Makes a directory and its parents where they are missing; true when it
    // exists afterwards.
    virtual bool EnsureDirectory(const std::string& dir) {
        (void)dir;
        return true;
    }

    // Opens a companion file: the exact name first, then a case-insensitive
    // match of its file name in the same directory, because data copied from
    // Windows systems arrives in any case.
    std::unique_ptr<CFile> OpenCompanion(const std::string& path) const;
    // The path that OpenCompanion would open, or nullopt.
    std::optional<std::string> FindCompanion(const std::string& path) const;
};

// The real disk. Small files are read whole into memory when opened; larger
// ones stay on the disk and are read where they lie, so that a reader pays
// in time and memory for the bytes it uses, not for the file: mapped
// read-only, with the length taken at the open (where the map cannot be made,
// or when the file system is told not to map, by positioned reads). Files
// larger than kMaxFileBytes are refused as if they could not be opened.
class DiskFileSystem final : public IFileSystem {
public:
    static constexpr int64_t kMaxFileBytes = int64_t{2} << 30; // 2 GiB
    // Files up to this size are read whole at the open.
    static constexpr int64_t kWholeReadBytes = int64_t{1} << 20; // 1 MiB
    enum class Access { Map, PositionedReads };
    explicit DiskFileSystem(int64_t wholeReadBytes = kWholeReadBytes, Access access = Access::Map)
        : m_wholeReadBytes(wholeReadBytes), m_access(access) {}
    std::unique_ptr<CFile> Open(const std::string& path) const override;
    bool Exists(const std::string& path) const override;
    std::vector<std::string> ListDirectory(const std::string& dir) const override;
    bool WriteFile(const std::string& path, const Bytes& bytes) override;
    std::string LastWriteError() const override { return m_lastWriteError; }
    bool EnsureDirectory(const std::string& dir) override;

private:
    int64_t m_wholeReadBytes;
    Access m_access;
    std::string m_lastWriteError;
};

// Files held in memory, keyed by path; used by tests, fuzzers and fixtures.
class MemoryFileSystem final : public IFileSystem {
public:
    void Add(const std::string& path, Bytes bytes);
    void Add(const std::string& path, const std::string& text);
    void Remove(const std::string& path);
    bool Contains(const std::string& path) const { return m_files.count(path) != 0; }
    const Bytes* Get(const std::string& path) const;

    std::unique_ptr<CFile> Open(const std::string& path) const override;
    std::vector<std::string> ListDirectory(const std::string& dir) const override;
    bool WriteFile(const std::string& path, const Bytes& bytes) override;

private:
    std::map<std::string, std::shared_ptr<const Bytes>> m_files;
};

// A file system that serves files it holds and passes every other request
// on. The document holds its data file while a reader loads it, so that the
// file is opened once and its bytes are read from the disk once, not once by
// the open sequence and again by the reader.
class HeldFileSystem final : public IFileSystem {
public:
    explicit HeldFileSystem(IFileSystem* next) : m_next(next) {}
    void Hold(const CFile& file) { m_held[file.GetFilePath()] = file.SharedContent(); }
    void ReleaseAll() { m_held.clear(); }

    std::unique_ptr<CFile> Open(const std::string& path) const override;
    bool Exists(const std::string& path) const override;
    std::vector<std::string> ListDirectory(const std::string& dir) const override;
    bool WriteFile(const std::string& path, const Bytes& bytes) override;
    std::string LastWriteError() const override {
        return m_next ? m_next->LastWriteError() : std::string();
    }
    bool EnsureDirectory(const std::string& dir) override;

private:
    IFileSystem* m_next;
    std::map<std::string, std::shared_ptr<const CFileContent>> m_held;
};

// Path helpers on POSIX paths ('/' separates directories).
namespace paths {
// Everything before the last '/' ("/" for a file at the root), or "" when
// there is none.
std::string Directory(const std::string& path);
// Everything after the last '/', or the whole path.
std::string FileName(const std::string& path);
// Joins a directory and a name with one '/'.
std::string Join(const std::string& dir, const std::string& name);
std::string ToUpper(std::string s);
bool EqualsNoCase(const std::string& a, const std::string& b);
// The naming rule of exported files: ext (with its point) is appended when
// the file name has no point of its own. A point in a directory name does
// not count; a name that has one ("RUN5.EMF", even "RUN5.") is kept.
std::string WithExtensionIfNone(const std::string& path, const std::string& ext);
// A data system keeps each run in a folder named after it with ".D" (either
// case); trailing '/'s are ignored.
bool IsRunFolderName(const std::string& path);
// The files of a run folder that the viewer opens: chromatograms (".CH"),
// scan files (".MS") and interchange files (".CDF"), in either case. The
// other files there (peak tables, ion maps, methods) are companions, read
// with these.
bool IsRunDataFileName(const std::string& name);
} // namespace paths

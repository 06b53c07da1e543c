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
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// An opened file: its bytes and a read position. Reads past the end return
// fewer bytes than asked for, as the old framework's CFile::Read did.
class CFile {
public:
    explicit CFile(std::shared_ptr<const Bytes> data, std::string path = {});

    // Reads up to n bytes into buffer; returns the number read (fewer at the end).
    size_t Read(void* buffer, size_t n);
    // Moves to an absolute position. A position beyond the end is refused
    // (returns false, position unchanged); the end itself is allowed.
    bool Seek(int64_t position);
    // Moves relative to the current position, with the same rule.
    bool SeekRelative(int64_t offset);
    int64_t GetPosition() const { return static_cast<int64_t>(m_pos); }
    int64_t GetLength() const { return static_cast<int64_t>(m_data->size()); }
    bool AtEnd() const { return m_pos >= m_data->size(); }
    // Bytes that remain from the position to the end.
    int64_t Remaining() const { return GetLength() - GetPosition(); }

    // Text-mode line read in the manner of CStdioFile::ReadString(buf, n):
    // reads at most maxChars - 1 characters, stopping after a line feed,
    // which is kept in the result. A carriage return before the line feed is
    // dropped (text mode). Returns nullopt at the end of the file.
    std::optional<std::string> ReadString(size_t maxChars);

    const Bytes& Data() const { return *m_data; }
    // The bytes themselves, to open the same file again without reading it.
    const std::shared_ptr<const Bytes>& SharedData() const { return m_data; }
    const std::string& GetFilePath() const { return m_path; }

private:
    std::shared_ptr<const Bytes> m_data;
    size_t m_pos = 0;
    std::string m_path;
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

// The real disk. Files are read whole into memory when opened; files larger
// than kMaxFileBytes are refused as if they could not be opened.
class DiskFileSystem final : public IFileSystem {
public:
    static constexpr int64_t kMaxFileBytes = int64_t{2} << 30; // 2 GiB
    std::unique_ptr<CFile> Open(const std::string& path) const override;
    bool Exists(const std::string& path) const override;
    std::vector<std::string> ListDirectory(const std::string& dir) const override;
    bool WriteFile(const std::string& path, const Bytes& bytes) override;
    std::string LastWriteError() const override { return m_lastWriteError; }
    bool EnsureDirectory(const std::string& dir) override;

private:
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

// A file system that serves files it holds from memory and passes every
// other request on. The document holds its data file while a reader loads
// it, so that the file is read from the disk once, not once by the open
// sequence and again by the reader.
class HeldFileSystem final : public IFileSystem {
public:
    explicit HeldFileSystem(IFileSystem* next) : m_next(next) {}
    void Hold(const CFile& file) { m_held[file.GetFilePath()] = file.SharedData(); }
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
    std::map<std::string, std::shared_ptr<const Bytes>> m_held;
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
} // namespace paths

#include "platform/Files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

CFile::CFile(std::shared_ptr<const Bytes> data, std::string path)
    : m_data(data ? std::move(data) : std::make_shared<const Bytes>()), m_path(std::move(path)) {}

size_t CFile::Read(void* buffer, size_t n) {
    const size_t size = m_data->size();
    const size_t available = m_pos < size ? size - m_pos : 0;
    const size_t count = std::min(n, available);
    if (count > 0) {
        std::memcpy(buffer, m_data->data() + m_pos, count);
        m_pos += count;
    }
    return count;
}

bool CFile::Seek(int64_t position) {
    if (position < 0 || position > GetLength()) {
        return false;
    }
    m_pos = static_cast<size_t>(position);
    return true;
}

bool CFile::SeekRelative(int64_t offset) {
    // Compared with the room on either side before adding, so that an offset
    // taken from a file, however large, can never overflow the sum.
    if (offset > Remaining() || offset < -GetPosition()) {
        return false;
    }
    return Seek(GetPosition() + offset);
}

std::optional<std::string> CFile::ReadString(size_t maxChars) {
    if (AtEnd()) {
        return std::nullopt;
    }
    std::string line;
    const size_t limit = maxChars > 0 ? maxChars - 1 : 0;
    const Bytes& data = *m_data;
    while (line.size() < limit && m_pos < data.size()) {
        char c = static_cast<char>(data[m_pos]);
        if (c == '\r' && m_pos + 1 < data.size() && data[m_pos + 1] == '\n') {
            ++m_pos; // text mode: CR LF reads as LF
            continue;
        }
        ++m_pos;
        line.push_back(c);
        if (c == '\n') {
            break;
        }
    }
    return line;
}

std::optional<std::string> IFileSystem::FindCompanion(const std::string& path) const {
    if (Exists(path)) {
        return path;
    }
    const std::string dir = paths::Directory(path);
    const std::string name = paths::FileName(path);
    std::vector<std::string> entries = ListDirectory(dir);
    std::sort(entries.begin(), entries.end()); // the same match on every run
    for (const std::string& entry : entries) {
        if (paths::EqualsNoCase(entry, name)) {
            return dir.empty() ? entry : paths::Join(dir, entry);
        }
    }
    return std::nullopt;
}

std::unique_ptr<CFile> IFileSystem::OpenCompanion(const std::string& path) const {
    if (auto found = FindCompanion(path)) {
        return Open(*found);
    }
    return nullptr;
}

// --- DiskFileSystem ---------------------------------------------------------

std::unique_ptr<CFile> DiskFileSystem::Open(const std::string& path) const {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        return nullptr;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        return nullptr;
    }
    auto bytes = std::make_shared<Bytes>();
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long length = std::ftell(f);
        if (length < 0 || length > kMaxFileBytes) {
            std::fclose(f);
            return nullptr;
        }
        std::fseek(f, 0, SEEK_SET);
        bytes->resize(static_cast<size_t>(length));
        size_t got = bytes->empty() ? 0 : std::fread(bytes->data(), 1, bytes->size(), f);
        bytes->resize(got);
    }
    std::fclose(f);
    return std::make_unique<CFile>(std::move(bytes), path);
}

bool DiskFileSystem::Exists(const std::string& path) const {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec) &&
           ::access(path.c_str(), R_OK) == 0;
}

std::vector<std::string> DiskFileSystem::ListDirectory(const std::string& dir) const {
    std::vector<std::string> names;
    std::error_code ec;
    const std::filesystem::path where =
        dir.empty() ? std::filesystem::path(".") : std::filesystem::path(dir);
    for (auto it = std::filesystem::directory_iterator(where, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            names.push_back(it->path().filename().string());
        }
    }
    return names;
}

bool DiskFileSystem::WriteFile(const std::string& path, const Bytes& bytes) {
    m_lastWriteError.clear();
    // The first failing step's errno names the reason.
    int reason = 0;
    const auto note = [&reason](bool ok) {
        if (!ok && reason == 0) {
            reason = errno != 0 ? errno : EIO;
        }
        return ok;
    };
    const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
    errno = 0;
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!note(f != nullptr)) {
        m_lastWriteError = std::strerror(reason);
        return false;
    }
    bool ok = note(bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
    ok = note(std::fflush(f) == 0) && ok;
    ok = note(::fsync(::fileno(f)) == 0) && ok;
    ok = note(std::fclose(f) == 0) && ok;
    if (!ok || !note(std::rename(temporary.c_str(), path.c_str()) == 0)) {
        std::remove(temporary.c_str());
        m_lastWriteError = std::strerror(reason);
        return false;
    }
    return true;
}

bool DiskFileSystem::EnsureDirectory(const std::string& dir) {
    if (dir.empty()) {
        return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return std::filesystem::is_directory(dir, ec);
}

// --- MemoryFileSystem -------------------------------------------------------

void MemoryFileSystem::Add(const std::string& path, Bytes bytes) {
    m_files[path] = std::make_shared<const Bytes>(std::move(bytes));
}

void MemoryFileSystem::Add(const std::string& path, const std::string& text) {
    Add(path, Bytes(text.begin(), text.end()));
}

void MemoryFileSystem::Remove(const std::string& path) {
    m_files.erase(path);
}

const Bytes* MemoryFileSystem::Get(const std::string& path) const {
    auto it = m_files.find(path);
    return it == m_files.end() ? nullptr : it->second.get();
}

std::unique_ptr<CFile> MemoryFileSystem::Open(const std::string& path) const {
    auto it = m_files.find(path);
    if (it == m_files.end()) {
        return nullptr;
    }
    return std::make_unique<CFile>(it->second, path);
}

std::vector<std::string> MemoryFileSystem::ListDirectory(const std::string& dir) const {
    std::vector<std::string> names;
    for (const auto& [path, data] : m_files) {
        if (paths::Directory(path) == dir) {
            names.push_back(paths::FileName(path));
        }
    }
    return names;
}

bool MemoryFileSystem::WriteFile(const std::string& path, const Bytes& bytes) {
    Add(path, bytes);
    return true;
}

// --- HeldFileSystem -----------------------------------------------------------

std::unique_ptr<CFile> HeldFileSystem::Open(const std::string& path) const {
    if (auto it = m_held.find(path); it != m_held.end()) {
        return std::make_unique<CFile>(it->second, path);
    }
    return m_next ? m_next->Open(path) : nullptr;
}

bool HeldFileSystem::Exists(const std::string& path) const {
    return m_held.count(path) != 0 || (m_next && m_next->Exists(path));
}

std::vector<std::string> HeldFileSystem::ListDirectory(const std::string& dir) const {
    return m_next ? m_next->ListDirectory(dir) : std::vector<std::string>{};
}

bool HeldFileSystem::WriteFile(const std::string& path, const Bytes& bytes) {
    m_held.erase(path);
    return m_next && m_next->WriteFile(path, bytes);
}

bool HeldFileSystem::EnsureDirectory(const std::string& dir) {
    return m_next && m_next->EnsureDirectory(dir);
}

// --- paths ------------------------------------------------------------------

namespace paths {

std::string Directory(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return std::string();
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string FileName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty()) {
        return name;
    }
    if (dir.back() == '/') {
        return dir + name;
    }
    return dir + "/" + name;
}

std::string ToUpper(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

std::string WithExtensionIfNone(const std::string& path, const std::string& ext) {
    const size_t point = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (point == std::string::npos || (slash != std::string::npos && point < slash)) {
        return path + ext;
    }
    return path;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ToUpper(a) == ToUpper(b);
}

} // namespace paths

#include "platform/Files.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <csetjmp>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The window over content on the disk: large enough that a header walk or a
// line-by-line reader makes few system calls, small beside any data file.
constexpr size_t kWindowBytes = 64 * 1024;

// Up to n bytes from offset of an open file descriptor, by positioned reads
// (which leave no shared position behind); fewer at the end or on an error.
size_t ReadFromDescriptor(int fd, int64_t offset, uint8_t* out, size_t n) {
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd, out + done, n - done,
                                    static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break; // the end, or a read error: what was read is what there is
        }
        done += static_cast<size_t>(got);
    }
    return done;
}

// A file left on the disk, read where its bytes lie.
class DiskContent final : public CFileContent {
public:
    DiskContent(int fd, int64_t length) : m_fd(fd), m_length(length) {}
    ~DiskContent() override { ::close(m_fd); }
    DiskContent(const DiskContent&) = delete;
    DiskContent& operator=(const DiskContent&) = delete;

    int64_t Length() const override { return m_length; }
    size_t ReadAt(int64_t offset, void* buffer, size_t n) const override {
        if (offset < 0 || offset >= m_length) {
            return 0;
        }
        n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), m_length - offset));
        return ReadFromDescriptor(m_fd, offset, static_cast<uint8_t*>(buffer), n);
    }

private:
    int m_fd;
    int64_t m_length;
};

// --- Guarded reads of mapped bytes ---
//
// A page of a mapped file that lies beyond the file's end (the file shrank
// after it was mapped) raises SIGBUS when it is read. The handler, installed
// once, jumps back out of the guarded body of this thread, if there is one;
// any other SIGBUS goes where it went before.

thread_local sigjmp_buf* t_guard = nullptr;
struct sigaction g_previousBusAction {};

void OnBusFault(int signal, siginfo_t* info, void* context) {
    if (sigjmp_buf* const guard = t_guard) {
        t_guard = nullptr;
        siglongjmp(*guard, 1);
    }
    const struct sigaction& previous = g_previousBusAction;
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction) {
        previous.sa_sigaction(signal, info, context);
        return;
    }
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler) {
        previous.sa_handler(signal);
        return;
    }
    // The default action: a fault repeats on return and ends the process
    // then; a signal sent by someone is sent again.
    ::signal(SIGBUS, SIG_DFL);
    if (info && info->si_code <= 0) {
        ::raise(SIGBUS);
    }
}

void InstallBusHandler() {
    struct sigaction action {};
    action.sa_sigaction = OnBusFault;
    // Not deferred: the guarded body is left by a jump that restores no
    // signal mask, so SIGBUS must not stay blocked after it.
    action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &g_previousBusAction);
}

// A file mapped read-only, its length taken at the open. The file stays
// open beside its map, so that a read can tell how long it is now: a file
// that has shrunk since the open ends, for its readers, at its new end, as
// the positioned reads would have it (within the last page the map would
// give zeros past the end, beyond it a fault).
class MappedContent final : public CFileContent {
public:
    static constexpr size_t kCopiedByTheSystem = size_t{64} << 10;

    MappedContent(int fd, const uint8_t* bytes, int64_t length)
        : m_fd(fd), m_bytes(bytes), m_length(length) {}
    ~MappedContent() override {
        ::munmap(const_cast<uint8_t*>(m_bytes), static_cast<size_t>(m_length));
        ::close(m_fd);
    }
    MappedContent(const MappedContent&) = delete;
    MappedContent& operator=(const MappedContent&) = delete;

    int64_t Length() const override { return m_length; }
    size_t ReadAt(int64_t offset, void* buffer, size_t n) const override {
        const int64_t now = LengthNow();
        if (offset < 0 || offset >= now) {
            return 0;
        }
        n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), now - offset));
        // A large block is copied by the system from the page cache, which
        // maps no page into the process, so that copies on several cores at
        // once do not queue for the process's page tables.
        if (n >= kCopiedByTheSystem) {
            return ReadFromDescriptor(m_fd, offset, static_cast<uint8_t*>(buffer), n);
        }
        return files::GuardedCopy(buffer, m_bytes + offset, n);
    }
    const uint8_t* Direct() const override { return m_bytes; }
    bool StillWhole() const override { return LengthNow() >= m_length; }
    void WillRead(int64_t offset, int64_t n) const override {
#ifdef MADV_POPULATE_READ
        Advise(offset, n, MADV_POPULATE_READ, false);
#else
        Advise(offset, n, MADV_WILLNEED, false);
#endif
    }
    void HaveRead(int64_t offset, int64_t n) const override {
        Advise(offset, n, MADV_DONTNEED, true);
    }
    bool MapsBlockAtOnce(int64_t offset) const override {
        const auto start = reinterpret_cast<uintptr_t>(m_bytes);
        const auto at = start + static_cast<uintptr_t>(offset);
        if (offset < 0 || offset > m_length - kLargeBlock ||
            at % static_cast<uintptr_t>(kLargeBlock) != 0) {
            return false;
        }
        return LargeBlockAt(at, true);
    }
    bool MapsLargeBlocks(int64_t offset, int64_t n) const override {
        const auto start = reinterpret_cast<uintptr_t>(m_bytes);
        const auto block = static_cast<uintptr_t>(kLargeBlock);
        const int64_t end = std::clamp<int64_t>(offset + std::max<int64_t>(n, 0), 0, m_length);
        offset = std::clamp<int64_t>(offset, 0, end);
        // The whole blocks of the bytes, [first, first + blocks * block).
        const uintptr_t first = (start + static_cast<uintptr_t>(offset) + block - 1) & ~(block - 1);
        const uintptr_t stop = (start + static_cast<uintptr_t>(end)) & ~(block - 1);
        if (stop <= first) {
            return false;
        }
        // Asked once for the file: the passes of a run come a few thousand
        // scans at a time, and every ion window makes passes of its own.
        const int known = m_largeBlocks.load(std::memory_order_relaxed);
        if (known >= 0) {
            return known == 1;
        }
        const uintptr_t blocks = (stop - first) / block;
        // The page cache may hold a file in blocks of several sizes (pages
        // read back after they were dropped come in the sizes of the
        // system's read-ahead), so a few blocks spread over the bytes are
        // tried, and the most of them decide.
        constexpr uintptr_t kTried = 8;
        const uintptr_t tried = std::min(blocks, kTried);
        uintptr_t large = 0;
        for (uintptr_t k = 0; k < tried; ++k) {
            large +=
                LargeBlockAt(first + (blocks * (2 * k + 1) / (2 * tried)) * block, false) ? 1 : 0;
        }
        const bool answer = 2 * large >= tried;
        m_largeBlocks.store(answer ? 1 : 0, std::memory_order_relaxed);
        return answer;
    }

private:
    // Whether the system maps the block at address block (whole within the
    // map) at once. It is let go first, so that pages mapped in before are
    // not taken for a block mapped at once; then three bytes of it are
    // read (its first, one half-way and its last), and the faults of this
    // thread counted: one for a block mapped whole, one for each byte where
    // its pages are mapped a few at a time (the system maps the neighbours
    // of a faulting page with it, never as far as the next byte). Reading
    // every page would map a block of small pages in, which costs more than
    // a copy of it. The block is let go again after, but for a block mapped
    // whole when keep says so.
    bool LargeBlockAt(uintptr_t block, bool keep) const {
        const int64_t at = static_cast<int64_t>(block - reinterpret_cast<uintptr_t>(m_bytes));
        HaveRead(at, kLargeBlock);
        const auto faults = [] {
            struct rusage usage {};
            ::getrusage(RUSAGE_THREAD, &usage);
            return usage.ru_minflt + usage.ru_majflt;
        };
        const long before = faults();
        unsigned sum = 0;
        const uintptr_t half = block + static_cast<uintptr_t>(kLargeBlock / 2);
        const uintptr_t last = block + static_cast<uintptr_t>(kLargeBlock) - 1;
        auto touch = [&sum, block, half, last] {
            for (const uintptr_t byte : {block, half, last}) {
                sum += *reinterpret_cast<const volatile uint8_t*>(byte);
            }
        };
        const bool whole = files::Guarded(touch);
        const long taken = faults() - before;
        (void)sum;
        // One fault more than the block's own is let pass (the stack's).
        const bool large = whole && taken <= 2;
        if (!large || !keep) {
            HaveRead(at, kLargeBlock);
        }
        return large;
    }

    // Advice on the pages of [offset, offset + n): those it touches, or
    // those it holds whole (what is let go must not take a neighbour's
    // page). Refused advice changes nothing.
    void Advise(int64_t offset, int64_t n, int advice, bool whole) const {
        constexpr int64_t kPage = 4096;
        int64_t end = std::clamp<int64_t>(offset + std::max<int64_t>(n, 0), 0, m_length);
        offset = std::clamp<int64_t>(offset, 0, end);
        int64_t from = offset / kPage * kPage;
        if (whole) {
            from = (offset + kPage - 1) / kPage * kPage;
            end = end == m_length ? end : end / kPage * kPage;
        }
        if (end > from) {
            ::madvise(const_cast<uint8_t*>(m_bytes) + from, static_cast<size_t>(end - from),
                      advice);
        }
    }

    // The file's length now, never more than at the open.
    int64_t LengthNow() const {
        struct stat st {};
        if (::fstat(m_fd, &st) != 0) {
            return 0; // what cannot be told is not read
        }
        return std::min<int64_t>(st.st_size, m_length);
    }

    int m_fd;
    const uint8_t* m_bytes;
    int64_t m_length;
    mutable std::atomic<int> m_largeBlocks{-1}; // MapsLargeBlocks: not asked yet (-1), no, yes
};

std::shared_ptr<const Bytes> EmptyBytes() {
    static const auto empty = std::make_shared<const Bytes>();
    return empty;
}

} // namespace

bool files::Guarded(void (*body)(void*), void* context) {
    static std::once_flag installed;
    std::call_once(installed, InstallBusHandler);
    sigjmp_buf here;
    sigjmp_buf* const outer = t_guard;
    if (sigsetjmp(here, 0) != 0) {
        t_guard = outer;
        return false;
    }
    t_guard = &here;
    body(context);
    t_guard = outer;
    return true;
}

size_t files::GuardedCopy(void* to, const uint8_t* from, size_t n) {
    auto* out = static_cast<uint8_t*>(to);
    auto whole = [out, from, n] { std::memcpy(out, from, n); };
    if (n == 0 || Guarded(whole)) {
        return n;
    }
    // Page by page up to the first that cannot be read.
    constexpr size_t kPage = 4096;
    size_t done = 0;
    while (done < n) {
        const size_t k =
            std::min(n - done, kPage - reinterpret_cast<uintptr_t>(from + done) % kPage);
        auto part = [out, from, done, k] { std::memcpy(out + done, from + done, k); };
        if (!Guarded(part)) {
            break;
        }
        done += k;
    }
    return done;
}

MemoryContent::MemoryContent(std::shared_ptr<const Bytes> data)
    : m_data(data ? std::move(data) : EmptyBytes()) {}

size_t MemoryContent::ReadAt(int64_t offset, void* buffer, size_t n) const {
    const int64_t size = Length();
    if (offset < 0 || offset >= size) {
        return 0;
    }
    const size_t count =
        static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), size - offset));
    std::memcpy(buffer, m_data->data() + offset, count);
    return count;
}

CFile::CFile(std::shared_ptr<const Bytes> data, std::string path)
    : CFile(std::make_shared<const MemoryContent>(std::move(data)), std::move(path)) {}

CFile::CFile(std::shared_ptr<const CFileContent> content, std::string path)
    : m_content(content ? std::move(content) : std::make_shared<const MemoryContent>(EmptyBytes())),
      m_memory(m_content->InMemory()), m_length(m_content->Length()), m_path(std::move(path)) {}

size_t CFile::Fetch(int64_t offset, void* buffer, size_t n) {
    const size_t got = m_content->ReadAt(offset, buffer, n);
    if (got < n) {
        // The file has shrunk since the open (or cannot be read on): from
        // here on it ends where the bytes ran out, for every read.
        m_length = std::min(m_length, offset + static_cast<int64_t>(got));
        m_pos = std::min(m_pos, m_length);
        m_windowSize = 0;
    }
    return got;
}

size_t CFile::ReadAt(int64_t offset, void* buffer, size_t n) {
    if (offset < 0 || offset >= m_length || n == 0) {
        return 0;
    }
    const size_t count =
        static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), m_length - offset));
    auto* out = static_cast<uint8_t*>(buffer);
    if (m_memory) {
        std::memcpy(out, m_memory->data() + offset, count);
        return count;
    }
    size_t done = 0;
    while (done < count) {
        const int64_t at = offset + static_cast<int64_t>(done);
        if (at >= m_length) {
            break;
        }
        if (at >= m_windowStart && at < m_windowStart + static_cast<int64_t>(m_windowSize)) {
            const size_t from = static_cast<size_t>(at - m_windowStart);
            const size_t k = std::min(count - done, m_windowSize - from);
            std::memcpy(out + done, m_window.data() + from, k);
            done += k;
            continue;
        }
        const size_t rest = count - done;
        if (rest >= kWindowBytes) {
            done += Fetch(at, out + done, rest); // straight into the caller's buffer
            break;
        }
        m_window.resize(kWindowBytes);
        m_windowStart = at;
        m_windowSize = 0;
        m_windowSize = Fetch(at, m_window.data(),
                             static_cast<size_t>(std::min<int64_t>(
                                 static_cast<int64_t>(kWindowBytes), m_length - at)));
        if (m_windowSize == 0) {
            break;
        }
    }
    return done;
}

size_t CFile::ReadOn(void* buffer, size_t n) {
    const size_t got = ReadAt(m_pos, buffer, n);
    m_pos += static_cast<int64_t>(got);
    return got;
}

std::pair<const uint8_t*, size_t> CFile::View(int64_t offset, size_t n, Bytes& scratch) {
    if (offset < 0 || offset >= m_length || n == 0) {
        return {nullptr, 0};
    }
    if (m_memory) {
        return {m_memory->data() + offset,
                static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), m_length - offset))};
    }
    if (scratch.size() < n) {
        scratch.resize(n);
    }
    // A large block of a mapped file is copied without mapping its pages
    // (see MappedContent::ReadAt), so reading a file through views does not
    // hold the file in memory.
    const size_t got = ReadAt(offset, scratch.data(), n);
    return {scratch.data(), got};
}

bool CFile::ByteAt(int64_t pos, uint8_t& byte) {
    if (m_memory) {
        if (pos < 0 || pos >= m_length) {
            return false;
        }
        byte = (*m_memory)[static_cast<size_t>(pos)];
        return true;
    }
    return ReadAt(pos, &byte, 1) == 1;
}

const Bytes& CFile::Data() const {
    if (m_memory) {
        return *m_memory;
    }
    if (!m_whole) {
        auto whole = std::make_shared<Bytes>(static_cast<size_t>(std::max<int64_t>(m_length, 0)));
        whole->resize(m_content->ReadAt(0, whole->data(), whole->size()));
        m_whole = std::move(whole);
    }
    return *m_whole;
}

bool CFile::Seek(int64_t position) {
    if (position < 0 || position > GetLength()) {
        return false;
    }
    m_pos = position;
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
    uint8_t byte = 0;
    while (line.size() < limit && ByteAt(m_pos, byte)) {
        const char c = static_cast<char>(byte);
        uint8_t next = 0;
        if (c == '\r' && ByteAt(m_pos + 1, next) && next == '\n') {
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
    // Tested before the open, which would wait on a pipe.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        return nullptr;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    // The length is taken once, here: reads never go past it, and a file
    // that shrinks later ends, for its readers, where its bytes run out.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        st.st_size > kMaxFileBytes) {
        ::close(fd);
        return nullptr;
    }
    const int64_t length = st.st_size;
    if (length > m_wholeReadBytes) {
        if (m_access == Access::Map) {
            void* const map =
                ::mmap(nullptr, static_cast<size_t>(length), PROT_READ, MAP_PRIVATE, fd, 0);
            if (map != MAP_FAILED) {
                return std::make_unique<CFile>(std::make_shared<const MappedContent>(
                                                   fd, static_cast<const uint8_t*>(map), length),
                                               path);
            }
        }
        return std::make_unique<CFile>(std::make_shared<const DiskContent>(fd, length), path);
    }
    auto bytes = std::make_shared<Bytes>(static_cast<size_t>(length));
    bytes->resize(ReadFromDescriptor(fd, 0, bytes->data(), bytes->size()));
    ::close(fd);
    return std::make_unique<CFile>(std::shared_ptr<const Bytes>(std::move(bytes)), path);
}

bool DiskFileSystem::Exists(const std::string& path) const {
    // What Open would refuse does not count as there: a file too large to be
    // opened fails here, before a window is made for it.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec) &&
           std::filesystem::file_size(path, ec) <= static_cast<uintmax_t>(kMaxFileBytes) && !ec &&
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

namespace {
bool EndsWithNoCase(const std::string& s, const std::string& suffix) {
    return s.size() > suffix.size() && EqualsNoCase(s.substr(s.size() - suffix.size()), suffix);
}
} // namespace

bool IsRunFolderName(const std::string& path) {
    std::string folder = path;
    while (!folder.empty() && folder.back() == '/') {
        folder.pop_back();
    }
    // ".D" alone is no run's name.
    return EndsWithNoCase(FileName(folder), ".D");
}

bool IsRunDataFileName(const std::string& name) {
    const std::string file = FileName(name);
    return EndsWithNoCase(file, ".CH") || EndsWithNoCase(file, ".MS") ||
           EndsWithNoCase(file, ".CDF");
}

} // namespace paths

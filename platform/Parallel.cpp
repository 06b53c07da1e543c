#include "platform/Parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kDefaultMost = 16;
constexpr unsigned kMost = 64;

unsigned ThreadsFromEnvironment() {
    if (const char* text = std::getenv("ZENTROVA_THREADS"); text && *text) {
        char* end = nullptr;
        const long n = std::strtol(text, &end, 10);
        if (*end == '\0' && n >= 1 && n <= static_cast<long>(kMost)) {
            return static_cast<unsigned>(n);
        }
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores, 1u, kDefaultMost);
}

// The threads that help the caller of ForEach, started at the first pass
// that needs them and kept, waiting, until the program ends: a pass over a
// large file is cut into blocks (so that progress is told between them), and
// starting the threads again for every block would cost more than some
// blocks take.
class Helpers {
public:
    ~Helpers() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads) {
            thread.join();
        }
    }

    // Runs the pass with the helpers; false, with nothing run, when another
    // pass holds them (a pass started from inside a pass, or from a second
    // thread), which the caller then runs on its own.
    bool Run(size_t count, void (*body)(void*, size_t, unsigned), void* context) {
        std::unique_lock<std::mutex> lock(m_mutex, std::try_to_lock);
        if (!lock.owns_lock() || m_running) {
            return false;
        }
        Start(std::min<size_t>(parallel::Threads(), count) - 1);
        if (m_threads.empty()) {
            return false;
        }
        m_running = true;
        m_body = body;
        m_context = context;
        m_count = count;
        m_next = 0;
        m_working = m_threads.size();
        ++m_generation;
        lock.unlock();
        m_wake.notify_all();
        Work(0);
        lock.lock();
        m_done.wait(lock, [this] { return m_working == 0; });
        m_running = false;
        std::exception_ptr failure;
        {
            std::lock_guard<std::mutex> failed(m_failureMutex);
            failure = std::exchange(m_failure, nullptr);
        }
        lock.unlock();
        if (failure) {
            std::rethrow_exception(failure);
        }
        return true;
    }

private:
    // Starts helpers up to wanted of them; one the system refuses to start
    // leaves its share to the others.
    void Start(size_t wanted) {
        while (m_threads.size() < wanted) {
            const auto worker = static_cast<unsigned>(m_threads.size() + 1);
            try {
                m_threads.emplace_back([this, worker] { Serve(worker); });
            } catch (const std::system_error&) {
                break;
            }
        }
    }

    void Serve(unsigned worker) {
        uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [&] { return m_stopping || m_generation != seen; });
            if (m_stopping) {
                return;
            }
            seen = m_generation;
            lock.unlock();
            Work(worker);
            lock.lock();
            if (--m_working == 0) {
                m_done.notify_one();
            }
        }
    }

    // The pieces this thread takes. A piece that throws (memory that runs
    // out) ends the thread's share of the pass; the first exception is
    // thrown again on the caller's thread once the pass is over.
    void Work(unsigned worker) {
        try {
            for (size_t i = m_next.fetch_add(1); i < m_count; i = m_next.fetch_add(1)) {
                m_body(m_context, i, worker);
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(m_failureMutex);
            if (!m_failure) {
                m_failure = std::current_exception();
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    bool m_stopping = false;
    bool m_running = false;
    uint64_t m_generation = 0;
    size_t m_working = 0;
    // The pass under way.
    void (*m_body)(void*, size_t, unsigned) = nullptr;
    void* m_context = nullptr;
    size_t m_count = 0;
    std::atomic<size_t> m_next{0};
    std::mutex m_failureMutex;
    std::exception_ptr m_failure;
};

} // namespace

unsigned parallel::Threads() {
    static const unsigned threads = ThreadsFromEnvironment();
    return threads;
}

void parallel::ForEach(size_t count, void (*body)(void*, size_t, unsigned), void* context) {
    if (count > 1 && Threads() > 1) {
        static Helpers helpers;
        if (helpers.Run(count, body, context)) {
            return;
        }
    }
    for (size_t i = 0; i < count; ++i) {
        body(context, i, 0);
    }
}

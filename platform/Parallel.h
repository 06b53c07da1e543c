// Work split into independent pieces that the machine's cores take at
// once: the passes over every point of a large file, the bands of a
// window's picture. The call returns when every piece
// is done, so to the rest of the program the pass is one call on its
// thread, as before; nothing outlives it.
#pragma once

#include <cstddef>

namespace parallel {

// How many threads such a pass uses, the caller's among them: the machine's
// cores (at most 16), or ZENTROVA_THREADS where it is set to a number from
// 1 (the caller's thread alone) to 64. Taken once.
unsigned Threads();

// Calls body(context, i, worker) for every i of [0, count), on up to
// Threads() threads, and returns when all calls have returned. worker
// (below Threads()) tells the threads apart: two calls of the same worker
// never run at once, so it can pick a buffer of its own. The calls run in no
// set order, so each piece must depend on no other. A call that throws ends
// its thread's share of the pass (other pieces may then not run); the first
// exception is thrown again here once every thread has stopped. A thread the
// system refuses to start leaves its share to the others.
void ForEach(size_t count, void (*body)(void*, size_t, unsigned), void* context);

template <class Body> void ForEach(size_t count, Body& body) {
    ForEach(
        count, [](void* c, size_t i, unsigned worker) { (*static_cast<Body*>(c))(i, worker); },
        &body);
}

} // namespace parallel

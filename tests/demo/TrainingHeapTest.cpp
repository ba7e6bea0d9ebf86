// The training loop allocates nothing: every heap allocation of the process, the library's
// included, is counted by interposing malloc, and a press of 50 epochs allocates exactly as
// much as a press of none, when each is followed by its error text.

#include "AdditionSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
}

namespace {
std::atomic<long> allocations{0};
}

extern "C" {
void* malloc(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(block, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
}

TEST(TrainingHeap, TheTrainingLoopAllocatesNothing)
{
    TAdditionSession session(1);
    session.Train(1);  // creates the network

    const auto allocationsOf = [&](int epochs) {
        const long before = allocations.load();
        session.Train(epochs);
        const QString text = session.ErrorText();
        return allocations.load() - before;
    };
    const long textOnly = allocationsOf(0);
    EXPECT_GT(textOnly, 0);  // the counter sees the text's allocations
    EXPECT_EQ(allocationsOf(50), textOnly);
}

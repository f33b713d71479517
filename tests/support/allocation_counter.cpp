// allocation_counter.cpp -- the malloc family replaced by counting forwards to the C library's own, or sanitizer hooks.
#include "support/allocation_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

// Every allocation of the process, operator new included, ends in malloc,
// calloc, realloc or one of the aligned forms. A plain build replaces them
// with forwards to the C library's own entry points; a sanitizer build keeps
// the sanitizer's allocator and counts through its allocation hook.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TOLVANE_COUNT_BY_HOOK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TOLVANE_COUNT_BY_HOOK 1
#endif
#endif

namespace {
std::atomic<bool> counting{false};
std::atomic<int64_t> calls{0};

inline void counted() {
  if (counting.load(std::memory_order_relaxed)) calls.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

#ifdef TOLVANE_COUNT_BY_HOOK
// The sanitizer runtime's hook (declared here: not every compiler ships its header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocate)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));

namespace {
void onAllocate(const volatile void*, size_t) { counted(); }
void onFree(const volatile void*) {}
// Installed before main, so that no allocation of a test escapes it.
[[maybe_unused]] const int kHooks = __sanitizer_install_malloc_and_free_hooks(onAllocate, onFree);
}  // namespace
#else
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);
void __libc_free(void* block);

void* malloc(size_t size) {
  counted();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  counted();
  return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size) {
  counted();
  return __libc_realloc(block, size);
}
void* memalign(size_t alignment, size_t size) {
  counted();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  counted();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  counted();
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* block = __libc_memalign(alignment, size);
  if (!block) return ENOMEM;
  *out = block;
  return 0;
}
void* valloc(size_t size) {
  counted();
  return __libc_valloc(size);
}
void* pvalloc(size_t size) {
  counted();
  return __libc_pvalloc(size);
}
void free(void* block) { __libc_free(block); }
}
#endif

namespace allocation_counter {

void start() {
  calls.store(0, std::memory_order_relaxed);
  counting.store(true, std::memory_order_relaxed);
}

int64_t stop() {
  counting.store(false, std::memory_order_relaxed);
  return calls.load(std::memory_order_relaxed);
}

int64_t count() { return calls.load(std::memory_order_relaxed); }

Paused::Paused() : wasCounting_(counting.exchange(false, std::memory_order_relaxed)) {}
Paused::~Paused() { counting.store(wasCounting_, std::memory_order_relaxed); }

}  // namespace allocation_counter

/*
 * Replaces global operator new and wraps SDL's allocators so that each request adds to one atomic
 * counter before being passed on; frees are not subtracted.
 */
#include "allocation_count.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};

SDL_malloc_func sdl_malloc;
SDL_calloc_func sdl_calloc;
SDL_realloc_func sdl_realloc;
SDL_free_func sdl_free;

void* CountedMalloc(std::size_t size) {
  ++allocations;
  return sdl_malloc(size);
}
void* CountedCalloc(std::size_t count, std::size_t size) {
  ++allocations;
  return sdl_calloc(count, size);
}
void* CountedRealloc(void* memory, std::size_t size) {
  ++allocations;
  return sdl_realloc(memory, size);
}

}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  // malloc(0) may return null, which would look like exhaustion here, so a size of 0 asks for 1
  // byte.
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

void CountSdlAllocations() {
  // Fetched before the wrappers go in, since they forward through these pointers.
  SDL_GetMemoryFunctions(&sdl_malloc, &sdl_calloc, &sdl_realloc, &sdl_free);
  SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, sdl_free);
}

long Allocations() { return allocations; }

/* A probe preloaded (LD_PRELOAD) into the game or the minimal SDL program, so that both are
 * measured the same way from outside:
 *   PROBE_FIRST_PRESENT=FILE  writes the monotonic time (ns) at the end of the first present into
 *                             FILE, then ends the process at once: the start-up time.
 *   PROBE_ALLOCATIONS=FILE    counts the heap allocations of every thread between presents and
 *                             writes a summary into FILE at exit. Allocations made inside the
 *                             present and inside SDL's reading of events (X11's own buffers) are
 *                             counted apart. The first PROBE_WARM_FRAMES presents (default 120)
 *                             are not counted. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

extern void* __libc_malloc(size_t);
extern void* __libc_calloc(size_t, size_t);
extern void* __libc_realloc(void*, size_t);
extern void* __libc_memalign(size_t, size_t);

static long presents;
static atomic_long outside_io; /* allocations anywhere but in a present or in event reading */
static atomic_long inside_io;
static _Thread_local int in_io;
static int counting;

/* PROBE_TRACE=FILE: where each counted allocation outside the present and event reading came
 * from (the first 40), to find what allocates. */
static int trace_file = -1;
static atomic_int traced;
static _Thread_local int tracing;

static void Count(void) {
  if (!counting) return;
  if (in_io) {
    atomic_fetch_add(&inside_io, 1);
    return;
  }
  atomic_fetch_add(&outside_io, 1);
  if (trace_file >= 0 && !tracing && atomic_fetch_add(&traced, 1) < 40) {
    tracing = 1;
    void* frames[16];
    const int depth = backtrace(frames, 16);
    backtrace_symbols_fd(frames, depth, trace_file);
    char mark[48];
    const int length = snprintf(mark, sizeof mark, "-- after %ld presents\n", presents);
    write(trace_file, mark, (size_t)length);
    tracing = 0;
  }
}

void* malloc(size_t size) {
  Count();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  Count();
  return __libc_calloc(count, size);
}
void* realloc(void* memory, size_t size) {
  Count();
  return __libc_realloc(memory, size);
}
void* memalign(size_t alignment, size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** memory, size_t alignment, size_t size) {
  Count();
  *memory = __libc_memalign(alignment, size);
  return *memory ? 0 : 12;
}

static long late_frames; /* shown more than 1.5 frames (25 ms) after the one before */
static long long last_present_ns;
static long warm_frames = 120;
static long frames_counted;
static long frames_allocating;
static long most_in_a_frame;
static long outside_before;
static long inside_total;
static const char* allocations_file;
/* CPU time of every thread and wall time over the counted frames: the CPU while playing, without
 * what starting and loading cost. */
static long long cpu_at_warm_ns, cpu_last_ns, wall_at_warm_ns;

static long long NowNs(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

static long long CpuNs(void) {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return ((long long)usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000000LL +
         ((long long)usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1000LL;
}

static void WriteSummary(void) {
  if (!allocations_file) return;
  counting = 0;
  FILE* out = fopen(allocations_file, "w");
  if (!out) return;
  const long long wall = last_present_ns - wall_at_warm_ns;
  const double cpu_percent = wall > 0 ? 100.0 * (double)(cpu_last_ns - cpu_at_warm_ns) / (double)wall : 0;
  fprintf(out, "frames %ld allocating %ld most %ld inside_io %ld late %ld cpu %.2f\n", frames_counted,
          frames_allocating, most_in_a_frame, inside_total, late_frames, cpu_percent);
  fclose(out);
}

__attribute__((constructor)) static void Start(void) {
  allocations_file = getenv("PROBE_ALLOCATIONS");
  const char* warm = getenv("PROBE_WARM_FRAMES");
  if (warm) warm_frames = atol(warm);
  if (allocations_file) atexit(WriteSummary);
  const char* trace = getenv("PROBE_TRACE");
  if (trace) {
    void* warm[1];
    backtrace(warm, 1); /* loads what backtrace needs before anything is counted */
    trace_file = open(trace, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static void (*real)(SDL_Renderer*);
  if (!real) *(void**)(&real) = dlsym(RTLD_NEXT, "SDL_RenderPresent");
  ++in_io;
  real(renderer);
  --in_io;
  const char* first = getenv("PROBE_FIRST_PRESENT");
  if (first) {
    FILE* out = fopen(first, "w");
    if (out) {
      fprintf(out, "%lld\n", NowNs());
      fclose(out);
    }
    _exit(0);
  }
  if (!allocations_file) return;
  ++presents;
  const long long now = NowNs();
  if (presents > warm_frames && now - last_present_ns > 25000000LL) ++late_frames;
  last_present_ns = now;
  const long outside = atomic_load(&outside_io);
  if (presents == warm_frames) {
    counting = 1;
    cpu_at_warm_ns = CpuNs();
    wall_at_warm_ns = now;
    outside_before = atomic_load(&outside_io);
  } else if (presents > warm_frames) {
    const long made = outside - outside_before;
    ++frames_counted;
    if (made > 0) ++frames_allocating;
    if (made > most_in_a_frame) most_in_a_frame = made;
    outside_before = outside;
    inside_total = atomic_load(&inside_io);
    cpu_last_ns = CpuNs();
  }
}

int SDL_PollEvent(SDL_Event* event) {
  static int (*real)(SDL_Event*);
  if (!real) *(void**)(&real) = dlsym(RTLD_NEXT, "SDL_PollEvent");
  ++in_io;
  const int result = real(event);
  --in_io;
  return result;
}

int SDL_WaitEvent(SDL_Event* event) {
  static int (*real)(SDL_Event*);
  if (!real) *(void**)(&real) = dlsym(RTLD_NEXT, "SDL_WaitEvent");
  ++in_io;
  const int result = real(event);
  --in_io;
  return result;
}

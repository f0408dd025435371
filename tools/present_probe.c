/* Preloaded into the real program to time its frames from outside: each call
 * that shows a frame is passed on and logged with its CLOCK_MONOTONIC time,
 * after the call returns. The first line is the moment the library was loaded,
 * which is the process's start as near as the loader allows.
 *   LD_PRELOAD=present_probe.so ZARNIVOX_PRESENT_LOG=presents.log ./zarnivox
 * Lines: "start NS", then "<call> NS" per frame. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE* presentLog;

static long long nowNs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

__attribute__((constructor)) static void openPresentLog(void)
{
    const long long start = nowNs();
    const char* path = getenv("ZARNIVOX_PRESENT_LOG");
    if (!path || !*path) return;
    presentLog = fopen(path, "w");
    if (!presentLog) return;
    /* A line at a time: a program that is killed still leaves its frames. */
    setvbuf(presentLog, NULL, _IOLBF, 0);
    fprintf(presentLog, "start %lld\n", start);
}

static void logPresent(const char* call)
{
    if (presentLog) fprintf(presentLog, "%s %lld\n", call, nowNs());
}

/* The next definition of the symbol, the real one, looked up once; exits if
 * there is none, since the program could not have called it either. */
static void* realFunction(void** cache, const char* name)
{
    if (!*cache) *cache = dlsym(RTLD_NEXT, name);
    if (!*cache) {
        fprintf(stderr, "present_probe: no %s to pass on to\n", name);
        exit(1);
    }
    return *cache;
}

typedef void (*voidCall)(void*);
typedef int (*intCall)(void*);

void SDL_RenderPresent(void* renderer)
{
    static void* real;
    ((voidCall)realFunction(&real, "SDL_RenderPresent"))(renderer);
    logPresent("SDL_RenderPresent");
}

int SDL_UpdateWindowSurface(void* window)
{
    static void* real;
    const int result = ((intCall)realFunction(&real, "SDL_UpdateWindowSurface"))(window);
    logPresent("SDL_UpdateWindowSurface");
    return result;
}

void SDL_GL_SwapWindow(void* window)
{
    static void* real;
    ((voidCall)realFunction(&real, "SDL_GL_SwapWindow"))(window);
    logPresent("SDL_GL_SwapWindow");
}

// A preloaded library that makes the file calls of the save path fail or kills the process at one of
// them, for the reliability tests and tools/proofs scripts. It acts only on files below TARVO_FAULT_PATH
// (and on descriptors opened on them); every other call passes through untouched.
//
//   TARVO_FAULT_PATH   folder (or file) whose calls are watched; nothing is watched when unset
//   TARVO_FAULT_CALL   open (opening for writing), write, fsync, close, rename, diropen, dirfsync
//   TARVO_FAULT_TIMES  once (the first such call only) or always (default)
//   TARVO_FAULT_ERRNO  EIO (default), ENOSPC, EROFS, EACCES or a number
//   TARVO_FAULT_KILL_AT     N: SIGKILL at the N-th watched call of any kind (1-based), instead of failing
//   TARVO_FAULT_KILL_AFTER  1: kill right after that call returned instead of just before it
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

// Reading descriptors are watched for kills only; faults go to the calls on files opened for writing.
enum Kind { KindNone, KindRead, KindFile, KindDir };
#define MaxFds 4096
static unsigned char watched[MaxFds];
static long calls;
static int faultsDone;

static const char* Env(const char* name) {
    const char* v = getenv(name);
    return v && *v ? v : NULL;
}

static int Matches(const char* path) {
    const char* root = Env("TARVO_FAULT_PATH");
    return root && path && strncmp(path, root, strlen(root)) == 0;
}

static int ErrnoValue(void) {
    const char* e = Env("TARVO_FAULT_ERRNO");
    if (!e || strcmp(e, "EIO") == 0) {
        return EIO;
    }
    if (strcmp(e, "ENOSPC") == 0) {
        return ENOSPC;
    }
    if (strcmp(e, "EROFS") == 0) {
        return EROFS;
    }
    if (strcmp(e, "EACCES") == 0) {
        return EACCES;
    }
    return atoi(e);
}

// Counts the watched call; true when this call is the one to fail.
static int Enter(const char* call) {
    ++calls;
    const char* killAt = Env("TARVO_FAULT_KILL_AT");
    if (killAt && atol(killAt) == calls && !Env("TARVO_FAULT_KILL_AFTER")) {
        kill(getpid(), SIGKILL);
    }
    const char* which = Env("TARVO_FAULT_CALL");
    if (!which || strcmp(which, call) != 0) {
        return 0;
    }
    const char* times = Env("TARVO_FAULT_TIMES");
    if (times && strcmp(times, "once") == 0 && faultsDone > 0) {
        return 0;
    }
    ++faultsDone;
    return 1;
}

static void Leave(void) {
    const char* killAt = Env("TARVO_FAULT_KILL_AT");
    if (killAt && atol(killAt) == calls && Env("TARVO_FAULT_KILL_AFTER")) {
        kill(getpid(), SIGKILL);
    }
}

static int Fd(int fd) {
    return fd >= 0 && fd < MaxFds ? watched[fd] : KindNone;
}

static int Opened(const char* path, int flags, mode_t mode, int dirfd, int at, const char* symbol) {
    int watch = Matches(path);
    int directory = (flags & O_DIRECTORY) != 0;
    int writing = (flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0;
    if (watch && Enter(directory ? "diropen" : writing ? "open" : "read")) {
        errno = ErrnoValue();
        Leave();
        return -1;
    }
    int fd;
    if (at) {
        int (*real)(int, const char*, int, ...) = dlsym(RTLD_NEXT, symbol);
        fd = real(dirfd, path, flags, mode);
    } else {
        int (*real)(const char*, int, ...) = dlsym(RTLD_NEXT, symbol);
        fd = real(path, flags, mode);
    }
    if (fd >= 0 && fd < MaxFds) {
        watched[fd] = watch ? (directory ? KindDir : writing ? KindFile : KindRead) : KindNone;
    }
    if (watch) {
        Leave();
    }
    return fd;
}

#define MODE_ARG                                                                                             \
    mode_t mode = 0;                                                                                         \
    if (flags & (O_CREAT | O_TMPFILE)) {                                                                     \
        va_list args;                                                                                        \
        va_start(args, flags);                                                                               \
        mode = va_arg(args, mode_t);                                                                         \
        va_end(args);                                                                                        \
    }

int open(const char* path, int flags, ...) {
    MODE_ARG
    return Opened(path, flags, mode, 0, 0, "open");
}
int open64(const char* path, int flags, ...) {
    MODE_ARG
    return Opened(path, flags, mode, 0, 0, "open64");
}
int openat(int dirfd, const char* path, int flags, ...) {
    MODE_ARG
    return Opened(path, flags, mode, dirfd, 1, "openat");
}
int openat64(int dirfd, const char* path, int flags, ...) {
    MODE_ARG
    return Opened(path, flags, mode, dirfd, 1, "openat64");
}

ssize_t write(int fd, const void* data, size_t size) {
    ssize_t (*real)(int, const void*, size_t) = dlsym(RTLD_NEXT, "write");
    int kind = Fd(fd);
    if (kind == KindNone) {
        return real(fd, data, size);
    }
    if (Enter(kind == KindFile ? "write" : "readwrite")) {
        errno = ErrnoValue();
        Leave();
        return -1;
    }
    ssize_t n = real(fd, data, size);
    Leave();
    return n;
}

static int Synced(int fd, const char* symbol) {
    int (*real)(int) = dlsym(RTLD_NEXT, symbol);
    int kind = Fd(fd);
    if (kind == KindNone) {
        return real(fd);
    }
    if (Enter(kind == KindDir ? "dirfsync" : kind == KindFile ? "fsync" : "readfsync")) {
        errno = ErrnoValue();
        Leave();
        return -1;
    }
    int r = real(fd);
    Leave();
    return r;
}

int fsync(int fd) {
    return Synced(fd, "fsync");
}
int fdatasync(int fd) {
    return Synced(fd, "fdatasync");
}

int close(int fd) {
    int (*real)(int) = dlsym(RTLD_NEXT, "close");
    int kind = Fd(fd);
    if (kind != KindNone) {
        watched[fd] = KindNone;
    }
    if (kind == KindNone) {
        return real(fd);
    }
    // A failing close still releases the descriptor, as the kernel does.
    int failing = Enter(kind == KindDir ? "dirclose" : kind == KindFile ? "close" : "readclose");
    int r = real(fd);
    if (failing) {
        errno = ErrnoValue();
        r = -1;
    }
    Leave();
    return r;
}

int rename(const char* from, const char* to) {
    int (*real)(const char*, const char*) = dlsym(RTLD_NEXT, "rename");
    if (!Matches(from) && !Matches(to)) {
        return real(from, to);
    }
    if (Enter("rename")) {
        errno = ErrnoValue();
        Leave();
        return -1;
    }
    int r = real(from, to);
    Leave();
    return r;
}

int unlink(const char* path) {
    int (*real)(const char*) = dlsym(RTLD_NEXT, "unlink");
    if (!Matches(path)) {
        return real(path);
    }
    Enter("unlink");
    int r = real(path);
    Leave();
    return r;
}

// How many watched calls the process made, for a sweep to know where to stop.
__attribute__((destructor)) static void Report(void) {
    const char* out = Env("TARVO_FAULT_COUNT_FILE");
    if (out) {
        FILE* f = fopen(out, "w");
        if (f) {
            fprintf(f, "%ld\n", calls);
            fclose(f);
        }
    }
}

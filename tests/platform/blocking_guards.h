// Stand-ins for a bad disk in tests: a FIFO that frees any open stuck on it,
// and a cap on file sizes that makes growing a file fail like a full disk.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

// A FIFO at the path. Should an open block on it, the guard opens the other
// end after a while, which lets the open return; blocked() then tells.
class FifoGuard {
public:
    explicit FifoGuard(std::string path) : path_(std::move(path))
    {
        made_ = mkfifo(path_.c_str(), 0644) == 0;
        watcher_ = std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex_);
            while (!done_) {
                if (cv_.wait_for(lock, std::chrono::seconds(2), [this] { return done_; })) break;
                blocked_ = true;
                // Both ends, so that a blocked reader and a blocked writer both go on.
                for (int access : {O_RDONLY, O_WRONLY}) {
                    const int fd = open(path_.c_str(), access | O_NONBLOCK);
                    if (fd >= 0) close(fd);
                }
            }
        });
    }
    ~FifoGuard()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        cv_.notify_all();
        watcher_.join();
    }
    bool made() const { return made_; }
    bool blocked() const { return blocked_; }
    bool stillAFifo() const
    {
        struct stat info {};
        return stat(path_.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
    }

private:
    std::string path_;
    bool made_ = false;
    std::atomic<bool> blocked_{false};
    bool done_ = false;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::thread watcher_;
};

// While it lives, no file of this process may grow beyond `bytes`: a write
// past that fails (EFBIG) instead of raising SIGXFSZ, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    bool set() const { return set_; }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool set_ = false;
};

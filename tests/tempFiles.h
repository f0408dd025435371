// Where tests, test programs and benchmarks put the files they write: a folder
// of this process alone, removed at exit. ctest runs each test in a process of
// its own, many at once, so fixed names in one shared folder would let them
// overwrite each other's files.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tempFiles {

inline const std::filesystem::path& processFolder()
{
    static const std::filesystem::path folder = [] {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error) {
            base = "/tmp";
        }
        std::string pattern = (base / ("zarnivox-" + std::to_string(getpid()) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot make a temporary folder from " + pattern);
        }
        static const std::string removeAtExit = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removeAtExit, ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// A path for the named file in this process's folder.
inline std::string path(const std::string& name)
{
    return (processFolder() / name).string();
}

}  // namespace tempFiles

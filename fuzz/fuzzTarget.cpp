#include "fuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "testing.h"

namespace fuzzTarget {

namespace {

std::string privateFolder;

void removeFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(privateFolder, ignored);
}

}  // namespace

void start()
{
    testbackend::Enable();
    std::string pattern = (std::filesystem::temp_directory_path() / "zarnivox-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        fail("cannot make a temporary folder");
    }
    privateFolder = pattern;
    std::atexit(removeFolder);
}

const std::string& folder()
{
    return privateFolder;
}

std::string writeInput(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = privateFolder + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
        fail("cannot write " + path);
    }
    return path;
}

void fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::fflush(stderr);
    removeFolder();
    std::abort();
}

}  // namespace fuzzTarget

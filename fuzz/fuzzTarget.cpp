/*
 * Gives each fuzz process the test backend and a folder made by mkdtemp, where writeInput puts
 * each input so that loaders can read it from a path. start must run first, because folder and
 * writeInput build on the name it records. The folder is removed at normal exit through atexit,
 * and by fail just before it aborts. keepPathsAbsolute rewrites libFuzzer's arguments so that
 * relative paths keep naming the same files.
 */
#include "fuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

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
    // mkdtemp replaces the six X characters in place, which needs the string's own writable
    // buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "zarnivox-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        fail("cannot make a temporary folder");
    }
    privateFolder = pattern;
    std::atexit(removeFolder);
}

void keepPathsAbsolute(int* argc, char*** argv)
{
    // Static, because the rewritten argv points into these strings after the function returns.
    // Pointers are taken only once kept is complete, so no later growth moves them.
    static std::vector<std::string> kept;
    static std::vector<char*> pointers;
    const std::string here = std::filesystem::current_path().string() + "/";
    bool prefixGiven = false;
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        for (const std::string& flag : {std::string("-artifact_prefix="), std::string("-exact_artifact_path=")}) {
            if (arg.rfind(flag, 0) == 0) {
                prefixGiven = true;
                // An empty value, or one already starting with '/', is left alone; in /work,
                // -artifact_prefix=out/ becomes -artifact_prefix=/work/out/.
                if (arg.size() > flag.size() && arg[flag.size()] != '/') {
                    arg.insert(flag.size(), here);
                }
            }
        }
        // argv[0] and flags are skipped; any other relative argument, such as a corpus folder,
        // gets the working folder in front.
        if (i > 0 && !arg.empty() && arg[0] != '-' && arg[0] != '/') {
            arg = here + arg;
        }
        kept.push_back(arg);
    }
    if (!prefixGiven) {
        kept.push_back("-artifact_prefix=" + here);
    }
    for (std::string& arg : kept) {
        pointers.push_back(arg.data());
    }
    pointers.push_back(nullptr);
    *argc = static_cast<int>(kept.size());
    *argv = pointers.data();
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
    // abort skips atexit handlers, so the folder is removed here by hand.
    removeFolder();
    std::abort();
}

}  // namespace fuzzTarget

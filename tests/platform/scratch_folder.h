// A private folder for files a test writes, removed with everything in it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../tempFiles.h"

class ScratchFolder {
public:
    // mkdtemp creates the folder and rewrites the XXXXXX in pattern in place with a unique name;
    // if it fails, root_ stays empty and path() then gives bare names.
    ScratchFolder()
    {
        std::string pattern = (tempFiles::processFolder() / "scratch-XXXXXX").string();
        if (mkdtemp(pattern.data())) root_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        // The error_code overload reports failures instead of throwing, so the destructor cannot
        // throw; an empty root_ means there is nothing to remove.
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }
    // Two copies would each remove the same folder when destroyed.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string path(const std::string& name) const { return (root_ / name).string(); }

    std::string write(const std::string& name, const std::vector<unsigned char>& bytes) const
    {
        const std::string file = path(name);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

    std::vector<unsigned char> read(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path root_;
};

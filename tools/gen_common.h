// What the generator's parts share: source errors, reading sources, writing files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace gen {

// A malformed or missing source; the message names the file and line.
class SourceError : public std::runtime_error {
public:
    SourceError(const std::filesystem::path& file, int line, const std::string& what);
    explicit SourceError(const std::string& what) : std::runtime_error(what) {}
};

struct SourceLine {
    int number;        // 1-based
    std::string text;  // without the line ending
};

// Every line of a text source, CRs dropped; a missing file is a SourceError.
std::vector<SourceLine> readSourceLines(const std::filesystem::path& file);

// The line without its comment and surrounding blanks. A comment starts with
// a '#' at the start of the line or after a blank, so "c#4" stays a note.
std::string stripComment(const std::string& text);

// Whitespace-separated words.
std::vector<std::string> splitWords(const std::string& text);

// Writes the bytes, creating the folders on the way.
void writeFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

}  // namespace gen

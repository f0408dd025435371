/*
 * Helpers the generator shares. SourceError builds messages of the form file:line: what.
 * readSourceLines reads a text source into numbered lines, stripComment drops a comment and the
 * blanks around a line, and splitWords splits it into words. writeFile writes bytes to a file
 * after creating its folders.
 */
#include "gen_common.h"

#include <fstream>
#include <sstream>

namespace gen {

SourceError::SourceError(const std::filesystem::path& file, int line, const std::string& what)
    : std::runtime_error(file.string() + ":" + std::to_string(line) + ": " + what)
{
}

std::vector<SourceLine> readSourceLines(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SourceError("cannot read " + file.string());
    std::vector<SourceLine> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        // Every CR is removed, not just a trailing one, so files with CR LF endings read like
        // files with LF endings.
        std::erase(text, '\r');
        lines.push_back({number, text});
    }
    return lines;
}

std::string stripComment(const std::string& text)
{
    size_t hash = text.find('#');
    // A '#' counts only at position 0 or after a space or tab: in "c#4 # rest" the one after 'c'
    // is skipped and the cut comes at 4, giving "c#4"; with no '#' the whole line is kept.
    while (hash != std::string::npos && hash > 0 && text[hash - 1] != ' ' && text[hash - 1] != '\t')
        hash = text.find('#', hash + 1);
    std::string s = text.substr(0, hash);
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

std::vector<std::string> splitWords(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

void writeFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream is checked after writing, so both a failed open and a failed write throw.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace gen

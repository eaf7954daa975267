// How the harnesses read one fuzz input: a few sections, apart by a marker
// line, so that one input holds the options, the text, the keys and a font
// at once. A section missing at the end is empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzzing {

/// The line between two sections.
inline constexpr std::string_view section_marker = "\n--\n";

/// The input split at each marker, at most count sections; the last one
/// runs to the end of the input, markers and all.
inline std::vector<std::string_view> split_sections(const std::uint8_t* data, std::size_t size, std::size_t count) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> sections;
    while (sections.size() + 1 < count) {
        std::size_t at = rest.find(section_marker);
        if (at == std::string_view::npos) break;
        sections.push_back(rest.substr(0, at));
        rest.remove_prefix(at + section_marker.size());
    }
    sections.push_back(rest);
    sections.resize(count);
    return sections;
}

/// The words of a section, apart by spaces, tabs or line ends; at most limit.
inline std::vector<std::string_view> split_words(std::string_view text, std::size_t limit) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size() && words.size() < limit) {
        std::size_t start = text.find_first_not_of(" \t\r\n", i);
        if (start == std::string_view::npos) break;
        std::size_t end = text.find_first_of(" \t\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        words.push_back(text.substr(start, end - start));
        i = end;
    }
    return words;
}

}  // namespace fuzzing

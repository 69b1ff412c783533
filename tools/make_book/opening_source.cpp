// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/make_book/opening_source.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

// Letters of the opening names and where code page 437 has them; a letter it lacks maps to the
// plain letter, written as an ASCII character.
struct letter_map {
    uint32_t code_point;  // Unicode
    unsigned char byte;   // code page 437, or the plain ASCII letter
};

// clang-format off
inline constexpr std::array<letter_map, 70> LETTERS = {{
    {0x00C4, 0x8E}, {0x00C5, 0x8F}, {0x00C6, 0x92}, {0x00C7, 0x80}, {0x00C9, 0x90}, {0x00D1, 0xA5},
    {0x00D6, 0x99}, {0x00DC, 0x9A}, {0x00DF, 0xE1}, {0x00E0, 0x85}, {0x00E1, 0xA0}, {0x00E2, 0x83},
    {0x00E4, 0x84}, {0x00E5, 0x86}, {0x00E6, 0x91}, {0x00E7, 0x87}, {0x00E8, 0x8A}, {0x00E9, 0x82},
    {0x00EA, 0x88}, {0x00EB, 0x89}, {0x00EC, 0x8D}, {0x00ED, 0xA1}, {0x00EE, 0x8C}, {0x00EF, 0x8B},
    {0x00F1, 0xA4}, {0x00F2, 0x95}, {0x00F3, 0xA2}, {0x00F4, 0x93}, {0x00F6, 0x94}, {0x00F9, 0x97},
    {0x00FA, 0xA3}, {0x00FB, 0x96}, {0x00FC, 0x81}, {0x00FF, 0x98},
    // Not in code page 437: the plain letter.
    {0x00C0, 'A'}, {0x00C1, 'A'}, {0x00C2, 'A'}, {0x00C3, 'A'}, {0x00C8, 'E'}, {0x00CA, 'E'},
    {0x00CD, 'I'}, {0x00D3, 'O'}, {0x00D5, 'O'}, {0x00D8, 'O'}, {0x00DA, 'U'}, {0x00DD, 'Y'},
    {0x00E3, 'a'}, {0x00F5, 'o'}, {0x00F8, 'o'}, {0x00FD, 'y'}, {0x0103, 'a'}, {0x0105, 'a'},
    {0x0106, 'C'}, {0x0107, 'c'}, {0x010C, 'C'}, {0x010D, 'c'}, {0x0119, 'e'}, {0x011B, 'e'},
    {0x0141, 'L'}, {0x0142, 'l'}, {0x0144, 'n'}, {0x0151, 'o'}, {0x0159, 'r'}, {0x015A, 'S'},
    {0x015B, 's'}, {0x0160, 'S'}, {0x0161, 's'}, {0x017C, 'z'}, {0x017D, 'Z'}, {0x017E, 'z'},
}};
// clang-format on

// Typographic marks written as their plain ASCII forms.
inline constexpr std::array<letter_map, 6> MARKS = {{
    {0x2018, '\''},
    {0x2019, '\''},
    {0x201C, '"'},
    {0x201D, '"'},
    {0x2013, '-'},
    {0x2014, '-'},
}};

// Words abbreviated, in this order, while a name is too long.
inline constexpr std::array<std::pair<const char*, const char*>, 6> ABBREVIATIONS = {{
    {"Variation", "Var."},
    {"Defense", "Def."},
    {"Accepted", "Acc."},
    {"Declined", "Decl."},
    {"Attack", "Att."},
    {"Opening", "Op."},
}};

void replace_all(std::string& text, const std::string& word, const std::string& by) {
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + by.size())) {
        text.replace(at, word.size(), by);
    }
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

std::string join_variation(const std::string& family, const std::vector<std::string>& parts) {
    std::string name = family + ":";
    for (std::size_t i = 0; i < parts.size(); ++i) name += (i == 0 ? " " : ", ") + parts[i];
    return name;
}

// A move number such as "12." or "12...": digits followed by dots only.
bool is_move_number(const std::string& token) {
    std::size_t i = 0;
    while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) ++i;
    return i > 0 && i < token.size() && token.find_first_not_of('.', i) == std::string::npos;
}

bool read_source_file(const std::filesystem::path& path, std::vector<source_line>& lines,
                      std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    std::string row;
    int row_number = 0;
    while (std::getline(in, row)) {
        ++row_number;
        if (!row.empty() && row.back() == '\r') row.pop_back();
        if (row.empty() || (row_number == 1 && row.rfind("eco\t", 0) == 0)) continue;
        const std::vector<std::string> columns = split(row, '\t');
        if (columns.size() != 3) {
            error = path.string() + ":" + std::to_string(row_number) + ": expected eco, name and pgn";
            return false;
        }
        source_line line{columns[0], columns[1], {}};
        std::istringstream moves(columns[2]);
        for (std::string token; moves >> token;) {
            if (!is_move_number(token)) line.san.push_back(token);
        }
        if (line.san.empty()) {
            error = path.string() + ":" + std::to_string(row_number) + ": no moves";
            return false;
        }
        lines.push_back(std::move(line));
    }
    return true;
}

}  // namespace

bool read_opening_sources(const std::string& folder, std::vector<source_line>& lines, std::string& error) {
    std::vector<std::filesystem::path> files;
    std::error_code failure;
    for (const auto& item : std::filesystem::directory_iterator(folder, failure)) {
        if (item.is_regular_file() && item.path().extension() == ".tsv") files.push_back(item.path());
    }
    if (failure) {
        error = "cannot list " + folder + ": " + failure.message();
        return false;
    }
    if (files.empty()) {
        error = "no .tsv files in " + folder;
        return false;
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        if (!read_source_file(path, lines, error)) return false;
    }
    return true;
}

std::string to_code_page_437(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        // Decode one multi-byte sequence; a broken one counts as one unknown character per byte.
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        uint32_t code_point = lead & (0x3F >> extra);
        std::size_t j = 1;
        for (; extra > 0 && i + j < utf8.size() && (static_cast<unsigned char>(utf8[i + j]) & 0xC0) == 0x80;
             ++j, --extra) {
            code_point = code_point << 6 | (static_cast<unsigned char>(utf8[i + j]) & 0x3F);
        }
        if (extra > 0 || j == 1) code_point = 0xFFFD;
        i += j;
        char byte = '?';
        for (const letter_map& letter : LETTERS) {
            if (letter.code_point == code_point) byte = static_cast<char>(letter.byte);
        }
        for (const letter_map& mark : MARKS) {
            if (mark.code_point == code_point) byte = static_cast<char>(mark.byte);
        }
        out += byte;
    }
    return out;
}

std::string shorten_name(const std::string& name, std::size_t limit) {
    if (name.size() <= limit) return name;

    // 1. Abbreviate the common words, one kind at a time, so that most names keep every part: in
    // the variation first, so that the family reads as it always does, then in the family too.
    std::string text = name;
    const std::size_t family_end = text.find(": ");
    std::string family = family_end == std::string::npos ? std::string() : text.substr(0, family_end);
    std::string variation = family_end == std::string::npos ? text : text.substr(family_end);
    for (std::string* part : {&variation, &family}) {
        for (const auto& [word, short_form] : ABBREVIATIONS) {
            replace_all(*part, word, short_form);
            text = family + variation;
            if (text.size() <= limit) return text;
        }
    }

    // 2. Leave out the middle parts of the variation, then its first part: the last part names the
    // line itself.
    const std::size_t colon = text.find(": ");
    if (colon != std::string::npos) {
        family = text.substr(0, colon);
        std::vector<std::string> parts = split(text.substr(colon + 2), ',');
        for (std::string& part : parts) {
            if (!part.empty() && part[0] == ' ') part.erase(0, 1);
        }
        while (join_variation(family, parts).size() > limit && parts.size() > 2)
            parts.erase(parts.begin() + 1);
        if (join_variation(family, parts).size() > limit && parts.size() == 2) parts.erase(parts.begin());
        text = join_variation(family, parts);
        if (text.size() <= limit) return text;
    }

    // 3. Cut at the last blank that leaves a fitting text, without a dangling separator.
    std::size_t end = text.rfind(' ', limit);
    if (end == std::string::npos || end == 0) end = limit;
    text.resize(end);
    while (!text.empty() && (text.back() == ' ' || text.back() == ',' || text.back() == ':')) text.pop_back();
    return text;
}

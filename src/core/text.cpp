/*
 * Byte-level UTF-8 helpers for message text. Utf8SequenceAt measures one valid character.
 * EscapeControls, FirstLineNotUtf8 and Utf8Prefix step through text by that length. TrimBlanks,
 * OneLine and Excerpt reduce text to one quotable line.
 */
#include "core/text.h"

#include <algorithm>

namespace veltor {

// i must be below s.size(), since byte(i) is read unchecked. A lead byte outside C2..F4 gives 0.
std::size_t Utf8SequenceAt(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    if (b < 0x80) return 1;
    std::size_t n = 0;
    // Narrowing the second byte rejects overlong forms after E0 and F0, surrogates after ED, and
    // code points past U+10FFFF after F4. Later bytes need only the 10xxxxxx pattern.
    unsigned char lo = 0x80, hi = 0xBF;   // bounds of the second byte
    if (b >= 0xC2 && b <= 0xDF) n = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return n;
}

std::string EscapeControls(std::string_view text) {
    std::string out;
    const auto hex = [&](unsigned char b) {
        static constexpr char kDigits[] = "0123456789abcdef";
        out += "\\x";
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t n = Utf8SequenceAt(text, i);
        // C1 controls U+0080..U+009F are valid UTF-8 (C2 80..C2 9F), so they must be caught
        // separately from the single-byte checks.
        const bool c1 = n == 2 && b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (n == 0 || b < 0x20 || b == 0x7F || c1) {
            // An invalid byte is escaped alone and the scan resumes at the next byte; a C1
            // character escapes both bytes, so C2 9B becomes \xc2\x9b.
            for (std::size_t k = 0; k < std::max<std::size_t>(n, 1); ++k) hex(static_cast<unsigned char>(text[i + k]));
            i += std::max<std::size_t>(n, 1);
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

int FirstLineNotUtf8(std::string_view text) {
    int line = 1;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8SequenceAt(text, i);
        if (n == 0) return line;
        if (text[i] == '\n') ++line;
        i += n;
    }
    return 0;
}

std::string_view TrimBlanks(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string OneLine(std::string_view text) {
    std::string out;
    bool blank = false;
    for (const char c : TrimBlanks(text)) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            blank = true;
            continue;
        }
        // A blank run inside the trimmed text becomes one space, written only before the next
        // non-blank: "a \r\n b" gives "a b".
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

std::size_t CodePoints(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string_view Utf8Prefix(std::string_view text, std::size_t chars) {
    std::size_t end = 0;
    for (std::size_t count = 0; end < text.size() && count < chars; ++count)
        end += std::max<std::size_t>(1, Utf8SequenceAt(text, end));
    return text.substr(0, end);
}

std::string Excerpt(std::string_view text, std::size_t chars) {
    const std::string_view shown = Utf8Prefix(text, chars);
    return EscapeControls(shown) + (shown.size() < text.size() ? "…" : "");
}

}  // namespace veltor

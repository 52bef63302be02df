#include "core/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "core/text.h"

namespace veltor {
namespace {

// Line and column (from 1) of the last byte the parser read. Counted here from the byte offset:
// the parser's own line and column lose the column when a number ends at a line break.
std::string Place(std::string_view text, std::size_t bytes_read) {
    const std::size_t last = std::min(bytes_read > 0 ? bytes_read - 1 : 0, text.size());
    const auto before = text.substr(0, last);
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const auto line_start = before.rfind('\n');
    const auto column = last - (line_start == std::string_view::npos ? 0 : line_start + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::string JsonText(const Json& document, int indent) {
    return document.dump(indent, ' ', /*ensure_ascii=*/false, Json::error_handler_t::strict);
}

std::optional<Json> ParseJson(std::string_view text, std::string& error) {
    try {
        // A key given twice in one object is refused: which of its values counts is up to the reader.
        std::vector<std::vector<std::string>> keys;   // of each object the parser is in
        std::string twice;
        Json::parser_callback_t check = [&](int, Json::parse_event_t event, Json& parsed) {
            if (event == Json::parse_event_t::object_start) {
                keys.emplace_back();
            } else if (event == Json::parse_event_t::object_end) {
                if (!keys.empty()) keys.pop_back();
            } else if (event == Json::parse_event_t::key && !keys.empty() && twice.empty()) {
                const std::string key = parsed.get<std::string>();
                auto& seen = keys.back();
                if (std::find(seen.begin(), seen.end(), key) != seen.end()) twice = key;
                else seen.push_back(key);
            }
            return true;
        };
        Json doc = Json::parse(text, check);
        if (!twice.empty()) {
            error = "ключ \"" + Excerpt(twice) + "\" повторяется в объекте";
            return std::nullopt;
        }
        return doc;
    } catch (const Json::out_of_range& e) {
        // The parser's "number overflow parsing '1e400'": a number beyond the range of a double.
        const std::string what = e.what();
        const auto quote = what.find('\'');
        error = "число " + (quote == std::string::npos ? std::string() : Excerpt(what.substr(quote))) +
                " вне допустимых значений";
    } catch (const Json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 0: <reason>": the reason only.
        const std::string what = e.what();
        const auto reason = what.find(": ", what.find("parse error"));
        error = Place(text, e.byte) + ": " + (reason == std::string::npos ? what : what.substr(reason + 2));
    } catch (const std::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

std::string JsonString(std::string_view text) {
    return Json(std::string(text)).dump(-1, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

void JsonWriter::Key(std::string_view k) {
    Separate();
    out_ += JsonString(k);
    out_ += ':';
    after_key_ = true;
}

namespace {

template <class T>
std::string Shortest(T v) {
    if (!std::isfinite(v)) return "null";
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

void JsonWriter::Number(float v) { Value(Shortest(v)); }
void JsonWriter::Number(double v) { Value(Shortest(v)); }

void JsonWriter::Separate() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) out_ += ',';
        first_.back() = false;
    }
}

void JsonWriter::Value(std::string_view text) {
    Separate();
    out_ += text;
}

void JsonWriter::Open(char c) {
    Separate();
    out_ += c;
    first_.push_back(true);
}

void JsonWriter::Close(char c) {
    first_.pop_back();
    out_ += c;
}

}  // namespace veltor

// JSON documents: parsing, writing, and a small streaming writer.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace veltor {

// The one JSON representation of the program (saved calculations, exchange files); members keep
// the order they were written in, so that a file reads in the order of its fields.
using Json = nlohmann::ordered_json;

// The document as UTF-8 text, Cyrillic kept as it is rather than escaped; `indent` < 0 gives one
// line. Text that is not valid UTF-8 throws Json::type_error instead of being written damaged.
std::string JsonText(const Json& document, int indent);

// The document read from `text`, or nullopt with `error` naming the line and column where reading
// stopped (the parser's own English words, for a log). Never throws.
std::optional<Json> ParseJson(std::string_view text, std::string& error);

// A string as a JSON string literal, quotes included; text that is not valid UTF-8 has its bad bytes
// replaced rather than written damaged.
std::string JsonString(std::string_view text);

// A streaming writer for outputs that are written field by field in a fixed order, with numbers in
// their shortest form ("300", "0.99910367"): commas and nesting are kept by the writer.
class JsonWriter {
public:
    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    void Key(std::string_view k);
    void String(std::string_view s) { Value(JsonString(s)); }
    void Bool(bool b) { Value(b ? "true" : "false"); }
    void Int(long long v) { Value(std::to_string(v)); }
    // The shortest text that reads back to the same value; not finite: null.
    void Number(float v);
    void Number(double v);
    // A value built as a document, written in place.
    void Embed(const Json& value) { Value(JsonText(value, -1)); }
    template <class T>
    void Field(std::string_view k, const T& v) {
        Key(k);
        if constexpr (std::is_same_v<T, bool>)
            Bool(v);
        else if constexpr (std::is_floating_point_v<T>)
            Number(v);
        else if constexpr (std::is_integral_v<T>)
            Int(static_cast<long long>(v));
        else
            String(v);
    }
    const std::string& Text() const { return out_; }

private:
    void Separate();
    void Value(std::string_view text);
    void Open(char c);
    void Close(char c);

    std::string out_;
    std::vector<bool> first_;
    bool after_key_ = false;
};

}  // namespace veltor

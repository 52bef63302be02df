#pragma once

#include <optional>
#include <string>
#include <string_view>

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

}  // namespace veltor

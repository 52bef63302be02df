// UTF-8 text: validity, quoting for messages, trimming, one-line messages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veltor {

// Length of the valid UTF-8 sequence at s[i], 0 when there is none (overlong forms, surrogates and
// code points above U+10FFFF included).
std::size_t Utf8SequenceAt(std::string_view s, std::size_t i);

// Text as a one-line message or a label may quote it: control characters (C0, DEL and the C1 range,
// which a terminal may take for commands) are written as \xHH, bytes of invalid UTF-8 too.
std::string EscapeControls(std::string_view text);

// The number (from 1) of the first line that is not valid UTF-8, or 0 when the text is.
int FirstLineNotUtf8(std::string_view text);

// The text without the blanks (spaces, tabs, line ends) around it.
std::string_view TrimBlanks(std::string_view text);

// A message as one line of a table's cell: the blanks and line ends a message box lays it out with
// become single spaces, none around it.
std::string OneLine(std::string_view text);

// The characters (code points) of UTF-8 text: what a document or a sheet counts as its length.
std::size_t CodePoints(std::string_view utf8);

// At most `chars` characters of a text for a message, "…" marking the cut: a message never repeats a
// whole value that may be megabytes long, and stays one line (control characters as EscapeControls
// writes them).
std::string Excerpt(std::string_view text, std::size_t chars = 80);
// The first `chars` characters of UTF-8 text (a broken byte counts as one), never cutting one in two.
std::string_view Utf8Prefix(std::string_view text, std::size_t chars);

}  // namespace veltor

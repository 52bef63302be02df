// Where a calculation says what it has to say.
#pragma once

#include <string_view>

namespace veltor {

enum class MessageIcon { kNone, kInformation, kWarning, kError, kQuestion };

// Where the calculation shows its modal message boxes. The window connects it to its prompter; the
// command-line tool writes the messages to stderr; tests record them.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Message(std::string_view caption, std::string_view text, MessageIcon icon) = 0;
};

}  // namespace veltor

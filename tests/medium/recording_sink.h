/*
 * Test double for the message sink: each Message call appends its caption, text and icon as an
 * owned ShownMessage, so a test can compare what was shown, in order, with ==.
 */
#pragma once

#include <string>
#include <vector>

#include "medium/message_sink.h"

namespace veltor::test {

struct ShownMessage {
    std::string caption, text;
    MessageIcon icon;
    friend bool operator==(const ShownMessage&, const ShownMessage&) = default;
};

// Keeps every message box the calculation shows.
class RecordingSink final : public MessageSink {
public:
    void Message(std::string_view caption, std::string_view text, MessageIcon icon) override {
        shown.push_back({std::string(caption), std::string(text), icon});
    }
    std::vector<ShownMessage> shown;
};

}  // namespace veltor::test

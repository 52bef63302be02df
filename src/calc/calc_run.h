// One calculation under way: its request, working blocks, messages and result.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/request.h"
#include "core/captions.h"
#include "calc/result.h"
#include "medium/calc_context.h"
#include "medium/message_sink.h"

namespace veltor {

// Passes every message on and keeps it in the result.
class KeepingSink final : public MessageSink, public FieldMarkObserver {
public:
    KeepingSink(MessageSink& next, std::vector<RaisedMessage>& kept) : next_(next), kept_(kept) {}
    void Message(std::string_view caption, std::string_view text, MessageIcon icon) override {
        kept_.push_back({std::string(caption), std::string(text), icon});
        next_.Message(caption, text, icon);
    }
    void Marked(const FieldMark& mark) override {
        if (auto* observer = dynamic_cast<FieldMarkObserver*>(&next_)) observer->Marked(mark);
    }

private:
    MessageSink& next_;
    std::vector<RaisedMessage>& kept_;
};

// One calculation under way: its inputs, the working blocks of the models, where its messages go
// and the result it fills.
struct CalcRun {
    const CalculationRequest& req;
    CalcContext& ctx;
    MessageSink& messages;
    CalculationResult& out;

    void Warn(std::string_view text) const { messages.Message(kCaptionWarning, text, MessageIcon::kWarning); }
    // A refused (or accepted again) input, marked before the message that says why.
    void Mark(InputField field, bool refused) const { MarkField(messages, out.marks, {field, refused}); }
    void Say(std::string_view caption, std::string_view text, MessageIcon icon) const {
        messages.Message(caption, text, icon);
    }
};

}  // namespace veltor

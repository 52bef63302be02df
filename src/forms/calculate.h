// The press of "Рассчитать": the request read from the visible controls, evaluated and shown.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "calc/request.h"
#include "calc/result.h"
#include "forms/main_form.h"
#include "medium/message_sink.h"

namespace veltor {

// "Рассчитать": the inputs the window shows are checked and read into one request, the gas dialog
// of the method asks for its data, the calculation runs below the window and its result is shown.
void Button_CalculateClick(MainForm& form, Prompter& prompter);

// The request of the window, read from the controls the user can see; a hidden control never
// contributes. An edit that is empty or holds no number gives the entry that says so.
CalculationRequest ReadRequest(const MainForm& form);

// The buttons of the DN50 measuring ranges in the group the window shows, with the range each
// stands for; empty when no group is shown.
struct RangeVariantButton {
    const RadioButton* button;
    const char* name;
    std::uint32_t range_m3h;
};
std::vector<RangeVariantButton> ShownRangeVariants(const MainForm& form);

// Asks the gas dialog of the request's method for its data; false when the user cancelled it.
bool AskGasData(MainForm& form, Prompter& prompter, CalculationRequest& request);

// Shows a result in the window: texts, legend, chart, grids, the record and the marks of the
// refused inputs.
void ShowResult(MainForm& form, const CalculationResult& result);

// The calculation's messages shown through the window's prompter.
class PrompterMessageSink final : public MessageSink {
public:
    explicit PrompterMessageSink(Prompter& prompter) : prompter_(prompter) {}
    void Message(std::string_view caption, std::string_view text, MessageIcon icon) override;

private:
    Prompter& prompter_;
};

// The messages shown through a window's prompter, with each refused input painted as it is marked,
// so that the field is red before the box that says why opens.
class PaintingMessageSink final : public MessageSink, public FieldMarkObserver {
public:
    PaintingMessageSink(Prompter& prompter, std::function<void(const FieldMark&)> paint)
        : shown_(prompter), paint_(std::move(paint)) {}
    void Message(std::string_view caption, std::string_view text, MessageIcon icon) override {
        shown_.Message(caption, text, icon);
    }
    void Marked(const FieldMark& mark) override { paint_(mark); }

private:
    PrompterMessageSink shown_;
    std::function<void(const FieldMark&)> paint_;
};

}  // namespace veltor

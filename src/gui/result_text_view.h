// A read-only view of a results text.
#pragma once

#include <QTextEdit>
#include <functional>

#include "forms/controls.h"

namespace veltor {

// A read-only rich text view of a results text: its lines one under another, the bold lines in
// bold. A right click runs the given action (the copy prompt) instead of a context menu.
class ResultTextView final : public QTextEdit {
public:
    explicit ResultTextView(QWidget* parent = nullptr);
    void Render(const RichText& text);
    void OnRightClick(std::function<void()> action) { right_click_ = std::move(action); }

private:
    std::function<void()> right_click_;
};

}  // namespace veltor

// The state of the window's controls as plain data.
#pragma once

#include <string>
#include <vector>

#include "calc/views.h"

namespace veltor {

// The state of the window's controls as plain data: what the handlers change and the view shows.
struct Edit {
    std::string text;
    bool visible = true, enabled = true, read_only = false;
    Colour colour = Colour::kWindow;
    std::string hint;   // what the box shows, for a reader who hovers over it
    bool invalid() const { return colour == Colour::kRed; }
};

struct ComboBox {
    std::vector<std::string> items;
    int item_index = -1;
    std::string text;
    bool visible = true, enabled = true;
    Colour colour = Colour::kWindow;   // red when the choice is missing

    // Clears items, selection and text.
    void Clear() { items.clear(); item_index = -1; text.clear(); }
    // Selects an item and shows its text; -1 selects nothing.
    void Select(int index) {
        item_index = (index >= 0 && index < static_cast<int>(items.size())) ? index : -1;
        text = item_index >= 0 ? items[static_cast<std::size_t>(item_index)] : std::string();
    }
};

struct CheckBox {
    std::string caption;   // may hold markup (<p>, </br>)
    bool checked = false, visible = true, enabled = true;
};

struct RadioButton {
    std::string caption;
    bool checked = false, visible = true, enabled = true;
};

// A label; text may hold the markup <sup>, <B>, <FONT face=...>, <br>.
struct Label {
    std::string text;
    bool visible = true;
    int top = -1;   // -1: the designed position
};

struct GroupBox {
    std::string caption;
    bool visible = true;
};

// A radio group whose items are markup texts; no item chosen is -1.
struct RadioGroup {
    std::string caption;
    std::vector<std::string> items;
    int item_index = -1;
    bool visible = true;
};

struct Button {
    std::string caption;
    bool visible = true, enabled = true;
};

}  // namespace veltor

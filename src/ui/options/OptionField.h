#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace velvane {

// One item of a choice list: the stored value and its caption.
struct OptionChoice {
    int value = 0;
    std::string caption;
};

// One control of an option page and the setting it edits. A field without a key is the page's
// own (a button, a heading, or a value the page keeps outside the settings file).
struct OptionField {
    enum class Kind {
        Check,    // a switch, or one bit of a bit set
        Choice,   // a list of fixed choices
        Number,   // a whole number within [minimum, maximum]
        Text,     // free text of at most maxLength bytes
        Colour,   // "#RRGGBB", or empty for the built-in colour (-1)
        Button,   // runs the page's action for the id
        Heading,  // a label above a group of controls
    };

    int id = 0;  // the control's id in the page's language section
    Kind kind = Kind::Check;
    std::string section = "Settings";
    std::string key;
    std::string caption;
    std::vector<OptionChoice> choices;
    int minimum = 0;
    int maximum = 0;
    std::size_t maxLength = 1023;
    // A check box on a bit set: the bit, and whether the box shows the bit cleared.
    int bit = 0;
    bool checkedWhenClear = false;
    // The check box that must be ticked for this control to be enabled (0: always enabled).
    int enabledBy = 0;
};

}  // namespace velvane

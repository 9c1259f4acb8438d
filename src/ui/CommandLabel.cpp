/*
 * Takes a command's current-language string from str and keeps what follows its first newline.
 */
#include "ui/CommandLabel.h"

#include "app/language/Language.h"

namespace velvane {

std::string commandLabel(int id) {
    const std::string text = str(id);
    const auto newline = text.find('\n');
    return newline == std::string::npos ? text : text.substr(newline + 1);
}

}  // namespace velvane

#pragma once
// AlertData: the texts of a native alert with two buttons.

#include <string>

namespace town {

struct AlertData {
    std::string title;
    std::string message;
    std::string btnYes;
    std::string btnNo;
};

}  // namespace town

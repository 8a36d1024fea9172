// A run-time error of a running program: it ends the section that raised it (and, in an event
// section, the whole run) without a message.
#pragma once

#include <stdexcept>

namespace elq::lang {

class RunError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace elq::lang

#pragma once

#include "core/number_text.h"

namespace veltor::test {

// Sets the process's decimal separator for one test and restores it afterwards.
class SeparatorGuard {
public:
    explicit SeparatorGuard(char separator) : saved_(DecimalSeparator()) { SetDecimalSeparator(separator); }
    ~SeparatorGuard() { SetDecimalSeparator(saved_); }
    SeparatorGuard(const SeparatorGuard&) = delete;
    SeparatorGuard& operator=(const SeparatorGuard&) = delete;

private:
    char saved_;
};

}  // namespace veltor::test

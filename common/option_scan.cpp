/*
 * Claims options one kind at a time from the arguments between the program name and the text file,
 * counting down how many remain unclaimed.
 */
#include "option_scan.h"

namespace common {

OptionScan::OptionScan(const std::vector<std::string>& args)
    : args_(args), unclaimed_(args.size() > 2 ? static_cast<int>(args.size()) - 2 : 0) {}

template <class Match>
const std::string* OptionScan::claim(Match matches) {
    // The bound i + 1 < size stops before the text file.
    for (std::size_t i = 1; i + 1 < args_.size(); ++i) {
        if (matches(args_[i])) {
            --unclaimed_;
            return &args_[i];
        }
    }
    return nullptr;
}

const std::string* OptionScan::claim_word(std::string_view word) {
    return claim([word](const std::string& a) { return equals_ignoring_case(a, word); });
}

const std::string* OptionScan::claim_exact(std::string_view word) {
    return claim([word](const std::string& a) { return a == word; });
}

const std::string* OptionScan::claim_prefix(std::string_view prefix) {
    return claim([prefix](const std::string& a) { return starts_with_ignoring_case(a, prefix); });
}

std::optional<DecimalValue> value_after(const std::string& argument, std::string_view prefix) {
    // A bare prefix such as "/lf=" gives nothing; otherwise the first prefix.size() characters are
    // skipped unchecked, so argument must begin with prefix.
    if (argument.size() <= prefix.size()) return std::nullopt;
    return read_decimal(std::string_view(argument).substr(prefix.size()));
}

}  // namespace common

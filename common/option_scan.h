// The option scan that morvin24 and morvin9 share: one pass over the
// arguments for each option, in the program's own order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "options.h"

namespace common {

/*
 * The options are the arguments between the program name (args[0]) and the
 * text file (args.back()). Each option is looked for by a pass of its own;
 * the first argument that matches is claimed for it, so a second argument
 * of the same kind stays unclaimed, as does one that matches no option. No
 * argument matches two kinds of option, so none is claimed twice. What is
 * left unclaimed after the last pass makes the command line wrong.
 */
class OptionScan {
public:
    explicit OptionScan(const std::vector<std::string>& args);

    /// The first option equal to word, letters in either case.
    const std::string* claim_word(std::string_view word);
    /// The first option spelled exactly as word.
    const std::string* claim_exact(std::string_view word);
    /// The first option that begins with prefix, letters in either case.
    const std::string* claim_prefix(std::string_view prefix);

    /// Options that no pass has claimed.
    int unclaimed() const { return unclaimed_; }

private:
    template <class Match>
    const std::string* claim(Match matches);

    const std::vector<std::string>& args_;
    int unclaimed_;
};

/// The number written after the prefix of an "=" option ("/lf=" in
/// "/lf=7"); nothing when no text follows the prefix, which leaves the
/// setting as it is.
std::optional<DecimalValue> value_after(const std::string& argument, std::string_view prefix);

}  // namespace common

/*
 * Looks up rows of encoding_table by encoding, option name, PPD choice or charset label, each a
 * linear scan in table order returning the first match with letter case ignored. It also lists the
 * option names and turns an "/enc=" argument into an Encoding, reporting an unknown name through
 * the platform.
 */
#include "encodings.h"

#include "options.h"
#include "platform.h"

namespace common {

namespace {

template <std::size_t n>
bool any_equals_ignoring_case(std::string_view text, const std::string_view (&words)[n]) {
    // Empty slots of the fixed-size name arrays are skipped, so an empty text never matches them.
    for (std::string_view word : words)
        if (!word.empty() && equals_ignoring_case(text, word)) return true;
    return false;
}

}  // namespace

const EncodingInfo& encoding_info(Encoding encoding) {
    for (const EncodingInfo& row : encoding_table)
        if (row.encoding == encoding) return row;
    // An encoding missing from the table falls back to the first row, automatic.
    return encoding_table[0];
}

std::optional<Encoding> encoding_named(std::string_view name) {
    for (const EncodingInfo& row : encoding_table)
        if (any_equals_ignoring_case(name, row.names)) return row.encoding;
    return std::nullopt;
}

std::optional<Encoding> encoding_for_ppd_choice(std::string_view choice) {
    for (const EncodingInfo& row : encoding_table)
        if (!choice.empty() && equals_ignoring_case(choice, row.ppd_choice)) return row.encoding;
    return std::nullopt;
}

std::optional<Encoding> encoding_for_charset_label(std::string_view label) {
    for (const EncodingInfo& row : encoding_table)
        if (any_equals_ignoring_case(label, row.charset_labels)) return row.encoding;
    return std::nullopt;
}

std::string encoding_names(bool with_automatic) {
    std::string text;
    // Starting at row 1 drops auto; with all five rows the list reads "auto, utf8, gb2312, gbk or
    // gb18030".
    const std::size_t first = with_automatic ? 0 : 1;
    const std::size_t count = std::size(encoding_table);
    for (std::size_t i = first; i < count; ++i) {
        if (i > first) text += i + 1 == count ? " or " : ", ";
        text += encoding_table[i].names[0];
    }
    return text;
}

bool read_encoding_option(const std::string* argument, Platform& platform, Encoding& encoding) {
    if (!argument) return true;
    // Assumes the argument begins with "/enc=", whose length is cut off to leave the name.
    std::string_view name = std::string_view(*argument).substr(encoding_option.size());
    std::optional<Encoding> named = encoding_named(name);
    if (!named) {
        platform.report("unknown text encoding '" + std::string(name) + "' in " + *argument + ": use " +
                        encoding_names());
        return false;
    }
    encoding = *named;
    return true;
}

}  // namespace common

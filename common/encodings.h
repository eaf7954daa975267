// The text encodings the programs read, in one table.
//
// Every place that names an encoding reads it from here: the "/enc=" option
// and its help, the messages, the decoder's converters, and the CUPS
// filter's charset labels and PPD choices. Adding an encoding is one row
// here (and, for the decoder, its reading in text_decoding.cpp).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace common {

class Platform;

/// How the bytes of a text are read.
enum class Encoding {
    automatic,  ///< found from the text itself (encoding_detection.h)
    gb2312,     ///< bytes as they are: GB2312 pairs and ASCII
    utf8,       ///< UTF-8; a leading byte-order mark is skipped
    gbk,        ///< GBK: GB2312 and its two-byte extensions
    gb18030,    ///< GB18030: GBK and four-byte sequences for all of Unicode
};

/// One row of the table.
struct EncodingInfo {
    Encoding encoding;
    /// The names "/enc=" takes, letter case ignored (empty: none); the
    /// first is the one help texts and the filter use.
    std::string_view names[2];
    /// The encoding as messages name it ("the text was read as GBK").
    std::string_view display_name;
    /// The C library converter's name for the encoding; empty when the
    /// decoder needs none.
    std::string_view iconv_name;
    /// The choice of the PPD option TextEncoding that selects it.
    std::string_view ppd_choice;
    /// Charset labels of a print job that mean it, letter case ignored.
    /// The automatic row holds the labels that leave the text to detection:
    /// CUPS labels every text it is told nothing about UTF-8, so such a text
    /// may well be GB2312. Empty: none.
    std::string_view charset_labels[3];
};

/// Every encoding, automatic detection first.
inline constexpr EncodingInfo encoding_table[] = {
    {Encoding::automatic, {"auto"}, "", "", "Auto", {"utf-8", "utf8", "us-ascii"}},
    {Encoding::utf8, {"utf8", "utf-8"}, "UTF-8", "", "UTF8", {}},
    {Encoding::gb2312, {"gb2312"}, "GB2312", "", "GB2312", {"gb2312", "euc-cn"}},
    {Encoding::gbk, {"gbk", "cp936"}, "GBK", "GBK", "GBK", {"gbk", "cp936", "windows-936"}},
    {Encoding::gb18030, {"gb18030"}, "GB18030", "GB18030", "GB18030", {"gb18030"}},
};

/// The row of an encoding.
const EncodingInfo& encoding_info(Encoding encoding);

/// The encoding a name stands for, letter case ignored: "auto", "utf8" or
/// "utf-8", "gb2312", "gbk" or "cp936", "gb18030". Nothing for other names.
std::optional<Encoding> encoding_named(std::string_view name);

/// The encoding a PPD TextEncoding choice selects ("Auto", "UTF8", "GBK"
/// ...), letter case ignored; nothing for another choice.
std::optional<Encoding> encoding_for_ppd_choice(std::string_view choice);

/// The encoding a job's charset label means, letter case ignored; automatic
/// for the labels that leave it to detection; nothing for a charset the
/// programs cannot read.
std::optional<Encoding> encoding_for_charset_label(std::string_view label);

/// The names encoding_named() takes, one per encoding, for messages and
/// help: "auto, utf8, gb2312, gbk or gb18030". Without automatic, the
/// encodings a text can be named as: "utf8, gb2312, gbk or gb18030".
std::string encoding_names(bool with_automatic = true);

/// The option that names the encoding, as "/enc=utf8"; letter case ignored.
inline constexpr std::string_view encoding_option = "/enc=";

/// Takes the encoding from an "/enc=" argument (null: none was given, the
/// encoding stays). An unknown name is refused with one report; false then.
bool read_encoding_option(const std::string* argument, Platform& platform, Encoding& encoding);

}  // namespace common

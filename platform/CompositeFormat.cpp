/*
 * Expands a format in one pass from left to right, copying plain text, collapsing doubled braces
 * and inserting arguments, and throws FormatError at the first malformed item.
 */
#include "platform/CompositeFormat.h"

namespace Platform {

std::string CompositeFormat(std::string_view format, std::span<const std::string> args) {
    std::string result;
    result.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '}') {
            // Items are skipped together with their closing brace, so a '}' met here must be half
            // of a pair.
            if (i + 1 < format.size() && format[i + 1] == '}') {
                result.push_back('}');
                ++i;
                continue;
            }
            throw FormatError("Input string was not in a correct format: lone '}' in \"" +
                              std::string(format) + "\"");
        }
        if (c != '{') {
            result.push_back(c);
            continue;
        }
        // Tested before an item is parsed, so "{{0}}" comes out as the text "{0}" and no argument
        // is read.
        if (i + 1 < format.size() && format[i + 1] == '{') {
            result.push_back('{');
            ++i;
            continue;
        }
        std::size_t close = format.find('}', i);
        if (close == std::string_view::npos) {
            throw FormatError("Input string was not in a correct format: unclosed '{' in \"" +
                              std::string(format) + "\"");
        }
        std::string_view item = format.substr(i + 1, close - i - 1);
        // Alignment and format parts ({0,5:N2}) are not used by the game's texts; the index is what counts.
        item = item.substr(0, item.find_first_of(",:"));
        std::size_t index = 0;
        // An empty index, as in "{}", is an error.
        bool digits = !item.empty();
        for (char d : item) {
            // The bound is checked before the next digit is added, so a long run of digits cannot
            // overflow index.
            if (d < '0' || d > '9' || index > 100000) {
                digits = false;
                break;
            }
            index = index * 10 + static_cast<std::size_t>(d - '0');
        }
        if (!digits || index >= args.size()) {
            throw FormatError(
                "Index (zero based) must be greater than or equal to zero and less than the size of "
                "the argument list: \"" +
                std::string(format) + "\"");
        }
        result += args[index];
        // The loop's increment then steps past the brace. The inserted text is not scanned again,
        // so braces inside an argument stay as they are.
        i = close;
    }
    return result;
}

} // namespace Platform

/*
 * Matches the start of the bytes against a fixed table of marks and reports the form and the
 * mark's length.
 */
#include "platform/text/ByteOrderMark.h"

namespace {

struct Mark {
    std::string_view bytes;
    UnicodeForm form;
};
// No mark begins another, so the table's order never changes the result.
constexpr Mark kMarks[] = {
    {"\xEF\xBB\xBF", UnicodeForm::Utf8},
    {"\xFF\xFE", UnicodeForm::Utf16LE},
    {"\xFE\xFF", UnicodeForm::Utf16BE},
};

}  // namespace

std::optional<ByteOrderMark> ReadByteOrderMark(std::string_view bytes)
{
    for (const Mark& mark : kMarks)
        if (bytes.starts_with(mark.bytes)) return ByteOrderMark{mark.form, mark.bytes.size()};
    return std::nullopt;
}

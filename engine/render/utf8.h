#pragma once
// The little UTF-8 the text code needs: stepping through code points and
// telling where a line may break.

#include <cstddef>
#include <string_view>

namespace engine::utf8 {

// The code point starting at `pos`; advances `pos` past it. A malformed
// sequence yields U+FFFD and advances one byte.
char32_t next(std::string_view text, std::size_t& pos);

// Scripts written without spaces (Chinese, Japanese, Korean, full-width
// forms): a line may break before and after any of their characters.
bool breaksAnywhere(char32_t c);
// Punctuation that must not start a line (，。！？、…) or end one (（《“…).
bool isClosingPunctuation(char32_t c);
bool isOpeningPunctuation(char32_t c);

}  // namespace engine::utf8

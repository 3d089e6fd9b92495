#pragma once

#include <QtGlobal>

// The character classes of the speech markup, decided on a character's code in the Chinese code
// page (GBK, code page 936): a character written with two bytes has a negative code when read as
// a signed 16-bit number; one the code page cannot write counts as "?" (63).
namespace GbkCharacterClass {

// The code page's code: negative for two-byte characters, 0 to 127 (or 128, the euro sign) for
// single-byte ones, 63 for characters outside the code page.
int code(char32_t character);

inline bool isTwoByte(int code)
{
    return code < 0;
}
inline bool isLatinLetter(int code)
{
    return (code >= 65 && code <= 90) || (code >= 97 && code <= 122);
}
inline bool isDigit(int code)
{
    return code >= 48 && code <= 57;
}

} // namespace GbkCharacterClass

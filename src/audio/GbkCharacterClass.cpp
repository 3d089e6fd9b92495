/*
 * Gives a character's code in the Chinese code page from a 65536-entry table for the Basic
 * Multilingual Plane, filled by one pass of iconv on first use.
 */
#include "audio/GbkCharacterClass.h"

#include <iconv.h>

#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr qint16 Unwritable = 63;

// The code of every BMP character, made once with glibc's CP936 converter (which, like Windows,
// writes the euro sign as the single byte 0x80).
std::unique_ptr<std::array<qint16, 0x10000>> buildTable()
{
    auto table = std::make_unique<std::array<qint16, 0x10000>>();
    table->fill(Unwritable);
    iconv_t converter = iconv_open("CP936", "UTF-32LE");
    if (converter == iconv_t(-1))
        converter = iconv_open("GBK", "UTF-32LE");
    // Without any converter every entry stays 63.
    if (converter == iconv_t(-1))
        return table;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        // The code point as four UTF-32LE bytes; the upper two are zero below 0x10000.
        char in[4] = { char(c & 0xFF), char((c >> 8) & 0xFF), 0, 0 };
        unsigned char out[8] = {};
        char *inPointer = in;
        char *outPointer = reinterpret_cast<char *>(out);
        size_t inLeft = sizeof in;
        size_t outLeft = sizeof out;
        // Resets the converter's shift state so that no character depends on the previous one.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == size_t(-1))
            continue;
        const size_t written = sizeof out - outLeft;
        if (written == 1)
            (*table)[c] = qint16(out[0]);
        else if (written == 2)
            (*table)[c] = qint16(quint16((out[0] << 8) | out[1]));
    }
    iconv_close(converter);
    return table;
}

} // namespace

int GbkCharacterClass::code(char32_t character)
{
    // Function-local static: built on the first call only; C++ makes that initialization
    // thread-safe.
    static const auto table = buildTable();
    return character < 0x10000 ? (*table)[character] : Unwritable;
}

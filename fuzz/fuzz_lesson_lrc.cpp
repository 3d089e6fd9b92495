// Quorlen's lesson LRC reader: the file decoded as ParseLessonLrc decodes it (a byte-order mark,
// else UTF-8, else the Chinese code page), split into lines, the timed lines read.
#include "FuzzCheck.h"

#include "manager/LessonLrc.h"
#include "platform/AnsiText.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QStringList lines = AnsiText::splitLines(AnsiText::decode(bytes));
    quorlen::LessonLrc lesson;
    QString error;
    if (!quorlen::parseLessonText(lines, &lesson, &error)) {
        FUZZ_CHECK(!error.isEmpty());
        FUZZ_CHECK(lesson.lines.isEmpty());
        return 0;
    }
    for (qsizetype i = 0; i < lesson.lines.size(); ++i) {
        // The import cuts the recording at these times.
        FUZZ_CHECK(std::isfinite(lesson.lines[i].starttime));
        FUZZ_CHECK(std::isfinite(lesson.endtime(i)));
        FUZZ_CHECK(!lesson.lines[i].text.contains(u'['));
    }
    return 0;
}

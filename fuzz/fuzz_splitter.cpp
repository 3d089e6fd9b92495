// Morvane on one LRC file: the reader, the splitter and the writer, the file in a scratch folder.
// The first byte sets the characters per piece.
#include "FuzzCheck.h"

#include "ScriptedPrompt.h"
#include "platform/AnsiText.h"
#include "splitter/LrcSplitter.h"

#include <QRegularExpression>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QString path
        = fuzz::writeScratchFile(QStringLiteral("lesson.lrc"), fuzz::bytesOf(data + 1, size - 1));
    ScriptedPrompt prompt;
    LrcSplitter splitter(prompt);
    splitter.setReplacesBackups(true);
    splitter.setCharactersPerPiece(1 + data[0] % 40);
    const SplitResult result = splitter.splitFile(path);
    if (result.outcome != SplitResult::Outcome::Split) {
        FUZZ_CHECK(result.outcome == SplitResult::Outcome::Failed);
        // What a file's bytes can cause; the file itself is always a small regular one.
        FUZZ_CHECK(result.failure == SplitResult::Failure::BadTimeTag
            || result.failure == SplitResult::Failure::TimeOutOfRange
            || result.failure == SplitResult::Failure::NotText);
        FUZZ_CHECK(!result.restored);
        return 0;
    }
    FUZZ_CHECK(splitter.outputLines().size() == splitter.outputTimes().size());
    for (const double time : splitter.outputTimes())
        FUZZ_CHECK(!std::isnan(time));

    // Every line written starts with its time tag.
    QStringList lines;
    FUZZ_CHECK(AnsiText::readLines(path, &lines));
    FUZZ_CHECK(lines.size() == result.linesWritten);
    static const QRegularExpression tag(QStringLiteral("^\\[\\d{2,}:\\d{2}\\.\\d{2}\\]"));
    for (const QString &line : std::as_const(lines))
        FUZZ_CHECK(tag.match(line).hasMatch());
    return 0;
}

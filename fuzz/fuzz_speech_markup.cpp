// The speech engine's markup interpreter.
#include "FuzzCheck.h"

#include "platform/SpeechEngineMarkup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString markup = QString::fromUtf8(fuzz::bytesOf(data, size));
    const QList<SpeechEngineMarkup::Run> runs = SpeechEngineMarkup::parse(markup);
    qsizetype textSize = 0;
    for (const SpeechEngineMarkup::Run &run : runs) {
        FUZZ_CHECK(run.rate >= -10 && run.rate <= 10);
        FUZZ_CHECK(run.volume >= 0 && run.volume <= 100);
        FUZZ_CHECK(!run.text.isEmpty());
        textSize += run.text.size();
    }
    // Entities only ever shorten the text; tags are dropped.
    FUZZ_CHECK(textSize <= markup.size());
    return 0;
}

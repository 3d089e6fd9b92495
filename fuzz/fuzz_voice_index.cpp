// The real-voice index reader, and an entry written by add() read back by lookup().
#include "FuzzCheck.h"

#include "voice/VoiceIndex.h"

#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider provider(data, size);
    const QString section = QString::fromStdString(provider.ConsumeRandomLengthString(40));
    const QString key = QString::fromStdString(provider.ConsumeRandomLengthString(40));
    const QString value = QString::fromStdString(provider.ConsumeRandomLengthString(600));
    const std::string rest = provider.ConsumeRemainingBytesAsString();
    const QByteArray file(rest.data(), qsizetype(rest.size()));

    if (const std::optional<QString> found = VoiceIndex::lookupIn(file, section, key)) {
        FUZZ_CHECK(!found->isEmpty());
        FUZZ_CHECK(found->size() <= VoiceIndex::MaxValueLength);
    }

    const QString path = fuzz::writeScratchFile(QStringLiteral("index.ini"), file);
    if (!VoiceIndex::add(path, section, key, value))
        return 0;
    // Text that came from UTF-8 holds no lone surrogate, so the Chinese code page keeps it.
    const std::optional<QString> readBack = VoiceIndex::lookup(path, section, key);
    const QString expected = value.trimmed().left(VoiceIndex::MaxValueLength);
    if (expected.isEmpty()) {
        FUZZ_CHECK(!readBack.has_value());
    } else {
        FUZZ_CHECK(readBack.has_value());
        FUZZ_CHECK(*readBack == expected);
    }
    return 0;
}

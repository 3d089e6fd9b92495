// The settings file reader, and a value written by write() read back by read().
#include "FuzzCheck.h"

#include "platform/IniSettingsFile.h"

#include <fuzzer/FuzzedDataProvider.h>

// The bytes left after the name and the value become the whole settings file, so the reader meets
// arbitrary text before any write.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider provider(data, size);
    const QString name = QString::fromStdString(provider.ConsumeRandomLengthString(40));
    const QString value = QString::fromStdString(provider.ConsumeRandomLengthString(200));
    const std::string rest = provider.ConsumeRemainingBytesAsString();

    const QString path = fuzz::writeScratchFile(
        QStringLiteral("settings.conf"), QByteArray(rest.data(), qsizetype(rest.size())));
    IniSettingsFile settings(path);
    FUZZ_CHECK(settings.isOpen());
    (void)settings.read(name);
    // An input whose write fails ends here unchecked; after a write that succeeds, the next read
    // must give back exactly that value.
    if (!settings.write(name, value))
        return 0;
    const std::optional<QString> readBack = settings.read(name);
    FUZZ_CHECK(readBack.has_value());
    FUZZ_CHECK(*readBack == value);
    return 0;
}

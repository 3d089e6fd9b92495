#pragma once

#include <QString>

#include <optional>

// One key of the per-user settings store: named text values, names matched without regard to
// case. A backend that could not be opened finds nothing and ignores every write.
class SettingsBackend
{
public:
    virtual ~SettingsBackend() = default;

    // The stored text, or nothing when the name is absent (an empty text is present).
    virtual std::optional<QString> read(const QString &name) const = 0;
    // False when the value could not be stored; the caller decides whether that matters.
    virtual bool write(const QString &name, const QString &text) = 0;
    virtual bool isOpen() const = 0;
};

#pragma once

#include "platform/SettingsBackend.h"

#include <memory>

// A settings key kept as one UTF-8 "name=value" file. The file is created (with its folder) when
// the key is opened. Every read looks at the file as it is on disk now, and every write replaces
// the file at once and atomically, so a second process sees the change and a failed write never
// leaves half a file. Unreadable lines are skipped and kept as they are.
class IniSettingsFile final : public SettingsBackend
{
public:
    explicit IniSettingsFile(const QString &filePath);

    // $XDG_CONFIG_HOME, or ~/.config when that is unset or not absolute.
    static QString configFolder();
    // The main key (Veskel/Tarnwick.conf) and the maker key (Veskel/Veskel.conf).
    static std::unique_ptr<IniSettingsFile> openMainKey();
    static std::unique_ptr<IniSettingsFile> openMakerKey();

    std::optional<QString> read(const QString &name) const override;
    bool write(const QString &name, const QString &text) override;
    bool isOpen() const override { return m_open; }

    QString filePath() const { return m_filePath; }

private:
    QString m_filePath;
    bool m_open = false;
};

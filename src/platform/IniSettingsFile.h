#pragma once

#include "platform/SettingsBackend.h"

#include <memory>

// A settings key kept as one UTF-8 "name=value" file. The file is created (with its folder) when
// the key is opened. Every read looks at the file as it is on disk now, and every write replaces
// the file at once and atomically, so a second process sees the change and a failed write never
// leaves half a file. Unreadable lines are skipped and kept as they are.
// A key opened for reading only creates nothing and refuses every write; a missing file is read
// as an empty one.
class IniSettingsFile final : public SettingsBackend
{
public:
    enum class Access { ReadWrite, ReadOnly };

    explicit IniSettingsFile(const QString &filePath, Access access = Access::ReadWrite);

    // $XDG_CONFIG_HOME, or ~/.config when that is unset or not absolute.
    static QString configFolder();
    // The main key (Veskel/Tarnwick.conf) and the maker key (Veskel/Veskel.conf).
    static std::unique_ptr<IniSettingsFile> openMainKey(Access access = Access::ReadWrite);
    static std::unique_ptr<IniSettingsFile> openMakerKey(Access access = Access::ReadWrite);

    std::optional<QString> read(const QString &name) const override;
    bool write(const QString &name, const QString &text) override;
    bool isOpen() const override { return m_open; }

    QString filePath() const { return m_filePath; }

private:
    QString m_filePath;
    Access m_access;
    bool m_open = false;
};

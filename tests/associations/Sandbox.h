#pragma once
// Each test gets its own home, XDG_CONFIG_HOME and XDG_DATA_HOME, and empty remembered lists in
// the settings store (one folder per process, as the store opens once). The process runner runs
// the real tools but only records what would be started detached (pkexec).
#include "app/settings/RegisteredListsSetting.h"
#include "app/settings/SettingsStore.h"
#include "integration/associations/AssociationPlaces.h"
#include "integration/associations/ProcessRunner.h"
#include "platform/registry/RegistryStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

struct StartedProcess {
    QString program;
    QStringList arguments;
    bool detached;
};

class RecordingRunner : public ProcessRunner {
public:
    bool Run(const QString& program, const QStringList& arguments) override
    {
        started.push_back({program, arguments, false});
        return real_.Run(program, arguments);
    }
    bool StartDetached(const QString& program, const QStringList& arguments) override
    {
        started.push_back({program, arguments, true});
        return true;
    }
    std::vector<StartedProcess> started;

private:
    SystemProcessRunner real_;
};

inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void PutFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A program of the system's own, which only root can change.
inline QString SystemProgram() { return QFileInfo("/bin/sh").canonicalFilePath(); }

class Sandbox : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        static QTemporaryDir settings;
        qputenv("ORBISK_CONFIG_DIR", settings.path().toUtf8());
        qputenv("HOME", Path("home").toUtf8());
        qputenv("XDG_CONFIG_HOME", Path("home/.config").toUtf8());
        qputenv("XDG_DATA_HOME", Path("home/.local/share").toUtf8());
        QDir().mkpath(Path("home/.config"));
        ASSERT_NE(SettingsStore(), nullptr);
        SettingsStore()->DeleteKey("Software\\Classes\\Orbisk.Video");
        SettingsStore()->DeleteKey("Software\\Classes\\Orbisk.Audio");
    }

    QString Path(const QString& name) const { return folder_.filePath(name); }
    QString MimeAppsList() const { return Path("home/.config/mimeapps.list"); }
    static QString Program() { return QCoreApplication::applicationFilePath(); }
    static std::optional<std::string> Registered(const char* progid)
    {
        return SettingsStore()->ReadString(std::string("Software\\Classes\\") + progid, "Registered");
    }

    RecordingRunner runner_;
    RegisteredListsSetting lists_;

private:
    QTemporaryDir folder_;
};

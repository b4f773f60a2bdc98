#pragma once
// Where the extensions the user last saved for a file class are kept ("avi", "mkv", table order).
// The program hands in its settings store (app/settings/RegisteredListsSetting.h).
#include <QString>
#include <QStringList>

class RegisteredLists {
public:
    virtual ~RegisteredLists() = default;
    // Empty when nothing is saved for the class or the store cannot be read.
    virtual QStringList Read(const QString& progid) = 0;
    // Failures are ignored.
    virtual void Write(const QString& progid, const QStringList& extensions) = 0;
};

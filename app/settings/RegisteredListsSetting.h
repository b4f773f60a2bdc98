#pragma once
// The remembered association lists in the per-user hive: the string "Registered" of the class's
// key ("Software\Classes\Orbisk.Video"), joined by "|" (avi|mkv).
#include "integration/associations/RegisteredLists.h"

class RegisteredListsSetting final : public RegisteredLists {
public:
    QStringList Read(const QString& progid) override;
    // Creates the key when missing.
    void Write(const QString& progid, const QStringList& extensions) override;
};

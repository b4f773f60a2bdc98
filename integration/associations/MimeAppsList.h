#pragma once
// A mimeapps.list held as its lines: reading a group's list for a MIME type, and replacing one
// list, which touches that one line (or adds one) and keeps every other byte as it was.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

inline constexpr char kDefaultApplications[] = "Default Applications";
inline constexpr char kAddedAssociations[] = "Added Associations";
inline constexpr char kRemovedAssociations[] = "Removed Associations";

class MimeAppsList {
public:
    explicit MimeAppsList(const QByteArray& text);
    QByteArray text() const;

    // The desktop ids listed for the type in the first group of that name, in order.
    QStringList Entries(const QString& group, const QString& type) const;
    // Replaces that list; an empty one removes the type's line. A missing line is added after the
    // group's last entry (comments and blank lines after it stay with the next group), a missing
    // group at the end of the file.
    void SetEntries(const QString& group, const QString& type, const QStringList& ids);

private:
    struct Place {
        qsizetype header = -1;  // line of the group's header
        qsizetype entry = -1;   // line of the type's entry in it
        qsizetype end = -1;     // one past the group's last entry (or its header)
    };
    Place Find(const QString& group, const QString& type) const;

    QList<QByteArray> lines_;  // without their '\n'
    bool endsWithNewline_ = true;
};

/*
 * Normalizes key paths and names into the folded form the store uses as its lookup keys.
 */
#include "platform/registry/KeyPath.h"

#include <QString>

#include <algorithm>

std::vector<std::string> SplitKeyPath(const std::string& path)
{
    std::vector<std::string> components;
    std::string current;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            // Runs of separators leave no empty components: for example, "a\\b//c/" splits into a,
            // b and c.
            if (!current.empty()) components.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) components.push_back(std::move(current));
    return components;
}

std::string FoldCase(const std::string& text)
{
    const QByteArray bytes = QByteArray::fromStdString(text);
    const QString decoded = QString::fromUtf8(bytes);
    // Names that are not UTF-8 (file names may be any bytes) must not collapse into U+FFFD.
    if (decoded.toUtf8() == bytes) return decoded.toLower().toStdString();
    std::string folded = text;
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return folded;
}

std::string JoinFolded(const std::vector<std::string>& components, size_t count)
{
    std::string joined;
    for (size_t i = 0; i < count; ++i) {
        // A count below components.size() joins only a prefix, and a count of 0 gives the root's
        // empty path.
        if (i > 0) joined += '\\';
        joined += FoldCase(components[i]);
    }
    return joined;
}

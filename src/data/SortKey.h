#pragma once

#include <QString>

// A stored sort key for names: comparing two keys as plain text gives Polish alphabetical
// order, ignoring letter case, with numbers inside a name compared by value. The key holds only
// the characters 0-9 and a-f, so every database engine and every collation orders it alike;
// lists ordered by name can then be read in order through an index instead of sorted.
namespace SortKey {

QString polish(const QString &text);

} // namespace SortKey

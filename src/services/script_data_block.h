#pragma once

#include <QString>
#include <optional>
#include <utility>

// The data block of a site script (Access.js, SearchEngine.js): the region
// between the comment markers "da qui" and "a qui", the only part of those
// files the editor writes. The script itself is never parsed: fixed texts are
// located, cut and joined.
namespace veld::scriptdata {

inline constexpr auto kOpeningMarker = "da qui";
inline constexpr auto kClosingMarker = "a qui";
inline constexpr auto kCountPrefix = "Conta = ";

// The file has the opening marker, no "a qui" of its own before it (the first
// "a qui" is the tail of "da qui"), and closingLine after it. A file failing
// this is never rewritten, since placing text into it would lose its own.
bool hasMarkers(const QString &text, const QString &closingLine = QString::fromLatin1(kClosingMarker));

// The file with generated put right after the opening marker: everything up to
// the marker and the one character after it, the generated text, then the file
// from two characters after the marker. Only call on a text with hasMarkers().
QString placeAtMarker(const QString &text, const QString &generated);
// Where placeAtMarker cuts, 0-based: the length kept before the generated text
// and where the rest of the file starts.
std::pair<qsizetype, qsizetype> markerCut(const QString &text);

// 'K [i] = "': how a reader finds the entry of key K and index i.
QString entryPrefix(const QString &key, int index);
// 'K [i] = "value"' (no line end).
QString entryLine(const QString &key, int index, const QString &value);

bool hasCount(const QString &text);
// "Conta = n" up to the first ";" after it; empty when the file has no count.
QString countText(const QString &text);
// The number of indexed records: 0 without a count line, nothing when the
// count is not a number.
std::optional<int> readCount(const QString &text);

// The value of key K, index i: from its entry prefix to the first CR, without
// the prefix and without double quotes. Empty when the entry is missing.
QString readValue(const QString &text, const QString &key, int index);

} // namespace veld::scriptdata

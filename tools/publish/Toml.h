#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

// A strict reader for the part of TOML that pack files use: tables ([a.b]), arrays of tables
// ([[files]]), bare and quoted keys, dotted keys, basic strings with escapes, literal strings,
// decimal integers, booleans, arrays of those values (also over several lines) and comments.
// Anything else (floats, dates, inline tables, multi-line strings, a key given twice) is refused
// with its line number rather than guessed at.
namespace Toml {

// Values are QString, qint64, bool, QVariantList (an array of values, or of tables for an array of
// tables) and QVariantMap (a table). Empty with *error set to "line N: ..." when refused.
std::optional<QVariantMap> parse(const QByteArray &text, QString *error);

} // namespace Toml

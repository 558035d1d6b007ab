#include "PathGlob.h"

#include <QList>
#include <QStringList>

namespace SiteDocuments {

namespace {

// By code point, so that "?" stands for one character outside the Basic Multilingual Plane too.
bool segmentMatches(const QList<uint> &pattern, const QList<uint> &text)
{
    // Greedy with one step back to the last "*": linear for ordinary patterns, never exponential.
    qsizetype p = 0;
    qsizetype t = 0;
    qsizetype star = -1;
    qsizetype starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern.at(p) == '?' || pattern.at(p) == text.at(t))) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern.at(p) == '*') {
            star = p++;
            starText = t;
        } else if (star >= 0) {
            p = star + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern.at(p) == '*')
        ++p;
    return p == pattern.size();
}

} // namespace

bool globMatches(const QString &glob, const QString &path)
{
    const QStringList patterns = glob.split(u'/');
    const QStringList segments = path.split(u'/');
    QList<QList<uint>> patternPoints;
    for (const QString &pattern : patterns)
        patternPoints.append(pattern.toUcs4());
    QList<QList<uint>> segmentPoints;
    for (const QString &segment : segments)
        segmentPoints.append(segment.toUcs4());

    // matches[i][j]: patterns from i on match segments from j on. Filled backwards, so that runs
    // of "**" cost a table, not a search.
    const qsizetype rows = patterns.size() + 1;
    const qsizetype columns = segments.size() + 1;
    QList<bool> matches(rows * columns, false);
    auto at = [columns, &matches](qsizetype i, qsizetype j) -> bool & {
        return matches[i * columns + j];
    };
    at(patterns.size(), segments.size()) = true;
    for (qsizetype i = patterns.size() - 1; i >= 0; --i) {
        const bool anySegments = patterns.at(i) == u"**";
        for (qsizetype j = segments.size(); j >= 0; --j) {
            if (anySegments)
                at(i, j) = at(i + 1, j) || (j < segments.size() && at(i, j + 1));
            else
                at(i, j) = j < segments.size() && at(i + 1, j + 1) &&
                           segmentMatches(patternPoints.at(i), segmentPoints.at(j));
        }
    }
    return at(0, 0);
}

bool globMayMatchBelow(const QString &glob, const QString &folder)
{
    const QStringList patterns = glob.split(u'/');
    const QStringList segments = folder.split(u'/');
    // reached[i]: the first i patterns match the folder's segments so far. Forwards this time: a
    // pattern left over after the last segment, or a "**" that took it, may match what lies below.
    QList<bool> reached(patterns.size() + 1, false);
    reached[0] = true;
    for (qsizetype i = 0; i < patterns.size() && patterns.at(i) == u"**"; ++i)
        reached[i + 1] = true;
    for (const QString &segment : segments) {
        const QList<uint> text = segment.toUcs4();
        QList<bool> next(patterns.size() + 1, false);
        for (qsizetype i = 0; i < patterns.size(); ++i) {
            if (!reached.at(i))
                continue;
            if (patterns.at(i) == u"**")
                next[i] = true; // it takes this segment and may take more
            else if (segmentMatches(patterns.at(i).toUcs4(), text))
                next[i + 1] = true;
        }
        // A "**" may also take no segment at all.
        for (qsizetype i = 0; i < patterns.size(); ++i) {
            if (next.at(i) && patterns.at(i) == u"**")
                next[i + 1] = true;
        }
        reached = next;
    }
    for (qsizetype i = 0; i < patterns.size(); ++i) {
        if (reached.at(i))
            return true;
    }
    return reached.last() && patterns.last() == u"**";
}

} // namespace SiteDocuments

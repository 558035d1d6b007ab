#include "LauncherProfiles.h"

#include "AtomicFile.h"
#include "SiteDocuments.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringDecoder>

#include <algorithm>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace LauncherProfiles {

namespace {

const QString mainFileName = u"launcher_profiles.json"_s;
const QString storeFileName = u"launcher_profiles_microsoft_store.json"_s;
const QString entryKey = u"corvane"_s;
const QString versionKey = u"lastVersionId"_s;
const QString gameDirKey = u"gameDir"_s;

// The launcher reads these as dates; fixed so that the entry is the same on every install.
const QString fixedDate = u"1970-01-02T00:00:00.000Z"_s;

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// The first sentence names the file as players have long quoted it; the detail below says where it
// is and why.
[[noreturn]] void fail(const QString &message, const QString &detail)
{
    fail(message + u"\n\n"_s + detail);
}

QString shownPath(const QString &path)
{
    return SiteDocuments::quoted(QDir::toNativeSeparators(path), 300);
}

QString notWritten(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("LauncherProfiles",
                                       "%1 could not be written (%2); it is left as it was.")
        .arg(shownPath(path), reason);
}

// A last guard against a scanner slip: never hand the launcher a file it cannot read.
QString editWouldBreak(const QString &path)
{
    return QCoreApplication::translate(
               "LauncherProfiles",
               "Corvane's change would not leave %1 a file the launcher can read, so it is left as it was.")
        .arg(shownPath(path));
}

// Everything below scans the raw UTF-8 bytes of a document already known to be valid JSON. The
// structural characters are ASCII, and no byte of a multi-byte UTF-8 sequence is ASCII, so byte
// offsets are as good as characters and the bytes we do not edit are never re-encoded.

bool isJsonWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

qsizetype skipWhiteSpace(const QByteArray &json, qsizetype i)
{
    while (i < json.size() && isJsonWhiteSpace(json[i]))
        ++i;
    return i;
}

// From the opening quote to just behind the closing one.
qsizetype skipString(const QByteArray &json, qsizetype quote)
{
    qsizetype i = quote + 1;
    while (json[i] != '"')
        i += json[i] == '\\' ? 2 : 1;
    return i + 1;
}

qsizetype skipValue(const QByteArray &json, qsizetype start)
{
    const char first = json[start];
    if (first == '"')
        return skipString(json, start);
    if (first == '{' || first == '[') {
        qsizetype i = start;
        int depth = 0;
        do {
            const char c = json[i];
            if (c == '"') {
                i = skipString(json, i);
                continue;
            }
            if (c == '{' || c == '[')
                ++depth;
            else if (c == '}' || c == ']')
                --depth;
            ++i;
        } while (depth > 0);
        return i;
    }
    qsizetype i = start;
    while (i < json.size() && json[i] != ',' && json[i] != '}' && json[i] != ']' &&
           !isJsonWhiteSpace(json[i]))
        ++i;
    return i;
}

// A string token's text; escapes are rare in keys and ids, so the JSON parser decodes those.
QString decodeString(const QByteArray &json, qsizetype quote)
{
    const QByteArray token = json.mid(quote, skipString(json, quote) - quote);
    if (!token.contains('\\'))
        return QString::fromUtf8(token.mid(1, token.size() - 2));
    return QJsonDocument::fromJson('[' + token + ']').array().at(0).toString();
}

struct Member
{
    qsizetype keyStart;   // the key's opening quote
    qsizetype keyEnd;     // just behind the key's closing quote
    qsizetype valueStart; // the value's first byte
    qsizetype valueEnd;   // just behind the value
};

// The object's own members, in order; members of nested objects are never among them.
QList<Member> membersOf(const QByteArray &json, qsizetype objectStart)
{
    QList<Member> members;
    qsizetype i = skipWhiteSpace(json, objectStart + 1);
    while (json[i] != '}') {
        Member member;
        member.keyStart = i;
        member.keyEnd = skipString(json, i);
        member.valueStart = skipWhiteSpace(json, skipWhiteSpace(json, member.keyEnd) + 1); // past the colon
        member.valueEnd = skipValue(json, member.valueStart);
        members.append(member);
        i = skipWhiteSpace(json, member.valueEnd);
        if (json[i] == ',')
            i = skipWhiteSpace(json, i + 1);
    }
    return members;
}

QList<Member> membersNamed(const QByteArray &json, qsizetype objectStart, const QString &key)
{
    QList<Member> members = membersOf(json, objectStart);
    members.removeIf([&](const Member &member) {
        return decodeString(json, member.keyStart) != key;
    });
    return members;
}

bool isObject(const QByteArray &json, const Member &member)
{
    return json[member.valueStart] == '{';
}

// Where the top-level "profiles" object starts. Two "profiles" members would leave it open which
// one the launcher reads, so such a file is not ours to edit either.
std::optional<qsizetype> findProfilesObject(const QByteArray &json)
{
    const QList<Member> profiles =
        membersNamed(json, skipWhiteSpace(json, json.startsWith("\xEF\xBB\xBF") ? 3 : 0), u"profiles"_s);
    if (profiles.size() != 1 || !isObject(json, profiles.first()))
        return std::nullopt;
    return profiles.first().valueStart;
}

// Nothing but valid UTF-8 holding a JSON object with a "profiles" object is ever edited.
bool isEditable(const QByteArray &json)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(json); // decoding is lazy: only the conversion to QString runs it
    if (utf8.hasError())
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    return error.error == QJsonParseError::NoError && document.isObject() && findProfilesObject(json);
}

QByteArray jsonString(const QString &text)
{
    QByteArray result = "\"";
    for (const char c : text.toUtf8()) {
        if (c == '"' || c == '\\')
            result += '\\' + QByteArray(1, c);
        else if (uchar(c) < 0x20)
            result += "\\u00" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
        else
            result += c;
    }
    return result + '"';
}

// How the object lays out its members, taken from its first one: the white space in front of
// the key and around the colon. An empty object gives the compact layout.
struct Layout
{
    QByteArray indent = "";
    QByteArray colon = ":";
};

Layout layoutOf(const QByteArray &json, qsizetype objectStart)
{
    const QList<Member> members = membersOf(json, objectStart);
    if (members.isEmpty())
        return {};
    const Member &first = members.first();
    return {json.mid(objectStart + 1, first.keyStart - objectStart - 1),
            json.mid(first.keyEnd, first.valueStart - first.keyEnd)};
}

// Puts a member in front of the object's first one, laid out like it.
void insertFirstMember(QByteArray &json, qsizetype objectStart, const QString &key, const QByteArray &value)
{
    const Layout layout = layoutOf(json, objectStart);
    const bool empty = json[skipWhiteSpace(json, objectStart + 1)] == '}';
    json.insert(objectStart + 1, layout.indent + jsonString(key) + layout.colon + value + (empty ? "" : ","));
}

// Our entry, indented one step deeper than the profiles around it when they are pretty-printed.
QByteArray entryObject(const Layout &profiles, const QString &loaderId, const QString &gameDir)
{
    QByteArray inner = profiles.indent;
    if (inner.contains('\n'))
        inner += inner.endsWith('\t') ? "\t" : "  ";
    const QList<std::pair<QString, QString>> fields{
        {u"lastUsed"_s, fixedDate}, {versionKey, loaderId},          {u"created"_s, fixedDate},
        {gameDirKey, gameDir},      {u"name"_s, QString(entryName)}, {u"icon"_s, u"Dirt"_s},
        {u"type"_s, u"custom"_s},
    };
    QByteArrayList members;
    for (const auto &[key, value] : fields)
        members << inner + jsonString(key) + profiles.colon + jsonString(value);
    return '{' + members.join(',') + profiles.indent + '}';
}

// Cuts one member and exactly one separating comma; the white space around the other members
// stays, so adding a member in front and cutting it again gives the same bytes back.
void cutMember(QByteArray &json, qsizetype objectStart, const Member &member)
{
    const QList<Member> members = membersOf(json, objectStart);
    const auto index = std::find_if(members.begin(), members.end(),
                                    [&](const Member &other) {
                                        return other.keyStart == member.keyStart;
                                    }) -
                       members.begin();
    if (index > 0)
        json.remove(members[index - 1].valueEnd, member.valueEnd - members[index - 1].valueEnd);
    else if (members.size() > 1)
        json.remove(member.keyStart, members[1].keyStart - member.keyStart);
    else
        json.remove(objectStart + 1, member.valueEnd - objectStart - 1);
}

// QDir::cleanPath() with "/" as the only separator. Qt's own also splits at a backslash when it
// runs on Windows, where a macOS or Linux launcher's path holds one as part of a name.
QString cleanedWithSlashesOnly(const QString &path)
{
    const bool absolute = path.startsWith(u'/');
    QStringList kept;
    for (const QString &segment : path.split(u'/', Qt::SkipEmptyParts)) {
        if (segment == "."_L1)
            continue;
        if (segment == ".."_L1 && !kept.isEmpty() && kept.constLast() != ".."_L1) {
            kept.removeLast();
            continue;
        }
        // Above the root is the root.
        if (segment == ".."_L1 && absolute)
            continue;
        kept.append(segment);
    }
    const QString joined = kept.join(u'/');
    if (absolute)
        return u'/' + joined;
    return joined.isEmpty() && !path.isEmpty() ? u"."_s : joined;
}

// How a value the launcher holds is compared with ours.
using Sameness = bool (*)(const QString &held, const QString &ours);

bool sameText(const QString &held, const QString &ours)
{
    return held == ours;
}

bool samePath(const QString &held, const QString &ours)
{
    return isSameGameDir(held, ours);
}

// Whether the object has a member key and every member of that name is a string that is value.
bool holdsOnly(const QByteArray &json, qsizetype objectStart, const QString &key, const QString &value,
               Sameness same)
{
    const QList<Member> members = membersNamed(json, objectStart, key);
    return !members.isEmpty() && std::all_of(members.begin(), members.end(), [&](const Member &member) {
        return json[member.valueStart] == '"' && same(decodeString(json, member.valueStart), value);
    });
}

// Gives every member key of the object the value where it does not hold it already, or puts one in
// front when there is none.
void setMember(QByteArray &json, qsizetype objectStart, const QString &key, const QString &value,
               Sameness same)
{
    const QList<Member> members = membersNamed(json, objectStart, key);
    if (members.isEmpty()) {
        insertFirstMember(json, objectStart, key, jsonString(value));
        return;
    }
    // From the back, so that the offsets of the earlier ones stay right.
    for (auto member = members.rbegin(); member != members.rend(); ++member) {
        if (json[member->valueStart] == '"' && same(decodeString(json, member->valueStart), value))
            continue;
        json.replace(member->valueStart, member->valueEnd - member->valueStart, jsonString(value));
    }
}

EntryState stateOf(const QByteArray &json, const QString &loaderId, const QString &gameDir)
{
    const QList<Member> entries = membersNamed(json, *findProfilesObject(json), entryKey);
    if (entries.size() != 1 || !isObject(json, entries.first()))
        return EntryState::Missing;
    const qsizetype entryStart = entries.first().valueStart;
    const bool current = holdsOnly(json, entryStart, versionKey, loaderId, sameText) &&
                         holdsOnly(json, entryStart, gameDirKey, gameDir, samePath);
    return current ? EntryState::Current : EntryState::Outdated;
}

QByteArray withEntry(QByteArray json, const QString &loaderId, const QString &gameDir)
{
    const qsizetype profilesStart = *findProfilesObject(json);
    // Only the first "corvane" object stays: a second member of that name, or one that is not an
    // object, would leave it to the launcher which one it reads.
    for (;;) {
        const QList<Member> entries = membersNamed(json, profilesStart, entryKey);
        const auto kept = std::find_if(entries.begin(), entries.end(), [&](const Member &entry) {
            return isObject(json, entry);
        });
        const auto stray = std::find_if(entries.begin(), entries.end(), [&](const Member &entry) {
            return kept == entries.end() || &entry != &*kept;
        });
        if (stray == entries.end())
            break;
        cutMember(json, profilesStart, *stray);
    }

    const QList<Member> entries = membersNamed(json, profilesStart, entryKey);
    if (entries.isEmpty()) {
        insertFirstMember(json, profilesStart, entryKey,
                          entryObject(layoutOf(json, profilesStart), loaderId, gameDir));
        return json;
    }
    // Edits inside the entry leave its start where it is. A folder that is the same path written
    // otherwise stays as the launcher wrote it.
    const qsizetype entryStart = entries.first().valueStart;
    setMember(json, entryStart, gameDirKey, gameDir, samePath);
    setMember(json, entryStart, versionKey, loaderId, sameText);
    return json;
}

QByteArray withoutEntry(QByteArray json)
{
    const qsizetype profilesStart = *findProfilesObject(json);
    for (QList<Member> entries; !(entries = membersNamed(json, profilesStart, entryKey)).isEmpty();)
        cutMember(json, profilesStart, entries.first());
    return json;
}

struct ProfileFile
{
    QString path;
    QString name;
    QByteArray json;
};

// Reads and checks every profile file before any is changed: a broken second file must not leave
// the first one edited.
QList<ProfileFile> readProfileFiles(const QDir &launcherDir, const QString &readErrorTemplate)
{
    QList<ProfileFile> files;
    for (const QString &path : profileFiles(launcherDir)) {
        ProfileFile file{path, QFileInfo(path).fileName(), {}};
        if (!QFileInfo::exists(path))
            fail(QCoreApplication::translate("LauncherProfiles", "%1 does not exist").arg(file.name),
                 QCoreApplication::translate(
                     "LauncherProfiles",
                     "Corvane looked for it in %1. Start the Minecraft Launcher once, so that it writes "
                     "the file, then run Corvane again.")
                     .arg(shownPath(launcherDir.path())));
        QFile input(path);
        const auto unreadable = [&] {
            fail(readErrorTemplate.arg(file.name),
                 QCoreApplication::translate("LauncherProfiles", "%1 could not be read: %2.")
                     .arg(shownPath(path), input.errorString()));
        };
        if (!input.open(QIODevice::ReadOnly))
            unreadable();
        file.json = input.readAll();
        if (input.error() != QFileDevice::NoError)
            unreadable();
        if (!isEditable(file.json))
            fail(QCoreApplication::translate("LauncherProfiles", "Corrupt %1").arg(file.name),
                 QCoreApplication::translate(
                     "LauncherProfiles",
                     "%1 is not the launcher's list of installations as Corvane knows it (JSON text with a "
                     "\"profiles\" object), so Corvane changes nothing in it.")
                     .arg(shownPath(path)));
        files.append(file);
    }
    return files;
}

// Through a temporary file, so a failed write never leaves the launcher's file half written.
void writeProfileFile(const ProfileFile &file, const QByteArray &json)
{
    QString reason;
    if (!AtomicFile::write(file.path, json, &reason).isEmpty())
        fail(QCoreApplication::translate("LauncherProfiles", "Cannot write to %1").arg(file.name),
             notWritten(file.path, reason));
}

} // namespace

QStringList profileFiles(const QDir &launcherDir)
{
    QStringList files;
    for (const QString &name : {mainFileName, storeFileName}) {
        if (const QString path = launcherDir.filePath(name); QFileInfo::exists(path))
            files.append(path);
    }
    if (files.isEmpty())
        files.append(launcherDir.filePath(mainFileName));
    return files;
}

bool isSameGameDir(const QString &written, const QString &gameDir, LauncherPaths::Platform platform)
{
    if (platform != LauncherPaths::Platform::Windows)
        return cleanedWithSlashesOnly(written) == cleanedWithSlashesOnly(gameDir);
    // QDir::fromNativeSeparators() leaves backslashes alone off Windows, and this rule is checked
    // there too.
    const auto cleaned = [](QString path) {
        return QDir::cleanPath(path.replace(QLatin1Char('\\'), QLatin1Char('/')));
    };
    return cleaned(written).compare(cleaned(gameDir), Qt::CaseInsensitive) == 0;
}

EntryState entryState(const QDir &launcherDir, const QString &loaderId, const QString &gameDir)
{
    EntryState state = EntryState::Current;
    for (const ProfileFile &file :
         readProfileFiles(launcherDir, QCoreApplication::translate("LauncherProfiles", "Cannot read %1")))
        state = std::min(state, stateOf(file.json, loaderId, gameDir));
    return state;
}

void writeEntry(const QDir &launcherDir, const QString &loaderId, const QString &gameDir)
{
    const QList<ProfileFile> files = readProfileFiles(
        launcherDir, QCoreApplication::translate("LauncherProfiles",
                                                 "Insufficient read permissions to add profile to %1"));
    QList<std::pair<ProfileFile, QByteArray>> changes;
    for (const ProfileFile &file : files) {
        const QByteArray edited = withEntry(file.json, loaderId, gameDir);
        if (!isEditable(edited) || stateOf(edited, loaderId, gameDir) != EntryState::Current)
            fail(QCoreApplication::translate("LauncherProfiles", "Cannot write to %1").arg(file.name),
                 editWouldBreak(file.path));
        if (edited != file.json)
            changes.append({file, edited});
    }
    for (const auto &[file, edited] : changes)
        writeProfileFile(file, edited);
    qInfo("Launcher profile added successfully");
}

bool removeEntry(const QDir &launcherDir)
{
    const QList<ProfileFile> files = readProfileFiles(
        launcherDir, QCoreApplication::translate("LauncherProfiles",
                                                 "Insufficient read permissions to remove profile from %1"));
    QList<std::pair<ProfileFile, QByteArray>> changes;
    for (const ProfileFile &file : files) {
        const QByteArray edited = withoutEntry(file.json);
        if (!isEditable(edited) || !membersNamed(edited, *findProfilesObject(edited), entryKey).isEmpty())
            fail(QCoreApplication::translate("LauncherProfiles", "Cannot write to %1").arg(file.name),
                 editWouldBreak(file.path));
        if (edited != file.json)
            changes.append({file, edited});
    }
    for (const auto &[file, edited] : changes)
        writeProfileFile(file, edited);
    return !changes.isEmpty();
}

} // namespace LauncherProfiles

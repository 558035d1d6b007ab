#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Small ways for a test to catch what code under test says: a thrown message, the info log.

// The what() of the std::runtime_error that `call` throws, or an empty text when it throws none.
QString thrownBy(const std::function<void()> &call);

// Collects the info messages logged while it lives; they still reach the previous handler.
class InfoLog
{
public:
    InfoLog();
    ~InfoLog();
    InfoLog(const InfoLog &) = delete;
    InfoLog &operator=(const InfoLog &) = delete;

    QStringList lines;
};

// A recognisable body of `size` bytes that starts with the name, for files served by a fixture.
QByteArray bodyOf(const QString &name, qsizetype size = 64);

#pragma once

#include <QString>

#include <optional>
#include <utility>

// A value, or the message that tells the player why there is none. Core code returns it where older
// code threw through a future.
template<typename T> class Result
{
public:
    static Result success(T value) { return Result(std::move(value), QString()); }
    static Result failure(QString message) { return Result(std::nullopt, std::move(message)); }

    bool ok() const { return content.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const & { return *content; }
    T &value() & { return *content; }
    T &&value() && { return std::move(*content); }
    // Empty when ok().
    const QString &message() const { return error; }

private:
    Result(std::optional<T> value, QString message)
        : content(std::move(value))
        , error(std::move(message))
    {
    }

    std::optional<T> content;
    QString error;
};

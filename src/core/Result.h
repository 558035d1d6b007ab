#pragma once

#include <QString>

#include <optional>
#include <stdexcept>
#include <utility>

// What a step that can fail gives back: its value, or the message for the player saying why there
// is none. Core code returns it; only the old entry points whose callers expect exceptions turn a
// failure into std::runtime_error.
template<typename T = void> class [[nodiscard]] Result
{
public:
    Result(T value)
        : content(std::move(value))
    {
    }
    static Result failure(QString message)
    {
        Result result;
        result.problem = std::move(message);
        return result;
    }

    bool ok() const { return content.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const { return *content; }
    // Empty when ok().
    const QString &message() const { return problem; }

private:
    Result() = default;

    std::optional<T> content;
    QString problem;
};

template<> class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    static Result failure(QString message)
    {
        Result result;
        result.failed = true;
        result.problem = std::move(message);
        return result;
    }

    bool ok() const { return !failed; }
    explicit operator bool() const { return ok(); }
    const QString &message() const { return problem; }

private:
    bool failed = false;
    QString problem;
};

// For the old entry points whose callers expect exceptions: a failure's message as
// std::runtime_error.
template<typename T> void throwOnFailure(const Result<T> &result)
{
    if (!result)
        throw std::runtime_error(result.message().toStdString());
}

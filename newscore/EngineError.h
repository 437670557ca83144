#pragma once
// An error the core engine raises to its caller rather than answering with a
// result: the caller's own handler decides what to show. It carries the error
// number and the description that the caller would show or trace.

#include <QString>

#include <cstdint>
#include <stdexcept>

namespace newscore {

class EngineError : public std::runtime_error {
public:
    EngineError(int32_t number, const QString &description)
        : std::runtime_error(description.toStdString())
        , m_number(number)
        , m_description(description)
    {
    }

    int32_t Number() const { return m_number; }
    const QString &Description() const { return m_description; }

private:
    int32_t m_number;
    QString m_description;
};

// The run time's number for an arithmetic overflow.
inline constexpr int32_t kOverflowError = 6;
// The run time's number for a value of the wrong kind ("Type mismatch").
inline constexpr int32_t kTypeMismatchError = 13;
// The run time's number for a missing object ("Object variable or With block
// variable not set"): no database connection.
inline constexpr int32_t kObjectNotSetError = 91;

} // namespace newscore

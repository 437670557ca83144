#pragma once
// The name of a table, column, index or savepoint, fixed when the program is
// compiled. SQL text takes schema names only in this form, so a name typed by
// a person, read from a file or copied from the database in another letter
// case never reaches a statement. The constructor runs at compile time and
// refuses anything but letters, digits, "_" and "$" (not leading).

#include <QLatin1String>
#include <QString>
#include <cstddef>

namespace database {

class Identifier {
public:
    constexpr Identifier() = default;

    template <std::size_t N>
    consteval Identifier(const char (&name)[N])
        : m_name(name), m_size(N - 1)
    {
        if (N < 2 || name[N - 1] != '\0')
            throw "an identifier is a non-empty literal";
        for (std::size_t i = 0; i + 1 < N; ++i) {
            const char c = name[i];
            const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
            const bool later = (c >= '0' && c <= '9') || c == '$';
            if (!letter && !(i > 0 && later))
                throw "identifiers hold letters, digits, '_' and '$' only";
        }
    }

    constexpr bool isEmpty() const { return m_size == 0; }
    QLatin1String latin1() const { return QLatin1String(m_name, qsizetype(m_size)); }
    QString toString() const { return QString(latin1()); }

    friend bool operator==(const Identifier &a, const Identifier &b) { return a.latin1() == b.latin1(); }

private:
    const char *m_name = nullptr;
    std::size_t m_size = 0;
};

} // namespace database

#pragma once

// Failure messages of the tests that include this show texts as text, not as arrays of bytes.

#include <QString>
#include <ostream>

[[maybe_unused]] static inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

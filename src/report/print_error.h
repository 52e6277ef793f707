#pragma once

#include <QString>
#include <stdexcept>

namespace report {

// A print run that could not be done: the printer or the file refused the pages. The text is
// meant for the user (Spanish) and says what failed.
class PrintError : public std::runtime_error {
public:
    explicit PrintError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

} // namespace report

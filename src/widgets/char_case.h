#pragma once

#include <QString>

namespace widgets {

// Letter case a control imposes on what is typed into it.
enum class CharCase { Normal, Upper, Lower };

// `text` with each character turned to the case (one character for one, so positions stay).
QString applyCharCase(const QString& text, CharCase charCase);

} // namespace widgets

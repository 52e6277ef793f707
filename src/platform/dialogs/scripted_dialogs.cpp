/*
 * The test service records every message in shown before answering, so answered questions can be
 * checked too. Scripted answers and file paths are used front to back. Once they run out, messages
 * answer OK or Yes and the choosers give an empty path.
 */
#include "platform/dialogs/scripted_dialogs.h"

namespace dialogs {

Answer ScriptedDialogs::message(const QString& text, const QString& caption, Buttons buttons, Icon icon)
{
    shown.push_back({text, caption, buttons, icon});
    if (!answers_.empty()) {
        const Answer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}

QStringList ScriptedDialogs::takeTexts()
{
    QStringList out;
    for (const auto& s : shown)
        out << s.text;
    shown.clear();
    return out;
}

QString ScriptedDialogs::nextFile()
{
    if (files_.empty())
        return {};
    QString f = files_.front();
    files_.pop_front();
    return f;
}

} // namespace dialogs

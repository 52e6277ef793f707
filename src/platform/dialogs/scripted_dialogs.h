#pragma once

#include "platform/dialogs/dialog_service.h"

#include <deque>
#include <vector>

namespace dialogs {

// A dialog service for tests: records what was shown and answers from a script.
class ScriptedDialogs : public DialogService {
public:
    struct Shown {
        QString text;
        QString caption;
        Buttons buttons;
        Icon icon;
    };

    ScriptedDialogs() { install(this); }
    ~ScriptedDialogs() override { install(nullptr); }

    // Answers for the next questions, in order; once used up, OK and Yes are answered.
    void answer(Answer a) { answers_.push_back(a); }
    void answerFile(const QString& path) { files_.push_back(path); }

    Answer message(const QString& text, const QString& caption, Buttons buttons, Icon icon) override;
    void beep() override { ++beeps; }
    void setBusy(bool busy) override { busy ? ++busyDepth : --busyDepth; }
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return nextFile(); }
    QString chooseFolder(const QString&, const QString&) override { return nextFile(); }

    std::vector<Shown> shown;
    int beeps = 0;
    int busyDepth = 0;

    // Texts shown so far, and forgets them.
    QStringList takeTexts();
    const Shown& last() const { return shown.back(); }

private:
    QString nextFile();
    std::deque<Answer> answers_;
    std::deque<QString> files_;
};

} // namespace dialogs

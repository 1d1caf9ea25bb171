#pragma once

#include "Dialogs.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <stdexcept>

namespace kelvoran::test {

// Answers the window's dialogs from queues the test fills, and records what was asked. An
// empty queue answers "cancel" (or No).
class FakeDialogs : public Dialogs {
public:
    std::deque<std::optional<QString>> saveNames;
    std::deque<std::optional<QString>> openNames;
    std::deque<std::optional<QColor>> colors;
    std::deque<bool> yesNo;
    std::deque<std::optional<TPointE>> coordinates;

    QStringList savePresets;
    QList<QColor> colorPresets;
    QStringList warnings;
    QStringList warningDetails; // one entry per warning, empty for a warning without detail
    QStringList questions;
    QStringList informTitles;
    QStringList informTexts;
    int beeps = 0;
    int openAsked = 0;
    // The points whose coordinates were asked for, with the preset they were offered.
    QList<int> coordinatePoints;
    QList<TPointE> coordinatePresets;
    // The next failingWarnings warning boxes fail with an error after being recorded.
    int failingWarnings = 0;

    std::optional<QString> AskSaveName(const QString& preset) override {
        savePresets << preset;
        return Next(saveNames);
    }
    std::optional<QString> AskOpenName() override {
        ++openAsked;
        return Next(openNames);
    }
    std::optional<QColor> AskColor(const QColor& preset) override {
        colorPresets << preset;
        return Next(colors);
    }
    void Warn(const QString& text) override { WarnWithDetail(text, QString()); }
    void WarnWithDetail(const QString& text, const QString& detail) override {
        warnings << text;
        warningDetails << detail;
        if (failingWarnings > 0) {
            --failingWarnings;
            throw std::runtime_error("the warning box failed");
        }
    }
    void Inform(const QString& title, const QString& text) override {
        informTitles << title;
        informTexts << text;
    }
    bool AskYesNo(const QString& text) override {
        questions << text;
        if (yesNo.empty()) {
            return false;
        }
        const bool answer = yesNo.front();
        yesNo.pop_front();
        return answer;
    }
    void Beep() override { ++beeps; }
    std::optional<TPointE> AskCoordinates(int pointNo, TPointE current) override {
        coordinatePoints << pointNo;
        coordinatePresets << current;
        return Next(coordinates);
    }

private:
    template <typename T> static std::optional<T> Next(std::deque<std::optional<T>>& queue) {
        if (queue.empty()) {
            return std::nullopt;
        }
        std::optional<T> answer;
        answer.swap(queue.front());
        queue.pop_front();
        return answer;
    }
};

} // namespace kelvoran::test

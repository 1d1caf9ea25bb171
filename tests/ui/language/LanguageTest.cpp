// The window's language: Japanese by default, English from the catalogue built into the
// program when the system's language is English or --lang en is given, with Qt's own texts in
// the same language. Each case runs the program's start-up in a child process of this test,
// since the system's language is read once per process.
#include "CoordinateDialog.h"
#include "FakeDialogs.h"
#include "Main.h"
#include "TMainform.h"
#include "ToolkitTranslation.h"
#include "UiLanguage.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <string>
#include <vector>

using namespace kelvoran;

namespace {

// Passed as the child's first argument by StartUpTexts; main checks argv[1] against it to choose
// between printing the start-up texts and running the tests.
constexpr const char* StartUpFlag = "--start-up-texts";

// The child: starts as the program does with the arguments after the flag, makes the window,
// and prints the texts the test looks at, one "key=text" a line.
int PrintStartUpTexts(QApplication& app, int argc, char** argv) {
    // The vector stands for the program's own command line: argv[0], this test's path, is replaced
    // by the program name, and argv[1], the flag, is skipped, so only the case's arguments follow.
    std::vector<std::string> arguments{"kelvoran"};
    for (int i = 2; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    // The language is set up before the window and dialogs are made, and the texts below are read
    // from them afterwards, so they show what start-up chose.
    SetUpUiLanguage(app, arguments);

    Main state;
    test::FakeDialogs dialogs;
    TMainform window(state, dialogs);
    QMap<QString, QString> texts;
    // SetUpUiLanguage takes any --lang option out of the arguments; the parent expects "1",
    // meaning only the program name is left.
    texts["arguments"] = QString::number(arguments.size());
    texts["snapLabel"] = window.findChild<QLabel*>(QStringLiteral("lblSnap"))->text();
    texts["snapDefault"] = window.findChild<QComboBox*>(QStringLiteral("cboxSnap"))->itemText(0);
    texts["dimension"] = window.dimensionReadout()->text();
    texts["editTip"] = window.findChild<QToolButton*>(QStringLiteral("SBEdit"))->toolTip();
    texts["quit"] = window.findChild<QToolButton*>(QStringLiteral("BBclose"))->text();
    // The dimension action has no object name to find it by, so it is matched by its text in
    // either language; it must also be checkable and owned by the window itself. If nothing
    // matches, the key is never printed and the parent reads an empty value.
    for (const QAction* action : window.findChildren<QAction*>()) {
        if (action->isCheckable() && action->parent() == &window &&
            (action->text() == QStringLiteral("次元を表示") ||
             action->text() == QStringLiteral("Show dimension"))) {
            texts["dimensionAction"] = action->text();
        }
    }
    CoordinateDialog coordinates;
    texts["coordinateTitle"] = coordinates.windowTitle();
    texts["noExpression"] = CoordinateDialog::ReasonFor(QString());
    // Translated with the catalogue context of the real dialogs, where the warning title comes
    // from.
    texts["warning"] = QCoreApplication::translate("kelvoran::RealDialogs", "警告");
    // A text the catalogue does not know stays Japanese.
    texts["untranslated"] = QCoreApplication::translate("kelvoran::TMainform", "未訳の文");
    // Qt's own texts.
    QMessageBox box;
    // The Yes and No buttons exist only once the standard buttons are set; their texts come from
    // Qt's own translations, not the program's catalogue.
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    texts["yes"] = box.button(QMessageBox::Yes)->text();
    texts["no"] = box.button(QMessageBox::No)->text();
    // QMap yields its keys in sorted order, one line each; values go out as UTF-8 so Japanese and
    // English texts both survive the pipe.
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        std::printf("%s=%s\n", it.key().toUtf8().constData(), it.value().toUtf8().constData());
    }
    return 0;
}

// Runs the child with the given language settings and arguments, and reads what it printed.
QMap<QString, QString> StartUpTexts(const QString& lang, const QStringList& arguments) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL, LC_MESSAGES and LANGUAGE would take precedence over LANG, so all are removed and
    // LANG alone decides the child's system language.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "LANG"}) {
        env.remove(QString::fromLatin1(name));
    }
    env.insert(QStringLiteral("LANG"), lang);
    // The offscreen platform lets the child make its window without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    // The child is this same executable, started with the flag first so its main prints texts
    // instead of running the tests.
    child.start(QCoreApplication::applicationFilePath(),
                QStringList{QString::fromLatin1(StartUpFlag)} + arguments);
    QMap<QString, QString> texts;
    // On a timeout after 60 seconds or a failing exit the map comes back empty, so every
    // comparison in startUpLanguage then fails against an empty string.
    if (!child.waitForFinished(60000) || child.exitCode() != 0) {
        qWarning("the child failed: %s", child.readAllStandardError().constData());
        return texts;
    }
    // The child's error output is kept under its own key so a failing case can show it; no case
    // compares it.
    texts["stderr"] = QString::fromUtf8(child.readAllStandardError());
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        // Only the first '=' splits, so a text containing '=' stays whole; lines without one, such
        // as the empty last line after the final newline, are skipped.
        const int eq = line.indexOf('=');
        if (eq > 0) {
            texts[QString::fromUtf8(line.left(eq))] = QString::fromUtf8(line.mid(eq + 1));
        }
    }
    return texts;
}

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    void languageOptionIsTakenOutOfTheArguments_data();
    void languageOptionIsTakenOutOfTheArguments();
    void systemLanguageChoosesEnglishOnlyForEnglish();
    void startUpLanguage_data();
    void startUpLanguage();
};

void LanguageTest::languageOptionIsTakenOutOfTheArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("rest");
    // The option's language, or -1 when it names none, so that an unset optional can be compared
    // in one column.
    QTest::addColumn<int>("language"); // -1 none, 0 Japanese, 1 English
    QTest::addColumn<bool>("error");
    const QString k = QStringLiteral("kelvoran");
    // Each row gives the arguments before and after the option is taken out; the option is removed
    // wherever it stands, before or after the file name.
    QTest::newRow("none") << QStringList{k, "a.kvr"} << QStringList{k, "a.kvr"} << -1 << false;
    QTest::newRow("en") << QStringList{k, "--lang", "en", "a.kvr"} << QStringList{k, "a.kvr"} << 1
                        << false;
    QTest::newRow("ja after the file")
        << QStringList{k, "a.kvr", "--lang", "ja"} << QStringList{k, "a.kvr"} << 0 << false;
    QTest::newRow("with equals") << QStringList{k, "--lang=en"} << QStringList{k} << 1 << false;
    // With two options the last one decides: en is overridden by ja.
    QTest::newRow("the last counts")
        << QStringList{k, "--lang", "en", "--lang", "ja"} << QStringList{k} << 0 << false;
    // An unknown language or a missing value is still removed from the arguments, but sets no
    // language and reports an error.
    QTest::newRow("unknown language")
        << QStringList{k, "--lang", "fr", "a.kvr"} << QStringList{k, "a.kvr"} << -1 << true;
    QTest::newRow("no value") << QStringList{k, "--lang"} << QStringList{k} << -1 << true;
    // The first element is the program's name and is never read as an option, so here both words
    // stay.
    QTest::newRow("the program's own name")
        << QStringList{"--lang", "x"} << QStringList{"--lang", "x"} << -1 << false;
}

void LanguageTest::languageOptionIsTakenOutOfTheArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, rest);
    QFETCH(int, language);
    QFETCH(bool, error);
    std::vector<std::string> args;
    for (const QString& a : arguments) {
        args.push_back(a.toStdString());
    }
    const LanguageOption option = TakeLanguageOption(args);
    QStringList left;
    for (const std::string& a : args) {
        left << QString::fromStdString(a);
    }
    QCOMPARE(left, rest);
    // An unset language maps to -1 to match the column's encoding.
    QCOMPARE(option.language.has_value() ? static_cast<int>(*option.language) : -1, language);
    QCOMPARE(!option.error.empty(), error);
}

void LanguageTest::systemLanguageChoosesEnglishOnlyForEnglish() {
    QCOMPARE(SystemUiLanguage(QLocale(QStringLiteral("en_US"))), UiLanguage::English);
    QCOMPARE(SystemUiLanguage(QLocale(QStringLiteral("en_GB"))), UiLanguage::English);
    QCOMPARE(SystemUiLanguage(QLocale(QStringLiteral("ja_JP"))), UiLanguage::Japanese);
    QCOMPARE(SystemUiLanguage(QLocale(QStringLiteral("de_DE"))), UiLanguage::Japanese);
    // Only English locales choose English; any other, including the C locale, falls back to
    // Japanese.
    QCOMPARE(SystemUiLanguage(QLocale::c()), UiLanguage::Japanese);
}

void LanguageTest::startUpLanguage_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("english");
    // With LANG=C the system gives Japanese, so English here can come only from the option.
    QTest::newRow("--lang en") << "C" << QStringList{"--lang", "en"} << true;
    QTest::newRow("LANG=en_US.UTF-8") << "en_US.UTF-8" << QStringList{} << true;
    QTest::newRow("--lang ja over an English system")
        << "en_US.UTF-8" << QStringList{"--lang", "ja"} << false;
    QTest::newRow("--lang en over a Japanese system")
        << "ja_JP.UTF-8" << QStringList{"--lang=en"} << true;
    QTest::newRow("Japanese system") << "ja_JP.UTF-8" << QStringList{} << false;
    QTest::newRow("German system") << "de_DE.UTF-8" << QStringList{} << false;
    QTest::newRow("C") << "C" << QStringList{} << false;
}

void LanguageTest::startUpLanguage() {
    QFETCH(QString, lang);
    QFETCH(QStringList, arguments);
    QFETCH(bool, english);
    const QMap<QString, QString> t = StartUpTexts(lang, arguments);
    // Checked for every case: whatever language was chosen, the option never reaches the program
    // as a file name.
    QCOMPARE(t.value("arguments"), QStringLiteral("1")); // --lang is no part of a file name
    // Checked in both languages: a text absent from the catalogue prints as it is written.
    QCOMPARE(t.value("untranslated"), QStringLiteral("未訳の文"));
    if (english) {
        QCOMPARE(t.value("snapLabel"), QStringLiteral("Shift+drag lattice"));
        QCOMPARE(t.value("snapDefault"), QStringLiteral("Default (1/8)"));
        QCOMPARE(t.value("dimension"), QStringLiteral("Dimension —"));
        QCOMPARE(t.value("dimensionAction"), QStringLiteral("Show dimension"));
        QCOMPARE(t.value("editTip"), QStringLiteral("Edit"));
        QCOMPARE(t.value("quit"), QStringLiteral("Quit"));
        QCOMPARE(t.value("coordinateTitle"), QStringLiteral("Enter coordinates"));
        QCOMPARE(t.value("noExpression"), QStringLiteral("No expression"));
        QCOMPARE(t.value("warning"), QStringLiteral("Warning"));
        QCOMPARE(t.value("yes"), QStringLiteral("&Yes"));
        QCOMPARE(t.value("no"), QStringLiteral("&No"));
    } else {
        QCOMPARE(t.value("snapLabel"), QStringLiteral("Shift+ドラッグの格子"));
        QCOMPARE(t.value("snapDefault"), QStringLiteral("既定 (1/8)"));
        QCOMPARE(t.value("dimension"), QStringLiteral("次元 —"));
        QCOMPARE(t.value("dimensionAction"), QStringLiteral("次元を表示"));
        QCOMPARE(t.value("editTip"), QStringLiteral("編集"));
        QCOMPARE(t.value("quit"), QStringLiteral("終　了"));
        QCOMPARE(t.value("coordinateTitle"), QStringLiteral("座標の入力"));
        QCOMPARE(t.value("noExpression"), QStringLiteral("式がありません"));
        QCOMPARE(t.value("warning"), QStringLiteral("警告"));
        QCOMPARE(t.value("yes"), QStringLiteral("はい(&Y)"));
        QCOMPARE(t.value("no"), QStringLiteral("いいえ(&N)"));
    }
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The QApplication is made first in both roles; the child role is chosen only when the flag is
    // the first argument.
    if (argc > 1 && std::string(argv[1]) == StartUpFlag) {
        return PrintStartUpTexts(app, argc, argv);
    }
    LanguageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LanguageTest.moc"

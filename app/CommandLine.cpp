#include "app/CommandLine.h"

#include "startup/StartLog.h"
#include "support/Log.h"

#include <QHash>
#include <QTime>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// The program's own day log (what the window ignored), kept 21 days as the others are.
constexpr QStringView kProgramLogName = u"Tallyport";
constexpr int kProgramLogDays = 21;

const QTime kStartOfDay(0, 0);
const QTime kEndOfDay(23, 59, 59, 999);

std::optional<QString> profileSwitch(const QString& argument) {
    for (const QString& prefix : {u"-P="_s, u"-PROFILE="_s}) {
        if (argument.startsWith(prefix, Qt::CaseInsensitive)) {
            return argument.sliced(prefix.size());
        }
    }
    return std::nullopt;
}

bool isHideScreen(const QString& argument) {
    return argument.compare(u"HIDESCREEN"_s, Qt::CaseInsensitive) == 0 ||
           argument.compare(u"-HIDESCREEN"_s, Qt::CaseInsensitive) == 0;
}

bool isHelp(const QString& argument) {
    return argument == u"--help" || argument == u"-h" || argument == u"help";
}

// "YYYY-MM-DD[ HH:MM[:SS[.zzz]]]" read as a wall-clock time with no zone, so that a reading in a
// daylight-saving gap or overlap means what it says. A date alone stands for `timeOfDayMissing`.
std::optional<DateTime> parseMoment(const QString& text, QTime timeOfDayMissing) {
    const QStringList parts = text.simplified().split(u' ');
    if (parts.size() > 2) {
        return std::nullopt;
    }
    const QDate date = QDate::fromString(parts.front(), u"yyyy-MM-dd"_s);
    QTime time = timeOfDayMissing;
    if (parts.size() == 2) {
        time = QTime();
        for (const QString& format : {u"HH:mm:ss.zzz"_s, u"HH:mm:ss"_s, u"HH:mm"_s}) {
            time = QTime::fromString(parts.back(), format);
            if (time.isValid()) {
                break;
            }
        }
    }
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    return DateTime::fromQDateTime(QDateTime(date, time, Qt::UTC));
}

// "YYYY-MM" or "previous" (the calendar month before `today`'s): its first day.
std::optional<QDate> parseMonth(const QString& text, QDate today) {
    if (text == u"previous") {
        const QDate previous = today.addMonths(-1);
        return QDate(previous.year(), previous.month(), 1);
    }
    const QDate first = QDate::fromString(text + u"-01"_s, u"yyyy-MM-dd"_s);
    return first.isValid() ? std::optional(first) : std::nullopt;
}

CommandLine invalid(const QString& why) {
    CommandLine line;
    line.command = CommandLine::Command::Invalid;
    line.error = why;
    return line;
}

// The options given to a command, by name.
using OptionValues = QHash<QString, QString>;

// Reads "--name=value" and "--name value" options and "--name" flags to the end, and up to
// `maxOperands` words that are not options into `operands`. Returns what the command line is
// instead when it is not the command after all: help at "--help", the first mistake otherwise
// (an option the command does not know, one given twice, one without its value, a flag with one,
// a word too many).
std::optional<CommandLine> readOptions(QStringList given, const QStringList& known,
                                       const QStringList& flags, qsizetype maxOperands,
                                       OptionValues& values, QStringList& operands) {
    while (!given.isEmpty()) {
        QString option = given.takeFirst();
        if (isHelp(option)) {
            CommandLine help;
            help.command = CommandLine::Command::Help;
            return help;
        }
        if (!option.startsWith(u'-')) {
            if (operands.size() == maxOperands) {
                return invalid(u"Nieoczekiwany argument: %1"_s.arg(option));
            }
            operands << option;
            continue;
        }
        std::optional<QString> value;
        if (const qsizetype equals = option.indexOf(u'='); option.startsWith(u"--") && equals > 0) {
            value = option.mid(equals + 1);
            option.truncate(equals);
        }
        const bool flag = flags.contains(option);
        if (!flag && !known.contains(option)) {
            return invalid(u"Nieznana opcja: %1"_s.arg(option));
        }
        if (values.contains(option)) {
            return invalid(u"Opcja %1 podana więcej niż raz"_s.arg(option));
        }
        if (flag) {
            if (value) {
                return invalid(u"Opcja %1 nie przyjmuje wartości"_s.arg(option));
            }
            values.insert(option, QString());
            continue;
        }
        if (!value && given.isEmpty()) {
            return invalid(u"Brak wartości opcji %1"_s.arg(option));
        }
        values.insert(option, value ? *value : given.takeFirst());
    }
    return std::nullopt;
}

std::optional<QString> valueOf(const OptionValues& values, const QString& option) {
    const auto found = values.constFind(option);
    return found != values.constEnd() ? std::optional(*found) : std::nullopt;
}

CommandLine readExport(const OptionValues& values, const QStringList&, QDate today) {
    const std::optional<QString> from = valueOf(values, u"--from"_s);
    const std::optional<QString> to = valueOf(values, u"--to"_s);
    const std::optional<QString> month = valueOf(values, u"--month"_s);
    CommandLine line;
    line.command = CommandLine::Command::Export;
    line.directory = valueOf(values, u"--dir"_s);

    if (month) {
        if (from || to) {
            return invalid(u"Podaj okres albo przez --month, albo przez --from i --to"_s);
        }
        const std::optional<QDate> first = parseMonth(*month, today);
        if (!first) {
            return invalid(
                u"Niepoprawny miesiąc (oczekiwano RRRR-MM albo previous): %1"_s.arg(*month));
        }
        line.from = DateTime::fromQDateTime(QDateTime(*first, kStartOfDay, Qt::UTC));
        line.to = DateTime::fromQDateTime(
            QDateTime(first->addDays(first->daysInMonth() - 1), kEndOfDay, Qt::UTC));
        return line;
    }
    if (!from || !to) {
        return invalid(u"Podaj okres: --from i --to albo --month"_s);
    }
    const std::optional<DateTime> start = parseMoment(*from, kStartOfDay);
    const std::optional<DateTime> end = parseMoment(*to, kEndOfDay);
    if (!start || !end) {
        return invalid(u"Niepoprawna data (oczekiwano RRRR-MM-DD[ GG:MM[:SS[.zzz]]]): %1"_s.arg(
            start ? *to : *from));
    }
    if (*start > *end) {
        return invalid(u"Początek okresu (%1) jest późniejszy niż jego koniec (%2)"_s.arg(
            from->simplified(), to->simplified()));
    }
    line.from = *start;
    line.to = *end;
    return line;
}

CommandLine readUpgrade(const OptionValues& values, const QStringList&, QDate) {
    CommandLine line;
    line.command = CommandLine::Command::Upgrade;
    line.scripts = valueOf(values, u"--scripts"_s);
    return line;
}

CommandLine readCheck(const OptionValues&, const QStringList&, QDate) {
    CommandLine line;
    line.command = CommandLine::Command::Check;
    return line;
}

CommandLine readVerify(const OptionValues& values, const QStringList& operands, QDate) {
    if (operands.isEmpty()) {
        return invalid(u"Podaj plik eksportu do sprawdzenia"_s);
    }
    CommandLine line;
    line.command = CommandLine::Command::Verify;
    line.exportFile = operands.front();
    line.summary = valueOf(values, u"--summary"_s);
    return line;
}

CommandLine readProfile(const OptionValues& values, const QStringList&, QDate) {
    CommandLine line;
    line.command = CommandLine::Command::Profile;
    line.user = valueOf(values, u"--user"_s);
    line.alias = valueOf(values, u"--alias"_s);
    line.showProfile = values.contains(u"--show"_s);
    if (line.showProfile && (line.user || line.alias)) {
        return invalid(u"Opcja --show nie zmienia profilu: podaj ją bez --user i --alias"_s);
    }
    return line;
}

// A command: its word, the options it takes with a value and those without, how many plain
// words (such as a file) may follow it, and how they make its line.
struct CommandSyntax {
    QString word;
    QStringList options;
    QStringList flags;
    qsizetype maxOperands;
    CommandLine (*read)(const OptionValues& values, const QStringList& operands, QDate today);
};

const CommandSyntax* syntaxOf(const QString& word) {
    static const CommandSyntax kCommands[] = {
        {u"export"_s, {u"--from"_s, u"--to"_s, u"--month"_s, u"--dir"_s}, {}, 0, readExport},
        {u"upgrade"_s, {u"--scripts"_s}, {}, 0, readUpgrade},
        {u"check"_s, {}, {}, 0, readCheck},
        {u"verify"_s, {u"--summary"_s}, {}, 1, readVerify},
        {u"profile"_s, {u"--user"_s, u"--alias"_s}, {u"--show"_s}, 0, readProfile},
    };
    for (const CommandSyntax& syntax : kCommands) {
        if (syntax.word == word) {
            return &syntax;
        }
    }
    return nullptr;
}

bool isVersion(const QString& argument) {
    return argument == u"--version" || argument == u"-v";
}

// Whether the line's first word asks for a command rather than the window.
bool namesACommand(const QStringList& words) {
    return !words.isEmpty() && (isHelp(words.front()) || isVersion(words.front()) ||
                                syntaxOf(words.front()) != nullptr);
}

// A command's line (`words` start with a command word), read strictly: a mistake makes it
// invalid and nothing is done.
CommandLine readCommand(QStringList words, QDate today) {
    CommandLine line;
    const QString word = words.takeFirst();
    if (isHelp(word)) {
        line.command = CommandLine::Command::Help;
        return line;
    }
    if (isVersion(word)) {
        line.command = CommandLine::Command::Version;
        return line;
    }
    const CommandSyntax* syntax = syntaxOf(word);
    OptionValues values;
    QStringList operands;
    if (std::optional<CommandLine> instead =
            readOptions(std::move(words), syntax->options, syntax->flags, syntax->maxOperands,
                        values, operands)) {
        return *instead;
    }
    return syntax->read(values, operands, today);
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments, QDate today) {
    QStringList words;
    QStringList profiles;
    for (const QString& argument : arguments) {
        if (profileSwitch(argument)) {
            profiles << argument;
        } else if (!isHideScreen(argument)) {
            words << argument;
        }
    }
    StartUpOptions startUp;
    startUp.hideStartLog = startLogHiddenBy(arguments);
    if (!profiles.isEmpty()) {
        startUp.profileName = profileSwitch(profiles.front());
    }
    // The window, as the family's programs do, takes the first profile given and ignores what
    // it has no use for: a shortcut with one parameter too many still opens it.
    if (!namesACommand(words)) {
        CommandLine line;
        line.startUp = startUp;
        bool profileTaken = false;
        for (const QString& argument : arguments) {
            if (profileSwitch(argument) && !profileTaken) {
                profileTaken = true;
            } else if (!isHideScreen(argument)) {
                line.ignored << argument;
            }
        }
        return line;
    }
    if (profiles.size() > 1) {
        return invalid(u"Profil podany więcej niż raz: %1"_s.arg(profiles[1]));
    }
    CommandLine line = readCommand(std::move(words), today);
    line.startUp = startUp;
    return line;
}

void logIgnoredArguments(const CommandLine& line, DiagnosticLog& log) {
    for (const QString& argument : line.ignored) {
        log.write(kProgramLogName,
                  profileSwitch(argument)
                      ? u"Pominięto parametr %1: wybrano już profil %2"_s.arg(
                            argument, line.startUp.profileName.value_or(QString()))
                      : u"Pominięto parametr, którego okno nie używa: %1"_s.arg(argument),
                  kProgramLogDays);
    }
}

QString usageText() {
    return u"Użycie:\n"
           u"  tallyport                       okno eksportu\n"
           u"  tallyport export --from \"RRRR-MM-DD[ GG:MM[:SS[.zzz]]]\" --to \"...\" "
           u"[--dir KATALOG] [-P=PROFIL]\n"
           u"  tallyport export --month RRRR-MM|previous [--dir KATALOG] [-P=PROFIL]\n"
           u"      eksport okresu do pliku EDI++ (bez okna); wypisuje ścieżkę pliku i liczbę\n"
           u"      dokumentów: \"PLIK (dokumentów: N)\". Brakujący KATALOG zostaje utworzony.\n"
           u"      Data bez godziny to początek dnia w --from i jego ostatnia milisekunda w --to;\n"
           u"      --month previous to poprzedni miesiąc kalendarzowy (do zadań harmonogramu).\n"
           u"      Plik nazywa się 1.epp, więc każdy eksport do tego samego katalogu zastępuje\n"
           u"      poprzedni. Okres trafia do nazwy (EX240301-0000_240331-2359_1.epp) po\n"
           u"      wpisaniu w pliku konfiguracji, w sekcji [Naglowek]: WstawDateWnazwiePliku=1\n"
           u"      (i ewentualnie przedrostka PrefixFileName=EX).\n"
           u"  tallyport upgrade [--scripts KATALOG] [-P=PROFIL]\n"
           u"      aktualizacja struktur danych do wersji 2.128 poleceniami z KATALOGU\n"
           u"      (domyślnie \"upgrade\" obok programu); wypisuje każdy krok.\n"
           u"  tallyport check [-P=PROFIL]\n"
           u"      czy eksport może tu działać: pliki programu, profil, alias i połączenie\n"
           u"      (bez hasła), baza danych, serwer, wersja struktur danych, zapamiętane\n"
           u"      OutputDir i DataExportu, dokumenty bieżącego miesiąca. Nic nie zapisuje.\n"
           u"  tallyport profile [-P=PROFIL] --user UŻYTKOWNIK --alias ALIAS\n"
           u"      zapisuje profil połączenia (domyślnie Dirararo) tam, gdzie program go czyta;\n"
           u"      hasło czyta z wejścia standardowego, nigdy z wiersza poleceń. Istniejący\n"
           u"      profil zachowuje niepodane wartości.\n"
           u"  tallyport profile --show [-P=PROFIL]\n"
           u"      pokazuje profil (bez hasła), jego plik i połączenie, nic nie zapisując.\n"
           u"  tallyport verify PLIK.epp [--summary PLIK.epp_INFO]\n"
           u"      sprawdzenie pliku eksportu (i jego podsumowania) przed importem; wypisuje\n"
           u"      każdy błąd z numerem wiersza. Kod wyjścia 0 plik poprawny, 1 są błędy,\n"
           u"      2 pliku nie da się odczytać.\n"
           u"  tallyport --version             wersja programu\n"
           u"  tallyport --help                ta pomoc\n"
           u"\n"
           u"Opcje startu: -P=PROFIL lub -PROFILE=PROFIL (profil połączenia), HIDESCREEN (bez "
           u"dziennika startu).\n"
           u"Bez --dir eksport trafia do katalogu zapamiętanego po ostatnim eksporcie.\n"
           u"Kody wyjścia: 0 gotowe, 1 eksport lub aktualizacja nieudane, 2 błędne wywołanie (nic "
           u"nie "
           u"zapisano).\n"_s;
}

}  // namespace tallyport

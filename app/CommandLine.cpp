#include "app/CommandLine.h"

#include <QTime>

#include <functional>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

const QTime kStartOfDay(0, 0);
const QTime kEndOfDay(23, 59, 59, 999);

bool isStartUpSwitch(const QString& argument) {
    return argument.startsWith(u"-P="_s, Qt::CaseInsensitive) ||
           argument.startsWith(u"-PROFILE="_s, Qt::CaseInsensitive) ||
           argument.compare(u"HIDESCREEN"_s, Qt::CaseInsensitive) == 0 ||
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

// Reads "--name=value" and "--name value" options to the end, handing each to `accept`, which
// returns false for a name it does not know. Returns what the command line is instead when it
// is not the command after all: help at "--help", the first mistake otherwise.
std::optional<CommandLine> readOptions(
    QStringList options, const std::function<bool(const QString&, const QString&)>& accept) {
    while (!options.isEmpty()) {
        QString option = options.takeFirst();
        if (isHelp(option)) {
            CommandLine help;
            help.command = CommandLine::Command::Help;
            return help;
        }
        QString value;
        if (const qsizetype equals = option.indexOf(u'='); option.startsWith(u"--") && equals > 0) {
            value = option.mid(equals + 1);
            option.truncate(equals);
        } else if (!options.isEmpty()) {
            value = options.takeFirst();
        } else {
            return invalid(u"Brak wartości opcji %1"_s.arg(option));
        }
        if (!accept(option, value)) {
            return invalid(u"Nieznana opcja: %1"_s.arg(option));
        }
    }
    return std::nullopt;
}

CommandLine parseExport(QStringList options, QDate today) {
    std::optional<QString> from;
    std::optional<QString> to;
    std::optional<QString> month;
    CommandLine line;
    line.command = CommandLine::Command::Export;
    const std::optional<CommandLine> notExport =
        readOptions(std::move(options), [&](const QString& option, const QString& value) {
            if (option == u"--from") {
                from = value;
            } else if (option == u"--to") {
                to = value;
            } else if (option == u"--month") {
                month = value;
            } else if (option == u"--dir") {
                line.directory = value;
            } else {
                return false;
            }
            return true;
        });
    if (notExport) {
        return *notExport;
    }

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

CommandLine parseUpgrade(QStringList options) {
    CommandLine line;
    line.command = CommandLine::Command::Upgrade;
    const std::optional<CommandLine> notUpgrade =
        readOptions(std::move(options), [&](const QString& option, const QString& value) {
            if (option != u"--scripts") {
                return false;
            }
            line.scripts = value;
            return true;
        });
    return notUpgrade.value_or(line);
}

CommandLine parseCheck(QStringList options) {
    CommandLine line;
    line.command = CommandLine::Command::Check;
    const auto takesNoOption = [](const QString&, const QString&) { return false; };
    return readOptions(std::move(options), takesNoOption).value_or(line);
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments, QDate today) {
    QStringList rest;
    for (const QString& argument : arguments) {
        if (!isStartUpSwitch(argument)) {
            rest << argument;
        }
    }
    CommandLine line;
    if (rest.isEmpty()) {
        return line;
    }
    const QString command = rest.takeFirst();
    if (isHelp(command)) {
        line.command = CommandLine::Command::Help;
        return line;
    }
    if (command == u"--version" || command == u"-v") {
        line.command = CommandLine::Command::Version;
        return line;
    }
    if (command == u"export") {
        return parseExport(rest, today);
    }
    if (command == u"upgrade") {
        return parseUpgrade(rest);
    }
    if (command == u"check") {
        return parseCheck(rest);
    }
    return invalid(u"Nieznane polecenie: %1"_s.arg(command));
}

QString usageText() {
    return u"Użycie:\n"
           u"  tallyport                       okno eksportu\n"
           u"  tallyport export --from \"RRRR-MM-DD[ GG:MM[:SS[.zzz]]]\" --to \"...\" "
           u"[--dir KATALOG] [-P=PROFIL]\n"
           u"  tallyport export --month RRRR-MM|previous [--dir KATALOG] [-P=PROFIL]\n"
           u"      eksport okresu do pliku EDI++ (bez okna); wypisuje ścieżkę pliku.\n"
           u"      Data bez godziny to początek dnia w --from i jego ostatnia milisekunda w --to;\n"
           u"      --month previous to poprzedni miesiąc kalendarzowy (do zadań harmonogramu).\n"
           u"  tallyport upgrade [--scripts KATALOG] [-P=PROFIL]\n"
           u"      aktualizacja struktur danych do wersji 2.128 poleceniami z KATALOGU\n"
           u"      (domyślnie \"upgrade\" obok programu); wypisuje każdy krok.\n"
           u"  tallyport check [-P=PROFIL]\n"
           u"      czy eksport może tu działać: baza danych, serwer, wersja struktur danych,\n"
           u"      zapamiętane OutputDir i DataExportu, dokumenty bieżącego miesiąca.\n"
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

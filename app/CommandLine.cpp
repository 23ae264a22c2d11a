#include "app/CommandLine.h"

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

bool isStartUpSwitch(const QString& argument) {
    return argument.startsWith(u"-P="_s, Qt::CaseInsensitive) ||
           argument.startsWith(u"-PROFILE="_s, Qt::CaseInsensitive) ||
           argument.compare(u"HIDESCREEN"_s, Qt::CaseInsensitive) == 0 ||
           argument.compare(u"-HIDESCREEN"_s, Qt::CaseInsensitive) == 0;
}

// "YYYY-MM-DD HH:MM[:SS[.zzz]]"
std::optional<QDateTime> parseMoment(const QString& text) {
    for (const QString& format :
         {u"yyyy-MM-dd HH:mm:ss.zzz"_s, u"yyyy-MM-dd HH:mm:ss"_s, u"yyyy-MM-dd HH:mm"_s}) {
        const QDateTime moment = QDateTime::fromString(text.trimmed(), format);
        if (moment.isValid()) {
            return moment;
        }
    }
    return std::nullopt;
}

CommandLine invalid(const QString& why) {
    CommandLine line;
    line.command = CommandLine::Command::Invalid;
    line.error = why;
    return line;
}

struct Option {
    QString name;
    QString value;
};

// Takes "--name=value" or "--name value" off the front of `rest`; nothing when the value is
// missing.
std::optional<Option> takeOption(QStringList& rest) {
    Option option{rest.takeFirst(), {}};
    if (const qsizetype equals = option.name.indexOf(u'=');
        option.name.startsWith(u"--") && equals > 0) {
        option.value = option.name.mid(equals + 1);
        option.name.truncate(equals);
    } else if (!rest.isEmpty()) {
        option.value = rest.takeFirst();
    } else {
        return std::nullopt;
    }
    return option;
}

CommandLine parseUpgrade(QStringList rest) {
    CommandLine line;
    line.command = CommandLine::Command::Upgrade;
    while (!rest.isEmpty()) {
        const QString name = rest.first();
        const std::optional<Option> option = takeOption(rest);
        if (!option) {
            return invalid(u"Brak wartości opcji %1"_s.arg(name));
        }
        if (option->name != u"--scripts") {
            return invalid(u"Nieznana opcja: %1"_s.arg(option->name));
        }
        line.scripts = option->value;
    }
    return line;
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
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
    if (command == u"--help" || command == u"-h" || command == u"help") {
        line.command = CommandLine::Command::Help;
        return line;
    }
    if (command == u"upgrade") {
        return parseUpgrade(rest);
    }
    if (command != u"export") {
        return invalid(u"Nieznane polecenie: %1"_s.arg(command));
    }
    line.command = CommandLine::Command::Export;
    std::optional<QString> from;
    std::optional<QString> to;
    while (!rest.isEmpty()) {
        const QString name = rest.first();
        const std::optional<Option> option = takeOption(rest);
        if (!option) {
            return invalid(u"Brak wartości opcji %1"_s.arg(name));
        }
        if (option->name == u"--from") {
            from = option->value;
        } else if (option->name == u"--to") {
            to = option->value;
        } else if (option->name == u"--dir") {
            line.directory = option->value;
        } else {
            return invalid(u"Nieznana opcja: %1"_s.arg(option->name));
        }
    }
    if (!from || !to) {
        return invalid(u"Podaj okres: --from i --to"_s);
    }
    const auto start = parseMoment(*from);
    const auto end = parseMoment(*to);
    if (!start || !end) {
        return invalid(u"Niepoprawna data (oczekiwano RRRR-MM-DD GG:MM[:SS[.zzz]]): %1"_s.arg(
            start ? *to : *from));
    }
    line.from = *start;
    line.to = *end;
    return line;
}

QString usageText() {
    return u"Użycie:\n"
           u"  tallyport                       okno eksportu\n"
           u"  tallyport export --from \"RRRR-MM-DD GG:MM[:SS[.zzz]]\" --to \"...\" [--dir "
           u"KATALOG] "
           u"[-P=PROFIL]\n"
           u"                                  eksport okresu do pliku EDI++ (bez okna); wypisuje "
           u"ścieżkę pliku\n"
           u"  tallyport upgrade [--scripts KATALOG] [-P=PROFIL]\n"
           u"                                  aktualizacja struktur danych do wersji 2.128 "
           u"skryptami z KATALOGU\n"
           u"                                  (domyślnie \"upgrade\" obok programu)\n"
           u"  tallyport --help                ta pomoc\n"
           u"\n"
           u"Opcje startu: -P=PROFIL lub -PROFILE=PROFIL (profil połączenia), HIDESCREEN (bez "
           u"dziennika startu).\n"
           u"Bez --dir eksport trafia do katalogu zapamiętanego po ostatnim eksporcie.\n"_s;
}

}  // namespace tallyport

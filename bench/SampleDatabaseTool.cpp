// tallyport-sample-db: creates a synthetic central database for a trial, the demo and the
// benchmarks.

#include "bench/DatabaseArgument.h"
#include "bench/SampleDatabase.h"
#include "sql/access/TOraSession.h"
#include "support/Error.h"
#include "support/NumericLocale.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

#include <cstdio>
#include <optional>

using namespace tallyport;
using namespace Qt::StringLiterals;

namespace {

constexpr int kWrongCommandLine = 2;

QString usageText() {
    const SampleDatabaseOptions defaults;
    return uR"(Użycie: tallyport-sample-db BAZA [--documents N] [--contractors N]
                          [--first-day RRRR-MM-DD] [--days N] [--seed N]
Tworzy centralną bazę danych z syntetycznymi dokumentami centrali: do próby
eksportu, do pokazu i do pomiarów. Wypisuje, co utworzyła.

BAZA:
  sqlite:PLIK.db      plik bazy SQLite (tworzony razem z brakującym katalogiem)
  postgresql://UŻYTKOWNIK:HASŁO@HOST:PORT/BAZA
                      pusta baza serwera PostgreSQL

Opcje:
  --documents N       dokumenty sprzedaży centrali (domyślnie %1)
  --contractors N     kontrahenci (domyślnie %2)
  --first-day DATA    pierwszy dzień dokumentów (domyślnie %3)
  --days N            liczba dni, na które rozkładają się dokumenty (domyślnie %4)
  --seed N            ziarno losowania; to samo daje tę samą bazę (domyślnie %5)
  -h, --help          ta pomoc

Zainstalowany program z profilem domyślnym (alias xe) otwiera bez ustawień bazę
~/.local/share/tallyport/xe.db.
Kody wyjścia: 0 baza utworzona, 1 nie udało się jej utworzyć, 2 błędne wywołanie.
)"_s.arg(defaults.documents)
        .arg(defaults.contractors)
        .arg(defaults.firstDay.toString(Qt::ISODate))
        .arg(defaults.days)
        .arg(defaults.seed);
}

struct ToolCommand {
    bool help = false;
    QString database;
    SampleDatabaseOptions options;
    QString error;  // why the command line is wrong
};

std::optional<int> positiveNumber(const QString& text) {
    bool valid = false;
    const int value = text.toInt(&valid);
    return valid && value > 0 ? std::optional(value) : std::nullopt;
}

// Sets the option `name` from `value`; the mistake when the value is not one.
QString setOption(SampleDatabaseOptions& options, const QString& name, const QString& value) {
    const QString wrongValue = u"Niepoprawna wartość opcji %1: %2"_s.arg(name, value);
    if (name == u"--first-day") {
        options.firstDay = QDate::fromString(value, Qt::ISODate);
        return options.firstDay.isValid() ? QString() : wrongValue;
    }
    if (name == u"--seed") {
        bool valid = false;
        options.seed = value.toULongLong(&valid);
        return valid ? QString() : wrongValue;
    }
    const QHash<QString, int*> counts{{u"--documents"_s, &options.documents},
                                      {u"--contractors"_s, &options.contractors},
                                      {u"--days"_s, &options.days}};
    int* const count = counts.value(name);
    if (count == nullptr) {
        return u"Nieznana opcja: %1"_s.arg(name);
    }
    const std::optional<int> number = positiveNumber(value);
    if (!number) {
        return wrongValue;
    }
    *count = *number;
    return {};
}

// "--name value" and "--name=value" options and the one database argument.
ToolCommand readCommandLine(QStringList arguments) {
    ToolCommand command;
    QStringList given;
    while (!arguments.isEmpty() && command.error.isEmpty()) {
        QString argument = arguments.takeFirst();
        if (argument == u"-h" || argument == u"--help") {
            command.help = true;
            return command;
        }
        if (!argument.startsWith(u'-')) {
            if (!command.database.isEmpty()) {
                command.error = u"Nieoczekiwany argument: %1"_s.arg(argument);
                break;
            }
            command.database = argument;
            continue;
        }
        QString value;
        if (const qsizetype equals = argument.indexOf(u'='); equals > 0) {
            value = argument.mid(equals + 1);
            argument.truncate(equals);
        } else if (arguments.isEmpty()) {
            command.error = u"Brak wartości opcji %1"_s.arg(argument);
            break;
        } else {
            value = arguments.takeFirst();
        }
        if (given.contains(argument)) {
            command.error = u"Opcja %1 podana więcej niż raz"_s.arg(argument);
            break;
        }
        given << argument;
        command.error = setOption(command.options, argument, value);
    }
    if (command.error.isEmpty() && command.database.isEmpty()) {
        command.error = u"Podaj bazę danych: sqlite:PLIK.db albo postgresql://..."_s;
    }
    return command;
}

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    useNeutralNumericLocale();
    const ToolCommand command = readCommandLine(app.arguments().mid(1));
    if (command.help) {
        print(stdout, usageText());
        return 0;
    }
    if (!command.error.isEmpty()) {
        print(stderr, command.error + u"\n\n"_s + usageText());
        return kWrongCommandLine;
    }
    const SampleDatabaseOptions& options = command.options;
    try {
        TOraSession session;
        setSessionTargetFromArgument(session, command.database, true);
        session.Connect();
        createSampleDatabase(session, options);
        session.Disconnect();
    } catch (const Error& error) {
        print(stderr, error.message() + u'\n');
        return 1;
    }
    const QDate lastDay = options.firstDay.addDays(options.days - 1);
    print(stdout,
          u"Utworzono bazę danych: %1\n"
          u"dokumentów: %2, kontrahentów: %3, dni: od %4 do %5\n"_s
              .arg(describeDatabaseArgument(command.database))
              .arg(options.documents)
              .arg(options.contractors)
              .arg(options.firstDay.toString(Qt::ISODate), lastDay.toString(Qt::ISODate)));
    return 0;
}

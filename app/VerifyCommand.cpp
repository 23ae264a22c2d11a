#include "app/VerifyCommand.h"

#include "support/Error.h"
#include "verify/ExportFileVerification.h"

#include <QFileInfo>

#include <optional>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

constexpr int kClean = 0;
constexpr int kFindings = 1;
constexpr int kUnreadable = 2;

void printLine(std::FILE* stream, const QString& text) {
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stream);
}

const QString kUsage = u"Użycie: tallyport verify PLIK.epp [--summary PLIK.epp_INFO]"_s;

struct VerifyArguments {
    QString file;
    std::optional<QString> summary;
    bool help = false;
    QString error;
};

VerifyArguments parseVerifyArguments(QStringList arguments) {
    VerifyArguments parsed;
    arguments.removeOne(u"verify"_s);  // the command
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == u"--help" || argument == u"-h") {
            parsed.help = true;
        } else if (argument.startsWith(u"--summary="_s)) {
            parsed.summary = argument.mid(10);
        } else if (argument == u"--summary") {
            if (arguments.isEmpty()) {
                parsed.error = u"Brak wartości opcji --summary"_s;
                return parsed;
            }
            parsed.summary = arguments.takeFirst();
        } else if (argument.startsWith(u'-') || !parsed.file.isEmpty()) {
            parsed.error = u"Nieznany argument: %1"_s.arg(argument);
            return parsed;
        } else {
            parsed.file = argument;
        }
    }
    if (parsed.file.isEmpty() && !parsed.help) {
        parsed.error = u"Podaj plik eksportu"_s;
    }
    return parsed;
}

QString fileOf(const ExportFileVerification& result, FindingFile file) {
    return file == FindingFile::Export ? result.exportPath : result.summaryPath.value_or(QString());
}

}  // namespace

int runVerifyCommand(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    const VerifyArguments parsed = parseVerifyArguments(arguments);
    if (!parsed.error.isEmpty()) {
        printLine(err, parsed.error + u'\n' + kUsage);
        return kUnreadable;
    }
    if (parsed.help) {
        printLine(out, kUsage);
        return kClean;
    }
    try {
        const ExportFileVerification result =
            ExportFileVerification::run(parsed.file, parsed.summary);
        const QList<Finding> shown = result.findings.first();
        for (const Finding& finding : shown) {
            printLine(out, u"%1, wiersz %2: %3"_s.arg(fileOf(result, finding.file))
                               .arg(finding.line)
                               .arg(finding.reason));
        }
        if (result.findings.total() > shown.size()) {
            printLine(out, u"… i dalsze: %1"_s.arg(result.findings.total() - shown.size()));
        }
        if (result.summaryPath && !result.facts.countedKnown) {
            printLine(out,
                      u"Kwot podsumowania nie sprawdzono: korekta niesie w pliku tylko zmianę "
                      u"względem dokumentu korygowanego."_s);
        }
        if (!result.findings.isEmpty()) {
            printLine(out, u"Znalezione błędy: %1"_s.arg(result.findings.total()));
            return kFindings;
        }
        printLine(out, u"Plik poprawny: %1 (dokumenty: %2, kontrahenci: %3%4)"_s.arg(parsed.file)
                           .arg(result.facts.documents)
                           .arg(result.facts.contractors)
                           .arg(result.summaryPath
                                    ? u"; podsumowanie %1 zgodne"_s.arg(*result.summaryPath)
                                    : QString()));
        return kClean;
    } catch (const Error& error) {
        printLine(err, error.message());
        return kUnreadable;
    }
}

}  // namespace tallyport

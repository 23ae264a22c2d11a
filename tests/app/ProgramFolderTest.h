#pragma once

#include "bench/SampleDatabase.h"
#include "sql/access/TOraSession.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace tallyport::test {

// A headless command on a program folder of its own: machine-wide settings that keep the logs in
// the folder and give up connecting after two seconds, and an empty embedded database xe.db.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write(QStringLiteral("machine.ini"),
                  "[\\Software\\Orvel\\Log]\nLog=" + dir.filePath(QStringLiteral("log")).toUtf8() +
                      "\nZapisLogow=1\n[\\Software\\Orvel\\Vantora\\Tallyport]\n"
                      "ConnectDeadlineSeconds=2\n");
        qputenv("TALLYPORT_MACHINE_SETTINGS", dir.filePath(QStringLiteral("machine.ini")).toUtf8());
        dir.write(QStringLiteral("xe.db"), {});
    }

    void connectEmbedded(TOraSession& session) const {
        session.SetAliasFolder(dir.path());
        session.SetServer(QStringLiteral("xe"));
        session.Connect();
    }

    // The embedded database filled by the sample generator: 200 documents, 40 contractors.
    void createEmbeddedSample() const {
        TOraSession session;
        connectEmbedded(session);
        createSampleDatabase(session, {200, 40});
    }

    // What a headless command printed, each stream trimmed.
    struct CommandRun {
        int exitCode;
        QString out;
        QString err;
    };

    // Runs a command with standard output and error caught in temporary files.
    static CommandRun capture(const std::function<int(std::FILE* out, std::FILE* err)>& command) {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int exitCode = command(out, err);
        const auto text = [](std::FILE* stream) {
            std::rewind(stream);
            QByteArray bytes;
            char buffer[4096];
            while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, stream)) {
                bytes.append(buffer, static_cast<qsizetype>(n));
            }
            std::fclose(stream);
            return QString::fromLocal8Bit(bytes).trimmed();
        };
        return {exitCode, text(out), text(err)};
    }

    TempDir dir;
};

}  // namespace tallyport::test

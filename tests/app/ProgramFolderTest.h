#pragma once

#include "sql/TOraSession.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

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

    TempDir dir;
};

}  // namespace tallyport::test

/*
 * Runs the schema upgrade without a window. UpgradeConsole stands in both for the message sink the
 * start-up reports through and for the upgrade's message interface: it answers every question yes
 * and records whether any error or warning appeared. SessionRegistry forwards the upgrade's
 * counter reads and writes to a TRegAccess on the main session. runUpgradeCommand opens the main
 * module with the version check and the upgrade offer switched on. It attaches the driver for the
 * single CheckVersion call, then derives the exit code from the driver's success and the absence
 * of shown errors.
 */
#include "app/UpgradeCommand.h"

#include "app/CancelOnInterrupt.h"
#include "registry/TRegAccess.h"
#include "startup/MainModuleSettings.h"
#include "startup/MessageSink.h"
#include "startup/StandardErrorMessageSink.h"
#include "startup/TdmMainODAC.h"
#include "support/Error.h"
#include "upgrade/SchemaUpgradeDriver.h"
#include "upgrade/UpgradeMessages.h"
#include "upgrade/UpgradeRegistry.h"

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// The administrator answers the version check's question by running the command: the answer is
// Yes. Steps and good news go to `out`, errors and warnings to `err`; any of those fails the run.
class UpgradeConsole final : public MessageSink, public UpgradeMessages {
public:
    UpgradeConsole(std::FILE* out, std::FILE* err) : m_out(out), m_errors(err) {}

    // Read once at the end: any error or warning shown during the run makes the exit code 1, even
    // when the driver reports success.
    bool errorShown() const { return m_errorShown; }

    void showError(const QString& title, const QString& text) override {
        m_errorShown = true;
        m_errors.showError(title, text);
    }
    void showInfo(const QString& title, const QString& text) override {
        // An empty title prints the text alone rather than a line starting with ": ".
        print(title.isEmpty() ? text : title + u": "_s + text);
    }
    bool ask(const QString& title, const QString& text) override {
        // The question is echoed with its answer, so the output shows what was accepted.
        print(title + u": "_s + text + u" Tak"_s);
        return true;
    }
    void stepStarting(int major, int fromMinor, int toMinor) override {
        // For example, major 2, fromMinor 127 and toMinor 128 print "2.127 -> 2.128".
        print(u"%1.%2 -> %1.%3"_s.arg(major).arg(fromMinor).arg(toMinor));
    }
    // Warnings are routed through showError, so they also fail the run.
    void showWarning(const QString& title, const QString& text) override { showError(title, text); }

private:
    void print(const QString& line) {
        std::fprintf(m_out, "%s\n", line.toLocal8Bit().constData());
        std::fflush(m_out);
    }

    std::FILE* m_out;
    StandardErrorMessageSink m_errors;
    bool m_errorShown = false;
};

// The change counter kept in the registry of the main session, addressed from its root.
class SessionRegistry final : public UpgradeRegistry {
public:
    // The session comes from the main module opened in runUpgradeCommand and outlives this object
    // there.
    explicit SessionRegistry(TOraSession& session) : m_registry(&session) {}

    int ReadInteger(const QString& path, const QString& ident, int defaultValue) override {
        return m_registry.ReadInteger(path, ident, defaultValue);
    }
    bool ValueExists(const QString& path, const QString& ident) override {
        return m_registry.ValueExists(path, ident);
    }
    bool WriteInteger(const QString& path, const QString& ident, int value) override {
        return m_registry.WriteInteger(path, ident, value);
    }
    bool WriteDateTime(const QString& path, const QString& ident, DateTime value) override {
        return m_registry.WriteDateTime(path, ident, value);
    }
    bool WriteString(const QString& path, const QString& ident, const QString& value) override {
        return m_registry.WriteString(path, ident, value);
    }
    bool DelValue(const QString& path, const QString& ident) override {
        return m_registry.DelValue(path, ident);
    }

private:
    TRegAccess m_registry;
};

}  // namespace

int runUpgradeCommand(const CommandLine& command, const ProgramFiles& files, std::FILE* out,
                      std::FILE* err) {
    UpgradeConsole console(out, err);
    HeadlessStartUp startUp(console, command.startUp, files, err);
    try {
        ConnectionSwitches& switches = startUp.switches();
        // Set before open, so that the CheckVersion call below both checks the version and offers
        // the upgrade, which the console accepts.
        switches.CheckVersionOn = true;
        switches.OfferUpgrade = true;
        const std::unique_ptr<TSimpleComponents> components = startUp.open(scpMainOdac);
        TdmMainODAC& mainModule = *components->mainModule();
        SessionRegistry registry(mainModule.GetSession());
        // Without --scripts, the program's own upgrade folder is used.
        const UpgradeFolders folders{command.scripts.value_or(files.upgradeFolder()),
                                     files.upgradeLogFolder()};
        // Only from here on: Ctrl+C while connecting still ends the process at once.
        const CancelOnInterrupt interrupt(mainModule.GetSession());
        SchemaUpgradeDriver upgrade(folders, console, registry, &CancelOnInterrupt::requested);
        // The driver is a local of this block, so it is attached only around CheckVersion and
        // detached right after.
        mainModule.SetSchemaUpgrade(&upgrade);
        mainModule.CheckVersion();
        mainModule.SetSchemaUpgrade(nullptr);
        // A table alteration error collected by the driver is shown here; showing it also sets
        // errorShown, which fails the run.
        if (!upgrade.AlterTablesError().isEmpty()) {
            console.showError({}, upgrade.AlterTablesError());
        }
        return upgrade.Succeeded() && !console.errorShown() ? 0 : 1;
    } catch (const Error& error) {
        // An Error from any step, connecting included, becomes a message on err and exit code 1.
        console.showError({}, error.message());
        return 1;
    }
}

}  // namespace tallyport

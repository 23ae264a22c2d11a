#include "app/BackgroundExport.h"
#include "export/ExportCancelled.h"
#include "export/TdmExportRewizor.h"
#include "tests/app/ProgramFolderTest.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/Values.h"
#include "tests/export/MemorySource.h"

#include <QDir>
#include <QEventLoop>
#include <QSemaphore>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;
using test::at;

// A source whose read of the documents waits until the test lets it go, saying when it waits.
class LatchedSource : public test::MemorySource {
public:
    LatchedSource(QSemaphore& reading, QSemaphore& latch) : m_reading(reading), m_latch(latch) {}

    void forEachDocument(
        const std::function<void(const SalesDocument&, const DocumentReads&)>& visit) override {
        m_reading.release();
        m_latch.acquire();
        MemorySource::forEachDocument(visit);
    }

private:
    QSemaphore& m_reading;
    QSemaphore& m_latch;
};

class LatchedDatabase : public ExportDatabase {
public:
    Money schemaVersion() override { return Money::fromUnits(17700); }
    std::unique_ptr<ExportSource> openSource() override {
        auto source = std::make_unique<LatchedSource>(reading, latch);
        SalesDocument document;
        document.ID = 1;
        document.TypDok = 1;
        document.NrDok = u"FV/1"_s;
        source->documents << document;
        return source;
    }

    QSemaphore reading;
    QSemaphore latch;
};

// The run on its own thread while this thread's event loop goes on, as the window's does.
class BackgroundExportTest : public test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        connectEmbedded(session);
        dir.write(u"tallyport.ini"_s, "[Zadania]\r\nEksportowacKontrah=0\r\n");
        ASSERT_TRUE(QDir(dir.path()).mkdir(u"out"_s));
        dir.write(u"out/1.epp"_s, "good export");
        dir.write(u"out/1.epp_INFO"_s, "good summary");
    }

    BackgroundExport::Work work() {
        return [this](TOraSession&, const ExportObserver& observer) {
            TdmExportRewizor engine(dir.filePath(u"tallyport.ini"_s), database);
            engine.Directory = dir.filePath(u"out"_s);
            engine.NrEmisji = u"1"_s;
            engine.DataOd = at(2024, 3, 1);
            engine.DataDo = at(2024, 3, 31);
            engine.RunExport(observer);
            return engine.ExportFilename;
        };
    }

    static void runToTheEnd(BackgroundExport& run) {
        QEventLoop untilFinished;
        QObject::connect(&run, &BackgroundExport::finished, &untilFinished, &QEventLoop::quit);
        run.start();
        untilFinished.exec();
    }

    TOraSession session;
    LatchedDatabase database;
};

TEST_F(BackgroundExportTest, StopWhileTheReadWaitsPublishesNothing) {
    BackgroundExport run(session, work());
    bool queuedCallRan = false;
    std::optional<BackgroundExport::CancelAnswer> answer;
    // Only this queued call lets the read go on: it runs while the read waits.
    QTimer::singleShot(0, [&] {
        database.reading.acquire();
        queuedCallRan = true;
        answer = run.cancel();
        database.latch.release();
    });
    runToTheEnd(run);

    EXPECT_TRUE(queuedCallRan);
    EXPECT_EQ(answer, BackgroundExport::CancelAnswer::Stopping);
    EXPECT_THROW(run.result(), ExportCancelled);
    EXPECT_EQ(dir.read(u"out/1.epp"_s), "good export");
    EXPECT_EQ(dir.read(u"out/1.epp_INFO"_s), "good summary");
    EXPECT_EQ(QDir(dir.filePath(u"out"_s)).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A server that takes the cancel request and does not answer it (its main process stopped):
// asking to stop returns at once, this thread's events go on being handled, and the run, which
// stops between documents all the same, ends when the cancel gives up.
TEST_F(BackgroundExportTest, CancelThatNeverAnswersHoldsNeitherTheAskerNorItsEvents) {
    QSemaphore cancelling;
    QSemaphore giveUp;
    std::atomic<bool> cancelReturned = false;
    const BackgroundExport::CancelTargetOf unanswered = [&](TOraSession&) {
        return [&] {
            cancelling.release();
            // Bounded, so that a cancel sent on the asking thread fails the test instead of
            // hanging it.
            EXPECT_TRUE(giveUp.tryAcquire(1, 10'000)) << "the cancel held this thread's events";
            cancelReturned = true;
        };
    };
    BackgroundExport run(session, work(), unanswered);
    std::optional<BackgroundExport::CancelAnswer> answer;
    int eventsWhileUnanswered = 0;
    bool finishedBeforeGivingUp = false;
    QObject::connect(&run, &BackgroundExport::finished, &run,
                     [&] { finishedBeforeGivingUp = !cancelReturned; });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &run, [&] {
        if (cancelling.available() == 0) {
            return;
        }
        // Events of this thread, handled while the cancel waits.
        if (++eventsWhileUnanswered == 3) {
            database.latch.release();  // the read ends; the run sees the request before writing
        } else if (eventsWhileUnanswered == 20) {
            giveUp.release();
            tick.stop();
        }
    });
    QTimer::singleShot(0, [&] {
        database.reading.acquire();
        answer = run.cancel();
        tick.start(5);
    });
    runToTheEnd(run);

    EXPECT_EQ(answer, BackgroundExport::CancelAnswer::Stopping);
    EXPECT_GE(eventsWhileUnanswered, 20);
    EXPECT_FALSE(finishedBeforeGivingUp);
    EXPECT_THROW(run.result(), ExportCancelled);
    EXPECT_EQ(dir.read(u"out/1.epp"_s), "good export");
    // A stop asked for once the run is over finds nothing to stop, rather than a refusal.
    EXPECT_EQ(run.cancel(), BackgroundExport::CancelAnswer::RunOver);
}

TEST_F(BackgroundExportTest, StopOncePublishingHasBegunIsRefusedAndTheFileWritten) {
    database.latch.release();
    BackgroundExport run(session, work());
    std::optional<BackgroundExport::CancelAnswer> answer;
    // Heard on this thread, as the window hears it.
    QObject::connect(&run, &BackgroundExport::phaseBegins, &run, [&](ExportPhase phase) {
        if (phase == ExportPhase::Publishing) {
            answer = run.cancel();
        }
    });
    runToTheEnd(run);

    EXPECT_EQ(answer, BackgroundExport::CancelAnswer::Refused);
    const QString written = run.result();
    EXPECT_EQ(written, dir.filePath(u"out/1.epp"_s));
    EXPECT_TRUE(dir.read(u"out/1.epp"_s).contains("FV/1"));
    EXPECT_EQ(run.documentsWritten(), 1);
    // A "Przerwij" still queued when the run has ended: not refused after a success.
    EXPECT_EQ(run.cancel(), BackgroundExport::CancelAnswer::RunOver);
}

}  // namespace
}  // namespace tallyport

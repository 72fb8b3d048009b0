// The catalog's selection and loads: the newest selection wins whichever reply comes back
// first, a failure is kept only for the selection it belongs to, and choosing the selected
// simulation again reloads it.
#include <gtest/gtest.h>

#include <QCoro/QCoroSignal>
#include <QCoreApplication>
#include <map>
#include <vector>

#include "core/net/api_client.h"
#include "home/catalog_controller.h"
#include "support/run_task.h"

namespace corvane {
namespace {

// Holds back the reply for each catalog index until the test releases it.
class ReplyGate : public QObject {
    Q_OBJECT

public:
    // The failure flag is stored before emitting, because the waiting fetch reads it as soon as it
    // wakes.
    void release(int index, bool fail = false) {
        m_failing[index] = fail;
        Q_EMIT released(index);
    }

    // Counts the request, then waits on released until its own index is emitted. Releases for
    // other indices are ignored, so fetches for different indices resume independently.
    QCoro::Task<DocVidContent> fetch(int index) {
        ++requests[index];
        while (true) {
            const int released = co_await qCoro(this, &ReplyGate::released);
            if (released == index) break;
        }
        // A failing release throws NetworkException, which the tests below expect to end as a
        // failed load.
        if (m_failing[index]) throw NetworkException(QStringLiteral("bağlantı yok"));
        // The English header carries the index, so index 1 yields "Header 1" and state() can tell
        // which reply was applied.
        co_return DocVidContent::parse(QStringLiteral("baslik_;__;_Başlık %1_;_Header %1").arg(index));
    }

    std::map<int, int> requests;

Q_SIGNALS:
    void released(int index);

private:
    std::map<int, bool> m_failing;
};

// The garage's catalog index is 1 and the room's is 0, matching the indices the tests release.
const SimulationEntry garage{QStringLiteral("garage"), 1, QString(), QStringLiteral("Garaj"), QStringLiteral("Garage")};
const SimulationEntry room{QStringLiteral("room"), 0, QString(), QStringLiteral("Oda"), QStringLiteral("Room")};

// A snapshot of the controller. The defaulted == lets EXPECT_EQ compare whole snapshots, and the
// operator<< below prints them on failure.
struct State {
    std::optional<QString> selected;
    std::optional<QString> header;
    bool loading = false;
    bool failed = false;
    bool operator==(const State&) const = default;
};

std::ostream& operator<<(std::ostream& out, const State& s) {
    return out << "{" << s.selected.value_or("-").toStdString() << ", " << s.header.value_or("-").toStdString()
               << ", loading " << s.loading << ", failed " << s.failed << "}";
}

class CatalogControllerTest : public ::testing::Test {
protected:
    CatalogControllerTest() : catalog([this](int index) { return gate.fetch(index); }) {
        // Every changed signal appends a snapshot, so a test can count notifications as well as
        // check the final state.
        QObject::connect(&catalog, &CatalogController::changed, &catalog, [this] { states.push_back(state()); });
    }

    State state() const {
        State s;
        if (catalog.selected()) s.selected = catalog.selected()->id;
        if (catalog.content()) s.header = catalog.content()->header(QStringLiteral("en"));
        s.loading = catalog.loading();
        s.failed = catalog.failed();
        return s;
    }

    // A single pass of the event loop after a release, so the resumed fetch's result reaches the
    // controller before the next check.
    static void settle() { QCoreApplication::processEvents(); }

    ReplyGate gate;
    CatalogController catalog;
    std::vector<State> states;
};

TEST_F(CatalogControllerTest, StartsEmptyAndShowsALoadAsItRuns) {
    EXPECT_EQ(state(), (State{}));
    catalog.select(garage);
    EXPECT_EQ(state(), (State{QStringLiteral("garage"), std::nullopt, true, false}));
    gate.release(1);
    settle();
    EXPECT_EQ(state(), (State{QStringLiteral("garage"), QStringLiteral("Header 1"), false, false}));
    // Two notifications: one when garage is selected and one when its load finishes.
    EXPECT_EQ(states.size(), 2u);
}

TEST_F(CatalogControllerTest, TheNewestSelectionWinsWhicheverReplyComesFirst) {
    catalog.select(garage);
    catalog.select(room);
    gate.release(0);  // the room's reply first ...
    settle();
    gate.release(1);  // ... the garage's last: it is dropped without a notification
    settle();
    EXPECT_EQ(state(), (State{QStringLiteral("room"), QStringLiteral("Header 0"), false, false}));
    EXPECT_EQ(states.size(), 3u) << "select garage, select room, room loaded";
}

TEST_F(CatalogControllerTest, AnOvertakenFailureIsNotKept) {
    catalog.select(garage);
    catalog.select(room);
    // The garage's failure arrives after room was selected, so failed stays false and room is
    // still loading.
    gate.release(1, true);
    settle();
    EXPECT_EQ(state(), (State{QStringLiteral("room"), std::nullopt, true, false}));
    gate.release(0);
    settle();
    EXPECT_EQ(state(), (State{QStringLiteral("room"), QStringLiteral("Header 0"), false, false}));
}

TEST_F(CatalogControllerTest, AFailureShowsUntilTheNextClick) {
    catalog.select(garage);
    gate.release(1, true);
    settle();
    // Once the only load fails, loading is false and failed is true, with no header.
    EXPECT_EQ(state(), (State{QStringLiteral("garage"), std::nullopt, false, true}));
    catalog.select(room);
    EXPECT_EQ(state(), (State{QStringLiteral("room"), std::nullopt, true, false})) << "failed is false from the click on";
    gate.release(0);
    settle();
    EXPECT_EQ(state(), (State{QStringLiteral("room"), QStringLiteral("Header 0"), false, false}));
}

TEST_F(CatalogControllerTest, ChoosingTheSelectedSimulationAgainReloadsIt) {
    catalog.select(garage);
    gate.release(1);
    settle();
    // Choosing garage again clears the content and sends a second request for index 1, as the
    // request count of 2 at the end shows.
    catalog.select(garage);
    EXPECT_EQ(state(), (State{QStringLiteral("garage"), std::nullopt, true, false})) << "content cleared";
    gate.release(1);
    settle();
    EXPECT_EQ(state().header, QStringLiteral("Header 1"));
    EXPECT_EQ(gate.requests[1], 2);
}

}  // namespace
}  // namespace corvane

#include "catalog_controller_test.moc"

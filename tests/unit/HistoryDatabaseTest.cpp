/*
 * Exercises the SQLite history file. HistoryDatabase::apply takes a batch of changes (visits,
 * title changes, pruning, removals, clear-all), and pages(), visitsOf() and visitTotal() read the
 * result back. Each test works on a fresh file in an IniTestFolder. Data must survive a close and
 * reopen, and quoted text must come back unchanged. A damaged file is set aside under ".damaged"
 * and replaced, and a file locked by another process opens as Busy. HistoryWriter is shown holding
 * queued visits until that lock goes away.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "history/HistoryDatabase.h"
#include "history/HistoryWriter.h"
#include "unit/IniTestFolder.h"

namespace velvane {
namespace {

using T = HistoryTransition;
// All visit times are whole seconds since the epoch, written as offsets from this instant.
constexpr std::int64_t kNoon = 1'704'110'400;  // 2024-01-01 12:00 UTC

// An empty title means the visit carries none, so the page keeps the title it already had.
VisitRecord visit(const std::string& url, std::int64_t time, T transition = T::Link,
                  const std::string& title = {}) {
    return {.url = url, .title = title, .time = time, .transition = transition};
}

class HistoryDatabaseTest : public ::testing::Test {
  protected:
    std::string path() const { return folder_.file("History.sqlite"); }
    IniTestFolder folder_;
};

TEST_F(HistoryDatabaseTest, CountsVisitsByTransitionAndKeepsThemAcrossOpens) {
    {
        HistoryDatabase db;
        ASSERT_EQ(db.open(path()), HistoryOpenResult::Opened);
        // a.test gets Typed, Reload and Link visits: visitCount is 2 because the reload is not
        // counted, typedCount is 1, and lastVisit is kNoon+9. b.test's last visit, kNoon+2, is
        // older, so it sorts second. The TitleChange after b's visit replaces "B" with "B again".
        ASSERT_TRUE(db.apply({visit("http://a.test/", kNoon, T::Typed, "A"),
                              visit("http://a.test/", kNoon + 5, T::Reload),
                              visit("http://a.test/", kNoon + 9, T::Link),
                              visit("http://b.test/", kNoon + 2, T::Redirect, "B"),
                              TitleChange{"http://b.test/", "B again"}}));
    }
    // The first database went out of scope at the closing brace, so this open reads what was
    // written to the file.
    HistoryDatabase db;
    ASSERT_EQ(db.open(path()), HistoryOpenResult::Opened);
    const auto pages = db.pages();
    ASSERT_EQ(pages.size(), 2u);
    // The most recently visited first; a reload is a visit but does not count as one more.
    EXPECT_EQ(pages[0].url, "http://a.test/");
    EXPECT_EQ(pages[0].title, "A");  // a visit without a title keeps the one it had
    EXPECT_EQ(pages[0].visitCount, 2);
    EXPECT_EQ(pages[0].typedCount, 1);
    EXPECT_EQ(pages[0].lastVisit, kNoon + 9);
    EXPECT_EQ(pages[1].title, "B again");
    EXPECT_EQ(db.visitsOf("http://a.test/"),
              (std::vector<std::pair<std::int64_t, T>>{
                  {kNoon, T::Typed}, {kNoon + 5, T::Reload}, {kNoon + 9, T::Link}}));
    EXPECT_EQ(db.visitsOf("http://b.test/").front().second, T::Redirect);
}

TEST_F(HistoryDatabaseTest, PageTextIsStoredAsItStands) {
    HistoryDatabase db;
    ASSERT_EQ(db.open(path()), HistoryOpenResult::Opened);
    // The address and the title contain SQL punctuation and quotes. Both are expected back byte
    // for byte.
    const std::string hostile = "http://x.test/?q=1'); DROP TABLE pages; --";
    ASSERT_TRUE(db.apply({visit(hostile, kNoon, T::Link, "it's \"quoted\"")}));
    ASSERT_EQ(db.pages().size(), 1u);
    EXPECT_EQ(db.pages()[0].url, hostile);
    EXPECT_EQ(db.pages()[0].title, "it's \"quoted\"");
}

TEST_F(HistoryDatabaseTest, PruneRemoveAndClear) {
    HistoryDatabase db;
    ASSERT_EQ(db.open(path()), HistoryOpenResult::Opened);
    // old.test has only visits before kNoon, so pruning drops the page. mixed.test keeps its
    // kNoon+1 visit. new.test's visit at exactly kNoon stays, so pruning takes only strictly
    // earlier times. gone.test is removed by name, and the absent none.test changes nothing. That
    // leaves visitTotal at 2.
    ASSERT_TRUE(
        db.apply({visit("http://old.test/", kNoon - 100), visit("http://mixed.test/", kNoon - 100),
                  visit("http://mixed.test/", kNoon + 1), visit("http://new.test/", kNoon),
                  visit("http://gone.test/", kNoon)}));
    ASSERT_TRUE(
        db.apply({PruneBefore{kNoon}, RemovePages{{"http://gone.test/", "http://none.test/"}}}));
    std::vector<std::string> urls;
    for (const HistoryPage& page : db.pages()) urls.push_back(page.url);
    EXPECT_EQ(urls, (std::vector<std::string>{"http://mixed.test/", "http://new.test/"}));
    // Pruning takes the old visits of a page that stays; removing a page takes all of its.
    EXPECT_EQ(db.visitsOf("http://mixed.test/").size(), 1u);
    EXPECT_EQ(db.visitTotal(), 2);

    // 2000 pages with 200-character titles make the file large enough for the shrink after
    // ClearAll to show.
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(db.apply({visit("http://filler.test/" + std::to_string(i), kNoon, T::Link,
                                    std::string(200, 'x'))}));
    const auto fullSize = std::filesystem::file_size(path());
    ASSERT_TRUE(db.apply({ClearAll{}}));
    EXPECT_TRUE(db.pages().empty());
    EXPECT_EQ(db.visitTotal(), 0);
    // The size is measured after close, once the database has let go of the file.
    db.close();
    // The rows' bytes are gone from the file, not only the rows.
    EXPECT_LT(std::filesystem::file_size(path()), fullSize / 4);
}

TEST_F(HistoryDatabaseTest, DamagedFileIsSetAsideAndANewOneStarted) {
    // The text starts with the SQLite header but continues with filler, so it cannot be read as a
    // database.
    IniTestFolder::put(path(), std::string("SQLite format 3") + std::string(4096, '\x7f'));
    HistoryDatabase db;
    EXPECT_EQ(db.open(path()), HistoryOpenResult::Replaced);
    EXPECT_TRUE(db.apply({visit("http://a.test/", kNoon)}));
    EXPECT_EQ(db.pages().size(), 1u);
    ASSERT_TRUE(std::filesystem::exists(path() + ".damaged"));
    // The set-aside file still starts with its original first 15 bytes, so it was renamed rather
    // than rewritten.
    EXPECT_EQ(IniTestFolder::get(path() + ".damaged")->substr(0, 15), "SQLite format 3");
}

// Another process holds the file's write lock until told to let go.
class LockingProcess {
  public:
    // Two pipes coordinate the processes: the child writes to ready once it holds the exclusive
    // lock, then blocks reading release. The parent waits on ready, so the lock is held before the
    // constructor returns. If either pipe cannot be made, pid_ stays -1 and letGo does nothing.
    explicit LockingProcess(const std::string& path) {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            // Exclusive locking mode plus an open exclusive transaction that has written a row
            // keeps the write lock held until COMMIT.
            sqlite3_exec(db,
                         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                         "CREATE TABLE IF NOT EXISTS other(x); INSERT INTO other VALUES(1);",
                         nullptr, nullptr, nullptr);
            char byte = 1;
            (void)!::write(ready[1], &byte, 1);
            (void)!::read(release[0], &byte, 1);
            // _exit ends the child without running the test framework or the destructors it
            // inherited from the parent.
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            ::_exit(0);
        }
        char byte = 0;
        (void)!::read(ready[0], &byte, 1);
        release_ = release[1];
        ::close(ready[0]);
        ::close(ready[1]);
        ::close(release[0]);
    }
    ~LockingProcess() { letGo(); }
    // The release byte lets the child commit and close. waitpid then makes sure the lock is gone
    // before the caller goes on, and resetting pid_ makes a second call, such as the destructor's,
    // a no-op.
    void letGo() {
        if (pid_ <= 0) return;
        char byte = 1;
        (void)!::write(release_, &byte, 1);
        ::close(release_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int release_ = -1;
};

TEST_F(HistoryDatabaseTest, FileLockedByAnotherProcessIsWrittenOnceFree) {
    LockingProcess other(path());
    // The constructor argument bounds how long open waits on the lock before reporting Busy.
    HistoryDatabase db(std::chrono::milliseconds(50));
    EXPECT_EQ(db.open(path()), HistoryOpenResult::Busy);

    // The writer keeps the visits and writes them when the other process lets go.
    HistoryWriter::Options options;
    options.path = path();
    // gather 0 sends each flush straight to the file, and the 20 ms retry and busy wait keep the
    // locked attempts short.
    options.gather = std::chrono::milliseconds(0);
    options.retry = std::chrono::milliseconds(20);
    options.busyWait = std::chrono::milliseconds(20);
    {
        HistoryWriter writer(options);
        writer.queue(visit("http://a.test/", kNoon));
        writer.flush();
        // The file is still locked, so the first visit stays queued.
        EXPECT_EQ(writer.queued(), 1u);
        other.letGo();
        writer.queue(visit("http://b.test/", kNoon + 1));
        writer.flush();
        // After letGo both the held visit and the new one are written, which is why the reopened
        // database finds two pages.
        EXPECT_EQ(writer.queued(), 0u);
    }
    ASSERT_EQ(db.open(path()), HistoryOpenResult::Opened);
    EXPECT_EQ(db.pages().size(), 2u);
}

}  // namespace
}  // namespace velvane

/*
 * Keeps browsing history in an SQLite file. open checks the file's integrity, switches it to WAL,
 * turns on foreign keys and creates the schema; a damaged file is moved aside and a fresh one is
 * opened in its place. apply runs a batch of HistoryChange values inside one immediate
 * transaction, using prepared statements cached in numbered slots of statements_. The read methods
 * prepare a one-shot Statement per call. Every Statement failure throws std::runtime_error, which
 * apply turns into a rollback.
 */
#include "history/HistoryDatabase.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/Log.h"

namespace velvane {

// A prepared statement: values are bound, never written into the SQL.
class HistoryDatabase::Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // With SQLITE_TRANSIENT, SQLite copies the bytes, so the string may go away after the call.
    // The explicit length keeps any embedded NUL bytes.
    Statement& bind(int index, const std::string& text) {
        check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(int index, std::int64_t value) {
        check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }
    // True while a row is there to read.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(sqlite3_errmsg(db_));
    }
    // Steps to the end and discards any rows. It then resets the statement and clears its bindings
    // so a cached statement is ready for new binds. A throwing step skips this reset, which is why
    // apply resets every slot on failure.
    void run() {
        while (step()) {
        }
        reset();
    }
    void reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    // A NULL column yields an empty string. The byte count is used, so text is not cut at an
    // embedded NUL.
    std::string text(int column) const {
        const auto* data = sqlite3_column_text(stmt_, column);
        return data ? std::string(reinterpret_cast<const char*>(data),
                                  static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }

  private:
    void check(int rc) const {
        if (rc != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

namespace {

// IF NOT EXISTS lets this run on every open. ON DELETE CASCADE removes a page's visits with it,
// but only while foreign_keys is on, which openChecked sets for each connection. The indexes serve
// the visitsOf join, the prune by visit time and the pages ordering by last_visit.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS pages(
    id INTEGER PRIMARY KEY,
    url TEXT NOT NULL UNIQUE,
    title TEXT NOT NULL DEFAULT '',
    visit_count INTEGER NOT NULL DEFAULT 0,
    typed_count INTEGER NOT NULL DEFAULT 0,
    last_visit INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS visits(
    id INTEGER PRIMARY KEY,
    page_id INTEGER NOT NULL REFERENCES pages(id) ON DELETE CASCADE,
    time INTEGER NOT NULL,
    transition INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS visits_page ON visits(page_id);
CREATE INDEX IF NOT EXISTS visits_time ON visits(time);
CREATE INDEX IF NOT EXISTS pages_last_visit ON pages(last_visit);
)";

// Indices into statements_. kSlots is their count, and openChecked sizes the vector to it.
enum Slot { kUpsertPage, kInsertVisit, kSetTitle, kRemovePage, kPruneVisits, kPrunePages, kSlots };

// Renames the main file and its WAL and shared-memory companions to path + ".damaged" + suffix. If
// a rename fails, that file is deleted instead, so the fresh file never starts beside an old
// journal. All errors are absorbed by the error_code.
void moveAside(const std::string& path) {
    std::error_code error;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string from = path + suffix;
        if (!std::filesystem::exists(from, error)) continue;
        std::filesystem::rename(from, path + ".damaged" + suffix, error);
        if (error) std::filesystem::remove(from, error);
    }
}

// Extended result codes are on, so only the low byte gives the primary code; an extended busy code
// still counts as busy.
bool isBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

}  // namespace

HistoryDatabase::HistoryDatabase(std::chrono::milliseconds busyWait) : busyWait_(busyWait) {}

HistoryDatabase::~HistoryDatabase() {
    close();
}

// Statements are finalized first, since sqlite3_close_v2 keeps the connection alive while
// unfinalized statements remain.
void HistoryDatabase::close() {
    statements_.clear();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool HistoryDatabase::exec(const char* sql) const {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        Log::warning("HistoryDatabase", message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
    }
    return rc == SQLITE_OK;
}

// existed is read before opening, because opening with SQLITE_OPEN_CREATE makes the file. On Busy
// or Failed, an empty file this call created is removed. On Replaced, the file is closed, moved
// aside and reopened. Success of that second open is reported as Replaced, and any other second
// result, Busy included, as Failed.
HistoryOpenResult HistoryDatabase::open(const std::string& path) {
    close();
    std::error_code error;
    const bool existed = std::filesystem::exists(path, error);
    const HistoryOpenResult first = openChecked(path);
    if (first == HistoryOpenResult::Busy || first == HistoryOpenResult::Failed) {
        close();
        // The empty file the open made (its disk full, say) is no history: nothing stays behind.
        if (!existed && std::filesystem::is_empty(path, error) && !error)
            std::filesystem::remove(path, error);
    }
    if (first != HistoryOpenResult::Replaced) return first;
    close();
    moveAside(path);
    const HistoryOpenResult second = openChecked(path);
    if (second == HistoryOpenResult::Opened) return HistoryOpenResult::Replaced;
    close();
    return HistoryOpenResult::Failed;
}

// Opened, Busy, Failed, or Replaced when the file is damaged (and still to be moved aside).
HistoryOpenResult HistoryDatabase::openChecked(const std::string& path) {
    int rc =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        Log::warning("HistoryDatabase", sqlite3_errstr(rc));
        return HistoryOpenResult::Failed;
    }
    // Each statement then waits up to busyWait_ for another program's lock before returning busy.
    sqlite3_busy_timeout(db_, static_cast<int>(busyWait_.count()));
    sqlite3_extended_result_codes(db_, 1);

    // quick_check returns the single row "ok" for a sound file; otherwise its first row describes
    // a problem. Busy is tested before the verdict, so a locked file is never taken for a damaged
    // one.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(check, 0);
        verdict = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(check);
    if (isBusy(rc)) return HistoryOpenResult::Busy;
    // Any other failure is treated as damage, including a prepare that fails because the file is
    // not a database, and leads to the file being replaced.
    if (rc != SQLITE_ROW || verdict != "ok") {
        Log::warning("HistoryDatabase",
                     "damaged history file: " +
                         (verdict.empty() ? std::string(sqlite3_errstr(rc)) : verdict));
        return HistoryOpenResult::Replaced;
    }

    sqlite3_stmt* journal = nullptr;
    // Only the arrival of a result row is checked here, not the mode name it carries.
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &journal, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(journal);
    sqlite3_finalize(journal);
    if (isBusy(rc)) return HistoryOpenResult::Busy;
    if (rc != SQLITE_ROW) return HistoryOpenResult::Failed;

    // Both settings hold per connection; foreign_keys is needed for the visit cascade in the
    // schema.
    if (!exec("PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL;"))
        return HistoryOpenResult::Failed;
    rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    if (isBusy(rc)) return HistoryOpenResult::Busy;
    if (rc != SQLITE_OK) {
        Log::warning("HistoryDatabase", sqlite3_errmsg(db_));
        // Tables of another shape under the same names: the file is not ours to keep using.
        return (rc & 0xff) == SQLITE_ERROR ? HistoryOpenResult::Replaced
                                           : HistoryOpenResult::Failed;
    }
    // Empty slots; prepared fills each on first use.
    statements_.resize(kSlots);
    return HistoryOpenResult::Opened;
}

// The first call for a slot compiles sql. Later calls return the cached statement and ignore sql,
// so each slot must always be used with the same text. at throws for a slot at or past kSlots.
HistoryDatabase::Statement& HistoryDatabase::prepared(int slot, const char* sql) {
    auto& statement = statements_.at(static_cast<std::size_t>(slot));
    if (!statement) statement = std::make_unique<Statement>(db_, sql);
    return *statement;
}

// With no connection the result is false; an empty batch returns true without starting a
// transaction. BEGIN IMMEDIATE takes the write lock up front, so a busy file fails here, after the
// busy wait, rather than partway through. On any exception, every cached statement is reset before
// the rollback. VACUUM runs after COMMIT because SQLite cannot vacuum inside a transaction.
bool HistoryDatabase::apply(const std::vector<HistoryChange>& changes) {
    if (!db_ || changes.empty()) return db_ != nullptr;
    if (!exec("BEGIN IMMEDIATE")) return false;
    bool vacuum = false;
    try {
        for (const HistoryChange& change : changes) {
            applyOne(change);
            vacuum = vacuum || std::holds_alternative<ClearAll>(change);
        }
    } catch (const std::exception& failure) {
        Log::warning("HistoryDatabase::apply", failure.what());
        for (auto& statement : statements_)
            if (statement) statement->reset();
        exec("ROLLBACK");
        return false;
    }
    if (!exec("COMMIT")) {
        exec("ROLLBACK");
        return false;
    }
    // The rows are gone; VACUUM also takes their bytes out of the file.
    if (vacuum) exec("VACUUM");
    return true;
}

// The upsert keeps a stored title unless the new one is non-empty, adds the counts and keeps the
// later last_visit. Example: a page stored with visit_count 3 and typed_count 0 gets a Typed visit
// that countsAsVisit accepts, and ends with 4 and 1. RETURNING id yields the page id both on
// insert and on update.
void HistoryDatabase::applyOne(const HistoryChange& change) {
    if (const auto* visit = std::get_if<VisitRecord>(&change)) {
        const bool counted = countsAsVisit(visit->transition);
        Statement& page = prepared(kUpsertPage, R"(
            INSERT INTO pages(url, title, visit_count, typed_count, last_visit)
            VALUES(?1, ?2, ?3, ?4, ?5)
            ON CONFLICT(url) DO UPDATE SET
                title = CASE WHEN excluded.title <> '' THEN excluded.title ELSE title END,
                visit_count = visit_count + excluded.visit_count,
                typed_count = typed_count + excluded.typed_count,
                last_visit = max(last_visit, excluded.last_visit)
            RETURNING id)");
        page.bind(1, visit->url)
            .bind(2, visit->title)
            .bind(3, std::int64_t{counted ? 1 : 0})
            .bind(4, std::int64_t{visit->transition == HistoryTransition::Typed ? 1 : 0})
            .bind(5, visit->time);
        if (!page.step()) throw std::runtime_error("no page row");
        const std::int64_t pageId = page.integer(0);
        // Steps the upsert to completion and resets it, so the slot is free for the next visit
        // before the visit row is inserted.
        page.run();
        prepared(kInsertVisit, "INSERT INTO visits(page_id, time, transition) VALUES(?1, ?2, ?3)")
            .bind(1, pageId)
            .bind(2, visit->time)
            .bind(3, static_cast<std::int64_t>(visit->transition))
            .run();
    } else if (const auto* title = std::get_if<TitleChange>(&change)) {
        // Only an existing page changes; an unknown url updates nothing.
        prepared(kSetTitle, "UPDATE pages SET title = ?2 WHERE url = ?1")
            .bind(1, title->url)
            .bind(2, title->title)
            .run();
    } else if (const auto* removal = std::get_if<RemovePages>(&change)) {
        Statement& remove = prepared(kRemovePage, "DELETE FROM pages WHERE url = ?1");
        // The url is bound anew for each run, since run clears the bindings. Each deleted page
        // takes its visits with it through the cascade.
        for (const std::string& url : removal->urls) remove.bind(1, url).run();
    } else if (const auto* prune = std::get_if<PruneBefore>(&change)) {
        // Visits older than the time go first. Then every page whose last visit is older goes, and
        // the cascade removes whatever visits those pages still had.
        prepared(kPruneVisits, "DELETE FROM visits WHERE time < ?1").bind(1, prune->time).run();
        prepared(kPrunePages, "DELETE FROM pages WHERE last_visit < ?1").bind(1, prune->time).run();
    } else if (std::holds_alternative<ClearAll>(change)) {
        // Built per use rather than cached in a slot.
        Statement visits(db_, "DELETE FROM visits");
        visits.run();
        Statement pages(db_, "DELETE FROM pages");
        pages.run();
    }
}

// Empty when closed. The counts are narrowed to int as they are read.
std::vector<HistoryPage> HistoryDatabase::pages() const {
    std::vector<HistoryPage> found;
    if (!db_) return found;
    Statement query(db_,
                    "SELECT url, title, visit_count, typed_count, last_visit FROM pages "
                    "ORDER BY last_visit DESC");
    while (query.step()) {
        found.push_back({query.text(0), query.text(1), static_cast<int>(query.integer(2)),
                         static_cast<int>(query.integer(3)), query.integer(4)});
    }
    return found;
}

// Visits at the same time stay in insertion order through the v.id tie-break.
std::vector<std::pair<std::int64_t, HistoryTransition>> HistoryDatabase::visitsOf(
    const std::string& url) const {
    std::vector<std::pair<std::int64_t, HistoryTransition>> found;
    if (!db_) return found;
    Statement query(db_,
                    "SELECT v.time, v.transition FROM visits v JOIN pages p ON p.id = v.page_id "
                    "WHERE p.url = ?1 ORDER BY v.time, v.id");
    query.bind(1, url);
    while (query.step())
        found.emplace_back(query.integer(0), static_cast<HistoryTransition>(query.integer(1)));
    return found;
}

// Zero when no file is open.
std::int64_t HistoryDatabase::visitTotal() const {
    if (!db_) return 0;
    Statement query(db_, "SELECT count(*) FROM visits");
    return query.step() ? query.integer(0) : 0;
}

}  // namespace velvane

/*
 * Keeps registry keys and values in an SQLite file, with keys stored by folded path and parent and
 * values by folded key path and folded name. Open checks the file, sets it up when writable, and
 * prepares every statement once. Each method then runs a prepared statement, and every write runs
 * inside a BEGIN IMMEDIATE transaction that a scoped object rolls back unless it commits.
 */
#include "platform/registry/RegistryStore.h"

#include "platform/registry/KeyPath.h"
#include "platform/registry/Sqlite.h"

#include <chrono>
#include <thread>

namespace {

// Long enough to outwait another process's short write, short enough not to look hung.
constexpr int kBusyTimeoutMs = 5000;

// keys.path and vals.key are folded paths joined by "\" ("" is the root, which has no row);
// a key's subtree is its path plus every path between path+"\" and path+"]" ("]" follows "\").
constexpr const char* kSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS keys(path TEXT PRIMARY KEY, parent TEXT NOT NULL, name TEXT NOT NULL)"
    " WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS keys_by_parent ON keys(parent, path);"
    "CREATE TABLE IF NOT EXISTS vals(key TEXT NOT NULL, folded TEXT NOT NULL, name TEXT NOT NULL,"
    " type INTEGER NOT NULL, data NOT NULL, PRIMARY KEY(key, folded)) WITHOUT ROWID;"
    "COMMIT;";

// "Software/Player" and "software\\PLAYER" both become software\player; an empty or separator-only
// path becomes the root's empty string.
std::string KeyOf(const std::string& path)
{
    const auto components = SplitKeyPath(path);
    return JoinFolded(components, components.size());
}

// Empty when the file reads as a sound database, else why not.
std::string Damage(sqlite3* db)
{
    Statement check;
    std::string error;
    // quick_check answers with a single row "ok" for a sound file and otherwise with rows
    // describing problems; only the first row is reported.
    if (!check.Prepare(db, "PRAGMA quick_check", &error)) return error;
    Run run(check);
    if (run.Step() != SQLITE_ROW) return sqlite3_errmsg(db);
    const std::string verdict = run.Text(0);
    return verdict == "ok" ? std::string() : "damaged database: " + verdict;
}

// WAL mode (NORMAL is crash-safe there and spares a disk flush per setting) and the tables. Two
// processes making a new file at once can find the lock held where SQLite cannot wait without
// risking a deadlock, and get "locked" at once: the step is tried again until the busy time-out.
// Empty when done, else why not.
std::string SetUp(sqlite3* db)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (;;) {
        char* message = nullptr;
        int result =
            sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", nullptr, nullptr, &message);
        if (result == SQLITE_OK) result = sqlite3_exec(db, kSchema, nullptr, nullptr, &message);
        if (result == SQLITE_OK) return {};
        std::string reason = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        // A failed schema script can leave its BEGIN IMMEDIATE open; rolling it back lets the next
        // attempt begin afresh.
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        // The low byte holds the primary result code, so extended busy codes also retry; any other
        // error, or a passed deadline, returns the reason.
        if ((result & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) return reason;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

struct RegistryStore::Statements {
    Statement begin, commit, rollback;
    Statement keyExists, insertKey, deleteKeys, deleteTreeValues, subKeys;
    Statement readValue, writeValue, deleteValue, valueNames;

    bool Prepare(sqlite3* db, std::string* error)
    {
        // Every statement is prepared once per connection; preparation stops at the first failure
        // and leaves that error.
        const std::pair<Statement*, const char*> all[] = {
            {&begin, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
            {&rollback, "ROLLBACK"},
            {&keyExists, "SELECT 1 FROM keys WHERE path = ?1"},
            {&insertKey, "INSERT OR IGNORE INTO keys(path, parent, name) VALUES(?1, ?2, ?3)"},
            {&deleteKeys, "DELETE FROM keys WHERE path = ?1 OR (path > ?1 || '\\' AND path < ?1 || ']')"},
            {&deleteTreeValues, "DELETE FROM vals WHERE key = ?1 OR (key > ?1 || '\\' AND key < ?1 || ']')"},
            {&subKeys, "SELECT name FROM keys WHERE parent = ?1 ORDER BY path"},
            {&readValue, "SELECT type, data FROM vals WHERE key = ?1 AND folded = ?2"},
            {&writeValue,
             "INSERT INTO vals(key, folded, name, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
             " ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data"},
            {&deleteValue, "DELETE FROM vals WHERE key = ?1 AND folded = ?2"},
            {&valueNames, "SELECT name FROM vals WHERE key = ?1 ORDER BY folded"},
        };
        for (const auto& [statement, sql] : all)
            if (!statement->Prepare(db, sql, error)) return false;
        return true;
    }
};

namespace {

// BEGIN IMMEDIATE takes the write lock at once, so a busy file is waited for at the start and a
// transaction never fails half-way because another process wrote first.
class Transaction {
public:
    // open_ records whether BEGIN succeeded; when it failed, for example because the file stayed
    // busy past the time-out, the callers return false before touching any data.
    Transaction(sqlite3* db, const Statement& begin, const Statement& commit, const Statement& rollback)
        : db_(db), commit_(commit), rollback_(rollback), open_(Run(begin).Done())
    {
    }
    ~Transaction()
    {
        // A transaction still open, because a step failed or Commit was never reached, is rolled
        // back here, so a failed write leaves nothing behind.
        if (!sqlite3_get_autocommit(db_)) Run(rollback_).Done();
    }
    bool Open() const { return open_; }
    bool Commit() { return Run(commit_).Done(); }

private:
    sqlite3* db_;
    const Statement& commit_;
    const Statement& rollback_;
    bool open_;
};

}  // namespace

std::unique_ptr<RegistryStore> RegistryStore::Open(const std::string& file, std::string* error, Access access)
{
    const bool writable = access == Access::ReadWrite;
    sqlite3* db = nullptr;
    const int flags = writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    const int opened = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    // fail closes the handle even after a failed open, because sqlite3_open_v2 can return a handle
    // together with an error; closing a null handle does nothing.
    auto fail = [&](std::string reason) -> std::unique_ptr<RegistryStore> {
        if (error) *error = std::move(reason);
        sqlite3_close_v2(db);
        return nullptr;
    };
    if (opened != SQLITE_OK) return fail(db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Checked before anything is written, so that a damaged file is never changed.
    if (std::string damage = Damage(db); !damage.empty()) return fail(std::move(damage));
    // A read-only store neither switches the journal mode nor creates tables, so its statements
    // need the tables to exist already, or Prepare fails and Open returns null.
    if (writable) {
        if (std::string reason = SetUp(db); !reason.empty()) return fail(std::move(reason));
    }
    auto statements = std::make_unique<Statements>();
    std::string reason;
    if (!statements->Prepare(db, &reason)) return fail(std::move(reason));
    return std::unique_ptr<RegistryStore>(new RegistryStore(db, std::move(statements)));
}

RegistryStore::RegistryStore(sqlite3* db, std::unique_ptr<Statements> statements)
    : db_(db), statements_(std::move(statements))
{
}

RegistryStore::~RegistryStore()
{
    statements_.reset();  // finalized before the connection closes
    sqlite3_close_v2(db_);
}

bool RegistryStore::KeyExists(const std::string& key)
{
    const std::string path = KeyOf(key);
    if (path.empty()) return true;
    Run run(statements_->keyExists, path);
    return run.Step() == SQLITE_ROW;
}

bool RegistryStore::AddKeyChain(const std::string& key)
{
    const auto components = SplitKeyPath(key);
    for (size_t i = 0; i < components.size(); ++i) {
        // Each prefix becomes a key: "A\B\C" inserts a (parent ""), a\b (parent a) and a\b\c
        // (parent a\b), with names A, B and C; rows that already exist are ignored and keep their
        // stored names.
        Run run(statements_->insertKey, JoinFolded(components, i + 1), JoinFolded(components, i), components[i]);
        if (!run.Done()) return false;
    }
    return true;
}

bool RegistryStore::CreateKey(const std::string& key)
{
    Transaction transaction(db_, statements_->begin, statements_->commit, statements_->rollback);
    // A failed insert skips Commit, and the Transaction destructor rolls back any keys already
    // added.
    return transaction.Open() && AddKeyChain(key) && transaction.Commit();
}

bool RegistryStore::DeleteKey(const std::string& key)
{
    const std::string path = KeyOf(key);
    if (path.empty()) return false;  // the root stays
    Transaction transaction(db_, statements_->begin, statements_->commit, statements_->rollback);
    if (!transaction.Open() || !Run(statements_->deleteKeys, path).Done()) return false;
    // Counted straight after the key delete and before the value delete changes it; deleting a key
    // that does not exist returns false and rolls back.
    const bool existed = sqlite3_changes(db_) > 0;
    return existed && Run(statements_->deleteTreeValues, path).Done() && transaction.Commit();
}

std::optional<ValueType> RegistryStore::Read(const std::string& key, const std::string& name, int64_t* integer,
                                             std::string* text)
{
    Run run(statements_->readValue, KeyOf(key), FoldCase(name));
    if (run.Step() != SQLITE_ROW) return std::nullopt;
    // The stored type is taken as is, and column 1 is read both as an integer and as text whatever
    // the type; the caller keeps only what it asked for.
    const auto type = static_cast<ValueType>(run.Integer(0));
    if (integer) *integer = run.Integer(1);
    if (text) *text = run.Text(1);
    return type;
}

std::optional<int32_t> RegistryStore::ReadInteger(const std::string& key, const std::string& name)
{
    int64_t value = 0;
    if (Read(key, name, &value, nullptr) != ValueType::Integer) return std::nullopt;
    // Stored as 64 bits, but WriteInteger writes only int32 values, so those come back unchanged.
    return static_cast<int32_t>(value);
}

std::optional<std::string> RegistryStore::ReadString(const std::string& key, const std::string& name)
{
    std::string value;
    const auto type = Read(key, name, nullptr, &value);
    if (type != ValueType::String && type != ValueType::ExpandString) return std::nullopt;
    return value;
}

std::optional<ValueType> RegistryStore::TypeOf(const std::string& key, const std::string& name)
{
    return Read(key, name, nullptr, nullptr);
}

template <typename Data>
bool RegistryStore::Write(const std::string& key, const std::string& name, ValueType type, const Data& data)
{
    Transaction transaction(db_, statements_->begin, statements_->commit, statements_->rollback);
    // Writing a value also creates every missing key on its path in the same transaction; on
    // conflict only type and data change, so the name keeps the spelling of its first write.
    return transaction.Open() && AddKeyChain(key) &&
           Run(statements_->writeValue, KeyOf(key), FoldCase(name), name, static_cast<int64_t>(type), data).Done() &&
           transaction.Commit();
}

bool RegistryStore::WriteInteger(const std::string& key, const std::string& name, int32_t value)
{
    return Write(key, name, ValueType::Integer, static_cast<int64_t>(value));
}

bool RegistryStore::WriteString(const std::string& key, const std::string& name, const std::string& value,
                                bool expandable)
{
    return Write(key, name, expandable ? ValueType::ExpandString : ValueType::String, value);
}

bool RegistryStore::DeleteValue(const std::string& key, const std::string& name)
{
    Transaction transaction(db_, statements_->begin, statements_->commit, statements_->rollback);
    // sqlite3_changes shows whether a row went; deleting a missing value returns false and rolls
    // back.
    return transaction.Open() && Run(statements_->deleteValue, KeyOf(key), FoldCase(name)).Done() &&
           sqlite3_changes(db_) > 0 && transaction.Commit();
}

std::vector<std::string> RegistryStore::ValueNames(const std::string& key)
{
    std::vector<std::string> names;
    Run run(statements_->valueNames, KeyOf(key));
    while (run.Step() == SQLITE_ROW) names.push_back(run.Text(0));
    return names;
}

std::vector<std::string> RegistryStore::SubKeys(const std::string& key)
{
    std::vector<std::string> names;
    // Returns only direct children, meaning rows whose parent is this folded path, ordered by
    // folded path and given with their written names; the root's children have parent "".
    Run run(statements_->subKeys, KeyOf(key));
    while (run.Step() == SQLITE_ROW) names.push_back(run.Text(0));
    return names;
}

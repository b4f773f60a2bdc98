#pragma once
// Small owners over the SQLite C interface: a statement prepared once, and one run of it.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // False, with SQLite's reason in `error`, when the SQL cannot be prepared.
    bool Prepare(sqlite3* db, const char* sql, std::string* error);
    sqlite3_stmt* Get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Binds the arguments in order (parameters ?1, ?2 ...) and resets the statement when it ends, so
// that an early return never leaves a statement holding a read lock.
class Run {
public:
    template <typename... Args>
    explicit Run(const Statement& statement, const Args&... args) : stmt_(statement.Get())
    {
        int index = 0;
        (Bind(++index, args), ...);
    }
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    int Step() { return sqlite3_step(stmt_); }  // SQLITE_ROW, SQLITE_DONE or an error
    bool Done();                                // steps to the end; true when no error came
    int64_t Integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) const;
    int Type(int column) const { return sqlite3_column_type(stmt_, column); }

private:
    void Bind(int index, std::string_view text);
    void Bind(int index, int64_t value);
    sqlite3_stmt* stmt_;
};

/*
 * Each Run binds, steps and resets one prepared statement, so a statement prepared once serves
 * every later Run.
 */
#include "platform/registry/Sqlite.h"

bool Statement::Prepare(sqlite3* db, const char* sql, std::string* error)
{
    // Finalizing first lets Prepare run again without leaking the old statement; finalizing null
    // does nothing.
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) == SQLITE_OK) return true;
    if (error) *error = sqlite3_errmsg(db);
    return false;
}

Run::~Run()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

bool Run::Done()
{
    int rc;
    while ((rc = Step()) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE;
}

std::string Run::Text(int column) const
{
    // A NULL column gives an empty string; taking the length from column_bytes keeps any embedded
    // NUL bytes.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string(text, sqlite3_column_bytes(stmt_, column)) : std::string();
}

void Run::Bind(int index, std::string_view text)
{
    // A null pointer would bind NULL, and an empty name must stay an empty text.
    sqlite3_bind_text(stmt_, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void Run::Bind(int index, int64_t value) { sqlite3_bind_int64(stmt_, index, value); }

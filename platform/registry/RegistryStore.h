#pragma once
// A registry-like store in one SQLite file (a hive). Keys are paths such as
// "Software\\Classes\\Orbisk.Video" (separators "\", "\\" or "/"); keys and value names compare
// without regard to case and keep the spelling they were created with. Several processes may use
// one file at once: each write is one short transaction, waiting a few seconds for the others.
// One store is used by one thread at a time.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

// The registry's type codes.
enum class ValueType : int32_t {
    String = 1,        // REG_SZ
    ExpandString = 2,  // REG_EXPAND_SZ (stored and read back as written, not expanded)
    Integer = 4,       // REG_DWORD
};

class RegistryStore {
public:
    enum class Access { ReadWrite, ReadOnly };

    // Opens the hive, creating the file when it is missing (ReadWrite only). Fails, with the reason
    // in `error`, on a file that is not a database or is damaged; such a file is left untouched.
    static std::unique_ptr<RegistryStore> Open(const std::string& file, std::string* error,
                                               Access access = Access::ReadWrite);
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    bool KeyExists(const std::string& key);
    bool CreateKey(const std::string& key);  // with its missing parents; true when it exists after
    bool DeleteKey(const std::string& key);  // with its subkeys and values; false when missing

    // A value of another type reads as missing; ReadString reads both string types.
    std::optional<int32_t> ReadInteger(const std::string& key, const std::string& name);
    std::optional<std::string> ReadString(const std::string& key, const std::string& name);
    std::optional<ValueType> TypeOf(const std::string& key, const std::string& name);

    // Create the key when missing and replace a value of any type.
    bool WriteInteger(const std::string& key, const std::string& name, int32_t value);
    bool WriteString(const std::string& key, const std::string& name, const std::string& value,
                     bool expandable = false);
    bool DeleteValue(const std::string& key, const std::string& name);  // false when missing

    // Names as first spelled, in case-insensitive order; empty for a missing key.
    std::vector<std::string> ValueNames(const std::string& key);
    std::vector<std::string> SubKeys(const std::string& key);

private:
    struct Statements;
    RegistryStore(sqlite3* db, std::unique_ptr<Statements> statements);
    template <typename Data>
    bool Write(const std::string& key, const std::string& name, ValueType type, const Data& data);
    std::optional<ValueType> Read(const std::string& key, const std::string& name, int64_t* integer, std::string* text);
    bool AddKeyChain(const std::string& key);

    sqlite3* db_;
    std::unique_ptr<Statements> statements_;
};

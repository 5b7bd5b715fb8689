/*
 * Keeps typed preferences in an SQLite table whose row ids are keyed hashes of the names and whose
 * values are encrypted. The constructor reads or makes a key file, derives the working keys from
 * it, then opens the store. Reads go through a cache that fetches a row once; writes change only
 * the cache and a pending list until commit() saves them in one transaction. Without a usable
 * store, values still live in memory, and commit() returns false once something is pending.
 * prefs() holds the shared instance and has it committed on pause and quit.
 */
#include "platform/prefs.h"

#include "platform/frame.h"

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/log.h"

#include <fcntl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace plat {
namespace {

constexpr const char* kStoreName = "prefs.db";
constexpr int kBusyWaitMs = 2000;
constexpr const char* kKeyName = "prefs.key";
// The key derivation takes exactly crypto_kdf_CONTEXTBYTES characters; the extra element holds the
// literal's ending zero. Other text would derive other keys, and existing stores would then count
// as another key's.
constexpr char kKdfContext[crypto_kdf_CONTEXTBYTES + 1] = "gestoprf";
// Also the hash length asked for in idOf(). A different length gives different ids, so rows
// already stored would no longer be found.
constexpr std::size_t kIdBytes = 32;
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kMacBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;

// Stored as the first plaintext byte, so the type is authenticated with the value.
enum class Type : std::uint8_t { Missing = 0, Int = 1, Float = 2, Bool = 3, String = 4, Bytes = 5, Vec3 = 6 };

using RowId = std::array<std::uint8_t, kIdBytes>;

// One cached preference. Missing matches no type a reader asks for, so such an entry reads as the
// default. dirty means the entry is already in the pending list.
struct Entry {
    Type type = Type::Missing;
    Bytes payload;
    bool dirty = false;
    std::optional<RowId> id;  // computed once per key and run
};

// Copies the value as it lies in memory, so stored numbers have the machine's byte order: the
// 32-bit integer 1 is 01 00 00 00 on a little-endian one.
template <class T>
Bytes rawBytes(const T& value) {
    Bytes out(sizeof(T));
    std::memcpy(out.data(), &value, sizeof(T));
    return out;
}

template <class T>
std::optional<T> fromRaw(const Bytes& payload) {
    // A payload of another length cannot be a T; the readers turn the empty result into their
    // default.
    if (payload.size() != sizeof(T)) return std::nullopt;
    T value;
    std::memcpy(&value, payload.data(), sizeof(T));
    return value;
}

std::string stamp() {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count());
}

// Renames a damaged file (and its SQLite side files) out of the way, keeping earlier ones.
void moveAside(const std::string& path) {
    std::string suffix = ".damaged-" + stamp();
    // Two moves within one second would share a name, so a counter is added until the name is
    // free: .damaged-100, then .damaged-100-1, then .damaged-100-2.
    for (int n = 1; files::exists(path + suffix); ++n) suffix = ".damaged-" + stamp() + "-" + std::to_string(n);
    // One suffix for all three keeps a database together with its own write-ahead log, which can
    // hold committed pages the main file lacks.
    for (const char* side : {"", "-wal", "-shm"}) {
        std::string from = path + side;
        if (files::exists(from)) ::rename(from.c_str(), (from + suffix).c_str());
    }
}

std::optional<Bytes> readKeyFile(const std::string& path) {
    std::optional<Bytes> key = files::readAllBytes(path);
    // A file of the wrong length gives the same answer as no file; setUpKey() tells the two apart
    // by asking whether the path exists.
    if (!key || key->size() != crypto_kdf_KEYBYTES) return std::nullopt;
    ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
    return key;
}

// Writes beside the target and renames at the end, so the final path does not show a half-written
// key. On failure the temporary file is removed and the target is left as it was.
bool writeKeyFile(const std::string& path, const Bytes& key) {
    std::string temp = path + ".tmp";
    ::unlink(temp.c_str());
    // The mode counts only when open() creates the file. O_EXCL insists on that, so the key is
    // readable by its owner alone from the first byte.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return false;
    bool ok = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
    // close() stands first so that the descriptor is released even when the write or the sync
    // failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// Two digits for each byte, high half first: 0x3f gives "3f".
std::string hex(const std::uint8_t* bytes, std::size_t n) {
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

// What opening a store file found.
enum class Opened { Ready, Busy, OtherKey, Broken };

}  // namespace

// select is null while no store is open, and upsert also when the store is read-only; fetch() and
// commit() go by these pointers. setUpKey() must succeed before openStore(), which needs the
// derived values.
struct SecurePrefs::Impl {
    std::string folder;
    std::string storePath;
    bool readOnly = false;
    bool freshKey = false;  // the key was made in this run
    // Tells whether a store belongs to the key: kept in the store, derived from the key.
    std::uint8_t checkValue[32] = {};
    // Names the store started beside one of another key. It comes from the key, so the same key
    // leads to the same file name in later runs.
    std::uint8_t fingerprint[crypto_kdf_BYTES_MIN] = {};
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    // Values are encrypted with aeadKey and names hashed with idKey, so neither key serves two
    // purposes.
    std::uint8_t aeadKey[crypto_aead_xchacha20poly1305_ietf_KEYBYTES] = {};
    std::uint8_t idKey[crypto_generichash_KEYBYTES] = {};
    std::unordered_map<std::string, Entry> cache;
    // Changed entries since the last commit; map nodes never move, so the pointers stay valid.
    std::vector<std::pair<const std::string*, Entry*>> pending;
    // Only the first damaged entry is logged; damaged goes on counting.
    bool damageReported = false;
    int damaged = 0;

    // Entries still pending are dropped here, since only commit() writes them.
    ~Impl() {
        closeStore();
        sodium_memzero(aeadKey, sizeof aeadKey);
        sodium_memzero(idKey, sizeof idKey);
    }

    // The statements go first, because sqlite3_close refuses a connection that still has some. All
    // three calls accept null, so this also works after an open that stopped halfway.
    void closeStore() {
        sqlite3_finalize(select);
        sqlite3_finalize(upsert);
        sqlite3_close(db);
        select = upsert = nullptr;
        db = nullptr;
    }

    // A missing or damaged key leaves the store as it is: a new key starts a new store beside it
    // (openStore), and putting the old key back finds the old store again.
    bool setUpKey() {
        std::string keyPath = folder + "/" + kKeyName;
        std::optional<Bytes> master = readKeyFile(keyPath);
        if (!master) {
            if (readOnly) {
                log::error("Prefs", "the data folder is read-only and holds no preference key; preferences will not be saved");
                return false;
            }
            if (files::exists(keyPath)) {
                log::warning("Prefs", "the preference key is damaged; it was moved aside and a new key started");
                moveAside(keyPath);
            } else if (files::exists(storePath)) {
                log::warning("Prefs", "the preference key is missing; the store was left as it is and a new key started");
            }
            master = Bytes(crypto_kdf_KEYBYTES);
            crypto_kdf_keygen(master->data());
            freshKey = true;
            // The key must be on disk before a store is opened with it; otherwise rows could be
            // sealed under a key that the next run does not have.
            if (!writeKeyFile(keyPath, *master)) {
                log::error("Prefs", "cannot write the preference key; preferences will not be saved");
                return false;
            }
        }
        // The numbers 1 to 4 select independent values from one master key. They are part of the
        // stored format: swapping two of them would make existing stores unreadable. The master is
        // wiped once all four are taken.
        crypto_kdf_derive_from_key(aeadKey, sizeof aeadKey, 1, kKdfContext, master->data());
        crypto_kdf_derive_from_key(idKey, sizeof idKey, 2, kKdfContext, master->data());
        crypto_kdf_derive_from_key(checkValue, sizeof checkValue, 3, kKdfContext, master->data());
        crypto_kdf_derive_from_key(fingerprint, sizeof fingerprint, 4, kKdfContext, master->data());
        sodium_memzero(master->data(), master->size());
        return true;
    }

    bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    // quick_check answers with the single row "ok" when it finds nothing wrong; otherwise its
    // first row describes a problem.
    bool healthy() {
        sqlite3_stmt* check = nullptr;
        bool ok = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
                  sqlite3_step(check) == SQLITE_ROW &&
                  std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0;
        sqlite3_finalize(check);
        return ok;
    }

    // Extended result codes keep the primary code in the low byte: 517 (SQLITE_BUSY_SNAPSHOT) &
    // 0xff is 5, SQLITE_BUSY.
    bool busy() const { return (sqlite3_errcode(db) & 0xff) == SQLITE_BUSY || (sqlite3_errcode(db) & 0xff) == SQLITE_LOCKED; }

    // A query that fails also gives false, so where the difference matters the caller asks busy()
    // afterwards.
    bool hasRows(const char* sql) {
        sqlite3_stmt* q = nullptr;
        bool found = sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW;
        sqlite3_finalize(q);
        return found;
    }

    // The store's check value against this key; a store from before check values belongs to a key
    // read from its file, never to one made in this run.
    Opened checkOwner() {
        sqlite3_stmt* q = nullptr;
        // The table is looked up first because preparing a SELECT on a missing table is an error,
        // which would be hard to tell from a real one.
        if (hasRows("SELECT 1 FROM sqlite_master WHERE name = 'meta'") &&
            sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE name = 'check'", -1, &q, nullptr) == SQLITE_OK) {
            const int rc = sqlite3_step(q);
            // The length is compared before the bytes, so sodium_memcmp does not read past a
            // shorter blob.
            const bool same = rc == SQLITE_ROW && sqlite3_column_bytes(q, 0) == static_cast<int>(sizeof checkValue) &&
                              sodium_memcmp(sqlite3_column_blob(q, 0), checkValue, sizeof checkValue) == 0;
            sqlite3_finalize(q);
            // A stored check value settles the question. With SQLITE_DONE the table is there but
            // holds no value, and the test for a fresh key below decides.
            if (rc == SQLITE_ROW) return same ? Opened::Ready : Opened::OtherKey;
            if (rc != SQLITE_DONE) return busy() ? Opened::Busy : Opened::Broken;
        } else if (busy()) {
            return Opened::Busy;
        }
        if (freshKey && hasRows("SELECT 1 FROM sqlite_master WHERE name = 'entries'") &&
            hasRows("SELECT 1 FROM entries LIMIT 1")) {
            return Opened::OtherKey;
        }
        return Opened::Ready;
    }

    // OR IGNORE leaves an existing value alone, so this fills in only a new store or one that had
    // none. It runs after checkOwner() has accepted the store.
    bool writeCheck() {
        sqlite3_stmt* q = nullptr;
        bool ok = sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO meta(name, value) VALUES('check', ?1)", -1, &q, nullptr) ==
                      SQLITE_OK &&
                  sqlite3_bind_blob(q, 1, checkValue, sizeof checkValue, SQLITE_STATIC) == SQLITE_OK &&
                  sqlite3_step(q) == SQLITE_DONE;
        sqlite3_finalize(q);
        return ok;
    }

    // With any result but Ready the connection, and perhaps a statement, stays open for the caller
    // to release with closeStore().
    Opened tryOpenStore() {
        const int flags = readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        // A folder that cannot be written cannot hold the WAL's side files: the store is read as it stands.
        const std::string name = readOnly ? "file:" + storePath + "?immutable=1" : storePath;
        // SQLite usually hands back a connection even when opening fails, so db needs closing on
        // this path too.
        if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) != SQLITE_OK) return Opened::Broken;
        // A lock held by another program is waited for up to two seconds before a statement
        // reports busy.
        sqlite3_busy_timeout(db, kBusyWaitMs);
        if (!readOnly && !exec("PRAGMA journal_mode=WAL")) return busy() ? Opened::Busy : Opened::Broken;
        // Ownership is settled before tables are created or the check value is written, so another
        // key's store does not get this key's value.
        const Opened owner = checkOwner();
        if (owner != Opened::Ready) return owner;
        // The order matters: the statements can be prepared only once their tables exist. A
        // read-only store skips everything that writes, and upsert stays null.
        const bool ready =
            (readOnly || (exec("PRAGMA synchronous=NORMAL") &&
                          exec("CREATE TABLE IF NOT EXISTS entries(id BLOB PRIMARY KEY, value BLOB NOT NULL) WITHOUT ROWID") &&
                          exec("CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY, value BLOB NOT NULL)") &&
                          writeCheck())) &&
            healthy() &&
            sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE id = ?1", -1, &select, nullptr) == SQLITE_OK &&
            (readOnly || sqlite3_prepare_v2(db,
                                            "INSERT INTO entries(id, value) VALUES(?1, ?2) "
                                            "ON CONFLICT(id) DO UPDATE SET value = excluded.value",
                                            -1, &upsert, nullptr) == SQLITE_OK);
        if (ready) return Opened::Ready;
        return busy() ? Opened::Busy : Opened::Broken;
    }

    void openStore() {
        Opened opened = tryOpenStore();
        if (opened == Opened::OtherKey) {
            closeStore();
            log::warning("Prefs", "the preference store belongs to another key; it was left as it is and a new one "
                                  "started beside it");
            // With a 16-byte fingerprint the name is "prefs-", 32 hex digits and ".db". storePath
            // keeps the new name, so a later move aside concerns this file and not the other
            // key's.
            storePath = folder + "/prefs-" + hex(fingerprint, sizeof fingerprint) + ".db";
            opened = tryOpenStore();
        }
        if (opened == Opened::Ready) {
            if (readOnly) log::warning("Prefs", "the data folder is read-only; preferences will not be saved");
            return;
        }
        // The connection is closed before the file may be renamed, so SQLite is not left working
        // on a file whose name has changed.
        closeStore();
        // A busy store may be perfectly sound; moving it would take it away from the program using
        // it. This run keeps its values in memory instead.
        if (opened == Opened::Busy) {
            log::warning("Prefs", "the preference store is in use by another program; preferences will not be saved");
            return;
        }
        if (readOnly) {
            log::error("Prefs", "the data folder is read-only and its preference store cannot be read");
            return;
        }
        log::warning("Prefs", "the preference store cannot be opened; it was moved aside and a new one started");
        moveAside(storePath);
        // The path is free now, so this normally creates an empty store. There is one retry and no
        // loop.
        if (tryOpenStore() == Opened::Ready) return;
        closeStore();
        log::error("Prefs", "cannot start a preference store; preferences will not be saved");
    }

    // The same name gives the same id under the same key, which is what lets a row be found
    // without storing its name. The key keeps ids from being matched by hashing likely names
    // alone.
    RowId idOf(const std::string& key) const {
        RowId id{};
        crypto_generichash(id.data(), id.size(), reinterpret_cast<const std::uint8_t*>(key.data()), key.size(), idKey,
                           sizeof idKey);
        return id;
    }

    // The result is nonce, ciphertext, then tag. An integer has 1 type byte and 4 payload bytes,
    // so its row takes 24 + 5 + 16 = 45 bytes. The name is authenticated as additional data: a
    // value copied to another name's row fails to open. A nonce must not be used twice with the
    // same key.
    Bytes seal(const std::string& key, const Entry& e, const std::uint8_t* nonce) const {
        Bytes plain;
        plain.reserve(1 + e.payload.size());
        plain.push_back(static_cast<std::uint8_t>(e.type));
        plain.insert(plain.end(), e.payload.begin(), e.payload.end());
        Bytes out(kNonceBytes + plain.size() + kMacBytes);
        std::memcpy(out.data(), nonce, kNonceBytes);
        unsigned long long length = 0;
        crypto_aead_xchacha20poly1305_ietf_encrypt(out.data() + kNonceBytes, &length, plain.data(), plain.size(),
                                                   reinterpret_cast<const std::uint8_t*>(key.data()), key.size(),
                                                   nullptr, out.data(), aeadKey);
        sodium_memzero(plain.data(), plain.size());
        return out;
    }

    std::optional<Entry> open(const std::string& key, const std::uint8_t* sealed, std::size_t size) const {
        // The smallest valid value is 24 + 16 + 1 = 41 bytes. Anything shorter would make the
        // subtraction below wrap around, or leave no type byte to read.
        if (size < kNonceBytes + kMacBytes + 1) return std::nullopt;
        Bytes plain(size - kNonceBytes - kMacBytes);
        unsigned long long length = 0;
        if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &length, nullptr, sealed + kNonceBytes,
                                                       size - kNonceBytes, reinterpret_cast<const std::uint8_t*>(key.data()),
                                                       key.size(), sealed, aeadKey) != 0) {
            return std::nullopt;
        }
        Entry e;
        // A number outside the listed types is kept as it is; it matches no reader's type, so the
        // default is returned.
        e.type = static_cast<Type>(plain[0]);
        e.payload.assign(plain.begin() + 1, plain.end());
        return e;
    }

    // Returns an entry in every case, of type Missing when there is no store, no row or no
    // readable value. The id is kept even then, so commit() need not hash the name again.
    Entry fetch(const std::string& key) {
        Entry e;
        e.id = idOf(key);
        if (!select) return e;
        const RowId& id = *e.id;
        sqlite3_bind_blob(select, 1, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
        int rc = sqlite3_step(select);
        if (rc == SQLITE_ROW) {
            auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(select, 0));
            auto size = static_cast<std::size_t>(sqlite3_column_bytes(select, 0));
            // The payload is copied into the entry here, because the column's memory is no longer
            // valid after the reset below.
            if (std::optional<Entry> opened = open(key, data, size)) {
                e.type = opened->type;
                e.payload = std::move(opened->payload);
            } else {
                reportDamage("an entry failed to authenticate and reads as missing");
            }
        } else if (rc != SQLITE_DONE) {
            reportDamage(std::string("an entry cannot be read: ") + sqlite3_errmsg(db));
        }
        // Resetting ends the read, which would otherwise hold its snapshot of the database. The
        // binding points into the local entry, so it is cleared before returning.
        sqlite3_reset(select);
        sqlite3_clear_bindings(select);
        return e;
    }

    void reportDamage(const std::string& what) {
        ++damaged;
        if (damageReported) return;
        damageReported = true;
        log::warning("Prefs", what);
    }

    // The payload of `key` when it is stored with `type`.
    const Bytes* find(const std::string& key, Type type) {
        auto it = cache.find(key);
        // A missing key is cached too and costs one query per run. Changes another program makes
        // after that first read are not seen.
        if (it == cache.end()) it = cache.emplace(key, fetch(key)).first;
        // A value stored under another type is treated as absent: readFloat on a key written by
        // writeInt gives the default and leaves the integer in place.
        return it->second.type == type ? &it->second.payload : nullptr;
    }

    void put(const std::string& key, Type type, Bytes payload) {
        // Writing does not look in the store. A key not read before starts as Missing and clean,
        // so its first write is always queued, and its id waits until commit().
        auto& [name, e] = *cache.try_emplace(key).first;
        // A clean entry holds what the store holds: the same value again needs no write.
        if (!e.dirty && e.type == type && e.payload == payload) return;
        e.type = type;
        e.payload = std::move(payload);
        // Three writes to one key before a commit leave one pending item, which saves the last
        // value.
        if (!e.dirty) {
            e.dirty = true;
            pending.emplace_back(&name, &e);
        }
    }

    // Both blobs are bound without copying, so id and sealed must outlive the step; the bindings
    // are cleared before sealed goes away. The caller holds the transaction.
    bool store(const RowId& id, const std::string& key, const Entry& e, const std::uint8_t* nonce) {
        Bytes sealed = seal(key, e, nonce);
        sqlite3_bind_blob(upsert, 1, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
        sqlite3_bind_blob(upsert, 2, sealed.data(), static_cast<int>(sealed.size()), SQLITE_STATIC);
        bool ok = sqlite3_step(upsert) == SQLITE_DONE;
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
        return ok;
    }

    bool commit() {
        // Nothing to save counts as success, even without a store. With changes but no upsert the
        // answer is false, and the changes stay pending.
        if (pending.empty()) return true;
        if (!upsert) return false;
        // Rows go in id order, which keeps the B-tree writes sequential.
        std::vector<std::pair<RowId, std::size_t>> rows;
        rows.reserve(pending.size());
        for (std::size_t i = 0; i < pending.size(); ++i) {
            auto& [key, entry] = pending[i];
            if (!entry->id) entry->id = idOf(*key);
            rows.emplace_back(*entry->id, i);
        }
        // Byte arrays compare byte by byte, as SQLite compares blobs, so this is the table's own
        // order. The index paired with each id leads back to its pending item.
        std::sort(rows.begin(), rows.end());
        // One random call covers the batch, and row i takes the 24 bytes from i * 24, so row 2
        // starts at 48. At that length random nonces can be relied on not to repeat.
        Bytes nonces(rows.size() * kNonceBytes);
        randombytes_buf(nonces.data(), nonces.size());
        // IMMEDIATE takes the write lock now, so waiting for another writer happens before the
        // first row and not in the middle of the batch.
        if (!exec("BEGIN IMMEDIATE")) return false;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& [key, entry] = pending[rows[i].second];
            if (!store(rows[i].first, *key, *entry, nonces.data() + i * kNonceBytes)) {
                log::error("Prefs", std::string("saving preferences failed: ") + sqlite3_errmsg(db));
                // The rows already written are undone as well. All entries stay dirty and pending,
                // so a later commit() tries the whole batch again.
                exec("ROLLBACK");
                return false;
            }
        }
        if (!exec("COMMIT")) {
            log::error("Prefs", std::string("saving preferences failed: ") + sqlite3_errmsg(db));
            exec("ROLLBACK");
            return false;
        }
        // Marked clean only after COMMIT succeeded; done earlier, a failed save would make put()
        // skip writing the same value again.
        for (auto& [key, entry] : pending) entry->dirty = false;
        pending.clear();
        return true;
    }
};

SecurePrefs::SecurePrefs(const std::string& folder) : impl_(std::make_unique<Impl>()) {
    // sodium_init must come before the other libsodium calls. It returns 1 when already started,
    // so only a negative result is a failure.
    if (sodium_init() < 0) {
        log::error("Prefs", "libsodium cannot start; preferences will not be saved");
        return;
    }
    files::createDirectories(folder);
    impl_->folder = folder;
    impl_->storePath = folder + "/" + kStoreName;
    // Asked after the folder has been created, since a missing folder would also count as not
    // writable.
    impl_->readOnly = ::access(folder.c_str(), W_OK) != 0;
    if (impl_->setUpKey()) impl_->openStore();
}

SecurePrefs::~SecurePrefs() = default;

int SecurePrefs::readInt(const std::string& key, int def) {
    const Bytes* p = impl_->find(key, Type::Int);
    // The default covers two cases: no integer under this key, and a payload that is not four
    // bytes long.
    return p ? fromRaw<std::int32_t>(*p).value_or(def) : def;
}

float SecurePrefs::readFloat(const std::string& key, float def) {
    const Bytes* p = impl_->find(key, Type::Float);
    return p ? fromRaw<float>(*p).value_or(def) : def;
}

bool SecurePrefs::readBool(const std::string& key, bool def) {
    const Bytes* p = impl_->find(key, Type::Bool);
    return p && p->size() == 1 ? (*p)[0] != 0 : def;
}

std::string SecurePrefs::readString(const std::string& key, const std::string& def) {
    const Bytes* p = impl_->find(key, Type::String);
    return p ? std::string(p->begin(), p->end()) : def;
}

Bytes SecurePrefs::readBytes(const std::string& key) {
    const Bytes* p = impl_->find(key, Type::Bytes);
    return p ? *p : Bytes{};
}

Vec3 SecurePrefs::readVec3(const std::string& key, Vec3 def) {
    const Bytes* p = impl_->find(key, Type::Vec3);
    // The components are stored one after another, x at byte 0, y at 4 and z at 8, so the format
    // does not depend on how Vec3 is laid out.
    if (!p || p->size() != 3 * sizeof(float)) return def;
    Vec3 v;
    std::memcpy(&v.x, p->data(), sizeof(float));
    std::memcpy(&v.y, p->data() + sizeof(float), sizeof(float));
    std::memcpy(&v.z, p->data() + 2 * sizeof(float), sizeof(float));
    return v;
}

void SecurePrefs::writeInt(const std::string& key, int value) {
    // The cast fixes the stored width at four bytes, which readInt() expects.
    impl_->put(key, Type::Int, rawBytes(static_cast<std::int32_t>(value)));
}
void SecurePrefs::writeFloat(const std::string& key, float value) { impl_->put(key, Type::Float, rawBytes(value)); }
void SecurePrefs::writeBool(const std::string& key, bool value) {
    impl_->put(key, Type::Bool, Bytes{static_cast<std::uint8_t>(value ? 1 : 0)});
}
void SecurePrefs::writeString(const std::string& key, const std::string& value) {
    // The length comes from the string, so zero bytes inside it are kept.
    impl_->put(key, Type::String, Bytes(value.begin(), value.end()));
}
void SecurePrefs::writeBytes(const std::string& key, const Bytes& value) { impl_->put(key, Type::Bytes, value); }
void SecurePrefs::writeVec3(const std::string& key, Vec3 value) {
    Bytes payload(3 * sizeof(float));
    std::memcpy(payload.data(), &value.x, sizeof(float));
    std::memcpy(payload.data() + sizeof(float), &value.y, sizeof(float));
    std::memcpy(payload.data() + 2 * sizeof(float), &value.z, sizeof(float));
    impl_->put(key, Type::Vec3, std::move(payload));
}

bool SecurePrefs::commit() { return impl_->commit(); }

// Counts entries found unreadable so far. Each is met when its key is first read, so damage in
// keys nobody has read is not included.
int SecurePrefs::damagedEntries() const { return impl_->damaged; }

namespace {

std::unique_ptr<SecurePrefs>& installedStore() {
    static std::unique_ptr<SecurePrefs> store;
    return store;
}

void commitInstalledStore() {
    // The handlers stay registered after closePrefs(), so there may be no store when they run.
    if (installedStore()) installedStore()->commit();
}

}  // namespace

SecurePrefs& prefs() {
    std::unique_ptr<SecurePrefs>& store = installedStore();
    if (!store) {
        store = std::make_unique<SecurePrefs>(app::userDataFolder());
        // Writes made without commit() survive an orderly pause or quit.
        static const bool hooked = [] {
            // Registered once per process, however often the store is closed and opened again; the
            // handler looks up the current store when it runs.
            frame::addBackgroundHandler(commitInstalledStore);
            frame::addQuitHandler(commitInstalledStore);
            return true;
        }();
        (void)hooked;
    }
    return *store;
}

// Ends references obtained from prefs() and drops uncommitted changes, so commit() comes first
// where they matter. The next prefs() call opens the store again.
void closePrefs() { installedStore().reset(); }

}  // namespace plat

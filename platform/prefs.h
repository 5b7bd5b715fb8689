// prefs.h: the encrypted preference store.
//
//   prefs().writeInt("Volume", 7);          // visible to every later read at once
//   int v = prefs().readInt("Volume", 10);  // the default when missing or stored with another type
//   prefs().commit();                       // one atomic SQLite transaction
//
// Entries are encrypted with XChaCha20-Poly1305 under a random per-installation key kept in a file
// readable only by the user; the key name is the associated data and rows are addressed by a keyed
// hash of the name, so the store file reveals neither names nor values. An entry that fails to
// authenticate reads as missing; a store file that cannot be opened is moved aside and a new one
// started. Entries are decrypted on first read and cached.
#pragma once

#include "platform/bytes.h"

#include "platform/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class SecurePrefs {
public:
    // Opens (or starts) the store in `folder`, creating the folder and the key when needed.
    explicit SecurePrefs(const std::string& folder);
    ~SecurePrefs();
    SecurePrefs(const SecurePrefs&) = delete;
    SecurePrefs& operator=(const SecurePrefs&) = delete;

    int readInt(const std::string& key, int def);
    float readFloat(const std::string& key, float def);
    bool readBool(const std::string& key, bool def);
    std::string readString(const std::string& key, const std::string& def);
    // Empty when missing: a stored empty array reads the same.
    Bytes readBytes(const std::string& key);
    Vec3 readVec3(const std::string& key, Vec3 def);

    void writeInt(const std::string& key, int value);
    void writeFloat(const std::string& key, float value);
    void writeBool(const std::string& key, bool value);
    void writeString(const std::string& key, const std::string& value);
    void writeBytes(const std::string& key, const Bytes& value);
    void writeVec3(const std::string& key, Vec3 value);

    // How many entries read so far failed to authenticate or could not be read (each read as
    // missing), so that a reader can tell damage from absence.
    int damagedEntries() const;

    // Stores every entry changed since the last successful commit in one transaction; on failure
    // nothing is stored and the changes stay pending.
    bool commit();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The store of this installation, opened on first use in the user data folder; committed after the
// pause hooks and after the quit hooks.
SecurePrefs& prefs();
// Closes the store without committing; the next prefs() opens the current data folder again
// (a test harness with a fresh folder, or a simulated restart).
void closePrefs();

}  // namespace plat

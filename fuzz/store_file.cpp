// The preference store file as found in the data folder (a damaged or foreign SQLite file).
#include "platform/files.h"
#include "platform/prefs.h"
#include "platform/testing/harness.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static plat::testing::Harness harness;
    const std::string folder = harness.dataFolder() + "/store";
    static const bool keyed = [&] {
        plat::SecurePrefs first(folder);  // leaves a key file the runs below share
        return true;
    }();
    (void)keyed;
    for (const char* side : {"/prefs.db", "/prefs.db-wal", "/prefs.db-shm"}) plat::files::remove(folder + side);
    plat::files::writeAllBytes(folder + "/prefs.db", plat::Bytes(data, data + size));
    plat::SecurePrefs prefs(folder);
    (void)prefs.readInt("0_SaveVersion", 0);
    (void)prefs.readString("Language", "");
    (void)prefs.readBytes("0_SaveSlotThumbImage");
    prefs.writeInt("0_SaveVersion", 110);
    (void)prefs.commit();
    return 0;
}

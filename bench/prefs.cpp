/*
 * Times rewriting 10,000 integer settings and committing them together, in a temporary folder made
 * for the run and deleted afterwards.
 */
#include "platform/prefs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Writing and committing 10^4 changed keys, as after a large settings import.
void commitTenThousandKeys(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "gesto-bench-XXXXXX").string();
    std::string folder = mkdtemp(pattern.data());
    {
        // The inner scope destroys the store before its folder is removed.
        plat::SecurePrefs prefs(folder);
        std::vector<std::string> keys;
        for (int i = 0; i < 10'000; ++i) keys.push_back("setting/" + std::to_string(i));
        int round = 0;
        for (auto _ : state) {
            // A new value each round keeps every key changed: 1 first, then 2.
            ++round;
            for (const std::string& key : keys) prefs.writeInt(key, round);
            if (!prefs.commit()) state.SkipWithError("commit failed");
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(commitTenThousandKeys)->Unit(benchmark::kMillisecond);

}  // namespace

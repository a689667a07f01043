/*
 * Builds a list of named jobs, one per asset, and runs them on a small thread pool. A job pairs a
 * relative path with a closure that paints, synthesises or encodes that one file, so the workers
 * share just an atomic index and a slot for the first failure. The manifest is deleted before any
 * work starts and rewritten after every worker has finished without error, by reading the baked
 * files back from disk.
 */
#include "tools/bake/bake.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "tools/bake/board_fx_sprites.h"
#include "tools/bake/clips.h"
#include "tools/bake/hud_sprites.h"
#include "tools/bake/ogg_vorbis_writer.h"
#include "tools/bake/sounds.h"
#include "tools/bake/sprites.h"

namespace Ombrel::Bake {

namespace {

namespace fs = std::filesystem;

// "StoneMoved" → "stone_moved": file names are snake_case like the rest of the tree.
std::string Snake(std::string_view name) {
    // An underscore goes before every capital but the first character, so a run of capitals is
    // split too: "HUD" would give "h_u_d".
    std::string out;
    for (char c : name) {
        if (std::isupper(static_cast<unsigned char>(c)) && !out.empty()) out += '_';
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// `File` serves three ends: the key matched against `only`, the output path under the bake folder,
// and the manifest entry. Make must therefore write exactly that file.
struct Job {
    std::string File;  // relative to the bake folder
    std::function<void(const fs::path&)> Make;
};

std::vector<Job> Jobs() {
    std::vector<Job> jobs;
    // The closure keeps its own copy of `paint`, since it runs long after this function's locals
    // are gone. Painting happens inside the job, so building the list costs little and the pixel
    // work falls to the threads.
    auto sprite = [&](std::string file, std::function<Canvas()> paint) {
        jobs.push_back({"sprites/" + file, [paint](const fs::path& path) { WritePng(path, paint()); }});
    };
    for (int type = 0; type < static_cast<int>(StoneLooks.size()); ++type)
        for (int tier = 0; tier < StoneTiers; ++tier) {
            const std::string stem =
                "stone_" + std::string(StoneLooks[type].Name) + "_" + std::to_string(tier);
            sprite(stem + ".png", [=] { return StoneNormal(type, tier); });
            sprite(stem + "_glow.png", [=] { return StoneHighlight(type, tier); });
        }
    sprite("dot.png", SoftDot);
    sprite("ring.png", Ring);
    sprite("glow.png", Glow);
    sprite("plate.png", Plate);
    for (int boss = 0; boss < static_cast<int>(Bosses.size()); ++boss)
        sprite("still_" + std::string(Bosses[boss].Name) + ".png", [=] { return BossStill(boss); });
    sprite("still_arena.png", ArenaStill);
    // The board's effects.
    for (const BoardFxSprite& fx : BoardFxSprites()) sprite(fx.File, fx.Paint);
    // The board HUD's art.
    for (const HudSprite& hud : HudSprites()) sprite(hud.File, hud.Paint);

    for (std::string_view cue : CueNames)
        jobs.push_back(
            {"sounds/" + Snake(cue) + ".wav", [cue](const fs::path& path) { WriteWav(path, Cue(cue)); }});
    for (std::string_view piece : MusicNames)
        jobs.push_back({"music/" + std::string(piece) + ".ogg", [piece](const fs::path& path) {
                            WriteSoundFile(path, OggVorbisBytes(Music(piece), SampleRate));
                        }});

    // Unlike the other jobs, BakeClip is handed the folder and not the file path, so the name it
    // writes must agree with `clip.File`, which the manifest reads back.
    for (const ClipSpec& clip : Clips())
        jobs.push_back(
            {"clips/" + clip.File, [clip](const fs::path& path) { BakeClip(clip, path.parent_path()); }});
    // The clips take longest: start them first so the threads finish together.
    std::stable_partition(jobs.begin(), jobs.end(),
                          [](const Job& j) { return j.File.starts_with("clips/"); });
    return jobs;
}

std::vector<char> ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::uint64_t Fnv1a(const std::vector<char>& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    // The cast keeps bytes of 0x80 and above from being sign-extended where char is signed, which
    // would flip the hash's upper bits and make it differ between platforms.
    for (char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

}  // namespace

std::vector<std::string> BakeAll(const fs::path& folder, int threads, std::span<const std::string> only) {
    std::vector<Job> jobs = Jobs();
    // Names must match a job's path exactly, as in "sprites/dot.png"; one that matches no job has
    // no effect.
    if (!only.empty())
        std::erase_if(jobs, [&](const Job& job) {
            return std::find(only.begin(), only.end(), job.File) == only.end();
        });
    fs::remove(folder / "manifest.txt");
    for (const char* sub : {"sprites", "sounds", "music", "clips"}) fs::create_directories(folder / sub);

    std::atomic<std::size_t> next = 0;
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&] {
        // Each fetch-and-increment hands an index to one thread alone, so no job runs twice. A
        // worker stops at its first index past the end.
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            try {
                jobs[i].Make(folder / jobs[i].File);
            } catch (...) {
                // Only the first exception is kept; the workers carry on with the remaining jobs.
                std::lock_guard lock(failureLock);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    // Declared after the state the workers refer to, so that during unwinding the threads are
    // joined before that state is destroyed.
    std::vector<std::jthread> pool;
    // The calling thread is a worker too: 4 threads means three in the pool, and zero or less
    // leaves just the caller.
    for (int t = 1; t < std::max(threads, 1); ++t) pool.emplace_back(work);
    work();
    // Destroying the jthreads joins them, so `failure` can be read below without the lock.
    pool.clear();
    if (failure) std::rethrow_exception(failure);

    std::vector<std::string> files;
    for (const Job& job : jobs) files.push_back(job.File);
    // Sorted order keeps the manifest independent of the order in which jobs were listed or
    // finished.
    std::sort(files.begin(), files.end());
    std::ofstream manifest(folder / "manifest.txt", std::ios::trunc);
    for (const std::string& file : files) {
        const auto bytes = ReadAll(folder / file);
        // Sixteen zero-padded hex digits and the terminator.
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(bytes)));
        manifest << file << ' ' << bytes.size() << ' ' << hash << '\n';
    }
    if (!manifest) throw std::runtime_error("cannot write " + (folder / "manifest.txt").string());
    return files;
}

}  // namespace Ombrel::Bake
